// The Hermostyn frame: class factory, class identifiers, the per-thread
// factory, loading documents by key, the annotation classes, and the library
// file as a component (type library, version block, registration).
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "Hermostyn/Hermostyn.hpp"
#include "StatusSupport.hpp"
#include "ComponentChecks.hpp"
#include "FrameChecks.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace Hermostyn;
using test::ExpectError;
namespace fs = std::filesystem;

namespace {

// Reads the type library of the built library file through the test support helper; every
// TypeLibrary test below uses it.
const xmlbind::TypeLibrary& TypeLib() { return test::TypeLibraryOf(HERMOSTYN_LIBRARY); }

// The element classes by id: class name and the element name it gives itself.
const std::vector<test::ElementClassRow> kClasses = {
    {1, "CodeList", "codeList"},    {2, "Condition", "condition"}, {3, "CUSOFF", "CUSOFF"},
    {4, "DC715A", "DC715A"},        {5, "DC715AA", "DC715A"},      {6, "Description", "description"},
    {7, "GOOITEGDS", "GOOITEGDS"},  {8, "HEAHEA", "HEAHEA"},       {9, "MESSPLR", "MESSPLR"},
    {10, "PACGS2", "PACGS2"},       {11, "PDCGIREFDEC", "PDCGIREFDEC"}, {12, "REFDEC", "REFDEC"},
    {13, "Rule", "rule"},           {14, "SEAIDGODITM", "SEAIDGODITM"}, {15, "TEMPSTOR", "TEMPSTOR"},
    {16, "TRADETPER", "TRADETPER"},
};

// The collections by id: class name and item class.
const std::vector<test::CollectionRow> kCollections = {
    {17, "GOOITEGDSCol", "GOOITEGDS"},
    {18, "PACGS2Col", "PACGS2"},
    {19, "PDCGIREFDECCol", "PDCGIREFDEC"},
    {20, "SEAIDGODITMCol", "SEAIDGODITM"},
};

}  // namespace

// ------------------------------------------------------------------ class factory

TEST(ClassFactory, CreateClassRefusesNoneAndEveryIdThatIsNoElementClass) {
  // CreateClass accepts only the element-class ids 1 to 16. Ids 17 to 20 belong to collections, 21
  // is one past the last id, and the negative and extreme values fall outside the range
  // altogether.
  ClassFactory factory;
  // The collection ids, one past the last id and negative ids are all unknown.
  test::ExpectCreateClassRefuses(factory, {17, 18, 19, 20, 21, -1, INT32_MIN, INT32_MAX});
}

// Every element class must be creatable by id and must report its default element name from
// kClasses.
TEST(ClassFactory, CreatesEveryElementClassUnderItsDefaultOrGivenName) {
  ClassFactory factory;
  // This count guards kClasses: an element class added to or removed from the library fails here
  // first.
  ASSERT_EQ(Library().elementClassCount, 16);
  test::ExpectCreatesEveryElementClass(factory, kClasses);

  // CreateNamedClass replaces the default element name with the given one. The cast checks that
  // the id produced a HEAHEA object.
  auto heading = std::dynamic_pointer_cast<HEAHEA>(factory.CreateNamedClass(ClsName_HEAHEA, "X"));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->ElementName(), "X");
  // An empty name is not replaced by the class's default.
  EXPECT_EQ(factory.CreateNamedClass(ClsName_CUSOFF, "")->ElementName(), "");  // used unchanged
}

