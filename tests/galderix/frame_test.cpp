// The Galderix frame: class factory, class identifiers, code-list conversions
// naming Galderix, the per-thread factory, loading documents by key (an
// ID15A document is refused), and the library file as a component (type
// library and its fixed identifiers, registration).
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Castrevy/Castrevy.hpp"
#include "Galderix/Galderix.hpp"
#include "ImportWithoutStatisticsDeclaration.hpp"
#include "CodeListChecks.hpp"
#include "ComponentChecks.hpp"
#include "FrameChecks.hpp"
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace Galderix;
using test::ExpectError;
namespace fs = std::filesystem;

namespace {

// The type library published for GALDERIX_LIBRARY, looked up through the shared test helper.
const xmlbind::TypeLibrary& TypeLib() { return test::TypeLibraryOf(GALDERIX_LIBRARY); }

// The element classes by id, with the element name that each key names.
const std::vector<test::ElementClassRow> kClasses = {
    {1, "CALTAXGOD", "CALTAXGOD"},       {2, "CodeList", "codeList"},         {3, "COMCODGODITM", "COMCODGODITM"},
    {4, "Condition", "condition"},       {5, "CONRESERS", "CONRESERS"},       {6, "Description", "description"},
    {7, "ENTCUSOFF", "ENTCUSOFF"},       {8, "GOOITEGDS", "GOOITEGDS"},       {9, "GRN", "GRN"},
    {10, "HEAHEA", "HEAHEA"},            {11, "IA15A", "IA15A"},              {12, "IA15AA", "IA15A"},
    {13, "IMPCUSOFF", "IMPCUSOFF"},      {14, "PACGS2", "PACGS2"},            {15, "POSPAYGI400", "POSPAYGI400"},
    {16, "PREADMREFAR2", "PREADMREFAR2"}, {17, "PRODOCDC2", "PRODOCDC2"},     {18, "REL800", "REL800"},
    {19, "Rule", "rule"},                {20, "STATREP385", "STATREP385"},    {21, "TAXADDELE100", "TAXADDELE100"},
    {22, "TRACONCE1", "TRACONCE1"},      {23, "TRACONCO1", "TRACONCO1"},      {24, "TRAREP", "TRAREP"},
    {25, "WARIDGI700", "WARIDGI700"},
};

// A list class's id paired with the id and name of the class its items belong to.
struct CollectionRow {
  int32_t id;
  const char* className;
  int32_t itemId;
  const char* itemClass;
};
// Collection ids 26 to 32 follow the 25 element classes. Each item id matches that class's row in
// kClasses.
const std::vector<CollectionRow> kCollections = {
    {26, "CALTAXGODCol", 1, "CALTAXGOD"},        {27, "GOOITEGDSCol", 8, "GOOITEGDS"},
    {28, "GRNCol", 9, "GRN"},                    {29, "PACGS2Col", 14, "PACGS2"},
    {30, "PREADMREFAR2Col", 16, "PREADMREFAR2"}, {31, "PRODOCDC2Col", 17, "PRODOCDC2"},
    {32, "TAXADDELE100Col", 21, "TAXADDELE100"},
};

// Every element object below (and including) obj, depth first, in entry order.
void Collect(const std::shared_ptr<xmlbind::ElementObject>& obj,
             std::vector<std::shared_ptr<xmlbind::ElementObject>>& out) {
  // The object is added before its children, so the order is pre-order.
  out.push_back(obj);
  // Entries are numbered from 1 while the meta array is zero-based, hence e - 1.
  const xmlbind::ClassMeta& meta = obj->Meta();
  for (int32_t e = 1; e <= meta.entryCount; ++e) {
    const auto kind = meta.entries[e - 1].kind;
    if (kind == xmlbind::EntryKind::ChildElement || kind == xmlbind::EntryKind::OptionalChildElement) {
      // An absent optional child gives no object; the cast is then null and the branch is skipped.
      if (auto child = std::dynamic_pointer_cast<xmlbind::ElementObject>(obj->ChildAt(e))) Collect(child, out);
    } else if (kind == xmlbind::EntryKind::CollectionElement) {
      auto list = obj->CollectionAt(e);
      for (int32_t i = 1; i <= list->Count(); ++i) {
        // List items are reached through the dispatch interface: a property get of the Item member
        // with the one-based index. std::get throws if the result holds any other alternative.
        auto item = std::get<std::shared_ptr<xmlbind::Dispatchable>>(
            list->Invoke(xmlbind::kDispIdItem, xmlbind::InvokeKind_PropertyGet, {i}));
        // Each item is walked like any other child, so the items' own lists are collected too.
        Collect(std::dynamic_pointer_cast<xmlbind::ElementObject>(item), out);
      }
    }
  }
}

}  // namespace

// ------------------------------------------------------------------ class factory

