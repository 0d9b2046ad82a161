#include "planner/appointments/text_search.h"

#include "common/text.h"

namespace {

bool IsControl(char c) { return c == kAnyRun || c == kOneChar; }

// One attempt from the start of the pattern on `text`; *rest gets what is left of the text when a
// later segment did not fit. The pattern starts with a literal.
enum class Attempt { kMatched, kFirstMissing, kRestart };

Attempt TryMatch(std::string_view pattern, std::string_view text, std::string_view* rest) {
  bool floating = true;
  bool first = true;
  std::size_t at = 0;
  while (at < pattern.size()) {
    std::size_t segment_end = at;
    while (segment_end < pattern.size() && !IsControl(pattern[segment_end])) ++segment_end;
    const std::string_view segment = pattern.substr(at, segment_end - at);
    const std::size_t hit = text.find(segment);
    const bool accepted = hit != std::string_view::npos && (floating || hit == 0);
    if (!accepted) {
      if (first && hit == std::string_view::npos) return Attempt::kFirstMissing;
      *rest = text;
      return Attempt::kRestart;
    }
    first = false;
    text.remove_prefix(hit + segment.size());
    for (at = segment_end; at < pattern.size() && IsControl(pattern[at]); ++at) {
      if (pattern[at] == kOneChar) {
        if (!text.empty()) text.remove_prefix(1);
        floating = false;
      } else {
        floating = true;
      }
    }
  }
  return Attempt::kMatched;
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
  std::string_view rest = ignore_case ? std::string_view(upper) : text;
  if (pattern.find_first_of(std::string_view("\0\1", 2)) == std::string_view::npos) {
    return rest.find(pattern) != std::string_view::npos;
  }
  while (!pattern.empty() && IsControl(pattern.front())) pattern.remove_prefix(1);
  if (pattern.empty()) return true;
  // Every restart starts behind the first segment's hit, so the text shrinks each time.
  for (;;) {
    switch (TryMatch(pattern, rest, &rest)) {
      case Attempt::kMatched:
        return true;
      case Attempt::kFirstMissing:
        return false;
      case Attempt::kRestart:
        if (rest.empty()) return false;
        break;
    }
  }
}

bool CollectMatches(AppointmentFile& file, std::string_view pattern, bool ignore_case, AppointmentSet* set) {
  return file.ForEachRecord([&](const Appointment& appointment) {
    if (MatchPattern(appointment.record.text, pattern, ignore_case)) {
      set->Insert(std::make_unique<Appointment>(appointment));
    }
  });
}

void PackAppointmentFile(AppointmentFile& file, const std::function<void()>& close_views) { file.Pack(close_views); }
