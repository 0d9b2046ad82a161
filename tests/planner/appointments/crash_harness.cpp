/*
 * Runs steps on an appointment set in a process that may die at any moment, then decides whether
 * the set left on disk is one those steps allow. Runner writes a journal message before and after
 * a step, and Model::Follow replays the journal into maps from id to fields. Check and
 * CheckAfterPowerLoss compare these with the reopened set, and both end in Accept, which makes the
 * surviving contents the new starting point. PrepareProcess has to run before a set is opened, and
 * Follow before a check.
 */
#include "tests/planner/appointments/crash_harness.h"

#include <unistd.h>

#include <set>

#include "common/prompter.h"
#include "planner/storage/index_file.h"
#include "platform/os/file.h"

namespace crash {
namespace {

// One line of the journal; small enough for a pipe to take it whole.
struct Message {
  enum What : char { kBegin = 'B', kDone = 'D', kFailed = 'F' };
  What what = kBegin;
  // Travels through the journal as raw bytes, so Step must stay trivially copyable.
  Step step;
};

// The text alone ties a stored record to its id. IdOf is the way back: "K12" gives 12, "K" and
// "neu" give 0.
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

// Compare relies on these descriptions to tell states apart, so a field left out here would hide a
// difference in it. Absence counts as a state of its own.
std::string Describe(int id, const std::map<int, Fields>& set) {
  const auto at = set.find(id);
  if (at == set.end()) return "missing";
  const Fields& f = at->second;
  return "date " + std::to_string(f.date) + " at " + std::to_string(f.start_time) + " for " +
         std::to_string(f.duration) + ", area " + std::to_string(f.area) + ", department " +
         std::to_string(f.department);
}

constexpr JulianDay kMonday = 2461046;

// The department follows from the area: area 1 gives 2, area 2 gives 1, area 3 gives 2.
Step Store(int id, int day, int start, int area = 1) {
  Step step;
  step.id = id;
  step.date = kMonday + day;
  step.start_time = static_cast<std::int16_t>(start);
  step.duration = 30;
  step.area = static_cast<std::int16_t>(area);
  step.department = static_cast<std::int16_t>(area % 2 + 1);
  return step;
}

Step Delete(int id) { return Step{Step::kDelete, id}; }

}  // namespace

// Ids 2 and 5 are stored twice, the second time as a change, and 6 is stored after 3 was deleted.
// In the end 2, 5 and 7 remain. No two appointments overlap in an area, so no store meets a
// conflict.
std::vector<Step> Workload() {
  return {Store(1, 0, 600),    Store(2, 0, 660, 2), Store(3, 1, kNoTime), Store(4, 2, 480, 3), Store(5, 2, 540),
          Store(2, 3, 700, 2), Delete(3),           Store(6, 1, 600),     Step{Step::kReopen}, Delete(1),
          Delete(4),           Step{Step::kPack},   Store(7, 4, 600),     Store(5, 5, 900, 2), Delete(6),
          Step{Step::kReopen}};
}

void PrepareProcess() {
  // Static, because SetPrompter gets its address and the object must outlast the sets opened
  // later.
  static AgreeingPrompter prompter;
  SetPrompter(&prompter);
  storage::InitPageCache();
}

Runner::Runner(const std::string& directory, int journal_fd, std::function<bool()> alive)
    : directory_(directory), journal_fd_(journal_fd), alive_(std::move(alive)), file_(OpenAppointmentFile(directory)) {}

void Runner::Run(const Step& step) {
  // Written before the step starts, so that after a kill the model knows which step may have taken
  // effect.
  Message message{Message::kBegin, step};
  ::write(journal_fd_, &message, sizeof message);
  message.what = Execute(step) ? Message::kDone : Message::kFailed;
  // Without a closing message the step counts as interrupted, as if the process had ended inside
  // it.
  if (alive_ && !alive_()) return;
  ::write(journal_fd_, &message, sizeof message);
}

// Searching by text lets a new Runner go on with an existing set. The result is 0 for an id that
// is not stored.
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
      // A 0 from Find makes this a new appointment, any other number a change, which keeps each id
      // to one record as Model::Open demands.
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
    case Step::kPack: PackAppointmentFile(*file_, {}); return true;
    case Step::kReopen: {
      const bool closed = file_->Close(false);
      // The assignment frees the old object only after the set has been opened again, so Close has
      // to come first.
      file_ = OpenAppointmentFile(directory_);
      return closed && file_ != nullptr;
    }
  }
  return false;
}

