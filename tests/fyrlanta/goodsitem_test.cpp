// The goods item and its subtree: what a new goods item holds, the optional
// items of every class below it, checks on set, value objects, children
// taking the names of their places, the eleven lists (names, bounds, adding,
// positions, events, reading a run of elements) and their counts, checked
// only when written.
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
using xmlbind::DecimalValue;
namespace errc = xmlbind::errc;

namespace {

// The outcomes the facet cases expect: ok (0) when the value is accepted, otherwise the error code
// the setter must throw.
constexpr int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;

// Cases for a text of at most max characters. Max characters and a single character pass, max + 1
// fails on length, and the empty text and a text with a line break fail on the pattern instead.
// For example, UpTo(3) expects "xxx" to pass and "xxxx" to fail on length.
std::vector<test::FacetCase> UpTo(size_t max) {
  return {{std::string(max, 'x'), ok}, {"x", ok}, {std::string(max + 1, 'x'), length}, {"", pattern},
          {"a\nb", pattern}};
}

// Cases for a text of exactly n characters: n passes, while n - 1, n + 1 and the empty text fail
// on length. n must be at least 1, or the size_t n - 1 would wrap; the callers pass 2 to 8.
std::vector<test::FacetCase> Exactly(size_t n) {
  return {{std::string(n, 'x'), ok}, {std::string(n - 1, 'x'), length}, {std::string(n + 1, 'x'), length},
          {"", length}};
}

// One list of a goods item and what its metadata must show: element name, collection class
// identifier, item class name, and minimum and maximum count.
struct ListCase {
  std::shared_ptr<xmlbind::CollectionObject> list;
  const char* elementName;
  int32_t classId;
  const char* itemClass;
  int32_t minOccurs;
  int32_t maxOccurs;
};

}  // namespace

// ------------------------------------------------------------------ new goods item

TEST(GoodsItem, NewItemHoldsItsCommodityCodeAndTenEmptyLists) {
  // A new goods item carries its class name until it is placed. Its texts are empty, its decimals
  // read "0" and its optional children are null, while the mandatory commodity code already exists
  // under its place name.
  IE15_GOOITEGDSType item;
  EXPECT_EQ(item.ElementName(), "IE15_GOOITEGDSType");
  EXPECT_EQ(item.IteNumGDS7(), "");
  EXPECT_EQ(item.DesOfGooGOOITEMES(), "");
  EXPECT_EQ(item.CurGOOITEMES(), "");
  EXPECT_EQ(item.GroMasGOOITEMES()->Lexical(), "0");
  EXPECT_EQ(item.IntrValGOOITEMES()->Lexical(), "0");
  EXPECT_EQ(item.EXP(), nullptr);
  EXPECT_EQ(item.REL800(), nullptr);
  ASSERT_NE(item.COMCODGODITM(), nullptr);
  EXPECT_EQ(item.COMCODGODITM()->ElementName(), "COMCODGODITM");
  EXPECT_EQ(item.COMCODGODITM()->ComNomCOMCODGODITM(), "");

  // The ten lists of a goods item. Collection 38, which holds goods items, is not among them.
  const std::vector<ListCase> lists = {
      {item.ADDPROGOOITEMES(), "ADDPROGOOITEMES", 36, "IE15_ADDPROGOOITEMESType", 1, 9},
      {item.PREADMREFAR2(), "PREADMREFAR2", 40, "IE15_PREADMREFAR2Type", 0, 99},
      {item.PRODOCDC2(), "PRODOCDC2", 41, "IE15_PRODOCDC2Type", 1, 99},
      {item.SPEMENMT2(), "SPEMENMT2", 42, "IE15_SPEMENMT2Type", 0, 99},
      {item.CONNR2(), "CONNR2", 37, "IE15_CONNR2Type", 0, 99},
      {item.PACGS2(), "PACGS2", 39, "IE15_PACGS2Type", 1, 99},
      {item.TAXADDELE100(), "TAXADDELE100", 44, "TAXADDELE100Type", 0, 99},
      {item.ADDREFGOOITEMES(), "ADDREFGOOITEMES", 35, "ADDREFGOOITEMESType", 0, 99},
      {item.TRADOCGOOITEMES(), "TRADOCGOOITEMES", 43, "IE15_TRADOCGOOITEMESType", 1, 99},
      {item.TRAANDINSCOSDES(), "TRAANDINSCOSDES", 45, "TRAANDINSCOSDESType", 0, 99},
  };
  // For each list: collection identifier, place name, no namespace, bounds and no items.
  // Substitution must answer to the item class and not to the collection's own class.
  for (const ListCase& c : lists) {
    SCOPED_TRACE(c.elementName);
    ASSERT_NE(c.list, nullptr);
    EXPECT_EQ(c.list->Meta().classId, c.classId);
    EXPECT_EQ(c.list->ElementName(), c.elementName);
    EXPECT_EQ(c.list->ElementNamespace(), "");
    EXPECT_EQ(c.list->TargetNamespace(), "");
    EXPECT_EQ(c.list->MinOccurs(), c.minOccurs);
    EXPECT_EQ(c.list->MaxOccurs(), c.maxOccurs);
    EXPECT_EQ(c.list->Count(), 0);
    EXPECT_TRUE(c.list->IsSuitableSubstitution(c.itemClass));
    EXPECT_FALSE(c.list->IsSuitableSubstitution(c.list->Meta().className));
  }

  // The entries of the children: the commodity code has mandatory content.
  const xmlbind::ClassDescription& d = item.ClassInfo();
  // The class description has 26 entries. EXP sits at 18, the commodity code at 19 and REL800 at
  // 26, the last. contentMark reads -1 for the commodity code and 0 for the consignor's address.
  ASSERT_EQ(d.EntryCount(), 26);
  EXPECT_EQ(d.EntryAt(18).xmlName, "EXP");
  EXPECT_EQ(d.EntryAt(18).classId, ClsName_IE15_EXPType);
  EXPECT_EQ(d.EntryAt(19).xmlName, "COMCODGODITM");
  EXPECT_EQ(d.EntryAt(19).contentMark, -1);
  EXPECT_EQ(d.EntryAt(26).xmlName, "REL800");
  EXPECT_EQ(d.EntryAt(26).classId, ClsName_IE15_REL800Type);
  EXPECT_EQ(IE15_EXPType().ClassInfo().EntryAt(4).contentMark, 0);  // the address has only optional items
  // Five entries share type code 25.
  for (int32_t k : {4, 5, 10, 11, 12}) EXPECT_EQ(d.EntryAt(k).typeCode, 25) << k;

  // Each goods item has its own parts.
  IE15_GOOITEGDSType other;
  // Parts belong to a single item: two items share neither their commodity code nor their package
  // list.
  EXPECT_NE(other.COMCODGODITM(), item.COMCODGODITM());
  EXPECT_NE(other.PACGS2(), item.PACGS2());
}

