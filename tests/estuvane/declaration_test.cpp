// The declaration data and the parties of the registration block: absent
// items of every class of the block, the facets of the declaration data with
// its clearing agent, delivery and chemistry details and guarantee
// references, validity flags and value objects, and code lists checked on
// writing and reading.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Estuvane/Estuvane.hpp"
#include "FacetTable.hpp"
#include "OptionalChecks.hpp"
#include "Namespaces.hpp"
#include "TestSupport.hpp"

using namespace Estuvane;
using test::Compact;
using test::ExpectError;
using xmlbind::DateTimeValue;
using xmlbind::DecimalValue;
namespace errc = xmlbind::errc;

namespace {

// Builds one test::OptionalCase from a host object, its class and a bare property name; #property
// gives the name as text for reports, and the number becomes the case's third field, the slot the
// Currency_ case fills by hand. The table uses 8 for code-list members and 7 for text, decimal and
// date members. These match the error numbers the header tests expect when an absent member of
// each sort is read.
#define OPTIONAL_CASE(number, object, cls, property) TEST_OPTIONAL_CASE(object, cls, property, #property, number)

}  // namespace

// ------------------------------------------------------------------ absent items

TEST(DeclarationData, OptionalMembersAreAbsentUntilSet) {
  // One fresh object per class, so every case starts from a member that was never set. The
  // Currency_ case captures d by reference and so works on this very object.
  ExciseTaxesDeclarationType d;
  ClearingAgentType agent;
  DeliveryDetailsType delivery;
  ExciseTaxesObligeeType obligee;
  ComplementaryConsigneesType partner;
  VesselRegistraionDetailsType vessel;
  // Each case carries a reader of the member and a getter and a setter for its validity flag.
  // Currency_ is written out in full because its flag, IsValidCurrency, lacks the property's
  // trailing underscore.
  test::ExpectOptionalMembers({
      OPTIONAL_CASE(7, d, ExciseTaxesDeclarationType, FallbackDocumentReference),
      OPTIONAL_CASE(7, d, ExciseTaxesDeclarationType, FallbackOffice),
      OPTIONAL_CASE(7, d, ExciseTaxesDeclarationType, RegistrationDate),
      OPTIONAL_CASE(7, d, ExciseTaxesDeclarationType, TotalPackages),
      OPTIONAL_CASE(7, d, ExciseTaxesDeclarationType, FinancialResponsibleTaxId),
      OPTIONAL_CASE(7, d, ExciseTaxesDeclarationType, DestinationCountry),
      OPTIONAL_CASE(8, d, ExciseTaxesDeclarationType, ExistenceOfContainerFlag),
      OPTIONAL_CASE(7, d, ExciseTaxesDeclarationType, DeliveryConditions),
      test::OptionalCase{"ExciseTaxesDeclarationType.Currency_", "Currency_", 7, [&] { (void)d.Currency_(); },
                         [&] { return d.IsValidCurrency(); }, [&](bool v) { d.IsValidCurrency(v); }},
      OPTIONAL_CASE(7, d, ExciseTaxesDeclarationType, InvoiceAmount),
      OPTIONAL_CASE(7, d, ExciseTaxesDeclarationType, ExchangeFactor),
      OPTIONAL_CASE(8, d, ExciseTaxesDeclarationType, ChemicalAnalysisPerformedFlag),
      OPTIONAL_CASE(8, d, ExciseTaxesDeclarationType, ThroughSimplifiedProcedureFlag),
      OPTIONAL_CASE(7, d, ExciseTaxesDeclarationType, OfficeOfDispatch),
      OPTIONAL_CASE(8, d, ExciseTaxesDeclarationType, CertificateIssuanceFlag),
      OPTIONAL_CASE(7, d, ExciseTaxesDeclarationType, CalculationOfTaxesDate),
      OPTIONAL_CASE(7, agent, ClearingAgentType, ClearingAgentEORI),
      OPTIONAL_CASE(7, agent, ClearingAgentType, ClearingAgentAfm),
      OPTIONAL_CASE(7, agent, ClearingAgentType, SpecialReferenceCode),
      OPTIONAL_CASE(7, delivery, DeliveryDetailsType, DipennakNumber),
      OPTIONAL_CASE(8, obligee, ExciseTaxesObligeeType, ObligeeIdentificationType),
      OPTIONAL_CASE(8, partner, ComplementaryConsigneesType, ExemptionBeneficiaryFlag),
      OPTIONAL_CASE(7, partner, ComplementaryConsigneesType, OwnershipPercentage),
      // The source names the class as the library spells it, cut.
      OPTIONAL_CASE(7, vessel, VesselRegistraionDetailsType, VesselIMO),
      OPTIONAL_CASE(7, vessel, VesselRegistraionDetailsType, VesselCountryOfOrigin),
      OPTIONAL_CASE(7, vessel, VesselRegistraionDetailsType, VesselCategory),
      OPTIONAL_CASE(7, vessel, VesselRegistraionDetailsType, VesselCapacity),
      OPTIONAL_CASE(7, vessel, VesselRegistraionDetailsType, VesselHorsePower),
  });
}

