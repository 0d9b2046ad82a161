// The dialog "Termin ändern", the recurrence-kind chooser, the conflict dialog and command 1101.
#include <string>
#include <vector>

#include "common/text.h"
#include "common/text_literal.h"
#include "planner/appointments/appointment_editing.h"
#include "planner/appointments/ui/appointment_screens.h"
#include "planner/calendar/ui/date_prompt.h"
#include "planner/organisation/organisation_editing.h"
#include "planner/organisation/ui/choose_from_list.h"
#include "planner/recurrence/recurrence_description.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

constexpr int kCaptionLength = 24;  // characters of a name under the area and department buttons

// The chooser's entry of each recurrence kind (0-10).
constexpr std::uint32_t kChoiceOfKind[] = {0, 0, 0, 1, 1, 3, 2, 4, 5, 6, 7};

std::string Caption(const std::string& name) { return name.substr(0, kCaptionLength); }

// The recurrence-kind chooser "Art der Wiedervorlage:" on `rule`; on OK the rule dialog of the
// chosen kind edits it. True when the rule was changed.
bool ChooseRecurrenceKind(const AppointmentScreens& screens, RecurrenceBytes* rule) {
  const int kind = RecurrenceRule(*rule).Kind();
  std::uint32_t choice = kind >= 0 && kind < static_cast<int>(std::size(kChoiceOfKind)) ? kChoiceOfKind[kind] : 0;
  tui::Form form({32, 14}, "Art der Wiedervorlage:");
  form.RadioButtons({2, 2, 30, 10},
                    {"~T~äglich"_cp, "~M~onatlich-Datum", "M~o~natlich-Wochentag", "Mo~n~atlich-Woche",
                     "~J~ährlich"_cp, "~W~öchentlich"_cp, "~D~atum+Wochentag", "~F~eiertag"},
                    &choice, hc::kRecurrenceKind)
      .Button({3, 11, 16, 13}, buttons::kOk)
      .Button({16, 11, 29, 13}, buttons::kCancel.Titled("~A~bbrechen"));
  if (form.Run(screens.program) != kCmOk || !screens.edit_recurrence) return false;
  return screens.edit_recurrence(static_cast<int>(choice), rule);
}

}  // namespace

