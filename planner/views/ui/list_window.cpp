/*
 * Shows a set of appointments as a list with an info panel above it, and carries out the commands
 * on its lines. The Lines viewer owns the set. Its commands send changes to the store, and the
 * store's broadcasts then remove, insert or reread lines. Each time the focus or the lines change,
 * the viewer broadcasts kListChanged through the window, and the panel redraws from the focused
 * line. SwitchViewCommands turns the program's commands on and off to suit the current window.
 */
#include "planner/views/ui/list_window.h"

#include <algorithm>

#include "common/prompter.h"
#include "planner/calendar/ui/date_prompt.h"
#include "planner/commands/commands.h"
#include "planner/views/list_commands.h"
#include "planner/views/ui/day_overview.h"

namespace {

// Two rows about the focused appointment and one with the column captions.
constexpr int kInfoRows = 3;
constexpr int kTextScrollRange = 255;
constexpr int kTextPageStep = 5;
constexpr int kHorizontalBarX = 21;
constexpr std::uint8_t kLineCharacter = 196;
// The window's ten entries: 8 to 15, 114 and 115 of the application palette.
constexpr char kListPalette[] = {8, 9, 10, 11, 12, 13, 14, 15, 114, 115};

// The commands of a list window; 150 and 151 only for a list with a period.
constexpr std::uint16_t kListCommands[] = {cm::kEditAppointment, cm::kDeleteAppointment, cm::kChangeDate,
                                           cm::kCopyAppointment, cm::kMarkAll,           cm::kUnmarkAll,
                                           cm::kToggleMark};
constexpr std::uint16_t kPeriodCommands[] = {cm::kPrevPeriod, cm::kNextPeriod};
// kEditAppointment is in the list's table too, which SwitchViewCommands has to allow for.
constexpr std::uint16_t kOverviewCommands[] = {cm::kEditAppointment, cm::kNextDay, cm::kPrevDay};
constexpr std::uint16_t kPlanningCommands[] = {cm::kPlanList, cm::kPlanMarked, cm::kPlanLine, cm::kPlanPreview};

}  // namespace

// ---- The lines -----------------------------------------------------------------------------

// The list viewer over the set it owns; its horizontal bar shifts the text part of the lines.
class AppointmentListWindow::Lines : public tui::ListViewer {
 public:
  Lines(const tui::Rect& bounds, tui::ScrollBar* vertical, tui::ScrollBar* horizontal, const ViewScreens& screens,
        AppointmentListWindow& window, std::unique_ptr<AppointmentSet> set, std::string pattern, bool ignore_case)
      : tui::ListViewer(bounds, 1, vertical),
        screens_(screens),
        window_(window),
        horizontal_(horizontal),
        set_(std::move(set)),
        pattern_(std::move(pattern)),
        ignore_case_(ignore_case) {
    grow_mode_ = tui::kGfGrowHiX | tui::kGfGrowHiY;
    SetHelpContext(hc::kListView);
    // The bar's own width is taken off the range: a bar 50 columns wide runs from 0 to 205.
    horizontal_->SetParams(0, 0, kTextScrollRange - horizontal_->Size().x, kTextPageStep, 1);
    // Taken from the member, since the parameter `set` is empty once it has been moved from.
    SetCount(set_->Count());
  }

  std::string_view Palette() const override { return "\x06\x01\x07\x02\x03"; }
  const AppointmentSet& set() const { return *set_; }
  // The focused appointment, nullptr for an empty list.
  const Appointment* FocusedAppointment() const { return set_->Empty() ? nullptr : set_->At(FocusedItem()); }

  std::string ItemText(int index, int width) const override {
    const HolidayCalendar* calendar = screens_.appointments.calendars.ActiveCalendar();
    // An index outside the set, or a missing calendar to write the dates with, gives an empty
    // line.
    if (index < 0 || index >= set_->Count() || calendar == nullptr) return {};
    const LineNames names{*calendar, screens_.appointments.departments, screens_.appointments.areas};
    return ListLine(names, *set_, *set_->At(index), horizontal_->value(), width);
  }

