#include "platform/os/file_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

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

// A termination signal that came while it was blocked: ppoll delivers it only when nothing is
// ready, so a descriptor that keeps being ready would hold it back.
bool TerminationPending() {
  sigset_t pending;
  if (::sigpending(&pending) != 0) return false;
  for (int number : {SIGTERM, SIGINT, SIGHUP}) {
    if (sigismember(&pending, number) == 1) return true;
  }
  return false;
}

std::int64_t MonotonicMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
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

FileWatch::Wake FileWatch::Wait(int timeout_ms, int other) {
  const std::int64_t deadline = timeout_ms < 0 ? -1 : MonotonicMs() + timeout_ms;
  for (;;) {
    if (TerminationSignal() != 0 || TerminationPending()) return kSignalled;
    const std::int64_t left = deadline < 0 ? -1 : std::max<std::int64_t>(0, deadline - MonotonicMs());
    pollfd watched[2] = {{descriptor_, POLLIN, 0}, {other, POLLIN, 0}};
    timespec timeout{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000L};
    const int ready = ::ppoll(watched, other >= 0 ? 2 : 1, left < 0 ? nullptr : &timeout, &unblocked_);
    if (ready < 0 && errno != EINTR) return kFailed;
    if (ready == 0) return kTimedOut;
    if (ready > 0 && DrainEvents()) return kChanged;
    if (ready > 0 && other >= 0 && watched[1].revents != 0) return kOtherReady;
    // Another signal, or a change of another file in the directory (one the caller writes there,
    // say): the wait goes on for the rest of its time.
  }
}

}  // namespace os