// CreateClassCollection accepts only the collection ids. Element ids such as 1, 4, 5 and 16 are
// refused, as are out-of-range ids.
TEST(ClassFactory, CreateClassCollection) {
  ClassFactory factory;
  test::ExpectCreateClassCollectionRefuses(factory, {1, 4, 5, 16, 21, -1, INT32_MAX});

  // The arguments are the collection id, the element name, a third text (empty here), and the
  // minimum and maximum occurrences. A new collection starts with no items.
  auto packages = std::dynamic_pointer_cast<PACGS2Col>(factory.CreateClassCollection(18, "PACGS2", "", 1, 9));
  ASSERT_NE(packages, nullptr);
  EXPECT_EQ(packages->ElementName(), "PACGS2");
  EXPECT_EQ(packages->MinOccurs(), 1);
  EXPECT_EQ(packages->MaxOccurs(), 9);
  EXPECT_EQ(packages->Count(), 0);

  // Every collection id works; the four values are passed on unchecked.
  test::ExpectCreatesEveryCollection(factory, kCollections, "");
}

// Fails for each id tried, whether it belongs to an element class, a collection, or is out of
// range.
TEST(ClassFactory, CreateEnumCollectionAlwaysFails) {
  ClassFactory factory;
  test::ExpectCreateEnumCollectionFails(factory, {1, 17, 20, 21, -3});
}

// Each factory keeps a single converter: repeated calls on a give the same object, while b gives a
// different one.
TEST(ClassFactory, EnumConverterIsKeptPerFactory) {
  ClassFactory a, b;
  test::ExpectConverterKeptPerFactory(a.EnumConverter(), a.EnumConverter(), b.EnumConverter());
  // The thread's factory likewise returns the same converter on every call.
  EXPECT_EQ(GetClassFactory()->EnumConverter(), GetClassFactory()->EnumConverter());
}

// ------------------------------------------------------------------ thread's factory

TEST(GetClassFactory, OneFactoryPerThreadPreparingItsDefaultContextOnce) {
  // The root made later creates children and collections through the thread's factory.
  test::ExpectOneFactoryPerThread({[] { return GetClassFactory(); }, [] { return std::make_shared<ClassFactory>(); },
                                   ClsName_CUSOFF, ClsName_DC715A,
                                   {{"http://www.w3.org/2001/XMLSchema-instance", "xs"}}});
}

// AsXmlObjectBase returns the very object it is given, not a copy or wrapper.
TEST(GetClassFactory, AsXmlObjectBaseHandsBackWhatItIsGiven) {
  test::ExpectHandsBackWhatItIsGiven(&AsXmlObjectBase, std::make_shared<Rule>());
}

// ------------------------------------------------------------------ class identifiers

TEST(ClassIdentifiers, RunInTheOrderOfTheElementNames) {
  // The ids follow the class names in case-insensitive alphabetical order, with 0 reserved for
  // NONE. These are the values CreateClass accepts, and the type library's class enumeration lists
  // them in the same order.
  EXPECT_EQ(ClsName_NONE, 0);
  EXPECT_EQ(ClsName_CodeList, 1);
  EXPECT_EQ(ClsName_Condition, 2);
  EXPECT_EQ(ClsName_CUSOFF, 3);
  EXPECT_EQ(ClsName_DC715A, 4);
  EXPECT_EQ(ClsName_DC715AA, 5);
  EXPECT_EQ(ClsName_Description, 6);
  EXPECT_EQ(ClsName_GOOITEGDS, 7);
  EXPECT_EQ(ClsName_HEAHEA, 8);
  EXPECT_EQ(ClsName_MESSPLR, 9);
  EXPECT_EQ(ClsName_PACGS2, 10);
  EXPECT_EQ(ClsName_PDCGIREFDEC, 11);
  EXPECT_EQ(ClsName_REFDEC, 12);
  EXPECT_EQ(ClsName_Rule, 13);
  EXPECT_EQ(ClsName_SEAIDGODITM, 14);
  EXPECT_EQ(ClsName_TEMPSTOR, 15);
  EXPECT_EQ(ClsName_TRADETPER, 16);
  // The collections come after all element classes, in the order of their item classes.
  EXPECT_EQ(ClsName_GOOITEGDSCol, 17);
  EXPECT_EQ(ClsName_PACGS2Col, 18);
  EXPECT_EQ(ClsName_PDCGIREFDECCol, 19);
  EXPECT_EQ(ClsName_SEAIDGODITMCol, 20);
}

