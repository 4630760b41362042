// The Fyrlanta frame: the class factory and its errors, every class
// identifier, the per-thread factory with its one prefix, loading documents by
// the key of their element (no namespace), and the eleven code lists with
// their conversions.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "EcommerceImportDeclaration.hpp"
#include "Fyrlanta/Fyrlanta.hpp"
#include "CodeListChecks.hpp"
#include "FrameChecks.hpp"
#include "TestSupport.hpp"

using namespace Fyrlanta;
using test::ExpectError;
namespace fs = std::filesystem;

namespace {

// Every element class: its identifier, its name and the default element name
// that is its key.
const std::vector<test::ElementClassRow> kElementClasses = {
    {1, "ADDREFGOOITEMESType", "ADDREFGOOITEMESType"},
    {2, "CodeList", "codeList"},
    {3, "Condition", "condition"},
    {4, "CONPERDECMESType", "CONPERDECMESType"},
    {5, "Description", "description"},
    {6, "IE15_ADDCONEXPMESType", "IE15_ADDCONEXPMESType"},
    {7, "IE15_ADDCONIMPMESType", "IE15_ADDCONIMPMESType"},
    {8, "IE15_ADDDECMESType", "IE15_ADDDECMESType"},
    {9, "IE15_ADDFISREFType", "IE15_ADDFISREFType"},
    {10, "IE15_ADDPROGOOITEMESType", "IE15_ADDPROGOOITEMESType"},
    {11, "IE15_AddType", "IE15_AddType"},
    {12, "IE15_COMCODGODITMType", "IE15_COMCODGODITMType"},
    {13, "IE15_CONEXPMESType", "IE15_CONEXPMESType"},
    {14, "IE15_CONIMPMESType", "IE15_CONIMPMESType"},
    {15, "IE15_CONNR2Type", "IE15_CONNR2Type"},
    {16, "IE15_CONPERREPMESType", "IE15_CONPERREPMESType"},
    {17, "IE15_EXPType", "IE15_EXPType"},
    {18, "IE15_GOOITEGDSType", "IE15_GOOITEGDSType"},
    {19, "IE15_HEAHEAType", "IE15_HEAHEAType"},
    {20, "IE15_MESDECLType", "IE15_MESDECLType"},
    {21, "IE15_PACGS2Type", "IE15_PACGS2Type"},
    {22, "IE15_PREADMREFAR2Type", "IE15_PREADMREFAR2Type"},
    {23, "IE15_PRODOCDC2Type", "IE15_PRODOCDC2Type"},
    {24, "IE15_REL800Type", "IE15_REL800Type"},
    {25, "IE15_REPREPType", "IE15_REPREPType"},
    {26, "IE15_SPEMENMT2Type", "IE15_SPEMENMT2Type"},
    {27, "IE15_TRADATType", "IE15_TRADATType"},
    {28, "IE15_TRADOCGOOITEMESType", "IE15_TRADOCGOOITEMESType"},
    {29, "IE15A", "IE15A"},
    {30, "IE15AA", "IE15A"},
    {31, "IMPCUSOFFType", "IMPCUSOFFType"},
    {32, "Rule", "rule"},
    {33, "TAXADDELE100Type", "TAXADDELE100Type"},
    {34, "TRAANDINSCOSDESType", "TRAANDINSCOSDESType"},
};

// The collection classes, each with its identifier, its own class name and the class of the items
// it holds. Identifiers run from 35 to 45, directly after the 34 element classes, which is what
// Library().firstCollectionId and collectionCount report further down.
const std::vector<test::CollectionRow> kCollections = {
    {35, "ADDREFGOOITEMESTypeCol", "ADDREFGOOITEMESType"},
    {36, "IE15_ADDPROGOOITEMESTypeCol", "IE15_ADDPROGOOITEMESType"},
    {37, "IE15_CONNR2TypeCol", "IE15_CONNR2Type"},
    {38, "IE15_GOOITEGDSTypeCol", "IE15_GOOITEGDSType"},
    {39, "IE15_PACGS2TypeCol", "IE15_PACGS2Type"},
    {40, "IE15_PREADMREFAR2TypeCol", "IE15_PREADMREFAR2Type"},
    {41, "IE15_PRODOCDC2TypeCol", "IE15_PRODOCDC2Type"},
    {42, "IE15_SPEMENMT2TypeCol", "IE15_SPEMENMT2Type"},
    {43, "IE15_TRADOCGOOITEMESTypeCol", "IE15_TRADOCGOOITEMESType"},
    {44, "TAXADDELE100TypeCol", "TAXADDELE100Type"},
    {45, "TRAANDINSCOSDESTypeCol", "TRAANDINSCOSDESType"},
};

}  // namespace

