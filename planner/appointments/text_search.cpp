#include "planner/appointments/text_search.h"

#include "common/text.h"

namespace {

// True when the whole of `text` matches `pattern`. Greedy, going back only to the latest kAnyRun:
// for patterns of runs and single characters that finds every match, in at most
// text length x pattern length steps.
bool MatchesWhole(std::string_view text, std::string_view pattern) {
  std::size_t t = 0, p = 0;
  std::size_t run = std::string_view::npos;  // pattern position of the latest kAnyRun
  std::size_t run_text = 0;                  // where the text stood when the run began to grow
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == kAnyRun) {
      run = p++;
      run_text = t;
    } else if (p < pattern.size() && (pattern[p] == kOneChar || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (run != std::string_view::npos) {
      p = run + 1;
      t = ++run_text;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == kAnyRun) ++p;
  return p == pattern.size();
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
  if (pattern.empty()) return true;
  const std::string upper = ignore_case ? UpperCaseText(text) : std::string();
  const std::string_view subject = ignore_case ? std::string_view(upper) : text;
  if (pattern.find_first_of(std::string_view("\0\1", 2)) == std::string_view::npos) {
    return subject.find(pattern) != std::string_view::npos;
  }
  // Anywhere in the text: a run before and after the pattern.
  std::string anywhere(1, kAnyRun);
  anywhere.append(pattern);
  anywhere.push_back(kAnyRun);
  return MatchesWhole(subject, anywhere);
}

bool CollectMatches(AppointmentFile& file, std::string_view pattern, bool ignore_case, AppointmentSet* set) {
  return file.ForEachRecord([&](const Appointment& appointment) {
    if (MatchPattern(appointment.record.text, pattern, ignore_case)) {
      set->Insert(std::make_unique<Appointment>(appointment));
    }
  });
}
