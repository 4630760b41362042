// The goods-item parts that the import declaration shares with the
// declaration without statistics (tax lines and tax additional elements,
// guarantee references, packages, postponed payment, previous administrative
// references, produced documents, relief code, warehouse identification) and
// the container number it shares with the phase-4 transit declaration: the
// checks on Let, unchecked defaults, validity flags, decimals held as given,
// and values checked again on reading.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Castrevy/Castrevy.hpp"
#include "FacetTable.hpp"
#include "TestSupport.hpp"

using namespace Castrevy;
using test::CatchError;
using test::ExpectError;
namespace errc = xmlbind::errc;

namespace {

std::shared_ptr<DecimalValue> Dec(std::string_view v) { return DecimalValue::Parse(v); }

using test::Repeat;

// Up to and beyond the maximum of a ".{1,n}" entry, and empty.
std::vector<test::FacetCase> UpTo(size_t n) {
  // For example, UpTo(3) accepts "xxx" and " xx" and refuses "xxxx" by length. A leading space
  // counts as a matching character, while "" and a lone newline fail the pattern. n must be at
  // least 1, because n - 1 is computed on a size_t.
  return {{Repeat("x", n), 0}, {" " + Repeat("x", n - 1), 0}, {Repeat("x", n + 1), errc::LengthFacet},
          {"", errc::PatternMismatch}, {"\n", errc::PatternMismatch}};
}

// Exactly two letters of either case.
const std::vector<test::FacetCase> kLanguage = {
    {"EN", 0}, {"fr", 0}, {"e", errc::LengthFacet}, {"eng", errc::LengthFacet}, {"e1", errc::PatternMismatch}};

// Eight digits held as text.
const std::vector<test::FacetCase> kEightDigits = {{"20240731", 0},
                                                   {"00000000", 0},
                                                   {"2024073", errc::LengthFacet},
                                                   {"202407311", errc::LengthFacet},
                                                   {"2024O731", errc::PatternMismatch},
                                                   {"", errc::LengthFacet}};

// Decimals of both signs, with trailing zeros and with twenty integer and ten fraction digits, all
// accepted.
const std::vector<test::FacetCase> kAnyDecimal = {
    {"0", 0}, {"-12.5", 0}, {"0.000", 0}, {"98765432109876543210.0123456789", 0}};

}  // namespace

TEST(ItemPartsNew, MandatoryItemsReadUncheckedDefaults) {
  struct Made {
    int32_t id;
    std::string name;
  };
  // Each class is built by the factory from its id. It must come back as that class under its own
  // element name, accepting its own name as a substitution but not the list name.
  for (const Made& m : {Made{ClsName_CALTAXGOD, "CALTAXGOD"}, Made{ClsName_GRN, "GRN"},
                        Made{ClsName_PACGS2, "PACGS2"}, Made{ClsName_POSPAYGI400, "POSPAYGI400"},
                        Made{ClsName_PREADMREFAR2, "PREADMREFAR2"}, Made{ClsName_PRODOCDC2, "PRODOCDC2"},
                        Made{ClsName_REL800, "REL800"}, Made{ClsName_TAXADDELE100, "TAXADDELE100"},
                        Made{ClsName_WARIDGI700, "WARIDGI700"}, Made{ClsName_CONNR2, "CONNR2"}}) {
    SCOPED_TRACE(m.name);
    auto obj = std::dynamic_pointer_cast<xmlbind::ElementObject>(GetClassFactory()->CreateClass(m.id));
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(std::string(obj->Meta().className), m.name);
    EXPECT_EQ(obj->ElementName(), m.name);
    EXPECT_EQ(obj->TargetNamespace(), "");
    EXPECT_TRUE(obj->IsSuitableSubstitution(m.name));
    EXPECT_FALSE(obj->IsSuitableSubstitution(m.name + "Col"));
  }

  // A new tax line reads its mandatory members without error. It returns empty text and a decimal
  // of "0", defaults that no check has passed.
  CALTAXGOD tax;
  EXPECT_EQ(tax.TypOfTaxCTX1(), "");
  EXPECT_EQ(tax.MetOfPayCTX1(), "");
  EXPECT_EQ(tax.AmoOfTaxTCL1()->Lexical(), "0");
  // Setting that same empty text fails the length check, so the default is a value no setter would
  // accept.
  CatchError([&] { tax.TypOfTaxCTX1(""); }, errc::LengthFacet);
  EXPECT_EQ(PACGS2().KinOfPacGS23(), "");
  PREADMREFAR2 previous;
  EXPECT_EQ(previous.PreDocTypAR21(), "");
  EXPECT_EQ(previous.PreDocCatPREADMREF21(), "");
  EXPECT_EQ(PRODOCDC2().DocTypDC21(), "");
  EXPECT_EQ(PRODOCDC2().DocRefDC23(), "");
  EXPECT_EQ(REL800().RelRelCod02(), "");
  EXPECT_EQ(WARIDGI700().WarIdeWARIDEGI19(), "");
  EXPECT_EQ(CONNR2().ConNumNR21(), "");
  // The container number's empty default fails by pattern, not by length.
  CatchError([&] { CONNR2().ConNumNR21(""); }, errc::PatternMismatch);
}