// ------------------------------------------------------------------ class identifiers

TEST(ClassIdentifiers, EveryMemberHasItsFixedValue) {
  // Zero is taken by ClsName_NONE, so real class identifiers begin at 1.
  EXPECT_EQ(ClsName_NONE, 0);
  // Pairs of an enum member and the value it must have, in identifier order: element classes 1 to
  // 34, then collections 35 to 45.
  const std::vector<std::pair<int32_t, int32_t>> members = {
      {ClsName_ADDREFGOOITEMESType, 1},          {ClsName_CodeList, 2},
      {ClsName_Condition, 3},                    {ClsName_CONPERDECMESType, 4},
      {ClsName_Description, 5},                  {ClsName_IE15_ADDCONEXPMESType, 6},
      {ClsName_IE15_ADDCONIMPMESType, 7},        {ClsName_IE15_ADDDECMESType, 8},
      {ClsName_IE15_ADDFISREFType, 9},           {ClsName_IE15_ADDPROGOOITEMESType, 10},
      {ClsName_IE15_AddType, 11},                {ClsName_IE15_COMCODGODITMType, 12},
      {ClsName_IE15_CONEXPMESType, 13},          {ClsName_IE15_CONIMPMESType, 14},
      {ClsName_IE15_CONNR2Type, 15},             {ClsName_IE15_CONPERREPMESType, 16},
      {ClsName_IE15_EXPType, 17},                {ClsName_IE15_GOOITEGDSType, 18},
      {ClsName_IE15_HEAHEAType, 19},             {ClsName_IE15_MESDECLType, 20},
      {ClsName_IE15_PACGS2Type, 21},             {ClsName_IE15_PREADMREFAR2Type, 22},
      {ClsName_IE15_PRODOCDC2Type, 23},          {ClsName_IE15_REL800Type, 24},
      {ClsName_IE15_REPREPType, 25},             {ClsName_IE15_SPEMENMT2Type, 26},
      {ClsName_IE15_TRADATType, 27},             {ClsName_IE15_TRADOCGOOITEMESType, 28},
      {ClsName_IE15A, 29},                       {ClsName_IE15AA, 30},
      {ClsName_IMPCUSOFFType, 31},               {ClsName_Rule, 32},
      {ClsName_TAXADDELE100Type, 33},            {ClsName_TRAANDINSCOSDESType, 34},
      {ClsName_ADDREFGOOITEMESTypeCol, 35},      {ClsName_IE15_ADDPROGOOITEMESTypeCol, 36},
      {ClsName_IE15_CONNR2TypeCol, 37},          {ClsName_IE15_GOOITEGDSTypeCol, 38},
      {ClsName_IE15_PACGS2TypeCol, 39},          {ClsName_IE15_PREADMREFAR2TypeCol, 40},
      {ClsName_IE15_PRODOCDC2TypeCol, 41},       {ClsName_IE15_SPEMENMT2TypeCol, 42},
      {ClsName_IE15_TRADOCGOOITEMESTypeCol, 43}, {ClsName_TAXADDELE100TypeCol, 44},
      {ClsName_TRAANDINSCOSDESTypeCol, 45},
  };
  // Two checks per pair. The member must equal its stated value, and that value must equal its
  // position plus one, so a gap or a swap in the list also fails. For example, the pair at index
  // 29 is ClsName_IE15AA and must be 30.
  for (size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(members[i].first, members[i].second);
    EXPECT_EQ(members[i].second, static_cast<int32_t>(i) + 1);
  }
  // The library metadata must agree with the table above: 34 element classes, then 11 collections
  // from 35, so 34 + 11 makes 45 the last identifier. The empty target namespace matches the
  // loading tests, where a namespaced element finds no key.
  const xmlbind::LibraryMeta& lib = Library();
  EXPECT_STREQ(lib.name, "Fyrlanta");
  EXPECT_STREQ(lib.targetNamespace, "");
  EXPECT_EQ(lib.elementClassCount, 34);
  EXPECT_EQ(lib.firstCollectionId, 35);
  EXPECT_EQ(lib.collectionCount, 11);
}

