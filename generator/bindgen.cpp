// bindgen: turns a library's description files into its C++ classes.
// See README.md in this directory for the description format.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "xmlbind/Guid.hpp"

namespace fs = std::filesystem;

namespace {

// ------------------------------------------------------------------ diagnostics

std::vector<std::string> g_errors;

void Fail(const std::string& where, const std::string& message) { g_errors.push_back(where + ": " + message); }

std::string At(const std::string& file, int line) { return file + ":" + std::to_string(line); }

// ------------------------------------------------------------------ text helpers

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

std::string Capitalise(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

std::string Cut(const std::string& name, int limit) {
  if (limit <= 0 || static_cast<int>(name.size()) <= limit) return name;
  size_t half = static_cast<size_t>(limit / 2);
  return name.substr(0, half) + name.substr(name.size() - half);
}

bool IsIdentifier(const std::string& s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

const std::set<std::string>& CppKeywords() {
  static const std::set<std::string> k = {
      "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "concept",
      "const", "consteval", "constexpr", "constinit", "continue", "default", "delete", "do", "double", "else",
      "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int",
      "long", "mutable", "namespace", "new", "noexcept", "not", "nullptr", "operator", "or", "private",
      "protected", "public", "register", "requires", "return", "short", "signed", "sizeof", "static", "struct",
      "switch", "template", "this", "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned",
      "using", "virtual", "void", "volatile", "while", "xor"};
  return k;
}

// Members of the runtime's element base class that a property must not hide.
const std::set<std::string>& ReservedMembers() {
  static const std::set<std::string> r = {
      "ElementName", "TargetNamespace", "IsSuitableSubstitution", "PrivateSetElementName",
      "PrivateShareElementName", "AttributesToXmlInt", "FromXmlInt", "ToXmlInt", "Init", "ClassInfo", "ToXmlFile",
      "ToXml", "ToXmlStream", "FromXml", "FromXmlFile", "Meta", "TextAt", "LetTextAt", "LetLexicalAt", "LexicalAt",
      "IntegerAt", "SetIntegerAt", "DecimalAt", "SetDecimalAt",
      "DateTimeAt", "SetDateTimeAt", "EnumAt", "LetEnumAt", "ValidAt", "LetValidAt", "ChildAt", "SetChildAt",
      "CollectionAt", "ChildAs", "CollectionAs", "SlotAt", "kMeta"};
  return r;
}

std::string CppString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '?': out += "\\?"; break;  // no trigraphs
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\%03o", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string CppStringOrNull(const std::optional<std::string>& s) { return s ? CppString(*s) : "nullptr"; }

// Splits a description line into tokens. A double-quoted token runs to the
// next quote, except after the keyword `pattern`, where it runs to the last
// quote of the line: a pattern is written exactly as it stands.
struct Token {
  std::string text;
  bool quoted = false;
};

std::vector<Token> Tokenise(const std::string& line, const std::string& where) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      size_t end = (!tokens.empty() && !tokens.back().quoted && tokens.back().text == "pattern")
                       ? line.rfind('"')
                       : line.find('"', i + 1);
      if (end == std::string::npos || end <= i) {
        Fail(where, "unterminated quoted text");
        return tokens;
      }
      tokens.push_back({line.substr(i + 1, end - i - 1), true});
      i = end + 1;
      continue;
    }
    size_t end = i;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    tokens.push_back({line.substr(i, end - i), false});
    i = end;
  }
  return tokens;
}

std::optional<int> ToInt(const std::string& s) {
  if (s.empty()) return std::nullopt;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return std::nullopt;
  for (size_t j = i; j < s.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(s[j]))) return std::nullopt;
  return std::atoi(s.c_str());
}

std::vector<std::pair<int, std::string>> ReadLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Fail(path, "cannot be read");
    return {};
  }
  std::vector<std::pair<int, std::string>> lines;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    lines.emplace_back(number, t);
  }
  return lines;
}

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
  int line = 0;
  const ClassDesc* desc = nullptr;
};

struct CollectionItem {
  int id = 0;
  std::string name;
  std::string item;
  int line = 0;
};

struct CodeList {
  std::string name;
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
};

// ------------------------------------------------------------------ parsing

void ParseLibrary(const std::string& path, Library& lib) {
  lib.file = path;
  enum { None, Classes, Collections, Codes } section = None;
  CodeList* list = nullptr;
  for (auto& [number, text] : ReadLines(path)) {
    std::string where = At(path, number);
    std::vector<Token> t = Tokenise(text, where);
    if (t.empty()) continue;
    const std::string& key = t[0].text;
    if (key == "library" && t.size() == 2) {
      lib.name = t[1].text;
    } else if (key == "namespace" && t.size() == 2) {
      lib.ns = t[1].text == "none" ? "" : t[1].text;
    } else if (key == "prefix" && t.size() == 3) {
      lib.prefixes.emplace_back(t[1].text, t[2].text);
    } else if (key == "cut") {
      for (size_t i = 1; i + 1 < t.size(); i += 2) {
        auto v = ToInt(t[i + 1].text);
        if (!v) Fail(where, "cut limits are numbers");
        int n = v.value_or(0);
        if (t[i].text == "class") lib.cutClass = n;
        else if (t[i].text == "collection") lib.cutCollection = n;
        else if (t[i].text == "codelist") lib.cutCodeList = n;
        else if (t[i].text == "member") lib.cutMember = n;
        else Fail(where, "unknown cut limit " + t[i].text);
      }
    } else if (key == "entry-namespace" && t.size() == 2) {
      if (t[1].text != "empty" && t[1].text != "class") Fail(where, "entry-namespace is 'empty' or 'class'");
      lib.entryNamespaceClass = t[1].text == "class";
    } else if (key == "typelib") {
      for (size_t i = 1; i + 1 < t.size(); i += 2) {
        const std::string& k = t[i].text;
        const std::string& v = t[i + 1].text;
        if (k == "version") {
          size_t dot = v.find('.');
          auto major = ToInt(v.substr(0, dot)), minor = dot == std::string::npos ? std::nullopt : ToInt(v.substr(dot + 1));
          if (!major || !minor) Fail(where, "a type library version is major.minor");
          lib.typeLibMajor = major.value_or(1);
          lib.typeLibMinor = minor.value_or(0);
        } else if (k == "lcid") {
          lib.lcid = ToInt(v).value_or(0);
        } else if (k == "platform") {
          lib.platform = v;
        } else if (k == "help") {
          lib.helpString = v;
        } else {
          Fail(where, "unknown type library setting " + k);
        }
      }
    } else if (key == "versioninfo" && t.size() == 3) {
      lib.versionInfo.emplace_back(t[1].text, t[2].text);
    } else if (key == "guid" && t.size() == 3) {
      auto g = xmlbind::Guid::Parse(t[2].text);
      if (!g) Fail(where, t[2].text + " is no identifier");
      else if (!lib.guids.emplace(t[1].text, *g).second) Fail(where, "the identifier of " + t[1].text + " is given twice");
    } else if (key == "classes" && t.size() == 1) {
      section = Classes;
    } else if (key == "collections" && t.size() == 1) {
      section = Collections;
    } else if (key == "codelist" && t.size() == 2) {
      section = Codes;
      lib.codeLists.push_back({t[1].text, {}, {}, number});
      list = &lib.codeLists.back();
    } else if (section == Classes) {
      ClassItem c;
      c.line = number;
      auto id = ToInt(key);
      if (!id || t.size() < 3) {
        Fail(where, "a class line is: id class-name default-element-name [annotation | twin-of Root] [namespace uri]");
        continue;
      }
      c.id = *id;
      c.name = t[1].text;
      c.elementName = t[2].text;
      for (size_t i = 3; i < t.size(); ++i) {
        if (t[i].text == "annotation") c.annotation = true;
        else if (t[i].text == "twin-of" && i + 1 < t.size()) c.twinOf = t[++i].text;
        else if (t[i].text == "namespace" && i + 1 < t.size()) c.ns = t[++i].text;
        else Fail(where, "unknown class option " + t[i].text);
      }
      lib.classes.push_back(c);
    } else if (section == Collections) {
      auto id = ToInt(key);
      if (!id || t.size() != 3) {
        Fail(where, "a collection line is: id collection-name item-class");
        continue;
      }
      lib.collections.push_back({*id, t[1].text, t[2].text, number});
    } else if (section == Codes && list != nullptr) {
      for (auto& tok : t) list->codes.push_back(tok.text);
    } else {
      Fail(where, "unexpected line: " + text);
    }
  }
  if (lib.name.empty() || !IsIdentifier(lib.name)) Fail(path, "the library needs a name (library <Name>)");
}

