#include "planner/recurrence/ui/recurrence_dialogs.h"

#include <gtest/gtest.h>

#include "planner/recurrence/recurrence_description.h"
#include "planner/recurrence/recurrence_inputs.h"
#include "tests/planner/recurrence/ui/recurrence_screen_fixture.h"

namespace {

class RecurrenceDialogsTest : public RecurrenceScreenTest {
 protected:
  // Runs the dialog `dialog` on `rule`; true when it wrote or cleared the rule.
  bool Edit(RecurrenceDialog dialog, RecurrenceRule* rule) {
    RecurrenceBytes bytes = rule->Bytes();
    const bool changed = EditRecurrenceRule(program_, calendar_, static_cast<int>(dialog), &bytes);
    *rule = RecurrenceRule(bytes);
    return changed;
  }
  // Types `text` into the input of the label with the hot key `letter`, replacing what it held.
  void Fill(char letter, const std::string& text) {
    screen_.PressCode(tui::kKeyTab);
    screen_.PressCode(tui::AltLetter(letter));
    screen_.Type(text);
  }
  // Where a centred dialog of `size` stands on the 80 × 25 screen.
  static tui::Point Origin(tui::Point size) { return {(80 - size.x) / 2, 1 + (23 - size.y) / 2}; }
};

struct PictureCase {
  RecurrenceDialog dialog;
  tui::Point size;
  const char* picture;  // the dialog opened on an empty rule
};

class DialogPictures : public RecurrenceDialogsTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(DialogPictures, EachDialogShowsItsControlsAndTheSharedOnes) {
  const PictureCase& c = GetParam();
  RecurrenceRule rule;
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEsc);
  EXPECT_FALSE(Edit(c.dialog, &rule));
  EXPECT_TRUE(ShowsPicture(screen_, Origin(c.size), c.picture));
  EXPECT_EQ(rule, RecurrenceRule());
}

INSTANTIATE_TEST_SUITE_P(
    AllEight, DialogPictures,
    ::testing::Values(
        PictureCase{RecurrenceDialog::kDaily, {40, 13}, R"(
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
)"}));

}  // namespace
