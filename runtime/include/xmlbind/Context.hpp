// Serialization contexts and their namespace maps.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xmlbind {

// Prefixes that a context offers for namespaces when a document is written.
class NamespaceMap {
 public:
  // Register prefix for namespaceUri; a later registration of the same URI
  // replaces its prefix. True when the URI was not registered before.
  bool AddNamespace(std::string_view namespaceUri, std::string_view prefix);
  // The prefix registered for namespaceUri, or null.
  const std::string* PrefixOf(std::string_view namespaceUri) const noexcept;
  // Registered (namespace URI, prefix) pairs in the order of registration.
  const std::vector<std::pair<std::string, std::string>>& Entries() const noexcept { return entries_; }
  void Clear() noexcept { entries_.clear(); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// Options shared by a series of reads and writes. Each thread has a default
// context (RuntimeServices::DefaultContext); a host may make its own.
//
// ContextFlag: when True, a written document declares every registered prefix
// on its document element; when False (the libraries set it so), a namespace
// is declared on the first element that needs it.
class SerializationContext {
 public:
  bool ContextFlag() const noexcept { return flag_; }
  void ContextFlag(bool value) noexcept { flag_ = value; }
  NamespaceMap& GetNamespaceMap() noexcept { return namespaces_; }
  const NamespaceMap& GetNamespaceMap() const noexcept { return namespaces_; }

 private:
  bool flag_ = false;
  NamespaceMap namespaces_;
};

}  // namespace xmlbind