TEST(DeclarationData, NewObjectsHoldTheirDefaultsAndWriteTheFirstMembers) {
  ExciseTaxesDeclarationType d;
  // A standalone declaration takes its type name as its element name. The envelope tests show it
  // renamed to ExciseTaxesDeclaration once it is placed under a registration block.
  EXPECT_EQ(d.ElementName(), "ExciseTaxesDeclarationType");
  // The six mandatory text members start as empty strings rather than being absent.
  for (const std::string* text : {&d.LocalReferenceNumber(), &d.RegistrationOffice(), &d.DocumentNumber(),
                                  &d.TotalDocuments(), &d.NumberOfRows(), &d.DispatchCountry()})
    EXPECT_EQ(*text, "");
  // ClearingAgent is a mandatory child built together with the declaration. The two detail
  // children stay null until set.
  EXPECT_EQ(d.ClearingAgent()->ElementName(), "ClearingAgent");
  EXPECT_EQ(d.GeneralChemistryDetails(), nullptr);
  EXPECT_EQ(d.DeliveryDetails(), nullptr);
  // Never-set code lists hold member 0 and write its code; no optional item is written.
  const std::string text = Compact(d);
  // Each probe ends with the '<' of the closing tag, so it pins the whole text content:
  // '<ie:Fallbackflag>0<' matches only when the element holds exactly 0. The ClearingAgent probe
  // also shows the agent writing its own code element with the default 1.
  for (const char* element :
       {"<ie:Fallbackflag>0<", "<ie:DocumentState>0<", "<ie:PaymentMethodCode>A<", "<ie:DeclarationTypeCode>30<",
        "<ie:ClearingAgent><ie:ClearingAgentType>1</ie:ClearingAgentType></ie:ClearingAgent>"})
    EXPECT_NE(text.find(element), std::string::npos) << element << "\n" << text;
  // Currency_ was never made present, so its name appears nowhere in the output. The empty
  // GuaranteeReference list writes no element at all, not even an empty wrapper.
  EXPECT_EQ(text.find("Currency"), std::string::npos);
  EXPECT_EQ(text.find("GuaranteeReference"), std::string::npos);

  ExciseTaxesObligeeType obligee;
  // A new obligee holds member _1 of its code list and has no contact details.
  EXPECT_EQ(obligee.ObligeeType(), ExciseTaxesObligeeTypeCodes_1);
  EXPECT_EQ(obligee.ContactDetails(), nullptr);
  // ObligeeIdentification, never set, still appears as an empty element. The unset optional
  // ObligeeIdentificationType does not appear at all.
  EXPECT_EQ(Compact(obligee), "<ie:ExciseTaxesObligeeType xmlns:ie=\"" + kIe +
                                  "\"><ie:ObligeeType>1</ie:ObligeeType><ie:ObligeeIdentification/>"
                                  "</ie:ExciseTaxesObligeeType>");
  ExciseTaxesDecnConsigneeType consignee;
  // The consignee's element name spells out the full type name, which differs from its class name
  // ExciseTaxesDecnConsigneeType. The substitution checks in the reading test rely on the two
  // names differing.
  EXPECT_EQ(consignee.ElementName(), "ExciseTaxesDeclarationConsigneeType");
  // Defaults differ from list to list: the consignee type starts at _0, its identification type at
  // _1.
  EXPECT_EQ(consignee.ConsigneeType(), ExciseTaxesConsignee_0);
  EXPECT_EQ(consignee.ConsigneeIdentificationType(), PersonIdentifiationTypeCodes_1);
  EXPECT_EQ(consignee.ContactDetails(), nullptr);
  EXPECT_EQ(consignee.SpecialConsignee(), nullptr);
  EXPECT_EQ(consignee.VesselRegistrationDetails(), nullptr);
  // Two calls return the same pointer, so the complementary consignees list is made once and kept
  // rather than built on each read.
  EXPECT_EQ(consignee.ComplementaryConsignees(), consignee.ComplementaryConsignees());
  EXPECT_EQ(SpecialConsigneeType().SpecialConsigneeLicenseType(), SpecialConsigncenseTypeCodes_1);
  EXPECT_EQ(VesselRegistraionDetailsType().VesselRegistrationType(), VesselRegistrationTypeCodes_1);
  // The consignor's type list defaults to _0, like the consignee's type. The special-consignee
  // licence list and the vessel registration list default to _1.
  EXPECT_EQ(ExciseTaxesDecnConsignorType().ExciseTaxesDeclarationConsignorType(), ExciseTaxesDecignorTypeCodes_0);
  // A new guarantee reference holds an amount object whose text is 0, not a null amount.
  EXPECT_EQ(GuaranteeReferenceType().GuaranteeAmount()->Lexical(), "0");
}

