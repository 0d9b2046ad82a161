#include "planner/server/server_store.h"

#include <random>
#include <utility>

#include "common/cp437.h"
#include "common/prompter.h"
#include "common/text_literal.h"
#include "planner/appointments/text_search.h"
#include "planner/server/schema.h"

using namespace text_literals;

namespace {

constexpr const char* kColumns = "id, department, area, text, day, start_time, duration, recurrence";
// The key spaces of the advisory locks (two-number form): an area, the organisation.
constexpr int kAreaLock = 1;
constexpr int kOrganisationLock = 2;

Appointment AppointmentOfRow(const SqlRows& rows, int row) {
  long long numbers[6];
  for (int column = 0; column < 3; ++column) numbers[column] = rows.Number(row, column);
  for (int column = 4; column < 7; ++column) numbers[column - 1] = rows.Number(row, column);
  return AppointmentOfFields(numbers, rows.Bytes(row, 3), rows.Bytes(row, 7));
}

// The values of the columns after id, as $n…$n+6.
std::vector<SqlValue> FieldsOf(const AppointmentRecord& record) {
  const std::string recurrence(reinterpret_cast<const char*>(record.recurrence.data()), record.recurrence.size());
  return {SqlValue::Of(record.department_id), SqlValue::Of(record.area_id),    SqlValue::Bytes(record.text),
          SqlValue::Of(record.date),          SqlValue::Of(record.start_time), SqlValue::Of(record.duration),
          SqlValue::Bytes(recurrence)};
}

// What tells a row this client inserted from every other: random bytes.
std::string NewToken() {
  std::random_device random;
  std::string token;
  for (int part = 0; part < 4; ++part) {
    const std::uint32_t bits = random();
    token.append(reinterpret_cast<const char*>(&bits), sizeof bits);
  }
  return token;
}

// A transaction that is rolled back unless committed; within a group of changes (one transaction
// already open) a savepoint of it.
class Transaction {
 public:
  Transaction(ServerConnection& connection, bool nested) : connection_(connection), nested_(nested) {
    begun_ = connection_.Run(nested_ ? "SAVEPOINT change" : "BEGIN").has_value();
  }
  ~Transaction() {
    if (begun_ && !done_ && connection_.Connected()) {
      connection_.Run(nested_ ? "ROLLBACK TO SAVEPOINT change" : "ROLLBACK");
    }
  }
  bool Begun() const { return begun_; }
  bool Commit(std::string* error = nullptr) {
    done_ = true;
    return connection_.Run(nested_ ? "RELEASE SAVEPOINT change" : "COMMIT", {}, error).has_value();
  }

 private:
  ServerConnection& connection_;
  bool nested_;
  bool begun_ = false;
  bool done_ = false;
};

}  // namespace

ServerStore::ServerStore(const std::string& url, DepartmentCollection& departments, AreaCollection& areas)
    : connection_(url), departments_(departments), areas_(areas) {
  departments_.SetKeeper([this] { return SaveDepartments(); });
  areas_.SetKeeper([this] { return SaveAreas(); });
}

ServerStore::~ServerStore() {
  departments_.SetKeeper(nullptr);
  areas_.SetKeeper(nullptr);
}

std::unique_ptr<ServerStore> ServerStore::Open(const std::string& url, DepartmentCollection& departments,
                                               AreaCollection& areas, std::string* problem) {
  std::unique_ptr<ServerStore> store(new ServerStore(url, departments, areas));
  *problem = store->connection_.Connect();
  if (problem->empty()) {
    const std::string schema = PrepareSchema(store->connection_);
    if (!schema.empty()) *problem = "Server " + ServerNameForMessages(url) + ": " + schema;
  }
  if (problem->empty() && !store->Listen()) {
    *problem = "Server " + ServerNameForMessages(url) + ": " + store->connection_.last_error();
  }
  if (problem->empty() && !store->ReloadOrganisation()) {
    *problem = "Server " + ServerNameForMessages(url) + ": die Organisation kann nicht gelesen werden";
  }
  if (!problem->empty()) return nullptr;
  return store;
}

