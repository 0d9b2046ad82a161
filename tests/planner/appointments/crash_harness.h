// Crash tests of the appointment file: a child process works on a set and is killed; the parent
// then opens the set again and checks that nothing acknowledged was lost.
//
// The child runs Steps and writes a journal to a pipe: each step before it starts, and whether it
// succeeded or failed once it has returned. The parent follows the journal in a Model: what
// succeeded must be in the set; the one step the kill interrupted may have happened or not.
// Appointments are known by their text, "K" and their id, so that packing may renumber them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "planner/appointments/appointment_file.h"

namespace crash {

struct Step {
  enum Kind : std::uint8_t { kStore, kDelete, kPack, kReopen };
  Kind kind = kStore;
  int id = 0;  // kStore, kDelete: the appointment
  // kStore: its fields; an existing appointment of the id is changed
  JulianDay date = 0;
  std::int16_t start_time = 0;
  std::int16_t duration = 5;
  std::int16_t area = 1;
  std::int16_t department = 1;
};

// The fields an appointment of the workload is checked by.
struct Fields {
  JulianDay date = 0;
  std::int16_t start_time = 0;
  std::int16_t duration = 0;
  std::int16_t area = 0;
  std::int16_t department = 0;
  bool operator==(const Fields&) const = default;
};

// A sync point: a step after which everything stored so far has reached the disk.
inline bool IsSyncPoint(const Step& step) { return step.kind == Step::kPack || step.kind == Step::kReopen; }

// A workload of three runs of the planner: the first makes the set and changes it, the second
// deletes, packs and goes on working on the packed file, the third only opens it.
std::vector<Step> Workload();

// The child's side: the set in `directory`, opened at construction, and the journal.
class Runner {
 public:
  // `alive`, when given, is asked after each step: a machine that has stopped reports nothing.
  Runner(const std::string& directory, int journal_fd, std::function<bool()> alive = {});
  // Runs `step` and writes it and its outcome to the journal.
  void Run(const Step& step);
  // A random step over the ids 1 to `ids`, mostly stores and deletes.
  static Step RandomStep(std::mt19937& random, int ids);

 private:
  bool Execute(const Step& step);
  // The record number of the appointment `id`, 0 when it is not in the set.
  std::int32_t Find(int id);

  std::string directory_;
  int journal_fd_;
  std::function<bool()> alive_;
  std::unique_ptr<AppointmentFile> file_;
};

// The parent's side: what the journal says must be in the set.
class Model {
 public:
  // Reads the journal from `fd` up to its end (the child's death).
  void Follow(int fd);
  // Opens the set in `directory` and checks it against the journal: it opens, it is consistent,
  // every acknowledged appointment is there with its fields and nothing else is, a new
  // appointment is accepted (in a released record when there is one), it closes, and no file but
  // the set and its backup is left. Returns "" or what went wrong. Afterwards the model holds
  // the set as found, so that a next child may go on with it.
  std::string Check(const std::string& directory);
  // The same after a power cut instead of a kill, where only what reached the disk is kept: the
  // set as of the last sync point (or, `torn`, with any part of the writes since, when the disk
  // kept some of them): every appointment the steps since have left alone is there. A torn write
  // may also leave a record that is no appointment of the workload.
  std::string CheckAfterPowerLoss(const std::string& directory, bool torn);
  // Forgets the set, for a child that starts with a new directory.
  void Restart() {
    acknowledged_.clear();
    synced_.clear();
    touched_.clear();
    interrupted_ = false;
  }
  // Steps the journals have reported done, packs among them.
  int StepsDone() const { return steps_done_; }
  int PacksDone() const { return packs_done_; }

 private:
  static void Apply(const Step& step, std::map<int, Fields>* set);
  static std::string Open(const std::string& directory, std::unique_ptr<AppointmentFile>* file,
                          std::map<int, Fields>* found, bool others_allowed);
  static std::string Compare(const std::map<int, Fields>& found, const std::map<int, Fields>& expected,
                             const std::set<int>* only);
  std::string Accept(std::unique_ptr<AppointmentFile> file, const std::map<int, Fields>& found,
                     const std::string& directory);

  std::map<int, Fields> acknowledged_;
  std::map<int, Fields> synced_;  // as of the last sync point
  std::set<int> touched_;         // stored or deleted since the last sync point
  bool interrupted_ = false;      // a step began and never reported back
  Step pending_;
  int steps_done_ = 0;
  int packs_done_ = 0;
};

// Sets the page cache up and answers every question of the planner as a user who agrees and
// gives up at a file error. Call once in each process before using a set.
void PrepareProcess();

}  // namespace crash
