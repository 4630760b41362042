// The Castrevy frame: class factory and class ids, the thread's factory,
// loading documents by key (the twin root is never chosen), the eleven code
// lists and their conversions, and the library as a component (type library
// identifiers, help string, locale, registration).
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "Castrevy/Castrevy.hpp"
#include "CodeListChecks.hpp"
#include "ComponentChecks.hpp"
#include "FrameChecks.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace Castrevy;
using test::ExpectError;
namespace fs = std::filesystem;

namespace {

// The XML Schema instance namespace. FromXml uses it to declare the xsi prefix for xsi:type, and
// the thread-factory check expects it to be the single namespace registered, under the prefix
// "xs".
const char* const kXsi = "http://www.w3.org/2001/XMLSchema-instance";

// Each TypeLibrary test reads the library's type information through this one lookup on
// CASTREVY_LIBRARY, so they all see the same description.
const xmlbind::TypeLibrary& TypeLib() { return test::TypeLibraryOf(CASTREVY_LIBRARY); }

// Element classes by id: class name and default element name, which is also
// the key that the loaders look for.
const std::vector<test::ElementClassRow> kElementClasses = {
    {1,  "ADDCON789",       "ADDCON789"},
    {2,  "CALTAXGOD",       "CALTAXGOD"},
    {3,  "CARTRA100",       "CARTRA100"},
    {4,  "CodeList",        "codeList"},
    {5,  "COMCODGODITM",    "COMCODGODITM"},
    {6,  "Condition",       "condition"},
    {7,  "CONNR2",          "CONNR2"},
    {8,  "CONRESERS",       "CONRESERS"},
    {9,  "DELTER",          "DELTER"},
    {10, "Description",     "description"},
    {11, "ENTCUSOFF",       "ENTCUSOFF"},
    {12, "FUECON300",       "FUECON300"},
    {13, "GOOITEGDS",       "GOOITEGDS"},
    {14, "GRN",             "GRN"},
    {15, "HEAHEA",          "HEAHEA"},
    {16, "ID15A",           "ID15A"},
    {17, "ID15AA",          "ID15A"},
    {18, "IMPCUSOFF",       "IMPCUSOFF"},
    {19, "ITI",             "ITI"},
    {20, "MEAOFPRO200",     "MEAOFPRO200"},
    {21, "PACGS2",          "PACGS2"},
    {22, "POSPAYGI400",     "POSPAYGI400"},
    {23, "PREADMREFAR2",    "PREADMREFAR2"},
    {24, "PRODOCDC2",       "PRODOCDC2"},
    {25, "PROV100",         "PROV100"},
    {26, "REL800",          "REL800"},
    {27, "Rule",            "rule"},
    {28, "SEAIDSID",        "SEAIDSID"},
    {29, "SEAINFSLI",       "SEAINFSLI"},
    {30, "SPEMENMT2",       "SPEMENMT2"},
    {31, "STATREP385",      "STATREP385"},
    {32, "TAXADDELE100",    "TAXADDELE100"},
    {33, "TRACONCE1",       "TRACONCE1"},
    {34, "TRACONCE2",       "TRACONCE2"},
    {35, "TRACONCO1",       "TRACONCO1"},
    {36, "TRACONCO2",       "TRACONCO2"},
    {37, "TRADAT",          "TRADAT"},
    {38, "TRAREP",          "TRAREP"},
    {39, "VEHDET",          "VEHDET"},
    {40, "VEHINVVECDETGI",  "VEHINVVECDETGI"},
    {41, "WARIDGI700",      "WARIDGI700"},
};

// Collections by id and the class of their items.
const std::vector<test::CollectionRow> kCollections = {
    {42, "ADDCON789Col",        "ADDCON789"},
    {43, "CALTAXGODCol",        "CALTAXGOD"},
    {44, "CONNR2Col",           "CONNR2"},
    {45, "FUECON300Col",        "FUECON300"},
    {46, "GOOITEGDSCol",        "GOOITEGDS"},
    {47, "GRNCol",              "GRN"},
    {48, "ITICol",              "ITI"},
    {49, "MEAOFPRO200Col",      "MEAOFPRO200"},
    {50, "PACGS2Col",           "PACGS2"},
    {51, "PREADMREFAR2Col",     "PREADMREFAR2"},
    {52, "PRODOCDC2Col",        "PRODOCDC2"},
    {53, "SEAIDSIDCol",         "SEAIDSID"},
    {54, "SPEMENMT2Col",        "SPEMENMT2"},
    {55, "TAXADDELE100Col",     "TAXADDELE100"},
    {56, "VEHDETCol",           "VEHDET"},
    {57, "VEHINVVECDETGICol",   "VEHINVVECDETGI"},
};

// The smallest declaration that reads: the nine message fields, the header's
// mandatory items, one goods item and the mandatory blocks after it.
const char* const kDeclaration =
    "<ID15A>"
    "<MesSenMES3>GR-SENDER</MesSenMES3><MesRecMES6>GR-CUSTOMS</MesRecMES6>"
    "<DatOfPreMES9>260314</DatOfPreMES9><TimOfPreMES10>0930</TimOfPreMES10>"
    "<MesIdeMES19>MSG-0001</MesIdeMES19><MesTypMES20>ID15A</MesTypMES20>"
    "<HEAHEA><RefNumHEA4>26GR000001</RefNumHEA4><TypOfDecHEA24>IM</TypOfDecHEA24>"
    "<TotNumOfIteHEA305>1</TotNumOfIteHEA305><DecDatHEA383>20260314</DecDatHEA383>"
    "<DecPlaHEA394>Piraeus</DecPlaHEA394><TypOfDecBx12HEA651>A</TypOfDecBx12HEA651></HEAHEA>"
    "<GOOITEGDS><IteNumGDS7>1</IteNumGDS7><NetMasGDS48>12.5</NetMasGDS48><ProReqGDI1>40</ProReqGDI1></GOOITEGDS>"
    "<TRAREP/>"
    "<STATREP385><RepStatCodSTATREP386>2</RepStatCodSTATREP386></STATREP385>"
    "<IMPCUSOFF><RefNumIMPCUSOFF>GR000101</RefNumIMPCUSOFF></IMPCUSOFF>"
    "</ID15A>";

}  // namespace

// ------------------------------------------------------------------ class factory

TEST(ClassFactory, RefusesNoneAndEveryIdThatIsNoElementClass) {
  // The refused ids are 42, 46 and 57 (the first, a middle and the last collection), 58 (one past
  // the last collection), and three values at the int32 extremes or below zero.
  ClassFactory factory;
  // Collection ids, one past the last id and negative ids are all unknown.
  test::ExpectCreateClassRefuses(factory, {42, 46, 57, 58, -1, INT32_MIN, INT32_MAX});
}

