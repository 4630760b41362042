/*
 * Carries out the shared component checks. One group reads a library file's type library and
 * compares its classes, interfaces, enumerations and identifiers with the rows each test gives.
 * The other registers the file into a registry of the test's own, then creates, unregisters and
 * unloads through ComponentModule and ComponentHost. ComponentModule is given only the library
 * file, so the registration checks depend on a live ScopedRegistry: XMLBIND_REGISTRY must name the
 * path that Registry and ComponentHost are then opened on. Type libraries come from a static
 * cache, so every check reading the same file shares one object.
 */
#include "ComponentChecks.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "TestSupport.hpp"

namespace test {

namespace fs = std::filesystem;

// Keyed by the file name as given, each file is read once, on its first request. std::map nodes do
// not move when later entries are added, so a returned reference stays valid for the rest of the
// program.
const xmlbind::TypeLibrary& TypeLibraryOf(const char* libraryFile) {
  static std::map<std::string, xmlbind::TypeLibrary> read;
  auto found = read.find(libraryFile);
  if (found == read.end()) found = read.emplace(libraryFile, xmlbind::TypeLibrary::Read(libraryFile)).first;
  return found->second;
}

// Only adjacent entries with the same name collapse, so a property listed as getter then setter
// gives one name: [Name, Name, Count] becomes [Name, Count].
std::vector<std::string> MemberNames(const xmlbind::TypeLibrary::Interface& itf) {
  std::vector<std::string> names;
  for (const auto& m : itf.members)
    if (names.empty() || names.back() != m.name) names.push_back(m.name);
  return names;
}

// An ASSERT failing inside the loop returns from the whole function, so a missing class or
// interface also skips the rows after it.
void ExpectIdentities(const xmlbind::TypeLibrary& lib, const std::vector<Identity>& identities) {
  for (const Identity& id : identities) {
    SCOPED_TRACE(id.name);
    const auto* coclass = lib.FindClass(id.name);
    ASSERT_NE(coclass, nullptr);
    EXPECT_EQ(coclass->clsid.ToString(), id.clsid);
    const auto* itf = lib.FindInterface(std::string("_") + id.name);
    ASSERT_NE(itf, nullptr);
    EXPECT_EQ(itf->iid.ToString(), id.iid);
    EXPECT_TRUE(itf->dual);
    ASSERT_FALSE(coclass->interfaces.empty());
    EXPECT_EQ(coclass->interfaces[0].name, std::string("_") + id.name);
    EXPECT_TRUE(coclass->interfaces[0].isDefault);
    // An empty eventIid means the class has no event interface, and then no "__<Class>" interface
    // may exist at all.
    if (*id.eventIid != '\0') {
      const auto* events = lib.FindInterface(std::string("__") + id.name);
      ASSERT_NE(events, nullptr);
      EXPECT_EQ(events->iid.ToString(), id.eventIid);
      EXPECT_FALSE(events->dual);
      ASSERT_EQ(events->members.size(), 1u);
      EXPECT_EQ(events->members[0].name, "OnCollectionChange");
      EXPECT_EQ(events->members[0].dispid, 1);
    } else {
      EXPECT_EQ(lib.FindInterface(std::string("__") + id.name), nullptr);
    }
  }
}

// The seen set holds identifier texts, so the same identifier given for two rows fails. A name is
// tried as "library", then as a class, an interface and an enumeration, and the first match wins.
// The library row and unknown names add to no count.
TypeCounts ExpectFixedIds(const xmlbind::TypeLibrary& lib, const std::vector<FixedId>& ids) {
  TypeCounts counts;
  std::set<std::string> seen;
  for (const FixedId& f : ids) {
    SCOPED_TRACE(f.name);
    const std::string name = f.name;
    EXPECT_TRUE(seen.insert(f.id).second) << "given twice";
    if (name == "library") {
      EXPECT_EQ(lib.libid.ToString(), f.id);
    } else if (const auto* c = lib.FindClass(name)) {
      EXPECT_EQ(c->clsid.ToString(), f.id);
      ++counts.classes;
    } else if (const auto* i = lib.FindInterface(name)) {
      EXPECT_EQ(i->iid.ToString(), f.id);
      ++counts.interfaces;
    } else if (const auto* e = lib.FindEnum(name)) {
      EXPECT_EQ(e->id.ToString(), f.id);
      ++counts.enums;
    } else {
      ADD_FAILURE() << "the type library has no type " << name;
    }
  }
  return counts;
}

// Equal identifiers collapse in the set, so any duplicate leaves its size below one plus the
// library's type count.
void ExpectDistinctIdentifiers(const xmlbind::TypeLibrary& lib) {
  std::set<xmlbind::Guid> ids{lib.libid};
  for (const auto& c : lib.classes) ids.insert(c.clsid);
  for (const auto& i : lib.interfaces) ids.insert(i.iid);
  for (const auto& e : lib.enums) ids.insert(e.id);
  EXPECT_EQ(ids.size(), 1u + lib.TypeCount());
}

void ExpectInterfaceKinds(const xmlbind::TypeLibrary& lib, size_t dual, size_t events) {
  size_t duals = 0, sources = 0;
  // Each interface that is not dual counts as an event interface.
  for (const auto& i : lib.interfaces) (i.dual ? duals : sources)++;
  EXPECT_EQ(duals, dual);
  EXPECT_EQ(sources, events);
}

void ExpectVersionFields(const char* libraryFile, const std::vector<std::pair<std::string, std::string>>& fields) {
  const xmlbind::VersionBlock block = xmlbind::VersionBlock::Read(libraryFile);
  for (const auto& [field, value] : fields) EXPECT_EQ(block.Field(field), value) << field;
}

// ------------------------------------------------------------------ registration

ScopedRegistry::ScopedRegistry() {
  // The directory name joins the process id with the running test's suite and name, so separate
  // test processes and successive tests get separate directories. Outside a running test, info is
  // null and only the process id is used. Test names from parameterized tests contain '/', which
  // would otherwise open a subdirectory. A stale directory left under the same name is removed
  // first. setenv's last argument replaces any value already set.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "xmlbind-registry-" + std::to_string(::getpid());
  if (info != nullptr) name += std::string("-") + info->test_suite_name() + "-" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  dir_ = dir.string();
  registry_ = (dir / "registry").string();
  ::setenv("XMLBIND_REGISTRY", registry_.c_str(), 1);
}

// The error_code overload of remove_all reports failure through ignored instead of throwing, so
// the destructor cannot throw.
ScopedRegistry::~ScopedRegistry() {
  ::unsetenv("XMLBIND_REGISTRY");
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void ExpectRegistersEveryCreatableClass(
    const char* libraryFile, size_t creatable,
    const std::function<void(xmlbind::ComponentModule&, xmlbind::ComponentHost&)>& whileRegistered) {
  using namespace xmlbind;
  const TypeLibrary& lib = TypeLibraryOf(libraryFile);
  ScopedRegistry scoped;
  ComponentModule module(libraryFile);
  ASSERT_EQ(module.RegisterServer(), hr::Ok);
  Registry registry(scoped.path());
  // creatable counts every class but EnumConversions, which is left out of the registry's records.
  EXPECT_EQ(registry.Classes().size(), creatable);
  auto typelib = registry.FindTypeLibrary(lib.libid);
  ASSERT_TRUE(typelib.has_value());
  EXPECT_EQ(typelib->lcid, lib.lcid);
  EXPECT_EQ(typelib->helpString, lib.helpString);
  // The file as the loader knows it (its SONAME link or the file itself).
  EXPECT_TRUE(fs::equivalent(typelib->file, libraryFile)) << typelib->file;

  ComponentHost host(scoped.path());
  size_t created = 0;
  const TypeLibrary::CoClass* someClass = nullptr;
  for (const auto& c : lib.classes) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<Dispatchable> obj;
    const HResult result = host.TryCreateInstance(c.clsid, obj);
    // EnumConversions is refused and is neither counted nor remembered. Every other class must be
    // created and must carry the progId "<Library>.<Class>".
    if (c.name == "EnumConversions") {  // reached only through a factory
      EXPECT_EQ(result, hr::ClassNotRegistered);
      continue;
    }
    ASSERT_EQ(result, hr::Ok);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->DispatchTypeName(), c.name);
    auto entry = host.GetRegistry().FindClass(c.clsid);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->progId, lib.name + "." + c.name);
    EXPECT_EQ(entry->threadingModel, "Apartment");
    EXPECT_EQ(entry->name, c.name);
    // The last class created is kept so that creating it can be tried again after unregistering.
    someClass = &c;
    ++created;
  }
  EXPECT_EQ(created, creatable);
  // whileRegistered runs while the records still exist, before UnregisterServer.
  if (whileRegistered) whileRegistered(module, host);

  ASSERT_EQ(module.UnregisterServer(), hr::Ok);
  // Each check after unregistering opens the registry path anew rather than reusing registry or
  // host.
  EXPECT_TRUE(Registry(scoped.path()).Classes().empty());
  EXPECT_FALSE(Registry(scoped.path()).FindTypeLibrary(lib.libid).has_value());
  ASSERT_NE(someClass, nullptr);
  std::shared_ptr<Dispatchable> none;
  EXPECT_EQ(ComponentHost(scoped.path()).TryCreateInstance(someClass->clsid, none), hr::ClassNotRegistered);
  // The throwing CreateInstance must fail with the same ClassNotRegistered from source
  // "ComponentHost".
  ExpectError([&] { ComponentHost(scoped.path()).CreateInstance(someClass->clsid); }, hr::ClassNotRegistered,
              "ComponentHost", "", true);
}