std::optional<Kind> KindOf(const std::string& word) {
  static const std::map<std::string, Kind> kinds = {
      {"text", Kind::Text},         {"integer", Kind::Integer}, {"decimal", Kind::Decimal},
      {"date", Kind::Date},         {"datetime", Kind::DateTime}, {"time", Kind::Time},
      {"codelist", Kind::CodeList}, {"child", Kind::Child},     {"collection", Kind::Collection}};
  auto it = kinds.find(word);
  if (it == kinds.end()) return std::nullopt;
  return it->second;
}

std::optional<int> ParenId(const Token& t) {
  if (t.quoted || t.text.size() < 3 || t.text.front() != '(' || t.text.back() != ')') return std::nullopt;
  return ToInt(t.text.substr(1, t.text.size() - 2));
}

void ParseClasses(const std::string& path, std::vector<ClassDesc>& out) {
  ClassDesc* current = nullptr;
  for (auto& [number, text] : ReadLines(path)) {
    std::string where = At(path, number);
    std::vector<Token> t = Tokenise(text, where);
    if (t.empty()) continue;
    if (t[0].text == "class") {
      if (t.size() != 2) {
        Fail(where, "a class block starts with: class <Name>");
        continue;
      }
      out.push_back({t[1].text, path, number, {}});
      current = &out.back();
      continue;
    }
    if (current == nullptr) {
      Fail(where, "an entry line outside a class block");
      continue;
    }
    Entry e;
    e.file = path;
    e.line = number;
    size_t i = 0;
    auto next = [&]() -> const Token* { return i < t.size() ? &t[i++] : nullptr; };
    auto num = next();
    if (!num || !ToInt(num->text)) {
      Fail(where, "an entry line starts with its number");
      continue;
    }
    e.number = *ToInt(num->text);
    auto el = next();
    auto prop = next();
    auto kindTok = next();
    if (!el || !prop || !kindTok) {
      Fail(where, "an entry line is: # element property kind use [facets]");
      continue;
    }
    e.element = el->text;
    if (!e.element.empty() && e.element[0] == '@') {
      e.attribute = true;
      e.element = e.element.substr(1);
    }
    size_t slash = prop->text.find('/');
    e.member = prop->text.substr(0, slash);
    e.entryName = slash == std::string::npos ? e.member : prop->text.substr(slash + 1);
    auto kind = KindOf(kindTok->text);
    if (!kind) {
      Fail(where, "unknown kind " + kindTok->text);
      continue;
    }
    e.kind = *kind;
    if (e.kind == Kind::CodeList || e.kind == Kind::Child || e.kind == Kind::Collection) {
      auto type = next();
      if (!type) {
        Fail(where, "the kind needs its type");
        continue;
      }
      e.type = type->text;
      if (i < t.size()) {
        if (auto id = ParenId(t[i])) {
          e.declaredId = id;
          ++i;
        }
      }
    }
    auto use = next();
    if (!use) {
      Fail(where, "the use is missing");
      continue;
    }
    if (e.kind == Kind::Collection) {
      size_t dots = use->text.find("..");
      auto lo = dots == std::string::npos ? std::nullopt : ToInt(use->text.substr(0, dots));
      auto hi = dots == std::string::npos ? std::nullopt : ToInt(use->text.substr(dots + 2));
      if (!lo || !hi) {
        Fail(where, "a collection gives its occurrences as min..max (-1: no maximum)");
        continue;
      }
      e.minOccurs = *lo;
      e.maxOccurs = *hi;
    } else if (use->text == "required") {
      e.optional = false;
    } else if (use->text == "optional") {
      e.optional = true;
      if (i < t.size() && !t[i].quoted && t[i].text.rfind("IsValid", 0) == 0) e.flag = t[i++].text;
    } else {
      Fail(where, "the use is 'required' or 'optional'");
      continue;
    }
    while (i < t.size()) {
      const Token& key = t[i++];
      if (i >= t.size()) {
        Fail(where, "the facet " + key.text + " has no value");
        break;
      }
      const Token& value = t[i++];
      auto number = [&]() {
        auto v = ToInt(value.text);
        if (!v) Fail(where, "the facet " + key.text + " takes a number");
        return v.value_or(-1);
      };
      if (key.text == "pattern") e.pattern = value.text;
      else if (key.text == "length") e.length = number();
      else if (key.text == "minLength") e.minLength = number();
      else if (key.text == "maxLength") e.maxLength = number();
      else if (key.text == "minInclusive") e.minInclusive = value.text;
      else if (key.text == "maxInclusive") e.maxInclusive = value.text;
      else if (key.text == "ws") e.whitespace = number();
      else if (key.text == "default") e.defaultText = value.text;
      else if (key.text == "mark") e.mark = number();
      else Fail(where, "unknown facet " + key.text);
    }
    current->entries.push_back(std::move(e));
  }
}

// ------------------------------------------------------------------ checks

bool IsSimple(Kind k) { return k != Kind::Child && k != Kind::Collection; }

int TypeCode(Kind k) {
  switch (k) {
    case Kind::Date: return 19;
    case Kind::DateTime: return 20;
    case Kind::Time: return 21;
    case Kind::Text: return 23;
    case Kind::Decimal: return 25;
    case Kind::Integer: return 26;
    default: return 0;
  }
}

std::string PropertyName(const std::string& element, const std::string& className) {
  std::string p = Capitalise(element);
  if (p == "Name" || p == "Type" || p == "Text" || p == "Currency") return p + "_";
  if (p == className) return p + "A";
  return p;
}

std::string FlagName(const std::string& member) {
  std::string m = member;
  if (!m.empty() && m.back() == '_') m.pop_back();
  return "IsValid" + m;
}

std::string CodeMember(const std::string& code, int limit, const std::string& where) {
  std::string s;
  for (char c : code) {
    if (c == '.') s += "FullStop";
    else if (c == '-') s += "Minus";
    else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') s += c;
    else Fail(where, "the code " + code + " holds a character that no member name can carry");
  }
  return Cut(s, limit);
}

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

int ContentMark(const std::vector<Entry>& entries) {
  for (const Entry& e : entries)
    if (!e.attribute && !e.optional && e.kind != Kind::Collection) return -1;
  return 0;
}

