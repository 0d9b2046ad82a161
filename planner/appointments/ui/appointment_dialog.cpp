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
#include "planner/recurrence/recurrence_inputs.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

// The captions stand in parentheses in texts 26 columns wide (2 to 28 and 32 to 58), so 24
// characters of the name plus the two parentheses fill them exactly.
constexpr int kCaptionLength = 24;  // characters of a name under the area and department buttons

// A name of 24 characters or fewer, even an empty one, comes back whole, because substr stops at
// the end of the string.
std::string Caption(const std::string& name) { return name.substr(0, kCaptionLength); }

// The recurrence-kind chooser "Art der Wiedervorlage:" on `rule`; on OK the rule dialog of the
// chosen kind edits it. True when the rule was changed.
bool ChooseRecurrenceKind(const AppointmentScreens& screens, RecurrenceBytes* rule) {
  // The chooser opens on the entry that belongs to the rule's present kind. The same variable
  // receives the user's pick and is handed on as the entry number, so DialogOfKind must count
  // entries in the order of kRecurrenceDialogs.
  auto choice = static_cast<std::uint32_t>(DialogOfKind(RecurrenceRule(*rule).Kind()));
  std::vector<std::string> items;
  for (const RecurrenceDialogKind& dialog : kRecurrenceDialogs) items.emplace_back(dialog.choice);
  tui::Form form({32, 14}, "Art der Wiedervorlage:");
  form.RadioButtons({2, 2, 30, 10}, std::move(items), &choice, {.help_context = hc::kRecurrenceKind})
      .Button({3, 11, 16, 13}, buttons::kOk)
      .Button({16, 11, 29, 13}, buttons::kCancel.Titled("~A~bbrechen"));
  // The chooser also runs when no rule editor is set; OK then has the effect of cancel. The test
  // must come before the call below, since calling an empty std::function throws. The rule itself
  // is changed only by edit_recurrence.
  if (form.Run(screens.program) != kCmOk || !screens.edit_recurrence) return false;
  return screens.edit_recurrence(static_cast<int>(choice), rule);
}

// "Termin ändern" on the inputs of one appointment: its controls and what its buttons ask for
// over it.
class AppointmentDialog {
 public:
  // Only references and pointers are kept, so the screens, the calendar and the inputs must
  // outlive this object.
  AppointmentDialog(const AppointmentScreens& screens, HolidayCalendar* calendar, AppointmentInputs* inputs)
      : screens_(screens), calendar_(calendar), inputs_(*inputs) {}

  // The text, time and duration lines are bound straight to the strings in inputs_. Date, area,
  // department and recurrence have no line to type in: their buttons raise commands whose handlers
  // write inputs_ and then refresh the text through its handle. The handlers capture this, so the
  // object must stay in place and alive as long as the form can run them.
  void Declare(tui::Form& form) {
    form.Input({8, 2, 58, 3}, kMaxAppointmentText, &inputs_.text,
               {.help_context = hc::kAppointmentText, .label = {{2, 2, 8, 3}, "~T~ext:"}})
        .Button({2, 4, 12, 6}, {"~D~atum:", cm::kAppointmentDate, tui::kBfNormal, hc::kAppointmentDate})
        .Text({13, 4, 24, 5}, calendar_->DateText(inputs_.date), {.handle = &date_text_})
        .Input({31, 4, 38, 5}, 5, &inputs_.time,
               {.help_context = hc::kAppointmentTime, .label = {{25, 4, 31, 5}, "~Z~eit:"}})
        .Text({38, 4, 39, 5}, "h")
        .Input({47, 4, 53, 5}, 4, &inputs_.duration,
               {.help_context = hc::kAppointmentDuration,
                .label = {{40, 4, 47, 5}, "Da~u~er:"},
                .handle = &duration_line_})
        .Text({54, 4, 57, 5}, "min")
        .Button({2, 6, 28, 8}, {"~B~ereich", cm::kAppointmentArea, tui::kBfNormal, hc::kAppointmentArea})
        .Text({2, 8, 28, 9}, "(" + Caption(NameOfNumber(screens_.areas, inputs_.area_id)) + ")",
              {.handle = &area_text_})
        .Button({32, 6, 58, 8}, {"~A~bteilung", cm::kAppointmentDepartment, tui::kBfNormal, hc::kAppointmentDepartment})
        .Text({32, 8, 58, 9}, "(" + Caption(NameOfNumber(screens_.departments, inputs_.department_id)) + ")",
              {.handle = &department_text_})
        .Button({2, 10, 20, 12},
                {"~W~iedervorlage:", cm::kAppointmentRecurrence, tui::kBfNormal, hc::kAppointmentRecurrence})
        .Text({21, 10, 58, 12}, RecurrenceText(), {.handle = &recurrence_text_})
        .Button({14, 13, 27, 15}, buttons::kOk)
        .Button({34, 13, 47, 15}, buttons::kCancel.Titled("Abbrechen"))
        .OnCommand(cm::kAppointmentDate, [this] { ChooseDate(); })
        .OnCommand(cm::kAppointmentArea, [this] { ChooseArea(); })
        .OnCommand(cm::kAppointmentDepartment, [this] { ChooseDepartment(); })
        .OnCommand(cm::kAppointmentRecurrence, [this] { ChooseRecurrence(); });
  }

