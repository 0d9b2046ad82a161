// Build-time tool: turns the readable help data in data/ into the files supplied with the planner.
//
//   make_help_data definitions KVHLP.txt KVHLP.DEF
//       lines "NAME NUMBER" (UTF-8; "#" starts a comment) → the help definition file
//   make_help_data hints KORVADEX_HLQ.txt KORVADEX.HLQ
//       lines "NUMBER text" (UTF-8) → the hint file: record NUMBER mod 1000 holds the text as a
//       string[80] (81 bytes); records nobody names stay empty
//   make_help_data cp437 KORVADEX_HSD.txt KORVADEX.HSD
//       UTF-8 text → code page 437 text with CR LF line ends
// Every fault names the line and makes the tool end with 1, so the build stops.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/text.h"
#include "quorvel/definition_file.h"

namespace {

constexpr std::size_t kNameLimit = 40;
constexpr std::size_t kHintLimit = 80;
constexpr std::size_t kHintRecordSize = 81;
constexpr int kHintRecords = 1000;
constexpr char kReplacement = '\x7F';  // marks characters without a code page 437 form

struct Line {
  int number;
  std::string text;  // UTF-8, without the line end
};

bool ReadLines(const std::string& path, std::vector<Line>* lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
    return false;
  }
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines->push_back({number, text});
  }
  return true;
}

bool Fault(const std::string& path, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, what.c_str());
  return false;
}

// UTF-8 to code page 437; false when a character has no code page 437 form.
bool ToCp437(const std::string& utf8, std::string* text) {
  *text = cp437::FromUtf8(utf8, kReplacement);
  return text->find(kReplacement) == std::string::npos;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
  return static_cast<bool>(out);
}

bool IsBlankOrComment(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos || text[first] == '#';
}

bool MakeDefinitions(const std::string& in, const std::string& out) {
  std::vector<Line> lines;
  if (!ReadLines(in, &lines)) return false;
  std::vector<quorvel::HelpDefinition> definitions;
  std::map<std::string, int> seen_names;
  for (const Line& line : lines) {
    if (IsBlankOrComment(line.text)) continue;
    std::istringstream fields(line.text);
    std::string name_utf8, rest;
    long number = 0;
    if (!(fields >> name_utf8 >> number) || (fields >> rest)) return Fault(in, line.number, "expected NAME NUMBER");
    std::string name;
    if (!ToCp437(name_utf8, &name)) return Fault(in, line.number, "name without a code page 437 form");
    name = UpperCaseText(name);
    if (name.size() > kNameLimit) return Fault(in, line.number, "name longer than 40 characters");
    if (number < 0 || number > 32767) return Fault(in, line.number, "help number outside 0..32767");
    if (!seen_names.emplace(name, line.number).second) return Fault(in, line.number, "name defined twice");
    definitions.push_back({name, static_cast<int>(number)});
  }
  return WriteFile(out, quorvel::EncodeDefinitionFile(definitions));
}

bool MakeHints(const std::string& in, const std::string& out) {
  std::vector<Line> lines;
  if (!ReadLines(in, &lines)) return false;
  std::map<int, std::string> hints;  // record → text
  for (const Line& line : lines) {
    if (IsBlankOrComment(line.text)) continue;
    std::size_t end = 0;
    long number = -1;
    try {
      number = std::stol(line.text, &end);
    } catch (...) {}
    if (number < 0 || end == 0) return Fault(in, line.number, "expected NUMBER text");
    std::string text;
    const std::size_t start = line.text.find_first_not_of(' ', end);
    if (!ToCp437(start == std::string::npos ? "" : line.text.substr(start), &text)) {
      return Fault(in, line.number, "text without a code page 437 form");
    }
    if (text.size() > kHintLimit) return Fault(in, line.number, "hint longer than 80 characters");
    if (!hints.emplace(static_cast<int>(number % kHintRecords), text).second) {
      return Fault(in, line.number, "a hint for this record (number mod 1000) exists already");
    }
  }
  const int records = hints.empty() ? 0 : hints.rbegin()->first + 1;
  std::string bytes(static_cast<std::size_t>(records) * kHintRecordSize, '\0');
  for (const auto& [record, text] : hints) {
    const std::size_t at = static_cast<std::size_t>(record) * kHintRecordSize;
    bytes[at] = static_cast<char>(text.size());
    bytes.replace(at + 1, text.size(), text);
  }
  return WriteFile(out, bytes);
}

bool MakeCp437(const std::string& in, const std::string& out) {
  std::vector<Line> lines;
  if (!ReadLines(in, &lines)) return false;
  std::string bytes;
  for (const Line& line : lines) {
    std::string text;
    if (!ToCp437(line.text, &text)) return Fault(in, line.number, "character without a code page 437 form");
    bytes += text + "\r\n";
  }
  return WriteFile(out, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_help_data definitions|hints|cp437 INPUT OUTPUT\n");
    return 2;
  }
  const std::string mode = argv[1];
  bool ok = false;
  if (mode == "definitions") {
    ok = MakeDefinitions(argv[2], argv[3]);
  } else if (mode == "hints") {
    ok = MakeHints(argv[2], argv[3]);
  } else if (mode == "cp437") {
    ok = MakeCp437(argv[2], argv[3]);
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
  }
  return ok ? 0 : 1;
}