// ------------------------------------------------------------------ class factory

TEST(ClassFactory, CreatesEveryElementClassUnderItsDefaultElementName) {
  // A factory constructed here, separate from the thread's factory that GetClassFactory returns.
  ClassFactory factory;
  // The class answers to its own name, exactly; never to its element name
  // where that differs, nor to another letter case.
  test::ExpectCreatesEveryElementClass(factory, kElementClasses);

  // The twin root: its own class under the root's element name.
  auto twin = factory.CreateClass(ClsName_IE15AA);
  // Identifier 30 makes an IE15AA whose element name is the root's, IE15A, as row 30 of
  // kElementClasses says. Substitution goes by class name alone: the twin accepts IE15AA but not
  // its element name IE15A, and an IE15A made by the factory does not accept IE15AA.
  ASSERT_NE(std::dynamic_pointer_cast<IE15AA>(twin), nullptr);
  EXPECT_EQ(twin->ElementName(), "IE15A");
  EXPECT_TRUE(twin->IsSuitableSubstitution("IE15AA"));
  EXPECT_FALSE(twin->IsSuitableSubstitution("IE15A"));
  EXPECT_FALSE(factory.CreateClass(ClsName_IE15A)->IsSuitableSubstitution("IE15AA"));

  // A named class carries the name it is given, unchecked.
  auto header = factory.CreateNamedClass(ClsName_IE15_HEAHEAType, "HEAHEA");
  ASSERT_NE(std::dynamic_pointer_cast<IE15_HEAHEAType>(header), nullptr);
  EXPECT_EQ(header->ElementName(), "HEAHEA");
  // Even an empty name comes back exactly as it was passed.
  EXPECT_EQ(factory.CreateNamedClass(ClsName_IE15AA, "")->ElementName(), "");
}

TEST(ClassFactory, RefusesNoneAndEveryIdThatIsNoElementClass) {
  ClassFactory factory;
  // Collection identifiers (35 the first, 38 one in between, 45 the last), 46 one past the last
  // identifier, and negative and extreme int32 values. CreateClass must turn none of them into an
  // object.
  test::ExpectCreateClassRefuses(factory, {35, 38, 45, 46, -1, INT32_MIN, INT32_MAX});
}

TEST(ClassFactory, CreatesEveryCollectionWithTheSettingsItIsGiven) {
  ClassFactory factory;
  // The arguments are the collection identifier, element name, element namespace, minimum and
  // maximum. Each comes back unchanged from its getter, -1 included, and the new collection holds
  // no items.
  auto goods = std::dynamic_pointer_cast<IE15_GOOITEGDSTypeCol>(
      factory.CreateClassCollection(ClsName_IE15_GOOITEGDSTypeCol, "GOOITEGDS", "", 1, -1));
  ASSERT_NE(goods, nullptr);
  EXPECT_EQ(goods->ElementName(), "GOOITEGDS");
  EXPECT_EQ(goods->ElementNamespace(), "");
  EXPECT_EQ(goods->MinOccurs(), 1);
  EXPECT_EQ(goods->MaxOccurs(), -1);
  EXPECT_EQ(goods->Count(), 0);

  // Passed on unchecked; a collection answers to its item class's name, not its own.
  test::ExpectCreatesEveryCollection(factory, kCollections, "");
}

