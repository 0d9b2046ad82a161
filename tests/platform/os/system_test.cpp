/*
 * Exercises the os layer against the real system: temporary directories, the process environment
 * and children started through /bin/sh. Expected paths are built from TempDir, so no test depends
 * on a fixed place on the disk. Current directory, environment and signal mask belong to the whole
 * process, so tests that change the directory do it through InDirectory and the signal test puts
 * the old mask back itself.
 */
#include "platform/os/system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include <gtest/gtest.h>

#include "platform/os/file.h"
#include "tests/support/in_directory.h"
#include "tests/support/temp_dir.h"

TEST(Directories, CurrentAndProgramDirectory) {
  TempDir dir;
  {
    InDirectory in(dir.path());
    EXPECT_EQ(os::CurrentDirectory(), dir.path());
  }
  // The inner block has ended the InDirectory guard, so the process must have left the temporary
  // directory by now.
  EXPECT_NE(os::CurrentDirectory(), dir.path());
  EXPECT_EQ(os::ChangeDirectory(dir.File("missing")), os::kPathNotFound);

  const std::string program_directory = os::ProgramDirectory();
  ASSERT_FALSE(program_directory.empty());
  EXPECT_EQ(program_directory.back(), '/');
  // The directory comes with its trailing slash, so a name is appended directly. The test binary
  // must keep the name platform_os_tests for this to hold.
  EXPECT_TRUE(os::FileExists(program_directory + "platform_os_tests"));
}

TEST(Environment, ReadsVariablesAndSplitsPathLists) {
  ::setenv("KORVADEX_TEST_VARIABLE", "Wert", 1);
  EXPECT_EQ(os::Environment("KORVADEX_TEST_VARIABLE"), "Wert");
  EXPECT_EQ(os::Environment("KORVADEX_NOT_SET"), std::nullopt);
  bool listed = false;
  for (const std::string& entry : os::EnvironmentStrings()) listed |= entry == "KORVADEX_TEST_VARIABLE=Wert";
  EXPECT_TRUE(listed);
  // An empty element between two colons stands for the current directory, as in PATH, and becomes
  // ".".
  EXPECT_EQ(os::SplitPathList("/a:/b::/c"), (std::vector<std::string>{"/a", "/b", ".", "/c"}));
}

TEST(SearchFile, TakesTheFirstDirectoryThatHoldsTheFile) {
  TempDir first;
  TempDir second;
  second.Write("G_KAL.GK3", "2");
  // Only the second directory holds the file here; once the first has a copy too, the earlier
  // entry wins. A slash at the end of an entry is not doubled in the result.
  EXPECT_EQ(os::SearchFile("G_KAL.GK3", {first.path(), second.path()}), second.File("G_KAL.GK3"));
  first.Write("G_KAL.GK3", "1");
  EXPECT_EQ(os::SearchFile("G_KAL.GK3", {first.path() + "/", second.path()}), first.File("G_KAL.GK3"));
  EXPECT_EQ(os::SearchFile("NONE.GK3", {first.path(), second.path()}), "");
  // A name that carries its own directory is found without a list.
  EXPECT_EQ(os::SearchFile(first.File("G_KAL.GK3"), {}), first.File("G_KAL.GK3"));
  EXPECT_EQ(os::SearchFile("", {first.path()}), "");
}

// The usual search list, with the supplied files of an installation: <prefix>/share/korvadex/
// beside <prefix>/bin/.
TEST(SearchFile, TheStandardListLooksAmongTheSuppliedFilesAfterTheProgram) {
  TempDir dir;
  InDirectory in(dir.path());
  const std::string program = os::ProgramDirectory();
  // Takes off the last component: in "/opt/x/bin/" the search starts at index 9, before the final
  // slash, finds the slash at 6 and keeps "/opt/x/".
  const std::string parent = program.substr(0, program.find_last_of('/', program.size() - 2) + 1);
  EXPECT_EQ(os::SuppliedDirectory(), parent + "share/korvadex/");
  const std::vector<std::string> list = os::StandardSearchList();
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ((std::vector<std::string>{list[0], list[1], list[2]}),
            (std::vector<std::string>{dir.path(), program, os::SuppliedDirectory()}));
}

