// The goods-item classes of the export declaration: their facets, the
// defaults that a new object holds unchecked, the occurrences of their
// collections, the TARIC additional code's entry name and a full round trip
// of a goods item through a document.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Orvantel/Orvantel.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"

using namespace Orvantel;
using test::ExpectError;
using xmlbind::errc::BoundFacet;
using xmlbind::errc::LengthFacet;
using xmlbind::errc::PatternMismatch;

namespace {

// The value's lexical form is kept as written, so "0.750" reads back as "0.750", not as a
// normalised number.
std::shared_ptr<IntegerValue> Int(std::string_view lexical) { return IntegerValue::Parse(lexical); }
std::shared_ptr<DecimalValue> Dec(std::string_view lexical) { return DecimalValue::Parse(lexical); }

// U+00A0 is two bytes in UTF-8; as a separator it is refused at either end by the "\P{Z}"
// patterns, and anywhere by the printable-ASCII pattern.
const std::string kNbsp = "\u00A0";  // no-break space, a separator (Zs)
const std::string kEmSpace = "\u2003";

// One facet case: a member is first given a value it accepts, then the value
// under test. An accepted value replaces the first one; a refused value raises
// the expected error with the member as its source and leaves the first value.
struct FacetCase {
  // The expected Source of a refusal is "Class.Property", spelled from the class name, so the
  // shortened class names appear here as they stand.
  std::string member;  // "Class.Property", also the Source of a refusal
  std::string value;
  // Receives its own case, so one lambda serves for both the accepted and the refused branch.
  std::function<void(const FacetCase&)> run;
  // The errc code expected when the setter refuses the value; 0 means the setter must accept it.
  int32_t error;  // 0: accepted
};

// Runs set; returning normally fails the case, while an Error must carry the case's number and
// source. Exceptions of other types are not caught here.
template <class F>
void ExpectRefused(const FacetCase& c, F&& set) {
  try {
    set();
    ADD_FAILURE() << "accepted, expected error " << c.error;
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), c.error) << e.what();
    EXPECT_EQ(e.Source(), c.member) << e.what();
  }
}

// Any Error from set fails the case but lets the loop go on to the next case.
template <class F>
void ExpectAccepted(F&& set) {
  try {
    set();
  } catch (const Error& e) {
    ADD_FAILURE() << "refused: " << e.what();
  }
}

// Builds a case for a string member: run makes a fresh T, sets the good value, then the value
// under test; accepted, the getter must return it, refused, the good value must remain. The lambda
// captures by copy, so the case outlives FacetCases' locals.
template <class T>
FacetCase Text(std::string member, void (T::*let)(std::string_view), const std::string& (T::*get)() const,
               std::string good, std::string value, int32_t error) {
  return {member, value,
          [=](const FacetCase& c) {
            // A fresh object per case keeps one case's value from leaking into the next.
            T object;
            (object.*let)(good);
            if (c.error == 0) {
              ExpectAccepted([&] { (object.*let)(c.value); });
              EXPECT_EQ((object.*get)(), c.value);
            } else {
              ExpectRefused(c, [&] { (object.*let)(c.value); });
              EXPECT_EQ((object.*get)(), good);
            }
          },
          error};
}

// Like Text, for members held as shared value objects: both values are parsed inside run, and the
// setter alone checks the facets, so Parse must accept forms such as "012" or "-1" that the setter
// then refuses.
template <class T, class V>
FacetCase Number(std::string member, void (T::*set)(std::shared_ptr<V>), std::shared_ptr<V> (T::*get)() const,
                 std::string good, std::string value, int32_t error) {
  return {member, value,
          [=](const FacetCase& c) {
            T object;
            (object.*set)(V::Parse(good));
            auto candidate = V::Parse(c.value);
            if (c.error == 0) {
              ExpectAccepted([&] { (object.*set)(candidate); });
              // A pointer comparison: an accepted number member keeps the shared object it was
              // given, unlike the validity date, which copies.
              EXPECT_TRUE((object.*get)() == candidate);  // the very object given
            } else {
              ExpectRefused(c, [&] { (object.*set)(candidate); });
              // After a refusal the member still holds the good value, compared by its lexical
              // form.
              EXPECT_EQ((object.*get)()->Lexical(), good);
            }
          },
          error};
}

template <class T>
FacetCase Integer(std::string member, void (T::*set)(std::shared_ptr<IntegerValue>),
                  std::shared_ptr<IntegerValue> (T::*get)() const, std::string good, std::string value,
                  int32_t error) {
  // Fixes V to IntegerValue so each case reads as Integer or Decimal at its call site.
  return Number<T, IntegerValue>(member, set, get, good, value, error);
}

template <class T>
FacetCase Decimal(std::string member, void (T::*set)(std::shared_ptr<DecimalValue>),
                  std::shared_ptr<DecimalValue> (T::*get)() const, std::string good, std::string value,
                  int32_t error) {
  return Number<T, DecimalValue>(member, set, get, good, value, error);
}