  // Comparing the focus before and after catches every way of moving it, by key, mouse or command.
  // A change that leaves the focus index alone is not noticed here and has to call ListChanged
  // itself.
  void HandleEvent(tui::Event& event) override {
    const int focused = FocusedItem();
    Handle(event);
    if (FocusedItem() != focused) ListChanged();
  }

 private:
  void Handle(tui::Event& event) {
    switch (event.what) {
      case tui::kEvBroadcast: Broadcast(event); return;
      case tui::kEvCommand:
        // A command that is not one of the list's stays uncleared for other views.
        if (Command(event.message.command)) event.Clear();
        return;
      case tui::kEvKeyDown:
        if (Focused() && Key(event.key)) {
          event.Clear();
          return;
        }
        break;
      case tui::kEvMouseDown: Click(event); return;
      default: break;
    }
    tui::ListViewer::HandleEvent(event);
  }

  void ListChanged() {
    // Sent to the owner so that the sibling panel receives it; a viewer not yet inserted has no
    // owner.
    if (owner() != nullptr) tui::View::Message(owner(), tui::kEvBroadcast, cm::kListChanged, this);
  }

  void Broadcast(tui::Event& event) {
    // Only meaningful for the two appointment commands; with the others the pointer is not used as
    // an appointment.
    const auto* appointment = static_cast<const Appointment*>(event.message.info);
    switch (event.message.command) {
      case cm::kAppointmentRemoved:
        if (RemoveLine(appointment->record_number)) ListChanged();
        return;
      case cm::kAppointmentStored:
        // A line of the same record goes: a change made elsewhere may arrive after the list
        // has read it already.
        if (BelongsInList(*set_, pattern_, ignore_case_, *appointment)) {
          RemoveLine(appointment->record_number);
          // The set owns its lines, so it needs a copy of its own rather than the broadcast's
          // object.
          auto copy = std::make_unique<Appointment>(*appointment);
          copy->marked = false;  // marks are the window's own and are not stored
          const int index = set_->Insert(std::move(copy));
          // The count must grow before the focus is set: an appointment added behind 10 lines has
          // index 10, which is valid only with a count of 11.
          SetCount(set_->Count());
          FocusItem(index);
          ListChanged();
        } else if (RemoveLine(appointment->record_number)) {
          ListChanged();
        }
        return;
      // The line texts are made afresh at each drawing, so redrawing is enough to show new names.
      case cm::kOrganisationChanged: DrawView(); return;
      case cm::kReadAgain:
        ReadListAgain(screens_.appointments.store, set_.get(), pattern_, ignore_case_);
        SetCount(set_->Count());
        // Keeps the position where possible: focus 7 with 5 lines left becomes 4, and an empty
        // list gives 0.
        FocusItem(std::min(FocusedItem(), std::max(0, set_->Count() - 1)));
        ListChanged();
        DrawView();
        return;
      case tui::kCmScrollBarChanged:
        // Goes on to the base viewer, as the message may also come from the vertical bar.
        if (event.message.info == horizontal_) DrawView();
        break;
      default: break;
    }
    tui::ListViewer::HandleEvent(event);
  }

  // Takes the line of the record out; false when the list has none.
  bool RemoveLine(std::int32_t record_number) {
    const Appointment* line = FindInSet(*set_, record_number);
    if (line == nullptr) return false;
    // Frees the appointment, so `line` must not be used after this.
    set_->AtFree(set_->IndexOf(line));
    SetCount(set_->Count());
    return true;
  }

  bool Key(const tui::KeyEvent& key) {
    // The space bar arrives as a character without a key code, so it is tested before the switch.
    if (key.code == tui::kKeyNone && key.ch == ' ') {
      ToggleMark();
      // Moving on lets repeated presses mark a run of lines; the last line keeps the focus.
      if (FocusedItem() < Count() - 1) FocusItem(FocusedItem() + 1);
      return true;
    }
    switch (key.code) {
      case tui::kKeyEnter: OpenFocused(); return true;
      case tui::kKeyTab:
        // Tab is consumed even in a list without a period, so it has no other effect there.
        if (window_.HasPeriod()) StepPeriod(true);
        return true;
      case tui::kKeyShiftTab:
        if (window_.HasPeriod()) StepPeriod(false);
        return true;
      case tui::kKeyLeft: ShiftText(-1); return true;
      case tui::kKeyRight: ShiftText(1); return true;
      case tui::kKeyCtrlLeft: ShiftText(-kTextPageStep); return true;
      case tui::kKeyCtrlRight: ShiftText(kTextPageStep); return true;
      default: return false;
    }
  }

