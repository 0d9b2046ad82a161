/*
 * Keeps each file as a Node that names and open handles share, so a removed or replaced file stays
 * usable through handles opened before. Operations work on names_ and on the current bytes, while
 * writes and truncations are also logged in the node's unsynced list. Sync moves content and
 * SyncDirectory moves names to the synced side, and a new file needs both to outlast PowerLoss,
 * which rebuilds the current side from the synced one. Paths pass through Normal before they are
 * looked up, so different spellings of one path meet in the same entry.
 */
#include "platform/os/memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <sstream>

namespace os {
namespace {

constexpr std::size_t kSector = 512;
constexpr std::int64_t kClockStart = 1'600'000'000;  // seconds, any time of the past will do

// `path` without empty and "." parts: "./a//b/" is "a/b", "" is ".".
std::string Normal(const std::string& path) {
  // ".." is kept like any other name, so "a/../b" and "b" are different files here.
  std::string normal;
  std::stringstream parts(path);
  for (std::string part; std::getline(parts, part, '/');) {
    if (part.empty() || part == ".") continue;
    if (!normal.empty()) normal += '/';
    normal += part;
  }
  if (!path.empty() && path[0] == '/') return "/" + normal;
  return normal.empty() ? "." : normal;
}

std::string ParentOf(const std::string& normal) { return Normal(DirectoryOf(normal)); }

// True when `normal` (a normal path) lies below the directory `directory` (also normal).
bool IsBelow(const std::string& normal, const std::string& directory) {
  if (directory == ".") return normal[0] != '/';
  // The slash at the end of the prefix keeps "ab/c" from counting as below "a", and the size check
  // excludes the directory itself.
  const std::string prefix = directory == "/" ? "/" : directory + "/";
  return normal.size() > prefix.size() && normal.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

struct MemoryFileSystem::Node {
  struct Change {
    std::int64_t offset = 0;  // a truncation to `offset` when `bytes` is empty
    std::string bytes;
  };
  std::string bytes;
  // Replaying all of `unsynced` in order over this content gives `bytes`; each change of `bytes`
  // has to be logged to keep that true.
  std::string synced;
  timespec modified{};
  timespec synced_modified{};
  std::uint64_t inode = 0;
  std::vector<Change> unsynced;  // since the last Sync, in order

  // Applies a random part of `unsynced` to `bytes`: each truncation and each sector of each
  // write is kept or not on its own.
  void ApplySomeUnsynced(std::mt19937& random) {
    const auto kept = [&] { return (random() & 1) != 0; };
    for (const Change& change : unsynced) {
      if (change.bytes.empty()) {
        // A truncation that is dropped leaves the older, longer content in place. One that is kept
        // can also lengthen the file, with zeros.
        if (kept()) bytes.resize(change.offset);
        continue;
      }
      // Pieces are counted from the start of the write, not from sector borders of the file: a
      // write of 1200 bytes is split into 512, 512 and 176.
      for (std::size_t at = 0; at < change.bytes.size(); at += kSector) {
        if (!kept()) continue;
        const std::size_t length = std::min(kSector, change.bytes.size() - at);
        const std::size_t end = change.offset + at + length;
        // Earlier pieces or truncations may have been dropped, so the file can be too short for
        // this piece; the gap is filled with zeros.
        if (bytes.size() < end) bytes.resize(end);
        std::memcpy(bytes.data() + change.offset + at, change.bytes.data() + at, length);
      }
    }
  }
};

struct MemoryFileSystem::Handle {
  std::shared_ptr<Node> node;  // none: a free slot
  bool writable = false;
};

// Constructor and destructor are defined here because handles_ needs the complete Handle, which
// the header only declares.
MemoryFileSystem::MemoryFileSystem() = default;
MemoryFileSystem::~MemoryFileSystem() = default;

// A handle is an index into handles_. Null stands for a number out of range, a closed slot, or a
// write through a handle opened for reading; the callers turn it into kInvalidHandle.
MemoryFileSystem::Node* MemoryFileSystem::NodeOf(int handle, bool for_writing) {
  if (handle < 0 || handle >= static_cast<int>(handles_.size())) return nullptr;
  const Handle& open = handles_[handle];
  if (open.node == nullptr || (for_writing && !open.writable)) return nullptr;
  return open.node.get();
}

// Moves the clock on by one millisecond, so two changes never get the same time from it and runs
// are repeatable. After 1500 changes clock_ is 1'500'000'000, which gives kClockStart + 1 seconds
// and 500'000'000 nanoseconds.
void MemoryFileSystem::Touch(Node* node) {
  clock_ += 1'000'000;
  node->modified = {static_cast<time_t>(kClockStart + clock_ / 1'000'000'000),
                    static_cast<long>(clock_ % 1'000'000'000)};
}

int MemoryFileSystem::Open(const std::string& path, OpenMode mode, int* handle) {
  const std::string normal = Normal(path);
  FileInfo info;
  // Must come before names_[normal] below, which would insert an empty entry for a missing file.
  const int found = PathInfo(normal, &info);
  if (found == kOk && info.directory) return kAccessDenied;
  if (found != kOk && mode != OpenMode::kCreate) return found;
  std::shared_ptr<Node>& node = names_[normal];
  if (node == nullptr) {
    node = std::make_shared<Node>();
    node->inode = next_inode_++;
    Touch(node.get());
  } else if (mode == OpenMode::kCreate) {
    node->bytes.clear();
    // The node keeps its inode and synced content, so until the next Sync a power loss can bring
    // the old content back.
    node->unsynced.push_back({0, {}});
    Touch(node.get());
  }
  // Takes the lowest free slot, so a number is used again after Close.
  auto free_slot = std::find_if(handles_.begin(), handles_.end(), [](const Handle& h) { return h.node == nullptr; });
  if (free_slot == handles_.end()) free_slot = handles_.insert(handles_.end(), Handle{});
  *free_slot = {node, mode != OpenMode::kRead};
  *handle = static_cast<int>(free_slot - handles_.begin());
  return kOk;
}

int MemoryFileSystem::ReadAt(int handle, std::int64_t offset, void* buffer, std::size_t size, std::size_t* done) {
  *done = 0;
  const Node* node = NodeOf(handle);
  if (node == nullptr) return kInvalidHandle;
  if (offset < static_cast<std::int64_t>(node->bytes.size())) {
    *done = std::min(size, node->bytes.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, node->bytes.data() + offset, *done);
  }
  return kOk;
}

int MemoryFileSystem::WriteAt(int handle, std::int64_t offset, const void* buffer, std::size_t size,
                              std::size_t* done) {
  *done = 0;
  Node* node = NodeOf(handle, /*for_writing=*/true);
  if (node == nullptr) return kInvalidHandle;
  // An entry without bytes in `unsynced` would be replayed as a truncation to `offset`.
  if (size == 0) return kOk;
  const std::size_t end = static_cast<std::size_t>(offset) + size;
  // Writing past the end fills the gap with zeros: 2 bytes at offset 10 of a 4-byte file make it
  // 12 long.
  if (node->bytes.size() < end) node->bytes.resize(end);
  std::memcpy(node->bytes.data() + offset, buffer, size);
  node->unsynced.push_back({offset, std::string(static_cast<const char*>(buffer), size)});
  Touch(node);
  *done = size;
  return kOk;
}

// What Info and PathInfo tell of a file.
FileInfo MemoryFileSystem::InfoOf(const Node& node) {
  FileInfo info;
  info.stamp = {1, node.inode, static_cast<std::int64_t>(node.bytes.size()), node.modified.tv_sec,
                node.modified.tv_nsec};
  return info;
}

int MemoryFileSystem::Info(int handle, FileInfo* info) {
  const Node* node = NodeOf(handle);
  if (node == nullptr) return kInvalidHandle;
  *info = InfoOf(*node);
  return kOk;
}

int MemoryFileSystem::Truncate(int handle, std::int64_t size) {
  Node* node = NodeOf(handle, /*for_writing=*/true);
  if (node == nullptr) return kInvalidHandle;
  node->bytes.resize(size);
  node->unsynced.push_back({size, {}});
  Touch(node);
  return kOk;
}

int MemoryFileSystem::SetTime(int handle, const timespec& time) {
  Node* node = NodeOf(handle);
  if (node == nullptr) return kInvalidHandle;
  // Not logged in `unsynced`: the new time outlasts a power loss only after a Sync has copied it.
  node->modified = time;
  return kOk;
}

int MemoryFileSystem::Sync(int handle) {
  Node* node = NodeOf(handle);
  if (node == nullptr) return kInvalidHandle;
  node->synced = node->bytes;
  node->synced_modified = node->modified;
  node->unsynced.clear();
  return kOk;
}

int MemoryFileSystem::Close(int handle) {
  if (NodeOf(handle) == nullptr) return kInvalidHandle;
  // The slot is emptied but not erased, since erasing would shift the numbers of later handles.
  handles_[handle] = {};
  return kOk;
}

int MemoryFileSystem::PathInfo(const std::string& path, FileInfo* info) {
  const std::string normal = Normal(path);
  *info = {};
  if (const auto file = names_.find(normal); file != names_.end()) {
    *info = InfoOf(*file->second);
    return kOk;
  }
  const bool directory =
      normal == "." || normal == "/" ||
      std::any_of(names_.begin(), names_.end(), [&](const auto& name) { return IsBelow(name.first, normal); });
  if (!directory) return kFileNotFound;
  info->directory = true;
  return kOk;
}

int MemoryFileSystem::SetPathTime(const std::string& path, const timespec& time) {
  const auto file = names_.find(Normal(path));
  if (file == names_.end()) return kFileNotFound;
  file->second->modified = time;
  return kOk;
}

// The name stays in synced_names_ until SyncDirectory, so a power loss before that brings the file
// back.
int MemoryFileSystem::Remove(const std::string& path) { return names_.erase(Normal(path)) == 1 ? kOk : kFileNotFound; }

int MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  const auto file = names_.find(Normal(from));
  if (file == names_.end()) return kFileNotFound;
  // Holds the node while its old entry is erased; renaming a file to its own name thus leaves it
  // in place.
  std::shared_ptr<Node> node = file->second;
  names_.erase(file);
  names_[Normal(to)] = std::move(node);
  return kOk;
}

int MemoryFileSystem::SyncDirectory(const std::string& directory) {
  const std::string normal = Normal(directory);
  // The names of both maps are needed: one found only in synced_names_ was removed or renamed away
  // and has to be erased there. Only direct children count, so for "a" the path "a/b" is taken and
  // "a/b/c" is not.
  std::set<std::string> paths;
  for (const auto& [path, node] : names_) paths.insert(path);
  for (const auto& [path, node] : synced_names_) paths.insert(path);
  for (const std::string& path : paths) {
    if (ParentOf(path) != normal) continue;
    if (const auto file = names_.find(path); file != names_.end()) {
      synced_names_[path] = file->second;
    } else {
      synced_names_.erase(path);
    }
  }
  return kOk;
}

int MemoryFileSystem::List(const std::string& directory, std::vector<std::string>* names) {
  names->clear();
  const std::string normal = Normal(directory);
  std::set<std::string> found;
  for (const auto& [path, node] : names_) {
    if (!IsBelow(path, normal)) continue;
    const std::size_t start = normal == "." ? 0 : normal == "/" ? 1 : normal.size() + 1;
    // For directory "a" the path "a/b/c" gives start 2 and the name "b". Without a further slash,
    // substr runs to the end of the path. The set merges files below the same subdirectory.
    found.insert(path.substr(start, path.find('/', start) - start));
  }
  names->assign(found.begin(), found.end());
  return kOk;
}

std::string MemoryFileSystem::Content(const std::string& path) const {
  const auto file = names_.find(Normal(path));
  return file == names_.end() ? std::string() : file->second->bytes;
}

void MemoryFileSystem::Put(const std::string& path, const std::string& content) {
  auto node = std::make_shared<Node>();
  // A new node replaces one already there, so handles open on the old file do not see this
  // content.
  node->inode = next_inode_++;
  node->bytes = node->synced = content;
  Touch(node.get());
  node->synced_modified = node->modified;
  names_[Normal(path)] = synced_names_[Normal(path)] = std::move(node);
}

// next_inode_ and clock_ run on, so files made later do not repeat earlier inodes.
void MemoryFileSystem::Clear() {
  names_.clear();
  synced_names_.clear();
  handles_.clear();
}

void MemoryFileSystem::PowerLoss(bool tear, std::uint32_t seed) {
  std::mt19937 random(seed);
  handles_.clear();
  names_ = synced_names_;
  std::set<Node*> done;
  for (auto& [path, shared] : names_) {
    Node* node = shared.get();
    // After a rename to another directory of which only the target was synced, one node stands
    // under two names; it is handled once.
    if (!done.insert(node).second) continue;
    node->bytes = node->synced;
    if (tear) node->ApplySomeUnsynced(random);
    // What survived is now the disk's content, from which a further power loss starts. The log is
    // emptied for the same reason, as its changes have been decided.
    node->synced = node->bytes;
    node->modified = node->synced_modified;
    node->unsynced.clear();
  }
}

}  // namespace os
