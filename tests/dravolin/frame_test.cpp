// The Dravolin frame: class identifiers, the class factory and its errors,
// the thread's factory and the one prefix it registers, and loading documents
// and elements by their key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Dravolin/Dravolin.hpp"
#include "DravolinTest.hpp"
#include "Phase4TransitDeclaration.hpp"
#include "FrameChecks.hpp"
#include "TestSupport.hpp"

using namespace Dravolin;
using test::ExpectError;
namespace fs = std::filesystem;

namespace {

// One row per element class, in the order the library numbers them. The test checks that the
// enumeration member equals the id and that the id finds the class's metadata at position id - 1.
// The twin CC015BA (id 3) keeps its own class name but shares the element name "CC015B" with its
// root.
struct ClassCase {
  int32_t member;  // the enumeration member
  // A 1-based class id: 0 is ClsName_NONE, so 1 is the first entry of lib.elementClasses.
  int32_t id;
  const char* className;
  const char* elementName;  // the default element name, which is also the look-up key
};

// Dravolin_Classes as the library publishes it.
const ClassCase kElementClasses[] = {
    {ClsName_CARTRA100, 1, "CARTRA100", "CARTRA100"},
    {ClsName_CC015B, 2, "CC015B", "CC015B"},
    {ClsName_CC015BA, 3, "CC015BA", "CC015B"},
    {ClsName_CodeList, 4, "CodeList", "codeList"},
    {ClsName_Condition, 5, "Condition", "condition"},
    {ClsName_CONNR2, 6, "CONNR2", "CONNR2"},
    {ClsName_CONRESERS, 7, "CONRESERS", "CONRESERS"},
    {ClsName_CUSOFFDEPEPT, 8, "CUSOFFDEPEPT", "CUSOFFDEPEPT"},
    {ClsName_CUSOFFDESEST, 9, "CUSOFFDESEST", "CUSOFFDESEST"},
    {ClsName_CUSOFFTRARNS, 10, "CUSOFFTRARNS", "CUSOFFTRARNS"},
    {ClsName_Description, 11, "Description", "description"},
    {ClsName_GOOITEGDS, 12, "GOOITEGDS", "GOOITEGDS"},
    {ClsName_GUAGUA, 13, "GUAGUA", "GUAGUA"},
    {ClsName_GUAREFREF, 14, "GUAREFREF", "GUAREFREF"},
    {ClsName_HEAHEA, 15, "HEAHEA", "HEAHEA"},
    {ClsName_ITI, 16, "ITI", "ITI"},
    {ClsName_PACGS2, 17, "PACGS2", "PACGS2"},
    {ClsName_PREADMREFAR2, 18, "PREADMREFAR2", "PREADMREFAR2"},
    {ClsName_PRODOCDC2, 19, "PRODOCDC2", "PRODOCDC2"},
    {ClsName_REPREP, 20, "REPREP", "REPREP"},
    {ClsName_Rule, 21, "Rule", "rule"},
    {ClsName_SEAIDSID, 22, "SEAIDSID", "SEAIDSID"},
    {ClsName_SEAINFSLI, 23, "SEAINFSLI", "SEAINFSLI"},
    {ClsName_SGICODSD2, 24, "SGICODSD2", "SGICODSD2"},
    {ClsName_SPEMENMT2, 25, "SPEMENMT2", "SPEMENMT2"},
    {ClsName_TRAAUTCONTRA, 26, "TRAAUTCONTRA", "TRAAUTCONTRA"},
    {ClsName_TRACONCE1, 27, "TRACONCE1", "TRACONCE1"},
    {ClsName_TRACONCE2, 28, "TRACONCE2", "TRACONCE2"},
    {ClsName_TRACONCO1, 29, "TRACONCO1", "TRACONCO1"},
    {ClsName_TRACONCO2, 30, "TRACONCO2", "TRACONCO2"},
    {ClsName_TRACONSEC029, 31, "TRACONSEC029", "TRACONSEC029"},
    {ClsName_TRACONSECGOO013, 32, "TRACONSECGOO013", "TRACONSECGOO013"},
    {ClsName_TRACORSEC037, 33, "TRACORSEC037", "TRACORSEC037"},
    {ClsName_TRACORSECGOO021, 34, "TRACORSECGOO021", "TRACORSECGOO021"},
    {ClsName_TRAPRIPC1, 35, "TRAPRIPC1", "TRAPRIPC1"},
    {ClsName_VALLIMECVLE, 36, "VALLIMECVLE", "VALLIMECVLE"},
    {ClsName_VALLIMNONECLIM, 37, "VALLIMNONECLIM", "VALLIMNONECLIM"},
};

// One row per list class: the list's own id and class name, plus the element class it holds, given
// by name and by that class's id in kElementClasses.
struct CollectionCase {
  int32_t member;
  int32_t id;
  const char* className;
  const char* itemClass;
  int32_t itemId;
};

// Ids run from 38 to 50 straight after the 37 element classes, and the rows rise by item id (6,
// 10, 12 … 37). That order is what the collection test checks. Element classes that no list holds,
// such as CC015B, are skipped.
const CollectionCase kCollections[] = {
    {ClsName_CONNR2Col, 38, "CONNR2Col", "CONNR2", 6},
    {ClsName_CUSOFFTRARNSCol, 39, "CUSOFFTRARNSCol", "CUSOFFTRARNS", 10},
    {ClsName_GOOITEGDSCol, 40, "GOOITEGDSCol", "GOOITEGDS", 12},
    {ClsName_GUAGUACol, 41, "GUAGUACol", "GUAGUA", 13},
    {ClsName_GUAREFREFCol, 42, "GUAREFREFCol", "GUAREFREF", 14},
    {ClsName_ITICol, 43, "ITICol", "ITI", 16},
    {ClsName_PACGS2Col, 44, "PACGS2Col", "PACGS2", 17},
    {ClsName_PREADMREFAR2Col, 45, "PREADMREFAR2Col", "PREADMREFAR2", 18},
    {ClsName_PRODOCDC2Col, 46, "PRODOCDC2Col", "PRODOCDC2", 19},
    {ClsName_SEAIDSIDCol, 47, "SEAIDSIDCol", "SEAIDSID", 22},
    {ClsName_SGICODSD2Col, 48, "SGICODSD2Col", "SGICODSD2", 24},
    {ClsName_SPEMENMT2Col, 49, "SPEMENMT2Col", "SPEMENMT2", 25},
    {ClsName_VALLIMNONECLIMCol, 50, "VALLIMNONECLIMCol", "VALLIMNONECLIM", 37},
};

}  // namespace