 private:
  // Built anew from inputs_ on each call, so it serves both for the first display and after a
  // change of the rule.
  std::string RecurrenceText() const { return RecurrenceDescription(RecurrenceRule(inputs_.recurrence), calendar_); }

  void ChooseDate() {
    const JulianDay date = PromptDate(screens_.program, calendar_, "Datum eingeben");
    // Day 0 stands for no date chosen; the old date and its text both stay.
    if (date == 0) return;
    inputs_.date = date;
    date_text_->SetText(calendar_->DateText(date));
  }

  // A new area brings its department and its normal duration.
  void ChooseArea() {
    const std::int16_t number = ChooseFromList(screens_.program, screens_.areas);
    // The lookup also covers a chooser left without a choice: a number that belongs to no area
    // gives null, and area, department and duration all stay as they were.
    const Area* area = FindByNumber(screens_.areas, number);
    if (area == nullptr) return;
    inputs_.area_id = number;
    area_text_->SetText(Caption(area->name));
    ShowDepartment(area->department_number);
    // The new duration goes in through the input line, which is bound to inputs_.duration, and
    // replaces whatever was typed there. With a normal duration of 30 the line then reads "30".
    duration_line_->SetText(std::to_string(area->normal_duration));
  }

  void ChooseDepartment() {
    const std::int16_t number = ChooseFromList(screens_.program, screens_.departments);
    // Only the department changes here, so it may differ from the area's own one. Choosing an area
    // afterwards overwrites it again.
    if (number != kNothingChosen) ShowDepartment(number);
  }

  // A chosen area or department is shown by its name alone, as the layout has it.
  void ShowDepartment(std::int16_t number) {
    // Number and caption are set together, so both callers leave the stored department and the one
    // on the screen in step.
    inputs_.department_id = number;
    department_text_->SetText(Caption(NameOfNumber(screens_.departments, number)));
  }

  void ChooseRecurrence() {
    // RecurrenceText reads inputs_, so it has to run after the chooser has written the rule there.
    if (ChooseRecurrenceKind(screens_, &inputs_.recurrence)) recurrence_text_->SetText(RecurrenceText());
  }

  const AppointmentScreens& screens_;
  HolidayCalendar* calendar_;
  // The same object that EditAppointment validates: what the handlers write here is what OK checks
  // and applies.
  AppointmentInputs& inputs_;
  // The handles are null until Declare passes their addresses to the form; the handlers use them
  // without a test.
  tui::StaticText* date_text_ = nullptr;
  tui::InputLine* duration_line_ = nullptr;
  tui::StaticText* area_text_ = nullptr;
  tui::StaticText* department_text_ = nullptr;
  tui::StaticText* recurrence_text_ = nullptr;
};

}  // namespace