// Each case names its member as "Class.Property", which must also be the refusal's Source; the
// aliases only shorten the class names.
std::vector<FacetCase> FacetCases() {
  using G = GoodsItemType15;
  using GM = GoodsMeasureType06;
  using TB = TaxBaseType;
  using DT = DutiesAndTaxesType;
  using PD = PreviousDocumentType08;
  using SD = SupportingDocumentType08;
  using PK = PackagingType06;
  using CC = CommodityCodeType05;
  using TA = TARICAdditioalCodeType02;
  using NA = NationalAddialCodeType01;
  // Each filler is exactly a member's maximum length (35, 70, 512), so the filler is accepted and
  // the filler plus one character gives LengthFacet.
  const std::string x35(35, 'X'), x70(70, 'R'), x512(512, 'D');
  // Which error an empty text raises differs per member: LengthFacet for ReferenceNumberUCR,
  // RegionOfDispatch and MethodOfPayment, PatternMismatch for NationalAdditionalCode,
  // ShippingMarks and ReferenceNumber. Integer bounds come first: "01" for
  // DeclarationGoodsItemNumber is 1, within 1 to 999, so only its pattern refuses it, while "-5"
  // fails the bound.
  return {
      // Decimals that admit zero but no leading zero: "(0|[1-9]\d*)(\.\d+)?".
      Decimal<G>("GoodsItemType15.StatisticalValue", &G::StatisticalValue, &G::StatisticalValue, "1", "0", 0),
      Decimal<G>("GoodsItemType15.StatisticalValue", &G::StatisticalValue, &G::StatisticalValue, "1", "0.0", 0),
      Decimal<G>("GoodsItemType15.StatisticalValue", &G::StatisticalValue, &G::StatisticalValue, "1", "12.50", 0),
      Decimal<G>("GoodsItemType15.StatisticalValue", &G::StatisticalValue, &G::StatisticalValue, "1", "012",
                 PatternMismatch),
      Decimal<G>("GoodsItemType15.StatisticalValue", &G::StatisticalValue, &G::StatisticalValue, "1", "-1",
                 PatternMismatch),
      Decimal<G>("GoodsItemType15.StatisticalValue", &G::StatisticalValue, &G::StatisticalValue, "1", "+1",
                 PatternMismatch),
      Decimal<GM>("GoodsMeasureType06.GrossMass", &GM::GrossMass, &GM::GrossMass, "1", "0", 0),
      Decimal<CalculationOfTaxesType02>("CalculationOfTaxesType02.TotalDutiesAndTaxesAmount",
                                        &CalculationOfTaxesType02::TotalDutiesAndTaxesAmount,
                                        &CalculationOfTaxesType02::TotalDutiesAndTaxesAmount, "1", "-0.5",
                                        PatternMismatch),
      Decimal<DT>("DutiesAndTaxesType.PayableTaxAmount", &DT::PayableTaxAmount, &DT::PayableTaxAmount, "1", "15.75",
                  0),
      Decimal<TB>("TaxBaseType.TaxRate", &TB::TaxRate, &TB::TaxRate, "1", "0", 0),
      Decimal<TB>("TaxBaseType.TaxRate", &TB::TaxRate, &TB::TaxRate, "1", "007", PatternMismatch),
      Decimal<TB>("TaxBaseType.TaxAmount", &TB::TaxAmount, &TB::TaxAmount, "1", "1.", PatternMismatch),

      // Decimals above zero only: "[1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*".
      Decimal<GM>("GoodsMeasureType06.NetMass", &GM::NetMass, &GM::NetMass, "1", "0.05", 0),
      Decimal<GM>("GoodsMeasureType06.NetMass", &GM::NetMass, &GM::NetMass, "1", "12", 0),
      Decimal<GM>("GoodsMeasureType06.NetMass", &GM::NetMass, &GM::NetMass, "1", "0", PatternMismatch),
      Decimal<GM>("GoodsMeasureType06.NetMass", &GM::NetMass, &GM::NetMass, "1", "0.0", PatternMismatch),
      Decimal<GM>("GoodsMeasureType06.NetMass", &GM::NetMass, &GM::NetMass, "1", "00.5", PatternMismatch),
      Decimal<GM>("GoodsMeasureType06.NetMass", &GM::NetMass, &GM::NetMass, "1", "012", PatternMismatch),
      Decimal<GM>("GoodsMeasureType06.SupplementaryUnits", &GM::SupplementaryUnits, &GM::SupplementaryUnits, "1",
                  "0", PatternMismatch),
      Decimal<GM>("GoodsMeasureType06.SupplementaryUnits", &GM::SupplementaryUnits, &GM::SupplementaryUnits, "1",
                  "0.5", 0),
      Decimal<TB>("TaxBaseType.Quantity", &TB::Quantity, &TB::Quantity, "1", "0.5", 0),
      Decimal<TB>("TaxBaseType.Quantity", &TB::Quantity, &TB::Quantity, "1", "0", PatternMismatch),
      Decimal<TB>("TaxBaseType.Amount", &TB::Amount, &TB::Amount, "1", "0.000", PatternMismatch),
      Decimal<PD>("PreviousDocumentType08.Quantity", &PD::Quantity, &PD::Quantity, "1", "12", 0),
      Decimal<PD>("PreviousDocumentType08.Quantity", &PD::Quantity, &PD::Quantity, "1", "0.0", PatternMismatch),
      Decimal<PD>("PreviousDocumentType08.Quantity", &PD::Quantity, &PD::Quantity, "1", "012", PatternMismatch),
      Decimal<SD>("SupportingDocumentType08.Quantity", &SD::Quantity, &SD::Quantity, "1", "0.5", 0),
      Decimal<SD>("SupportingDocumentType08.Amount", &SD::Amount, &SD::Amount, "1", "0", PatternMismatch),

      // Printable text without a space at either end, 1 to 35 characters:
      // "[!-~][ -~]{1,33}[!-~]|[!-~]{1,2}".
      Text<G>("GoodsItemType15.ReferenceNumberUCR", &G::ReferenceNumberUCR, &G::ReferenceNumberUCR, "UCR 1", "A", 0),
      Text<G>("GoodsItemType15.ReferenceNumberUCR", &G::ReferenceNumberUCR, &G::ReferenceNumberUCR, "UCR 1", "~!", 0),
      Text<G>("GoodsItemType15.ReferenceNumberUCR", &G::ReferenceNumberUCR, &G::ReferenceNumberUCR, "UCR 1", "A B", 0),
      Text<G>("GoodsItemType15.ReferenceNumberUCR", &G::ReferenceNumberUCR, &G::ReferenceNumberUCR, "UCR 1",
              "24DE1234-5678 UCR", 0),
      Text<G>("GoodsItemType15.ReferenceNumberUCR", &G::ReferenceNumberUCR, &G::ReferenceNumberUCR, "UCR 1", x35, 0),
      Text<G>("GoodsItemType15.ReferenceNumberUCR", &G::ReferenceNumberUCR, &G::ReferenceNumberUCR, "UCR 1", x35 + "X",
              LengthFacet),
      Text<G>("GoodsItemType15.ReferenceNumberUCR", &G::ReferenceNumberUCR, &G::ReferenceNumberUCR, "UCR 1", "",
              LengthFacet),
      Text<G>("GoodsItemType15.ReferenceNumberUCR", &G::ReferenceNumberUCR, &G::ReferenceNumberUCR, "UCR 1", " AB",
              PatternMismatch),
      Text<G>("GoodsItemType15.ReferenceNumberUCR", &G::ReferenceNumberUCR, &G::ReferenceNumberUCR, "UCR 1", "AB ",
              PatternMismatch),
      Text<G>("GoodsItemType15.ReferenceNumberUCR", &G::ReferenceNumberUCR, &G::ReferenceNumberUCR, "UCR 1", " ",
              PatternMismatch),
      Text<G>("GoodsItemType15.ReferenceNumberUCR", &G::ReferenceNumberUCR, &G::ReferenceNumberUCR, "UCR 1", "A\tB",
              PatternMismatch),
      Text<G>("GoodsItemType15.ReferenceNumberUCR", &G::ReferenceNumberUCR, &G::ReferenceNumberUCR, "UCR 1",
              "A" + kNbsp + "B", PatternMismatch),
      Text<G>("GoodsItemType15.ReferenceNumberUCR", &G::ReferenceNumberUCR, &G::ReferenceNumberUCR, "UCR 1",
              "M\u00FCnchen", PatternMismatch),
      Text<OriginType>("OriginType.RegionOfDispatch", &OriginType::RegionOfDispatch, &OriginType::RegionOfDispatch,
                       "75", "DE-BY/123", 0),
      Text<OriginType>("OriginType.RegionOfDispatch", &OriginType::RegionOfDispatch, &OriginType::RegionOfDispatch,
                       "75", "DE-BY/1234", LengthFacet),
      Text<OriginType>("OriginType.RegionOfDispatch", &OriginType::RegionOfDispatch, &OriginType::RegionOfDispatch,
                       "75", "", LengthFacet),
      Text<OriginType>("OriginType.RegionOfDispatch", &OriginType::RegionOfDispatch, &OriginType::RegionOfDispatch,
                       "75", "A B", PatternMismatch),
      Text<AuthorisationType04>("AuthorisationType04.HolderOfAuthorisation",
                                &AuthorisationType04::HolderOfAuthorisation,
                                &AuthorisationType04::HolderOfAuthorisation, "DE1", "DE123456789012345", 0),
      Text<AuthorisationType04>("AuthorisationType04.HolderOfAuthorisation",
                                &AuthorisationType04::HolderOfAuthorisation,
                                &AuthorisationType04::HolderOfAuthorisation, "DE1", "DE1234567890123456",
                                LengthFacet),
      Text<AuthorisationType04>("AuthorisationType04.HolderOfAuthorisation",
                                &AuthorisationType04::HolderOfAuthorisation,
                                &AuthorisationType04::HolderOfAuthorisation, "DE1", "1E123", PatternMismatch),

      // No separator at either end: "\P{Z}(.*\P{Z})?", with the length facets
      // counted in characters, not bytes.
      Text<CC>("CommodityCodeType05.CombinedNomenclatureCode", &CC::CombinedNomenclatureCode,
               &CC::CombinedNomenclatureCode, "10", "90", 0),
      Text<CC>("CommodityCodeType05.CombinedNomenclatureCode", &CC::CombinedNomenclatureCode,
               &CC::CombinedNomenclatureCode, "10", "1" + kNbsp, PatternMismatch),
      Text<CC>("CommodityCodeType05.CombinedNomenclatureCode", &CC::CombinedNomenclatureCode,
               &CC::CombinedNomenclatureCode, "10", kNbsp + "1", PatternMismatch),
      Text<CC>("CommodityCodeType05.CombinedNomenclatureCode", &CC::CombinedNomenclatureCode,
               &CC::CombinedNomenclatureCode, "10", "1 ", PatternMismatch),
      Text<CC>("CommodityCodeType05.CombinedNomenclatureCode", &CC::CombinedNomenclatureCode,
               &CC::CombinedNomenclatureCode, "10", "1", LengthFacet),
      Text<CC>("CommodityCodeType05.CombinedNomenclatureCode", &CC::CombinedNomenclatureCode,
               &CC::CombinedNomenclatureCode, "10", "100", LengthFacet),
      Text<TA>("TARICAdditioalCodeType02.TaricAdditionalCode", &TA::TaricAdditionalCode, &TA::TaricAdditionalCode,
               "Q1A2", "Y" + kNbsp + "2Z", 0),
      Text<TA>("TARICAdditioalCodeType02.TaricAdditionalCode", &TA::TaricAdditionalCode, &TA::TaricAdditionalCode,
               "Q1A2", "Q1A" + kNbsp, PatternMismatch),
      Text<TA>("TARICAdditioalCodeType02.TaricAdditionalCode", &TA::TaricAdditionalCode, &TA::TaricAdditionalCode,
               "Q1A2", "Q1A", LengthFacet),
      Text<TA>("TARICAdditioalCodeType02.TaricAdditionalCode", &TA::TaricAdditionalCode, &TA::TaricAdditionalCode,
               "Q1A2", "Q1A2B", LengthFacet),
      Text<NA>("NationalAddialCodeType01.NationalAdditionalCode", &NA::NationalAdditionalCode,
               &NA::NationalAdditionalCode, "N1", "X", 0),
      Text<NA>("NationalAddialCodeType01.NationalAdditionalCode", &NA::NationalAdditionalCode,
               &NA::NationalAdditionalCode, "N1", "XY Z", 0),
      Text<NA>("NationalAddialCodeType01.NationalAdditionalCode", &NA::NationalAdditionalCode,
               &NA::NationalAdditionalCode, "N1", "", PatternMismatch),
      Text<NA>("NationalAddialCodeType01.NationalAdditionalCode", &NA::NationalAdditionalCode,
               &NA::NationalAdditionalCode, "N1", "XYZWV", LengthFacet),
      Text<NA>("NationalAddialCodeType01.NationalAdditionalCode", &NA::NationalAdditionalCode,
               &NA::NationalAdditionalCode, "N1", kEmSpace + "X", PatternMismatch),
      Text<CommodityType06>("CommodityType06.DescriptionOfGoods", &CommodityType06::DescriptionOfGoods,
                            &CommodityType06::DescriptionOfGoods, "Bolts", x512, 0),
      Text<CommodityType06>("CommodityType06.DescriptionOfGoods", &CommodityType06::DescriptionOfGoods,
                            &CommodityType06::DescriptionOfGoods, "Bolts", x512 + "D", LengthFacet),
      Text<CommodityType06>("CommodityType06.DescriptionOfGoods", &CommodityType06::DescriptionOfGoods,
                            &CommodityType06::DescriptionOfGoods, "Bolts", "Bolts" + kNbsp, PatternMismatch),
      Text<PK>("PackagingType06.ShippingMarks", &PK::ShippingMarks, &PK::ShippingMarks, "M", kNbsp + "MARK",
               PatternMismatch),
      Text<PK>("PackagingType06.ShippingMarks", &PK::ShippingMarks, &PK::ShippingMarks, "M", "", PatternMismatch),
      Text<PD>("PreviousDocumentType08.ReferenceNumber", &PD::ReferenceNumber, &PD::ReferenceNumber, "R", x70, 0),
      Text<PD>("PreviousDocumentType08.ReferenceNumber", &PD::ReferenceNumber, &PD::ReferenceNumber, "R",
               x70 + "R", LengthFacet),
      Text<PD>("PreviousDocumentType08.ReferenceNumber", &PD::ReferenceNumber, &PD::ReferenceNumber, "R", "",
               PatternMismatch),
      Text<SD>("SupportingDocumentType08.IssuingAuthorityName", &SD::IssuingAuthorityName,
               &SD::IssuingAuthorityName, "A", x70 + "A", LengthFacet),
      Text<AuthorisationType04>("AuthorisationType04.ReferenceNumber", &AuthorisationType04::ReferenceNumber,
                                &AuthorisationType04::ReferenceNumber, "R", x35 + "X", LengthFacet),

      // Fixed shapes and lengths.
      Text<G>("GoodsItemType15.CountryOfExport", &G::CountryOfExport, &G::CountryOfExport, "FR", "DE", 0),
      Text<G>("GoodsItemType15.CountryOfExport", &G::CountryOfExport, &G::CountryOfExport, "FR", "D", LengthFacet),
      Text<G>("GoodsItemType15.CountryOfDestination", &G::CountryOfDestination, &G::CountryOfDestination, "FR",
              "USA", LengthFacet),
      Text<G>("GoodsItemType15.CountryOfDestination", &G::CountryOfDestination, &G::CountryOfDestination, "FR",
              "us", PatternMismatch),
      Text<G>("GoodsItemType15.NatureOfTransaction", &G::NatureOfTransaction, &G::NatureOfTransaction, "1", "11", 0),
      Text<G>("GoodsItemType15.NatureOfTransaction", &G::NatureOfTransaction, &G::NatureOfTransaction, "1", "111",
              PatternMismatch),
      Text<OriginType>("OriginType.CountryOfOrigin", &OriginType::CountryOfOrigin, &OriginType::CountryOfOrigin,
                       "FR", "cn", PatternMismatch),
      Text<ProcedureType>("ProcedureType.RequestedProcedure", &ProcedureType::RequestedProcedure,
                          &ProcedureType::RequestedProcedure, "10", "1", PatternMismatch),
      Text<ProcedureType>("ProcedureType.PreviousProcedure", &ProcedureType::PreviousProcedure,
                          &ProcedureType::PreviousProcedure, "00", "100", PatternMismatch),
      Text<AdditionalProcedureType>("AdditionalProcedureType.AdditionalProcedure",
                                    &AdditionalProcedureType::AdditionalProcedure,
                                    &AdditionalProcedureType::AdditionalProcedure, "C07", "C0", PatternMismatch),
      Text<AuthorisationType04>("AuthorisationType04.Type_", &AuthorisationType04::Type_, &AuthorisationType04::Type_,
                                "C516", "", PatternMismatch),
      Text<AuthorisationType04>("AuthorisationType04.Type_", &AuthorisationType04::Type_, &AuthorisationType04::Type_,
                                "C516", "C5167", PatternMismatch),
      Text<CommodityType06>("CommodityType06.CusCode", &CommodityType06::CusCode, &CommodityType06::CusCode,
                            "0123456-7", "01234567", PatternMismatch),
      Text<CC>("CommodityCodeType05.HarmonizedSystemSubHeadingCode", &CC::HarmonizedSystemSubHeadingCode,
               &CC::HarmonizedSystemSubHeadingCode, "847130", "8471300", PatternMismatch),
      Text<DangerousGoodsType01>("DangerousGoodsType01.UNNumber", &DangerousGoodsType01::UNNumber,
                                 &DangerousGoodsType01::UNNumber, "1203", "123", PatternMismatch),
      Text<DT>("DutiesAndTaxesType.MethodOfPayment", &DT::MethodOfPayment, &DT::MethodOfPayment, "A", "E", 0),
      Text<DT>("DutiesAndTaxesType.MethodOfPayment", &DT::MethodOfPayment, &DT::MethodOfPayment, "A", "",
               LengthFacet),
      Text<DT>("DutiesAndTaxesType.MethodOfPayment", &DT::MethodOfPayment, &DT::MethodOfPayment, "A", "AB",
               LengthFacet),
      Text<DT>("DutiesAndTaxesType.MethodOfPayment", &DT::MethodOfPayment, &DT::MethodOfPayment, "A", "a",
               PatternMismatch),
      Text<DT>("DutiesAndTaxesType.TaxType", &DT::TaxType, &DT::TaxType, "B00", "B0", PatternMismatch),
      Text<TB>("TaxBaseType.MeasurementUnitAndQualifier", &TB::MeasurementUnitAndQualifier,
               &TB::MeasurementUnitAndQualifier, "KGM", "", PatternMismatch),
      Text<TB>("TaxBaseType.MeasurementUnitAndQualifier", &TB::MeasurementUnitAndQualifier,
               &TB::MeasurementUnitAndQualifier, "KGM", "KGMXX", PatternMismatch),
      Text<PK>("PackagingType06.TypeOfPackages", &PK::TypeOfPackages, &PK::TypeOfPackages, "CT", "CTN",
               PatternMismatch),
      Text<PD>("PreviousDocumentType08.TypeOfPackages", &PD::TypeOfPackages, &PD::TypeOfPackages, "CT", "C",
               PatternMismatch),
      Text<SD>("SupportingDocumentType08.Currency_", &SD::Currency_, &SD::Currency_, "EUR", "eur", 0),
      Text<SD>("SupportingDocumentType08.Currency_", &SD::Currency_, &SD::Currency_, "EUR", "EURO", PatternMismatch),
      Text<SD>("SupportingDocumentType08.Currency_", &SD::Currency_, &SD::Currency_, "EUR", "E1R", PatternMismatch),
      Text<SD>("SupportingDocumentType08.Type_", &SD::Type_, &SD::Type_, "N935", "N93", PatternMismatch),

      // Integer bounds, checked before the pattern.
      Integer<G>("GoodsItemType15.DeclarationGoodsItemNumber", &G::DeclarationGoodsItemNumber,
                 &G::DeclarationGoodsItemNumber, "5", "1", 0),
      Integer<G>("GoodsItemType15.DeclarationGoodsItemNumber", &G::DeclarationGoodsItemNumber,
                 &G::DeclarationGoodsItemNumber, "5", "999", 0),
      Integer<G>("GoodsItemType15.DeclarationGoodsItemNumber", &G::DeclarationGoodsItemNumber,
                 &G::DeclarationGoodsItemNumber, "5", "0", BoundFacet),
      Integer<G>("GoodsItemType15.DeclarationGoodsItemNumber", &G::DeclarationGoodsItemNumber,
                 &G::DeclarationGoodsItemNumber, "5", "1000", BoundFacet),
      Integer<G>("GoodsItemType15.DeclarationGoodsItemNumber", &G::DeclarationGoodsItemNumber,
                 &G::DeclarationGoodsItemNumber, "5", "-5", BoundFacet),
      Integer<G>("GoodsItemType15.DeclarationGoodsItemNumber", &G::DeclarationGoodsItemNumber,
                 &G::DeclarationGoodsItemNumber, "5", "01", PatternMismatch),
      Integer<AdditionalProcedureType>("AdditionalProcedureType.SequenceNumber",
                                       &AdditionalProcedureType::SequenceNumber,
                                       &AdditionalProcedureType::SequenceNumber, "1", "99999", 0),
      Integer<AdditionalProcedureType>("AdditionalProcedureType.SequenceNumber",
                                       &AdditionalProcedureType::SequenceNumber,
                                       &AdditionalProcedureType::SequenceNumber, "1", "100000", BoundFacet),
      Integer<AuthorisationType04>("AuthorisationType04.SequenceNumber", &AuthorisationType04::SequenceNumber,
                                   &AuthorisationType04::SequenceNumber, "1", "0", BoundFacet),
      Integer<DangerousGoodsType01>("DangerousGoodsType01.SequenceNumber", &DangerousGoodsType01::SequenceNumber,
                                    &DangerousGoodsType01::SequenceNumber, "1", "100000", BoundFacet),
      Integer<TA>("TARICAdditioalCodeType02.SequenceNumber", &TA::SequenceNumber, &TA::SequenceNumber, "1", "0",
                  BoundFacet),
      Integer<NA>("NationalAddialCodeType01.SequenceNumber", &NA::SequenceNumber, &NA::SequenceNumber, "1", "99999",
                  0),
      Integer<DT>("DutiesAndTaxesType.SequenceNumber", &DT::SequenceNumber, &DT::SequenceNumber, "1", "0",
                  BoundFacet),
      Integer<TB>("TaxBaseType.SequenceNumber", &TB::SequenceNumber, &TB::SequenceNumber, "1", "100000",
                  BoundFacet),
      Integer<PK>("PackagingType06.NumberOfPackages", &PK::NumberOfPackages, &PK::NumberOfPackages, "5", "0", 0),
      Integer<PK>("PackagingType06.NumberOfPackages", &PK::NumberOfPackages, &PK::NumberOfPackages, "5", "99999999",
                  0),
      Integer<PK>("PackagingType06.NumberOfPackages", &PK::NumberOfPackages, &PK::NumberOfPackages, "5",
                  "100000000", BoundFacet),
      Integer<PK>("PackagingType06.NumberOfPackages", &PK::NumberOfPackages, &PK::NumberOfPackages, "5", "-1",
                  BoundFacet),
      Integer<PK>("PackagingType06.NumberOfPackages", &PK::NumberOfPackages, &PK::NumberOfPackages, "5", "00",
                  PatternMismatch),
      Integer<PK>("PackagingType06.SequenceNumber", &PK::SequenceNumber, &PK::SequenceNumber, "5", "0", BoundFacet),
      Integer<PD>("PreviousDocumentType08.NumberOfPackages", &PD::NumberOfPackages, &PD::NumberOfPackages, "5", "0",
                  BoundFacet),
      Integer<PD>("PreviousDocumentType08.NumberOfPackages", &PD::NumberOfPackages, &PD::NumberOfPackages, "5",
                  "99999999", 0),
      Integer<PD>("PreviousDocumentType08.GoodsItemNumber", &PD::GoodsItemNumber, &PD::GoodsItemNumber, "5",
                  "100000", BoundFacet),
      Integer<SD>("SupportingDocumentType08.DocumentLineItemNumber", &SD::DocumentLineItemNumber,
                  &SD::DocumentLineItemNumber, "5", "99999", 0),
      Integer<SD>("SupportingDocumentType08.DocumentLineItemNumber", &SD::DocumentLineItemNumber,
                  &SD::DocumentLineItemNumber, "5", "0", BoundFacet),
  };
}

