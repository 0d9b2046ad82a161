// KVHLP.DEF, the help definition file: the help names of the planner's windows, dialogs and menu
// items with their help numbers. The help compiler resolves {$G names} with it.
//
// Header (43 bytes), then entries up to the end of the file:
//   OFFSET SIZE DESCRIPTION
//        0   41 magic, string[40]: length 32, "ZE4 Hilfedefinition Version 4.0", 1Ah; the rest of
//               the field is not significant
//       41    2 i16 number of help names (only a capacity hint)
// Entry (43 bytes):
//        0   41 help name, string[40], upper case by the German rule
//       41    2 i16 help number
// A trailing piece shorter than an entry is ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct HelpDefinition {
  std::string name;  // code page 437, upper case, at most 40 characters
  int help_number = 0;
  bool operator==(const HelpDefinition&) const = default;
};

enum class DefinitionStatus { kOk, kBadMagic };

// Reads the bytes of a definition file into `definitions` (in file order).
DefinitionStatus ParseDefinitionFile(std::string_view bytes, std::vector<HelpDefinition>* definitions);

// The bytes of a definition file holding `definitions`; names are upper-cased and cut to 40.
std::string EncodeDefinitionFile(const std::vector<HelpDefinition>& definitions);

// The entry whose name equals `name` exactly, or nullptr.
const HelpDefinition* FindDefinition(const std::vector<HelpDefinition>& definitions, std::string_view name);

}  // namespace quorvel
