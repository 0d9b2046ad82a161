/*
 * Runs the screens for maintaining departments and areas: a warning, a list dialog, and over it
 * the name question, the area dialog or the deletion questions. EditOrganisationList picks the
 * list and passes RunListDialog three callables that make, edit and remove a record, so one dialog
 * serves both kinds. Additions and edits go through AddAndSave and EditAndSave, which write the
 * list at once, while removals go to OrganisationDeletion, which asks back through
 * DialogDeletionQuestions. Dialog values are kept apart from the record until they are confirmed.
 */
#include "planner/organisation/ui/organisation_dialogs.h"

#include <string>
#include <vector>

#include "common/text_literal.h"
#include "planner/commands/commands.h"
#include "planner/organisation/organisation_editing.h"
#include "planner/organisation/ui/choose_from_list.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

// Ends the list dialog with kCmYes because kCmOk is taken there: it runs the edit.
constexpr tui::ButtonDef kLeaveButton{"O~k~", kCmYes, tui::kBfDefault, hc::kOk};
// Shares its command with the "new" button of the list dialog; each form has its own handler for
// it.
constexpr tui::ButtonDef kAssignDepartmentButton{"A~b~teilung zuordnen", cm::kNewItem, tui::kBfNormal,
                                                 hc::kAssignDepartment};
constexpr int kSymbolCount = 256;

// ---- The warning --------------------------------------------------------------------------------

bool ConfirmWarning(tui::Program& program) {
  tui::Form form({60, 10}, "Achtung!");
  form.Text({2, 2, 58, 7},
            "Änderungen können nicht wieder rückgängig gemacht werden!\r"
            "Zwar wird eine .BAK - Datei angelegt, aber eventuell ergeben sich auch Änderungen der Termindatei!"_cp)
      .Button({15, 7, 28, 9}, buttons::kOk)
      .Button({32, 7, 45, 9}, buttons::kCancel.Titled("~A~bbrechen"));
  // Only OK counts as consent, so leaving the form with another command changes nothing.
  return form.Run(program) == kCmOk;
}

// ---- The list dialog ----------------------------------------------------------------------------

// What tells the two list dialogs apart.
struct ListDialogKind {
  // Title and label are views that do not own their text; the two constants below point them at
  // literals, which last for the whole run.
  std::string_view title;
  std::string_view label;
  std::uint16_t help_context;
  std::uint16_t new_help;
  std::uint16_t edit_help;
  std::uint16_t delete_help;
};

const ListDialogKind kDepartmentListKind{"Abteilung editieren", "~A~bteilung",       hc::kDepartmentList,
                                         hc::kDepartmentNew,    hc::kDepartmentEdit, hc::kDepartmentDelete};
const ListDialogKind kAreaListKind{"Bereich editieren", "~B~ereich",   hc::kAreaList,
                                   hc::kAreaNew,        hc::kAreaEdit, hc::kAreaDelete};

// Runs the list dialog of `list` until it is left with "O~k~" (or Esc). "~E~ditieren" (the OK
// command, and a double click) runs `edit` on the focused record, "~N~eu" runs it on
// `make_new()`, "~L~öschen" runs `remove` on the focused record; each saves by itself and runs
// over the list dialog, which then shows the list as it has become.
template <typename List, typename MakeNew, typename Edit, typename Remove>
void RunListDialog(tui::Program& program, const ListDialogKind& kind, List& list, MakeNew make_new, Edit edit,
                   Remove remove) {
  const std::vector<std::string> names = NamesOf(list);
  int focused = 0;
  // Filled in through .handle while the form is built. The lambdas capture the variable by
  // reference, so they see the box although it is still nullptr here.
  tui::ListBox* box = nullptr;
  // Runs `action` on the focused record, if there is one.
  const auto on_focused = [&list, &box](auto action) {
    const int index = box->FocusedItem();
    // Covers the empty list, where no record can be focused.
    if (index >= 0 && index < list.Count()) action(list.At(index));
  };
  // Shows the list as it has become, with the focus on it again (not on the button pressed).
  const auto show_list = [&list, &box](int focus) {
    box->SetItems(NamesOf(list));
    box->FocusItem(focus);  // kept within the list
    box->Select();
  };
  tui::Form form({58, 15}, std::string(kind.title));
  form.HelpContext(kind.help_context)
      .List({2, 3, 40, 14}, {40, 3, 41, 14}, &names, &focused,
            {.help_context = kind.help_context, .label = {{2, 2, 40, 3}, std::string(kind.label)}, .handle = &box})
      .Buttons({43, 3}, {13, 2}, {0, 3},
               {{"~N~eu", cm::kNewItem, tui::kBfNormal, kind.new_help},
                {"~E~ditieren", kCmOk, tui::kBfNormal, kind.edit_help},
                {"~L~öschen"_cp, cm::kDeleteItem, tui::kBfNormal, kind.delete_help},
                kLeaveButton})
      .OnCommand(cm::kNewItem,
                 [&] { show_list(AddAndSave(list, make_new(), edit) ? list.Count() - 1 : box->FocusedItem()); })
      .OnCommand(kCmOk,
                 [&] {
                   // The result is not needed: the list is shown again whether the edit was kept,
                   // cancelled or undone.
                   on_focused([&](auto* record) { EditAndSave(list, record, edit); });
                   show_list(box->FocusedItem());
                 })
      .OnCommand(cm::kDeleteItem, [&] {
        on_focused(remove);
        show_list(box->FocusedItem());
      });
  // The closing command does not matter, because additions, edits and removals were dealt with
  // while the dialog was open.
  form.Run(program);
}

