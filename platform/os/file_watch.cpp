#include "platform/os/file_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/os/file.h"
#include "platform/os/process.h"

namespace os {

namespace {

constexpr std::uint32_t kChanges = IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;

sigset_t TerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, number);
  return signals;
}

}  // namespace

FileWatch::~FileWatch() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (blocked_) ::sigprocmask(SIG_SETMASK, &unblocked_, nullptr);
}

int FileWatch::Open(const std::string& directory, const std::string& name) {
  descriptor_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (descriptor_ < 0) return StatusFromErrno(errno);
  if (::inotify_add_watch(descriptor_, directory.c_str(), kChanges) < 0) return StatusFromErrno(errno);
  name_ = name;
  const sigset_t signals = TerminationSignals();
  ::sigprocmask(SIG_BLOCK, &signals, &unblocked_);
  blocked_ = true;
  return kOk;
}

bool FileWatch::DrainEvents() {
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
    if (length <= 0) return changed;  // EAGAIN: nothing more for now
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      // IN_Q_OVERFLOW: events were lost, the file may have changed.
      if ((event->mask & IN_Q_OVERFLOW) || (event->len > 0 && name_ == event->name)) changed = true;
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

FileWatch::Wake FileWatch::Wait(int timeout_ms) {
  if (TerminationSignal() != 0) return kSignalled;
  pollfd watched{descriptor_, POLLIN, 0};
  timespec timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
  const int ready = ::ppoll(&watched, 1, timeout_ms < 0 ? nullptr : &timeout, &unblocked_);
  if (ready < 0) {
    if (errno != EINTR) return kFailed;
    // Another signal: the caller looks at the clock and waits again.
    return TerminationSignal() != 0 ? kSignalled : kTimedOut;
  }
  if (ready == 0) return kTimedOut;
  return DrainEvents() ? kChanged : kTimedOut;
}

}  // namespace os