TEST(ClassFactory, CreateClassCollectionAndCreateEnumCollectionRefusals) {
  ClassFactory factory;
  // CreateClassCollection refuses element class identifiers: the first (1), the goods item (18,
  // the item class of collection 38), the root (29) and the last (34), plus 46 and -1.
  // CreateEnumCollection fails for every identifier tried, whether it belongs to a collection, to
  // an element class or to neither.
  test::ExpectCreateClassCollectionRefuses(factory, {1, 18, 29, 34, 46, -1});
  test::ExpectCreateEnumCollectionFails(factory, {38, 1, 45, 46, -5});
}

TEST(ClassFactory, EachFactoryKeepsItsOwnConverter) {
  ClassFactory a, b;
  // Two calls on one factory must give the same converter, and a second factory must give a
  // different one. The thread's factory likewise hands back one converter across two calls.
  test::ExpectConverterKeptPerFactory(a.EnumConverter(), a.EnumConverter(), b.EnumConverter());
  EXPECT_EQ(GetClassFactory()->EnumConverter(), GetClassFactory()->EnumConverter());
}

// ------------------------------------------------------------------ the thread's factory

TEST(GetClassFactory, OneFactoryPerThreadRegisteringOnlyXsOnce) {
  // The check receives a getter for the thread's factory, a maker of fresh factories, two class
  // identifiers and the prefix bindings it expects: the XML Schema instance namespace under the
  // prefix xs, and no other.
  test::ExpectOneFactoryPerThread({[] { return GetClassFactory(); }, [] { return std::make_shared<ClassFactory>(); },
                                   ClsName_IMPCUSOFFType, ClsName_IE15A,
                                   {{"http://www.w3.org/2001/XMLSchema-instance", "xs"}}});
}

TEST(GetClassFactory, AsXmlObjectBaseHandsBackWhatItIsGiven) {
  // The function must return the very object passed in; an IE15AA is used here.
  test::ExpectHandsBackWhatItIsGiven(&AsXmlObjectBase, std::make_shared<IE15AA>());
}

// ------------------------------------------------------------------ loading documents

TEST(FromXml, EveryElementClassLoadsByItsKeyInNoNamespace) {
  auto& f = *GetClassFactory();
  for (const test::ElementClassRow& row : kElementClasses) {
    if (row.id == ClsName_IE15AA) continue;  // its key is the root's, which comes first
    SCOPED_TRACE(row.className);
    // An empty element of the key: the key chooses the class, which then
    // reads it. A class with required content refuses it while reading
    // (never the look-up's 103 from FromXmlElement); one without takes it.
    const std::string text = "<" + std::string(row.key) + "/>";
    // Both outcomes pass. Either the key loads an object of the row's class named by the key, or
    // reading throws. For row 32 the text is <rule/>, which must give a Rule named rule or an
    // error whose description contains "The element rule lacks the required".
    try {
      auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(f.FromXml(text));
      ASSERT_NE(loaded, nullptr);
      EXPECT_STREQ(loaded->Meta().className, row.className);
      EXPECT_EQ(loaded->ElementName(), row.key);
    } catch (const xmlbind::Error& e) {
      // The refusal must come from reading the object (source ReadObject), which shows that the
      // key was found, and it must name the element by that key.
      EXPECT_EQ(e.Source(), "ReadObject") << e.what();
      EXPECT_NE(e.Description().find("The element " + std::string(row.key) + " lacks the required"), std::string::npos)
          << e.what();
    }
  }

  // The root's key selects IE15A, never its twin, though a twin wrote the text.
  auto twin = std::make_shared<IE15AA>();
  // A full declaration built by the example. The twin reads it and writes it again, and the two
  // texts must match, so the twin writes under the root's element name and adds nothing.
  auto required = example::BuildEcommerceImportDeclaration(1, false);
  twin->FromXml(required->ToXml());
  const std::string text = twin->ToXml();
  EXPECT_EQ(text, required->ToXml());
  // Loading that text through the factory picks the class by key alone, so it yields an IE15A
  // named IE15A rather than an IE15AA.
  auto loaded = f.FromXml(text);
  EXPECT_NE(std::dynamic_pointer_cast<IE15A>(loaded), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<IE15AA>(loaded), nullptr);
  EXPECT_EQ(loaded->ElementName(), "IE15A");
}

