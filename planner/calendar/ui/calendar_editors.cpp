/*
 * Provides the screens for editing a holiday calendar: a window listing weekday, month or holiday
 * names, a weekend dialog and a holiday rule dialog. Changes go through the calendar's setters and
 * are then announced by broadcast on the desktop, to which each NamesWindow showing that calendar
 * responds by reloading its list. Broadcasts also serve as questions: a window answers by clearing
 * the event and leaving its own address in it, which is how OpenNamesWindow finds one that is
 * already open. The windows keep a reference to the calendar, so it has to outlive them.
 */
#include "planner/calendar/ui/calendar_editors.h"

#include <memory>

#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/calendar/holiday_rule_fields.h"
#include "planner/commands/commands.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/controls.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

constexpr tui::Point kNamesWindowSize = {36, 13};
constexpr int kMaxName = 255;

// The name windows' palette in the dialog's order, on the "Kal. ändern" entries; the divider
// and disabled buttons keep the dialog's.
constexpr char kNamesPalette[] = {95, 96, 97, 98, 99, 100, 100, 101, 102, 103, 104, 105, 44, 106, 107, 47,
                                  48, 49, 50, 51, 52, 53,  54,  55,  56,  110, 111, 112, 60, 61,  62,  63};

struct NamesKindText {
  const char* suffix;
  std::string_view label;
};

// The suffix goes behind the file name in the title and tells the windows of one calendar apart.
NamesKindText TextsOf(NamesKind kind) {
  switch (kind) {
    case NamesKind::kWeekdays: return {" (Wt)", "Wochentag:"};
    case NamesKind::kMonths: return {" (M)", "Monat:"};
    case NamesKind::kHolidays: break;
  }
  return {" (F)", "~F~eiertag:"};
}

// What the broadcast cm::kFindNamesWindow asks for.
struct NamesListKey {
  // Calendars are compared by address, not by file name. The key lives on the stack of
  // OpenNamesWindow for the length of the Message() call, so a receiver must not keep the pointer.
  const HolidayCalendar* calendar;
  NamesKind kind;
};

// The list of a name window: Left and Right move like Up and Down.
class NamesList : public tui::ListBox {
 public:
  using tui::ListBox::ListBox;
  void HandleEvent(tui::Event& event) override {
    // The key is rewritten in the caller's event, so if the list does not consume it, it travels
    // on as Up or Down.
    if (event.what == tui::kEvKeyDown && event.key.code == tui::kKeyLeft) event.key.code = tui::kKeyUp;
    if (event.what == tui::kEvKeyDown && event.key.code == tui::kKeyRight) event.key.code = tui::kKeyDown;
    tui::ListBox::HandleEvent(event);
  }
};

constexpr auto kDeleteTitle = "Lö~s~chen"_cp;
constexpr tui::ButtonDef kEditButton{"~E~dit", cm::kEditName};
constexpr tui::ButtonDef kNewButton{"~N~eu", cm::kNewHoliday};
constexpr tui::ButtonDef kDeleteButton{kDeleteTitle, cm::kDeleteHoliday};
constexpr tui::ButtonDef kRuleButton{"La~g~e", cm::kHolidayRule};

}  // namespace

// ---- NamesWindow ----------------------------------------------------------------------------

NamesWindow::NamesWindow(WindowList& list, HolidayCalendar& calendar, NamesKind kind)
    : PlannerWindow(list, {{0, 0}, kNamesWindowSize}, calendar.FileName() + TextsOf(kind).suffix),
      calendar_(calendar),
      kind_(kind) {
  // The controls sit at fixed places, so the window offers moving and closing but no resizing, and
  // it is taken out of tiling below for the same reason.
  flags_ = tui::kWfMove | tui::kWfClose;
  options_ &= ~tui::kOfTileable;
  SetHelpContext(hc::kNamesWindow);
  // Scroll bar, list and label are created in this order because each is handed to the next.
  auto* bar = Insert(std::make_unique<tui::ScrollBar>(tui::Rect{22, 3, 23, 12}));
  list_ = Insert(std::make_unique<NamesList>(tui::Rect{2, 3, 22, 12}, 1, bar));
  Insert(std::make_unique<tui::Label>(tui::Rect{2, 2, 22, 3}, std::string(TextsOf(kind).label), list_));
  std::vector<tui::ButtonDef> buttons = {kEditButton};
  if (kind == NamesKind::kHolidays) buttons.insert(buttons.end(), {kNewButton, kDeleteButton, kRuleButton});
  // Buttons are two rows high, so the four of a holiday window fill rows 4 to 11 of the 13.
  int y = 4;
  for (const tui::ButtonDef& button : buttons) {
    Insert(std::make_unique<tui::Button>(tui::Rect{24, y, 34, y + 2}, button));
    y += 2;
  }
  list_->on_select = [this](int) { Edit(); };  // a double click or Enter
  // Needs list_, so it can run no earlier than the list's insertion.
  Refresh();
  list_->Select();
}

