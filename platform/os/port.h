// Printer ports. A port name from the printer setup is mapped to something Linux can write to:
//
//   LPT1, LPT2, LPT3         /dev/lp0, /dev/lp1, /dev/lp2
//   COM1 … COM4              /dev/ttyS0 … /dev/ttyS3
//   |command                 the output is piped into `command` run by /bin/sh (e.g. "|lp")
//   anything else            a file path, created or emptied
//
// Device names are recognised in any letter case.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace os {

// What a port name stands for: the device file or file path to write, or the command to pipe to.
struct PortTarget {
  bool is_pipe = false;
  std::string path_or_command;
};
PortTarget ResolvePort(const std::string& port);

// An open printer port. Not copyable; closes itself when destroyed.
class OutputPort {
 public:
  OutputPort() = default;
  ~OutputPort();
  OutputPort(const OutputPort&) = delete;
  OutputPort& operator=(const OutputPort&) = delete;

  int Open(const std::string& port);
  // Writes all of `bytes`; a broken pipe or a full disk is a write error (101).
  int Write(std::string_view bytes);
  // Closes the port; for a pipe, waits for the command, whose failure counts as a write error.
  int Close();
  bool IsOpen() const { return stream_ != nullptr; }

 private:
  std::FILE* stream_ = nullptr;
  bool is_pipe_ = false;
};

}  // namespace os
