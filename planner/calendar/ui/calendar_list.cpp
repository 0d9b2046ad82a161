/*
 * Keeps the loaded calendars in loading order, owns them, and carries out the commands that load,
 * choose, save and close them. The active pointer refers into the owned vector, so adding and
 * closing keep the two in step, and the commands are switched on by the first calendar and off
 * after the last. Loading resolves the name, refuses a duplicate and then hands the new calendar
 * over to the list. Closing goes through the window callback first, because the windows refer to
 * the calendar they show.
 */
#include "planner/calendar/ui/calendar_list.h"

#include <algorithm>

#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/file_dialog.h"
#include "platform/tui/form.h"

using namespace text_literals;

CalendarList::CalendarList(std::function<void(bool)> set_commands, std::function<void(HolidayCalendar*)> close_windows)
    : set_commands_(std::move(set_commands)), close_windows_(std::move(close_windows)) {
  set_commands_(false);
}

// Resets the calendars from front to back by hand, since the standard leaves open in which order a
// vector destroys its elements, and each calendar may ask a question on the way.
CalendarList::~CalendarList() {
  active_ = nullptr;
  for (auto& calendar : calendars_) calendar.reset();
}

void CalendarList::AddCalendar(std::unique_ptr<HolidayCalendar> calendar) {
  if (calendar == nullptr) return;
  // Taken before the move, which leaves `calendar` empty.
  active_ = calendar.get();
  calendars_.push_back(std::move(calendar));
  set_commands_(true);
}

void CalendarList::CloseCalendar(HolidayCalendar* calendar) {
  auto it =
      std::find_if(calendars_.begin(), calendars_.end(), [calendar](const auto& k) { return k.get() == calendar; });
  if (it == calendars_.end()) return;
  close_windows_(calendar);
  if (active_ == calendar) {
    // The size still counts the calendar being closed. With A, B and C loaded, closing the active
    // C activates B, and closing the active A activates B as well, at index 1.
    if (calendars_.size() == 1) {
      active_ = nullptr;
      set_commands_(false);
    } else {
      active_ = it == calendars_.begin() ? calendars_[1].get() : (it - 1)->get();
    }
  }
  // Taken out of the vector before it is destroyed, so the list no longer contains it while its
  // question is on the screen.
  std::unique_ptr<HolidayCalendar> closing = std::move(*it);
  calendars_.erase(it);
  closing.reset();  // asks about unsaved changes
}

HolidayCalendar* CalendarList::FindCalendarByName(const std::string& file_name) const {
  for (const auto& calendar : calendars_) {
    if (calendar->FileName() == file_name) return calendar.get();
  }
  return nullptr;
}

HolidayCalendar* ChooseCalendar(tui::Program& program, const CalendarList& list) {
  if (list.Count() == 0) return nullptr;
  if (list.Count() == 1) return list.ActiveCalendar();
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.At(i)->FileName());
  int chosen = 0;
  tui::Form form({50, 10}, "Kalender wählen:"_cp);
  // "~O~k" here: the label's hot key is K.
  form.List({1, 2, 35, 9}, {35, 2, 36, 9}, &names, &chosen, {.label = {{1, 1, 12, 2}, "~K~alender:"}})
      .Buttons({37, 2}, {11, 2}, {0, 2}, {buttons::kOk.Titled("~O~k"), buttons::kCancel});
  if (form.Run(program) != kCmOk) return nullptr;
  // The name leads back to the chosen calendar because LoadCalendarByName refuses a second one
  // with the same file name.
  return list.FindCalendarByName(names.at(static_cast<std::size_t>(chosen)));
}

bool LoadCalendarByName(CalendarList& list, const std::string& name) {
  // Resolved first, because the duplicate check compares resolved names exactly.
  const std::string file_name = FindCalendarFile(name);
  if (file_name.empty()) {
    // The octal escape ends after three digits; a hexadecimal one would also swallow the letters
    // "Da".
    MessageBox("\003Datei nicht gefunden!", kMfError | kMfOkButton);
    return false;
  }
  if (list.FindCalendarByName(file_name) != nullptr) {
    MessageBox("\x03Kalendarium ist bereits geladen!", kMfError | kMfOkButton);
    return false;
  }
  std::unique_ptr<HolidayCalendar> calendar = CreateCalendar(file_name);
  if (calendar == nullptr || !calendar->IsValid()) return false;
  list.AddCalendar(std::move(calendar));
  MessageBox("\x03Kalendarium " + file_name + " wurde geladen!", kMfInformation | kMfOkButton);
  return true;
}

void LoadCalendarCommand(tui::Program& program, CalendarList& list) {
  tui::FileDialogOptions options;
  options.title = "Kalender laden";
  options.wildcard = "*.GK3";
  options.open_button = buttons::kOk.Titled(tui::file_dialog_texts::kOpen);
  options.cancel_button = buttons::kCancel;
  const std::string chosen = tui::RunFileDialog(program, options);
  if (!chosen.empty()) LoadCalendarByName(list, chosen);
}

void CloseCalendarCommand(tui::Program& program, CalendarList& list) {
  HolidayCalendar* calendar = list.Count() == 1 ? list.ActiveCalendar() : ChooseCalendar(program, list);
  if (calendar != nullptr) list.CloseCalendar(calendar);
}

void SaveCalendarCommand(tui::Program& program, CalendarList& list) {
  if (HolidayCalendar* calendar = ChooseCalendar(program, list)) calendar->Save(false);
}