bool ServerStore::Attempt(const std::function<bool()>& work, WhenLost when_lost) {
  for (;;) {
    if (connection_.Connected() && work()) return true;
    if (connection_.Connected()) {
      MessageBox("Server: " + cp437::FromUtf8(connection_.last_error()), kMfError | kMfOkButton);
      return false;
    }
    // The group's transaction went with the connection: repeating one of its changes alone would
    // keep a part of it. Said once, so that whoever made the group need not tell why it ended.
    if (grouped_) {
      if (!std::exchange(group_loss_told_, true)) {
        MessageBox(connection_.UnreachableStatement(), kMfError | kMfOkButton);
      }
      return false;
    }
    if (when_lost == WhenLost::kLeave || RetryDialog(connection_.UnreachableStatement()) != kRetry) return false;
    // What was announced while the connection was gone is lost: whoever shows appointments must
    // read them again. A LISTEN that fails here failed with the connection, which the next
    // statement finds.
    if (connection_.Connect().empty()) {
      Listen();
      changes_missed_ = true;
    }
  }
}

bool ServerStore::BeginChanges() {
  if (grouped_) return false;
  grouped_ = Attempt([&] { return connection_.Run("BEGIN").has_value(); });
  group_loss_told_ = false;
  return grouped_;
}

bool ServerStore::EndChanges(bool keep) {
  if (!grouped_) return false;
  // Within the group still: a commit that fails says why, a lost connection too.
  const bool kept = keep && Attempt([&] { return connection_.Run("COMMIT").has_value(); });
  grouped_ = false;
  if (kept) return true;
  if (connection_.Connected()) connection_.Run("ROLLBACK");
  // The listener heard of changes that are undone now; the organisation's versions went back too.
  changes_missed_ = true;
  return false;
}

bool ServerStore::Listen() { return connection_.Run(std::string("LISTEN ") + kAnnouncementChannel).has_value(); }

bool ServerStore::Announce(Announcement::Kind kind, const Appointment& appointment) {
  const Announcement announcement{kind, appointment};
  return connection_
      .Run("SELECT pg_notify($1, $2)",
           {SqlValue{kAnnouncementChannel, false}, SqlValue{EncodeAnnouncement(announcement), false}})
      .has_value();
}

bool ServerStore::ReceiveChangesMadeElsewhere() {
  bool organisation_changed = false;
  for (const ServerConnection::Notification& notification : connection_.TakeNotifications()) {
    // This store's own changes were told when they were made.
    if (notification.sender == connection_.ServerProcess()) continue;
    const std::optional<Announcement> announcement = DecodeAnnouncement(notification.payload);
    if (!announcement) continue;  // not one of ours
    switch (announcement->kind) {
      case Announcement::Kind::kRemoved:
        if (listener_ != nullptr) listener_->AppointmentRemoved(announcement->appointment);
        break;
      case Announcement::Kind::kStored:
        if (listener_ != nullptr) listener_->AppointmentStored(announcement->appointment);
        break;
      case Announcement::Kind::kOrganisation:
        organisation_changed = true;  // read once for all of them
        break;
    }
  }
  // A connection that broke (as taking the notifications finds) is made again here, a step at each
  // call, never within a group, whose transaction went with it.
  if (!connection_.Connected() && !grouped_ && connection_.ConnectWithoutWaiting() && Listen()) {
    changes_missed_ = true;  // announcements are not kept for the absent
  }
  // Without a connection nothing can be read again yet; the reconnection reads everything.
  if (!connection_.Connected()) return false;
  const bool missed = std::exchange(changes_missed_, false);
  if (std::exchange(organisation_outdated_, false)) organisation_changed = true;
  if ((organisation_changed || missed) && ReloadOrganisation()) AnnounceOrganisationChange();
  return missed && connection_.Connected();
}

