// Series in an appointment file for the planning tests: storing a base appointment and listing
// what the file then holds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planner/appointments/appointment_file.h"
#include "planner/recurrence/planning.h"
#include "tests/planner/appointments/appointment_fixture.h"

// Stores an appointment of area 1 with `rule` on `date` (untimed unless `start` is given);
// returns it as stored.
inline Appointment StoreSeries(AppointmentFile& file, const std::string& text, JulianDay date,
                               const RecurrenceRule& rule, int start = kNoTime) {
  Appointment appointment = MakeAppointment(1, date, start, 30, text);
  appointment.record.recurrence = rule.Bytes();
  EXPECT_TRUE(file.StoreAppointment(&appointment));
  return appointment;
}

// "<date>:<count>" for every appointment of the file, by date; the date is the first
// `date_length` characters of its DateText (" 5. 1." for 6, " 5. 1. 2026" for 11).
inline std::vector<std::string> StoredSeries(AppointmentFile& file, const CalendarSystem& calendar,
                                             std::size_t date_length) {
  AppointmentSet set;
  EXPECT_TRUE(file.QueryByDate(&set, 0, 2147483647));
  std::vector<std::string> lines;
  for (const auto& appointment : set) {
    lines.push_back(calendar.DateText(appointment->record.date).substr(0, date_length) + ":" +
                    std::to_string(RuleOf(*appointment).Count()));
  }
  return lines;
}
