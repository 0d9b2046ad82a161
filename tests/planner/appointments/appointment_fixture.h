// A fresh appointment file in a temporary directory, with a scripted prompter and helpers for
// making and listing appointments.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "planner/appointments/appointment_file.h"
#include "planner/storage/index_file.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

inline constexpr JulianDay kMonday = 2461046;  // Monday, 5 January 2026

// Records every announcement as "-<record>" (removed) or "+<record>" (stored).
class RecordingListener : public AppointmentListener {
 public:
  void AppointmentRemoved(const Appointment& stored) override { events.push_back("-" + Describe(stored)); }
  void AppointmentStored(const Appointment& stored) override { events.push_back("+" + Describe(stored)); }
  static std::string Describe(const Appointment& a) { return std::to_string(a.record_number) + ":" + a.record.text; }
  std::vector<std::string> events;
};

inline Appointment MakeAppointment(int area, JulianDay date, int start, int duration, const std::string& text,
                                   int department = 1) {
  Appointment appointment;
  appointment.record.area_id = static_cast<std::int16_t>(area);
  appointment.record.department_id = static_cast<std::int16_t>(department);
  appointment.record.date = date;
  appointment.record.start_time = static_cast<std::int16_t>(start);
  appointment.record.duration = static_cast<std::int16_t>(duration);
  appointment.record.text = text;
  return appointment;
}

// Working hours for the slot tests: 08:00-18:00, none on kMonday + 5 and + 6.
inline void OfficeHours(JulianDay day, int* start, int* end) {
  const bool weekend = (day - kMonday) % 7 >= 5;
  *start = weekend ? 0 : 480;
  *end = weekend ? 0 : 1080;
}

// The texts of a set, in its order.
inline std::vector<std::string> Texts(const AppointmentSet& set) {
  std::vector<std::string> texts;
  for (const auto& appointment : set) texts.push_back(appointment->record.text);
  return texts;
}

class AppointmentFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(storage::InitPageCache(), 0);
    Reopen();
  }
  void TearDown() override { file_.reset(); }

  std::string Directory() const { return dir_.path() + "/"; }
  // Closes the file (without the question) and opens it again.
  void Reopen() {
    if (file_) {
      EXPECT_TRUE(file_->Close(false));
    }
    file_ = OpenAppointmentFile(Directory());
    ASSERT_NE(file_, nullptr);
    file_->SetListener(&listener_);
  }
  // Stores `appointment` and returns its record number (0 when refused).
  std::int32_t Store(Appointment appointment) {
    return file_->StoreAppointment(&appointment) ? appointment.record_number : 0;
  }
  // Deletes the appointment in `record`.
  void Delete(std::int32_t record) {
    Appointment gone;
    gone.record_number = record;
    gone.delete_on_store = true;
    ASSERT_TRUE(file_->StoreAppointment(&gone));
  }
  std::vector<std::string> AllByDate() {
    AppointmentSet set;
    EXPECT_TRUE(file_->QueryByDate(&set, 0, 2147483647));
    return Texts(set);
  }

  TempDir dir_;
  ScriptedPrompter prompter_;
  RecordingListener listener_;
  std::unique_ptr<AppointmentFile> file_;
};
