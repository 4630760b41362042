// The vehicle details of an import goods item and their vehicle invoice
// entries: the checks on Let of every text, the unchecked defaults, the
// validity flags, the invoice list and its place in a written vehicle.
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

using test::Repeat;

// Cases for a free text of up to n characters. Each case pairs a text with the error code its Let
// must raise, and 0 means the text is accepted. The empty text and a lone carriage return pass the
// length check but fail the pattern, so the minimum of one character is kept by the pattern alone.
std::vector<test::FacetCase> UpTo(size_t n) {
  return {{Repeat("v", n), 0}, {Repeat("v", n + 1), errc::LengthFacet}, {"", errc::PatternMismatch},
          {"\r", errc::PatternMismatch}};
}

// Cases for one to n digits. "0" is accepted, a sign or a letter fails the pattern, and n+1 nines
// fail the length. For n = 5, "999999" is refused with LengthFacet.
std::vector<test::FacetCase> Digits(size_t n) {
  return {{Repeat("9", n), 0},
          {"0", 0},
          {Repeat("9", n + 1), errc::LengthFacet},
          {"", errc::PatternMismatch},
          {"1a", errc::PatternMismatch},
          {"+1", errc::PatternMismatch}};
}

// Cases for exactly n digits, so n must be at least 1. n-1 nines plus an "x" has the right length,
// so it reaches the pattern; n-1 or n+1 nines stop at the length check. For n = 4, "999" and
// "99999" give LengthFacet and "999x" gives PatternMismatch.
std::vector<test::FacetCase> ExactDigits(size_t n) {
  return {{Repeat("0", n), 0},
          {Repeat("9", n - 1), errc::LengthFacet},
          {Repeat("9", n + 1), errc::LengthFacet},
          {Repeat("9", n - 1) + "x", errc::PatternMismatch}};
}

}  // namespace

TEST(VehicleDetails, NewVehicleHoldsItsDefaultsAndAnEmptyInvoiceList) {
  // The factory builds the class by its name. static_pointer_cast does no type check, so only the
  // element name below shows that the right class came back.
  auto v = std::static_pointer_cast<VEHDET>(GetClassFactory()->CreateClass(ClsName_VEHDET));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->ElementName(), "VEHDET");
  // Giving that same empty text through the Let is refused by the pattern.
  EXPECT_EQ(v->FraNumVD1014(), "");  // below its own minimum, never checked
  CatchError([&] { v->FraNumVD1014(""); }, errc::PatternMismatch);
  // Optional items start absent.
  EXPECT_FALSE(v->IsValidVehUseFl4015());
  auto invoices = v->VEHINVVECDETGI();
  // Each call returns the same collection object, so entries added through one handle are seen
  // through any other.
  EXPECT_EQ(invoices, v->VEHINVVECDETGI());
  EXPECT_EQ(invoices->Count(), 0);
  EXPECT_EQ(invoices->ElementName(), "VEHINVVECDETGI");
  // At most 99 entries. Reading may go past this, but writing checks it, as the last test shows.
  EXPECT_EQ(invoices->MaxOccurs(), 99);

  // An invoice entry built directly has the same element name and an empty type text.
  VEHINVVECDETGI invoice;
  EXPECT_EQ(invoice.ElementName(), "VEHINVVECDETGI");
  EXPECT_EQ(invoice.VehInvTypVEHINVVECDETGI(), "");
  // Substitution is accepted only for the entry's own element name.
  EXPECT_TRUE(invoice.IsSuitableSubstitution("VEHINVVECDETGI"));
  EXPECT_FALSE(invoice.IsSuitableSubstitution("VEHDET"));
}

