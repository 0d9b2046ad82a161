/*
 * Builds the planner's start state, keeps it current while idle and takes it down again in order.
 * The constructor makes the calendars, the store and the screens that work on them, and leaves out
 * the store and its screens when no appointment file opens. An event passes OnEventFetched, then
 * HandleEvent, where the views come first and a command they leave goes to Dispatch, which tries
 * the menu handlers in turn. Changes come back from the store through the listener methods, which
 * tell the reminders and then broadcast to the views. A termination signal is noticed in Idle and
 * ends the modal loops without questions.
 */
#include "planner/app/ui/planner_application.h"

#include <chrono>
#include <ctime>
#include <new>
#include <thread>

#include "common/cp437.h"
#include "common/text_literal.h"
#include "planner/app/ui/accessories.h"
#include "planner/app/ui/child_programs.h"
#include "planner/app/ui/planner_menus.h"
#include "planner/commands/commands.h"
#include "planner/organisation/ui/organisation_dialogs.h"
#include "planner/printing/ui/print_list_command.h"
#include "planner/recurrence/ui/recurrence_dialogs.h"
#include "planner/settings/ui/settings_dialogs.h"
#include "planner/views/ui/list_window.h"
#include "platform/os/process.h"
#include "platform/os/system.h"
#include "platform/tui/menus.h"

using namespace text_literals;

namespace {

// Commands only a focused window of the right kind enables.
constexpr std::uint16_t kViewCommands[] = {
    cm::kEditAppointment, cm::kDeleteAppointment, cm::kChangeDate,          cm::kCopyAppointment, cm::kMarkAll,
    cm::kUnmarkAll,       cm::kToggleMark,        cm::kPrevPeriod,          cm::kNextPeriod,      cm::kPrintList,
    cm::kNextDay,         cm::kPrevDay,           cm::kReservedViewCommand, cm::kPlanList,        cm::kPlanMarked,
    cm::kPlanLine,        cm::kPlanPreview,       cm::kHelpNextPage,        cm::kHelpPrevPage};
// Commands that need an open window.
constexpr std::uint16_t kWindowCommands[] = {kCmClose,     tui::kCmZoom, tui::kCmResize,  tui::kCmNext,
                                             tui::kCmPrev, tui::kCmTile, tui::kCmCascade, cm::kWindowList};

constexpr int kNormalRows = 25;
constexpr int kSmallFontRows = 50;
// How long a terminal has to answer a size request: a terminal that cannot resize never does.
constexpr int kResizePolls = 10;
// The sleeps between the polls add up to at most 10 x 50 = 500 ms for one size request.
constexpr int kResizePollMs = 50;

}  // namespace