TEST(ClassFactory, CreateClassRefusesNoneCollectionsAndUnknownIds) {
  // The ids tried are 26 and 27, the first collection ids, and 32, the last; 33, one past the last
  // id; and negative and extreme values.
  ClassFactory factory;
  // A list is never made by CreateClass; nor is anything past the last id.
  test::ExpectCreateClassRefuses(factory, {26, 27, 32, 33, -1, INT32_MIN, INT32_MAX});
}

TEST(ClassFactory, CreatesEveryElementClassUnderItsIdAndElementName) {
  ClassFactory factory;
  const xmlbind::LibraryMeta& lib = Library();
  // 25 element classes followed by 7 collections starting at 26 puts the last id at 32.
  ASSERT_EQ(lib.elementClassCount, 25);
  ASSERT_EQ(lib.firstCollectionId, 26);
  ASSERT_EQ(lib.collectionCount, 7);
  // A name given on creation is used as it is; the class keeps its own.
  test::ExpectCreatesEveryElementClass(factory, kClasses);

  // The twin is reached only by its id: by name it answers to itself alone.
  auto twin = factory.CreateNamedClass(ClsName_IA15AA, "X");
  ASSERT_NE(std::dynamic_pointer_cast<IA15AA>(twin), nullptr);
  EXPECT_TRUE(twin->IsSuitableSubstitution("IA15AA"));
  EXPECT_FALSE(twin->IsSuitableSubstitution("IA15A"));
  // The other way round, an IA15A made by id refuses the twin's name too.
  EXPECT_FALSE(factory.CreateClass(ClsName_IA15A)->IsSuitableSubstitution("IA15AA"));
}

TEST(ClassFactory, OneCallBuildsTheSkeletonOfARoot) {
  // The same skeleton as a constructed root: the three mandatory children plus an empty goods
  // list.
  auto root = std::dynamic_pointer_cast<IA15A>(GetClassFactory()->CreateClass(ClsName_IA15A));
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->HEAHEA(), nullptr);
  ASSERT_NE(root->TRACONCE1(), nullptr);
  ASSERT_NE(root->IMPCUSOFF(), nullptr);
  EXPECT_EQ(root->GOOITEGDS()->Count(), 0);
  // A goods item made by the factory has all six lists, each starting empty.
  auto item = std::dynamic_pointer_cast<GOOITEGDS>(GetClassFactory()->CreateClass(ClsName_GOOITEGDS));
  for (const auto& list : std::vector<std::shared_ptr<xmlbind::CollectionObject>>{
           item->PREADMREFAR2(), item->PRODOCDC2(), item->CALTAXGOD(), item->PACGS2(), item->GRN(),
           item->TAXADDELE100()})
    EXPECT_EQ(list->Count(), 0);
}

TEST(ClassFactory, CreateClassCollection) {
  ClassFactory factory;
  // Element class ids (1, 8, 11, 25) are refused as well as ids outside the range (33, -1).
  test::ExpectCreateClassCollectionRefuses(factory, {1, 8, 11, 25, 33, -1});

  // The name and both occurrence bounds given here come back unchanged from the getters below.
  auto items = std::dynamic_pointer_cast<GOOITEGDSCol>(
      factory.CreateClassCollection(ClsName_GOOITEGDSCol, "GOOITEGDS", "", 1, -1));
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->ElementName(), "GOOITEGDS");
  EXPECT_EQ(items->MinOccurs(), 1);
  EXPECT_EQ(items->MaxOccurs(), -1);
  EXPECT_EQ(items->Count(), 0);

  // Every collection id makes its class, whose AddNew makes its item class;
  // the settings are passed on unchecked.
  for (const CollectionRow& row : kCollections) {
    test::ExpectCreatesCollection(factory, {row.id, row.className, row.itemClass}, "");
    // The bounds 0 and 1 are accepted as given, and the list's item metadata names the item class
    // from kCollections.
    EXPECT_EQ(factory.CreateClassCollection(row.id, "Name", "", 0, 1)->Meta().item->classId, row.itemId);
  }
}

TEST(ClassFactory, CreateEnumCollectionAlwaysFails) {
  ClassFactory factory;
  // Every id is refused, collection ids included, since no list of code values is made.
  test::ExpectCreateEnumCollectionFails(factory, {1, 26, 27, 32, 33, -3});
}

TEST(ClassFactory, EnumConverterIsKeptPerFactory) {
  ClassFactory a, b;
  // One factory hands back the same converter each time; a second factory has its own.
  test::ExpectConverterKeptPerFactory(a.EnumConverter(), a.EnumConverter(), b.EnumConverter());
  // The thread's factory behaves the same across calls.
  EXPECT_EQ(GetClassFactory()->EnumConverter(), GetClassFactory()->EnumConverter());
}

// ------------------------------------------------------------------ thread's factory