// The same out pointer serves all four requests and is checked only at the end, so any request
// that set it fails the check. Three class identifiers give ClassNotAvailable: the converter's,
// one derived from the library's name and one from an unrelated text. A real class asked for an
// unknown interface gives NoInterface.
void ExpectClassObjectsRefused(const xmlbind::ComponentModule& module, const xmlbind::TypeLibrary& lib,
                               const char* className) {
  using namespace xmlbind;
  void* object = nullptr;
  EXPECT_EQ(module.GetClassObject(lib.FindClass("EnumConversions")->clsid, ClassObjectInterface(), &object),
            hr::ClassNotAvailable);
  EXPECT_EQ(module.GetClassObject(Guid::Derive(lib.name + "/NoSuchClass"), ClassObjectInterface(), &object),
            hr::ClassNotAvailable);
  EXPECT_EQ(module.GetClassObject(Guid::Derive("no such class"), ClassObjectInterface(), &object),
            hr::ClassNotAvailable);
  EXPECT_EQ(module.GetClassObject(lib.FindClass(className)->clsid, Guid::Derive("other interface"), &object),
            hr::NoInterface);
  EXPECT_EQ(object, nullptr);
}

// A foreign class entry is written before the module registers. After register and unregister,
// exactly that one entry must remain, unchanged.
void ExpectUnregisterRemovesOnlyItsOwnEntries(const char* libraryFile) {
  using namespace xmlbind;
  ScopedRegistry scoped;
  Registry registry(scoped.path());
  Registry::ClassEntry other{Guid::Derive("another library class"), "Other.Class", "/opt/other.so", "Apartment",
                             "Class"};
  registry.Register({other}, {});
  ComponentModule module(libraryFile);
  ASSERT_EQ(module.RegisterServer(), hr::Ok);
  ASSERT_EQ(module.UnregisterServer(), hr::Ok);
  auto left = Registry(scoped.path()).Classes();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], other);
}

