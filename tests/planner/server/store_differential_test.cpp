// The same random work on the file set and on the server: stores (refused ones among them),
// changes, deletions and organisation edits give the same answers at every step.
#include <gtest/gtest.h>

#include "planner/server/server_store.h"
#include "planner/store/organisation_deletion.h"
#include "tests/planner/server/test_database.h"
#include "tests/planner/store/file_store_fixture.h"
#include "tests/planner/store/store_comparison.h"

namespace {

using store_comparison::Describe;

// Announcements as text, without record numbers.
class Announcements : public AppointmentListener {
 public:
  void AppointmentRemoved(const Appointment& stored) override { said += "-" + Describe(stored.record) + "\n"; }
  void AppointmentStored(const Appointment& stored) override { said += "+" + Describe(stored.record) + "\n"; }
  std::string said;
};

// One store under test with what it was told and what its conflict dialog was asked.
struct Side {
  AppointmentStore* store = nullptr;
  Announcements announcements;
  std::string dialogs;
  void Install() {
    store->SetListener(&announcements);
    // Shortens when a shorter duration fits, else refuses.
    store->SetConflictDialog([this](Appointment* appointment, int longest) {
      dialogs += Describe(appointment->record) + " " + std::to_string(longest) + "\n";
      if (longest <= 0) return false;
      appointment->record.duration = static_cast<std::int16_t>(longest);
      return true;
    });
  }
  // The appointment at `index` of the date order, or a default one when there are none.
  Appointment At(int index) {
    AppointmentSet all;
    store->QueryByDate(&all, 0, 2147483647);
    return all.Count() > 0 ? *all.At(index % all.Count()) : Appointment();
  }
};

std::string DescribeOrganisation(AppointmentStore& store) {
  std::string text;
  for (const auto& department : store.Departments())
    text += "D" + std::to_string(department->number) + " " + department->name + "\n";
  for (const auto& area : store.Areas()) {
    text += "A" + std::to_string(area->number) + " d" + std::to_string(area->department_number) + " " +
            std::to_string(area->normal_duration) + " " + std::to_string(static_cast<unsigned char>(area->symbol)) +
            " " + area->name + "\n";
  }
  return text;
}

// The answers of a deletion: always `mode`, and the first record of the list as the replacement.
class FixedQuestions : public DeletionQuestions {
 public:
  FixedQuestions(AppointmentStore& store, int mode) : store_(store), mode_(mode) {}
  int AskMode(OrganisationKind, Dependents, const std::string&) override { return mode_; }
  int Choose(OrganisationKind kind) override {
    if (kind == OrganisationKind::kDepartment) return store_.Departments().At(0)->number;
    return store_.Areas().At(0)->number;
  }

 private:
  AppointmentStore& store_;
  int mode_;
};

// One organisation edit, the same on both sides: a new department or area numbered by the
// lists, or a renamed one.
void EditOrganisation(AppointmentStore& store, int kind, const std::string& name) {
  DepartmentCollection& departments = store.Departments();
  AreaCollection& areas = store.Areas();
  switch (kind) {
    case 0: {
      auto department = NewItem(departments, areas);
      department->name = name;
      departments.Insert(std::move(department));
      ASSERT_TRUE(store.SaveDepartments());
      break;
    }
    case 1: {
      auto area = NewItem(areas, departments);
      area->name = name;
      area->symbol = name.empty() ? ' ' : name[0];
      areas.Insert(std::move(area));
      ASSERT_TRUE(store.SaveAreas());
      break;
    }
    default:
      if (departments.Count() > 0) {
        departments.At(departments.Count() - 1)->name = name;
        ASSERT_TRUE(store.SaveDepartments());
      }
  }
}

// The last area (or department) deleted with its appointments (and areas) deleted or moved;
// whether it went.
bool DeleteLast(AppointmentStore& store, bool area, int mode) {
  FixedQuestions questions(store, mode);
  OrganisationDeletion deletion(store, questions);
  if (area)
    return store.Areas().Count() > 0 && deletion.DeleteArea(store.Areas().At(store.Areas().Count() - 1)->number);
  return store.Departments().Count() > 0 &&
         deletion.DeleteDepartment(store.Departments().At(store.Departments().Count() - 1));
}

class StoreDifferential : public FileStoreTest {
 protected:
  void SetUp() override {
    FileStoreTest::SetUp();
    LoadOrganisation(Directory(), &departments_, &areas_);
    std::string problem;
    server_ = ServerStore::Open(database_.Url(), server_departments_, server_areas_, &problem);
    ASSERT_NE(server_, nullptr) << problem;
    files_.store = store_.get();
    on_server_.store = server_.get();
    files_.Install();
    on_server_.Install();
  }

