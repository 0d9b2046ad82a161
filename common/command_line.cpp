/*
 * Turns argument strings into options and words with the help of a table of known options. Both
 * parsers walk the arguments with one index and hand each option to TakeOption, which looks it up
 * and may move that index past a separate value. A wrong option ends the parse at once, so a line
 * with an error holds just what was read before it.
 */
#include "common/command_line.h"

#include <algorithm>

namespace cli {

namespace {

// The option `argument` names: "--name" (up to a "=") by its long name, "-x" by its letter;
// nullptr for none ("-xy" is none: short options are not bundled).
const KnownOption* FindOption(std::span<const KnownOption> known, std::string_view argument) {
  const bool is_long = argument.starts_with("--");
  if (!is_long && argument.size() != 2) return nullptr;
  // In "--name=value" the "=" is at 6, so 4 characters from position 2 give "name". Without a "="
  // the count is huge and substr stops at the end; for "-x" the result is empty and unused.
  const std::string_view name = argument.substr(2, argument.find('=') - 2);
  const auto found = std::ranges::find_if(known, [&](const KnownOption& option) {
    return is_long ? option.name == name : option.short_name == argument[1];
  });
  return found == known.end() ? nullptr : &*found;
}

std::string Quoted(std::string_view text) { return "„" + std::string(text) + "“"; }

}  // namespace

bool CommandLine::Has(std::string_view name) const { return Value(name).has_value(); }

std::optional<std::string> CommandLine::Value(std::string_view name) const {
  std::optional<std::string> value;
  for (const auto& [option, given] : options) {
    // No early exit: a later occurrence overwrites an earlier one. A flag stores "", which is
    // still a value, so Has is true for it.
    if (option == name) value = given;
  }
  return value;
}

namespace {

// Reads the option arguments[*i] (and its value, advancing *i past it) into `line`; false with
// line->error set when it is wrong.
bool TakeOption(const std::vector<std::string>& arguments, std::size_t* i, std::span<const KnownOption> known,
                CommandLine* line) {
  const std::string& argument = arguments[*i];
  // Both parsers pass arguments of at least two characters, so index 1 exists.
  const bool is_long = argument[1] == '-';
  const std::size_t equals = argument.find('=');
  const KnownOption* option = FindOption(known, argument);
  if (option == nullptr) {
    line->error = "unbekannte Option " + Quoted(is_long ? argument.substr(0, equals) : argument);
    return false;
  }
  const std::string shown = "--" + std::string(option->name);
  std::string value;
  if (is_long && equals != std::string::npos) {
    if (!option->takes_value) {
      line->error = "die Option " + Quoted(shown) + " nimmt keinen Wert";
      return false;
    }
    value = argument.substr(equals + 1);
  } else if (option->takes_value) {
    if (*i + 1 >= arguments.size()) {
      line->error = "die Option " + Quoted(shown) + " braucht einen Wert";
      return false;
    }
    // The next argument is taken as it stands, even with a leading "-". Advancing the caller's
    // index keeps it from being read again as an option or word.
    value = arguments[++*i];
  }
  line->options.emplace_back(option->name, std::move(value));
  return true;
}

// "-" alone and negative numbers ("-3") are words, not options.
bool IsOption(const std::string& argument) {
  // Only digits after the minus make a word: "-12" is one, while "-1.5" and "-3x" count as
  // options.
  return argument.size() >= 2 && argument[0] == '-' &&
         !(argument.find_first_not_of("0123456789", 1) == std::string::npos);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::span<const KnownOption> known) {
  CommandLine line;
  std::size_t i = 0;
  for (; i < arguments.size(); ++i) {
    if (arguments[i] == "--") {
      // Steps past "--" so that it does not become the first word.
      ++i;
      break;
    }
    if (arguments[i].size() < 2 || arguments[i][0] != '-') break;  // the first word ("-" alone is one too)
    if (!TakeOption(arguments, &i, known, &line)) return line;
  }
  line.words.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
  return line;
}

CommandLine ParseCommandArguments(const std::vector<std::string>& arguments, std::span<const KnownOption> known) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--") {
      // Appends instead of assigning, because words that stood before the "--" are already in the
      // list.
      line.words.insert(line.words.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i + 1), arguments.end());
      break;
    }
    if (!IsOption(arguments[i])) {
      line.words.push_back(arguments[i]);
    } else if (!TakeOption(arguments, &i, known, &line)) {
      return line;
    }
  }
  return line;
}

void WriteVersion(std::ostream& out, std::string_view program) { out << program << " (Korvadex) 1.0\n" << std::flush; }

void WriteUsageError(std::ostream& out, std::string_view program, std::string_view error, std::string_view usage) {
  out << program << ": " << error << "\n" << usage << "\n„" << program << " --help“ zeigt mehr.\n" << std::flush;
}

}  // namespace cli