// The length is passed explicitly because the array has no terminating zero.
std::string_view NamesWindow::Palette() const { return {kNamesPalette, sizeof kNamesPalette}; }

// Returns the names in the calendar's own order, so a row number in the list can be used directly
// as the index of a weekday or holiday.
std::vector<std::string> NamesWindow::Names() const {
  const CalendarFileImage& image = calendar_.Image();
  switch (kind_) {
    case NamesKind::kWeekdays: return image.weekday_names;
    case NamesKind::kMonths: return image.month_names;
    case NamesKind::kHolidays: break;
  }
  std::vector<std::string> names;
  for (const Holiday& holiday : image.holidays) names.push_back(holiday.name);
  return names;
}

void NamesWindow::Refresh() {
  const int focused = list_->FocusedItem();
  list_->SetItems(Names());
  // Keeps the focused row across the reload, pulled back when the list got shorter: after deleting
  // the last of ten names, row 9 becomes row 8. An empty list gives -1, which Edit() and
  // InsertHoliday() allow for.
  list_->FocusItem(std::min(focused, list_->Count() - 1));
  DrawView();
}

// Reloads its own list first, so the window is up to date even when it has no program and no
// broadcast goes out.
void NamesWindow::Changed() {
  Refresh();
  if (tui::Program* program = this->program()) {
    tui::View::Message(program->desktop(), tui::kEvBroadcast, cm::kCalendarChanged, &calendar_);
    tui::View::Message(program->desktop(), tui::kEvBroadcast, cm::kHolidaysChanged, &calendar_);
    program->Invalidate();
  }
}

void NamesWindow::Edit() {
  const int index = list_->FocusedItem();
  if (index < 0 || index >= list_->Count()) return;
  const std::string old_name = list_->Items()[static_cast<std::size_t>(index)];
  std::string name = old_name;
  // A refused name asks again from the old one.
  while (true) {
    if (InputBox(title_, "~N~ame:", &name, kMaxName, tui::kHcNoContext) == kCmCancel) return;
    if (CheckCalendarName(name)) break;
    name = old_name;
  }
  // The setters mark the calendar modified, so an unchanged name must not reach them, or closing
  // would ask to save for nothing.
  if (name == old_name) return;
  switch (kind_) {
    case NamesKind::kWeekdays: calendar_.SetWeekdayName(index, name); break;
    // Months are numbered from 1 while rows and weekdays count from 0, so the first row is month
    // 1.
    case NamesKind::kMonths: calendar_.SetMonthName(index + 1, name); break;
    case NamesKind::kHolidays: calendar_.SetHolidayName(index, name); break;
  }
  Changed();
}

void NamesWindow::InsertHoliday() {
  // The new holiday goes before the focused one and takes over its row: with row 3 focused it
  // becomes row 3, and Refresh() leaves the focus there. The clamp turns -1 from an empty list
  // into 0.
  const int index = std::max(0, std::min(list_->FocusedItem(), calendar_.HolidayCount()));
  calendar_.InsertHoliday(index, Holiday{HolidayRule{}, " "});
  Changed();
}

void NamesWindow::DeleteHoliday() {
  if (calendar_.HolidayCount() == 0) return;
  calendar_.RemoveHoliday(list_->FocusedItem());
  Changed();
}

void NamesWindow::EditRule() {
  tui::Program* program = this->program();
  if (program == nullptr || calendar_.HolidayCount() == 0) return;
  // EditHolidayRule stores the rule but announces nothing, so the broadcast is sent from here, and
  // not after Cancel.
  if (EditHolidayRule(*program, calendar_, list_->FocusedItem())) Changed();
}

