/*
 * Decides whether typed names and durations are acceptable and whether the lists hold enough to
 * work with, showing a message for each refusal. Both public name checks go through CheckName and
 * differ only in the message for a name already taken. EditDepartment repeats its question until
 * the check passes and only then touches the record. It does not save; it sets the list's changed
 * flag, which EditAndSave looks at to decide whether to write.
 */
#include "planner/organisation/organisation_editing.h"

#include "common/prompter.h"
#include "common/text.h"
#include "common/text_literal.h"
#include "planner/commands/commands.h"

using namespace text_literals;

namespace {

void ShowError(std::string_view text) { MessageBox(text, kMfError | kMfOkButton); }

// Refuses an empty name and one that another record of `list` has after folding.
template <typename Item>
bool CheckName(const OrganisationList<Item>& list, const Item& record, const std::string& name,
               std::string_view taken_message) {
  if (name.empty()) {
    ShowError("Kein Name angegeben!");
    return false;
  }
  const std::string folded = UpperCaseText(name);
  const auto same_name = [&](const Item& other) {
    // The record is recognised by number, not by address, so the check also works for a new record
    // that is not in the list yet.
    return other.number != record.number && UpperCaseText(other.name) == folded;
  };
  if (list.FirstThat(same_name) != nullptr) {
    ShowError(taken_message);
    return false;
  }
  return true;
}

}  // namespace

bool CheckDepartmentName(const DepartmentCollection& list, const Department& record, const std::string& name) {
  return CheckName(list, record, name, "Abteilung bereits vorhanden!");
}

bool CheckAreaName(const AreaCollection& list, const Area& record, const std::string& name) {
  return CheckName(list, record, name, "Bereich bereits vorhanden!");
}

bool ParseNormalDuration(const std::string& text, int* minutes) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  long value = 0;
  // Outer blanks are dropped: " 45 " has first 1 and last 2, so two characters are parsed. Text of
  // blanks alone stops at the npos test, before substr could throw. 47 is refused because it
  // leaves 2 when divided by 5.
  if (first == std::string::npos || !ParseDecimal(std::string_view(text).substr(first, last - first + 1), &value) ||
      value < kShortestNormalDuration || value > kLongestNormalDuration || value % 5 != 0) {
    ShowError("Dauer ungültig (5 - 1440 min in 5-Minuten-Schritten)!"_cp);
    return false;
  }
  *minutes = static_cast<int>(value);
  return true;
}

bool EditDepartment(DepartmentCollection& list, Department* record) {
  // A working copy, so cancelling leaves the record alone. It is declared outside the loop, so a
  // refused text is still there when the question returns.
  std::string name = record->name;
  for (;;) {
    if (InputBox("Abteilung ändern"_cp, "~N~ame:", &name, kMaxOrganisationName, hc::kDepartmentName) == kCmCancel) {
      return false;
    }
    if (CheckDepartmentName(list, *record, name)) break;
  }
  record->name = name;
  // Set even when the name given equals the old one; without it EditAndSave would return before
  // writing.
  list.changed = true;
  return true;
}

bool CheckDepartmentsExist(const DepartmentCollection& departments) {
  if (!departments.Empty()) return true;
  ShowError("\003Bitte zuerst im Menü \"Datei\" unter \"Abteilung\" eine anlegen!"_cp);
  return false;
}

bool CheckAreasExist(const DepartmentCollection& departments, const AreaCollection& areas) {
  if (!areas.Empty()) return true;
  // Departments come first because an area cannot be confirmed without one.
  if (departments.Empty()) {
    ShowError(
        "\003Noch keine Abteilung angelegt!\r\003Bitte zuerst im Menü \"Datei\" unter \"Abteilung\" eine "
        "anlegen, dann unter \"Bereich\" einen Bereich."_cp);
  } else {
    ShowError(
        "\003Noch kein Bereich angelegt!\r\003Bitte zuerst im Menü \"Datei\" unter \"Bereich\" einen anlegen."_cp);
  }
  return false;
}