PlannerApplication::PlannerApplication(tui::Backend& backend, std::string data_directory,
                                       std::unique_ptr<AppointmentStore> shared_store, UserConfigFile user_config)
    : tui::Program(backend),
      text_mode_(backend.HasColours() ? kScreenColour : kScreenMonochrome),
      prompter_(*this),
      prompter_scope_(&prompter_) {
  // A virtual call made from here reaches this class's overrides, such as CreateMenuBar; made from
  // the base constructor it would not.
  InitScreen();
  // Before anything that can show a box: the idle work and F1 use the help viewer while one runs
  // (it does nothing until the help file is open).
  help_viewer_ = std::make_unique<HelpViewer>(*this, windows_, help_library_);
  // Must be read before ChangeDirectory below; the destructor goes back there and the print
  // command receives it.
  saved_directory_ = os::CurrentDirectory();
  if (data_directory.empty()) data_directory = os::ProgramDirectory();
  if (data_directory.back() != '/') data_directory.push_back('/');
  // data_directory keeps its closing slash because file names are appended to it. The copy for
  // ChangeDirectory loses it: "/home/plan/" becomes "/home/plan", while "/" alone stays.
  std::string directory = data_directory;
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  os::ChangeDirectory(directory);
  calendars_ = std::make_unique<CalendarList>(
      [this](bool enabled) {
        for (const std::uint16_t command : kCalendarCommands) SetCommand(command, enabled);
      },
      [this](HolidayCalendar* calendar) {
        // A view that answers is destroyed before the next broadcast, so the loop ends once no
        // view answers for this calendar any more.
        while (void* window = tui::View::Message(desktop(), tui::kEvBroadcast, cm::kCalendarClosing, calendar)) {
          static_cast<tui::View*>(window)->Destroy();
        }
      });
  calendar_screens_.reset(new CalendarScreens{*this, *calendars_, windows_});
  SetOrganisationListener(this);
  store_ = std::move(shared_store);
  if (store_ == nullptr) {
    LoadOrganisation(data_directory, &TheDepartments(), &TheAreas());
    // Without memory for the page cache the engine has said so; the indexes then fail on use.
    storage::InitPageCache();
    appointments_ = OpenAppointmentFile(data_directory);
    // If the file did not open, store_ stays null: Ready() is then false and the screens below are
    // not made. The store works on appointments_, which therefore has to outlive it.
    if (appointments_ != nullptr) store_ = std::make_unique<FileStore>(*appointments_, TheDepartments(), TheAreas());
  }
  Settings& settings = TheSettings();
  if (store_ != nullptr) {
    store_->SetListener(this);
    // The rule dialog looks up the active calendar at the moment it is called, so a calendar
    // loaded later is the one used.
    appointment_screens_.reset(
        new AppointmentScreens{*this, *store_, TheDepartments(), TheAreas(), *calendars_, settings.working_hours,
                               [this](int choice, RecurrenceBytes* rule) {
                                 return EditRecurrenceRule(*this, calendars_->ActiveCalendar(), choice, rule);
                               }});
    store_->SetConflictDialog(ConflictDialogOf(*appointment_screens_));
    // Made before the view screens, whose planning hooks dereference planning_screens_ when a view
    // calls them.
    planning_screens_.reset(new PlanningScreens{*this, *store_, *calendars_});
    PlanningHooks planning{
        [this](const std::vector<std::int32_t>& records) { PlanRecurrencesCommand(*planning_screens_, records); },
        [this](const Appointment& appointment) { PlanAppointmentCommand(*planning_screens_, appointment); },
        [this](const Appointment& appointment) { RecurrencePreviewCommand(*planning_screens_, appointment); }};
    view_screens_.reset(new ViewScreens{*appointment_screens_, windows_, list_settings_, std::move(planning)});
  }
  // text_mode_ comes from the backend at first, so the settings hold the mode really shown before
  // LoadSettings reads PLAN.CFG over them.
  settings.screen_mode = CurrentScreenMode();
  settings_path_ = data_directory + "PLAN.CFG";
  LoadSettings(settings_path_, &settings, &ThePrinterDriver(), *this);
  ApplySettings();
  // The start state, before any window has the focus. Idle then recomputes command states from the
  // focused window.
  for (const std::uint16_t command : kViewCommands) DisableCommand(command);
  if ((CurrentScreenMode() & 0xFF) == kScreenMonochrome) DisableCommand(cm::kVideoMode);
  desktop()->SetHelpContext(hc::kDesktop);
  // Has to be set before OpenHelp and the hints, because HelpSearchList puts this directory at the
  // front.
  data_directory_ = data_directory;
  OpenHelp();
  help_library_.OpenHints(os::SearchFile("KORVADEX.HLQ", HelpSearchList()));
  status_line()->SetHintProvider([this](std::uint16_t help_number) { return help_library_.HintFor(help_number); });
  // Has to come before StartReminders, which reads both the messages and the reminder settings
  // from user_config_.
  user_config_ = std::move(user_config);
  StartReminders();
}

// Joins the messages into one text, converted from UTF-8 to the screen's code page, with a
// carriage return after each: "a" and "b" give "a\rb\r". They are shown even when there is no
// store; the reminders themselves need one.
void PlannerApplication::StartReminders() {
  std::string messages;
  for (const std::string& message : user_config_.messages) messages += cp437::FromUtf8(message) + "\r";
  if (!messages.empty()) MessageBox(messages, kMfWarning | kMfOkButton);
  if (store_ == nullptr) return;
  reminders_ = std::make_unique<PlannerReminders>(*store_, TheAreas());
  reminders_->Configure(user_config_.config);
}

