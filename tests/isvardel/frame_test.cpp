// The Isvardel frame: class factory, class identifiers, the per-thread
// factory, loading documents by key, the annotation classes, and the library
// file as a component (type library, version block, registration).
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "../hermostyn/StatusSupport.hpp"
#include "Isvardel/Isvardel.hpp"
#include "ComponentChecks.hpp"
#include "FrameChecks.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace Isvardel;
using test::ExpectError;
namespace fs = std::filesystem;

namespace {

// Every type-library test reads the built library file through this one accessor from the test
// support.
const xmlbind::TypeLibrary& TypeLib() { return test::TypeLibraryOf(ISVARDEL_LIBRARY); }

// The element classes by id: class name and the element name it gives itself.
const std::vector<test::ElementClassRow> kClasses = {
    {1, "CodeList", "codeList"},   {2, "Condition", "condition"},    {3, "CUSOFF", "CUSOFF"},
    {4, "DC815A", "DC815A"},       {5, "DC815AA", "DC815A"},         {6, "Description", "description"},
    {7, "GOOITEGDS", "GOOITEGDS"}, {8, "HEAHEA", "HEAHEA"},          {9, "MESSPLR", "MESSPLR"},
    {10, "PACGS2", "PACGS2"},      {11, "PRODOCDC2", "PRODOCDC2"},   {12, "REPREP", "REPREP"},
    {13, "Rule", "rule"},          {14, "SEAIDGODITM", "SEAIDGODITM"}, {15, "TRADETPER", "TRADETPER"},
};

// The collections by id: class name and item class.
const std::vector<test::CollectionRow> kCollections = {
    {16, "GOOITEGDSCol", "GOOITEGDS"},
    {17, "PACGS2Col", "PACGS2"},
    {18, "PRODOCDC2Col", "PRODOCDC2"},
    {19, "SEAIDGODITMCol", "SEAIDGODITM"},
};

}  // namespace

// ------------------------------------------------------------------ class factory

TEST(ClassFactory, CreateClassRefusesNoneAndEveryIdThatIsNoElementClass) {
  ClassFactory factory;
  // Ids 16 to 19 are collections, 20 is one past the last id, and -1 and the int32 extremes lie
  // far outside; CreateClass must refuse each of them.
  test::ExpectCreateClassRefuses(factory, {16, 17, 18, 19, 20, -1, INT32_MIN, INT32_MAX});
}

TEST(ClassFactory, CreatesEveryElementClassUnderItsDefaultOrGivenName) {
  ClassFactory factory;
  // Fifteen element classes, ids 1 to 15, matching the rows of kClasses that the helper then
  // creates one by one.
  ASSERT_EQ(Library().elementClassCount, 15);
  test::ExpectCreatesEveryElementClass(factory, kClasses);
  // CreateNamedClass overrides the element name for that one object; a plain CreateClass of the
  // same id still gives the default HEAHEA.
  auto heading = std::dynamic_pointer_cast<HEAHEA>(factory.CreateNamedClass(ClsName_HEAHEA, "X"));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->ElementName(), "X");
  EXPECT_EQ(factory.CreateClass(ClsName_HEAHEA)->ElementName(), "HEAHEA");
}

TEST(ClassFactory, CreateClassCollection) {
  ClassFactory factory;
  // Element class ids (1, 4, 5, 15) and ids out of range are refused as collection ids.
  test::ExpectCreateClassCollectionRefuses(factory, {1, 4, 5, 15, 20, -1, INT32_MAX});
  // The last two arguments set the occurrence bounds 1 and 9, which the new collection reports
  // back; it starts with no items.
  auto packages = std::dynamic_pointer_cast<PACGS2Col>(factory.CreateClassCollection(17, "PACGS2", "", 1, 9));
  ASSERT_NE(packages, nullptr);
  EXPECT_EQ(packages->MinOccurs(), 1);
  EXPECT_EQ(packages->MaxOccurs(), 9);
  EXPECT_EQ(packages->Count(), 0);

  // Creates each of the four collections by id and checks its class and item class against
  // kCollections.
  test::ExpectCreatesEveryCollection(factory, kCollections, "");
}