namespace {

// An optional item under test. source reads Class.Property and is the error source expected; get
// reads the value, and isValid and setValid read and write its presence flag.
struct OptionalItem {
  std::string source;  // Class.Property
  std::function<void()> get;
  std::function<bool()> isValid;
  std::function<void(bool)> setValid;
};

}  // namespace

TEST(GoodsItem, EveryOptionalItemOfTheSubtreeIsAbsentUntilSet) {
  IE15_GOOITEGDSType item;
  // One object of each class whose optional items are listed below; address refers to the
  // consignor's own Add child.
  IE15_EXPType consignor;
  auto& address = *consignor.Add();
  IE15_COMCODGODITMType code;
  IE15_REL800Type relief;
  TAXADDELE100Type tax;
  IE15_PREADMREFAR2Type previous;
  ADDREFGOOITEMESType reference;
  IE15_PACGS2Type package;
  IE15_SPEMENMT2Type mention;
// The macro stringises class and property into the source name and pastes IsValid##P to reach the
// flag methods. The lambdas capture by reference, so they act on the locals above, which outlive
// the vector.
#define ITEM(object, cls, P) \
  OptionalItem { #cls "." #P, [&] { (void)object.P(); }, [&] { return object.IsValid##P(); }, [&](bool v) { object.IsValid##P(v); } }
  const std::vector<OptionalItem> items = {
      ITEM(item, IE15_GOOITEGDSType, RefNumUcrGOOITEMES),
      ITEM(item, IE15_GOOITEGDSType, NetMasGOOITEMES),
      ITEM(item, IE15_GOOITEGDSType, ProReqGDI1),
      ITEM(item, IE15_GOOITEGDSType, PreProGDI1),
      ITEM(item, IE15_GOOITEGDSType, CouOfOriGDI1),
      ITEM(item, IE15_GOOITEGDSType, Pre4046),
      ITEM(item, IE15_GOOITEGDSType, SupUniGOOITEMES),
      ITEM(item, IE15_GOOITEGDSType, IteAmoInvGOOITEMES),
      ITEM(consignor, IE15_EXPType, Nam),
      ITEM(consignor, IE15_EXPType, IDETYPGOOCONEXP),
      ITEM(consignor, IE15_EXPType, IdeNum),
      ITEM(address, IE15_AddType, ConCou),
      ITEM(address, IE15_AddType, StrNum),
      ITEM(address, IE15_AddType, PosCod),
      ITEM(address, IE15_AddType, Cit),
      ITEM(code, IE15_COMCODGODITMType, TARCodCMD1),
      ITEM(code, IE15_COMCODGODITMType, TARFirAddCodCMD1),
      ITEM(code, IE15_COMCODGODITMType, TARSecAddCodCMD1),
      ITEM(code, IE15_COMCODGODITMType, NAtAddCodCMD1),
      ITEM(relief, IE15_REL800Type, RelRelCod02),
      ITEM(tax, TAXADDELE100Type, SupUniCodTAXADDELE101),
      ITEM(tax, TAXADDELE100Type, AmoOfSupUniTAXADDELE100),
      ITEM(previous, IE15_PREADMREFAR2Type, PreDocRefAR26),
      ITEM(previous, IE15_PREADMREFAR2Type, PreDocMrnAR1004),
      ITEM(previous, IE15_PREADMREFAR2Type, PreDocIteAR1005),
      ITEM(previous, IE15_PREADMREFAR2Type, PreDocQuaAR1006),
      ITEM(reference, ADDREFGOOITEMESType, AddRefNum),
      ITEM(reference, ADDREFGOOITEMESType, AddRefTyp),
      ITEM(package, IE15_PACGS2Type, NumOfPac),
      ITEM(package, IE15_PACGS2Type, KinOfPacGS23),
      ITEM(package, IE15_PACGS2Type, MarNumOfPac),
      ITEM(mention, IE15_SPEMENMT2Type, AddInfCodMT23),
      ITEM(mention, IE15_SPEMENMT2Type, AddInfTex),
  };
#undef ITEM
  // For each item: it starts absent, so a read throws error 7 naming the source. Setting the flag
  // makes the default readable, and clearing it makes reads throw again. For IE15_EXPType.Nam the
  // name passed on for the sentence is Nam.
  for (const OptionalItem& i : items) {
    SCOPED_TRACE(i.source);
    const std::string name = i.source.substr(i.source.find('.') + 1);
    const std::string sentence = test::NotValidSentence(name);
    EXPECT_FALSE(i.isValid());
    ExpectError(i.get, 7, i.source, sentence);
    i.setValid(true);  // present with its default, which no check has seen
    EXPECT_NO_THROW(i.get());
    i.setValid(false);
    ExpectError(i.get, 7, i.source, sentence);
  }

  // Mandatory items of the small classes read their defaults without error.
  EXPECT_EQ(IE15_ADDPROGOOITEMESType().AddProADDPROGOOITEMES(), "");
  EXPECT_EQ(TRAANDINSCOSDESType().Cur(), "");
  EXPECT_EQ(TRAANDINSCOSDESType().Amo()->Lexical(), "0");
  EXPECT_EQ(IE15_CONNR2Type().ConNumNR21(), "");
  EXPECT_EQ(IE15_PRODOCDC2Type().DocTypDC21(), "");
  EXPECT_EQ(IE15_TRADOCGOOITEMESType().RefNumTRADOC(), "");
  EXPECT_EQ(previous.PreDocTypAR21(), "");
  EXPECT_EQ(previous.PreDocCatPREADMREF21(), "");
}

TEST(GoodsItem, NumbersAreHeldAsGivenAndFlagsMakeNewZeros) {
  IE15_GOOITEGDSType item;
  auto gross = DecimalValue::Parse("1.250");
  // The setter keeps the host's object itself: the getter returns the same pointer, and a later
  // Assign on that object shows through the item.
  item.GroMasGOOITEMES(gross);
  EXPECT_EQ(item.GroMasGOOITEMES(), gross);
  gross->Assign("2.5");
  EXPECT_EQ(item.GroMasGOOITEMES()->Lexical(), "2.5");

  auto net = DecimalValue::Parse("-3");  // no facet: any value
  item.NetMasGOOITEMES(net);
  EXPECT_TRUE(item.IsValidNetMasGOOITEMES());
  EXPECT_EQ(item.NetMasGOOITEMES(), net);

  // Setting the flag on an absent decimal creates a fresh zero. Setting it again while present
  // keeps the held value. Clearing it and then setting it replaces the value with a new zero
  // object and leaves the host's object at "4".
  item.IsValidSupUniGOOITEMES(true);
  EXPECT_EQ(item.SupUniGOOITEMES()->Lexical(), "0");
  auto units = DecimalValue::Parse("4");
  item.SupUniGOOITEMES(units);
  item.IsValidSupUniGOOITEMES(true);  // the value it has: nothing happens
  EXPECT_EQ(item.SupUniGOOITEMES(), units);
  item.IsValidSupUniGOOITEMES(false);
  item.IsValidSupUniGOOITEMES(true);
  EXPECT_NE(item.SupUniGOOITEMES(), units);
  EXPECT_EQ(item.SupUniGOOITEMES()->Lexical(), "0");
  EXPECT_EQ(units->Lexical(), "4");  // the host's object is untouched

  IE15_PREADMREFAR2Type previous;
  // One DecimalValue is held by three classes at once. Clearing the tax amount's flag leaves the
  // shared value at "0.445".
  auto quantity = DecimalValue::Parse("0.445");
  previous.PreDocQuaAR1006(quantity);
  EXPECT_TRUE(previous.IsValidPreDocQuaAR1006());
  EXPECT_EQ(previous.PreDocQuaAR1006(), quantity);
  TAXADDELE100Type tax;
  tax.AmoOfSupUniTAXADDELE100(quantity);
  tax.IsValidAmoOfSupUniTAXADDELE100(false);
  EXPECT_EQ(quantity->Lexical(), "0.445");
  TRAANDINSCOSDESType costs;
  costs.Amo(quantity);
  EXPECT_EQ(costs.Amo(), quantity);
}

// ------------------------------------------------------------------ checks on set

TEST(GoodsItem, EachItemOfTheSubtreeAcceptsAndRefusesAsItsEntrySays) {
  using G = IE15_GOOITEGDSType;
  using E = IE15_EXPType;
  using A = IE15_AddType;
  using C = IE15_COMCODGODITMType;
  using AP = IE15_ADDPROGOOITEMESType;
  using RL = IE15_REL800Type;
  using TX = TAXADDELE100Type;
  using TC = TRAANDINSCOSDESType;
  using PD = IE15_PRODOCDC2Type;
  using PR = IE15_PREADMREFAR2Type;
  using TD = IE15_TRADOCGOOITEMESType;
  using AR = ADDREFGOOITEMESType;
  using PK = IE15_PACGS2Type;
  using CN = IE15_CONNR2Type;
  using SM = IE15_SPEMENMT2Type;
  // One letter of either case: "a" and "Z" pass, a digit fails the pattern, and two letters or the
  // empty text fail on length.
  const std::vector<test::FacetCase> letter = {{"a", ok}, {"Z", ok}, {"1", pattern}, {"ab", length}, {"", length}};
  // Each row holds a source name, a getter and setter pair, and the cases. Rows differ from the
  // UpTo and Exactly shapes where the pattern matters. IteNumGDS7 takes up to five digits ("99999"
  // passes, "100000" fails on length). The country of origin takes capitals only, the address
  // country either case, and Pre4046 exactly three digits. PreDocIteAR1005 accepts leading zeros
  // ("007"), and NumOfPac up to eight digits with no sign.
  const std::vector<test::FieldCases> fields = {
      {"IE15_GOOITEGDSType.IteNumGDS7",
       test::TextField<G>("1", &G::IteNumGDS7, &G::IteNumGDS7),
       {{"99999", ok}, {"100000", length}, {"1.5", pattern}, {"", pattern}}},
      {"IE15_GOOITEGDSType.DesOfGooGOOITEMES", test::TextField<G>("D", &G::DesOfGooGOOITEMES, &G::DesOfGooGOOITEMES),
       UpTo(512)},
      {"IE15_GOOITEGDSType.RefNumUcrGOOITEMES",
       test::TextField<G>("U", &G::RefNumUcrGOOITEMES, &G::RefNumUcrGOOITEMES), UpTo(35)},
      {"IE15_GOOITEGDSType.ProReqGDI1", test::TextField<G>("40", &G::ProReqGDI1, &G::ProReqGDI1), Exactly(2)},
      {"IE15_GOOITEGDSType.PreProGDI1", test::TextField<G>("00", &G::PreProGDI1, &G::PreProGDI1), Exactly(2)},
      // Capitals only, unlike the consignor address's country.
      {"IE15_GOOITEGDSType.CouOfOriGDI1",
       test::TextField<G>("CN", &G::CouOfOriGDI1, &G::CouOfOriGDI1),
       {{"DE", ok}, {"cn", pattern}, {"C", length}}},
      {"IE15_GOOITEGDSType.Pre4046",
       test::TextField<G>("100", &G::Pre4046, &G::Pre4046),
       {{"000", ok}, {"10A", pattern}, {"10", length}, {"1000", length}}},
      {"IE15_GOOITEGDSType.CurGOOITEMES", test::TextField<G>("USD", &G::CurGOOITEMES, &G::CurGOOITEMES), UpTo(3)},
      {"IE15_EXPType.Nam", test::TextField<E>("N", &E::Nam, &E::Nam), UpTo(70)},
      {"IE15_EXPType.IDETYPGOOCONEXP",
       test::TextField<E>("02", &E::IDETYPGOOCONEXP, &E::IDETYPGOOCONEXP),
       {{"10", ok}, {"1", length}, {"123", length}, {"1A", pattern}}},
      {"IE15_EXPType.IdeNum", test::TextField<E>("I", &E::IdeNum, &E::IdeNum), UpTo(17)},
      {"IE15_AddType.ConCou",
       test::TextField<A>("CN", &A::ConCou, &A::ConCou),
       {{"cn", ok}, {"Cn", ok}, {"C1", pattern}, {"C", length}}},
      {"IE15_AddType.StrNum", test::TextField<A>("S", &A::StrNum, &A::StrNum), UpTo(70)},
      {"IE15_AddType.PosCod", test::TextField<A>("P", &A::PosCod, &A::PosCod), UpTo(17)},
      {"IE15_AddType.Cit", test::TextField<A>("C", &A::Cit, &A::Cit), UpTo(35)},
      {"IE15_COMCODGODITMType.ComNomCOMCODGODITM",
       test::TextField<C>("85183000", &C::ComNomCOMCODGODITM, &C::ComNomCOMCODGODITM), Exactly(8)},
      {"IE15_COMCODGODITMType.TARCodCMD1", test::TextField<C>("00", &C::TARCodCMD1, &C::TARCodCMD1), Exactly(2)},
      {"IE15_COMCODGODITMType.TARFirAddCodCMD1",
       test::TextField<C>("4000", &C::TARFirAddCodCMD1, &C::TARFirAddCodCMD1), Exactly(4)},
      {"IE15_COMCODGODITMType.TARSecAddCodCMD1",
       test::TextField<C>("4099", &C::TARSecAddCodCMD1, &C::TARSecAddCodCMD1), Exactly(4)},
      {"IE15_COMCODGODITMType.NAtAddCodCMD1", test::TextField<C>("0000", &C::NAtAddCodCMD1, &C::NAtAddCodCMD1),
       Exactly(4)},
      {"IE15_ADDPROGOOITEMESType.AddProADDPROGOOITEMES",
       test::TextField<AP>("C07", &AP::AddProADDPROGOOITEMES, &AP::AddProADDPROGOOITEMES), Exactly(3)},
      {"IE15_REL800Type.RelRelCod02", test::TextField<RL>("C07", &RL::RelRelCod02, &RL::RelRelCod02), UpTo(3)},
      {"TAXADDELE100Type.SupUniCodTAXADDELE101",
       test::TextField<TX>("NAR", &TX::SupUniCodTAXADDELE101, &TX::SupUniCodTAXADDELE101), UpTo(5)},
      {"TRAANDINSCOSDESType.Cur", test::TextField<TC>("USD", &TC::Cur, &TC::Cur), UpTo(3)},
      {"IE15_PRODOCDC2Type.DocTypDC21", test::TextField<PD>("N380", &PD::DocTypDC21, &PD::DocTypDC21), UpTo(4)},
      {"IE15_PRODOCDC2Type.DocRef", test::TextField<PD>("R", &PD::DocRef, &PD::DocRef), UpTo(70)},
      {"IE15_PREADMREFAR2Type.PreDocTypAR21", test::TextField<PR>("N740", &PR::PreDocTypAR21, &PR::PreDocTypAR21),
       UpTo(6)},
      {"IE15_PREADMREFAR2Type.PreDocRefAR26", test::TextField<PR>("R", &PR::PreDocRefAR26, &PR::PreDocRefAR26),
       UpTo(35)},
      {"IE15_PREADMREFAR2Type.PreDocCatPREADMREF21",
       test::TextField<PR>("Z", &PR::PreDocCatPREADMREF21, &PR::PreDocCatPREADMREF21), letter},
      {"IE15_PREADMREFAR2Type.PreDocMrnAR1004",
       test::TextField<PR>("M", &PR::PreDocMrnAR1004, &PR::PreDocMrnAR1004), UpTo(18)},
      {"IE15_PREADMREFAR2Type.PreDocIteAR1005",
       test::TextField<PR>("1", &PR::PreDocIteAR1005, &PR::PreDocIteAR1005),
       {{"99999", ok}, {"007", ok}, {"100000", length}, {"1a", pattern}, {"", pattern}}},
      {"IE15_TRADOCGOOITEMESType.TypTRADOC", test::TextField<TD>("N740", &TD::TypTRADOC, &TD::TypTRADOC), UpTo(4)},
      {"IE15_TRADOCGOOITEMESType.RefNumTRADOC", test::TextField<TD>("R", &TD::RefNumTRADOC, &TD::RefNumTRADOC),
       UpTo(70)},
      {"ADDREFGOOITEMESType.AddRefNum", test::TextField<AR>("R", &AR::AddRefNum, &AR::AddRefNum), UpTo(35)},
      {"ADDREFGOOITEMESType.AddRefTyp", test::TextField<AR>("Y24", &AR::AddRefTyp, &AR::AddRefTyp), Exactly(3)},
      {"IE15_PACGS2Type.NumOfPac",
       test::TextField<PK>("1", &PK::NumOfPac, &PK::NumOfPac),
       {{"99999999", ok}, {"0", ok}, {"123456789", length}, {"+1", pattern}, {"1.5", pattern}, {"", pattern}}},
      {"IE15_PACGS2Type.KinOfPacGS23", test::TextField<PK>("PK", &PK::KinOfPacGS23, &PK::KinOfPacGS23), Exactly(2)},
      {"IE15_PACGS2Type.MarNumOfPac", test::TextField<PK>("M", &PK::MarNumOfPac, &PK::MarNumOfPac), UpTo(512)},
      {"IE15_CONNR2Type.ConNumNR21", test::TextField<CN>("AKE1", &CN::ConNumNR21, &CN::ConNumNR21), UpTo(17)},
      {"IE15_SPEMENMT2Type.AddInfCodMT23", test::TextField<SM>("00500", &SM::AddInfCodMT23, &SM::AddInfCodMT23),
       UpTo(5)},
      {"IE15_SPEMENMT2Type.AddInfTex", test::TextField<SM>("T", &SM::AddInfTex, &SM::AddInfTex), UpTo(512)},
  };
  test::RunFieldCases(fields);

  // A refused Let of an optional item that was never set leaves it absent.
  PK package;
  // A refused set on an absent optional item leaves it absent. On a mandatory item the old value
  // stays: the seven-character code is refused, and "85183000" remains.
  test::CatchError([&] { package.NumOfPac("-1"); }, pattern);
  EXPECT_FALSE(package.IsValidNumOfPac());
  C code;
  code.ComNomCOMCODGODITM("85183000");
  test::CatchError([&] { code.ComNomCOMCODGODITM("8518300"); }, length);
  EXPECT_EQ(code.ComNomCOMCODGODITM(), "85183000");
}

// ------------------------------------------------------------------ children

TEST(GoodsItem, ChildrenTakeTheNamesOfTheirPlaces) {
  IE15_GOOITEGDSType item;
  // A child made by the host bears its class name, while its own address child is already named
  // Add. Placing it under EXP renames it EXP.
  auto consignor = std::make_shared<IE15_EXPType>();
  EXPECT_EQ(consignor->ElementName(), "IE15_EXPType");
  EXPECT_EQ(consignor->Add()->ElementName(), "Add");
  item.EXP(consignor);
  EXPECT_EQ(consignor->ElementName(), "EXP");
  // Optional children may be cleared with null, and the removed child keeps the name EXP.
  item.EXP(nullptr);
  EXPECT_EQ(item.EXP(), nullptr);
  EXPECT_EQ(consignor->ElementName(), "EXP");

  auto address = std::make_shared<IE15_AddType>();
  EXPECT_EQ(address->ElementName(), "IE15_AddType");
  // The mandatory address takes the place name Add. Null is refused by CheckMandatoryChild, and
  // the earlier address stays in place.
  consignor->Add(address);
  EXPECT_EQ(consignor->Add(), address);
  EXPECT_EQ(address->ElementName(), "Add");
  ExpectError([&] { consignor->Add(nullptr); }, errc::MandatoryChild, "CheckMandatoryChild", "", true);
  EXPECT_EQ(consignor->Add(), address);

  // A commodity code made by the host writes under its class's name until a
  // goods item takes it.
  auto code = std::make_shared<IE15_COMCODGODITMType>();
  code->ComNomCOMCODGODITM("85176200");
  EXPECT_EQ(code->ToXml(false, xmlbind::OutputFormatting_Compact),
            "<IE15_COMCODGODITMType><ComNomCOMCODGODITM>85176200</ComNomCOMCODGODITM></IE15_COMCODGODITMType>");
  // Placing the code renames it, so the same object now writes as COMCODGODITM. Null is refused
  // here as it was for the address.
  item.COMCODGODITM(code);
  EXPECT_EQ(item.COMCODGODITM(), code);
  EXPECT_EQ(code->ToXml(false, xmlbind::OutputFormatting_Compact),
            "<COMCODGODITM><ComNomCOMCODGODITM>85176200</ComNomCOMCODGODITM></COMCODGODITM>");
  ExpectError([&] { item.COMCODGODITM(nullptr); }, errc::MandatoryChild, "CheckMandatoryChild", "", true);
  EXPECT_EQ(item.COMCODGODITM(), code);

  // An optional child is renamed when placed, too.
  auto relief = std::make_shared<IE15_REL800Type>();
  item.REL800(relief);
  EXPECT_EQ(relief->ElementName(), "REL800");
}

// ------------------------------------------------------------------ lists

TEST(GoodsItemLists, AddNewAndAddNameTheirItemsAndRaiseOneChangeEach) {
  IE15_GOOITEGDSType item;
  auto containers = item.CONNR2();
  int events = 0;
  // Each successful add raises one change event, counted here.
  containers->OnCollectionChange([&] { ++events; });
  // AddNew creates the item, names it after the list and appends it. Positions start at 1, so
  // Item(Count()) is the last item.
  auto made = containers->AddNew();
  EXPECT_EQ(made->ElementName(), "CONNR2");
  EXPECT_EQ(containers->Item(containers->Count()), made);
  auto own = std::make_shared<IE15_CONNR2Type>();
  EXPECT_EQ(own->ElementName(), "IE15_CONNR2Type");
  // Add returns the object it was given and renames it.
  EXPECT_EQ(containers->Add(own), own);
  EXPECT_EQ(own->ElementName(), "CONNR2");
  EXPECT_EQ(events, 2);

  // Positions: Before n makes the item the n-th, After n the (n + 1)-th.
  auto first = std::make_shared<IE15_CONNR2Type>();
  // Tracing the list: [made, own] becomes [first, made, own] with Before 1, and After 3 then
  // appends last as the fourth item.
  containers->Add(first, 1);
  EXPECT_EQ(containers->Item(1), first);
  auto last = std::make_shared<IE15_CONNR2Type>();
  containers->Add(last, std::nullopt, 3);
  EXPECT_EQ(containers->Item(4), last);
  EXPECT_EQ(containers->Count(), 4);
  EXPECT_EQ(events, 4);

  // Positions outside the list, or both at once, change nothing and raise no event.
  auto stray = std::make_shared<IE15_CONNR2Type>();
  // With four items, Before 5 and After 0 name no item, giving both positions is BadPosition, null
  // is refused, and Item(0) and Remove(5) are out of range. None of these changes the count or
  // raises an event.
  test::CatchError([&] { containers->Add(stray, 5); }, errc::IndexOutOfRange);
  test::CatchError([&] { containers->Add(stray, std::nullopt, 0); }, errc::IndexOutOfRange);
  test::CatchError([&] { containers->Add(stray, 1, 1); }, errc::BadPosition);
  test::CatchError([&] { containers->Add(nullptr); }, errc::NullReference);
  test::CatchError([&] { containers->Item(0); }, errc::IndexOutOfRange);
  test::CatchError([&] { containers->Remove(5); }, errc::IndexOutOfRange);
  EXPECT_EQ(containers->Count(), 4);
  EXPECT_EQ(events, 4);
  IE15_GOOITEGDSType empty;
  // On an empty list even Before 1 is out of range, because there is no item 1.
  test::CatchError([&] { empty.PACGS2()->Add(std::make_shared<IE15_PACGS2Type>(), 1); }, errc::IndexOutOfRange);
  EXPECT_EQ(empty.PACGS2()->Count(), 0);

  // The same object twice stands at two places; removing one leaves the other.
  containers->Add(made);
  EXPECT_EQ(containers->Item(5), made);
  containers->Remove(2);
  EXPECT_EQ(containers->Count(), 4);
  EXPECT_EQ(containers->Item(4), made);

  // Clear removes from the front, one event per item.
  events = 0;
  // Clearing four items raises four events; clearing an empty list raises none.
  containers->Clear();
  EXPECT_EQ(containers->Count(), 0);
  EXPECT_EQ(events, 4);
  containers->Clear();
  EXPECT_EQ(events, 4);
}

TEST(GoodsItemLists, AnItemInTwoListsBearsTheNameOfTheLastAndAListsNewNameReachesOnlyLaterItems) {
  auto root = std::make_shared<IE15A>();
  // The root's goods list: AddNew names the item GOOITEGDS, and the list answers to its item
  // class.
  auto goods = root->GOOITEGDS();
  auto item = goods->AddNew();
  EXPECT_EQ(item->ElementName(), "GOOITEGDS");
  EXPECT_TRUE(goods->IsSuitableSubstitution("IE15_GOOITEGDSType"));
  EXPECT_FALSE(goods->IsSuitableSubstitution("IE15_GOOITEGDSTypeCol"));

  auto other = std::make_shared<IE15_GOOITEGDSTypeCol>();
  // Init gives a host-made list its name, namespace and bounds. Adding the item there renames it
  // OTHER, yet goods still holds it at position 1.
  other->Init("OTHER", "", 0, -1);
  other->Add(item);
  EXPECT_EQ(item->ElementName(), "OTHER");
  EXPECT_EQ(goods->Item(1), item);

  auto documents = item->PRODOCDC2();
  auto kept = documents->AddNew();
  // Renaming a list leaves the items it already holds as they were; only items added afterwards
  // take the new name.
  documents->PrivateSetElementName("DOC");
  EXPECT_EQ(documents->ElementName(), "DOC");
  EXPECT_EQ(kept->ElementName(), "PRODOCDC2");
  EXPECT_EQ(documents->AddNew()->ElementName(), "DOC");

  // A list that the host makes has no name until its Init.
  IE15_CONNR2TypeCol bare;
  // Before Init a host-made list has an empty name and bounds 0 and 0, and the items it makes get
  // an empty name.
  EXPECT_EQ(bare.ElementName(), "");
  EXPECT_EQ(bare.MinOccurs(), 0);
  EXPECT_EQ(bare.MaxOccurs(), 0);
  EXPECT_EQ(bare.AddNew()->ElementName(), "");
}

TEST(GoodsItemLists, ReadingTakesTheRunOfItsElementsAndReturnsTheFirstOtherOne) {
  IE15_GOOITEGDSType item;
  auto containers = item.CONNR2();
  // Two items are held beforehand, so the read must append to the list rather than replace it.
  containers->AddNew()->ConNumNR21("HELD1");
  containers->AddNew()->ConNumNR21("HELD2");
  int events = 0;
  containers->OnCollectionChange([&] { ++events; });

  xmlbind::XmlDocument doc;
  ASSERT_TRUE(doc.LoadXml("<x><CONNR2><ConNumNR21>A</ConNumNR21></CONNR2>\n<!-- c -->"
                          "<CONNR2><ConNumNR21>B</ConNumNR21></CONNR2><CONNR2><ConNumNR21>C</ConNumNR21></CONNR2>"
                          "<PACGS2/><CONNR2><ConNumNR21>D</ConNumNR21></CONNR2></x>"));
  const xmlbind::XmlNode* parent = doc.DocumentElement();
  // Reading starts at the first child. The run of CONNR2 elements A, B and C continues past the
  // line break and the comment, stops at PACGS2 and returns that node. D, which comes after it, is
  // not read. Three events fire, one per item read.
  const xmlbind::XmlNode* next = containers->FromXmlInt(parent, parent->firstChild(), nullptr, false);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->baseName(), "PACGS2");
  EXPECT_EQ(events, 3);
  ASSERT_EQ(containers->Count(), 5);  // appended behind the two held
  const char* expected[] = {"HELD1", "HELD2", "A", "B", "C"};
  for (int32_t k = 1; k <= 5; ++k) {
    EXPECT_EQ(containers->Item(k)->ConNumNR21(), expected[k - 1]);
    EXPECT_EQ(containers->Item(k)->ElementName(), "CONNR2");
  }
  // Starting at no node reads nothing and returns null.
  EXPECT_EQ(containers->FromXmlInt(parent, nullptr, nullptr, false), nullptr);
  EXPECT_EQ(containers->Count(), 5);

  // An item that fails to read is not appended; those before it stay.
  xmlbind::XmlDocument bad;
  // E reads. The second item's 18 characters exceed the 17 that ConNumNR21 allows, so its read
  // throws and only E is appended, making six items.
  ASSERT_TRUE(bad.LoadXml("<x><CONNR2><ConNumNR21>E</ConNumNR21></CONNR2>"
                          "<CONNR2><ConNumNR21>" + std::string(18, 'F') + "</ConNumNR21></CONNR2></x>"));
  EXPECT_THROW(containers->FromXmlInt(bad.DocumentElement(), bad.DocumentElement()->firstChild(), nullptr, false),
               xmlbind::Error);
  EXPECT_EQ(containers->Count(), 6);
  EXPECT_EQ(containers->Item(6)->ConNumNR21(), "E");
}