// ------------------------------------------------------------------ facets

TEST(DeclarationData, DeclarationFacets) {
  using D = ExciseTaxesDeclarationType;
  // Error numbers expected from a refused set; 0 in a case means the value is taken.
  const int32_t pattern = errc::PatternMismatch, length = errc::LengthFacet, bound = errc::BoundFacet;
  // A well-formed office code, used as the start value of all three office members.
  const std::string office = "GR002301";
  // Each entry names the member, builds a field from a start value and its getter and setter pair,
  // and lists values with the error each should raise. For LocalReferenceNumber, 22 characters
  // pass and 23 fail on length, while an empty text fails on the pattern. For RegistrationOffice,
  // the empty text fails on length instead. FallbackOffice takes exactly 8 characters, and
  // 'DEa1b2c3' passes while 'gr002301' and 'G2002301' fail the pattern.
  const std::vector<test::FieldCases> fields = {
      {"ExciseTaxesDeclarationType.LocalReferenceNumber",
       test::TextField<D>("LRN", &D::LocalReferenceNumber, &D::LocalReferenceNumber),
       {{std::string(22, 'L'), 0}, {std::string(23, 'L'), length}, {"", pattern}}},
      {"ExciseTaxesDeclarationType.FallbackDocumentReference",
       test::TextField<D>("F", &D::FallbackDocumentReference, &D::FallbackDocumentReference),
       {{std::string(18, 'F'), 0}, {std::string(19, 'F'), length}}},
      {"ExciseTaxesDeclarationType.FallbackOffice", test::TextField<D>(office, &D::FallbackOffice, &D::FallbackOffice),
       {{"DEa1b2c3", 0}, {"GR00230", length}, {"GR0023011", length}, {"gr002301", pattern}, {"G2002301", pattern}}},
      {"ExciseTaxesDeclarationType.RegistrationOffice",
       test::TextField<D>(office, &D::RegistrationOffice, &D::RegistrationOffice),
       {{"GRZZZZZZ", 0}, {"Gr002301", pattern}, {"", length}}},
      {"ExciseTaxesDeclarationType.OfficeOfDispatch",
       test::TextField<D>(office, &D::OfficeOfDispatch, &D::OfficeOfDispatch),
       {{"DE004850", 0}, {"DE00485-", pattern}}},
      {"ExciseTaxesDeclarationType.DocumentNumber", test::TextField<D>("1", &D::DocumentNumber, &D::DocumentNumber),
       {{"99", 0}, {"07", 0}, {"100", length}, {"1a", pattern}}},
      {"ExciseTaxesDeclarationType.TotalDocuments", test::TextField<D>("1", &D::TotalDocuments, &D::TotalDocuments),
       {{"12", 0}, {"123", length}, {"A", pattern}}},
      {"ExciseTaxesDeclarationType.NumberOfRows", test::TextField<D>("1", &D::NumberOfRows, &D::NumberOfRows),
       {{"999", 0}, {"1000", length}, {"1 2", pattern}}},
      {"ExciseTaxesDeclarationType.TotalPackages", test::TextField<D>("1", &D::TotalPackages, &D::TotalPackages),
       {{"12 pk", 0}, {"ABCDE", 0}, {"123456", length}}},
      {"ExciseTaxesDeclarationType.FinancialResponsibleTaxId",
       test::TextField<D>("1", &D::FinancialResponsibleTaxId, &D::FinancialResponsibleTaxId),
       {{std::string(12, '9'), 0}, {std::string(13, '9'), length}}},
      {"ExciseTaxesDeclarationType.DispatchCountry", test::TextField<D>("DE", &D::DispatchCountry, &D::DispatchCountry),
       {{"gr", 0}, {"Gr", 0}, {"G1", pattern}, {"GRC", length}, {"G", length}}},
      {"ExciseTaxesDeclarationType.DestinationCountry",
       test::TextField<D>("GR", &D::DestinationCountry, &D::DestinationCountry), {{"it", 0}, {"I7", pattern}}},
      {"ExciseTaxesDeclarationType.DeliveryConditions",
       test::TextField<D>("DAP", &D::DeliveryConditions, &D::DeliveryConditions), {{"E", 0}, {"DDPX", length}}},
      {"ExciseTaxesDeclarationType.Currency_", test::TextField<D>("EUR", &D::Currency_, &D::Currency_),
       {{"€", 0}, {"usd", 0}, {"EURO", length}, {"", pattern}}},
      {"ExciseTaxesDeclarationType.InvoiceAmount", test::DecimalField<D>("1", &D::InvoiceAmount, &D::InvoiceAmount),
       {{"0", 0}, {"0.00", 0}, {"123456789012345678901234567890.123456", 0}, {"-0.01", bound}, {"-1", bound}}},
      {"ExciseTaxesDeclarationType.ExchangeFactor", test::DecimalField<D>("1", &D::ExchangeFactor, &D::ExchangeFactor),
       {{"0.000001", 0}, {"-0.000001", bound}}},
      {"ExciseTaxesDeclarationType.RegistrationDate",
       test::DateField<D>("2026-11-05", &D::RegistrationDate, &D::RegistrationDate),
       {{"2024-02-29", 0}, {"2026-11-05Z", pattern}}},
      {"ExciseTaxesDeclarationType.CalculationOfTaxesDate",
       test::DateField<D>("2026-11-05", &D::CalculationOfTaxesDate, &D::CalculationOfTaxesDate),
       {{"1900-01-01", 0}, {"2026-11-06-05:00", pattern}}},
  };
  // The whole table goes to RunFieldCases in one call. Among its cases, DocumentNumber takes '07'
  // but not the three-character '100', and DispatchCountry takes lower-case 'gr'. Currency_ takes
  // '€' yet refuses ''. InvoiceAmount takes 0 and a 36-digit value but refuses -0.01 on its bound.
  // Both dates accept the leap day 2024-02-29 and refuse a time-zone suffix on the pattern.
  test::RunFieldCases(fields);
}