// ------------------------------------------------------------------ annotation classes

TEST(Annotations, AttributesOnlyWithTheDefaultedCodeListType) {
  // A new CodeList has its type defaulted, which the helper checks. IsValidType(true) leaves that
  // default in place, as the next line confirms.
  CodeList list;
  test::ExpectNewCodeListWithDefaultedType(list);
  list.IsValidType(true);  // nothing happens
  EXPECT_EQ(list.Type_(), "technical");
  // A type that has been set replaces the default in what is read back, and it survives the XML
  // round trip below.
  list.Type_("business");
  list.Name_("CL380");
  EXPECT_EQ(list.Type_(), "business");

  // No facet: any text is taken as it is (whitespace rule 1).
  Condition condition;
  // The leading space and tab are kept by the setter, and also by the write and read through XML
  // further down.
  condition.Name_(" C 001\t");
  EXPECT_EQ(condition.Name_(), " C 001\t");
  Description description;
  description.value("Proof of customs status");
  Rule rule;
  rule.Name_("R0417");

  // Each writes its element with its attributes and reads back by its key.
  auto& f = *GetClassFactory();
  // FromXml picks the class by the root element name (codeList here), and both attributes come
  // back as they were set.
  auto readList = std::dynamic_pointer_cast<CodeList>(f.FromXml(list.ToXml()));
  ASSERT_NE(readList, nullptr);
  EXPECT_EQ(readList->Name_(), "CL380");
  EXPECT_EQ(readList->Type_(), "business");
  EXPECT_EQ(std::dynamic_pointer_cast<Condition>(f.FromXml(condition.ToXml()))->Name_(), " C 001\t");
  EXPECT_EQ(std::dynamic_pointer_cast<Description>(f.FromXml(description.ToXml()))->value(),
            "Proof of customs status");
  EXPECT_EQ(std::dynamic_pointer_cast<Rule>(f.FromXml(rule.ToXml()))->Name_(), "R0417");
  // Description writes its text as the value attribute of an empty element, not as element
  // content.
  EXPECT_NE(description.ToXml().find("<description value=\"Proof of customs status\"/>"), std::string::npos);

  // A code list read without its type takes the default.
  auto defaulted = std::dynamic_pointer_cast<CodeList>(f.FromXml("<codeList name=\"CL231\"/>"));
  ASSERT_NE(defaulted, nullptr);
  EXPECT_EQ(defaulted->Type_(), "technical");
  // A type filled in from the default counts as valid.
  EXPECT_TRUE(defaulted->IsValidType());
}

// ------------------------------------------------------------------ loading documents

