// Each operation that writes a file meets a file system that fails its n-th operation of a kind
// (opening, creating, reading, writing, truncating, setting a time, syncing, removing, renaming,
// syncing a directory), for every n the operation has: the user must be shown the file error,
// the operation must not report success, and the next start must find the files sound, holding
// the state before or after the operation, nothing in between. The same operations then meet a
// power cut at each of their changes.
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "common/prompter.h"
#include "planner/appointments/appointment_file.h"
#include "planner/calendar/calendar_file.h"
#include "planner/calendar/holiday_calendar.h"
#include "planner/organisation/organisation.h"
#include "planner/settings/settings.h"
#include "planner/storage/index_file.h"
#include "platform/os/fault_file_system.h"
#include "platform/os/memory_file_system.h"
#include "platform/os/system.h"

namespace {

using os::Operation;

// Answers every question with `answer` (keeping the data by default) and gives up at every file
// error, counting them.
class GivingUpPrompter final : public Prompter {
 public:
  explicit GivingUpPrompter(int answer = kCmYes) : answer_(answer), previous_(&CurrentPrompter()) { SetPrompter(this); }
  ~GivingUpPrompter() override { SetPrompter(previous_); }
  int MessageBox(std::string_view, int) override { return answer_; }
  int InputBox(std::string_view, std::string_view, std::string*, int, int) override { return kCmCancel; }
  int FileError(int, std::string_view) override {
    ++file_errors;
    return kGiveUp;
  }
  int file_errors = 0;

