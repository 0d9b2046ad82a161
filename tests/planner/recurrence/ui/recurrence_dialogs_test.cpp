/*
 * Drives the eight rule dialogs with queued keys and checks the picture shown, the messages and
 * the rule that comes back. A test builds a rule, queues input that ends in OK, Clear or Esc, and
 * calls Edit, which hands the rule's bytes to EditRecurrenceRule and reads them back. Input must
 * be queued before Edit, since the dialog takes its keys from there until it closes. Freeze,
 * called just before the closing key is queued, keeps the picture of the open dialog for the
 * comparison afterwards.
 */
#include "planner/recurrence/ui/recurrence_dialogs.h"

#include <gtest/gtest.h>

#include "planner/recurrence/recurrence_description.h"
#include "planner/recurrence/recurrence_inputs.h"
#include "tests/planner/recurrence/ui/recurrence_screen_fixture.h"
#include "tests/support/case_name.h"

namespace {

class RecurrenceDialogsTest : public RecurrenceScreenTest {
 protected:
  // Runs the dialog `dialog` on `rule`; true when it wrote or cleared the rule.
  bool Edit(RecurrenceDialog dialog, RecurrenceRule* rule) {
    // EditRecurrenceRule works on the stored bytes, not on the class. They are converted back even
    // when it returns false, so a test that cancels would notice bytes changed by mistake.
    RecurrenceBytes bytes = rule->Bytes();
    // The enum's value doubles as the choice number: the weekly dialog is 5, which matches five
    // steps down in the appointment dialog's kind chooser.
    const bool changed = EditRecurrenceRule(program_, calendar_, static_cast<int>(dialog), &bytes);
    *rule = RecurrenceRule(bytes);
    return changed;
  }
  // Types `text` into the input of the label with the hot key `letter`, replacing what it held.
  void Fill(char letter, const std::string& text) {
    // Tab first moves the focus on, so the hot key enters the input afresh even if it was there
    // already, and the typed text replaces the old instead of joining it.
    screen_.PressCode(tui::kKeyTab);
    screen_.PressCode(tui::AltLetter(letter));
    screen_.Type(text);
  }
  // Where a centred dialog of `size` stands on the 80 × 25 screen.
  static tui::Point Origin(tui::Point size) { return {(80 - size.x) / 2, 1 + (23 - size.y) / 2}; }
};

// A dialog with its expected look. The size has to agree with the picture, because Origin works
// out from it where the comparison begins.
struct PictureCase {
  RecurrenceDialog dialog;
  tui::Point size;
  const char* picture;  // the dialog opened on an empty rule
};

class DialogPictures : public RecurrenceDialogsTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(DialogPictures, EachDialogShowsItsControlsAndTheSharedOnes) {
  const PictureCase& c = GetParam();
  // An empty rule has a count of 0, which is why the pictures show Unbegrenzt ticked and the
  // number blank.
  RecurrenceRule rule;
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEsc);
  EXPECT_FALSE(Edit(c.dialog, &rule));
  // Origin divides in whole numbers: {40, 13} stands at column 20, row 1 + 10 / 2 = 6, and {60,
  // 10} at column 10, row 1 + 13 / 2 = 7.
  EXPECT_TRUE(ShowsPicture(screen_, Origin(c.size), c.picture));
  EXPECT_EQ(rule, RecurrenceRule());
}

