/*
 * Checks the repeating of failed file operations and the copies and backups that ask the same
 * question when they fail. The copies work on real files in a temporary directory. A
 * ScriptedPrompter plays the user from its construction on: queued answers are used up in turn,
 * and with none left the question is declined, which makes the operation return false.
 */
#include "planner/files/file_helpers.h"

#include <gtest/gtest.h>

#include "common/prompter.h"
#include "platform/os/file.h"
#include "platform/os/system.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

TEST(RetryFileOperation, RepeatsWhileTheUserSaysYes) {
  ScriptedPrompter prompter;
  prompter.Answer(kCmYes);
  prompter.Answer(kCmYes);
  int attempts = 0;
  // Attempts 1 and 2 fail and use up one Yes each; attempt 3 succeeds without a question, so two
  // were shown.
  EXPECT_TRUE(RetryFileOperation("PLAN.TER", [&] { return ++attempts < 3 ? os::kReadError : os::kOk; }));
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(prompter.shown().size(), 2u);

  prompter.Answer(kCmCancel);  // Esc gives up, like "Nein"
  attempts = 0;
  // The comma expression counts the attempt and then returns 1003, a status without a text of its
  // own.
  EXPECT_FALSE(RetryFileOperation("PLAN.TER", [&] { return ++attempts, 1003; }));
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(prompter.LastUtf8(), "Datei PLAN.TER: 1003 (Unbekannter Fehler)! - \r\x03Wiederholen?");
}

TEST(CopyFile, CopiesEveryByteAndAsksOnFailure) {
  TempDir dir;
  std::string bytes;
  // Steps of 7 wrap around in a byte and reach all 256 values, zero bytes and line ends included.
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>(i * 7));
  dir.Write("source", bytes);
  EXPECT_TRUE(CopyFile(dir.File("source"), dir.File("copy")));
  EXPECT_EQ(dir.Read("copy"), bytes);

  ScriptedPrompter prompter;
  EXPECT_FALSE(CopyFile(dir.File("missing"), dir.File("copy2")));
  // A missing source must not leave an empty copy behind.
  EXPECT_FALSE(os::FileExists(dir.File("copy2")));
  EXPECT_EQ(prompter.LastUtf8(), "Datei " + dir.File("missing") + ": Datei nicht gefunden! - \r\x03Wiederholen?");
  EXPECT_FALSE(CopyFile(dir.File("source"), dir.File("none/copy")));
  EXPECT_EQ(prompter.shown().size(), 2u);
}

TEST(BackupName, ReplacesTheExtension) {
  struct Case {
    const char* path;
    const char* backup;
  };
  // Only a dot in the last part of the path starts an extension: the one in /d.x does not count,
  // so G_KAL gets the ending appended.
  const Case cases[] = {{"/d/PLAN.TER", "/d/PLAN.TE~"}, {"/d.x/G_KAL", "/d.x/G_KAL.TE~"}, {"A.B.GK3", "A.B.TE~"}};
  for (const Case& c : cases) EXPECT_EQ(BackupName(c.path, ".TE~"), c.backup) << c.path;
}

TEST(MakeBackupCopy, OverwritesAnOlderBackup) {
  TempDir dir;
  dir.Write("PLAN.ABT", "now");
  dir.Write("PLAN.AB~", "before");
  EXPECT_TRUE(MakeBackupCopy(dir.File("PLAN.ABT"), ".AB~"));
  EXPECT_EQ(dir.Read("PLAN.AB~"), "now");
  EXPECT_EQ(dir.Read("PLAN.ABT"), "now");
}

// On a full disk the copy fails, and the older backup stays whole.
TEST(MakeBackupCopy, AFailedCopyKeepsTheOlderBackup) {
  TempDir dir;
  dir.Write("PLAN.TER", std::string(5000, 'n'));
  dir.Write("PLAN.TE~", "before");
  ScriptedPrompter prompter;  // "Wiederholen?" answered with "Nein"
  {
    // 1000 bytes are too few for the 5000 to copy. The block lifts the limit before the files are
    // examined.
    FileSizeLimit limit(1000);
    EXPECT_FALSE(MakeBackupCopy(dir.File("PLAN.TER"), ".TE~"));
  }
  EXPECT_EQ(dir.Read("PLAN.TE~"), "before");
  EXPECT_FALSE(os::FileExists(dir.File("PLAN.TE~.new~")));
}
