// The Belmirox frame: class factory, class identifiers, code-list conversions,
// the per-thread factory, loading documents by key, and the library file as a
// component (type library, version block, registration).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "Belmirox/Belmirox.hpp"
#include "CodeListChecks.hpp"
#include "ComponentChecks.hpp"
#include "FrameChecks.hpp"
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace Belmirox;
using test::ExpectError;
namespace fs = std::filesystem;

namespace {

const char* const kNs = "http://ncts.dgtaxud.ec";

const xmlbind::TypeLibrary& TypeLib() { return test::TypeLibraryOf(BELMIROX_LIBRARY); }

}  // namespace

// ------------------------------------------------------------------ class factory

TEST(ClassFactory, CreateClassRefusesNoneAndEveryIdThatIsNoElementClass) {
  ClassFactory factory;
  // Collection ids, one past the last id and negative ids are all unknown.
  test::ExpectCreateClassRefuses(factory, {57, 72, 81, 82, -1, INT32_MIN});
}

TEST(ClassFactory, CreatesEveryElementClassUnderItsDefaultOrGivenName) {
  ClassFactory factory;
  auto root = factory.CreateClass(ClsName_CC015C);
  ASSERT_NE(std::dynamic_pointer_cast<CC015C>(root), nullptr);
  EXPECT_EQ(root->ElementName(), "CC015C");
  EXPECT_EQ(root->TargetNamespace(), kNs);

  auto op = factory.CreateNamedClass(ClsName_TransitOperationType06, "TransitOperation");
  ASSERT_NE(std::dynamic_pointer_cast<TransitOperationType06>(op), nullptr);
  EXPECT_EQ(op->ElementName(), "TransitOperation");
  EXPECT_EQ(factory.CreateNamedClass(ClsName_AddressType17, "")->ElementName(), "");  // used unchanged

  // A cut class name is what the object answers to; the whole type name is its element name.
  auto holder = factory.CreateClass(ClsName_HolderOfTheTcedureType14);
  EXPECT_EQ(holder->ElementName(), "HolderOfTheTransitProcedureType14");
  EXPECT_TRUE(holder->IsSuitableSubstitution("HolderOfTheTcedureType14"));
  EXPECT_FALSE(holder->IsSuitableSubstitution("HolderOfTheTransitProcedureType14"));

  // Every id from 1 to 56 makes a new object of the class with that id, named by its key.
  ASSERT_EQ(Library().elementClassCount, 56);
  test::ExpectCreatesEveryElementClass(factory, test::ElementClassesOf(Library(), kNs));
}

TEST(ClassFactory, CreateClassCollection) {
  ClassFactory factory;
  test::ExpectCreateClassCollectionRefuses(factory, {1, 11, 56, 82, -1});

  auto col = factory.CreateClassCollection(ClsName_GuaranteeType02Col, "Guarantee", "", 1, 9);
  auto guarantees = std::dynamic_pointer_cast<GuaranteeType02Col>(col);
  ASSERT_NE(guarantees, nullptr);
  EXPECT_EQ(guarantees->ElementName(), "Guarantee");
  EXPECT_EQ(guarantees->ElementNamespace(), "");
  EXPECT_EQ(guarantees->MinOccurs(), 1);
  EXPECT_EQ(guarantees->MaxOccurs(), 9);
  EXPECT_EQ(guarantees->Count(), 0);
  EXPECT_TRUE(guarantees->IsSuitableSubstitution("GuaranteeType02"));
  EXPECT_FALSE(guarantees->IsSuitableSubstitution("GuaranteeType02Col"));
  EXPECT_EQ(guarantees->TargetNamespace(), kNs);

  // Every collection id works, 57 to 81; the settings are passed on unchecked.
  ASSERT_EQ(Library().firstCollectionId, 57);
  ASSERT_EQ(Library().collectionCount, 25);
  test::ExpectCreatesEveryCollection(factory, test::CollectionsOf(Library()), kNs);
}

TEST(ClassFactory, CreateEnumCollectionAlwaysFails) {
  ClassFactory factory;
  test::ExpectCreateEnumCollectionFails(factory, {1, 62, 81, 82, -3});
}

TEST(ClassFactory, EnumConverterIsKeptPerFactory) {
  ClassFactory a, b;
  test::ExpectConverterKeptPerFactory(a.EnumConverter(), a.EnumConverter(), b.EnumConverter());
}

// ------------------------------------------------------------------ thread's factory

TEST(GetClassFactory, OneFactoryPerThreadPreparingItsDefaultContextOnce) {
  test::ExpectOneFactoryPerThread({[] { return GetClassFactory(); }, [] { return std::make_shared<ClassFactory>(); },
                                   ClsName_TransitOperationType06, ClsName_CC015C,
                                   {{"http://www.w3.org/2001/XMLSchema-instance", "xs"},
                                    {"http://www.w3.org/2007/XMLSchema-versioning", "vc"}}});
}

