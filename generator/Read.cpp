// Reads the library file and the class description files into the model.
#include "Model.hpp"

namespace bindgen {

void ParseLibrary(const std::string& path, Library& lib) {
  lib.file = path;
  enum { None, Classes, Collections, Codes } section = None;
  CodeList* list = nullptr;
  for (auto& [number, text] : ReadLines(path)) {
    std::string where = At(path, number);
    std::vector<Token> t = Tokenise(text, where);
    if (t.empty()) continue;
    const std::string& key = t[0].text;
    // Each setting is matched together with its exact token count. A line with the right keyword
    // but the wrong count drops through to the later branches, so it is read by the current
    // section or rejected.
    if (key == "library" && t.size() == 2) {
      lib.name = t[1].text;
    } else if (key == "namespace" && t.size() == 2) {
      // The word none clears the namespace. Any other value may name a prefix, which is resolved
      // after the whole file has been read.
      lib.ns = t[1].text == "none" ? "" : t[1].text;
    } else if (key == "prefix" && t.size() == 3) {
      lib.prefixes.emplace_back(t[1].text, t[2].text);
    } else if ((key == "cut" || key == "typelib") && t.size() % 2 == 0) {
      // A cut or typelib line is its keyword followed by setting/value pairs, so its token count
      // is odd: "cut class 30 member 20" has five tokens. An even count is rejected here, before
      // the pair loops below run.
      Fail(where, "a " + key + " line holds pairs of a setting and its value");
    } else if (key == "cut") {
      for (size_t i = 1; i + 1 < t.size(); i += 2) {
        auto v = ToInt(t[i + 1].text);
        if (!v) Fail(where, "cut limits are numbers");
        // A non-numeric limit is reported and then stored as 0, which Cut takes as no cut, so
        // checking can go on.
        int n = v.value_or(0);
        if (t[i].text == "class") lib.cutClass = n;
        else if (t[i].text == "collection") lib.cutCollection = n;
        else if (t[i].text == "codelist") lib.cutCodeList = n;
        else if (t[i].text == "member") lib.cutMember = n;
        else Fail(where, "unknown cut limit " + t[i].text);
      }
    } else if (key == "entry-namespace" && t.size() == 2) {
      // Any word other than these two is reported; the flag is set only by the exact word class.
      if (t[1].text != "empty" && t[1].text != "class") Fail(where, "entry-namespace is 'empty' or 'class'");
      lib.entryNamespaceClass = t[1].text == "class";
    } else if (key == "typelib") {
      for (size_t i = 1; i + 1 < t.size(); i += 2) {
        const std::string& k = t[i].text;
        const std::string& v = t[i + 1].text;
        if (k == "version") {
          // Splits at the first dot: "2.5" gives major 2 and minor 5. "2" has no dot, so minor is
          // empty and the line fails; substr(0, npos) then takes the whole text as major.
          size_t dot = v.find('.');
          auto major = ToInt(v.substr(0, dot)), minor = dot == std::string::npos ? std::nullopt : ToInt(v.substr(dot + 1));
          if (!major || !minor) Fail(where, "a type library version is major.minor");
          // After a failure the defaults 1 and 0 are stored, so later steps still have a version.
          lib.typeLibMajor = major.value_or(1);
          lib.typeLibMinor = minor.value_or(0);
        } else if (k == "lcid") {
          // A non-numeric lcid becomes 0.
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
      // A guid line names a type and its identifier. A value that Guid::Parse rejects is reported.
      // A type given twice keeps its first identifier and is reported. guidLines records only the
      // line of an accepted identifier.
      auto g = xmlbind::Guid::Parse(t[2].text);
      if (!g) Fail(where, t[2].text + " is no identifier");
      else if (!lib.guids.emplace(t[1].text, *g).second) Fail(where, "the identifier of " + t[1].text + " is given twice");
      else lib.guidLines[t[1].text] = number;
    } else if (key == "classes" && t.size() == 1) {
      // A section keyword stands alone on its line and only changes how the unmatched lines after
      // it are read.
      section = Classes;
    } else if (key == "collections" && t.size() == 1) {
      section = Collections;
    } else if (key == "codelist" && (t.size() == 2 || t.size() == 3)) {
      // A codelist line opens a new list with its name and an optional separate schema name, empty
      // when absent. Its codes come on the following lines, until another section keyword.
      section = Codes;
      lib.codeLists.push_back({t[1].text, t.size() == 3 ? t[2].text : "", {}, {}, number});
      // Re-taken after each push_back, since growing codeLists may move the lists already held.
      list = &lib.codeLists.back();
    } else if (section == Classes) {
      // A class row is: numeric id, class name, default element name, then options in any order.
      ClassItem c;
      c.line = number;
      auto id = ToInt(key);
      // A row with a non-numeric id or fewer than three tokens is reported and skipped whole.
      if (!id || t.size() < 3) {
        Fail(where,
             "a class line is: id class-name default-element-name [annotation | twin-of Root] [namespace uri] "
             "[object-base-first]");
        continue;
      }
      c.id = *id;
      c.name = t[1].text;
      c.elementName = t[2].text;
      // twin-of and namespace take the next token as their value. As the last token of the row
      // they have no value and fall to the unknown-option error.
      for (size_t i = 3; i < t.size(); ++i) {
        if (t[i].text == "annotation") c.annotation = true;
        else if (t[i].text == "twin-of" && i + 1 < t.size()) c.twinOf = t[++i].text;
        else if (t[i].text == "namespace" && i + 1 < t.size()) c.ns = t[++i].text;
        else if (t[i].text == "object-base-first") c.objectBaseFirst = true;
        else Fail(where, "unknown class option " + t[i].text);
      }
      // Rows are kept in file order; ids are not checked for duplicates here.
      lib.classes.push_back(c);
    } else if (section == Collections) {
      auto id = ToInt(key);
      // A collection row has exactly three or four tokens, and the fourth may only be
      // object-base-first.
      if (!id || t.size() < 3 || t.size() > 4 || (t.size() == 4 && t[3].text != "object-base-first")) {
        Fail(where, "a collection line is: id collection-name item-class [object-base-first]");
        continue;
      }
      // The last field is true exactly when the fourth token is present, since its text was
      // checked above.
      lib.collections.push_back({*id, t[1].text, t[2].text, number, t.size() == 4});
    } else if (section == Codes && list != nullptr) {
      // Every token on a code line, quoted or not, becomes one code, so several codes may share a
      // line.
      for (auto& tok : t) list->codes.push_back(tok.text);
    } else {
      Fail(where, "unexpected line: " + text);
    }
  }
  // Checked after the loop, so the library line may stand anywhere in the file.
  if (lib.name.empty() || !IsIdentifier(lib.name)) Fail(path, "the library needs a name (library <Name>)");
  // The target namespace may be named by one of the library's prefixes.
  for (auto& [prefix, uri] : lib.prefixes)
    if (lib.ns == prefix) lib.ns = uri;
}

namespace {

// Maps an entry line's kind word to its Kind. The match is case-sensitive, and an unknown word
// gives nullopt so the caller can report it.
std::optional<Kind> KindOf(const std::string& word) {
  static const std::map<std::string, Kind> kinds = {
      {"text", Kind::Text},         {"integer", Kind::Integer}, {"decimal", Kind::Decimal},
      {"date", Kind::Date},         {"datetime", Kind::DateTime}, {"time", Kind::Time},
      {"codelist", Kind::CodeList}, {"child", Kind::Child},     {"collection", Kind::Collection}};
  auto it = kinds.find(word);
  if (it == kinds.end()) return std::nullopt;
  return it->second;
}

// Reads an optional "(n)" token after a type: "(12)" gives 12. Quoted tokens and anything shorter
// than three characters, such as "()", are not ids.
std::optional<int> ParenId(const Token& t) {
  if (t.quoted || t.text.size() < 3 || t.text.front() != '(' || t.text.back() != ')') return std::nullopt;
  return ToInt(t.text.substr(1, t.text.size() - 2));
}

}  // namespace

// Reads a description file into ClassDesc blocks. A "class Name" line opens a block, and each
// later line is one entry: number, element, property, kind, the type and an optional (id) for code
// lists, children and collections, the use, then facet pairs. A bad line is reported and skipped,
// and the rest of the file is still read.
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
      // out is only appended to, so one vector can gather the blocks of several files. current
      // follows the newest block.
      out.push_back({t[1].text, path, number, {}});
      current = &out.back();
      continue;
    }
    // Entry lines before the first class line have no block to join.
    if (current == nullptr) {
      Fail(where, "an entry line outside a class block");
      continue;
    }
    Entry e;
    e.file = path;
    e.line = number;
    size_t i = 0;
    // next hands out tokens in order and returns null once they run out, so each required field
    // can be checked for absence.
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
    // A leading @ marks an attribute: "@code" gives element "code" with attribute set.
    if (!e.element.empty() && e.element[0] == '@') {
      e.attribute = true;
      e.element = e.element.substr(1);
    }
    // The property may be "member/entryName": "Id/ID" gives member Id and entry name ID. Without a
    // slash, substr(0, npos) keeps the whole token and both names are the same.
    size_t slash = prop->text.find('/');
    e.member = prop->text.substr(0, slash);
    e.entryName = slash == std::string::npos ? e.member : prop->text.substr(slash + 1);
    auto kind = KindOf(kindTok->text);
    if (!kind) {
      Fail(where, "unknown kind " + kindTok->text);
      continue;
    }
    e.kind = *kind;
    // Only these three kinds name a type; the other kinds go straight on to the use.
    if (e.kind == Kind::CodeList || e.kind == Kind::Child || e.kind == Kind::Collection) {
      auto type = next();
      if (!type) {
        Fail(where, "the kind needs its type");
        continue;
      }
      e.type = type->text;
      // The id is optional. A token that is not a parenthesised number is left to be read as the
      // use.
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
    // A collection's use is its occurrence range in place of required or optional: "0..-1" gives
    // minOccurs 0 and maxOccurs -1.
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
      // An optional entry may be followed by an unquoted token starting with IsValid, which is
      // kept as its flag; otherwise the flag stays empty.
      if (i < t.size() && !t[i].quoted && t[i].text.rfind("IsValid", 0) == 0) e.flag = t[i++].text;
    } else {
      Fail(where, "the use is 'required' or 'optional'");
      continue;
    }
    // The remaining tokens are facet name/value pairs. A name with no value ends the facets with
    // an error, but the entry is still stored below.
    while (i < t.size()) {
      const Token& key = t[i++];
      if (i >= t.size()) {
        Fail(where, "the facet " + key.text + " has no value");
        break;
      }
      const Token& value = t[i++];
      // A numeric facet whose value is not a number is reported and stored as -1.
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
    // Entries are kept in file order; their numbers are not checked here.
    current->entries.push_back(std::move(e));
  }
}

}  // namespace bindgen