// A class's numeric id is the value of "ClsName_<Class>" in the "<Library>_Classes" enumeration.
// Ids start at 1, so 0 means the name was not found.
void ExpectDispatchIdsAgree(const xmlbind::TypeLibrary& lib, const xmlbind::ClassFactoryBase& threadFactory) {
  const xmlbind::LibraryMeta& library = threadFactory.Library();
  const auto* classIds = lib.FindEnum(lib.name + "_Classes");
  ASSERT_NE(classIds, nullptr);
  for (const auto& c : lib.classes) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<const xmlbind::Dispatchable> made;
    const xmlbind::Dispatchable* obj = nullptr;
    // ClassFactory and EnumConversions are checked on the given factory and its converter, not on
    // new objects. Enumerations is skipped.
    if (c.name == "ClassFactory") {
      obj = &threadFactory;
    } else if (c.name == "EnumConversions") {
      obj = &threadFactory.Converter();
    } else if (c.name == "Enumerations") {
      continue;
    } else {
      int32_t id = 0;
      for (const auto& v : classIds->values)
        if (v.name == "ClsName_" + c.name) id = v.value;
      ASSERT_NE(id, 0);
      // Ids from firstCollectionId upward are collections, made by CreateClassCollection. Lower
      // ids are element classes, made by CreateClass and cast to Dispatchable.
      if (id >= library.firstCollectionId)
        made = threadFactory.CreateClassCollection(id, "x", "", 0, 1);
      else
        made = std::dynamic_pointer_cast<xmlbind::Dispatchable>(threadFactory.CreateClass(id));
      // made owns the new object for this iteration while obj points into it.
      obj = made.get();
    }
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->DispatchTypeName(), c.name);
    // Every member listed, including both halves of a property, must resolve by name to its
    // recorded dispatch id.
    for (const auto& m : lib.FindInterface("_" + c.name)->members)
      EXPECT_EQ(obj->GetIDOfName(m.name), m.dispid) << c.name << "." << m.name;
  }
}

