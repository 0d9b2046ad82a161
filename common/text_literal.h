// The `_cp` literal: the system's German texts are written as UTF-8 in the source and become
// code page 437 bytes at compile time. A character without a code page 437 form is a compile
// error.
//
//   using namespace text_literals;
//   std::string_view title = "Bestätigen"_cp;   // holds the byte 84h for ä
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/cp437.h"

namespace text_literals {

template <std::size_t N>
struct Utf8Source {
  char bytes[N]{};
  consteval Utf8Source(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
};

// A code page 437 text converted at compile time; usable wherever a string_view is.
template <std::size_t N>
struct Cp437Literal {
  char bytes[N]{};
  std::size_t size = 0;

  constexpr std::string_view view() const { return {bytes, size}; }
  constexpr operator std::string_view() const { return view(); }
  operator std::string() const { return std::string(view()); }
  std::string str() const { return std::string(view()); }
};

template <Utf8Source Source>
consteval auto operator""_cp() {
  Cp437Literal<sizeof(Source.bytes)> result;
  const std::string_view utf8(Source.bytes, sizeof(Source.bytes) - 1);
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const int byte = cp437::FromUnicode(cp437::DecodeUtf8(utf8, &pos));
    if (byte < 0) throw "text holds a character without a code page 437 form";
    result.bytes[result.size++] = static_cast<char>(byte);
  }
  return result;
}

}  // namespace text_literals