TEST(FromXml, RefusesElementsThatNoKeyNames) {
  auto& f = *GetClassFactory();
  // Each entry pairs a text with the name the refusal must report. For a prefixed element that
  // name is the local name, as the codeList row shows.
  test::ExpectNoKeyLoads(f, {
                                {"<CodeList name=\"x\"/>", "CodeList"},  // the class name, not the element name
                                {"<CODELIST name=\"x\"/>", "CODELIST"},  // letter case counts
                                {"<ie15a/>", "ie15a"},                   //
                                {"<IE15AA/>", "IE15AA"},                 // the twin has no key of its own
                                {"<IE15A xmlns=\"urn:ie15\"/>", "IE15A"},  // any namespace matches no key
                                {"<p:codeList xmlns:p=\"http://ecs.dgtaxud.ec\" name=\"x\"/>", "codeList"},
                                {"<HEAHEA/>", "HEAHEA"},        // an element name of the message
                                {"<GOOITEGDS/>", "GOOITEGDS"},  //
                                {"<IE15_GOOITEGDSTypeCol/>", "IE15_GOOITEGDSTypeCol"},  // no collection is loaded
                                {"<IE15_HEAHEATyp/>", "IE15_HEAHEATyp"},                // every character counts
                            });

  // Parse failures carry the parser's reason after CR LF.
  test::ExpectParseFailuresCarryTheReason(f, {"<IE15A><HEAHEA></IE15A>"});
}

TEST(FromXml, DeclaredTypeSelectsTheClassWhereTheElementNameWouldNot) {
  auto& f = *GetClassFactory();
  // The spaces on both sides let this declaration sit between the element name and the xsi:type
  // attribute without further padding.
  const std::string xsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ";
  // HEAHEA alone is no key and is refused in RefusesElementsThatNoKeyNames. Here xsi:type names
  // IE15_HEAHEAType, so the factory builds that class and reads the children into it.
  auto header = std::dynamic_pointer_cast<IE15_HEAHEAType>(
      f.FromXml("<HEAHEA" + xsi + "xsi:type=\"IE15_HEAHEAType\"><TypOfDecHEA24>IM</TypOfDecHEA24><DecFor>1</DecFor>"
                "<GooIteNum>1</GooIteNum><DecDatHEA383>20261213</DecDatHEA383>"
                "<TypOfDecBx12HEA651>H</TypOfDecBx12HEA651><LRNHEA01>LRN-1</LRNHEA01></HEAHEA>"));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->ElementName(), "IE15_HEAHEAType");  // the new object keeps its default name
  // The content is read and not only the class chosen: the text LRN-1 arrives in LRNHEA01.
  EXPECT_EQ(header->LRNHEA01(), "LRN-1");

  // The same holds for IMPCUSOFF, whose declared type IMPCUSOFFType is a key; its child text must
  // arrive in RefNumIMPCUSOFF.
  auto office =
      std::dynamic_pointer_cast<IMPCUSOFFType>(f.FromXml("<IMPCUSOFF" + xsi + "xsi:type=\"IMPCUSOFFType\">"
                                                         "<RefNumIMPCUSOFF>GR002001</RefNumIMPCUSOFF></IMPCUSOFF>"));
  ASSERT_NE(office, nullptr);
  EXPECT_EQ(office->RefNumIMPCUSOFF(), "GR002001");

  // A declared type that is no key fails with the type's name, though the
  // element's own name would have been one.
  test::ExpectNoKeyLoads(f, {{"<codeList" + xsi + "xsi:type=\"CodeList\" name=\"x\"/>", "CodeList"}});
}

TEST(FromXml, AParsedElementLoadsWithTheCallersContext) {
  xmlbind::XmlDocument doc;
  // The element is parsed beforehand and handed over together with a context the caller owns. The
  // result is a Rule whose name attribute has been read into Name_ and which keeps its default
  // element name.
  ASSERT_TRUE(doc.LoadXml("<rule name=\"R0117\"/>"));
  xmlbind::SerializationContext ctx;
  auto rule = std::dynamic_pointer_cast<Rule>(GetClassFactory()->FromXmlElement(*doc.DocumentElement(), &ctx));
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->Name_(), "R0117");
  EXPECT_EQ(rule->ElementName(), "rule");
  // Without a context the call still loads, and it builds a fresh object instead of handing back
  // the first one.
  auto again = std::dynamic_pointer_cast<Rule>(GetClassFactory()->FromXmlElement(*doc.DocumentElement()));
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, rule);
}