TEST(Directories, MadeWithTheirParentsAndCheckedForWriting) {
  TempDir dir;
  EXPECT_EQ(os::CreateDirectories(dir.File("a/b/c")), os::kOk);
  EXPECT_TRUE(os::IsWritableDirectory(dir.File("a/b/c")));
  EXPECT_EQ(os::CreateDirectories(dir.File("a/b/c/")), os::kOk);  // there already
  dir.Write("datei", "");
  EXPECT_FALSE(os::IsDirectory(dir.File("datei")));
  EXPECT_NE(os::CreateDirectories(dir.File("datei/unter")), os::kOk);
  // Mode 0500 leaves reading and searching but takes away writing. It is set back to 0700 at the
  // end, because entries below cannot be removed without write permission.
  ASSERT_EQ(::chmod(dir.File("a").c_str(), 0500), 0);
  if (::geteuid() != 0) {  // root may write anywhere
    EXPECT_FALSE(os::IsWritableDirectory(dir.File("a")));
  }
  ::chmod(dir.File("a").c_str(), 0700);
}

TEST(ExpandPath, ResolvesDotsByTheTextAlone) {
  TempDir dir;
  InDirectory in(dir.path());
  struct Case {
    std::string path;
    std::string expanded;
  };
  // None of these paths is created: a ".." removes the component before it, stops at the root, and
  // a trailing slash survives.
  const Case cases[] = {
      {"PLAN.TER", dir.File("PLAN.TER")},
      {"./a/../b/./c", dir.File("b/c")},
      {"/x/y/../z", "/x/z"},
      {"/../..", "/"},
      {"/a//b/", "/a/b/"},
  };
  for (const Case& c : cases) EXPECT_EQ(os::ExpandPath(c.path), c.expanded) << c.path;
}

TEST(RunProgram, ReportsExitCodesAndStartFailures) {
  TempDir dir;
  const os::ChildResult ran = os::RunProgram("/bin/sh", {"-c", "exit 3"});
  EXPECT_EQ(ran.status, os::kOk);
  EXPECT_EQ(ran.exit_code, 3);
  EXPECT_EQ(os::RunProgram("sh", {"-c", "exit 0"}).exit_code, 0);  // found along PATH
  // A program that cannot be started is reported in status, apart from any exit code.
  EXPECT_EQ(os::RunProgram(dir.File("missing"), {}).status, os::kFileNotFound);
  const std::string not_executable = dir.Write("script", "#!/bin/sh\n");
  ::chmod(not_executable.c_str(), 0644);
  EXPECT_EQ(os::RunProgram(not_executable, {}).status, os::kAccessDenied);

  const std::vector<std::string> environment = {"GREETING=hallo"};
  const std::string out = dir.File("out");
  EXPECT_EQ(os::RunProgram("/bin/sh", {"-c", "echo \"$GREETING\" > " + out}, &environment).exit_code, 0);
  EXPECT_EQ(dir.Read("out"), "hallo\n");
  EXPECT_EQ(os::RunProgram("/bin/sh", {"-c", "kill -9 $$"}).exit_code, 128 + 9);
}

TEST(RunProgram, TheChildBlocksNoSignalThatThisProcessBlocks) {
  sigset_t term, before;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &term, &before);
  // A blocked signal mask is inherited through fork and exec. If the child kept it, SIGTERM would
  // stay pending and the shell would reach "exit 0"; unblocked, it dies and gives 128 + 15 = 143.
  const int exit_code = os::RunProgram("/bin/sh", {"-c", "kill -TERM $$; exit 0"}).exit_code;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  EXPECT_EQ(exit_code, 128 + SIGTERM);
}

TEST(Today, IsTheLocalDate) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  const os::CivilDate today = os::Today();
  EXPECT_EQ(today.year, local.tm_year + 1900);
  EXPECT_EQ(today.month, local.tm_mon + 1);
  EXPECT_EQ(today.day, local.tm_mday);
  EXPECT_GE(os::SystemMajorVersion(), 3);
}
