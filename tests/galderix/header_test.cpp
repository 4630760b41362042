// The declaration header HEAHEA and the two traders TRACONCE1 and TRACONCO1:
// defaults, absent optional items with their errors, the facets of every
// entry, validity flags, the decimal held by reference, and each class
// written and read back on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FacetTable.hpp"
#include "Galderix/Galderix.hpp"
#include "GalderixChecks.hpp"
#include "TestSupport.hpp"

using namespace Galderix;
using galderix_test::ExpectAbsentItems;
using galderix_test::ExpectFlagsMakeEmptyTextsPresent;
using test::CatchError;
using test::ExpectError;
using test::Field;
using xmlbind::DecimalValue;
namespace errc = xmlbind::errc;

namespace {

// Expected outcome codes for the facet cases: 0 means the value is accepted. The other two are the
// xmlbind error numbers that a refused Let raises for a pattern or a length failure.
const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;

// Dates of eight digits: any year from 1000, any month, the days of the month
// as if February always had 29. The pattern lists its months as "[0][1|3|5|7|8]"
// and the like, so a "|" in the month's second place is taken as well.
std::vector<test::FacetCase> DateCases() {
  // The expected codes show that a text of the wrong length is reported as a length failure before
  // any pattern check. "2026013" (seven characters) and "" both give length, while "2026-1-1" has
  // eight characters and so fails the pattern. "20230229" is accepted although 2023 has no leap
  // day.
  return {{"20261130", ok},      {"20261231", ok},      {"20230229", ok},      {"10000101", ok},
          {"20260|15", ok},      {"20261|31", ok},
          {"99990731", ok},      {"20260230", pattern}, {"20260431", pattern}, {"20261131", pattern},
          {"20260631", pattern}, {"20260931", pattern}, {"20260015", pattern}, {"20261301", pattern},
          {"20260100", pattern}, {"01260101", pattern}, {"2026-1-1", pattern}, {"2026013", length},
          {"202601311", length}, {"", length}};
}

// These are the header's optional items that hold text. TotGroMasHEA307 is left out because it is
// a decimal held by reference, so the tests add it or test it on its own.
const std::vector<std::string> kHeaderOptionalTexts = {
    "CouOfDesCodHEA30",      "AgrLocOfGooCodHEA38", "AgrLocOfGooHEA39", "AgrLocOfGooHEA39LNG", "CouOfDisCodHEA55",
    "TraModAtBorHEA76",      "IdeOfMeaOfTraCroHEA85", "NatOfMeaOfTraCroHEA87", "AccDatHEA158", "TotNumOfPacHEA306",
    "DecPlaHEA394",          "DecPlaHEA394LNG",     "ManEntNumHEA1028", "ManEntYeaHEA1029",    "MetOfPayHEA590"};

// Builds a header with a valid value in every entry. The values include "&" and "<>" in
// AgrLocOfGooHEA39 to test escaping, a leap day in AccDatHEA158, and leading zeros in
// TotNumOfIteHEA305, so the written text shows that these survive unchanged.
std::shared_ptr<HEAHEA> FilledHeader() {
  auto h = std::make_shared<HEAHEA>();
  h->RefNumHEA4("26GRIM002100000417");
  h->TypOfDecHEA24("IM");
  h->CouOfDesCodHEA30("GR");
  h->AgrLocOfGooCodHEA38("GRPIR-PCT-PIER2");
  h->AgrLocOfGooHEA39("Piraeus & <Pier 2>");
  h->AgrLocOfGooHEA39LNG("en");
  h->CouOfDisCodHEA55("CN");
  h->TraModAtBorHEA76("10");
  h->IdeOfMeaOfTraCroHEA85("COSCO SHIPPING ARIES");
  h->NatOfMeaOfTraCroHEA87("HK");
  h->AccDatHEA158("20240229");
  h->TotNumOfIteHEA305("00012");
  h->TotNumOfPacHEA306("1234567");
  // The gross mass is given as a parsed decimal object rather than as text; the header keeps that
  // object, as the ValidityFlags test shows.
  h->TotGroMasHEA307(DecimalValue::Parse("18250.125"));
  h->DecDatHEA383("20260314");
  h->DecPlaHEA394("Piraeus");
  h->DecPlaHEA394LNG("EL");
  h->TypOfDecBx12HEA651("a");
  h->ManEntNumHEA1028("004712");
  h->ManEntYeaHEA1029("2026");
  h->MetOfPayHEA590("H");
  return h;
}

}  // namespace

