/*
 * Helpers shared by the runtime: ASCII comparison without case, the name of the member behind an
 * entry, quoting values for error texts, a keyed SipHash, one-time libxml2 set-up, a scope that
 * redirects libxml2's messages, and parse wrappers. The hash key is drawn once per process, on the
 * first KeyedHash call, and every later call reuses it. Each parse wrapper turns off kept white
 * space, loads the document, turns a failed load into a ParseFailed error carrying the parser's
 * reason, and otherwise returns the document element.
 */
#include "Internal.hpp"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <sys/random.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "xmlbind/Document.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/Text.hpp"

namespace xmlbind::detail {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The first member bound to entry that is not a Flag gives the name. With none, the property of
// entries[entry - 1] is used, so entry numbers count from 1.
std::string MemberName(const ClassMeta& meta, int32_t entry) {
  for (int32_t i = 0; i < meta.memberCount; ++i) {
    const MemberSpec& m = meta.members[i];
    if (m.entry == entry && m.kind != MemberKind::Flag) return m.name;
  }
  return meta.entries[entry - 1].property;
}

std::string Quote(std::string_view value) {
  constexpr size_t kShown = 64;
  std::string out = "'";
  if (IsValidUtf8(value)) {
    size_t pos = 0, count = 0;
    // Counts characters, not bytes: DecodeUtf8 moves pos past one whole sequence, so a cut never
    // splits one. For example, 70 ASCII bytes give the first 64 followed by "...".
    while (pos < value.size() && count < kShown) {
      DecodeUtf8(value, pos);
      ++count;
    }
    out.append(value.substr(0, pos));
    if (pos < value.size()) out.append("...");
  } else {
    // Bytes that are not UTF-8 are not copied, so the error text itself stays valid UTF-8.
    out.append("(not UTF-8)");
  }
  out.push_back('\'');
  return out;
}

namespace {

inline void SipRound(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3) noexcept {
  v0 += v1;
  v1 = std::rotl(v1, 13);
  v1 ^= v0;
  v0 = std::rotl(v0, 32);
  v2 += v3;
  v3 = std::rotl(v3, 16);
  v3 ^= v2;
  v0 += v3;
  v3 = std::rotl(v3, 21);
  v3 ^= v0;
  v2 += v1;
  v1 = std::rotl(v1, 17);
  v1 ^= v2;
  v2 = std::rotl(v2, 32);
}

// SipHash with c rounds a block and d at the end.
template <int c, int d>
uint64_t SipHash(uint64_t key0, uint64_t key1, const void* data, size_t size) noexcept {
  uint64_t v0 = key0 ^ 0x736f6d6570736575ull;
  uint64_t v1 = key1 ^ 0x646f72616e646f6dull;
  uint64_t v2 = key0 ^ 0x6c7967656e657261ull;
  uint64_t v3 = key1 ^ 0x7465646279746573ull;
  auto word = [](const unsigned char* p, size_t n) {
    uint64_t w = 0;
    if (n == 8) {
      std::memcpy(&w, p, 8);
      if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
      return w;
    }
    for (size_t i = 0; i < n; ++i) w |= static_cast<uint64_t>(p[i]) << (8 * i);
    return w;
  };
  const auto* p = static_cast<const unsigned char*>(data);
  // whole marks the end of the last full 8-byte block. For example, a size of 13 stops the loop
  // after 8 bytes and leaves 5 for the tail.
  const unsigned char* const whole = p + (size & ~static_cast<size_t>(7));
  for (; p != whole; p += 8) {
    const uint64_t m = word(p, 8);
    v3 ^= m;
    for (int i = 0; i < c; ++i) SipRound(v0, v1, v2, v3);
    v0 ^= m;
  }
  // The last bytes, as many as there are, and the length in the top byte.
  uint64_t last = static_cast<uint64_t>(size & 0xFF) << 56;
  const size_t left = size & 7;
  // With 4 to 7 bytes left, two overlapping 4-byte reads cover them. With 5 left, low holds bytes
  // 0-3 and high holds bytes 1-4, shifted up by 8 bits. The shared bytes are equal in both, so the
  // OR sets the same bits as reading byte by byte.
  if (left >= 4) {
    uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + left - 4, 4);
    if constexpr (std::endian::native == std::endian::big) {
      low = __builtin_bswap32(low);
      high = __builtin_bswap32(high);
    }
    last |= static_cast<uint64_t>(low) | (static_cast<uint64_t>(high) << (8 * (left - 4)));
  } else {
    last |= word(p, left);
  }
  v3 ^= last;
  for (int i = 0; i < c; ++i) SipRound(v0, v1, v2, v3);
  v0 ^= last;
  v2 ^= 0xFF;
  for (int i = 0; i < d; ++i) SipRound(v0, v1, v2, v3);
  return v0 ^ v1 ^ v2 ^ v3;
}

struct HashKey {
  uint64_t k0, k1;
};

// 16 bytes from the kernel's generator; should it fail (no getrandom, a
// sandbox that forbids it), from std::random_device, and last from the clock
// and an address, which still differ from one process to the next.
HashKey NewHashKey() noexcept {
  uint64_t words[2] = {0, 0};
  size_t got = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(words);
  // getrandom may return fewer bytes than asked, or fail with EINTR; both cases loop for the rest.
  // Any other error stops the loop and leaves the fallbacks to make the key.
  while (got < sizeof words) {
    const ssize_t n = getrandom(bytes + got, sizeof words - got, 0);
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  if (got < sizeof words) {
    // random_device may throw when it has no source. In that case, the clock and the address of a
    // local are mixed into whatever the words already hold.
    try {
      std::random_device device;
      for (uint64_t& w : words) w = (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (...) {
      const auto now = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
      words[0] ^= now * 0x9E3779B97F4A7C15ull;
      words[1] ^= reinterpret_cast<uintptr_t>(&got) * 0xC2B2AE3D27D4EB4Full;
    }
  }
  return {words[0], words[1]};
}

const HashKey& ProcessHashKey() noexcept {
  // A function-local static, so the key is made once, on first use, and its initialisation is
  // thread-safe under the language rules.
  static const HashKey key = NewHashKey();
  return key;
}

}  // namespace

uint64_t SipHash24(uint64_t key0, uint64_t key1, const void* data, size_t size) noexcept {
  return SipHash<2, 4>(key0, key1, data, size);
}

uint64_t KeyedHash(const void* data, size_t size) noexcept {
  const HashKey& key = ProcessHashKey();
  return SipHash<1, 3>(key.k0, key.k1, data, size);
}

void InitLibxml() {
  // Calling xmlInitParser inside a static's initialiser runs it exactly once. Threads that arrive
  // at the same time wait until that call has finished.
  static const bool initialised = (xmlInitParser(), true);
  (void)initialised;
}

namespace {

void IgnoreError(void*, xmlErrorPtr) {}
void IgnoreGeneric(void*, const char*, ...) {}

}  // namespace

// The thread's current handlers and contexts are saved before they are replaced, so the destructor
// can put both back.
LibxmlErrorScope::LibxmlErrorScope(Handler handler, void* context) noexcept
    : savedHandler_(xmlStructuredError),
      savedContext_(xmlStructuredErrorContext),
      savedGeneric_(xmlGenericError),
      savedGenericContext_(xmlGenericErrorContext) {
  // Messages without a structured handler of their own fall back to the
  // generic one, which prints; both are taken over.
  xmlSetStructuredErrorFunc(context, handler != nullptr ? handler : &IgnoreError);
  xmlSetGenericErrorFunc(nullptr, &IgnoreGeneric);
}

LibxmlErrorScope::~LibxmlErrorScope() {
  xmlSetStructuredErrorFunc(savedContext_, savedHandler_);
  xmlSetGenericErrorFunc(savedGenericContext_, savedGeneric_);
}

const XmlNode& ParseText(XmlDocument& document, std::string_view text) {
  // White space between elements must be turned off before LoadXml, because it decides which nodes
  // the load keeps.
  document.KeepSpaceBetweenElements(false);
  if (!document.LoadXml(text))
    throw Error(errc::ParseFailed, "XmlObjectBase", "Failed to parse XML\r\n" + document.ParseErrorReason());
  return *document.DocumentElement();
}

const XmlNode& ParseFileBytes(XmlDocument& document, const std::string& fileName, const std::string& bytes) {
  document.KeepSpaceBetweenElements(false);
  if (!document.LoadBytes(bytes.data(), bytes.size()))
    throw Error(errc::ParseFailed, "XmlObjectBase",
                "Failed to parse XML File " + fileName + "\r\n" + document.ParseErrorReason());
  return *document.DocumentElement();
}

const XmlNode& ParseFile(XmlDocument& document, const std::string& fileName) {
  document.KeepSpaceBetweenElements(false);
  if (!document.Load(fileName))
    throw Error(errc::ParseFailed, "XmlObjectBase",
                "Failed to parse XML File " + fileName + "\r\n" + document.ParseErrorReason());
  return *document.DocumentElement();
}

}  // namespace xmlbind::detail