TEST(GetClassFactory, OneFactoryPerThreadRegisteringOnlyTheSchemaInstancePrefix) {
  // The first element object's Init asks for the thread's factory; more
  // objects and factory calls prepare nothing again.
  test::ExpectOneFactoryPerThread({[] { return GetClassFactory(); }, [] { return std::make_shared<ClassFactory>(); },
                                   ClsName_HEAHEA, ClsName_IA15A,
                                   {{"http://www.w3.org/2001/XMLSchema-instance", "xs"}}});
}

TEST(GetClassFactory, AsXmlObjectBaseHandsBackWhatItIsGiven) {
  // Given an IMPCUSOFF, the function must return that same object.
  test::ExpectHandsBackWhatItIsGiven(&AsXmlObjectBase, std::make_shared<IMPCUSOFF>());
}

// ------------------------------------------------------------------ class identifiers

TEST(ClassIdentifiers, ElementClassesThenCollectionsEachInNameOrder) {
  // Within each group the ids follow name order that ignores letter case. CodeList comes before
  // COMCODGODITM (d before m), though in plain ASCII order 'O' sorts before 'o'.
  const std::vector<std::pair<int32_t, int32_t>> ids = {
      {ClsName_NONE, 0},          {ClsName_CALTAXGOD, 1},      {ClsName_CodeList, 2},
      {ClsName_COMCODGODITM, 3},  {ClsName_Condition, 4},      {ClsName_CONRESERS, 5},
      {ClsName_Description, 6},   {ClsName_ENTCUSOFF, 7},      {ClsName_GOOITEGDS, 8},
      {ClsName_GRN, 9},           {ClsName_HEAHEA, 10},        {ClsName_IA15A, 11},
      {ClsName_IA15AA, 12},       {ClsName_IMPCUSOFF, 13},     {ClsName_PACGS2, 14},
      {ClsName_POSPAYGI400, 15},  {ClsName_PREADMREFAR2, 16},  {ClsName_PRODOCDC2, 17},
      {ClsName_REL800, 18},       {ClsName_Rule, 19},          {ClsName_STATREP385, 20},
      {ClsName_TAXADDELE100, 21}, {ClsName_TRACONCE1, 22},     {ClsName_TRACONCO1, 23},
      {ClsName_TRAREP, 24},       {ClsName_WARIDGI700, 25},    {ClsName_CALTAXGODCol, 26},
      {ClsName_GOOITEGDSCol, 27}, {ClsName_GRNCol, 28},        {ClsName_PACGS2Col, 29},
      {ClsName_PREADMREFAR2Col, 30}, {ClsName_PRODOCDC2Col, 31}, {ClsName_TAXADDELE100Col, 32},
  };
  // Each enumerator is compared with its expected number.
  for (const auto& [member, value] : ids) EXPECT_EQ(member, value);

  // The published enumeration has the same 33 members under the same names.
  const auto* classes = TypeLib().FindEnum("Galderix_Classes");
  // FindEnum returns a pointer, so a missing enumeration stops the test here.
  ASSERT_NE(classes, nullptr);
  // 33 is NONE plus 25 element classes plus 7 collections.
  ASSERT_EQ(classes->values.size(), 33u);
  EXPECT_EQ(classes->values[0].name, "ClsName_NONE");
  for (const test::ElementClassRow& row : kClasses) {
    // Positions and values coincide, so each row's id indexes its member directly.
    EXPECT_EQ(classes->values[row.id].name, std::string("ClsName_") + row.className);
    EXPECT_EQ(classes->values[row.id].value, row.id);
  }
  for (const CollectionRow& row : kCollections)
    EXPECT_EQ(classes->values[row.id].name, std::string("ClsName_") + row.className);
}

// ------------------------------------------------------------------ code lists

TEST(EnumConversions, EveryListConvertsBothWaysAndNamesGalderixInItsErrors) {
  // The converter of the thread's factory. The errors it raises name Galderix as the library.
  auto conv = GetClassFactory()->EnumConverter();
  const xmlbind::LibraryMeta& lib = Library();
  const std::vector<std::pair<std::string, int32_t>> sizes = {
      {"BusinessFunctionalityCode", 6}, {"DayInTheWeek", 7},       {"EoriAeoErrorCode", 3}, {"Flag", 2},
      {"FunctionalErrorCodes", 15},     {"MessageTypes", 197},     {"ModificationType", 3}, {"MonthOfYear", 12},
      {"PrefixSuffixLevel", 2},         {"SystemUnavailabilityType", 3}, {"XmlErrorCodes", 16}};
  // The eleven code lists, with the member counts given in sizes.
  ASSERT_EQ(lib.codeListCount, 11);
  test::ExpectListSizes(lib, sizes);
  // The same pairs by name, as the runtime calls them.
  test::ExpectEveryListConvertsBothWays(*conv, "Galderix");
}