TEST(ClassFactory, CreateEnumCollectionAlwaysFails) {
  ClassFactory factory;
  // Collection ids, element ids and out-of-range ids alike give no enum collection.
  test::ExpectCreateEnumCollectionFails(factory, {16, 1, 19, 20, -3});
}

TEST(ClassFactory, EnumConverterIsKeptPerFactory) {
  ClassFactory a, b;
  // Repeated calls on one factory return the same converter, while a second factory has its own.
  test::ExpectConverterKeptPerFactory(a.EnumConverter(), a.EnumConverter(), b.EnumConverter());
  // The thread's shared factory also keeps one converter across calls.
  EXPECT_EQ(GetClassFactory()->EnumConverter(), GetClassFactory()->EnumConverter());
}

// ------------------------------------------------------------------ thread's factory

TEST(GetClassFactory, OneFactoryPerThreadPreparingItsDefaultContextOnce) {
  // The helper compares the per-thread factory with freshly made ones, creates REPREP and DC815A
  // through them, and expects the default context to bind the XML Schema instance namespace to the
  // prefix "xs" once per thread.
  test::ExpectOneFactoryPerThread({[] { return GetClassFactory(); }, [] { return std::make_shared<ClassFactory>(); },
                                   ClsName_REPREP, ClsName_DC815A,
                                   {{"http://www.w3.org/2001/XMLSchema-instance", "xs"}}});
}

TEST(GetClassFactory, AsXmlObjectBaseHandsBackWhatItIsGiven) {
  // AsXmlObjectBase must return the very object it is given.
  test::ExpectHandsBackWhatItIsGiven(&AsXmlObjectBase, std::make_shared<REPREP>());
}

// ------------------------------------------------------------------ class identifiers

TEST(ClassIdentifiers, RunInTheOrderOfTheElementNames) {
  // Zero is kept for no class, so the first element class is 1.
  EXPECT_EQ(ClsName_NONE, 0);
  // Ids 1 to 15 follow the class names compared without regard to case: Condition (2) comes before
  // CUSOFF (3) because 'o' precedes 'u' once case is ignored, and DC815AA (5) comes before
  // Description (6).
  EXPECT_EQ(ClsName_CodeList, 1);
  EXPECT_EQ(ClsName_Condition, 2);
  EXPECT_EQ(ClsName_CUSOFF, 3);
  EXPECT_EQ(ClsName_DC815A, 4);
  EXPECT_EQ(ClsName_DC815AA, 5);
  EXPECT_EQ(ClsName_Description, 6);
  EXPECT_EQ(ClsName_GOOITEGDS, 7);
  EXPECT_EQ(ClsName_HEAHEA, 8);
  EXPECT_EQ(ClsName_MESSPLR, 9);
  EXPECT_EQ(ClsName_PACGS2, 10);
  EXPECT_EQ(ClsName_PRODOCDC2, 11);
  EXPECT_EQ(ClsName_REPREP, 12);
  EXPECT_EQ(ClsName_Rule, 13);
  EXPECT_EQ(ClsName_SEAIDGODITM, 14);
  EXPECT_EQ(ClsName_TRADETPER, 15);
  // The collections take the ids after the last element class, in the same order as their item
  // classes.
  EXPECT_EQ(ClsName_GOOITEGDSCol, 16);
  EXPECT_EQ(ClsName_PACGS2Col, 17);
  EXPECT_EQ(ClsName_PRODOCDC2Col, 18);
  EXPECT_EQ(ClsName_SEAIDGODITMCol, 19);
}

// ------------------------------------------------------------------ annotation classes