void CheckLibrary(Model& m) {
  Library& lib = m.lib;
  // Element classes: ids 1..n in the order of their default element names.
  for (size_t i = 0; i < lib.classes.size(); ++i) {
    const ClassItem& c = lib.classes[i];
    std::string where = At(lib.file, c.line);
    if (c.id != static_cast<int>(i) + 1) Fail(where, "class ids run from 1 without gaps; expected " + std::to_string(i + 1));
    if (!IsIdentifier(c.name)) Fail(where, c.name + " is not a valid class name");
    std::string expected = c.annotation ? Capitalise(c.elementName)
                           : !c.twinOf.empty() ? c.twinOf + "A"
                                               : Cut(Capitalise(c.elementName), lib.cutClass);
    if (c.name != expected) Fail(where, "the class of " + c.elementName + " is named " + expected + ", not " + c.name);
    if (i > 0) {
      const ClassItem& p = lib.classes[i - 1];
      bool twinAfterRoot = !c.twinOf.empty() && c.twinOf == p.name;
      if (!twinAfterRoot && !(Lower(p.elementName) < Lower(c.elementName)))
        Fail(where, "class ids follow the order of the default element names: " + c.elementName + " comes before " +
                        p.elementName);
    }
    if (!c.twinOf.empty() && (i == 0 || lib.classes[i - 1].name != c.twinOf))
      Fail(where, "a twin class stands right after its root " + c.twinOf);
    if (m.classByName.count(c.name)) Fail(where, "the class " + c.name + " is listed twice");
    m.classByName[c.name] = &c;
  }
  // Collections: after the element classes, in the order of their items.
  int first = static_cast<int>(lib.classes.size()) + 1;
  for (size_t i = 0; i < lib.collections.size(); ++i) {
    const CollectionItem& c = lib.collections[i];
    std::string where = At(lib.file, c.line);
    if (c.id != first + static_cast<int>(i)) Fail(where, "collection ids follow the element classes without gaps; expected " + std::to_string(first + static_cast<int>(i)));
    auto item = m.classByName.find(c.item);
    if (item == m.classByName.end()) {
      Fail(where, "the item class " + c.item + " is not listed");
      continue;
    }
    std::string expected = Cut(item->second->elementName, lib.cutCollection) + "Col";
    if (c.name != expected) Fail(where, "the collection of " + c.item + " is named " + expected + ", not " + c.name);
    if (i > 0) {
      auto prev = m.classByName.find(lib.collections[i - 1].item);
      if (prev != m.classByName.end() && !(Lower(prev->second->elementName) < Lower(item->second->elementName)))
        Fail(where, "collection ids follow the order of their items' default element names");
    }
    m.collectionByName[c.name] = &c;
  }
  for (CodeList& list : lib.codeLists) {
    std::string where = At(lib.file, list.line);
    if (list.codes.empty()) Fail(where, "the code list " + list.name + " has no codes");
    std::set<std::string> seen;
    for (const std::string& code : list.codes) {
      if (!seen.insert(code).second) Fail(where, "the code " + code + " stands twice in " + list.name);
      list.members.push_back(list.name + "_" + CodeMember(code, lib.cutMember, where));
    }
    m.codeListByName[list.name] = &list;
  }
  for (auto& [prefix, uri] : lib.prefixes)
    if (!IsIdentifier(prefix)) Fail(lib.file, "the prefix " + prefix + " is no XML name");
}

std::vector<std::pair<std::string, std::string>> pendingReferences;  // (where, class name)

void CheckClass(Model& m, const ClassDesc& d) {
  std::string where = At(d.file, d.line);
  auto it = m.classByName.find(d.name);
  if (it == m.classByName.end()) {
    Fail(where, "the class " + d.name + " is not listed in the library file");
    return;
  }
  if (!it->second->twinOf.empty()) Fail(where, "a twin class takes its root's entries and has no block");
  if (m.descByName.count(d.name)) Fail(where, "the class " + d.name + " is described twice");
  m.descByName[d.name] = &d;
  const_cast<ClassItem*>(it->second)->desc = &d;

  std::set<std::string> names;
  bool attributes = false;
  for (size_t i = 0; i < d.entries.size(); ++i) {
    const Entry& e = d.entries[i];
    std::string w = At(e.file, e.line);
    if (e.number != static_cast<int>(i) + 1) Fail(w, "entries are numbered from 1 in order; expected " + std::to_string(i + 1));
    if (e.attribute) attributes = true;
    else if (attributes) Fail(w, "element entries come before the attributes");
    std::string expected = PropertyName(e.element, d.name);
    if (e.entryName != expected) Fail(w, "the property of " + e.element + " is named " + expected + ", not " + e.entryName);
    if (!EqualsIgnoreCase(e.member, e.entryName)) Fail(w, "the member " + e.member + " and the entry's name " + e.entryName + " may differ in letter case only");
    if (!IsIdentifier(e.member) || CppKeywords().count(e.member) || ReservedMembers().count(e.member))
      Fail(w, "the member name " + e.member + " cannot be used");
    if (!names.insert(Lower(e.member)).second) Fail(w, "two members are named " + e.member);
    if (e.optional && IsSimple(e.kind)) {
      std::string flag = FlagName(e.member);
      if (!e.flag.empty() && e.flag != flag) Fail(w, "the validity flag of " + e.member + " is " + flag + ", not " + e.flag);
      if (!names.insert(Lower(flag)).second) Fail(w, "two members are named " + flag);
    } else if (!e.flag.empty()) {
      Fail(w, "only optional simple and code-list items have a validity flag");
    }
    if (e.attribute && e.kind != Kind::Text && e.kind != Kind::CodeList) Fail(w, "an attribute is text or a code list");
    if (e.defaultText && (!e.attribute || e.kind != Kind::Text || !e.optional)) Fail(w, "only an optional text attribute has a default");
    if (e.whitespace != 1 && e.whitespace != 2) Fail(w, "the whitespace rule is 1 or 2");
    if (e.whitespace == 2 && e.kind != Kind::Text) Fail(w, "whitespace rule 2 belongs to text entries");
    bool facet = e.pattern || e.minLength >= 0 || e.maxLength >= 0 || e.length >= 0 || e.minInclusive || e.maxInclusive;
    if (!IsSimple(e.kind) || e.kind == Kind::CodeList) {
      if (facet) Fail(w, "only simple entries have facets");
    }
    switch (e.kind) {
      case Kind::CodeList:
        if (!m.codeListByName.count(e.type)) Fail(w, "the code list " + e.type + " is not in the library file");
        break;
      case Kind::Child: {
        auto c = m.classByName.find(e.type);
        if (c == m.classByName.end()) {
          Fail(w, "the class " + e.type + " is not listed");
          break;
        }
        if (e.declaredId && *e.declaredId != c->second->id) Fail(w, "the id of " + e.type + " is " + std::to_string(c->second->id));
        if (e.mark && e.optional) Fail(w, "only a required child has a content mark");
        pendingReferences.push_back({w, e.type});
        break;
      }
      case Kind::Collection: {
        auto c = m.collectionByName.find(e.type);
        if (c == m.collectionByName.end()) {
          Fail(w, "the collection " + e.type + " is not listed");
          break;
        }
        if (e.declaredId && *e.declaredId != c->second->id) Fail(w, "the id of " + e.type + " is " + std::to_string(c->second->id));
        if (e.minOccurs < 0 || (e.maxOccurs != -1 && e.maxOccurs < e.minOccurs)) Fail(w, "the occurrences are out of order");
        pendingReferences.push_back({w, c->second->item});
        break;
      }
      default:
        break;
    }
  }
}