TEST(VehicleDetails, EachEntryAcceptsAndRefusesAsItsFacetsSay) {
  const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;
  using V = VEHDET;
  // Each row gives the entry's label, a text its facets accept and the cases to try. Both member
  // pointers name the same overloaded member, so one resolves to the Let and the other to the Get.
  // CouLasVECDETGI takes exactly two letters of either case. VehRebFlaVEDEGI takes exactly one
  // character, a space included but not a newline.
  const std::vector<test::FieldCases> fields = {
      {"VEHDET.FraNumVD1014", test::TextField<V>("WVW1", &V::FraNumVD1014, &V::FraNumVD1014), UpTo(17)},
      {"VEHDET.VehCC4006", test::TextField<V>("1598", &V::VehCC4006, &V::VehCC4006), Digits(5)},
      {"VEHDET.VehFue4007", test::TextField<V>("Petrol", &V::VehFue4007, &V::VehFue4007), UpTo(20)},
      {"VEHDET.VehTyp4008", test::TextField<V>("M1", &V::VehTyp4008, &V::VehTyp4008), UpTo(2)},
      {"VEHDET.VehEngTyp4009", test::TextField<V>("CWVA", &V::VehEngTyp4009, &V::VehEngTyp4009), UpTo(20)},
      {"VEHDET.ProdYea4010", test::TextField<V>("2019", &V::ProdYea4010, &V::ProdYea4010), ExactDigits(4)},
      {"VEHDET.VecTra4023", test::TextField<V>("Manual", &V::VecTra4023, &V::VecTra4023), UpTo(20)},
      {"VEHDET.VehFacTyp4001", test::TextField<V>("Golf", &V::VehFacTyp4001, &V::VehFacTyp4001), UpTo(25)},
      {"VEHDET.WarNumVEHDET40", test::TextField<V>("WH-1", &V::WarNumVEHDET40, &V::WarNumVEHDET40), UpTo(16)},
      {"VEHDET.VecModDatVECDET02", test::TextField<V>("20190315", &V::VecModDatVECDET02, &V::VecModDatVECDET02),
       ExactDigits(8)},
      {"VEHDET.ArImpDatVECDET01", test::TextField<V>("20240601", &V::ArImpDatVECDET01, &V::ArImpDatVECDET01),
       ExactDigits(8)},
      {"VEHDET.ImpCodVECDETGI", test::TextField<V>("IMP001", &V::ImpCodVECDETGI, &V::ImpCodVECDETGI), UpTo(6)},
      {"VEHDET.CouLasVECDETGI", test::TextField<V>("DE", &V::CouLasVECDETGI, &V::CouLasVECDETGI),
       {{"de", ok}, {"D", length}, {"DEU", length}, {"D1", pattern}}},
      {"VEHDET.AppCodVehVECDETGI", test::TextField<V>("12", &V::AppCodVehVECDETGI, &V::AppCodVehVECDETGI),
       Digits(2)},
      {"VEHDET.AppCodFacVECDETGI", test::TextField<V>("1234", &V::AppCodFacVECDETGI, &V::AppCodFacVECDETGI),
       Digits(4)},
      {"VEHDET.AppCodTypVECDETGI", test::TextField<V>("A1", &V::AppCodTypVECDETGI, &V::AppCodTypVECDETGI), UpTo(3)},
      {"VEHDET.VehRebFlaVEDEGI", test::TextField<V>("0", &V::VehRebFlaVEDEGI, &V::VehRebFlaVEDEGI),
       {{"Y", ok}, {" ", ok}, {"01", length}, {"", length}, {"\n", pattern}}},
      {"VEHDET.RebVehRegPlaVEDEGI", test::TextField<V>("B-XY 1", &V::RebVehRegPlaVEDEGI, &V::RebVehRegPlaVEDEGI),
       UpTo(30)},
      {"VEHDET.MilVECDET03", test::TextField<V>("84500", &V::MilVECDET03, &V::MilVECDET03), Digits(8)},
      // One to three digits, or a hyphen alone.
      {"VEHDET.CarDioEmiVECDET04", test::TextField<V>("139", &V::CarDioEmiVECDET04, &V::CarDioEmiVECDET04),
       {{"-", ok},
        {"0", ok},
        {"999", ok},
        {"1000", length},
        {"--", pattern},
        {"-1", pattern},
        {"12-", pattern},
        {"|", pattern},
        {"", pattern},
        {"a", pattern}}},
      {"VEHINVVECDETGI.VehInvTypVEHINVVECDETGI",
       test::TextField<VEHINVVECDETGI>("T1", &VEHINVVECDETGI::VehInvTypVEHINVVECDETGI,
                                       &VEHINVVECDETGI::VehInvTypVEHINVVECDETGI),
       UpTo(3)},
  };
  test::RunFieldCases(fields);
}

TEST(VehicleDetails, ValidityFlagsResetTheirItemsAndRefusalsChangeNothing) {
  VEHDET v;
  v.IsValidVehCC4006(true);  // present with its default, unchecked
  EXPECT_EQ(v.VehCC4006(), "");
  // This value is checked against the next step: six digits break the five-digit maximum, and the
  // refused Let leaves "1598" in place.
  v.VehCC4006("1598");
  CatchError([&] { v.VehCC4006("159800"); }, errc::LengthFacet);
  EXPECT_EQ(v.VehCC4006(), "1598");
  // Setting the flag true on a present item keeps its value.
  v.IsValidVehCC4006(true);
  EXPECT_EQ(v.VehCC4006(), "1598");
  // Clearing the flag makes the Get raise error 7, naming the class and the property.
  v.IsValidVehCC4006(false);
  ExpectError([&] { v.VehCC4006(); }, 7, "VEHDET.VehCC4006",
              "The Property VehCC4006 is not valid. Set VehCC4006Valid = true");
  // Clearing an item that is already absent is harmless.
  v.IsValidVehCC4006(false);
  EXPECT_FALSE(v.IsValidVehCC4006());

  // A refused Let on an absent item does not make it present.
  CatchError([&] { v.CouLasVECDETGI("deu"); }, errc::LengthFacet);
  EXPECT_FALSE(v.IsValidCouLasVECDETGI());
  CatchError([&] { v.CarDioEmiVECDET04("1234"); }, errc::LengthFacet);
  EXPECT_FALSE(v.IsValidCarDioEmiVECDET04());
  v.CarDioEmiVECDET04("-");
  CatchError([&] { v.CarDioEmiVECDET04("- "); }, errc::PatternMismatch);
  EXPECT_EQ(v.CarDioEmiVECDET04(), "-");
  // Clearing and then setting the flag drops "-" and restores the empty default.
  v.IsValidCarDioEmiVECDET04(false);
  v.IsValidCarDioEmiVECDET04(true);
  EXPECT_EQ(v.CarDioEmiVECDET04(), "");

  VEHINVVECDETGI invoice;
  invoice.VehInvTypVEHINVVECDETGI("T1");
  // The invoice entry keeps "T1" when four characters break its three-character maximum.
  CatchError([&] { invoice.VehInvTypVEHINVVECDETGI("ABCD"); }, errc::LengthFacet);
  EXPECT_EQ(invoice.VehInvTypVEHINVVECDETGI(), "T1");
}