// The dialog edits user_config_.config in place. The reminders take over the new values before the
// file is written, so they hold for this run even when saving fails. An empty string from
// SaveReminderSettings means success.
void PlannerApplication::ReminderCommand() {
  if (reminders_ == nullptr || !RunReminderDialog(*this, TheAreas(), &user_config_.config)) return;
  reminders_->Configure(user_config_.config);
  const std::string problem = user_config_.path.empty() ? "korvadex.conf: kein Verzeichnis dafür (HOME fehlt)"
                                                        : SaveReminderSettings(user_config_.path, user_config_.config);
  if (!problem.empty()) MessageBox(cp437::FromUtf8(problem), kMfError | kMfOkButton);
}

// The data directory goes to the front, so a help file there is looked for before those on the
// standard list.
std::vector<std::string> PlannerApplication::HelpSearchList() const {
  std::vector<std::string> directories = os::StandardSearchList();
  directories.insert(directories.begin(), data_directory_);
  return directories;
}

void PlannerApplication::OpenHelp() { help_library_.Open(HelpSearchList()); }

// The order counts: the calendars go while the desktop and its windows still exist, the listeners
// are cut before the store closes, and the store goes before the appointment file it works on. The
// directory is restored last.
PlannerApplication::~PlannerApplication() {
  calendars_.reset();
  // The windows leave the window list while it still exists.
  for (tui::Window* window : desktop()->Windows()) desktop()->Remove(window);
  SetOrganisationListener(nullptr);
  reminders_.reset();
  if (store_ != nullptr) {
    store_->SetListener(nullptr);
    store_->SetConflictDialog(nullptr);
  }
  // Ended by a signal, nobody is asked: the appointments stored stay, as "Ja" would keep them.
  if (appointments_ != nullptr) appointments_->Close(!terminating_);
  store_.reset();
  appointments_.reset();
  os::ChangeDirectory(saved_directory_);
}

// The cast is needed only because a message carries a plain void pointer. Receivers must treat the
// data as read-only, and must not keep the pointer, since the object belongs to the caller.
void PlannerApplication::Broadcast(std::uint16_t command, const void* info) {
  tui::View::Message(desktop(), tui::kEvBroadcast, command, const_cast<void*>(info));
}

// The reminders are told before the views. The null check covers the time before StartReminders
// and after the destructor has dropped them.
void PlannerApplication::AppointmentRemoved(const Appointment& stored) {
  if (reminders_ != nullptr) reminders_->Removed(stored);
  Broadcast(cm::kAppointmentRemoved, &stored);
}

void PlannerApplication::AppointmentStored(const Appointment& stored) {
  if (reminders_ != nullptr) reminders_->Stored(stored);
  Broadcast(cm::kAppointmentStored, &stored);
}

void PlannerApplication::OrganisationChanged() {
  // Areas are watched by name: a renamed or deleted area changes what is watched.
  if (reminders_ != nullptr) reminders_->Configure(user_config_.config);
  Broadcast(cm::kOrganisationChanged, nullptr);
}

std::unique_ptr<tui::MenuBar> PlannerApplication::CreateMenuBar(const tui::Rect& bounds) {
  auto menu_bar = std::make_unique<tui::MenuBar>(bounds, PlannerMenu());
  // F1 in an open menu: the page of the highlighted item.
  menu_bar->SetHelpHandler([this](std::uint16_t help_context) {
    // The menu bar can exist before the help viewer does, since InitScreen runs first in the
    // constructor; F1 then does nothing.
    if (help_viewer_ != nullptr) help_viewer_->ContextHelp(help_context);
  });
  return menu_bar;
}

std::unique_ptr<tui::StatusLine> PlannerApplication::CreateStatusLine(const tui::Rect& bounds) {
  return std::make_unique<tui::StatusLine>(bounds, PlannerStatusLines());
}

std::uint16_t PlannerApplication::CurrentScreenMode() const {
  // The small font bit is derived from the real height, not from what was asked for: 25 rows leave
  // it off, while 50 rows, or 30, set it.
  return static_cast<std::uint16_t>(text_mode_ | (backend().Size().y > kNormalRows ? kScreenSmallFont : 0));
}