// The last argument names the cases. gtest accepts just letters, digits and underscores there,
// while a name such as "monthly date" holds a space, so it goes through CaseName. The yearly
// picture depends on the fixture's date: with no date in the rule, it opens on January 2026.
INSTANTIATE_TEST_SUITE_P(AllEight, DialogPictures,
                         ::testing::Values(PictureCase{RecurrenceDialog::kDaily, {40, 13}, R"(
╔═[■]══════════ Täglich ═══════════════╗
║                                      ║
║  Alle                (•) Tage        ║
║                      ( ) Werktage    ║
║                                      ║
║  Wenn Feiertag:                      ║
║  (•) Anzeigen         Anzahl:        ║
║  ( ) Werktag davor    [X] Unbegrenzt ║
║  ( ) Werktag danach                  ║
║  ( ) Überspringen                    ║
║      Ok    ▄   Clear  ▄  Zurück  ▄   ║
║    ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀   ║
╚══════════════════════════════════════╝
)"},
                                           PictureCase{RecurrenceDialog::kMonthlyDate, {48, 13}, R"(
╔═[■]═════════ Monatlich - Datum ══════════════╗
║                                              ║
║  Alle      Monate   am     .    (•) Tag      ║
║                                 ( ) Werktag  ║
║                                              ║
║  Wenn Feiertag:                              ║
║  (•) Anzeigen         Anzahl:                ║
║  ( ) Werktag davor    [X] Unbegrenzt         ║
║  ( ) Werktag danach                          ║
║  ( ) Überspringen                            ║
║          Ok    ▄   Clear  ▄  Zurück  ▄       ║
║        ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀       ║
╚══════════════════════════════════════════════╝
)"},
                                           PictureCase{RecurrenceDialog::kMonthlyWeekday, {60, 10}, R"(
╔═[■]═════════════ Monatlich - Wochentag ══════════════════╗
║  Wenn Feiertag:                            Wochentag:    ║
║  (•) Anzeigen         Alle      Monate     Montag     ▲  ║
║  ( ) Werktag davor                         Dienstag   ■  ║
║  ( ) Werktag danach   am    .              Mittwoch   ▒  ║
║  ( ) Überspringen                          Donnerstag ▒  ║
║  Anzahl:        [X] Unbegrenzt             Freitag    ▼  ║
║                Ok    ▄   Clear  ▄  Zurück  ▄             ║
║              ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀             ║
╚══════════════════════════════════════════════════════════╝
)"},
                                           PictureCase{RecurrenceDialog::kMonthlyWeek, {60, 10}, R"(
╔═[■]═══════════════ Monatlich - Woche ════════════════════╗
║  Wenn Feiertag:                            am            ║
║  (•) Anzeigen         Alle      Monate,    Montag     ▲  ║
║  ( ) Werktag davor                         Dienstag   ■  ║
║  ( ) Werktag danach   Woche                Mittwoch   ▒  ║
║  ( ) Überspringen                          Donnerstag ▒  ║
║  Anzahl:        [X] Unbegrenzt             Freitag    ▼  ║
║                Ok    ▄   Clear  ▄  Zurück  ▄             ║
║              ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀             ║
╚══════════════════════════════════════════════════════════╝
)"},
                                           PictureCase{RecurrenceDialog::kYearly, {59, 19}, R"(
╔═[■]═══════════════════ Jährlich ════════════════════════╗
║  Datum:                                                 ║
║      Januar  2026        Alle     Jahre                 ║
║  Mo Di Mi Do Fr Sa So                                   ║
║            1  2  3  4    Wenn Feiertag:                 ║
║ ──────────────────────   (•) Anzeigen                   ║
║   5  6  7  8  9 10 11    ( ) Werktag davor              ║
║ ──────────────────────   ( ) Werktag danach             ║
║  12 13 14 15 16 17 18    ( ) Überspringen               ║
║ ──────────────────────                                  ║
║  19 20 21 22 23 24 25    Anzahl:        [X] Unbegrenzt  ║
║ ──────────────────────                                  ║
║  26 27 28 29 30 31                                      ║
║ ──────────────────────                                  ║
║                                                         ║
║ ──────────────────────    Ok    ▄   Clear  ▄  Zurück  ▄ ║
║ - Jh Jz J MM J Jz Jh +  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀ ║
║                                                         ║
╚═════════════════════════════════════════════════════════╝
)"},
                                           PictureCase{RecurrenceDialog::kWeekly, {59, 10}, R"(
╔═[■]══════════════════ Wöchentlich ══════════════════════╗
║  Wenn Feiertag:                           am            ║
║  (•) Anzeigen         Alle      Wochen    Montag     ▲  ║
║  ( ) Werktag davor                        Dienstag   ■  ║
║  ( ) Werktag danach                       Mittwoch   ▒  ║
║  ( ) Überspringen                         Donnerstag ▒  ║
║  Anzahl:        [X] Unbegrenzt            Freitag    ▼  ║
║               Ok    ▄   Clear  ▄  Zurück  ▄             ║
║             ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀             ║
╚═════════════════════════════════════════════════════════╝
)"},
                                           PictureCase{RecurrenceDialog::kDateAndWeekday, {50, 13}, R"(
╔═[■]══════════ Datum + Wochentag ═══════════════╗
║                                                ║
║  Wenn    .  auf Montag      ▲ fällt            ║
║                 Dienstag    ■                  ║
║                 Mittwoch    ▼                  ║
║  Wenn Feiertag:                                ║
║  (•) Anzeigen         Anzahl:                  ║
║  ( ) Werktag davor    [X] Unbegrenzt           ║
║  ( ) Werktag danach                            ║
║  ( ) Überspringen                              ║
║           Ok    ▄   Clear  ▄  Zurück  ▄        ║
║         ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀        ║
╚════════════════════════════════════════════════╝
)"},
                                           PictureCase{RecurrenceDialog::kHoliday, {50, 13}, R"(
╔═[■]═══════════════ Feiertag ═══════════════════╗
║                      Feiertag:                 ║
║  Tage nach  0        Neujahr                 ▲ ║
║                      Karfreitag              ■ ║
║                      Ostersonntag            ▼ ║
║  Wenn Feiertag:                                ║
║  (•) Anzeigen         Anzahl:                  ║
║  ( ) Werktag davor    [X] Unbegrenzt           ║
║  ( ) Werktag danach                            ║
║                                                ║
║           Ok    ▄   Clear  ▄  Zurück  ▄        ║
║         ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀        ║
╚════════════════════════════════════════════════╝
)"}),
                         [](const auto& info) { return CaseName(RecurrenceDialogName(info.param.dialog)); });

TEST_F(RecurrenceDialogsTest, MonthlyDateOnAWorkingDayRuleShowsWerktagAndOkKeepsIt) {
  // The dialog serves two kinds, and the Tag and Werktag buttons tell them apart. Here 2 is the
  // interval in months and 5 the day; with the handling and the count of 3 there is a non-default
  // value in each group of controls.
  const RecurrenceRule before = MakeRule(kMonthlyWorkingDay, 2, 5, 0, kWorkingDayAfter, 3);
  RecurrenceRule rule = before;
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEnter);
  EXPECT_TRUE(Edit(RecurrenceDialog::kMonthlyDate, &rule));
  EXPECT_TRUE(ShowsPicture(screen_, Origin({48, 13}), R"(
╔═[■]═════════ Monatlich - Datum ══════════════╗
║                                              ║
║  Alle 2    Monate   am 5   .    ( ) Tag      ║
║                                 (•) Werktag  ║
║                                              ║
║  Wenn Feiertag:                              ║
║  ( ) Anzeigen         Anzahl:  3             ║
║  ( ) Werktag davor    [ ] Unbegrenzt         ║
║  (•) Werktag danach                          ║
║  ( ) Überspringen                            ║
║          Ok    ▄   Clear  ▄  Zurück  ▄       ║
║        ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀       ║
╚══════════════════════════════════════════════╝
)"));
  // OK without a change has to give back an equal rule, so loading and storing must mirror each
  // other for these fields.
  EXPECT_EQ(rule, before);
}

TEST_F(RecurrenceDialogsTest, CountZeroOpensUnlimitedAndOkStoresMinusOne) {
  // A count of 0 and one of -1 both open as Unbegrenzt, but OK writes -1, so a plain Enter does
  // change this rule.
  RecurrenceRule rule = MakeRule(kDaily, 4, 0, 0, kKeep, 0);
  screen_.PressCode(tui::kKeyEnter);
  EXPECT_TRUE(Edit(RecurrenceDialog::kDaily, &rule));
  EXPECT_EQ(rule.Count(), kUnlimitedCount);
  EXPECT_EQ(rule.Parameter1(), 4);
  // Unticked, the typed count is taken.
  Fill('Z', "12");
  // The count is typed while the box is still ticked and is kept when the tick goes, so the order
  // of the two steps does not matter; InvalidInputKeepsTheDialogOpenUntilItIsMended unticks first.
  screen_.PressCode(tui::AltLetter('U'));  // untick
  screen_.PressCode(tui::AltLetter('K'));
  EXPECT_TRUE(Edit(RecurrenceDialog::kDaily, &rule));
  EXPECT_EQ(rule.Count(), 12);
}

TEST_F(RecurrenceDialogsTest, ClearInEveryDialogLeavesNoRecurrenceAndZuruckLeavesTheRule) {
  for (int choice = 0; choice < kRecurrenceDialogCount; ++choice) {
    // Built anew for each dialog, because the second run of the round clears it. A weekly rule
    // that skips holidays is opened in dialogs of other kinds too, and Esc must leave even that
    // untouched.
    RecurrenceRule rule = MakeRule(kWeekly, 2, 4, 0, kSkip, 7);
    screen_.PressCode(tui::kKeyEsc);
    EXPECT_FALSE(Edit(static_cast<RecurrenceDialog>(choice), &rule));
    EXPECT_EQ(rule, MakeRule(kWeekly, 2, 4, 0, kSkip, 7));
    screen_.PressCode(tui::AltLetter('C'));
    // Clear counts as a change, hence true, and it resets the whole rule rather than just the
    // count.
    EXPECT_TRUE(Edit(static_cast<RecurrenceDialog>(choice), &rule));
    EXPECT_EQ(rule, RecurrenceRule()) << choice;
    EXPECT_EQ(RecurrenceDescription(rule, calendar_), "Keine Wiedervorlage");
  }
  EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(RecurrenceDialogsTest, YearlyToDailyKeepsTheOldParameterBytes) {
  RecurrenceRule rule = MakeRule(kYearly, 24, 12, 2, kKeep, 5);
  screen_.Type("3");
  screen_.PressCode(tui::AltLetter('W'));  // Werktage
  screen_.PressCode(tui::AltLetter('K'));
  EXPECT_TRUE(Edit(RecurrenceDialog::kDaily, &rule));
  // The daily dialog writes just the first parameter: 24 becomes 3, while 12 and 2 from the yearly
  // rule stay behind. Handling and count are loaded and stored again unchanged. Zeroing the unused
  // parameters would break this comparison.
  RecurrenceRule expected = MakeRule(kDailyWorkingDays, 3, 12, 2, kKeep, 5);
  EXPECT_EQ(rule, expected);
}

TEST_F(RecurrenceDialogsTest, HolidayHasNoSkipAndOpensARuleThatSkipsWithAnzeigen) {
  RecurrenceRule rule = MakeRule(kHolidayRelative, 0, 0, 0, kSkip, 2);
  // Index 2 counts from 0 in the order of SmallHolidayCalendar: Neujahr, Karfreitag, Ostersonntag.
  rule.SetHolidayRelative(calendar_->GetHolidayRule(2), -2);  // two days before Ostersonntag
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEnter);
  EXPECT_TRUE(Edit(RecurrenceDialog::kHoliday, &rule));
  EXPECT_TRUE(ShowsPicture(screen_, Origin({50, 13}), R"(
╔═[■]═══════════════ Feiertag ═══════════════════╗
║                      Feiertag:                 ║
║  Tage nach  -2       Neujahr                 ▲ ║
║                      Karfreitag              ■ ║
║                      Ostersonntag            ▼ ║
║  Wenn Feiertag:                                ║
║  (•) Anzeigen         Anzahl:  2               ║
║  ( ) Werktag davor    [ ] Unbegrenzt           ║
║  ( ) Werktag danach                            ║
║                                                ║
║           Ok    ▄   Clear  ▄  Zurück  ▄        ║
║         ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀        ║
╚════════════════════════════════════════════════╝
)"));
  // Skip is not on offer here, so the dialog falls back to Anzeigen and OK overwrites kSkip with
  // kKeep although the user chose nothing.
  EXPECT_EQ(rule.Handling(), kKeep);
  EXPECT_EQ(rule.HolidayDistance(), -2);
  // Two days before Ostersonntag is Karfreitag, yet the rule must still name Ostersonntag, index
  // 2, with its distance, and not turn into Karfreitag, index 1, with distance 0.
  EXPECT_EQ(IdentifiedHoliday(*calendar_, rule), 2);
}

TEST_F(RecurrenceDialogsTest, InvalidInputKeepsTheDialogOpenUntilItIsMended) {
  RecurrenceRule rule;
  // An empty rule opens with Unbegrenzt ticked, so the first OK fails on the interval alone. The
  // count matters once the tick is gone, and a typed -1 is then refused even though the stored
  // form of unlimited is -1.
  screen_.Type("0");
  screen_.PressCode(tui::AltLetter('K'));  // refused: the interval
  Fill('A', "2");
  screen_.PressCode(tui::AltLetter('U'));  // untick: the count is typed
  Fill('Z', "-1");
  screen_.PressCode(tui::AltLetter('K'));  // refused: the count
  Fill('Z', "4");
  screen_.PressCode(tui::AltLetter('M'));  // the weekday list: Friday
  for (int i = 0; i < 4; ++i) screen_.PressCode(tui::kKeyDown);
  screen_.PressCode(tui::kKeyEnter);
  EXPECT_TRUE(Edit(RecurrenceDialog::kWeekly, &rule));
  EXPECT_EQ(prompter_.ShownUtf8(), (std::vector<std::string>{"Abstand: ungültige Eingabe (1 - 999)",
                                                             "Anzahl Wiedervorlagen: ungültige Eingabe (0 - 999)"}));
  EXPECT_EQ(rule, MakeRule(kWeekly, 2, 4, 0, kKeep, 4));
}

TEST_F(RecurrenceDialogsTest, YearlyTakesTheDatePickedInItsMonthView) {
  RecurrenceRule rule = MakeRule(kYearly, 24, 12, 1, kKeep, 1);
  // The month view opens on the rule's day in the calendar's year, 24 December 2026, so one step
  // right is the 25th.
  screen_.PressCode(tui::kKeyRight);  // 25 December 2026
  Fill('A', "2");
  screen_.PressCode(tui::AltLetter('K'));
  EXPECT_TRUE(Edit(RecurrenceDialog::kYearly, &rule));
  // The rule takes day and month from the view, 25 and 12, and holds no year; 2 is the interval.
  EXPECT_EQ(rule, MakeRule(kYearly, 25, 12, 2, kKeep, 1));
  EXPECT_EQ(calendar_->CurrentDate(), Jd(25, 12, 2026)) << "the month view moves the calendar, as the date prompt does";
}

}  // namespace