// ------------------------------------------------------------------ class identifiers

TEST(ClassIdentifiers, ElementClassesRunAlphabeticallyWithTheTwinAfterItsRoot) {
  // Id 0 is taken by NONE, which is why every lookup below subtracts 1 from a class id.
  EXPECT_EQ(ClsName_NONE, 0);
  const xmlbind::LibraryMeta& lib = Library();
  // Both counts are asserted before the loop, so elementClasses[c.id - 1] stays in range and the
  // table covers every class. Without the second assert, a missing row would go unnoticed.
  ASSERT_EQ(lib.elementClassCount, 37);
  ASSERT_EQ(std::size(kElementClasses), 37u);
  ClassFactory factory;
  for (const ClassCase& c : kElementClasses) {
    SCOPED_TRACE(c.className);
    EXPECT_EQ(c.member, c.id);
    // For example, CC015BA has id 3 and is read from index 2.
    const xmlbind::ClassMeta& meta = *lib.elementClasses[c.id - 1];
    EXPECT_STREQ(meta.className, c.className);
    EXPECT_STREQ(meta.elementName, c.elementName);
    // Every element class is checked to have the empty namespace, which matches the namespaced
    // look-ups refused further down.
    EXPECT_STREQ(meta.ns, "");

    // CreateClass gives a new object of that class under its default name.
    test::ExpectCreatesElementClass(factory, {c.id, c.className, c.elementName});
  }
}

