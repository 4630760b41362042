// The Orvantel frame: class factory, class identifiers, code-list conversions
// and the per-thread factory.
#include <gtest/gtest.h>

#include "CodeListChecks.hpp"
#include "FrameChecks.hpp"
#include "Orvantel/Orvantel.hpp"
#include "TestSupport.hpp"

using namespace Orvantel;
using test::ExpectError;

// CreateClass refuses every id here: 63 and 85 are collection identifiers (see the identifier
// test), 70 lies between them, and 86 and -1 lie outside the identifiers that test pins.
TEST(ClassFactory, CreateClassRefusesNoneAndUnknownIds) {
  ClassFactory factory;
  test::ExpectCreateClassRefuses(factory, {63, 70, 85, 86, -1});
}

// CreateClass gives the object its default element name and CreateNamedClass the given one; the
// object is of the concrete class, so the cast succeeds.
TEST(ClassFactory, CreatesClassesWithDefaultOrGivenElementName) {
  ClassFactory factory;
  auto address = factory.CreateClass(ClsName_AddressType05);
  EXPECT_EQ(address->ElementName(), "AddressType05");
  EXPECT_NE(std::dynamic_pointer_cast<AddressType05>(address), nullptr);

  auto named = factory.CreateNamedClass(ClsName_AddressType05, "Address");
  EXPECT_EQ(named->ElementName(), "Address");

  // The identifier and class name are the shortened form, but the default element name is the full
  // one; substitution is matched against the class name only, so the full spelling is refused.
  auto office = factory.CreateClass(ClsName_CustomsOfficclaredType04);
  EXPECT_EQ(office->ElementName(), "CustomsOfficeOfExitDeclaredType04");
  EXPECT_TRUE(office->IsSuitableSubstitution("CustomsOfficclaredType04"));
  EXPECT_FALSE(office->IsSuitableSubstitution("CustomsOfficeOfExitDeclaredType04"));

  // A default element name can begin in lower case, as here, and the created class reports the
  // target namespace.
  auto description = factory.CreateClass(ClsName_Description);
  EXPECT_EQ(description->ElementName(), "description");
  EXPECT_EQ(description->TargetNamespace(), "http://ecs.dgtaxud.ec");
}

TEST(ClassFactory, CreateClassCollection) {
  ClassFactory factory;
  // 12 (CC515C) and 62 (WarehouseType02) are plain classes, so no collection is made from them; 86
  // and -5 lie outside the identifiers.
  test::ExpectCreateClassCollectionRefuses(factory, {12, 62, 86, -5});

  // After the id come element name, element namespace, minimum and maximum occurrences; a new
  // collection holds no items and accepts its item type, not its own type, as a substitution.
  auto col = factory.CreateClassCollection(ClsName_AuthorisationType05Col, "Authorisation", "", 0, 9);
  auto typed = std::dynamic_pointer_cast<AuthorisationType05Col>(col);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->ElementName(), "Authorisation");
  EXPECT_EQ(typed->ElementNamespace(), "");
  EXPECT_EQ(typed->MinOccurs(), 0);
  EXPECT_EQ(typed->MaxOccurs(), 9);
  EXPECT_EQ(typed->Count(), 0);
  EXPECT_TRUE(typed->IsSuitableSubstitution("AuthorisationType05"));
  EXPECT_FALSE(typed->IsSuitableSubstitution("AuthorisationType05Col"));
  EXPECT_EQ(typed->TargetNamespace(), "http://ecs.dgtaxud.ec");
}

// Creation fails alike for a plain class id (1), a collection id (68) and an id past both (200).
TEST(ClassFactory, CreateEnumCollectionAlwaysFails) {
  ClassFactory factory;
  test::ExpectCreateEnumCollectionFails(factory, {1, 68, 200});
}

TEST(ClassFactory, EnumConverterIsKeptPerFactory) {
  // Factory a is asked twice so the helper can compare its converter with itself and with b's.
  ClassFactory a, b;
  test::ExpectConverterKeptPerFactory(a.EnumConverter(), a.EnumConverter(), b.EnumConverter());
}

TEST(GetClassFactory, OneFactoryPerThreadRegisteringPrefixesOnce) {
  // The helper gets the per-thread getter, a maker of independent factories, two class ids to
  // create and the namespace prefixes that must be registered only once.
  test::ExpectOneFactoryPerThread({[] { return GetClassFactory(); }, [] { return std::make_shared<ClassFactory>(); },
                                   ClsName_AddressType05, ClsName_CC515C,
                                   {{"http://www.w3.org/2001/XMLSchema-instance", "xs"},
                                    {"http://www.w3.org/2007/XMLSchema-versioning", "vc"}}});

  // The thread's context answers for each registered namespace with its prefix.
  auto first = GetClassFactory();
  // The schema-instance namespace maps to xs, not xsi; PrefixOf answers with a pointer, so it is
  // checked for null before it is read.
  auto& map = xmlbind::RuntimeServices::Current().DefaultContext().GetNamespaceMap();
  ASSERT_NE(map.PrefixOf("http://www.w3.org/2001/XMLSchema-instance"), nullptr);
  EXPECT_EQ(*map.PrefixOf("http://www.w3.org/2001/XMLSchema-instance"), "xs");
  EXPECT_EQ(*map.PrefixOf("http://www.w3.org/2007/XMLSchema-versioning"), "vc");
  EXPECT_FALSE(xmlbind::RuntimeServices::Current().DefaultContext().ContextFlag());
}

