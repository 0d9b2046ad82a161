/*
 * Drives the appointment dialog and the dialogs it opens by a script of keys and checks what was
 * stored, what the user was told and how the screen looked. The keys are queued first and read
 * only when the command or EditAppointment runs, so the whole script, with the answers to later
 * dialogs, must stand before that call. Freeze belongs to the script too: it keeps the picture as
 * it is before the next queued key, which is why it comes just ahead of the key that closes or
 * changes a dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/text.h"
#include "tests/planner/appointments/ui/appointment_screen_fixture.h"
#include "tests/support/case_name.h"

namespace {

using Appointments = AppointmentScreenTest;

TEST_F(Appointments, F2EditsANewAppointmentOfTheFirstAreaAndStoresIt) {
  screen_.Type("Besprechung");
  Fill('Z', "9.00");
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEnter);
  NewAppointmentCommand(*screens_);
  EXPECT_TRUE(ShowsPicture(screen_, {10, 4}, R"(
╔═[■]═════════════════ Termin ändern ══════════════════════╗
║                                                          ║
║  Text: Besprechung                                       ║
║                                                          ║
║  Datum:  ▄  5. 1. 2026  Zeit: 9.00  h  Dauer: 60    min  ║
║  ▀▀▀▀▀▀▀▀▀                                               ║
║          Bereich         ▄            Abteilung        ▄ ║
║  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ║
║ (Raum A)                      (Labor)                    ║
║                                                          ║
║  Wiedervorlage:  ▄ Keine Wiedervorlage                   ║
║  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀                                       ║
║                                                          ║
║                  Ok     ▄        Abbrechen  ▄            ║
║              ▀▀▀▀▀▀▀▀▀▀▀▀        ▀▀▀▀▀▀▀▀▀▀▀▀            ║
╚══════════════════════════════════════════════════════════╝
)"));
  // An entry of Stored() reads: days after the Monday (5. 1. 2026), start/duration in minutes,
  // area:department, text. The 60 minutes and the 1:7 were never typed; they come with the first
  // area.
  EXPECT_EQ(Stored(), std::vector<std::string>{"+0 09:00/60 1:7 Besprechung"});
  EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(Appointments, TheButtonsChooseDateAreaAndDepartment) {
  // Number 3 and 45 minutes come back in the stored entry as 45 and 3. The name is longer than its
  // field, which shows the first 24 characters, "Raum C mit einem sehr la".
  AddArea("Raum C mit einem sehr langen Namen", 3, 45, 'C');
  auto department = std::make_unique<Department>();
  department->name = "Verwaltung";
  department->number = 2;
  departments_.Insert(std::move(department));
  Fill('Z', "10:00");
  // The date: the day after in the month view.
  screen_.PressCode(tui::AltLetter('D'));
  screen_.PressCode(tui::kKeyRight);
  screen_.PressCode(tui::kKeyEnter);
  // The area: Raum C, with its department and its normal duration.
  screen_.PressCode(tui::AltLetter('B'));
  // The list opens on Raum A, so two steps down pass Raum B and reach Raum C.
  screen_.PressCode(tui::kKeyDown);
  screen_.PressCode(tui::kKeyDown);
  screen_.PressCode(tui::kKeyEnter);
  // The department: Verwaltung; the area stays.
  screen_.PressCode(tui::AltLetter('A'));
  screen_.PressCode(tui::kKeyDown);
  screen_.PressCode(tui::kKeyEnter);
  screen_.Freeze();
  screen_.PressCode(tui::AltLetter('K'));
  NewAppointmentCommand(*screens_);
  EXPECT_TRUE(ShowsPicture(screen_, {10, 4}, R"(
╔═[■]═════════════════ Termin ändern ══════════════════════╗
║                                                          ║
║  Text:                                                   ║
║                                                          ║
║  Datum:  ▄  6. 1. 2026  Zeit: 10:00 h  Dauer: 45    min  ║
║  ▀▀▀▀▀▀▀▀▀                                               ║
║          Bereich         ▄            Abteilung        ▄ ║
║  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ ║
║ Raum C mit einem sehr la      Verwaltung                 ║
║                                                          ║
║  Wiedervorlage:  ▄ Keine Wiedervorlage                   ║
║  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀                                       ║
║                                                          ║
║                  Ok     ▄        Abbrechen  ▄            ║
║              ▀▀▀▀▀▀▀▀▀▀▀▀        ▀▀▀▀▀▀▀▀▀▀▀▀            ║
╚══════════════════════════════════════════════════════════╝
)"));
  EXPECT_EQ(Stored(), std::vector<std::string>{"+1 10:00/45 3:2 "});
}

TEST_F(Appointments, BadInputIsReportedAndTheDialogKeepsWhatWasTyped) {
  screen_.Type("Text bleibt");
  Fill('Z', "8:31");
  // A refused Enter leaves the dialog open, so the next Fill corrects the same dialog. The text is
  // typed only once and must still be there at the store.
  screen_.PressCode(tui::kKeyEnter);  // refused: the time
  Fill('Z', "8:00");
  // 965 fits the steps of 5 minutes but is above the limit of 960, so it is the range that refuses
  // it; 8:31 above is off the steps.
  Fill('U', "965");
  screen_.PressCode(tui::kKeyEnter);  // refused: the duration
  Fill('U', "600");
  screen_.PressCode(tui::kKeyEnter);
  NewAppointmentCommand(*screens_);
  EXPECT_EQ(prompter_.ShownUtf8(), (std::vector<std::string>{"\x03Ungültige Zeitangabe (5-Minuten-Raster)!",
                                                             "Dauer: ungültige Angabe (1..960 in 5-min-Schritten)"}));
  EXPECT_EQ(Stored(), std::vector<std::string>{"+0 08:00/600 1:7 Text bleibt"});
}

TEST_F(Appointments, AnAppointmentWithoutTimeIsNeitherCheckedForDurationNorForConflicts) {
  // Takes 08:00 to 18:00 in the area that the new appointment gets as well. With a time, its 965
  // minutes would be refused as too long; without one they are stored as they are, and the place
  // before the slash stays empty.
  Hold(480, 600);
  Fill('U', "965");
  screen_.PressCode(tui::kKeyEnter);
  NewAppointmentCommand(*screens_);
  EXPECT_TRUE(prompter_.shown().empty());
  EXPECT_EQ(Stored(), (std::vector<std::string>{"+0 08:00/600 1:7 Gehalten", "+0 /965 1:7 "}));
}

TEST_F(Appointments, ACancelledDialogStoresNothing) {
  screen_.Type("weg");
  Fill('Z', "9:00");
  // Text and time are valid and Enter would store them, so an empty set can only come from the
  // Esc.
  screen_.PressCode(tui::kKeyEsc);
  NewAppointmentCommand(*screens_);
  EXPECT_TRUE(Stored().empty());
}

TEST_F(Appointments, WithoutAnAreaF2AndF8SayWhereAreasAreMade) {
  areas_.FreeAll();
  // No key is queued: both commands must end with their message alone, before any dialog needs
  // input.
  NewAppointmentCommand(*screens_);
  FreeAppointmentCommand(*screens_);
  EXPECT_EQ(prompter_.shown().size(), 2u);
  EXPECT_NE(prompter_.LastUtf8().find("Noch kein Bereich angelegt!"), std::string::npos);
  EXPECT_TRUE(Stored().empty());
}

// Raum A holds 09:00-10:00 on the Monday; a new appointment is typed and the conflict dialog, if
// it comes, answered.
struct ConflictCase {
  const char* what;
  const char* time;
  const char* duration;
  bool second_area;      // Raum B instead of Raum A
  std::uint16_t answer;  // key in the conflict dialog, 0 when none is expected
  const char* reason;    // its second line
  const char* stored;    // the new appointment as stored, nullptr when refused
};

class ConflictCases : public AppointmentScreenTest, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(ConflictCases, TheConflictDialogDecidesWhatIsStored) {
  const ConflictCase& c = GetParam();
  Hold(540, 60);
  screen_.Type("Neu");
  if (c.second_area) {
    screen_.PressCode(tui::AltLetter('B'));
    screen_.PressCode(tui::kKeyDown);
    screen_.PressCode(tui::kKeyEnter);
  }
  // Time and duration follow the choice of the area because choosing one also sets the duration,
  // as the 45 minutes of Raum C show above.
  Fill('Z', c.time);
  Fill('U', c.duration);
  screen_.PressCode(tui::kKeyEnter);
  // The Enter before this accepts the appointment dialog. Only when a conflict is expected does
  // the script go on, with a picture of the conflict dialog and the key that answers it.
  if (c.answer != 0) {
    screen_.Freeze();
    screen_.PressCode(c.answer);
  }
  NewAppointmentCommand(*screens_);
  if (c.answer != 0) {
    // Row 12 is the sixth line of the conflict dialog, whose frame starts at row 7 (see its full
    // picture below).
    EXPECT_TRUE(screen_.RowContains(12, c.reason)) << screen_.Dump();
  }
  std::vector<std::string> expected = {"+0 09:00/60 1:7 Gehalten"};
  if (c.stored != nullptr) expected.push_back(c.stored);
  // The new entry may belong before the held one (08:30) or after it (10:00). Hours have two
  // digits, so sorting the strings sorts by time.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Stored(), expected);
}

// The held time runs from 540 to 600. A start at 08:30 (510) leaves 540 - 510 = 30 minutes, the
// maximum in the message and the duration stored after Alt+D; a start at 09:30 leaves nothing to
// shorten to. A start at 10:00 only touches the end and is no conflict, nor is the same time in
// area 2.
INSTANTIATE_TEST_SUITE_P(
    Appointments, ConflictCases,
    ::testing::Values(ConflictCase{"inside the held time", "09:30", "30", false, tui::kKeyEsc,
                                   "Gewünschter Termin ist belegt", nullptr},
                      ConflictCase{"runs into it, cancelled", "08:30", "60", false, tui::kKeyEsc,
                                   "Gewünschte Dauer nicht möglich (max. 30 min.)", nullptr},
                      ConflictCase{"runs into it, shortened", "08:30", "60", false, tui::AltLetter('D'),
                                   "Gewünschte Dauer nicht möglich (max. 30 min.)", "+0 08:30/30 1:7 Neu"},
                      ConflictCase{"right after it", "10:00", "60", false, 0, nullptr, "+0 10:00/60 1:7 Neu"},
                      ConflictCase{"another area", "09:00", "60", true, 0, nullptr, "+0 09:00/60 2:7 Neu"}),
    [](const auto& info) { return CaseName(info.param.what); });

TEST_F(Appointments, TheConflictDialogShowsTheAppointmentAndItsChoices) {
  // The dialog names the wanted appointment, 08:30 - 09:30, and not the held one it runs into.
  Hold(540, 60);
  screen_.Type("Kundengespräch");
  Fill('Z', "8:30");
  screen_.PressCode(tui::kKeyEnter);
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEsc);
  NewAppointmentCommand(*screens_);
  EXPECT_TRUE(ShowsPicture(screen_, {10, 7}, R"(
╔═[■]═════════════════════ Fehler ═════════════════════════╗
║                                                          ║
║  5. 1. 2026, 08:30 - 09:30: # Kundengespräch             ║
║                                                          ║
║                                                          ║
║      Gewünschte Dauer nicht möglich (max. 30 min.)       ║
║                                                          ║
║  Abbrechen  ▄  Freie Termine suchen  ▄  Dauer anpassen  ▄║
║  ▀▀▀▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀║
╚══════════════════════════════════════════════════════════╝
)"));
}

TEST_F(Appointments, MovingAnAppointmentByAFewMinutesNeverCollidesWithItself) {
  Appointment held;
  held.record_number = Hold(540, 60);
  ASSERT_TRUE(file_->ReadAppointment(&held));
  // The new time, 545 to 605, overlaps the old one, 540 to 600, by 55 minutes. Both the dialog and
  // the store must therefore leave out the record with the appointment's own number when they look
  // for conflicts.
  Fill('Z', "9:05");
  screen_.PressCode(tui::kKeyEnter);
  ASSERT_TRUE(EditAppointment(*screens_, &held));
  EXPECT_TRUE(file_->StoreAppointment(&held));
  EXPECT_EQ(Stored(), std::vector<std::string>{"+0 09:05/60 1:7 Gehalten"});
  EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(Appointments, TheRecurrenceButtonOpensTheKindChooserOnTheRulesKind) {
  Appointment appointment = MakeAppointment(1, kMonday, 540, 60, "Serie", 7);
  appointment.record.recurrence[5] = 6;  // monthly by weekday
  int chosen = -1;
  // Takes the place of the rule editor: it notes which kind was chosen and writes an 8 over the 6,
  // so that the last check passes only if the changed rule reaches the appointment.
  screens_->edit_recurrence = [&](int choice, RecurrenceBytes* rule) {
    chosen = choice;
    (*rule)[5] = 8;
    return true;
  };
  screen_.PressCode(tui::AltLetter('W'));
  // Frozen before the Down, so the picture shows the mark on the kind the rule already has.
  screen_.Freeze();
  screen_.PressCode(tui::kKeyDown);
  screen_.PressCode(tui::kKeyEnter);
  screen_.PressCode(tui::AltLetter('K'));
  ASSERT_TRUE(EditAppointment(*screens_, &appointment));
  EXPECT_TRUE(ShowsPicture(screen_, {24, 5}, R"(
╔═[■]═ Art der Wiedervorlage: ═╗
║                              ║
║  ( ) Täglich                 ║
║  ( ) Monatlich-Datum         ║
║  (•) Monatlich-Wochentag     ║
║  ( ) Monatlich-Woche         ║
║  ( ) Jährlich                ║
║  ( ) Wöchentlich             ║
║  ( ) Datum+Wochentag         ║
║  ( ) Feiertag                ║
║                              ║
║       Ok     ▄ Abbrechen  ▄  ║
║   ▀▀▀▀▀▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀▀▀▀▀▀  ║
╚══════════════════════════════╝
)"));
  // Choices count from 0: the chooser opens on Monatlich-Wochentag (2), and one Down leads to
  // Monatlich-Woche (3). The -1 set at the start would remain if the editor were not called.
  EXPECT_EQ(chosen, 3);
  EXPECT_EQ(appointment.record.recurrence[5], 8);
}

}  // namespace