// Element ids 1 to 41 must each yield an object of their own class, and that object must carry the
// default element name from kElementClasses.
TEST(ClassFactory, EveryElementIdCreatesItsClassUnderItsKey) {
  ClassFactory factory;
  // Both counts are asserted before the helper runs, so a table that falls out of step with the
  // library stops the test instead of skipping rows.
  ASSERT_EQ(kElementClasses.size(), 41u);
  ASSERT_EQ(Library().elementClassCount, 41);
  test::ExpectCreatesEveryElementClass(factory, kElementClasses);

  // Id 18 is the IMPCUSOFF row. The dynamic cast checks the concrete type, not only the name the
  // object reports.
  EXPECT_NE(std::dynamic_pointer_cast<IMPCUSOFF>(factory.CreateClass(18)), nullptr);
  EXPECT_EQ(factory.CreateClass(18)->ElementName(), "IMPCUSOFF");
  // CreateNamedClass replaces the default element name, so "X" is used in place of "IMPCUSOFF".
  EXPECT_EQ(factory.CreateNamedClass(18, "X")->ElementName(), "X");
  // ClsName_Rule is id 27. The empty name is kept as given and does not fall back to the default
  // "rule".
  EXPECT_EQ(factory.CreateNamedClass(ClsName_Rule, "")->ElementName(), "");  // used unchanged

  // The twin has its own class and the root's element name.
  auto twin = factory.CreateClass(ClsName_ID15AA);
  // Casting the twin succeeds as ID15AA but fails as ID15A, so the two are unrelated classes. Even
  // so, the twin reports "ID15A", the element name in row 17 of the table.
  EXPECT_NE(std::dynamic_pointer_cast<ID15AA>(twin), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<ID15A>(twin), nullptr);
  EXPECT_EQ(twin->ElementName(), "ID15A");
  // Creating from the root's own id yields the root class itself, not the twin.
  EXPECT_NE(std::dynamic_pointer_cast<ID15A>(factory.CreateClass(ClsName_ID15A)), nullptr);
}

TEST(ClassFactory, EveryCollectionIdCreatesItsCollection) {
  ClassFactory factory;
  // Element ids are refused as collections: 1 (the first), 16 (the root), 17 (the twin) and 41
  // (the last). So are 58, just past the collections, and negative ids.
  test::ExpectCreateClassCollectionRefuses(factory, {1, 16, 17, 41, 58, -1, INT32_MIN});

  // Id 48 is ITICol. The arguments are the element name, the namespace, the minimum and the
  // maximum, as the getters below read them back.
  auto iti = std::dynamic_pointer_cast<ITICol>(factory.CreateClassCollection(48, "ITI", "", 0, 99));
  ASSERT_NE(iti, nullptr);
  EXPECT_EQ(iti->MinOccurs(), 0);
  EXPECT_EQ(iti->MaxOccurs(), 99);
  EXPECT_EQ(iti->ElementName(), "ITI");
  // A new collection holds no items, whatever maximum it was given.
  EXPECT_EQ(iti->Count(), 0);
  EXPECT_EQ(iti->TargetNamespace(), "");
  // Substitution is checked against the item class name "ITI", never against the collection's own
  // class name.
  EXPECT_TRUE(iti->IsSuitableSubstitution("ITI"));
  EXPECT_FALSE(iti->IsSuitableSubstitution("ITICol"));

  // These assertions tie the table to the library. With 42 as the first id and 16 collections, the
  // last id is 42 + 16 - 1 = 57, which makes 58 the first unknown id.
  ASSERT_EQ(kCollections.size(), 16u);
  ASSERT_EQ(Library().firstCollectionId, 42);
  ASSERT_EQ(Library().collectionCount, 16);
  // The settings are stored as given; nothing compares the minimum with the maximum.
  test::ExpectCreatesEveryCollection(factory, kCollections, "");
}

// CreateEnumCollection fails for every kind of id: element ids, collection ids from 42 to 57, one
// past the end, and negative ids.
TEST(ClassFactory, CreateEnumCollectionFailsForEveryId) {
  ClassFactory factory;
  // The probes include 48 (ITICol) and 57 (the last collection), so even a valid collection id
  // gives no enum collection.
  test::ExpectCreateEnumCollectionFails(factory, {1, 16, 42, 48, 57, 58, -3});
}

// Each factory keeps one converter. Repeated calls on the same factory return the same object, and
// a second factory returns a different one.
TEST(ClassFactory, EnumConverterIsKeptPerFactory) {
  ClassFactory a, b;
  test::ExpectConverterKeptPerFactory(a.EnumConverter(), a.EnumConverter(), b.EnumConverter());
  // The thread's factory follows the same rule, and its converter is not shared with factories
  // that the host builds.
  EXPECT_EQ(GetClassFactory()->EnumConverter(), GetClassFactory()->EnumConverter());
  EXPECT_NE(GetClassFactory()->EnumConverter(), a.EnumConverter());
}

// ------------------------------------------------------------------ thread's factory

TEST(GetClassFactory, OneFactoryPerThreadRegisteringOnlyXsOnce) {
  // The only prefix is "xs"; the message's empty namespace gets none.
  test::ExpectOneFactoryPerThread({[] { return GetClassFactory(); }, [] { return std::make_shared<ClassFactory>(); },
                                   ClsName_HEAHEA, ClsName_ID15A, {{kXsi, "xs"}}});
}

// AsXmlObjectBase returns the very pointer it receives, so the same object is kept and no new one
// is made.
TEST(GetClassFactory, AsXmlObjectBaseHandsBackWhatItIsGiven) {
  test::ExpectHandsBackWhatItIsGiven(&AsXmlObjectBase, std::make_shared<HEAHEA>());
}

// ------------------------------------------------------------------ loading documents

TEST(FromXml, TheRootElementAlwaysGivesTheRootNeverItsTwin) {
  // The same check runs on four ways of loading the same text, to show that none of them picks the
  // twin class for an "ID15A" root.
  auto& f = *GetClassFactory();
  // An ASSERT failing inside this void lambda returns only from the lambda. The remaining calls to
  // check still run.
  auto check = [](const std::shared_ptr<xmlbind::XmlObjectBase>& obj) {
    ASSERT_NE(std::dynamic_pointer_cast<ID15A>(obj), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<ID15AA>(obj), nullptr);
    auto root = std::dynamic_pointer_cast<ID15A>(obj);
    EXPECT_EQ(root->ElementName(), "ID15A");
    // The text "ID15A" in MesTypMES20 is converted into the list value MessageTypes_ID15A, which
    // is position 29.
    EXPECT_EQ(root->MesTypMES20(), MessageTypes_ID15A);
    // kDeclaration holds exactly one GOOITEGDS, so the collection reads back with a count of one.
    EXPECT_EQ(root->GOOITEGDS()->Count(), 1);
    EXPECT_EQ(root->IMPCUSOFF()->RefNumIMPCUSOFF(), "GR000101");
  };
  check(f.FromXml(kDeclaration));

  // The file goes into a scratch directory of its own rather than the working directory.
  test::ScratchDir dir;
  const fs::path file = dir / "ID15A.xml";
  // The temporary ofstream is destroyed at the end of this statement, which flushes and closes the
  // file before FromXmlFile opens it.
  std::ofstream(file, std::ios::binary) << kDeclaration;
  check(f.FromXmlFile(file.string()));

  // The text is parsed into a document first, then the root element is bound with a fresh
  // SerializationContext. This covers the path that skips the factory's own parsing.
  xmlbind::XmlDocument doc;
  ASSERT_TRUE(doc.LoadXml(kDeclaration));
  xmlbind::SerializationContext ctx;
  check(f.FromXmlElement(*doc.DocumentElement(), &ctx));

  // A factory that the host makes loads alike.
  ClassFactory own;
  // A factory made with a plain constructor loads the root exactly as the thread's factory does.
  check(own.FromXml(kDeclaration));
}

