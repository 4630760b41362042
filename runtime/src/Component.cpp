/*
 * Connects generated libraries and their hosts through a small component model built on the
 * dynamic loader. On the library side, the Server* functions hand out the class object for a class
 * id, report unloadability from the live-object and lock counts, and write or remove registry
 * entries. On the host side, ComponentHost looks a class id up in its registry, loads and caches
 * one ComponentModule per library file, and creates instances through the library's exported entry
 * points. The rest parses the type library text and the key/value version block read from ELF
 * sections of a library file.
 */
#include "xmlbind/Component.hpp"

#include <dlfcn.h>

#include <charconv>

#include "xmlbind/Error.hpp"

namespace xmlbind {

// The interface id is derived once from a fixed string and shared by ServerGetClassObject and
// TryCreateInstance, which must agree on it.
Guid ClassObjectInterface() {
  static const Guid id = Guid::Derive("xmlbind/ClassObject");
  return id;
}

// ---------------------------------------------------------------- library side

std::shared_ptr<Dispatchable> ClassObject::CreateInstance() const { return cls->create(); }

// Each true call must be matched by a false one. ServerCanUnloadNow reports the library idle only
// when this lock count and the live-object count are both zero.
void ClassObject::LockServer(bool lock) const {
  if (lock)
    server->locks->fetch_add(1, std::memory_order_relaxed);
  else
    server->locks->fetch_sub(1, std::memory_order_acq_rel);
}

// classObjects runs parallel to server.classes: the object handed out for the i-th class is
// classObjects[i]. *object is cleared first, so every failure after the null check leaves it null.
// A known class asked for any interface other than ClassObjectInterface gives hr::NoInterface; an
// unknown class gives hr::ClassNotAvailable.
HResult ServerGetClassObject(const ServerMeta& server, const ClassObject* classObjects, const Guid* clsid,
                             const Guid* iid, void** object) {
  if (object == nullptr) return hr::Pointer;
  *object = nullptr;
  if (clsid == nullptr || iid == nullptr) return hr::Pointer;
  for (int32_t i = 0; i < server.classCount; ++i) {
    if (server.classes[i].clsid != *clsid) continue;
    if (*iid != ClassObjectInterface()) return hr::NoInterface;
    *object = const_cast<ClassObject*>(&classObjects[i]);
    return hr::Ok;
  }
  return hr::ClassNotAvailable;
}

HResult ServerCanUnloadNow(const ServerMeta& server) {
  bool idle = server.library->liveObjects->load(std::memory_order_acquire) == 0 &&
              server.locks->load(std::memory_order_acquire) == 0;
  return idle ? hr::Ok : hr::False;
}

// Returns the path of the loaded file that contains address, as the dynamic loader reports it, or
// an empty string when the loader cannot tell.
std::string ModuleFileOf(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return std::string();
  return info.dli_fname;
}

// anchor must be an address inside the library, so that the library's own file path is what gets
// registered. Each class is entered under the library name and the class name joined by a dot,
// with apartment threading. A single type library entry carries the server's version, locale and
// help text. Registry errors become hr::RegistryWriteFailed instead of propagating.
HResult ServerRegister(const ServerMeta& server, const void* anchor) {
  std::string file = ModuleFileOf(anchor);
  if (file.empty()) return hr::Fail;
  std::vector<Registry::ClassEntry> classes;
  classes.reserve(static_cast<size_t>(server.classCount));
  for (int32_t i = 0; i < server.classCount; ++i) {
    const CreatableClass& c = server.classes[i];
    classes.push_back({c.clsid, std::string(server.library->name) + "." + c.name, file, "Apartment", c.name});
  }
  std::vector<Registry::InterfaceEntry> interfaces;
  interfaces.reserve(static_cast<size_t>(server.interfaceCount));
  for (int32_t i = 0; i < server.interfaceCount; ++i) {
    interfaces.push_back({server.interfaces[i].iid, server.interfaces[i].name, server.libid});
  }
  std::vector<Registry::TypeLibEntry> libraries = {
      {server.libid, server.major, server.minor, server.lcid, file, server.helpString}};
  try {
    Registry().Register(classes, interfaces, libraries);
  } catch (const Error&) {
    return hr::RegistryWriteFailed;
  }
  return hr::Ok;
}

// Removes entries by identifier only, so it needs no file path; errors map to
// hr::RegistryWriteFailed as in ServerRegister.
HResult ServerUnregister(const ServerMeta& server) {
  std::vector<Guid> classes;
  for (int32_t i = 0; i < server.classCount; ++i) classes.push_back(server.classes[i].clsid);
  std::vector<Guid> interfaces;
  for (int32_t i = 0; i < server.interfaceCount; ++i) interfaces.push_back(server.interfaces[i].iid);
  try {
    Registry().Unregister(classes, interfaces, {server.libid});
  } catch (const Error&) {
    return hr::RegistryWriteFailed;
  }
  return hr::Ok;
}

// ---------------------------------------------------------------- host side

namespace {
[[noreturn]] void RaiseHResult(HResult code, const std::string& description) {
  throw Error(code, "ComponentHost", description);
}
}  // namespace

// Loads the library and resolves all four exported entry points. It raises with
// hr::ClassNotRegistered as the error number when loading fails or any entry point is missing; in
// the latter case the handle is closed first, so no half-usable module remains. RTLD_NOW resolves
// every symbol at load time, so a missing dependency fails here rather than at a later call.
// RTLD_LOCAL keeps the library's symbols out of the global scope.
ComponentModule::ComponentModule(const std::string& file) : file_(file) {
  // A library file is named by an absolute path in the registry; a bare name
  // would make the loader search its paths.
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    RaiseHResult(hr::ClassNotRegistered, "The library " + file + " cannot be loaded: " + (why ? why : ""));
  }
  getClassObject_ = reinterpret_cast<HResult (*)(const Guid*, const Guid*, void**)>(dlsym(handle_, "DllGetClassObject"));
  canUnloadNow_ = reinterpret_cast<HResult (*)()>(dlsym(handle_, "DllCanUnloadNow"));
  registerServer_ = reinterpret_cast<HResult (*)()>(dlsym(handle_, "DllRegisterServer"));
  unregisterServer_ = reinterpret_cast<HResult (*)()>(dlsym(handle_, "DllUnregisterServer"));
  if (!getClassObject_ || !canUnloadNow_ || !registerServer_ || !unregisterServer_) {
    dlclose(handle_);
    handle_ = nullptr;
    RaiseHResult(hr::ClassNotRegistered, "The library " + file + " does not export the component entry points");
  }
}

