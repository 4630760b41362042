// Checks of a library file as an in-process component that every library's
// tests run alike: the identifiers its type library fixes, its version block,
// registration into a registry file of the test's own, creation of every
// class by class identifier, and when the file may be unloaded. The expected
// identifiers, counts and texts stay in each library's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "xmlbind/Component.hpp"
#include "xmlbind/xmlbind.hpp"

namespace test {

// The type library of a library file, read once per test program.
const xmlbind::TypeLibrary& TypeLibraryOf(const char* libraryFile);

// The member names of an interface in order, each property once.
std::vector<std::string> MemberNames(const xmlbind::TypeLibrary::Interface& itf);

// The fixed identity of one class of a type library: its class identifier,
// its default interface's and, for a collection, its event interface's.
struct Identity {
  const char* name;
  const char* clsid;
  const char* iid;
  const char* eventIid;  // "" for none
};

// Each class has its identifiers, its dual default interface first, and an
// event interface (one OnCollectionChange, dispatch id 1) exactly when it
// has an event identifier.
void ExpectIdentities(const xmlbind::TypeLibrary& lib, const std::vector<Identity>& identities);

// A type of the type library by name ("library" for the library itself) and
// its identifier.
struct FixedId {
  const char* name;
  const char* id;
};

// Each named type has its identifier; no identifier is given twice. Returns
// how many of the rows were classes, interfaces and enumerations.
struct TypeCounts {
  size_t classes = 0;
  size_t interfaces = 0;
  size_t enums = 0;
};
TypeCounts ExpectFixedIds(const xmlbind::TypeLibrary& lib, const std::vector<FixedId>& ids);

// Every identifier of the type library (the library's, each class's,
// interface's and enumeration's) is distinct.
void ExpectDistinctIdentifiers(const xmlbind::TypeLibrary& lib);

// The interfaces count dual ones and event ones as given.
void ExpectInterfaceKinds(const xmlbind::TypeLibrary& lib, size_t dual, size_t events);

// Each field of the version block holds its text.
void ExpectVersionFields(const char* libraryFile, const std::vector<std::pair<std::string, std::string>>& fields);

// A registry file of the test's own, named by XMLBIND_REGISTRY while it lives.
class ScopedRegistry {
 public:
  ScopedRegistry();
  ~ScopedRegistry();
  ScopedRegistry(const ScopedRegistry&) = delete;
  ScopedRegistry& operator=(const ScopedRegistry&) = delete;

  const std::string& path() const noexcept { return registry_; }

 private:
  std::string dir_;
  std::string registry_;
};

// A test with a registry file of its own (registry_).
class RegistryTest : public ::testing::Test {
 protected:
  ScopedRegistry scoped_;
  const std::string& registry_ = scoped_.path();
};

// Registers the library file into a registry of the test's own: every class
// but the converter is recorded (progId "<Library>.<Class>", threading model
// "Apartment") and created by class identifier; the type library is recorded
// with its locale and help string. whileRegistered then runs; unregistering
// removes every record, after which no class can be created.
void ExpectRegistersEveryCreatableClass(
    const char* libraryFile, size_t creatable,
    const std::function<void(xmlbind::ComponentModule&, xmlbind::ComponentHost&)>& whileRegistered = {});

// The file hands out no class object for the converter, nor for an unknown
// class, nor any other interface than a class object's (here of className).
void ExpectClassObjectsRefused(const xmlbind::ComponentModule& module, const xmlbind::TypeLibrary& lib,
                               const char* className);

// Unregistering removes the library's own records and leaves another's.
void ExpectUnregisterRemovesOnlyItsOwnEntries(const char* libraryFile);

// For each class but Enumerations, an object (the thread's factory, its
// converter, or one made by the factory) answers to the class's name and has
// the dispatch identifier of every member of the class's interface.
void ExpectDispatchIdsAgree(const xmlbind::TypeLibrary& lib, const xmlbind::ClassFactoryBase& threadFactory);

// The file may be unloaded only when no object of the library lives (a thread
// that made a root object keeps its factory until it ends) and no class
// object holds a lock (here of lockClass).
void ExpectUnloadOnlyWhenNothingLives(const char* libraryFile, const xmlbind::LibraryMeta& library, int32_t rootId,
                                      const char* lockClass);

}  // namespace test