// ---------------------------------------------------------------- header

TEST(Header, NewHeaderHoldsUncheckedEmptyTextsAndNoOptionalItem) {
  HEAHEA h;
  EXPECT_EQ(h.ElementName(), "HEAHEA");
  EXPECT_EQ(h.TargetNamespace(), "");
  // The substitution check compares names with case: "heahea" is refused.
  EXPECT_TRUE(h.IsSuitableSubstitution("HEAHEA"));
  EXPECT_FALSE(h.IsSuitableSubstitution("heahea"));
  // The five mandatory texts read back as "" without error even though their own facets refuse "",
  // for example RefNumHEA4 fails the pattern on "". A new header is therefore not checked until a
  // value is set.
  for (const std::string& text :
       {h.RefNumHEA4(), h.TypOfDecHEA24(), h.TotNumOfIteHEA305(), h.DecDatHEA383(), h.TypOfDecBx12HEA651()})
    EXPECT_EQ(text, "");
  // Copies the shared list so that the gross mass can be added for this check only.
  std::vector<std::string> optional = kHeaderOptionalTexts;
  optional.push_back("TotGroMasHEA307");
  ExpectAbsentItems(h, optional);
  // Compact output writes each mandatory text as an empty element, in entry order, and leaves out
  // every absent optional item.
  EXPECT_EQ(h.ToXml(false, xmlbind::OutputFormatting_Compact),
            "<HEAHEA><RefNumHEA4/><TypOfDecHEA24/><TotNumOfIteHEA305/><DecDatHEA383/><TypOfDecBx12HEA651/></HEAHEA>");
}