TEST(ItemPartsFacets, EachEntryAcceptsAndRefusesAsItsFacetsSay) {
  // A code of 0 means the value is accepted. The other two codes are the errors that a refusing
  // case must raise.
  const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;
  using T = CALTAXGOD;
  using P = PACGS2;
  using Y = POSPAYGI400;
  using R = PREADMREFAR2;
  using D = PRODOCDC2;
  using W = WARIDGI700;
  // The cases show which check refuses empty text. Entries of fixed size, such as TypOfTaxCTX1 and
  // the eight-digit dates, fail it by length. Ranged entries built with UpTo, the counts and
  // PreDocIteAR1005 fail it by pattern. The count entries also keep leading zeros such as "007"
  // and refuse signs and points.
  const std::vector<test::FieldCases> fields = {
      {"CALTAXGOD.TypOfTaxCTX1", test::TextField<T>("A00", &T::TypOfTaxCTX1, &T::TypOfTaxCTX1),
       {{"B 0", ok}, {"A0", length}, {"A000", length}, {"", length}, {"A\n0", pattern}}},
      {"CALTAXGOD.RatOfTaxCTX1", test::TextField<T>("24", &T::RatOfTaxCTX1, &T::RatOfTaxCTX1), UpTo(15)},
      {"CALTAXGOD.MetOfPayCTX1", test::TextField<T>("A", &T::MetOfPayCTX1, &T::MetOfPayCTX1),
       {{"e", ok}, {"1", pattern}, {"AB", length}, {"", length}}},
      {"CALTAXGOD.CalTypTAXCALGI", test::TextField<T>("Ad valorem", &T::CalTypTAXCALGI, &T::CalTypTAXCALGI),
       UpTo(70)},
      {"CALTAXGOD.SusDueDatTAXCALGI", test::TextField<T>("20240630", &T::SusDueDatTAXCALGI, &T::SusDueDatTAXCALGI),
       kEightDigits},
      {"GRN.GrnNum1010", test::TextField<GRN>("24GR1", &GRN::GrnNum1010, &GRN::GrnNum1010), UpTo(24)},
      {"PACGS2.MarNumOfPacGS21", test::TextField<P>("MARKS", &P::MarNumOfPacGS21, &P::MarNumOfPacGS21), UpTo(42)},
      {"PACGS2.MarNumOfPacGS21LNG", test::TextField<P>("en", &P::MarNumOfPacGS21LNG, &P::MarNumOfPacGS21LNG),
       kLanguage},
      {"PACGS2.KinOfPacGS23", test::TextField<P>("PK", &P::KinOfPacGS23, &P::KinOfPacGS23), UpTo(3)},
      // Counts of packages and pieces are digits held as text.
      {"PACGS2.NumOfPacGS24", test::TextField<P>("10", &P::NumOfPacGS24, &P::NumOfPacGS24),
       {{"007", ok}, {"99999", ok}, {"100000", length}, {"", pattern}, {"1.5", pattern}, {"-1", pattern}}},
      {"PACGS2.NumOfPieGS25", test::TextField<P>("120", &P::NumOfPieGS25, &P::NumOfPieGS25),
       {{"0", ok}, {"99999", ok}, {"100000", length}, {" 12", pattern}}},
      {"POSPAYGI400.PosEndDatPOSPAYGI401",
       test::TextField<Y>("20240731", &Y::PosEndDatPOSPAYGI401, &Y::PosEndDatPOSPAYGI401), kEightDigits},
      {"POSPAYGI400.PosEndFlaPOSPAYGI402",
       test::TextField<Y>("1", &Y::PosEndFlaPOSPAYGI402, &Y::PosEndFlaPOSPAYGI402),
       {{"x", ok}, {" ", ok}, {"10", length}, {"", length}, {"\n", pattern}}},
      // The payment code is entry 3 although its name ends in 404.
      {"POSPAYGI400.PosPayCodPOSPAYGI404",
       test::TextField<Y>("A1", &Y::PosPayCodPOSPAYGI404, &Y::PosPayCodPOSPAYGI404), UpTo(3)},
      {"POSPAYGI400.PosSusDatPOSPAYGI405",
       test::TextField<Y>("20240801", &Y::PosSusDatPOSPAYGI405, &Y::PosSusDatPOSPAYGI405), kEightDigits},
      {"PREADMREFAR2.PreDocTypAR21", test::TextField<R>("N337", &R::PreDocTypAR21, &R::PreDocTypAR21), UpTo(6)},
      {"PREADMREFAR2.PreDocRefAR26", test::TextField<R>("PREV-1", &R::PreDocRefAR26, &R::PreDocRefAR26), UpTo(35)},
      {"PREADMREFAR2.PreDocRefLNG", test::TextField<R>("en", &R::PreDocRefLNG, &R::PreDocRefLNG), kLanguage},
      {"PREADMREFAR2.PreDocCatPREADMREF21",
       test::TextField<R>("Z", &R::PreDocCatPREADMREF21, &R::PreDocCatPREADMREF21),
       {{"x", ok}, {"1", pattern}, {"XY", length}, {"", length}}},
      {"PREADMREFAR2.PreDocMrnAR1004", test::TextField<R>("24GR1", &R::PreDocMrnAR1004, &R::PreDocMrnAR1004),
       UpTo(18)},
      {"PREADMREFAR2.PreDocIteAR1005", test::TextField<R>("1", &R::PreDocIteAR1005, &R::PreDocIteAR1005),
       {{"99999", ok}, {"100000", length}, {"a", pattern}, {"", pattern}}},
      {"PREADMREFAR2.PreDocSupAR1007", test::TextField<R>("12001", &R::PreDocSupAR1007, &R::PreDocSupAR1007),
       {{Repeat("9", 11), ok}, {Repeat("9", 12), length}, {"1 2", pattern}, {"", pattern}}},
      {"PREADMREFAR2.PreDocSumDecPacAR1035",
       test::TextField<R>("SD-1", &R::PreDocSumDecPacAR1035, &R::PreDocSumDecPacAR1035), UpTo(10)},
      {"PREADMREFAR2.PreDocBilOfLadTyp10",
       test::TextField<R>("BL", &R::PreDocBilOfLadTyp10, &R::PreDocBilOfLadTyp10), UpTo(2)},
      {"PREADMREFAR2.PreDocBilOfLadNum11",
       test::TextField<R>("MSCU1", &R::PreDocBilOfLadNum11, &R::PreDocBilOfLadNum11), UpTo(70)},
      {"PRODOCDC2.DocTypDC21", test::TextField<D>("N935", &D::DocTypDC21, &D::DocTypDC21), UpTo(4)},
      {"PRODOCDC2.DocRefDC23", test::TextField<D>("INV-1", &D::DocRefDC23, &D::DocRefDC23), UpTo(35)},
      {"PRODOCDC2.DocRefDCLNG", test::TextField<D>("en", &D::DocRefDCLNG, &D::DocRefDCLNG), kLanguage},
      {"PRODOCDC2.DocInfDC1008", test::TextField<D>("Invoice", &D::DocInfDC1008, &D::DocInfDC1008), UpTo(35)},
      {"PRODOCDC2.DocInfDC1008LNG", test::TextField<D>("en", &D::DocInfDC1008LNG, &D::DocInfDC1008LNG), kLanguage},
      {"REL800.RelRelCod02", test::TextField<REL800>("C07", &REL800::RelRelCod02, &REL800::RelRelCod02), UpTo(3)},
      {"TAXADDELE100.SupUniCodTAXADDELE101",
       test::TextField<TAXADDELE100>("NAR", &TAXADDELE100::SupUniCodTAXADDELE101,
                                     &TAXADDELE100::SupUniCodTAXADDELE101),
       UpTo(5)},
      {"WARIDGI700.WartypWARIDGI10", test::TextField<W>("R", &W::WartypWARIDGI10, &W::WartypWARIDGI10),
       {{"b", ok}, {"1", pattern}, {"RB", length}, {"", length}}},
      {"WARIDGI700.AutCouWARIDGI20", test::TextField<W>("GR", &W::AutCouWARIDGI20, &W::AutCouWARIDGI20),
       {{"CY", ok}, {"gr", pattern}, {"G", length}, {"GRC", length}}},
      {"WARIDGI700.WarIdeWARIDEGI19", test::TextField<W>("GRW1", &W::WarIdeWARIDEGI19, &W::WarIdeWARIDEGI19),
       UpTo(19)},
      {"CONNR2.ConNumNR21", test::TextField<CONNR2>("MSCU1", &CONNR2::ConNumNR21, &CONNR2::ConNumNR21), UpTo(17)},

      // No decimal of these classes carries a facet.
      {"CALTAXGOD.TaxBasCTX1", test::DecimalField<T>("1", &T::TaxBasCTX1, &T::TaxBasCTX1), kAnyDecimal},
      {"CALTAXGOD.AmoOfTaxTCL1", test::DecimalField<T>("1", &T::AmoOfTaxTCL1, &T::AmoOfTaxTCL1), kAnyDecimal},
      {"GRN.GRNAmouGRN2", test::DecimalField<GRN>("1", &GRN::GRNAmouGRN2, &GRN::GRNAmouGRN2), kAnyDecimal},
      {"PREADMREFAR2.PreDocQuaAR1006", test::DecimalField<R>("1", &R::PreDocQuaAR1006, &R::PreDocQuaAR1006),
       kAnyDecimal},
      {"TAXADDELE100.AmoOfSupUniTAXADDELE100",
       test::DecimalField<TAXADDELE100>("1", &TAXADDELE100::AmoOfSupUniTAXADDELE100,
                                        &TAXADDELE100::AmoOfSupUniTAXADDELE100),
       kAnyDecimal},
  };
  // Every field is tried against each of its cases in turn, with the expected code checked each
  // time.
  test::RunFieldCases(fields);
}

