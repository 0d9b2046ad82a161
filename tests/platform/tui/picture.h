// Picture tests: a rectangle of the headless screen compared with a drawing in a raw string, so
// that a screen's test reads as the screen.
//
//   EXPECT_TRUE(ShowsPicture(screen, {20, 8}, R"(
//   ╔═[■]═══ Titel ═══╗
//   ║ Text            ║
//   )"));
//
// The drawing starts on the line after `R"(`; line i is screen row origin.y + i from column
// origin.x on, and a line shorter than the longest one goes on with blanks, so trailing blanks
// need not be written. ShowsColours compares the attributes the same way: each letter of its
// drawing names an attribute by the legend, a blank means "any colour".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp437.h"
#include "platform/tui/headless_backend.h"

namespace tui {

namespace picture_internal {

// The drawing's lines in code page 437, all as long as the longest.
inline std::vector<std::string> Lines(std::string_view drawing) {
  std::vector<std::string> lines;
  if (!drawing.empty() && drawing.front() == '\n') drawing.remove_prefix(1);
  std::size_t start = 0;
  while (start < drawing.size()) {
    const std::size_t end = std::min(drawing.find('\n', start), drawing.size());
    lines.push_back(cp437::FromUtf8(std::string(drawing.substr(start, end - start))));
    start = end + 1;
  }
  std::size_t width = 0;
  for (const std::string& line : lines) width = std::max(width, line.size());
  for (std::string& line : lines) line.resize(width, ' ');
  return lines;
}

// Code page 437 bytes as the screen shows them, in UTF-8 (control bytes too take their glyphs).
inline std::string Glyphs(const std::string& cells) {
  std::string text;
  for (const char c : cells) cp437::AppendUtf8(cp437::ToUnicode(static_cast<std::uint8_t>(c)), &text);
  return text;
}

// Compares each cell of the drawing with what `cell_text` makes of the screen cell under it.
template <typename CellText>
::testing::AssertionResult Compare(const HeadlessBackend& screen, Point origin, std::string_view drawing,
                                   CellText cell_text) {
  const std::vector<std::string> expected = Lines(drawing);
  bool same = true;
  std::string report = "\nexpected:\n";
  std::string actual_report = "actual:\n";
  for (std::size_t y = 0; y < expected.size(); ++y) {
    std::string actual;
    for (std::size_t x = 0; x < expected[y].size(); ++x) {
      const Point p = origin + Point{static_cast<int>(x), static_cast<int>(y)};
      actual.push_back(screen.Screen().Inside(p) ? cell_text(screen.Screen().At(p), expected[y][x]) : '?');
    }
    same = same && actual == expected[y];
    report += Glyphs(expected[y]) + "|\n";
    actual_report += Glyphs(actual) + "|\n";
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << report << actual_report;
}

}  // namespace picture_internal

// True when the screen shows `drawing` (UTF-8) from `origin` on.
inline ::testing::AssertionResult ShowsPicture(const HeadlessBackend& screen, Point origin, std::string_view drawing) {
  return picture_internal::Compare(screen, origin, drawing,
                                   [](const Cell& cell, char) { return static_cast<char>(cell.ch); });
}

// True when every lettered cell of `drawing` has the attribute `legend` gives that letter.
inline ::testing::AssertionResult ShowsColours(const HeadlessBackend& screen, Point origin, std::string_view drawing,
                                               const std::map<char, std::uint8_t>& legend) {
  return picture_internal::Compare(screen, origin, drawing, [&legend](const Cell& cell, char wanted) {
    if (wanted == ' ') return ' ';
    const auto entry = legend.find(wanted);
    return entry != legend.end() && entry->second == cell.attr ? wanted : '*';
  });
}

}  // namespace tui