// ------------------------------------------------------------------ code lists

namespace {

// A code list by name, with its codes; a code's index in the vector is its enum value.
struct ListRow {
  const char* name;
  std::vector<std::string> codes;
};

// Every list but the message types in full, in member order.
const std::vector<ListRow>& SmallLists() {
  // Built once, on the first call, as a function-local static, and handed out by reference. The
  // lists follow library order with MessageTypes left out, since its 212 codes are sampled in
  // their own test.
  static const std::vector<ListRow> lists = {
      {"BusinessFunctionalityCode", {"H", "O", "P", "W", "U", "V"}},
      {"DayInTheWeek", {"1", "2", "3", "4", "5", "6", "7"}},
      {"EoriAeoErrorCode", {"GEN-CORR", "GEN-INVALID-BYTE-SEQUENCE", "GEN-WRONG-ENVID"}},
      {"Flag", {"0", "1"}},
      {"FunctionalErrorCodes",
       {"12", "13", "14", "15", "19", "26", "35", "37", "38", "39", "40", "90", "91", "92", "93"}},
      {"ModificationType", {"C", "D", "U"}},
      {"MonthOfYear", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}},
      {"PrefixSuffixLevel", {"A", "E"}},
      {"SystemUnavailabilityType", {"N", "S", "U"}},
      {"XmlErrorCodes",
       {"12", "13", "15", "18", "19", "35", "39", "40", "50", "51", "52", "53", "54", "55", "56", "57"}},
  };
  return lists;
}

}  // namespace

TEST(EnumConversions, EveryListConvertsBothWaysAndNamesTheLibraryInItsErrors) {
  auto conv = GetClassFactory()->EnumConverter();
  const xmlbind::LibraryMeta& lib = Library();
  ASSERT_EQ(lib.codeListCount, 11);
  // Alphabetical order. The later tests rely on it to reach EoriAeoErrorCode at index 2 and
  // MessageTypes at index 5 directly.
  const char* const order[] = {"BusinessFunctionalityCode", "DayInTheWeek", "EoriAeoErrorCode", "Flag",
                               "FunctionalErrorCodes", "MessageTypes", "ModificationType", "MonthOfYear",
                               "PrefixSuffixLevel", "SystemUnavailabilityType", "XmlErrorCodes"};
  for (int32_t i = 0; i < lib.codeListCount; ++i) EXPECT_STREQ(lib.codeLists[i]->name, order[i]);

  for (const ListRow& row : SmallLists()) {
    SCOPED_TRACE(row.name);
    // The list is found by name with a linear scan. If no list matches, the pointer stays null and
    // the ASSERT ends this row.
    const xmlbind::CodeListMeta* list = nullptr;
    for (int32_t i = 0; i < lib.codeListCount; ++i)
      if (std::string(lib.codeLists[i]->name) == row.name) list = lib.codeLists[i];
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, static_cast<int32_t>(row.codes.size()));
    // Both directions for each value: value v gives the code at index v, and that code gives v
    // back. For DayInTheWeek, value 6 gives "7" and "7" gives 6.
    for (int32_t v = 0; v < list->count; ++v) {
      EXPECT_EQ(conv->ToString(*list, v), row.codes[static_cast<size_t>(v)]);
      EXPECT_EQ(conv->FromString(*list, row.codes[static_cast<size_t>(v)]), v);
    }
  }
  // Then every list, MessageTypes included, goes through the shared check with the library name
  // Fyrlanta, which the error texts must carry.
  test::ExpectEveryListConvertsBothWays(*conv, "Fyrlanta");
}