bool ServerStore::ReloadOrganisation() {
  const auto read = [&] {
    // The versions first: a save between them and the lists makes the next save here refused,
    // never one over a list not seen.
    const auto versions = connection_.Run("SELECT list, version FROM organisation_versions");
    if (!versions) return false;
    for (int row = 0; row < versions->Count(); ++row) {
      const long long list = versions->Number(row, 0);
      if (list == 0 || list == 1) organisation_versions_[list] = versions->Number(row, 1);
    }
    const auto department_rows = connection_.Run("SELECT number, name FROM departments ORDER BY position");
    const auto area_rows =
        connection_.Run("SELECT number, department, normal_duration, symbol, name FROM areas ORDER BY position");
    if (!department_rows || !area_rows) return false;
    departments_.FreeAll();
    areas_.FreeAll();
    for (int row = 0; row < department_rows->Count(); ++row) {
      auto department = std::make_unique<Department>();
      department->number = static_cast<std::int16_t>(department_rows->Number(row, 0));
      department->name = department_rows->Bytes(row, 1);
      departments_.Insert(std::move(department));
    }
    for (int row = 0; row < area_rows->Count(); ++row) {
      auto area = std::make_unique<Area>();
      area->number = static_cast<std::int16_t>(area_rows->Number(row, 0));
      area->department_number = static_cast<std::int16_t>(area_rows->Number(row, 1));
      area->normal_duration = static_cast<std::int16_t>(area_rows->Number(row, 2));
      area->symbol = static_cast<char>(area_rows->Number(row, 3));
      area->name = area_rows->Bytes(row, 4);
      areas_.Insert(std::move(area));
    }
    return true;
  };
  return Attempt(read, WhenLost::kLeave);
}

template <typename Item>
bool ServerStore::SaveList(const OrganisationList<Item>& list) {
  constexpr bool kAreas = std::is_same_v<Item, Area>;
  long long& known_version = organisation_versions_[kAreas ? 1 : 0];
  long long saved_version = known_version;
  bool newer_elsewhere = false;
  bool saved = Attempt([&] {
    Transaction transaction(connection_, grouped_);
    if (!transaction.Begun() ||
        !connection_.Run("SELECT pg_advisory_xact_lock($1, 0)", {SqlValue::Of(kOrganisationLock)})) {
      return false;
    }
    const auto version = connection_.Run(
        "UPDATE organisation_versions SET version = version + 1 WHERE list = $1 AND version = $2 RETURNING version",
        {SqlValue::Of(kAreas ? 1 : 0), SqlValue::Of(known_version)});
    if (!version) return false;
    newer_elsewhere = version->Count() != 1;
    if (newer_elsewhere) return true;  // rolled back
    saved_version = version->Number(0, 0);
    if (!connection_.Run(kAreas ? "DELETE FROM areas" : "DELETE FROM departments") ||
        !Announce(Announcement::Kind::kOrganisation, Appointment())) {
      return false;
    }
    for (int position = 0; position < list.Count(); ++position) {
      const Item& item = *list.At(position);
      bool inserted = false;
      if constexpr (kAreas) {
        inserted = connection_
                       .Run(
                           "INSERT INTO areas (position, number, department, normal_duration, symbol, name) "
                           "VALUES ($1, $2, $3, $4, $5, $6)",
                           {SqlValue::Of(position), SqlValue::Of(item.number), SqlValue::Of(item.department_number),
                            SqlValue::Of(item.normal_duration), SqlValue::Of(static_cast<unsigned char>(item.symbol)),
                            SqlValue::Bytes(item.name)})
                       .has_value();
      } else {
        inserted = connection_
                       .Run("INSERT INTO departments (position, number, name) VALUES ($1, $2, $3)",
                            {SqlValue::Of(position), SqlValue::Of(item.number), SqlValue::Bytes(item.name)})
                       .has_value();
      }
      if (!inserted) return false;
    }
    return transaction.Commit();
  });
  if (saved && newer_elsewhere) {
    // What was saved elsewhere stays; the list is read again once no dialog works on it.
    saved = false;
    organisation_outdated_ = true;
    const std::string lists = kAreas ? "Bereiche" : "Abteilungen";
    MessageBox("\x03" + lists + " inzwischen an einem anderen Arbeitsplatz geändert:\r"_cp.str() +
                   "diese Änderungen sind nicht gespeichert!"_cp.str(),
               kMfError | kMfOkButton);
  } else if (saved) {
    known_version = saved_version;
  }
  // The list in memory has changed in any case, as with the files.
  AnnounceOrganisationChange();
  return saved;
}