TEST(Annotations, AttributesOnlyWithTheDefaultedCodeListType) {
  CodeList list;
  // A new CodeList starts with its type attribute at its default, checked by the helper before any
  // setter runs.
  test::ExpectNewCodeListWithDefaultedType(list);
  list.Type_("business");
  // Setting "business" leaves the type valid.
  EXPECT_TRUE(list.IsValidType());
  list.Name_("CL380");

  Condition condition;
  condition.Name_("C001");
  Description description;
  description.value(" free zone ");
  Rule rule;
  rule.Name_("R0815");
  EXPECT_EQ(description.value(), " free zone ");  // no facet, no change

  auto& f = *GetClassFactory();
  // Each object is written to XML and read back through the thread's factory, which picks the
  // class from the root element and restores the attributes.
  auto readList = std::dynamic_pointer_cast<CodeList>(f.FromXml(list.ToXml()));
  ASSERT_NE(readList, nullptr);
  EXPECT_EQ(readList->Name_(), "CL380");
  EXPECT_EQ(readList->Type_(), "business");
  EXPECT_EQ(std::dynamic_pointer_cast<Condition>(f.FromXml(condition.ToXml()))->Name_(), "C001");
  // The spaces around the description text survive the round trip as well as the setter.
  EXPECT_EQ(std::dynamic_pointer_cast<Description>(f.FromXml(description.ToXml()))->value(), " free zone ");
  EXPECT_EQ(std::dynamic_pointer_cast<Rule>(f.FromXml(rule.ToXml()))->Name_(), "R0815");
  // A rule without its name attribute fails with the missing-attribute error, reported from
  // ReadObject and naming both the element and the attribute.
  ExpectError([&] { f.FromXml("<rule/>"); }, xmlbind::errc::MissingAttribute, "ReadObject",
              "The element rule lacks the required attribute name", true);
}

// ------------------------------------------------------------------ loading documents

TEST(FromXml, EveryKeyLoadsItsClassAndTheRootNeverTheTwin) {
  struct Case {
    const char* xml;
    const char* className;
  };
  // DC815A and DC815AA share the element name DC815A, so neither appears here; the root is checked
  // below from the example file.
  const Case cases[] = {
      {"<codeList name=\"CL01\"/>", "CodeList"},
      {"<condition name=\"C001\"/>", "Condition"},
      {"<CUSOFF><RefNumCUSOFF2077>GR004220</RefNumCUSOFF2077></CUSOFF>", "CUSOFF"},
      {"<description value=\"x\"/>", "Description"},
      {"<GOOITEGDS><IteNumGDS7>1</IteNumGDS7><GooDesGDS23>Profiles</GooDesGDS23><GroMasGDS46>1</GroMasGDS46>"
       "<AKLGOOITE>A</AKLGOOITE><YeaAKLGOOITE>2026</YeaAKLGOOITE></GOOITEGDS>",
       "GOOITEGDS"},
      {"<HEAHEA><RefNumHEA4>R</RefNumHEA4><CerCusHEA>1</CerCusHEA><ExiLicHEA>0</ExiLicHEA><ExiConHEA>1</ExiConHEA>"
       "<BTXLicExiNumHEA>L</BTXLicExiNumHEA><BTXLicExiIssDatHEA>20260302</BTXLicExiIssDatHEA></HEAHEA>",
       "HEAHEA"},
      {"<MESSPLR><IDPLR7>GR1</IDPLR7><IDTypePLR8>1</IDTypePLR8></MESSPLR>", "MESSPLR"},
      {"<PACGS2><KinOfPacGS23>CT</KinOfPacGS23></PACGS2>", "PACGS2"},
      {"<PRODOCDC2><DocTypDC21>N380</DocTypDC21><DocRefDC23>I1</DocRefDC23></PRODOCDC2>", "PRODOCDC2"},
      {"<REPREP><IDTypeREPR8>1</IDTypeREPR8><IDREPR7>GR1</IDREPR7></REPREP>", "REPREP"},
      {"<rule name=\"R1\"/>", "Rule"},
      {"<SEAIDGODITM><SeaIdSEAIDGODITM>S1</SeaIdSEAIDGODITM></SEAIDGODITM>", "SEAIDGODITM"},
      {"<TRADETPER><IdTypTDP>1</IdTypTDP><IdTDP>GR1</IdTDP></TRADETPER>", "TRADETPER"},
  };
  auto& f = *GetClassFactory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    // Cast to the common element base so the metadata can be read whatever class came back; a null
    // result means the document produced no element object.
    auto obj = std::dynamic_pointer_cast<xmlbind::ElementObject>(f.FromXml(c.xml));
    ASSERT_NE(obj, nullptr);
    EXPECT_STREQ(obj->Meta().className, c.className);
    // The metadata must point at Isvardel's own library record, checked by address.
    EXPECT_EQ(obj->Meta().library, &Library());
  }
  // Loads the full example document from the examples directory.
  auto root = f.FromXml(test::ReadFile(fs::path(EXAMPLES_DIR) / "DC815A.xml"));
  EXPECT_NE(std::dynamic_pointer_cast<DC815A>(root), nullptr);
  // The DC815A element must give the root class and never its twin DC815AA, even though both take
  // the same element name.
  EXPECT_EQ(std::dynamic_pointer_cast<DC815AA>(root), nullptr);
}

