/*
 * Runs the dialogs that find a free time for an appointment by queueing keys on the headless
 * screen, calling a command or dialog, and then checking picture, result and stored appointments.
 * The keys must be queued before the call, which reads them while it runs. The place of Freeze()
 * among them decides which moment ShowsPicture compares. A search goes from the candidate chooser
 * to a start-time chooser, which is left out if a candidate has a single start. A candidate's
 * second time is its last possible start, not the end of the free time.
 */
#include <gtest/gtest.h>

#include "tests/planner/appointments/ui/appointment_screen_fixture.h"
#include "tests/support/case_name.h"

namespace {

using FreeSlots = AppointmentScreenTest;

// The chooser's frame starts at {14, 5}; the list lies three columns and three rows further in.
constexpr tui::Point kSlotList = {17, 8};  // the first line of the candidate chooser's list

// Down moves the start-time chooser one 5-minute step, from 08:00 to 08:05. The stored line reads
// zero days after Monday, 08:05, 60 minutes, area 1 of department 7.
TEST_F(FreeSlots, F8AsksForTheWishAndStoresTheChosenSlotAfterTheAppointmentDialog) {
  Fill('U', "60");
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEnter);  // the wish
  screen_.PressCode(tui::kKeyEnter);  // the first candidate
  screen_.PressCode(tui::kKeyDown);
  screen_.PressCode(tui::kKeyEnter);  // 08:05
  screen_.Type("Frei");
  screen_.PressCode(tui::kKeyEnter);  // the appointment dialog
  FreeAppointmentCommand(*screens_);
  EXPECT_TRUE(ShowsPicture(screen_, {21, 5}, R"(
╔═[■]══════ Terminwunsch: ═══════════╗
║                                    ║
║   Datum:   ▄                       ║
║  ▀▀▀▀▀▀▀▀▀▀▀              Ok     ▄ ║
║   5. 1. 2026          ▀▀▀▀▀▀▀▀▀▀▀▀ ║
║                                    ║
║  Dauer:  60    min.   Abbrechen  ▄ ║
║                       ▀▀▀▀▀▀▀▀▀▀▀▀ ║
║                                    ║
║  Bereich:  ▄                       ║
║  ▀▀▀▀▀▀▀▀▀▀▀                       ║
║  Raum A                            ║
║                                    ║
╚════════════════════════════════════╝
)"));
  EXPECT_EQ(Stored(), std::vector<std::string>{"+0 08:05/60 1:7 Frei"});
  EXPECT_TRUE(prompter_.shown().empty());
}

// Enter takes Monday's candidate, so the picture is of the second chooser. Starts run down the
// columns in 5-minute steps: eleven rows cover 55 minutes, hence 08:00, 08:55 and 09:50 at the
// top.
TEST_F(FreeSlots, TheChoosersShowTheWeeksCandidatesAndTheirStartTimes) {
  Appointment wish = MakeAppointment(1, kMonday, kNoTime, 60, "", 7);
  screen_.PressCode(tui::kKeyEnter);
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEsc);
  EXPECT_FALSE(SearchFreeSlot(*screens_, &wish));
  EXPECT_TRUE(ShowsPicture(screen_, {16, 5}, R"(
╔═[■]═ Zeit für den  5. 1. 2026 auswählen: ════╗
║                                              ║
║  Zeiten                                      ║
║  08:00  │ 08:55  │ 09:50     ▲               ║
║  08:05  │ 09:00  │ 09:55     ■      Ok     ▄ ║
║  08:10  │ 09:05  │ 10:00     ▒  ▀▀▀▀▀▀▀▀▀▀▀▀ ║
║  08:15  │ 09:10  │ 10:05     ▒               ║
║  08:20  │ 09:15  │ 10:10     ▒  Abbrechen  ▄ ║
║  08:25  │ 09:20  │ 10:15     ▒  ▀▀▀▀▀▀▀▀▀▀▀▀ ║
║  08:30  │ 09:25  │ 10:20     ▒               ║
║  08:35  │ 09:30  │ 10:25     ▒               ║
║  08:40  │ 09:35  │ 10:30     ▒               ║
║  08:45  │ 09:40  │ 10:35     ▒               ║
║  08:50  │ 09:45  │ 10:40     ▼               ║
╚══════════════════════════════════════════════╝
)"));
  EXPECT_EQ(wish.record.start_time, kNoTime);
}

// With 60 minutes and work ending at 18:00 the last start is 17:00. Saturday 10 January is not
// offered although the fixture gives it the hours 08:00-12:00, as it is a weekend day of the
// calendar.
TEST_F(FreeSlots, TheCandidateChooserListsTheWeekFromTheWantedDate) {
  Appointment wish = MakeAppointment(1, kMonday, kNoTime, 60, "", 7);
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEsc);
  EXPECT_FALSE(SearchFreeSlot(*screens_, &wish));
  EXPECT_TRUE(ShowsPicture(screen_, {14, 5}, R"(
╔═[■]═══════════ Termin auswählen ════════════════╗
║                                                 ║
║  Mögliche Zeiträume:                            ║
║  Mo.  5. 1. 2026, 08:00 - 17:00 ▲               ║
║  Di.  6. 1. 2026, 08:00 - 17:00 ■      Ok     ▄ ║
║  Mi.  7. 1. 2026, 08:00 - 17:00 ▒  ▀▀▀▀▀▀▀▀▀▀▀▀ ║
║  Do.  8. 1. 2026, 08:00 - 17:00 ▒               ║
║  Fr.  9. 1. 2026, 08:00 - 17:00 ▒  Abbrechen  ▄ ║
║                                 ▒  ▀▀▀▀▀▀▀▀▀▀▀▀ ║
║                                 ▒               ║
║                                 ▒               ║
║                                 ▒               ║
║                                 ▒               ║
║                                 ▼               ║
╚═════════════════════════════════════════════════╝
)"));
}

// The candidates of Raum A for 60 minutes around what is held on the Monday.
struct Held {
  // In minutes, starts counted from midnight: {600, 60, 1} holds 10:00-11:00 in area 1.
  int start, duration, area;
};
// `lines` gives only the top of the list, as far as the case needs it; the free days that follow
// are not compared.
struct HeldCase {
  const char* what;
  std::vector<Held> held;
  bool own;  // the search is for the first held appointment itself
  const char* lines;
};

class HeldCases : public AppointmentScreenTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldCases, WhatIsHeldDecidesTheCandidates) {
  const HeldCase& c = GetParam();
  Appointment wish = MakeAppointment(1, kMonday, kNoTime, 60, "", 7);
  for (const Held& held : c.held) {
    const std::int32_t record = Hold(held.start, held.duration, "Gehalten", held.area);
    // Record number 0 means none yet, so only the first held appointment becomes the wish's own.
    if (c.own && wish.record_number == 0) wish.record_number = record;
  }
  // The wish is now the stored appointment itself, and the search must not count its present time
  // as taken.
  if (c.own) {
    ASSERT_TRUE(file_->ReadAppointment(&wish));
  }
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEsc);
  EXPECT_FALSE(SearchFreeSlot(*screens_, &wish));
  EXPECT_TRUE(ShowsPicture(screen_, kSlotList, c.lines));
}

