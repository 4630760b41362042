// Writes a checked model as the library's C++ sources: the public header with
// the classes, enumerations, converter and factory, the internal header, the
// frame (code-list tables, library description, factory) and one source of
// class definitions per description file.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Model.hpp"

namespace fs = std::filesystem;

namespace bindgen {

namespace {

// Leaves the file alone when its bytes already equal the new content, so an unchanged output keeps
// its timestamp.
void WriteIfChanged(const fs::path& path, const std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::stringstream old;
    old << in.rdbuf();
    if (old.str() == content) return;
  }
  // Creates any missing folders, such as the library-named folder of the public header.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  // A failed open or write ends the whole program with exit status 1.
  if (!out) {
    std::cerr << "bindgen: cannot write " << path << "\n";
    std::exit(1);
  }
}

// Builds the C++ text of one class: its declaration for the public header and its definitions for
// a classes source. ns is the library namespace with a leading ::, put before every type name so
// that generated code names types fully qualified.
struct Emitter {
  const Model& m;
  std::string ns;  // "::Orvantel"

  std::string ClassType(const std::string& name) const { return ns + "::" + name; }

  // The C++ type of an entry's property. Numbers and times are shared value objects, a code list
  // is its enum type, a child or collection is a shared pointer to its class, and text falls to
  // the default std::string.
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

