// The twin roots CC015B and CC015BA: what a new root holds, its class
// description, its children and lists, the values it stores unchecked, and
// what sets the twin apart from its root.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "Dravolin/Dravolin.hpp"
#include "Phase4TransitDeclaration.hpp"
#include "FrameChecks.hpp"
#include "TestSupport.hpp"

using namespace Dravolin;
using test::ExpectError;

namespace {

// A typed fixture: every TYPED_TEST below runs once for CC015B and once for CC015BA.
template <class Root>
class Roots : public ::testing::Test {
 protected:
  // Any type other than CC015B maps to "CC015BA", which is correct only because RootTypes has
  // exactly these two types.
  static std::string Name() { return std::is_same_v<Root, CC015B> ? "CC015B" : "CC015BA"; }
};

using RootTypes = ::testing::Types<CC015B, CC015BA>;
TYPED_TEST_SUITE(Roots, RootTypes);

}  // namespace

TYPED_TEST(Roots, NewRootHoldsItsMandatoryBlocksAndEmptyLists) {
  TypeParam root;
  // Both classes report the element name "CC015B", so this line holds for the twin too.
  EXPECT_EQ(root.ElementName(), "CC015B");
  EXPECT_EQ(root.TargetNamespace(), "");
  EXPECT_EQ(root.SynIdeMES1(), SyntaxIdentifier_UNOC);
  EXPECT_EQ(root.SynVerNumMES2(), SyntaxVersionNumber_3);
  EXPECT_EQ(root.MesTypMES20(), MessageTypes_CC004A);  // not CC015B until the host sets it
  for (const std::string* text : {&root.MesSenMES3(), &root.MesRecMES6(), &root.DatOfPreMES9(),
                                  &root.TimOfPreMES10(), &root.IntConRefMES11(), &root.MesIdeMES19()})
    EXPECT_EQ(*text, "");
  // These are the 12 optional members listed for CC015B in the optional-members table (9 texts and
  // 3 code lists), and all start absent.
  for (bool flag : {root.IsValidSenIdeCodQuaMES4(), root.IsValidRecIdeCodQuaMES7(), root.IsValidRecRefMES12(),
                    root.IsValidRecRefQuaMES13(), root.IsValidAppRefMES14(), root.IsValidPriMES15(),
                    root.IsValidAckReqMES16(), root.IsValidComAgrIdMES17(), root.IsValidTesIndMES18(),
                    root.IsValidComAccRefMES21(), root.IsValidMesSeqNumMES22(), root.IsValidFirAndLasTraMES23()})
    EXPECT_FALSE(flag);

  // The mandatory children exist from the start under their default names, while the optional ones
  // start as null.
  EXPECT_EQ(root.HEAHEA()->ElementName(), "HEAHEA");
  EXPECT_EQ(root.TRAPRIPC1()->ElementName(), "TRAPRIPC1");
  EXPECT_EQ(root.CUSOFFDEPEPT()->ElementName(), "CUSOFFDEPEPT");
  EXPECT_EQ(root.CUSOFFDESEST()->ElementName(), "CUSOFFDESEST");
  EXPECT_EQ(root.TRACONCO1(), nullptr);
  EXPECT_EQ(root.TRACONCE1(), nullptr);
  EXPECT_EQ(root.TRAAUTCONTRA(), nullptr);
  EXPECT_EQ(root.CONRESERS(), nullptr);
  EXPECT_EQ(root.REPREP(), nullptr);
  EXPECT_EQ(root.SEAINFSLI(), nullptr);
  EXPECT_EQ(root.CARTRA100(), nullptr);
  EXPECT_EQ(root.TRACORSEC037(), nullptr);
  EXPECT_EQ(root.TRACONSEC029(), nullptr);

  // Each row gives the list, its item's element name, the min and max it starts with, and its
  // collection class id.
  test::ExpectNewLists({
      {root.CUSOFFTRARNS(), "CUSOFFTRARNS", 0, 9, ClsName_CUSOFFTRARNSCol},
      {root.GUAGUA(), "GUAGUA", 1, 9, ClsName_GUAGUACol},
      {root.GOOITEGDS(), "GOOITEGDS", 1, -1, ClsName_GOOITEGDSCol},
      {root.ITI(), "ITI", 0, 99, ClsName_ITICol},
  });
  // The Get of a list hands out the same list each time; each root has its own.
  EXPECT_EQ(root.GOOITEGDS(), root.GOOITEGDS());
  // A second root of the same type has its own lists and children, not shared ones.
  TypeParam other;
  EXPECT_NE(other.GOOITEGDS(), root.GOOITEGDS());
  EXPECT_NE(other.HEAHEA(), root.HEAHEA());
}

