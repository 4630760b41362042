/*
 * Maps namespace URIs to prefixes in the order they were added, searching linearly by exact URI.
 */
#include "xmlbind/Context.hpp"

namespace xmlbind {

// An existing URI gets the new prefix and returns false; only a URI not yet present is appended,
// returning true.
bool NamespaceMap::AddNamespace(std::string_view namespaceUri, std::string_view prefix) {
  for (auto& entry : entries_) {
    if (entry.first == namespaceUri) {
      entry.second.assign(prefix);
      return false;
    }
  }
  entries_.emplace_back(std::string(namespaceUri), std::string(prefix));
  return true;
}

const std::string* NamespaceMap::PrefixOf(std::string_view namespaceUri) const noexcept {
  for (const auto& entry : entries_)
    if (entry.first == namespaceUri) return &entry.second;
  return nullptr;
}

}  // namespace xmlbind