bool ServerStore::SaveDepartments() { return SaveList(departments_); }
bool ServerStore::SaveAreas() { return SaveList(areas_); }

bool ServerStore::SelectOnce(const std::string& condition, const std::vector<SqlValue>& parameters, IndexKeyFn key,
                             std::vector<Appointment>* found) {
  const auto rows =
      connection_.Run(std::string("SELECT ") + kColumns + " FROM appointments WHERE " + condition, parameters);
  if (!rows) return false;
  found->clear();
  for (int row = 0; row < rows->Count(); ++row) found->push_back(AppointmentOfRow(*rows, row));
  SortByIndex(found, key);
  return true;
}

bool ServerStore::Select(const std::string& condition, const std::vector<SqlValue>& parameters, IndexKeyFn key,
                         std::vector<Appointment>* found) {
  return Attempt([&] { return SelectOnce(condition, parameters, key, found); });
}

bool ServerStore::SelectInto(AppointmentSet* set, const std::string& condition, const std::vector<SqlValue>& parameters,
                             IndexKeyFn key) {
  std::vector<Appointment> found;
  if (!Select(condition, parameters, key, &found)) return false;
  InsertAll(found, set);
  return true;
}

bool ServerStore::Exists(const std::string& condition, const std::vector<SqlValue>& parameters, bool* any) {
  return Attempt([&] {
    const auto rows =
        connection_.Run("SELECT EXISTS (SELECT 1 FROM appointments WHERE " + condition + ")::int", parameters);
    if (!rows || rows->Count() != 1) return false;
    *any = rows->Number(0, 0) != 0;
    return true;
  });
}

bool ServerStore::ReadAppointment(Appointment* appointment) {
  std::vector<Appointment> found;
  if (!Select("id = $1", {SqlValue::Of(appointment->record_number)}, DateKey, &found) || found.empty()) return false;
  appointment->record = found.front().record;
  appointment->RefreshSortKey();
  return true;
}

bool ServerStore::QueryByDepartment(AppointmentSet* set, int department, JulianDay from, JulianDay to) {
  return SelectInto(set, "department = $1 AND day BETWEEN $2 AND $3",
                    {SqlValue::Of(department), SqlValue::Of(from), SqlValue::Of(to)}, DepartmentKey);
}

bool ServerStore::QueryByArea(AppointmentSet* set, int area, JulianDay from, JulianDay to) {
  return SelectInto(set, "area = $1 AND day BETWEEN $2 AND $3",
                    {SqlValue::Of(area), SqlValue::Of(from), SqlValue::Of(to)}, AreaKey);
}

bool ServerStore::QueryByDate(AppointmentSet* set, JulianDay from, JulianDay to) {
  return SelectInto(set, "day BETWEEN $1 AND $2", {SqlValue::Of(from), SqlValue::Of(to)}, DateKey);
}

bool ServerStore::AnyOfDepartment(int department, bool* any) {
  return Exists("department = $1", {SqlValue::Of(department)}, any);
}

bool ServerStore::AnyOfArea(int area, bool* any) { return Exists("area = $1", {SqlValue::Of(area)}, any); }

