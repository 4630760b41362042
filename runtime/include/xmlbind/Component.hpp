// The in-process component layer: what each library file exports so that a
// host can register it, create its classes by class identifier and read its
// type library and version block, and the host side that does so.
//
// Every library exports, with C linkage:
//   int32_t DllGetClassObject(const xmlbind::Guid* clsid, const xmlbind::Guid* iid, void** object);
//   int32_t DllCanUnloadNow();
//   int32_t DllRegisterServer();
//   int32_t DllUnregisterServer();
// and carries its type library in the ELF section ".xmlbind_typelib" and its
// version block in ".xmlbind_version".
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xmlbind/Dispatch.hpp"
#include "xmlbind/Guid.hpp"
#include "xmlbind/Meta.hpp"
#include "xmlbind/Registry.hpp"

namespace xmlbind {

// Results of the entry points, with the platform's values.
using HResult = int32_t;
namespace hr {
inline constexpr HResult Ok = 0;
inline constexpr HResult False = 1;
inline constexpr HResult NoInterface = static_cast<HResult>(0x80004002u);
inline constexpr HResult Pointer = static_cast<HResult>(0x80004003u);
inline constexpr HResult Fail = static_cast<HResult>(0x80004005u);
inline constexpr HResult ClassNotAvailable = static_cast<HResult>(0x80040111u);
inline constexpr HResult ClassNotRegistered = static_cast<HResult>(0x80040154u);
inline constexpr HResult RegistryWriteFailed = static_cast<HResult>(0x80040201u);  // SELFREG_E_CLASS
inline constexpr HResult TypeLibraryFailed = static_cast<HResult>(0x80040200u);    // SELFREG_E_TYPELIB
}  // namespace hr

// The interface identifier of a class object; the only one DllGetClassObject hands out.
Guid ClassObjectInterface();

// Type library and version block sections.
inline constexpr const char* kTypeLibrarySection = ".xmlbind_typelib";
inline constexpr const char* kVersionSection = ".xmlbind_version";

struct CreatableClass {
  const char* name;
  Guid clsid;
  std::shared_ptr<Dispatchable> (*create)();
};

// An interface the library publishes in its type library (each default and
// each event interface); registration records it under its identifier.
struct ServerInterface {
  const char* name;
  Guid iid;
};

// What a library's entry points need; written by the class generator.
struct ServerMeta {
  const LibraryMeta* library;
  Guid libid;
  int32_t major;
  int32_t minor;
  int32_t lcid;
  const char* helpString;
  const CreatableClass* classes;  // the classes a host may create
  int32_t classCount;
  const ServerInterface* interfaces;  // described by the type library libid
  int32_t interfaceCount;
  std::atomic<int32_t>* locks;  // LockServer count
};

// A class object: makes instances of one class.
struct ClassObject {
  const CreatableClass* cls;
  const ServerMeta* server;

  std::shared_ptr<Dispatchable> CreateInstance() const;
  // Keeps the library loaded while locked.
  void LockServer(bool lock) const;
};

// Implementations of the four entry points. anchor is any address inside the
// library (it finds the library's file). Registering records, in one update of
// the registry, each creatable class (this file as its in-process server,
// apartment threading), each interface of the table under its identifier with
// the library's type library, and the type library; unregistering removes
// exactly those identifiers.
HResult ServerGetClassObject(const ServerMeta& server, const ClassObject* classObjects, const Guid* clsid,
                             const Guid* iid, void** object);
HResult ServerCanUnloadNow(const ServerMeta& server);
HResult ServerRegister(const ServerMeta& server, const void* anchor);
HResult ServerUnregister(const ServerMeta& server);

// The file of the shared object that contains address, or "".
std::string ModuleFileOf(const void* address);

// A library file loaded by a host, with its entry points.
class ComponentModule {
 public:
  // Loads the library file (raises Error with hr::ClassNotRegistered when it
  // cannot be loaded or lacks an entry point).
  explicit ComponentModule(const std::string& file);
  ~ComponentModule();
  ComponentModule(const ComponentModule&) = delete;
  ComponentModule& operator=(const ComponentModule&) = delete;

