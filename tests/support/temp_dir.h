// A fresh directory under $TMPDIR (or /tmp) for one test, removed with everything in it when the
// object goes away.
#pragma once

#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes `bytes` to the file `name` in the directory; returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // The bytes of the file `name` in the directory (empty when missing).
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};
