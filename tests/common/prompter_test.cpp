/*
 * Checks the texts of file errors, the retry question and the routing of messages to the current
 * prompter. A ScriptedPrompter makes itself current while it lives, so a test that declares one
 * gets its answers and records from that object; the test without one reaches the prompter that
 * writes to standard error.
 */
#include "common/prompter.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "tests/support/scripted_prompter.h"

// A code without a text of its own is shown as its number, 0 included.
TEST(FileErrorText, TextsByStatusCode) {
  struct Case {
    int status;
    const char* text;
  };
  const Case cases[] = {
      {2, "Datei nicht gefunden"},
      {4, "Zuviele Dateien geöffnet"},
      {17, "Kann nur auf dem gleichen Laufwerk umbenennen"},
      {150, "Diskette ist schreibgeschützt"},
      {154, "Prüfsummenfehler (Datenfehler)"},
      {155, "Diskettenfehler"},
      {161, "Diskettenfehler"},
      {162, "Hardwarefehler"},
      {1003, "1003 (Unbekannter Fehler)"},
      {0, "0 (Unbekannter Fehler)"},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437::ToUtf8(FileErrorText(c.status)), c.text) << c.status;
}

TEST(FileErrorDialog, AsksWithTheNameAndMapsTheAnswer) {
  struct Case {
    int answer;
    int result;
  };
  // Of the three answers just Yes repeats the operation; Cancel counts as No.
  const Case cases[] = {{kCmYes, kRetry}, {kCmNo, kGiveUp}, {kCmCancel, kGiveUp}};
  for (const Case& c : cases) {
    ScriptedPrompter prompter;
    prompter.Answer(c.answer);
    EXPECT_EQ(FileErrorDialog(2, "PLAN.TER"), c.result);
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.LastUtf8(), "Datei PLAN.TER: Datei nicht gefunden! - \r\x03Wiederholen?");
    EXPECT_EQ(prompter.shown()[0].flags, 2817);
  }
}

// The cut applies to the name alone: 21 of the 100 characters go, and the words around it stay
// whole.
TEST(FileErrorDialog, CutsTheNameTo79Characters) {
  const std::string name(100, 'x');
  EXPECT_EQ(FileErrorMessage(3, name), "Datei " + std::string(79, 'x') + ": Pfad nicht gefunden! - \r\x03Wiederholen?");
}

TEST(Prompter, OutOfMemoryIsAnErrorBoxWithOk) {
  ScriptedPrompter prompter;
  CurrentPrompter().OutOfMemory();
  EXPECT_EQ(prompter.OutOfMemoryReports(), 1);
  EXPECT_EQ(prompter.LastUtf8(), "\003Der Arbeitsspeicher reicht für die gewünschte Aktion nicht aus!");
  EXPECT_EQ(prompter.shown()[0].flags, 1025);
}

// For the plain output \r becomes a blank, the centring byte \x03 is dropped and 0x84 is written
// as a UTF-8 ä.
TEST(Prompter, WithoutAScreenMessagesGoToStandardErrorAndNobodySaysYes) {
  testing::internal::CaptureStderr();
  const int answer = CurrentPrompter().MessageBox("Zeile 1\r\x03Zeile \x84", kMfConfirmation | kMfYesNoCancel);
  const int retry = CurrentPrompter().FileError(5, "X");
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, kCmCancel);
  EXPECT_EQ(retry, kGiveUp);
  // Nobody there can answer: the file error says what failed and asks nothing.
  EXPECT_EQ(written, "Zeile 1 Zeile ä\nDatei X: Dateizugriff verweigert!\n");
}

TEST(Prompter, ScopedPrompterRestoresThePreviousOne) {
  // The blocks below end the lifetimes in reverse order, inner before outer, and the prompter is
  // compared by address after each end.
  Prompter* before = &CurrentPrompter();
  {
    ScriptedPrompter outer;
    {
      ScriptedPrompter inner;
      EXPECT_EQ(&CurrentPrompter(), &inner);
    }
    EXPECT_EQ(&CurrentPrompter(), &outer);
  }
  EXPECT_EQ(&CurrentPrompter(), before);
}