void NamesWindow::HandleEvent(tui::Event& event) {
  // Turned into commands before the base class sees them, so the keys take the same path as the
  // buttons. In weekday and month windows they stay ordinary keys.
  if (kind_ == NamesKind::kHolidays && event.what == tui::kEvKeyDown && Focused()) {
    if (event.key.code == tui::kKeyIns) event = tui::Event::Command(cm::kNewHoliday);
    if (event.key.code == tui::kKeyDel) event = tui::Event::Command(cm::kDeleteHoliday);
  }
  PlannerWindow::HandleEvent(event);
  if (event.what == tui::kEvBroadcast) {
    // Handled apart from commands, as a broadcast has to stay uncleared unless this window is the
    // answer; otherwise later windows would miss it.
    HandleBroadcast(event);
    return;
  }
  if (event.what != tui::kEvCommand) return;
  const bool holidays = kind_ == NamesKind::kHolidays;
  switch (event.message.command) {
    case cm::kEditName: Edit(); break;
    case cm::kNewHoliday:
      // In a weekday or month window the holiday commands do nothing but are still cleared below.
      if (holidays) InsertHoliday();
      break;
    case cm::kDeleteHoliday:
      if (holidays) DeleteHoliday();
      break;
    case cm::kHolidayRule:
      if (holidays) EditRule();
      break;
    default: return;
  }
  event.Clear();
}

void NamesWindow::HandleBroadcast(tui::Event& event) {
  const std::uint16_t command = event.message.command;
  const void* info = event.message.info;
  // The cast comes before the command is known; the pointer is read after the test for
  // cm::kFindNamesWindow, since other broadcasts carry something else in info.
  const auto* key = static_cast<const NamesListKey*>(info);
  const bool asked =
      command == cm::kFindNamesWindow && key != nullptr && key->calendar == &calendar_ && key->kind == kind_;
  if (asked || (command == cm::kCalendarClosing && info == &calendar_)) {
    event.Clear();
    // Set after Clear(), so that the window's address is what the sender gets back from Message().
    event.message.info = this;
  } else if (command == cm::kCalendarChanged && info == &calendar_) {
    // The event is left uncleared, so other views of the same calendar receive it too.
    Refresh();
  }
}

// Keeps one window per calendar and kind: an open one is brought to the front, and a new one is
// made when no window answers.
void OpenNamesWindow(tui::Program& program, WindowList& windows, HolidayCalendar& calendar, NamesKind kind) {
  NamesListKey key{&calendar, kind};
  if (void* found = tui::View::Message(program.desktop(), tui::kEvBroadcast, cm::kFindNamesWindow, &key)) {
    static_cast<tui::View*>(found)->Select();
    return;
  }
  program.desktop()->Insert(std::make_unique<NamesWindow>(windows, calendar, kind));
}

// ---- Weekend dialog -------------------------------------------------------------------------

bool EditWeekend(tui::Program& program, HolidayCalendar& calendar) {
  // The dialog works on this copy and on the two flags below, so Cancel leaves the calendar
  // untouched.
  Weekend weekend = calendar.GetWeekend();
  const std::vector<std::string>& names = calendar.Image().weekday_names;
  std::uint32_t first_active = weekend.first_active ? 1 : 0;
  std::uint32_t second_active = weekend.second_active ? 1 : 0;
  tui::Form form({46, 11}, "Wochenende festlegen");
  form.HelpContext(hc::kWeekend)
      .List({2, 2, 19, 7}, {19, 2, 20, 7}, &names, &weekend.first_day, {.label = {{2, 1, 19, 2}, "S~a~mstag"}})
      .CheckBoxes({2, 7, 20, 8}, {"Aktiv"}, &first_active)
      .List({23, 2, 40, 7}, {40, 2, 41, 7}, &names, &weekend.second_day, {.label = {{23, 1, 40, 2}, "S~o~nntag"}})
      .CheckBoxes({23, 7, 41, 8}, {"Aktiv"}, &second_active)
      .ButtonRow(8, {12, 2}, 2, {buttons::kOk.Titled("O~K~"), buttons::kCancel});
  if (form.Run(program) != kCmOk) return false;
  weekend.first_active = first_active != 0;
  weekend.second_active = second_active != 0;
  calendar.SetWeekend(weekend);
  tui::View::Message(program.desktop(), tui::kEvBroadcast, cm::kCalendarChanged, &calendar);
  program.Invalidate();
  return true;
}