TEST(EnumConversions, MessageTypesKeepTheSchemasOrder) {
  auto conv = GetClassFactory()->EnumConverter();
  // The samples are spread over the 212 members and include the first (0) and the last (211); each
  // is checked in both directions.
  const std::vector<std::pair<int32_t, std::string>> samples = {
      {0, "CD205A"}, {15, "CD917B"}, {29, "ID15A"},  {50, "CC322A"}, {116, "ID015A"},
      {146, "IK28"}, {149, "DC715A"}, {202, "IE15A"}, {210, "IZ16A"}, {211, "IZ28A"}};
  for (const auto& [value, code] : samples) {
    SCOPED_TRACE(code);
    EXPECT_EQ(conv->MessageTypesToString(static_cast<MessageTypes>(value)), code);
    EXPECT_EQ(conv->MessageTypesFromString(code), value);
  }
  EXPECT_EQ(MessageTypes_CD205A, 0);
  EXPECT_EQ(MessageTypes_IK28, 146);
  EXPECT_EQ(MessageTypes_IE15A, 202);
  EXPECT_EQ(MessageTypes_IZ28A, 211);
  // There are 212 members, so 211 is the last valid value and 212 is one past it.
  EXPECT_EQ(Library().codeLists[5]->count, 212);
  // An error reads this prefix, then the rejected input, then "]". A number out of range prints as
  // its integer, and a text prints as given. Lower case, the value written as digits and the enum
  // member's own name are all refused, because none of them is the code itself.
  const std::string p = "Unknown enumeration value for Fyrlanta.MessageTypes [";
  ExpectError([&] { conv->MessageTypesToString(static_cast<MessageTypes>(212)); }, 9, "MessageTypesToString",
              p + "212]");
  ExpectError([&] { conv->MessageTypesToString(static_cast<MessageTypes>(-1)); }, 9, "MessageTypesToString",
              p + "-1]");
  ExpectError([&] { conv->MessageTypesFromString("ie15a"); }, 9, "MessageTypesFromString", p + "ie15a]");
  ExpectError([&] { conv->MessageTypesFromString("202"); }, 9, "MessageTypesFromString", p + "202]");
  ExpectError([&] { conv->MessageTypesFromString("MessageTypes_IE15A"); }, 9, "MessageTypesFromString",
              p + "MessageTypes_IE15A]");
}

TEST(EnumConversions, MemberNamesSpellTheMinusAndCutLongSuffixes) {
  // Index 2 follows from the alphabetical order checked above; the ASSERT stops the test if that
  // order ever changes.
  const xmlbind::CodeListMeta& eori = *Library().codeLists[2];
  ASSERT_STREQ(eori.name, "EoriAeoErrorCode");
  // The dash in each code is spelled Minus, and the two longer codes come out shortened exactly as
  // written here. The values still follow code order: 0, 1, 2.
  EXPECT_STREQ(eori.memberNames[0], "EoriAeoErrorCode_GENMinusCORR");
  EXPECT_STREQ(eori.memberNames[1], "EoriAeoErrorCode_GENMinusINusSEQUENCE");
  EXPECT_STREQ(eori.memberNames[2], "EoriAeoErrorCode_GENMinusWRMinusENVID");
  EXPECT_EQ(EoriAeoErrorCode_GENMinusCORR, 0);
  EXPECT_EQ(EoriAeoErrorCode_GENMinusINusSEQUENCE, 1);
  EXPECT_EQ(EoriAeoErrorCode_GENMinusWRMinusENVID, 2);
  // No other member name is touched.
  EXPECT_EQ(DayInTheWeek_1, 0);
  // Values are positions, not the codes read as numbers: month 12 is value 11, and
  // FunctionalErrorCodes 93 is the fifteenth code, so its value is 14.
  EXPECT_EQ(MonthOfYear_12, 11);
  EXPECT_EQ(BusinessFunctionalityCode_V, 5);
  EXPECT_EQ(PrefixSuffixLevel_E, 1);
  EXPECT_EQ(FunctionalErrorCodes_93, 14);
  EXPECT_EQ(XmlErrorCodes_57, 15);
  EXPECT_EQ(ModificationType_U, 2);
  EXPECT_EQ(SystemUnavailabilityType_S, 1);
  // A MessageTypes member name is the list name, an underscore and the code, as member 146 shows.
  EXPECT_STREQ(Library().codeLists[5]->memberNames[146], "MessageTypes_IK28");
}