 private:
  int answer_;
  Prompter* previous_;
};

// One operation on files prepared in memory.
struct Scene {
  const char* name;
  std::function<void()> prepare;       // makes the files and opens what the operation works on
  std::function<bool()> run;           // the operation; true when it reported success
  std::function<void()> finish;        // lets go of what `prepare` opened
  std::function<std::string()> state;  // what the next start finds
};

const std::string kSet = "set/";
constexpr JulianDay kMonday = 2461046;

Appointment Make(const std::string& text, JulianDay date, int start) {
  Appointment appointment;
  appointment.record.text = text;
  appointment.record.area_id = 1;
  appointment.record.department_id = 1;
  appointment.record.date = date;
  appointment.record.start_time = static_cast<std::int16_t>(start);
  appointment.record.duration = 30;
  return appointment;
}

// The set as the next start finds it: consistent, its records and its appointments.
std::string SetState() {
  auto file = OpenAppointmentFile(kSet);
  if (file == nullptr) return "the set does not open";
  if (std::string broken = file->CheckConsistency(); !broken.empty()) return broken;
  std::ostringstream state;
  state << file->Data().RecordSlots() << " records: ";
  file->ForEachRecord([&](const Appointment& appointment) {
    state << appointment.record.text << "@" << appointment.record.date << " ";
  });
  if (!file->Close(false)) return "the set does not close";
  return state.str();
}

std::string FileState(const std::string& path) {
  std::string bytes;
  const int status = os::ReadWholeFile(path, &bytes, 1 << 20);
  return status == os::kOk ? bytes : "status " + std::to_string(status);
}

// Calendars are searched for in the current directory.
std::string CalendarPath() { return os::CurrentDirectory() + "/G_KAL.GK3"; }

std::string CalendarBytes() {
  std::ifstream in(std::string(KORVADEX_SOURCE_DIR) + "/fuzz/corpus/calendar/G_KAL.GK3", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileFaults : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(storage::InitPageCache(), 0); }

  std::vector<Scene> Scenes() {
    const auto open_set_with_three = [this] {
      auto file = OpenAppointmentFile(kSet);
      for (const char* text : {"A", "B", "C"}) {
        Appointment appointment = Make(text, kMonday, 480 + 60 * (text[0] - 'A'));
        file->StoreAppointment(&appointment);
      }
      file->Close(false);
      file_ = OpenAppointmentFile(kSet);
      file_->SetConflictDialog([](Appointment*, int) { return true; });
    };
    const auto with_close = [this](const std::function<bool()>& operation) {
      return [this, operation] {
        const bool done = operation();
        return file_->Close(false) && done;
      };
    };
    // Opens the set and takes the appointment `text` as the one to work on.
    const auto open_set_at = [this, open_set_with_three](const char* text) {
      return [this, open_set_with_three, text] {
        open_set_with_three();
        file_->ForEachRecord([&](const Appointment& found) {
          if (found.record.text == text) target_ = found;
        });
      };
    };
    const auto finish_set = [this] { file_.reset(); };
    Settings changed;
    changed.double_click_delay = 3;
    return {
        {"store", open_set_with_three, with_close([this] {
           Appointment appointment = Make("D", kMonday + 1, 600);
           return file_->StoreAppointment(&appointment);
         }),
         finish_set, SetState},
        {"change", open_set_at("B"), with_close([this] {
           Appointment appointment = target_;
           appointment.record.date = kMonday + 7;
           return file_->StoreAppointment(&appointment);
         }),
         finish_set, SetState},
        {"delete", open_set_at("A"), with_close([this] {
           Appointment appointment = target_;
           appointment.delete_on_store = true;
           return file_->StoreAppointment(&appointment);
         }),
         finish_set, SetState},
        {"pack",
         [this, open_set_at] {
           open_set_at("B")();
           target_.delete_on_store = true;
           file_->StoreAppointment(&target_);
           file_->Close(false);
           file_ = OpenAppointmentFile(kSet);
         },
         [this] {
           file_->Pack({});
           file_->Close(false);
           return false;  // packing has only its messages to report a failure
         },
         finish_set, SetState},
        {"rebuild", open_set_with_three, with_close([this] { return file_->RebuildIndexes(); }), finish_set, SetState},
        {"settings", [] { SaveSettings("PLAN.CFG", Settings{}, ScreenControl{}); },
         [changed] { return SaveSettings("PLAN.CFG", changed, ScreenControl{}); }, [] {},
         [] { return FileState("PLAN.CFG"); }},
        {"organisation",
         [this] {
           departments_ = std::make_unique<DepartmentCollection>();
           AreaCollection areas;
           LoadOrganisation("org/", departments_.get(), &areas);
           departments_->Insert(NewItem(*departments_));
           departments_->At(0)->name = "Alt";
           SaveCollection(*departments_);
           departments_->Insert(NewItem(*departments_));
           departments_->At(1)->name = "Neu";
         },
         [this] { return SaveCollection(*departments_); }, [this] { departments_.reset(); },
         [] { return FileState("org/PLAN.ABT"); }},
        {"calendar",
         [this] {
           os::WriteFileReplacing(CalendarPath(), calendar_bytes_);
           calendar_ = std::make_unique<HolidayCalendar>(CalendarPath());
           calendar_->SetMonthName(1, "Eismond");
         },
         [this] { return calendar_->Save(false); },
         [this] {
           GivingUpPrompter forgetting(kCmNo);  // the question at the end drops what was not saved
           calendar_.reset();
         },
         [] { return FileState(CalendarPath()); }},
    };
  }

  // Prepares `scene` on fresh files and runs it on `faults` below, armed by `arm`; returns what
  // the next start finds (after the power loss when the power was cut).
  std::string Attempt(const Scene& scene, const std::function<void(os::FaultFileSystem&)>& arm, bool* reported,
                      int* file_errors, std::map<Operation, int>* counts = nullptr, int* changes = nullptr) {
    os::MemoryFileSystem memory;
    os::UseFileSystem on_memory(memory);
    GivingUpPrompter prompter;
    scene.prepare();
    {
      os::FaultFileSystem faults(memory);
      os::UseFileSystem on_faults(faults);
      prompter.file_errors = 0;
      arm(faults);
      *reported = scene.run();
      scene.finish();
      *file_errors = prompter.file_errors;
      for (int kind = 0; counts != nullptr && kind < static_cast<int>(Operation::kCount); ++kind) {
        (*counts)[static_cast<Operation>(kind)] = faults.Count(static_cast<Operation>(kind));
      }
      if (changes != nullptr) *changes = faults.Changes();
      if (faults.PowerCut()) memory.PowerLoss();
    }
    return scene.state();
  }

  // What the next start finds when the operation never ran.
  std::string StateBefore(const Scene& scene) {
    os::MemoryFileSystem memory;
    os::UseFileSystem on_memory(memory);
    GivingUpPrompter prompter;
    scene.prepare();
    scene.finish();
    return scene.state();
  }

  std::string calendar_bytes_ = CalendarBytes();
  std::unique_ptr<AppointmentFile> file_;
  Appointment target_;
  std::unique_ptr<DepartmentCollection> departments_;
  std::unique_ptr<HolidayCalendar> calendar_;
};

TEST_F(FileFaults, EveryFailingOperationIsReportedAndLeavesTheOldOrTheNewState) {
  ASSERT_FALSE(calendar_bytes_.empty());
  // clang-format off
  const std::vector<std::pair<Operation, int>> kinds = {
      {Operation::kOpen, os::kHardwareError},     {Operation::kCreate, os::kAccessDenied},
      {Operation::kRead, os::kReadError},         {Operation::kWrite, os::kWriteError},
      {Operation::kTruncate, os::kWriteError},    {Operation::kSetTime, os::kAccessDenied},
      {Operation::kSync, os::kHardwareError},     {Operation::kRemove, os::kAccessDenied},
      {Operation::kRename, os::kAccessDenied},    {Operation::kSyncDirectory, os::kHardwareError},
  };
  // clang-format on
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    bool reported = false;
    int file_errors = 0;
    std::map<Operation, int> counts;
    const std::string before = StateBefore(scene);
    const std::string after = Attempt(
        scene, [](os::FaultFileSystem&) {}, &reported, &file_errors, &counts);
    ASSERT_TRUE(reported || std::string(scene.name) == "pack");
    ASSERT_EQ(file_errors, 0);
    for (const auto& [kind, status] : kinds) {
      for (int n = 1; n <= counts[kind]; ++n) {
        const std::string found = Attempt(
            scene, [&](os::FaultFileSystem& faults) { faults.FailOperation(kind, n, status); }, &reported,
            &file_errors);
        const std::string where = "operation kind " + std::to_string(static_cast<int>(kind)) + ", number " +
                                  std::to_string(n) + " of " + std::to_string(counts[kind]);
        EXPECT_GT(file_errors, 0) << where << ": not reported";
        EXPECT_FALSE(reported) << where << ": reported as done";
        EXPECT_TRUE(found == before || found == after) << where << ": the next start finds " << found;
      }
    }
  }
}

// A power cut at any change of an operation: the files hold what reached the disk, and that is
// the state before or after it (a save replaces its file whole; the appointment file is back at
// its last clean close, which the operation's own close may or may not have reached).
TEST_F(FileFaults, APowerCutAtAnyChangeLeavesTheOldOrTheNewState) {
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    bool reported = false;
    int file_errors = 0;
    int changes = 0;
    const std::string before = StateBefore(scene);
    const std::string after = Attempt(
        scene, [](os::FaultFileSystem&) {}, &reported, &file_errors, nullptr, &changes);
    for (int n = 1; n <= changes; ++n) {
      const std::string found = Attempt(
          scene, [&](os::FaultFileSystem& faults) { faults.CutPowerAt(n); }, &reported, &file_errors);
      EXPECT_TRUE(found == before || found == after)
          << "power cut at change " << n << " of " << changes << ": the next start finds " << found;
    }
  }
}

}  // namespace