// ---- Holiday rule dialog --------------------------------------------------------------------

namespace {

// The controls of the rule dialog that only some kinds show.
struct KindFields {
  tui::InputLine* distance = nullptr;  // "A~b~stand:" and "Tag(e)"
  tui::StaticText* days = nullptr;
  tui::InputLine* date = nullptr;   // "Da~t~um :"
  tui::ListBox* weekday = nullptr;  // "Wo~c~hentag:"

  // Distance and date occupy the same place in the dialog, so at most one of them may be visible.
  // The leap day kind hides all four controls. The pointers are filled while the form is built, so
  // this must not be called earlier.
  void ShowFor(tui::Form& form, std::uint32_t item) const {
    form.Show(distance, item == kRuleAdvent || item == kRuleEaster);
    form.Show(days, item == kRuleAdvent || item == kRuleEaster);
    form.Show(date, item == kRuleDate || item == kRuleWeekday);
    form.Show(weekday, item == kRuleWeekday);
  }
};

}  // namespace

// Returns true after OK, when the rule has already been stored by the validator rather than after
// Run(). Telling other views is left to the caller.
bool EditHolidayRule(tui::Program& program, HolidayCalendar& calendar, int index) {
  HolidayRuleFields fields = RuleFieldsOf(calendar, index);
  auto item = static_cast<std::uint32_t>(fields.item);
  std::uint32_t active = fields.active ? 1 : 0;
  KindFields kind_fields;
  // The form keeps pointers to the locals above and to the calendar's weekday names, so these must
  // stay in place until Run() returns.
  tui::Form form({60, 14}, calendar.HolidayName(index));
  form.HelpContext(hc::kHolidayRule)
      .RadioButtons({2, 2, 19, 7}, {"Ad~v~ent", "~O~stern", "~D~atum", "~W~ochentag", "~S~chaltjahr"}, &item,
                    {.changed = [&](std::uint32_t chosen) { kind_fields.ShowFor(form, chosen); }})
      .Input({36, 2, 43, 3}, 5, &fields.first_year, {.label = {{21, 2, 35, 3}, "~1~. Jahr:"}})
      .Input({36, 3, 43, 4}, 5, &fields.last_year, {.label = {{21, 3, 35, 4}, "~L~etztes Jahr:"}})
      .CheckBoxes({45, 2, 57, 3}, {"~A~ktiv"}, &active)
      .Input({32, 5, 37, 6}, 3, &fields.distance,
             {.label = {{21, 5, 31, 6}, "A~b~stand:"}, .handle = &kind_fields.distance})
      .Text({38, 5, 44, 6}, "Tag(e)", {.handle = &kind_fields.days})
      .Input({32, 5, 44, 6}, 10, &fields.date, {.label = {{21, 5, 31, 6}, "Da~t~um :"}, .handle = &kind_fields.date})
      .List({45, 5, 56, 9}, {56, 5, 57, 9}, &calendar.Image().weekday_names, &fields.weekday,
            {.label = {{45, 4, 57, 5}, "Wo~c~hentag:"}, .handle = &kind_fields.weekday})
      .Text({2, 9, 58, 10}, OldSettingText(calendar, index))
      .Text({2, 10, 58, 11}, calendar.HolidayDescription(index))
      .ButtonRow(11, {12, 2}, 2, {buttons::kOk.Titled("O~K~"), buttons::kCancel});
  // Sets the first visibility to suit the stored kind; later changes come through the radio
  // buttons' callback.
  kind_fields.ShowFor(form, item);
  // A refused field keeps the dialog open with everything typed.
  form.Validate([&](std::uint16_t) {
    // The kind and the active flag are edited in separate integers and must be copied back before
    // the check; the texts and the weekday are bound to fields directly.
    fields.item = static_cast<int>(item);
    fields.active = active != 0;
    return StoreRuleFields(calendar, index, fields);
  });
  return form.Run(program) == kCmOk;
}
