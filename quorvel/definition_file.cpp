/*
 * Converts between the bytes of a definition file and a list of names with help numbers, and looks
 * names up in that list. Reader and writer share the size constants and the 16-bit helpers, so a
 * layout change must be made on both sides.
 */
#include "quorvel/definition_file.h"

#include <algorithm>

#include "common/text.h"

namespace quorvel {
namespace {

constexpr std::string_view kMagic = "ZE4 Hilfedefinition Version 4.0\x1A";
static_assert(kMagic.size() == 32);
constexpr std::size_t kHeaderSize = 43;
constexpr std::size_t kEntrySize = 43;
constexpr std::size_t kNameLimit = 40;

int GetI16(std::string_view bytes, std::size_t offset) {
  // Low byte first, then sign-extended: 2C 01 gives 300 and FF FF gives -1. The caller ensures
  // that both bytes exist.
  return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[offset]) |
                                   (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

void AppendI16(std::string* bytes, int value) {
  bytes->push_back(static_cast<char>(value & 0xFF));
  bytes->push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Appends 41 bytes whatever the name's length: a length byte, up to 40 characters and zero
// padding.
void AppendName(std::string* bytes, std::string_view name) {
  name = name.substr(0, kNameLimit);
  bytes->push_back(static_cast<char>(name.size()));
  bytes->append(name);
  bytes->append(kNameLimit - name.size(), '\0');
}

}  // namespace

DefinitionStatus ParseDefinitionFile(std::string_view bytes, std::vector<HelpDefinition>* definitions) {
  definitions->clear();
  if (bytes.size() < kHeaderSize || static_cast<unsigned char>(bytes[0]) != kMagic.size() ||
      bytes.substr(1, kMagic.size()) != kMagic) {
    return DefinitionStatus::kBadMagic;
  }
  const int capacity_hint = GetI16(bytes, 41);
  // The count is capped by what the file can hold, so a wrong header cannot cause a huge
  // reservation.
  if (capacity_hint > 0) definitions->reserve(std::min<std::size_t>(capacity_hint, bytes.size() / kEntrySize));
  // The subtraction cannot wrap, since `at` advances only over a complete entry. With 140 bytes,
  // entries at 43 and 86 are read and the last 11 bytes ignored.
  for (std::size_t at = kHeaderSize; bytes.size() - at >= kEntrySize; at += kEntrySize) {
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[at]), kNameLimit);
    definitions->push_back({std::string(bytes.substr(at + 1, length)), GetI16(bytes, at + kNameLimit + 1)});
  }
  return DefinitionStatus::kOk;
}

std::string EncodeDefinitionFile(const std::vector<HelpDefinition>& definitions) {
  std::string bytes;
  AppendName(&bytes, kMagic);
  // Only the low 16 bits are kept; a larger count still reads back fully because the parser goes
  // by file size.
  AppendI16(&bytes, static_cast<int>(definitions.size()));
  for (const HelpDefinition& definition : definitions) {
    AppendName(&bytes, UpperCaseText(definition.name));
    AppendI16(&bytes, definition.help_number);
  }
  return bytes;
}

// With duplicate names the first one wins. The pointer refers into the vector and is valid only
// while its elements stay in place.
const HelpDefinition* FindDefinition(const std::vector<HelpDefinition>& definitions, std::string_view name) {
  for (const HelpDefinition& definition : definitions) {
    if (definition.name == name) return &definition;
  }
  return nullptr;
}

}  // namespace quorvel
