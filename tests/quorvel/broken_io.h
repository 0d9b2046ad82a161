// Inputs and outputs that fail on purpose, for the error paths of the compiler and the formatter.
#pragma once

#include <ios>
#include <streambuf>
#include <string_view>

#include "planner/help/help_file.h"

namespace quorvel {

// A stream whose reading breaks down after a few characters.
class BrokenBuffer final : public std::streambuf {
 protected:
  pos_type seekpos(pos_type, std::ios_base::openmode) override {
    served_ = 0;
    return 0;
  }
  int_type underflow() override {
    if (served_++ < 5) {
      static char c = 'x';
      setg(&c, &c, &c + 1);
      return 'x';
    }
    throw std::ios_base::failure("disk gone");
  }

 private:
  int served_ = 0;
};

// An output that refuses every write once `limit` bytes have been offered.
class FailingOutput final : public help::ByteOutput {
 public:
  explicit FailingOutput(std::size_t limit) : limit_(limit) {}
  bool Append(std::string_view bytes) override { return (size_ += bytes.size()) <= limit_; }
  bool WriteAt(std::int64_t, std::string_view) override { return size_ <= limit_; }

 private:
  std::size_t limit_;
  std::size_t size_ = 0;
};

}  // namespace quorvel