TEST(EnumConversions, TheTwoListsThatTheMessageUses) {
  auto conv = GetClassFactory()->EnumConverter();
  // The common start of every conversion error. The rest is the list name and the bad value in
  // brackets.
  const std::string p = "Unknown enumeration value for Galderix.";
  EXPECT_EQ(conv->FlagToString(Flag_0), "0");
  EXPECT_EQ(conv->FlagToString(Flag_1), "1");
  EXPECT_EQ(conv->FlagFromString("1"), Flag_1);
  // 2 is one past Flag's two members, and -7 is far below the first. Both are refused on the way
  // to text.
  ExpectError([&] { conv->FlagToString(static_cast<Flag>(2)); }, 9, "FlagToString", p + "Flag [2]");
  ExpectError([&] { conv->FlagToString(static_cast<Flag>(-7)); }, 9, "FlagToString", p + "Flag [-7]");
  // Only the list's own texts convert, so "true" is refused.
  ExpectError([&] { conv->FlagFromString("true"); }, 9, "FlagFromString", p + "Flag [true]");
  // Rule 1 keeps white space, and the text is reported as it was given.
  ExpectError([&] { conv->FlagFromString(" 1\t"); }, 9, "FlagFromString", p + "Flag [ 1\t]");

  // The values follow list position: CD205A is the first (0) and DT80A the last (196) of 197
  // members.
  EXPECT_EQ(MessageTypes_CD205A, 0);
  EXPECT_EQ(MessageTypes_ID15A, 29);
  EXPECT_EQ(MessageTypes_IA15A, 110);
  EXPECT_EQ(MessageTypes_ID015A, 116);
  EXPECT_EQ(MessageTypes_IK28, 146);
  EXPECT_EQ(MessageTypes_DT80A, 196);
  EXPECT_EQ(conv->MessageTypesToString(MessageTypes_CD205A), "CD205A");
  EXPECT_EQ(conv->MessageTypesToString(MessageTypes_IA15A), "IA15A");
  EXPECT_EQ(conv->MessageTypesToString(MessageTypes_DT80A), "DT80A");
  EXPECT_EQ(conv->MessageTypesFromString("IK28"), MessageTypes_IK28);
  EXPECT_EQ(conv->MessageTypesFromString("ID015A"), MessageTypes_ID015A);
  // 197 is one past the last value and -1 one before the first.
  ExpectError([&] { conv->MessageTypesToString(static_cast<MessageTypes>(197)); }, 9, "MessageTypesToString",
              p + "MessageTypes [197]");
  ExpectError([&] { conv->MessageTypesToString(static_cast<MessageTypes>(-1)); }, 9, "MessageTypesToString",
              p + "MessageTypes [-1]");
  // No prefix matching, no letter-case folding, and no numeric form: "IK28A", "ia15a" and "110"
  // are all refused.
  ExpectError([&] { conv->MessageTypesFromString("IK28A"); }, 9, "MessageTypesFromString", p + "MessageTypes [IK28A]");
  ExpectError([&] { conv->MessageTypesFromString("ia15a"); }, 9, "MessageTypesFromString", p + "MessageTypes [ia15a]");
  ExpectError([&] { conv->MessageTypesFromString("110"); }, 9, "MessageTypesFromString", p + "MessageTypes [110]");

  // The other nine lists, with the two member names that the cut shortens.
  EXPECT_EQ(BusinessFunctionalityCode_W, 3);
  // These members' names do not spell out their texts; conversion still goes by the text, as the
  // next line shows.
  EXPECT_EQ(EoriAeoErrorCode_GENMinusINusSEQUENCE, 1);
  EXPECT_EQ(EoriAeoErrorCode_GENMinusWRMinusENVID, 2);
  EXPECT_EQ(conv->EoriAeoErrorCodeFromString("GEN-INVALID-BYTE-SEQUENCE"), EoriAeoErrorCode_GENMinusINusSEQUENCE);
  EXPECT_EQ(conv->XmlErrorCodesToString(XmlErrorCodes_57), "57");
  // The enumerator's value is its position, 15 of 16, while its text is "57"; the two are
  // unrelated.
  EXPECT_EQ(XmlErrorCodes_57, 15);
  ExpectError([&] { conv->BusinessFunctionalityCodeFromString("h"); }, 9, "BusinessFunctionalityCodeFromString",
              p + "BusinessFunctionalityCode [h]");
  // "1" is not one of the month list's twelve texts.
  ExpectError([&] { conv->MonthOfYearFromString("1"); }, 9, "MonthOfYearFromString", p + "MonthOfYear [1]");
}

// ------------------------------------------------------------------ loading documents