// Every class that a description refers to must be described as well.
void CheckReferences(const Model& m) {
  for (auto& [where, name] : pendingReferences) {
    auto c = m.classByName.find(name);
    if (c != m.classByName.end() && !m.Described(*c->second))
      Fail(where, "the class " + name + " is referred to but not described");
  }
}

// Content marks need every class known first.
void CheckMarks(const Model& m) {
  for (const ClassDesc& d : m.descs) {
    for (const Entry& e : d.entries) {
      if (e.kind != Kind::Child || e.optional || !e.mark) continue;
      auto c = m.classByName.find(e.type);
      if (c == m.classByName.end() || !m.Described(*c->second)) continue;
      int mark = ContentMark(m.EntriesOf(*c->second));
      if (mark != *e.mark)
        Fail(At(e.file, e.line), "the content mark of " + e.element + " is " + std::to_string(mark) + ", since " + e.type +
                                     (mark ? " has mandatory content" : " has only optional content"));
    }
  }
}

// ------------------------------------------------------------------ output

void WriteIfChanged(const fs::path& path, const std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::stringstream old;
    old << in.rdbuf();
    if (old.str() == content) return;
  }
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) {
    std::cerr << "bindgen: cannot write " << path << "\n";
    std::exit(1);
  }
}

std::string Banner() {
  return "// Generated by bindgen from the library's description files. Do not edit.\n";
}

struct Emitter {
  const Model& m;
  std::string ns;  // "::Orvantel"

  std::string ClassType(const std::string& name) const { return ns + "::" + name; }

  std::string ValueType(const Entry& e) const {
    switch (e.kind) {
      case Kind::Integer: return "std::shared_ptr<xmlbind::IntegerValue>";
      case Kind::Decimal: return "std::shared_ptr<xmlbind::DecimalValue>";
      case Kind::Date:
      case Kind::DateTime:
      case Kind::Time: return "std::shared_ptr<xmlbind::DateTimeValue>";
      case Kind::CodeList: return ClassType(e.type);
      case Kind::Child:
      case Kind::Collection: return "std::shared_ptr<" + ClassType(e.type) + ">";
      default: return "std::string";
    }
  }

  // Member order: attributes first, then elements, each value followed by its flag.
  std::vector<const Entry*> MemberOrder(const std::vector<Entry>& entries) const {
    std::vector<const Entry*> order;
    for (const Entry& e : entries)
      if (e.attribute) order.push_back(&e);
    for (const Entry& e : entries)
      if (!e.attribute) order.push_back(&e);
    return order;
  }

  std::string Declaration(const ClassItem& c) const {
    const auto& entries = m.EntriesOf(c);
    std::ostringstream o;
    o << "class " << c.name << " final : public xmlbind::ElementObject {\n public:\n";
    o << "  " << c.name << "();\n";
    o << "  static const xmlbind::ClassMeta kMeta;\n";
    o << "  xmlbind::ClassDescription& ClassInfo() const override;\n";
    for (const Entry* e : MemberOrder(entries)) {
      const std::string& p = e->member;
      switch (e->kind) {
        case Kind::Text:
          o << "  const std::string& " << p << "() const;\n  void " << p << "(std::string_view value);\n";
          break;
        case Kind::Integer:
        case Kind::Decimal:
          o << "  " << ValueType(*e) << " " << p << "() const;\n  void " << p << "(" << ValueType(*e) << " value);\n";
          break;
        case Kind::Date:
        case Kind::DateTime:
        case Kind::Time:
          o << "  " << ValueType(*e) << " " << p << "() const;\n  void " << p << "(const " << ValueType(*e)
            << "& value);\n";
          break;
        case Kind::CodeList:
          o << "  " << ValueType(*e) << " " << p << "() const;\n  void " << p << "(" << ValueType(*e) << " value);\n";
          break;
        case Kind::Child:
          o << "  " << ValueType(*e) << " " << p << "() const;\n  void " << p << "(" << ValueType(*e) << " value);\n";
          break;
        case Kind::Collection:
          o << "  " << ValueType(*e) << " " << p << "() const;\n";
          break;
      }
      if (e->optional && IsSimple(e->kind)) {
        std::string f = FlagName(p);
        o << "  bool " << f << "() const;\n  void " << f << "(bool value);\n";
      }
    }
    o << "\n private:\n  xmlbind::Slot slots_[" << std::max<size_t>(entries.size(), 1) << "];\n};\n\n";
    return o.str();
  }