ComponentModule::~ComponentModule() {
  // The library stays loaded unless it says it may go.
  if (handle_ != nullptr && canUnloadNow_() == hr::Ok) dlclose(handle_);
}

HResult ComponentModule::GetClassObject(const Guid& clsid, const Guid& iid, void** object) const {
  return getClassObject_(&clsid, &iid, object);
}
HResult ComponentModule::CanUnloadNow() const { return canUnloadNow_(); }
HResult ComponentModule::RegisterServer() const { return registerServer_(); }
HResult ComponentModule::UnregisterServer() const { return unregisterServer_(); }

ComponentHost::ComponentHost(std::string registryPath) : registry_(std::move(registryPath)) {}

// Looks the class up in the registry, then loads its library file on first use and keeps the
// module in modules_, keyed by file, for later calls. operator[] inserts an empty slot, so a
// failed load erases it again and the next call retries the load. Errors come back as result
// codes: the Error's number on a failed load, the library's own code from GetClassObject, and
// hr::Fail when the class object yields no instance.
HResult ComponentHost::TryCreateInstance(const Guid& clsid, std::shared_ptr<Dispatchable>& out) {
  out.reset();
  std::optional<Registry::ClassEntry> entry = registry_.FindClass(clsid);
  if (!entry) return hr::ClassNotRegistered;
  auto& module = modules_[entry->file];
  if (!module) {
    try {
      module = std::make_unique<ComponentModule>(entry->file);
    } catch (const Error& e) {
      modules_.erase(entry->file);
      return e.Number();
    }
  }
  void* object = nullptr;
  HResult result = module->GetClassObject(clsid, ClassObjectInterface(), &object);
  if (result != hr::Ok) return result;
  // The pointer returned for ClassObjectInterface is taken to be a ClassObject, which is what
  // ServerGetClassObject hands out.
  out = static_cast<const ClassObject*>(object)->CreateInstance();
  return out ? hr::Ok : hr::Fail;
}

// Raising form of TryCreateInstance; the message says whether the class is unregistered or merely
// could not be created.
std::shared_ptr<Dispatchable> ComponentHost::CreateInstance(const Guid& clsid) {
  std::shared_ptr<Dispatchable> out;
  HResult result = TryCreateInstance(clsid, out);
  if (result != hr::Ok)
    RaiseHResult(result, "The class " + clsid.ToString() +
                             (result == hr::ClassNotRegistered ? " is not registered" : " cannot be created"));
  return out;
}

// ---------------------------------------------------------------- type library text

