// Reading a program's command line. Options come before the first word: "--name", "--name value"
// or "--name=value", and a short form "-x" where the option has one; "--" ends them. The first
// word that is not an option and everything after it are kept as they stand, so that a command
// word (such as "korvadex termine …") can read options of its own with the same parser.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

// One option a program knows.
struct KnownOption {
  std::string_view name;     // the long name without "--"
  char short_name = 0;       // the letter of "-x", or 0
  bool takes_value = false;  // "--name value" / "--name=value"
};

struct CommandLine {
  std::vector<std::pair<std::string, std::string>> options;  // long name and value ("" for flags), in order
  std::vector<std::string> words;                            // the first word and everything after it
  std::string error;  // what is wrong with the line (UTF-8), empty when nothing is

  bool Has(std::string_view name) const;
  // The value of the last occurrence of option `name`.
  std::optional<std::string> Value(std::string_view name) const;
};

// Reads `arguments` (without the program's name) against `known`.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::span<const KnownOption> known);

// Reads the arguments of a command word (those after it) against `known`: options may stand
// before, between and after the words; "--" ends them. "-" alone and negative numbers ("-3")
// are words.
CommandLine ParseCommandArguments(const std::vector<std::string>& arguments, std::span<const KnownOption> known);

// The exit code of a wrong command line.
inline constexpr int kExitUsage = 2;

// "<program> (Korvadex) 1.0", for --version.
void WriteVersion(std::ostream& out, std::string_view program);
// For a wrong line: "<program>: <error>", the usage line and where to read more.
void WriteUsageError(std::ostream& out, std::string_view program, std::string_view error, std::string_view usage);

}  // namespace cli
