// The parties of the registration block: the submitting operator, consignor,
// obligee, contact details, consignee, complementary consignees, special
// consignee and vessel registration. Their facets, the contact details
// shared by three places, the consignee's children and the counted lists of
// the declaration and the consignee.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Estuvane/Estuvane.hpp"
#include "FacetTable.hpp"
#include "Namespaces.hpp"
#include "TestSupport.hpp"

using namespace Estuvane;
using test::Compact;
using test::ExpectError;
using xmlbind::DateTimeValue;
using xmlbind::DecimalValue;
namespace errc = xmlbind::errc;

// ------------------------------------------------------------------ facets

TEST(Parties, PartyFacets) {
  using S = SubmittingOperatorType;
  using R = ExciseTaxesDecnConsignorType;
  using O = ExciseTaxesObligeeType;
  using C = ContactDetailsType;
  using E = ExciseTaxesDecnConsigneeType;
  using P = ComplementaryConsigneesType;
  using L = SpecialConsigneeType;
  using V = VesselRegistraionDetailsType;
  // The error numbers a case may expect; 0 in a case means the value is accepted.
  const int32_t pattern = errc::PatternMismatch, length = errc::LengthFacet, bound = errc::BoundFacet;
  // Twenty characters is the edge for many fields: 20 must be accepted and 21 refused by the
  // length facet.
  const std::string s20(20, 'x'), s21(21, 'x');
  // A valid licence number, used as the field's starting value so only the case values are in
  // error.
  const std::string licence = "26GRPI000000004178";
  // Each entry names a field, gives its accessor pair with a valid starting value, and lists
  // values with the error each must raise; "Παπαδόπουλος" is 12 characters but 24 UTF-8 bytes, so
  // under a limit of 20 lengths count characters.
  const std::vector<test::FieldCases> fields = {
      {"SubmittingOperatorType.SubmittingOperatorIdentification",
       test::TextField<S>("1", &S::SubmittingOperatorIdentification, &S::SubmittingOperatorIdentification),
       {{s20, 0}, {s21, length}, {"", pattern}}},
      {"SubmittingOperatorType.SubmittingTraderIdentification",
       test::TextField<S>("1", &S::SubmittingTraderIdentification, &S::SubmittingTraderIdentification),
       {{s20, 0}, {s21, length}}},
      {"ExciseTaxesDecnConsignorType.TaxOrVehicleWarehouseReference",
       test::TextField<R>("W", &R::TaxOrVehicleWarehouseReference, &R::TaxOrVehicleWarehouseReference),
       {{std::string(16, 'W'), 0}, {std::string(17, 'W'), length}, {"", pattern}}},
      {"ExciseTaxesObligeeType.ObligeeIdentification",
       test::TextField<O>("1", &O::ObligeeIdentification, &O::ObligeeIdentification), {{s20, 0}, {s21, length}}},
      {"ContactDetailsType.LastNames", test::TextField<C>("L", &C::LastNames, &C::LastNames),
       {{s20, 0}, {s21, length}, {"Παπαδόπουλος", 0}}},
      {"ContactDetailsType.Forenames", test::TextField<C>("F", &C::Forenames, &C::Forenames), {{s20, 0}, {s21, length}}},
      {"ContactDetailsType.NameOfFather", test::TextField<C>("N", &C::NameOfFather, &C::NameOfFather),
       {{s20, 0}, {s21, length}}},
      {"ContactDetailsType.Address", test::TextField<C>("A", &C::Address, &C::Address),
       {{std::string(60, 'a'), 0}, {std::string(61, 'a'), length}}},
      {"ContactDetailsType.Country", test::TextField<C>("GR", &C::Country, &C::Country),
       {{"de", 0}, {"dE", 0}, {"D1", pattern}, {"DEU", length}, {"", length}}},
      {"ExciseTaxesDecnConsigneeType.ConsigneeIdentification",
       test::TextField<E>("1", &E::ConsigneeIdentification, &E::ConsigneeIdentification), {{s20, 0}, {s21, length}}},
      {"ComplementaryConsigneesType.ComplementaryConsigneeIdentification",
       test::TextField<P>("1", &P::ComplementaryConsigneeIdentification, &P::ComplementaryConsigneeIdentification),
       {{s20, 0}, {s21, length}}},
      {"ComplementaryConsigneesType.OwnershipPercentage",
       test::DecimalField<P>("1", &P::OwnershipPercentage, &P::OwnershipPercentage),
       {{"0", 0}, {"12.5", 0}, {"-1", bound}}},
      {"SpecialConsigneeType.SpecialConsigneeLicenseNumber",
       test::TextField<L>(licence, &L::SpecialConsigneeLicenseNumber, &L::SpecialConsigneeLicenseNumber),
       {{"00GRZZ999999999999", 0},
        {"26PI" "GR000000004178", pattern},  // GR elsewhere than in places three and four
        {"26GRpi000000004178", pattern},
        {"26GRPI00000000417", length},
        {"26GRPI0000000041780", length},
        {" 26GRPI000000004178", length}}},  // rule 1 keeps the blank
      {"VesselRegistraionDetailsType.VesselRegistrationNumber",
       test::TextField<V>("1", &V::VesselRegistrationNumber, &V::VesselRegistrationNumber),
       {{std::string(255, 'n'), 0}, {std::string(256, 'n'), length}}},
      {"VesselRegistraionDetailsType.VesselName", test::TextField<V>("N", &V::VesselName, &V::VesselName),
       {{std::string(25, 'n'), 0}, {std::string(26, 'n'), length}}},
      {"VesselRegistraionDetailsType.VesselPortOfRegistration",
       test::TextField<V>("P", &V::VesselPortOfRegistration, &V::VesselPortOfRegistration),
       {{"PIR", 0}, {"PIRA", length}}},
      {"VesselRegistraionDetailsType.VesselIMO", test::TextField<V>("1", &V::VesselIMO, &V::VesselIMO),
       {{std::string(10, '9'), 0}, {std::string(11, '9'), length}}},
      {"VesselRegistraionDetailsType.VesselCountryOfOrigin",
       test::TextField<V>("GR", &V::VesselCountryOfOrigin, &V::VesselCountryOfOrigin),
       {{"mt", 0}, {"M", length}, {"MLT", length}, {"M7", pattern}}},
      {"VesselRegistraionDetailsType.VesselCategory", test::TextField<V>("1", &V::VesselCategory, &V::VesselCategory),
       {{"RO", 0}, {"ROR", length}}},
      {"VesselRegistraionDetailsType.VesselCapacity", test::TextField<V>("1", &V::VesselCapacity, &V::VesselCapacity),
       {{"1234567", 0}, {"12345678", length}}},
      {"VesselRegistraionDetailsType.VesselHorsePower",
       test::TextField<V>("1", &V::VesselHorsePower, &V::VesselHorsePower), {{"123456", 0}, {"1234567", length}}},
  };
  // Sets each case value on its field and checks for the expected error, or for no error where it
  // expects 0.
  test::RunFieldCases(fields);
}

