// The snapshot answers as the file set's indexes answer, for the same appointments.
#include "planner/store/snapshot_store.h"
#include "tests/planner/store/file_store_fixture.h"
#include "tests/planner/store/store_comparison.h"

namespace {

class SnapshotStoreTest : public FileStoreTest {};

TEST_F(SnapshotStoreTest, EveryAnswerIsTheFileSets) {
  std::mt19937 random(7);
  for (int round = 0; round < 4; ++round) {
    // Stores refused by the conflict check as well as kept ones, and a few deletions.
    for (int i = 0; i < 40; ++i) {
      Appointment appointment = store_comparison::RandomAppointment(random);
      store_->StoreAppointment(&appointment);
      if (i % 7 == 0 && appointment.record_number != 0) Delete(appointment.record_number);
    }
    std::vector<Appointment> live;
    ASSERT_EQ(ReadLiveAppointments(file_->DataPath(), &live), os::kOk);
    SnapshotStore snapshot(live, departments_, areas_);
    EXPECT_EQ(store_comparison::FirstDifference(store_comparison::Answers(*store_, round),
                                                store_comparison::Answers(snapshot, round)),
              "")
        << round;
  }
}

TEST_F(SnapshotStoreTest, ChangesAreRefused) {
  DepartmentCollection departments;
  AreaCollection areas;
  SnapshotStore snapshot({}, departments, areas);
  Appointment appointment = MakeAppointment(1, kMonday, 600, 30, "neu");
  EXPECT_FALSE(snapshot.StoreAppointment(&appointment));
  EXPECT_FALSE(snapshot.SaveAreas());
  AppointmentSet set;
  ASSERT_TRUE(snapshot.QueryByDate(&set, 0, 2147483647));
  EXPECT_EQ(set.Count(), 0);
}

}  // namespace
