/*
 * Turns a recurrence rule into stored appointments by walking its series date by date. Callers
 * either collect record numbers and pass them to the batch planner, which rereads each
 * appointment, or plan a single appointment after asking for a limit; both ways end in the same
 * loop. That loop reads the rule once and then changes only a working copy: its Count, date and
 * record number.
 */
#include "planner/recurrence/planning.h"

#include <type_traits>

#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/calendar/holiday_calendar.h"
#include "planner/recurrence/recurrence_expansion.h"
#include "planner/store/appointment_store.h"

using namespace text_literals;

static_assert(std::is_same_v<RecurrenceBytes, RecurrenceRuleBytes>, "the record holds the rule's bytes as they are");

namespace {

constexpr auto kNoRecurrenceWanted = "\x03Keine Wiedervorlage gewünscht!"_cp;
// Octal, because a hex escape would take the following "A" as another digit.
constexpr auto kCountZero = "\003Anzahl Wiedervorlagen = 0!"_cp;
constexpr auto kCalendarInvalid = "\x03Gewählter Kalender ungültig!"_cp;
constexpr auto kNoRecurrenceGiven = "\x03Keine Wiedervorlage angegeben!"_cp;

void ShowError(std::string_view text) { MessageBox(text, kMfError | kMfOkButton); }

// Locks the desktop for the lifetime of the object.
class ScreenLock {
 public:
  explicit ScreenLock(const PlanningContext& context) : lock_(context.lock_screen) {
    if (lock_) lock_(true);
  }
  ~ScreenLock() {
    if (lock_) lock_(false);
  }
  ScreenLock(const ScreenLock&) = delete;
  ScreenLock& operator=(const ScreenLock&) = delete;

 private:
  // Held by reference, so the context must outlive the lock.
  const std::function<void(bool)>& lock_;
};

// RuleOf builds a separate object, so the changed bytes must be written back into the record.
void SetCount(Appointment* appointment, int count) {
  RecurrenceRule rule = RuleOf(*appointment);
  rule.SetCount(count);
  appointment->record.recurrence = rule.Bytes();
}

}  // namespace

// Only Count 0 is refused, so an unlimited series (-1) passes.
bool IsPlannable(const Appointment& appointment) {
  const RecurrenceRule rule = RuleOf(appointment);
  return rule.Kind() != kNoRecurrence && rule.Count() != 0;
}

bool CollectPlannable(AppointmentStore& store, JulianDay limit, std::vector<std::int32_t>* record_numbers) {
  record_numbers->clear();
  AppointmentSet set;
  if (!store.QueryByDate(&set, 0, limit)) return false;
  for (const auto& appointment : set) {
    if (IsPlannable(*appointment)) record_numbers->push_back(appointment->record_number);
  }
  return true;
}

bool PlanSeries(const Appointment& appointment, JulianDay limit, const PlanningContext& context) {
  if (context.calendar == nullptr || context.store == nullptr) return false;
  const HolidayCalendar& calendar = *context.calendar;
  const RecurrenceRule rule = RuleOf(appointment);
  int left = rule.Count();
  Appointment copy = appointment;
  SetCount(&copy, 0);
  // The stored date may already have been moved to a working day. SeriesDateOf looks for the
  // unmoved date, so that the series continues from there.
  SeriesDate next = NextInSeries(SeriesDateOf(appointment.record.date, rule, calendar), rule, calendar);
  // Without any occurrence the base appointment keeps its count.
  if (next.date == 0) {
    ShowError(kCalendarInvalid);
    return false;
  }
  // The copy still has the base's record number, so this store gives the base its Count 0. It is
  // skipped when the first occurrence lies past the limit, which leaves the base's Count for a
  // later run.
  if (next.date <= limit && !context.store->StoreAppointment(&copy)) return false;

  bool abort = false;
  JulianDay current = 0;
  // With Count 3, occurrences on days 10, 20 and 30 and limit 25, day 10 is stored with Count 0
  // and day 20 with Count 1, because day 30 is past the limit. The third pass stores nothing and
  // ends the loop.
  do {
    copy.record_number = 0;  // every further store creates a new appointment
    const SeriesDate step = next;
    current = step.date;
    if (current == 0) {
      ShowError(kCalendarInvalid);
      return false;
    }
    next = NextInSeries(step, rule, calendar);
    // After an abort the current occurrence is still stored if it is within the limit, and it
    // takes over the remaining Count.
    if (context.abort_requested && context.abort_requested()) abort = true;
    if (left > 0) --left;
    // The copy that ends this run carries the rest of the series.
    if (next.date > limit || current >= limit || next.date == 0 || abort) SetCount(&copy, left);
    copy.record.date = current;
    if (current <= limit && !context.store->StoreAppointment(&copy)) return false;
  } while (current < limit && left != 0 && !abort);
  return true;
}

bool PlanRecurrences(const std::vector<std::int32_t>& record_numbers, JulianDay limit, const PlanningContext& context) {
  if (context.store == nullptr) return false;
  ScreenLock lock(context);
  for (const std::int32_t record_number : record_numbers) {
    Appointment appointment;
    appointment.record_number = record_number;
    if (!context.store->ReadAppointment(&appointment) || !PlanSeries(appointment, limit, context)) return false;
  }
  return true;
}

void PlanAppointment(const Appointment& appointment, const PlanningContext& context, const DatePromptFn& ask_limit) {
  const RecurrenceRule rule = RuleOf(appointment);
  if (rule.Kind() == kNoRecurrence) return ShowError(kNoRecurrenceWanted);
  if (rule.Count() == 0) return ShowError(kCountZero);
  JulianDay limit = 0;
  if (!ask_limit(kPlanningLimitTitle, &limit)) return;
  // Locked only after the prompt has returned; the destructor unlocks.
  ScreenLock lock(context);
  PlanSeries(appointment, limit, context);
}

// The rule's Count plays no part here: a series with 2 left still shows ten lines.
void RecurrencePreview(const Appointment& appointment, const HolidayCalendar* calendar, const PreviewDialogFn& show) {
  const RecurrenceRule rule = RuleOf(appointment);
  if (rule.Kind() == kNoRecurrence) return ShowError(kNoRecurrenceGiven);
  if (calendar == nullptr) return;
  show(RecurrencePreviewLines(appointment.record.date, rule, *calendar));
}
