// Small helpers shared by the runtime's sources.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "xmlbind/Meta.hpp"

struct _xmlError;

namespace xmlbind {
class ClassFactoryBase;
class SerializationContext;
class XmlDocument;
class XmlNode;
class XmlObjectBase;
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
// As ParseFile, for the bytes ReadDocumentFile read from the file.
const XmlNode& ParseFileBytes(XmlDocument& document, const std::string& fileName, const std::string& bytes);

// Reads a document file as XmlDocument::Load reads it (a regular file of at
// most 2147483647 bytes, opened without waiting); false with Load's reason.
bool ReadDocumentFile(const std::string& fileName, std::string& bytes, std::string& reason);
// True when bytes are UTF-8 by their byte order mark or first bytes and by
// the encoding their XML declaration names, if any, with no contradiction
// between them; start is where the characters begin (after a byte order
// mark).
bool IsUtf8Document(const char* data, size_t size, size_t& start);

// A new object of the class the document element names, loaded from the
// document: ClassFactoryBase::FromXml and FromXmlFile. The document is bound
// straight from the reader's events when it has the common shape and loads
// without error; otherwise libxml2 parses it into nodes and the node reader
// loads it, raising what it raises.
std::shared_ptr<XmlObjectBase> LoadText(const ClassFactoryBase& factory, std::string_view text,
                                        SerializationContext* context);
std::shared_ptr<XmlObjectBase> LoadFile(const ClassFactoryBase& factory, const std::string& fileName,
                                        SerializationContext* context);

}  // namespace xmlbind::detail
