// File helpers shared by the planner's subsystems: the retry protocol for file operations,
// copying and moving files, keeping a backup before a file is rewritten, unique temporary names
// and finding holiday calendar files. Questions go through the current prompter.
#pragma once

#include <functional>
#include <string>

// Answers of ReplaceWithBackup.
inline constexpr int kMayWrite = 10;  // the command of "OK"

// Runs `operation` (which returns a status code, 0 = success) until it succeeds or the user
// declines to repeat it at the file-error question naming `file_name`. True on success.
bool RetryFileOperation(const std::string& file_name, const std::function<int()>& operation);

// True when the file is there (the path is used as it stands, relative to the current directory).
bool FileExists(const std::string& path);

// Copies `source` to `destination` (created or emptied); a failure asks whether to repeat it.
// True when the whole file was copied. A failed copy leaves no partial destination behind.
bool CopyFile(const std::string& source, const std::string& destination);

// Moves `source` to `destination`, replacing it; true on success. The source stays where it was
// whenever the move fails.
bool MoveFile(const std::string& source, const std::string& destination);

// `path` with its extension replaced by `extension` (point included, e.g. ".GK~").
std::string BackupName(const std::string& path, const std::string& extension);

// Makes way for writing `path`: when the file exists and `ask` is set, asks
// "Datei <path> überschreiben?"; then moves the file to its backup name (an older backup is
// deleted). Returns kMayWrite when the caller may now write `path`, kGiveUp (1015) when not; in
// that case the existing file is untouched.
int ReplaceWithBackup(const std::string& path, bool ask, const std::string& extension);

// Copies `path` to its backup name, overwriting an older backup; true on success.
bool MakeBackupCopy(const std::string& path, const std::string& extension);

// A full file name in the current directory that names no file; empty when none could be made.
std::string UniqueFileName();

// The full path of the holiday calendar `name` (".GK3" is added when it has no extension),
// searched in the current directory, the program directory and along PATH; empty when none.
std::string FindCalendarFile(const std::string& name);