void PlannerApplication::SetScreenMode(std::uint16_t mode) {
  // A terminal without colours stays monochrome.
  if (backend().HasColours()) text_mode_ = mode & 0xFF;
  // A text mode other than monochrome or black-and-white gets the colour palette.
  SetPaletteKind(text_mode_ == kScreenMonochrome   ? kMonochromePalette
                 : text_mode_ == kScreenBlackWhite ? kBlackWhitePalette
                                                   : kColourPalette);
  const bool small_font = (mode & kScreenSmallFont) != 0;
  // Only a request, and the width is kept. The mode reported later depends on the size the
  // terminal then has.
  backend().RequestSize({Size().x, small_font ? kSmallFontRows : kNormalRows});
  AwaitScreenRows(small_font);
}

// Example: with 25 rows and the small font wanted, the first check fails, an event is polled and
// the loop sleeps 50 ms; once the terminal reports 50 rows, the next check returns. When the rows
// already fit, nothing is polled. Running out of polls is no error, the old size simply stays.
void PlannerApplication::AwaitScreenRows(bool small_font) {
  for (int poll = 0; poll < kResizePolls && !InputExhausted(); ++poll) {
    if (HasSmallFont(CurrentScreenMode()) == small_font) return;
    const tui::Event event = PollEvent();  // a resize comes as no event, with the new size
    if (event.what != tui::kEvNothing) {
      // The event is given back so that the normal event loop still handles it.
      PutEvent(event);  // typed on: the terminal had its chance
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kResizePollMs));
  }
}

void PlannerApplication::ApplySettings() { ApplySettingsToScreen(*this, TheSettings()); }

SettingsStore PlannerApplication::SettingsTarget() { return {&TheSettings(), settings_path_, this}; }

// A cast across from the window to its list interface. With no current window the pointer is null
// and the cast gives null too.
PrintableList* PlannerApplication::FocusedList() const { return dynamic_cast<PrintableList*>(desktop()->Current()); }

bool PlannerApplication::LoadDefaultCalendar() {
  std::unique_ptr<HolidayCalendar> calendar = CreateCalendar("G_KAL.GK3");
  // A calendar that is not valid is dropped here with its pointer and does not enter the list.
  if (calendar == nullptr || !calendar->IsValid()) return false;
  calendars_->AddCalendar(std::move(calendar));
  return true;
}

// Idle calls this again and again until the loops have ended, so the part that must happen once is
// guarded by terminating_, which also makes OnEventFetched drop input and the destructor close the
// file without asking.
void PlannerApplication::EndForSignal() {
  if (!terminating_) {
    terminating_ = true;
    // From now on every question is answered as cancelled, and nothing is shown.
    SetPrompter(nullptr);
  }
  // Each modal run ends as cancelled, the innermost first; then the planner's own loop ends.
  tui::Group* modal = modal_view();
  // One call ends one loop. With a dialog open, the first call cancels the dialog; when the
  // application is the modal view again, the next call ends it with kCmQuit. This is set as an end
  // state and not sent as a command, so HandleEvent does not ask MayQuit.
  if (modal != nullptr) modal->SetEndState(modal == this ? kCmQuit : kCmCancel);
}

void PlannerApplication::Idle() {
  // Checked before anything else, so that no reminder or broadcast starts once the planner is
  // ending.
  if (os::TerminationSignal() != 0) {
    EndForSignal();
    return;
  }
  tui::Program::Idle();
  SetCommand(cm::kNewCalendarDate, IsCalendarWindow(desktop()->Current()));
  const bool any_window = !desktop()->Windows().empty();
  for (const std::uint16_t command : kWindowCommands) SetCommand(command, any_window);
  if (view_screens_ != nullptr) SwitchViewCommands(*this, desktop()->Current(), view_screens_->planning);
  // Printing needs a calendar as well as a list. This and the help commands are set after
  // SwitchViewCommands, so the conditions here have the last word.
  SetCommand(cm::kPrintList, FocusedList() != nullptr && calendars_->ActiveCalendar() != nullptr);
  const bool help_active = help_viewer_->HelpWindowActive();
  SetCommand(cm::kHelpNextPage, help_active);
  SetCommand(cm::kHelpPrevPage, help_active);
  if (reminders_ != nullptr) reminders_->Idle(*this, std::time(nullptr));
  // What other workplaces committed reaches the views between dialogs, never under one: a dialog
  // (the conflict dialog among them) may be working on what a change would replace.
  if (store_ != nullptr && modal_view() == this && store_->ReceiveChangesMadeElsewhere()) {
    Broadcast(cm::kReadAgain, nullptr);
  }
}