int ServerStore::CheckConflict(const Appointment& appointment, int* longest_duration) {
  std::vector<Appointment> day;
  if (!Select("area = $1 AND day = $2",
              {SqlValue::Of(appointment.record.area_id), SqlValue::Of(appointment.record.date)}, AreaKey, &day)) {
    return kConflictFileError;
  }
  return ConflictAmong(appointment, day, longest_duration);
}

bool ServerStore::FindFreeSlots(const Appointment& appointment, const WorkingHoursFn& working_hours,
                                std::vector<FreeSlot>* slots) {
  const AppointmentRecord& wanted = appointment.record;
  std::vector<Appointment> week;
  if (!Select("area = $1 AND day BETWEEN $2 AND $3",
              {SqlValue::Of(wanted.area_id), SqlValue::Of(wanted.date),
               SqlValue::Of(std::min(wanted.date + 6, CalendarSystem::kLastJulianDay))},
              AreaKey, &week)) {
    return false;
  }
  *slots = FreeSlotsAmong(wanted, BookedAmong(appointment, week), working_hours);
  return true;
}

bool ServerStore::SearchText(std::string_view pattern, bool ignore_case, AppointmentSet* set) {
  // The pattern's wildcards and the upper-case rule of code page 437 are the planner's: the
  // texts are matched here, not by the server.
  std::vector<Appointment> hits;
  const bool complete = ForEachAppointment([&](const Appointment& appointment) {
    if (MatchPattern(appointment.record.text, pattern, ignore_case)) hits.push_back(appointment);
  });
  InsertAll(hits, set);
  return complete;
}

bool ServerStore::ForEachAppointment(const std::function<void(const Appointment&)>& visit) {
  std::vector<Appointment> all;
  if (!Attempt([&] {
        const auto rows = connection_.Run(std::string("SELECT ") + kColumns + " FROM appointments ORDER BY id");
        if (!rows) return false;
        all.clear();
        for (int row = 0; row < rows->Count(); ++row) all.push_back(AppointmentOfRow(*rows, row));
        return true;
      })) {
    return false;
  }
  for (const Appointment& appointment : all) visit(appointment);
  return true;
}

bool ServerStore::LockAndCheck(const Appointment& appointment, StoreAttempt* attempt) {
  // The area is held until the transaction ends: nobody books it between the check and the write.
  const AppointmentRecord& record = appointment.record;
  if (!connection_.Run("SELECT pg_advisory_xact_lock($1, $2)",
                       {SqlValue::Of(kAreaLock), SqlValue::Of(record.area_id)})) {
    return false;
  }
  std::vector<Appointment> day;
  if (!SelectOnce("area = $1 AND day = $2", {SqlValue::Of(record.area_id), SqlValue::Of(record.date)}, AreaKey, &day)) {
    return false;
  }
  attempt->conflict = ConflictAmong(appointment, day, &attempt->longest_duration);
  return true;
}

