// Small helpers shared by the runtime's sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xmlbind/ClassDescription.hpp"
#include "xmlbind/Meta.hpp"

struct _xmlError;

namespace xmlbind {
class ClassFactoryBase;
class ElementObject;
class SerializationContext;
class XmlDocument;
class XmlNode;
class XmlObjectBase;
}  // namespace xmlbind

namespace xmlbind::detail {

inline constexpr std::string_view kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// A document may hold at most this many distinct names and namespace URIs
// (of its elements, attributes, namespace declarations and processing
// instructions), and at most this many bytes of them all together. libxml2
// keeps each in a dictionary that slows down as it fills; both reading paths
// refuse a document beyond either limit, far above any real message.
inline constexpr size_t kMaxDistinctNames = 100000;
inline constexpr size_t kMaxDistinctNameBytes = 10000000;

// A hash of bytes keyed with a secret chosen at random once per process
// (SipHash-1-3, as the hash tables of Python and Rust use it). Tables keyed
// by strings or pointers that a document decides place them by it: without
// the key nobody can choose entries that all fall in one place, so a look-up
// takes a few probes whatever the document holds.
uint64_t KeyedHash(const void* data, size_t size) noexcept;
inline uint64_t KeyedHash(std::string_view s) noexcept { return KeyedHash(s.data(), s.size()); }
inline uint64_t KeyedHash(const void* pointer) noexcept {
  const auto value = reinterpret_cast<uintptr_t>(pointer);
  return KeyedHash(&value, sizeof value);
}
// SipHash-2-4 of data under the 128-bit key given as two little-endian
// halves: the reference form of the function KeyedHash runs with one round a
// block and three at the end, under the process's key.
uint64_t SipHash24(uint64_t key0, uint64_t key1, const void* data, size_t size) noexcept;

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
// between them.
bool IsUtf8Document(const char* data, size_t size);

// A new object of the class the document element names, loaded from the
// document: ClassFactoryBase::FromXml and FromXmlFile. The document is bound
// straight from the reader's events when it has the common shape and loads
// without error; otherwise libxml2 parses it into nodes and the node reader
// loads it, raising what it raises.
std::shared_ptr<XmlObjectBase> LoadText(const ClassFactoryBase& factory, std::string_view text,
                                        SerializationContext* context);
std::shared_ptr<XmlObjectBase> LoadFile(const ClassFactoryBase& factory, const std::string& fileName,
                                        SerializationContext* context);

// Gives entry e of obj (whose description is d) the value a document holds
// for it, checked as a Let checks it: a code-list entry through the library's
// converter, a number or date by its lexical form, a text as it stands. Both
// readers, the node reader and the event binder, set values this way.
void LetReadValue(ElementObject& obj, const ClassDescription& d, const ClassDescription::Entry& e,
                  std::string_view text);

// How the runtime's writer writes one element entry of a class: what the
// entry's slot holds and where, looked up once per class and document
// instead of once per entry and object.
struct WriteRow {
  enum Value : uint8_t { Text, Lexical, Code, Child, OptionalChild, Collection, Other };
  Value value;
  bool optional;  // written only while its slot is valid
  bool plain;     // in no namespace with an ASCII name: OutputWriter::TryPlainSimpleElement
  int32_t member;  // the entry number of the slot that holds the value
  uint32_t tags;   // "<name></name>" at this offset in the plan's tags (plain rows)
  uint32_t nameSize;
  const ClassDescription::Entry* entry;
};

struct WritePlan {
  const ClassDescription* description = nullptr;
  std::vector<WriteRow> elements;  // in schema order
  std::string tags;
  bool hasAttributes = false;
};

// The plans of the classes met in the document an OutputWriter is writing,
// by class description (the description is the thread's, or the one the
// class gives: the plan is exactly what the description says). A plan stays
// where it is while the document is written; the writer drops them for its
// next document.
class WritePlans {
 public:
  const WritePlan& For(const ClassDescription& d) {
    if (&d == last_) return *lastPlan_;
    return Find(d);
  }
  // The plans may go once no object is being written.
  void MarkStale() noexcept { stale_ = true; }

  // Counts the objects being written while it lives; the outermost one drops
  // stale plans first.
  class Use {
   public:
    explicit Use(WritePlans& plans) noexcept : plans_(plans) {
      if (plans_.depth_++ == 0 && plans_.stale_) plans_.Clear();
    }
    ~Use() { --plans_.depth_; }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    WritePlans& plans_;
  };

  // The object whose attributes are being written, with its plan.
  const void* currentObject = nullptr;
  const WritePlan* currentPlan = nullptr;

 private:
  const WritePlan& Find(const ClassDescription& d);
  void Clear() noexcept;

  std::deque<WritePlan> plans_;
  std::vector<std::pair<const ClassDescription*, const WritePlan*>> table_;  // open addressing, size a power of two
  const ClassDescription* last_ = nullptr;
  const WritePlan* lastPlan_ = nullptr;
  size_t depth_ = 0;
  bool stale_ = false;
};

}  // namespace xmlbind::detail
