#include "planner/server/server_connection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cstdlib>
#include <utility>

#include "common/cp437.h"

namespace {

// Removes the value of every password=… of a key/value connection string.
std::string WithoutPasswordValue(std::string text) {
  for (std::size_t at = text.find("password"); at != std::string::npos; at = text.find("password", at + 1)) {
    std::size_t equals = text.find_first_not_of(' ', at + 8);
    if (equals == std::string::npos || text[equals] != '=') continue;
    std::size_t value = text.find_first_not_of(' ', equals + 1);
    if (value == std::string::npos) value = text.size();
    std::size_t end = value;
    if (end < text.size() && text[end] == '\'') {
      for (++end; end < text.size() && text[end] != '\''; ++end) {
        if (text[end] == '\\') ++end;
      }
      if (end < text.size()) ++end;
    } else {
      while (end < text.size() && text[end] != ' ') ++end;
    }
    text.replace(value, std::min(end, text.size()) - value, "***");
  }
  return text;
}

// libpq's message without the line end it carries.
std::string MessageOf(const pg_conn* connection) {
  std::string message = connection != nullptr ? PQerrorMessage(connection) : "kein Speicher";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

}  // namespace

std::string ServerNameForMessages(std::string_view url) {
  std::string text(url);
  // postgresql://user:secret@host/… and postgres://…: the part between ':' and '@' of the user.
  for (const std::string_view scheme : {"postgresql://", "postgres://"}) {
    if (text.compare(0, scheme.size(), scheme) != 0) continue;
    const std::size_t authority = scheme.size();
    const std::size_t at = text.find('@', authority);
    const std::size_t slash = text.find('/', authority);
    if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
      const std::size_t colon = text.find(':', authority);
      if (colon != std::string::npos && colon < at) text.replace(colon + 1, at - colon - 1, "***");
    }
    break;
  }
  // A password given as a parameter of a URL or in a key/value string.
  return WithoutPasswordValue(std::move(text));
}

SqlRows::SqlRows(pg_result* result) : result_(result) {}
SqlRows::~SqlRows() {
  if (result_ != nullptr) PQclear(result_);
}
SqlRows::SqlRows(SqlRows&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}

int SqlRows::Count() const { return PQntuples(result_); }

long long SqlRows::Number(int row, int column) const {
  return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10);
}

std::string SqlRows::Bytes(int row, int column) const {
  std::size_t length = 0;
  unsigned char* raw =
      PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)), &length);
  if (raw == nullptr) return "";
  std::string bytes(reinterpret_cast<const char*>(raw), length);
  PQfreemem(raw);
  return bytes;
}

bool SqlRows::IsNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }

ServerConnection::ServerConnection(std::string url) : url_(std::move(url)) {}

// The server's notices are not written to standard error, where they would run across the
// planner's screen (a failed statement says what the server said through last_error()). One is
// heeded: a server that ends the session (it stops, or an administrator ends it) says so with a
// FATAL message before it closes, and from then on the connection counts as gone.
void ServerConnection::Receive(void* connection, const pg_result* notice) {
  const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
  if (severity != nullptr && (std::string_view(severity) == "FATAL" || std::string_view(severity) == "PANIC")) {
    static_cast<ServerConnection*>(connection)->ending_ = true;
  }
}

pg_conn* ServerConnection::Take(pg_conn* connection) {
  ending_ = false;
  if (connection != nullptr) PQsetNoticeReceiver(connection, Receive, this);
  return connection;
}

ServerConnection::~ServerConnection() {
  if (connection_ != nullptr) PQfinish(connection_);
}

std::string ServerConnection::Connect() {
  if (connection_ != nullptr) PQfinish(connection_);
  attempt_under_way_ = false;
  connection_ = Take(PQconnectdb(url_.c_str()));
  if (connection_ != nullptr && PQstatus(connection_) == CONNECTION_OK) return "";
  last_error_ = MessageOf(connection_);
  return cp437::ToUtf8(UnreachableStatement());
}

bool ServerConnection::ConnectWithoutWaiting() {
  if (Connected()) return true;
  const auto now = std::chrono::steady_clock::now();
  if (!attempt_under_way_) {
    if (attempt_begun_ && now - *attempt_begun_ < kRetryPause) return false;
    if (connection_ != nullptr) PQfinish(connection_);
    connection_ = Take(PQconnectStart(url_.c_str()));
    attempt_begun_ = now;
    if (connection_ == nullptr || PQstatus(connection_) == CONNECTION_BAD) return EndAttempt(MessageOf(connection_));
    attempt_under_way_ = true;
    attempt_reads_ = false;  // libpq's rule for the first step
  }
  // Each step of libpq's connection sequence once the socket is ready for it; none waits.
  for (bool ready = true; ready;) {
    pollfd socket{PQsocket(connection_), static_cast<short>(attempt_reads_ ? POLLIN : POLLOUT), 0};
    if (socket.fd >= 0 && ::poll(&socket, 1, 0) == 0) break;
    switch (PQconnectPoll(connection_)) {
      case PGRES_POLLING_OK: attempt_under_way_ = false; return true;
      case PGRES_POLLING_FAILED: return EndAttempt(MessageOf(connection_));
      case PGRES_POLLING_READING: attempt_reads_ = true; break;
      default: attempt_reads_ = false; break;
    }
    ready = socket.fd >= 0;  // without a socket to ask, one step a call
  }
  if (now - *attempt_begun_ >= kAttemptLimit) return EndAttempt("keine Antwort");
  return false;
}

bool ServerConnection::EndAttempt(const std::string& reason) {
  attempt_under_way_ = false;
  last_error_ = reason;
  if (connection_ != nullptr) PQfinish(connection_);
  connection_ = nullptr;
  return false;
}

bool ServerConnection::Connected() const {
  return connection_ != nullptr && !ending_ && PQstatus(connection_) == CONNECTION_OK;
}

std::string ServerConnection::UnreachableStatement() const {
  return "Server " + cp437::FromUtf8(ServerNameForMessages(url_)) + ": nicht erreichbar!";
}

std::optional<SqlRows> ServerConnection::Run(std::string_view sql, const std::vector<SqlValue>& parameters,
                                             std::string* error) {
  if (error != nullptr) error->clear();
  if (!Connected()) {
    last_error_ = "keine Verbindung";
    return std::nullopt;
  }
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const SqlValue& parameter : parameters) {
    values.push_back(parameter.bytes.c_str());
    lengths.push_back(static_cast<int>(parameter.bytes.size()));
    formats.push_back(parameter.binary ? 1 : 0);
  }
  const std::string text(sql);
  pg_result* result = PQexecParams(connection_, text.c_str(), static_cast<int>(parameters.size()), nullptr,
                                   values.data(), lengths.data(), formats.data(), 0);
  const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return SqlRows(result);
  last_error_ = MessageOf(connection_);
  if (error != nullptr && result != nullptr) {
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (state != nullptr) *error = state;
  }
  if (result != nullptr) PQclear(result);
  return std::nullopt;
}

std::vector<ServerConnection::Notification> ServerConnection::TakeNotifications() {
  std::vector<Notification> notifications;
  if (!Connected()) return notifications;
  // A connection that broke shows here: libpq reads the server's close and is no longer connected.
  PQconsumeInput(connection_);
  while (PGnotify* notify = PQnotifies(connection_)) {
    notifications.push_back({notify->be_pid, notify->extra});
    PQfreemem(notify);
  }
  return notifications;
}

int ServerConnection::Socket() const { return Connected() ? PQsocket(connection_) : -1; }

int ServerConnection::ServerProcess() const { return Connected() ? PQbackendPID(connection_) : 0; }
