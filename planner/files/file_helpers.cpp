/*
 * Carries out file operations that may fail and lets the user decide on another try.
 * RetryFileOperation repeats a single operation, while CopyFile starts a whole copy afresh through
 * CopyOnce, which names the file at fault. MakeBackupCopy combines the two: it copies to a
 * temporary name and then puts that copy in the place of the old backup.
 */
#include "planner/files/file_helpers.h"

#include "common/prompter.h"
#include "platform/os/file.h"

namespace {

constexpr int kCopyBlock = 1024;

// One attempt at copying; reports the failing file's name through *failed_name.
int CopyOnce(const std::string& source, const std::string& destination, std::string* failed_name) {
  // *failed_name is set before each step, so whichever return is taken, it names the file that
  // step worked on; CopyFile's question depends on it.
  os::BlockFile in;
  os::BlockFile out;
  *failed_name = source;
  if (const int status = in.Open(source, 1, /*read_only=*/true); status != os::kOk) return status;
  *failed_name = destination;
  if (const int status = out.Create(destination, 1); status != os::kOk) return status;
  char buffer[kCopyBlock];
  for (;;) {
    int got = 0;
    *failed_name = source;
    if (const int status = in.Read(buffer, kCopyBlock, &got); status != os::kOk) return status;
    if (got == 0) break;
    int put = 0;
    *failed_name = destination;
    if (const int status = out.Write(buffer, got, &put); status != os::kOk) return status;
  }
  *failed_name = destination;
  // On the disk before anyone relies on the copy (a backup replaces the older one by renaming).
  if (const int status = out.Sync(); status != os::kOk) return status;
  // The status of closing is the result, so an error that only shows here still counts as a failed
  // copy.
  return out.Close();
}

}  // namespace

bool HasExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // A point in a directory name does not count: in "old.d/PLAN" the point (3) lies before the
  // slash (5), so the result is false.
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

bool RetryFileOperation(const std::string& file_name, const std::function<int()>& operation) {
  for (;;) {
    const int status = operation();
    if (status == os::kOk) return true;
    if (FileErrorDialog(status, file_name) != kRetry) return false;
  }
}

bool FileExists(const std::string& path) { return os::FileExists(path); }

bool CopyFile(const std::string& source, const std::string& destination) {
  for (;;) {
    std::string failed_name;
    const int status = CopyOnce(source, destination, &failed_name);
    if (status == os::kOk) return true;
    if (failed_name == destination) os::EraseFile(destination);
    if (FileErrorDialog(status, failed_name) != kRetry) return false;
  }
}

std::string BackupName(const std::string& path, const std::string& extension) {
  // With ".GK~", "a/PLAN.TER" gives "a/PLAN.GK~"; a name without an extension just gets it
  // appended.
  const std::string stem = HasExtension(path) ? path.substr(0, path.find_last_of('.')) : path;
  return stem + extension;
}

bool MakeBackupCopy(const std::string& path, const std::string& extension) {
  // The copy goes beside the backup and replaces it only whole: a full disk keeps the older one.
  const std::string backup = BackupName(path, extension);
  const std::string fresh = backup + ".new~";
  if (!CopyFile(path, fresh)) return false;
  // The question names the backup, as the user does not know the temporary name.
  if (RetryFileOperation(backup, [&] { return os::ReplaceFile(fresh, backup); })) return true;
  os::EraseFile(fresh);
  return false;
}
