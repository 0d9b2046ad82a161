/*
 * Edits the reminder settings in a dialog and brings due reminders to the screen of the running
 * planner. Configure hands the settings to the schedule and only requests a reading; the next Idle
 * carries it out while reminders are on. Each Idle then moves due reminders into a queue,
 * refreshes the status note and opens at most one box. Between readings, Stored and Removed change
 * the schedule directly.
 */
#include "planner/reminders/ui/reminder_screens.h"

#include "common/text_literal.h"
#include "planner/commands/commands.h"
#include "planner/ui/message_box.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"
#include "platform/tui/menus.h"

using namespace text_literals;

namespace {

constexpr tui::Point kDialogSize = {46, 16};

// Keeps signs and letters out of the lead time; an empty or unsuitable entry is left to
// LeadMinutesOf.
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// The areas' names in list order, and the marks of those `config` watches.
std::vector<std::string> AreaNames(const AreaCollection& areas) {
  std::vector<std::string> names;
  for (int i = 0; i < areas.Count(); ++i) names.push_back(areas.At(i)->name);
  return names;
}

// One mark per name at the same index, which RunReminderDialog relies on when it turns the marks
// back into names.
std::vector<bool> MarksOf(const std::vector<std::string>& names, const UserConfig& config) {
  std::vector<bool> marks;
  for (const std::string& name : names) {
    marks.push_back(std::find(config.watched_areas.begin(), config.watched_areas.end(), name) !=
                    config.watched_areas.end());
  }
  return marks;
}

}  // namespace

bool RunReminderDialog(tui::Program& program, const AreaCollection& areas, UserConfig* config) {
  const std::vector<std::string> names = AreaNames(areas);
  std::uint32_t on = config->reminders_on ? 1 : 0;
  std::string lead = std::to_string(config->lead_minutes);
  std::vector<bool> marks = MarksOf(names, *config);
  const tui::Point size = kDialogSize;
  tui::Form form(size, "Erinnerung");
  form.HelpContext(hc::kReminderDialog)
      .CheckBoxes({2, 2, 30, 3}, {"Erinnerung ~e~in"}, &on)
      .Input({22, 4, 28, 5}, 4, &lead, {.label = {{2, 4, 21, 5}, "~V~orlauf (Minuten)"}, .filter = IsDigit})
      .CheckList({3, 7, size.x - 5, size.y - 4}, {size.x - 5, 7, size.x - 4, size.y - 4}, &names, &marks,
                 {.label = {{2, 6, 20, 7}, "~B~ereiche"}})
      .ButtonRow(size.y - 3, {12, 2}, 3, {buttons::kOk.Titled("~O~K"), buttons::kCancel})
      .Validate([&lead](std::uint16_t) {
        if (LeadMinutesOf(lead)) return true;
        MessageBox("Vorlauf: " + LeadMinutesExpected() + "!", kMfError | kMfOkButton);
        return false;
      });
  // The form edits local copies, so a cancelled dialog leaves *config as it was.
  if (form.Run(program) == kCmCancel) return false;
  config->reminders_on = on != 0;
  // Dereferenced without a test because the Validate step above accepts only an entry for which
  // LeadMinutesOf has a value.
  config->lead_minutes = *LeadMinutesOf(lead);
  // Rebuilt from the marks in list order, so a configured name that no area in the list bears is
  // gone after confirming.
  config->watched_areas.clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (marks[i]) config->watched_areas.push_back(names[i]);
  }
  return true;
}

void PlannerReminders::Configure(const UserConfig& config) {
  on_ = config.reminders_on;
  // Switched off, the schedule gets no areas: it drops what it holds and ignores later Stored
  // calls, so nothing new falls due. Reminders already in waiting_ remain.
  schedule_.Configure(config.lead_minutes, on_ ? WatchedAreaNumbers(config.watched_areas, areas_) : std::vector<int>{});
  // Forces a reading even on the same day, since a new area or a longer lead time can reach
  // appointments not held yet.
  read_on_ = 0;
}

void PlannerReminders::Read(JulianDay today) {
  // A lead of 10 minutes gives tomorrow; one of 1440 minutes adds 1440 / (24 * 60) = 1 day and
  // gives the day after.
  const JulianDay last = schedule_.LastDayToWatch(today);
  std::vector<Appointment> watched;
  for (int i = 0; i < areas_.Count(); ++i) {
    const int area = areas_.At(i)->number;
    if (!schedule_.Watches(area)) continue;
    AppointmentSet set;
    store_.QueryByArea(&set, area, today, last);
    for (const auto& appointment : set) watched.push_back(*appointment);
  }
  schedule_.Replace(watched);
  read_on_ = today;
}

std::string PlannerReminders::Note(std::time_t now) const {
  // Next does not ask whether a reminder was given, so the note keeps naming an appointment until
  // it starts.
  const std::optional<AppointmentRecord> next = schedule_.Next(now);
  if (!next) return "";
  return std::string("Nächster: "_cp) + ReminderLine(*next, areas_, LocalDay(now));
}

void PlannerReminders::Idle(tui::Program& program, std::time_t now) {
  if (on_ && read_on_ != LocalDay(now)) Read(LocalDay(now));
  // TakeDue counts these as given at once, so they must be queued before the return below, or one
  // falling due during a dialog would be lost.
  for (AppointmentRecord& record : schedule_.TakeDue(now)) waiting_.push_back(std::move(record));
  if (program.status_line() != nullptr) program.status_line()->SetNote(on_ ? Note(now) : "");
  // A box over a dialog that waits for input would take its keys: the reminder waits instead.
  if (waiting_.empty() || program.modal_view() != &program) return;
  // The rest of the queue follows in later idle steps, and is shown even if a start has passed
  // meanwhile.
  const AppointmentRecord record = std::move(waiting_.front());
  waiting_.pop_front();
  program.backend().Beep();
  RunTitledMessageBox(program, "Erinnerung", "\x03" + ReminderLine(record, areas_, LocalDay(now)),
                      kMfInformation | kMfOkButton);
}