TEST(GetClassFactory, AsXmlObjectBaseHandsBackWhatItIsGiven) {
  test::ExpectHandsBackWhatItIsGiven(&AsXmlObjectBase, std::make_shared<Rule>());
}

// ------------------------------------------------------------------ class identifiers

TEST(ClassIdentifiers, RunInTheOrderOfTheBoundTypeNames) {
  EXPECT_EQ(ClsName_NONE, 0);
  EXPECT_EQ(ClsName_ActiveBordertMeansType02, 1);
  EXPECT_EQ(ClsName_AddressType17, 8);
  EXPECT_EQ(ClsName_CarrierType04, 10);
  EXPECT_EQ(ClsName_CC015C, 11);
  EXPECT_EQ(ClsName_CodeList, 12);
  EXPECT_EQ(ClsName_ContactPersonType05, 21);
  EXPECT_EQ(ClsName_CustomsOfficartureType03, 24);
  EXPECT_EQ(ClsName_Description, 32);
  EXPECT_EQ(ClsName_HolderOfTheTcedureType14, 39);
  EXPECT_EQ(ClsName_Rule, 50);
  EXPECT_EQ(ClsName_TransitOperationType06, 53);
  EXPECT_EQ(ClsName_TransportEquipmentType06, 56);
  EXPECT_EQ(ClsName_ActiveBordeMeansType02Col, 57);
  EXPECT_EQ(ClsName_AuthorisationType03Col, 62);
  EXPECT_EQ(ClsName_CustomsOffilaredType02Col, 65);
  EXPECT_EQ(ClsName_CustomsOffilaredType04Col, 66);
  EXPECT_EQ(ClsName_GuaranteeRerenceType03Col, 71);
  EXPECT_EQ(ClsName_GuaranteeType02Col, 72);
  EXPECT_EQ(ClsName_TransportEqpmentType06Col, 81);
}

// ------------------------------------------------------------------ code lists

TEST(EnumConversions, EveryListConvertsBothWays) {
  auto conv = GetClassFactory()->EnumConverter();
  const xmlbind::LibraryMeta& lib = Library();
  ASSERT_EQ(lib.codeListCount, 9);
  const std::vector<std::pair<std::string, int32_t>> sizes = {
      {"AesNctsP5FunalErrorCodes", 11}, {"CountryCodessOfficeLists", 38}, {"Flag", 2},
      {"MessageTypes", 91},            {"ModificationType", 3},          {"MonthOfYear", 12},
      {"PhaseIDtype", 2},              {"SystemUnavailabilityType", 3},  {"XmlErrorCodes", 15}};
  test::ExpectListSizes(lib, sizes);
  // Out of range on both sides, and the empty text, name the library and the list.
  test::ExpectEveryListConvertsBothWays(*conv, "Belmirox");
}