TEST(DeclarationData, DetailsAgentAndGuaranteeFacets) {
  using A = ClearingAgentType;
  using L = DeliveryDetailsType;
  using C = GeneralChemistryDetailsType;
  using G = GuaranteeReferenceType;
  const int32_t pattern = errc::PatternMismatch, length = errc::LengthFacet, bound = errc::BoundFacet;
  // The limits shown by these cases are 17 characters for the EORI and the guarantee reference
  // number, 10 for the tax number and 5 for the special reference code. The vehicle number allows
  // 40, the transport mode 2, the Dipennak number 21, and each chemistry reference 14. The EORI
  // and the analysis reference also refuse an empty text on their pattern.
  const std::vector<test::FieldCases> fields = {
      {"ClearingAgentType.ClearingAgentEORI", test::TextField<A>("E", &A::ClearingAgentEORI, &A::ClearingAgentEORI),
       {{std::string(17, 'E'), 0}, {std::string(18, 'E'), length}, {"", pattern}}},
      {"ClearingAgentType.ClearingAgentAfm", test::TextField<A>("A", &A::ClearingAgentAfm, &A::ClearingAgentAfm),
       {{std::string(10, '0'), 0}, {std::string(11, '0'), length}}},
      {"ClearingAgentType.SpecialReferenceCode",
       test::TextField<A>("S", &A::SpecialReferenceCode, &A::SpecialReferenceCode),
       {{"CB-17", 0}, {"CB-170", length}}},
      {"DeliveryDetailsType.TransportVehicleIdentificationNumber",
       test::TextField<L>("V", &L::TransportVehicleIdentificationNumber, &L::TransportVehicleIdentificationNumber),
       {{std::string(40, 'V'), 0}, {std::string(41, 'V'), length}}},
      {"DeliveryDetailsType.TransportVehicleCountry",
       test::TextField<L>("DE", &L::TransportVehicleCountry, &L::TransportVehicleCountry),
       {{"bg", 0}, {"B", length}, {"BGR", length}, {"B1", pattern}}},
      {"DeliveryDetailsType.NationalTransportMode",
       test::TextField<L>("3", &L::NationalTransportMode, &L::NationalTransportMode), {{"31", 0}, {"310", length}}},
      {"DeliveryDetailsType.DipennakNumber", test::TextField<L>("D", &L::DipennakNumber, &L::DipennakNumber),
       {{std::string(21, 'D'), 0}, {std::string(22, 'D'), length}}},
      {"GeneralChemistryDetailsType.SampleReference",
       test::TextField<C>("S", &C::SampleReference, &C::SampleReference),
       {{std::string(14, 'S'), 0}, {std::string(15, 'S'), length}}},
      {"GeneralChemistryDetailsType.AnalysisReference",
       test::TextField<C>("A", &C::AnalysisReference, &C::AnalysisReference),
       {{std::string(14, 'A'), 0}, {std::string(15, 'A'), length}, {"", pattern}}},
      {"GuaranteeReferenceType.GuaranteeReferenceNumber",
       test::TextField<G>("G", &G::GuaranteeReferenceNumber, &G::GuaranteeReferenceNumber),
       {{std::string(17, 'G'), 0}, {std::string(18, 'G'), length}}},
      {"GuaranteeReferenceType.GuaranteeAmount", test::DecimalField<G>("1", &G::GuaranteeAmount, &G::GuaranteeAmount),
       {{"0", 0}, {"25000.00", 0}, {"-25000.00", bound}}},
  };
  // Among these, the vehicle country takes lower-case 'bg' but exactly two letters. The guarantee
  // amount accepts 0 and refuses a negative value on its bound.
  test::RunFieldCases(fields);
}