TEST(FromXml, DeclaredTypeChoosesTheClassAndTheObjectKeepsItsOwnName) {
  // xsi:type names REPREP, which chooses the class even though the element itself is called
  // Broker.
  auto representative = std::dynamic_pointer_cast<REPREP>(GetClassFactory()->FromXml(
      "<Broker xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"REPREP\">"
      "<IDTypeREPR8>1</IDTypeREPR8><IDREPR7>GR099112233</IDREPR7></Broker>"));
  ASSERT_NE(representative, nullptr);
  // Once loaded, ElementName gives the class's own name REPREP and not the Broker tag it was read
  // from.
  EXPECT_EQ(representative->ElementName(), "REPREP");
  EXPECT_EQ(representative->IDREPR7(), "GR099112233");
}

TEST(FromXml, RefusesElementsThatNoKeyNames) {
  auto& f = *GetClassFactory();
  // Keys match exact, unqualified element names: the lower-case spelling, a namespaced DC815A,
  // class names that differ from their element names (DC815AA, CodeList), a collection name and
  // the elements of other messages all fail.
  test::ExpectNoKeyLoads(f, {
                                {"<dc815a/>", "dc815a"},
                                {"<p:DC815A xmlns:p=\"urn:dc815a\"/>", "DC815A"},
                                {"<DC815AA/>", "DC815AA"},
                                {"<CodeList name=\"x\"/>", "CodeList"},
                                {"<GOOITEGDSCol/>", "GOOITEGDSCol"},
                                {"<PDCGIREFDEC/>", "PDCGIREFDEC"},  // classes of the other message
                                {"<REFDEC/>", "REFDEC"},
                                {"<TEMPSTOR/>", "TEMPSTOR"},
                                {"<DC715A/>", "DC715A"},
                            });
  // HEAHEA is never closed, so parsing fails, and the error must keep the parser's reason.
  test::ExpectParseFailuresCarryTheReason(f, {"<DC815A><HEAHEA></DC815A>"});
}

// ------------------------------------------------------------------ the library as a component

