// An output file that never leaves a half-written file under its name: the bytes go to a new
// file beside it (the name with ".new~" appended), which replaces the old file only when Commit() succeeds; without a
// commit the new file is removed and the old one stays as it was.
#pragma once

#include <string>

#include "planner/help/help_file.h"
#include "platform/os/file.h"

namespace quorvel {

class OutputFile final : public help::ByteOutput {
 public:
  OutputFile() = default;
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the new file beside `path`; returns 0 or a status code of platform/os/file.h.
  int Create(const std::string& path);
  bool Append(std::string_view bytes) override;
  bool WriteAt(std::int64_t offset, std::string_view bytes) override;
  // Makes the written bytes the content of `path`; returns 0 or a status code.
  int Commit();

 private:
  void Abandon();

  os::BlockFile file_;
  std::string path_;
  std::string fresh_path_;
  std::int64_t size_ = 0;
};

}  // namespace quorvel