bool ServerStore::TryStore(Appointment* appointment, StoreAttempt* attempt, const std::string& token, bool repeated) {
  *attempt = StoreAttempt();
  AppointmentRecord& record = appointment->record;
  Transaction transaction(connection_, grouped_);
  if (!transaction.Begun()) return false;
  if (repeated && !appointment->delete_on_store) {
    // The connection may have gone after the server committed the first attempt's insert.
    const auto earlier = connection_.Run("SELECT id FROM appointments WHERE token = $1", {SqlValue::Bytes(token)});
    if (!earlier) return false;
    if (earlier->Count() == 1) {
      appointment->record_number = static_cast<std::int32_t>(earlier->Number(0, 0));
      return true;
    }
  }
  if (appointment->delete_on_store) {
    const auto rows = connection_.Run(std::string("DELETE FROM appointments WHERE id = $1 RETURNING ") + kColumns,
                                      {SqlValue::Of(appointment->record_number)});
    if (!rows) return false;
    attempt->replaced = rows->Count() == 1;
    if (attempt->replaced) attempt->removed = AppointmentOfRow(*rows, 0);
    return (!attempt->replaced || Announce(Announcement::Kind::kRemoved, attempt->removed)) && transaction.Commit();
  }
  if (record.start_time != kNoTime) {
    if (!LockAndCheck(*appointment, attempt)) return false;
    if (attempt->conflict != kConflictFree) return true;  // rolled back
  }
  std::int32_t number = appointment->record_number;
  if (number != 0) {
    const auto old = connection_.Run(std::string("SELECT ") + kColumns + " FROM appointments WHERE id = $1 FOR UPDATE",
                                     {SqlValue::Of(number)});
    if (!old) return false;
    attempt->replaced = old->Count() == 1;
    if (attempt->replaced) attempt->removed = AppointmentOfRow(*old, 0);
  }
  std::vector<SqlValue> values = FieldsOf(record);
  std::string error;
  // A write the exclusion constraint refuses (a writer that passed by the lock) is a taken time.
  const auto refused = [&] {
    const bool taken = error == kSqlExclusionViolation;
    if (taken) attempt->conflict = kConflictTaken;
    return taken;
  };
  if (attempt->replaced) {
    values.push_back(SqlValue::Of(number));
    if (!connection_.Run("UPDATE appointments SET department = $1, area = $2, text = $3, day = $4, start_time = $5, "
                         "duration = $6, recurrence = $7 WHERE id = $8",
                         values, &error)) {
      return refused();
    }
  } else {
    // A copy of an appointment deleted meanwhile is stored anew.
    values.push_back(SqlValue::Bytes(token));
    const auto inserted = connection_.Run(
        "INSERT INTO appointments (department, area, text, day, start_time, duration, recurrence, token) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id",
        values, &error);
    if (!inserted || inserted->Count() != 1) return refused();
    number = static_cast<std::int32_t>(inserted->Number(0, 0));
  }
  Appointment stored = *appointment;
  stored.record_number = number;
  if ((attempt->replaced && !Announce(Announcement::Kind::kRemoved, attempt->removed)) ||
      !Announce(Announcement::Kind::kStored, stored)) {
    return false;
  }
  if (!transaction.Commit(&error)) return refused();
  appointment->record_number = number;
  return true;
}

bool ServerStore::StoreAppointment(Appointment* appointment) {
  // A day outside 1582-2399 has no weekday and no holidays, and no list can reach it.
  const JulianDay date = appointment->record.date;
  if (!appointment->delete_on_store &&
      (date < CalendarSystem::kFirstJulianDay || date > CalendarSystem::kLastJulianDay)) {
    return false;
  }
  const std::string token = NewToken();
  for (;;) {
    appointment->record.free_mark = 0;
    if (appointment->record.text.size() > kMaxAppointmentText) appointment->record.text.resize(kMaxAppointmentText);
    appointment->RefreshSortKey();
    StoreAttempt attempt;
    int tries = 0;
    if (!Attempt([&] { return TryStore(appointment, &attempt, token, tries++ > 0); })) return false;
    if (attempt.conflict == kConflictFree) {
      if (attempt.replaced && listener_ != nullptr) listener_->AppointmentRemoved(attempt.removed);
      if (!appointment->delete_on_store && listener_ != nullptr) listener_->AppointmentStored(*appointment);
      return true;
    }
    // The dialog sees what the server held; what it makes of the appointment is checked again,
    // since the server may have changed meanwhile.
    const AppointmentRecord asked = appointment->record;
    if (!conflict_dialog_ || !conflict_dialog_(appointment, attempt.longest_duration)) return false;
    if (appointment->record.date == asked.date && appointment->record.start_time == asked.start_time &&
        appointment->record.duration == asked.duration && appointment->record.area_id == asked.area_id) {
      return false;
    }
  }
}