  TestDatabase database_;
  DepartmentCollection server_departments_;
  AreaCollection server_areas_;
  std::unique_ptr<ServerStore> server_;
  Side files_, on_server_;
};

TEST_F(StoreDifferential, TheSameWorkGivesTheSameAnswersAtEveryStep) {
  std::mt19937 random(2027);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int step = 0; step < 300; ++step) {
    const int operation = pick(0, 9);
    if (operation <= 4) {
      const Appointment appointment = store_comparison::RandomAppointment(random);
      Appointment a = appointment, b = appointment;
      EXPECT_EQ(files_.store->StoreAppointment(&a), on_server_.store->StoreAppointment(&b)) << step;
    } else if (operation <= 6) {
      const int index = pick(0, 1000);
      const Appointment moved = store_comparison::RandomAppointment(random);
      Appointment a = files_.At(index), b = on_server_.At(index);
      for (Appointment* changed : {&a, &b}) {
        changed->record.start_time = moved.record.start_time;
        changed->record.duration = moved.record.duration;
        if (operation == 6) changed->record.text = moved.record.text;
      }
      EXPECT_EQ(files_.store->StoreAppointment(&a), on_server_.store->StoreAppointment(&b)) << step;
    } else if (operation == 7) {
      const int index = pick(0, 1000);
      Appointment a = files_.At(index), b = on_server_.At(index);
      a.delete_on_store = b.delete_on_store = true;
      EXPECT_EQ(files_.store->StoreAppointment(&a), on_server_.store->StoreAppointment(&b)) << step;
    } else {
      // Deletions are rarer than additions, so that the lists grow.
      const int kind = std::min(pick(0, 5), 4);
      const int mode = pick(kDeleteDependents, kMoveDependents);
      const std::string name = store_comparison::SampleTexts()[pick(0, 9)];
      if (kind <= 2) {
        EditOrganisation(*files_.store, kind, name);
        EditOrganisation(*on_server_.store, kind, name);
      } else if (DeleteLast(*on_server_.store, kind == 3, mode)) {
        EXPECT_TRUE(DeleteLast(*files_.store, kind == 3, mode)) << step;
      } else {
        // The server keeps a deletion whole or not at all, where the files keep what was done
        // before a refusal: the files stay as they are, and the server must be so too.
        on_server_.announcements.said = files_.announcements.said;
        on_server_.dialogs = files_.dialogs;
        EXPECT_EQ(store_comparison::FirstDifference(store_comparison::Answers(*files_.store, step),
                                                    store_comparison::Answers(*on_server_.store, step)),
                  "")
            << step;
      }
      EXPECT_EQ(DescribeOrganisation(*files_.store), DescribeOrganisation(*on_server_.store)) << step;
    }
    EXPECT_EQ(files_.announcements.said, on_server_.announcements.said) << step;
    EXPECT_EQ(files_.dialogs, on_server_.dialogs) << step;
    if (step % 25 == 24) {
      EXPECT_EQ(store_comparison::FirstDifference(store_comparison::Answers(*files_.store, step),
                                                  store_comparison::Answers(*on_server_.store, step)),
                "")
          << step;
    }
    if (HasFailure()) break;
  }
  // What the server keeps is what it reads back after a new start.
  DepartmentCollection departments;
  AreaCollection areas;
  std::string problem;
  auto again = ServerStore::Open(database_.Url(), departments, areas, &problem);
  ASSERT_NE(again, nullptr) << problem;
  EXPECT_EQ(DescribeOrganisation(*again), DescribeOrganisation(*files_.store));
  EXPECT_EQ(store_comparison::FirstDifference(store_comparison::Answers(*files_.store, 1),
                                              store_comparison::Answers(*again, 1)),
            "");
  EXPECT_EQ(file_->CheckConsistency(), "");
}

}  // namespace
