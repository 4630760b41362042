// The library file as an in-process component: registration, creation by
// class identifier, the type library and version block it carries, calls by
// name, and when it may be unloaded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "ComponentChecks.hpp"
#include "Orvantel/Orvantel.hpp"
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace xmlbind;
namespace fs = std::filesystem;

namespace {

// Every type-library check below reads the library through this one accessor, with the same
// ORVANTEL_LIBRARY value that the version-block tests read.
const TypeLibrary& Library() { return test::TypeLibraryOf(ORVANTEL_LIBRARY); }

using test::MemberNames;

}  // namespace

TEST(ComponentTest, RegisterCreateEveryClassThenUnregister) {
  // The expected 87 is one fewer than the 88 classes that the type library lists further down.
  test::ExpectRegistersEveryCreatableClass(ORVANTEL_LIBRARY, 87u, [](ComponentModule& module, ComponentHost&) {
    // The library itself refuses the converter's class object as it refuses an unknown identifier.
    test::ExpectClassObjectsRefused(module, Library(), "CC515C");
  });
}

TEST(ComponentTest, UnregisterRemovesOnlyThisLibrarysEntries) {
  test::ExpectUnregisterRemovesOnlyItsOwnEntries(ORVANTEL_LIBRARY);
}

TEST(TypeLibrary, PublishesEveryTypeWithItsIdentity) {
  const TypeLibrary& lib = Library();
  EXPECT_EQ(lib.name, "Orvantel");
  EXPECT_EQ(lib.major, 1);
  EXPECT_EQ(lib.minor, 0);
  EXPECT_EQ(lib.lcid, 0);
  EXPECT_EQ(lib.helpString, "Tarvo ECS - CC515C (Zovarirez Ovorezev)");
  ASSERT_EQ(lib.imports.size(), 4u);
  // Of the four imports, only the identifiers of the first and third are pinned, so the position
  // of each import in the list matters.
  EXPECT_EQ(lib.imports[0].libid.ToString(), "{00020430-0000-0000-C000-000000000046}");
  EXPECT_EQ(lib.imports[2].libid.ToString(), "{F5078F18-C551-11D3-89B9-0000F81FE221}");

  // 209 types are 88 classes, 10 enums and 111 more, and 111 equals the 88 plus 23 handed to
  // ExpectInterfaceKinds.
  EXPECT_EQ(lib.TypeCount(), 209u);
  EXPECT_EQ(lib.classes.size(), 88u);
  EXPECT_EQ(lib.enums.size(), 10u);
  test::ExpectInterfaceKinds(lib, 88u, 23u);

  // Identifiers: unique, version-4 form, and the same from build to build.
  test::ExpectDistinctIdentifiers(lib);
  // A set drops duplicates, so reaching 210, one more than the type count because of the library
  // identifier, needs every class, interface and enum identifier to differ from all the others.
  std::set<Guid> ids{lib.libid};
  for (const auto& c : lib.classes) ids.insert(c.clsid);
  for (const auto& i : lib.interfaces) ids.insert(i.iid);
  for (const auto& e : lib.enums) ids.insert(e.id);
  EXPECT_EQ(ids.size(), 210u);
  for (const Guid& g : ids) {
    // In the standard identifier layout, the high four bits of byte 6 hold the version, here 4,
    // and the top two bits of byte 8 hold the variant, binary 10, which masking with 0xC0 exposes.
    EXPECT_EQ(g.bytes[6] >> 4, 4) << g.ToString();
    EXPECT_EQ(g.bytes[8] & 0xC0, 0x80) << g.ToString();
  }
  // Derive turns a name such as "Orvantel/CC515C" into the identifier, so each identifier follows
  // from its name; an interface's name keeps its leading underscore in that input.
  EXPECT_EQ(lib.FindClass("CC515C")->clsid, Guid::Derive("Orvantel/CC515C"));
  EXPECT_EQ(lib.FindInterface("_CC515C")->iid, Guid::Derive("Orvantel/_CC515C"));

  // Flags and interfaces of each kind of class.
  EXPECT_TRUE(lib.FindClass("EnumConversions")->flags.empty());
  // The flag list is compared in order, so reordering the flags also fails here.
  EXPECT_EQ(lib.FindClass("ClassFactory")->flags, (std::vector<std::string>{"cancreate", "appobject", "predeclid"}));
  const auto* col = lib.FindClass("AuthorisationType05Col");
  // A collection class lists its default interface first, then the two base interfaces, and the
  // event source last; index 3 is checked only for being a source.
  ASSERT_EQ(col->interfaces.size(), 4u);
  EXPECT_EQ(col->interfaces[0].name, "_AuthorisationType05Col");
  EXPECT_TRUE(col->interfaces[0].isDefault);
  EXPECT_EQ(col->interfaces[1].name, "XmlCollectionBase");
  EXPECT_EQ(col->interfaces[2].name, "XmlObjectBase");
  EXPECT_TRUE(col->interfaces[3].isSource);
  const auto* element = lib.FindClass("CodeList");
  ASSERT_EQ(element->interfaces.size(), 3u);
  // An element class has three interfaces, with XmlGeneratedClass in the slot where a collection
  // has XmlCollectionBase.
  EXPECT_EQ(element->interfaces[1].name, "XmlGeneratedClass");

  // Member order.
  EXPECT_EQ(MemberNames(*lib.FindInterface("_CodeList")),
            (std::vector<std::string>{"ElementName", "Name_", "Type_", "IsValidType", "ToXmlFile", "ToXml",
                                      "ToXmlStream", "FromXml", "FromXmlFile"}));
  // Whole lists are compared, so adding, dropping or reordering a member fails the check.
  EXPECT_EQ(MemberNames(*lib.FindInterface("_ClassFactory")),
            (std::vector<std::string>{"CreateClass", "CreateNamedClass", "CreateClassCollection",
                                      "CreateEnumCollection", "EnumConverter", "FromXml", "FromXmlFile",
                                      "FromXmlElement"}));
  auto conversions = MemberNames(*lib.FindInterface("_EnumConversions"));
  // For the converter, only the count and the first and last names are pinned.
  ASSERT_EQ(conversions.size(), 18u);
  EXPECT_EQ(conversions.front(), "AesNctsP5FunalErrorCodesToString");
  EXPECT_EQ(conversions.back(), "XmlErrorCodesFromString");
  EXPECT_TRUE(lib.FindInterface("_Enumerations")->members.empty());
  const auto& items = lib.FindInterface("_AuthorisationType05Col")->members;
  EXPECT_EQ(MemberNames(*lib.FindInterface("_AuthorisationType05Col")),
            (std::vector<std::string>{"Add", "AddNew", "Item", "Count", "Remove", "Clear", "NewEnum"}));
  // Item sits at index 2 with dispatch identifier 0, and NewEnum sits at index 6 with -4; the
  // dispatch test below calls both by identifier instead of by name.
  EXPECT_EQ(items[2].dispid, 0);
  EXPECT_EQ(items[6].dispid, -4);
  // The event interface's name has two leading underscores, and its only member is
  // OnCollectionChange, with identifier 1.
  const auto& event = lib.FindInterface("__AuthorisationType05Col")->members;
  ASSERT_EQ(event.size(), 1u);
  EXPECT_EQ(event[0].name, "OnCollectionChange");
  EXPECT_EQ(event[0].dispid, 1);
  const auto& toXmlFile = lib.FindInterface("_CC515C")->members;
  auto it = std::find_if(toXmlFile.begin(), toXmlFile.end(), [](const auto& m) { return m.name == "ToXmlFile"; });
  ASSERT_NE(it, toXmlFile.end());
  ASSERT_EQ(it->parameters.size(), 6u);
  // The last two parameters of ToXmlFile differ in kind: the fifth carries the default text "2"
  // and the sixth is marked optional.
  EXPECT_EQ(it->parameters[4].defaultValue, "2");
  EXPECT_TRUE(it->parameters[5].optional);

  // Enumerations carry their members.
  EXPECT_EQ(lib.FindEnum("Orvantel_Classes")->values.size(), 86u);
  EXPECT_EQ(lib.FindEnum("MessageTypes")->values.size(), 83u);
  EXPECT_EQ(lib.FindEnum("PhaseIDtype")->values[0].name, "PhaseIDtype_AES1FullStop1");
}

