/*
 * Runs one command of the command line from its words to an exit code. The first word selects an
 * entry of the command table, whose options drive the parsing; CommandRun then reads the user's
 * data, chooses a store and calls the command's method. The methods check their input first and
 * print a message where a check fails, so their callers just return the exit code. For a command
 * that writes to a file set, store_ stays null until TakeWritableStore, which runs after the input
 * checks, so a wrong line never holds the data directory.
 */
#include "planner/cli/planner_commands.h"

#include <charconv>

#include "common/command_line.h"
#include "common/cp437.h"
#include "common/prompter.h"
#include "planner/appointments/appointment_editing.h"
#include "planner/calendar/date_steps.h"
#include "planner/cli/appointment_queries.h"
#include "planner/cli/command_dates.h"
#include "planner/cli/ical_import.h"
#include "planner/cli/planner_data.h"
#include "planner/cli/reminder_commands.h"
#include "planner/ical/ical_calendar.h"
#include "planner/reminders/reminder_schedule.h"
#include "planner/server/server_store.h"
#include "planner/storage/index_file.h"
#include "planner/store/file_store.h"
#include "planner/store/free_slot_search.h"
#include "planner/store/store_copy.h"
#include "platform/os/file.h"
#include "platform/os/system.h"

// The command lines here are written out separately from the usage texts in Commands(), so a
// changed option has to be changed in both.
const char kPlannerCommandsHelp[] =
    "Befehle ohne Bildschirm (Datum wie im Planer, als 2026-12-16, +3 Tage ab heute, heute,\n"
    "morgen oder gestern; die Optionen des Programms auch nach dem Befehl):\n"
    "  termine [DATUM [BIS]] [--abteilung NAME] [--bereich NAME]  die Termine eines Tages\n"
    "  suchen MUSTER [--gross-klein]       Termine, deren Text passt (# beliebig viele, ^ ein Zeichen)\n"
    "  frei BEREICH DATUM DAUER            freie Zeiten in der Woche ab DATUM\n"
    "  export --ical DATEI [--von DATUM] [--bis DATUM] [--bereich NAME]\n"
    "  import --ical DATEI --bereich NAME [--von DATUM] [--bis DATUM]\n"
    "  neu BEREICH DATUM [ZEIT DAUER] TEXT  einen Termin eintragen (nur wenn die Zeit frei ist)\n"
    "  hochladen VERZEICHNIS               (mit --server) die Dateien dort in die leere Datenbank\n"
    "  sichern VERZEICHNIS                 (mit --server) die Datenbank als Dateien dorthin\n"

    "  naechste [--bereich NAME]… [--anzahl N]   die nächsten Termine mit Uhrzeit\n"
    "  erinnern [--bereich NAME]… [--vorlauf MINUTEN]   erinnert an jeden Termin, bis er beendet wird\n";

namespace {

// One row of the command table: `word` selects it, `usage` is printed after a wrong line, and
// `options` is what the argument parser accepts for it.
struct KnownCommand {
  std::string_view word;
  std::string_view usage;  // after "korvadex "
  std::vector<cli::KnownOption> options;
};

// The table is built at the first call and stays unchanged until the program ends, so the pointers
// FindCommand returns and the reference CommandRun keeps remain valid. The last value of an option
// says whether it takes a value: "gross-klein" does not and is asked for with Has, the others are
// read with Value.
const std::vector<KnownCommand>& Commands() {
  // clang-format off
  static const std::vector<KnownCommand> commands = {
      {"termine", "termine [DATUM [BIS]] [--abteilung NAME] [--bereich NAME]",
       {{"abteilung", 0, true}, {"bereich", 0, true}}},
      {"suchen", "suchen MUSTER [--gross-klein]", {{"gross-klein", 0, false}}},
      {"frei", "frei BEREICH DATUM DAUER", {}},
      {"export", "export --ical DATEI [--von DATUM] [--bis DATUM] [--bereich NAME]",
       {{"ical", 0, true}, {"von", 0, true}, {"bis", 0, true}, {"bereich", 0, true}}},
      {"import", "import --ical DATEI --bereich NAME [--von DATUM] [--bis DATUM]",
       {{"ical", 0, true}, {"von", 0, true}, {"bis", 0, true}, {"bereich", 0, true}}},
      {"neu", "neu BEREICH DATUM [ZEIT DAUER] TEXT", {}},
      {"hochladen", "--server URL hochladen VERZEICHNIS", {}},
      {"sichern", "--server URL sichern VERZEICHNIS", {}},
      {"naechste", "naechste [--bereich NAME]… [--anzahl N]", {{"bereich", 0, true}, {"anzahl", 0, true}}},
      {"erinnern", "erinnern [--bereich NAME]… [--vorlauf MINUTEN]", {{"bereich", 0, true}, {"vorlauf", 0, true}}},
  };
  // clang-format on
  return commands;
}

// The word must match exactly, letter case included; nullptr means that it is no command. Both
// recognising and running a command go through here, so they cannot disagree.
const KnownCommand* FindCommand(std::string_view word) {
  for (const KnownCommand& command : Commands()) {
    if (command.word == word) return &command;
  }
  return nullptr;
}

// Messages of the logic go to the command's standard error, each as one line after its name.
class StreamPrompter final : public StatementPrompter {
 public:
  StreamPrompter(std::ostream& err, std::string prefix) : err_(err), prefix_(std::move(prefix)) {}
  // There is nobody to ask, so a question is answered with cancel once its text is printed.
  int MessageBox(std::string_view text, int) override {
    err_ << prefix_ << MessageLineUtf8(text) << "\n";
    return kCmCancel;
  }
  // Leaves the caller's string untouched and cancels, since a command cannot ask for typed input.
  int InputBox(std::string_view, std::string_view, std::string*, int, int) override { return kCmCancel; }