// NONE is 0, plain classes run from 1 to 62, and collection classes start at 63.
TEST(ClassIdentifiers, RunInTheOrderOfTheDefaultElementNames) {
  EXPECT_EQ(ClsName_NONE, 0);
  EXPECT_EQ(ClsName_ActiveBordertMeansType02, 1);
  EXPECT_EQ(ClsName_CC515C, 12);
  EXPECT_EQ(ClsName_CodeList, 13);
  EXPECT_EQ(ClsName_CustomsOfficclaredType04, 24);
  EXPECT_EQ(ClsName_WarehouseType02, 62);
  EXPECT_EQ(ClsName_AdditionalIationType02Col, 63);
  EXPECT_EQ(ClsName_AuthorisationType05Col, 68);
  EXPECT_EQ(ClsName_TransportEqpmentType07Col, 85);
}

TEST(EnumConversions, ConvertEveryListBothWays) {
  auto conv = GetClassFactory()->EnumConverter();
  // Enumerators keep their own order: AES1.1 is value 0, so a value's number tells nothing of its
  // text.
  EXPECT_EQ(conv->PhaseIDtypeToString(PhaseIDtype_AES1FullStop1), "AES1.1");
  EXPECT_EQ(conv->PhaseIDtypeFromString("AES1.0"), PhaseIDtype_AES1FullStop0);
  EXPECT_EQ(PhaseIDtype_AES1FullStop1, 0);
  EXPECT_EQ(conv->MessageTypesToString(MessageTypes_CC515C), "CC515C");
  EXPECT_EQ(MessageTypes_CC515C, 12);
  EXPECT_EQ(conv->MessageTypesFromString("CD975C"), 82);
  EXPECT_EQ(conv->MonthOfYearToString(MonthOfYear_01), "01");
  // A member can be reached by number alone: value 36 of the country list converts to XI.
  EXPECT_EQ(conv->CountryCodessOfficeListsToString(static_cast<CountryCodessOfficeLists>(36)), "XI");
  EXPECT_EQ(conv->XmlErrorCodesFromString("57"), 14);
  EXPECT_EQ(conv->AesNctsP5FunalErrorCodesFromString("93"), 10);
  EXPECT_EQ(conv->ModificationTypeFromString("U"), ModificationType_U);
  EXPECT_EQ(conv->SystemUnavailabilityTypeToString(SystemUnavailabilityType_S), "S");
  EXPECT_EQ(conv->FlagToString(Flag_1), "1");

  // Every member of every list converts to its code and back; values and
  // texts that are none are refused naming Orvantel.
  ASSERT_EQ(Library().codeListCount, 9);
  // Each of the nine lists goes through every member both ways, and its refusals must name the
  // library, Orvantel.
  test::ExpectEveryListConvertsBothWays(*conv, "Orvantel");
}

TEST(EnumConversions, RefuseUnknownValuesAndTexts) {
  auto conv = GetClassFactory()->EnumConverter();
  // Each refusal raises error 9 with the converting method as source and the offending value in
  // brackets: 83, -1, the lower-case cc515c, the empty text and 1 for month 01 all have no member.
  ExpectError([&] { conv->MessageTypesToString(static_cast<MessageTypes>(83)); }, 9, "MessageTypesToString",
              "Unknown enumeration value for Orvantel.MessageTypes [83]");
  ExpectError([&] { conv->FlagToString(static_cast<Flag>(-1)); }, 9, "FlagToString",
              "Unknown enumeration value for Orvantel.Flag [-1]");
  ExpectError([&] { conv->MessageTypesFromString("cc515c"); }, 9, "MessageTypesFromString",
              "Unknown enumeration value for Orvantel.MessageTypes [cc515c]");
  ExpectError([&] { conv->FlagFromString(""); }, 9, "FlagFromString", "Unknown enumeration value for Orvantel.Flag []");
  ExpectError([&] { conv->MonthOfYearFromString("1"); }, 9, "MonthOfYearFromString",
              "Unknown enumeration value for Orvantel.MonthOfYear [1]");
  // White space is compared as given (rule 1 keeps it) and reported as given.
  ExpectError([&] { conv->FlagFromString(" 1 "); }, 9, "FlagFromString",
              "Unknown enumeration value for Orvantel.Flag [ 1 ]");
}