TEST(FromXml, EveryKeyLoadsItsClassUnderItsOwnElementName) {
  // One object of every class but the twin, filled and written on its own.
  std::vector<std::shared_ptr<xmlbind::ElementObject>> objects;
  // Every object in a one-item built declaration, the root first.
  Collect(example::BuildImportWithoutStatisticsDeclaration(1), objects);
  // The four annotation classes never occur in a declaration, so one of each is made by hand with
  // a single value set.
  auto codeList = std::make_shared<CodeList>();
  codeList->Name_("CL231");
  objects.push_back(codeList);
  auto condition = std::make_shared<Condition>();
  condition->Name_("C0131");
  objects.push_back(condition);
  auto description = std::make_shared<Description>();
  description->value("Import without statistics");
  objects.push_back(description);
  auto rule = std::make_shared<Rule>();
  rule->Name_("R0411");
  objects.push_back(rule);

  auto& f = *GetClassFactory();
  std::set<int32_t> loadedIds;
  for (const auto& obj : objects) {
    // Each object is written on its own as a whole document with itself as the root.
    const std::string text = obj->ToXml();
    SCOPED_TRACE(text.substr(0, 80));
    // The factory picks the class from the document element's name alone.
    auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(f.FromXml(text));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Meta().classId, obj->Meta().classId);
    // The loaded object takes the element name from its class metadata, for example "codeList" for
    // CodeList.
    EXPECT_EQ(loaded->ElementName(), obj->Meta().elementName);
    EXPECT_EQ(loaded->ToXml(), text);
    // Repeated items share a class id, and the set collapses them.
    loadedIds.insert(loaded->Meta().classId);
  }
  EXPECT_EQ(loadedIds.size(), 24u);  // every class but the twin
  EXPECT_EQ(loadedIds.count(ClsName_IA15AA), 0u);
}

TEST(FromXml, ADeclaredTypeNameIsLookedUpBeforeTheElementsName) {
  auto& f = *GetClassFactory();
  // Spaces on both sides let the declaration go straight after an element name and before an
  // attribute.
  const std::string xsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ";
  // The object keeps the element name of its class, not the document's.
  auto code = std::dynamic_pointer_cast<COMCODGODITM>(
      f.FromXml("<Code" + xsi + "xsi:type=\"COMCODGODITM\"><ComNomCMD1>85076000</ComNomCMD1></Code>"));
  // "Code" is no key. The xsi:type attribute chooses COMCODGODITM, and the object still takes the
  // class's element name.
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->ElementName(), "COMCODGODITM");
  EXPECT_EQ(code->ComNomCMD1(), "85076000");
  // "rule" alone would load Rule, but the declared type "codeList" wins.
  auto list = std::dynamic_pointer_cast<CodeList>(f.FromXml("<rule" + xsi + "xsi:type=\"codeList\" name=\"CL\"/>"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ElementName(), "codeList");
  // A declared type that no key names is refused under that name, whatever the element.
  test::ExpectNoKeyLoads(f, {{"<IA15A" + xsi + "xsi:type=\"IA15AA\"/>", "IA15AA"},
                            {"<HEAHEA" + xsi + "xsi:type=\"p:GOOITEGDSCol\"/>", "GOOITEGDSCol"}});
}

TEST(FromXml, ARootWrittenByEitherTwinLoadsAsIA15A) {
  auto twin = std::dynamic_pointer_cast<IA15AA>(GetClassFactory()->CreateClass(ClsName_IA15AA));
  // The twin is filled by reading a built declaration.
  twin->FromXml(example::BuildImportWithoutStatisticsDeclaration(2)->ToXml());
  // The twin writes the element name IA15A, so the factory's key gives an IA15A and not the twin.
  auto loaded = GetClassFactory()->FromXml(twin->ToXml());
  EXPECT_NE(std::dynamic_pointer_cast<IA15A>(loaded), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<IA15AA>(loaded), nullptr);
}

TEST(FromXml, RefusesElementsThatNoKeyNames) {
  auto& f = *GetClassFactory();
  test::ExpectNoKeyLoads(f, {
                                // The import declaration's own root is no Galderix class.
                                {"<ID15A><MesSenMES3>GR</MesSenMES3></ID15A>", "ID15A"},
                                {"<ID15AA/>", "ID15AA"},
                                {"<IA15AA/>", "IA15AA"},                                 // the twin has no key
                                {"<p:IA15A xmlns:p=\"urn:customs:ia15a\"/>", "IA15A"},  // any namespace matches no key
                                {"<IA15A xmlns=\"http://ncts.dgtaxud.ec\"/>", "IA15A"},
                                {"<ia15a/>", "ia15a"},                   // letter case counts
                                {"<CodeList name=\"x\"/>", "CodeList"},  // a class name, not its element name
                                {"<GOOITEGDSCol/>", "GOOITEGDSCol"},     // lists have no key
                                {"<TRACONCO2/>", "TRACONCO2"},           // a class of the import declaration only
                                {"<CARTRA100/>", "CARTRA100"},
                            });
}