TEST(TypeLibrary, DispatchIdentifiersAgreeWithTheObjects) {
  test::ExpectDispatchIdsAgree(Library(), *Orvantel::GetClassFactory());
}

TEST(Dispatch, NamesIgnoreLetterCase) {
  auto description = std::make_shared<Orvantel::Description>();
  Dispatchable& d = *description;
  // GetIDOfName folds letter case, and Invoke resolves names the same way: the value put through
  // "VALUE" reads back through "value".
  EXPECT_EQ(d.GetIDOfName("value"), d.GetIDOfName("Value"));
  EXPECT_EQ(d.GetIDOfName("VALUE"), d.GetIDOfName("Value"));
  d.Invoke("VALUE", InvokeKind_PropertyPut, {std::string("text")});
  EXPECT_EQ(description->value(), "text");
  EXPECT_EQ(std::get<std::string>(d.Invoke("value", InvokeKind_PropertyGet)), "text");
  EXPECT_EQ(std::get<std::string>(d.Invoke("elementname", InvokeKind_PropertyGet)), "description");
  // An unknown name gets kDispIdUnknown from GetIDOfName, while Invoke with that name is expected
  // to fail with UnknownMember for the class Description.
  EXPECT_EQ(d.GetIDOfName("nosuchmember"), kDispIdUnknown);
  test::ExpectError([&] { d.Invoke("nosuchmember", InvokeKind_PropertyGet); }, errc::UnknownMember, "Description",
                    "", true);
}

