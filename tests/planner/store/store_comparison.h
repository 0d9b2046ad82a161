// Comparing two stores: random appointments and changes applied to both, and every reading
// answer of both written out as text, so that a difference shows what differs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "planner/appointments/text_search.h"
#include "planner/store/appointment_store.h"
#include "tests/planner/appointments/appointment_fixture.h"

namespace store_comparison {

// One appointment's stored fields, without its record number (which differs between stores).
inline std::string Describe(const AppointmentRecord& r) {
  std::string line = std::to_string(r.date) + " " + std::to_string(r.start_time) + "+" + std::to_string(r.duration) +
                     " d" + std::to_string(r.department_id) + " a" + std::to_string(r.area_id) + " [" + r.text + "] ";
  for (std::uint8_t byte : r.recurrence) line += std::to_string(byte) + ".";
  return line;
}

inline std::string Describe(const AppointmentSet& set) {
  std::string text;
  for (const auto& appointment : set) text += Describe(appointment->record) + "\n";
  return text;
}

// The lines of `set` sorted: for the text search, whose hits equal in date, time and text come in
// the order of the record numbers, and the file set gives released numbers out again while a
// server never does.
inline std::string DescribeSorted(const AppointmentSet& set) {
  std::vector<std::string> lines;
  for (const auto& appointment : set) lines.push_back(Describe(appointment->record));
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

inline std::string Describe(const std::vector<FreeSlot>& slots) {
  std::string text;
  for (const FreeSlot& slot : slots) {
    text += std::to_string(slot.slot_date) + " " + std::to_string(slot.earliest_start) + " " +
            std::to_string(slot.start_range) + "\n";
  }
  return text;
}

// Texts with the characters patterns and the storage care about.
inline const std::vector<std::string>& SampleTexts() {
  static const std::vector<std::string> texts = {"Besprechung",
                                                 "besprechung Personal",
                                                 "Termin 40017",
                                                 "#Raute",
                                                 "^Dach",
                                                 "K\x81"
                                                 "che",
                                                 "",
                                                 "it's 100% \"quoted\" \\ back",
                                                 "'; DROP TABLE appointments; --",
                                                 "\xB0\xB1\xB2\xDB \xE1\x84\x94\x81"};
  return texts;
}

inline const std::vector<std::string>& SamplePatterns() {
  static const std::vector<std::string> patterns = {"besprechung", "T#0^7", "##", "#^", "K\x81", "'", "%", "\\", "^"};
  return patterns;
}

// A random appointment of area 1 to 3 in the week from kMonday, timed mostly.
inline Appointment RandomAppointment(std::mt19937& random) {
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const int area = pick(1, 3);
  const int start = pick(0, 5) == 0 ? kNoTime : 420 + 5 * pick(0, 140);
  Appointment appointment =
      MakeAppointment(area, kMonday + pick(0, 4), start, 5 * pick(1, 24),
                      SampleTexts()[pick(0, static_cast<int>(SampleTexts().size()) - 1)], pick(1, 2));
  for (std::uint8_t& byte : appointment.record.recurrence)
    byte = static_cast<std::uint8_t>(pick(0, 3) == 0 ? pick(0, 255) : 0);
  appointment.RefreshSortKey();
  return appointment;
}

// Every reading answer of `store` for the probes of `seed`, as text.
inline std::string Answers(AppointmentStore& store, unsigned seed) {
  std::mt19937 random(seed);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::string answers;
  AppointmentSet set;
  const bool all = store.QueryByDate(&set, 0, 2147483647);
  answers += "all " + std::to_string(all) + "\n" + Describe(set);
  for (int probe = 0; probe < 12; ++probe) {
    const JulianDay from = kMonday + pick(-1, 4);
    const JulianDay to = from + pick(0, 3);
    const int number = pick(0, 3);
    AppointmentSet by_date, by_department, by_area;
    answers += "date " + std::to_string(store.QueryByDate(&by_date, from, to)) + "\n" + Describe(by_date);
    answers += "department " + std::to_string(store.QueryByDepartment(&by_department, number, from, to)) + "\n" +
               Describe(by_department);
    answers += "area " + std::to_string(store.QueryByArea(&by_area, number, from, to)) + "\n" + Describe(by_area);
    bool any_department = false, any_area = false;
    store.AnyOfDepartment(number, &any_department);
    store.AnyOfArea(number, &any_area);
    answers += "any " + std::to_string(any_department) + std::to_string(any_area) + "\n";
    // A new appointment, and one already stored moved elsewhere.
    Appointment wanted = RandomAppointment(random);
    if (wanted.record.start_time == kNoTime) wanted.record.start_time = 600;
    if (set.Count() > 0 && pick(0, 1) == 0) {
      const Appointment& stored = *set.At(pick(0, set.Count() - 1));
      wanted.record_number = stored.record_number;
      wanted.record.area_id = stored.record.area_id;
      wanted.record.date = stored.record.date;
    }
    int longest = -1;
    answers +=
        "conflict " + std::to_string(store.CheckConflict(wanted, &longest)) + " " + std::to_string(longest) + "\n";
    std::vector<FreeSlot> slots;
    answers += "free " + std::to_string(store.FindFreeSlots(wanted, OfficeHours, &slots)) + "\n" + Describe(slots);
  }
  for (const std::string& typed : SamplePatterns()) {
    for (const bool ignore_case : {true, false}) {
      AppointmentSet found;
      const bool complete = store.SearchText(CompilePattern(typed, ignore_case), ignore_case, &found);
      answers += "search " + typed + " " + std::to_string(complete) + "\n" + DescribeSorted(found);
    }
  }
  return answers;
}

// "" when `expected` and `actual` are the same text, else their first line that differs.
inline std::string FirstDifference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return "";
  std::size_t start = 0;
  int line = 1;
  for (;; ++line) {
    const std::size_t end_expected = expected.find('\n', start);
    const std::size_t end_actual = actual.find('\n', start);
    const std::string a =
        expected.substr(start, end_expected == std::string::npos ? std::string::npos : end_expected - start);
    const std::string b =
        actual.substr(start, end_actual == std::string::npos ? std::string::npos : end_actual - start);
    if (a != b || end_expected == std::string::npos || end_actual == std::string::npos) {
      return "line " + std::to_string(line) + ": expected [" + a + "], got [" + b + "]";
    }
    start = end_expected + 1;
  }
}

}  // namespace store_comparison
