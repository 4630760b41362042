// The registry of in-process component classes and type libraries, a text
// file shared by every process of the user, and the reading of named
// sections from library files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xmlbind/Error.hpp"
#include "xmlbind/Guid.hpp"

namespace xmlbind {

// The registry file holds one entry per line:
//
//   xmlbind-registry 1
//   class<TAB>{clsid}<TAB>progId<TAB>file<TAB>threadingModel<TAB>name
//   interface<TAB>{iid}<TAB>name<TAB>{libid}
//   typelib<TAB>{libid}<TAB>major<TAB>minor<TAB>lcid<TAB>file<TAB>helpString
//
// An interface entry names the type library that describes the interface by
// its identifier; the library need not be registered. Text fields escape
// backslash, tab, LF and CR as \\ \t \n \r, and every other control byte, DEL
// and any byte that is not part of well-formed UTF-8 as \xHH, so any byte
// string survives and the file stays UTF-8 text. Entries are written by kind
// (classes, interfaces, type libraries) and within a kind in identifier order;
// a reader takes them in any order. Every line ends with LF. A file without
// interface entries is the same as before interfaces were recorded.
//
// Writers take an exclusive flock on "<path>.lock", read the file, write the
// new contents to "<path>.tmp", fsync it and rename it over the registry, so
// readers (which take no lock) see either the old or the new file whole.
class Registry {
 public:
  struct ClassEntry {
    Guid clsid;
    std::string progId;
    std::string file;
    std::string threadingModel;
    std::string name;
    friend bool operator==(const ClassEntry&, const ClassEntry&) = default;
  };
  struct InterfaceEntry {
    Guid iid;
    std::string name;
    Guid libid;  // the type library that describes it
    friend bool operator==(const InterfaceEntry&, const InterfaceEntry&) = default;
  };
  struct TypeLibEntry {
    Guid libid;
    int major = 1;
    int minor = 0;
    int lcid = 0;
    std::string file;
    std::string helpString;
    friend bool operator==(const TypeLibEntry&, const TypeLibEntry&) = default;
  };

  // XMLBIND_REGISTRY when set and non-empty, else
  // $XDG_DATA_HOME/xmlbind/registry when XDG_DATA_HOME is an absolute path,
  // else $HOME/.local/share/xmlbind/registry.
  static std::string DefaultPath();

  explicit Registry(std::string path = DefaultPath());
  const std::string& Path() const;

  // Adds the entries, replacing those with the same clsid, iid or libid
  // (within one call the later of two equal ids wins). A nil id is refused,
  // an interface's library identifier included. Creates the file and its
  // directories (mode 0755) when missing. All entries of one call are
  // written at once.
  void Register(const std::vector<ClassEntry>& classes, const std::vector<InterfaceEntry>& interfaces,
                const std::vector<TypeLibEntry>& typeLibraries);
  void Register(const std::vector<ClassEntry>& classes, const std::vector<TypeLibEntry>& typeLibraries);
  // Removes the entries with these ids; ids that are not registered are
  // ignored. Nothing is created when the registry file does not exist.
  void Unregister(const std::vector<Guid>& classes, const std::vector<Guid>& interfaces,
                  const std::vector<Guid>& typeLibraries);
  void Unregister(const std::vector<Guid>& classes, const std::vector<Guid>& typeLibraries);

  // Readers: a missing file reads as an empty registry.
  std::optional<ClassEntry> FindClass(const Guid& clsid) const;
  std::optional<InterfaceEntry> FindInterface(const Guid& iid) const;
  std::optional<TypeLibEntry> FindTypeLibrary(const Guid& libid) const;
  // In identifier order.
  std::vector<ClassEntry> Classes() const;
  std::vector<InterfaceEntry> Interfaces() const;
  std::vector<TypeLibEntry> TypeLibraries() const;

 private:
  std::string path_;
};

// The contents of the section named name in the ELF file at path (ELF32 or
// ELF64, either byte order), read with plain file I/O without loading the
// file; nullopt when the file has no such section (or no section headers).
// A section that occupies no file space (SHT_NOBITS) reads as empty; other
// sections are returned byte for byte, compressed ones as they are stored.
// Raises errc::RegistryFailed with source "ElfSection" when the file
// cannot be read or is not a well-formed ELF file.
std::optional<std::string> ReadElfSection(const std::string& path, std::string_view name);

}  // namespace xmlbind
