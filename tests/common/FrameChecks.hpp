// Checks of a library's frame that every library's tests run alike: its
// class factory (creation by id and the refusals), the thread's factory and
// the prefixes it registers, and loading documents by key. The facts
// themselves (ids, names, namespaces, prefixes) stay in each library's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xmlbind/xmlbind.hpp"

namespace test {

// ------------------------------------------------------------------ class factory

// CreateClass and CreateNamedClass refuse 0 (error 1) and each of ids (error 2).
void ExpectCreateClassRefuses(const xmlbind::ClassFactoryBase& factory, std::initializer_list<int32_t> ids);

// CreateClassCollection refuses 0 and each of ids, all with error 9; the
// collections are asked for with this element namespace.
void ExpectCreateClassCollectionRefuses(const xmlbind::ClassFactoryBase& factory, std::initializer_list<int32_t> ids,
                                        std::string_view elementNamespace = "");

// CreateEnumCollection fails for 0 and for each of ids with error 9.
void ExpectCreateEnumCollectionFails(const xmlbind::ClassFactoryBase& factory, std::initializer_list<int32_t> ids,
                                     std::string_view elementNamespace = "");

// An element class: its id, its class name, and its default element name
// (the key the loaders look for) in its namespace.
struct ElementClassRow {
  int32_t id;
  const char* className;
  const char* key;
  const char* ns = "";
};

// CreateClass(row.id) gives a new object of the class each time, under its
// key and in its namespace, answering to its class name only; the thread's
// factory is the one its class description names. CreateNamedClass gives the
// same class under the name it is given.
void ExpectCreatesElementClass(const xmlbind::ClassFactoryBase& factory, const ElementClassRow& row);

// Every element class of the library, and no other: rows must hold them all.
void ExpectCreatesEveryElementClass(const xmlbind::ClassFactoryBase& factory, const std::vector<ElementClassRow>& rows);

// The element classes as the library's description gives them, in id order,
// each expected in the namespace ns.
std::vector<ElementClassRow> ElementClassesOf(const xmlbind::LibraryMeta& library, const char* ns);

// A collection class: its id, its class name and the class of its items.
struct CollectionRow {
  int32_t id;
  const char* className;
  const char* item;
};

// CreateClassCollection(row.id, "Name", "urn:other", 5, 2) gives an empty
// collection of the class with the four settings as given (nothing compares
// the minimum with the maximum), in targetNamespace, answering to its item's
// class name and not its own; AddNew makes an item of the item class under
// the collection's element name.
void ExpectCreatesCollection(const xmlbind::ClassFactoryBase& factory, const CollectionRow& row,
                             std::string_view targetNamespace);

// Every collection class of the library, and no other.
void ExpectCreatesEveryCollection(const xmlbind::ClassFactoryBase& factory, const std::vector<CollectionRow>& rows,
                                  std::string_view targetNamespace);

// The collection classes as the library's description gives them, in id order.
std::vector<CollectionRow> CollectionsOf(const xmlbind::LibraryMeta& library);

// A factory's converter is made once and kept: first and again come from two
// calls on one factory, other from another factory.
void ExpectConverterKeptPerFactory(const std::shared_ptr<xmlbind::EnumConversionsBase>& first,
                                   const std::shared_ptr<xmlbind::EnumConversionsBase>& again,
                                   const std::shared_ptr<xmlbind::EnumConversionsBase>& other);

// A list that a new object holds: its element name, its bounds and its class.
struct ListSettings {
  std::shared_ptr<xmlbind::CollectionObject> list;
  const char* name;
  int32_t min, max;
  int32_t classId;
};

// Each list is there, empty, in no namespace, with its name and bounds.
void ExpectNewLists(const std::vector<ListSettings>& lists);

// ------------------------------------------------------------------ the thread's factory

using NamespaceEntries = std::vector<std::pair<std::string, std::string>>;

struct ThreadFactoryCase {
  // The library's GetClassFactory.
  std::function<std::shared_ptr<xmlbind::ClassFactoryBase>()> threadFactory;
  // A factory of the library that the host makes itself.
  std::function<std::shared_ptr<xmlbind::ClassFactoryBase>()> newFactory;
  // The class of the first element object on a thread, and of a later one
  // (a root, whose children are made through the same factory).
  int32_t firstClassId;
  int32_t laterClassId;
  // The prefixes registered with the thread's default context, in order.
  NamespaceEntries prefixes;
};

// On a new thread: a factory made by the host registers nothing and leaves
// the context's flag alone; the first element object makes the thread's
// factory, which registers the prefixes and clears the flag; later calls and
// objects prepare nothing again; another thread has a factory and a context
// of its own.
void ExpectOneFactoryPerThread(const ThreadFactoryCase& c);

// The library's AsXmlObjectBase hands back what it is given, null included.
void ExpectHandsBackWhatItIsGiven(
    const std::function<std::shared_ptr<xmlbind::XmlObjectBase>(std::shared_ptr<xmlbind::XmlObjectBase>)>& asBase,
    const std::shared_ptr<xmlbind::XmlObjectBase>& object);

// ------------------------------------------------------------------ loading documents

// The description of error 103 when no class has the key lookup.
std::string FailedLoad(std::string_view lookup);

// A document that no key names, and the name that was looked up.
struct LoadRefusal {
  std::string xml;
  std::string lookup;
};

// FromXml refuses each document with error 103 from "FromXmlElement".
void ExpectNoKeyLoads(const xmlbind::ClassFactoryBase& factory, const std::vector<LoadRefusal>& cases);

// FromXml of each text, and FromXmlFile of a missing file (named after the
// library), fail with error 103 from "XmlObjectBase" whose description gives
// the parser's reason after "Failed to parse XML" (or "... File <name>") and
// CR LF.
void ExpectParseFailuresCarryTheReason(const xmlbind::ClassFactoryBase& factory,
                                       std::initializer_list<std::string_view> texts);

}  // namespace test
