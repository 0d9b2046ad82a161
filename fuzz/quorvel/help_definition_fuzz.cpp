// Arbitrary bytes as the help definition file KVHLP.DEF.
#include <cstdint>
#include <string_view>

#include "quorvel/definition_file.h"

// Parses the bytes as definitions and, when any come out, looks up the last one's name, so the
// search also runs on parsed data.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<quorvel::HelpDefinition> definitions;
  quorvel::ParseDefinitionFile(std::string_view(reinterpret_cast<const char*>(data), size), &definitions);
  if (!definitions.empty()) quorvel::FindDefinition(definitions, definitions.back().name);
  return 0;
}
