// Every box the planner can raise while it starts: the box shows over the screen that is being
// built (idle work and F1 run under it), and the planner goes on or ends as its files allow.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "planner/app/ui/planner_application.h"
#include "planner/calendar/calendar_file.h"
#include "planner/settings/settings.h"
#include "platform/os/file.h"
#include "platform/os/pass_through_file_system.h"
#include "platform/tui/headless_backend.h"
#include "tests/planner/calendar/test_calendar.h"
#include "tests/support/temp_dir.h"

namespace {

// A directory in place of the file `name`.
void MakeDirectory(const TempDir& dir, const std::string& name) {
  std::filesystem::remove(dir.File(name));
  std::filesystem::create_directory(dir.File(name));
}

// The real file system, except that a file of one name cannot be opened, as if its mode were 000
// (the tests may run as root, whom the mode does not stop).
class OneFileUnreadable final : public os::PassThroughFileSystem {
 public:
  explicit OneFileUnreadable(std::string name) : PassThroughFileSystem(os::Files()), name_(std::move(name)) {}
  int Open(const std::string& path, os::OpenMode mode, int* handle) override {
    if (path.ends_with("/" + name_) || path == name_) return os::kAccessDenied;
    return PassThroughFileSystem::Open(path, mode, handle);
  }

 private:
  std::string name_;
};

// `text` without blanks, line ends, frames and the desktop's shading: a name the box wraps
// (at whatever length the temporary directory has) is found whole.
std::string Squeezed(std::string text) {
  for (const std::string gone : {" ", "\n", "║", "░"}) {
    for (auto at = text.find(gone); at != std::string::npos; at = text.find(gone, at)) text.erase(at, gone.size());
  }
  return text;
}

struct StartCase {
  const char* what;
  std::function<void(const TempDir&)> spoil;  // on a directory a first start has filled; may be empty
  const char* unreadable;                     // the file that cannot be opened, or ""
  std::uint16_t answer;                       // the key for the first box
  const char* box_text;                       // what the first box shows
  bool runs;                                  // the planner reaches its event loop
};

const std::uint16_t kNein = tui::AltLetter('n');
const std::uint16_t kOk = tui::kKeyEnter;

// clang-format off
const StartCase kStartCases[] = {
    {"PLAN.ABT damaged", [](const TempDir& d) { d.Write("PLAN.ABT", "\x01"); }, "", kNein, "PLAN.ABT", true},
    {"PLAN.BER unreadable", [](const TempDir& d) { d.Write("PLAN.BER", "x"); }, "PLAN.BER", kNein, "Dateizugriff verweigert", true},
    {"PLAN.TER unreadable: \"Nein\" ends", nullptr, "PLAN.TER", kNein, "Wiederholen?", false},
    {"PLAN.TER a directory: \"Nein\" ends", [](const TempDir& d) { MakeDirectory(d, "PLAN.TER"); }, "", kNein,
     "PLAN.TER", false},
    {"PLANDAT.IDX unreadable: \"Nein\" ends", nullptr, "PLANDAT.IDX", kNein, "Dateizugriff verweigert", false},
    {"PLAN.CFG damaged: the defaults", [](const TempDir& d) { d.Write("PLAN.CFG", std::string(630, 'x')); }, "", kOk,
     "Ungültige Konfigurationsdatei!", true},
    {"PLAN.CFG cut short",
     [](const TempDir& d) { d.Write("PLAN.CFG", EncodeSettings({}, kScreenColour).substr(0, 90)); }, "", kNein,
     "Fehler beim Lesen", true},
    {"PLAN.CFG unreadable", [](const TempDir& d) { d.Write("PLAN.CFG", "x"); }, "PLAN.CFG", kNein, "PLAN.CFG", true},
    {"PLAN.CFG names a missing printer driver",
     [](const TempDir& d) {
       Settings settings;
       settings.printer.driver_file = "FEHLT.KVP";
       d.Write("PLAN.CFG", EncodeSettings(settings, kScreenColour));
     },
     "", kNein, "FEHLT.KVP", true},
    {"G_KAL.GK3 missing: ends", [](const TempDir& d) { std::filesystem::remove(d.File("G_KAL.GK3")); }, "", kNein,
     "G_KAL.GK3", false},
    {"G_KAL.GK3 damaged: ends", [](const TempDir& d) { d.Write("G_KAL.GK3", "kein Kalender"); }, "", kOk,
     "G_KAL.GK3", false},
    {"G_KAL.GK3 unreadable: ends", nullptr, "G_KAL.GK3", kNein, "G_KAL.GK3", false},
};
// clang-format on

// Each start raises its box while the screen is being built; F1 there (the help is not open yet)
// says so in a box of its own, which OK closes; then the answer, then Alt+X.
TEST(StartUp, EveryBoxOfTheStartShowsAndThePlannerGoesOnOrEnds) {
  for (const StartCase& start : kStartCases) {
    SCOPED_TRACE(start.what);
    TheSettings() = Settings{};
    TempDir dir;
    dir.Write("G_KAL.GK3", EncodeCalendarFile(GermanImage()));
    {
      tui::HeadlessBackend first_screen;
      PlannerApplication first(first_screen, dir.path());  // makes PLAN.TER and its indexes
    }
    if (start.spoil) start.spoil(dir);
    OneFileUnreadable files(start.unreadable);
    os::UseFileSystem use(files);
    tui::HeadlessBackend screen;
    screen.Freeze();  // the first box stays on the screen
    screen.PressCode(tui::FunctionKey(1));
    screen.PressCode(kOk);
    screen.PressCode(start.answer);
    screen.PressCode(tui::AltLetter('x'));
    bool ran = false;
    {
      PlannerApplication planner(screen, dir.path());
      if (planner.Ready() && planner.LoadDefaultCalendar()) ran = planner.Run() == kCmQuit;
    }
    EXPECT_EQ(ran, start.runs);
    EXPECT_NE(Squeezed(screen.Dump()).find(Squeezed(start.box_text)), std::string::npos) << screen.Dump();
    // A settings file that could not be read leaves the factory settings.
    EXPECT_EQ(TheSettings().printer.port, "LPT1");
  }
}

}  // namespace