  // A double click toggles the mark on the mark column and opens the appointment elsewhere. Only
  // the left button moves the focus: the right one issues the command chosen for it under
  // "Maus", or nothing.
  void Click(tui::Event& event) {
    if ((event.mouse.buttons & tui::kLeftButton) == 0) {
      event.Clear();
      return;
    }
    // Both values are read before the base class handles the event. The double-click flag is
    // cleared so that the base class only sets the focus, and the action below then meets the line
    // that was clicked.
    const bool double_click = event.mouse.double_click;
    const int column = MakeLocal(event.mouse.where).x;
    event.mouse.double_click = false;
    tui::ListViewer::HandleEvent(event);
    if (!double_click || set_->Empty()) return;
    if (column == kMarkColumn) ToggleMark();
    else OpenFocused();
  }

  bool Command(std::uint16_t command) {
    const AppointmentScreens& screens = screens_.appointments;
    switch (command) {
      case cm::kEditAppointment: OpenFocused(); return true;
      // Nothing is redrawn here: the removal broadcasts take the lines out through RemoveLine.
      case cm::kDeleteAppointment: DeleteLines(screens.store, *set_, LineSet(*set_, FocusedItem())); return true;
      case cm::kChangeDate: Redate(false); return true;
      case cm::kCopyAppointment: Redate(true); return true;
      case cm::kMarkAll:
        // Marks are not stored, so no broadcast follows and the view must be redrawn here.
        SetAllMarks(set_.get(), true);
        DrawView();
        return true;
      case cm::kUnmarkAll:
        SetAllMarks(set_.get(), false);
        DrawView();
        return true;
      case cm::kToggleMark: ToggleMark(); return true;
      case cm::kPrevPeriod:
        if (window_.HasPeriod()) StepPeriod(false);
        return true;
      case cm::kNextPeriod:
        if (window_.HasPeriod()) StepPeriod(true);
        return true;
      case cm::kPlanList: PlanLines(false); return true;
      case cm::kPlanMarked: PlanLines(true); return true;
      case cm::kPlanLine: WithFocused(screens_.planning.plan_line); return true;
      case cm::kPlanPreview: WithFocused(screens_.planning.preview); return true;
      default: return false;
    }
  }

  void ShiftText(int step) {
    // Relies on the bar holding the value within the range set in the constructor.
    horizontal_->SetValue(horizontal_->value() + step);
    DrawView();
  }

  void ToggleMark() {
    if (set_->Empty()) return;
    Appointment* line = set_->At(FocusedItem());
    line->marked = !line->marked;
    DrawView();
  }

  // Opens the focused appointment in the appointment dialog and stores it when confirmed.
  void OpenFocused() {
    if (set_->Empty()) return;
    // The dialog works on a copy, so cancelling leaves the line alone. Storing needs the copy as
    // well: the broadcast makes this list replace the line, and a pointer into the set would then
    // be dead.
    Appointment appointment = *set_->At(FocusedItem());
    const AppointmentScreens& screens = screens_.appointments;
    if (EditAppointment(screens, &appointment)) screens.store.StoreAppointment(&appointment);
  }

  // Moves (or copies) the line set to the date asked for.
  void Redate(bool copy) {
    if (set_->Empty()) return;
    const AppointmentScreens& screens = screens_.appointments;
    const JulianDay date = PromptDate(screens.program, screens.calendars.ActiveCalendar(), "Neues Datum:");
    // LineSet turns the marked lines, or else the focused one, into record numbers before anything
    // is stored; a cancelled prompt gives 0 and changes nothing.
    if (date != 0) RedateLines(screens.store, *set_, LineSet(*set_, FocusedItem()), date, copy);
  }