TEST(GoodsItemLists, CountsAreCheckedOnlyWhenTheGoodsItemIsWritten) {
  // The cases run in turn on one declaration, and each repair makes it valid again before the next
  // case.
  auto d = example::BuildEcommerceImportDeclaration(1, false);
  auto item = d->GOOITEGDS()->Item(1);
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    std::function<void()> repair;
    const char* description;
  };
  const std::vector<Case> cases = {
      {"ten additional procedures",
       [&] {
         // Nine added to the single procedure the example holds make ten, one over the maximum of
         // 9. Removing the tenth repairs it.
         for (int k = 0; k < 9; ++k) item->ADDPROGOOITEMES()->AddNew()->AddProADDPROGOOITEMES("F48");
       },
       [&] { item->ADDPROGOOITEMES()->Remove(10); },
       "The collection ADDPROGOOITEMES holds 10 items; it must hold 1 to 9"},
      {"no produced document",
       [&] { item->PRODOCDC2()->Clear(); },
       [&] {
         auto doc = item->PRODOCDC2()->AddNew();
         doc->DocTypDC21("N380");
         doc->DocRef("INV-1");
       },
       "The collection PRODOCDC2 holds 0 items; it must hold 1 to 99"},
      {"no package",
       [&] { item->PACGS2()->Remove(1); },
       [&] { item->PACGS2()->AddNew(); },
       "The collection PACGS2 holds 0 items; it must hold 1 to 99"},
      {"no transport document",
       [&] { item->TRADOCGOOITEMES()->Clear(); },
       [&] {
         auto doc = item->TRADOCGOOITEMES()->AddNew();
         doc->TypTRADOC("N740");
         doc->RefNumTRADOC("176-58231047");
       },
       "The collection TRADOCGOOITEMES holds 0 items; it must hold 1 to 99"},
      {"a hundred containers",
       [&] {
         for (int k = 0; k < 100; ++k) item->CONNR2()->AddNew()->ConNumNR21("AKE" + std::to_string(k));
       },
       [&] { item->CONNR2()->Clear(); },
       "The collection CONNR2 holds 100 items; it must hold 0 to 99"},
      {"a hundred special mentions",
       [&] {
         auto mention = std::make_shared<IE15_SPEMENMT2Type>();
         // The list counts 100 items here; removing one place brings it back to 99.
         for (int k = 0; k < 100; ++k) item->SPEMENMT2()->Add(mention);  // one object, a hundred places
       },
       [&] { item->SPEMENMT2()->Remove(1); },
       "The collection SPEMENMT2 holds 100 items; it must hold 0 to 99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The count check falls on writing, both of the whole declaration and of the item alone, with
    // error ItemCount raised from CheckItemCount.
    ASSERT_NO_THROW(c.breakIt());  // adding and removing never check the bounds
    ExpectError([&] { d->ToXml(); }, errc::ItemCount, "CheckItemCount", c.description);
    ExpectError([&] { item->ToXml(); }, errc::ItemCount, "CheckItemCount", c.description);
    // After the repair the declaration writes, loads back through the factory as an IE15A, and
    // writes to the same text.
    c.repair();
    std::string text;
    ASSERT_NO_THROW(text = d->ToXml());
    auto back = std::dynamic_pointer_cast<IE15A>(GetClassFactory()->FromXml(text));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ToXml(), text);
  }
}

TEST(GoodsItemLists, TheSameObjectAddedTwiceIsWrittenTwice) {
  auto d = example::BuildEcommerceImportDeclaration(1, false);
  auto item = d->GOOITEGDS()->Item(1);
  // The container added twice is written twice in a row, directly before the package element.
  auto container = std::make_shared<IE15_CONNR2Type>();
  container->ConNumNR21("AKE12345CA");
  item->CONNR2()->Add(container);
  item->CONNR2()->Add(container);
  const std::string text = item->ToXml(false, xmlbind::OutputFormatting_Compact);
  const std::string one = "<CONNR2><ConNumNR21>AKE12345CA</ConNumNR21></CONNR2>";
  EXPECT_NE(text.find(one + one + "<PACGS2>"), std::string::npos) << text;
}