  // Declares a getter and setter for each public member, in MemberOrder with attributes before
  // elements; a collection gets only a getter. Each optional simple member also gets a flag getter
  // and setter.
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
      // The flag's name comes from FlagName of the member, not from Entry::flag.
      if (e->optional && IsSimple(e->kind)) {
        std::string f = FlagName(p);
        o << "  bool " << f << "() const;\n  void " << f << "(bool value);\n";
      }
    }
    // One Slot per entry. A class without entries still gets one slot, because a C++ array cannot
    // have zero size.
    o << "\n private:\n  xmlbind::Slot slots_[" << std::max<size_t>(entries.size(), 1) << "];\n};\n\n";
    return o.str();
  }

  // Emits a class's definitions: the entry table in file order, the member table in MemberOrder, a
  // creation function, kMeta, the constructor, ClassInfo and the accessors. The tables sit in an
  // anonymous namespace, so each is local to the source that holds the class.
  std::string Definition(const ClassItem& c) const {
    const auto& entries = m.EntriesOf(c);
    std::ostringstream o;
    const std::string& n = c.name;
    std::string classNs = m.ClassNamespace(c);
    // Elements carry the class's namespace only when the library sets entry-namespace class.
    // Attributes are always written with an empty namespace.
    std::string entryNs = m.lib.entryNamespaceClass ? classNs : "";
    // Entry rows.
    o << "namespace {\n";
    if (!entries.empty()) {
      o << "const xmlbind::EntrySpec kEntries_" << n << "[] = {\n";
      for (const Entry& e : entries) {
        std::string kind;
        // Attributes are either enum or simple. Elements are chosen by kind, in their optional
        // form when marked so; collections have no optional form.
        if (e.attribute) kind = e.kind == Kind::CodeList ? "EnumAttribute" : "SimpleAttribute";
        else if (e.kind == Kind::CodeList) kind = e.optional ? "OptionalEnumElement" : "EnumElement";
        else if (e.kind == Kind::Child) kind = e.optional ? "OptionalChildElement" : "ChildElement";
        else if (e.kind == Kind::Collection) kind = "CollectionElement";
        else kind = e.optional ? "OptionalSimpleElement" : "SimpleElement";
        bool flagged = e.optional && IsSimple(e.kind);
        // classId stays 0 for simple kinds and for a type name found among neither classes nor
        // collections.
        int classId = 0, mark = 0;
        if (e.kind == Kind::Child) {
          auto it = m.classByName.find(e.type);
          if (it != m.classByName.end()) {
            classId = it->second->id;
            // A required child's mark comes from the child's own entries when it is described: -1
            // if they hold a mandatory element, else 0. An undescribed child uses the entry's
            // mark, or -1 when none is given. Optional children keep 0.
            if (!e.optional) mark = m.Described(*it->second) ? ContentMark(m.EntriesOf(*it->second)) : e.mark.value_or(-1);
          }
        } else if (e.kind == Kind::Collection) {
          auto it = m.collectionByName.find(e.type);
          if (it != m.collectionByName.end()) classId = it->second->id;
        }
        std::optional<std::string> to, from;
        // A code-list entry names its converters after its type: type Colour gives ColourToString
        // and ColourFromString. Other kinds write null.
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
        // Indexed by the Kind value, so the rows follow the order of the Kind enum. Date, DateTime
        // and Time all map to DateTime, and a new Kind needs its own row here.
        static const char* kinds[] = {"Text", "Integer", "Decimal", "DateTime", "DateTime", "DateTime", "Enum", "Child", "Collection"};
        o << "    {" << CppString(e->member) << ", xmlbind::MemberKind::" << kinds[static_cast<int>(e->kind)] << ", "
          << e->number << "},\n";
        // A flagged member adds a Flag row, with the same entry number, right after its own row.
        if (e->optional && IsSimple(e->kind))
          o << "    {" << CppString(FlagName(e->member)) << ", xmlbind::MemberKind::Flag, " << e->number << "},\n";
      }
      o << "};\n";
    }
    // Each class gets its own creation function, which kMeta below points to.
    o << "std::shared_ptr<xmlbind::XmlObjectBase> Create_" << n << "() { return std::make_shared<" << ClassType(n)
      << ">(); }\n";
    o << "}  // namespace\n\n";
    // The member count is the number of entries plus one for each flag: three entries, one of them
    // optional text, give 4, the number of kMembers rows. A class without entries gets null tables
    // and counts of 0.
    o << "const xmlbind::ClassMeta " << n << "::kMeta = {&kLibraryMeta, " << c.id << ", " << CppString(n) << ", "
      << CppString(c.elementName) << ", " << CppString(classNs) << ", "
      << (entries.empty() ? "nullptr" : "kEntries_" + n) << ", " << entries.size() << ", "
      << (entries.empty() ? "nullptr" : "kMembers_" + n) << ", "
      << (entries.empty() ? 0 : entries.size() + std::count_if(entries.begin(), entries.end(), [](const Entry& e) {
                                  return e.optional && IsSimple(e.kind);
                                }))
      << ", &Create_" << n << "};\n\n";
    // The constructor hands kMeta and the slot array to ElementObject, then calls Init.
    o << n << "::" << n << "() : ElementObject(kMeta, slots_) { Init(); }\n";
    // The description is held per thread in a thread_local slot and taken from kMeta.
    o << "xmlbind::ClassDescription& " << n << "::ClassInfo() const {\n  thread_local xmlbind::DescriptionSlot slot;\n"
      << "  return slot.Get(kMeta);\n}\n";
    for (const Entry* e : MemberOrder(entries)) {
      const std::string& p = e->member;
      // Accessors address their slot by the entry's own number, not by its position among the
      // entries.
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
        // The enum is read back as an integer from EnumAt and cast to the list's enum type.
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

// Writes the public header: the class-id enum, one enum per code list, forward declarations, the
// converter and factory classes, then the declarations of described classes and of collections
// whose item class is described. An undescribed class keeps its id but gets no class.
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
  // Class and collection ids share one enum, with ClsName_NONE taking 0.
  for (const ClassItem& c : lib.classes) o << "  ClsName_" << c.name << " = " << c.id << ",\n";
  for (const CollectionItem& c : lib.collections) o << "  ClsName_" << c.name << " = " << c.id << ",\n";
  o << "};\n\n";
  // Code lists.
  for (const CodeList& list : lib.codeLists) {
    o << "enum " << list.name << " : int32_t {\n";
    // Each member's value is its position in the list's members.
    for (size_t i = 0; i < list.members.size(); ++i) o << "  " << list.members[i] << " = " << i << ",\n";
    o << "};\n\n";
  }
  // Forward declarations let the class declarations below name each other's types whatever their
  // order.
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
  // A collection is declared only when its item class is described, because it names that class
  // type.
  for (const CollectionItem& c : lib.collections) {
    if (!m.ItemDescribed(c)) continue;
    o << "class " << c.name << " final : public xmlbind::Collection<" << em.ClassType(c.item) << "> {\n public:\n  "
      << c.name << "();\n  static const xmlbind::CollectionMeta kMeta;\n};\n\n";
  }
  o << "}  // namespace " << lib.name << "\n";
  return o.str();
}

// Includes the public header and declares kLibraryMeta, which each class's kMeta references.
std::string InternalHeader(const Model& m) {
  std::ostringstream o;
  o << Banner() << "#pragma once\n\n#include \"" << m.lib.name << "/" << m.lib.name << ".hpp\"\n\nnamespace "
    << m.lib.name << " {\nextern const xmlbind::LibraryMeta kLibraryMeta;\n}\n";
  return o.str();
}

// Writes the frame: the code-list tables, the metadata tables for prefixes, classes, collections
// and code lists, kLibraryMeta, the per-thread factory, and the converter and collection
// definitions.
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
  // Each of these tables ends with a null entry, or a null pair, after the listed items.
  o << "const xmlbind::CodeListMeta* const kCodeLists[] = {";
  for (const CodeList& list : lib.codeLists) o << "&kList_" << list.name << ", ";
  o << "nullptr};\n";
  o << "const xmlbind::NamespacePrefix kPrefixes[] = {";
  for (auto& [prefix, uri] : lib.prefixes) o << "{" << CppString(prefix) << ", " << CppString(uri) << "}, ";
  o << "{nullptr, nullptr}};\n";
  o << "const xmlbind::ClassMeta* const kClasses[] = {";
  // One row per class in library order, nullptr for a class without a description, so row
  // positions follow lib.classes.
  for (const ClassItem& c : lib.classes)
    o << "\n    " << (m.Described(c) ? "&" + em.ClassType(c.name) + "::kMeta" : "nullptr") << ",";
  o << "\n    nullptr};\n";
  o << "const xmlbind::CollectionMeta* const kCollections[] = {";
  for (const CollectionItem& c : lib.collections)
    o << "\n    " << (m.ItemDescribed(c) ? "&" + em.ClassType(c.name) + "::kMeta" : "nullptr") << ",";
  o << "\n    nullptr};\n";
  // Collection creation functions are written only for collections whose item class is described,
  // matching the kMeta rows above.
  for (const CollectionItem& c : lib.collections)
    if (m.ItemDescribed(c))
      o << "std::shared_ptr<xmlbind::CollectionObject> Create_" << c.name << "() { return std::make_shared<"
      << em.ClassType(c.name) << ">(); }\n";
  o << "std::shared_ptr<xmlbind::ClassFactoryBase> ThreadFactory() { return GetClassFactory(); }\n";
  o << "std::atomic<int32_t> g_liveObjects{0};\n\n";
  o << "}  // namespace\n\n";
  // Gathers the tables above, with their counts, the thread factory function and the object
  // counter into the library's description.
  o << "const xmlbind::LibraryMeta kLibraryMeta = {" << CppString(lib.name) << ", " << CppString(lib.ns)
    << ", kPrefixes, " << lib.prefixes.size() << ", kClasses, " << lib.classes.size() << ", kCollections, "
    << lib.classes.size() + 1 << ", " << lib.collections.size() << ", kCodeLists, " << lib.codeLists.size()
    << ", &ThreadFactory, &g_liveObjects};\n\n";
  o << "const xmlbind::LibraryMeta& Library() { return kLibraryMeta; }\n\n";
  // Each thread keeps its own factory in a thread_local, passed to ThreadClassFactory together
  // with the library description.
  o << "std::shared_ptr<ClassFactory> GetClassFactory() {\n  thread_local std::shared_ptr<ClassFactory> factory;\n"
    << "  return xmlbind::ThreadClassFactory(factory, kLibraryMeta);\n}\n\n";
  // EnumConverter calls Converter() before reading converter_, and its downcast relies on
  // MakeConverter creating an EnumConversions.
  o << "ClassFactory::ClassFactory() : ClassFactoryBase(kLibraryMeta) {}\n"
    << "std::shared_ptr<xmlbind::EnumConversionsBase> ClassFactory::MakeConverter() const {\n"
    << "  return std::make_shared<EnumConversions>();\n}\n"
    << "std::shared_ptr<EnumConversions> ClassFactory::EnumConverter() const {\n  Converter();\n"
    << "  return std::static_pointer_cast<EnumConversions>(converter_);\n}\n\n";
  o << "EnumConversions::EnumConversions() : EnumConversionsBase(kLibraryMeta) {}\n";
  for (const CodeList& list : lib.codeLists) {
    // Each typed conversion calls the base lookup with that list's kList table and casts the
    // result to the list's types.
    o << "std::string EnumConversions::" << list.name << "ToString(" << list.name << " enumValue) const {\n"
      << "  return std::string(ToString(kList_" << list.name << ", enumValue));\n}\n";
    o << list.name << " EnumConversions::" << list.name << "FromString(std::string_view enumValue) const {\n"
      << "  return static_cast<" << list.name << ">(FromString(kList_" << list.name << ", enumValue));\n}\n";
  }
  o << "\n";
  for (const CollectionItem& c : lib.collections) {
    if (!m.ItemDescribed(c)) continue;
    // A collection's metadata points at its item class's kMeta, which is defined in a classes
    // source.
    o << "const xmlbind::CollectionMeta " << c.name << "::kMeta = {&kLibraryMeta, " << c.id << ", " << CppString(c.name)
      << ", &" << em.ClassType(c.item) << "::kMeta, &Create_" << c.name << "};\n";
    o << c.name << "::" << c.name << "() : Collection(kMeta) {}\n";
  }
  o << "\n}  // namespace " << lib.name << "\n";
  return o.str();
}