TEST(FromXml, EveryKeyLoadsItsClassAndTheRootNeverTheTwin) {
  // Each case pairs a minimal document with the class that its root element name must load.
  struct Case {
    const char* xml;
    const char* className;
  };
  const Case cases[] = {
      {"<codeList name=\"CL01\"/>", "CodeList"},
      {"<condition name=\"C001\"/>", "Condition"},
      {"<CUSOFF><RefNumCUSOFF2077>GR004120</RefNumCUSOFF2077></CUSOFF>", "CUSOFF"},
      {"<description value=\"x\"/>", "Description"},
      {"<GOOITEGDS><IteNumGDS7>1</IteNumGDS7><GooDesGDS23>Oranges</GooDesGDS23>"
       "<PlaLoaGOOITE333>EGALY</PlaLoaGOOITE333><CerComGooIteGIREFDEC>1</CerComGooIteGIREFDEC></GOOITEGDS>",
       "GOOITEGDS"},
      {"<HEAHEA><RefNumHEA4>R</RefNumHEA4><TraModAtBorHEA76>10</TraModAtBorHEA76>"
       "<ArrDatHEA140>20261211</ArrDatHEA140><HEAIdeofmeatra>MSC AURORA</HEAIdeofmeatra>"
       "<PlaofprocodHEA>GRPIR</PlaofprocodHEA></HEAHEA>",
       "HEAHEA"},
      {"<MESSPLR><IDPLR7>GR1</IDPLR7><IDTypePLR8>1</IDTypePLR8></MESSPLR>", "MESSPLR"},
      {"<PACGS2><KinOfPacGS23>CT</KinOfPacGS23></PACGS2>", "PACGS2"},
      {"<PDCGIREFDEC><DoctypPDCGIREFDEC>N705</DoctypPDCGIREFDEC><DocrefPDCGIREFDEC>B1</DocrefPDCGIREFDEC>"
       "</PDCGIREFDEC>",
       "PDCGIREFDEC"},
      {"<REFDEC><DocRefNumREFDEC>26GR004120E0004175</DocRefNumREFDEC><DecType2331>T2L</DecType2331></REFDEC>",
       "REFDEC"},
      {"<rule name=\"R1\"/>", "Rule"},
      {"<SEAIDGODITM><SeaIdSEAIDGODITM>S1</SeaIdSEAIDGODITM></SEAIDGODITM>", "SEAIDGODITM"},
      {"<TEMPSTOR><WarTypTEMSTOR1>2</WarTypTEMSTOR1><WarIdeNEWTEMSTO7>W1</WarIdeNEWTEMSTO7></TEMPSTOR>",
       "TEMPSTOR"},
      {"<TRADETPER><IdTypTDP>1</IdTypTDP><IdTDP>GR1</IdTDP></TRADETPER>", "TRADETPER"},
  };
  auto& f = *GetClassFactory();
  // The loaded class is identified by the class name in its metadata, so a key mapped to the wrong
  // class shows up as a mismatched name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    auto obj = std::dynamic_pointer_cast<xmlbind::ElementObject>(f.FromXml(c.xml));
    ASSERT_NE(obj, nullptr);
    EXPECT_STREQ(obj->Meta().className, c.className);
  }

  // The root's key comes first: a DC715A document never makes a twin.
  const std::string message = test::ReadFile(fs::path(EXAMPLES_DIR) / "DC715A.xml");
  // DC715A and DC715AA share the element name DC715A. The root class's key is looked up first, so
  // a message document loads as DC715A, and the second check makes sure it is not a DC715AA.
  auto root = f.FromXml(message);
  EXPECT_NE(std::dynamic_pointer_cast<DC715A>(root), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<DC715AA>(root), nullptr);
}

// An xsi:type attribute chooses the class whatever the element is called. The object then reports
// its class's own element name, CUSOFF, not the Office tag it was read from.
TEST(FromXml, DeclaredTypeChoosesTheClassAndTheObjectKeepsItsOwnName) {
  auto office = std::dynamic_pointer_cast<CUSOFF>(GetClassFactory()->FromXml(
      "<Office xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"CUSOFF\">"
      "<RefNumCUSOFF2077>GR004120</RefNumCUSOFF2077></Office>"));
  ASSERT_NE(office, nullptr);
  EXPECT_EQ(office->ElementName(), "CUSOFF");
  // Child content is read into the typed member just as it is for an element named by its key.
  EXPECT_EQ(office->RefNumCUSOFF2077(), "GR004120");

  // The declared type wins over an element name that is a key itself.
  test::ExpectNoKeyLoads(
      *GetClassFactory(),
      {{"<CUSOFF xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"OFFICE\"/>", "OFFICE"}});
}