// ------------------------------------------------------------------ validity flags and value objects

TEST(DeclarationData, ValidityFlagsResetTheirMembersOnlyWhenTheyChange) {
  ExciseTaxesDeclarationType d;
  // A refused value leaves an absent member absent; a taken one makes it present.
  EXPECT_THROW(d.Currency_("EURO"), xmlbind::Error);
  EXPECT_FALSE(d.IsValidCurrency());
  d.Currency_("EUR");
  EXPECT_TRUE(d.IsValidCurrency());
  // Once present, a refused set keeps the earlier 'EUR' rather than clearing the member.
  EXPECT_THROW(d.Currency_("EURO"), xmlbind::Error);
  EXPECT_EQ(d.Currency_(), "EUR");

  // A decimal is held as given; dropping it replaces it with a new zero.
  d.IsValidInvoiceAmount(true);
  // Raising the flag on an absent decimal creates a fresh value whose text is 0.
  EXPECT_EQ(d.InvoiceAmount()->Lexical(), "0");
  auto amount = DecimalValue::Parse("29700.00");
  d.InvoiceAmount(amount);
  // The setter keeps the caller's object itself, so the same pointer comes back.
  EXPECT_EQ(d.InvoiceAmount(), amount);
  // Raising an already raised flag changes nothing, so the stored object survives.
  d.IsValidInvoiceAmount(true);
  EXPECT_EQ(d.InvoiceAmount(), amount);
  d.IsValidInvoiceAmount(false);
  d.IsValidInvoiceAmount(true);
  // Dropping the flag and raising it again replaces the stored object with a new zero. The
  // caller's object still keeps its own text.
  EXPECT_NE(d.InvoiceAmount(), amount);
  EXPECT_EQ(d.InvoiceAmount()->Lexical(), "0");
  EXPECT_EQ(amount->Lexical(), "29700.00");

  // A date is copied into the object the member holds.
  d.IsValidRegistrationDate(true);
  // held is the member's own date object; raising the flag gave it the text 1900-01-01.
  auto held = d.RegistrationDate();
  EXPECT_EQ(held->Lexical(), "1900-01-01");
  auto given = DateTimeValue::ParseDate("2026-11-05");
  // Unlike the decimal setter, the date setter writes the given value into held. The pointer stays
  // the same while its text becomes 2026-11-05. A later change to given therefore does not reach
  // the member.
  d.RegistrationDate(given);
  EXPECT_EQ(d.RegistrationDate(), held);
  EXPECT_EQ(held->Lexical(), "2026-11-05");
  given->Assign("2026-12-31", xmlbind::DateTimeKind_Date);
  EXPECT_EQ(d.RegistrationDate()->Lexical(), "2026-11-05");

  // Setting a code-list flag from absent to present gives member 0.
  d.ExistenceOfContainerFlag(Flag_1);
  d.IsValidExistenceOfContainerFlag(false);
  d.IsValidExistenceOfContainerFlag(true);
  EXPECT_EQ(d.ExistenceOfContainerFlag(), Flag_0);

  // A flag let empties its text; let again it is present and empty.
  ClearingAgentType agent;
  // CB-17 is within the five-character limit, so the set is taken before the flag reset discards
  // it.
  agent.SpecialReferenceCode("CB-17");
  agent.IsValidSpecialReferenceCode(false);
  agent.IsValidSpecialReferenceCode(true);
  EXPECT_EQ(agent.SpecialReferenceCode(), "");

  // The obligee's identification type: a Let makes it present; reset gives member 0.
  ExciseTaxesObligeeType obligee;
  obligee.IsValidObligeeIdentificationType(false);  // no change
  // A set alone, with no flag call, makes the member present and written with code 3.
  obligee.ObligeeIdentificationType(PersonIdentifiationTypeCodes_3);
  EXPECT_NE(Compact(obligee).find("<ie:ObligeeIdentificationType>3<"), std::string::npos);
  obligee.IsValidObligeeIdentificationType(false);
  EXPECT_EQ(Compact(obligee).find("ObligeeIdentificationType"), std::string::npos);
  // Raising the flag after the drop gives PersonIdentifiationTypeCodes_1, the value a new
  // consignee holds for its identification type, not the 3 set before.
  obligee.IsValidObligeeIdentificationType(true);
  EXPECT_EQ(obligee.ObligeeIdentificationType(), PersonIdentifiationTypeCodes_1);

  // A percentage is the host's object until its flag drops.
  ComplementaryConsigneesType partner;
  auto share = DecimalValue::Parse("12.5");
  // As with InvoiceAmount, the setter stores the caller's object, so the same pointer comes back.
  partner.OwnershipPercentage(share);
  EXPECT_EQ(partner.OwnershipPercentage(), share);
  // A negative percentage is refused and the stored share stays in place.
  EXPECT_THROW(partner.OwnershipPercentage(DecimalValue::Parse("-1")), xmlbind::Error);
  EXPECT_EQ(partner.OwnershipPercentage(), share);
  // Dropping the flag leaves the element out of the output but does not touch the caller's object.
  partner.IsValidOwnershipPercentage(false);
  EXPECT_EQ(Compact(partner).find("OwnershipPercentage"), std::string::npos);
  EXPECT_EQ(share->Lexical(), "12.5");

  // A vessel's empty IMO is present though its pattern refuses a Let of it.
  VesselRegistraionDetailsType vessel;
  // Raising the flag sets the IMO to an empty text without running the pattern. The setter does
  // run the pattern, and the next set refuses that same empty text.
  vessel.IsValidVesselIMO(true);
  EXPECT_EQ(vessel.VesselIMO(), "");
  EXPECT_THROW(vessel.VesselIMO(""), xmlbind::Error);
  // Setting RO makes the category present, so raising the flag afterwards is no change and keeps
  // RO.
  vessel.VesselCategory("RO");
  vessel.IsValidVesselCategory(true);
  EXPECT_EQ(vessel.VesselCategory(), "RO");
}

