/*
 * Resolves a port name to a command or a path and writes to it through a stdio stream, from popen
 * or fopen. The stream buffers, so a failed write may only show in Close, whose status matters as
 * much as that of Write.
 */
#include "platform/os/port.h"

#include <sys/wait.h>

#include <cerrno>
#include <csignal>

#include "common/text.h"
#include "platform/os/file.h"

namespace os {

namespace {

struct Device {
  std::string_view name;
  std::string_view path;
};

constexpr Device kDevices[] = {
    {"LPT1", "/dev/lp0"},   {"LPT2", "/dev/lp1"},   {"LPT3", "/dev/lp2"},   {"COM1", "/dev/ttyS0"},
    {"COM2", "/dev/ttyS1"}, {"COM3", "/dev/ttyS2"}, {"COM4", "/dev/ttyS3"},
};

}  // namespace

PortTarget ResolvePort(const std::string& port) {
  // "|lp" gives the command "lp"; a lone "|" gives an empty one, which Open refuses.
  if (!port.empty() && port[0] == '|') return {true, port.substr(1)};
  const std::string upper = UpperCaseText(port);
  for (const Device& device : kDevices) {
    // Only the whole name matches: "LPT1:" would be taken as a file path.
    if (upper == device.name) return {false, std::string(device.path)};
  }
  return {false, port};
}

OutputPort::~OutputPort() { Close(); }

int OutputPort::Open(const std::string& port) {
  Close();
  const PortTarget target = ResolvePort(port);
  if (target.path_or_command.empty()) return kFileNotFound;
  // A pipe whose reader has gone must turn into a write error, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  // popen can fail without setting errno, and an old value must not be reported.
  errno = 0;
  stream_ = target.is_pipe ? ::popen(target.path_or_command.c_str(), "we")
                           : std::fopen(target.path_or_command.c_str(), "wbe");
  if (stream_ == nullptr) return StatusFromErrno(errno, kAccessDenied, target.path_or_command);
  is_pipe_ = target.is_pipe;
  return kOk;
}

int OutputPort::Write(std::string_view bytes) {
  if (stream_ == nullptr) return kInvalidHandle;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) return StatusFromErrno(errno, kWriteError);
  return kOk;
}

int OutputPort::Close() {
  if (stream_ == nullptr) return kOk;
  std::FILE* stream = stream_;
  // Cleared first, as the stream is gone even when closing fails; a second Close then does
  // nothing.
  stream_ = nullptr;
  if (is_pipe_) {
    const int status = ::pclose(stream);
    // A command ended by a signal fails WIFEXITED and counts as failed too.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kOk : kWriteError;
  }
  errno = 0;
  return std::fclose(stream) == 0 ? kOk : StatusFromErrno(errno, kWriteError);
}

}  // namespace os