TEST(FromXml, AnImportDeclarationWrittenByItsOwnLibraryIsRefused) {
  // The factory picks the class by the document element's name before any
  // content is read, so a skeleton ID15A, as the import declaration's own
  // library writes it, is enough.
  Castrevy::ID15A declaration;
  // A sender, a message type and one goods item are set before the declaration is written.
  declaration.MesSenMES3("GR-PCB-BROKER");
  declaration.MesTypMES20(Castrevy::MessageTypes_ID15A);
  declaration.GOOITEGDS()->AddNew();
  const std::string document = declaration.ToXml();
  // The document's root is ID15A, so no IA15A key can match it.
  ASSERT_EQ(document.find("<IA15A"), std::string::npos);
  ASSERT_NE(document.find("<ID15A>"), std::string::npos);

  // Refused as text and, below, as a file, where FromXmlElement raises 103 naming ID15A.
  test::ExpectNoKeyLoads(*GetClassFactory(), {{document, "ID15A"}});
  test::ScratchDir scratch;
  declaration.ToXmlFile((scratch / "ID15A.xml").string());
  ExpectError([&] { GetClassFactory()->FromXmlFile((scratch / "ID15A.xml").string()); }, 103, "FromXmlElement",
              test::FailedLoad("ID15A"));
}

TEST(FromXml, ParseFailuresCarryTheParsersReason) {
  // The HEAHEA element is never closed, so the parser fails. The test expects its reason to be
  // passed on.
  test::ExpectParseFailuresCarryTheReason(*GetClassFactory(), {"<IA15A><HEAHEA></IA15A>"});
}

// ------------------------------------------------------------------ the library as a component

