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
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace Belmirox;
using test::ExpectError;
namespace fs = std::filesystem;

namespace {

const char* const kNs = "http://ncts.dgtaxud.ec";
const std::string kFailedLoad = "Failed load the element ";
const std::string kFailedLoadTail =
    ". No appropriate class exists to load the data into. Ensure that the XML document complies with the schema.";

const xmlbind::TypeLibrary& TypeLib() {
  static const xmlbind::TypeLibrary lib = xmlbind::TypeLibrary::Read(BELMIROX_LIBRARY);
  return lib;
}

}  // namespace

// ------------------------------------------------------------------ class factory

TEST(ClassFactory, CreateClassRefusesNoneAndEveryIdThatIsNoElementClass) {
  ClassFactory factory;
  ExpectError([&] { factory.CreateClass(ClsName_NONE); }, 1, "ClassFactory", "Invalid Class (NONE)");
  ExpectError([&] { factory.CreateNamedClass(ClsName_NONE, "x"); }, 1, "ClassFactory", "Invalid Class (NONE)");
  // Collection ids, one past the last id and negative ids are all unknown.
  for (int32_t id : {57, 72, 81, 82, -1, INT32_MIN}) {
    SCOPED_TRACE(id);
    ExpectError([&] { factory.CreateClass(id); }, 2, "ClassFactory", "Unknown Class id");
    ExpectError([&] { factory.CreateNamedClass(id, "x"); }, 2, "ClassFactory", "Unknown Class id");
  }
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
  const xmlbind::LibraryMeta& lib = Library();
  ASSERT_EQ(lib.elementClassCount, 56);
  for (int32_t id = 1; id <= 56; ++id) {
    SCOPED_TRACE(id);
    auto a = std::dynamic_pointer_cast<xmlbind::ElementObject>(factory.CreateClass(id));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Meta().classId, id);
    EXPECT_EQ(a->ElementName(), lib.elementClasses[id - 1]->elementName);
    EXPECT_TRUE(a->IsSuitableSubstitution(a->Meta().className));
    EXPECT_EQ(a->TargetNamespace(), kNs);
    EXPECT_NE(factory.CreateClass(id), a);
  }
}

TEST(ClassFactory, CreateClassCollection) {
  ClassFactory factory;
  ExpectError([&] { factory.CreateClassCollection(ClsName_NONE, "x", "", 0, 1); }, 9, "CreateClassCollection",
              "Invalid Class (NONE)");
  for (int32_t id : {1, 11, 56, 82, -1}) {
    SCOPED_TRACE(id);
    ExpectError([&] { factory.CreateClassCollection(id, "x", "", 0, 1); }, 9, "CreateClassCollection",
                "Unknown Collection Class id");
  }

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

  // Every collection id works; the settings are passed on unchecked.
  for (int32_t id = 57; id <= 81; ++id) {
    SCOPED_TRACE(id);
    auto c = factory.CreateClassCollection(id, "Name", "urn:other", 5, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Meta().classId, id);
    EXPECT_EQ(c->ElementName(), "Name");
    EXPECT_EQ(c->ElementNamespace(), "urn:other");
    EXPECT_EQ(c->MinOccurs(), 5);
    EXPECT_EQ(c->MaxOccurs(), 2);
    EXPECT_TRUE(c->IsSuitableSubstitution(c->Meta().item->className));
  }
}

TEST(ClassFactory, CreateEnumCollectionAlwaysFails) {
  ClassFactory factory;
  ExpectError([&] { factory.CreateEnumCollection(0, "", "x", 0, 1); }, 9, "CreateEnumCollection",
              "Invalid Class (NONE)");
  for (int32_t id : {1, 62, 81, 82, -3})
    ExpectError([&] { factory.CreateEnumCollection(id, "", "x", 0, 1); }, 9, "CreateEnumCollection",
                "Unknown Collection Class id");
}

TEST(ClassFactory, EnumConverterIsKeptPerFactory) {
  ClassFactory a, b;
  EXPECT_EQ(a.EnumConverter(), a.EnumConverter());
  EXPECT_NE(a.EnumConverter(), b.EnumConverter());
}

// ------------------------------------------------------------------ thread's factory

TEST(GetClassFactory, OneFactoryPerThreadPreparingItsDefaultContextOnce) {
  std::thread([] {
    auto& ctx = xmlbind::RuntimeServices::Current().DefaultContext();
    ctx.ContextFlag(true);

    // A factory that the host makes touches neither the thread's factory nor the context.
    ClassFactory own;
    EXPECT_TRUE(ctx.GetNamespaceMap().Entries().empty());
    EXPECT_TRUE(ctx.ContextFlag());

    // The first element object on the thread makes the thread's factory.
    TransitOperationType06 op;
    const auto& entries = ctx.GetNamespaceMap().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"http://www.w3.org/2001/XMLSchema-instance", "xs"}));
    EXPECT_EQ(entries[1], (std::pair<std::string, std::string>{"http://www.w3.org/2007/XMLSchema-versioning", "vc"}));
    EXPECT_FALSE(ctx.ContextFlag());

    auto first = GetClassFactory();
    EXPECT_EQ(first, GetClassFactory());
    EXPECT_NE(first.get(), &own);
    ctx.ContextFlag(true);
    GetClassFactory();
    EXPECT_EQ(ctx.GetNamespaceMap().Entries().size(), 2u);
    EXPECT_TRUE(ctx.ContextFlag());  // prepared once only

    // Another thread has a factory and a context of its own.
    const ClassFactory* other = nullptr;
    std::thread([&] {
      other = GetClassFactory().get();
      EXPECT_EQ(xmlbind::RuntimeServices::Current().DefaultContext().GetNamespaceMap().Entries().size(), 2u);
    }).join();
    EXPECT_NE(other, first.get());
  }).join();
}

