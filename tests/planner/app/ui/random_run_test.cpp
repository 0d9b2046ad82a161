// A random run of keys and mouse actions through the planner on the headless screen, with data
// present: it must never crash or hang, and the appointment file must stay consistent; on a
// server, with another process storing and deleting beside it, no area is ever booked twice. The
// events are what a user does (function keys, the menus' Alt letters, Tab, Enter, Esc, arrows,
// digits and letters, clicks and drags, resizes to 80 × 25 and larger), drawn from a fixed seed.
//
// MONKEY_SEED and MONKEY_EVENTS choose the seed and the number of events (`make monkey`); the
// first n events of a seed are the same for every count, so a run ending at the event of a failure
// repeats it. A crash or a run that stops moving for a minute reports the seed and the event.
//
// The run never starts a child program and never writes to a device: the shell and Quorvel are
// refused, and the port dialog and its file name box take only keys that keep the file port in
// the data directory; the file dialogs do not leave it.
#include <gtest/gtest.h>

#include <execinfo.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "common/cp437.h"
#include "common/text_literal.h"
#include "planner/app/ui/planner_application.h"
#include "planner/calendar/calendar_file.h"
#include "planner/commands/commands.h"
#include "planner/organisation/organisation.h"
#include "planner/recurrence/recurrence_rule.h"
#include "planner/server/server_store.h"
#include "planner/settings/settings.h"
#include "planner/storage/index_file.h"
#include "planner/store/file_store.h"
#include "planner/store/store_copy.h"
#include "platform/os/file.h"
#include "platform/os/system.h"
#include "platform/tui/controls.h"
#include "platform/tui/headless_backend.h"
#include "tests/planner/appointments/appointment_fixture.h"
#include "tests/planner/calendar/test_calendar.h"
#include "tests/planner/server/test_database.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace text_literals;

// What a crash or hang report names; set before the run, read by the signal handler.
std::atomic<long> events_delivered{0};  // the screen's events handed out (the run's progress)
std::atomic<long> current_event{0};     // the number of the run's event being carried out, from 1
long run_seed = 0;
long run_events = 0;

// Writes `text` with an async-signal-safe call only.
void WriteText(const char* text) {
  const ssize_t written = ::write(STDERR_FILENO, text, std::char_traits<char>::length(text));
  static_cast<void>(written);
}

void WriteNumber(long number) {
  char digits[24];
  int length = 0;
  do {
    digits[sizeof digits - 1 - length++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  const ssize_t written = ::write(STDERR_FILENO, digits + sizeof digits - length, static_cast<std::size_t>(length));
  static_cast<void>(written);
}

void ReportWhere(const char* what) {
  WriteText(what);
  WriteNumber(run_seed);
  WriteText(", event ");
  WriteNumber(current_event.load());
  WriteText(" of ");
  WriteNumber(run_events);
  WriteText(" (MONKEY_SEED=");
  WriteNumber(run_seed);
  WriteText(" MONKEY_EVENTS=");
  WriteNumber(current_event.load());
  WriteText(" ends there)\n");
  void* frames[64];
  ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), STDERR_FILENO);
}

