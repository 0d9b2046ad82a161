// The planner's application: the screen with its menus and status lines, the global data in a
// fixed order of start-up and shut-down, the event hooks and the dispatch of commands.
#pragma once

#include <memory>
#include <string>

#include "planner/app/ui/window_list.h"
#include "planner/appointments/appointment_file.h"
#include "planner/appointments/ui/appointment_screens.h"
#include "planner/calendar/ui/calendar_commands.h"
#include "planner/calendar/ui/calendar_list.h"
#include "planner/help/help_library.h"
#include "planner/help/ui/help_viewer.h"
#include "planner/organisation/organisation.h"
#include "planner/printing/ui/print_list_command.h"
#include "planner/recurrence/ui/planning_screens.h"
#include "planner/reminders/ui/reminder_screens.h"
#include "planner/settings/settings_edits.h"
#include "planner/settings/user_config.h"
#include "planner/store/file_store.h"
#include "planner/ui/message_box.h"
#include "planner/views/ui/view_screens.h"
#include "platform/tui/program.h"

class PlannerApplication : public tui::Program,
                           private ScreenControl,
                           private AppointmentListener,
                           private OrganisationListener {
 public:
  // Starts in the data directory `data_directory` (the program directory when empty): changes
  // there, makes the empty calendar list and window list, loads the departments and areas, opens
  // the appointment file (or creates it), loads the settings and sets the first command states.
  // With a `shared_store` (a server's, whose lists are TheDepartments() and TheAreas()) the
  // appointments and the organisation are there instead; the data directory keeps the settings,
  // the calendars and the help. The user's korvadex.conf, as read at start, sets the
  // reminders (none without it); the application shows what was wrong in it.
  explicit PlannerApplication(tui::Backend& backend, std::string data_directory = {},
                              std::unique_ptr<AppointmentStore> shared_store = nullptr,
                              UserConfigFile user_config = {});
  // Gives up the calendars (each asks about its changes), the windows and the appointment file
  // (asking about changes not yet saved; after a signal nobody is asked), and returns to the
  // directory the planner was started from.
  ~PlannerApplication() override;

  // False when the appointment file could not be opened: the planner must end at once.
  bool Ready() const { return store_ != nullptr; }

  // Loads the default holiday calendar "G_KAL.GK3" of the program directory and makes it the
  // active calendar; false (after the loader's message) when it cannot be used.
  bool LoadDefaultCalendar();

  CalendarList& calendars() { return *calendars_; }
  AppointmentFile& appointments() { return *appointments_; }  // without a shared store only
  AppointmentStore& store() { return *store_; }
  WindowList& windows() { return windows_; }
  help::HelpLibrary& help_library() { return help_library_; }

  void HandleEvent(tui::Event& event) override;
  // The help number of the focused view; in a dialog that has none of its own (which would
  // fall through to the desktop's) the one of dialogs in general, hc::kDialog.
  std::uint16_t HelpContext() const override;

 protected:
  std::unique_ptr<tui::MenuBar> CreateMenuBar(const tui::Rect& bounds) override;
  std::unique_ptr<tui::StatusLine> CreateStatusLine(const tui::Rect& bounds) override;
  void Idle() override;
  void OnEventFetched(tui::Event& event) override;

 private:
  // ScreenControl for the settings.
  std::uint16_t CurrentScreenMode() const override;
  // Chooses the palette of the mode and asks the terminal for 25 rows, or 50 with the small
  // font bit; CurrentScreenMode tells afterwards whether the terminal gave them.
  void SetScreenMode(std::uint16_t mode) override;
  // Gives the terminal a moment to answer the size request, until the rows are as asked for
  // (more than 25 for the small font) or input comes.
  void AwaitScreenRows(bool small_font);
  void RedrawAll() override { Invalidate(); }

  // The changes views must follow, as broadcasts to the desktop.
  void AppointmentRemoved(const Appointment& stored) override;
  void AppointmentStored(const Appointment& stored) override;
  void OrganisationChanged() override;
  void Broadcast(std::uint16_t command, const void* info);

  void ApplySettings();
  // What the settings dialogs change and where they save.
  SettingsStore SettingsTarget();
  // The focused window when it is a list that can be printed, else nullptr.
  PrintableList* FocusedList() const;
  // Carries out one of the planner's commands; false when it is not one of them. Each step below
  // does so for the commands of one menu ("≡", "Datei", "Termine", "Anzeige", "Optionen"), of the
  // calendar files (load, close, save) and of the window list.
  bool Dispatch(std::uint16_t command);
  bool SystemMenuCommand(std::uint16_t command);
  bool FileMenuCommand(std::uint16_t command);
  bool AppointmentsMenuCommand(std::uint16_t command);
  bool ViewMenuCommand(std::uint16_t command);
  bool OptionsMenuCommand(std::uint16_t command);
  bool CalendarFileCommand(std::uint16_t command);
  bool WindowCommand(std::uint16_t command);
  // The quit command's save questions; false when the user cancelled there.
  bool MayQuit();
  // Opens KORVADEX.HLP from the data directory or along the standard search list.
  void OpenHelp();
  std::vector<std::string> HelpSearchList() const;
  // Shows what was wrong in korvadex.conf (in one box) and starts the reminders.
  void StartReminders();
  // The dialog "Erinnerung", its save into korvadex.conf and the reminders it asks for.
  void ReminderCommand();
  // SIGTERM or SIGHUP came: ends every modal run as cancelled and then the event loop, without a
  // question; the destructor then closes everything as after a normal quit.
  void EndForSignal();

  std::string saved_directory_;
  bool terminating_ = false;   // ending for a signal
  std::string settings_path_;  // PLAN.CFG in the data directory
  std::uint16_t text_mode_;    // the low byte of the screen mode: colour, black-and-white or monochrome
  WindowList windows_;
  std::unique_ptr<CalendarList> calendars_;
  std::unique_ptr<CalendarScreens> calendar_screens_;
  std::unique_ptr<AppointmentFile> appointments_;
  // The screens' way to the appointments and the organisation: over appointments_, or shared.
  std::unique_ptr<AppointmentStore> store_;
  std::unique_ptr<AppointmentScreens> appointment_screens_;  // while the appointment file is open
  ListSettings list_settings_;                               // the list selection's choices of this run
  std::unique_ptr<ViewScreens> view_screens_;                // with the appointment screens
  std::unique_ptr<PlanningScreens> planning_screens_;        // likewise
  UserConfigFile user_config_;                               // korvadex.conf
  std::unique_ptr<PlannerReminders> reminders_;              // with the appointment file
  std::string data_directory_;
  help::HelpLibrary help_library_;
  std::unique_ptr<HelpViewer> help_viewer_;
  DialogPrompter prompter_;
  ScopedPrompter prompter_scope_;
};
