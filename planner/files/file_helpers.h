// File helpers shared by the planner's subsystems: the retry protocol for file operations,
// copying and moving files, keeping a backup before a file is rewritten and unique temporary
// names. Questions go through the current prompter.
#pragma once

#include <functional>
#include <string>

// Runs `operation` (which returns a status code, 0 = success) until it succeeds or the user
// declines to repeat it at the file-error question naming `file_name`. True on success.
bool RetryFileOperation(const std::string& file_name, const std::function<int()>& operation);

// True when the file is there (the path is used as it stands, relative to the current directory).
bool FileExists(const std::string& path);

// Copies `source` to `destination` (created or emptied); a failure asks whether to repeat it.
// True when the whole file was copied. A failed copy leaves no partial destination behind.
bool CopyFile(const std::string& source, const std::string& destination);

// True when the last component of `path` has an extension.
bool HasExtension(const std::string& path);

// `path` with its extension replaced by `extension` (point included, e.g. ".GK~").
std::string BackupName(const std::string& path, const std::string& extension);

// Copies `path` to its backup name, replacing an older backup only by a complete copy (a failed
// copy leaves the older one as it was); true on success.
bool MakeBackupCopy(const std::string& path, const std::string& extension);