TYPED_TEST(Roots, ClassDescriptionOfItsOwn) {
  TypeParam root;
  // ClassInfo returns a reference. Comparing its address with that of a temporary's shows every
  // instance of the class uses one description.
  const xmlbind::ClassDescription& d = root.ClassInfo();
  EXPECT_EQ(&d, &TypeParam().ClassInfo());  // one per class and thread
  // 38 entries. EntryAt is numbered from 1, as the indexes in the loop below show.
  ASSERT_EQ(d.EntryCount(), 38);
  using K = xmlbind::EntryKind;
  // One entry to spot-check: its 1-based index, XML name, kind, and either a content mark or a
  // class id.
  struct Expect {
    int32_t index;
    const char* xmlName;
    K kind;
    int32_t markOrId;  // content mark of a child, class id of an optional child
  };
  for (const Expect& e : {Expect{1, "SynIdeMES1", K::EnumElement, 0}, Expect{14, "AckReqMES16", K::OptionalEnumElement, 0},
                          Expect{22, "HEAHEA", K::ChildElement, -1}, Expect{23, "TRAPRIPC1", K::ChildElement, 0},
                          Expect{24, "TRACONCO1", K::OptionalChildElement, 29},
                          Expect{26, "TRAAUTCONTRA", K::OptionalChildElement, 26},
                          Expect{27, "CUSOFFDEPEPT", K::ChildElement, -1},
                          Expect{28, "CUSOFFTRARNS", K::CollectionElement, 0},
                          Expect{29, "CUSOFFDESEST", K::ChildElement, -1},
                          Expect{32, "SEAINFSLI", K::OptionalChildElement, 23},
                          Expect{34, "GOOITEGDS", K::CollectionElement, 0},
                          Expect{36, "CARTRA100", K::OptionalChildElement, 1},
                          Expect{38, "TRACONSEC029", K::OptionalChildElement, 31}}) {
    SCOPED_TRACE(e.xmlName);
    const auto& entry = d.EntryAt(e.index);
    EXPECT_EQ(entry.xmlName, e.xmlName);
    EXPECT_EQ(entry.property, e.xmlName);
    EXPECT_EQ(entry.ns, "");
    EXPECT_EQ(entry.kind, e.kind);
    // The content mark is compared only for mandatory children, and the class id only for optional
    // ones.
    if (e.kind == K::ChildElement) {
      EXPECT_EQ(entry.contentMark, e.markOrId);
    }
    if (e.kind == K::OptionalChildElement) {
      // These ids match kElementClasses, for example TRACONCO1 29 and CARTRA100 1.
      EXPECT_EQ(entry.classId, e.markOrId);
    }
  }
  // Entry 18 converts through the named functions, the same ones whose errors appear when an
  // unknown MessageTypes value is written.
  EXPECT_EQ(d.EntryAt(18).toStringMethod, "MessageTypesToString");
  EXPECT_EQ(d.EntryAt(18).fromStringMethod, "MessageTypesFromString");
  EXPECT_EQ(d.EntryAt(21).validProperty, "IsValidFirAndLasTraMES23");
  EXPECT_EQ(d.EntryAt(7).length, 6);
  EXPECT_EQ(d.EntryAt(3).maxLength, 35);
  // Entries 1 to 21 come before the first child element at 22. Any of them with type code 23 must
  // carry whitespace 1.
  for (int32_t i = 1; i <= 21; ++i) {
    if (d.EntryAt(i).typeCode == 23) {
      EXPECT_EQ(d.EntryAt(i).whitespace, 1) << i;
    }
  }
}

TYPED_TEST(Roots, SubstitutionAnswersToTheClassNameOnly) {
  TypeParam root;
  const std::string own = TestFixture::Name();
  // Substitution accepts only the class's own name, never the shared element name given to the
  // other type.
  EXPECT_TRUE(root.IsSuitableSubstitution(own));
  EXPECT_FALSE(root.IsSuitableSubstitution(own == "CC015B" ? "CC015BA" : "CC015B"));
  EXPECT_FALSE(root.IsSuitableSubstitution("cc015b"));
  // The dispatch type name follows the class, even though both classes write the element as
  // "CC015B".
  EXPECT_EQ(root.DispatchTypeName(), own);
}