TEST(GoodsItemFacets, EachMemberAcceptsWhatItsFacetsAdmitAndKeepsItsValueOtherwise) {
  // SCOPED_TRACE labels any failure with member and value, e.g. GoodsMeasureType06.NetMass :=
  // "0.0".
  for (const FacetCase& c : FacetCases()) {
    SCOPED_TRACE(c.member + " := \"" + c.value + "\"");
    try {
      c.run(c);
    } catch (const Error& e) {  // the value given first was refused
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(GoodsItemFacets, RefusedValueLeavesAnAbsentOptionalMemberAbsent) {
  // Each member starts absent, and after a refusal its IsValid flag is still false: the refusal
  // does not make it present.
  TaxBaseType base;
  ExpectError([&] { base.MeasurementUnitAndQualifier("KGMXX"); }, PatternMismatch,
              "TaxBaseType.MeasurementUnitAndQualifier");
  EXPECT_FALSE(base.IsValidMeasurementUnitAndQualifier());
  PackagingType06 packaging;
  ExpectError([&] { packaging.NumberOfPackages(Int("100000000")); }, BoundFacet, "PackagingType06.NumberOfPackages");
  EXPECT_FALSE(packaging.IsValidNumberOfPackages());
  SupportingDocumentType08 document;
  ExpectError([&] { document.Currency_("EURO"); }, PatternMismatch, "SupportingDocumentType08.Currency_");
  // The flag of Currency_ is IsValidCurrency, without the trailing underscore.
  EXPECT_FALSE(document.IsValidCurrency());
}

// Unlike the number members, ValidityDate copies the given date into an object the document holds,
// and later sets assign into that same object.
TEST(GoodsItemFacets, ValidityDateKeepsItsOwnObject) {
  SupportingDocumentType08 document;
  auto given = xmlbind::DateTimeValue::ParseDate("2024-02-29");
  document.ValidityDate(given);
  auto held = document.ValidityDate();
  // The held object is not the pointer that was given.
  EXPECT_NE(held, given);
  EXPECT_EQ(held->Lexical(), "2024-02-29");
  // Changing the given object afterwards does not reach the member.
  given->Assign("2025-01-01", xmlbind::DateTimeKind_Date);
  EXPECT_EQ(document.ValidityDate()->Lexical(), "2024-02-29");
  document.ValidityDate(xmlbind::DateTimeValue::ParseDate("2026-12-31"));
  // The second set assigned into the held object rather than replacing it, so the pointer read
  // earlier sees the new date.
  EXPECT_EQ(document.ValidityDate(), held);
  EXPECT_EQ(held->Lexical(), "2026-12-31");
  // A date with a time zone is still a date, but the pattern wants none.
  ExpectError([&] { document.ValidityDate(xmlbind::DateTimeValue::ParseDate("2026-12-31Z")); }, PatternMismatch,
              "SupportingDocumentType08.ValidityDate");
  // The date with a time zone is refused and the held object keeps its last accepted value.
  EXPECT_EQ(held->Lexical(), "2026-12-31");
}

// ------------------------------------------------------------ new objects

TEST(GoodsItemDefaults, NewObjectsHoldDefaultsThatTheirOwnFacetsRefuse) {
  // A new goods item holds number 0, which its own bound of 1 to 999 refuses when set back.
  GoodsItemType15 item;
  auto number = item.DeclarationGoodsItemNumber();
  EXPECT_EQ(number->Lexical(), "0");
  ExpectError([&] { item.DeclarationGoodsItemNumber(number); }, BoundFacet,
              "GoodsItemType15.DeclarationGoodsItemNumber");
  // After the refusal the member still returns the same object as before.
  EXPECT_EQ(item.DeclarationGoodsItemNumber(), number);

  // Procedure exists from the start with an empty RequestedProcedure, which its two-character
  // pattern refuses.
  auto procedure = item.Procedure();
  EXPECT_EQ(procedure->RequestedProcedure(), "");
  ExpectError([&] { procedure->RequestedProcedure(""); }, PatternMismatch, "ProcedureType.RequestedProcedure");

  auto measure = item.Commodity()->GoodsMeasure();
  // NetMass starts at 0, which the above-zero pattern refuses.
  EXPECT_EQ(measure->NetMass()->Lexical(), "0");
  ExpectError([&] { measure->NetMass(measure->NetMass()); }, PatternMismatch, "GoodsMeasureType06.NetMass");

  DutiesAndTaxesType duties;
  EXPECT_EQ(duties.MethodOfPayment(), "");
  // MethodOfPayment starts empty and is refused on length, since it takes exactly one character.
  ExpectError([&] { duties.MethodOfPayment(""); }, LengthFacet, "DutiesAndTaxesType.MethodOfPayment");

  // A flag set without a value makes the member present with its default,
  // unchecked: refused by the positive-amount pattern, admitted by the
  // packaging's minimum of 0.
  TaxBaseType base;
  // Setting the flag alone makes Quantity present with 0, which setting it back shows its pattern
  // refuses.
  base.IsValidQuantity(true);
  EXPECT_EQ(base.Quantity()->Lexical(), "0");
  ExpectError([&] { base.Quantity(base.Quantity()); }, PatternMismatch, "TaxBaseType.Quantity");
  PackagingType06 packaging;
  // SequenceNumber reads 0 without a flag; its bound, minimum 1, refuses that value if set back.
  EXPECT_EQ(packaging.SequenceNumber()->Lexical(), "0");
  packaging.IsValidNumberOfPackages(true);
  // NumberOfPackages admits 0, so setting back the default passes.
  packaging.NumberOfPackages(packaging.NumberOfPackages());
  EXPECT_EQ(packaging.NumberOfPackages()->Lexical(), "0");
  // The present ShippingMarks reads empty, a value its pattern refuses.
  packaging.IsValidShippingMarks(true);
  EXPECT_EQ(packaging.ShippingMarks(), "");

  SupportingDocumentType08 document;
  // A flagged date reads 1900-01-01, of kind Date.
  document.IsValidValidityDate(true);
  EXPECT_EQ(document.ValidityDate()->Lexical(), "1900-01-01");
  EXPECT_EQ(document.ValidityDate()->ValueKind(), xmlbind::DateTimeKind_Date);
}

TEST(GoodsItemDefaults, AbsentOptionalMembersRaiseError7) {
  // Each case calls a getter of an optional member never set, giving source and element name for
  // the expected message.
  struct Case {
    std::function<void()> get;
    std::string source, name;
  };
  GoodsItemType15 item;
  OriginType origin;
  PackagingType06 packaging;
  PreviousDocumentType08 previous;
  SupportingDocumentType08 supporting;
  TaxBaseType base;
  // Collected as lambdas so every getter runs inside ExpectError; getters under Commodity work
  // because a new item already holds a Commodity and its GoodsMeasure.
  const Case cases[] = {
      {[&] { item.StatisticalValue(); }, "GoodsItemType15.StatisticalValue", "statisticalValue"},
      {[&] { item.NatureOfTransaction(); }, "GoodsItemType15.NatureOfTransaction", "natureOfTransaction"},
      {[&] { item.CountryOfExport(); }, "GoodsItemType15.CountryOfExport", "countryOfExport"},
      {[&] { item.CountryOfDestination(); }, "GoodsItemType15.CountryOfDestination", "countryOfDestination"},
      {[&] { item.ReferenceNumberUCR(); }, "GoodsItemType15.ReferenceNumberUCR", "referenceNumberUCR"},
      {[&] { origin.RegionOfDispatch(); }, "OriginType.RegionOfDispatch", "regionOfDispatch"},
      {[&] { item.Commodity()->CusCode(); }, "CommodityType06.CusCode", "cusCode"},
      {[&] { item.Commodity()->GoodsMeasure()->GrossMass(); }, "GoodsMeasureType06.GrossMass", "grossMass"},
      {[&] { item.Commodity()->GoodsMeasure()->SupplementaryUnits(); }, "GoodsMeasureType06.SupplementaryUnits",
       "supplementaryUnits"},
      {[&] { base.MeasurementUnitAndQualifier(); }, "TaxBaseType.MeasurementUnitAndQualifier",
       "measurementUnitAndQualifier"},
      {[&] { base.Amount(); }, "TaxBaseType.Amount", "amount"},
      {[&] { packaging.NumberOfPackages(); }, "PackagingType06.NumberOfPackages", "numberOfPackages"},
      {[&] { packaging.ShippingMarks(); }, "PackagingType06.ShippingMarks", "shippingMarks"},
      {[&] { previous.GoodsItemNumber(); }, "PreviousDocumentType08.GoodsItemNumber", "goodsItemNumber"},
      {[&] { previous.Quantity(); }, "PreviousDocumentType08.Quantity", "quantity"},
      {[&] { supporting.ValidityDate(); }, "SupportingDocumentType08.ValidityDate", "validityDate"},
      {[&] { supporting.IssuingAuthorityName(); }, "SupportingDocumentType08.IssuingAuthorityName",
       "issuingAuthorityName"},
      {[&] { supporting.Currency_(); }, "SupportingDocumentType08.Currency_", "Currency_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Each absent optional getter raises error 7 with source "Class.Property" and a sentence built
    // from the element name, lower camel case except Currency_, which keeps the member's spelling.
    ExpectError(c.get, 7, c.source, test::NotValidSentence(c.name));
  }
}

TEST(GoodsItemDefaults, ChildrenAndCollectionsOfANewGoodsItem) {
  // A new item takes its type name as element name, while its mandatory children exist at once
  // under their entry names; optional children are null until set.
  GoodsItemType15 item;
  EXPECT_EQ(item.ElementName(), "GoodsItemType15");
  EXPECT_EQ(item.Procedure()->ElementName(), "Procedure");
  auto commodity = item.Commodity();
  EXPECT_EQ(commodity->ElementName(), "Commodity");
  EXPECT_EQ(commodity->CommodityCode()->ElementName(), "CommodityCode");
  EXPECT_EQ(commodity->GoodsMeasure()->ElementName(), "GoodsMeasure");
  EXPECT_EQ(commodity->CalculationOfTaxes(), nullptr);
  EXPECT_EQ(item.Consignor(), nullptr);
  EXPECT_EQ(item.Consignee(), nullptr);
  EXPECT_EQ(item.Origin(), nullptr);
  EXPECT_EQ(item.TransportCharges(), nullptr);

  CalculationOfTaxesType02 taxes;
  DutiesAndTaxesType duties;
  // Each case pairs a collection of a new object with its entry name and its minimum and maximum
  // occurrences.
  struct Case {
    std::shared_ptr<xmlbind::CollectionObject> collection;
    std::string name;
    int32_t min, max;
  };
  // Packaging, DutiesAndTaxes and TaxBase need at least one item, Authorisation takes up to 9, the
  // others up to 99; the TARIC collection uses the entry spelling.
  const Case cases[] = {
      {item.Authorisation(), "Authorisation", 0, 9},
      {item.AdditionalSupplyChainActor(), "AdditionalSupplyChainActor", 0, 99},
      {item.Packaging(), "Packaging", 1, 99},
      {item.PreviousDocument(), "PreviousDocument", 0, 99},
      {item.SupportingDocument(), "SupportingDocument", 0, 99},
      {item.TransportDocument(), "TransportDocument", 0, 99},
      {item.AdditionalReference(), "AdditionalReference", 0, 99},
      {item.AdditionalInformation(), "AdditionalInformation", 0, 99},
      {item.Procedure()->AdditionalProcedure(), "AdditionalProcedure", 0, 99},
      {commodity->DangerousGoods(), "DangerousGoods", 0, 99},
      {commodity->CommodityCode()->TaricAdditionalCode(), "TARICAdditionalCode", 0, 99},
      {commodity->CommodityCode()->NationalAdditionalCode(), "NationalAdditionalCode", 0, 99},
      {taxes.DutiesAndTaxes(), "DutiesAndTaxes", 1, 99},
      {duties.TaxBase(), "TaxBase", 1, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ASSERT stops at the first null collection, since the checks below would dereference it.
    ASSERT_NE(c.collection, nullptr);
    EXPECT_EQ(c.collection->ElementName(), c.name);
    // Every collection element is written without a namespace of its own.
    EXPECT_EQ(c.collection->ElementNamespace(), "");
    EXPECT_EQ(c.collection->MinOccurs(), c.min);
    EXPECT_EQ(c.collection->MaxOccurs(), c.max);
    EXPECT_EQ(c.collection->Count(), 0);
  }
}

// ------------------------------------------------------------ TARIC additional code

TEST(TaricAdditionalCode, EntryNameDiffersFromMemberInLetterCaseOnly) {
  CommodityCodeType05 code;
  // Entry 3 of CommodityCodeType05 is the TARIC one: element name and property share one spelling,
  // the C++ member another, differing only in letter case.
  const auto& entry = code.ClassInfo().EntryAt(3);
  EXPECT_EQ(entry.xmlName, "TARICAdditionalCode");
  EXPECT_EQ(entry.property, "TARICAdditionalCode");
  EXPECT_EQ(entry.memberName, "TaricAdditionalCode");
  EXPECT_EQ(code.ClassInfo().EntryAt(4).property, "NationalAdditionalCode");

  // A new item takes the entry's element name, yet substitution is judged by its class name,
  // TARICAdditioalCodeType02.
  auto first = code.TaricAdditionalCode()->AddNew();
  EXPECT_EQ(first->ElementName(), "TARICAdditionalCode");
  EXPECT_TRUE(first->IsSuitableSubstitution("TARICAdditioalCodeType02"));
  EXPECT_FALSE(first->IsSuitableSubstitution("TARICAdditionalCodeType02"));
}

TEST(TaricAdditionalCode, DocumentRoundTripReadsTheCollectionBack) {
  // Built with two TARIC items and one national item, so the written document repeats the entry
  // spelling.
  auto code = std::make_shared<CommodityCodeType05>();
  code->HarmonizedSystemSubHeadingCode("847130");
  code->CombinedNomenclatureCode("00");
  for (const char* value : {"Q1A2", "4999"}) {
    auto taric = code->TaricAdditionalCode()->AddNew();
    // Count after AddNew gives 1, then 2, so the sequence numbers follow the items, which Item
    // indexes from 1.
    taric->SequenceNumber(Int(std::to_string(code->TaricAdditionalCode()->Count())));
    taric->TaricAdditionalCode(value);
  }
  code->NationalAdditionalCode()->AddNew()->NationalAdditionalCode("V");
  // The national item's sequence number is set after adding it, through Item(1).
  code->NationalAdditionalCode()->Item(1)->SequenceNumber(Int("1"));
  const std::string written = code->ToXml();
  // The entry's XML name is what the document uses for each item.
  EXPECT_NE(written.find("<TARICAdditionalCode>"), std::string::npos) << written;

  CommodityCodeType05 read;
  read.FromXml(written);
  auto taric = read.TaricAdditionalCode();
  ASSERT_EQ(taric->Count(), 2);
  EXPECT_EQ(taric->Item(1)->TaricAdditionalCode(), "Q1A2");
  EXPECT_EQ(taric->Item(2)->TaricAdditionalCode(), "4999");
  EXPECT_EQ(taric->Item(2)->SequenceNumber()->Lexical(), "2");
  EXPECT_EQ(taric->Item(2)->ElementName(), "TARICAdditionalCode");
  ASSERT_EQ(read.NationalAdditionalCode()->Count(), 1);
  EXPECT_EQ(read.NationalAdditionalCode()->Item(1)->NationalAdditionalCode(), "V");
  // Reading and writing again gives the same text, so nothing was lost or reordered.
  EXPECT_EQ(read.ToXml(), written);

  // A value that the item's facets refuse is refused on reading as well.
  std::string bad = written;
  // "Q1A" is one character short of the four the facet needs, the same refusal as in the facet
  // cases.
  bad.replace(bad.find("Q1A2"), 4, "Q1A");
  CommodityCodeType05 refused;
  // The refusal on reading names the class spelling, not the entry spelling.
  auto error = test::CatchError([&] { refused.FromXml(bad); }, LengthFacet);
  EXPECT_EQ(error.Source(), "TARICAdditioalCodeType02.TaricAdditionalCode");
}

// ------------------------------------------------------------ full goods item

std::shared_ptr<GoodsItemType15> FullGoodsItem() {
  // Fills every entry of a goods item, with two items in each collection and values at facet
  // edges: GrossMass 0, packages 0 and 99999999, TaxRate 0, currency "usd" in lower case, a
  // no-break space inside the description.
  auto item = std::make_shared<GoodsItemType15>();
  item->DeclarationGoodsItemNumber(Int("12"));
  item->StatisticalValue(Dec("1250.50"));
  item->NatureOfTransaction("11");
  item->CountryOfExport("DE");
  item->CountryOfDestination("US");
  item->ReferenceNumberUCR("4DE123456789-UCR 0001");
  // i = 1 gives type C511 and holder DE123456781; i = 2 gives C512 and DE123456782.
  for (int i = 1; i <= 2; ++i) {
    const std::string n = std::to_string(i);
    auto authorisation = item->Authorisation()->AddNew();
    authorisation->SequenceNumber(Int(n));
    authorisation->Type_("C51" + n);
    authorisation->ReferenceNumber("DE/AUTH/" + n);
    authorisation->HolderOfAuthorisation("DE12345678" + n);
  }
  auto procedure = item->Procedure();
  procedure->RequestedProcedure("10");
  procedure->PreviousProcedure("00");
  for (const char* code : {"C07", "1CG"}) {
    auto additional = procedure->AdditionalProcedure()->AddNew();
    // Sequence numbers are taken from Count after AddNew: 1 for C07, 2 for 1CG.
    additional->SequenceNumber(Int(std::to_string(procedure->AdditionalProcedure()->Count())));
    additional->AdditionalProcedure(code);
  }
  // Consignor, Consignee, Origin, CalculationOfTaxes and TransportCharges are built apart and
  // attached; mandatory children such as Procedure and Commodity are filled in place.
  auto consignor = std::make_shared<ConsignorType03>();
  consignor->IdentificationNumber("DE987654321");
  consignor->Name_("Werkzeugbau Nord GmbH");
  auto consignorAddress = std::make_shared<AddressType05>();
  consignorAddress->StreetAndNumber("Hafenstr. 1");
  consignorAddress->Postcode("20457");
  consignorAddress->City("Hamburg");
  consignorAddress->Country("DE");
  consignor->Address(consignorAddress);
  item->Consignor(consignor);
  auto consignee = std::make_shared<ConsigneeType03>();
  consignee->IdentificationNumber("US1234567");
  consignee->Name_("Toolparts Inc.");
  auto consigneeAddress = std::make_shared<AddressType05>();
  consigneeAddress->StreetAndNumber("1 Harbor Rd");
  consigneeAddress->Postcode("07001");
  consigneeAddress->City("Newark");
  consigneeAddress->Country("US");
  consignee->Address(consigneeAddress);
  item->Consignee(consignee);
  for (int i = 1; i <= 2; ++i) {
    auto actor = item->AdditionalSupplyChainActor()->AddNew();
    actor->SequenceNumber(Int(std::to_string(i)));
    actor->Role(i == 1 ? "MF" : "WH");
    actor->IdentificationNumber("DE55500" + std::to_string(i));
  }
  auto origin = std::make_shared<OriginType>();
  origin->CountryOfOrigin("CN");
  origin->RegionOfDispatch("DE-HH");
  item->Origin(origin);

  auto commodity = item->Commodity();
  // The no-break space lies inside the text, so the "\P{Z}" ends still hold.
  commodity->DescriptionOfGoods("Hand tools, interchangeable (with\u00A0fittings)");
  commodity->CusCode("0123456-7");
  auto code = commodity->CommodityCode();
  code->HarmonizedSystemSubHeadingCode("820713");
  code->CombinedNomenclatureCode("00");
  for (const char* value : {"Q1A2", "4999"}) {
    auto taric = code->TaricAdditionalCode()->AddNew();
    taric->SequenceNumber(Int(std::to_string(code->TaricAdditionalCode()->Count())));
    taric->TaricAdditionalCode(value);
  }
  for (const char* value : {"V", "X9"}) {
    auto national = code->NationalAdditionalCode()->AddNew();
    national->SequenceNumber(Int(std::to_string(code->NationalAdditionalCode()->Count())));
    national->NationalAdditionalCode(value);
  }
  for (const char* un : {"1203", "1993"}) {
    auto dangerous = commodity->DangerousGoods()->AddNew();
    dangerous->SequenceNumber(Int(std::to_string(commodity->DangerousGoods()->Count())));
    dangerous->UNNumber(un);
  }
  auto measure = commodity->GoodsMeasure();
  measure->GrossMass(Dec("0"));
  measure->NetMass(Dec("0.750"));
  measure->SupplementaryUnits(Dec("24"));
  auto taxes = std::make_shared<CalculationOfTaxesType02>();
  taxes->TotalDutiesAndTaxesAmount(Dec("310.20"));
  // Each of the two DutiesAndTaxes gets two TaxBase items, more than the minimum of 1 that writing
  // checks.
  for (int i = 1; i <= 2; ++i) {
    auto duties = taxes->DutiesAndTaxes()->AddNew();
    duties->SequenceNumber(Int(std::to_string(i)));
    duties->TaxType(i == 1 ? "B00" : "A00");
    duties->PayableTaxAmount(Dec(i == 1 ? "155.10" : "0"));
    duties->MethodOfPayment("A");
    for (int j = 1; j <= 2; ++j) {
      auto base = duties->TaxBase()->AddNew();
      base->SequenceNumber(Int(std::to_string(j)));
      base->TaxRate(Dec(j == 1 ? "19" : "0"));
      base->MeasurementUnitAndQualifier("KGM");
      base->Quantity(Dec("0.5"));
      base->Amount(Dec("816.32"));
      base->TaxAmount(Dec("77.55"));
    }
  }
  // Attached last; setting it to null later removes the whole subtree from writing.
  commodity->CalculationOfTaxes(taxes);

  for (int i = 1; i <= 2; ++i) {
    const std::string n = std::to_string(i);
    auto packaging = item->Packaging()->AddNew();
    packaging->SequenceNumber(Int(n));
    packaging->TypeOfPackages("CT");
    packaging->NumberOfPackages(Int(i == 1 ? "0" : "99999999"));
    packaging->ShippingMarks("MARK " + n);

    auto previous = item->PreviousDocument()->AddNew();
    previous->SequenceNumber(Int(n));
    previous->Type_("N337");
    previous->ReferenceNumber("24DE000000000" + n);
    previous->GoodsItemNumber(Int(n));
    previous->TypeOfPackages("PX");
    previous->NumberOfPackages(Int("3"));
    previous->MeasurementUnitAndQualifier("KGM");
    previous->Quantity(Dec("12.5"));

    auto supporting = item->SupportingDocument()->AddNew();
    supporting->SequenceNumber(Int(n));
    supporting->Type_("N935");
    supporting->ReferenceNumber("INV-2024-" + n);
    supporting->DocumentLineItemNumber(Int(n));
    supporting->IssuingAuthorityName("Zollamt Hamburg");
    // The date is built as "2025-07-0" plus n, giving 2025-07-01 and 2025-07-02 for n of 1 and 2.
    supporting->ValidityDate(xmlbind::DateTimeValue::ParseDate("2025-07-0" + n));
    supporting->MeasurementUnitAndQualifier("NAR");
    supporting->Quantity(Dec("2"));
    supporting->Currency_(i == 1 ? "EUR" : "usd");
    supporting->Amount(Dec("0.01"));

    auto transport = item->TransportDocument()->AddNew();
    transport->SequenceNumber(Int(n));
    transport->Type_("N740");
    transport->ReferenceNumber("AWB-" + n);

    auto reference = item->AdditionalReference()->AddNew();
    reference->SequenceNumber(Int(n));
    reference->Type_("Y923");
    reference->ReferenceNumber("REF" + n);

    auto information = item->AdditionalInformation()->AddNew();
    information->SequenceNumber(Int(n));
    information->Code("00200");
    information->Text_("Note " + n);
  }
  auto charges = std::make_shared<TransportChargesType>();
  charges->MethodOfPayment("D");
  item->TransportCharges(charges);
  return item;
}

// The names of an element's child elements, in document order.
std::vector<std::string> ChildNames(const xmlbind::XmlNode* element) {
  // Skips non-element children such as white-space text, and uses the base name, so a prefix never
  // enters the comparison.
  std::vector<std::string> names;
  for (auto* node = element->firstChild(); node != nullptr; node = node->nextSibling())
    if (node->nodeType() == xmlbind::NODE_ELEMENT) names.emplace_back(node->baseName());
  return names;
}

TEST(GoodsItemDocument, FullGoodsItemSurvivesWriteReadWrite) {
  auto item = FullGoodsItem();
  // Attached children are renamed to their entry names, whatever name they had when built.
  EXPECT_EQ(item->Consignor()->ElementName(), "Consignor");
  EXPECT_EQ(item->Origin()->ElementName(), "Origin");
  EXPECT_EQ(item->Commodity()->CalculationOfTaxes()->ElementName(), "CalculationOfTaxes");
  const std::string first = item->ToXml();

  // The factory chooses the class from the root element, so the cast tells whether the document
  // was read as a goods item.
  auto loaded = GetClassFactory()->FromXml(first);
  auto read = std::dynamic_pointer_cast<GoodsItemType15>(loaded);
  ASSERT_NE(read, nullptr) << first;
  EXPECT_EQ(read->ElementName(), "GoodsItemType15");
  const std::string second = read->ToXml();
  EXPECT_EQ(second, first);

  // Every entry is written, once per item, in entry order.
  xmlbind::XmlDocument document;
  // LoadXml returns false on a parse error and ParseErrorReason says why.
  ASSERT_TRUE(document.LoadXml(second)) << document.ParseErrorReason();
  const xmlbind::XmlNode* root = document.DocumentElement();
  EXPECT_EQ(root->baseName(), "GoodsItemType15");
  EXPECT_EQ(root->namespaceURI(), "http://ecs.dgtaxud.ec");
  // Simple members come first, then each collection's items in turn and each child in its entry's
  // place: 28 names, Commodity's own children not among them.
  const std::vector<std::string> expected = {
      "declarationGoodsItemNumber", "statisticalValue", "natureOfTransaction", "countryOfExport",
      "countryOfDestination", "referenceNumberUCR", "Authorisation", "Authorisation", "Procedure", "Consignor",
      "Consignee", "AdditionalSupplyChainActor", "AdditionalSupplyChainActor", "Origin", "Commodity", "Packaging",
      "Packaging", "PreviousDocument", "PreviousDocument", "SupportingDocument", "SupportingDocument",
      "TransportDocument", "TransportDocument", "AdditionalReference", "AdditionalReference",
      "AdditionalInformation", "AdditionalInformation", "TransportCharges"};
  EXPECT_EQ(ChildNames(root), expected);

  // Values read back through the typed members, where the kinds differ.
  EXPECT_EQ(read->StatisticalValue()->Lexical(), "1250.50");
  EXPECT_EQ(read->ReferenceNumberUCR(), "4DE123456789-UCR 0001");
  EXPECT_EQ(read->Authorisation()->Item(2)->HolderOfAuthorisation(), "DE123456782");
  EXPECT_EQ(read->Procedure()->AdditionalProcedure()->Item(2)->AdditionalProcedure(), "1CG");
  EXPECT_EQ(read->Consignee()->Address()->Postcode(), "07001");
  EXPECT_EQ(read->Origin()->RegionOfDispatch(), "DE-HH");
  auto commodity = read->Commodity();
  EXPECT_EQ(commodity->DescriptionOfGoods(), "Hand tools, interchangeable (with\u00A0fittings)");
  EXPECT_EQ(commodity->CommodityCode()->TaricAdditionalCode()->Item(1)->TaricAdditionalCode(), "Q1A2");
  EXPECT_EQ(commodity->CommodityCode()->NationalAdditionalCode()->Item(2)->NationalAdditionalCode(), "X9");
  EXPECT_EQ(commodity->GoodsMeasure()->GrossMass()->Lexical(), "0");
  // Even 0.750 keeps its trailing zero.
  EXPECT_EQ(commodity->GoodsMeasure()->NetMass()->Lexical(), "0.750");
  auto taxes = commodity->CalculationOfTaxes();
  ASSERT_NE(taxes, nullptr);
  ASSERT_EQ(taxes->DutiesAndTaxes()->Count(), 2);
  EXPECT_EQ(taxes->DutiesAndTaxes()->Item(2)->TaxBase()->Count(), 2);
  EXPECT_EQ(taxes->DutiesAndTaxes()->Item(2)->TaxBase()->Item(2)->ElementName(), "TaxBase");
  EXPECT_EQ(read->Packaging()->Item(1)->NumberOfPackages()->Lexical(), "0");
  auto supporting = read->SupportingDocument()->Item(2);
  EXPECT_EQ(supporting->ValidityDate()->Lexical(), "2025-07-02");
  EXPECT_EQ(supporting->ValidityDate()->ValueKind(), xmlbind::DateTimeKind_Date);
  EXPECT_EQ(supporting->Currency_(), "usd");
  EXPECT_EQ(read->TransportCharges()->MethodOfPayment(), "D");
}

TEST(GoodsItemDocument, CountsAreCheckedOnlyWhenWritten) {
  auto item = FullGoodsItem();
  // Clear leaves Packaging below its minimum of 1; the collection accepts it, and only ToXml
  // raises ItemCount.
  item->Packaging()->Clear();
  test::CatchError([&] { item->ToXml(); }, xmlbind::errc::ItemCount);

  item = FullGoodsItem();
  while (item->Authorisation()->Count() < 10) item->Authorisation()->AddNew();  // accepted while filling
  test::CatchError([&] { item->ToXml(); }, xmlbind::errc::ItemCount);
  // Remove takes a 1-based index, so 10 removes the tenth item and leaves nine, which writes.
  item->Authorisation()->Remove(10);
  EXPECT_NO_THROW(item->ToXml());

  item = FullGoodsItem();
  // An empty TaxBase inside the first DutiesAndTaxes fails when written.
  item->Commodity()->CalculationOfTaxes()->DutiesAndTaxes()->Item(1)->TaxBase()->Clear();
  test::CatchError([&] { item->ToXml(); }, xmlbind::errc::ItemCount);
  // With CalculationOfTaxes removed, the empty TaxBase is no longer written and so no longer
  // counted.
  item->Commodity()->CalculationOfTaxes(nullptr);
  EXPECT_NO_THROW(item->ToXml());
}

}  // namespace
