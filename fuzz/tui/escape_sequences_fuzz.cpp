// Arbitrary bytes as what a terminal sends, read as the curses backend reads it: from every Esc on,
// bytes are added while the decoder wants more, the last wait running out at the end of the input.
// The decoder always decides once no more bytes come, uses at least one byte and no more than it
// was given, and a decision stays the same whatever follows the bytes it was made on.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/tui/escape_sequences.h"

namespace {

bool Same(const tui::EscapeDecoding& a, const tui::EscapeDecoding& b) {
  return a.kind == b.kind && a.length == b.length && a.key == b.key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t pos = 0;
  while (pos < input.size()) {
    if (input[pos] != '\x1b') {
      ++pos;
      continue;
    }
    std::size_t taken = 1;
    tui::EscapeDecoding decoding = tui::DecodeEscapeSequence(input.substr(pos, taken), false);
    while (decoding.kind == tui::EscapeDecoding::kNeedMore && pos + taken < input.size()) {
      ++taken;
      decoding = tui::DecodeEscapeSequence(input.substr(pos, taken), false);
    }
    if (decoding.kind == tui::EscapeDecoding::kNeedMore) {
      decoding = tui::DecodeEscapeSequence(input.substr(pos, taken), true);
      if (decoding.kind == tui::EscapeDecoding::kNeedMore) std::abort();
    } else if (!Same(decoding, tui::DecodeEscapeSequence(input.substr(pos), false))) {
      std::abort();
    }
    if (decoding.length < 1 || decoding.length > taken) std::abort();
    pos += decoding.length;
  }
  return 0;
}
