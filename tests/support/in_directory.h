// Changes the current directory for the lifetime of the object (tests).
#pragma once

#include <string>

#include "platform/os/system.h"

class InDirectory {
 public:
  explicit InDirectory(const std::string& path) : saved_(os::CurrentDirectory()) { os::ChangeDirectory(path); }
  ~InDirectory() { os::ChangeDirectory(saved_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::string saved_;
};