  std::string Definition(const ClassItem& c) const {
    const auto& entries = m.EntriesOf(c);
    std::ostringstream o;
    const std::string& n = c.name;
    std::string classNs = m.ClassNamespace(c);
    std::string entryNs = m.lib.entryNamespaceClass ? classNs : "";
    // Entry rows.
    o << "namespace {\n";
    if (!entries.empty()) {
      o << "const xmlbind::EntrySpec kEntries_" << n << "[] = {\n";
      for (const Entry& e : entries) {
        std::string kind;
        if (e.attribute) kind = e.kind == Kind::CodeList ? "EnumAttribute" : "SimpleAttribute";
        else if (e.kind == Kind::CodeList) kind = e.optional ? "OptionalEnumElement" : "EnumElement";
        else if (e.kind == Kind::Child) kind = e.optional ? "OptionalChildElement" : "ChildElement";
        else if (e.kind == Kind::Collection) kind = "CollectionElement";
        else kind = e.optional ? "OptionalSimpleElement" : "SimpleElement";
        bool flagged = e.optional && IsSimple(e.kind);
        int classId = 0, mark = 0;
        if (e.kind == Kind::Child) {
          auto it = m.classByName.find(e.type);
          if (it != m.classByName.end()) {
            classId = it->second->id;
            if (!e.optional) mark = m.Described(*it->second) ? ContentMark(m.EntriesOf(*it->second)) : e.mark.value_or(-1);
          }
        } else if (e.kind == Kind::Collection) {
          auto it = m.collectionByName.find(e.type);
          if (it != m.collectionByName.end()) classId = it->second->id;
        }
        std::optional<std::string> to, from;
        if (e.kind == Kind::CodeList) {
          to = e.type + "ToString";
          from = e.type + "FromString";
        }
        o << "    {xmlbind::EntryKind::" << kind << ", " << (flagged ? "true" : "false") << ", " << CppString(e.element)
          << ", " << CppString(e.attribute ? "" : entryNs) << ", " << CppString(e.entryName) << ", "
          << CppString(flagged ? FlagName(e.member) : "") << ", " << (e.attribute && e.kind == Kind::Text ? 23 : TypeCode(e.kind))
          << ", " << e.whitespace << ", " << CppStringOrNull(e.pattern) << ", " << e.minLength << ", " << e.maxLength
          << ", " << e.length << ", " << CppStringOrNull(e.minInclusive) << ", " << CppStringOrNull(e.maxInclusive)
          << ", " << CppStringOrNull(to) << ", " << CppStringOrNull(from) << ", " << classId << ", " << mark << ", "
          << e.minOccurs << ", " << e.maxOccurs << ", " << CppStringOrNull(e.defaultText) << "},\n";
      }
      o << "};\n";
      o << "const xmlbind::MemberSpec kMembers_" << n << "[] = {\n";
      for (const Entry* e : MemberOrder(entries)) {
        static const char* kinds[] = {"Text", "Integer", "Decimal", "DateTime", "DateTime", "DateTime", "Enum", "Child", "Collection"};
        o << "    {" << CppString(e->member) << ", xmlbind::MemberKind::" << kinds[static_cast<int>(e->kind)] << ", "
          << e->number << "},\n";
        if (e->optional && IsSimple(e->kind))
          o << "    {" << CppString(FlagName(e->member)) << ", xmlbind::MemberKind::Flag, " << e->number << "},\n";
      }
      o << "};\n";
    }
    o << "std::shared_ptr<xmlbind::XmlObjectBase> Create_" << n << "() { return std::make_shared<" << ClassType(n)
      << ">(); }\n";
    o << "}  // namespace\n\n";
    o << "const xmlbind::ClassMeta " << n << "::kMeta = {&kLibraryMeta, " << c.id << ", " << CppString(n) << ", "
      << CppString(c.elementName) << ", " << CppString(classNs) << ", "
      << (entries.empty() ? "nullptr" : "kEntries_" + n) << ", " << entries.size() << ", "
      << (entries.empty() ? "nullptr" : "kMembers_" + n) << ", "
      << (entries.empty() ? 0 : entries.size() + std::count_if(entries.begin(), entries.end(), [](const Entry& e) {
                                  return e.optional && IsSimple(e.kind);
                                }))
      << ", &Create_" << n << "};\n\n";
    o << n << "::" << n << "() : ElementObject(kMeta, slots_) { Init(); }\n";
    o << "xmlbind::ClassDescription& " << n << "::ClassInfo() const {\n  thread_local xmlbind::DescriptionSlot slot;\n"
      << "  return slot.Get(kMeta);\n}\n";
    for (const Entry* e : MemberOrder(entries)) {
      const std::string& p = e->member;
      std::string k = std::to_string(e->number);
      std::string head = n + "::" + p;
      switch (e->kind) {
        case Kind::Text:
          o << "const std::string& " << head << "() const { return TextAt(" << k << "); }\n";
          o << "void " << head << "(std::string_view value) { LetTextAt(" << k << ", value); }\n";
          break;
        case Kind::Integer:
          o << ValueType(*e) << " " << head << "() const { return IntegerAt(" << k << "); }\n";
          o << "void " << head << "(" << ValueType(*e) << " value) { SetIntegerAt(" << k << ", std::move(value)); }\n";
          break;
        case Kind::Decimal:
          o << ValueType(*e) << " " << head << "() const { return DecimalAt(" << k << "); }\n";
          o << "void " << head << "(" << ValueType(*e) << " value) { SetDecimalAt(" << k << ", std::move(value)); }\n";
          break;
        case Kind::Date:
        case Kind::DateTime:
        case Kind::Time:
          o << ValueType(*e) << " " << head << "() const { return DateTimeAt(" << k << "); }\n";
          o << "void " << head << "(const " << ValueType(*e) << "& value) { SetDateTimeAt(" << k << ", value); }\n";
          break;
        case Kind::CodeList:
          o << ValueType(*e) << " " << head << "() const { return static_cast<" << ValueType(*e) << ">(EnumAt(" << k
            << ")); }\n";
          o << "void " << head << "(" << ValueType(*e) << " value) { LetEnumAt(" << k << ", value); }\n";
          break;
        case Kind::Child:
          o << ValueType(*e) << " " << head << "() const { return ChildAs<" << ClassType(e->type) << ">(" << k
            << "); }\n";
          o << "void " << head << "(" << ValueType(*e) << " value) { SetChildAt(" << k << ", std::move(value)); }\n";
          break;
        case Kind::Collection:
          o << ValueType(*e) << " " << head << "() const { return CollectionAs<" << ClassType(e->type) << ">(" << k
            << "); }\n";
          break;
      }
      if (e->optional && IsSimple(e->kind)) {
        std::string f = n + "::" + FlagName(p);
        o << "bool " << f << "() const { return ValidAt(" << k << "); }\n";
        o << "void " << f << "(bool value) { LetValidAt(" << k << ", value); }\n";
      }
    }
    o << "\n";
    return o.str();
  }
};

std::string PublicHeader(const Model& m) {
  const Library& lib = m.lib;
  Emitter em{m, "::" + lib.name};
  std::ostringstream o;
  o << Banner() << "#pragma once\n\n#include <cstdint>\n#include <memory>\n#include <string>\n#include <string_view>\n\n"
    << "#include \"xmlbind/xmlbind.hpp\"\n\nnamespace " << lib.name << " {\n\n";
  o << "using xmlbind::DateTimeValue;\nusing xmlbind::DecimalValue;\nusing xmlbind::Error;\nusing xmlbind::IntegerValue;\n"
    << "using xmlbind::LineEnding;\nusing xmlbind::OutputEncoding;\nusing xmlbind::OutputFormatting;\n"
    << "using xmlbind::SerializationContext;\nusing xmlbind::XmlCollectionBase;\nusing xmlbind::XmlObjectBase;\n\n";
  // Class identifiers.
  o << "enum " << lib.name << "_Classes : int32_t {\n  ClsName_NONE = 0,\n";
  for (const ClassItem& c : lib.classes) o << "  ClsName_" << c.name << " = " << c.id << ",\n";
  for (const CollectionItem& c : lib.collections) o << "  ClsName_" << c.name << " = " << c.id << ",\n";
  o << "};\n\n";
  // Code lists.
  for (const CodeList& list : lib.codeLists) {
    o << "enum " << list.name << " : int32_t {\n";
    for (size_t i = 0; i < list.members.size(); ++i) o << "  " << list.members[i] << " = " << i << ",\n";
    o << "};\n\n";
  }
  for (const ClassItem& c : lib.classes)
    if (m.Described(c)) o << "class " << c.name << ";\n";
  for (const CollectionItem& c : lib.collections)
    if (m.ItemDescribed(c)) o << "class " << c.name << ";\n";
  o << "\n// Converts the code lists to and from their XML texts; reached through\n"
    << "// ClassFactory::EnumConverter.\nclass EnumConversions final : public xmlbind::EnumConversionsBase {\n public:\n"
    << "  EnumConversions();\n";
  for (const CodeList& list : lib.codeLists) {
    o << "  std::string " << list.name << "ToString(" << list.name << " enumValue) const;\n";
    o << "  " << list.name << " " << list.name << "FromString(std::string_view enumValue) const;\n";
  }
  o << "};\n\n";
  o << "// Creates the library's classes by class id and loads documents into new objects.\n"
    << "class ClassFactory final : public xmlbind::ClassFactoryBase {\n public:\n  ClassFactory();\n"
    << "  // The factory's converter, created on the first call and kept.\n"
    << "  std::shared_ptr<EnumConversions> EnumConverter() const;\n\n protected:\n"
    << "  std::shared_ptr<xmlbind::EnumConversionsBase> MakeConverter() const override;\n};\n\n";
  o << "// The holder of the library's enumerations; it has no members.\nclass Enumerations final {};\n\n";
  o << "// The thread's class factory, created on the first call on the thread.\nstd::shared_ptr<ClassFactory> GetClassFactory();\n"
    << "// The object it is given, seen as XmlObjectBase.\n"
    << "inline std::shared_ptr<xmlbind::XmlObjectBase> AsXmlObjectBase(std::shared_ptr<xmlbind::XmlObjectBase> obj) {\n"
    << "  return obj;\n}\n"
    << "// The library's static description.\nconst xmlbind::LibraryMeta& Library();\n\n";
  for (const ClassItem& c : lib.classes)
    if (m.Described(c)) o << em.Declaration(c);
  for (const CollectionItem& c : lib.collections) {
    if (!m.ItemDescribed(c)) continue;
    o << "class " << c.name << " final : public xmlbind::Collection<" << em.ClassType(c.item) << "> {\n public:\n  "
      << c.name << "();\n  static const xmlbind::CollectionMeta kMeta;\n};\n\n";
  }
  o << "}  // namespace " << lib.name << "\n";
  return o.str();
}

