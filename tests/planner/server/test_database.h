// A fresh database on the private test server (tests/support/test_server), dropped afterwards.
// Without the server the test fails and says why; it is never skipped.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "planner/server/server_connection.h"

class TestDatabase {
 public:
  TestDatabase() {
    const char* state = KORVADEX_TEST_SERVER_STATE;
    std::ifstream file(state);
    std::getline(file, directory_);
    std::string maintenance;
    std::getline(file, maintenance);
    if (maintenance.empty()) {
      ADD_FAILURE() << "the private test server is not running (no connection in " << state
                    << "); see the test test_server_start";
      return;
    }
    static int count = 0;
    name_ = "korvadex_test_" + std::to_string(getpid()) + "_" + std::to_string(++count);
    maintenance_ = std::make_unique<ServerConnection>(maintenance);
    const std::string problem = maintenance_->Connect();
    if (!problem.empty()) {
      ADD_FAILURE() << problem << " " << maintenance_->last_error();
      return;
    }
    // The name is made of digits and letters here; a database name cannot be a parameter.
    if (!maintenance_->Run("CREATE DATABASE " + name_)) ADD_FAILURE() << maintenance_->last_error();
  }
  ~TestDatabase() {
    if (maintenance_ != nullptr && !name_.empty())
      maintenance_->Run("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  }
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // The connection string of the fresh database.
  std::string Url() const { return "host=" + directory_ + " user=korvadex dbname=" + name_; }
  // A connection of its own to the database, for looking behind the store.
  std::unique_ptr<ServerConnection> Connect() const {
    auto connection = std::make_unique<ServerConnection>(Url());
    EXPECT_EQ(connection->Connect(), "");
    return connection;
  }
  // Ends every other connection to the database, as a server restart would.
  void DropConnections() const {
    EXPECT_TRUE(
        Connect()->Run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                       "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
  }

 private:
  std::string directory_;
  std::string name_;
  std::unique_ptr<ServerConnection> maintenance_;
};