bool EditAppointment(const AppointmentScreens& screens, Appointment* appointment) {
  HolidayCalendar* calendar = screens.calendars.ActiveCalendar();
  if (!CheckCalendarLoaded(calendar)) return false;
  AppointmentInputs inputs = InputsOf(*appointment);
  Appointment edited = *appointment;
  tui::Form form({60, 16}, "Termin ändern"_cp);
  form.Input({8, 2, 58, 3}, kMaxAppointmentText, &inputs.text, hc::kAppointmentText)
      .Label({2, 2, 8, 3}, "~T~ext:")
      .Button({2, 4, 12, 6}, {"~D~atum:", cm::kAppointmentDate, tui::kBfNormal, hc::kAppointmentDate})
      .Text({13, 4, 24, 5}, calendar->DateText(inputs.date));
  auto* date_text = static_cast<tui::StaticText*>(form.Last());
  form.Input({31, 4, 38, 5}, 5, &inputs.time, hc::kAppointmentTime)
      .Label({25, 4, 31, 5}, "~Z~eit:")
      .Text({38, 4, 39, 5}, "h")
      .Input({47, 4, 53, 5}, 4, &inputs.duration, hc::kAppointmentDuration);
  auto* duration_line = static_cast<tui::InputLine*>(form.Last());
  form.Label({40, 4, 47, 5}, "Da~u~er:")
      .Text({54, 4, 57, 5}, "min")
      .Button({2, 6, 28, 8}, {"~B~ereich", cm::kAppointmentArea, tui::kBfNormal, hc::kAppointmentArea})
      .Text({2, 8, 28, 9}, "(" + Caption(NameOfNumber(screens.areas, inputs.area_id)) + ")");
  auto* area_text = static_cast<tui::StaticText*>(form.Last());
  form.Button({32, 6, 58, 8}, {"~A~bteilung", cm::kAppointmentDepartment, tui::kBfNormal, hc::kAppointmentDepartment})
      .Text({32, 8, 58, 9}, "(" + Caption(NameOfNumber(screens.departments, inputs.department_id)) + ")");
  auto* department_text = static_cast<tui::StaticText*>(form.Last());
  form.Button({2, 10, 20, 12},
              {"~W~iedervorlage:", cm::kAppointmentRecurrence, tui::kBfNormal, hc::kAppointmentRecurrence})
      .Text({21, 10, 58, 12}, RecurrenceDescription(RecurrenceRule(inputs.recurrence), calendar));
  auto* recurrence_text = static_cast<tui::StaticText*>(form.Last());
  // A chosen area or department is shown by its name alone, as the layout has it.
  const auto show_department = [&](std::int16_t number) {
    inputs.department_id = number;
    department_text->SetText(Caption(NameOfNumber(screens.departments, number)));
  };
  form.Button({14, 13, 27, 15}, buttons::kOk)
      .Button({34, 13, 47, 15}, buttons::kCancel.Titled("Abbrechen"))
      .OnCommand(cm::kAppointmentDate,
                 [&] {
                   const JulianDay date = PromptDate(screens.program, calendar, "Datum eingeben");
                   if (date == 0) return;
                   inputs.date = date;
                   date_text->SetText(calendar->DateText(date));
                 })
      .OnCommand(cm::kAppointmentArea,
                 [&] {
                   const std::int16_t number = ChooseFromList(screens.program, screens.areas);
                   const Area* area = FindByNumber(screens.areas, number);
                   if (area == nullptr) return;
                   inputs.area_id = number;
                   area_text->SetText(Caption(area->name));
                   show_department(area->department_number);
                   duration_line->SetText(std::to_string(area->normal_duration));
                 })
      .OnCommand(cm::kAppointmentDepartment,
                 [&] {
                   const std::int16_t number = ChooseFromList(screens.program, screens.departments);
                   if (number != kNothingChosen) show_department(number);
                 })
      .OnCommand(cm::kAppointmentRecurrence,
                 [&] {
                   if (!ChooseRecurrenceKind(screens, &inputs.recurrence)) return;
                   recurrence_text->SetText(RecurrenceDescription(RecurrenceRule(inputs.recurrence), calendar));
                 })
      .Validate([&](std::uint16_t) {
        edited = *appointment;
        return ApplyAppointmentInputs(inputs, &edited);
      });
  if (form.Run(screens.program) != kCmOk) return false;
  *appointment = edited;
  return true;
}

bool ConflictDialog(const AppointmentScreens& screens, Appointment* appointment, int longest_duration) {
  const HolidayCalendar* calendar = screens.calendars.ActiveCalendar();
  if (!CheckCalendarLoaded(calendar)) return false;
  tui::Form form({60, 10}, "Fehler");
  form.Text({2, 2, 58, 4}, ConflictLine(*appointment, *calendar, screens.areas))
      .Text({2, 5, 58, 6}, ConflictReason(longest_duration))
      .Button({2, 7, 15, 9}, {"~A~bbrechen", kCmCancel, tui::kBfNormal, hc::kConflictCancel})
      .Button({16, 7, 40, 9}, {"~F~reie Termine suchen", kCmOk, tui::kBfDefault, hc::kConflictSearch})
      .Focused();  // Enter searches, as the default button says
  if (longest_duration != 0) {
    form.Button({41, 7, 59, 9}, {"~D~auer anpassen", kCmYes, tui::kBfNormal, hc::kConflictShorten});
  }
  switch (form.Run(screens.program)) {
    case kCmOk:
      return SearchFreeSlot(screens, appointment);
    case kCmYes:
      appointment->record.duration = static_cast<std::int16_t>(longest_duration);
      return true;
    default:
      return false;
  }
}

ConflictDialogFn ConflictDialogOf(const AppointmentScreens& screens) {
  return [&screens](Appointment* appointment, int longest_duration) {
    return ConflictDialog(screens, appointment, longest_duration);
  };
}

void NewAppointmentCommand(const AppointmentScreens& screens) {
  const HolidayCalendar* calendar = screens.calendars.ActiveCalendar();
  if (!CheckAreasExist(screens.departments, screens.areas) || !CheckCalendarLoaded(calendar)) return;
  Appointment appointment = NewAppointment(calendar->CurrentDate(), screens.areas);
  const Area& first = *screens.areas.At(0);
  appointment.record.area_id = first.number;
  appointment.record.department_id = first.department_number;
  appointment.record.duration = first.normal_duration;
  if (EditAppointment(screens, &appointment)) screens.store.StoreAppointment(&appointment);
}