  void PlanLines(bool marked_only) {
    // The planning hooks may be unset; the command then does nothing.
    if (!screens_.planning.plan_records) return;
    const std::vector<std::int32_t> records = PlannableLines(*set_, marked_only);
    if (records.empty()) {
      MessageBox("Keine Termine gefunden!", kMfError | kMfOkButton);
      return;
    }
    // Record numbers are passed on, not lines, so they stay usable when the list changes during
    // planning.
    screens_.planning.plan_records(records);
  }

  void WithFocused(const std::function<void(const Appointment&)>& hook) {
    // The hook receives the set's own line, not a copy; the reference ends when a broadcast
    // replaces or removes that line.
    if (hook && !set_->Empty()) hook(*set_->At(FocusedItem()));
  }

  void StepPeriod(bool forward) {
    const HolidayCalendar* calendar = screens_.appointments.calendars.ActiveCalendar();
    if (!CheckCalendarLoaded(calendar)) return;
    const std::optional<ListPeriod> period = NextPeriod(*calendar, *set_, forward);
    // With no further period in this direction the list stays as it is.
    if (!period) return;
    // The new title is made from the present one, with the text of the new period.
    window_.SetTitle(SteppedTitle(PeriodText(*calendar, *period, set_->period_kind), window_.Title(255)));
    // The group is read from the set before FillList refills it, so a stepped list keeps its
    // department or area.
    FillList(screens_.appointments.store, set_.get(), GroupOf(*set_), GroupNumberOf(*set_), *period);
    SetCount(set_->Count());
    FocusItem(0);
    ListChanged();
  }

  const ViewScreens& screens_;
  AppointmentListWindow& window_;
  // The bar belongs to the window; only the set is owned here.
  tui::ScrollBar* horizontal_;
  std::unique_ptr<AppointmentSet> set_;
  std::string pattern_;  // compiled; empty for a period list
  bool ignore_case_;
};

// ---- The info panel ------------------------------------------------------------------------

// Recurrence, duration and weekday of the focused appointment, and the column captions.
class AppointmentListWindow::InfoPanel : public tui::View {
 public:
  // Keeps no appointment of its own but asks `lines` at each drawing, so the viewer must exist
  // first.
  InfoPanel(const tui::Rect& bounds, const Lines& lines, const CalendarList& calendars)
      : tui::View(bounds), lines_(lines), calendars_(calendars) {
    grow_mode_ = tui::kGfGrowHiX;
  }
  std::string_view Palette() const override { return "\x09\x0A"; }

  void HandleEvent(tui::Event& event) override {
    tui::View::HandleEvent(event);
    if (event.what == tui::kEvBroadcast && event.message.command == cm::kListChanged) DrawView();
  }

  void Draw(tui::DrawContext& context) override {
    const std::uint8_t normal = context.Color(1);
    const std::uint8_t lit = context.Color(2);
    context.Fill(Extent(), ' ', normal);
    // An empty list leaves both rows blank, while the captions below are still drawn.
    if (const Appointment* appointment = lines_.FocusedAppointment()) {
      const HolidayCalendar* calendar = calendars_.ActiveCalendar();
      // A "~" in the rows switches between the two colours.
      context.HotText(0, 0, InfoRecurrenceRow(calendar, *appointment), normal, lit);
      context.HotText(0, 1, InfoDurationRow(calendar, *appointment), normal, lit);
    }
    const int last = Size().y - 1;
    // Drawn before the captions, which are written over it.
    context.Fill({1, last, Size().x - 1, last + 1}, kLineCharacter, normal);
    context.Text(2, last, "Datum", lit);
    context.Text(14, last, "Zeit", lit);
  }

 private:
  const Lines& lines_;
  const CalendarList& calendars_;
};

// ---- The window ----------------------------------------------------------------------------