  HResult GetClassObject(const Guid& clsid, const Guid& iid, void** object) const;
  HResult CanUnloadNow() const;
  HResult RegisterServer() const;
  HResult UnregisterServer() const;
  const std::string& File() const noexcept { return file_; }

 private:
  std::string file_;
  void* handle_ = nullptr;
  HResult (*getClassObject_)(const Guid*, const Guid*, void**) = nullptr;
  HResult (*canUnloadNow_)() = nullptr;
  HResult (*registerServer_)() = nullptr;
  HResult (*unregisterServer_)() = nullptr;
};

// Creates classes by class identifier through the registry.
class ComponentHost {
 public:
  explicit ComponentHost(std::string registryPath = Registry::DefaultPath());

  // The new instance, or a raised Error whose number is the failure code
  // (hr::ClassNotRegistered when the registry does not know the class,
  // hr::ClassNotAvailable when its library does not serve it).
  std::shared_ptr<Dispatchable> CreateInstance(const Guid& clsid);
  HResult TryCreateInstance(const Guid& clsid, std::shared_ptr<Dispatchable>& out);

  const Registry& GetRegistry() const noexcept { return registry_; }

 private:
  Registry registry_;
  std::map<std::string, std::unique_ptr<ComponentModule>> modules_;
};

// A type library as a library file carries it.
struct TypeLibrary {
  struct Import {
    std::string name;
    Guid libid;
    int32_t major = 0, minor = 0;
    std::string provides;
  };
  struct Parameter {
    std::string name;
    std::string type;
    bool optional = false;
    std::string defaultValue;  // "" when none
  };
  struct Member {
    int32_t dispid = 0;
    std::string name;
    std::string kind;  // "method", "propget", "propput", "propputref"
    std::string type;  // result type, "void" when none
    std::vector<Parameter> parameters;
  };
  struct Interface {
    std::string name;
    Guid iid;
    bool dual = false;  // false: dispatch only
    std::vector<std::string> flags;
    std::vector<Member> members;
  };
  struct Implemented {
    std::string name;
    bool isDefault = false;
    bool isSource = false;
  };
  struct CoClass {
    std::string name;
    Guid clsid;
    std::vector<std::string> flags;
    std::vector<Implemented> interfaces;
  };
  struct EnumValue {
    std::string name;
    int32_t value = 0;
  };
  struct Enum {
    std::string name;
    Guid id;
    std::vector<EnumValue> values;
  };

  std::string name;
  Guid libid;
  int32_t major = 0, minor = 0, lcid = 0;
  std::string platform;
  std::string helpString;
  std::string helpFile;
  std::vector<Import> imports;
  std::vector<CoClass> classes;
  std::vector<Interface> interfaces;
  std::vector<Enum> enums;

  // Published types: classes, interfaces and enumerations.
  size_t TypeCount() const noexcept { return classes.size() + interfaces.size() + enums.size(); }
  const CoClass* FindClass(std::string_view name) const;
  const Interface* FindInterface(std::string_view name) const;
  const Enum* FindEnum(std::string_view name) const;

  // Parses the text form (raises errc::RegistryFailed when malformed).
  static TypeLibrary Parse(std::string_view text);
  // Reads the type library from a library file without loading it.
  static TypeLibrary Read(const std::string& libraryFile);
};

// The version block of a library file: named fields, read without loading it.
struct VersionBlock {
  std::map<std::string, std::string> fields;
  const std::string& Field(const std::string& key) const;  // "" when absent
  static VersionBlock Parse(std::string_view text);
  static VersionBlock Read(const std::string& libraryFile);
};

}  // namespace xmlbind