// ------------------------------------------------------------------ children and lists

TEST(Parties, ContactDetailsAreOneClassSharedByThreePlaces) {
  // A fresh root already holds the registration block and its parties, which are fetched below
  // without being created.
  EF15A root;
  auto registration = root.Body()->DeclarationOfExciseTaxesRegistration();
  auto contact = std::make_shared<ContactDetailsType>();
  // An object not yet placed in a parent takes its class name as its element name.
  EXPECT_EQ(contact->ElementName(), "ContactDetailsType");
  contact->LastNames("Papadopoulos");
  auto obligee = registration->ExciseTaxesObligee();
  auto consignee = registration->ExciseTaxesDeclarationConsignee();
  obligee->ContactDetails(contact);
  consignee->ContactDetails(contact);
  auto partner = consignee->ComplementaryConsignees()->AddNew();
  EXPECT_EQ(partner->ElementName(), "ComplementaryConsignees");
  partner->ContactDetails(contact);
  // Each parent returns the same object it was given.
  EXPECT_EQ(obligee->ContactDetails(), contact);
  EXPECT_EQ(consignee->ContactDetails(), contact);
  EXPECT_EQ(partner->ContactDetails(), contact);
  // Once placed, the shared object takes the element name ContactDetails.
  EXPECT_EQ(contact->ElementName(), "ContactDetails");

  // Each place writes it as ContactDetails in ie.
  const std::string text = Compact(*consignee);
  size_t count = 0;
  // Searching again from at + 1 counts every occurrence, once for the consignee's own contact and
  // once for the partner's; the obligee is outside the consignee, so the count is 2.
  for (size_t at = text.find("<ie:ContactDetails><ie:LastNames>Papadopoulos<"); at != std::string::npos;
       at = text.find("<ie:ContactDetails><ie:LastNames>Papadopoulos<", at + 1))
    ++count;
  EXPECT_EQ(count, 2u) << text;

  // The consignee's other children take their element names; Nothing removes them.
  auto special = std::make_shared<SpecialConsigneeType>();
  auto vessel = std::make_shared<VesselRegistraionDetailsType>();
  // The unplaced name is spelled VesselRegistrationDetailsType although the class is
  // VesselRegistraionDetailsType.
  EXPECT_EQ(vessel->ElementName(), "VesselRegistrationDetailsType");
  consignee->SpecialConsignee(special);
  consignee->VesselRegistrationDetails(vessel);
  EXPECT_EQ(special->ElementName(), "SpecialConsignee");
  EXPECT_EQ(vessel->ElementName(), "VesselRegistrationDetails");
  // Setting nullptr removes this optional child, and its element no longer appears in the output.
  consignee->VesselRegistrationDetails(nullptr);
  EXPECT_EQ(Compact(*consignee).find("VesselRegistration"), std::string::npos);

  auto declaration = registration->ExciseTaxesDeclaration();
  auto chemistry = std::make_shared<GeneralChemistryDetailsType>();
  auto delivery = std::make_shared<DeliveryDetailsType>();
  declaration->GeneralChemistryDetails(chemistry);
  declaration->DeliveryDetails(delivery);
  EXPECT_EQ(chemistry->ElementName(), "GeneralChemistryDetails");
  EXPECT_EQ(delivery->ElementName(), "DeliveryDetails");
  auto agent = std::make_shared<ClearingAgentType>();
  declaration->ClearingAgent(agent);
  EXPECT_EQ(agent->ElementName(), "ClearingAgent");
  // ClearingAgent is mandatory: nullptr is refused with MandatoryChild, and the agent set before
  // stays in place.
  ExpectError([&] { declaration->ClearingAgent(nullptr); }, errc::MandatoryChild, "CheckMandatoryChild");
  EXPECT_EQ(declaration->ClearingAgent(), agent);
}