TEST(Header, EveryEntryChecksItsFacets) {
  using H = HEAHEA;
  // Each Field gives the entry's name, a valid starting text, its getter and setter, and a list of
  // texts with the code expected when each is set. Comparing the rows shows the limits: RefNumHEA4
  // accepts 22 characters, gives length on 23 and gives pattern on "". TypOfDecBx12HEA651, whose
  // only accepted length here is 1, gives length on "" instead.
  const std::vector<test::FieldCases> fields = {
      Field<H>("RefNumHEA4", "R", &H::RefNumHEA4, &H::RefNumHEA4,
               {{std::string(22, 'r'), ok}, {"a b", ok}, {std::string(23, 'r'), length}, {"", pattern}}),
      Field<H>("TypOfDecHEA24", "IM", &H::TypOfDecHEA24, &H::TypOfDecHEA24,
               {{"IMA", ok}, {std::string(9, 't'), ok}, {std::string(10, 't'), length}, {"", pattern}}),
      Field<H>("CouOfDesCodHEA30", "GR", &H::CouOfDesCodHEA30, &H::CouOfDesCodHEA30,
               {{"DE", ok}, {"gr", pattern}, {"G1", pattern}, {"GRC", length}, {"G", length}}),
      Field<H>("AgrLocOfGooCodHEA38", "L", &H::AgrLocOfGooCodHEA38, &H::AgrLocOfGooCodHEA38,
               {{std::string(17, 'l'), ok}, {std::string(18, 'l'), length}, {"", pattern}}),
      Field<H>("AgrLocOfGooHEA39", "L", &H::AgrLocOfGooHEA39, &H::AgrLocOfGooHEA39,
               {{std::string(35, 'l'), ok}, {std::string(36, 'l'), length}, {"", pattern}}),
      Field<H>("AgrLocOfGooHEA39LNG", "EN", &H::AgrLocOfGooHEA39LNG, &H::AgrLocOfGooHEA39LNG,
               {{"el", ok}, {"De", ok}, {"e1", pattern}, {"e", length}, {"ell", length}}),
      Field<H>("CouOfDisCodHEA55", "CN", &H::CouOfDisCodHEA55, &H::CouOfDisCodHEA55,
               {{"TR", ok}, {"cn", pattern}, {"C", length}}),
      Field<H>("TraModAtBorHEA76", "1", &H::TraModAtBorHEA76, &H::TraModAtBorHEA76,
               {{"0", ok}, {"99", ok}, {"100", length}, {"a", pattern}, {"", pattern}}),
      Field<H>("IdeOfMeaOfTraCroHEA85", "I", &H::IdeOfMeaOfTraCroHEA85, &H::IdeOfMeaOfTraCroHEA85,
               {{std::string(27, 'i'), ok}, {std::string(28, 'i'), length}, {"", pattern}}),
      Field<H>("NatOfMeaOfTraCroHEA87", "HK", &H::NatOfMeaOfTraCroHEA87, &H::NatOfMeaOfTraCroHEA87,
               {{"GR", ok}, {"hk", pattern}, {"HKG", length}}),
      Field<H>("AccDatHEA158", "20260312", &H::AccDatHEA158, &H::AccDatHEA158, DateCases()),
      // Texts of digits: no sign, no point.
      Field<H>("TotNumOfIteHEA305", "1", &H::TotNumOfIteHEA305, &H::TotNumOfIteHEA305,
               {{"00012", ok}, {"99999", ok}, {"123456", length}, {"+1", pattern}, {"1.5", pattern}, {"", pattern}}),
      Field<H>("TotNumOfPacHEA306", "1", &H::TotNumOfPacHEA306, &H::TotNumOfPacHEA306,
               {{"123456", ok}, {"0000000", ok}, {"12345678", length}, {"-1", pattern}, {"1.0", pattern}}),
      Field<H>("DecDatHEA383", "20260314", &H::DecDatHEA383, &H::DecDatHEA383, DateCases()),
      Field<H>("DecPlaHEA394", "P", &H::DecPlaHEA394, &H::DecPlaHEA394,
               {{std::string(35, 'p'), ok}, {std::string(36, 'p'), length}, {"", pattern}}),
      Field<H>("DecPlaHEA394LNG", "EL", &H::DecPlaHEA394LNG, &H::DecPlaHEA394LNG,
               {{"gr", ok}, {"g", length}, {"g7", pattern}}),
      Field<H>("TypOfDecBx12HEA651", "A", &H::TypOfDecBx12HEA651, &H::TypOfDecBx12HEA651,
               {{"z", ok}, {"AB", length}, {"1", pattern}, {"", length}}),
      Field<H>("ManEntNumHEA1028", "1", &H::ManEntNumHEA1028, &H::ManEntNumHEA1028,
               {{"A-12/3", ok}, {"1234567", length}, {"", pattern}}),
      Field<H>("ManEntYeaHEA1029", "2026", &H::ManEntYeaHEA1029, &H::ManEntYeaHEA1029,
               {{"2021", ok}, {"20a1", ok}, {"202", length}, {"20211", length}}),
      Field<H>("MetOfPayHEA590", "A", &H::MetOfPayHEA590, &H::MetOfPayHEA590,
               {{"h", ok}, {"AB", length}, {"1", pattern}}),
  };
  test::RunFieldCases(fields);

  // A refused text leaves an absent item absent.
  HEAHEA h;
  // CouOfDesCodHEA30 starts absent, and the refused "gr" does not make it present.
  CatchError([&] { h.CouOfDesCodHEA30("gr"); }, pattern);
  EXPECT_FALSE(h.IsValidCouOfDesCodHEA30());
  // A refused Let on a mandatory entry leaves its earlier text, here still "", because the date of
  // 30 February fails the pattern.
  CatchError([&] { h.DecDatHEA383("20260230"); }, pattern);
  EXPECT_EQ(h.DecDatHEA383(), "");
}

TEST(Header, ValidityFlags) {
  HEAHEA h;
  // Covers the optional text items by name; the gross mass follows separately because it is an
  // object and not a text.
  ExpectFlagsMakeEmptyTextsPresent(h, kHeaderOptionalTexts);

  // The gross mass takes the caller's object itself; its flag makes a fresh "0".
  h.IsValidTotGroMasHEA307(true);
  // Setting the flag on an absent decimal makes a new value whose lexical form is "0".
  auto fresh = h.TotGroMasHEA307();
  EXPECT_EQ(fresh->Lexical(), "0");
  auto mass = DecimalValue::Parse("1250.500");
  // The setter keeps the caller's object itself: the getter returns the same pointer, and a later
  // Assign on mass shows through the header.
  h.TotGroMasHEA307(mass);
  EXPECT_EQ(h.TotGroMasHEA307(), mass);
  mass->Assign("1300.000");  // seen through the header
  EXPECT_EQ(h.TotGroMasHEA307()->Lexical(), "1300.000");
  // Setting the flag to true while the item is already present keeps the held object instead of
  // replacing it with "0".
  h.IsValidTotGroMasHEA307(true);
  EXPECT_EQ(h.TotGroMasHEA307(), mass);
  h.IsValidTotGroMasHEA307(false);
  // Once the flag is cleared, reading the item raises error 7. Its source names the class and the
  // item.
  ExpectError([&] { h.TotGroMasHEA307(); }, 7, "HEAHEA.TotGroMasHEA307",
              "The Property TotGroMasHEA307 is not valid. Set TotGroMasHEA307Valid = true");
  // After a clear, setting the flag again makes a new "0" object; the earlier object is not
  // restored.
  h.IsValidTotGroMasHEA307(true);
  EXPECT_NE(h.TotGroMasHEA307(), mass);
  EXPECT_EQ(h.TotGroMasHEA307()->Lexical(), "0");
  EXPECT_EQ(mass->Lexical(), "1300.000");  // the caller's object is no longer held, and unchanged

  // A later Let sets the flag again and keeps the text.
  h.DecPlaHEA394("Piraeus");
  EXPECT_TRUE(h.IsValidDecPlaHEA394());
  // Setting the flag on a present text keeps "Piraeus" rather than emptying it.
  h.IsValidDecPlaHEA394(true);
  EXPECT_EQ(h.DecPlaHEA394(), "Piraeus");
}

