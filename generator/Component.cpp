// The component boundary of a library: its type library and version block as
// text, and the source of its entry points and creatable classes.
#include <cstdio>
#include <sstream>

#include "Model.hpp"

namespace bindgen {

namespace {

// An id given in the library file wins. Otherwise the id is derived from the library name and the
// type name: for library Foo and name _Bar, it comes from Derive("Foo/_Bar").
xmlbind::Guid IdOf(const Library& lib, const std::string& name) {
  auto it = lib.guids.find(name);
  return it != lib.guids.end() ? it->second : xmlbind::Guid::Derive(lib.name + "/" + name);
}

// Prints the bytes as a brace initialiser in uppercase hex with two digits each, so the byte 10
// appears as 0x0A.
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

// Date, date-time and time all share DateTimeValue. A child or collection is typed by its default
// interface, the "_" name. "Variant" is returned only for a kind outside the cases listed.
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

// The interfaces of the type library in its order: the default interfaces
// of the frame classes, the element classes and the collections, then the
// collections' event interfaces.
std::vector<std::string> InterfaceNames(const Model& m) {
  const Library& lib = m.lib;
  std::vector<std::string> names = {"_EnumConversions", "_ClassFactory", "_Enumerations"};
  for (const ClassItem& c : lib.classes)
    if (m.Described(c)) names.push_back("_" + c.name);
  for (const CollectionItem& c : lib.collections)
    if (m.ItemDescribed(c)) names.push_back("_" + c.name);
  for (const CollectionItem& c : lib.collections)
    if (m.ItemDescribed(c)) names.push_back("__" + c.name);
  return names;
}

// Builds a line-based text of tab-separated records: a header, the library, the imports, the
// coclasses, the interfaces with their members, then the enumerations.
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
      << "implements\t_" << c.name << "\tdefault\n";
    // objectBaseFirst only decides the order in which the two secondary interfaces are listed.
    if (c.objectBaseFirst)
      o << "implements\tXmlObjectBase\t-\nimplements\tXmlGeneratedClass\t-\n";
    else
      o << "implements\tXmlGeneratedClass\t-\nimplements\tXmlObjectBase\t-\n";
  }
  for (const CollectionItem& c : lib.collections) {
    if (!m.ItemDescribed(c)) continue;
    o << "coclass\t" << c.name << "\t" << id(c.name) << "\tcancreate\n"
      << "implements\t_" << c.name << "\tdefault\n";
    if (c.objectBaseFirst)
      o << "implements\tXmlObjectBase\t-\nimplements\tXmlCollectionBase\t-\n";
    else
      o << "implements\tXmlCollectionBase\t-\nimplements\tXmlObjectBase\t-\n";
    o << "implements\t__" << c.name << "\tdefault,source\n";
  }

  // Default interfaces.
  o << "interface\t_EnumConversions\t" << id("_EnumConversions") << "\tdual\t" << itf << "\n";
  // Dispatch ids run on across all code lists, two per list, so the second list's converters get 3
  // and 4.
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
  // ElementName takes dispatch id 1, and the members follow from 2 in MemberOrder, attributes
  // first. With an optional text attribute "Code" and a required child "Item", Code is 2,
  // IsValidCode is 3 and Item is 4, so ToXmlFile gets 5.
  for (const ClassItem& c : lib.classes) {
    if (!m.Described(c)) continue;
    o << "interface\t_" << c.name << "\t" << id("_" + c.name) << "\tdual\t" << itf << "\n";
    o << "member\t1\tElementName\tpropget\tString\n";
    int d = 2;
    for (const Entry* e : MemberOrder(m.EntriesOf(c))) {
      std::string type = PropertyType(m, *e);
      o << "member\t" << d << "\t" << e->member << "\tpropget\t" << type << "\n";
      // Text and code lists get a value setter, children get a reference setter, and collections
      // stay read-only.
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
    // The serialisation methods take the ids that follow the last property, so their ids shift
    // whenever entries are added.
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
    // Item gets dispatch id 0, the default member, and NewEnum gets -4, the COM id for
    // enumeration. Before and After are optional Variants.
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
    // Code list values are numbered from 0 in the order of the members that CheckLibrary
    // generated.
    for (size_t i = 0; i < list.members.size(); ++i) o << "value\t" << list.members[i] << "\t" << i << "\n";
  }
  return o.str();
}

}  // namespace

