// The selection dialog "Liste anzeigen" with the new list (F3), and the search dialog "Test
// suchen" with the search list (F7).
#include <memory>

#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/appointments/text_search.h"
#include "planner/calendar/ui/date_prompt.h"
#include "planner/commands/commands.h"
#include "planner/ui/standard_buttons.h"
#include "planner/views/ui/list_window.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

constexpr int kSearchTextLength = 255;
// The group buttons in their order, and the group kind each stands for.
constexpr GroupKind kGroupOfButton[] = {kGroupAll, kGroupDepartment, kGroupArea};

// The reverse of kGroupOfButton. A kind that is not in the table selects the first button, the
// whole list.
std::uint32_t ButtonOfGroup(int group_kind) {
  for (std::uint32_t button = 0; button < 3; ++button) {
    if (kGroupOfButton[button] == group_kind) return button;
  }
  return 0;
}

// The names keep the order of the departments or areas, because the chosen line is later used as a
// position among them. The whole-list group has no names and leaves the box empty.
std::vector<std::string> NamesOfGroup(const AppointmentScreens& screens, int group_kind) {
  std::vector<std::string> names;
  if (group_kind == kGroupDepartment) {
    for (const auto& department : screens.departments) names.push_back(department->name);
  } else if (group_kind == kGroupArea) {
    for (const auto& area : screens.areas) names.push_back(area->name);
  }
  return names;
}

}  // namespace

// Works on local copies and writes to `settings` only after confirmation, so a cancelled dialog
// leaves the last choice intact. The active calendar is used without a check: the caller must have
// made sure that one is loaded.
bool ListSelectionDialog(const ViewScreens& screens, ListSettings* settings) {
  const AppointmentScreens& appointments = screens.appointments;
  HolidayCalendar* calendar = appointments.calendars.ActiveCalendar();
  int group_kind = settings->group_kind;
  std::vector<std::string> names = NamesOfGroup(appointments, group_kind);
  int line = settings->line;
  std::uint32_t period = settings->period_kind;
  // 0 means that no date has been chosen yet.
  JulianDay date = settings->date != 0 ? settings->date : calendar->TodayJulian();

  std::uint32_t group_button = ButtonOfGroup(group_kind);
  tui::ListBox* list = nullptr;
  tui::StaticText* date_text = nullptr;
  // A new group shows its names from the first one on.
  std::uint32_t shown_button = group_button;
  // Choosing the same button again must not lose the selected line, so only a real change refills
  // the box. `list` is captured by reference because the form gets its address only further down.
  const auto show_group = [&](std::uint32_t button) {
    if (button == shown_button) return;
    shown_button = button;
    list->SetItems(NamesOfGroup(appointments, kGroupOfButton[button]));
    list->FocusItem(0);
  };
  tui::Form form({54, 14}, "Liste anzeigen");
  form.HelpContext(hc::kListSelection)
      .RadioButtons({2, 2, 19, 5}, {"~G~esamt", "~A~bteilung", "~B~ereich"}, &group_button, {.changed = show_group})
      .List({20, 2, 35, 7}, {35, 2, 36, 7}, &names, &line, {.handle = &list})
      .RadioButtons({2, 8, 19, 12}, {"~T~ag", "~W~oche", "~M~onat", "~G~esamt"}, &period)
      .Button({20, 8, 36, 10}, {"~D~atum:", cm::kListDate, tui::kBfNormal, tui::kHcNoContext})
      .Text({21, 10, 36, 11}, calendar->DateText(date), {.handle = &date_text})
      .Button({38, 3, 51, 5}, buttons::kOk)
      .Button({38, 6, 51, 8}, buttons::kCancel.Titled("Abbrechen"))
      .OnCommand(cm::kListDate, [&] {
        // The date prompt runs on top of the open dialog. A cancelled prompt gives 0 and keeps the
        // former date.
        const JulianDay chosen = PromptDate(appointments.program, calendar, "Datum eingeben");
        if (chosen == 0) return;
        date = chosen;
        date_text->SetText(calendar->DateText(date));
      });
  if (form.Run(appointments.program) == kCmCancel) return false;
  // Stored as a group kind, not as a button position, so that ButtonOfGroup finds it again next
  // time.
  settings->group_kind = static_cast<std::uint8_t>(kGroupOfButton[group_button]);
  settings->line = static_cast<std::int16_t>(line);
  settings->period_kind = static_cast<std::uint8_t>(period);
  settings->date = date;
  return true;
}

void NewListCommand(const ViewScreens& screens) {
  const AppointmentScreens& appointments = screens.appointments;
  const HolidayCalendar* calendar = appointments.calendars.ActiveCalendar();
  // The order matters: the dialog needs the calendar that the first check ensures. The choice is
  // kept in the shared settings and is offered again by the next dialog.
  if (!CheckCalendarLoaded(calendar) || !ListSelectionDialog(screens, &screens.list_settings)) return;
  const ListSettings& settings = screens.list_settings;
  const std::optional<ListPeriod> period = PeriodOf(*calendar, settings.date, settings.period_kind);
  int number = 0;
  std::string group_text;
  // `number` and the group text are filled in by ChosenGroup; without a period or a group no
  // window opens.
  if (!period || !ChosenGroup(appointments.departments, appointments.areas, settings.group_kind, settings.line, &number,
                              &group_text)) {
    return;
  }
  auto set = std::make_unique<AppointmentSet>();
  // FillList gets the period but not its kind. The list window reads the kind from the set to step
  // periods and to decide whether it can.
  set->period_kind = settings.period_kind;
  if (!FillList(appointments.store, set.get(), settings.group_kind, number, *period)) return;
  OpenListWindow(screens, ListTitle(PeriodText(*calendar, *period, settings.period_kind), group_text), std::move(set));
}

bool SearchDialog(tui::Program& program, std::string* text, bool* ignore_case) {
  std::string typed;
  // Bit 0 is the only check box, so ignoring case is preselected.
  std::uint32_t options = 1;
  tui::Form form({42, 11}, "Test suchen");
  form.Input({2, 3, 40, 4}, kSearchTextLength, &typed,
             {.help_context = hc::kSearchText, .label = {{2, 2, 40, 3}, "Zu suchender ~T~ext:"}})
      .CheckBoxes({2, 5, 40, 6}, {"~G~roß-/Kleinschreibung ignorieren"_cp}, &options,
                  {.help_context = hc::kSearchIgnoreCase})
      .Button({10, 8, 20, 10}, buttons::kOk)
      .Button({22, 8, 32, 10}, buttons::kCancel);
  // An empty text counts as cancelled; in both cases the caller's variables stay unchanged.
  if (form.Run(program) == kCmCancel || typed.empty()) return false;
  *text = typed;
  *ignore_case = (options & 1u) != 0;
  return true;
}

void SearchCommand(const ViewScreens& screens) {
  const AppointmentScreens& appointments = screens.appointments;
  std::string text;
  bool ignore_case = true;
  if (!SearchDialog(appointments.program, &text, &ignore_case)) return;
  auto set = std::make_unique<AppointmentSet>();
  if (!FillSearchList(appointments.store, text, ignore_case, set.get())) return;
  // A search without a hit ends in a message instead of an empty window.
  if (set->Empty()) {
    MessageBox("Keine Termine gefunden!", kMfError | kMfOkButton);
    return;
  }
  // The window keeps the compiled pattern, as it must test appointments stored later against the
  // same search.
  OpenListWindow(screens, SearchTitle(text), std::move(set), CompilePattern(text, ignore_case), ignore_case);
}
