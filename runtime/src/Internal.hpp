// Small helpers shared by the runtime's sources.
#pragma once

#include <string>
#include <string_view>

#include "xmlbind/Meta.hpp"

struct _xmlError;

namespace xmlbind {
class XmlDocument;
class XmlNode;
}  // namespace xmlbind

namespace xmlbind::detail {

inline constexpr std::string_view kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

inline bool IsAttribute(EntryKind kind) noexcept {
  return kind == EntryKind::SimpleAttribute || kind == EntryKind::EnumAttribute;
}

inline bool IsSet(const char* text) noexcept { return text != nullptr && *text != '\0'; }

inline bool HasFacet(const EntrySpec& e) noexcept {
  return IsSet(e.pattern) || e.minLength >= 0 || e.maxLength >= 0 || e.length >= 0 || IsSet(e.minInclusive) ||
         IsSet(e.maxInclusive);
}

// ASCII letters compared without regard to case; member and method names are
// ASCII.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept;

// The public name of the member that holds entry's value.
std::string MemberName(const ClassMeta& meta, int32_t entry);

// A value for an error text: quoted, cut after 64 characters.
std::string Quote(std::string_view value);

// Initialises libxml2 once per process, before the runtime first calls it on
// any thread (parsing, compiling a pattern). libxml2 sets up its own global
// state lazily and without locking otherwise, which races when threads start
// using it at once.
void InitLibxml();

// While it lives, every message libxml2 reports on this thread goes to
// handler (with context), or nowhere without one: a library never writes to
// the host's standard error. The thread's previous handlers are put back at
// the end, so a host that uses libxml2 itself keeps its own.
class LibxmlErrorScope {
 public:
  using Handler = void (*)(void* context, _xmlError* error);
  explicit LibxmlErrorScope(Handler handler = nullptr, void* context = nullptr) noexcept;
  ~LibxmlErrorScope();
  LibxmlErrorScope(const LibxmlErrorScope&) = delete;
  LibxmlErrorScope& operator=(const LibxmlErrorScope&) = delete;

 private:
  Handler savedHandler_;
  void* savedContext_;
  void (*savedGeneric_)(void*, const char*, ...);
  void* savedGenericContext_;
};

// Parses a document for binding (white space between elements is not kept)
// and returns its document element; a failure raises the parse error (103)
// with the parser's reason.
const XmlNode& ParseText(XmlDocument& document, std::string_view text);
const XmlNode& ParseFile(XmlDocument& document, const std::string& fileName);

}  // namespace xmlbind::detail