TEST(Parties, ListsTakeAnyCountAndAreCheckedWhenWritten) {
  // Guarantee references: two are written, a third is held but refused on writing.
  ExciseTaxesDeclarationType d;
  auto guarantees = d.GuaranteeReference();
  auto first = guarantees->AddNew();
  EXPECT_EQ(first->ElementName(), "GuaranteeReference");
  auto amount = DecimalValue::Parse("25000.00");
  first->GuaranteeAmount(amount);
  EXPECT_EQ(first->GuaranteeAmount(), amount);
  guarantees->AddNew();
  // Two guarantee references are within the limit and write without error.
  EXPECT_NO_THROW(d.ToXml());
  // The list accepts a third item; the count is only checked when writing.
  guarantees->AddNew();
  ExpectError([&] { d.ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection GuaranteeReference holds 3 items; it must hold 0 to 2");
  // The refused write leaves the list holding all three items.
  EXPECT_EQ(guarantees->Count(), 3);

  // Complementary consignees: 99 are written, a hundredth is refused on writing.
  ExciseTaxesDecnConsigneeType consignee;
  auto partners = consignee.ComplementaryConsignees();
  // 99 partners is the upper limit, so writing succeeds.
  for (int i = 0; i < 99; ++i) partners->AddNew();
  EXPECT_NO_THROW(consignee.ToXml());
  // Adding the first partner again puts the same object in the list a second time, making the
  // count 100.
  partners->Add(partners->Item(1));
  ExpectError([&] { consignee.ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection ComplementaryConsignees holds 100 items; it must hold 0 to 99");
  // The refused write leaves the list holding all 100 items.
  EXPECT_EQ(partners->Count(), 100);
}
