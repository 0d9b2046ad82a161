// One connection to the PostgreSQL server through libpq, and the parts of its use every query
// shares: parameters (never SQL text made from values), results read by row and column, the
// transaction, and what to do when the server cannot be reached.
//
// Values travel as text, except bytea, which is sent and read as raw bytes, so that texts in code
// page 437 arrive byte for byte.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

// The server as messages name it: the connection string or URL with any password removed.
std::string ServerNameForMessages(std::string_view url);

// A parameter of a statement: text, or raw bytes for a bytea column.
struct SqlValue {
  std::string bytes;
  bool binary = false;
  static SqlValue Of(long long number) { return {std::to_string(number), false}; }
  static SqlValue Bytes(std::string_view raw) { return {std::string(raw), true}; }
};

// The rows of a statement's result.
class SqlRows {
 public:
  explicit SqlRows(pg_result* result);
  ~SqlRows();
  SqlRows(SqlRows&& other) noexcept;
  SqlRows& operator=(SqlRows&&) = delete;
  SqlRows(const SqlRows&) = delete;

  int Count() const;
  long long Number(int row, int column) const;
  // A bytea column's raw bytes.
  std::string Bytes(int row, int column) const;
  bool IsNull(int row, int column) const;

 private:
  pg_result* result_;
};

class ServerConnection {
 public:
  // Nothing is connected yet.
  explicit ServerConnection(std::string url);
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  // Connects (again), waiting for the server; "" or why not (UTF-8, without a password).
  std::string Connect();
  // Connects again without waiting, a step at each call: starts an attempt, or carries the one
  // under way as far as the server's answers allow; true once connected. A new attempt starts no
  // sooner than kRetryPause after the last one began, and one that is not through after
  // kAttemptLimit (a vanished host) is given up. Only a host name's lookup may wait (hostaddr
  // spares it).
  bool ConnectWithoutWaiting();
  bool Connected() const;
  // "Server <name>: nicht erreichbar!" in code page 437.
  std::string UnreachableStatement() const;

  // Runs `sql` with `parameters` ($1, $2, …). nullopt when it failed: *error (when given) holds
  // the server's SQLSTATE ("" when the connection is gone) and last_error() its message.
  std::optional<SqlRows> Run(std::string_view sql, const std::vector<SqlValue>& parameters = {},
                             std::string* error = nullptr);
  const std::string& last_error() const { return last_error_; }

  // A notification of a channel this connection LISTENs to: the server's process of the
  // connection that sent it, and its payload.
  struct Notification {
    int sender = 0;
    std::string payload;
  };
  // The notifications that arrived so far, without waiting; none when not connected.
  std::vector<Notification> TakeNotifications();
  // The socket to wait on for them (-1 when not connected), and this connection's own server
  // process (0 when not connected).
  int Socket() const;
  int ServerProcess() const;

  const std::string& url() const { return url_; }

  static constexpr std::chrono::seconds kRetryPause{3};
  static constexpr std::chrono::seconds kAttemptLimit{15};

 private:
  // A failed or given-up attempt: its reason in last_error().
  bool EndAttempt(const std::string& reason);
  // Makes `connection` (new from libpq) this one's and hears its notices; returns it.
  pg_conn* Take(pg_conn* connection);
  static void Receive(void* connection, const pg_result* notice);

  std::string url_;
  pg_conn* connection_ = nullptr;
  std::string last_error_;
  bool ending_ = false;  // the server said it ends the session
  // The connection made without waiting: whether one is under way, whether libpq waits for the
  // socket to become readable (else writable), and when the last one began.
  bool attempt_under_way_ = false;
  bool attempt_reads_ = false;
  std::optional<std::chrono::steady_clock::time_point> attempt_begun_;
};

// SQLSTATEs the store tells apart.
inline constexpr std::string_view kSqlExclusionViolation = "23P01";
inline constexpr std::string_view kSqlUniqueViolation = "23505";