TEST(TypeLibrary, CarriesEveryFixedIdentifier) {
  const xmlbind::TypeLibrary& lib = TypeLib();
  // The library's name, its fixed identifier, help text and version 1.0 are all checked exactly.
  EXPECT_EQ(lib.name, "Galderix");
  EXPECT_EQ(lib.libid.ToString(), "{12EBC726-D7B2-46E5-9CB8-6245AC419E9F}");
  EXPECT_EQ(lib.helpString, "Tarvo IMP - IA15 (Eisagogi Aneu Statisikis)");
  EXPECT_EQ(lib.major, 1);
  EXPECT_EQ(lib.minor, 0);

  // Class, default interface: the class identifier and the interface identifier.
  const std::vector<test::Identity> classes = {
      {"EnumConversions", "{A38F2713-D73F-43AB-AD81-72CFBC6C1DA8}", "{E0BD1B82-5122-4F9F-9894-B7C35252B724}", ""},
      {"ClassFactory", "{F8CDE087-74F0-462E-9FE2-6A9BA1B7A1C8}", "{DFD08F67-7190-4037-98B7-104BAEA9A465}", ""},
      {"Enumerations", "{95828199-2FC7-4D1F-BEC4-AF782F60E852}", "{BF090767-8E1F-4830-B36F-FC2AC0273D27}", ""},
      {"CALTAXGOD", "{6831EFD5-CAA3-485A-9F58-C355BA0CC153}", "{2013F097-0AED-49AF-92B3-0A9B07277A90}", ""},
      {"CodeList", "{9D546580-F59B-4B10-8E6A-73FE63A0B4A0}", "{E2B41F3F-5903-483F-810A-A1BA0A7D3118}", ""},
      {"COMCODGODITM", "{53852D25-DAC2-4A6C-BAE6-8914B3EEFA28}", "{41FE07A4-DFBA-4BD5-9948-0467B5BEA483}", ""},
      {"Condition", "{3E7AFF54-D3F8-4D10-B4DA-24B34DFA2396}", "{DE5172A2-62A2-4CB9-9EFD-628AC36BEFF7}", ""},
      {"CONRESERS", "{795A4C56-B1F2-4167-99DA-75882B9D18D8}", "{AF916740-8786-4BE2-8172-00EEDCDA4E2B}", ""},
      {"Description", "{0CA17072-1C73-4882-9F91-EC3DD721C69B}", "{3A3A48E3-36F7-445B-A1AC-440BD924B293}", ""},
      {"ENTCUSOFF", "{95141515-D121-4E7D-8A7B-EA1C0E31B348}", "{69144BC5-02F4-4BFE-B2E6-01EC9A738C77}", ""},
      {"GOOITEGDS", "{849453CE-64E6-4DA0-9A2C-EFC5A028CC82}", "{BF64EF79-E686-48C8-B073-33C073CA9A43}", ""},
      {"GRN", "{C71F973D-8C4E-4764-A675-F964ABA0E64F}", "{D179B322-6FBB-409D-9BDD-760C927712E4}", ""},
      {"HEAHEA", "{2344694C-1A6E-42E6-82C8-3BCF3B7C001E}", "{1DEF06BF-71F0-4959-9AF4-B0AF72280D56}", ""},
      {"IA15A", "{1613E6FA-0666-4E89-8552-E1AA4ABEA10B}", "{138B1ACB-E1CB-48BB-B06C-621541E76BC3}", ""},
      {"IA15AA", "{AEE028C6-7397-4D6A-AD62-767ADC6D7531}", "{7F7A10F8-B776-4DDC-A02C-BA3F3BE2D6E9}", ""},
      {"IMPCUSOFF", "{211A9BD5-3CF3-4DE1-BC84-5D3CDC503F86}", "{9A0A3856-3D2B-411F-A5B1-6C25473459B1}", ""},
      {"PACGS2", "{D4B62A34-EA5D-4F15-B7BF-1C45173DA5D5}", "{C583D992-9CA7-4A21-985C-3321C66A43BB}", ""},
      {"POSPAYGI400", "{DEDF14FA-CF2E-4C38-B366-01E9EF897573}", "{66EEABA8-BB67-4946-821D-0153153B5BC5}", ""},
      {"PREADMREFAR2", "{743A446E-2004-478B-8111-93F205CA6FC4}", "{C44A1CA2-3BE0-4762-90A0-28C52C8CA03B}", ""},
      {"PRODOCDC2", "{E37FDAD1-EAD8-4394-90F5-57B27283BEC3}", "{DB783123-64DA-402A-AD45-C56174003F7C}", ""},
      {"REL800", "{5551FE68-FB9E-4BC6-B31A-52DAA1D6BA8D}", "{D340B565-6552-4806-813A-477D1BE53F7C}", ""},
      {"Rule", "{D7705DCB-F233-4BAD-8CAD-9BC41BA58165}", "{5D4974C6-1388-492B-997D-F8152C3B1004}", ""},
      {"STATREP385", "{D370BE90-3DB7-443E-AA2F-896064F97591}", "{B5DC3169-4409-4CE0-8035-CF36BDB36E57}", ""},
      {"TAXADDELE100", "{916353FD-5647-4E90-9863-2FA49ED02DB4}", "{EBEE298B-CD96-438B-BD18-3D1B8B1B8619}", ""},
      {"TRACONCE1", "{7A70A726-50C2-4C93-9881-337CB03ADD21}", "{E3008385-A150-4EAF-A607-313B838900CF}", ""},
      {"TRACONCO1", "{3AEE0D5C-5027-4F75-BBFC-A013C1E3C8AE}", "{F4570ECF-7713-48D8-8219-DD6AE82CF308}", ""},
      {"TRAREP", "{D2594DDA-9837-4AD5-831F-01FE4944E54A}", "{B33BF392-2F63-480C-ADDB-F86D2C4C2AB4}", ""},
      {"WARIDGI700", "{3A0FB347-EEA0-48BD-9C99-1811C3302BB0}", "{B4B2885F-E55D-4B7C-8668-D187A751E5D2}", ""},
      {"CALTAXGODCol", "{9EB88C73-9484-4C05-B278-7CE0A82F5322}", "{FBF00F71-4677-4FF0-A7C5-A8E4196E1940}", ""},
      {"GOOITEGDSCol", "{F83C4DEF-E72A-4906-AE56-A8900CE99C4A}", "{E0E662CF-BE7A-4601-A063-7E61237A5BFF}", ""},
      {"GRNCol", "{9C2510FA-E005-4384-9FD9-DC62D094B6E9}", "{F504FC2B-002A-488E-88C5-BD08170EBC34}", ""},
      {"PACGS2Col", "{896A259B-F5C4-419F-A4E4-148A66FCAF75}", "{432E0F80-7E06-474D-A5A6-B8DB6756AEE3}", ""},
      {"PREADMREFAR2Col", "{822CB531-01BB-43E7-BB1E-EF91DFAEEB31}", "{6F2F0DC8-20BC-48C6-993A-87E3053EDE9D}", ""},
      {"PRODOCDC2Col", "{F97092C6-07B3-4186-BCCD-86BEC9FF9B4F}", "{E2EBF74B-C2FB-4D09-BB66-40793FEF157B}", ""},
      {"TAXADDELE100Col", "{FE9F0447-D557-4951-ABA8-52D501039F9C}", "{FBCD043A-ABAB-45CF-9F9B-867761C1DE1A}", ""},
  };
  // Each collection's event interface, named "__" followed by the class name.
  const std::vector<std::pair<const char*, const char*>> events = {
      {"__CALTAXGODCol", "{B526FC6C-2C39-433F-A13B-1CD61605C283}"},
      {"__GOOITEGDSCol", "{698C7091-6CDB-4CE2-91C8-EEC340036229}"},
      {"__GRNCol", "{0BD98FA0-41FE-46F4-8493-CD29175E7FDB}"},
      {"__PACGS2Col", "{EAE93113-86D2-4949-A61E-109726C22831}"},
      {"__PREADMREFAR2Col", "{8D9BD045-6631-4838-9C91-F8E2BDAF002C}"},
      {"__PRODOCDC2Col", "{E3146F93-5E91-4AE8-8407-F0DC954BBC01}"},
      {"__TAXADDELE100Col", "{0B1A1B86-B617-4FC8-939B-7E0FB82B5238}"},
  };
  // The collections' event interfaces.
  std::vector<test::Identity> identities = classes;
  // Attaches each event interface to the matching collection identity. All seven must find one.
  size_t matched = 0;
  for (test::Identity& c : identities)
    for (const auto& [name, iid] : events)
      if (std::string("__") + c.name == name) {
        c.eventIid = iid;
        ++matched;
      }
  EXPECT_EQ(matched, events.size());
  test::ExpectIdentities(lib, identities);

  const std::vector<test::FixedId> enums = {
      {"Galderix_Classes", "{665185C3-2C32-4286-9753-4971C561FA67}"},
      {"BusinessFunctionalityCode", "{F0BE3371-D5BB-48A4-B91A-538226E59754}"},
      {"DayInTheWeek", "{6E098F05-896E-4F92-9488-3AEA17403109}"},
      {"EoriAeoErrorCode", "{16CE05FA-D8A9-4F5D-9221-5809F02AE23E}"},
      {"Flag", "{6D82E0F3-AC90-4C49-B317-D0D36019B7A0}"},
      {"FunctionalErrorCodes", "{2A3DD746-1E3B-4A61-963B-45AFD1E2879C}"},
      {"MessageTypes", "{23C0173C-B335-4EB6-9FC6-D0CD50D8D5AA}"},
      {"ModificationType", "{E601289A-7D39-403D-8DE8-3DA2ABA04952}"},
      {"MonthOfYear", "{C27EA726-0A3E-4A99-95D4-D5839AB8F6A4}"},
      {"PrefixSuffixLevel", "{96A9E511-89BB-44E9-9242-9B49DD6E9E70}"},
      {"SystemUnavailabilityType", "{054D4CA5-3D8D-4792-B7DA-C746F0311215}"},
      {"XmlErrorCodes", "{EDAB011F-8898-4A86-B169-E4C678964ED9}"},
  };
  // The helper returns how many enumerations matched, which must be all twelve.
  EXPECT_EQ(test::ExpectFixedIds(lib, enums).enums, enums.size());
  // Index 110 of the published list is MessageTypes_IA15A, matching the enumerator's value of 110.
  EXPECT_EQ(lib.FindEnum("MessageTypes")->values.size(), 197u);
  EXPECT_EQ(lib.FindEnum("MessageTypes")->values[110].name, "MessageTypes_IA15A");

  // Nothing else is published: 35 classes with their dual interfaces, the
  // seven event interfaces and twelve enumerations, all with distinct identifiers.
  EXPECT_EQ(lib.classes.size(), classes.size());
  EXPECT_EQ(lib.interfaces.size(), classes.size() + events.size());
  EXPECT_EQ(lib.enums.size(), enums.size());
  test::ExpectDistinctIdentifiers(lib);
}

