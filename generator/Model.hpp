// The generator's model of a library: its library file and class
// descriptions as read (Read.cpp), checked against the naming and ordering
// rules (Check.cpp) and written as C++ (Write.cpp, Component.cpp).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "xmlbind/Guid.hpp"

namespace bindgen {

// ------------------------------------------------------------------ diagnostics

// Collects an error at "file:line"; nothing is written while any is held.
void Fail(const std::string& where, const std::string& message);
std::string At(const std::string& file, int line);
const std::vector<std::string>& Errors();

// ------------------------------------------------------------------ text helpers

std::string Trim(const std::string& s);
std::string Lower(std::string s);
bool EqualsIgnoreCase(const std::string& a, const std::string& b);
std::string Capitalise(std::string s);
// A name longer than limit keeps its first and last halves (0: no cut).
std::string Cut(const std::string& name, int limit);
bool IsIdentifier(const std::string& s);
const std::set<std::string>& CppKeywords();
// Members of the runtime's element base class that a property must not hide.
const std::set<std::string>& ReservedMembers();
// A C++ string literal of s.
std::string CppString(const std::string& s);
std::string CppStringOrNull(const std::optional<std::string>& s);
std::optional<int> ToInt(const std::string& s);

// Splits a description line into tokens. A double-quoted token runs to the
// next quote, except after the keyword `pattern`, where it runs to the last
// quote of the line: a pattern is written exactly as it stands.
struct Token {
  std::string text;
  bool quoted = false;
};

std::vector<Token> Tokenise(const std::string& line, const std::string& where);
// The non-empty, non-comment lines of a file with their numbers.
std::vector<std::pair<int, std::string>> ReadLines(const std::string& path);

// ------------------------------------------------------------------ model

enum class Kind { Text, Integer, Decimal, Date, DateTime, Time, CodeList, Child, Collection };

struct Entry {
  std::string file;
  int line = 0;
  int number = 0;
  std::string element;
  bool attribute = false;
  std::string member;     // public member name
  std::string entryName;  // the name the entry gives the runtime
  Kind kind = Kind::Text;
  std::string type;  // code list, child class or collection class
  std::optional<int> declaredId;
  bool optional = false;
  std::string flag;
  int minOccurs = 0, maxOccurs = 0;
  std::optional<std::string> pattern, minInclusive, maxInclusive, defaultText;
  int minLength = -1, maxLength = -1, length = -1;
  int whitespace = 1;
  std::optional<int> mark;
};

struct ClassDesc {
  std::string name;
  std::string file;
  int line = 0;
  std::vector<Entry> entries;
};

struct ClassItem {
  int id = 0;
  std::string name;
  std::string elementName;
  bool annotation = false;
  std::string twinOf;
  std::string ns;
  bool objectBaseFirst = false;  // the class record lists XmlObjectBase before XmlGeneratedClass
  int line = 0;
  const ClassDesc* desc = nullptr;
};

struct CollectionItem {
  int id = 0;
  std::string name;
  std::string item;
  int line = 0;
  bool objectBaseFirst = false;  // the class record lists XmlObjectBase before XmlCollectionBase
};

struct CodeList {
  std::string name;        // the enumeration's name, cut where it is long
  std::string schemaName;  // the list's name in the schema when it is given apart

  std::vector<std::string> codes;
  std::vector<std::string> members;
  int line = 0;
};

struct Library {
  std::string file;
  std::string name;
  std::string ns;
  std::vector<std::pair<std::string, std::string>> prefixes;  // prefix, uri
  int cutClass = 0, cutCollection = 0, cutCodeList = 0, cutMember = 0;
  bool entryNamespaceClass = false;
  std::vector<ClassItem> classes;
  std::vector<CollectionItem> collections;
  std::vector<CodeList> codeLists;
  // Component identity.
  int typeLibMajor = 1, typeLibMinor = 0, lcid = 0;
  std::string platform = "win32";
  std::string helpString;
  std::vector<std::pair<std::string, std::string>> versionInfo;  // key, value
  std::map<std::string, xmlbind::Guid> guids;                     // fixed identifiers by type name
  std::map<std::string, int> guidLines;                           // the lines that fix them
};

struct Model {
  Library lib;
  std::vector<ClassDesc> descs;
  std::map<std::string, const ClassItem*> classByName;
  std::map<std::string, const CollectionItem*> collectionByName;
  std::map<std::string, const CodeList*> codeListByName;
  std::map<std::string, const ClassDesc*> descByName;

  const std::vector<Entry>& EntriesOf(const ClassItem& c) const {
    static const std::vector<Entry> none;
    if (!c.twinOf.empty()) {
      auto it = descByName.find(c.twinOf);
      return it == descByName.end() ? none : it->second->entries;
    }
    return c.desc ? c.desc->entries : none;
  }
  bool Described(const ClassItem& c) const {
    if (!c.twinOf.empty()) return descByName.count(c.twinOf) > 0;
    return c.desc != nullptr;
  }
  bool ItemDescribed(const CollectionItem& c) const {
    auto it = classByName.find(c.item);
    return it != classByName.end() && Described(*it->second);
  }
  std::string ClassNamespace(const ClassItem& c) const {
    if (c.ns.empty()) return lib.ns;
    for (auto& [prefix, uri] : lib.prefixes)
      if (prefix == c.ns) return uri;
    return c.ns;
  }
};

// ------------------------------------------------------------------ naming rules

bool IsSimple(Kind k);
int TypeCode(Kind k);
// The property of an element or attribute: its name with a capital first
// letter, a trailing _ for Name, Type, Text and Currency, a trailing A where it
// would bear its own class's name.
std::string PropertyName(const std::string& element, const std::string& className);
std::string FlagName(const std::string& member);
// The member-name suffix of a code: "." spelled FullStop, "-" Minus, cut at limit.
std::string CodeMember(const std::string& code, int limit, const std::string& where);
// -1 when the entries hold a mandatory element, else 0.
int ContentMark(const std::vector<Entry>& entries);
// The order of a class's public members: attributes first, then elements.
std::vector<const Entry*> MemberOrder(const std::vector<Entry>& entries);
// The first line of every generated file.
std::string Banner();

// ------------------------------------------------------------------ the steps

void ParseLibrary(const std::string& path, Library& lib);
void ParseClasses(const std::string& path, std::vector<ClassDesc>& out);
// Checks the library file, then every class description against it.
void Check(Model& m);
// Writes the public header, the internal header, the frame, the component and
// one source per description file into outDir, each only when it changed.
void Write(const Model& m, const std::vector<std::string>& classFiles, const std::string& outDir);
// The generated source of a description file.
std::string SourceName(const std::string& library, const std::string& file);

// The component's source: entry points, creatable classes, and the type
// library and version block in sections of the library file.
std::string ComponentSource(const Model& m);

}  // namespace bindgen