// A key matches only the exact local name on an element without a namespace. Other letter cases,
// prefixed or default namespaces, and names of classes that have no key of their own are all
// refused.
TEST(FromXml, RefusesElementsThatNoKeyNames) {
  auto& f = *GetClassFactory();
  test::ExpectNoKeyLoads(f, {
                                {"<dc715a/>", "dc715a"},                        // other letter case
                                {"<p:DC715A xmlns:p=\"urn:dc715a\"/>", "DC715A"},  // any namespace
                                {"<DC715A xmlns=\"http://www.w3.org/2001/XMLSchema-instance\"/>", "DC715A"},
                                {"<DC715AA/>", "DC715AA"},               // the twin's class name is no key
                                {"<CodeList name=\"x\"/>", "CodeList"},  // an annotation's class name
                                {"<GOOITEGDSCol/>", "GOOITEGDSCol"},     // collections have no key
                                {"<PRODOCDC2/>", "PRODOCDC2"},           // classes of the other message
                                {"<REPREP/>", "REPREP"},
                                {"<DC815A/>", "DC815A"},
                            });

  // Parse failures carry the parser's reason after CR LF.
  test::ExpectParseFailuresCarryTheReason(f, {"<DC715A>"});
}

// FromXmlElement loads an element that has already been parsed. The context argument is optional,
// so the same element can be loaded with or without one.
TEST(FromXml, ParsedElementLoadsWithTheCallersOrTheThreadsContext) {
  xmlbind::XmlDocument doc;
  ASSERT_TRUE(doc.LoadXml("<rule name=\"R0417\"/>"));
  xmlbind::SerializationContext ctx;
  auto rule = std::dynamic_pointer_cast<Rule>(GetClassFactory()->FromXmlElement(*doc.DocumentElement(), &ctx));
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->Name_(), "R0417");
  auto again = std::dynamic_pointer_cast<Rule>(GetClassFactory()->FromXmlElement(*doc.DocumentElement()));
  ASSERT_NE(again, nullptr);
  // Each load creates a new object, even from the same parsed element.
  EXPECT_NE(again, rule);
}

// ------------------------------------------------------------------ the library as a component