TEST(Header, WrittenInEntryOrderAndReadBackOnItsOwn) {
  auto h = FilledHeader();
  // ToXml(false) with the default formatting puts one entry per line with a two-space indent. The
  // "&", "<" and ">" in AgrLocOfGooHEA39 are written as entities.
  EXPECT_EQ(h->ToXml(false),
            "<HEAHEA>\n"
            "  <RefNumHEA4>26GRIM002100000417</RefNumHEA4>\n"
            "  <TypOfDecHEA24>IM</TypOfDecHEA24>\n"
            "  <CouOfDesCodHEA30>GR</CouOfDesCodHEA30>\n"
            "  <AgrLocOfGooCodHEA38>GRPIR-PCT-PIER2</AgrLocOfGooCodHEA38>\n"
            "  <AgrLocOfGooHEA39>Piraeus &amp; &lt;Pier 2&gt;</AgrLocOfGooHEA39>\n"
            "  <AgrLocOfGooHEA39LNG>en</AgrLocOfGooHEA39LNG>\n"
            "  <CouOfDisCodHEA55>CN</CouOfDisCodHEA55>\n"
            "  <TraModAtBorHEA76>10</TraModAtBorHEA76>\n"
            "  <IdeOfMeaOfTraCroHEA85>COSCO SHIPPING ARIES</IdeOfMeaOfTraCroHEA85>\n"
            "  <NatOfMeaOfTraCroHEA87>HK</NatOfMeaOfTraCroHEA87>\n"
            "  <AccDatHEA158>20240229</AccDatHEA158>\n"
            "  <TotNumOfIteHEA305>00012</TotNumOfIteHEA305>\n"
            "  <TotNumOfPacHEA306>1234567</TotNumOfPacHEA306>\n"
            "  <TotGroMasHEA307>18250.125</TotGroMasHEA307>\n"
            "  <DecDatHEA383>20260314</DecDatHEA383>\n"
            "  <DecPlaHEA394>Piraeus</DecPlaHEA394>\n"
            "  <DecPlaHEA394LNG>EL</DecPlaHEA394LNG>\n"
            "  <TypOfDecBx12HEA651>a</TypOfDecBx12HEA651>\n"
            "  <ManEntNumHEA1028>004712</ManEntNumHEA1028>\n"
            "  <ManEntYeaHEA1029>2026</ManEntYeaHEA1029>\n"
            "  <MetOfPayHEA590>H</MetOfPayHEA590>\n"
            "</HEAHEA>");
  // The class factory chooses the class from the document; the cast gives null if it builds
  // anything other than HEAHEA.
  auto loaded = std::dynamic_pointer_cast<HEAHEA>(GetClassFactory()->FromXml(h->ToXml()));
  ASSERT_NE(loaded, nullptr);
  // Reading turns the entities back into the original characters.
  EXPECT_EQ(loaded->AgrLocOfGooHEA39(), "Piraeus & <Pier 2>");
  EXPECT_EQ(loaded->TotGroMasHEA307()->Lexical(), "18250.125");
  // A header read back writes the same text as the header it was written from.
  EXPECT_EQ(loaded->ToXml(), h->ToXml());

  // The declaration place is optional here: without it the date is still written.
  h->IsValidDecPlaHEA394(false);
  // The same header is written again with its declaration place now absent.
  const std::string text = h->ToXml(false, xmlbind::OutputFormatting_Compact);
  EXPECT_EQ(text.find("<DecPlaHEA394>"), std::string::npos);
  // DecPlaHEA394LNG still follows DecDatHEA383 directly, so the language item is written even when
  // the place it goes with is absent.
  EXPECT_NE(text.find("<DecDatHEA383>20260314</DecDatHEA383><DecPlaHEA394LNG>"), std::string::npos);
  // A document without the declaration place is still read without error.
  EXPECT_EQ(GetClassFactory()->FromXml(text) == nullptr, false);

  // Values read from a document are checked as a Let checks them.
  std::string bad = text;
  // The eight-digit declaration date is replaced with 31 February, which has the right length but
  // fails the date pattern.
  bad.replace(bad.find("20260314"), 8, "20260231");
  CatchError([&] { GetClassFactory()->FromXml(bad); }, pattern);
}