TEST(TypeLibrary, MembersOfTheRootAndHeaderInterfacesStandInEntryOrder) {
  // Looks up an interface by name in the type library and returns its member names in the order
  // they are published.
  auto names = [](const char* itf) { return test::MemberNames(*TypeLib().FindInterface(itf)); };
  // Properties in entry order, with each optional item followed by its IsValid member, then the
  // five write and read methods.
  const std::vector<std::string> root = {
      "ElementName", "MesSenMES3", "MesRecMES6", "DatOfPreMES9", "TimOfPreMES10", "PriMES15", "IsValidPriMES15",
      "TesIndMES18", "IsValidTesIndMES18", "MesIdeMES19", "MesTypMES20", "CorIdeMES25", "IsValidCorIdeMES25",
      "HEAHEA", "TRACONCO1", "TRACONCE1", "CONRESERS", "GOOITEGDS", "TRAREP", "STATREP385", "ENTCUSOFF",
      "IMPCUSOFF", "ToXmlFile", "ToXml", "ToXmlStream", "FromXml", "FromXmlFile"};
  EXPECT_EQ(names("_IA15A"), root);
  // The twin publishes exactly the same member list.
  EXPECT_EQ(names("_IA15AA"), root);
  // Each Get, Let and Set counted apart, the header has eighty members.
  EXPECT_EQ(TypeLib().FindInterface("_HEAHEA")->members.size(), 80u);
}

TEST(Registration, RegistersAndCreatesEveryCreatableClass) {
  // 34 of the 35 classes are registered and created; EnumConversions is the one left out.
  test::ExpectRegistersEveryCreatableClass(GALDERIX_LIBRARY, 34u);  // all but EnumConversions
}
