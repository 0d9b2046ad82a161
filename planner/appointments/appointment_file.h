// The appointment file: PLAN.TER (records of appointment.h) and its three index files
// PLANDAT.IDX, PLANABT.IDX and PLANBER.IDX, owned by one AppointmentFile for the whole run.
//
// State of a run:
//   1. Open: OpenAppointmentFile opens PLAN.TER (or creates all four files). The indexes are
//      trusted only when the set was closed cleanly (no PLAN.TER.open~, below) and all four files
//      carry the same, non-zero modification time; otherwise RebuildIndexes makes them anew from
//      the data file and repairs its free list (after an unclean end, a deleted or foreign index
//      file).
//   2. Before the first change since the last clean close, the marker file PLAN.TER.open~ is
//      made. The first store of a run copies PLAN.TER to PLAN.TE~ (backup_taken_), every store or
//      delete sets changed_.
//   3. Close: the files are closed; when the indexes match the data file, they get the time of
//      PLAN.TER, all four reach the disk and the marker is removed, marking the set as closed
//      cleanly. With a change and `ask`, "Änderungen in der Termindatei speichern?": no brings
//      back PLAN.TE~ and rebuilds the indexes, cancel leaves the files closed (reopen with
//      ReopenDataFile).
//
// Surviving a crash: while the set is open, the free list in PLAN.TER's header and the index
// pages in the page cache may be behind the records. A time stamp cannot tell this (files written
// within one clock tick carry equal times), the marker can: it exists from before the first
// change until the set is closed cleanly, so a start that finds it repairs the set. PLAN.TER
// itself is only ever replaced whole (packing, the restore of PLAN.TE~): the new file is written
// as PLAN.TER.new~, reaches the disk and is renamed over PLAN.TER, so that a complete PLAN.TER
// exists at every moment; a PLAN.TER.new~ left by an interrupted run is deleted at the next open.
//
// Invariants kept by StoreAppointment: every live record has exactly one entry in each index;
// the timed appointments of one area never overlap (the conflict check).
//
// At most one index file is open at a time; opening one closes (flushes) the others. Every
// engine call runs in the retry loop of the prompter's file-error question; giving up makes
// the operation return false.
//
// A rebuild (and so a pack) builds the three index files side by side where files may be shared
// by threads (os::FilesAllowThreads: the real file system, no crash-test hook) and the process
// may use more than one core: each index on a worker thread with a page cache of its own, while
// the calling thread waits (a rebuild) or writes the copy and puts it in place (a pack). Workers
// ask nobody; an index whose worker failed is made anew on the calling thread, in the retry loop.
// A worker inserts its keys a batch at a time (IndexFile::InsertInOrder), the calling thread one
// by one. The files are the same byte for byte either way: each index holds the pages of inserting
// its keys in record order.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "planner/appointments/appointment.h"
#include "planner/settings/working_hours.h"
#include "planner/storage/index_file.h"
#include "planner/storage/record_file.h"

// Told about every change of the file, so that views can follow it (the application turns the
// calls into the broadcasts cmAppointmentRemoved 1151 and cmAppointmentStored 1152).
class AppointmentListener {
 public:
  virtual ~AppointmentListener() = default;
  // The stored state of an appointment before it is changed or deleted.
  virtual void AppointmentRemoved(const Appointment& stored) = 0;
  // The appointment as it has just been stored.
  virtual void AppointmentStored(const Appointment& stored) = 0;
};

// The conflict dialog: shown for `appointment` when its time is taken (longest_duration 0) or its
// duration too long (longest_duration is what fits). True when the store may go on with the
// appointment as the dialog left it (shortened, or moved to a free time).
using ConflictDialogFn = std::function<bool(Appointment* appointment, int longest_duration)>;

// Results of CheckConflict.
enum ConflictResult : int {
  kConflictFree = 0,       // the time is free
  kConflictDuration = 1,   // the duration runs into the next appointment
  kConflictTaken = 2,      // the start time is taken
  kConflictFileError = 3,  // the check could not read the file
};

// The conflict check of the timed `wanted` by its two neighbours in the area index, the last entry
// before its time and the first at or after it, other than `wanted` itself (nullptr where there is
// none): a ConflictResult; for kConflictDuration, *longest_duration is the longest duration that
// fits.
int JudgeNeighbours(const AppointmentRecord& wanted, const AppointmentRecord* before, const AppointmentRecord* after,
                    int* longest_duration);