std::uint16_t PlannerApplication::HelpContext() const {
  const std::uint16_t context = tui::Program::HelpContext();
  // A number below hc::kDesktop is returned as it is, in a dialog too. From hc::kDesktop on it is
  // replaced only while the modal view is a dialog.
  if (context >= hc::kDesktop && dynamic_cast<const tui::Dialog*>(modal_view()) != nullptr) return hc::kDialog;
  return context;
}

void PlannerApplication::OnEventFetched(tui::Event& event) {
  // Drops input typed while the loops are being ended, so it cannot start a new action.
  if (terminating_) {
    event.Clear();
    return;
  }
  // F1 works everywhere, in dialogs too: it is answered before any view sees it.
  if ((event.what == tui::kEvKeyDown && event.key.code == tui::FunctionKey(1)) ||
      (event.what == tui::kEvCommand && event.message.command == kCmHelp)) {
    event.Clear();
    help_viewer_->Command(kCmHelp);
    return;
  }
  const std::uint16_t command = TheSettings().right_button_command;
  // A single right click is turned into the chosen command before a view sees the mouse event; 0
  // switches this off. The button state must match exactly, and a double click stays a mouse
  // event.
  if (event.what == tui::kEvMouseDown && event.mouse.buttons == tui::kRightButton && !event.mouse.double_click &&
      command != 0) {
    event = tui::Event::Command(command);
  }
}

// The calendar is asked about first, so cancelling there leaves the appointment file untouched and
// open. With a shared store appointments_ is null and only the calendar is asked about. After a
// normal quit the destructor calls Close once more, so Close has to accept a file that is already
// closed.
bool PlannerApplication::MayQuit() {
  HolidayCalendar* active = calendars_->ActiveCalendar();
  if (active != nullptr && active->IsModified() && !active->Save(true)) return false;
  // Cancelled at "Änderungen in der Termindatei speichern?": the changes stay, the file opens
  // again. A failed close otherwise does not keep the planner from ending.
  if (appointments_ != nullptr && !appointments_->Close(true) && appointments_->Changed()) {
    appointments_->ReopenDataFile();
    return false;
  }
  return true;
}

void PlannerApplication::HandleEvent(tui::Event& event) {
  // Asked before the base class gets the event, since a quit command that reaches it ends the
  // planner. Clearing the event is what keeps the planner running.
  if (event.what == tui::kEvCommand && event.message.command == kCmQuit && !MayQuit()) {
    event.Clear();
    return;
  }
  try {
    tui::Program::HandleEvent(event);
    // The type is tested again because the views may have cleared the event in the line above;
    // only a command nobody took is dispatched.
    if (event.what == tui::kEvCommand && Dispatch(event.message.command)) event.Clear();
  } catch (const std::bad_alloc&) {
    // The action is given up; everything it had not yet changed stays as it was.
    event.Clear();
    CurrentPrompter().OutOfMemory();
  }
}

// The first handler that returns true stops the chain. True means only that the command was
// recognised, not that its action succeeded or was confirmed.
bool PlannerApplication::Dispatch(std::uint16_t command) {
  // A command of a part that is not built yet does nothing.
  return CalendarScreenCommand(*calendar_screens_, command) || help_viewer_->Command(command) ||
         SystemMenuCommand(command) || FileMenuCommand(command) || AppointmentsMenuCommand(command) ||
         ViewMenuCommand(command) || OptionsMenuCommand(command) || CalendarFileCommand(command) ||
         WindowCommand(command);
}

bool PlannerApplication::SystemMenuCommand(std::uint16_t command) {
  switch (command) {
    case cm::kCalculator: OpenCalculator(*this, windows_); return true;
    case cm::kAsciiTable: OpenAsciiTable(*this, windows_); return true;
    case cm::kAbout: MessageBox("\x03Korvadex 1.0", kMfInformation | kMfOkButton); return true;
    default: return false;
  }
}

