/*
 * Checks the way to a usable data directory: choosing it, preparing it, locking it and filling it
 * with supplied files. The choice works on a DataDirectoryFacts value, so its cases need no real
 * directories or variables; the other steps touch the disk and work inside a TempDir. An empty
 * message from PrepareDataDirectory or LockDataDirectory means success.
 */
#include "planner/app/data_directory.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/os/file.h"
#include "platform/os/system.h"
#include "tests/support/temp_dir.h"

namespace {

using Source = DataDirectorySource;

struct Case {
  const char* name;
  DataDirectoryFacts facts;
  const char* path;
  Source source;
};

// A planner started in /home/ute from a writable build directory, HOME set, nothing else.
DataDirectoryFacts Base() {
  // With nothing changed these facts choose the program directory, so a case shows the effect of
  // what it changes.
  DataDirectoryFacts facts;
  facts.start_directory = "/home/ute";
  facts.program_directory = "/home/ute/korvadex/build/bin/";
  facts.program_directory_writable = true;
  facts.home = "/home/ute";
  return facts;
}

// Returns a changed copy of Base, so no case sees the changes of another. Change is a template
// parameter because the cases pass generic lambdas.
template <typename Change>
DataDirectoryFacts With(Change change) {
  DataDirectoryFacts facts = Base();
  change(facts);
  return facts;
}

// The option wins over the variable, and both over the program directory, which is taken if it is
// writable, no system directory and not marked as installed. Then comes XDG_DATA_HOME if it is
// absolute, then HOME with .local/share, and without either kNone with an empty path. Relative
// names start from start_directory and are tidied: "plan/../neu" gives /home/ute/neu/, with a
// slash at the end.
TEST(DataDirectory, ChoiceByOptionVariableProgramDirectoryAndXdg) {
  // clang-format off
  const Case kCases[] = {
      {"writable program directory", Base(), "/home/ute/korvadex/build/bin/", Source::kProgramDirectory},
      {"option", With([](auto& f) { f.option = "/daten/plan"; }), "/daten/plan/", Source::kOption},
      {"relative option", With([](auto& f) { f.option = "plan/../neu"; }), "/home/ute/neu/", Source::kOption},
      {"option before variable",
       With([](auto& f) { f.option = "/a"; f.environment = "/b"; }), "/a/", Source::kOption},
      {"variable", With([](auto& f) { f.environment = "/srv/plan/"; }), "/srv/plan/", Source::kEnvironment},
      {"relative variable", With([](auto& f) { f.environment = "plan"; }), "/home/ute/plan/", Source::kEnvironment},
      {"empty variable counts as unset", With([](auto& f) { f.environment = ""; }), "/home/ute/korvadex/build/bin/",
       Source::kProgramDirectory},
      {"read-only program directory", With([](auto& f) { f.program_directory_writable = false; }),
       "/home/ute/.local/share/korvadex/", Source::kUserData},
      {"system program directory (root may write it)",
       With([](auto& f) { f.program_directory = "/usr/bin/"; }), "/home/ute/.local/share/korvadex/",
       Source::kUserData},
      {"/usr/local/bin", With([](auto& f) { f.program_directory = "/usr/local/bin/"; }),
       "/home/ute/.local/share/korvadex/", Source::kUserData},
      {"installed in a prefix of the user's", With([](auto& f) {
         f.program_directory = "/home/ute/.local/bin/";
         // The directory still counts as writable here, so this flag has to rule it out.
         f.program_installed = true;
       }),
       "/home/ute/.local/share/korvadex/", Source::kUserData},
      {"XDG_DATA_HOME", With([](auto& f) { f.program_directory_writable = false; f.xdg_data_home = "/x/daten"; }),
       "/x/daten/korvadex/", Source::kUserData},
      {"relative XDG_DATA_HOME is ignored",
       With([](auto& f) { f.program_directory_writable = false; f.xdg_data_home = "daten"; }),
       "/home/ute/.local/share/korvadex/", Source::kUserData},
      {"empty XDG_DATA_HOME is ignored",
       With([](auto& f) { f.program_directory_writable = false; f.xdg_data_home = ""; }),
       "/home/ute/.local/share/korvadex/", Source::kUserData},
      {"no HOME", With([](auto& f) { f.program_directory_writable = false; f.home.reset(); }), "", Source::kNone},
      {"no HOME but XDG_DATA_HOME",
       With([](auto& f) { f.program_directory_writable = false; f.home.reset(); f.xdg_data_home = "/x"; }),
       "/x/korvadex/", Source::kUserData},
  };
  // clang-format on
  for (const Case& c : kCases) {
    const DataDirectoryChoice choice = ChooseDataDirectory(c.facts);
    EXPECT_EQ(choice.path, c.path) << c.name;
    EXPECT_EQ(choice.source, c.source) << c.name;
  }
}

// The path is compared as a whole: the closing slash may be absent, but a directory below /usr/bin
// is no system directory.
TEST(DataDirectory, SystemProgramDirectories) {
  for (const char* system : {"/usr/bin/", "/usr/bin", "/bin/", "/usr/local/bin/", "/usr/sbin/", "/usr/games/"}) {
    EXPECT_TRUE(IsSystemProgramDirectory(system)) << system;
  }
  for (const char* other : {"/home/ute/bin/", "/usr/", "/usr/bin/korvadex/", "/tmp/"}) {
    EXPECT_FALSE(IsSystemProgramDirectory(other)) << other;
  }
}

TEST(DataDirectory, TheUserDirectoryIsCreatedANamedOneMustExist) {
  TempDir dir;
  // The parent directory share does not exist yet either, so both levels have to be created.
  const std::string user = dir.File("share/korvadex/");
  EXPECT_EQ(PrepareDataDirectory({user, Source::kUserData}), "");
  EXPECT_TRUE(os::IsWritableDirectory(user));
  struct stat status {};
  ASSERT_EQ(::stat(user.c_str(), &status), 0);
  // The mask drops the file type bits from st_mode.
  EXPECT_EQ(status.st_mode & 0777, 0700u);                         // the user's data are the user's
  EXPECT_EQ(PrepareDataDirectory({user, Source::kUserData}), "");  // the second start finds it

  const std::string missing = dir.File("fehlt/");
  EXPECT_EQ(PrepareDataDirectory({missing, Source::kOption}), "das Datenverzeichnis " + missing + " gibt es nicht");
  EXPECT_FALSE(os::IsDirectory(missing));
  // The path names a file, not a directory; the first 21 characters are the fixed start of the
  // message.
  EXPECT_EQ(PrepareDataDirectory({dir.Write("datei", "x"), Source::kEnvironment}).substr(0, 21),
            "das Datenverzeichnis ");
  // A default choice names no directory and must not pass as prepared.
  EXPECT_NE(PrepareDataDirectory({}), "");
}

TEST(DataDirectory, OnePlannerPerDirectory) {
  TempDir data;
  const std::string directory = data.path() + "/";
  // Both locks belong to the same process and still exclude one another, so one process can play
  // two planners.
  os::DirectoryLock first, second;
  EXPECT_EQ(LockDataDirectory(directory, &first), "");
  EXPECT_EQ(LockDataDirectory(directory, &second),
            "Das Datenverzeichnis " + directory + " wird bereits von einem anderen Korvadex benutzt.");
  first.Release();
  EXPECT_EQ(LockDataDirectory(directory, &second), "");
  os::DirectoryLock elsewhere;
  EXPECT_EQ(LockDataDirectory(data.File("fehlt/"), &elsewhere),
            "das Datenverzeichnis " + data.File("fehlt/") + " lässt sich nicht sperren");
}

TEST(DataDirectory, SuppliedFilesAreCopiedOnlyWhereMissing) {
  TempDir data, program, share;
  share.Write("G_KAL.GK3", "geliefert");
  program.Write("KORVADEX.HLP", "hilfe");
  // The program directory comes first but lacks G_KAL.GK3, so the copy comes from share. A name
  // found in neither is passed over, and no file is made for it.
  const std::vector<std::string> supplied = {program.path(), share.path()};
  ProvideSuppliedFiles(data.path() + "/", {"G_KAL.GK3", "FEHLT.GK3"}, supplied);
  EXPECT_EQ(data.Read("G_KAL.GK3"), "geliefert");
  EXPECT_FALSE(os::FileExists(data.File("FEHLT.GK3")));

  data.Write("G_KAL.GK3", "bearbeitet");  // the user's own stays
  ProvideSuppliedFiles(data.path() + "/", {"G_KAL.GK3"}, supplied);
  EXPECT_EQ(data.Read("G_KAL.GK3"), "bearbeitet");
}

}  // namespace