// ---- The area dialog ----------------------------------------------------------------------------

// "(" + name + ")", a name longer than 26 characters cut to 24 and "..".
std::string DepartmentCaption(const std::string& name) {
  // A name of 30 characters becomes 24 plus "..", and 28 with the brackets, exactly the width of
  // the caption field (columns 2 to 30).
  return "(" + (name.size() > 26 ? name.substr(0, 24) + ".." : name) + ")";
}

// The values of the area dialog while it runs.
struct AreaValues {
  std::string name;
  // Kept as typed; it becomes a number only through ParseNormalDuration.
  std::string duration;
  // The department's number, not its place in the list.
  int department = 0;
  // The symbol's code from 0 to 255, which is also its row in the symbol strip.
  int symbol = 0;
};

// Runs the area dialog on `values`; returns the command it ended with (after OK the values have
// passed the checks). "A~b~teilung zuordnen" asks for the department over the dialog.
std::uint16_t RunAreaDialog(tui::Program& program, const AreaCollection& areas, const DepartmentCollection& departments,
                            const Area& record, AreaValues* values) {
  // Built once and shared by later runs of the dialog. Cell n holds character n, so the focused
  // index can be used directly as the symbol code.
  static const std::vector<std::string> symbols = [] {
    std::vector<std::string> cells;
    // The count-and-character form gives a string of length one even for code 0, which a C string
    // would turn into an empty cell.
    for (int code = 0; code < kSymbolCount; ++code) cells.emplace_back(1, static_cast<char>(code));
    return cells;
  }();
  tui::StaticText* caption = nullptr;
  tui::ListBox* strip = nullptr;
  tui::Form form({60, 13}, "Bereich ändern"_cp);
  // The filter of the duration field only limits which characters can be typed. "47" gets through
  // it, so range and step are left to the check in Validate.
  form.Input({9, 2, 57, 3}, kMaxOrganisationName, &values->name,
             {.help_context = hc::kAreaName, .label = {{2, 2, 8, 3}, "~N~ame:"}})
      .Button({2, 4, 29, 6}, kAssignDepartmentButton)
      .Text({2, 7, 30, 8}, DepartmentCaption(NameOfNumber(departments, values->department)), {.handle = &caption})
      .Input({47, 4, 53, 5}, 4, &values->duration,
             {.help_context = hc::kNormalDuration,
              .label = {{32, 4, 47, 5}, "Normale ~D~auer:"},
              .filter = [](std::uint8_t c) { return (c >= '0' && c <= '9') || c == '-' || c == ':'; }})
      .Text({54, 4, 57, 5}, "min")
      .List({32, 7, 56, 8}, {32, 8, 56, 9}, &symbols, &values->symbol,
            {.help_context = hc::kSymbol, .label = {{32, 6, 56, 7}, "~S~ymbol:"}, .columns = 5, .handle = &strip})
      .Button({36, 10, 46, 12}, buttons::kOk.Titled("O~K~"))
      .Button({47, 10, 58, 12}, buttons::kCancel.Titled("~A~bbruch"))
      .OnCommand(cm::kNewItem,
                 [&] {
                   const int chosen = ChooseFromList(program, departments);
                   // Cancelling the chooser, or an empty list, keeps the department assigned so
                   // far.
                   if (chosen == kNothingChosen) return;
                   // Changes only the dialog's values; the record gets the number in EditArea
                   // after OK, so cancelling the area dialog drops the choice too.
                   values->department = chosen;
                   // The caption holds a finished text and does not follow the value, so it has to
                   // be set again.
                   caption->SetText(DepartmentCaption(NameOfNumber(departments, chosen)));
                 })
      .Validate([&](std::uint16_t command) {
        // Other commands pass unchecked; otherwise a dialog with an invalid name could not be
        // cancelled.
        if (command != kCmOk) return true;
        int minutes = 0;
        // && stops at the first refusal, so the user sees one message at a time: department, then
        // name, then duration.
        return CheckDepartmentsExist(departments) && CheckAreaName(areas, record, values->name) &&
               ParseNormalDuration(values->duration, &minutes);
      });
  // Two codes after the symbol stay visible when there are two.
  strip->SetItems(symbols);
  if (values->symbol < kSymbolCount - 3) strip->FocusItem(values->symbol + 2);
  return form.Run(program);
}

}  // namespace

