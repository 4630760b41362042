// Checks a library file and its class descriptions against themselves and
// against the naming and ordering rules; every finding names its file and line.
#include "Model.hpp"

namespace bindgen {

namespace {

// Checks the library file's element classes, collections and code lists, then the fixed
// identifiers and prefixes. It fills m.classByName, m.collectionByName and m.codeListByName, which
// CheckClass looks up later, so it must run first. Fail only records a finding, so checking goes
// on after an error.
void CheckLibrary(Model& m) {
  Library& lib = m.lib;
  // Element classes: ids 1..n in the order of their default element names.
  for (size_t i = 0; i < lib.classes.size(); ++i) {
    const ClassItem& c = lib.classes[i];
    std::string where = At(lib.file, c.line);
    // Ids must equal the position plus one, so the third listed class must carry id 3.
    if (c.id != static_cast<int>(i) + 1) Fail(where, "class ids run from 1 without gaps; expected " + std::to_string(i + 1));
    if (!IsIdentifier(c.name)) Fail(where, c.name + " is not a valid class name");
    // An annotation class keeps its capitalised element name uncut, and a twin is its root's name
    // plus "A". Any other class is capitalised and then cut to lib.cutClass: with a limit of 6,
    // "ordername" becomes "Ordername", which keeps 3 characters from each end, giving "Ordame".
    std::string expected = c.annotation ? Capitalise(c.elementName)
                           : !c.twinOf.empty() ? c.twinOf + "A"
                                               : Cut(Capitalise(c.elementName), lib.cutClass);
    if (c.name != expected) Fail(where, "the class of " + c.elementName + " is named " + expected + ", not " + c.name);
    if (i > 0) {
      const ClassItem& p = lib.classes[i - 1];
      // Only a twin that directly follows its root is spared the ordering test. For every other
      // pair, the element names must rise strictly when compared without letter case, so two
      // neighbours whose names differ only in case fail.
      bool twinAfterRoot = !c.twinOf.empty() && c.twinOf == p.name;
      if (!twinAfterRoot && !(Lower(p.elementName) < Lower(c.elementName)))
        Fail(where, "class ids follow the order of the default element names: " + c.elementName + " comes before " +
                        p.elementName);
    }
    if (!c.twinOf.empty() && (i == 0 || lib.classes[i - 1].name != c.twinOf))
      Fail(where, "a twin class stands right after its root " + c.twinOf);
    // A duplicate is reported, yet the next line still overwrites the map entry with the later
    // item. The stored pointers point into lib.classes and stay valid only while that vector is
    // not resized.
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
    // An unknown item class skips the rest of this collection's checks, and the collection is then
    // left out of collectionByName.
    if (item == m.classByName.end()) {
      Fail(where, "the item class " + c.item + " is not listed");
      continue;
    }
    // The name is built from the item's element name, not from its class name, and is not
    // capitalised. It is cut to lib.cutCollection and then gets "Col": the element "line" with no
    // limit gives "lineCol".
    std::string expected = Cut(item->second->elementName, lib.cutCollection) + "Col";
    if (c.name != expected) Fail(where, "the collection of " + c.item + " is named " + expected + ", not " + c.name);
    if (i > 0) {
      // The order is checked against the previous collection's item. If that item was unknown, the
      // check is skipped for this pair.
      auto prev = m.classByName.find(lib.collections[i - 1].item);
      if (prev != m.classByName.end() && !(Lower(prev->second->elementName) < Lower(item->second->elementName)))
        Fail(where, "collection ids follow the order of their items' default element names");
    }
    m.collectionByName[c.name] = &c;
  }
  // The loop is not const, because each list gets its generated member names appended below.
  for (CodeList& list : lib.codeLists) {
    std::string where = At(lib.file, list.line);
    if (list.codes.empty()) Fail(where, "the code list " + list.name + " has no codes");
    if (m.codeListByName.count(list.name)) Fail(where, "the code list " + list.name + " is listed twice");
    // This relies on the class and collection maps filled above.
    if (m.classByName.count(list.name) || m.collectionByName.count(list.name))
      Fail(where, "the code list " + list.name + " bears the name of a class");
    if (!IsIdentifier(list.name)) Fail(where, list.name + " is not a valid enumeration name");
    // A list with a schema name must be named by that name after cutting. A list without one must
    // already be within the limit, so with cutCodeList 8 a 10-character name fails.
    if (!list.schemaName.empty()) {
      std::string expected = Cut(list.schemaName, lib.cutCodeList);
      if (list.name != expected) Fail(where, "the enumeration of " + list.schemaName + " is named " + expected);
    } else if (lib.cutCodeList > 0 && static_cast<int>(list.name.size()) > lib.cutCodeList) {
      Fail(where, "an enumeration name longer than " + std::to_string(lib.cutCodeList) +
                      " characters keeps its first and last halves");
    }
    // seen catches a code listed twice. members catches two different codes that map to the same
    // member: "1.5" and "1FullStop5" both become "_1FullStop5" after the list name, and cutting
    // can also make two members clash.
    std::set<std::string> seen, members;
    for (const std::string& code : list.codes) {
      if (!seen.insert(code).second) Fail(where, "the code " + code + " stands twice in " + list.name);
      list.members.push_back(list.name + "_" + CodeMember(code, lib.cutMember, where));
      if (!members.insert(list.members.back()).second)
        Fail(where, "two codes of " + list.name + " make the member " + list.members.back());
    }
    m.codeListByName[list.name] = &list;
  }
  // A fixed identifier names a type of the library.
  std::set<std::string> types = {"library", "ClassFactory", "_ClassFactory", "EnumConversions", "_EnumConversions",
                                 "Enumerations", "_Enumerations", lib.name + "_Classes"};
  for (const ClassItem& c : lib.classes) types.insert({c.name, "_" + c.name});
  for (const CollectionItem& c : lib.collections) types.insert({c.name, "_" + c.name, "__" + c.name});
  for (const CodeList& list : lib.codeLists) types.insert(list.name);
  for (auto& [name, line] : lib.guidLines)
    if (!types.count(name)) Fail(At(lib.file, line), name + " is no type of the library");
  // Prefixes follow the identifier rule: a letter or underscore first, then letters, digits or
  // underscores. This finding names only the file, without a line.
  for (auto& [prefix, uri] : lib.prefixes)
    if (!IsIdentifier(prefix)) Fail(lib.file, "the prefix " + prefix + " is no XML name");
}

// CheckClass fills this list and CheckReferences reads it after all descriptions have been seen,
// so an entry may refer to a class described later in the input.
std::vector<std::pair<std::string, std::string>> pendingReferences;  // (where, class name)

// An unlisted class ends the check of this description at once. A listed one is recorded in
// descByName and linked to its ClassItem.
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
  // The item lives in m.lib, which is not const here, so writing through the cast pointer is
  // allowed. A second description of the same class replaces the first link.
  const_cast<ClassItem*>(it->second)->desc = &d;