std::string InternalHeader(const Model& m) {
  std::ostringstream o;
  o << Banner() << "#pragma once\n\n#include \"" << m.lib.name << "/" << m.lib.name << ".hpp\"\n\nnamespace "
    << m.lib.name << " {\nextern const xmlbind::LibraryMeta kLibraryMeta;\n}\n";
  return o.str();
}

std::string FrameSource(const Model& m) {
  const Library& lib = m.lib;
  Emitter em{m, "::" + lib.name};
  std::ostringstream o;
  o << Banner() << "#include \"" << lib.name << "_internal.hpp\"\n\nnamespace " << lib.name << " {\nnamespace {\n\n";
  for (const CodeList& list : lib.codeLists) {
    o << "const char* const kCodes_" << list.name << "[] = {";
    for (size_t i = 0; i < list.codes.size(); ++i) o << (i ? ", " : "") << CppString(list.codes[i]);
    o << "};\nconst char* const kMembers_" << list.name << "[] = {";
    for (size_t i = 0; i < list.members.size(); ++i) o << (i ? ", " : "") << CppString(list.members[i]);
    o << "};\nconst xmlbind::CodeListMeta kList_" << list.name << " = {" << CppString(list.name) << ", kCodes_"
      << list.name << ", kMembers_" << list.name << ", " << list.codes.size() << "};\n\n";
  }
  o << "const xmlbind::CodeListMeta* const kCodeLists[] = {";
  for (const CodeList& list : lib.codeLists) o << "&kList_" << list.name << ", ";
  o << "nullptr};\n";
  o << "const xmlbind::NamespacePrefix kPrefixes[] = {";
  for (auto& [prefix, uri] : lib.prefixes) o << "{" << CppString(prefix) << ", " << CppString(uri) << "}, ";
  o << "{nullptr, nullptr}};\n";
  o << "const xmlbind::ClassMeta* const kClasses[] = {";
  for (const ClassItem& c : lib.classes)
    o << "\n    " << (m.Described(c) ? "&" + em.ClassType(c.name) + "::kMeta" : "nullptr") << ",";
  o << "\n    nullptr};\n";
  o << "const xmlbind::CollectionMeta* const kCollections[] = {";
  for (const CollectionItem& c : lib.collections)
    o << "\n    " << (m.ItemDescribed(c) ? "&" + em.ClassType(c.name) + "::kMeta" : "nullptr") << ",";
  o << "\n    nullptr};\n";
  for (const CollectionItem& c : lib.collections)
    if (m.ItemDescribed(c))
      o << "std::shared_ptr<xmlbind::CollectionObject> Create_" << c.name << "() { return std::make_shared<"
      << em.ClassType(c.name) << ">(); }\n";
  o << "std::shared_ptr<xmlbind::ClassFactoryBase> ThreadFactory() { return GetClassFactory(); }\n";
  o << "std::atomic<int32_t> g_liveObjects{0};\n\n";
  o << "}  // namespace\n\n";
  o << "const xmlbind::LibraryMeta kLibraryMeta = {" << CppString(lib.name) << ", " << CppString(lib.ns)
    << ", kPrefixes, " << lib.prefixes.size() << ", kClasses, " << lib.classes.size() << ", kCollections, "
    << lib.classes.size() + 1 << ", " << lib.collections.size() << ", kCodeLists, " << lib.codeLists.size()
    << ", &ThreadFactory, &g_liveObjects};\n\n";
  o << "const xmlbind::LibraryMeta& Library() { return kLibraryMeta; }\n\n";
  o << "std::shared_ptr<ClassFactory> GetClassFactory() {\n  thread_local std::shared_ptr<ClassFactory> factory;\n"
    << "  return xmlbind::ThreadClassFactory(factory, kLibraryMeta);\n}\n\n";
  o << "ClassFactory::ClassFactory() : ClassFactoryBase(kLibraryMeta) {}\n"
    << "std::shared_ptr<xmlbind::EnumConversionsBase> ClassFactory::MakeConverter() const {\n"
    << "  return std::make_shared<EnumConversions>();\n}\n"
    << "std::shared_ptr<EnumConversions> ClassFactory::EnumConverter() const {\n  Converter();\n"
    << "  return std::static_pointer_cast<EnumConversions>(converter_);\n}\n\n";
  o << "EnumConversions::EnumConversions() : EnumConversionsBase(kLibraryMeta) {}\n";
  for (const CodeList& list : lib.codeLists) {
    o << "std::string EnumConversions::" << list.name << "ToString(" << list.name << " enumValue) const {\n"
      << "  return std::string(ToString(kList_" << list.name << ", enumValue));\n}\n";
    o << list.name << " EnumConversions::" << list.name << "FromString(std::string_view enumValue) const {\n"
      << "  return static_cast<" << list.name << ">(FromString(kList_" << list.name << ", enumValue));\n}\n";
  }
  o << "\n";
  for (const CollectionItem& c : lib.collections) {
    if (!m.ItemDescribed(c)) continue;
    o << "const xmlbind::CollectionMeta " << c.name << "::kMeta = {&kLibraryMeta, " << c.id << ", " << CppString(c.name)
      << ", &" << em.ClassType(c.item) << "::kMeta, &Create_" << c.name << "};\n";
    o << c.name << "::" << c.name << "() : Collection(kMeta) {}\n";
  }
  o << "\n}  // namespace " << lib.name << "\n";
  return o.str();
}

// ------------------------------------------------------------------ component boundary

xmlbind::Guid IdOf(const Library& lib, const std::string& name) {
  auto it = lib.guids.find(name);
  return it != lib.guids.end() ? it->second : xmlbind::Guid::Derive(lib.name + "/" + name);
}

std::string GuidLiteral(const xmlbind::Guid& g) {
  std::ostringstream o;
  o << "xmlbind::Guid{{";
  for (size_t i = 0; i < g.bytes.size(); ++i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", g.bytes[i]);
    o << (i ? ", " : "") << buf;
  }
  return o.str() + "}}";
}