TEST(ItemPartsMembers, ValidityFlagsResetAndRefusalsKeepValueAndFlag) {
  PACGS2 package;
  // Each optional item stands alone.
  package.MarNumOfPacGS21LNG("en");
  // Setting only the language leaves the marks themselves not valid. Reading them throws error 7,
  // with the class and member as source and a message naming the flag to set.
  EXPECT_FALSE(package.IsValidMarNumOfPacGS21());
  ExpectError([&] { package.MarNumOfPacGS21(); }, 7, "PACGS2.MarNumOfPacGS21",
              "The Property MarNumOfPacGS21 is not valid. Set MarNumOfPacGS21Valid = true");
  package.NumOfPieGS25("12");
  EXPECT_FALSE(package.IsValidNumOfPacGS24());
  // A refused value sets no flag: NumOfPacGS24 stays not valid after the pattern error.
  CatchError([&] { package.NumOfPacGS24("12a"); }, errc::PatternMismatch);
  EXPECT_FALSE(package.IsValidNumOfPacGS24());
  package.IsValidNumOfPieGS25(true);
  // Turning the flag on for a member that is already set keeps its value.
  EXPECT_EQ(package.NumOfPieGS25(), "12");
  package.IsValidNumOfPieGS25(false);
  package.IsValidNumOfPieGS25(true);
  // Turning the flag off and then on drops "12" and leaves the empty default.
  EXPECT_EQ(package.NumOfPieGS25(), "");

  POSPAYGI400 payment;
  payment.IsValidPosEndFlaPOSPAYGI402(true);  // present with a default no check ever saw
  EXPECT_EQ(payment.PosEndFlaPOSPAYGI402(), "");
  payment.PosSusDatPOSPAYGI405("20240801");
  // A refused value keeps both the value held before, "20240801", and its flag.
  CatchError([&] { payment.PosSusDatPOSPAYGI405("2024081"); }, errc::LengthFacet);
  EXPECT_EQ(payment.PosSusDatPOSPAYGI405(), "20240801");
  payment.IsValidPosSusDatPOSPAYGI405(false);
  // Turning the flag off makes the getter throw even though a value was set.
  ExpectError([&] { payment.PosSusDatPOSPAYGI405(); }, 7, "POSPAYGI400.PosSusDatPOSPAYGI405",
              "The Property PosSusDatPOSPAYGI405 is not valid. Set PosSusDatPOSPAYGI405Valid = true");

  // A decimal's flag drops the object set and holds a new "0"; the object
  // given is held, not copied.
  GRN guarantee;
  auto amount = Dec("5000");
  guarantee.GRNAmouGRN2(amount);
  EXPECT_TRUE(guarantee.IsValidGRNAmouGRN2());
  // The guarantee holds the amount object itself, so changing that object changes what the getter
  // returns.
  amount->Assign("7500.25");
  EXPECT_EQ(guarantee.GRNAmouGRN2()->Lexical(), "7500.25");
  guarantee.IsValidGRNAmouGRN2(true);
  // Turning on a flag that is already on keeps the same object.
  EXPECT_EQ(guarantee.GRNAmouGRN2(), amount);
  guarantee.IsValidGRNAmouGRN2(false);
  ExpectError([&] { guarantee.GRNAmouGRN2(); }, 7, "GRN.GRNAmouGRN2",
              "The Property GRNAmouGRN2 is not valid. Set GRNAmouGRN2Valid = true");
  guarantee.IsValidGRNAmouGRN2(true);
  // After the flag goes off and on, a new object reading "0" replaces the one given.
  EXPECT_NE(guarantee.GRNAmouGRN2(), amount);
  EXPECT_EQ(guarantee.GRNAmouGRN2()->Lexical(), "0");

  PREADMREFAR2 previous;
  previous.IsValidPreDocQuaAR1006(true);
  // Turning the flag on with no value ever set gives the "0" default.
  EXPECT_EQ(previous.PreDocQuaAR1006()->Lexical(), "0");
  previous.PreDocRefAR26("PREV-1");
  previous.IsValidPreDocRefAR26(true);
  EXPECT_EQ(previous.PreDocRefAR26(), "PREV-1");
  previous.IsValidPreDocRefAR26(false);
  ExpectError([&] { previous.PreDocRefAR26(); }, 7, "PREADMREFAR2.PreDocRefAR26");
  CatchError([&] { previous.PreDocBilOfLadTyp10("BLX"); }, errc::LengthFacet);
  // A refused value on a member never set leaves it not valid.
  EXPECT_FALSE(previous.IsValidPreDocBilOfLadTyp10());

  TAXADDELE100 extra;
  extra.IsValidAmoOfSupUniTAXADDELE100(true);
  EXPECT_EQ(extra.AmoOfSupUniTAXADDELE100()->Lexical(), "0");
  // A member never set reads with error 7.
  ExpectError([&] { extra.SupUniCodTAXADDELE101(); }, 7, "TAXADDELE100.SupUniCodTAXADDELE101",
              "The Property SupUniCodTAXADDELE101 is not valid. Set SupUniCodTAXADDELE101Valid = true");

  WARIDGI700 warehouse;
  warehouse.AutCouWARIDGI20("GR");
  CatchError([&] { warehouse.AutCouWARIDGI20("G"); }, errc::LengthFacet);
  // The refused "G" leaves "GR" in place.
  EXPECT_EQ(warehouse.AutCouWARIDGI20(), "GR");
  warehouse.IsValidAutCouWARIDGI20(false);
  warehouse.IsValidAutCouWARIDGI20(true);
  // Turning the flag off and then on drops "GR" and leaves the empty default.
  EXPECT_EQ(warehouse.AutCouWARIDGI20(), "");
  warehouse.WarIdeWARIDEGI19("GRW1");
  // Twenty characters, one more than the maximum of 19, are refused and "GRW1" stays.
  CatchError([&] { warehouse.WarIdeWARIDEGI19(Repeat("W", 20)); }, errc::LengthFacet);
  EXPECT_EQ(warehouse.WarIdeWARIDEGI19(), "GRW1");
}

