#include "common/command_line.h"

namespace cli {

namespace {

const OptionSpec* FindLong(std::span<const OptionSpec> known, std::string_view name) {
  for (const OptionSpec& spec : known) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

const OptionSpec* FindShort(std::span<const OptionSpec> known, char letter) {
  for (const OptionSpec& spec : known) {
    if (spec.short_name == letter) return &spec;
  }
  return nullptr;
}

std::string Quoted(std::string_view text) { return "„" + std::string(text) + "“"; }

}  // namespace

bool CommandLine::Has(std::string_view name) const { return Value(name).has_value(); }

std::optional<std::string> CommandLine::Value(std::string_view name) const {
  std::optional<std::string> value;
  for (const auto& [option, given] : options) {
    if (option == name) value = given;
  }
  return value;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::span<const OptionSpec> known) {
  CommandLine line;
  std::size_t i = 0;
  for (; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      ++i;
      break;
    }
    if (argument.size() < 2 || argument[0] != '-') break;  // the first word ("-" alone is one too)
    const bool is_long = argument[1] == '-';
    const std::size_t equals = argument.find('=');
    const std::string name = is_long ? argument.substr(2, equals == std::string::npos ? equals : equals - 2) : argument;
    // "-x" alone is a short option; "-xy" is none (short options are not bundled).
    const OptionSpec* spec =
        is_long ? FindLong(known, name) : (argument.size() == 2 ? FindShort(known, argument[1]) : nullptr);
    const std::string shown = spec != nullptr ? "--" + std::string(spec->name) : argument;
    if (spec == nullptr) {
      line.error = "unbekannte Option " + Quoted(is_long ? "--" + name : argument);
      return line;
    }
    std::string value;
    if (is_long && equals != std::string::npos) {
      if (!spec->takes_value) {
        line.error = "die Option " + Quoted(shown) + " nimmt keinen Wert";
        return line;
      }
      value = argument.substr(equals + 1);
    } else if (spec->takes_value) {
      if (i + 1 >= arguments.size()) {
        line.error = "die Option " + Quoted(shown) + " braucht einen Wert";
        return line;
      }
      value = arguments[++i];
    }
    line.options.emplace_back(spec->name, std::move(value));
  }
  line.words.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
  return line;
}

void WriteVersion(std::ostream& out, std::string_view program) { out << program << " (Korvadex) 1.0\n" << std::flush; }

void WriteUsageError(std::ostream& out, std::string_view program, std::string_view error, std::string_view usage) {
  out << program << ": " << error << "\n" << usage << "\n„" << program << " --help“ zeigt mehr.\n" << std::flush;
}

}  // namespace cli
