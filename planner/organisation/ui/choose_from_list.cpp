/*
 * Lets the user pick one record from a list of names and returns its number, not its position.
 * Both ChooseFromList overloads run the same Choose template and differ in title and help context.
 * An empty list is answered with a message before any form is built.
 */
#include "planner/organisation/ui/choose_from_list.h"

#include <string>
#include <vector>

#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/commands/commands.h"
#include "planner/organisation/organisation_editing.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

template <typename Item>
std::int16_t Choose(tui::Program& program, const OrganisationList<Item>& list, std::string title,
                    std::uint16_t help_context) {
  if (list.Empty()) {
    MessageBox("Liste ist leer!", kMfError | kMfOkButton);
    return kNothingChosen;
  }
  // Both variables are handed to the form by address and must last until Run returns. The names
  // are in list order, so the focused row is also the record's index in the list.
  const std::vector<std::string> names = NamesOf(list);
  int focused = 0;
  tui::Form form({57, 12}, std::move(title));
  form.At({10, 5})
      .List({1, 1, 40, 11}, {40, 1, 41, 11}, &names, &focused, {.help_context = help_context})
      .Button({42, 2, 55, 4}, buttons::kOk)
      .Button({42, 5, 55, 7}, buttons::kCancel.Titled("~A~bbrechen"));
  if (form.Run(program) == kCmCancel) return kNothingChosen;
  const Item* chosen = list.At(focused);
  return chosen != nullptr ? chosen->number : kNothingChosen;
}

}  // namespace

std::int16_t ChooseFromList(tui::Program& program, const DepartmentCollection& departments) {
  return Choose(program, departments, "Abteilung wählen"_cp, hc::kChooseDepartment);
}

std::int16_t ChooseFromList(tui::Program& program, const AreaCollection& areas) {
  return Choose(program, areas, "Bereich wählen"_cp, hc::kChooseArea);
}