 private:
  std::ostream& err_;
  std::string prefix_;
};

// One run of a command: its line, its data and its streams.
class CommandRun {
 public:
  // Keeps references to its arguments, so the table entry, the environment and the streams must
  // outlive the run.
  CommandRun(const KnownCommand& command, const CommandEnvironment& environment, std::ostream& out, std::ostream& err)
      : command_(command), environment_(environment), out_(out), err_(err) {}

  int Run(const std::vector<std::string>& arguments);

 private:
  int Termine();
  int Suchen();
  int Frei();
  int Export();
  int Import();
  int Neu();
  int Hochladen();
  int Sichern();
  int Naechste();
  int Erinnern();

  // A wrong line: the message and the command's usage on standard error; exit 2.
  int Usage(const std::string& message) {
    // Methods that return an optional or a bool ignore the exit code from here and signal the
    // failure with their own return value; the command then returns kExitUsage without printing
    // again.
    err_ << Prefix() << message << "\nAufruf: korvadex " << command_.usage << "\n";
    return cli::kExitUsage;
  }
  // Prints no usage text, because here the line was well formed and the work itself failed.
  int Failed(const std::string& message) {
    err_ << Prefix() << message << "\n";
    return kExitFailed;
  }
  // The store could not answer (it said why, where it could).
  int Unreadable() { return Failed("die Termine konnten nicht gelesen werden"); }
  std::string Prefix() const { return "korvadex " + std::string(command_.word) + ": "; }
  // Needs data_.calendar when the environment sets no day, so it may be called only after Run has
  // read the user data.
  JulianDay Today() const { return environment_.today.value_or(data_.calendar->TodayJulian()); }
  // The date of a word or option; nullopt after a usage message.
  std::optional<JulianDay> Date(const std::string& text);
  // The value of option `name` as a date, `fallback` when it is not given; nullopt after a usage
  // message.
  std::optional<JulianDay> DateOption(std::string_view name, JulianDay fallback);
  // Sets the period of `query`; false when a date was wrong (said already) or `to` lies before
  // `from` (said here).
  bool SetPeriod(std::optional<JulianDay> from, std::optional<JulianDay> to, PeriodQuery* query);
  // The number of the department or area named `value` (UTF-8); nullopt after a usage message
  // that calls it "unbekannte<kind> „value“".
  template <typename Item>
  std::optional<int> NamedNumber(const OrganisationList<Item>& list, const char* kind, const std::string& value);
  // The numbers of the areas to watch: those named with --bereich, else those of the user's
  // configuration that exist, else none (every area); nullopt after a usage message.
  std::optional<std::vector<int>> WatchedAreas();
  // The value of option `name` as a number from `low` to `high`, `fallback` when it is not
  // given; nullopt after a usage message.
  std::optional<int> NumberOption(std::string_view name, int low, int high, int fallback);
  // Prints the lines of `appointments`; exit 0, or 1 after the line `none_found` on standard
  // error when there are none.
  int PrintAppointments(const std::vector<Appointment>& appointments, const std::string& none_found);
  // Nothing was found: `message` on standard error; exit 1.
  int NothingFound(const std::string& message) {
    err_ << message << "\n";
    return kExitNothingFound;
  }
  // "16.12.2026", as a date is typed.
  std::string ShortDate(JulianDay day) const;
  // Whether the command writes (it then holds the data directory of a file set).
  bool Writes() const { return command_.word == "import" || command_.word == "neu"; }
  // Whether the command copies between the server and a file set.
  bool Copies() const { return command_.word == "hochladen" || command_.word == "sichern"; }
  // The one word of hochladen and sichern, a directory with a trailing "/"; "" after a usage
  // message.
  std::string CopyDirectory();
  // Makes store_ one that the command may write through: in a file set, the data directory is
  // held and the appointment file opened. Returns "" or why not (UTF-8).
  std::string TakeWritableStore();
  // Closes what TakeWritableStore opened; false when the appointment file could not be closed.
  bool CloseWritableStore() { return file_ == nullptr || file_->Close(false); }

