// Random stores, changes and deletes against a model in memory: afterwards every live record has
// exactly one entry in each index and the timed appointments of an area never overlap.
#include <map>
#include <random>
#include <set>

#include "planner/storage/index_file.h"
#include "tests/planner/appointments/appointment_fixture.h"

namespace {

struct Model {
  std::int16_t area;
  JulianDay date;
  std::int16_t start, duration;
  bool operator==(const Model&) const = default;
};

TEST_F(AppointmentFileTest, RandomStoresAndDeletesKeepTheIndexesAndAreasSound) {
  std::mt19937 random(20261216);
  std::map<std::int32_t, Model> live;
  file_->SetConflictDialog([](Appointment*, int) { return false; });
  for (int step = 0; step < 1500; ++step) {
    // 0 to 2 delete, 3 to 5 change a live record and 6 to 9 store a new one; while nothing is
    // live, each draw ends in a new one.
    const int action = static_cast<int>(random() % 10);
    if (action < 3 && !live.empty()) {
      auto it = std::next(live.begin(), static_cast<long>(random() % live.size()));
      Appointment gone;
      gone.record_number = it->first;
      gone.delete_on_store = true;
      ASSERT_TRUE(file_->StoreAppointment(&gone));
      live.erase(it);
      continue;
    }
    // Three areas on four days, starts from 480 (08:00) to 1075 (17:55) and durations of 5 to 120
    // minutes leave so little room that 1500 steps run into taken times.
    Appointment a = MakeAppointment(static_cast<int>(random() % 3), kMonday + static_cast<int>(random() % 4),
                                    random() % 8 == 0 ? kNoTime : static_cast<int>(random() % 120) * 5 + 480,
                                    static_cast<int>(random() % 24 + 1) * 5, "R" + std::to_string(step),
                                    static_cast<int>(random() % 2));
    if (action < 6 && !live.empty()) {
      a.record_number = std::next(live.begin(), static_cast<long>(random() % live.size()))->first;
    }
    // A refused change leaves the entry in the model as it was, since the old record must still
    // stand. The number is read after the store, which gives a new appointment its record.
    if (file_->StoreAppointment(&a)) {
      live[a.record_number] = {a.record.area_id, a.record.date, a.record.start_time, a.record.duration};
    }
    // Due after steps 499, 999 and 1499; a step that deletes has already left through continue and
    // does not reopen.
    if (step % 500 == 499) Reopen();
  }
  ASSERT_FALSE(live.empty());
  EXPECT_EQ(file_->CheckConsistency(), "");

  // Every query sees each live record exactly once.
  AppointmentSet all;
  ASSERT_TRUE(file_->QueryByDate(&all, 0, 2147483647));
  std::set<std::int32_t> seen;
  for (const auto& a : all) {
    EXPECT_TRUE(seen.insert(a->record_number).second);
    ASSERT_TRUE(live.count(a->record_number));
    // The count above must come first: operator[] would add a default entry for an unknown number
    // and so change live.size().
    EXPECT_EQ(live[a->record_number],
              (Model{a->record.area_id, a->record.date, a->record.start_time, a->record.duration}));
  }
  // With no number seen twice and none unknown, equal sizes mean that none is missing.
  EXPECT_EQ(seen.size(), live.size());
  std::size_t by_department = 0, by_area = 0;
  for (int number = 0; number < 3; ++number) {
    AppointmentSet of_department, set;
    ASSERT_TRUE(file_->QueryByDepartment(&of_department, number, 0, 2147483647));
    by_department += of_department.Count();
    ASSERT_TRUE(file_->QueryByArea(&set, number, 0, 2147483647));
    by_area += set.Count();
    // Timed appointments of one area, in time order, never overlap.
    const Appointment* previous = nullptr;
    for (const auto& a : set) {
      if (a->record.start_time == kNoTime) continue;
      if (previous != nullptr && previous->record.date == a->record.date) {
        // Touching is allowed: 540 + 60 = 600 may be followed by a start at 600.
        EXPECT_LE(previous->record.start_time + previous->record.duration, a->record.start_time);
      }
      previous = a.get();
    }
  }
  EXPECT_EQ(by_department, live.size());
  EXPECT_EQ(by_area, live.size());
}

}  // namespace
