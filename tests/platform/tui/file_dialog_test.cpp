/*
 * Runs the file dialog over a real temporary directory, with all keys queued on a headless screen
 * before it opens. RunFileDialog returns only when the dialog has ended, so every key list must
 * finish by choosing or cancelling. The result is the full path of the file, or an empty string
 * after Esc.
 */
#include "platform/tui/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/tui/picture.h"
#include "tests/platform/tui/test_program.h"
#include "tests/support/temp_dir.h"

namespace tui {
namespace {

// The program is built on the screen, so screen must stay declared before it. The directory ALT
// has to exist before a file is written into it.
struct Fixture {
  Fixture() {
    for (const char* name : {"B.GK3", "A.GK3", "NOTIZ.TXT"}) dir.Write(name, "");
    std::filesystem::create_directory(dir.File("ALT"));
    dir.Write("ALT/C.GK3", "");
    options.title = "Kalender laden";
    options.wildcard = "*.GK3";
    options.directory = dir.path();
  }
  TempDir dir;
  FileDialogOptions options;
  HeadlessBackend screen;
  TestProgram program{screen};
};

TEST(FileDialog, ShowsTheMatchingFilesAndThenTheDirectories) {
  Fixture f;
  f.screen.Freeze();
  f.screen.PressCode(kKeyEsc);
  EXPECT_EQ(RunFileDialog(f.program, f.options), "");
  // The files come sorted although B was written first, and NOTIZ.TXT fails the wildcard.
  // Directories are listed whatever the wildcard says.
  EXPECT_TRUE(ShowsPicture(f.screen, {14, 3}, R"(
╔═[■]═════════════ Kalender laden ═════════════════╗
║                                                  ║
║  Name:  *.GK3                         Öffnen   ▄ ║
║                                      ▀▀▀▀▀▀▀▀▀▀▀ ║
║  Dateien                              Abbruch  ▄ ║
║   A.GK3         │                ▲   ▀▀▀▀▀▀▀▀▀▀▀ ║
║   B.GK3         │                ■               ║
║   ../           │                ▒               ║
║   ALT/          │                ▒               ║
║                 │                ▒               ║
║                 │                ▒               ║
║                 │                ▒               ║
║                 │                ▒               ║
║                 │                ▒               ║
║                 │                ▒               ║
║                 │                ▼               ║
║                                                  ║
╚══════════════════════════════════════════════════╝
)"));
}

TEST(FileDialog, ChoosesFromTheListOrByNameAndEntersDirectories) {
  struct Case {
    std::vector<KeyEvent> keys;
    const char* chosen;  // relative to the directory; empty: cancelled
  };
  const KeyEvent tab = CodeKey(kKeyTab), down = CodeKey(kKeyDown), enter = CodeKey(kKeyEnter);
  // Tab goes from the name line to the list, which starts on A.GK3; three times Down passes B.GK3
  // and ../ to reach ALT/. Entering it keeps the dialog open, and Home then finds C.GK3 first
  // because files precede directories.
  const Case cases[] = {
      {{tab, down, enter}, "B.GK3"},
      {{CharKey('N'), CharKey('E'), CharKey('U'), enter}, "NEU"},                    // a typed name need not exist
      {{tab, down, down, down, enter, tab, CodeKey(kKeyHome), enter}, "ALT/C.GK3"},  // into ALT/, then its file
      {{CodeKey(kKeyEsc)}, ""},
  };
  for (const Case& c : cases) {
    Fixture f;
    for (const KeyEvent& key : c.keys) f.screen.PressKey(key);
    EXPECT_EQ(RunFileDialog(f.program, f.options), *c.chosen ? f.dir.File(c.chosen) : "") << c.chosen;
  }
}

}  // namespace
}  // namespace tui
