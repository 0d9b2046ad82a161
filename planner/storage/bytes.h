// Little-endian integers in the engine's file images (internal to the storage engine).
#pragma once

#include <cstdint>

namespace storage {

// Each byte is widened to unsigned before its shift, so a high top byte never reaches the sign bit
// of an int; FF FF FF FF gives -1.
inline std::int32_t LoadInt32(const std::uint8_t* bytes) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                   static_cast<std::uint32_t>(bytes[2]) << 16 |
                                   static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Both bytes promote to int and reach at most 65535 together, so only the final cast makes the
// value negative: FF FF gives -1.
inline std::int16_t LoadInt16(const std::uint8_t* bytes) { return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8); }

// Shifting the unsigned copy is well defined for negative values too: -2 is stored as FE FF FF FF.
inline void StoreInt32(std::uint8_t* bytes, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

inline void StoreInt16(std::uint8_t* bytes, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[0] = static_cast<std::uint8_t>(bits);
  bytes[1] = static_cast<std::uint8_t>(bits >> 8);
}

}  // namespace storage