TEST(ClassIdentifiers, CollectionsFollowInTheOrderOfTheirItems) {
  const xmlbind::LibraryMeta& lib = Library();
  // The first collection id is elementClassCount + 1. Collections are indexed by id - 38, so
  // GUAGUACol (41) is read from index 3.
  ASSERT_EQ(lib.firstCollectionId, 38);
  ASSERT_EQ(lib.collectionCount, 13);
  ClassFactory factory;
  for (const CollectionCase& c : kCollections) {
    SCOPED_TRACE(c.className);
    EXPECT_EQ(c.member, c.id);
    const xmlbind::CollectionMeta& meta = *lib.collections[c.id - 38];
    EXPECT_STREQ(meta.className, c.className);
    EXPECT_STREQ(meta.item->className, c.itemClass);
    // The item's class id must match the element table, for example 12 for GOOITEGDS.
    EXPECT_EQ(meta.item->classId, c.itemId);

    // The factory passes the settings on unchecked; the list answers to its item's name.
    test::ExpectCreatesCollection(factory, {c.id, c.className, c.itemClass}, "");
  }
}

// ------------------------------------------------------------------ class factory

TEST(ClassFactory, RefusesNoneAndEveryIdThatIsNoElementClass) {
  // The lists cover the ids of one kind of class, ids past the end (51, 52), negatives, and the
  // int32 extremes. CreateClass must refuse collection ids, CreateClassCollection must refuse
  // element ids, and the enum-collection call must fail for both kinds.
  ClassFactory factory;
  test::ExpectCreateClassRefuses(factory, {38, 40, 50, 51, 52, -1, INT32_MIN, INT32_MAX});
  test::ExpectCreateClassCollectionRefuses(factory, {1, 3, 12, 37, 51, -1, INT32_MIN});
  test::ExpectCreateEnumCollectionFails(factory, {1, 12, 38, 40, 50, 51, -3});
}

// The twin and the root are told apart by class name only, and the match is case-sensitive. The
// element name stays "CC015B" for both unless a name is passed in.
TEST(ClassFactory, TwinRootAndNamedObjects) {
  ClassFactory factory;
  // The twin answers to its own name but carries the root's element name.
  auto twin = factory.CreateClass(ClsName_CC015BA);
  // The dynamic cast proves the factory built the twin's own type, not the root's.
  ASSERT_NE(std::dynamic_pointer_cast<CC015BA>(twin), nullptr);
  EXPECT_EQ(twin->ElementName(), "CC015B");
  EXPECT_TRUE(twin->IsSuitableSubstitution("CC015BA"));
  EXPECT_FALSE(twin->IsSuitableSubstitution("CC015B"));
  auto root = factory.CreateClass(ClsName_CC015B);
  ASSERT_NE(std::dynamic_pointer_cast<CC015B>(root), nullptr);
  EXPECT_TRUE(root->IsSuitableSubstitution("CC015B"));
  EXPECT_FALSE(root->IsSuitableSubstitution("CC015BA"));
  // A lower-case spelling is refused, so substitution is an exact, case-sensitive comparison of
  // class names.
  EXPECT_FALSE(root->IsSuitableSubstitution("cc015b"));

  auto header = factory.CreateNamedClass(ClsName_HEAHEA, "X");
  ASSERT_NE(std::dynamic_pointer_cast<HEAHEA>(header), nullptr);
  EXPECT_EQ(header->ElementName(), "X");
  EXPECT_EQ(factory.CreateNamedClass(ClsName_CC015BA, "Y")->ElementName(), "Y");

  // The arguments are the collection id, the item element name, an empty namespace, min 1 and max
  // -1. The list reports min and max back as given and starts with no items.
  auto goods = std::dynamic_pointer_cast<GOOITEGDSCol>(
      factory.CreateClassCollection(ClsName_GOOITEGDSCol, "GOOITEGDS", "", 1, -1));
  ASSERT_NE(goods, nullptr);
  EXPECT_EQ(goods->MinOccurs(), 1);
  EXPECT_EQ(goods->MaxOccurs(), -1);
  EXPECT_EQ(goods->Count(), 0);
}

