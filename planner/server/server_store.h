// Appointments, departments and areas in a PostgreSQL database, as an AppointmentStore shared by
// many planners and commands at once. It answers as the file set does (the same checks and orders,
// store_answers.h, over rows read from the server); what differs is who guarantees the rules:
//
// - A store of a timed appointment runs its conflict check and its write in one transaction that
//   holds the area (an advisory lock per area), so that of two planners booking the same time at
//   the same moment exactly one succeeds; the other is refused with what the server holds then,
//   and its conflict dialog may change the appointment and try again. The exclusion constraint of
//   the schema guards against any writer that does not take the lock.
// - The listener hears of a change only after it was committed; a store that failed (the server
//   went away, the commit failed) reports false and announces nothing.
// - When the server cannot be reached, the retry question "Server …: nicht erreichbar! -
//   Wiederholen?" is asked; yes connects again and repeats the operation. Within a group of
//   changes it is not asked (the group went with the connection): the statement is shown once.
// - A connection that broke is also made again by ReceiveChangesMadeElsewhere, without a question
//   and without waiting (a step at each call), so that a planner's views come back by themselves.
// - Every committed change is announced to the other planners (announcement.h) in its own
//   transaction; ReceiveChangesMadeElsewhere hands theirs to this store's listener.
//
// The organisation lists are read when the store is opened; a save writes the whole list in one
// transaction, unless the list was saved elsewhere since it was read here: then it says so, keeps
// what the server has and reads it again with the next ReceiveChangesMadeElsewhere. The store is
// the lists' keeper while it lives, so that SaveCollection (the organisation dialogs) writes them
// here.
#pragma once

#include <memory>
#include <string>

#include "planner/server/announcement.h"
#include "planner/server/server_connection.h"
#include "planner/store/appointment_store.h"
#include "planner/store/store_answers.h"

class ServerStore final : public AppointmentStore {
 public:
  // Connects to `url` (a libpq connection string or postgresql:// URL), makes or upgrades the
  // schema and reads the organisation into the two lists, which must outlive the store. nullptr
  // with *problem (UTF-8, never with a password) when that fails.
  static std::unique_ptr<ServerStore> Open(const std::string& url, DepartmentCollection& departments,
                                           AreaCollection& areas, std::string* problem);
  // Gives the two lists back to their files.
  ~ServerStore() override;

  bool ReadAppointment(Appointment* appointment) override;
  bool StoreAppointment(Appointment* appointment) override;
  bool QueryByDepartment(AppointmentSet* set, int department, JulianDay from, JulianDay to) override;
  bool QueryByArea(AppointmentSet* set, int area, JulianDay from, JulianDay to) override;
  bool QueryByDate(AppointmentSet* set, JulianDay from, JulianDay to) override;
  bool AnyOfDepartment(int department, bool* any) override;
  bool AnyOfArea(int area, bool* any) override;
  int CheckConflict(const Appointment& appointment, int* longest_duration) override;
  bool FindFreeSlots(const Appointment& appointment, const WorkingHoursFn& working_hours,
                     std::vector<FreeSlot>* slots) override;
  bool SearchText(std::string_view pattern, bool ignore_case, AppointmentSet* set) override;
  bool ForEachAppointment(const std::function<void(const Appointment&)>& visit) override;

  DepartmentCollection& Departments() override { return departments_; }
  AreaCollection& Areas() override { return areas_; }
  bool SaveDepartments() override;
  bool SaveAreas() override;
  void MakeChangesFinal() override {}

  bool BeginChanges() override;
  bool EndChanges(bool keep) override;
  bool GroupsChanges() const override { return true; }
  bool ReceiveChangesMadeElsewhere() override;
  // The socket on which announcements arrive, to wait on beside other input (-1 while not
  // connected).
  int AnnouncementSocket() const { return connection_.Socket(); }

  void SetListener(AppointmentListener* listener) override { listener_ = listener; }
  void SetConflictDialog(ConflictDialogFn dialog) override { conflict_dialog_ = std::move(dialog); }

 private:
  // Reads the organisation into the two lists; false when it cannot be read. A lost connection is
  // left to ReceiveChangesMadeElsewhere, which reads it again once connected.
  bool ReloadOrganisation();
  // Hears the announcements of every other planner and command on this connection.
  bool Listen();
  // Within a transaction: tells everybody who listens of the change when it is committed.
  bool Announce(Announcement::Kind kind, const Appointment& appointment);

  ServerStore(const std::string& url, DepartmentCollection& departments, AreaCollection& areas);

  // What one attempt of a store came to.
  struct StoreAttempt {
    int conflict = kConflictFree;  // a ConflictResult other than kConflictFileError
    int longest_duration = 0;
    bool replaced = false;  // an appointment was there before (removed holds it)
    Appointment removed;
  };
  // What Attempt does when the connection is gone: ask the retry question, or leave it to the
  // reconnection in ReceiveChangesMadeElsewhere.
  enum class WhenLost { kAsk, kLeave };
  // Runs `work` (false: it failed) until it succeeds, or fails while the server is reachable
  // (the server's message is shown), or the user gives up the retry question.
  bool Attempt(const std::function<bool()>& work, WhenLost when_lost = WhenLost::kAsk);
  // One transaction of StoreAppointment; false when it failed. A new row gets `token`, made
  // once per StoreAppointment; a `repeated` attempt first looks for it, since the connection may
  // have gone after the server committed an earlier one.
  bool TryStore(Appointment* appointment, StoreAttempt* attempt, const std::string& token, bool repeated);
  // In TryStore's transaction: locks the timed appointment's area and runs the conflict check on
  // what the server holds then (attempt->conflict); false when that failed.
  bool LockAndCheck(const Appointment& appointment, StoreAttempt* attempt);
  // The appointments of a query with `condition` over $1…, in the order of the index of `key`:
  // once (within a transaction), and in the retry loop.
  bool SelectOnce(const std::string& condition, const std::vector<SqlValue>& parameters, IndexKeyFn key,
                  std::vector<Appointment>* found);
  bool Select(const std::string& condition, const std::vector<SqlValue>& parameters, IndexKeyFn key,
              std::vector<Appointment>* found);
  bool SelectInto(AppointmentSet* set, const std::string& condition, const std::vector<SqlValue>& parameters,
                  IndexKeyFn key);
  bool Exists(const std::string& condition, const std::vector<SqlValue>& parameters, bool* any);
  template <typename Item>
  bool SaveList(const OrganisationList<Item>& list);

  ServerConnection connection_;
  DepartmentCollection& departments_;
  AreaCollection& areas_;
  AppointmentListener* listener_ = nullptr;  // not owned
  ConflictDialogFn conflict_dialog_;         // none: a conflict refuses the store
  bool changes_missed_ = false;              // connected again since ReceiveChangesMadeElsewhere
  bool grouped_ = false;                     // within BeginChanges: one transaction is open
  bool group_loss_told_ = false;             // the group's lost connection was shown
  // The versions of the departments and the areas as last read or saved here; a save refused
  // because the server's is newer leaves the lists to be read again.
  long long organisation_versions_[2] = {0, 0};
  bool organisation_outdated_ = false;
};