// Writes the source of one description file: every class whose description comes from that file,
// including twins whose twinned description is there, in library order. File names are compared
// exactly as the descriptions store them.
std::string ClassesSource(const Model& m, const std::string& file) {
  Emitter em{m, "::" + m.lib.name};
  std::ostringstream o;
  o << Banner() << "#include \"" << m.lib.name << "_internal.hpp\"\n\n#include <utility>\n\nnamespace " << m.lib.name
    << " {\n\n";
  for (const ClassItem& c : m.lib.classes) {
    // d is null for a twin; twins are handled in the branch below through the description they
    // follow.
    const ClassDesc* d = c.twinOf.empty() ? c.desc : nullptr;
    if (!c.twinOf.empty()) {
      auto it = m.descByName.find(c.twinOf);
      // A twin is defined with the twinned description's entries but its own name and id, in the
      // source of the file holding that description.
      if (it != m.descByName.end() && it->second->file == file) o << em.Definition(c);
      continue;
    }
    if (d != nullptr && d->file == file) o << em.Definition(c);
  }
  o << "}  // namespace " << m.lib.name << "\n";
  return o.str();
}

}  // namespace

// The generated source of a description file: <Library>_<folder>_<stem>.cpp,
// so that files of the same name in a library's folder and in the shared
// folder stay apart.
std::string SourceName(const std::string& library, const std::string& file) {
  // Library Lib and file "shared/Address.txt" give Lib_shared_Address.cpp. A file given without a
  // folder leaves an empty middle part, as in Lib__Address.cpp.
  fs::path p(file);
  return library + "_" + p.parent_path().filename().string() + "_" + p.stem().string() + ".cpp";
}

// Each output is built whole and handed to WriteIfChanged. The public header goes into a folder
// named after the library, which is the path the internal header includes.
void Write(const Model& m, const std::vector<std::string>& classFiles, const std::string& outDir) {
  fs::path out(outDir);
  WriteIfChanged(out / m.lib.name / (m.lib.name + ".hpp"), PublicHeader(m));
  WriteIfChanged(out / (m.lib.name + "_internal.hpp"), InternalHeader(m));
  WriteIfChanged(out / (m.lib.name + "_frame.cpp"), FrameSource(m));
  WriteIfChanged(out / (m.lib.name + "_component.cpp"), ComponentSource(m));
  // One source per file in classFiles; a class whose description file is not listed here is not
  // written.
  for (const std::string& f : classFiles) WriteIfChanged(out / SourceName(m.lib.name, f), ClassesSource(m, f));
}

}  // namespace bindgen
