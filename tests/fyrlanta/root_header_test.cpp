// The roots IE15A and IE15AA, the declaration header and the annotation
// classes: what a new object holds, absent optional items and their errors,
// checks on set, validity flags, children taking the names of their places,
// the twin's identity, and documents written and read back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EcommerceImportDeclaration.hpp"
#include "FacetTable.hpp"
#include "Fyrlanta/Fyrlanta.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"

using namespace Fyrlanta;
using test::ExpectError;
namespace errc = xmlbind::errc;

namespace {

// Outcome codes the facet cases expect: zero for an accepted text, and the library's pattern and
// length error codes for refused ones.
constexpr int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;

// Cases of a text entry of one to max characters (".{1,max}" with maxLength max).
std::vector<test::FacetCase> UpTo(size_t max) {
  // For max 35 the expected outcomes are: 35 x's and a single x accepted, 36 x's refused by
  // length, and both the empty text and a text holding a newline refused by the pattern, so
  // emptiness is reported as a pattern error for these items.
  return {{std::string(max, 'x'), ok},
          {"x", ok},
          {std::string(max + 1, 'x'), length},
          {"", pattern},
          {"a\nb", pattern}};
}

// Builds the message expected when an absent optional item is read, from the property's name
// alone.
std::string Sentence(const std::string& name) {
  return test::NotValidSentence(name);
}

// A root, as the example builds it with only what the message requires, in
// the class of the caller's choice.
template <class Root>
std::shared_ptr<Root> RequiredOnly() {
  auto root = std::make_shared<Root>();
  // The example declaration is written to XML and read into a fresh Root, so IE15A and IE15AA both
  // receive the same content by parsing the same text.
  root->FromXml(example::BuildEcommerceImportDeclaration(1, false)->ToXml());
  return root;
}

}  // namespace

// ------------------------------------------------------------------ roots

template <class Root>
class Roots : public ::testing::Test {};
using RootClasses = ::testing::Types<IE15A, IE15AA>;
// Supplies readable suffixes for the typed test names; GetName ignores the index and decides by
// type alone, so any type other than IE15A is labelled IE15AA.
class RootNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, IE15A> ? "IE15A" : "IE15AA";
  }
};
// Every TYPED_TEST below runs once with IE15A and once with IE15AA.
TYPED_TEST_SUITE(Roots, RootClasses, RootNames);

TYPED_TEST(Roots, NewRootHoldsItsSkeletonAndNoOptionalItem) {
  TypeParam root;
  // The error source is expected as className plus property, so taking the name from Meta() lets
  // the same checks serve both classes.
  const std::string cls = root.Meta().className;
  // Both classes are expected to report the element name IE15A, the twin included.
  EXPECT_EQ(root.ElementName(), "IE15A");
  EXPECT_EQ(root.TargetNamespace(), "");
  EXPECT_EQ(root.MesSenMES3(), "");  // its own pattern would refuse it on a Let
  EXPECT_EQ(root.MesRecMES6(), "");
  EXPECT_EQ(root.DatOfPreMES9(), "");
  EXPECT_EQ(root.TimOfPreMES10(), "");
  EXPECT_EQ(root.MesIdeMES19(), "");
  // The message type starts at MessageTypes_CD205A, not at an empty value.
  EXPECT_EQ(root.MesTypMES20(), MessageTypes_CD205A);
  // Reading an absent optional item throws; the expected number is 7 for the text items and 8 for
  // the Flag item TesIndMES18.
  ExpectError([&] { root.PriMES15(); }, 7, cls + ".PriMES15", Sentence("PriMES15"));
  ExpectError([&] { root.TesIndMES18(); }, 8, cls + ".TesIndMES18", Sentence("TesIndMES18"));
  ExpectError([&] { root.CorIdeMES25(); }, 7, cls + ".CorIdeMES25", Sentence("CorIdeMES25"));

  // Mandatory children exist from construction and already carry the names of their places, while
  // the optional children below are null.
  EXPECT_EQ(root.HEAHEA()->ElementName(), "HEAHEA");
  EXPECT_EQ(root.TRADAT()->ElementName(), "TRADAT");
  EXPECT_EQ(root.IMPCUSOFF()->ElementName(), "IMPCUSOFF");
  EXPECT_EQ(root.CONEXPMES(), nullptr);
  EXPECT_EQ(root.CONIMPMES(), nullptr);
  EXPECT_EQ(root.REPREP(), nullptr);
  EXPECT_EQ(root.ADDFISREF(), nullptr);
  EXPECT_EQ(root.MESDECL(), nullptr);
  // The goods collection exists but is empty; its limits read back as 1 and -1.
  auto goods = root.GOOITEGDS();
  ASSERT_NE(goods, nullptr);
  EXPECT_EQ(goods->ElementName(), "GOOITEGDS");
  EXPECT_EQ(goods->ElementNamespace(), "");
  EXPECT_EQ(goods->MinOccurs(), 1);
  EXPECT_EQ(goods->MaxOccurs(), -1);
  EXPECT_EQ(goods->Count(), 0);

  // Each root makes its own parts.
  TypeParam other;
  // Compares pointers: if two roots shared a part, a value set through one would show in the
  // other.
  EXPECT_NE(other.HEAHEA(), root.HEAHEA());
  EXPECT_NE(other.GOOITEGDS(), root.GOOITEGDS());
}