AppointmentListWindow::AppointmentListWindow(const ViewScreens& screens, const tui::Rect& bounds, std::string title,
                                             std::unique_ptr<AppointmentSet> set, std::string pattern, bool ignore_case)
    : PlannerWindow(screens.windows, bounds, std::move(title)) {
  options_ |= tui::kOfTileable;
  SetHelpContext(hc::kListWindow);
  const int w = bounds.Width();
  const int h = bounds.Height();
  // The panel takes rows 1 to 3 and the lines begin at row 4.
  const int top = 1 + kInfoRows;
  auto* vertical = Insert(std::make_unique<tui::ScrollBar>(tui::Rect{w - 1, top, w, h - 1}));
  vertical->SetGrowMode(tui::kGfGrowLoX | tui::kGfGrowHiX | tui::kGfGrowHiY);
  auto* horizontal = Insert(std::make_unique<tui::ScrollBar>(tui::Rect{kHorizontalBarX, h - 1, w - 2, h}));
  horizontal->SetGrowMode(tui::kGfGrowLoY | tui::kGfGrowHiX | tui::kGfGrowHiY);
  // Comes after the bars, because the viewer's constructor already reads the width of the
  // horizontal one.
  lines_ = Insert(std::make_unique<Lines>(tui::Rect{1, top, w - 1, h - 1}, vertical, horizontal, screens, *this,
                                          std::move(set), std::move(pattern), ignore_case));
  // The panel refers to the viewer, so it is created last.
  Insert(std::make_unique<InfoPanel>(tui::Rect{1, 1, w - 1, top}, *lines_, screens.appointments.calendars));
  lines_->Select();
}

// Here the array has no terminating zero, so its whole size counts.
std::string_view AppointmentListWindow::Palette() const { return {kListPalette, sizeof kListPalette}; }

// Read from the set at each call, and used both for stepping and for enabling the period commands.
bool AppointmentListWindow::HasPeriod() const { return lines_->set().period_kind != kPeriodAll; }

PrintedList AppointmentListWindow::ListToPrint() const {
  const AppointmentSet& set = lines_->set();
  PrintedList list;
  const GroupKind group = GroupOf(set);
  list.scope = group == kGroupDepartment ? ListScope::kDepartment
               : group == kGroupArea     ? ListScope::kArea
                                         : ListScope::kAllAreas;
  list.number = GroupNumberOf(set);
  // Equal ends of the date range mean a list of one day.
  list.single_day = set.date_from == set.date_to;
  list.first_day = set.date_from;
  // Every line goes into the printout, marked or not, in list order.
  for (const auto& appointment : set) {
    const AppointmentRecord& r = appointment->record;
    list.appointments.push_back({r.date, r.start_time, r.duration, r.text, r.department_id, r.area_id});
  }
  return list;
}

void OpenListWindow(const ViewScreens& screens, std::string title, std::unique_ptr<AppointmentSet> set,
                    std::string pattern, bool ignore_case) {
  tui::Desktop* desktop = screens.appointments.program.desktop();
  desktop
      ->Insert(std::make_unique<AppointmentListWindow>(screens, desktop->Extent(), std::move(title), std::move(set),
                                                       std::move(pattern), ignore_case))
      ->Select();
}

void SwitchViewCommands(tui::Program& program, const tui::View* current, const PlanningHooks& planning) {
  // A null `current` makes both casts null, which switches all the commands below off.
  const auto* list = dynamic_cast<const AppointmentListWindow*>(current);
  const bool overview = dynamic_cast<const DayOverviewWindow*>(current) != nullptr;
  for (const std::uint16_t command : kListCommands) program.SetCommand(command, list != nullptr);
  for (const std::uint16_t command : kOverviewCommands) {
    // Editing belongs to both window kinds. With a list current the loop above has switched it on,
    // and this one must not switch it off again; with an overview current the loop above has
    // switched it off, and here it comes back on.
    if (overview || command != cm::kEditAppointment) program.SetCommand(command, overview);
  }
  for (const std::uint16_t command : kPeriodCommands) program.SetCommand(command, list != nullptr && list->HasPeriod());
  // All four planning commands go together: one missing hook disables them all.
  const bool plan = list != nullptr && planning.plan_records && planning.plan_line && planning.preview;
  for (const std::uint16_t command : kPlanningCommands) program.SetCommand(command, plan);
}