bool EditArea(tui::Program& program, AreaCollection& areas, const DepartmentCollection& departments, Area* record) {
  // The symbol goes through uint8_t because char may be signed: code 225 would otherwise arrive as
  // -31 and match no cell of the strip.
  AreaValues values{record->name, std::to_string(record->normal_duration), record->department_number,
                    static_cast<std::uint8_t>(record->symbol)};
  if (RunAreaDialog(program, areas, departments, *record, &values) != kCmOk) return false;
  int minutes = 0;
  ParseNormalDuration(values.duration, &minutes);  // checked when the dialog ended
  // At most 1440 after the check, so the narrowing loses nothing.
  record->normal_duration = static_cast<std::int16_t>(minutes);
  record->name = values.name;
  record->department_number = static_cast<std::int16_t>(values.department);
  record->symbol = static_cast<char>(values.symbol);
  // Tells EditAndSave that there is something to write; the cancelled path above returns without
  // setting it.
  areas.changed = true;
  return true;
}

int DialogDeletionQuestions::AskMode(OrganisationKind kind, Dependents dependents, const std::string& name) {
  const bool department = kind == OrganisationKind::kDepartment;
  const std::string kind_name = department ? "Abteilung" : "Bereich";
  const bool appointments = dependents == Dependents::kAppointments;
  // Index of the selected radio button, so the order of the two labels below must match the return
  // statement: 0 deletes the dependents, 1 moves them. Deleting is preselected.
  std::uint32_t choice = 0;
  // For a department "EDV" that still has areas, the title reads "Abteilung EDV löschen" and the
  // choices are "Betroffene Bereiche löschen" and "Deren Abteilung ändern".
  tui::Form form({38, 8}, kind_name + " " + name + " löschen"_cp.str());
  form.RadioButtons({2, 2, 36, 4},
                    {std::string("~B~etroffene ") + (appointments ? "Termine" : "Bereiche") + " löschen"_cp.str(),
                     "~D~eren " + kind_name + " ändern"_cp.str()},
                    &choice, {.help_context = appointments ? hc::kMoveAppointments : hc::kMoveAreas})
      .Button({5, 5, 18, 7}, buttons::kOk)
      .Button({20, 5, 33, 7}, buttons::kCancel.Titled("Abbrechen"));
  if (form.Run(program_) == kCmCancel) return kDeleteCancelled;
  return choice == 0 ? kDeleteDependents : kMoveDependents;
}

int DialogDeletionQuestions::Choose(OrganisationKind kind) {
  // The chooser's answer is passed on as it is, so kNothingChosen also reaches the caller when the
  // user cancels.
  return kind == OrganisationKind::kDepartment ? ChooseFromList(program_, departments_)
                                               : ChooseFromList(program_, areas_);
}

void EditOrganisationList(tui::Program& program, OrganisationKind kind, const OrganisationContext& context,
                          const std::function<void()>& close_views) {
  // Comes before close_views, so declining the warning leaves the open views as they are.
  if (!ConfirmWarning(program)) return;
  close_views();
  // Declared before the deletion that is given it, and therefore destroyed after it.
  DialogDeletionQuestions questions(program, context.departments, context.areas);
  OrganisationDeletion deletion(context.store, questions);
  if (kind == OrganisationKind::kDepartment) {
    DepartmentCollection& list = context.departments;
    // The callables hold references to locals of this function, which is fine because
    // RunListDialog uses them only until it returns. The area list goes into NewItem so that a new
    // department avoids numbers that areas still name.
    RunListDialog(
        program, kDepartmentListKind, list, [&] { return NewItem(list, context.areas); },
        [&](Department* record) { return EditDepartment(list, record); },
        [&](const Department* record) { deletion.DeleteDepartment(record); });
    // Writing to the file does not clear the changed flag, so after an edit the list is written
    // once more on leaving.
    if (list.changed) SaveCollection(list);
  } else {
    // Mirrors the branch above, except that a new area takes its first department from the other
    // list and the deletion is given the number instead of the record.
    AreaCollection& list = context.areas;
    RunListDialog(
        program, kAreaListKind, list, [&] { return NewItem(list, context.departments); },
        [&](Area* record) { return EditArea(program, list, context.departments, record); },
        [&](const Area* record) { deletion.DeleteArea(record->number); });
    if (list.changed) SaveCollection(list);
  }
}