// Escapes a text field of the type library and version block text.
std::string Field(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string PropertyType(const Model& m, const Entry& e) {
  switch (e.kind) {
    case Kind::Text: return "String";
    case Kind::Integer: return "IntegerValue";
    case Kind::Decimal: return "DecimalValue";
    case Kind::Date:
    case Kind::DateTime:
    case Kind::Time: return "DateTimeValue";
    case Kind::CodeList: return e.type;
    case Kind::Child: return "_" + e.type;
    case Kind::Collection: {
      (void)m;
      return "_" + e.type;
    }
  }
  return "Variant";
}

std::string TypeLibraryText(const Model& m) {
  const Library& lib = m.lib;
  std::ostringstream o;
  auto id = [&](const std::string& name) { return IdOf(lib, name).ToString(); };
  const std::string itf = "hidden,dual,oleautomation,nonextensible";
  o << "xmlbind-typelib 1\n";
  o << "library\t" << lib.name << "\t" << id("library") << "\t" << lib.typeLibMajor << "." << lib.typeLibMinor << "\t"
    << lib.lcid << "\t" << lib.platform << "\t" << Field(lib.helpString) << "\t\n";
  o << "import\tstdole\t{00020430-0000-0000-C000-000000000046}\t2.0\tthe enumerator returned by NewEnum\n";
  o << "import\tMarrowbind9\t" << xmlbind::Guid::Derive("xmlbind/Marrowbind9").ToString()
    << "\t1.1\tXmlObjectBase, XmlGeneratedClass, XmlCollectionBase, SerializationContext, OutputFormatting, "
       "OutputEncoding, LineEnding\n";
  o << "import\tMSXML2\t{F5078F18-C551-11D3-89B9-0000F81FE221}\t4.0\tIXMLDOMElement\n";
  o << "import\tMarrowhelp9\t" << xmlbind::Guid::Derive("xmlbind/Marrowhelp9").ToString()
    << "\t1.0\tIntegerValue, DecimalValue\n";

  // Classes.
  o << "coclass\tEnumConversions\t" << id("EnumConversions") << "\t-\nimplements\t_EnumConversions\tdefault\n";
  o << "coclass\tClassFactory\t" << id("ClassFactory") << "\tcancreate,appobject,predeclid\n"
    << "implements\t_ClassFactory\tdefault\n";
  o << "coclass\tEnumerations\t" << id("Enumerations") << "\tcancreate,appobject,predeclid\n"
    << "implements\t_Enumerations\tdefault\n";
  for (const ClassItem& c : lib.classes) {
    if (!m.Described(c)) continue;
    o << "coclass\t" << c.name << "\t" << id(c.name) << "\tcancreate\n"
      << "implements\t_" << c.name << "\tdefault\nimplements\tXmlGeneratedClass\t-\nimplements\tXmlObjectBase\t-\n";
  }
  for (const CollectionItem& c : lib.collections) {
    if (!m.ItemDescribed(c)) continue;
    o << "coclass\t" << c.name << "\t" << id(c.name) << "\tcancreate\n"
      << "implements\t_" << c.name << "\tdefault\nimplements\tXmlCollectionBase\t-\nimplements\tXmlObjectBase\t-\n"
      << "implements\t__" << c.name << "\tdefault,source\n";
  }

  // Default interfaces.
  o << "interface\t_EnumConversions\t" << id("_EnumConversions") << "\tdual\t" << itf << "\n";
  int dispid = 1;
  for (const CodeList& list : lib.codeLists) {
    o << "member\t" << dispid++ << "\t" << list.name << "ToString\tmethod\tString\tenumValue:" << list.name << "\n";
    o << "member\t" << dispid++ << "\t" << list.name << "FromString\tmethod\t" << list.name << "\tenumValue:String\n";
  }
  const std::string classes = lib.name + "_Classes";
  o << "interface\t_ClassFactory\t" << id("_ClassFactory") << "\tdual\t" << itf << "\n"
    << "member\t1\tCreateClass\tmethod\tXmlObjectBase\teCls:" << classes << "\n"
    << "member\t2\tCreateNamedClass\tmethod\tXmlObjectBase\teCls:" << classes << "\tstrElementName:String\n"
    << "member\t3\tCreateClassCollection\tmethod\tXmlCollectionBase\teCls:" << classes
    << "\tstrElementName:String\tstrElementNamespaceUri:String\tiMinOccurs:Long\tiMaxOccurs:Long\n"
    << "member\t4\tCreateEnumCollection\tmethod\tXmlCollectionBase\teCls:" << classes
    << "\tstrElementNamespace:String\tstrElementName:String\tiMinOccurs:Long\tiMaxOccurs:Long\n"
    << "member\t5\tEnumConverter\tpropget\t_EnumConversions\n"
    << "member\t6\tFromXml\tmethod\tObject\txmlIn:String\toContext:SerializationContext=Nothing\n"
    << "member\t7\tFromXmlFile\tmethod\tObject\tFileName:String\toContext:SerializationContext=Nothing\n"
    << "member\t8\tFromXmlElement\tmethod\tObject\toXmlElmParent:IXMLDOMElement\toContext:SerializationContext=Nothing\n";
  o << "interface\t_Enumerations\t" << id("_Enumerations") << "\tdual\t" << itf << "\n";
  Emitter em{m, "::" + lib.name};
  for (const ClassItem& c : lib.classes) {
    if (!m.Described(c)) continue;
    o << "interface\t_" << c.name << "\t" << id("_" + c.name) << "\tdual\t" << itf << "\n";
    o << "member\t1\tElementName\tpropget\tString\n";
    int d = 2;
    for (const Entry* e : em.MemberOrder(m.EntriesOf(c))) {
      std::string type = PropertyType(m, *e);
      o << "member\t" << d << "\t" << e->member << "\tpropget\t" << type << "\n";
      if (e->kind == Kind::Text || e->kind == Kind::CodeList)
        o << "member\t" << d << "\t" << e->member << "\tpropput\tvoid\tvalue:" << type << "\n";
      else if (e->kind != Kind::Collection)
        o << "member\t" << d << "\t" << e->member << "\tpropputref\tvoid\tvalue:" << type << "\n";
      ++d;
      if (e->optional && IsSimple(e->kind)) {
        std::string f = FlagName(e->member);
        o << "member\t" << d << "\t" << f << "\tpropget\tBoolean\n";
        o << "member\t" << d << "\t" << f << "\tpropput\tvoid\tvalue:Boolean\n";
        ++d;
      }
    }
    const std::string ctx = "\tcontext:SerializationContext=Nothing";
    o << "member\t" << d++ << "\tToXmlFile\tmethod\tvoid\tFileName:String\tincludeDocHeader:Boolean=True"
      << "\tformatting:OutputFormatting=2\tencoding:OutputEncoding=0\tEOL:LineEnding=2" << ctx << "\n";
    o << "member\t" << d++ << "\tToXml\tmethod\tString\tincludeDocHeader:Boolean=True\tformatting:OutputFormatting=2"
      << "\tEOL:LineEnding=1" << ctx << "\n";
    o << "member\t" << d++ << "\tToXmlStream\tmethod\tVariant\tincludeDocHeader:Boolean=True"
      << "\tformatting:OutputFormatting=2\tencoding:OutputEncoding=0\tEOL:LineEnding=1" << ctx << "\n";
    o << "member\t" << d++ << "\tFromXml\tmethod\tvoid\txmlIn:String" << ctx << "\n";
    o << "member\t" << d++ << "\tFromXmlFile\tmethod\tvoid\tFileName:String" << ctx << "\n";
  }
  for (const CollectionItem& c : lib.collections) {
    if (!m.ItemDescribed(c)) continue;
    const std::string item = "_" + c.item;
    o << "interface\t_" << c.name << "\t" << id("_" + c.name) << "\tdual\t" << itf << "\n"
      << "member\t1\tAdd\tmethod\t" << item << "\tnewCls:" << item << "\tBefore:Variant?\tAfter:Variant?\n"
      << "member\t2\tAddNew\tmethod\t" << item << "\n"
      << "member\t0\tItem\tpropget\t" << item << "\tindex:Long\n"
      << "member\t3\tCount\tpropget\tLong\n"
      << "member\t4\tRemove\tmethod\tvoid\tindex:Long\n"
      << "member\t5\tClear\tmethod\tvoid\n"
      << "member\t-4\tNewEnum\tpropget\tIUnknown\n";
  }
  for (const CollectionItem& c : lib.collections) {
    if (!m.ItemDescribed(c)) continue;
    o << "interface\t__" << c.name << "\t" << id("__" + c.name) << "\tdispatch\thidden,nonextensible\n"
      << "member\t1\tOnCollectionChange\tmethod\tvoid\n";
  }

  // Enumerations.
  o << "enum\t" << classes << "\t" << id(classes) << "\n";
  o << "value\tClsName_NONE\t0\n";
  for (const ClassItem& c : lib.classes) o << "value\tClsName_" << c.name << "\t" << c.id << "\n";
  for (const CollectionItem& c : lib.collections) o << "value\tClsName_" << c.name << "\t" << c.id << "\n";
  for (const CodeList& list : lib.codeLists) {
    o << "enum\t" << list.name << "\t" << id(list.name) << "\n";
    for (size_t i = 0; i < list.members.size(); ++i) o << "value\t" << list.members[i] << "\t" << i << "\n";
  }
  return o.str();
}

std::string ComponentSource(const Model& m) {
  const Library& lib = m.lib;
  Emitter em{m, "::" + lib.name};
  std::ostringstream o;
  o << Banner() << "#include \"" << lib.name << "_internal.hpp\"\n\n#include \"xmlbind/Component.hpp\"\n\n";
  o << "// The type library and the version block travel in sections of the library file.\n";
  o << "extern \"C\" __attribute__((used, section(\".xmlbind_typelib\"))) const char " << lib.name
    << "TypeLibrary[] =\n";
  {
    std::istringstream lines(TypeLibraryText(m));
    std::string line;
    while (std::getline(lines, line)) o << "    " << CppString(line + "\n") << "\n";
  }
  o << "    ;\n";
  o << "extern \"C\" __attribute__((used, section(\".xmlbind_version\"))) const char " << lib.name
    << "VersionBlock[] =\n";
  for (auto& [key, value] : lib.versionInfo) o << "    " << CppString(key + "\t" + Field(value) + "\n") << "\n";
  o << "    \"\";\n\n";

  o << "namespace " << lib.name << " {\nnamespace {\n\n";
  std::vector<std::pair<std::string, std::string>> creatable;  // name, create expression
  creatable.emplace_back("ClassFactory", "std::make_shared<" + em.ClassType("ClassFactory") + ">()");
  creatable.emplace_back("Enumerations", "std::make_shared<xmlbind::EnumerationsObject>(kLibraryMeta)");
  for (const ClassItem& c : lib.classes)
    if (m.Described(c)) creatable.emplace_back(c.name, "std::make_shared<" + em.ClassType(c.name) + ">()");
  for (const CollectionItem& c : lib.collections)
    if (m.ItemDescribed(c)) creatable.emplace_back(c.name, "std::make_shared<" + em.ClassType(c.name) + ">()");
  for (auto& [name, expr] : creatable)
    o << "std::shared_ptr<xmlbind::Dispatchable> New_" << name << "() { return " << expr << "; }\n";
  o << "\nconst xmlbind::CreatableClass kCreatable[] = {\n";
  for (auto& [name, expr] : creatable)
    o << "    {" << CppString(name) << ", " << GuidLiteral(IdOf(lib, name)) << ", &New_" << name << "},\n";
  o << "};\n";
  o << "std::atomic<int32_t> g_locks{0};\n";
  o << "const xmlbind::ServerMeta kServer = {&kLibraryMeta, " << GuidLiteral(IdOf(lib, "library")) << ", "
    << lib.typeLibMajor << ", " << lib.typeLibMinor << ", " << lib.lcid << ", " << CppString(lib.helpString)
    << ", kCreatable, " << creatable.size() << ", &g_locks};\n";
  o << "const xmlbind::ClassObject kClassObjects[] = {\n";
  for (size_t i = 0; i < creatable.size(); ++i) o << "    {&kCreatable[" << i << "], &kServer},\n";
  o << "};\n\n}  // namespace\n}  // namespace " << lib.name << "\n\n";
  o << "extern \"C\" int32_t DllGetClassObject(const xmlbind::Guid* clsid, const xmlbind::Guid* iid, void** object) {\n"
    << "  return xmlbind::ServerGetClassObject(" << lib.name << "::kServer, " << lib.name
    << "::kClassObjects, clsid, iid, object);\n}\n";
  o << "extern \"C\" int32_t DllCanUnloadNow() { return xmlbind::ServerCanUnloadNow(" << lib.name << "::kServer); }\n";
  o << "extern \"C\" int32_t DllRegisterServer() {\n  return xmlbind::ServerRegister(" << lib.name << "::kServer, &"
    << lib.name << "::kServer);\n}\n";
  o << "extern \"C\" int32_t DllUnregisterServer() { return xmlbind::ServerUnregister(" << lib.name
    << "::kServer); }\n";
  return o.str();
}

std::string ClassesSource(const Model& m, const std::string& file) {
  Emitter em{m, "::" + m.lib.name};
  std::ostringstream o;
  o << Banner() << "#include \"" << m.lib.name << "_internal.hpp\"\n\n#include <utility>\n\nnamespace " << m.lib.name
    << " {\n\n";
  for (const ClassItem& c : m.lib.classes) {
    const ClassDesc* d = c.twinOf.empty() ? c.desc : nullptr;
    if (!c.twinOf.empty()) {
      auto it = m.descByName.find(c.twinOf);
      if (it != m.descByName.end() && it->second->file == file) o << em.Definition(c);
      continue;
    }
    if (d != nullptr && d->file == file) o << em.Definition(c);
  }
  o << "}  // namespace " << m.lib.name << "\n";
  return o.str();
}

// The generated source of a description file: <Library>_<folder>_<stem>.cpp,
// so that files of the same name in a library's folder and in the shared
// folder stay apart.
std::string SourceName(const std::string& library, const std::string& file) {
  fs::path p(file);
  return library + "_" + p.parent_path().filename().string() + "_" + p.stem().string() + ".cpp";
}

}  // namespace