TEST(TypeLibrary, CarriesEveryFixedIdentifier) {
  // The fixed names and identifiers of the built type library; changing any of them makes this
  // test fail.
  const xmlbind::TypeLibrary& lib = TypeLib();
  EXPECT_EQ(lib.name, "Hermostyn");
  EXPECT_EQ(lib.libid.ToString(), "{D74ED037-AD9D-4130-AA4C-DBD52D595A2B}");
  EXPECT_EQ(lib.helpString, "Tarvo ICS - DC715A (Vevaiosi Teloneiakou Haraktira PE)");
  EXPECT_EQ(lib.helpFile, "");
  // The type library version is 1.0, separate from the file version 1.20 checked in VersionBlock.
  EXPECT_EQ(lib.major, 1);
  EXPECT_EQ(lib.minor, 0);
  EXPECT_EQ(lib.lcid, 0x0409);

  // Each row names a class and two identifiers. A third identifier is filled in only for the four
  // collections, matching the event interface that each collection adds.
  status::ExpectIdentities(
      lib, {
               {"EnumConversions", "{AAD4FD4C-A3E0-4118-B738-F75F782B9750}", "{B928971C-B10B-432B-ADC7-044F3EF3232D}",
                ""},
               {"ClassFactory", "{83A760B9-78A7-4C5A-8B52-4C80F28D654D}", "{EC4A2E27-C905-4DD7-8155-1B532C7186B1}", ""},
               {"Enumerations", "{3CD00A86-E4B1-4BCD-BC80-974F0492E548}", "{8609ED01-66BE-40DF-8779-B2EA41BE7332}", ""},
               {"CodeList", "{352B6288-EBC4-435F-BCD2-55803AE8BD10}", "{1B870BF3-2991-4E79-B980-AD1A25925E1C}", ""},
               {"Condition", "{3F7BA28E-3A54-4041-A08E-CB9C789BA696}", "{08CCE6F3-63C6-492F-9BA2-0CC19D004376}", ""},
               {"CUSOFF", "{C308A64A-1ED3-486D-AE6D-E1C155E2E991}", "{91BCACC2-927E-411D-96E4-08F2CA8DCE29}", ""},
               {"DC715A", "{4EC75A57-CD20-4FF5-BE65-9AE6BC4B5366}", "{9D54DB17-9812-481D-9572-72973A3B2220}", ""},
               {"DC715AA", "{0193B269-2057-49D5-8C06-B1132479A7FE}", "{0F7180CB-35D4-409B-8D9A-60A560D9B2D0}", ""},
               {"Description", "{D605E8B8-AC86-4ABF-BF59-8F7A007AA589}", "{2E9BD84A-0553-4DBE-8D64-544CC0B4C6DC}", ""},
               {"GOOITEGDS", "{54AFA1F9-F0ED-489F-A03E-E99F7AF0BF8D}", "{7DD51564-E062-4314-A125-3B22736BAD81}", ""},
               {"HEAHEA", "{686ADFFB-56FD-4028-B5A6-00B30CC9D89A}", "{A22D0B7A-5211-41F3-97C1-4A168DF8B1AD}", ""},
               {"MESSPLR", "{1146D963-7E9B-490B-8C7D-95580C482F7D}", "{4534E394-CFC9-408C-9A8D-858016314479}", ""},
               {"PACGS2", "{58A12927-AE29-4530-9043-57BA142F328B}", "{FF9A1B56-CFA3-47A6-978D-49B57DBECFB3}", ""},
               {"PDCGIREFDEC", "{83A17069-F99F-44FB-8DDF-F1C4EA8D3FFE}", "{C5FDD0F5-DFB9-4D05-9666-663925EF919A}", ""},
               {"REFDEC", "{CD3E52BF-4E0F-451D-A9F8-479E488B450C}", "{11D00B66-5EF3-4D6B-862F-D5E53E4F9AB5}", ""},
               {"Rule", "{1A187009-C42F-4EEA-9EE8-FC3BD9879E71}", "{A5BA3C57-154E-41ED-82FA-FA9877C28E0D}", ""},
               {"SEAIDGODITM", "{C93BE1AA-D2FB-4A43-9222-DEDA9BBE3B7E}", "{5F90B17F-B70F-4A7F-95E2-2E5F248FAABD}", ""},
               {"TEMPSTOR", "{848CD4F3-876F-4ECB-B818-E3010A8B09BE}", "{44867FD0-CD9C-4532-8C15-141676B3B42A}", ""},
               {"TRADETPER", "{62EBC036-34A7-4364-89A7-0D0AFB858A9E}", "{2BF950CA-FE5A-4CBD-94D5-00377EE218EB}", ""},
               {"GOOITEGDSCol", "{E6A0883A-F58D-4AB7-9FC8-AEA6958DF4AB}", "{4047FBB1-5153-4546-B3AE-B654BCE66A6E}",
                "{5F2A27BF-3506-4119-8777-716A2A7E7E07}"},
               {"PACGS2Col", "{2D5278F4-1F19-45F5-B242-8CA48AAA8C06}", "{A1652AEE-2E9D-4030-B332-E8A9D0A21FE9}",
                "{FABAC8A1-23AF-487F-9185-E8178BB517C7}"},
               {"PDCGIREFDECCol", "{45D38753-3922-4900-81CA-03479C4FE7A9}", "{1DD59B75-6852-4093-826B-59F4701D8B5C}",
                "{EBCA362B-F8D0-4A11-B368-359918126146}"},
               {"SEAIDGODITMCol", "{A85CD35D-7897-4F6F-8C9E-CAFD53ACD7D2}", "{78F170EF-5C33-4724-AF06-4BCA6B14B860}",
                "{D528519F-E804-4DE0-9966-83D8951D0FA8}"},
           });

  // The class enumeration and the code lists with their identifiers.
  const std::vector<std::pair<std::string, std::string>> enums = {
      {"Hermostyn_Classes", "{BD2B4248-1AF2-4F71-8018-2430F989E6F5}"},
      {"BusinessFuncionalityCode", "{75357816-8D29-4A8F-A2D2-BE4DC0DCAD65}"},
      {"DayInTheWeek", "{50B31840-17B7-4C45-8035-3751AFB92CAC}"},
      {"EoriAeoErrorCode", "{D130945D-D3D5-4D0A-A140-E113D94F1B5E}"},
      {"Flag", "{0D42AF80-DEC9-4DFE-B706-6C37576134CE}"},
      {"FunctionalErrorCodes", "{1279FD4C-1F0F-496D-85CF-242BE925581A}"},
      {"MessageTypes", "{5957710B-3C7C-44DF-9A44-73A55AD51922}"},
      {"ModificationType", "{2509028F-0DB3-48A3-A6AC-8F20BCC0B7A8}"},
      {"MonthOfYear", "{8DF97538-7205-4E47-9DA3-ED93512BA844}"},
      {"PrefixSuffixLevel", "{ABF12A9B-5EA0-4CFF-8B93-257E9FC54469}"},
      {"SystemUnavailabilityType", "{B68B87BB-8273-4D0D-AC5C-B17EB16439B5}"},
      {"XmlErrorCodes", "{27B9E25C-C66A-46E9-BA84-8FE63217528A}"},
  };
  // Enumerations are listed in order: the class enumeration first, then the eleven code lists
  // alphabetically.
  ASSERT_EQ(lib.enums.size(), enums.size());
  for (size_t i = 0; i < enums.size(); ++i) {
    SCOPED_TRACE(enums[i].first);
    EXPECT_EQ(lib.enums[i].name, enums[i].first);
    EXPECT_EQ(lib.enums[i].id.ToString(), enums[i].second);
  }
  // The class enumeration has 21 members: NONE plus ids 1 to 20, each member's value being its
  // position.
  const auto* classes = lib.FindEnum("Hermostyn_Classes");
  ASSERT_EQ(classes->values.size(), 21u);
  EXPECT_EQ(classes->values[0].name, "ClsName_NONE");
  EXPECT_EQ(classes->values[5].name, "ClsName_DC715AA");
  EXPECT_EQ(classes->values[20].name, "ClsName_SEAIDGODITMCol");
  EXPECT_EQ(classes->values[20].value, 20);

  // 16 element classes, 4 collections and the three frame classes, each with
  // its dual interface; each collection adds its event interface.
  EXPECT_EQ(lib.classes.size(), 23u);
  // 23 dual interfaces plus one event interface for each of the 4 collections gives 27.
  EXPECT_EQ(lib.interfaces.size(), 27u);
  // 23 classes plus 27 interfaces plus 12 enumerations gives 62 types.
  EXPECT_EQ(lib.TypeCount(), 62u);
  // No identifier may appear twice among the libraries, classes, interfaces and enumerations
  // checked above.
  test::ExpectDistinctIdentifiers(lib);
}