TEST(Dispatch, DrivesElementsCollectionsFactoryAndConverter) {
  auto factory = std::static_pointer_cast<Dispatchable>(std::make_shared<Orvantel::ClassFactory>());
  // Arguments and results travel as variant alternatives; CreateClass takes the class number as an
  // int32_t, and std::get throws bad_variant_access if another alternative comes back.
  auto root = std::get<std::shared_ptr<Dispatchable>>(
      factory->Invoke("CreateClass", InvokeKind_Method, {int32_t{Orvantel::ClsName_CC515C}}));
  root->Invoke("MessageSender", InvokeKind_PropertyPut, {std::string("SENDER")});
  // The date-time value is handed over with PropertyPutRef, not PropertyPut.
  root->Invoke("PreparationDateAndTime", InvokeKind_PropertyPutRef,
               {DateTimeValue::ParseDateTime("2026-01-02T03:04:05")});
  root->Invoke("MessageType", InvokeKind_PropertyPut, {int32_t{Orvantel::MessageTypes_CC515C}});
  // IsValidPhaseID reads false until it is put to true, and after that PhaseID reads 0.
  EXPECT_EQ(std::get<bool>(root->Invoke("IsValidPhaseID", InvokeKind_PropertyGet)), false);
  root->Invoke("IsValidPhaseID", InvokeKind_PropertyPut, {true});
  EXPECT_EQ(std::get<int32_t>(root->Invoke("PhaseID", InvokeKind_PropertyGet)), 0);
  // A 36-character sender fails the pattern, while an int32_t given for this text member fails as
  // BadArgument, naming the same member.
  test::ExpectError([&] { root->Invoke("MessageSender", InvokeKind_PropertyPut, {std::string(36, 'x')}); },
                    errc::PatternMismatch, "CC515C.MessageSender", "", true);
  test::ExpectError([&] { root->Invoke("MessageSender", InvokeKind_PropertyPut, {int32_t{1}}); }, errc::BadArgument,
                    "CC515C.MessageSender", "", true);

  // A child of the wrong class is refused; one of the right class takes its place's name.
  auto wrong = std::dynamic_pointer_cast<Dispatchable>(std::make_shared<Orvantel::AddressType05>());
  test::ExpectError([&] { root->Invoke("CurrencyExchange", InvokeKind_PropertyPutRef, {wrong}); }, errc::WrongClass,
                    "CC515C.CurrencyExchange", "", true);
  auto exchange = std::get<std::shared_ptr<Dispatchable>>(
      factory->Invoke("CreateClass", InvokeKind_Method, {int32_t{Orvantel::ClsName_CurrencyExchangeType03}}));
  // Once the exchange object is accepted, it answers ElementName with its place's name rather than
  // its type name.
  root->Invoke("CurrencyExchange", InvokeKind_PropertyPutRef, {exchange});
  EXPECT_EQ(std::get<std::string>(exchange->Invoke("ElementName", InvokeKind_PropertyGet)), "CurrencyExchange");

  // Collections: Item is the default member (0), NewEnum is -4, and the change event reaches a subscriber.
  auto col = std::get<std::shared_ptr<Dispatchable>>(root->Invoke("Authorisation", InvokeKind_PropertyGet));
  int changes = 0;
  // Advise returns a cookie for Unadvise; the handler expects every notification to carry
  // kDispIdOnCollectionChange.
  size_t cookie = col->Advise([&](int32_t dispid) {
    EXPECT_EQ(dispid, kDispIdOnCollectionChange);
    ++changes;
  });
  auto item = std::get<std::shared_ptr<Dispatchable>>(col->Invoke("AddNew", InvokeKind_Method));
  // Add with index 1 puts the new object first and pushes the AddNew item to position 2, which is
  // why Item 2 returns item.
  col->Invoke("Add", InvokeKind_Method,
              {std::dynamic_pointer_cast<Dispatchable>(std::make_shared<Orvantel::AuthorisationType05>()),
               int32_t{1}});
  EXPECT_EQ(std::get<int32_t>(col->Invoke("Count", InvokeKind_PropertyGet)), 2);
  EXPECT_EQ(std::get<std::shared_ptr<Dispatchable>>(col->Invoke(kDispIdItem, InvokeKind_PropertyGet, {int32_t{2}})),
            item);
  EXPECT_EQ(std::get<std::vector<std::shared_ptr<Dispatchable>>>(
                col->Invoke(kDispIdNewEnum, InvokeKind_PropertyGet, {}))
                .size(),
            2u);
  test::ExpectError([&] { col->Invoke("Add", InvokeKind_Method, {wrong}); }, errc::WrongClass,
                    "AuthorisationType05Col.Add", "", true);
  col->Unadvise(cookie);
  col->Invoke("Clear", InvokeKind_Method);
  // The two changes are the AddNew and the accepted Add; the refused Add raises none, and Clear
  // comes after Unadvise, so its events go unseen.
  EXPECT_EQ(changes, 2);

  // Converter.
  auto conv = std::get<std::shared_ptr<Dispatchable>>(factory->Invoke("EnumConverter", InvokeKind_PropertyGet));
  // Converter names also ignore case; 12 converts to "CC515C", and "AES1.0" converts to 1.
  EXPECT_EQ(std::get<std::string>(conv->Invoke("messagetypestostring", InvokeKind_Method, {int32_t{12}})), "CC515C");
  EXPECT_EQ(std::get<int32_t>(conv->Invoke("PhaseIDtypeFromString", InvokeKind_Method, {std::string("AES1.0")})), 1);

  // Documents by name: an object on its own loads through the factory; a
  // placed one carries its place's name and reads back through an object.
  auto unplaced = std::get<std::shared_ptr<Dispatchable>>(
      factory->Invoke("CreateClass", InvokeKind_Method, {int32_t{Orvantel::ClsName_CurrencyExchangeType03}}));
  unplaced->Invoke("InternalCurrencyUnit", InvokeKind_PropertyPut, {std::string("EUR")});
  std::string xml = std::get<std::string>(unplaced->Invoke("ToXml", InvokeKind_Method, {false}));
  // The unplaced object's document goes to the factory, which creates an object from it; the
  // placed exchange instead loads the same document into itself and reads back EUR.
  auto back = std::get<std::shared_ptr<Dispatchable>>(factory->Invoke("FromXml", InvokeKind_Method, {xml}));
  EXPECT_EQ(std::get<std::string>(back->Invoke("InternalCurrencyUnit", InvokeKind_PropertyGet)), "EUR");
  exchange->Invoke("FromXml", InvokeKind_Method, {xml});
  EXPECT_EQ(std::get<std::string>(exchange->Invoke("internalcurrencyunit", InvokeKind_PropertyGet)), "EUR");
}

TEST(Unloading, OnlyWhenNoObjectLivesAndNoLockIsHeld) {
  test::ExpectUnloadOnlyWhenNothingLives(ORVANTEL_LIBRARY, Orvantel::Library(), Orvantel::ClsName_CC515C, "CodeList");
}

TEST(VersionBlock, ReadableWithoutLoadingTheCode) {
  test::ExpectVersionFields(ORVANTEL_LIBRARY, {{"FileVersion", "2.0.0.0"},
                                               {"ProductVersion", "2.0.0.0"},
                                               {"FileVersionText", "2.00"},
                                               {"ProductName", "Orvantel"},
                                               {"InternalName", "Orvantel"},
                                               {"OriginalFilename", "Orvantel.dll"},
                                               {"Translation", "0x0409 1200"}});
  // Besides the listed fields, the block must contain an OLESelfRegister entry; only its presence
  // is checked.
  EXPECT_TRUE(VersionBlock::Read(ORVANTEL_LIBRARY).fields.count("OLESelfRegister"));
}