TEST(EnumConversions, TypedMethodsAndTheirEdgeCases) {
  auto conv = GetClassFactory()->EnumConverter();
  EXPECT_EQ(conv->MessageTypesToString(MessageTypes_CC015C), "CC015C");
  EXPECT_EQ(MessageTypes_CC015C, 5);
  EXPECT_EQ(MessageTypes_CC004C, 0);
  EXPECT_EQ(conv->MessageTypesToString(static_cast<MessageTypes>(42)), "CC928C");
  EXPECT_EQ(conv->MessageTypesToString(static_cast<MessageTypes>(43)), "CD001C");
  EXPECT_EQ(conv->MessageTypesToString(static_cast<MessageTypes>(90)), "CD975C");
  EXPECT_EQ(conv->MessageTypesFromString("CD411D"), MessageTypes_CD411D);
  EXPECT_EQ(conv->PhaseIDtypeToString(PhaseIDtype_NCTS5FullStop1), "NCTS5.1");
  EXPECT_EQ(PhaseIDtype_NCTS5FullStop1, 0);
  EXPECT_EQ(conv->PhaseIDtypeFromString("NCTS5.0"), PhaseIDtype_NCTS5FullStop0);
  EXPECT_EQ(conv->FlagFromString("1"), Flag_1);
  EXPECT_EQ(conv->CountryCodessOfficeListsFromString("UA"), CountryCodessOfficeLists_UA);
  EXPECT_EQ(conv->CountryCodessOfficeListsToString(CountryCodessOfficeLists_XI), "XI");
  EXPECT_EQ(conv->MonthOfYearFromString("01"), MonthOfYear_01);
  EXPECT_EQ(conv->AesNctsP5FunalErrorCodesToString(static_cast<AesNctsP5FunalErrorCodes>(10)), "93");
  EXPECT_EQ(conv->XmlErrorCodesFromString("57"), 14);
  EXPECT_EQ(conv->ModificationTypeToString(ModificationType_D), "D");
  EXPECT_EQ(conv->SystemUnavailabilityTypeFromString("U"), SystemUnavailabilityType_U);

  const std::string p = "Unknown enumeration value for Belmirox.";
  ExpectError([&] { conv->MessageTypesToString(static_cast<MessageTypes>(91)); }, 9, "MessageTypesToString",
              p + "MessageTypes [91]");
  ExpectError([&] { conv->MessageTypesToString(static_cast<MessageTypes>(-1)); }, 9, "MessageTypesToString",
              p + "MessageTypes [-1]");
  ExpectError([&] { conv->FlagToString(static_cast<Flag>(2)); }, 9, "FlagToString", p + "Flag [2]");
  ExpectError([&] { conv->FlagFromString("true"); }, 9, "FlagFromString", p + "Flag [true]");
  ExpectError([&] { conv->CountryCodessOfficeListsFromString("at"); }, 9, "CountryCodessOfficeListsFromString",
              p + "CountryCodessOfficeLists [at]");
  ExpectError([&] { conv->MonthOfYearFromString("1"); }, 9, "MonthOfYearFromString", p + "MonthOfYear [1]");
  // A number is a text like any other, never a member value or a member name.
  ExpectError([&] { conv->MessageTypesFromString("5"); }, 9, "MessageTypesFromString", p + "MessageTypes [5]");
  ExpectError([&] { conv->PhaseIDtypeFromString("PhaseIDtype_NCTS5FullStop1"); }, 9, "PhaseIDtypeFromString",
              p + "PhaseIDtype [PhaseIDtype_NCTS5FullStop1]");
  // Rule 1 keeps white space, so padded codes do not convert; the text is reported as given.
  ExpectError([&] { conv->FlagFromString(" 1\t"); }, 9, "FlagFromString", p + "Flag [ 1\t]");
  ExpectError([&] { conv->PhaseIDtypeFromString("NCTS5.1\n"); }, 9, "PhaseIDtypeFromString",
              p + "PhaseIDtype [NCTS5.1\n]");
}

// ------------------------------------------------------------------ loading documents

TEST(FromXml, LoadsTheClassWhoseKeyAndNamespaceTheElementHas) {
  auto& f = *GetClassFactory();
  auto description = std::dynamic_pointer_cast<Description>(
      f.FromXml("<p:description xmlns:p=\"http://ncts.dgtaxud.ec\" value=\"Transit declaration\"/>"));
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->value(), "Transit declaration");
  EXPECT_EQ(description->ElementName(), "description");

  // The element's declared type selects the class; the object keeps its own default name.
  auto office = f.FromXml(
      "<p:Office xmlns:p=\"http://ncts.dgtaxud.ec\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:type=\"p:CustomsOfficeOfDepartureType03\"><referenceNumber>IT018100</referenceNumber></p:Office>");
  auto departure = std::dynamic_pointer_cast<CustomsOfficartureType03>(office);
  ASSERT_NE(departure, nullptr);
  EXPECT_EQ(departure->ElementName(), "CustomsOfficeOfDepartureType03");
  EXPECT_EQ(departure->ReferenceNumber(), "IT018100");

  // A parsed element loads as well, with a context of the caller's.
  xmlbind::XmlDocument doc;
  ASSERT_TRUE(doc.LoadXml("<rule xmlns=\"http://ncts.dgtaxud.ec\" name=\"R0905\"/>"));
  xmlbind::SerializationContext ctx;
  auto rule = std::dynamic_pointer_cast<Rule>(f.FromXmlElement(*doc.DocumentElement(), &ctx));
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->Name_(), "R0905");
}

TEST(FromXml, RefusesElementsThatNoKeyNames) {
  auto& f = *GetClassFactory();
  struct Case {
    const char* xml;
    const char* lookup;
  };
  const Case cases[] = {
      {"<CC015C/>", "CC015C"},                                                        // no namespace
      {"<p:CC015C xmlns:p=\"http://ncts.dgtaxud.ec/\"/>", "CC015C"},                  // another namespace
      {"<p:cc015c xmlns:p=\"http://ncts.dgtaxud.ec\"/>", "cc015c"},                    // other letter case
      {"<p:Description xmlns:p=\"http://ncts.dgtaxud.ec\" value=\"x\"/>", "Description"},
      {"<p:Consignment xmlns:p=\"http://ncts.dgtaxud.ec\"/>", "Consignment"},          // an element name, no key
      {"<p:HolderOfTheTcedureType14 xmlns:p=\"http://ncts.dgtaxud.ec\"/>", "HolderOfTheTcedureType14"},
      {"<p:GuaranteeType02Col xmlns:p=\"http://ncts.dgtaxud.ec\"/>", "GuaranteeType02Col"},
  };
  std::vector<test::LoadRefusal> refusals;
  for (const Case& c : cases) refusals.push_back({c.xml, c.lookup});
  test::ExpectNoKeyLoads(f, refusals);

  // Parse failures carry the parser's reason after CR LF.
  test::ExpectParseFailuresCarryTheReason(f, {"<p:CC015C xmlns:p=\"http://ncts.dgtaxud.ec\">"});
}