extern "C" void ReportCrash(int signal_number) {
  ReportWhere("random run crashed: seed ");
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// Reports a run that has not taken an event for a minute, and ends it.
class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          std::unique_lock lock(mutex_);
          long seen = -1;
          while (!done_) {
            if (events_delivered.load() == seen) {
              ReportWhere("random run hangs: seed ");
              std::abort();
            }
            seen = events_delivered.load();
            wake_.wait_for(lock, std::chrono::seconds(60));
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

constexpr std::uint16_t kResizeMarker = 0xFFFE;
constexpr std::uint16_t kEventMarker = 0xFFFD;

// The headless screen that counts what it hands out and takes resizes from the script. One event
// of the run (a key, a click, a drag, a menu walk, a resize) may be several of the screen's.
class RandomScreen : public tui::HeadlessBackend {
 public:
  void BeginEvent(long number) { PushMarker(kEventMarker, {static_cast<int>(number), 0}); }
  void ResizeLater(tui::Point size) { PushMarker(kResizeMarker, size); }
  tui::Event Poll(int timeout_ms) override {
    tui::Event event = HeadlessBackend::Poll(timeout_ms);
    if (event.what == tui::kEvNothing && event.message.command == kResizeMarker) {
      Resize(event.mouse.where);
      return {};
    }
    if (event.what == tui::kEvNothing && event.message.command == kEventMarker) {
      current_event = event.mouse.where.x;
      return {};
    }
    if (event.what != tui::kEvNothing) ++events_delivered;
    return event;
  }

 private:
  void PushMarker(std::uint16_t kind, tui::Point value) {
    tui::Event marker;
    marker.message.command = kind;
    marker.mouse.where = value;
    Push(marker);
  }
};

// Draws the events of one run.
class EventSource {
 public:
  explicit EventSource(unsigned seed) : random_(seed) {}

  void PushNext(RandomScreen& screen) {
    const int kind = Pick(100);
    if (kind < 22) {
      screen.PressCode(FunctionKeyOfSomeKind());
    } else if (kind < 34) {
      PushMenuWalk(screen);
    } else if (kind < 40) {
      screen.PressCode(Pick(3) == 0 ? tui::AltDigit(Pick(10)) : tui::AltLetter(static_cast<char>('a' + Pick(26))));
    } else if (kind < 66) {
      screen.PressCode(kMovingKeys[Pick(std::size(kMovingKeys))]);
    } else if (kind < 84) {
      screen.PressKey(tui::CharKey(static_cast<std::uint8_t>(kTyped[Pick(kTyped.size())])));
    } else if (kind < 99) {
      PushMouse(screen);
    } else {
      size_ = {80 + Pick(53), 25 + Pick(36)};
      screen.ResizeLater(size_);
    }
  }

 private:
  static constexpr char kMenuLetters[] = "dtaokfh";  // Datei, Termine, Anzeige, Optionen, Kalender, Fenster, Hilfe
  static constexpr std::uint16_t kMovingKeys[] = {
      tui::kKeyTab,  tui::kKeyShiftTab, tui::kKeyEnter, tui::kKeyEnter, tui::kKeyEnter,    tui::kKeyEsc,  tui::kKeyEsc,
      tui::kKeyUp,   tui::kKeyDown,     tui::kKeyDown,  tui::kKeyLeft,  tui::kKeyRight,    tui::kKeyHome, tui::kKeyEnd,
      tui::kKeyPgUp, tui::kKeyPgDn,     tui::kKeyDel,   tui::kKeyIns,   tui::kKeyBackspace};
  static inline const std::string kTyped =
      "0123456789012345.:- abcdefghijklmnopqrstuvwxyzAEMRTZ#^"_cp.str() + "\x81\x94";

  int Pick(std::size_t n) { return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random_)); }

  std::uint16_t FunctionKeyOfSomeKind() {
    const int n = 1 + Pick(10);
    switch (Pick(8)) {
      case 0: return tui::ShiftFunctionKey(n);
      case 1: return tui::CtrlFunctionKey(n);
      case 2: return tui::AltFunctionKey(n);
      default: return tui::FunctionKey(n == 1 ? 2 + Pick(9) : n);  // F2 … F10 mostly
    }
  }

  // A menu opened by its Alt letter, often followed down to an item, or a submenu's item.
  void PushMenuWalk(RandomScreen& screen) {
    screen.PressCode(tui::AltLetter(kMenuLetters[Pick(sizeof kMenuLetters - 1)]));
    if (Pick(3) == 0) return;
    for (int i = Pick(7); i > 0; --i) screen.PressCode(tui::kKeyDown);
    screen.PressCode(tui::kKeyEnter);
    if (Pick(2) == 0) return;
    for (int i = Pick(6); i > 0; --i) screen.PressCode(tui::kKeyDown);  // in a submenu, if it was one
    screen.PressCode(tui::kKeyEnter);
  }

  tui::Point SomePoint() { return {Pick(static_cast<std::size_t>(size_.x)), Pick(static_cast<std::size_t>(size_.y))}; }

  void PushMouse(RandomScreen& screen) {
    const tui::Point from = SomePoint();
    switch (Pick(6)) {
      case 0: screen.DoubleClick(from); return;
      case 1: screen.Click(from, tui::kRightButton); return;
      case 2: {  // a drag, in a few steps
        const tui::Point to = SomePoint();
        screen.Push(tui::Event::Mouse(tui::kEvMouseDown, from));
        const int steps = 1 + Pick(4);
        for (int i = 1; i <= steps; ++i) {
          const tui::Point step{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
          screen.Push(tui::Event::Mouse(tui::kEvMouseMove, step));
        }
        screen.Push(tui::Event::Mouse(tui::kEvMouseUp, to, 0));
        return;
      }
      default: screen.Click(from);
    }
  }

  std::mt19937 random_;
  tui::Point size_{80, 25};
};

// The planner as the random run drives it: no child programs, and the printer's port stays the
// file in the data directory.
class GuardedPlanner : public PlannerApplication {
 public:
  GuardedPlanner(tui::Backend& backend, const std::string& directory, std::set<std::string>& reached,
                 std::unique_ptr<AppointmentStore> shared_store = nullptr)
      : PlannerApplication(backend, directory, std::move(shared_store)), reached(reached) {}
  std::set<std::string>& reached;  // the titles of the modal windows the run has met

  void HandleEvent(tui::Event& event) override {
    if (event.what == tui::kEvCommand &&
        (event.message.command == cm::kDosShell || event.message.command == cm::kDocumentation)) {
      event.Clear();
      return;
    }
    PlannerApplication::HandleEvent(event);
  }

 protected:
  void OnEventFetched(tui::Event& event) override {
    if (const auto* dialog = dynamic_cast<const tui::Window*>(modal_view())) reached.insert(dialog->Title(40));
    if (!Allowed(event)) {
      event.Clear();
      return;
    }
    PlannerApplication::OnEventFetched(event);
  }

 private:
  bool Allowed(const tui::Event& event) const {
    const auto* dialog = dynamic_cast<const tui::Window*>(modal_view());
    if (dialog == nullptr || !(event.what & (tui::kEvKeyDown | tui::kEvMouse))) return true;
    const std::string title = dialog->Title(255);
    const std::uint16_t code = event.what == tui::kEvKeyDown ? event.key.code : 0xFFFF;
    const bool leaves = code == tui::kKeyEsc || code == tui::kKeyTab || code == tui::kKeyShiftTab;
    // The port dialog opens with "Datei" chosen: only OK (to the name box) and leaving it.
    if (title == "Druckeranschluß"_cp.str()) return leaves || code == tui::kKeyEnter;
    if (title == "Dateiname angeben:") return code == tui::kKeyEsc;
    // The file dialogs: a typed name of letters and digits in the current directory.
    if (title == "Kalender laden" || title == "Druckertreiber wählen"_cp.str()) {
      if (event.what == tui::kEvKeyDown && event.key.IsChar()) return std::isalnum(event.key.ch) != 0;
      return leaves || (code == tui::kKeyEnter && dynamic_cast<const tui::InputLine*>(dialog->Current()) != nullptr);
    }
    return true;
  }
};

// A file the build supplies (calendar, help).
std::string Supplied(const std::string& name) {
  std::ifstream file(std::string(KORVADEX_DATA_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

long EnvironmentNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// Two departments, four areas, the calendar and help files, the printer's port a file here, and
// appointments around today: timed, all-day and recurring ones.
void FillDataDirectory(const TempDir& dir) {
  DepartmentCollection departments;
  AreaCollection areas;
  for (int number : {1, 2}) {
    auto department = std::make_unique<Department>();
    department->number = static_cast<std::int16_t>(number);
    department->name = number == 1 ? "Verwaltung" : "Küche"_cp.str();
    departments.Insert(std::move(department));
  }
  const char* area_names[] = {"Raum 1", "Herd", "Beamer", "Raum 2"};
  for (int number = 1; number <= 4; ++number) {
    auto area = std::make_unique<Area>();
    area->number = static_cast<std::int16_t>(number);
    area->name = area_names[number - 1];
    area->department_number = static_cast<std::int16_t>(number == 2 ? 2 : 1);
    area->normal_duration = 30;
    area->symbol = static_cast<char>('A' + number);
    areas.Insert(std::move(area));
  }
  dir.Write("PLAN.ABT", EncodeDepartments(departments));
  dir.Write("PLAN.BER", EncodeAreas(areas));
  for (const char* supplied : {"G_KAL.GK3", "KORVADEX.HLP", "KORVADEX.HLQ"}) dir.Write(supplied, Supplied(supplied));
  Settings settings;
  settings.printer.port = dir.File("LISTE.PRN");
  dir.Write("PLAN.CFG", EncodeSettings(settings, kScreenColour));

  ASSERT_EQ(storage::InitPageCache(), 0);
  auto file = OpenAppointmentFile(dir.path() + "/");
  ASSERT_NE(file, nullptr);
  const JulianDay today = MakeCalendar()->TodayJulian();
  for (int day = -10; day <= 20; ++day) {
    for (int area = 1; area <= 4; ++area) {
      if ((day + area) % 3 == 0) continue;
      Appointment appointment =
          MakeAppointment(area, today + day, 8 * 60 + 35 * area + 5 * (day & 3), 30 + 15 * area,
                          "Termin " + std::to_string(day) + "/" + std::to_string(area), area == 2 ? 2 : 1);
      if (area == 4 && day % 4 == 0) appointment.record.start_time = -1;  // all day
      if (area == 3 && day % 5 == 0) {
        RecurrenceRule rule;
        rule.SetCalendarKind('G');
        rule.SetCount(5);
        rule.SetKind(8);  // weekly
        rule.SetParameter1(1);
        rule.SetParameter2((day + 10) % 7);
        appointment.record.recurrence = rule.Bytes();
      }
      ASSERT_TRUE(file->StoreAppointment(&appointment)) << appointment.record.text;
    }
  }
  ASSERT_TRUE(file->Close(false));
}

// Runs the seed's events through the planner in `dir` (started again after each quit, each time
// on a store from `open_store`: none for the files) and reports what the run reached.
void RunRandomEvents(const TempDir& dir, const std::function<std::unique_ptr<AppointmentStore>()>& open_store) {
  run_seed = EnvironmentNumber("MONKEY_SEED", 20261218);
  run_events = EnvironmentNumber("MONKEY_EVENTS", 3000);
  // Relative names typed in the run stay in the data directory.
  const std::string before = os::CurrentDirectory();
  ASSERT_EQ(os::ChangeDirectory(dir.path()), os::kOk);

  RandomScreen screen;
  // The script may well end inside a dialog, a menu or a drag: the run there ends as cancelled.
  screen.ExpectRunOut();
  EventSource source(static_cast<unsigned>(run_seed));
  for (long i = 1; i <= run_events; ++i) {
    screen.BeginEvent(i);
    source.PushNext(screen);
  }
  void* frame = nullptr;
  ::backtrace(&frame, 1);  // loads what backtrace needs now, not in the signal handler
  for (const int signal_number : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) std::signal(signal_number, ReportCrash);
  events_delivered = 0;
  current_event = 0;
  int starts = 0;
  std::set<std::string> reached;
  {
    Watchdog watchdog;
    // A quit in the run ends the planner; the next one starts on the same directory.
    while (!screen.Exhausted()) {
      ++starts;
      GuardedPlanner planner(screen, dir.path(), reached, open_store());
      ASSERT_TRUE(planner.Ready());
      ASSERT_TRUE(planner.LoadDefaultCalendar());
      planner.Run();
    }
  }
  for (const int signal_number : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) std::signal(signal_number, SIG_DFL);
  os::ChangeDirectory(before);
  std::cout << "random run: seed " << run_seed << ", " << run_events << " events (" << events_delivered
            << " for the screen), " << starts << " starts, " << reached.size() << " modal windows:";
  for (const std::string& title : reached) std::cout << " [" << cp437::ToUtf8(title) << "]";
  std::cout << "\n";
}

TEST(RandomRun, NeverCrashesOrHangsAndKeepsTheAppointmentFileConsistent) {
  TempDir dir;
  FillDataDirectory(dir);
  if (HasFatalFailure()) return;
  RunRandomEvents(dir, [] { return nullptr; });
  if (HasFatalFailure()) return;
  auto file = OpenAppointmentFile(dir.path() + "/");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->CheckConsistency(), "");
  EXPECT_TRUE(file->Close(false));
}

// Stores and deletes timed appointments of the run's areas around today on the server, as another
// workplace would, until it is killed.
[[noreturn]] void WriteBeside(const std::string& url) {
  // Ends with the test, also when it dies, so that no writer is left to hold the test's output.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  DepartmentCollection departments;
  AreaCollection areas;
  std::string problem;
  auto store = ServerStore::Open(url, departments, areas, &problem);
  if (store == nullptr) ::_exit(1);
  std::mt19937 random(7);
  const JulianDay today = MakeCalendar()->TodayJulian();
  std::vector<std::int32_t> stored;
  for (;;) {
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    Appointment appointment =
        MakeAppointment(1 + pick(4), today - 3 + pick(7), 8 * 60 + 5 * pick(100), 15 + 5 * pick(12), "Nebenan");
    if (store->StoreAppointment(&appointment)) stored.push_back(appointment.record_number);
    if (stored.size() > 20) {
      Appointment gone;
      gone.record_number = stored[random() % stored.size()];
      gone.delete_on_store = true;
      store->StoreAppointment(&gone);
      std::erase(stored, gone.record_number);
    }
  }
}

// The same on a server, with another process storing and deleting beside the planner: afterwards
// no area is booked twice at once.
TEST(RandomRun, OnAServerBesideAnotherWriterNeverBooksAnAreaTwice) {
  TempDir dir;
  FillDataDirectory(dir);
  if (HasFatalFailure()) return;
  TestDatabase database;
  {
    auto file = OpenAppointmentFile(dir.path() + "/");
    ASSERT_NE(file, nullptr);
    DepartmentCollection departments, server_departments;
    AreaCollection areas, server_areas;
    LoadOrganisation(dir.path() + "/", &departments, &areas);
    FileStore files(*file, departments, areas);
    std::string problem;
    auto server = ServerStore::Open(database.Url(), server_departments, server_areas, &problem);
    ASSERT_NE(server, nullptr) << problem;
    ASSERT_EQ(CopyStore(files, *server, [](const AppointmentRecord& record) { return record.text; }), "");
    ASSERT_TRUE(file->Close(false));
  }
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) WriteBeside(database.Url());
  RunRandomEvents(dir, [&]() -> std::unique_ptr<AppointmentStore> {
    std::string problem;
    auto store = ServerStore::Open(database.Url(), TheDepartments(), TheAreas(), &problem);
    EXPECT_NE(store, nullptr) << problem;
    return store;
  });
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  auto connection = database.Connect();
  const auto overlaps = connection->Run(
      "SELECT count(*) FROM appointments a JOIN appointments b ON a.id < b.id AND a.area = b.area "
      "AND a.day = b.day AND a.start_time <> -1 AND b.start_time <> -1 "
      "AND int4range(a.start_time, a.start_time + greatest(a.duration, 0)) "
      "&& int4range(b.start_time, b.start_time + greatest(b.duration, 0))");
  ASSERT_TRUE(overlaps);
  EXPECT_EQ(overlaps->Number(0, 0), 0);
}

}  // namespace
