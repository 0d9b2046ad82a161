/*
 * Converts whole texts between UTF-8 and code page 437, character by character. FromUtf8 ends
 * because DecodeUtf8 moves the position on.
 */
#include "common/cp437.h"

namespace cp437 {

// The size of the code picks the shortest form. U+00FC takes two bytes: 0xFC >> 6 is 3, giving C3,
// and the low six bits, 3C, give BC.
void AppendUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::string FromUtf8(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const int byte = FromUnicode(DecodeUtf8(utf8, &pos));
    out.push_back(byte < 0 ? replacement : static_cast<char>(byte));
  }
  return out;
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    // Control bytes keep their code without going through ToUnicode, so a line feed stays a line
    // feed.
    AppendUtf8(byte < 0x20 ? char32_t{byte} : ToUnicode(byte), &out);
  }
  return out;
}

}  // namespace cp437