  // The set holds lowercased member and flag names together. Members that differ only in case
  // clash, and so does a member "IsValidX" with the flag of an optional simple "X".
  std::set<std::string> names;
  bool attributes = false;
  for (size_t i = 0; i < d.entries.size(); ++i) {
    const Entry& e = d.entries[i];
    std::string w = At(e.file, e.line);
    if (e.number != static_cast<int>(i) + 1) Fail(w, "entries are numbered from 1 in order; expected " + std::to_string(i + 1));
    // Once an attribute has been seen, any later element entry fails, so all elements must come
    // before all attributes.
    if (e.attribute) attributes = true;
    else if (attributes) Fail(w, "element entries come before the attributes");
    // Some element names get a suffix: "name" becomes "Name_", and an element named like its
    // class, such as "order" in class "Order", becomes "OrderA".
    std::string expected = PropertyName(e.element, d.name);
    if (e.entryName != expected) Fail(w, "the property of " + e.element + " is named " + expected + ", not " + e.entryName);
    if (!EqualsIgnoreCase(e.member, e.entryName)) Fail(w, "the member " + e.member + " and the entry's name " + e.entryName + " may differ in letter case only");
    if (!IsIdentifier(e.member) || CppKeywords().count(e.member) || ReservedMembers().count(e.member))
      Fail(w, "the member name " + e.member + " cannot be used");
    if (!names.insert(Lower(e.member)).second) Fail(w, "two members are named " + e.member);
    if (e.optional && IsSimple(e.kind)) {
      // FlagName drops one trailing underscore, so the member "Name_" gets the flag "IsValidName".
      std::string flag = FlagName(e.member);
      if (!e.flag.empty() && e.flag != flag) Fail(w, "the validity flag of " + e.member + " is " + flag + ", not " + e.flag);
      if (!names.insert(Lower(flag)).second) Fail(w, "two members are named " + flag);
    } else if (!e.flag.empty()) {
      Fail(w, "only optional simple and code-list items have a validity flag");
    }
    if (e.attribute && e.kind != Kind::Text && e.kind != Kind::CodeList) Fail(w, "an attribute is text or a code list");
    if (e.defaultText && (!e.attribute || e.kind != Kind::Text || !e.optional)) Fail(w, "only an optional text attribute has a default");
    if (e.whitespace != 1 && e.whitespace != 2) Fail(w, "the whitespace rule is 1 or 2");
    if (e.mark && e.kind != Kind::Child) Fail(w, "only a required child has a content mark");
    if (e.whitespace == 2 && e.kind != Kind::Text) Fail(w, "whitespace rule 2 belongs to text entries");
    // A negative length value means the facet is unset, so a minLength of 0 still counts as a
    // facet.
    bool facet = e.pattern || e.minLength >= 0 || e.maxLength >= 0 || e.length >= 0 || e.minInclusive || e.maxInclusive;
    // IsSimple counts code lists as simple, so they are excluded from facets here explicitly.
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
        // A declared id is optional. When one is given, it must match the listed class's id.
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
        // A maxOccurs of -1 means no upper bound: min 0 with max -1 passes, while min 2 with max 1
        // fails.
        if (e.minOccurs < 0 || (e.maxOccurs != -1 && e.maxOccurs < e.minOccurs)) Fail(w, "the occurrences are out of order");
        // The collection's item class is recorded, not the collection itself, so that the item
        // must be described.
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
  // Names missing from classByName were already reported by CheckClass, so only the listed but
  // undescribed classes are reported here.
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
      // Only required children that carry a mark are compared.
      if (e.kind != Kind::Child || e.optional || !e.mark) continue;
      auto c = m.classByName.find(e.type);
      // Unknown or undescribed classes are skipped here, since the earlier checks report them.
      if (c == m.classByName.end() || !m.Described(*c->second)) continue;
      // ContentMark returns -1 when the child class has any required element entry that is not a
      // collection, and 0 otherwise. A child with one required text element therefore needs mark
      // -1, and a declared 0 fails.
      int mark = ContentMark(m.EntriesOf(*c->second));
      if (mark != *e.mark)
        Fail(At(e.file, e.line), "the content mark of " + e.element + " is " + std::to_string(mark) + ", since " + e.type +
                                     (mark ? " has mandatory content" : " has only optional content"));
    }
  }
}

}  // namespace

// The order matters: the library maps must exist before the descriptions are checked, and
// references and marks need every description seen. Findings pile up through Fail, and the caller
// reads them with Errors().
void Check(Model& m) {
  CheckLibrary(m);
  for (const ClassDesc& d : m.descs) CheckClass(m, d);
  CheckReferences(m);
  CheckMarks(m);
}

}  // namespace bindgen