TEST(ItemPartsDocument, ReadingChecksEachValueAndKeepsTheItemsReadBefore) {
  // The second package breaks its kind's maximum: reading stops there with
  // the check's error, after one package taken.
  const std::string xml =
      "<GOOITEGDS><IteNumGDS7>1</IteNumGDS7><NetMasGDS48>1180.25</NetMasGDS48><ProReqGDI1>40</ProReqGDI1>"
      "<PACGS2><KinOfPacGS23>PK</KinOfPacGS23><NumOfPacGS24>10</NumOfPacGS24></PACGS2>"
      "<PACGS2><MarNumOfPacGS21LNG>en</MarNumOfPacGS21LNG><KinOfPacGS23>PKGS</KinOfPacGS23></PACGS2>"
      "</GOOITEGDS>";
  GOOITEGDS g;
  int events = 0;
  g.PACGS2()->OnCollectionChange([&] { ++events; });
  // Reading stops at the second package, whose four-letter kind is one over the maximum of 3 shown
  // in the facet cases. The error's source names the class and member.
  xmlbind::Error e = CatchError([&] { g.FromXml(xml); }, errc::LengthFacet);
  EXPECT_EQ(e.Source(), "PACGS2.KinOfPacGS23");
  // The first package was added before the fault and stays. The faulty one is not added, which is
  // why only one event was raised.
  ASSERT_EQ(g.PACGS2()->Count(), 1);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(g.PACGS2()->Item(1)->NumOfPacGS24(), "10");
  EXPECT_EQ(g.PACGS2()->Item(1)->ElementName(), "PACGS2");

  // Items absent from the document stay absent; a tax line's values read
  // back as written.
  GOOITEGDS read;
  read.FromXml(
      "<GOOITEGDS><IteNumGDS7>2</IteNumGDS7><NetMasGDS48>5</NetMasGDS48><ProReqGDI1>40</ProReqGDI1>"
      "<CALTAXGOD><TypOfTaxCTX1>B00</TypOfTaxCTX1><RatOfTaxCTX1>24</RatOfTaxCTX1>"
      "<AmoOfTaxTCL1>4515.48</AmoOfTaxTCL1><MetOfPayCTX1>A</MetOfPayCTX1></CALTAXGOD>"
      "<CONNR2><ConNumNR21> MSCU 1 </ConNumNR21></CONNR2>"
      "<POSPAYGI400><PosPayCodPOSPAYGI404>A1</PosPayCodPOSPAYGI404></POSPAYGI400>"
      "</GOOITEGDS>");
  auto tax = read.CALTAXGOD()->Item(1);
  EXPECT_EQ(tax->RatOfTaxCTX1(), "24");
  EXPECT_EQ(tax->AmoOfTaxTCL1()->Lexical(), "4515.48");
  // Members absent from the tax line stay not valid after reading.
  EXPECT_FALSE(tax->IsValidTaxBasCTX1());
  EXPECT_FALSE(tax->IsValidInRelTAXCALGI());
  EXPECT_FALSE(tax->IsValidSusDueDatTAXCALGI());
  EXPECT_EQ(read.CONNR2()->Item(1)->ConNumNR21(), " MSCU 1 ");  // rule 1: kept as it stands
  ASSERT_NE(read.POSPAYGI400(), nullptr);
  EXPECT_EQ(read.POSPAYGI400()->PosPayCodPOSPAYGI404(), "A1");
  EXPECT_FALSE(read.POSPAYGI400()->IsValidPosEndDatPOSPAYGI401());
  // Blocks absent from the document stay null.
  EXPECT_EQ(read.REL800(), nullptr);
  EXPECT_EQ(read.WARIDGI700(), nullptr);

  // A lowercase country code fails the pattern when read, just as it does when set.
  xmlbind::Error bad = CatchError(
      [&] {
        GOOITEGDS().FromXml(
            "<GOOITEGDS><IteNumGDS7>1</IteNumGDS7><NetMasGDS48>1</NetMasGDS48><ProReqGDI1>40</ProReqGDI1>"
            "<WARIDGI700><AutCouWARIDGI20>gr</AutCouWARIDGI20><WarIdeWARIDEGI19>W1</WarIdeWARIDEGI19></WARIDGI700>"
            "</GOOITEGDS>");
      },
      errc::PatternMismatch);
  // The source names the member that refused the value, not the goods item being read.
  EXPECT_EQ(bad.Source(), "WARIDGI700.AutCouWARIDGI20");
}