  const KnownCommand& command_;
  const CommandEnvironment& environment_;
  std::ostream& out_;
  std::ostream& err_;
  cli::CommandLine line_;
  PlannerData data_;
  // Declared before store_ on purpose: members are destroyed in reverse order, so the FileStore
  // built on *file_ goes before the file does.
  std::unique_ptr<AppointmentFile> file_;    // the file set's, for a command that writes
  std::unique_ptr<AppointmentStore> store_;  // where the appointments and the organisation are
  // Does not own the store; it gives Erinnern the announcement calls that AppointmentStore is not
  // used for. Null when the command works on a file set.
  ServerStore* server_ = nullptr;            // store_ when it is a server's
};

std::optional<JulianDay> CommandRun::Date(const std::string& text) {
  // The date is parsed in code page 437, so that "März" matches the planner's month names, while
  // the message quotes the text as it was typed in UTF-8.
  const auto day = ReadCommandDate(cp437::FromUtf8(text), Today(), *data_.calendar);
  if (!day) Usage("ungültiges Datum „" + text + "“");
  return day;
}

std::optional<JulianDay> CommandRun::DateOption(std::string_view name, JulianDay fallback) {
  const std::optional<std::string> text = line_.Value(name);
  // Only a given text can fail here; the fallback is passed on as it is.
  return text ? Date(*text) : std::optional<JulianDay>(fallback);
}

bool CommandRun::SetPeriod(std::optional<JulianDay> from, std::optional<JulianDay> to, PeriodQuery* query) {
  // A missing date means that its usage message is already out, so nothing more is printed. Equal
  // dates are allowed and make a period of one day.
  if (!from || !to) return false;
  if (*to < *from) {
    Usage("das Ende liegt vor dem Anfang");
    return false;
  }
  query->from = *from;
  query->to = *to;
  return true;
}

// `kind` starts with the ending of the adjective: "r Bereich" gives "unbekannter Bereich" and "
// Abteilung" gives "unbekannte Abteilung".
template <typename Item>
std::optional<int> CommandRun::NamedNumber(const OrganisationList<Item>& list, const char* kind,
                                           const std::string& value) {
  const std::optional<int> number = NumberOfName(list, cp437::FromUtf8(value));
  if (!number) Usage(std::string("unbekannte") + kind + " „" + value + "“");
  return number;
}

int CommandRun::PrintAppointments(const std::vector<Appointment>& appointments, const std::string& none_found) {
  if (appointments.empty()) return NothingFound(none_found);
  for (const Appointment& appointment : appointments) {
    out_ << AppointmentLine(appointment.record, *data_.calendar, data_.departments, data_.areas) << "\n";
  }
  return 0;
}

// Day and month get no leading zero: the fifth of January 2026 becomes "5.1.2026".
std::string CommandRun::ShortDate(JulianDay day) const {
  int d = 0, month = 0, year = 0;
  data_.calendar->JulianToDate(day, &d, &month, &year);
  return std::to_string(d) + "." + std::to_string(month) + "." + std::to_string(year);
}

// Prepares the run in an order the later steps depend on: the options are parsed, the prompter is
// installed, the user data is read, and only then is a store chosen and the command called. Any
// problem on the way ends the run before a command method starts.
int CommandRun::Run(const std::vector<std::string>& arguments) {
  line_ = cli::ParseCommandArguments(arguments, command_.options);
  if (!line_.error.empty()) return Usage(line_.error);
  // Installed before any data is read, so that messages from reading the files also reach standard
  // error under the command's name.
  StreamPrompter prompter(err_, Prefix());
  ScopedPrompter scope(&prompter);
  // Checked before anything is read: both copy commands use store_ as the server's side and have
  // no meaning without one.
  if (Copies() && environment_.server.empty()) return Usage("nur mit --server URL oder KORVADEX_SERVER");
  std::string problem = ReadUserData(environment_.data_directory, environment_.calendar_directories, &data_);
  if (problem.empty() && !environment_.server.empty()) {
    std::unique_ptr<ServerStore> server =
        ServerStore::Open(environment_.server, data_.departments, data_.areas, &problem);
    // The plain pointer is taken before the move, which leaves `server` empty.
    server_ = server.get();
    store_ = std::move(server);
  } else if (problem.empty() && !Writes()) {
    problem = ReadFileSnapshot(environment_.data_directory, &data_, &store_);
  }
  if (!problem.empty()) return Failed(problem);
  // A command that writes the files reads the organisation now and the appointments once it
  // holds them.
  if (store_ == nullptr) LoadOrganisation(environment_.data_directory, &data_.departments, &data_.areas);
  if (command_.word == "termine") return Termine();
  if (command_.word == "suchen") return Suchen();
  if (command_.word == "frei") return Frei();
  if (command_.word == "export") return Export();
  if (command_.word == "neu") return Neu();
  if (command_.word == "hochladen") return Hochladen();
  if (command_.word == "sichern") return Sichern();
  if (command_.word == "naechste") return Naechste();
  if (command_.word == "erinnern") return Erinnern();
  // Import is what remains once the other words of the table are ruled out; a new table entry
  // without a branch above would run as an import.
  return Import();
}

int CommandRun::Termine() {
  const std::vector<std::string>& words = line_.words;
  if (words.size() > 2) return Usage("zu viele Angaben");
  PeriodQuery query;
  const auto from = words.empty() ? std::optional<JulianDay>(Today()) : Date(words[0]);
  // With one word the period is that single day. When the first date is wrong, the second is not
  // looked at, so one message appears instead of two. Both count from today: "termine morgen +3"
  // runs from today + 1 to today + 3.
  const auto to = words.size() < 2 || !from ? from : Date(words[1]);
  if (!SetPeriod(from, to, &query)) return cli::kExitUsage;
  // An unknown name ends the command; going on with an empty filter would list the appointments of
  // all departments.
  if (const auto name = line_.Value("abteilung")) {
    query.department = NamedNumber(data_.departments, " Abteilung", *name);
    if (!query.department) return cli::kExitUsage;
  }
  if (const auto name = line_.Value("bereich")) {
    query.area = NamedNumber(data_.areas, "r Bereich", *name);
    if (!query.area) return cli::kExitUsage;
  }
  const std::string period = query.from == query.to ? "am " + ShortDate(query.from)
                                                    : "vom " + ShortDate(query.from) + " bis " + ShortDate(query.to);
  std::vector<Appointment> found;
  // When the store could not read everything, what it did find is not printed, so a partial list
  // cannot pass for a full one.
  if (!AppointmentsInPeriod(*store_, query, &found)) return Unreadable();
  return PrintAppointments(found, "Keine Termine " + period);
}

int CommandRun::Suchen() {
  // The pattern must be one word of the command line, so one with spaces has to be quoted in the
  // shell. An empty pattern is refused.
  if (line_.words.size() != 1 || line_.words[0].empty()) return Usage("ein Muster erwartet");
  std::vector<Appointment> found;
  if (!AppointmentsMatching(*store_, cp437::FromUtf8(line_.words[0]), line_.Has("gross-klein"), &found)) {
    return Unreadable();
  }
  return PrintAppointments(found, "Keine Termine mit „" + line_.words[0] + "“");
}

int CommandRun::Frei() {
  const std::vector<std::string>& words = line_.words;
  if (words.size() != 3) return Usage("Bereich, Datum und Dauer erwartet");
  // The words are checked from left to right and the first wrong one ends the command, so the
  // message names just that one.
  const auto area = NamedNumber(data_.areas, "r Bereich", words[0]);
  if (!area) return cli::kExitUsage;
  const auto day = Date(words[1]);
  if (!day) return cli::kExitUsage;
  int duration = 0;
  if (!ParseWishDuration(words[2], &duration)) return cli::kExitUsage;  // the message is out
  std::vector<FreeSlot> slots;
  // The working hours come from the user's data combined with the calendar, and the search looks
  // for gaps within them.
  if (!FreeSlotsOfArea(*store_, *area, *day, duration, CalendarWorkingHours(data_.working_hours, *data_.calendar),
                       &slots)) {
    return Unreadable();
  }
  if (slots.empty()) return NothingFound("Keine freie Zeit in der Woche ab " + ShortDate(*day));
  for (const FreeSlot& slot : slots) out_ << cp437::ToUtf8(FreeSlotLine(slot, *data_.calendar)) << "\n";
  return 0;
}

int CommandRun::Export() {
  if (!line_.words.empty()) return Usage("unerwartete Angabe „" + line_.words[0] + "“");
  const std::optional<std::string> path = line_.Value("ical");
  if (!path || path->empty()) return Usage("--ical DATEI fehlt");
  PeriodQuery query;
  // Without --von and --bis the period spans the calendar from its first to its last day. A wrong
  // --von leaves `to` empty as well, so --bis causes no second message.
  const auto from = DateOption("von", data_.calendar->FirstJulianDay());
  const auto to = from ? DateOption("bis", data_.calendar->LastJulianDay()) : from;
  if (!SetPeriod(from, to, &query)) return cli::kExitUsage;
  if (const auto name = line_.Value("bereich")) {
    query.area = NamedNumber(data_.areas, "r Bereich", *name);
    if (!query.area) return cli::kExitUsage;
  }
  std::vector<Appointment> appointments;
  if (!AppointmentsInPeriod(*store_, query, &appointments)) return Unreadable();
  const std::string text =
      WriteICalendar(appointments, data_.departments, data_.areas, *data_.calendar, environment_.now);
  // "-" stands for standard output; nothing else is printed there, so the output can be piped on
  // as a calendar.
  if (*path == "-") {
    out_ << text;
    return 0;
  }
  // Written beside and renamed: a failed write leaves an existing file as it was.
  if (os::WriteFileReplacing(*path, text) != os::kOk) return Failed(*path + ": kann nicht geschrieben werden");
  return 0;
}

int CommandRun::Import() {
  if (!line_.words.empty()) return Usage("unerwartete Angabe „" + line_.words[0] + "“");
  const std::optional<std::string> path = line_.Value("ical");
  if (!path || path->empty()) return Usage("--ical DATEI fehlt");
  const std::optional<std::string> area_name = line_.Value("bereich");
  if (!area_name) return Usage("--bereich NAME fehlt");
  const auto area = NamedNumber(data_.areas, "r Bereich", *area_name);
  if (!area) return cli::kExitUsage;
  // Series are expanded for a year from --von (today) unless --bis says otherwise.
  const auto from = DateOption("von", Today());
  // The default period ends the day before the same date a year on: from 16.12.2026 the step gives
  // 16.12.2027, so `to` is 15.12.2027. Where the step does not get past `from`, the calendar's
  // last day is taken. The 0 for a wrong --von is never used.
  const JulianDay year_on = from ? StepDate(*data_.calendar, *from, DateStep::kNextYear) : 0;
  const auto to = from ? DateOption("bis", year_on > *from ? year_on - 1 : data_.calendar->LastJulianDay()) : from;
  PeriodQuery period;
  if (!SetPeriod(from, to, &period)) return cli::kExitUsage;
  // Only a whole file of a known size: never a directory, a device or a file of /proc.
  std::string text;
  if (os::ReadWholeFile(*path, &text, kMaxICalendarBytes) != os::kOk) {
    return Failed(*path + ": kann nicht gelesen werden (eine Datei bis " + Megabytes(kMaxICalendarBytes) +
                  " erwartet)");
  }
  // The period is handed to the reader because a series may have no end; its occurrences are taken
  // just within these days.
  const ICalReading reading = ReadICalendar(text, period.from, period.to, *data_.calendar);
  // The text is read completely before the store is taken, so an unreadable calendar leaves the
  // appointments untouched. It counts as nothing taken (exit 1), not as a failed store.
  if (!reading.error.empty()) {
    err_ << Prefix() << *path << ": " << reading.error << "; nichts übernommen\n";
    return kExitNothingFound;
  }
  const std::string taken = TakeWritableStore();
  if (!taken.empty()) return Failed(taken);
  // The journal directory is given just for a file set, where file_ is set; with a server it is
  // empty. The close function uses this object and is called inside ImportICalendar, before the
  // counts are printed.
  const ImportTarget target{*store_, file_ != nullptr ? environment_.data_directory : "",
                            [this] { return CloseWritableStore(); }};
  return ImportICalendar(reading.events, *area, target, data_, out_, err_, Prefix());
}

int CommandRun::Neu() {
  const std::vector<std::string>& words = line_.words;
  // Time and duration come together or not at all: three words are area, date and text, five have
  // time and duration between. In both forms the text is the last word, hence words.back() below.
  if (words.size() != 3 && words.size() != 5) return Usage("Bereich, Datum, [Zeit und Dauer,] Text erwartet");
  const auto area = NamedNumber(data_.areas, "r Bereich", words[0]);
  if (!area) return cli::kExitUsage;
  const auto day = Date(words[1]);
  if (!day) return cli::kExitUsage;
  // The number was just found in this same list, so the lookup cannot come back empty.
  const Area& booked = *FindByNumber(data_.areas, *area);
  Appointment appointment;
  appointment.record.duration = booked.normal_duration;
  AppointmentInputs inputs = InputsOf(appointment);
  inputs.text = cp437::FromUtf8(words.back());
  inputs.time = words.size() == 5 ? words[2] : "";
  // Without a typed duration the area's usual one is used: an area with 60 gets "60", passed as
  // text because the inputs hold what a user would type.
  inputs.duration = words.size() == 5 ? words[3] : std::to_string(booked.normal_duration);
  inputs.date = *day;
  inputs.area_id = booked.number;
  inputs.department_id = booked.department_number;
  // Also before the store is taken: wrong input must neither hold the data directory nor open the
  // file.
  if (!ApplyAppointmentInputs(inputs, &appointment)) return cli::kExitUsage;  // the message is out
  const std::string taken = TakeWritableStore();
  if (!taken.empty()) return Failed(taken);
  std::string refusal;
  // Called when the wanted time is not free. Returning false gives the appointment up, and the
  // saved text tells a conflict from a failed write afterwards.
  store_->SetConflictDialog([&](Appointment*, int longest_duration) {
    refusal = MessageLineUtf8(ConflictReason(longest_duration));
    return false;
  });
  const bool stored = store_->StoreAppointment(&appointment);
  // Closed before the results are looked at, so the file is closed after a refusal or a failed
  // store too.
  const bool closed = CloseWritableStore();
  // Comes before the test of `stored`, which is false after a conflict as well: a taken time exits
  // with kExitNothingFound, a failed write with kExitFailed.
  if (!refusal.empty()) {
    err_ << Prefix() << refusal << "\n";
    return kExitNothingFound;
  }
  if (!stored) return Failed("der Termin konnte nicht gespeichert werden");
  // The new line is printed only after a successful close, because until then the file may not be
  // complete.
  if (!closed) return Failed("die Termindatei konnte nicht geschlossen werden");
  out_ << AppointmentLine(appointment.record, *data_.calendar, data_.departments, data_.areas) << "\n";
  return 0;
}

std::string CommandRun::CopyDirectory() {
  if (line_.words.size() != 1 || line_.words[0].empty()) {
    Usage("ein Verzeichnis erwartet");
    return "";
  }
  std::string directory = line_.words[0];
  // Callers append file names directly, so "backup" becomes "backup/". The word is known not to be
  // empty, which makes back() valid and leaves "" free to mean failure.
  if (directory.back() != '/') directory += '/';
  return directory;
}

// Copies a file set into the server's database. The target is checked for emptiness before the
// source is read, and the source gets its own PlannerData, because data_ holds the server's
// departments and areas.
int CommandRun::Hochladen() {
  const std::string directory = CopyDirectory();
  if (directory.empty()) return cli::kExitUsage;
  if (!os::IsDirectory(directory)) return Failed("das Verzeichnis " + directory + " gibt es nicht");
  AppointmentSet there;
  // From 0 to the last day, so that an appointment on any date of the calendar counts against an
  // empty database.
  if (!store_->QueryByDate(&there, 0, CalendarSystem::kLastJulianDay)) {
    return Failed("die Datenbank kann nicht gelesen werden");
  }
  if (there.Count() > 0 || data_.departments.Count() > 0 || data_.areas.Count() > 0) {
    return Failed("die Datenbank ist nicht leer; hochgeladen wird nur in eine leere");
  }
  PlannerData files;
  std::unique_ptr<AppointmentStore> snapshot;
  const std::string problem = ReadFileSnapshot(directory, &files, &snapshot);
  if (!problem.empty()) return Failed(problem);
  const std::string copied = CopyStore(*snapshot, *store_, [&](const AppointmentRecord& record) {
    // The lines describe records of the source, so their numbers are looked up in the lists read
    // from the files. Sichern copies the other way and uses data_ for the same reason.
    return AppointmentLine(record, *data_.calendar, files.departments, files.areas);
  });
  if (!copied.empty()) return Failed(copied);
  AppointmentSet all;
  store_->QueryByDate(&all, 0, CalendarSystem::kLastJulianDay);
  out_ << data_.departments.Count() << " Abteilungen, " << data_.areas.Count() << " Bereiche und " << all.Count()
       << " Termine hochgeladen.\n";
  return 0;
}

// Copies the server's database into a file set. It opens the target itself instead of using
// TakeWritableStore, which would find store_ already set to the server and do nothing.
int CommandRun::Sichern() {
  const std::string directory = CopyDirectory();
  if (directory.empty()) return cli::kExitUsage;
  if (!os::IsDirectory(directory)) return Failed("das Verzeichnis " + directory + " gibt es nicht");
  // Must come before OpenAppointmentFile, which creates the file; afterwards the test could not
  // tell an old file from the new one.
  if (os::FileExists(directory + "PLAN.TER")) {
    return Failed(directory + "PLAN.TER gibt es schon; gesichert wird nur in ein Verzeichnis ohne Termindatei");
  }
  PlannerData files;
  LoadOrganisation(directory, &files.departments, &files.areas);
  // The page cache is set up before the appointment file is opened, here as in TakeWritableStore.
  storage::InitPageCache();
  std::unique_ptr<AppointmentFile> file = OpenAppointmentFile(directory);
  if (file == nullptr) return Failed("die Termindatei in " + directory + " kann nicht angelegt werden");
  FileStore target(*file, files.departments, files.areas);
  const std::string copied = CopyStore(*store_, target, [&](const AppointmentRecord& record) {
    return AppointmentLine(record, *data_.calendar, data_.departments, data_.areas);
  });
  // Closed whether or not the copy succeeded. A copy error is reported first, since it says more
  // than a failed close after it.
  const bool closed = file->Close(false);
  if (!copied.empty()) return Failed(copied);
  if (!closed) return Failed("die Termindatei in " + directory + " konnte nicht geschlossen werden");
  out_ << "Gesichert nach " << directory << ".\n";
  return 0;
}

std::string CommandRun::TakeWritableStore() {
  // A server's store is already open and can be written through, so there is no directory to hold
  // and file_ stays null; CloseWritableStore then has nothing to close and returns true.
  if (store_ != nullptr) return "";
  // Holding the directory comes before opening the file, and a refusal is returned before anything
  // is opened. An environment without this function goes on without holding it.
  const std::string taken = environment_.take_directory ? environment_.take_directory() : "";
  if (!taken.empty()) return taken;
  storage::InitPageCache();
  file_ = OpenAppointmentFile(environment_.data_directory);
  if (file_ == nullptr) return "die Termindatei kann nicht geöffnet werden";
  store_ = std::make_unique<FileStore>(*file_, data_.departments, data_.areas);
  return "";
}

std::optional<std::vector<int>> CommandRun::WatchedAreas() {
  std::vector<int> areas;
  // Walks the options themselves because --bereich may be repeated and Value yields a single text.
  // One unknown name fails the whole list.
  for (const auto& [name, value] : line_.options) {
    if (name != "bereich") continue;
    const std::optional<int> area = NamedNumber(data_.areas, "r Bereich", value);
    if (!area) return std::nullopt;
    areas.push_back(*area);
  }
  // Areas named on the command line replace the configured ones; the two are not merged.
  if (!areas.empty()) return areas;
  return WatchedAreaNumbers(environment_.user_config.watched_areas, data_.areas);
}

std::optional<int> CommandRun::NumberOption(std::string_view name, int low, int high, int fallback) {
  const std::optional<std::string> text = line_.Value(name);
  if (!text) return fallback;
  int number = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
  // The whole text has to be a number: "10x" stops before its end, while an empty or overflowing
  // text sets `error`. Both limits are allowed.
  if (error == std::errc() && end == text->data() + text->size() && number >= low && number <= high) return number;
  Usage("--" + std::string(name) + ": eine Zahl von " + std::to_string(low) + " bis " + std::to_string(high) +
        " erwartet");
  return std::nullopt;
}

int CommandRun::Naechste() {
  if (!line_.words.empty()) return Usage("unerwartete Angabe „" + line_.words[0] + "“");
  const std::optional<std::vector<int>> areas = WatchedAreas();
  // The count is read only when the areas were right, so an empty `count` covers both failures and
  // *areas can be used after the one check.
  const std::optional<int> count = areas ? NumberOption("anzahl", 1, 1000, 1) : std::nullopt;
  if (!count) return cli::kExitUsage;
  return PrintNextAppointments(*store_, *areas, *count, environment_.now, out_, err_);
}

// Sets up the data source for FollowReminders, which does the waiting and reminding: a reader that
// fetches the appointments of a period on demand and, with a server, the means to hear of changes
// made elsewhere.
int CommandRun::Erinnern() {
  if (!line_.words.empty()) return Usage("unerwartete Angabe „" + line_.words[0] + "“");
  const std::optional<std::vector<int>> areas = WatchedAreas();
  const std::optional<int> lead =
      areas ? NumberOption("vorlauf", 0, kMaxLeadMinutes, environment_.user_config.lead_minutes) : std::nullopt;
  if (!lead) return cli::kExitUsage;
  const bool on_server = !environment_.server.empty();
  // The files are read anew each time; a server's store stays open.
  PlannerData files;
  // Kept outside the reader because it hands out a pointer to the store's areas, which must still
  // exist after the call returns.
  std::unique_ptr<AppointmentStore> snapshot;
  const ReminderReader read = [&](JulianDay from, JulianDay to, std::vector<Appointment>* appointments,
                                  const AreaCollection** names) {
    if (!on_server) {
      files = PlannerData();
      const std::string problem = ReadFileSnapshot(environment_.data_directory, &files, &snapshot);
      if (!problem.empty()) {
        // std::endl flushes at once. The command keeps running, and the flush at the end of
        // RunPlannerCommand would come too late for this message.
        err_ << Prefix() << problem << std::endl;
        return false;
      }
    }
    AppointmentStore& store = on_server ? *store_ : *snapshot;
    PeriodQuery days;
    days.from = from;
    days.to = to;
    if (!AppointmentsInPeriod(store, days, appointments)) {
      err_ << Prefix() << "die Termine konnten nicht gelesen werden" << std::endl;
      return false;
    }
    *names = &store.Areas();
    return true;
  };
  // The two functions use server_, which is null for a file set; that is why FollowReminders gets
  // nullptr instead of this object then.
  const ChangeAnnouncements announcements{[this] { return server_->AnnouncementSocket(); },
                                          [this] { return server_->ReceiveChangesMadeElsewhere(); },
                                          "Server " + ServerNameForMessages(environment_.server)};
  return FollowReminders(read, environment_.data_directory, on_server ? &announcements : nullptr, *areas, *lead, out_,
                         err_);
}

}  // namespace

bool IsPlannerCommand(std::string_view word) { return FindCommand(word) != nullptr; }

int RunPlannerCommand(const std::vector<std::string>& words, const CommandEnvironment& environment, std::ostream& out,
                      std::ostream& err) {
  const KnownCommand* command = words.empty() ? nullptr : FindCommand(words.front());
  // No message is printed for an empty line or an unknown word; the caller can ask
  // IsPlannerCommand first.
  if (command == nullptr) return cli::kExitUsage;
  CommandRun run(*command, environment, out, err);
  // The command word itself is left out; CommandRun already has its table entry.
  const int code = run.Run({words.begin() + 1, words.end()});
  out.flush();
  err.flush();
  return code;
}
