#include "planner/appointments/text_search.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "common/text.h"

namespace {

// Each character as the search compares it: upper-cased (UpperCaseChar) or as it is. A search
// compares every character of every text, so the case is looked up rather than worked out.
using CharTable = std::array<char, 256>;

const CharTable& ComparedCharacters(bool ignore_case) {
  static const auto make = [](bool upper) {
    CharTable table;
    for (int code = 0; code < 256; ++code) {
      const auto c = static_cast<char>(code);
      table[code] = upper ? UpperCaseChar(c) : c;
    }
    return table;
  };
  static const CharTable upper = make(true), same = make(false);
  return ignore_case ? upper : same;
}

// The first position from `from` on where `text` has `wanted` as compared, or text.size().
std::size_t FindCompared(std::string_view text, std::size_t from, char wanted, const CharTable& compared) {
  while (from < text.size() && compared[static_cast<unsigned char>(text[from])] != wanted) ++from;
  return from;
}

// True when `pattern` matches a part of `text`, as if it began and ended with kAnyRun;
// characters compared through `compared`. Greedy, going back only to the latest kAnyRun: for
// patterns of runs and single characters that finds every match, in at most text length x
// pattern length steps, without copying the text. A run grows at once to where the literal behind
// it stands.
bool MatchesSomewhere(std::string_view text, std::string_view pattern, const CharTable& compared) {
  std::size_t p = 0;
  std::size_t run = 0;  // pattern position after the latest kAnyRun (one stands before it)
  // The first place from `from` on where the part of the pattern behind the run may begin.
  const auto run_end = [&](std::size_t from) {
    const bool literal = run < pattern.size() && pattern[run] != kAnyRun && pattern[run] != kOneChar;
    return literal ? FindCompared(text, from, pattern[run], compared) : from;
  };
  std::size_t t = run_end(0);
  std::size_t run_text = t;     // where the text stood when that run began to grow
  while (p < pattern.size()) {  // the rest of the text belongs to the run at the end
    if (pattern[p] == kAnyRun) {
      run = ++p;
      t = run_text = run_end(t);
      continue;
    }
    const bool fits =
        t < text.size() && (pattern[p] == kOneChar || pattern[p] == compared[static_cast<unsigned char>(text[t])]);
    if (fits) {
      ++p;
      ++t;
    } else if (run_text < text.size()) {
      p = run;
      t = run_text = run_end(run_text + 1);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string CompilePattern(std::string_view text, bool ignore_case) {
  const std::string source = ignore_case ? UpperCaseText(text) : std::string(text);
  std::string pattern;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '#' && i + 1 < source.size() && (source[i + 1] == '#' || source[i + 1] == '^')) {
      pattern.push_back(source[++i]);
    } else if (c == '#') {
      pattern.push_back(kAnyRun);
    } else if (c == '^') {
      pattern.push_back(kOneChar);
    } else {
      pattern.push_back(c);
    }
  }
  return pattern;
}

bool MatchPattern(std::string_view text, std::string_view pattern, bool ignore_case) {
  // Wildcards in front of the first literal are without effect: "^eier" finds "Eier".
  while (!pattern.empty() && (pattern.front() == kAnyRun || pattern.front() == kOneChar)) pattern.remove_prefix(1);
  return MatchesSomewhere(text, pattern, ComparedCharacters(ignore_case));
}

bool CollectMatches(AppointmentFile& file, std::string_view pattern, bool ignore_case, AppointmentSet* set) {
  // The hits come in record order. Sorted once and then appended, they cost n log n; inserted one
  // by one at their places, the moves behind each place add up to n^2 for many hits.
  std::vector<std::unique_ptr<Appointment>> hits;
  const bool complete = file.ForEachRecord(
      [&](const Appointment& appointment) { hits.push_back(std::make_unique<Appointment>(appointment)); },
      [&](std::string_view text) { return MatchPattern(text, pattern, ignore_case); });
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return AppointmentOrder()(*a, *b); });
  for (auto& hit : hits) set->Insert(std::move(hit));
  return complete;
}
