/*
 * Connects the planning commands to the screen: it asks for the limit date, shows the preview and
 * passes the store, the active calendar and two callbacks to the planning functions. A limit of 0
 * means cancelled and ends a command before anything is planned. The planning itself is done by
 * the functions called here.
 */
#include "planner/recurrence/ui/planning_screens.h"

#include <string>

#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/calendar/ui/date_prompt.h"
#include "planner/recurrence/planning.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

constexpr tui::Point kPreviewSize = {60, 16};

// True when Esc was pressed; any other waiting input is put back for afterwards.
bool EscPressed(tui::Program& program) {
  const tui::Event event = program.PollEvent();
  if (event.what == tui::kEvKeyDown && event.key.code == tui::kKeyEsc) return true;
  if (event.what != tui::kEvNothing) program.PutEvent(event);
  return false;
}

// The context points to the store and its callbacks refer to the program, so it may be used only
// while both exist. Each command builds a fresh one, with the calendar active at that moment.
PlanningContext ContextOf(const PlanningScreens& screens) {
  tui::Program& program = screens.program;
  PlanningContext context;
  context.store = &screens.store;
  context.calendar = screens.calendars.ActiveCalendar();
  context.abort_requested = [&program] { return EscPressed(program); };
  // Nothing is drawn while planning; afterwards every window shows what was stored.
  context.lock_screen = [&program](bool locked) {
    if (!locked) program.Invalidate();
  };
  return context;
}

// The limit date, asked with "Planen bis wann?"; 0 when cancelled or without a calendar.
JulianDay AskLimit(const PlanningScreens& screens) {
  return PromptDate(screens.program, screens.calendars.ActiveCalendar(), kPlanningLimitTitle);
}

void ShowPreview(tui::Program& program, const std::vector<std::string>& lines) {
  tui::Form form(kPreviewSize, "Vorschau");
  // Ten lines take rows 2 to 11; the button row starts at 16 - 3 = 13, just below them.
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) form.Text({3, 2 + i, kPreviewSize.x - 3, 3 + i}, lines[i]);
  form.ButtonRow(kPreviewSize.y - 3, {12, 2}, 0, {buttons::kOk});
  form.Run(program);
}

}  // namespace

void PlanAppointmentCommand(const PlanningScreens& screens, const Appointment& appointment) {
  // The date is asked through a callback, with the title passed to it, so the prompt appears only
  // when PlanAppointment calls for it. False tells it that the prompt gave no date.
  PlanAppointment(appointment, ContextOf(screens), [&screens](std::string_view title, JulianDay* limit) {
    *limit = PromptDate(screens.program, screens.calendars.ActiveCalendar(), title);
    return *limit != 0;
  });
}

void RecurrencePreviewCommand(const PlanningScreens& screens, const Appointment& appointment) {
  RecurrencePreview(appointment, screens.calendars.ActiveCalendar(),
                    [&screens](const std::vector<std::string>& lines) { ShowPreview(screens.program, lines); });
}

void PlanRecurrencesCommand(const PlanningScreens& screens, const std::vector<std::int32_t>& record_numbers) {
  const JulianDay limit = AskLimit(screens);
  if (limit != 0) PlanRecurrences(record_numbers, limit, ContextOf(screens));
}

// The limit is asked first because CollectPlannable needs it to choose the records. If collecting
// returns false the command ends without a message of its own; an empty list is a separate case
// and is reported.
void PlanAllCommand(const PlanningScreens& screens) {
  const JulianDay limit = AskLimit(screens);
  if (limit == 0) return;
  std::vector<std::int32_t> record_numbers;
  if (!CollectPlannable(screens.store, limit, &record_numbers)) return;
  if (record_numbers.empty()) {
    MessageBox("Keine wiedervorzulegenden Termine gefunden!", kMfError | kMfOkButton);
    return;
  }
  PlanRecurrences(record_numbers, limit, ContextOf(screens));
}
