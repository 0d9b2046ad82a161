// Fuzz targets keep their files in memory: the file system below every file of the run is a
// MemoryFileSystem, so that a run costs no system call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/memory_file_system.h"

// The files of the run, put below everything at the first call.
inline os::MemoryFileSystem& MemoryFiles() {
  static os::MemoryFileSystem memory;
  static os::UseFileSystem use(memory);
  return memory;
}

// Forgets the files of the run when the run ends: declare one before whatever uses the files. A
// run that leaves allocations behind makes libFuzzer run its input a second time, looking for a leak.
struct ForgetFilesAtEnd {
  ~ForgetFilesAtEnd() { MemoryFiles().Clear(); }
};

// Makes `bytes` the only file, under `path`.
inline void PutOnlyFile(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  MemoryFiles().Clear();
  MemoryFiles().Put(path, std::string(reinterpret_cast<const char*>(bytes), size));
}