TEST(FromXml, KeysAreDefaultElementNamesInNoNamespace) {
  auto& f = *GetClassFactory();
  // The key is the lowercase "codeList", even though the class is CodeList. The name attribute is
  // read back through Name_.
  auto list = std::dynamic_pointer_cast<CodeList>(f.FromXml("<codeList name=\"CL231\"/>"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Name_(), "CL231");
  EXPECT_EQ(list->ElementName(), "codeList");
  EXPECT_NE(std::dynamic_pointer_cast<Condition>(f.FromXml("<condition name=\"C1\"/>")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Description>(f.FromXml("<description value=\"d\"/>")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Rule>(f.FromXml("<rule name=\"R1\"/>")), nullptr);
  // The text of a child element fills the matching string property.
  auto rep = std::dynamic_pointer_cast<TRAREP>(f.FromXml("<TRAREP><NamTRE1>Agent</NamTRE1></TRAREP>"));
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(rep->NamTRE1(), "Agent");

  // A declared type selects the class; the object keeps its own default name.
  auto typed = f.FromXml(std::string("<Anything xmlns:xsi=\"") + kXsi + "\" xsi:type=\"rule\" name=\"R9\"/>");
  auto rule = std::dynamic_pointer_cast<Rule>(typed);
  ASSERT_NE(rule, nullptr);
  // The loaded object reports its class's default name "rule", not the element name it was read
  // from.
  EXPECT_EQ(rule->ElementName(), "rule");
  EXPECT_EQ(rule->Name_(), "R9");
}

TEST(FromXml, RefusesElementsThatNoKeyNames) {
  auto& f = *GetClassFactory();
  // Each pair holds the input text and the element name the error is expected to cite.
  test::ExpectNoKeyLoads(f, {
                                {"<CodeList name=\"x\"/>", "CodeList"},      // the class name, not the key
                                {"<RULE name=\"x\"/>", "RULE"},              // letter case counts
                                {"<ID15AA/>", "ID15AA"},                     // the twin has no key of its own
                                {"<ID15A xmlns=\"urn:import\"/>", "ID15A"},  // any namespace matches no key
                                {"<p:HEAHEA xmlns:p=\"urn:import\"/>", "HEAHEA"},
                                {"<ITICol/>", "ITICol"},  // collections have no key
                                {"<ITINERARY/>", "ITINERARY"},
                            });
  // A declaration in a namespace is refused as a whole, however well it reads otherwise.
  std::string namespaced = kDeclaration;
  // Position 6 comes just after the six characters "<ID15A", so the namespace declaration becomes
  // an attribute of the root element.
  namespaced.insert(6, " xmlns=\"urn:import\"");
  // The cited name is still the local name "ID15A". The namespace alone is what makes the lookup
  // fail.
  test::ExpectNoKeyLoads(f, {{namespaced, "ID15A"}});
}

TEST(FromXml, ParseFailuresCarryTheParsersReason) {
  // The inputs are empty text, whitespace only, an unclosed root, a closing tag in a different
  // letter case, plain text, and two root elements.
  test::ExpectParseFailuresCarryTheReason(*GetClassFactory(),
                                          {"", "   ", "<ID15A>", "<ID15A></id15a>", "not xml", "<a/><b/>"});
}

// ------------------------------------------------------------------ annotation elements

TEST(Annotations, CodeListTypeHasADefaultThatCannotBeRemoved) {
  CodeList list;
  // A new CodeList starts out with its type attribute already set to a default value.
  test::ExpectNewCodeListWithDefaultedType(list);

  // Any text is stored as the type here. Whether it is valid is asked separately, through
  // IsValidType.
  list.Type_("business");
  list.IsValidType(true);  // never resets the attribute
  // The value set above survives the call to IsValidType(true).
  EXPECT_EQ(list.Type_(), "business");
  list.Name_("CL231");
  // Compact output writes name before type, and it writes the type because a value has been set.
  EXPECT_EQ(list.ToXml(false, xmlbind::OutputFormatting_Compact), "<codeList name=\"CL231\" type=\"business\"/>");

  // An absent "type" reads back as the default.
  auto loaded = std::dynamic_pointer_cast<CodeList>(GetClassFactory()->FromXml("<codeList name=\"CL190\"/>"));
  ASSERT_NE(loaded, nullptr);
  // With the attribute absent, loading fills in "technical", and that default counts as valid.
  EXPECT_EQ(loaded->Type_(), "technical");
  EXPECT_TRUE(loaded->IsValidType());
}

TEST(Annotations, OneUncheckedTextAttributeEach) {
  Condition condition;
  Description description;
  Rule rule;
  EXPECT_EQ(condition.ElementName(), "condition");
  EXPECT_EQ(description.ElementName(), "description");
  EXPECT_EQ(rule.ElementName(), "rule");
  // Each annotation class starts out with an empty text attribute.
  EXPECT_EQ(condition.Name_(), "");
  EXPECT_EQ(description.value(), "");
  EXPECT_EQ(rule.Name_(), "");
  // Substitution compares against the class name "Condition", not the element name "condition".
  // For ITI the two names are the same, which is why that check could not tell them apart.
  EXPECT_TRUE(condition.IsSuitableSubstitution("Condition"));
  EXPECT_FALSE(condition.IsSuitableSubstitution("condition"));
  // 500 'r' characters, two spaces and a tab make 503. The length proves the setter neither trims
  // nor shortens the text.
  rule.Name_(std::string(500, 'r') + "  \t");
  EXPECT_EQ(rule.Name_().size(), 503u);
  // An empty name is accepted as well.
  condition.Name_("");

  // The entry names the property "Value"; the member it reaches is value.
  xmlbind::Dispatchable& d = description;
  // A property put through the dispatch interface, using the entry name "Value", lands in the
  // member read by value().
  d.Invoke("Value", xmlbind::InvokeKind_PropertyPut, {std::string("Goods & <more>")});
  EXPECT_EQ(description.value(), "Goods & <more>");
  EXPECT_EQ(description.ClassInfo().EntryAt(1).property, "Value");
  // The round trip proves the & and < characters are escaped when written and restored when read.
  // Comparing the second ToXml with the first shows the output is stable.
  auto back = std::dynamic_pointer_cast<Description>(GetClassFactory()->FromXml(description.ToXml()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->value(), "Goods & <more>");
  EXPECT_EQ(back->ToXml(), description.ToXml());
}

// ------------------------------------------------------------------ code lists

namespace {

// Split returns the whitespace-separated tokens in order, and empty text gives an empty vector.
// Each line of messageTypes ends in a space for this reason: without it, two codes would merge
// into one token and every later position would shift.
std::vector<std::string> Split(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string code; in >> code;) out.push_back(code);
  return out;
}

// A list's typed pair, reached as the host reaches it.
struct ListCase {
  // The list's own name, used for the method names, the member names and the error text.
  const char* name;
  // The codes in value order, so a code's index is its value.
  std::vector<std::string> codes;
  // The two function fields wrap the converter's typed calls, casting between int32 and the list's
  // enum type.
  std::function<std::string(int32_t)> toString;
  std::function<int32_t(const std::string&)> fromString;
};

// Builds the eleven cases in alphabetical order. That order is the one the library's codeLists,
// dispatch ids and interface members are checked against. Each lambda holds its own copy of the
// shared_ptr, which keeps the converter alive as long as the case exists.
std::vector<ListCase> Lists(const std::shared_ptr<EnumConversions>& c) {
  // 197 codes, numbered 0 to 196. For example, ID15A is the 30th token, so its value is 29.
  const std::string messageTypes =
      "CD205A CC304A CC305A CC313A CC315A CC316A CC323A CC324A CC325A CC328A "
      "CC351A CD301A CD302A CD303A CD319A CD917B CD030C CD031C CD032C CD070B "
      "CD071B CD906B CD912B CD913B CD914B CD916B CD931C CD932C CD971B ID15A "
      "ID16A ID17A ID19A ID28A ID29A ID39A ID51A ID54A ID60A ID99A "
      "IC09A IC14A IC15A IC16A IC28A ID04A ID05A ID09A ID13A ID14A "
      "CC322A CC329A CC330A CC340A CC341A CC342A CC344A CC345A CC346A CC347A "
      "CC348A CC349A CC361B CC392B DA004A DA005A DA013A DA204A DA205A DA213A "
      "DA215A DA216A DA228A DA291A DA292A DA304A DA305A DA313A DA315A DA316A "
      "DA328A DC004A DC005A DC013A DC015A DC016A DC028A DC104A DC105A DC113A "
      "DC115A DC116A DC128A DC515A DC516A DC528A DC591A DC604A DC605A DC613A "
      "DC615A DC616A DC628A DE004A DE005A DE013A DE015A DE016A DE028A DA413A "
      "IA15A IM14A IM15A IM09A IM16A IM28A ID015A IA04A IA05A IA09A "
      "IA16A IA14A IA28A IA13A DA229A DA261A DX304A DX305A DX313A DX315A "
      "DX316A DX322A DX328A DX329A DX330A DX361A COM04A COM05A COM06A COM07A "
      "CD411C CD412C IA51A IA29A ID80A IA80A IK28 IA60A XP09A DC715A "
      "DC713A DC714A DC728A DC716A DC704A DC705A DC709A DC780A IB15A IB04A "
      "IB05A IB09A IB16A IB14A IB28A IB13A IB80A DI01A DI04A DI05A "
      "DI09A DI13A DI14A DI15A DI16A DI28A DI80A DL01A DL04A DL05A "
      "DL09A DL13A DL14A DL15A DL16A DL28A DL80A DT01A DT04A DT05A "
      "DT09A DT13A DT14A DT15A DT16A DT28A DT80A";
// #List turns the argument into the name string, and List##ToString / List##FromString paste
// together the converter's method names for that list.
#define CASTREVY_LIST(List, codes)                                                              \
  ListCase {                                                                                    \
    #List, Split(codes), [c](int32_t v) { return c->List##ToString(static_cast<List>(v)); },    \
        [c](const std::string& s) { return static_cast<int32_t>(c->List##FromString(s)); }     \
  }
  // The order here must stay alphabetical. Both index-based checks, codeLists[i] and the dispatch
  // ids 2i+1 and 2i+2, depend on it.
  return {
      CASTREVY_LIST(BusinessFunctionalityCode, "H O P W U V"),
      CASTREVY_LIST(DayInTheWeek, "1 2 3 4 5 6 7"),
      CASTREVY_LIST(EoriAeoErrorCode, "GEN-CORR GEN-INVALID-BYTE-SEQUENCE GEN-WRONG-ENVID"),
      CASTREVY_LIST(Flag, "0 1"),
      CASTREVY_LIST(FunctionalErrorCodes, "12 13 14 15 19 26 35 37 38 39 40 90 91 92 93"),
      CASTREVY_LIST(MessageTypes, messageTypes),
      CASTREVY_LIST(ModificationType, "C D U"),
      CASTREVY_LIST(MonthOfYear, "01 02 03 04 05 06 07 08 09 10 11 12"),
      CASTREVY_LIST(PrefixSuffixLevel, "A E"),
      CASTREVY_LIST(SystemUnavailabilityType, "N S U"),
      CASTREVY_LIST(XmlErrorCodes, "12 13 15 18 19 35 39 40 50 51 52 53 54 55 56 57"),
  };
#undef CASTREVY_LIST
}

// The member name of a code: "-" is spelled "Minus", and a suffix longer than
// 20 characters keeps its first and its last 10.
std::string MemberName(const std::string& list, const std::string& code) {
  // Rebuilds the member name from the code alone, so the test does not rely on the library's own
  // naming.
  std::string suffix;
  for (char ch : code) suffix += ch == '-' ? std::string("Minus") : std::string(1, ch);
  // Cutting example: "GEN-INVALID-BYTE-SEQUENCE" becomes a 37-character suffix. Its first 10
  // characters are "GENMinusIN" and its last 10 are "usSEQUENCE", giving "GENMinusINusSEQUENCE".
  // "GEN-WRONG-ENVID" gives 23 characters and becomes "GENMinusWRMinusENVID". "GEN-CORR" gives 12
  // characters and is kept whole.
  if (suffix.size() > 20) suffix = suffix.substr(0, 10) + suffix.substr(suffix.size() - 10);
  return list + "_" + suffix;
}

}  // namespace

TEST(EnumConversions, EveryMemberOfEveryListRoundTripsThroughItsTypedPair) {
  auto conv = GetClassFactory()->EnumConverter();
  const std::vector<ListCase> lists = Lists(conv);
  const xmlbind::LibraryMeta& lib = Library();
  // There are eleven code lists, one per case that Lists builds. Indexing codeLists by i relies on
  // this count and on the shared order.
  ASSERT_EQ(lib.codeListCount, 11);
  for (size_t i = 0; i < lists.size(); ++i) {
    const ListCase& list = lists[i];
    // The i-th library entry is expected to describe the i-th case, which the name check on the
    // next line confirms.
    const xmlbind::CodeListMeta& meta = *lib.codeLists[i];
    SCOPED_TRACE(list.name);
    ASSERT_STREQ(meta.name, list.name);  // the lists stand in alphabetical order
    ASSERT_EQ(meta.count, static_cast<int32_t>(list.codes.size()));
    // Each value is checked both ways through the typed pair, once as a round trip, once through
    // the generic ToString with the metadata, and once against the rebuilt member name.
    for (int32_t v = 0; v < meta.count; ++v) {
      const std::string& code = list.codes[static_cast<size_t>(v)];
      EXPECT_EQ(list.toString(v), code);
      EXPECT_EQ(list.fromString(code), v);
      EXPECT_EQ(list.fromString(list.toString(v)), v);
      EXPECT_EQ(conv->ToString(meta, v), code);
      EXPECT_EQ(meta.memberNames[v], MemberName(list.name, code));
    }

    // Out of range on both sides, and texts that are no code, name the library,
    // the list and the value as given; the source is the method itself.
    const std::string prefix = std::string("Unknown enumeration value for Castrevy.") + list.name + " [";
    // The expected error source is the method's own name, such as "FlagToString".
    const std::string to = std::string(list.name) + "ToString", from = std::string(list.name) + "FromString";
    // The bad values are the count itself (one past the last value), the count plus one, -1 and
    // both int32 extremes.
    for (int32_t bad : {meta.count, meta.count + 1, -1, INT32_MIN, INT32_MAX})
      ExpectError([&] { list.toString(bad); }, 9, to, prefix + std::to_string(bad) + "]");
    // No trimming is done and member-style names are not accepted: empty text, a trailing space, a
    // leading space, a trailing newline and names like "Flag_0" all fail.
    for (const std::string& bad : {std::string(), std::string("0 "), " " + list.codes[0], list.codes.back() + "\n",
                                  std::string(list.name) + "_" + list.codes[0]})
      ExpectError([&] { list.fromString(bad); }, 9, from, prefix + bad + "]");
  }
}

TEST(EnumConversions, NumbersArePositionsAndCodesAreExact) {
  auto conv = GetClassFactory()->EnumConverter();
  const std::string p = "Unknown enumeration value for Castrevy.";
  // The list is not alphabetical, and a number is never the code read as a number.
  EXPECT_EQ(BusinessFunctionalityCode_O, 1);
  EXPECT_EQ(BusinessFunctionalityCode_W, 3);
  // A code's number is its position. The code "12" is position 0, and "57" is the 16th code, so
  // its value is 15.
  EXPECT_EQ(FunctionalErrorCodes_12, 0);
  EXPECT_EQ(XmlErrorCodes_57, 15);
  EXPECT_EQ(Flag_0, 0);
  EXPECT_EQ(Flag_1, 1);
  EXPECT_EQ(MonthOfYear_01, 0);
  EXPECT_EQ(MessageTypes_CD205A, 0);
  EXPECT_EQ(MessageTypes_ID15A, 29);
  // ID015A (116) and ID15A (29) are different codes, so matching is on the exact text.
  EXPECT_EQ(MessageTypes_ID015A, 116);
  // IK28 is the one code in the list without a trailing letter. Because matching is exact, "IK28A"
  // is refused further down.
  EXPECT_EQ(MessageTypes_IK28, 146);
  EXPECT_EQ(MessageTypes_DT80A, 196);
  EXPECT_EQ(conv->MessageTypesFromString("IK28"), 146);
  EXPECT_EQ(conv->MessageTypesFromString("ID015A"), 116);
  EXPECT_EQ(conv->MessageTypesFromString("ID15A"), 29);
  EXPECT_EQ(conv->MessageTypesToString(MessageTypes_CD205A), "CD205A");
  // 196 is the last valid value, and 197, one past it, fails.
  EXPECT_EQ(conv->MessageTypesToString(static_cast<MessageTypes>(196)), "DT80A");
  ExpectError([&] { conv->MessageTypesToString(static_cast<MessageTypes>(197)); }, 9, "MessageTypesToString",
              p + "MessageTypes [197]");
  ExpectError([&] { conv->MessageTypesFromString("IK28A"); }, 9, "MessageTypesFromString", p + "MessageTypes [IK28A]");
  ExpectError([&] { conv->MessageTypesFromString("id15a"); }, 9, "MessageTypesFromString", p + "MessageTypes [id15a]");
  // Even "29", the number that ID15A stands at, is not accepted as a code.
  ExpectError([&] { conv->MessageTypesFromString("29"); }, 9, "MessageTypesFromString", p + "MessageTypes [29]");

  EXPECT_EQ(conv->FlagToString(Flag_1), "1");
  ExpectError([&] { conv->FlagToString(static_cast<Flag>(2)); }, 9, "FlagToString", p + "Flag [2]");
  ExpectError([&] { conv->FlagToString(static_cast<Flag>(-1)); }, 9, "FlagToString", p + "Flag [-1]");
  // Flag takes only "0" and "1", so "true" is refused.
  ExpectError([&] { conv->FlagFromString("true"); }, 9, "FlagFromString", p + "Flag [true]");
  // Matching is case-sensitive, so the lowercase "h" is refused.
  ExpectError([&] { conv->BusinessFunctionalityCodeFromString("h"); }, 9, "BusinessFunctionalityCodeFromString",
              p + "BusinessFunctionalityCode [h]");
  // "1" is not the same code as "01". Only the exact, zero-padded text converts.
  ExpectError([&] { conv->MonthOfYearFromString("1"); }, 9, "MonthOfYearFromString", p + "MonthOfYear [1]");
  EXPECT_EQ(conv->MonthOfYearFromString("01"), MonthOfYear_01);
  // The code "7" is the seventh entry, so its value is 6.
  EXPECT_EQ(conv->DayInTheWeekFromString("7"), DayInTheWeek_7);
  EXPECT_EQ(DayInTheWeek_7, 6);

  // The two cut member names of the error codes.
  EXPECT_EQ(EoriAeoErrorCode_GENMinusCORR, 0);
  // These two names are the ones shortened by the 20-character rule in MemberName.
  EXPECT_EQ(EoriAeoErrorCode_GENMinusINusSEQUENCE, 1);
  EXPECT_EQ(EoriAeoErrorCode_GENMinusWRMinusENVID, 2);
  EXPECT_EQ(conv->EoriAeoErrorCodeFromString("GEN-INVALID-BYTE-SEQUENCE"), EoriAeoErrorCode_GENMinusINusSEQUENCE);
  EXPECT_EQ(conv->EoriAeoErrorCodeToString(EoriAeoErrorCode_GENMinusWRMinusENVID), "GEN-WRONG-ENVID");
  // Index 2 is EoriAeoErrorCode, the third list in alphabetical order after
  // BusinessFunctionalityCode and DayInTheWeek.
  const xmlbind::CodeListMeta& errors = *Library().codeLists[2];
  EXPECT_STREQ(errors.memberNames[0], "EoriAeoErrorCode_GENMinusCORR");
  EXPECT_STREQ(errors.memberNames[1], "EoriAeoErrorCode_GENMinusINusSEQUENCE");
  EXPECT_STREQ(errors.memberNames[2], "EoriAeoErrorCode_GENMinusWRMinusENVID");
  // An underscore in place of the hyphen does not match.
  ExpectError([&] { conv->EoriAeoErrorCodeFromString("GEN_CORR"); }, 9, "EoriAeoErrorCodeFromString",
              p + "EoriAeoErrorCode [GEN_CORR]");
}

TEST(EnumConversions, TheRuntimeReachesEachPairByItsName) {
  auto conv = GetClassFactory()->EnumConverter();
  xmlbind::Dispatchable& d = *conv;
  const std::vector<ListCase> lists = Lists(conv);
  for (size_t i = 0; i < lists.size(); ++i) {
    SCOPED_TRACE(lists[i].name);
    const std::string name = lists[i].name;
    // Dispatch ids follow the list order. Case i gets 2i+1 for ToString and 2i+2 for FromString,
    // so BusinessFunctionalityCode has 1 and 2, and XmlErrorCodes (i = 10) has 21 and 22.
    EXPECT_EQ(d.GetIDOfName(name + "ToString"), static_cast<int32_t>(2 * i + 1));
    EXPECT_EQ(d.GetIDOfName(name + "FromString"), static_cast<int32_t>(2 * i + 2));
    const std::string last = lists[i].codes.back();
    const int32_t lastValue = static_cast<int32_t>(lists[i].codes.size()) - 1;
    // A call by name carries the last value through the runtime. std::get throws if the result
    // holds a type other than the one expected.
    EXPECT_EQ(std::get<std::string>(d.Invoke(name + "ToString", xmlbind::InvokeKind_Method, {lastValue})), last);
    EXPECT_EQ(std::get<int32_t>(d.Invoke(name + "FromString", xmlbind::InvokeKind_Method, {last})), lastValue);
  }
}

// ------------------------------------------------------------------ the library as a component

namespace {

// Class, dispatch interface and, for collections, event interface identifiers.
const std::vector<test::Identity> kClassIds = {
    {"EnumConversions",    "{C2236C64-6FD5-4DF9-A69C-718A4B44419E}", "{65B03C6D-969F-4149-9336-13F9E1AACB2D}", ""},
    {"ClassFactory",       "{035E2FAE-42A2-4882-8985-90E2762126C5}", "{A37A4C35-2E45-41D7-B1BE-119D55D89853}", ""},
    {"Enumerations",       "{C754B6BB-5817-4E7D-A75E-5C59F605BA75}", "{EAEE33BF-F754-4D7A-8DBB-5C1339730A4F}", ""},
    {"ADDCON789",          "{23D261A2-2F15-42AD-A1EA-F1E22C2D9A1F}", "{C9CDA50B-D0D2-4218-996C-002DF701F883}", ""},
    {"CALTAXGOD",          "{0AF3F5DA-5ED0-4557-AA68-A29EA6775966}", "{FD967A02-A862-4D69-A069-2D8784A5C95A}", ""},
    {"CARTRA100",          "{58644FF5-39F0-43B7-9275-22A752405EEA}", "{566C458A-77F4-45A6-91FD-494672574A24}", ""},
    {"CodeList",           "{67250CF0-67AB-4272-8995-5EF1E3D6F550}", "{01455439-576B-45A1-AC88-25C89710093B}", ""},
    {"COMCODGODITM",       "{9FB4979F-296D-4D7B-B5AC-5E573749CB69}", "{1439D253-0872-487C-B7C6-C53E870165CA}", ""},
    {"Condition",          "{9D693754-581A-4A0F-9E1B-C3BF03D73440}", "{69D5EE61-6E77-4D84-A235-2C3DCC050D35}", ""},
    {"CONNR2",             "{1B541BE4-3786-4B0E-A8A9-F8EABD91EE4E}", "{42F1C2D0-B550-4EFA-8BFE-121FB95CBDB7}", ""},
    {"CONRESERS",          "{5DEFB46F-354D-4A72-B9C3-AAD47EBF40BE}", "{6C6C9638-0082-4E1C-9182-9D6DFF212F4A}", ""},
    {"DELTER",             "{6EE7D6DE-ECD1-42C2-BDAE-FD76379170B4}", "{06EEA636-C6A2-43F8-A630-72BAB73A14C6}", ""},
    {"Description",        "{DAE52CC4-88A8-49FE-908A-A0BB96CA025D}", "{386FF3DA-C266-4C3F-BD3C-9F2FA01ACC73}", ""},
    {"ENTCUSOFF",          "{3ACBF01D-517C-48AC-A367-4225B0436F27}", "{A72DFC03-81C1-4D42-82C4-C68A7BB8498D}", ""},
    {"FUECON300",          "{DAE973EB-D852-4B42-9422-CA5C379373FC}", "{8FD16D62-AE61-4369-8C80-1DD288A69B00}", ""},
    {"GOOITEGDS",          "{110A604D-F638-4029-B9DE-26D97AEAA1C4}", "{08D8A1AB-A99A-4290-922A-77745C062F0F}", ""},
    {"GRN",                "{2E5BABB7-1472-43A5-9FF4-3E4473A90A93}", "{5BBE0297-5E0C-4E1B-8372-8327E9CF36CA}", ""},
    {"HEAHEA",             "{81BC5806-E6B1-4DD9-B22C-F39A800CF806}", "{5A31C3C7-1052-4D90-9357-F28B4203BA1C}", ""},
    {"ID15A",              "{93E2CDC9-4A53-4362-89E9-A53D775F583F}", "{3906A34D-2E82-4D0E-98CB-7269A6588426}", ""},
    {"ID15AA",             "{091037BD-7525-41EE-AA3F-A230B00B8BE1}", "{C94EFA00-3832-4ACF-9ACB-0A72267BA19B}", ""},
    {"IMPCUSOFF",          "{3E1650B7-FDEC-48A3-BA67-85A2472D8AC7}", "{D8D98EA5-A7E3-436C-BF53-8579936AB2E5}", ""},
    {"ITI",                "{1285DE03-3042-4CDD-B376-B07D004A192E}", "{C5C49662-ACFA-49EF-BE71-707DE9125307}", ""},
    {"MEAOFPRO200",        "{E1628921-8DED-49D4-A5FA-39F2CD71D732}", "{1132F946-AAEC-4293-8FE7-C5FC18EC000A}", ""},
    {"PACGS2",             "{847A4317-AA78-4D7D-956E-453A1628E81E}", "{0BE10D6D-B30B-4430-B87E-EC6FFC10AC0D}", ""},
    {"POSPAYGI400",        "{FE3824FC-366D-448C-A28E-AC7A179A3AF2}", "{66979C56-33C7-4285-8DF0-EA94FB38CBE1}", ""},
    {"PREADMREFAR2",       "{A4AE0475-CA74-404B-8923-0B403E7D1CFF}", "{A71539F2-1F9B-4D70-8455-3E3C9191BC44}", ""},
    {"PRODOCDC2",          "{E73CD0BF-5331-40D7-A644-85AE35C96E03}", "{F0AE7708-93F4-4DD2-B87C-5CC0BF31E314}", ""},
    {"PROV100",            "{7138AFE3-F26B-46B7-A120-C18546F487F9}", "{016D63E5-2065-4D00-84AF-CC20696CAE79}", ""},
    {"REL800",             "{AEA0E580-BDCF-44C7-9EA3-7CF0E7971419}", "{619A106A-ABA2-428B-909A-C52E5FF9B1A1}", ""},
    {"Rule",               "{5DF3FF03-09C3-44F5-880F-991F2B415F05}", "{7ACD2559-1426-4440-833B-183E8C19E8A7}", ""},
    {"SEAIDSID",           "{22904479-53A0-4E17-B07B-AC79E70D5617}", "{4AB1BF1E-34DF-438D-B32B-33F479B2D389}", ""},
    {"SEAINFSLI",          "{0C8E7D12-40EE-43A2-9BEA-32A6371709A2}", "{D63D769C-E975-4A58-BCA8-B1A34590B0A0}", ""},
    {"SPEMENMT2",          "{80B95124-C420-44CD-93ED-10498362C681}", "{01F27458-0F8C-4716-A9D6-055B914B3766}", ""},
    {"STATREP385",         "{AB08CADF-A761-4F53-9444-056071E03389}", "{CC64628A-A49B-49C4-99F9-B1FB0F8A3724}", ""},
    {"TAXADDELE100",       "{B5953210-CDF3-4A98-8415-DC8BEFDE122E}", "{DA709368-697F-4BA7-82BB-63D679E0BEFD}", ""},
    {"TRACONCE1",          "{04B948B4-1740-4AB0-99C2-690966990D9D}", "{856546D1-02D0-45F0-9D33-03EA29BC0DC0}", ""},
    {"TRACONCE2",          "{54B4220C-EEED-4918-8333-C990AB8EA043}", "{CFDD8C80-EC72-413F-AF1D-71B36EDC8DB4}", ""},
    {"TRACONCO1",          "{14B05D95-194F-46AA-A5AA-3F670E25B665}", "{7DCD9E25-FD58-454F-8364-11ED6A2B12CF}", ""},
    {"TRACONCO2",          "{598A830C-E88B-4BE5-BA04-D66D3198EC17}", "{2B14D3AC-C487-448D-A892-7D5DF11CC223}", ""},
    {"TRADAT",             "{41247FB8-CCB2-4C29-821F-3050057D7260}", "{EDCE42AF-77A3-47BB-8B3E-5F290E2AD1B8}", ""},
    {"TRAREP",             "{07FA71A4-8DFA-4561-83BC-3A66ECA39A6C}", "{FC1237DC-70CE-4E5F-9ABC-0A80FA965A01}", ""},
    {"VEHDET",             "{10271847-2C9B-441E-960A-569C8A301115}", "{57D260BF-E1F0-470B-A017-088249B18EBA}", ""},
    {"VEHINVVECDETGI",     "{7421F2E1-FBF8-45A1-8FA0-BDD6B45F9EF8}", "{47B3F2F2-BAB6-4294-8087-C2DE6834AE7E}", ""},
    {"WARIDGI700",         "{96FAD6B0-A2A0-422C-9891-A38FFF14F863}", "{CB9CEE81-A141-4D16-9707-8DCD70E96E3D}", ""},
    {"ADDCON789Col",       "{CB97BBD4-E1C0-4BD0-B6D0-2ED6A6DE26C6}", "{A60FC619-B59F-4772-908C-D8C6ACC3E279}", "{203FDA90-EB8F-42C6-B38F-64EE05B5197F}"},
    {"CALTAXGODCol",       "{34A64CE5-183D-4C4D-8AFE-46968460E996}", "{6D15812C-06EA-4B1A-A342-E53C53667E92}", "{2DED0E69-77E7-40CF-BE1C-4C9CF161F876}"},
    {"CONNR2Col",          "{99D4490F-01B8-4B5B-B3A5-738447151AB7}", "{51ABA376-D6B2-4823-B585-6BC93458CDAF}", "{FB7AD597-3BF4-4874-B009-B9A4B1B27AA1}"},
    {"FUECON300Col",       "{FC25D295-C44D-46B1-8A87-447010A19BD5}", "{AA4F717D-C412-4C72-BF4A-786D7064B4CC}", "{D4B267C7-8099-42E5-9C5A-F8090C0E9512}"},
    {"GOOITEGDSCol",       "{27A5A9E0-702F-4D1A-8945-C691637E7F38}", "{56F3703C-DBFF-468B-8D21-AE57913969D3}", "{823BFD2B-E1FC-410E-8F36-F18C296BF5D9}"},
    {"GRNCol",             "{D96E5077-61EC-43C5-884D-5F653ACD6DEF}", "{9C245D28-3EBF-4533-8A10-7C2C81E5A150}", "{5E9FAF22-BFE9-4228-81BA-9400365E11D1}"},
    {"ITICol",             "{D8AC75B8-A1BF-447F-8DFC-40277B0A1C95}", "{4E9BBE98-F9A9-4FFB-8224-88657415D292}", "{93C5792F-7340-4948-B605-15F5AD1DCD95}"},
    {"MEAOFPRO200Col",     "{AF86633D-6D55-4324-87EC-2606F0AC42E6}", "{0997DD93-FD7F-4176-97FC-52D1ACDFF71D}", "{D23BA72E-A8D7-4180-B786-3BBC9C7D2866}"},
    {"PACGS2Col",          "{2D9A5541-C65A-45F7-9996-ED23AE0E6FE5}", "{F8CDC11F-0FA0-4667-AB8D-53E2BEA402B3}", "{A9D0E5C7-0EC3-4C33-9B0D-3F14C7A739CD}"},
    {"PREADMREFAR2Col",    "{EB1A71AC-8F3E-4817-B382-94783BCBC9F5}", "{A179ADD3-79EA-4F03-9981-84C80CD07B5C}", "{A4954FFA-89BF-4400-82B0-5F9303A7A466}"},
    {"PRODOCDC2Col",       "{7D24B7EE-ED9B-46F8-9D2D-20705E43D769}", "{22325D32-F1FB-4B25-BBBE-F766F8664DC5}", "{6E6416CD-B057-4B04-9F68-5F3EF557B453}"},
    {"SEAIDSIDCol",        "{FE287B09-2B9F-4A6A-B839-26E5D18A75C6}", "{0A04988B-71C6-4979-BC26-19B44B2E1F16}", "{98B4FAA4-7E04-4CC2-ABFA-23A9D50DEDCD}"},
    {"SPEMENMT2Col",       "{83FBD49B-CA4E-4799-84D2-E43ECE9AD6B1}", "{B19C8DED-88CF-4D5A-9DBC-423D88FD4BEF}", "{3358B312-B874-4351-9295-35B134003BD9}"},
    {"TAXADDELE100Col",    "{D4941972-730E-4C03-A734-C3448D487E4B}", "{F67FCFAD-5795-432C-81A3-050CFF5FF02C}", "{6C4F2178-773E-4346-9616-5CBBE8596087}"},
    {"VEHDETCol",          "{64B54EAA-BA28-4D97-9533-CE7BFD8E8EC9}", "{FA23F350-07EF-4F1B-8E75-333EB7E2193C}", "{7E701C33-7761-4B78-B3BA-FC21C6134876}"},
    {"VEHINVVECDETGICol",  "{A622DF29-C1D0-4F4B-A106-9FDFC17D99F8}", "{AAC47F02-6643-4C52-92CD-0CC90351355C}", "{12FD63F7-3E07-4B15-A07D-5E28C0DB970F}"},
};

// The class enumeration and the eleven code lists, each with a fixed identifier: twelve entries,
// which the enumeration count of 12 below matches.
const std::vector<test::FixedId> kEnumIds = {
    {"Castrevy_Classes",          "{BD990654-606F-48D6-8F86-DE6D71B0616C}"},
    {"BusinessFunctionalityCode", "{E9FDCAF6-46F7-4636-A248-8EA4545D7573}"},
    {"DayInTheWeek",              "{AAD9F613-3ED0-4E4B-A69E-72757C9DE47E}"},
    {"EoriAeoErrorCode",          "{749B5C82-2DCB-430A-90DE-76EDBDB19BA0}"},
    {"Flag",                      "{053B7009-6149-4499-AA35-FC8330A9F860}"},
    {"FunctionalErrorCodes",      "{BFF051E6-8BB0-4F10-A1F7-D2530A338B5A}"},
    {"MessageTypes",              "{F1026D66-A512-4B2D-A286-BA91B62D39AE}"},
    {"ModificationType",          "{96F4BE0A-FC8D-4D95-A768-0BC77DA62210}"},
    {"MonthOfYear",               "{AAA9E757-5EA9-436D-BBD4-9A4B29CABF94}"},
    {"PrefixSuffixLevel",         "{A53B9763-50EC-4F6C-85C2-CBEC1A13C2CE}"},
    {"SystemUnavailabilityType",  "{C09914B9-7EA8-495B-830F-CF820E50AE56}"},
    {"XmlErrorCodes",             "{19089693-6CFB-45C0-BCE7-410ABB6C8372}"},
};

}  // namespace

TEST(TypeLibrary, IdentityHelpStringAndLocale) {
  const xmlbind::TypeLibrary& lib = TypeLib();
  EXPECT_EQ(lib.name, "Castrevy");
  // The library identifier and the version 1.0 are compared against exact values.
  EXPECT_EQ(lib.libid.ToString(), "{2818EAF3-1AD0-4637-91A7-62AA68244666}");
  EXPECT_EQ(lib.major, 1);
  EXPECT_EQ(lib.minor, 0);
  EXPECT_EQ(lib.lcid, 0x0409);
  // The help string is compared as exact text.
  EXPECT_EQ(lib.helpString, "Tarvo IMP - ID15 (Eisagogi)");
  // The library carries no version block.
  EXPECT_TRUE(xmlbind::VersionBlock::Read(CASTREVY_LIBRARY).fields.empty());
}

TEST(TypeLibrary, EveryClassInterfaceAndEnumerationHasItsFixedIdentifier) {
  const xmlbind::TypeLibrary& lib = TypeLib();
  // Each row gives a class identifier and a dispatch interface identifier. The event interface
  // identifier is filled in only for the sixteen collections.
  test::ExpectIdentities(lib, kClassIds);
  // The helper reports how many enumerations matched, and all twelve must match.
  EXPECT_EQ(test::ExpectFixedIds(lib, kEnumIds).enums, kEnumIds.size());

  // Three frame classes, 41 element classes and 16 collections, each with its
  // dispatch interface; each collection adds its event interface; the class
  // enumeration and the eleven code lists. Nothing else, and no identifier twice.
  EXPECT_EQ(lib.classes.size(), 60u);
  EXPECT_EQ(lib.interfaces.size(), 76u);
  EXPECT_EQ(lib.enums.size(), 12u);
  EXPECT_EQ(lib.TypeCount(), 60u + 76u + 12u);
  // No identifier may appear twice anywhere in the library.
  test::ExpectDistinctIdentifiers(lib);
}

TEST(TypeLibrary, EnumerationsNameTheirMembers) {
  const xmlbind::TypeLibrary& lib = TypeLib();
  const auto* classes = lib.FindEnum("Castrevy_Classes");
  ASSERT_NE(classes, nullptr);
  // ClsName_NONE at 0, plus 41 element classes and 16 collections, makes 58 values for ids 0 to
  // 57. That is why a row's id can be used directly as its index.
  ASSERT_EQ(classes->values.size(), 58u);
  EXPECT_EQ(classes->values[0].name, "ClsName_NONE");
  for (const test::ElementClassRow& c : kElementClasses) {
    // The member name is "ClsName_" followed by the class name, and its value equals its id. This
    // holds even for the twin, ClsName_ID15AA at 17.
    EXPECT_EQ(classes->values[static_cast<size_t>(c.id)].name, std::string("ClsName_") + c.className);
    EXPECT_EQ(classes->values[static_cast<size_t>(c.id)].value, c.id);
  }
  for (const test::CollectionRow& c : kCollections) {
    EXPECT_EQ(classes->values[static_cast<size_t>(c.id)].name, std::string("ClsName_") + c.className);
    EXPECT_EQ(classes->values[static_cast<size_t>(c.id)].value, c.id);
  }

  auto conv = GetClassFactory()->EnumConverter();
  for (const ListCase& list : Lists(conv)) {
    SCOPED_TRACE(list.name);
    const auto* e = lib.FindEnum(list.name);
    ASSERT_NE(e, nullptr);
    // Each code-list enumeration has one member per code, with values 0, 1, 2 and so on, and
    // member names built the same way MemberName builds them.
    ASSERT_EQ(e->values.size(), list.codes.size());
    for (size_t v = 0; v < list.codes.size(); ++v) {
      EXPECT_EQ(e->values[v].value, static_cast<int32_t>(v));
      EXPECT_EQ(e->values[v].name, MemberName(list.name, list.codes[v]));
    }
  }
  const auto* errors = lib.FindEnum("EoriAeoErrorCode");
  ASSERT_NE(errors, nullptr);
  // These spot checks of the shortened names do not rely on MemberName being right.
  EXPECT_EQ(errors->values[0].name, "EoriAeoErrorCode_GENMinusCORR");
  EXPECT_EQ(errors->values[1].name, "EoriAeoErrorCode_GENMinusINusSEQUENCE");
  EXPECT_EQ(errors->values[2].name, "EoriAeoErrorCode_GENMinusWRMinusENVID");

  // The converter's interface: the pairs in the lists' alphabetical order.
  const auto* converter = lib.FindInterface("_EnumConversions");
  // The converter interface lists ToString and then FromString for each list, in the lists'
  // alphabetical order. This is the same order that gives the dispatch ids 2i+1 and 2i+2.
  ASSERT_NE(converter, nullptr);
  std::vector<std::string> members;
  for (const auto& m : converter->members) members.push_back(m.name);
  std::vector<std::string> expected;
  for (const ListCase& list : Lists(conv)) {
    expected.push_back(std::string(list.name) + "ToString");
    expected.push_back(std::string(list.name) + "FromString");
  }
  EXPECT_EQ(members, expected);
}

TEST(Registration, RegistersAndCreatesEveryCreatableClass) {
  // 59 creatable classes, one fewer than the 60 classes counted in the type library.
  test::ExpectRegistersEveryCreatableClass(CASTREVY_LIBRARY, 59u);
}