TYPED_TEST(Roots, DescriptionHoldsTheEighteenEntriesInMessageOrder) {
  TypeParam root;
  const xmlbind::ClassDescription& d = root.ClassInfo();
  EXPECT_EQ(d.ClassElementName(), "IE15A");
  EXPECT_EQ(d.ClassNamespace(), "");
  // ASSERT rather than EXPECT, so the loop never asks EntryAt for an entry beyond a shorter
  // description.
  ASSERT_EQ(d.EntryCount(), 18);
  using K = xmlbind::EntryKind;
  // classId is compared only for optional children and contentMark only for required children; the
  // zeros in the other rows are not compared.
  struct Row {
    const char* name;
    K kind;
    int32_t classId;      // optional child
    int32_t contentMark;  // required child
  };
  const Row rows[] = {
      {"MesSenMES3", K::SimpleElement, 0, 0},        {"MesRecMES6", K::SimpleElement, 0, 0},
      {"DatOfPreMES9", K::SimpleElement, 0, 0},      {"TimOfPreMES10", K::SimpleElement, 0, 0},
      {"PriMES15", K::OptionalSimpleElement, 0, 0},  {"TesIndMES18", K::OptionalEnumElement, 0, 0},
      {"MesIdeMES19", K::SimpleElement, 0, 0},       {"MesTypMES20", K::EnumElement, 0, 0},
      {"CorIdeMES25", K::OptionalSimpleElement, 0, 0}, {"HEAHEA", K::ChildElement, 0, -1},
      {"CONEXPMES", K::OptionalChildElement, 13, 0}, {"CONIMPMES", K::OptionalChildElement, 14, 0},
      {"REPREP", K::OptionalChildElement, 25, 0},    {"ADDFISREF", K::OptionalChildElement, 9, 0},
      {"GOOITEGDS", K::CollectionElement, 0, 0},     {"TRADAT", K::ChildElement, 0, 0},
      {"IMPCUSOFF", K::ChildElement, 0, -1},         {"MESDECL", K::OptionalChildElement, 20, 0},
  };
  // EntryAt counts from 1, so entry k is checked against row k - 1.
  for (int32_t k = 1; k <= 18; ++k) {
    const Row& row = rows[k - 1];
    const auto& e = d.EntryAt(k);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(e.xmlName, row.name);
    // For every one of the 18 entries the property name equals the XML name and the namespace is
    // empty.
    EXPECT_EQ(e.property, row.name);
    EXPECT_EQ(e.ns, "");
    EXPECT_EQ(e.kind, row.kind);
    if (row.kind == K::OptionalChildElement) {
      EXPECT_EQ(e.classId, row.classId);
    }
    if (row.kind == K::ChildElement) {
      EXPECT_EQ(e.contentMark, row.contentMark);
    }
  }
  // Entry 6, TesIndMES18, names the Flag conversion pair and its validity property; entry 8 names
  // the MessageTypes writer.
  EXPECT_EQ(d.EntryAt(6).toStringMethod, "FlagToString");
  EXPECT_EQ(d.EntryAt(6).fromStringMethod, "FlagFromString");
  EXPECT_EQ(d.EntryAt(6).validProperty, "IsValidTesIndMES18");
  EXPECT_EQ(d.EntryAt(8).toStringMethod, "MessageTypesToString");
  // The date and time (entries 3 and 4) have fixed lengths of 6 and 4; entries 1 and 9 carry the
  // maximum lengths 35 and 14 that the facet cases below test through UpTo(35) and UpTo(14).
  EXPECT_EQ(d.EntryAt(3).length, 6);
  EXPECT_EQ(d.EntryAt(4).length, 4);
  EXPECT_EQ(d.EntryAt(1).maxLength, 35);
  EXPECT_EQ(d.EntryAt(9).maxLength, 14);

  // One description per class and thread, kept; the twin has its own.
  EXPECT_EQ(&TypeParam().ClassInfo(), &d);
  // The two twin classes are expected to hold separate descriptions, even though both report the
  // element name IE15A.
  EXPECT_NE(&IE15A().ClassInfo(), &IE15AA().ClassInfo());
}

TYPED_TEST(Roots, ValidityFlagsResetTheirItems) {
  TypeParam root;
  root.IsValidPriMES15(true);  // present with the empty text, which no check has seen
  EXPECT_EQ(root.PriMES15(), "");
  root.PriMES15("z");
  root.IsValidPriMES15(true);  // the value it has: nothing happens
  EXPECT_EQ(root.PriMES15(), "z");
  // Clearing the flag makes the getter throw number 7 again.
  root.IsValidPriMES15(false);
  test::CatchError([&] { root.PriMES15(); }, 7);
  // Setting the flag again does not bring back "z": clearing dropped the value, so the item
  // returns as empty text.
  root.IsValidPriMES15(true);
  EXPECT_EQ(root.PriMES15(), "");

  // Setting a value through the setter also raises the validity flag.
  root.TesIndMES18(Flag_1);
  EXPECT_TRUE(root.IsValidTesIndMES18());
  root.IsValidTesIndMES18(false);
  root.IsValidTesIndMES18(true);
  // After false and then true the Flag item reads Flag_0, not the Flag_1 it held before.
  EXPECT_EQ(root.TesIndMES18(), Flag_0);

  root.CorIdeMES25("CORR-1");
  EXPECT_TRUE(root.IsValidCorIdeMES25());
  root.IsValidCorIdeMES25(false);
  // Clearing the flag of an item set through its setter makes the getter throw as well.
  test::CatchError([&] { root.CorIdeMES25(); }, 7);
}