// ---------------------------------------------------------------- traders

TEST(Traders, NewConsigneeAndConsignor) {
  TRACONCE1 consignee;
  EXPECT_EQ(consignee.ElementName(), "TRACONCE1");
  // Like the header's mandatory texts, the two identification items read "" before any value is
  // set.
  EXPECT_EQ(consignee.IDTypNEETRA1(), "");  // mandatory, unchecked until set
  EXPECT_EQ(consignee.IDNumNEETRA2(), "");
  ExpectAbsentItems(consignee, {"NamCE17", "StrAndNumCE122", "PosCodCE123", "CitCE124", "CouCE125", "NADLNGCE"});
  // Only the two mandatory items are written, as empty elements.
  EXPECT_EQ(consignee.ToXml(false, xmlbind::OutputFormatting_Compact),
            "<TRACONCE1><IDTypNEETRA1/><IDNumNEETRA2/></TRACONCE1>");

  TRACONCO1 consignor;
  EXPECT_EQ(consignor.ElementName(), "TRACONCO1");
  ExpectAbsentItems(consignor, {"NamCO17", "StrAndNumCO122", "PosCodCO123", "CitCO124", "CouCO125", "NADLNGCO",
                                "IdTypNORTRA1", "IDNumNORTRA2"});
  // Every item of the consignor is optional, so a new consignor writes as one self-closing
  // element.
  EXPECT_EQ(consignor.ToXml(false, xmlbind::OutputFormatting_Compact), "<TRACONCO1/>");
  // The consignor's identification type has a small "d" everywhere.
  EXPECT_EQ(consignor.GetIDOfName("IsValidIdTypNORTRA1"), consignor.GetIDOfName("ISVALIDIDTYPNORTRA1"));
  // The seventh entry of each class holds the identification type. Its name is spelled "IdTyp" in
  // the consignor and "IDTyp" in the consignee, and each spelling is checked exactly.
  EXPECT_STREQ(TRACONCO1::kMeta.entries[6].xmlName, "IdTypNORTRA1");
  EXPECT_STREQ(TRACONCO1::kMeta.entries[6].validProperty, "IsValidIdTypNORTRA1");
  EXPECT_STREQ(TRACONCE1::kMeta.entries[6].xmlName, "IDTypNEETRA1");

  ExpectFlagsMakeEmptyTextsPresent(consignor, {"IdTypNORTRA1", "IDNumNORTRA2", "NamCO17"});
  ExpectFlagsMakeEmptyTextsPresent(consignee, {"NADLNGCE", "CouCE125"});
}

