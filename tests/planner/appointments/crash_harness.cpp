#include "tests/planner/appointments/crash_harness.h"

#include <unistd.h>

#include <filesystem>
#include <set>

#include "common/prompter.h"
#include "planner/storage/index_file.h"

namespace crash {
namespace {

// One line of the journal; small enough for a pipe to take it whole.
struct Message {
  enum What : char { kBegin = 'B', kDone = 'D', kFailed = 'F' };
  What what = kBegin;
  Step step;
};

std::string TextOf(int id) { return "K" + std::to_string(id); }

// The id of a workload text, 0 for any other text.
int IdOf(const std::string& text) {
  if (text.size() < 2 || text[0] != 'K' || text.find_first_not_of("0123456789", 1) != std::string::npos) return 0;
  return std::stoi(text.substr(1));
}

Fields FieldsOf(const AppointmentRecord& record) {
  return {record.date, record.start_time, record.duration, record.area_id, record.department_id};
}

// Agrees to every question (packing asks for one) and gives up at a file error.
class AgreeingPrompter final : public Prompter {
 public:
  int MessageBox(std::string_view, int) override { return kCmYes; }
  int InputBox(std::string_view, std::string_view, std::string*, int, int) override { return kCmCancel; }
  int FileError(int, std::string_view) override { return kGiveUp; }
};

std::string Describe(int id, const std::map<int, Fields>& set) {
  const auto at = set.find(id);
  if (at == set.end()) return "missing";
  const Fields& f = at->second;
  return "date " + std::to_string(f.date) + " at " + std::to_string(f.start_time) + " for " +
         std::to_string(f.duration) + ", area " + std::to_string(f.area) + ", department " +
         std::to_string(f.department);
}

}  // namespace

void PrepareProcess() {
  static AgreeingPrompter prompter;
  SetPrompter(&prompter);
  storage::InitPageCache();
}

Runner::Runner(const std::string& directory, int journal_fd)
    : directory_(directory), journal_fd_(journal_fd), file_(OpenAppointmentFile(directory)) {}

void Runner::Run(const Step& step) {
  Message message{Message::kBegin, step};
  ::write(journal_fd_, &message, sizeof message);
  message.what = Execute(step) ? Message::kDone : Message::kFailed;
  ::write(journal_fd_, &message, sizeof message);
}

std::int32_t Runner::Find(int id) {
  std::int32_t found = 0;
  file_->ForEachRecord([&](const Appointment& appointment) {
    if (appointment.record.text == TextOf(id)) found = appointment.record_number;
  });
  return found;
}

bool Runner::Execute(const Step& step) {
  if (file_ == nullptr) return false;
  Appointment appointment;
  switch (step.kind) {
    case Step::kStore:
      appointment.record_number = Find(step.id);
      appointment.record.text = TextOf(step.id);
      appointment.record.date = step.date;
      appointment.record.start_time = step.start_time;
      appointment.record.duration = step.duration;
      appointment.record.area_id = step.area;
      appointment.record.department_id = step.department;
      return file_->StoreAppointment(&appointment);
    case Step::kDelete:
      appointment.record_number = Find(step.id);
      if (appointment.record_number == 0 || !file_->ReadAppointment(&appointment)) return false;
      appointment.delete_on_store = true;
      return file_->StoreAppointment(&appointment);
    case Step::kPack:
      PackAppointmentFile(*file_, {});
      return true;
    case Step::kReopen: {
      const bool closed = file_->Close(false);
      file_ = OpenAppointmentFile(directory_);
      return closed && file_ != nullptr;
    }
  }
  return false;
}

Step Runner::RandomStep(std::mt19937& random, int ids) {
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  Step step;
  const int roll = pick(0, 99);
  step.id = pick(1, ids);
  if (roll < 2) {
    step.kind = Step::kPack;
  } else if (roll < 4) {
    step.kind = Step::kReopen;
  } else if (roll < 30) {
    step.kind = Step::kDelete;
  } else {
    step.date = 2461046 + pick(0, 13);
    step.start_time = static_cast<std::int16_t>(pick(0, 9) == 0 ? kNoTime : 5 * pick(96, 215));
    step.duration = static_cast<std::int16_t>(5 * pick(1, 24));
    step.area = static_cast<std::int16_t>(pick(1, 4));
    step.department = static_cast<std::int16_t>(pick(1, 3));
  }
  return step;
}

void Model::Follow(int fd) {
  Message message;
  while (::read(fd, &message, sizeof message) == static_cast<ssize_t>(sizeof message)) {
    switch (message.what) {
      case Message::kBegin:
        pending_ = message.step;
        interrupted_ = true;
        break;
      case Message::kDone:
        Apply(pending_, &acknowledged_);
        ++steps_done_;
        packs_done_ += pending_.kind == Step::kPack;
        interrupted_ = false;
        break;
      case Message::kFailed:
        interrupted_ = false;
        break;
    }
  }
}

void Model::Apply(const Step& step, std::map<int, Fields>* set) {
  if (step.kind == Step::kStore) {
    (*set)[step.id] = {step.date, step.start_time, step.duration, step.area, step.department};
  } else if (step.kind == Step::kDelete) {
    set->erase(step.id);
  }
}

std::string Model::Check(const std::string& directory) {
  auto file = OpenAppointmentFile(directory);
  if (file == nullptr) return "the set does not open";
  if (const std::string broken = file->CheckConsistency(); !broken.empty()) return broken;
  std::map<int, Fields> found;
  std::string strange;
  file->ForEachRecord([&](const Appointment& appointment) {
    const int id = IdOf(appointment.record.text);
    if (id == 0 || found.count(id) != 0) strange = "an appointment \"" + appointment.record.text + "\" too many";
    found[id] = FieldsOf(appointment.record);
  });
  if (!strange.empty()) return strange;
  std::map<int, Fields> interrupted_done = acknowledged_;
  if (interrupted_) Apply(pending_, &interrupted_done);
  if (found != acknowledged_ && found != interrupted_done) {
    std::set<int> ids;
    for (const auto& [id, fields] : found) ids.insert(id);
    for (const auto& [id, fields] : acknowledged_) ids.insert(id);
    for (int id : ids) {
      if (Describe(id, found) != Describe(id, acknowledged_)) {
        return TextOf(id) + ": acknowledged " + Describe(id, acknowledged_) + ", found " + Describe(id, found);
      }
    }
  }

  const std::int32_t free_before = file->Data().FreeCount();
  const std::int32_t slots_before = file->Data().RecordSlots();
  Appointment fresh;
  fresh.record.text = "neu";
  fresh.record.area_id = 999;  // an area of its own: no conflict
  fresh.record.date = 2461046;
  fresh.record.start_time = 600;
  fresh.record.duration = 30;
  if (!file->StoreAppointment(&fresh)) return "a new appointment is refused";
  if (free_before > 0 && fresh.record_number >= slots_before) return "no released record is reused";
  fresh.delete_on_store = true;
  if (!file->StoreAppointment(&fresh)) return "the new appointment cannot be deleted";
  if (!file->Close(false)) return "the set does not close";
  file.reset();

  const std::set<std::string> expected = {"PLAN.TER", "PLANDAT.IDX", "PLANABT.IDX", "PLANBER.IDX", "PLAN.TE~"};
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (expected.count(name) == 0) return "the file " + name + " is left";
  }
  acknowledged_ = found;
  interrupted_ = false;
  return "";
}

}  // namespace crash