TEST(VehicleDetails, InvoiceEntriesAreWrittenAfterTheVehicleTextsAndReadBackInOrder) {
  VEHDET v;
  v.FraNumVD1014("WVWZZZ1JZXW000001");
  v.MilVECDET03("84500");
  // AddNew appends a new entry and returns it.
  auto first = v.VEHINVVECDETGI()->AddNew();
  first->VehInvTypVEHINVVECDETGI("T1");
  auto second = std::make_shared<VEHINVVECDETGI>();
  second->PrivateSetElementName("Invoice");
  second->VehInvTypVEHINVVECDETGI("T2");
  // Position 1 puts the second entry ahead of the first. Positions count from 1, as Item(1) shows
  // after reading.
  v.VEHINVVECDETGI()->Add(second, 1);
  // Adding renames the entry to the collection's element name, whatever it was called before.
  EXPECT_EQ(second->ElementName(), "VEHINVVECDETGI");
  v.CarDioEmiVECDET04("-");  // the last text, set after the entries were added

  const std::string xml = v.ToXml();
  const size_t lastText = xml.find("<CarDioEmiVECDET04>-</CarDioEmiVECDET04>");
  ASSERT_NE(lastText, std::string::npos);
  EXPECT_LT(xml.find("<MilVECDET03>"), lastText);
  // Entries are written after every text, even though CarDioEmiVECDET04 was set later. The written
  // order follows the class, not the order of calls.
  EXPECT_LT(lastText, xml.find("<VEHINVVECDETGI>"));
  // T2, inserted at position 1, is written before T1.
  EXPECT_LT(xml.find("<VehInvTypVEHINVVECDETGI>T2<"), xml.find("<VehInvTypVEHINVVECDETGI>T1<"));
  // Absent items are not written.
  EXPECT_EQ(xml.find("<VehUseFl4015>"), std::string::npos);
  EXPECT_EQ(xml.find("<VehCC4006>"), std::string::npos);

  // The factory picks the class from the root element name. dynamic_pointer_cast yields null if
  // the result is not a VEHDET.
  auto read = std::dynamic_pointer_cast<VEHDET>(GetClassFactory()->FromXml(xml));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->VEHINVVECDETGI()->Count(), 2);
  EXPECT_EQ(read->VEHINVVECDETGI()->Item(1)->VehInvTypVEHINVVECDETGI(), "T2");
  EXPECT_EQ(read->VEHINVVECDETGI()->Item(2)->ElementName(), "VEHINVVECDETGI");
  EXPECT_EQ(read->MilVECDET03(), "84500");
  // VehCC4006 was never written, so it reads back absent.
  EXPECT_FALSE(read->IsValidVehCC4006());
  // Writing the read object gives the same text, so the round trip loses and reorders nothing.
  EXPECT_EQ(read->ToXml(), xml);

  // A hundred entries are read; only writing them back is refused.
  std::string many = "<VEHDET><FraNumVD1014>VIN1</FraNumVD1014>";
  // 100 entries is one over MaxOccurs, yet reading accepts all of them without a count check.
  for (int i = 0; i < 100; ++i) many += "<VEHINVVECDETGI><VehInvTypVEHINVVECDETGI>T</VehInvTypVEHINVVECDETGI></VEHINVVECDETGI>";
  many += "</VEHDET>";
  VEHDET full;
  full.FromXml(many);
  EXPECT_EQ(full.VEHINVVECDETGI()->Count(), 100);
  // The count is checked only on writing, and the error names CheckItemCount as its source.
  ExpectError([&] { full.ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection VEHINVVECDETGI holds 100 items; it must hold 0 to 99");
}