TEST(ClassFactory, EnumConverterIsKeptPerFactory) {
  // Two calls on one factory return the same converter, and a second factory has its own.
  ClassFactory a, b;
  test::ExpectConverterKeptPerFactory(a.EnumConverter(), a.EnumConverter(), b.EnumConverter());
  // The thread's factory is a separate object, so its converter differs from that of a locally
  // built factory.
  EXPECT_NE(GetClassFactory()->EnumConverter(), a.EnumConverter());
}

// ------------------------------------------------------------------ the thread's factory

TEST(GetClassFactory, OneFactoryPerThreadRegisteringOnlyTheSchemaInstancePrefix) {
  // The first element object on the thread makes the thread's factory; the
  // root made later creates its children through the same factory.
  test::ExpectOneFactoryPerThread({[] { return GetClassFactory(); }, [] { return std::make_shared<ClassFactory>(); },
                                   ClsName_ITI, ClsName_CC015B,
                                   {{"http://www.w3.org/2001/XMLSchema-instance", "xs"}}});
}

TEST(GetClassFactory, AsXmlObjectBaseHandsBackWhatItIsGiven) {
  // The shared pointer passed in is checked against what AsXmlObjectBase returns.
  test::ExpectHandsBackWhatItIsGiven(&AsXmlObjectBase, std::make_shared<SEAIDSID>());
}

// ------------------------------------------------------------------ loading by key

TEST(FromXml, EveryElementClassLoadsUnderItsKey) {
  // One filled object of every class but the twin, written on its own.
  auto d = example::BuildPhase4TransitDeclaration(1);
  // This is the first goods item, and the source of CONNR2, PACGS2, PREADMREFAR2, PRODOCDC2,
  // SGICODSD2 and SPEMENMT2 below.
  auto item = d->GOOITEGDS()->Item(1);
  // The first reference of the first guarantee, which also supplies the two VALLIM objects.
  auto reference = d->GUAGUA()->Item(1)->GUAREFREF()->Item(1);
  // CodeList, Condition, Description and Rule are built here on their own and each given a name or
  // value before being written.
  auto codeList = std::make_shared<CodeList>();
  codeList->Name_("CL010");
  auto condition = std::make_shared<Condition>();
  condition->Name_("C001");
  auto description = std::make_shared<Description>();
  description->value("Phase-4 transit");
  auto rule = std::make_shared<Rule>();
  rule->Name_("R100");
  // The order follows kElementClasses with the twin left out, so a failure's trace names the class
  // at once.
  const std::vector<std::shared_ptr<xmlbind::ElementObject>> objects = {
      d->CARTRA100(), d, codeList, condition, item->CONNR2()->Item(1), d->CONRESERS(), d->CUSOFFDEPEPT(),
      d->CUSOFFDESEST(), d->CUSOFFTRARNS()->Item(1), description, item, d->GUAGUA()->Item(1), reference,
      d->HEAHEA(), d->ITI()->Item(1), item->PACGS2()->Item(1), item->PREADMREFAR2()->Item(1),
      item->PRODOCDC2()->Item(1), d->REPREP(), rule, d->SEAINFSLI()->SEAIDSID()->Item(1), d->SEAINFSLI(),
      item->SGICODSD2()->Item(1), item->SPEMENMT2()->Item(1), d->TRAAUTCONTRA(), d->TRACONCE1(),
      item->TRACONCE2(), d->TRACONCO1(), item->TRACONCO2(), d->TRACONSEC029(), item->TRACONSECGOO013(),
      d->TRACORSEC037(), item->TRACORSECGOO021(), d->TRAPRIPC1(), reference->VALLIMECVLE(),
      reference->VALLIMNONECLIM()->Item(1)};
  // 36 objects: the 37 element classes minus CC015BA, which has no key of its own.
  ASSERT_EQ(objects.size(), 36u);
  // The thread's factory is used, so loading goes through the same factory that the built objects
  // come from.
  auto& f = *GetClassFactory();
  for (const auto& obj : objects) {
    SCOPED_TRACE(obj->Meta().className);
    // Each object is written on its own, so its element name is the root tag that FromXml looks up
    // as the key.
    const std::string text = obj->ToXml();
    auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(f.FromXml(text));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Meta().classId, obj->Meta().classId);  // never the twin for "CC015B"
    // The loaded object takes the class's default element name, which is the key it was found
    // under.
    EXPECT_EQ(loaded->ElementName(), obj->Meta().elementName);
    // Writing the loaded object again must give the same text character for character.
    EXPECT_EQ(loaded->ToXml(), text);
  }
}