// A held 10:00-11:00 splits Monday into 08:00-10:00, with 09:00 as the last start for 60 minutes,
// and 11:00-18:00, with 17:00 as the last. Time held in Raum B leaves Raum A untouched. gtest
// needs the names made from `what` to be unique.
INSTANTIATE_TEST_SUITE_P(FreeSlots, HeldCases,
                         ::testing::Values(HeldCase{"10:00-11:00", {{600, 60, 1}}, false, R"(
Mo.  5. 1. 2026, 08:00 - 09:00
Mo.  5. 1. 2026, 11:00 - 17:00
Di.  6. 1. 2026, 08:00 - 17:00
)"},
                                           HeldCase{"17:00-18:00", {{1020, 60, 1}}, false, R"(
Mo.  5. 1. 2026, 08:00 - 16:00
Di.  6. 1. 2026, 08:00 - 17:00
)"},
                                           // The rest 17:00-18:00 before 18:30 is exactly the duration.
                                           HeldCase{"rest of the duration", {{480, 540, 1}, {1110, 30, 1}}, false, R"(
Di.  6. 1. 2026, 08:00 - 17:00
)"},
                                           HeldCase{"its own time", {{600, 60, 1}}, true, R"(
Mo.  5. 1. 2026, 08:00 - 17:00
Di.  6. 1. 2026, 08:00 - 17:00
)"},
                                           HeldCase{"another area", {{600, 60, 2}}, false, R"(
Mo.  5. 1. 2026, 08:00 - 17:00
Di.  6. 1. 2026, 08:00 - 17:00
)"}),
                         [](const auto& info) { return CaseName(info.param.what); });

// Held are 08:00-10:00 and 11:00-18:00, which leaves 10:00-11:00 and so the single start 600.
// Enter on that candidate must already end the search with true.
TEST_F(FreeSlots, AGapOfExactlyTheDurationNeedsNoStartTimeChooser) {
  Hold(480, 120);
  Hold(660, 420);
  Appointment wish = MakeAppointment(1, kMonday, kNoTime, 60, "", 7);
  screen_.PressCode(tui::kKeyEnter);
  screen_.PressCode(tui::kKeyEsc);  // would cancel a start-time chooser
  ASSERT_TRUE(SearchFreeSlot(*screens_, &wish));
  EXPECT_EQ(wish.record.date, kMonday);
  EXPECT_EQ(wish.record.start_time, 600);
}

// 09:30 runs into the held 09:00-10:00, so storing calls the conflict dialog that the fixture gave
// to the file. The free 08:00-09:00 has room for one start only and is listed without a range.
TEST_F(FreeSlots, TheConflictDialogSearchesAFreeTimeAndTheStoreTakesIt) {
  Hold(540, 60);
  screen_.Type("Neu");
  Fill('Z', "9:30");
  screen_.PressCode(tui::kKeyEnter);  // the appointment dialog
  screen_.PressCode(tui::kKeyEnter);  // the conflict dialog: "Freie Termine suchen"
  screen_.PressCode(tui::kKeyDown);
  screen_.Freeze();
  screen_.PressCode(tui::kKeyEnter);  // 10:00 - 17:00
  screen_.PressCode(tui::kKeyEnter);  // 10:00
  NewAppointmentCommand(*screens_);
  EXPECT_TRUE(ShowsPicture(screen_, kSlotList, R"(
Mo.  5. 1. 2026, 08:00
Mo.  5. 1. 2026, 10:00 - 17:00
)"));
  EXPECT_EQ(Stored(), (std::vector<std::string>{"+0 09:00/60 1:7 Gehalten", "+0 10:00/60 1:7 Neu"}));
}

// 7 lies between 5 and 1440 but is no multiple of 5, so the dialog reports it and stays open.
// Choosing Raum B then overwrites the entry with that area's normal duration, 30.
TEST_F(FreeSlots, TheWishRefusesABadDurationAndTakesDateAndArea) {
  Fill('U', "7");
  screen_.PressCode(tui::kKeyEnter);  // refused
  screen_.PressCode(tui::AltLetter('D'));
  screen_.PressCode(tui::kKeyRight);
  screen_.PressCode(tui::kKeyEnter);  // Tuesday
  screen_.PressCode(tui::AltLetter('B'));
  screen_.PressCode(tui::kKeyDown);
  screen_.PressCode(tui::kKeyEnter);  // Raum B, 30 minutes
  screen_.Freeze();
  screen_.PressCode(tui::AltLetter('K'));
  // Date 0 opens the dialog on the calendar's current Monday, so one step right gives Tuesday.
  JulianDay date = 0;
  int duration = 5;
  std::int16_t area = 1;
  ASSERT_TRUE(WishDialog(*screens_, &date, &duration, &area));
  EXPECT_TRUE(ShowsPicture(screen_, {21, 5}, R"(
╔═[■]══════ Terminwunsch: ═══════════╗
║                                    ║
║   Datum:   ▄                       ║
║  ▀▀▀▀▀▀▀▀▀▀▀              Ok     ▄ ║
║   6. 1. 2026          ▀▀▀▀▀▀▀▀▀▀▀▀ ║
║                                    ║
║  Dauer:  30    min.   Abbrechen  ▄ ║
║                       ▀▀▀▀▀▀▀▀▀▀▀▀ ║
║                                    ║
║  Bereich:  ▄                       ║
║  ▀▀▀▀▀▀▀▀▀▀▀                       ║
║  Raum B                            ║
║                                    ║
╚════════════════════════════════════╝
)"));
  // The first \003 is octal because \x03 would take the D and a of Dauer as further hex digits;
  // before the bracket the hex form ends by itself.
  EXPECT_EQ(prompter_.ShownUtf8(),
            std::vector<std::string>{"\003Dauer - ungültiger Wert!\r\x03(5 - 1440 in 5-min.-Schritten)"});
  EXPECT_EQ(date, kMonday + 1);
  EXPECT_EQ(duration, 30);
  EXPECT_EQ(area, 2);
}

// 1440 minutes cannot fit into a working day of 600, so no day gives a candidate. No key is
// queued, as the search has to report this without opening a chooser.
TEST_F(FreeSlots, WithoutACandidateTheSearchSaysSoAndChangesNothing) {
  Appointment wish = MakeAppointment(1, kMonday, 600, 1440, "", 7);
  EXPECT_FALSE(SearchFreeSlot(*screens_, &wish));
  EXPECT_EQ(prompter_.ShownUtf8(),
            std::vector<std::string>{"\x03Keine freien Termine innerhalb der folgenden Woche gefunden!"});
  EXPECT_EQ(wish.record.start_time, 600);
}

TEST_F(FreeSlots, ACancelledWishStoresNothing) {
  screen_.PressCode(tui::kKeyEsc);
  FreeAppointmentCommand(*screens_);
  EXPECT_TRUE(Stored().empty());
}

}  // namespace