Step Runner::RandomStep(std::mt19937& random, int ids) {
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  Step step;
  // Rolls 0-1 pack, 2-3 reopen, 4-29 delete and 30-99 store. The store branch relies on a default
  // Step being a store.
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
    // One store in ten has no time; the others start between 5 * 96 = 480 and 5 * 215 = 1075.
    step.start_time = static_cast<std::int16_t>(pick(0, 9) == 0 ? kNoTime : 5 * pick(96, 215));
    step.duration = static_cast<std::int16_t>(5 * pick(1, 24));
    step.area = static_cast<std::int16_t>(pick(1, 4));
    step.department = static_cast<std::int16_t>(pick(1, 3));
  }
  return step;
}

// Reads to the end of the journal. For a pipe, every write end must be closed, the caller's own
// included, or the read waits forever.
void Model::Follow(int fd) {
  Message message;
  while (::read(fd, &message, sizeof message) == static_cast<ssize_t>(sizeof message)) {
    switch (message.what) {
      case Message::kBegin:
        pending_ = message.step;
        interrupted_ = true;
        // Marked at the start, since an interrupted step may have reached the disk too.
        if (pending_.kind == Step::kStore || pending_.kind == Step::kDelete) touched_.insert(pending_.id);
        break;
      case Message::kDone:
        Apply(pending_, &acknowledged_);
        ++steps_done_;
        packs_done_ += pending_.kind == Step::kPack;
        interrupted_ = false;
        // From here on a power loss must preserve the acknowledged state, and no id has been
        // touched since.
        if (IsSyncPoint(pending_)) {
          synced_ = acknowledged_;
          touched_.clear();
        }
        break;
      // Nothing is applied: a failed step is expected to have left the set unchanged.
      case Message::kFailed: interrupted_ = false; break;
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

// Opens the set, checks it and reads what it holds by id. Records that are no appointment of
// the workload are refused unless `others_allowed`.
std::string Model::Open(const std::string& directory, std::unique_ptr<AppointmentFile>* file,
                        std::map<int, Fields>* found, bool others_allowed) {
  *file = OpenAppointmentFile(directory);
  if (*file == nullptr) return "the set does not open";
  if (const std::string broken = (*file)->CheckConsistency(); !broken.empty()) return broken;
  std::string strange;
  (*file)->ForEachRecord([&](const Appointment& appointment) {
    const int id = IdOf(appointment.record.text);
    if (id == 0 && others_allowed) return;
    // A second record with the same id is refused even when others are allowed.
    if (id == 0 || found->count(id) != 0) strange = "an appointment \"" + appointment.record.text + "\" too many";
    (*found)[id] = FieldsOf(appointment.record);
  });
  return strange;
}

// What differs between `found` and `expected`, "" for nothing; only ids in `only` when given.
std::string Model::Compare(const std::map<int, Fields>& found, const std::map<int, Fields>& expected,
                           const std::set<int>* only) {
  // Joining the ids of both sides finds appointments too many as well as lost ones. Only the first
  // difference by ascending id is returned.
  std::set<int> ids;
  for (const auto& [id, fields] : found) ids.insert(id);
  for (const auto& [id, fields] : expected) ids.insert(id);
  for (int id : ids) {
    if (only != nullptr && only->count(id) == 0) continue;
    if (Describe(id, found) != Describe(id, expected)) {
      return TextOf(id) + ": expected " + Describe(id, expected) + ", found " + Describe(id, found);
    }
  }
  return "";
}

std::string Model::Check(const std::string& directory) {
  std::unique_ptr<AppointmentFile> file;
  std::map<int, Fields> found;
  if (std::string problem = Open(directory, &file, &found, false); !problem.empty()) return problem;
  // The kill may fall between the step's effect and its kDone message, so the states with and
  // without the step are both right. If K5 was moving from 540 to 900, either start passes, but a
  // missing K5 does not.
  std::map<int, Fields> interrupted_done = acknowledged_;
  if (interrupted_) Apply(pending_, &interrupted_done);
  if (found != acknowledged_ && found != interrupted_done) return Compare(found, acknowledged_, nullptr);
  return Accept(std::move(file), found, directory);
}

std::string Model::CheckAfterPowerLoss(const std::string& directory, bool torn) {
  std::unique_ptr<AppointmentFile> file;
  std::map<int, Fields> found;
  // A torn write may leave a record that is neither its old nor its new state.
  if (std::string problem = Open(directory, &file, &found, torn); !problem.empty()) return problem;
  if (!torn) {
    // Only what the last sync point had stored survives, or all of it when the cut came in a
    // sync point after PLAN.TER had reached the disk.
    const bool in_sync_point = interrupted_ && IsSyncPoint(pending_);
    if (found != synced_ && !(in_sync_point && found == acknowledged_)) return Compare(found, synced_, nullptr);
  } else {
    // Appointments left alone since the last sync point are there as they were; of the others
    // any state may have survived, but nothing that was never stored.
    std::set<int> untouched;
    // With 1 and 2 synced and 2 and 3 touched since, 1 must be unchanged, 2 and 3 may be in any
    // state, and a 4 is an error.
    for (const auto& [id, fields] : synced_) {
      if (touched_.count(id) == 0) untouched.insert(id);
    }
    for (const auto& [id, fields] : found) {
      if (synced_.count(id) == 0 && touched_.count(id) == 0) return TextOf(id) + " was never stored";
    }
    if (std::string lost = Compare(found, synced_, &untouched); !lost.empty()) return lost;
  }
  return Accept(std::move(file), found, directory);
}

// The set works on: a new appointment is accepted (in a released record when there is one), it
// closes, and no file but the set and its backup is left. The model then holds `found`.
std::string Model::Accept(std::unique_ptr<AppointmentFile> file, const std::map<int, Fields>& found,
                          const std::string& directory) {
  const std::int32_t free_before = file->Data().FreeCount();
  const std::int32_t slots_before = file->Data().RecordSlots();
  Appointment fresh;
  fresh.record.text = "neu";
  fresh.record.area_id = 999;  // an area of its own: no conflict
  fresh.record.date = 2461046;
  fresh.record.start_time = 600;
  fresh.record.duration = 30;
  if (!file->StoreAppointment(&fresh)) return "a new appointment is refused";
  // With 10 slots before and one of them free, a number of 10 or more means the file grew instead.
  if (free_before > 0 && fresh.record_number >= slots_before) return "no released record is reused";
  // `fresh` holds its record number from the store, so this deletes it again and the set is back
  // to `found`.
  fresh.delete_on_store = true;
  if (!file->StoreAppointment(&fresh)) return "the new appointment cannot be deleted";
  if (!file->Close(false)) return "the set does not close";
  file.reset();

  // Only names outside this list fail; a listed file may be absent.
  const std::set<std::string> expected = {"PLAN.TER", "PLANDAT.IDX", "PLANABT.IDX", "PLANBER.IDX", "PLAN.TE~"};
  std::vector<std::string> names;
  if (os::ListDirectory(directory, &names) != os::kOk) return "the directory cannot be listed";
  for (const std::string& name : names) {
    if (expected.count(name) == 0) return "the file " + name + " is left";
  }
  // An interrupted step that survived is now part of the baseline; otherwise the next check would
  // report it as a difference.
  acknowledged_ = synced_ = found;
  touched_.clear();
  interrupted_ = false;
  return "";
}

}  // namespace crash
