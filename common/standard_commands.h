// The commands of the standard buttons and of closing and quitting. The window framework issues
// them and the logic's questions answer with them, so both share these numbers.
#pragma once

#include <cstdint>

enum StandardCommand : std::uint16_t {
  kCmQuit = 1,
  kCmClose = 4,
  kCmHelp = 9,
  kCmOk = 10,
  kCmCancel = 11,
  kCmYes = 12,
  kCmNo = 13,
};