TEST(TypeLibrary, CarriesEveryFixedIdentifier) {
  // Each fixed identifier is compared as the text the library file reports.
  const xmlbind::TypeLibrary& lib = TypeLib();
  EXPECT_EQ(lib.name, "Isvardel");
  EXPECT_EQ(lib.libid.ToString(), "{14F3DA46-5B3C-4ADD-AD1B-F5583517CB46}");
  EXPECT_EQ(lib.helpString, "Tarvo ICS - DC815A (Vevaiosi Teloneiakou Haraktira EZ/AE)");
  EXPECT_EQ(lib.helpFile, "");
  EXPECT_EQ(lib.major, 1);
  EXPECT_EQ(lib.minor, 0);
  EXPECT_EQ(lib.lcid, 0x0409);

  // Names each type with its identifiers; the fourth identifier is given only for the four
  // collections and left empty for every other type.
  status::ExpectIdentities(
      lib, {
               {"EnumConversions", "{7761BDE5-9081-467B-A265-4749BA7815EA}", "{7D97244A-6D46-46E6-95D6-645A02961594}",
                ""},
               {"ClassFactory", "{37D75C5C-6B7F-4BEB-B918-F8FAFB014695}", "{A3A335E7-F9A1-4D23-9B23-4487ABE892DA}", ""},
               {"Enumerations", "{F462FE32-A626-451E-8366-32106DB771A4}", "{C4088C28-BBB5-4173-B7C8-ABBE850A531E}", ""},
               {"CodeList", "{5ED73784-2F02-4478-91A9-56F27FC90624}", "{7DA0AD83-196C-4371-857F-84AB6D4116E3}", ""},
               {"Condition", "{B52DB6DA-4FE6-48FC-80A5-FB14792463D5}", "{16597E85-ED01-4CE8-87FA-CEFF7DA8691D}", ""},
               {"CUSOFF", "{B0C276B3-E06E-4A18-A1D7-1CF2F0A7D18E}", "{2320F99D-9E60-47F2-8E9B-70A8C3298B57}", ""},
               {"DC815A", "{A500DA33-FD6E-4937-9BBC-10DA8D158C98}", "{26C9DD38-8F7E-4A2E-B0D8-4A037B9F4170}", ""},
               {"DC815AA", "{105CE145-0158-406C-B602-8BEAFE7F7439}", "{3EA24473-0B1A-4793-95E8-D6BCCB75711D}", ""},
               {"Description", "{3F0D224C-9854-4D16-B21A-F46DA70EC78D}", "{97B03F67-1C33-4CAC-B61F-07A64C0BE16F}", ""},
               {"GOOITEGDS", "{CF638EA0-3363-4635-8500-D94231F4FD30}", "{4E3F5006-4081-4E7C-8150-B3E3162CA75B}", ""},
               {"HEAHEA", "{A7BC65C9-606D-463A-AED4-D1AD200549E8}", "{866083B8-1545-4DC8-BBE3-700A36F62368}", ""},
               {"MESSPLR", "{8D2BBB4B-D0F2-4F8B-A017-90D9CBC9DB0C}", "{62A53C55-A992-4617-A832-64A385ACC4CB}", ""},
               {"PACGS2", "{B5AD1B7D-3A11-4226-903B-E939E9DF7BA8}", "{58E3D016-E26E-484C-90DF-36F5F12B29A5}", ""},
               {"PRODOCDC2", "{58881CFE-4972-4061-8462-715A31A1E338}", "{820E4D3C-53D8-4AF6-B720-C863730C1287}", ""},
               {"REPREP", "{4B3C058F-951E-4598-A2B2-5B774BC5E5AE}", "{FE31F72D-708D-4EFE-94E1-A901B27C97A8}", ""},
               {"Rule", "{D6DFCFCA-56AA-428C-85F9-D47F1DFEEFFF}", "{EF844F41-6495-42A4-AB4D-ECE368739B80}", ""},
               {"SEAIDGODITM", "{0B943FBC-7713-467B-9020-61757F9FE90C}", "{62436BA2-4A16-4670-A251-D018456240A8}", ""},
               {"TRADETPER", "{A885CF5E-25E9-4AEE-B176-785159F0BEB2}", "{8D3154F3-1165-404D-9336-BA0E309092D5}", ""},
               {"GOOITEGDSCol", "{B8C902D7-71EB-443A-AEBC-367D58E9709F}", "{B3F07994-1C0D-4115-B310-D0AA7B0D1079}",
                "{AD580C30-F7EB-452A-84E8-B38E64CD06E6}"},
               {"PACGS2Col", "{1D5D7CD2-AC12-455F-9812-7BAB2F1A833E}", "{9A9900BD-30EF-4567-B86A-F59EFDB96FF8}",
                "{286984B6-356C-446F-8D19-AD63698933A6}"},
               {"PRODOCDC2Col", "{90A735F5-8089-4D88-BF24-E0ED77CD3C7C}", "{6E5CB172-794E-4329-96F8-FA33A411D7FD}",
                "{13A9BA23-A1F7-4B2E-B06A-827982463F66}"},
               {"SEAIDGODITMCol", "{7814A34B-EFC7-4078-9BE1-5FADA854DECE}", "{0E453DF0-5694-4AE9-9139-AA3093830B79}",
                "{A0192FC1-4C36-4AF8-BE1D-93F071D423CA}"},
           });

  // The class-id enum comes first, then the eleven code lists in alphabetical order; the loop
  // checks both names and identifiers position by position.
  const std::vector<std::pair<std::string, std::string>> enums = {
      {"Isvardel_Classes", "{CB047098-2F2C-43CD-873D-859288145178}"},
      {"BusinessFuncionalityCode", "{AC9BB6DF-68AC-4CDD-A4E0-E5F27B66B231}"},
      {"DayInTheWeek", "{04E74B0C-13C9-4B95-BD37-6B2B264F4680}"},
      {"EoriAeoErrorCode", "{41D8BFE6-16B8-4173-80B9-367F5A364804}"},
      {"Flag", "{420A71BD-A43B-4B8F-A6A4-F363B87778B9}"},
      {"FunctionalErrorCodes", "{62514646-C827-4E93-8317-FCA0A1C74F90}"},
      {"MessageTypes", "{FD5A581E-FEBA-4FB9-8A76-517B0A0DB06F}"},
      {"ModificationType", "{B0CFA46B-D1D0-4D75-B8F3-3CB8870D399C}"},
      {"MonthOfYear", "{5ECA0B21-5825-48EA-A9BA-16832230C4E6}"},
      {"PrefixSuffixLevel", "{7E6B4A42-3E40-4C4D-AEF6-D31F8527A40C}"},
      {"SystemUnavailabilityType", "{8052B632-7098-409A-AD79-BC7C70E546A0}"},
      {"XmlErrorCodes", "{D2916F9D-09E8-4238-A465-DDC06EFFEEC5}"},
  };
  // Asserted first because the loop indexes lib.enums by i.
  ASSERT_EQ(lib.enums.size(), enums.size());
  for (size_t i = 0; i < enums.size(); ++i) {
    SCOPED_TRACE(enums[i].first);
    EXPECT_EQ(lib.enums[i].name, enums[i].first);
    EXPECT_EQ(lib.enums[i].id.ToString(), enums[i].second);
  }
  const auto* classes = lib.FindEnum("Isvardel_Classes");
  // Twenty values: 0 for no class and the nineteen class ids, with the last entry holding 19 at
  // index 19.
  ASSERT_EQ(classes->values.size(), 20u);
  EXPECT_EQ(classes->values[12].name, "ClsName_REPREP");
  EXPECT_EQ(classes->values[19].name, "ClsName_SEAIDGODITMCol");
  EXPECT_EQ(classes->values[19].value, 19);

  // 22 classes are the 15 element classes, the 4 collections, and EnumConversions, ClassFactory
  // and Enumerations.
  EXPECT_EQ(lib.classes.size(), 22u);
  EXPECT_EQ(lib.interfaces.size(), 26u);
  // The total is the sum of the three lists: 22 classes, 26 interfaces and 12 enums make 60.
  EXPECT_EQ(lib.TypeCount(), 60u);
  // No identifier may be shared by any two entries.
  test::ExpectDistinctIdentifiers(lib);
}

