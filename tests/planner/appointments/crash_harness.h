// Crash tests of the appointment file: a child process works on a set and is killed; the parent
// then opens the set again and checks that nothing acknowledged was lost.
//
// The child runs Steps and writes a journal to a pipe: each step before it starts, and whether it
// succeeded or failed once it has returned. The parent follows the journal in a Model: what
// succeeded must be in the set; the one step the kill interrupted may have happened or not.
// Appointments are known by their text, "K" and their id, so that packing may renumber them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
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

// The child's side: the set in `directory`, opened at construction, and the journal.
class Runner {
 public:
  Runner(const std::string& directory, int journal_fd);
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
  // Forgets the set, for a child that starts with a new directory.
  void Restart() {
    acknowledged_.clear();
    interrupted_ = false;
  }
  // Steps the journals have reported done, packs among them.
  int StepsDone() const { return steps_done_; }
  int PacksDone() const { return packs_done_; }

 private:
  static void Apply(const Step& step, std::map<int, Fields>* set);

  std::map<int, Fields> acknowledged_;
  bool interrupted_ = false;  // a step began and never reported back
  Step pending_;
  int steps_done_ = 0;
  int packs_done_ = 0;
};

// Sets the page cache up and answers every question of the planner as a user who agrees and
// gives up at a file error. Call once in each process before using a set.
void PrepareProcess();

}  // namespace crash