TEST(Traders, EveryEntryChecksItsFacets) {
  using E = TRACONCE1;
  using O = TRACONCO1;
  // The same kind of table as the header's, with rows for both trader classes. IDTypNEETRA1 shows
  // an item of exactly two characters: "1" and "" give length, and "0a" gives pattern.
  const std::vector<test::FieldCases> fields = {
      Field<E>("NamCE17", "N", &E::NamCE17, &E::NamCE17,
               {{std::string(35, 'n'), ok}, {std::string(36, 'n'), length}, {"", pattern}}),
      Field<E>("StrAndNumCE122", "S", &E::StrAndNumCE122, &E::StrAndNumCE122,
               {{std::string(35, 's'), ok}, {std::string(36, 's'), length}}),
      Field<E>("PosCodCE123", "1", &E::PosCodCE123, &E::PosCodCE123,
               {{"185 36", ok}, {std::string(9, '9'), ok}, {std::string(10, '9'), length}}),
      Field<E>("CitCE124", "C", &E::CitCE124, &E::CitCE124, {{std::string(36, 'c'), length}}),
      Field<E>("CouCE125", "GR", &E::CouCE125, &E::CouCE125, {{"DE", ok}, {"de", pattern}, {"D", length}}),
      Field<E>("NADLNGCE", "EL", &E::NADLNGCE, &E::NADLNGCE, {{"de", ok}, {"d3", pattern}, {"deu", length}}),
      Field<E>("IDTypNEETRA1", "01", &E::IDTypNEETRA1, &E::IDTypNEETRA1,
               {{"99", ok}, {"1", length}, {"0a", pattern}, {"", length}}),
      Field<E>("IDNumNEETRA2", "EL1", &E::IDNumNEETRA2, &E::IDNumNEETRA2,
               {{std::string(12, 'i'), ok}, {std::string(13, 'i'), length}, {"", pattern}}),
      Field<O>("NamCO17", "N", &O::NamCO17, &O::NamCO17, {{std::string(36, 'n'), length}}),
      Field<O>("PosCodCO123", "1", &O::PosCodCO123, &O::PosCodCO123, {{std::string(10, '9'), length}}),
      Field<O>("CouCO125", "CN", &O::CouCO125, &O::CouCO125, {{"HK", ok}, {"hk", pattern}}),
      Field<O>("NADLNGCO", "EN", &O::NADLNGCO, &O::NADLNGCO, {{"zh", ok}, {"z", length}}),
      Field<O>("IdTypNORTRA1", "02", &O::IdTypNORTRA1, &O::IdTypNORTRA1,
               {{"01", ok}, {"2", length}, {"x2", pattern}}),
      Field<O>("IDNumNORTRA2", "CN1", &O::IDNumNORTRA2, &O::IDNumNORTRA2,
               {{std::string(12, 'i'), ok}, {std::string(13, 'i'), length}}),
  };
  test::RunFieldCases(fields);

  // The consignor's identification type and number stand alone; a refused
  // value leaves the flag as it was.
  TRACONCO1 consignor;
  // A valid number is set on its own, without the type that would go with it.
  consignor.IDNumNORTRA2("CN9144030070");
  // "2" is one character where two are needed, so the Let fails on length and the type stays
  // absent.
  CatchError([&] { consignor.IdTypNORTRA1("2"); }, length);
  EXPECT_FALSE(consignor.IsValidIdTypNORTRA1());
  // Only the number is written; nothing requires the type to be present with it.
  EXPECT_EQ(consignor.ToXml(false, xmlbind::OutputFormatting_Compact),
            "<TRACONCO1><IDNumNORTRA2>CN9144030070</IDNumNORTRA2></TRACONCO1>");
}

TEST(Traders, EachWritesAndReadsBackOnItsOwn) {
  auto consignor = std::make_shared<TRACONCO1>();
  consignor->NamCO17("Shenzhen Voltaic Power Co., Ltd.");
  consignor->CouCO125("CN");
  consignor->IdTypNORTRA1("02");
  auto consignee = std::make_shared<TRACONCE1>();
  consignee->NamCE17("Aegean E-Mobility Trading S.A.");
  consignee->IDTypNEETRA1("01");
  // " EL09401924 " is 12 characters counting both spaces, which is the most the entry takes.
  consignee->IDNumNEETRA2(" EL09401924 ");  // rule 1 keeps the spaces, which count
  EXPECT_EQ(consignee->IDNumNEETRA2(), " EL09401924 ");
  // Adding one digit makes 13 characters with the spaces, one more than the limit, so the Let
  // fails on length.
  CatchError([&] { consignee->IDNumNEETRA2(" EL094019245 "); }, length);
  for (const std::shared_ptr<xmlbind::ElementObject>& obj :
       std::vector<std::shared_ptr<xmlbind::ElementObject>>{consignor, consignee}) {
    SCOPED_TRACE(obj->ElementName());
    // Each object's own document is read back through the class factory.
    auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(GetClassFactory()->FromXml(obj->ToXml()));
    ASSERT_NE(loaded, nullptr);
    // The class read back must be the same class, compared by id, not just an element with the
    // same name.
    EXPECT_EQ(loaded->Meta().classId, obj->Meta().classId);
    EXPECT_EQ(loaded->ToXml(), obj->ToXml());
  }
  // Only the three items that were set are written, in the consignor's entry order, not in the
  // order the setters were called.
  EXPECT_EQ(consignor->ToXml(false, xmlbind::OutputFormatting_Compact),
            "<TRACONCO1><NamCO17>Shenzhen Voltaic Power Co., Ltd.</NamCO17><CouCO125>CN</CouCO125>"
            "<IdTypNORTRA1>02</IdTypNORTRA1></TRACONCO1>");
}