namespace {

// The parts of text between separators (one part for a text without any).
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty part, so
  // field positions never shift.
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

// A backslash before t, n or r gives a tab, newline or carriage return. Before any other character
// it yields that character, so a doubled backslash gives one backslash. A backslash at the very
// end is kept as it is.
std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char c = s[++i];
      out.push_back(c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c);
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

[[noreturn]] void Malformed(size_t line, const std::string& why) {
  throw Error(errc::RegistryFailed, "TypeLibrary",
              "The type library is malformed at line " + std::to_string(line) + ": " + why);
}

// The whole field must be a number in int32_t range: trailing text, a leading plus sign (which
// std::from_chars rejects) and overflow all count as malformed.
int32_t ToInt(std::string_view s, size_t line) {
  int32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) Malformed(line, "'" + std::string(s) + "' is no number");
  return v;
}

Guid ToGuid(std::string_view s, size_t line) {
  auto g = Guid::Parse(s);
  if (!g) Malformed(line, "'" + std::string(s) + "' is no identifier");
  return *g;
}

// "1.0" gives major 1 and minor 0. For "1.2.3" the minor text is "2.3", which ToInt rejects.
void ToVersion(std::string_view s, int32_t& major, int32_t& minor, size_t line) {
  size_t dot = s.find('.');
  if (dot == std::string_view::npos) Malformed(line, "a version is major.minor");
  major = ToInt(s.substr(0, dot), line);
  minor = ToInt(s.substr(dot + 1), line);
}

// A dash or an empty field means no flags; otherwise the result is the comma-separated parts,
// empty ones included.
std::vector<std::string> ToFlags(std::string_view s) {
  std::vector<std::string> flags;
  if (s == "-" || s.empty()) return flags;
  for (std::string_view flag : Split(s, ',')) flags.emplace_back(flag);
  return flags;
}

// "name:Type", "name:Type?" (optional) or "name:Type=default" (optional with a default).
TypeLibrary::Parameter ToParameter(std::string_view s, size_t line) {
  TypeLibrary::Parameter p;
  size_t colon = s.find(':');
  if (colon == std::string_view::npos) Malformed(line, "a parameter is name:Type");
  p.name = std::string(s.substr(0, colon));
  std::string_view type = s.substr(colon + 1);
  // An equals sign is looked for before a trailing question mark: "count:Long=5" gives the type
  // Long, optional, with the unescaped default "5".
  size_t eq = type.find('=');
  if (eq != std::string_view::npos) {
    p.optional = true;
    p.defaultValue = Unescape(type.substr(eq + 1));
    type = type.substr(0, eq);
  } else if (!type.empty() && type.back() == '?') {
    p.optional = true;
    type.remove_suffix(1);
  }
  p.type = std::string(type);
  return p;
}

}  // namespace

namespace {
// A section may be padded after its text (a compiler may align or pad it).
std::string_view WithoutPadding(std::string_view text) {
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  return text;
}
}  // namespace