int main(int argc, char** argv) {
  std::string libraryFile, outDir;
  std::vector<std::string> classFiles;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--library" && i + 1 < argc) libraryFile = argv[++i];
    else if (a == "--out" && i + 1 < argc) outDir = argv[++i];
    else classFiles.push_back(a);
  }
  if (libraryFile.empty() || outDir.empty()) {
    std::cerr << "usage: bindgen --library <library.desc> --out <dir> <classes.desc>...\n";
    return 2;
  }
  Model m;
  {
    std::set<std::string> names;
    for (const std::string& f : classFiles)
      if (!names.insert(SourceName("", f)).second) Fail(f, "another description file has the same folder and file name");
  }
  ParseLibrary(libraryFile, m.lib);
  for (const std::string& f : classFiles) ParseClasses(f, m.descs);
  if (g_errors.empty()) {
    CheckLibrary(m);
    for (const ClassDesc& d : m.descs) CheckClass(m, d);
    CheckReferences(m);
    CheckMarks(m);
  }
  if (!g_errors.empty()) {
    for (const std::string& e : g_errors) std::cerr << e << "\n";
    std::cerr << "bindgen: " << g_errors.size() << " error(s); nothing was written\n";
    return 1;
  }
  fs::path out(outDir);
  WriteIfChanged(out / m.lib.name / (m.lib.name + ".hpp"), PublicHeader(m));
  WriteIfChanged(out / (m.lib.name + "_internal.hpp"), InternalHeader(m));
  WriteIfChanged(out / (m.lib.name + "_frame.cpp"), FrameSource(m));
  WriteIfChanged(out / (m.lib.name + "_component.cpp"), ComponentSource(m));
  for (const std::string& f : classFiles) WriteIfChanged(out / SourceName(m.lib.name, f), ClassesSource(m, f));
  return 0;
}