// One free period found by FindFreeSlots: an appointment of the wanted duration may start from
// earliest_start to earliest_start + start_range on slot_date.
struct FreeSlot {
  JulianDay slot_date = 0;
  int earliest_start = 0;  // minutes
  int start_range = 0;     // minutes; 0 when the period fits the duration exactly
  bool operator==(const FreeSlot&) const = default;
};

// The working time of a day for the free-slot search.
using WorkingHoursFn = std::function<void(JulianDay day, int* start, int* end)>;

// The free periods for `wanted`'s duration within the working hours of its date and the six days
// after it (none after 31 December 2399), in date and time order. REQUIRES: `booked` holds the timed appointments of
// the area in that week, other than `wanted` itself, in time order (the area index's order).
std::vector<FreeSlot> FreeSlotsAmong(const AppointmentRecord& wanted, std::span<const AppointmentRecord> booked,
                                     const WorkingHoursFn& working_hours);

class AppointmentFile {
 public:
  // The files' names, made from the directory (with a trailing "/").
  explicit AppointmentFile(const std::string& directory);
  // Closes like Close(true) when something changed, else without the question.
  ~AppointmentFile();
  AppointmentFile(const AppointmentFile&) = delete;
  AppointmentFile& operator=(const AppointmentFile&) = delete;

  // Opens or creates the files (see above); false when they cannot be opened or created.
  bool Open();
  // Closes all four files (see above). True when everything closed without error; false when the
  // save question was cancelled or an index could not be closed.
  bool Close(bool ask);
  // Opens PLAN.TER again after a cancelled save question.
  bool ReopenDataFile();

  // Reads the record at appointment->record_number and refreshes the sort key.
  bool ReadAppointment(Appointment* appointment);
  // Adds, rewrites or (delete_on_store) deletes the appointment in all four files, after the
  // conflict check for timed appointments; tells the listener. True on success; false also for
  // a day outside 1582-2399, which is never stored.
  bool StoreAppointment(Appointment* appointment);
  // Fill `set` from one index with the appointments of a department, an area or all, from
  // date `from` to `to`; true when the scan reached its end.
  bool QueryByDepartment(AppointmentSet* set, int department, JulianDay from, JulianDay to);
  bool QueryByArea(AppointmentSet* set, int area, JulianDay from, JulianDay to);
  bool QueryByDate(AppointmentSet* set, JulianDay from, JulianDay to);
  // Whether some appointment of the department or area is in its index (*any); false on a
  // file error that was given up.
  bool AnyOfDepartment(int department, bool* any);
  bool AnyOfArea(int area, bool* any);
  // Makes all three index files anew from the data file, and the free list of the data file
  // agree with its records.
  bool RebuildIndexes();

  // Whether the timed `appointment` may be stored (ConflictResult); for kConflictDuration,
  // *longest_duration is the longest duration that fits.
  int CheckConflict(const Appointment& appointment, int* longest_duration);
  // The free periods of `appointment`'s area for its duration within the working hours of its
  // date and the six days after it, in date and time order (the appointment itself and
  // appointments without a time never block). False on a file error.
  bool FindFreeSlots(const Appointment& appointment, const WorkingHoursFn& working_hours, std::vector<FreeSlot>* slots);
  // Calls `visit` for every live record, in record-number order; false on a read error. With
  // `wanted`, only for the records whose text it accepts (tested before the record is decoded).
  bool ForEachRecord(const std::function<void(const Appointment&)>& visit,
                     const std::function<bool(std::string_view text)>& wanted = {});
  // Walks the free list and the three indexes and describes the first thing that breaks the
  // invariants above (a free list other than the free records, a broken tree, an entry of a free
  // record or with a key other than its record's, a live record without its entry), or returns
  // "" when all is sound. For tests and checks; reads everything.
  std::string CheckConsistency();
  // Replaces PLAN.TER by a copy without its released records and rebuilds the indexes (see
  // packing.cpp); `close_views` is the command cmCloseAppointmentViews.
  void Pack(const std::function<void()>& close_views);

  void SetListener(AppointmentListener* listener) { listener_ = listener; }
  void SetConflictDialog(ConflictDialogFn dialog) { conflict_dialog_ = std::move(dialog); }

  bool Changed() const { return changed_; }
  // Makes the changes so far final: the exit question no longer covers them, and the next change
  // takes a fresh PLAN.TE~ (after a change of the organisation files, which have no undo).
  void MakeChangesFinal() {
    changed_ = false;
    backup_taken_ = false;
  }
  bool BackupTaken() const { return backup_taken_; }
  bool DataOpen() const { return data_.IsOpen(); }
  const storage::RecordFile& Data() const { return data_; }
  const std::string& DataPath() const { return data_path_; }
  const std::string& Directory() const { return directory_; }