TYPED_TEST(Roots, RefusedTextsLeaveValueAndFlag) {
  TypeParam root;
  const std::string cls = root.Meta().className;
  root.DatOfPreMES9("261213");
  // "261313" has month 13 and fails the pattern; the getter still returns the earlier date, so a
  // refused set leaves the old value in place.
  ExpectError([&] { root.DatOfPreMES9("261313"); }, pattern, cls + ".DatOfPreMES9", "", true);
  EXPECT_EQ(root.DatOfPreMES9(), "261213");
  // "1" is not a letter and fails PriMES15's pattern; since the item was never set, its flag stays
  // false.
  ExpectError([&] { root.PriMES15("1"); }, pattern, cls + ".PriMES15", "", true);
  EXPECT_FALSE(root.IsValidPriMES15());
  // Fifteen characters is one past CorIdeMES25's maximum of 14, so the length check refuses it and
  // the flag stays down.
  ExpectError([&] { root.CorIdeMES25(std::string(15, 'c')); }, length, cls + ".CorIdeMES25", "", true);
  EXPECT_FALSE(root.IsValidCorIdeMES25());
}

TYPED_TEST(Roots, CodesOutsideTheirListsAreStoredAndRefusedWhenWritten) {
  auto root = RequiredOnly<TypeParam>();
  // The setter stores the unlisted Flag value 2 without checking it and raises the flag; the
  // refusal comes only when ToXml calls FlagToString, with number 9.
  root->TesIndMES18(static_cast<Flag>(2));
  EXPECT_EQ(root->TesIndMES18(), 2);
  EXPECT_TRUE(root->IsValidTesIndMES18());
  ExpectError([&] { root->ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Fyrlanta.Flag [2]");
  // TesIndMES18 is set back to a listed code first, so the next ToXml gets past it and fails on
  // the unlisted message type instead.
  root->TesIndMES18(Flag_1);
  root->MesTypMES20(static_cast<MessageTypes>(212));
  EXPECT_EQ(root->MesTypMES20(), 212);
  ExpectError([&] { root->ToXml(); }, 9, "MessageTypesToString",
              "Unknown enumeration value for Fyrlanta.MessageTypes [212]");
}

TYPED_TEST(Roots, ChildrenTakeTheNamesOfTheirPlaces) {
  TypeParam root;
  // A child made on its own carries its type's name until it is placed.
  auto consignor = std::make_shared<IE15_CONEXPMESType>();
  EXPECT_EQ(consignor->ElementName(), "IE15_CONEXPMESType");
  root.CONEXPMES(consignor);
  EXPECT_EQ(root.CONEXPMES(), consignor);
  // Placing the child renamed the object itself, which the caller still holds.
  EXPECT_EQ(consignor->ElementName(), "CONEXPMES");
  root.CONEXPMES(nullptr);
  EXPECT_EQ(root.CONEXPMES(), nullptr);
  EXPECT_EQ(consignor->ElementName(), "CONEXPMES");  // cleared, not renamed

  // Each pair places a fresh child in one of the other four optional places and then reads the
  // placed child's element name; names lists the expected names in the same order.
  const std::pair<std::function<void()>, std::function<std::string()>> optional[] = {
      {[&] { root.CONIMPMES(std::make_shared<IE15_CONIMPMESType>()); }, [&] { return root.CONIMPMES()->ElementName(); }},
      {[&] { root.REPREP(std::make_shared<IE15_REPREPType>()); }, [&] { return root.REPREP()->ElementName(); }},
      {[&] { root.ADDFISREF(std::make_shared<IE15_ADDFISREFType>()); }, [&] { return root.ADDFISREF()->ElementName(); }},
      {[&] { root.MESDECL(std::make_shared<IE15_MESDECLType>()); }, [&] { return root.MESDECL()->ElementName(); }},
  };
  const char* names[] = {"CONIMPMES", "REPREP", "ADDFISREF", "MESDECL"};
  for (size_t k = 0; k < 4; ++k) {
    optional[k].first();
    EXPECT_EQ(optional[k].second(), names[k]);
  }

  // A mandatory child is replaced, never removed.
  auto header = std::make_shared<IE15_HEAHEAType>();
  // Replacing a mandatory child with a new object renames the new one to the place's name.
  root.HEAHEA(header);
  EXPECT_EQ(root.HEAHEA(), header);
  EXPECT_EQ(header->ElementName(), "HEAHEA");
  // Passing null to any of the three mandatory setters throws MandatoryChild from
  // CheckMandatoryChild, and the header check after them shows the earlier child stayed.
  ExpectError([&] { root.HEAHEA(nullptr); }, errc::MandatoryChild, "CheckMandatoryChild", "", true);
  ExpectError([&] { root.TRADAT(nullptr); }, errc::MandatoryChild, "CheckMandatoryChild", "", true);
  ExpectError([&] { root.IMPCUSOFF(nullptr); }, errc::MandatoryChild, "CheckMandatoryChild", "", true);
  EXPECT_EQ(root.HEAHEA(), header);
  // IMPCUSOFF takes IMPCUSOFFType, a type without the IE15_ prefix, and it is renamed all the
  // same.
  auto office = std::make_shared<IMPCUSOFFType>();
  root.IMPCUSOFF(office);
  EXPECT_EQ(office->ElementName(), "IMPCUSOFF");
  auto transaction = std::make_shared<IE15_TRADATType>();
  root.TRADAT(transaction);
  EXPECT_EQ(transaction->ElementName(), "TRADAT");
}

TYPED_TEST(Roots, OptionalBlocksAreWrittenWhenSetAndGoodsItemsStandBeforeTheTransactionData) {
  auto root = RequiredOnly<TypeParam>();
  // Compact output leaves no white space between elements, so exact tag sequences can be searched
  // for.
  std::string text = root->ToXml(false, xmlbind::OutputFormatting_Compact);
  // Searching for the open tag without ">" also catches a self-closing or attributed form of the
  // child blocks.
  for (const char* absent : {"<PriMES15>", "<TesIndMES18>", "<CorIdeMES25>", "<CONEXPMES", "<CONIMPMES", "<REPREP",
                             "<ADDFISREF", "<MESDECL"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  EXPECT_NE(text.find("<TRADAT/>"), std::string::npos);  // written though empty

  // Fills ADDFISREF with Rol "FR5", adds an empty MESDECL and sets the test indicator to Flag_0,
  // then checks where each block lands.
  auto fiscal = std::make_shared<IE15_ADDFISREFType>();
  fiscal->Rol("FR5");
  root->ADDFISREF(fiscal);
  root->MESDECL(std::make_shared<IE15_MESDECLType>());
  root->TesIndMES18(Flag_0);
  text = root->ToXml(false, xmlbind::OutputFormatting_Compact);
  const size_t fiscalAt = text.find("<ADDFISREF><Rol>FR5</Rol></ADDFISREF>");
  const size_t goodsAt = text.find("<GOOITEGDS>");
  const size_t tradatAt = text.find("<TRADAT/>");
  const size_t officeAt = text.find("<IMPCUSOFF>");
  const size_t declarantAt = text.find("<MESDECL/>");
  ASSERT_NE(fiscalAt, std::string::npos);
  // The positions must rise in the order of entries 14 to 18 of the description: ADDFISREF, goods
  // items, TRADAT, IMPCUSOFF, MESDECL.
  EXPECT_LT(fiscalAt, goodsAt);
  EXPECT_LT(goodsAt, tradatAt);
  EXPECT_LT(tradatAt, officeAt);
  EXPECT_LT(officeAt, declarantAt);
  // MESDECL must be the last element before the closing root tag, which reads IE15A for the twin
  // as well.
  EXPECT_EQ(text.substr(text.size() - std::string("<MESDECL/></IE15A>").size()), "<MESDECL/></IE15A>");
  // Flag_0 is written as "0" and is followed directly by MesIdeMES19, entry 7 after entry 6.
  EXPECT_NE(text.find("<TesIndMES18>0</TesIndMES18><MesIdeMES19>"), std::string::npos);

  // Without goods items the declaration cannot be written.
  root->GOOITEGDS()->Clear();
  // After Clear the collection falls below its minimum of 1, so ToXml refuses with ItemCount and
  // names the count in its message.
  ExpectError([&] { root->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection GOOITEGDS holds 0 items; it must hold at least 1");
}

TEST(Roots, TheTwinWritesTheRootsMessageAndReadsItBack) {
  // The example root is built with 2 goods items, as the twin's count below confirms.
  auto root = example::BuildEcommerceImportDeclaration(2);
  const std::string text = root->ToXml();
  IE15AA twin;
  twin.FromXml(text);
  EXPECT_EQ(twin.ElementName(), "IE15A");
  // The twin writes back exactly the text it read, element name included.
  EXPECT_EQ(twin.ToXml(), text);
  EXPECT_EQ(twin.GOOITEGDS()->Count(), 2);
  EXPECT_EQ(twin.MESDECL()->CONPERDECMES()->NamCONPERDECMES(), "Maria Konstantinou");
  // Each class accepts its own class name as a substitution and refuses the other's.
  EXPECT_TRUE(twin.IsSuitableSubstitution("IE15AA"));
  EXPECT_FALSE(twin.IsSuitableSubstitution("IE15A"));
  EXPECT_TRUE(root->IsSuitableSubstitution("IE15A"));
  EXPECT_FALSE(root->IsSuitableSubstitution("IE15AA"));
}

TEST(RootFacets, EachItemAcceptsAndRefusesAsItsEntrySays) {
  using R = IE15A;
  // Each FieldCases gives the expected error source, an accessor pair for one text item, and the
  // texts with the outcome each must produce.
  const std::vector<test::FieldCases> fields = {
      {"IE15A.MesSenMES3", test::TextField<R>("S", &R::MesSenMES3, &R::MesSenMES3), UpTo(35)},
      {"IE15A.MesRecMES6", test::TextField<R>("R", &R::MesRecMES6, &R::MesRecMES6), UpTo(35)},
      {"IE15A.MesIdeMES19", test::TextField<R>("M", &R::MesIdeMES19, &R::MesIdeMES19), UpTo(14)},
      {"IE15A.CorIdeMES25", test::TextField<R>("C", &R::CorIdeMES25, &R::CorIdeMES25), UpTo(14)},
      // Year, month and day in six characters; no leap years.
      {"IE15A.DatOfPreMES9",
       test::TextField<R>("261213", &R::DatOfPreMES9, &R::DatOfPreMES9),
       {{"000101", ok},
        {"990131", ok},
        {"260229", ok},
        {"250229", ok},
        {"260430", ok},
        {"261130", ok},
        {"261231", ok},
        {"260230", pattern},
        {"260431", pattern},
        {"260931", pattern},
        {"261131", pattern},
        {"261301", pattern},
        {"260001", pattern},
        {"260100", pattern},
        {"2612131", length},
        {"20261213", length},
        {"26121", length},
        {"", length},
        // The "|" inside the brackets of the month alternatives is a character
        // of the class like any other.
        {"260|01", ok},
        {"261|31", ok}}},
      // Hours 00 to 23 and minutes 00 to 59 in four characters.
      {"IE15A.TimOfPreMES10",
       test::TextField<R>("0930", &R::TimOfPreMES10, &R::TimOfPreMES10),
       {{"0000", ok},
        {"2359", ok},
        {"1959", ok},
        {"2400", pattern},
        {"0960", pattern},
        {"9:30", pattern},
        {"930", length},
        {"09300", length}}},
      {"IE15A.PriMES15",
       test::TextField<R>("A", &R::PriMES15, &R::PriMES15),
       {{"a", ok}, {"Z", ok}, {"1", pattern}, {"\xC3\xA9", pattern}, {"ab", length}, {"", length}}},
  };
  // Runs every case for every field and compares the outcome code.
  test::RunFieldCases(fields);
}

// ------------------------------------------------------------------ declaration header

TEST(Header, NewHeaderHoldsEmptyTextsAndNoOptionalItem) {
  // A header made on its own reports its type's name and accepts that name, not the place name
  // HEAHEA, as a substitution.
  IE15_HEAHEAType h;
  EXPECT_EQ(h.ElementName(), "IE15_HEAHEAType");
  EXPECT_TRUE(h.IsSuitableSubstitution("IE15_HEAHEAType"));
  EXPECT_FALSE(h.IsSuitableSubstitution("HEAHEA"));
  // All six mandatory text items start as empty text.
  for (const std::string& mandatory :
       {h.TypOfDecHEA24(), h.DecFor(), h.GooIteNum(), h.DecDatHEA383(), h.TypOfDecBx12HEA651(), h.LRNHEA01()})
    EXPECT_EQ(mandatory, "");

  // Bundles the item's name, a call to its getter and a call to its validity setter, so one loop
  // can check all fourteen optional items.
  struct Absent {
    const char* name;
    std::function<void()> get;
    std::function<void(bool)> setValid;
  };
// The macro stringizes the property and pastes IsValid onto it, so each getter and flag setter
// refer to the same item.
#define ABSENT(P) \
  Absent { #P, [&] { (void)h.P(); }, [&](bool v) { h.IsValid##P(v); } }
  const std::vector<Absent> absent = {
      ABSENT(CouOfDesCodHEA30),      ABSENT(AgrLocOfGooCodHEA38), ABSENT(AgrLocOfGooHEA39),
      ABSENT(CouOfDisCodHEA55),      ABSENT(InlTraModHEA75),      ABSENT(TraModAtBorHEA76),
      ABSENT(IdeOfMeaOfTraCroHEA85), ABSENT(ConIndHEA96),         ABSENT(AccDatHEA158),
      ABSENT(ManEntNumHEA1028),      ABSENT(ManEntYeaHEA1029),    ABSENT(MetOfPayHEA590),
      ABSENT(DefPay),                ABSENT(RefNumUCR),
  };
#undef ABSENT
  // Guards the loop against an item dropped from the list.
  ASSERT_EQ(absent.size(), 14u);
  for (const Absent& a : absent) {
    SCOPED_TRACE(a.name);
    const std::string name = a.name;
    // ConIndHEA96 is the one Flag item in this list and expects number 8; the thirteen text items
    // expect 7, as on the root.
    const int32_t number = name == "ConIndHEA96" ? 8 : 7;
    ExpectError(a.get, number, "IE15_HEAHEAType." + name, Sentence(name));
    a.setValid(true);  // present with its default, unchecked
    EXPECT_NO_THROW(a.get());
    a.setValid(false);
    ExpectError(a.get, number, "IE15_HEAHEAType." + name, Sentence(name));
  }
  // With the flag raised and nothing assigned, a text item reads empty and the Flag item reads
  // Flag_0.
  h.IsValidCouOfDesCodHEA30(true);
  EXPECT_EQ(h.CouOfDesCodHEA30(), "");
  h.IsValidConIndHEA96(true);
  EXPECT_EQ(h.ConIndHEA96(), Flag_0);
}

TEST(Header, ValidityFlagsAndTheIndicatorsCode) {
  IE15_HEAHEAType h;
  // Raising the flag of an item that already holds a value keeps it; false and then true drops it
  // to empty.
  h.DefPay("GRDP-1");
  h.IsValidDefPay(true);
  EXPECT_EQ(h.DefPay(), "GRDP-1");
  h.IsValidDefPay(false);
  h.IsValidDefPay(true);
  EXPECT_EQ(h.DefPay(), "");

  h.ConIndHEA96(Flag_1);
  EXPECT_TRUE(h.IsValidConIndHEA96());
  h.IsValidConIndHEA96(false);
  h.IsValidConIndHEA96(true);
  EXPECT_EQ(h.ConIndHEA96(), Flag_0);

  // As on the root, an unlisted code is stored and refused only when written.
  h.ConIndHEA96(static_cast<Flag>(2));
  EXPECT_EQ(h.ConIndHEA96(), 2);
  ExpectError([&] { h.ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Fyrlanta.Flag [2]");

  // A refused date leaves the earlier one.
  h.DecDatHEA383("20261213");
  // 30 February fails the pattern and the earlier date stays.
  ExpectError([&] { h.DecDatHEA383("20260230"); }, pattern, "IE15_HEAHEAType.DecDatHEA383", "", true);
  EXPECT_EQ(h.DecDatHEA383(), "20261213");
  // "2026121" has seven characters and is refused by length; the item was never set, so its flag
  // stays false.
  ExpectError([&] { h.AccDatHEA158("2026121"); }, length, "IE15_HEAHEAType.AccDatHEA158", "", true);
  EXPECT_FALSE(h.IsValidAccDatHEA158());
}

TEST(Header, EachItemAcceptsAndRefusesAsItsEntrySays) {
  using H = IE15_HEAHEAType;
  // These eight-digit dates, shared by AccDatHEA158 and DecDatHEA383, accept 29 February in 2024
  // and 2025 alike and refuse a year starting with 0; "2026-12-13" has ten characters and fails on
  // length before any pattern question arises.
  const std::vector<test::FacetCase> date = {
      {"20261213", ok}, {"10000101", ok}, {"99991231", ok}, {"20240229", ok}, {"20250229", ok},
      {"20260230", pattern}, {"20260431", pattern}, {"20261301", pattern}, {"20260001", pattern},
      {"20260132", pattern}, {"09991231", pattern}, {"2026121A", pattern}, {"2026-12-13", length},
      {"261213", length}, {"", length}};
  // Exactly two upper-case letters: lower case and digits fail the pattern, one or three
  // characters fail on length.
  const std::vector<test::FacetCase> capitals = {{"GR", ok}, {"gr", pattern}, {"G1", pattern}, {"G", length},
                                                 {"GRC", length}};
  const std::vector<test::FacetCase> letter = {{"a", ok}, {"Z", ok}, {"1", pattern}, {"ab", length}, {"", length}};
  // One or two digits; "100" fails on length while the empty text is reported as a pattern error.
  const std::vector<test::FacetCase> mode = {{"3", ok},      {"10", ok},      {"99", ok},
                                             {"100", length}, {"A", pattern}, {"", pattern}};
  const std::vector<test::FieldCases> fields = {
      {"IE15_HEAHEAType.TypOfDecHEA24", test::TextField<H>("IM", &H::TypOfDecHEA24, &H::TypOfDecHEA24), UpTo(9)},
      {"IE15_HEAHEAType.DecFor",
       test::TextField<H>("1", &H::DecFor, &H::DecFor),
       {{"0", ok}, {"9", ok}, {"a", pattern}, {"12", length}, {"", length}}},
      {"IE15_HEAHEAType.CouOfDesCodHEA30", test::TextField<H>("GR", &H::CouOfDesCodHEA30, &H::CouOfDesCodHEA30),
       capitals},
      {"IE15_HEAHEAType.CouOfDisCodHEA55", test::TextField<H>("CN", &H::CouOfDisCodHEA55, &H::CouOfDisCodHEA55),
       capitals},
      {"IE15_HEAHEAType.AgrLocOfGooCodHEA38",
       test::TextField<H>("L", &H::AgrLocOfGooCodHEA38, &H::AgrLocOfGooCodHEA38), UpTo(17)},
      {"IE15_HEAHEAType.AgrLocOfGooHEA39", test::TextField<H>("L", &H::AgrLocOfGooHEA39, &H::AgrLocOfGooHEA39),
       UpTo(35)},
      {"IE15_HEAHEAType.InlTraModHEA75", test::TextField<H>("3", &H::InlTraModHEA75, &H::InlTraModHEA75), mode},
      {"IE15_HEAHEAType.TraModAtBorHEA76", test::TextField<H>("4", &H::TraModAtBorHEA76, &H::TraModAtBorHEA76),
       mode},
      {"IE15_HEAHEAType.GooIteNum",
       test::TextField<H>("1", &H::GooIteNum, &H::GooIteNum),
       {{"99999", ok}, {"00001", ok}, {"100000", length}, {"1a", pattern}, {"-1", pattern}, {"", pattern}}},
      {"IE15_HEAHEAType.IdeOfMeaOfTraCroHEA85",
       test::TextField<H>("CA1047", &H::IdeOfMeaOfTraCroHEA85, &H::IdeOfMeaOfTraCroHEA85), UpTo(27)},
      {"IE15_HEAHEAType.AccDatHEA158", test::TextField<H>("20261213", &H::AccDatHEA158, &H::AccDatHEA158), date},
      {"IE15_HEAHEAType.DecDatHEA383", test::TextField<H>("20261213", &H::DecDatHEA383, &H::DecDatHEA383), date},
      {"IE15_HEAHEAType.TypOfDecBx12HEA651",
       test::TextField<H>("H", &H::TypOfDecBx12HEA651, &H::TypOfDecBx12HEA651), letter},
      {"IE15_HEAHEAType.ManEntNumHEA1028", test::TextField<H>("1", &H::ManEntNumHEA1028, &H::ManEntNumHEA1028),
       UpTo(6)},
      {"IE15_HEAHEAType.ManEntYeaHEA1029",
       test::TextField<H>("2026", &H::ManEntYeaHEA1029, &H::ManEntYeaHEA1029),
       {{"1999", ok}, {"ABCD", ok}, {"26", length}, {"20266", length}, {"20\n6", pattern}}},
      {"IE15_HEAHEAType.LRNHEA01", test::TextField<H>("LRN", &H::LRNHEA01, &H::LRNHEA01), UpTo(22)},
      {"IE15_HEAHEAType.MetOfPayHEA590", test::TextField<H>("E", &H::MetOfPayHEA590, &H::MetOfPayHEA590), letter},
      {"IE15_HEAHEAType.DefPay", test::TextField<H>("D", &H::DefPay, &H::DefPay), UpTo(35)},
      {"IE15_HEAHEAType.RefNumUCR", test::TextField<H>("U", &H::RefNumUCR, &H::RefNumUCR), UpTo(35)},
  };
  test::RunFieldCases(fields);
}

TEST(Header, WritesItsItemsInEntryOrderAndReadsThemBack) {
  // The header from an example with 3 goods items; its GooIteNum reads 3 in the expected text.
  auto header = example::BuildEcommerceImportDeclaration(3)->HEAHEA();
  const std::string text = header->ToXml(false, xmlbind::OutputFormatting_Compact);
  // The exact compact text fixes the entry order of all twenty items, so changing any value in the
  // example breaks this comparison.
  EXPECT_EQ(text,
            "<HEAHEA><TypOfDecHEA24>IM</TypOfDecHEA24><DecFor>1</DecFor><CouOfDesCodHEA30>GR</CouOfDesCodHEA30>"
            "<AgrLocOfGooCodHEA38>GRATH-ACS-014</AgrLocOfGooCodHEA38>"
            "<AgrLocOfGooHEA39>Athens Airport Cargo Terminal 14</AgrLocOfGooHEA39>"
            "<CouOfDisCodHEA55>CN</CouOfDisCodHEA55><InlTraModHEA75>3</InlTraModHEA75>"
            "<TraModAtBorHEA76>4</TraModAtBorHEA76><GooIteNum>3</GooIteNum>"
            "<IdeOfMeaOfTraCroHEA85>CA1047 B-2479</IdeOfMeaOfTraCroHEA85><ConIndHEA96>1</ConIndHEA96>"
            "<AccDatHEA158>20261213</AccDatHEA158><DecDatHEA383>20261213</DecDatHEA383>"
            "<TypOfDecBx12HEA651>H</TypOfDecBx12HEA651><ManEntNumHEA1028>004712</ManEntNumHEA1028>"
            "<ManEntYeaHEA1029>2026</ManEntYeaHEA1029><LRNHEA01>26GRE15ATH000000417</LRNHEA01>"
            "<MetOfPayHEA590>E</MetOfPayHEA590><DefPay>GRDP-ACS-000142</DefPay>"
            "<RefNumUCR>6GR094567812-CA1047-20261213</RefNumUCR></HEAHEA>");

  // The placed header writes under its place's name, which no key names; a
  // header of its own writes under its type's name and loads by it.
  ExpectError([&] { GetClassFactory()->FromXml(text); }, 103, "FromXmlElement", "", true);
  // The same text also loads into a header made directly, whose element name stays the type's name
  // after reading.
  IE15_HEAHEAType own;
  own.FromXml(text);
  EXPECT_EQ(own.ElementName(), "IE15_HEAHEAType");
  EXPECT_EQ(own.ConIndHEA96(), Flag_1);
  EXPECT_EQ(own.RefNumUCR(), "6GR094567812-CA1047-20261213");
  // Text written under the type's name is what the factory loads, and the loaded object writes the
  // same text again.
  const std::string ownText = own.ToXml();
  auto loaded = std::dynamic_pointer_cast<IE15_HEAHEAType>(GetClassFactory()->FromXml(ownText));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->ToXml(), ownText);

  // Reading checks the indicator's code.
  std::string wrong = text;
  // Replaces the 15 characters "<ConIndHEA96>1<" so that only the code changes; reading then fails
  // in FlagFromString with number 9, while a setter stores an unlisted code without complaint.
  wrong.replace(wrong.find("<ConIndHEA96>1<"), 15, "<ConIndHEA96>2<");
  ExpectError([&] { IE15_HEAHEAType().FromXml(wrong); }, 9, "FlagFromString",
              "Unknown enumeration value for Fyrlanta.Flag [2]", true);
}

// ------------------------------------------------------------------ annotation classes

TEST(Annotations, CodeListTypeHasADefaultThatCannotBeRemoved) {
  CodeList list;
  test::ExpectNewCodeListWithDefaultedType(list);
  const std::string refusal =
      "The Property Type_ has a a default value, and is an attribute, because of this it can not be removed from the "
      "schema.";

  // IsValidType(true) keeps "business", and false throws number 8 with the refusal text while the
  // value stays in place.
  list.Type_("business");
  list.IsValidType(true);  // keeps the text that was set
  EXPECT_EQ(list.Type_(), "business");
  ExpectError([&] { list.IsValidType(false); }, 8, "CodeList.Type_", refusal);
  EXPECT_EQ(list.Type_(), "business");
  list.Type_("");  // any text, unchecked
  // A 300-character name is accepted, and compact output writes both attributes, type even when
  // empty.
  list.Name_(std::string(300, 'n'));
  EXPECT_EQ(list.ToXml(false, xmlbind::OutputFormatting_Compact),
            "<codeList name=\"" + std::string(300, 'n') + "\" type=\"\"/>");

  // Entry 2 is the type attribute with the default "technical"; entry 1, the name, has no default.
  const auto& entry = list.ClassInfo().EntryAt(2);
  EXPECT_EQ(entry.xmlName, "type");
  EXPECT_TRUE(entry.hasDefault);
  EXPECT_EQ(entry.defaultText, "technical");
  EXPECT_EQ(entry.validProperty, "IsValidType");
  EXPECT_FALSE(list.ClassInfo().EntryAt(1).hasDefault);

  // An absent "type" attribute reads back as the default.
  auto loaded = std::dynamic_pointer_cast<CodeList>(GetClassFactory()->FromXml("<codeList name=\"CL016\"/>"));
  ASSERT_NE(loaded, nullptr);
  // The factory maps the element codeList to CodeList and reads the name attribute into Name_.
  EXPECT_EQ(loaded->Name_(), "CL016");
  EXPECT_EQ(loaded->Type_(), "technical");
}

TEST(Annotations, OneUncheckedAttributeEachWrittenWithoutANamespace) {
  Condition condition;
  Description description;
  Rule rule;
  // The element names are lower case, while substitution accepts the capitalized class name and
  // refuses the element name.
  EXPECT_EQ(condition.ElementName(), "condition");
  EXPECT_EQ(description.ElementName(), "description");
  EXPECT_EQ(rule.ElementName(), "rule");
  EXPECT_EQ(condition.Name_(), "");
  EXPECT_EQ(description.value(), "");
  EXPECT_EQ(rule.Name_(), "");
  EXPECT_TRUE(description.IsSuitableSubstitution("Description"));
  EXPECT_FALSE(description.IsSuitableSubstitution("description"));
  EXPECT_TRUE(condition.IsSuitableSubstitution("Condition"));
  EXPECT_TRUE(rule.IsSuitableSubstitution("Rule"));
  // Description's entry names its property Value, while its accessor is value().
  EXPECT_EQ(description.ClassInfo().EntryAt(1).property, "Value");

  // The name holds "&" and "<", which must survive writing; the last check reads it back
  // unchanged.
  condition.Name_("C0501 & <x>");
  description.value("");
  rule.Name_(" R0117 ");  // rule 1 keeps white space
  EXPECT_EQ(rule.Name_(), " R0117 ");
  // An empty value still writes the attribute.
  EXPECT_EQ(description.ToXml(false, xmlbind::OutputFormatting_Compact), "<description value=\"\"/>");
  auto& f = *GetClassFactory();
  // Each object is written, loaded by the factory, compared by class name and written again, which
  // must give the same text.
  for (xmlbind::ElementObject* obj : std::initializer_list<xmlbind::ElementObject*>{&condition, &description, &rule}) {
    SCOPED_TRACE(obj->Meta().className);
    const std::string text = obj->ToXml();
    auto back = std::dynamic_pointer_cast<xmlbind::ElementObject>(f.FromXml(text));
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->Meta().className, obj->Meta().className);
    EXPECT_EQ(back->ToXml(), text);
  }
  EXPECT_EQ(std::dynamic_pointer_cast<Condition>(f.FromXml(condition.ToXml()))->Name_(), "C0501 & <x>");
}
