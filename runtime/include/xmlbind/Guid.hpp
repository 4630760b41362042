// 128-bit identifiers of classes, interfaces and type libraries, and the
// SHA-256 hash that derives them from names.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xmlbind {

struct Guid {
  // The 16 bytes in the order their hex digits appear in the text form.
  std::array<uint8_t, 16> bytes{};

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with hex digits of either case;
  // braces and hyphens are required. Anything else gives nullopt.
  static std::optional<Guid> Parse(std::string_view text);

  // The text form above, upper case.
  std::string ToString() const;

  // A version-4 form identifier made from the first 16 bytes of the SHA-256
  // hash of seed, with the version nibble set to 4 and the variant bits to
  // 10. The same seed gives the same identifier everywhere.
  static Guid Derive(std::string_view seed);

  // True when all bytes are zero.
  bool IsNil() const;

  friend auto operator<=>(const Guid&, const Guid&) = default;
};

// The SHA-256 digest of data.
std::array<uint8_t, 32> Sha256(std::string_view data);

}  // namespace xmlbind