TEST(GetClassFactory, AsXmlObjectBaseHandsBackWhatItIsGiven) {
  EXPECT_EQ(AsXmlObjectBase(nullptr), nullptr);
  auto rule = std::make_shared<Rule>();
  EXPECT_EQ(AsXmlObjectBase(rule), rule);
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
  for (int32_t i = 0; i < lib.codeListCount; ++i) {
    const xmlbind::CodeListMeta& list = *lib.codeLists[i];
    SCOPED_TRACE(list.name);
    EXPECT_EQ(list.name, sizes[static_cast<size_t>(i)].first);
    EXPECT_EQ(list.count, sizes[static_cast<size_t>(i)].second);
    for (int32_t v = 0; v < list.count; ++v) {
      EXPECT_EQ(conv->ToString(list, v), list.codes[v]);
      EXPECT_EQ(conv->FromString(list, list.codes[v]), v);
    }
    // Out of range on both sides, and the empty text, name the library and the list.
    const std::string prefix = std::string("Unknown enumeration value for Belmirox.") + list.name + " [";
    ExpectError([&] { conv->ToString(list, list.count); }, 9, std::string(list.name) + "ToString",
                prefix + std::to_string(list.count) + "]");
    ExpectError([&] { conv->ToString(list, -1); }, 9, std::string(list.name) + "ToString", prefix + "-1]");
    ExpectError([&] { conv->FromString(list, ""); }, 9, std::string(list.name) + "FromString", prefix + "]");
  }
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    ExpectError([&] { f.FromXml(c.xml); }, 103, "FromXmlElement", kFailedLoad + c.lookup + kFailedLoadTail);
  }

  // Parse failures carry the parser's reason after CR LF.
  auto e = test::CatchError([&] { f.FromXml("<p:CC015C xmlns:p=\"http://ncts.dgtaxud.ec\">"); }, 103);
  EXPECT_EQ(e.Source(), "XmlObjectBase");
  EXPECT_EQ(e.Description().rfind("Failed to parse XML\r\n", 0), 0u) << e.Description();
  EXPECT_GT(e.Description().size(), std::string("Failed to parse XML\r\n").size());
  const std::string missing = (fs::temp_directory_path() / "belmirox-no-such-file.xml").string();
  auto m = test::CatchError([&] { f.FromXmlFile(missing); }, 103);
  EXPECT_EQ(m.Source(), "XmlObjectBase");
  EXPECT_EQ(m.Description().rfind("Failed to parse XML File " + missing + "\r\n", 0), 0u) << m.Description();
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
  size_t dual = 0, events = 0;
  for (const auto& i : lib.interfaces) (i.dual ? dual : events)++;
  EXPECT_EQ(dual, 84u);
  EXPECT_EQ(events, 25u);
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

  auto block = xmlbind::VersionBlock::Read(BELMIROX_LIBRARY);
  EXPECT_EQ(block.Field("ProductName"), "Belmirox");
  EXPECT_EQ(block.Field("InternalName"), "Belmirox");
  EXPECT_EQ(block.Field("OriginalFilename"), "Belmirox.dll");
  EXPECT_EQ(block.Field("FileVersion"), "2.0.0.0");
}

TEST(Registration, RegistersAndCreatesEveryCreatableClass) {
  const fs::path dir = fs::temp_directory_path() / ("belmirox-registry-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string registry = (dir / "registry").string();
  ::setenv("XMLBIND_REGISTRY", registry.c_str(), 1);

  {
    xmlbind::ComponentModule module(BELMIROX_LIBRARY);
    ASSERT_EQ(module.RegisterServer(), xmlbind::hr::Ok);
    EXPECT_EQ(xmlbind::Registry(registry).Classes().size(), 83u);
    xmlbind::ComponentHost host(registry);
    size_t created = 0;
    for (const auto& c : TypeLib().classes) {
      SCOPED_TRACE(c.name);
      std::shared_ptr<xmlbind::Dispatchable> obj;
      xmlbind::HResult result = host.TryCreateInstance(c.clsid, obj);
      if (c.name == "EnumConversions") {
        EXPECT_EQ(result, xmlbind::hr::ClassNotRegistered);
        continue;
      }
      ASSERT_EQ(result, xmlbind::hr::Ok);
      EXPECT_EQ(obj->DispatchTypeName(), c.name);
      EXPECT_EQ(host.GetRegistry().FindClass(c.clsid)->progId, "Belmirox." + c.name);
      ++created;
    }
    EXPECT_EQ(created, 83u);
    ASSERT_EQ(module.UnregisterServer(), xmlbind::hr::Ok);
    EXPECT_TRUE(xmlbind::Registry(registry).Classes().empty());
  }

  ::unsetenv("XMLBIND_REGISTRY");
  fs::remove_all(dir);
}