// Reads the text line by line; blank lines are skipped but still counted for error messages. The
// first non-blank line must be the exact header, and each later line is a record of tab-separated
// fields whose first field names its kind. coclass, interface and enum records open a container
// and close the other two, so implements, member and value records attach to the latest container
// of their own kind and are refused when none is open.
TypeLibrary TypeLibrary::Parse(std::string_view text) {
  text = WithoutPadding(text);
  TypeLibrary lib;
  size_t lineNo = 0;
  size_t pos = 0;
  bool header = false;
  CoClass* coclass = nullptr;
  Interface* iface = nullptr;
  Enum* en = nullptr;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNo;
    if (line.empty()) continue;
    if (!header) {
      if (line != "xmlbind-typelib 1") Malformed(lineNo, "not a type library");
      header = true;
      continue;
    }
    auto f = Split(line, '\t');
    const std::string_view key = f[0];
    // Fields beyond the required count are allowed; member records read them as parameters.
    auto need = [&](size_t n) {
      if (f.size() < n) Malformed(lineNo, "too few fields");
    };
    if (key == "library") {
      need(8);
      lib.name = std::string(f[1]);
      lib.libid = ToGuid(f[2], lineNo);
      ToVersion(f[3], lib.major, lib.minor, lineNo);
      lib.lcid = ToInt(f[4], lineNo);
      lib.platform = std::string(f[5]);
      lib.helpString = Unescape(f[6]);
      lib.helpFile = Unescape(f[7]);
    } else if (key == "import") {
      need(5);
      Import im;
      im.name = std::string(f[1]);
      im.libid = ToGuid(f[2], lineNo);
      ToVersion(f[3], im.major, im.minor, lineNo);
      im.provides = Unescape(f[4]);
      lib.imports.push_back(std::move(im));
    } else if (key == "coclass") {
      need(4);
      lib.classes.push_back({std::string(f[1]), ToGuid(f[2], lineNo), ToFlags(f[3]), {}});
      // The container pointer is taken after each push_back, which may move the container's
      // elements, and is replaced at the next push into the same container.
      coclass = &lib.classes.back();
      iface = nullptr;
      en = nullptr;
    } else if (key == "implements") {
      need(3);
      if (coclass == nullptr) Malformed(lineNo, "implements outside a class");
      auto flags = ToFlags(f[2]);
      Implemented im{std::string(f[1]), false, false};
      // Flags other than default and source are ignored.
      for (const auto& flag : flags) {
        if (flag == "default") im.isDefault = true;
        if (flag == "source") im.isSource = true;
      }
      coclass->interfaces.push_back(std::move(im));
    } else if (key == "interface") {
      need(5);
      // Only the exact text "dual" in the third field marks the interface as dual.
      lib.interfaces.push_back({std::string(f[1]), ToGuid(f[2], lineNo), f[3] == "dual", ToFlags(f[4]), {}});
      iface = &lib.interfaces.back();
      coclass = nullptr;
      en = nullptr;
    } else if (key == "member") {
      need(5);
      if (iface == nullptr) Malformed(lineNo, "member outside an interface");
      Member m;
      m.dispid = ToInt(f[1], lineNo);
      m.name = std::string(f[2]);
      m.kind = std::string(f[3]);
      m.type = std::string(f[4]);
      for (size_t i = 5; i < f.size(); ++i) m.parameters.push_back(ToParameter(f[i], lineNo));
      iface->members.push_back(std::move(m));
    } else if (key == "enum") {
      need(3);
      lib.enums.push_back({std::string(f[1]), ToGuid(f[2], lineNo), {}});
      en = &lib.enums.back();
      coclass = nullptr;
      iface = nullptr;
    } else if (key == "value") {
      need(3);
      if (en == nullptr) Malformed(lineNo, "value outside an enumeration");
      en->values.push_back({std::string(f[1]), ToInt(f[2], lineNo)});
    } else {
      Malformed(lineNo, "unknown line '" + std::string(key) + "'");
    }
  }
  // A text with no non-blank line never reaches the header check, so it is reported here as empty.
  if (!header) Malformed(0, "empty");
  return lib;
}

// The type library section must be present in the file; its absence raises errc::RegistryFailed
// rather than yielding an empty library.
TypeLibrary TypeLibrary::Read(const std::string& libraryFile) {
  std::optional<std::string> section = ReadElfSection(libraryFile, kTypeLibrarySection);
  if (!section)
    throw Error(errc::RegistryFailed, "TypeLibrary", "The file " + libraryFile + " carries no type library");
  return Parse(*section);
}

// Linear search by exact, case-sensitive name; the first match wins, and null means there is none.
const TypeLibrary::CoClass* TypeLibrary::FindClass(std::string_view n) const {
  for (const auto& c : classes)
    if (c.name == n) return &c;
  return nullptr;
}
const TypeLibrary::Interface* TypeLibrary::FindInterface(std::string_view n) const {
  for (const auto& i : interfaces)
    if (i.name == n) return &i;
  return nullptr;
}
const TypeLibrary::Enum* TypeLibrary::FindEnum(std::string_view n) const {
  for (const auto& e : enums)
    if (e.name == n) return &e;
  return nullptr;
}

// A missing key gives a reference to a function-local static empty string, so the result reads the
// same as a key whose value is empty.
const std::string& VersionBlock::Field(const std::string& key) const {
  static const std::string none;
  auto it = fields.find(key);
  return it == fields.end() ? none : it->second;
}

// Each non-blank line is split at its first tab into a key and an unescaped value, so later tabs
// belong to the value, and a repeated key keeps its last value. There is no header line, and a
// line without a tab is malformed.
VersionBlock VersionBlock::Parse(std::string_view text) {
  text = WithoutPadding(text);
  VersionBlock block;
  size_t pos = 0, lineNo = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNo;
    if (line.empty()) continue;
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) Malformed(lineNo, "a version field is key<TAB>value");
    block.fields[std::string(line.substr(0, tab))] = Unescape(line.substr(tab + 1));
  }
  return block;
}

// Works as TypeLibrary::Read does, but for the version section; a missing section raises
// errc::RegistryFailed.
VersionBlock VersionBlock::Read(const std::string& libraryFile) {
  std::optional<std::string> section = ReadElfSection(libraryFile, kVersionSection);
  if (!section)
    throw Error(errc::RegistryFailed, "VersionBlock", "The file " + libraryFile + " carries no version block");
  return Parse(*section);
}

}  // namespace xmlbind