TYPED_TEST(Roots, ValidityFlagsAndCodeListValues) {
  TypeParam root;
  // A flag set on a new root makes the item present with the empty text, unchecked.
  root.IsValidRecRefMES12(true);
  EXPECT_EQ(root.RecRefMES12(), "");
  root.RecRefMES12("REF-1");
  // Re-setting a flag that is already true keeps "REF-1", just as for GUAREFREF in the
  // optional-members test.
  root.IsValidRecRefMES12(true);
  EXPECT_EQ(root.RecRefMES12(), "REF-1");
  root.IsValidRecRefMES12(false);
  // The error source uses the fixture's class name, so the twin reports "CC015BA.RecRefMES12".
  ExpectError([&] { root.RecRefMES12(); }, 7, TestFixture::Name() + ".RecRefMES12",
              "The Property RecRefMES12 is not valid. Set RecRefMES12Valid = true");
  root.IsValidRecRefMES12(true);
  EXPECT_EQ(root.RecRefMES12(), "");

  // A successful Let sets its flag; a refused one changes neither value nor flag.
  root.PriMES15("q");
  EXPECT_TRUE(root.IsValidPriMES15());
  EXPECT_THROW(root.MesSeqNumMES22("123"), xmlbind::Error);
  // A refused setter leaves the flag false.
  EXPECT_FALSE(root.IsValidMesSeqNumMES22());
  root.DatOfPreMES9("261214");
  // A 6-character date is accepted and a 7-character one refused, and the earlier value stays.
  EXPECT_THROW(root.DatOfPreMES9("2612145"), xmlbind::Error);
  EXPECT_EQ(root.DatOfPreMES9(), "261214");

  // Code-list values are stored unchecked; the conversion refuses them when written.
  auto d = example::BuildPhase4TransitDeclaration(1);
  // An out-of-range code is stored as given and read back as 139; only writing converts it.
  d->MesTypMES20(static_cast<MessageTypes>(139));
  EXPECT_EQ(d->MesTypMES20(), 139);
  ExpectError([&] { d->ToXml(); }, 9, "MessageTypesToString",
              "Unknown enumeration value for Dravolin.MessageTypes [139]");
  // The valid code is restored so the next ToXml fails on the Flag value and not on this one.
  d->MesTypMES20(MessageTypes_CC015B);
  d->AckReqMES16(static_cast<Flag>(5));
  ExpectError([&] { d->ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Dravolin.Flag [5]");
  // With the flag cleared, the bad Flag value 5 is skipped when writing, so ToXml succeeds again.
  d->IsValidAckReqMES16(false);  // absent items are not converted
  EXPECT_NO_THROW(d->ToXml());
  d->HEAHEA()->SecHEA358(static_cast<SecurityIndicator>(1));
  ExpectError([&] { d->ToXml(); }, 9, "SecurityIndicatorToString",
              "Unknown enumeration value for Dravolin.SecurityIndicator [1]");
}

TYPED_TEST(Roots, ChildrenTakeTheNameOfTheirPlace) {
  TypeParam root;
  auto header = std::make_shared<HEAHEA>();
  header->PrivateSetElementName("Header");
  // The root stores the very object passed in and renames it to the entry's name, overwriting
  // "Header".
  root.HEAHEA(header);
  EXPECT_EQ(root.HEAHEA(), header);
  EXPECT_EQ(header->ElementName(), "HEAHEA");

  // Each optional child is renamed to its entry's name; none removes it.
  auto carrier = std::make_shared<CARTRA100>();
  carrier->PrivateSetElementName("Carrier");
  root.CARTRA100(carrier);
  EXPECT_EQ(root.CARTRA100(), carrier);
  EXPECT_EQ(carrier->ElementName(), "CARTRA100");
  // Passing nullptr clears an optional child, leaving it absent again.
  root.CARTRA100(nullptr);
  EXPECT_EQ(root.CARTRA100(), nullptr);
  auto seals = std::make_shared<SEAINFSLI>();
  root.SEAINFSLI(seals);
  EXPECT_EQ(seals->ElementName(), "SEAINFSLI");

  // Lists change without touching the root's other members.
  const std::string before = root.HEAHEA()->ElementName();
  // ITI starts empty, so AddNew appends item 1 and Remove(1) takes it out again, since items are
  // numbered from 1.
  root.ITI()->AddNew();
  root.ITI()->Remove(1);
  EXPECT_EQ(root.HEAHEA(), header);
  EXPECT_EQ(root.SEAINFSLI(), seals);
  // The list change touched neither the header object nor its name.
  EXPECT_EQ(root.HEAHEA()->ElementName(), before);
}

TEST(TwinRoots, WriteTheSameDocumentAndLoadAsTheRoot) {
  // Both documents are built with argument 2, so their texts can be compared.
  auto root = example::BuildPhase4TransitDeclaration(2);
  auto twin = example::BuildPhase4TransitDeclarationTwin(2);
  const std::string text = root->ToXml();
  EXPECT_EQ(twin->ToXml(), text);
  // The twin's class name never reaches the text, which is why the load below cannot pick the
  // twin.
  EXPECT_EQ(text.find("CC015BA"), std::string::npos);
  auto loaded = GetClassFactory()->FromXml(twin->ToXml());
  // The key "CC015B" belongs to the root, so the twin's own text loads as CC015B.
  EXPECT_NE(std::dynamic_pointer_cast<CC015B>(loaded), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<CC015BA>(loaded), nullptr);

  // Each class keeps its own class description, both under the element name "CC015B".
  EXPECT_NE(&root->ClassInfo(), &twin->ClassInfo());
  EXPECT_EQ(twin->ClassInfo().ClassElementName(), "CC015B");
  EXPECT_EQ(root->ClassInfo().ClassElementName(), "CC015B");
}