TEST(TypeLibrary, ElementClassesListTheirInterfacesAndMembersInOrder) {
  const xmlbind::TypeLibrary& lib = TypeLib();
  for (const char* name : {"DC815A", "DC815AA", "HEAHEA", "REPREP", "TRADETPER", "CodeList"}) {
    SCOPED_TRACE(name);
    const auto* coclass = lib.FindClass(name);
    ASSERT_NE(coclass, nullptr);
    // Each element class lists three interfaces, with XmlGeneratedClass and XmlObjectBase at
    // positions 1 and 2; position 0 is not checked here.
    ASSERT_EQ(coclass->interfaces.size(), 3u);
    EXPECT_EQ(coclass->interfaces[1].name, "XmlGeneratedClass");
    EXPECT_EQ(coclass->interfaces[2].name, "XmlObjectBase");
  }
  // A collection's record lists XmlObjectBase before XmlCollectionBase, then its events.
  for (const char* name : {"GOOITEGDSCol", "PACGS2Col", "PRODOCDC2Col", "SEAIDGODITMCol"}) {
    SCOPED_TRACE(name);
    const auto* collection = lib.FindClass(name);
    ASSERT_NE(collection, nullptr);
    ASSERT_EQ(collection->interfaces.size(), 4u);
    // The first interface is the collection's own, named with one leading underscore; the last,
    // with two, is its event interface.
    EXPECT_EQ(collection->interfaces[0].name, "_" + std::string(name));
    EXPECT_EQ(collection->interfaces[1].name, "XmlObjectBase");
    EXPECT_EQ(collection->interfaces[2].name, "XmlCollectionBase");
    EXPECT_EQ(collection->interfaces[3].name, "__" + std::string(name));
    EXPECT_TRUE(collection->interfaces[3].isDefault);
    EXPECT_TRUE(collection->interfaces[3].isSource);
  }
  EXPECT_TRUE(lib.FindClass("EnumConversions")->flags.empty());  // not creatable by the host

  // Members come in the order listed, with an IsValid query only after some of them, such as
  // PriMES15 but not MesSenMES3; WithDocumentMethods adds the methods shared by every document
  // class.
  EXPECT_EQ(status::MemberNames(*lib.FindInterface("_DC815A")),
            status::WithDocumentMethods({"ElementName", "MesSenMES3", "MesRecMES6", "DatOfPreMES9", "TimOfPreMES10",
                                         "PriMES15", "IsValidPriMES15", "TesIndMES18", "IsValidTesIndMES18",
                                         "MesIdeMES19", "MesTypMES20", "CorIdeMES25", "IsValidCorIdeMES25", "HEAHEA",
                                         "REPREP", "GOOITEGDS", "CUSOFF", "TRADETPER", "MESSPLR"}));
  EXPECT_EQ(status::MemberNames(*lib.FindInterface("_HEAHEA")),
            status::WithDocumentMethods({"ElementName", "RefNumHEA4", "DecCusStaGooHEA", "IsValidDecCusStaGooHEA",
                                         "CerCusHEA", "ExiLicHEA", "ExiModEZHEA", "IsValidExiModEZHEA", "ExiConHEA",
                                         "BTXLicExiNumHEA", "BTXLicExiIssDatHEA", "CommentsHEA06",
                                         "IsValidCommentsHEA06", "ManRegnumHEA", "IsValidManRegnumHEA",
                                         "ManRegDatHEA", "IsValidManRegDatHEA"}));
  EXPECT_EQ(status::MemberNames(*lib.FindInterface("_PACGS2")),
            status::WithDocumentMethods({"ElementName", "KinOfPacGS23", "NumOfPacGS24", "IsValidNumOfPacGS24",
                                         "NumOfPieGS25", "IsValidNumOfPieGS25", "MarNumOfPacGSL21",
                                         "IsValidMarNumOfPacGSL21"}));
  EXPECT_EQ(status::MemberNames(*lib.FindInterface("_REPREP")),
            status::WithDocumentMethods({"ElementName", "NamREP5", "IsValidNamREP5", "StrNumREPR2",
                                         "IsValidStrNumREPR2", "PosCodREPR3", "IsValidPosCodREPR3", "CityREPR4",
                                         "IsValidCityREPR4", "CounCodREPR5", "IsValidCounCodREPR5", "IDTypeREPR8",
                                         "IDREPR7"}));
  // The goods items are read-only: a collection property has no put.
  const auto* root = lib.FindInterface("_DC815A");
  // Scans the root interface for the GOOITEGDS member and checks only that one member's kind.
  for (const auto& m : root->members) {
    if (m.name == "GOOITEGDS") {
      EXPECT_EQ(m.kind, "propget");
    }
  }
}

TEST(TypeLibrary, VersionBlock) {
  // The helper compares both texts read from the file's version block.
  test::ExpectVersionFields(ISVARDEL_LIBRARY, {{"FileVersionText", "1.20"}, {"ProductVersionText", "1.20"}});
  // Only the presence of the self-registration field is checked, not its value.
  EXPECT_EQ(xmlbind::VersionBlock::Read(ISVARDEL_LIBRARY).fields.count("OLESelfRegister"), 1u);
}

TEST(Registration, RegistersAndCreatesEveryCreatableClass) {
  // 21 creatable classes: the 22 classes less EnumConversions, whose flags are empty.
  test::ExpectRegistersEveryCreatableClass(ISVARDEL_LIBRARY, 21u);
}
