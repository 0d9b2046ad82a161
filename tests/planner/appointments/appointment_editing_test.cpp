/*
 * Checks the way between an appointment and the fields a user types: InputsOf turns a record into
 * texts, ApplyAppointmentInputs checks typed texts and takes them back, and ParseWishDuration
 * reads a lone duration. The prompter is not passed in; constructing one is enough for it to catch
 * the messages, so each case builds its own and sees just its own boxes.
 */
#include "planner/appointments/appointment_editing.h"

#include <gtest/gtest.h>

#include "tests/planner/appointments/appointment_fixture.h"
#include "tests/planner/calendar/test_calendar.h"

namespace {

TEST(AppointmentInputs, TimeAndDurationAreCheckedBeforeAnythingIsTaken) {
  struct Case {
    const char* time;
    const char* duration;
    int start;    // expected start, or -2 when refused
    int minutes;  // expected duration
    const char* message;
  };
  // The upper limit in the message is the time left until midnight, 1440 minus the start: 08:00 is
  // 480 and leaves 960, 10:00 is 600 and leaves 840, 23:55 is 1435 and leaves 5.
  const Case cases[] = {
      {"08:00", "600", 480, 600, nullptr},
      {"08:00", "965", -2, 0, "Dauer: ungültige Angabe (1..960 in 5-min-Schritten)"},
      {"8.30", "60", 510, 60, nullptr},
      {"8:30", "60", 510, 60, nullptr},
      {"08 : 30", "60", 510, 60, nullptr},
      {"8:31", "60", -2, 0, "\x03Ungültige Zeitangabe (5-Minuten-Raster)!"},
      {"24:00", "60", -2, 0, "\x03Ungültige Zeitangabe (5-Minuten-Raster)!"},
      {"23:55", "5", 1435, 5, nullptr},
      {"23:55", "10", -2, 0, "Dauer: ungültige Angabe (1..5 in 5-min-Schritten)"},
      {"10:00", "0", -2, 0, "Dauer: ungültige Angabe (1..840 in 5-min-Schritten)"},
      {"10:00", "7", -2, 0, "Dauer: ungültige Angabe (1..840 in 5-min-Schritten)"},
      {"10:00", "x", -2, 0, "Dauer: ungültige Angabe (1..840 in 5-min-Schritten)"},
      // Without a time the duration is not checked: a number is taken, anything else keeps it.
      {"", "965", kNoTime, 965, nullptr},
      {"", "abc", kNoTime, 45, nullptr},
      {"", "0", kNoTime, 45, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.time) + " / " + c.duration);
    ScriptedPrompter prompter;
    // The 45 is what the rows without a time expect when the typed duration is not taken.
    Appointment appointment = MakeAppointment(1, kMonday, 600, 45, "alt");
    AppointmentInputs inputs = InputsOf(appointment);
    inputs.time = c.time;
    inputs.duration = c.duration;
    inputs.text = "neu";
    inputs.date = kMonday + 3;
    inputs.area_id = 4;
    inputs.department_id = 9;
    inputs.recurrence[5] = 1;
    const bool accepted = ApplyAppointmentInputs(inputs, &appointment);
    EXPECT_EQ(accepted, c.start != -2);
    if (c.message != nullptr) {
      EXPECT_EQ(prompter.ShownUtf8(), std::vector<std::string>{c.message});
    } else {
      EXPECT_TRUE(prompter.shown().empty());
    }
    if (accepted) {
      EXPECT_EQ(appointment.record.start_time, c.start);
      EXPECT_EQ(appointment.record.duration, c.minutes);
      EXPECT_EQ(appointment.record.text, "neu");
      EXPECT_EQ(appointment.record.date, kMonday + 3);
      EXPECT_EQ(appointment.record.area_id, 4);
      EXPECT_EQ(appointment.record.department_id, 9);
      EXPECT_EQ(appointment.record.recurrence[5], 1);
      // RefreshSortKey on a copy gives the key that belongs to the new date and time; the
      // comparison fails if the inputs were taken but the old key was left.
      Appointment fresh = appointment;
      fresh.RefreshSortKey();
      EXPECT_EQ(appointment.sort_key, fresh.sort_key);
    } else {
      EXPECT_EQ(appointment.record.text, "alt");  // a refusal changes nothing
      EXPECT_EQ(appointment.record.start_time, 600);
    }
  }
}

TEST(AppointmentInputs, TheInputsShowTheAppointment) {
  const AppointmentInputs timed = InputsOf(MakeAppointment(1, kMonday, 485, 60, "Text"));
  EXPECT_EQ(timed.time, "08:05");
  EXPECT_EQ(timed.duration, "60");
  EXPECT_EQ(InputsOf(MakeAppointment(1, kMonday, kNoTime, 5, "")).time, "");
}

TEST(AppointmentInputs, TheWishDurationIsAMultipleOfFiveUpToADay) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"5", true},     {"1440", true}, {"60", true}, {"0", false},
               {"1445", false}, {"7", false},   {"", false},  {"-5", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptedPrompter prompter;
    // 99 is no multiple of five, so it cannot be mistaken for a parsed result and shows that a
    // refusal leaves the output alone.
    int duration = 99;
    EXPECT_EQ(ParseWishDuration(c.text, &duration), c.valid);
    if (c.valid) {
      EXPECT_EQ(duration, std::stoi(c.text));
      EXPECT_TRUE(prompter.shown().empty());
    } else {
      EXPECT_EQ(duration, 99);
      // The first escape is octal because of the "Da" after it: both letters are hex digits, and
      // \x03 would swallow them.
      EXPECT_EQ(prompter.ShownUtf8(),
                std::vector<std::string>{"\003Dauer - ungültiger Wert!\r\x03(5 - 1440 in 5-min.-Schritten)"});
    }
  }
}

TEST(AppointmentInputs, TheConflictTexts) {
  const auto calendar = MakeCalendar();
  AreaCollection areas;
  auto area = std::make_unique<Area>();
  area->number = 3;
  area->symbol = '#';
  areas.Insert(std::move(area));
  // 570 is 9 * 60 + 30, and 60 minutes later is 10:30; the # is the symbol of the area with number
  // 3.
  EXPECT_EQ(ConflictLine(MakeAppointment(3, kMonday, 570, 60, "Besprechung"), *calendar, areas),
            calendar->DateText(kMonday) + ", 09:30 - 10:30: # Besprechung");
  // 0 stands for no room at all, a positive number for the longest duration that still fits.
  EXPECT_EQ(cp437::ToUtf8(ConflictReason(0)), "\x03Gewünschter Termin ist belegt");
  EXPECT_EQ(cp437::ToUtf8(ConflictReason(30)), "\x03Gewünschte Dauer nicht möglich (max. 30 min.)");
}

}  // namespace