bool PlannerApplication::FileMenuCommand(std::uint16_t command) {
  switch (command) {
    case cm::kEditDepartments:
    case cm::kEditAreas:
      // Both commands share one editor and differ only in the kind passed. The callback lets the
      // editor close the appointment views when it needs to.
      EditOrganisationList(*this,
                           command == cm::kEditDepartments ? OrganisationKind::kDepartment : OrganisationKind::kArea,
                           {TheDepartments(), TheAreas(), *store_}, [this] { CloseAppointmentViews(windows_); });
      return true;
    case cm::kPackFile:
      // Packing works on the local appointment file. With a shared store there is none, so the
      // user only gets a message.
      if (appointments_ != nullptr) {
        PackAppointmentFile(*appointments_, [this] { CloseAppointmentViews(windows_); });
      } else {
        MessageBox("\x03Packen nicht erforderlich!", kMfInformation | kMfOkButton);
      }
      return true;
    case cm::kDosShell: ShellCommand(*this); return true;
    default: return false;
  }
}

bool PlannerApplication::AppointmentsMenuCommand(std::uint16_t command) {
  switch (command) {
    case cm::kNewAppointment: NewAppointmentCommand(*appointment_screens_); return true;
    case cm::kSearchText: SearchCommand(*view_screens_); return true;
    case cm::kFindFreeSlot: FreeAppointmentCommand(*appointment_screens_); return true;
    case cm::kPlanAll:
      // The planning screens exist only with a store. Without them the command still counts as
      // handled.
      if (planning_screens_ != nullptr) PlanAllCommand(*planning_screens_);
      return true;
    default: return false;
  }
}

bool PlannerApplication::ViewMenuCommand(std::uint16_t command) {
  switch (command) {
    case cm::kNewList: NewListCommand(*view_screens_); return true;
    case cm::kPrintList:
      // Repeats the conditions from Idle because command states are refreshed only there, and both
      // pointers are dereferenced below.
      if (FocusedList() != nullptr && calendars_->ActiveCalendar() != nullptr) {
        // The directory the planner was started from is passed along, because the current
        // directory has been the data directory since start-up.
        PrintListCommand(*this, *FocusedList(), PlannerListNames(*calendars_->ActiveCalendar()), SettingsTarget(),
                         saved_directory_);
      }
      return true;
    case cm::kNewOverview: NewOverviewCommand(*view_screens_); return true;
    default: return false;
  }
}

bool PlannerApplication::OptionsMenuCommand(std::uint16_t command) {
  switch (command) {
    case cm::kWorkingDay: RunWorkingDayDialog(*this, SettingsTarget()); return true;
    case cm::kColours: RunColourDialog(*this, SettingsTarget()); return true;
    case cm::kMouse: RunMouseDialog(*this, SettingsTarget()); return true;
    case cm::kVideoMode: RunVideoModeDialog(*this, SettingsTarget()); return true;
    case cm::kReminder: ReminderCommand(); return true;
    case cm::kDocumentation:
      // The callback searches for the help file anew through OpenHelp, in the same directories as
      // at start-up.
      DocumentationCommand(*this, *help_viewer_, help_library_, (CurrentScreenMode() & kScreenSmallFont) != 0,
                           [this] { OpenHelp(); });
      return true;
    default: return false;
  }
}

bool PlannerApplication::CalendarFileCommand(std::uint16_t command) {
  switch (command) {
    case cm::kLoadCalendar: LoadCalendarCommand(*this, *calendars_); return true;
    case cm::kCloseCalendar: CloseCalendarCommand(*this, *calendars_); return true;
    case cm::kSaveCalendar: SaveCalendarCommand(*this, *calendars_); return true;
    default: return false;
  }
}

bool PlannerApplication::WindowCommand(std::uint16_t command) {
  switch (command) {
    case cm::kWindowList: WindowListCommand(*this, windows_); return true;
    case cm::kCloseAppointmentViews: CloseAppointmentViews(windows_); return true;
    default: return false;
  }
}