TEST(EnumConversions, TypedMethodsAndTheirEdgeCases) {
  auto conv = GetClassFactory()->EnumConverter();
  const std::string p = "Unknown enumeration value for Fyrlanta.";
  // Code text and value differ: DayInTheWeek_1 writes "1", and "7" reads as 6.
  EXPECT_EQ(conv->DayInTheWeekToString(DayInTheWeek_1), "1");
  EXPECT_EQ(conv->DayInTheWeekFromString("7"), 6);
  EXPECT_EQ(conv->FlagToString(Flag_1), "1");
  EXPECT_EQ(conv->FlagFromString("0"), Flag_0);
  EXPECT_EQ(conv->EoriAeoErrorCodeFromString("GEN-WRONG-ENVID"), EoriAeoErrorCode_GENMinusWRMinusENVID);
  EXPECT_EQ(conv->EoriAeoErrorCodeToString(EoriAeoErrorCode_GENMinusINusSEQUENCE), "GEN-INVALID-BYTE-SEQUENCE");
  // The two error-code lists share texts, not values.
  EXPECT_EQ(conv->XmlErrorCodesFromString("15"), 2);
  // "15" is the third code in XmlErrorCodes (12, 13, 15) but the fourth in FunctionalErrorCodes
  // (12, 13, 14, 15).
  EXPECT_EQ(conv->FunctionalErrorCodesFromString("15"), 3);
  EXPECT_EQ(conv->MonthOfYearFromString("01"), MonthOfYear_01);
  EXPECT_EQ(conv->BusinessFunctionalityCodeFromString("W"), BusinessFunctionalityCode_W);
  EXPECT_EQ(conv->SystemUnavailabilityTypeToString(SystemUnavailabilityType_U), "U");
  EXPECT_EQ(conv->PrefixSuffixLevelToString(PrefixSuffixLevel_A), "A");
  EXPECT_EQ(conv->ModificationTypeFromString("D"), ModificationType_D);

  // No numeric normalising takes place: "1" is not "01".
  ExpectError([&] { conv->MonthOfYearFromString("1"); }, 9, "MonthOfYearFromString", p + "MonthOfYear [1]");
  // One past the last value fails. Flag has 2 codes, so 2 is out of range; DayInTheWeek has 7, so
  // 7 is out of range in the next check.
  ExpectError([&] { conv->FlagToString(static_cast<Flag>(2)); }, 9, "FlagToString", p + "Flag [2]");
  ExpectError([&] { conv->DayInTheWeekToString(static_cast<DayInTheWeek>(7)); }, 9, "DayInTheWeekToString",
              p + "DayInTheWeek [7]");
  // "0" is not among the week's codes, which start at "1".
  ExpectError([&] { conv->DayInTheWeekFromString("0"); }, 9, "DayInTheWeekFromString", p + "DayInTheWeek [0]");
  // Near misses fail: an underscore in place of the dash, the member name's spelling, and in the
  // next check a lower-case letter.
  ExpectError([&] { conv->EoriAeoErrorCodeFromString("GEN_CORR"); }, 9, "EoriAeoErrorCodeFromString",
              p + "EoriAeoErrorCode [GEN_CORR]");
  ExpectError([&] { conv->EoriAeoErrorCodeFromString("GENMinusCORR"); }, 9, "EoriAeoErrorCodeFromString",
              p + "EoriAeoErrorCode [GENMinusCORR]");
  ExpectError([&] { conv->PrefixSuffixLevelFromString("a"); }, 9, "PrefixSuffixLevelFromString",
              p + "PrefixSuffixLevel [a]");
  // Rule 1 keeps white space, so padded codes do not convert; the text is reported as given.
  ExpectError([&] { conv->FlagFromString(" 1\t"); }, 9, "FlagFromString", p + "Flag [ 1\t]");
  // A trailing line break is kept as well, and it appears in the message.
  ExpectError([&] { conv->ModificationTypeFromString("C\n"); }, 9, "ModificationTypeFromString",
              p + "ModificationType [C\n]");
}
