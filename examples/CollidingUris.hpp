// Namespace URIs chosen so that a hash table placing strings at
// hash & (size - 1) piles them up: their hashes agree in bits 10 to 16
// (all zero there), so at every table size from 1024 slots to 131,072 (where
// a table grown at half full stands with 40,000 to 65,536 strings) each of
// them starts in the first 1024 slots. With linear probing they make one run
// there, which every new string and every look-up of one walks: a table of n
// such strings costs n^2 / 2 steps to fill, where strings spread at random
// cost about n.
//
// Two hashes anyone can compute without a key: libstdc++'s
// std::hash<std::string_view> (a fixed seed, the same in every process and
// on every machine with that library) and 64-bit FNV-1a, the first
// replacement one might reach for. The URIs are "urn:x-unused:<n>" for the
// n = 1, 2, ... that qualify, so every run makes the same ones: about 1 in
// 128 does, and 40,000 of them take a few tens of milliseconds to find. A
// table with a secret key of its own spreads them as it spreads any others.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace example {

// The bits of a hash that the URIs below agree in: at a table size of 2^k
// slots (10 <= k <= 17) the slot they start from is below 2^10.
inline constexpr int kCollidingFromBit = 10;
inline constexpr int kCollidingToBit = 17;

inline bool HashCollides(uint64_t hash) {
  constexpr uint64_t bits = ((uint64_t{1} << kCollidingToBit) - 1) & ~((uint64_t{1} << kCollidingFromBit) - 1);
  return (hash & bits) == 0;
}

// 64-bit FNV-1a; from hash given, it goes on from the hash of a text
// before s.
inline constexpr uint64_t kFnv1a64Basis = 14695981039346656037ULL;
inline uint64_t Fnv1a64(std::string_view s, uint64_t hash = kFnv1a64Basis) {
  for (const char c : s) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

// libstdc++'s hash of a string (what std::unordered_map and the like use
// when given no hash of their own).
inline uint64_t StdStringHash(std::string_view s) { return static_cast<uint64_t>(std::hash<std::string_view>{}(s)); }

inline constexpr std::string_view kCollidingUriPrefix = "urn:x-unused:";

// The first count URIs "urn:x-unused:<n>" (n = 1, 2, ...) whose hash under
// hash collides in the bits above; all distinct, in the order of n.
template <typename Hash>
std::vector<std::string> CollidingUris(size_t count, Hash hash) {
  std::vector<std::string> uris;
  uris.reserve(count);
  constexpr std::string_view prefix = kCollidingUriPrefix;
  char buffer[64];
  prefix.copy(buffer, prefix.size());
  for (uint64_t n = 1; uris.size() < count; ++n) {
    char* end = std::to_chars(buffer + prefix.size(), buffer + sizeof buffer, n).ptr;
    const std::string_view uri(buffer, static_cast<size_t>(end - buffer));
    if (HashCollides(hash(uri))) uris.emplace_back(uri);
  }
  return uris;
}

inline std::vector<std::string> UrisCollidingUnderStdHash(size_t count) { return CollidingUris(count, StdStringHash); }

inline std::vector<std::string> UrisCollidingUnderFnv1a(size_t count) {
  const uint64_t afterPrefix = Fnv1a64(kCollidingUriPrefix);
  return CollidingUris(count, [afterPrefix](std::string_view uri) {
    return Fnv1a64(uri.substr(kCollidingUriPrefix.size()), afterPrefix);
  });
}

}  // namespace example
