// AppointmentFileTest with the file set as an AppointmentStore over its file, for the logic that
// works through the store.
#pragma once

#include <memory>

#include "planner/store/file_store.h"
#include "tests/planner/appointments/appointment_fixture.h"

class FileStoreTest : public AppointmentFileTest {
 protected:
  void SetUp() override {
    AppointmentFileTest::SetUp();
    MakeStore();
  }
  // Reopen, and a store over the new file.
  void ReopenStore() {
    Reopen();
    MakeStore();
  }
  void MakeStore() { store_ = std::make_unique<FileStore>(*file_, departments_, areas_); }

  DepartmentCollection departments_;
  AreaCollection areas_;
  std::unique_ptr<FileStore> store_;
};