// ------------------------------------------------------------------ code lists on writing and reading

TEST(DeclarationData, CodeValuesOutsideTheirListsFailOnlyWhenWritten) {
  // Each case pairs a writer with the error source and description it must report.
  struct Case {
    std::function<std::string()> write;  // lets an outsider, then writes
    const char* source;
    const char* description;
  };
  // Each description is this prefix plus the list name and the stored integer in brackets, for
  // example 'Unknown enumeration value for Estuvane.ClearingAgentTypeCodes [3]'.
  const std::string p = "Unknown enumeration value for Estuvane.";
  // Every lambda stores an integer cast into the enum and then writes. The error source names the
  // list's ToString conversion, so the refusal comes from writing. The -1 case shows that a
  // negative integer is stored and reported as it stands.
  const std::vector<Case> cases = {
      {[] { ClearingAgentType a; a.ClearingAgentTypeA(static_cast<ClearingAgentTypeCodes>(3)); return a.ToXml(); },
       "ClearingAgentTypeCodesToString", "ClearingAgentTypeCodes [3]"},
      {[] {
         ExciseTaxesDecnConsignorType c;
         c.ExciseTaxesDeclarationConsignorType(static_cast<ExciseTaxesDecignorTypeCodes>(2));
         return c.ToXml();
       },
       "ExciseTaxesDecignorTypeCodesToString", "ExciseTaxesDecignorTypeCodes [2]"},
      {[] { ExciseTaxesObligeeType o; o.ObligeeType(static_cast<ExciseTaxesObligeeTypeCodes>(7)); return o.ToXml(); },
       "ExciseTaxesObligeeTypeCodesToString", "ExciseTaxesObligeeTypeCodes [7]"},
      {[] {
         ComplementaryConsigneesType c;
         c.ExemptionBeneficiaryFlag(static_cast<Flag>(2));
         return c.ToXml();
       },
       "FlagToString", "Flag [2]"},
      {[] {
         ExciseTaxesDecnConsigneeType c;
         c.ConsigneeIdentificationType(static_cast<PersonIdentifiationTypeCodes>(-1));
         return c.ToXml();
       },
       "PersonIdentifiationTypeCodesToString", "PersonIdentifiationTypeCodes [-1]"},
      {[] {
         SpecialConsigneeType s;
         s.SpecialConsigneeLicenseType(static_cast<SpecialConsigncenseTypeCodes>(6));
         return s.ToXml();
       },
       "SpecialConsigncenseTypeCodesToString", "SpecialConsigncenseTypeCodes [6]"},
      {[] {
         VesselRegistraionDetailsType v;
         v.VesselRegistrationType(static_cast<VesselRegistrationTypeCodes>(2));
         return v.ToXml();
       },
       "VesselRegistrationTypeCodesToString", "VesselRegistrationTypeCodes [2]"},
      {[] { ExciseTaxesDeclarationType d; d.DeclarationTypeCode(static_cast<DeclarationTypeCodes>(49)); return d.ToXml(); },
       "DeclarationTypeCodesToString", "DeclarationTypeCodes [49]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Each case must raise error 9 with its ToString source and the full description; SCOPED_TRACE
    // names the failing case.
    ExpectError(c.write, 9, c.source, p + c.description);
  }
  // An absent optional code is not converted.
  ExciseTaxesObligeeType o;
  // 9 is outside the list, but with its flag dropped the member is skipped on writing and never
  // converted, so no error arises.
  o.ObligeeIdentificationType(static_cast<PersonIdentifiationTypeCodes>(9));
  o.IsValidObligeeIdentificationType(false);
  EXPECT_NO_THROW(o.ToXml());
}

TEST(DeclarationData, ElementsNamedAfterTheirClassReadBackIntoTheirProperties) {
  // The clearing agent's first element bears its type's name; so does the consignor's.
  ClearingAgentType agent;
  // The code property is ClearingAgentTypeA, yet its element is named ClearingAgentType, the same
  // as the agent's own standalone element. The output therefore nests one ClearingAgentType inside
  // another.
  agent.ClearingAgentTypeA(ClearingAgentTypeCodes_3);
  EXPECT_EQ(Compact(agent), "<ie:ClearingAgentType xmlns:ie=\"" + kIe +
                                "\"><ie:ClearingAgentType>3</ie:ClearingAgentType></ie:ClearingAgentType>");
  // The factory picks the class from the outer element, and the cast gives null for any other
  // class, which the ASSERT stops on. Reading back code 3 shows that the inner element lands in
  // the property rather than in a new agent.
  auto agentBack = std::dynamic_pointer_cast<ClearingAgentType>(GetClassFactory()->FromXml(agent.ToXml()));
  ASSERT_NE(agentBack, nullptr);
  EXPECT_EQ(agentBack->ClearingAgentTypeA(), ClearingAgentTypeCodes_3);

  ExciseTaxesDecnConsignorType consignor;
  // The consignor likewise writes its code element under the same name as its own outer element.
  consignor.ExciseTaxesDeclarationConsignorType(ExciseTaxesDecignorTypeCodes_1);
  consignor.TaxOrVehicleWarehouseReference("GR00TW0471");
  EXPECT_EQ(Compact(consignor),
            "<ie:ExciseTaxesDeclarationConsignorType xmlns:ie=\"" + kIe +
                "\"><ie:ExciseTaxesDeclarationConsignorType>1</ie:ExciseTaxesDeclarationConsignorType>"
                "<ie:TaxOrVehicleWarehouseReference>GR00TW0471</ie:TaxOrVehicleWarehouseReference>"
                "</ie:ExciseTaxesDeclarationConsignorType>");
  // Substitution goes by class name: the consignor's and consignee's class names are accepted, and
  // the element names they write are refused.
  EXPECT_TRUE(consignor.IsSuitableSubstitution("ExciseTaxesDecnConsignorType"));
  EXPECT_FALSE(consignor.IsSuitableSubstitution("ExciseTaxesDeclarationConsignorType"));
  EXPECT_TRUE(ExciseTaxesDecnConsigneeType().IsSuitableSubstitution("ExciseTaxesDecnConsigneeType"));
  EXPECT_FALSE(ExciseTaxesDecnConsigneeType().IsSuitableSubstitution("ExciseTaxesDeclarationConsigneeType"));
  auto back = std::dynamic_pointer_cast<ExciseTaxesDecnConsignorType>(GetClassFactory()->FromXml(consignor.ToXml()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ExciseTaxesDeclarationConsignorType(), ExciseTaxesDecignorTypeCodes_1);

  // A code text that is no member of its list refuses the document.
  const std::string bad = "<ie:ClearingAgentType xmlns:ie=\"" + kIe +
                          "\"><ie:ClearingAgentType>4</ie:ClearingAgentType></ie:ClearingAgentType>";
  // Code 4 is no member of the agent's list, so reading fails with error 9 from the FromString
  // conversion, the mirror of the ToString failures above.
  ExpectError([&] { GetClassFactory()->FromXml(bad); }, 9, "ClearingAgentTypeCodesFromString",
              "Unknown enumeration value for Estuvane.ClearingAgentTypeCodes [4]", true);
}
