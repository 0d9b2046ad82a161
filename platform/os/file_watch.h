// Waiting for a change of one file, a termination signal or a moment, for a program that follows
// a file while it runs (`korvadex erinnern`). The file's directory is watched (inotify), so that
// a file replaced by a rename (packing) or made anew is followed as well as one written in place.
// The termination signals stay blocked while the watch lives except inside Wait, so that one
// noted by CatchTerminationSignals (process.h) ends a wait at once and is never missed between
// a look at TerminationSignal and the wait.
#pragma once

#include <csignal>
#include <string>

namespace os {

class FileWatch {
 public:
  FileWatch() = default;
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Watches the file `name` in `directory` (with a trailing "/"); status as in file.h.
  int Open(const std::string& directory, const std::string& name);

  enum Wake { kTimedOut, kChanged, kSignalled, kFailed, kOtherReady };
  // Waits at most `timeout_ms` milliseconds (-1: without a limit) for a change of the file, for
  // `other` (a descriptor of the caller's, -1 for none) to become readable (kOtherReady), or a
  // termination signal. Changes that came meanwhile count once; changes of other files in the
  // directory do not end the wait.
  Wake Wait(int timeout_ms, int other = -1);

 private:
  // True when an event of the watched file's name was read.
  bool DrainEvents();

  int descriptor_ = -1;
  std::string name_;
  sigset_t unblocked_{};  // the signal mask before Open, used inside Wait
  bool blocked_ = false;
};

}  // namespace os