void ExpectUnloadOnlyWhenNothingLives(const char* libraryFile, const xmlbind::LibraryMeta& library, int32_t rootId,
                                      const char* lockClass) {
  using namespace xmlbind;
  ComponentModule module(libraryFile);
  // liveObjects counts the library's living objects. Other tests may leave objects alive, so
  // counts are compared with before rather than with zero.
  std::atomic<int32_t>& live = *library.liveObjects;
  const int32_t before = live.load();

  // A thread that made objects keeps its class factory, and with it the
  // library, until the thread ends.
  std::thread([&] {
    auto root = library.elementClasses[rootId - 1]->create();
    EXPECT_GT(live.load(), before);
    EXPECT_EQ(module.CanUnloadNow(), hr::False);
    root.reset();
    // The root is gone, but the count stays above before until the thread ends and its factory
    // goes with it.
    EXPECT_GT(live.load(), before);  // the thread's factory
  }).join();
  EXPECT_EQ(live.load(), before);
  // CanUnloadNow can answer Ok only when nothing of the library lives, so Ok is expected only when
  // before was 0.
  if (before == 0) {
    EXPECT_EQ(module.CanUnloadNow(), hr::Ok);
  }

  void* object = nullptr;
  ASSERT_EQ(module.GetClassObject(TypeLibraryOf(libraryFile).FindClass(lockClass)->clsid, ClassObjectInterface(),
                                  &object),
            hr::Ok);
  // The pointer handed out for ClassObjectInterface() is used as a ClassObject. While its lock is
  // held, CanUnloadNow must answer False.
  auto* classObject = static_cast<const ClassObject*>(object);
  classObject->LockServer(true);
  EXPECT_EQ(module.CanUnloadNow(), hr::False);
  classObject->LockServer(false);
  if (before == 0) {
    EXPECT_EQ(module.CanUnloadNow(), hr::Ok);
  }
}

}  // namespace test