 private:
  enum Which { kDateIndex = 0, kDepartmentIndex = 1, kAreaIndex = 2 };
  static constexpr int kIndexCount = 3;
  // The key of each index, by Which.
  static std::string (*const kKeyOf[kIndexCount])(const AppointmentRecord&);

  // Runs an engine operation in the retry loop naming `file`.
  static bool Retry(const std::string& file, const std::function<int()>& operation);
  bool OpenData();
  bool CloseData();
  // Closes all four files; when the indexes match the data file, marks the set as closed cleanly
  // (MarkClosedCleanly). True when everything succeeded.
  bool CloseFiles();
  // Makes the marker file, once before the first change since the last clean close.
  bool MarkInUse();
  // Gives the indexes the data file's time, brings the four files to the disk and removes the
  // marker.
  bool MarkClosedCleanly();
  // Makes PLAN.TER anew (it must be closed): `write` makes the new file at the path it is given,
  // which then reaches the disk and is renamed over PLAN.TER. On failure PLAN.TER is as it was,
  // unless only its new name could not be synced: then it is replaced (*replaced tells), and
  // false is returned all the same. Once replaced, the indexes are out of step until rebuilt.
  bool ReplaceDataFile(const std::function<bool(const std::string& path)>& write, bool* replaced = nullptr);
  // Writes an empty record file of appointments at `path`, closed.
  static bool CreateEmptyDataFile(const std::string& path);
  // Makes `which` the open index, closing the others first.
  bool UseIndex(Which which);
  bool CloseIndex(Which which);
  bool CloseIndexes();
  // Creates index file `which` empty (and closed).
  bool CreateIndex(Which which);
  // Creates the three index files empty (and closed).
  bool CreateIndexes();
  bool IndexesTrusted();
  bool AddKeys(const Appointment& appointment);
  bool RemoveKeys(const Appointment& appointment);
  bool InsertKey(Which which, std::int32_t record, std::string_view key);
  bool RemoveKey(Which which, std::int32_t record, const std::string& key);
  bool TakeBackup();
  // The scan of the queries: entries from `low` to `high` of index `which` go into the set.
  bool Query(Which which, const std::string& low, const std::string& high, AppointmentSet* set);
  // Whether index `which` holds a key from `low` to `high`.
  bool AnyInRange(Which which, const std::string& low, const std::string& high, bool* any);
  // Seek and steps on the open index, in the retry loop; *found tells whether an entry came.
  bool Seek(Which which, const std::string& key, std::int32_t* record, std::string* found_key, bool* found);
  bool Step(Which which, bool forward, std::int32_t* record, std::string* found_key, bool* found);
  bool ReadRecordAt(std::int32_t record_number, Appointment* appointment);
  using RecordVisitor = std::function<void(std::int32_t number, const std::uint8_t* bytes)>;
  // Reads the records `numbers` (ascending) and hands each to `visit`; see appointment_file.cpp.
  bool ReadRecords(const std::vector<std::int32_t>& numbers, const RecordVisitor& visit);
  // ReadRecords of every record, live and free.
  bool ReadAllRecords(const RecordVisitor& visit);
  bool RestoreBackup();
  // The keys of live records for each index, in record order, as a rebuild inserts them. One
  // thread adds them while others may already insert the ones published.
  class RecordKeys {
   public:
    // Room for `capacity` records (none when negative), so that adding moves nothing already
    // published.
    explicit RecordKeys(std::int32_t capacity);
    // REQUIRES: fewer than `capacity` records added, and Finish not called.
    void Add(std::int32_t number, const AppointmentRecord& record);
    // Makes the keys added so far available to InsertInto and BuildInto.
    void Publish();
    // Publishes the rest: no more keys come (also after a failure).
    void Finish();
    // Inserts the keys of index `which` into `index`, from key *next on, waiting for keys to be
    // published until Finish; stops at the first insertion that fails, with its engine status,
    // *next naming its key.
    int InsertInto(storage::IndexFile& index, int which, std::size_t* next) const;
    // Fills the new, empty `index` with the keys of index `which` as InsertInto would, but each run
    // published at once (IndexFile::InsertInOrder: the same pages). An error leaves the index to be
    // made anew.
    int BuildInto(storage::IndexFile& index, int which) const;