TEST(FromXml, DeclaredTypeNamesAClassThatNoElementNameReaches) {
  // Only the key "ConsignmentType20" names the consignment class. An element
  // that declares that type is read as a new ConsignmentType20 under its own
  // default name, so an empty one fails in the reading of that class (it
  // lacks the consignment's mandatory elements), not in the look-up.
  const std::string xml =
      "<p:Consignment xmlns:p=\"http://ncts.dgtaxud.ec\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:type=\"p:ConsignmentType20\"/>";
  auto e = test::CatchError([&] { GetClassFactory()->FromXml(xml); }, xmlbind::errc::MissingElement);
  EXPECT_NE(e.Description().find("ConsignmentType20"), std::string::npos) << e.what();
}

// ------------------------------------------------------------------ the library as a component

TEST(TypeLibrary, CarriesTheFixedIdentifiersAndCountsItsTypes) {
  const xmlbind::TypeLibrary& lib = TypeLib();
  EXPECT_EQ(lib.name, "Belmirox");
  EXPECT_EQ(lib.helpString, "Tarvo NTCS-P5 - CC015C");
  EXPECT_EQ(lib.major, 1);
  EXPECT_EQ(lib.minor, 0);
  EXPECT_EQ(lib.lcid, 0);
  EXPECT_EQ(lib.platform, "win32");

  auto clsid = [&](const char* name) { return lib.FindClass(name)->clsid.ToString(); };
  auto iid = [&](const char* name) { return lib.FindInterface(name)->iid.ToString(); };
  ASSERT_NE(lib.FindClass("ClassFactory"), nullptr);
  ASSERT_NE(lib.FindClass("CC015C"), nullptr);
  ASSERT_NE(lib.FindClass("EnumConversions"), nullptr);
  EXPECT_EQ(clsid("ClassFactory"), "{463B93FE-D8FC-4C8B-98E6-06EA6D66C237}");
  EXPECT_EQ(iid("_ClassFactory"), "{971DA03D-D050-4F84-A0B3-E6ACC937BA5D}");
  EXPECT_EQ(clsid("CC015C"), "{5951004C-1184-40F3-9487-B802A60F842C}");
  EXPECT_EQ(iid("_CC015C"), "{C316A300-72B1-4B85-B7A6-9D5B4A6CEC73}");
  EXPECT_EQ(clsid("EnumConversions"), "{F042B29D-6C01-40F7-A55A-8A872833FCB2}");
  EXPECT_EQ(iid("_EnumConversions"), "{E067A6B4-EF00-4C20-A271-216776EC4A76}");

  // 56 element classes, 25 collections and the three frame classes, each with
  // its dual interface; each collection adds its event interface; the class
  // enumeration and the nine code lists.
  EXPECT_EQ(lib.classes.size(), 84u);
  test::ExpectInterfaceKinds(lib, 84u, 25u);
  EXPECT_EQ(lib.enums.size(), 10u);
  EXPECT_EQ(lib.TypeCount(), 203u);
  EXPECT_EQ(lib.FindEnum("Belmirox_Classes")->values.size(), 82u);
  EXPECT_EQ(lib.FindEnum("MessageTypes")->values.size(), 91u);
  EXPECT_EQ(lib.FindEnum("PhaseIDtype")->values[1].name, "PhaseIDtype_NCTS5FullStop0");

  // Every identifier is distinct.
  std::set<xmlbind::Guid> ids{lib.libid};
  for (const auto& c : lib.classes) ids.insert(c.clsid);
  for (const auto& i : lib.interfaces) ids.insert(i.iid);
  for (const auto& e : lib.enums) ids.insert(e.id);
  EXPECT_EQ(ids.size(), 1u + 84u + 109u + 10u);
  test::ExpectDistinctIdentifiers(lib);

  test::ExpectVersionFields(BELMIROX_LIBRARY, {{"ProductName", "Belmirox"},
                                               {"InternalName", "Belmirox"},
                                               {"OriginalFilename", "Belmirox.dll"},
                                               {"FileVersion", "2.0.0.0"}});
}

TEST(Registration, RegistersAndCreatesEveryCreatableClass) {
  test::ExpectRegistersEveryCreatableClass(BELMIROX_LIBRARY, 83u);
}
