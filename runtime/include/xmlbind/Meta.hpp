// Static descriptions of classes, collections, code lists and libraries, as
// the class generator writes them. They are constant data; the runtime turns
// a class's rows into its per-thread ClassDescription and builds, reads and
// writes objects from them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace xmlbind {

class XmlObjectBase;
class CollectionObject;
class ClassFactoryBase;

// The value type of a simple entry.
enum EntryTypeCode : int32_t {
  EntryTypeCode_Date = 19,
  EntryTypeCode_DateTime = 20,
  EntryTypeCode_Time = 21,
  EntryTypeCode_String = 23,
  EntryTypeCode_Decimal = 25,
  EntryTypeCode_Integer = 26,
};

enum class EntryKind : uint8_t {
  SimpleElement,
  OptionalSimpleElement,
  EnumElement,
  OptionalEnumElement,
  ChildElement,
  OptionalChildElement,
  CollectionElement,
  SimpleAttribute,
  EnumAttribute,
};

// One row of a class's entry table. Absent facets are null texts and -1.
struct EntrySpec {
  EntryKind kind;
  bool optional;              // optional simple, code-list or attribute item
  const char* xmlName;
  const char* ns;             // namespace of the entry ("" for none)
  const char* property;       // the property as the entry names it
  const char* validProperty;  // validity property of an optional item, else ""
  int32_t typeCode;           // simple entries and text attributes; 0 otherwise
  int32_t whitespace;         // whitespace rule of a text entry (1 or 2)
  const char* pattern;
  int32_t minLength;
  int32_t maxLength;
  int32_t length;
  const char* minInclusive;
  const char* maxInclusive;
  const char* toStringMethod;    // code-list entries
  const char* fromStringMethod;  // code-list entries
  int32_t classId;      // child: the child's class id; collection: the collection's class id
  int32_t contentMark;  // required child: -1 when the child has mandatory content, else 0
  int32_t minOccurs;    // collection
  int32_t maxOccurs;    // collection, -1 for no maximum
  const char* defaultText;  // text attribute with a default value, else null
};

// What a public member of a class is; the runtime resolves the names that
// entries give against these, ignoring letter case.
enum class MemberKind : uint8_t {
  Text,
  Integer,
  Decimal,
  DateTime,
  Enum,
  Flag,        // IsValid<P> of an optional item
  Child,
  Collection,
};

struct MemberSpec {
  const char* name;
  MemberKind kind;
  int32_t entry;  // the entry (1-based) whose value or flag the member holds
};

struct LibraryMeta;

struct ClassMeta {
  const LibraryMeta* library;
  int32_t classId;
  const char* className;
  const char* elementName;  // default element name
  const char* ns;           // the class's namespace
  const EntrySpec* entries;
  int32_t entryCount;
  const MemberSpec* members;
  int32_t memberCount;
  std::shared_ptr<XmlObjectBase> (*create)();
};

struct CollectionMeta {
  const LibraryMeta* library;
  int32_t classId;
  const char* className;
  const ClassMeta* item;
  std::shared_ptr<CollectionObject> (*create)();
};

struct CodeListMeta {
  const char* name;                 // the enumeration's name
  const char* const* codes;         // XML texts, by member value
  const char* const* memberNames;   // enumeration member names, by member value
  int32_t count;
};

struct NamespacePrefix {
  const char* prefix;
  const char* uri;
};

struct LibraryMeta {
  const char* name;             // library name, as in error texts ("Orvantel")
  const char* targetNamespace;  // "" when the messages have none
  const NamespacePrefix* prefixes;  // registered with the thread's default context, in order
  int32_t prefixCount;
  const ClassMeta* const* elementClasses;  // by id, index id - 1
  int32_t elementClassCount;
  const CollectionMeta* const* collections;  // by id, index id - firstCollectionId
  int32_t firstCollectionId;
  int32_t collectionCount;
  const CodeListMeta* const* codeLists;
  int32_t codeListCount;
  std::shared_ptr<ClassFactoryBase> (*getClassFactory)();  // the thread's factory
  std::atomic<int32_t>* liveObjects;  // objects of the library alive in the process, for unloading
};

// Counts one object of a library for as long as it lives.
class LiveObject {
 public:
  explicit LiveObject(const LibraryMeta& library) noexcept : counter_(library.liveObjects) {
    if (counter_ != nullptr) counter_->fetch_add(1, std::memory_order_relaxed);
  }
  ~LiveObject() {
    if (counter_ != nullptr) counter_->fetch_sub(1, std::memory_order_acq_rel);
  }
  LiveObject(const LiveObject&) = delete;
  LiveObject& operator=(const LiveObject&) = delete;

  // The same count for an object that keeps no LiveObject member (the
  // element and collection objects, which know their library already).
  static void Add(const LibraryMeta& library) noexcept {
    if (library.liveObjects != nullptr) library.liveObjects->fetch_add(1, std::memory_order_relaxed);
  }
  static void Remove(const LibraryMeta& library) noexcept {
    if (library.liveObjects != nullptr) library.liveObjects->fetch_sub(1, std::memory_order_acq_rel);
  }

 private:
  std::atomic<int32_t>* counter_;
};

}  // namespace xmlbind