   private:
    static constexpr std::uint64_t kFinished = std::uint64_t{1} << 63;
    // The number of keys published, waiting while there are `seen` of them; kFinished is set in
    // it once no more come.
    std::uint64_t AwaitMoreThan(std::size_t seen) const;
    // Calls insert_run(first, ready) for each run of keys first … ready - 1 published from key
    // `next` on, one run after the other as they are published, until Finish; returns the first
    // status that is not 0.
    template <typename InsertRun>
    int EachRun(std::size_t next, InsertRun insert_run) const;
    // The key of index `which` for the key-th record added.
    const char* KeyAt(int which, std::size_t key) const;

    std::vector<std::int32_t> records_;
    std::vector<char> keys_[kIndexCount];  // kAppointmentKeyLength bytes for each record
    std::size_t added_ = 0;
    std::atomic<std::uint64_t> published_ = 0;  // keys published, with kFinished
  };
  // Makes the three index files anew with `keys` (RebuildIndexes without reading PLAN.TER), side
  // by side where they may be (appointment_file.cpp). `beside`, when given, is done by this thread
  // first, while workers build; it may add keys, and finish them itself once the last is there (else
  // they are finished once it returns). When it returns false the indexes are left unfinished and
  // false is returned.
  bool BuildIndexes(RecordKeys& keys, const std::function<bool()>& beside = {});
  // Fills the empty index `which` with its keys, in the retry loop.
  bool FillIndex(Which which, const RecordKeys& keys);
  // Makes the index file at `path` anew with the keys of index `which` and closes it, on a worker
  // thread: with a page cache of its own of `cache_slots` slots, asking nobody. The engine status
  // (os::kOutOfMemory when memory ran out); 0 once the file is complete.
  static int BuildOnWorker(const std::string& path, const RecordKeys& keys, int which, int cache_slots);
  // Writes the live records of the first `record_count` records of the closed PLAN.TER, in their
  // order, as a new record file at `path`; their keys under their new numbers are added to *keys
  // and published as they are written, and finished once the last record is read.
  bool WritePackedFile(const std::string& path, std::int32_t record_count, RecordKeys* keys);

  std::string directory_;
  std::vector<std::uint8_t> read_buffer_;  // runs of records read, kept between queries
  std::string data_path_;                  // PLAN.TER
  std::string index_paths_[kIndexCount];   // PLANDAT.IDX, PLANABT.IDX, PLANBER.IDX
  std::string marker_path_;                // PLAN.TER.open~: in use, not closed cleanly
  std::string new_data_path_;              // PLAN.TER.new~: a PLAN.TER being made
  storage::RecordFile data_;
  storage::IndexFile indexes_[kIndexCount];
  bool changed_ = false;  // stored or deleted since the last save question
  // The indexes match the data file; only then may closing mark them as consistent. A store
  // that gave up half-way clears it, so that the next start rebuilds them.
  bool indexes_in_step_ = false;
  bool backup_taken_ = false;                // PLAN.TE~ was made in this run
  bool marked_in_use_ = false;               // the marker file was made since the last clean close
  AppointmentListener* listener_ = nullptr;  // not owned
  ConflictDialogFn conflict_dialog_;         // none: a conflict refuses the store
};

// Opens the appointment file of `directory` (the program directory at start-up); nullptr when
// the files cannot be opened or created.
std::unique_ptr<AppointmentFile> OpenAppointmentFile(const std::string& directory);

// Reads every live appointment of the data file `data_path` (a PLAN.TER) in record-number order
// through a read-only handle, without its indexes: for commands that read while a planner may
// work on the same files. Nothing is written or created (no index rebuild, no marker); a planner
// writes each record straight to the data file, so every record stored so far is seen (one
// being written at that moment may be read half old, half new). Returns os::kOk or the status
// of the failed open or read; no question is asked.
int ReadLiveAppointments(const std::string& data_path, std::vector<Appointment>* appointments);

// Packs the appointment file (AppointmentFile::Pack): asks first, then runs `close_views` (the
// command cmCloseAppointmentViews, 1171), rewrites PLAN.TER without its released records and
// rebuilds the indexes. Messages go through the prompter.
void PackAppointmentFile(AppointmentFile& file, const std::function<void()>& close_views);

// The working hours of `day` by the working hours of the settings and the calendar: a non-working day takes the
// Sunday/holiday hours, the calendar's first weekend day the Saturday hours, any other day the
// weekday hours.
class HolidayCalendar;
int WorkdayStart(JulianDay day, const WorkingHours& hours, const HolidayCalendar& calendar);
int WorkdayEnd(JulianDay day, const WorkingHours& hours, const HolidayCalendar& calendar);
// WorkdayStart and WorkdayEnd for FindFreeSlots. Both arguments must outlive the result.
WorkingHoursFn CalendarWorkingHours(const WorkingHours& hours, const HolidayCalendar& calendar);