// Emits the C++ source that puts the type library text and the version block into named sections.
// It also defines one factory function per creatable class, the class and interface tables, the
// server description and the exported Dll entry points.
std::string ComponentSource(const Model& m) {
  const Library& lib = m.lib;
  std::ostringstream o;
  o << Banner() << "#include \"" << lib.name << "_internal.hpp\"\n\n#include \"xmlbind/Component.hpp\"\n\n";
  o << "// The type library and the version block travel in sections of the library file.\n";
  o << "extern \"C\" __attribute__((used, section(\".xmlbind_typelib\"))) const char " << lib.name
    << "TypeLibrary[] =\n";
  {
    // Each line becomes its own string literal ending in "\n". The literals placed next to each
    // other join into one array, which the lone ";" closes.
    std::istringstream lines(TypeLibraryText(m));
    std::string line;
    while (std::getline(lines, line)) o << "    " << CppString(line + "\n") << "\n";
  }
  o << "    ;\n";
  o << "extern \"C\" __attribute__((used, section(\".xmlbind_version\"))) const char " << lib.name
    << "VersionBlock[] =\n";
  // Each version entry becomes key, tab, escaped value. The closing "" ends the join and still
  // leaves one literal when versionInfo is empty.
  for (auto& [key, value] : lib.versionInfo) o << "    " << CppString(key + "\t" + Field(value) + "\n") << "\n";
  o << "    \"\";\n\n";

  o << "namespace " << lib.name << " {\nnamespace {\n\n";
  // The order is ClassFactory, Enumerations, the described classes, then the collections whose
  // items are described. kCreatable and kClassObjects are both written from this vector, so index
  // i means the same class in each.
  std::vector<std::pair<std::string, std::string>> creatable;  // name, create expression
  creatable.emplace_back("ClassFactory", "std::make_shared<::" + lib.name + "::" + "ClassFactory" + ">()");
  creatable.emplace_back("Enumerations", "std::make_shared<xmlbind::EnumerationsObject>(kLibraryMeta)");
  for (const ClassItem& c : lib.classes)
    if (m.Described(c)) creatable.emplace_back(c.name, "std::make_shared<::" + lib.name + "::" + c.name + ">()");
  for (const CollectionItem& c : lib.collections)
    if (m.ItemDescribed(c)) creatable.emplace_back(c.name, "std::make_shared<::" + lib.name + "::" + c.name + ">()");
  for (auto& [name, expr] : creatable)
    o << "std::shared_ptr<xmlbind::Dispatchable> New_" << name << "() { return " << expr << "; }\n";
  o << "\nconst xmlbind::CreatableClass kCreatable[] = {\n";
  for (auto& [name, expr] : creatable)
    o << "    {" << CppString(name) << ", " << GuidLiteral(IdOf(lib, name)) << ", &New_" << name << "},\n";
  o << "};\n";
  const std::vector<std::string> interfaces = InterfaceNames(m);
  o << "const xmlbind::ServerInterface kInterfaces[] = {\n";
  for (const std::string& name : interfaces)
    o << "    {" << CppString(name) << ", " << GuidLiteral(IdOf(lib, name)) << "},\n";
  o << "};\n";
  // A lock counter is handed to kServer by address.
  o << "std::atomic<int32_t> g_locks{0};\n";
  // The counts are taken from the same vectors that wrote kCreatable and kInterfaces, so each
  // count matches its table's length.
  o << "const xmlbind::ServerMeta kServer = {&kLibraryMeta, " << GuidLiteral(IdOf(lib, "library")) << ", "
    << lib.typeLibMajor << ", " << lib.typeLibMinor << ", " << lib.lcid << ", " << CppString(lib.helpString)
    << ", kCreatable, " << creatable.size() << ", kInterfaces, " << interfaces.size() << ", &g_locks};\n";
  o << "const xmlbind::ClassObject kClassObjects[] = {\n";
  for (size_t i = 0; i < creatable.size(); ++i) o << "    {&kCreatable[" << i << "], &kServer},\n";
  o << "};\n\n}  // namespace\n}  // namespace " << lib.name << "\n\n";
  // The exported entry points only pass kServer and the class objects on to the xmlbind server
  // functions.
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

}  // namespace bindgen