TEST(TypeLibrary, ElementClassesImplementTheRuntimeInterfacesAndListTheirMembersInEntryOrder) {
  const xmlbind::TypeLibrary& lib = TypeLib();
  const auto* root = lib.FindClass("DC715A");
  ASSERT_NE(root, nullptr);
  // The root class has three interfaces. Only the second and third are checked here, as the
  // runtime interfaces XmlGeneratedClass and XmlObjectBase.
  ASSERT_EQ(root->interfaces.size(), 3u);
  EXPECT_EQ(root->interfaces[1].name, "XmlGeneratedClass");
  EXPECT_EQ(root->interfaces[2].name, "XmlObjectBase");
  // ClassFactory and Enumerations are flagged as creatable application objects with a predeclared
  // id.
  EXPECT_EQ(lib.FindClass("ClassFactory")->flags, (std::vector<std::string>{"cancreate", "appobject", "predeclid"}));
  EXPECT_EQ(lib.FindClass("Enumerations")->flags, (std::vector<std::string>{"cancreate", "appobject", "predeclid"}));
  // _Enumerations has no members of its own; the code lists appear as separate enumerations in the
  // type library.
  EXPECT_TRUE(lib.FindInterface("_Enumerations")->members.empty());

  // Accessors in entry order, each optional simple member followed by its flag.
  EXPECT_EQ(status::MemberNames(*lib.FindInterface("_DC715AA")),
            status::WithDocumentMethods({"ElementName", "MesSenMES3", "MesRecMES6", "DatOfPreMES9", "TimOfPreMES10",
                                         "PriMES15", "IsValidPriMES15", "TesIndMES18", "IsValidTesIndMES18",
                                         "MesIdeMES19", "MesTypMES20", "CorIdeMES25", "IsValidCorIdeMES25", "HEAHEA",
                                         "CUSOFF", "TRADETPER", "REFDEC", "TEMPSTOR", "MESSPLR"}));
  // Required simple members such as KinOfPacGS23, and child elements such as HEAHEA or PACGS2, get
  // no IsValid flag. Only optional simple members are followed by one.
  EXPECT_EQ(status::MemberNames(*lib.FindInterface("_PACGS2")),
            status::WithDocumentMethods({"ElementName", "MarNumOfPacGSL21", "IsAvyouZvlPjtNgEdcXCF97",
                                         "KinOfPacGS23", "NumOfPacGS24", "IsValidNumOfPacGS24", "NumOfPieGS25",
                                         "IsValidNumOfPieGS25"}));
  EXPECT_EQ(status::MemberNames(*lib.FindInterface("_GOOITEGDS")),
            status::WithDocumentMethods({"ElementName", "IteNumGDS7", "TarCodGDS2022", "IsValidTarCodGDS2022",
                                         "GooDesGDS23", "GroMasGDS46", "IsValidGroMasGDS46", "PlaLoaGOOITE333",
                                         "CerComGooIteGIREFDEC", "ComHEAREFDEC", "IsValidComHEAREFDEC", "PACGS2",
                                         "SEAIDGODITM", "PDCGIREFDEC"}));
  // Collection interfaces list only the collection members, without the document methods the
  // element classes carry.
  EXPECT_EQ(status::MemberNames(*lib.FindInterface("_SEAIDGODITMCol")),
            (std::vector<std::string>{"Add", "AddNew", "Item", "Count", "Remove", "Clear", "NewEnum"}));
  // 22 members, which matches a ToString and a FromString for each of the 11 code lists.
  EXPECT_EQ(status::MemberNames(*lib.FindInterface("_EnumConversions")).size(), 22u);
  // The factory's members in a fixed order, from class creation through to the three loading
  // methods.
  EXPECT_EQ(status::MemberNames(*lib.FindInterface("_ClassFactory")),
            (std::vector<std::string>{"CreateClass", "CreateNamedClass", "CreateClassCollection",
                                      "CreateEnumCollection", "EnumConverter", "FromXml", "FromXmlFile",
                                      "FromXmlElement"}));
}

TEST(TypeLibrary, VersionBlock) {
  // File and product version are both 1.20, as numbers and as text.
  test::ExpectVersionFields(HERMOSTYN_LIBRARY, {{"FileVersion", "1.20.0.0"},
                                                {"ProductVersion", "1.20.0.0"},
                                                {"FileVersionText", "1.20"},
                                                {"ProductVersionText", "1.20"},
                                                {"ProductName", "Hermostyn"},
                                                {"InternalName", "Hermostyn"}});
  // Only the presence of the OLESelfRegister entry is checked, not its value.
  EXPECT_EQ(xmlbind::VersionBlock::Read(HERMOSTYN_LIBRARY).fields.count("OLESelfRegister"), 1u);
}

// 22 creatable classes are expected to register and to be creatable, one fewer than the 23 classes
// in the type library.
TEST(Registration, RegistersAndCreatesEveryCreatableClass) {
  // The type library is recorded with its locale (0x0409).
  test::ExpectRegistersEveryCreatableClass(HERMOSTYN_LIBRARY, 22u);
}