// Three states are kept apart: `inputs` holds what is typed, `edited` is the trial result of the
// last validation, and *appointment stays untouched until the dialog ends with OK.
bool EditAppointment(const AppointmentScreens& screens, Appointment* appointment) {
  HolidayCalendar* calendar = screens.calendars.ActiveCalendar();
  if (!CheckCalendarLoaded(calendar)) return false;
  AppointmentInputs inputs = InputsOf(*appointment);
  Appointment edited = *appointment;
  // Declared before the form, so it is destroyed after it; the form's handlers point into this
  // object.
  AppointmentDialog dialog(screens, calendar, &inputs);
  tui::Form form({60, 16}, "Termin ändern"_cp);
  dialog.Declare(form);
  form.Validate([&](std::uint16_t) {
    // Each attempt starts from the original again. Otherwise fields applied by a failed attempt
    // could remain in `edited` when a later one succeeds.
    edited = *appointment;
    return ApplyAppointmentInputs(inputs, &edited);
  });
  // Any other end discards inputs and trial copy alike. After OK, `edited` holds the result of the
  // validation that let the dialog close.
  if (form.Run(screens.program) != kCmOk) return false;
  *appointment = edited;
  return true;
}

// The buttons borrow standard commands: OK means search for a free slot, Yes means shorten the
// duration, and everything else gives up. The appointment is changed only on the first two ways.
bool ConflictDialog(const AppointmentScreens& screens, Appointment* appointment, int longest_duration) {
  const HolidayCalendar* calendar = screens.calendars.ActiveCalendar();
  if (!CheckCalendarLoaded(calendar)) return false;
  tui::Form form({60, 10}, "Fehler");
  form.Text({2, 2, 58, 4}, ConflictLine(*appointment, *calendar, screens.areas))
      .Text({2, 5, 58, 6}, ConflictReason(longest_duration))
      .Button({2, 7, 15, 9}, {"~A~bbrechen", kCmCancel, tui::kBfNormal, hc::kConflictCancel})
      .Button({16, 7, 40, 9}, {"~F~reie Termine suchen", kCmOk, tui::kBfDefault, hc::kConflictSearch})
      .Focused();  // Enter searches, as the default button says
  // With 0 the start time itself is taken and no shorter duration would help, so the shorten
  // button is left out. With 30, for example, it appears and sets the duration to 30 minutes.
  if (longest_duration != 0) {
    form.Button({41, 7, 59, 9}, {"~D~auer anpassen", kCmYes, tui::kBfNormal, hc::kConflictShorten});
  }
  switch (form.Run(screens.program)) {
    // Leaving the search without a start counts as giving up the conflict too, since its result is
    // passed straight on.
    case kCmOk: return SearchFreeSlot(screens, appointment);
    case kCmYes: appointment->record.duration = static_cast<std::int16_t>(longest_duration); return true;
    default: return false;
  }
}

ConflictDialogFn ConflictDialogOf(const AppointmentScreens& screens) {
  // The callback holds a reference to `screens`, not a copy, so it must not be called after that
  // object is gone.
  return [&screens](Appointment* appointment, int longest_duration) {
    return ConflictDialog(screens, appointment, longest_duration);
  };
}

void NewAppointmentCommand(const AppointmentScreens& screens) {
  const HolidayCalendar* calendar = screens.calendars.ActiveCalendar();
  // Both checks must pass before the lines below, which dereference the calendar and take the
  // first area by index.
  if (!CheckAreasExist(screens.departments, screens.areas) || !CheckCalendarLoaded(calendar)) return;
  Appointment appointment = NewAppointment(calendar->CurrentDate(), screens.areas);
  const Area& first = *screens.areas.At(0);
  // Area, department and duration are taken from the same first area, so the dialog opens with a
  // matching set, just as ChooseArea would leave it.
  appointment.record.area_id = first.number;
  appointment.record.department_id = first.department_number;
  appointment.record.duration = first.normal_duration;
  // Nothing reaches the store unless the dialog was confirmed; after a cancel the new appointment
  // simply goes out of scope.
  if (EditAppointment(screens, &appointment)) screens.store.StoreAppointment(&appointment);
}