TEST(FromXml, RefusesElementsThatNoKeyNames) {
  // Each pair is a document and the name that must be reported as having no key.
  auto& f = *GetClassFactory();
  test::ExpectNoKeyLoads(
      f, {
             {"<CodeList name=\"x\"/>", "CodeList"},                      // the class name, not the key
             {"<cc015b/>", "cc015b"},                                      // other letter case
             {"<CC015BA/>", "CC015BA"},                                    // the twin has no key of its own
             {"<p:ITI xmlns:p=\"urn:dravolin\"/>", "ITI"},                 // a known key in a namespace
             {"<codeList xmlns=\"http://ncts.dgtaxud.ec\" name=\"x\"/>", "codeList"},
             {"<ITICol/>", "ITICol"},  // collections are never chosen
             {"<GOOITEGDSCol/>", "GOOITEGDSCol"},
             {"<Consignment/>", "Consignment"},
             // The declared type is the look-up name.
             {"<ITI xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"ITIType\"/>", "ITIType"},
         });
  // An unclosed HEAHEA inside CC015B is a malformed document; the parse error itself must come
  // back with its reason.
  test::ExpectParseFailuresCarryTheReason(f, {"<CC015B><HEAHEA></CC015B>"});
}

TEST(FromXml, DeclaredTypeSelectsTheClassAndElementsWithoutChildrenLoad) {
  // An xsi:type naming a class overrides the element's own tag as the look-up name.
  auto& f = *GetClassFactory();
  // An element of any name that declares the type ITI is read as an ITI,
  // which keeps its own default element name.
  auto iti = std::dynamic_pointer_cast<ITI>(
      f.FromXml("<Route xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"ITI\">"
                "<CouOfRouCodITI1>AT</CouOfRouCodITI1></Route>"));
  // The element is named Route, yet the object is an ITI and takes ITI's default element name, not
  // "Route".
  ASSERT_NE(iti, nullptr);
  EXPECT_EQ(iti->ElementName(), "ITI");
  // The child text is read into the member, so a declared type does not stop the content from
  // loading.
  EXPECT_EQ(iti->CouOfRouCodITI1(), "AT");

  // Classes whose members are all optional load from an empty element.
  for (const char* key : {"TRAPRIPC1", "CARTRA100", "TRACONSECGOO013", "SPEMENMT2", "GUAREFREF"}) {
    SCOPED_TRACE(key);
    // For example, "TRAPRIPC1" becomes the document "<TRAPRIPC1/>", with no attributes and no
    // children.
    auto obj = f.FromXml("<" + std::string(key) + "/>");
    ASSERT_NE(obj, nullptr);
    // For these classes the key equals the class name, so the loaded object must answer to it.
    EXPECT_TRUE(obj->IsSuitableSubstitution(key));
  }

  // A parsed element loads with the caller's context as well.
  xmlbind::XmlDocument doc;
  // LoadXml reports parse success as a bool, so a failure stops the test here rather than
  // dereferencing a missing root.
  ASSERT_TRUE(doc.LoadXml("<rule name=\"R0905\"/>"));
  xmlbind::SerializationContext ctx;
  // FromXmlElement takes an already parsed element and a caller-owned context pointer instead of
  // text.
  auto rule = std::dynamic_pointer_cast<Rule>(f.FromXmlElement(*doc.DocumentElement(), &ctx));
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->Name_(), "R0905");
}
