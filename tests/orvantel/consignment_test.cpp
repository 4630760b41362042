// The goods shipment's consignment and the classes below it: the facets their
// descriptions carry, the content marks of required children, classes that
// serve two parents, and a full write-read-write round trip.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Orvantel/Orvantel.hpp"
#include "FacetTable.hpp"
#include "TestSupport.hpp"

using namespace Orvantel;
using xmlbind::DateTimeValue;
using xmlbind::DecimalValue;
using xmlbind::IntegerValue;
namespace errc = xmlbind::errc;

namespace {

// The cases below put these characters inside a value, where they pass, and at either end of a
// value, where the patterns refuse them.
constexpr const char* kNbsp = "\u00A0";      // no-break space, category Zs
constexpr const char* kEmSpace = "\u2003";   // em space, category Zs

std::string Repeat(char c, size_t n) { return std::string(n, c); }

}  // namespace

TEST(ConsignmentFacets, EachKindOfPatternAcceptsAndRefusesAsWritten) {
  // Each case pairs an input with the error code it must give, with 0 meaning the value is
  // accepted; the other three codes tell pattern, length and bound failures apart.
  const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet, bound = errc::BoundFacet;
  const std::string nbsp = kNbsp, em = kEmSpace;
  // For latitude, five to seven decimals pass, so "50.1234" with four and "50.12345678" with eight
  // fail; after 90 only zero decimals pass, so "90.12345" fails while "90x00000" passes. The tab
  // in "SEAL\t" is a control character, not a category Z one, so it passes where a trailing
  // no-break space fails.
  const std::vector<test::FieldCases> fields = {
      // Coordinates: five to seven decimals, and the bounds 90 and 180 whose
      // point the pattern leaves unescaped, so any character stands there.
      {"GNSSType.Latitude",
       test::TextField<GNSSType>("50.12345", &GNSSType::Latitude, &GNSSType::Latitude),
       {{"-89.9999999", ok},
        {"+9.00000", ok},
        {"90.000000", ok},
        {"90.0000000", ok},
        {"90x00000", ok},
        {"90 000000", ok},
        {"90.12345", pattern},
        {"91.00000", pattern},
        {"90.00000000", pattern},
        {"50.1234", pattern},
        {"50.12345678", pattern},
        {"50", pattern},
        {"", pattern}}},
      {"GNSSType.Longitude",
       test::TextField<GNSSType>("8.12345", &GNSSType::Longitude, &GNSSType::Longitude),
       {{"179.9999999", ok},
        {"-180.000000", ok},
        {"099.12345", ok},
        {"180#00000", ok},
        {"180.00001", pattern},
        {"181.00000", pattern},
        {"200.00000", pattern},
        {"8.1234", pattern}}},
      // Location codes: any one to seventeen characters.
      {"LocationOfGoodsType04.UNLocode",
       test::TextField<LocationOfGoodsType04>("DEHAM", &LocationOfGoodsType04::UNLocode, &LocationOfGoodsType04::UNLocode),
       {{"NLRTM", ok}, {"de ham", ok}, {Repeat('A', 17), ok}, {Repeat('A', 18), pattern}, {"", pattern}}},
      {"DeliveryTermsType03.UNLocode",
       test::TextField<DeliveryTermsType03>("DEHAM", &DeliveryTermsType03::UNLocode, &DeliveryTermsType03::UNLocode),
       {{Repeat('B', 17), ok}, {Repeat('B', 18), pattern}}},
      // E-mail: an "@" followed by a dot somewhere after at least one other
      // character, no separator at either end, at most 256 characters.
      {"ContactPersonType04.EMailAddress",
       test::TextField<ContactPersonType04>("a@b.c", &ContactPersonType04::EMailAddress,
                                      &ContactPersonType04::EMailAddress),
       {{"info@example.org", ok},
        {"first.last@mail.example.org", ok},
        {"info.example.org", pattern},
        {"info@example", pattern},
        {"info@.org", pattern},
        {"info@example.org" + nbsp, pattern},
        {Repeat('a', 250) + "@b.org", ok},
        {Repeat('a', 251) + "@b.org", length}}},
      // Postcodes and other free texts: no separator (category Z) at either
      // end, at most the maximum length.
      {"AddressType06.Postcode",
       test::TextField<AddressType06>("1234", &AddressType06::Postcode, &AddressType06::Postcode),
       {{"1234 AB", ok}, {Repeat('9', 17), ok}, {Repeat('9', 18), length}, {"", pattern}, {" 1234", pattern}}},
      {"PostcodeAddressType02.Postcode",
       test::TextField<PostcodeAddressType02>("1234", &PostcodeAddressType02::Postcode, &PostcodeAddressType02::Postcode),
       {{"SW1A 1AA", ok}, {"SW1A 1AA ", pattern}, {Repeat('9', 18), length}}},
      {"SealType04.Identifier",
       test::TextField<SealType04>("S1", &SealType04::Identifier, &SealType04::Identifier),
       {{"SE" + nbsp + "AL", ok},
        {nbsp + "SEAL", pattern},
        {"SEAL" + nbsp, pattern},
        {em + "SEAL", pattern},
        {"SEAL\t", ok},
        {Repeat('S', 20), ok},
        {Repeat('S', 21), length}}},
      {"ConsignorType03.Name_",
       test::TextField<ConsignorType03>("Shipper", &ConsignorType03::Name_, &ConsignorType03::Name_),
       {{"Shipper" + nbsp + "Ltd", ok}, {nbsp + "Shipper", pattern}, {Repeat('n', 71), length}}},
      // Printable ASCII with inner spaces, or one or two printable characters.
      {"TransportEquipmentType07.ContainerIdentificationNumber",
       test::TextField<TransportEquipmentType07>("CSQU3054383", &TransportEquipmentType07::ContainerIdentificationNumber,
                                           &TransportEquipmentType07::ContainerIdentificationNumber),
       {{"A", ok},
        {"AB", ok},
        {"AB C", ok},
        {"A ", pattern},
        {" A", pattern},
        {Repeat('C', 17), ok},
        {Repeat('C', 18), length},
        {"", length}}},
      {"ConsignmentType06.ReferenceNumberUCR",
       test::TextField<ConsignmentType06>("UCR1", &ConsignmentType06::ReferenceNumberUCR,
                                    &ConsignmentType06::ReferenceNumberUCR),
       {{"X", ok}, {"UCR 2024/01", ok}, {Repeat('U', 35), ok}, {Repeat('U', 36), length}, {"A" + nbsp + "B", pattern}}},
      // One capital letter: the pattern "[A-Z]*" with length 1.
      {"TransportChargesType.MethodOfPayment",
       test::TextField<TransportChargesType>("A", &TransportChargesType::MethodOfPayment,
                                       &TransportChargesType::MethodOfPayment),
       {{"Z", ok}, {"a", pattern}, {"1", pattern}, {"AB", length}, {"", length}}},
      {"CountryOfRougnmentType02.Country",
       test::TextField<CountryOfRougnmentType02>("DE", &CountryOfRougnmentType02::Country, &CountryOfRougnmentType02::Country),
       {{"FR", ok}, {"fr", pattern}, {"FRA", length}}},
      // Numbers: bounds are compared before the pattern sees the lexical form.
      {"TransportEquipmentType07.NumberOfSeals",
       test::IntegerField<TransportEquipmentType07>("1", &TransportEquipmentType07::NumberOfSeals,
                                              &TransportEquipmentType07::NumberOfSeals),
       {{"0", ok}, {"9999", ok}, {"10000", bound}, {"-1", bound}, {"007", pattern}, {"+5", pattern}}},
      {"GoodsReferenceType02.DeclarationGoodsItemNumber",
       test::IntegerField<GoodsReferenceType02>("1", &GoodsReferenceType02::DeclarationGoodsItemNumber,
                                          &GoodsReferenceType02::DeclarationGoodsItemNumber),
       {{"999", ok}, {"0", bound}, {"1000", bound}}},
      {"CountryOfRougnmentType02.SequenceNumber",
       test::IntegerField<CountryOfRougnmentType02>("1", &CountryOfRougnmentType02::SequenceNumber,
                                              &CountryOfRougnmentType02::SequenceNumber),
       {{"99999", ok}, {"0", bound}, {"100000", bound}}},
      {"ConsignmentType06.GrossMass",
       test::DecimalField<ConsignmentType06>("1", &ConsignmentType06::GrossMass, &ConsignmentType06::GrossMass),
       {{"1234.567", ok}, {"0.001", ok}, {"0", pattern}, {"0.0", pattern}, {"01.5", pattern}, {"-1.5", pattern}}},
      // A date pattern that leaves no room for a time zone.
      {"SupportingDocumentType09.ValidityDate",
       test::DateField<SupportingDocumentType09>("2024-01-31", &SupportingDocumentType09::ValidityDate,
                                           &SupportingDocumentType09::ValidityDate),
       {{"2024-02-29", ok}, {"2024-02-29Z", pattern}, {"2024-02-29+01:00", pattern}}},
  };

  // Length limits are exact: 250 letters plus "@b.org" make 256 characters and pass, while 251
  // make 257 and fail. An 18-letter UNLocode fails the pattern, because that limit lives in the
  // pattern, while an 18-digit postcode fails the length facet. An empty postcode fails as a
  // pattern, but an empty container number fails as length. NumberOfSeals "007" lies inside the
  // bounds, yet the pattern refuses its leading zeros.
  test::RunFieldCases(fields);
}

TEST(ConsignmentDescription, OnlyTheConsignmentIsARequiredChildWithoutMandatoryContent) {
  // The consignment has no required member, so its entry in the goods
  // shipment carries the mark 0; every other required child of the library
  // has mandatory content and carries -1.
  auto shipment = std::make_shared<GoodsShipmentType06>();
  // Entries are numbered from 1, as the loop below shows by running from 1 to EntryCount, so the
  // consignment is the eleventh of the shipment's twelve entries.
  const xmlbind::ClassDescription& info = shipment->ClassInfo();
  ASSERT_EQ(info.EntryCount(), 12);
  EXPECT_EQ(info.EntryAt(11).xmlName, "Consignment");
  EXPECT_EQ(info.EntryAt(11).kind, xmlbind::EntryKind::ChildElement);
  EXPECT_EQ(info.EntryAt(11).contentMark, 0);

  const xmlbind::LibraryMeta& library = Library();
  int requiredChildren = 0;
  // Walks every slot of the library's element-class table, skips empty ones, and creates each
  // class to read its description.
  for (int32_t i = 0; i < library.elementClassCount; ++i) {
    const xmlbind::ClassMeta* meta = library.elementClasses[i];
    if (meta == nullptr) continue;
    // The cast must succeed for every element class; a failure names the class and stops the test.
    auto generated = std::dynamic_pointer_cast<xmlbind::XmlGeneratedClass>(meta->create());
    ASSERT_NE(generated, nullptr) << meta->className;
    const xmlbind::ClassDescription& d = generated->ClassInfo();
    for (int32_t k = 1; k <= d.EntryCount(); ++k) {
      const auto& entry = d.EntryAt(k);
      // Only entries of kind ChildElement count as required children; optional children, values
      // and collections carry other kinds and are skipped.
      if (entry.kind != xmlbind::EntryKind::ChildElement) continue;
      ++requiredChildren;
      bool consignment = meta->classId == ClsName_GoodsShipmentType06 && entry.xmlName == "Consignment";
      EXPECT_EQ(entry.contentMark, consignment ? 0 : -1) << meta->className << "." << entry.xmlName;
    }
  }
  // The consignment and at least the goods item's procedure and commodity.
  EXPECT_GE(requiredChildren, 3);

  // The consignment itself: five optional values, six optional children that
  // carry their class ids, four collections.
  const xmlbind::ClassDescription& c = std::make_shared<ConsignmentType06>()->ClassInfo();
  ASSERT_EQ(c.EntryCount(), 15);
  // Children and collections interleave by position: children at 6, 7, 8, 10, 13 and 15,
  // collections at 9, 11, 12 and 14, and entry 1 an optional enum value.
  const std::vector<std::pair<int32_t, int32_t>> optionalChildren = {
      {6, ClsName_CarrierType01},         {7, ClsName_ConsignorType03},
      {8, ClsName_ConsigneeType03},       {10, ClsName_LocationOfGoodsType04},
      {13, ClsName_ActiveBordertMeansType02}, {15, ClsName_TransportChargesType}};
  for (auto [k, id] : optionalChildren) {
    EXPECT_EQ(c.EntryAt(k).kind, xmlbind::EntryKind::OptionalChildElement) << k;
    EXPECT_EQ(c.EntryAt(k).classId, id) << k;
  }
  EXPECT_EQ(c.EntryAt(1).kind, xmlbind::EntryKind::OptionalEnumElement);
  for (int32_t k : {9, 11, 12, 14}) EXPECT_EQ(c.EntryAt(k).kind, xmlbind::EntryKind::CollectionElement) << k;
}

TEST(SharedClasses, EachParentHoldsItsOwnInstances) {
  // The consignment and a goods item both carry transport documents and
  // transport charges of the same classes; neither sees the other's.
  auto consignment = std::make_shared<ConsignmentType06>();
  auto item = std::make_shared<GoodsItemType15>();
  // Each parent builds its own collection, so the two pointers differ, and an item added through
  // the consignment leaves the goods item's count at 0.
  ASSERT_NE(consignment->TransportDocument(), item->TransportDocument());
  auto document = consignment->TransportDocument()->AddNew();
  document->Type_("N740");
  // AddNew names the new item after the collection's place, not after its class.
  EXPECT_EQ(document->ElementName(), "TransportDocument");
  EXPECT_EQ(consignment->TransportDocument()->Count(), 1);
  EXPECT_EQ(item->TransportDocument()->Count(), 0);

  auto charges = std::make_shared<TransportChargesType>();
  // The setter gives the charges object the place's name, while the goods item's slot of the same
  // class stays empty and reads as nullptr.
  consignment->TransportCharges(charges);
  EXPECT_EQ(item->TransportCharges(), nullptr);
  EXPECT_EQ(charges->ElementName(), "TransportCharges");

  // Two addresses of one class under the consignor and the consignee: each
  // parent writes its own values.
  auto consignor = std::make_shared<ConsignorType03>();
  auto consignee = std::make_shared<ConsigneeType03>();
  auto from = std::make_shared<AddressType05>();
  auto to = std::make_shared<AddressType05>();
  from->City("Hamburg");
  to->City("Lyon");
  consignor->Address(from);
  consignee->Address(to);
  // City is changed on to after it was given to the consignee, and the consignee reads Paris, so
  // the parent holds that very object; the consignor's Hamburg stays untouched.
  to->City("Paris");
  EXPECT_EQ(consignor->Address()->City(), "Hamburg");
  EXPECT_EQ(consignee->Address()->City(), "Paris");
  EXPECT_EQ(from->ElementName(), "Address");
  EXPECT_EQ(to->ElementName(), "Address");

  // Two consignments made by two shipments are separate objects as well.
  auto a = std::make_shared<GoodsShipmentType06>();
  auto b = std::make_shared<GoodsShipmentType06>();
  // Each new shipment already has a consignment of its own; setting a value on one leaves the
  // other's value unset, as its IsValid reports.
  ASSERT_NE(a->Consignment(), b->Consignment());
  a->Consignment()->InlandModeOfTransport("3");
  EXPECT_FALSE(b->Consignment()->IsValidInlandModeOfTransport());
}

namespace {

// Street, postcode and country are fixed, so after the round trip only the city tells the
// consignor's address from the consignee's.
std::shared_ptr<AddressType05> Address05(const std::string& city) {
  auto a = std::make_shared<AddressType05>();
  a->StreetAndNumber("Hafenstrasse 1");
  a->Postcode("20457");
  a->City(city);
  a->Country("DE");
  return a;
}

// A consignment with every optional member set and two items in every list.
std::shared_ptr<ConsignmentType06> FullConsignment() {
  auto c = std::make_shared<ConsignmentType06>();
  // All five value members are set, so the written document must carry every one of them.
  c->ContainerIndicator(Flag_1);
  c->InlandModeOfTransport("3");
  c->ModeOfTransportAtTheBorder("1");
  // Gross mass is parsed from text, and the round trip later reads back the same lexical form,
  // trailing zeros included.
  c->GrossMass(DecimalValue::Parse("1234.500"));
  c->ReferenceNumberUCR("UCR 2024/0001");

  auto carrier = std::make_shared<CarrierType01>();
  carrier->IdentificationNumber("DE123456789");
  c->Carrier(carrier);
  auto consignor = std::make_shared<ConsignorType03>();
  consignor->IdentificationNumber("DE987654321");
  consignor->Name_("Shipper GmbH");
  consignor->Address(Address05("Hamburg"));
  c->Consignor(consignor);
  auto consignee = std::make_shared<ConsigneeType03>();
  consignee->IdentificationNumber("US12345");
  consignee->Name_("Receiver Inc");
  consignee->Address(Address05("Bremen"));
  c->Consignee(consignee);

  // Two pieces of equipment, each with two seals and two goods references, give every nested list
  // two items; sequence numbers count from 1 within each list.
  for (int e = 1; e <= 2; ++e) {
    auto equipment = c->TransportEquipment()->AddNew();
    equipment->SequenceNumber(IntegerValue::From(e));
    // Appending the number gives "CSQU3054381" and "CSQU3054382", eleven characters each, inside
    // the 17 allowed.
    equipment->ContainerIdentificationNumber("CSQU305438" + std::to_string(e));
    equipment->NumberOfSeals(IntegerValue::Parse("2"));
    for (int s = 1; s <= 2; ++s) {
      auto seal = equipment->Seal()->AddNew();
      seal->SequenceNumber(IntegerValue::From(s));
      // Seal identifiers encode the equipment and seal numbers, so reading "SEAL-2-2" later shows
      // the second seal of the second equipment.
      seal->Identifier("SEAL-" + std::to_string(e) + "-" + std::to_string(s));
      auto reference = equipment->GoodsReference()->AddNew();
      reference->SequenceNumber(IntegerValue::From(s));
      reference->DeclarationGoodsItemNumber(IntegerValue::From(s));
    }
  }

  auto location = std::make_shared<LocationOfGoodsType04>();
  location->TypeOfLocation("B");
  location->QualifierOfIdentification("Z");
  location->AuthorisationNumber("DEAUT1234");
  location->AdditionalIdentifier("0001");
  location->UNLocode("DEHAM");
  auto office = std::make_shared<CustomsOfficeType02>();
  office->ReferenceNumber("DE004851");
  location->CustomsOffice(office);
  auto gnss = std::make_shared<GNSSType>();
  // Latitude with seven decimals and longitude with five sit at the two ends of the allowed range.
  gnss->Latitude("53.5453000");
  gnss->Longitude("9.96600");
  location->GNSS(gnss);
  auto op = std::make_shared<EconomicOperatorType02>();
  op->IdentificationNumber("DE555");
  location->EconomicOperator(op);
  auto address = std::make_shared<AddressType06>();
  address->StreetAndNumber("Kai 7");
  address->Postcode("20457");
  address->City("Hamburg");
  address->Country("DE");
  location->Address(address);
  auto postcode = std::make_shared<PostcodeAddressType02>();
  postcode->HouseNumber("7a");
  postcode->Postcode("20457");
  postcode->Country("DE");
  location->PostcodeAddress(postcode);
  auto contact = std::make_shared<ContactPersonType04>();
  contact->Name_("Erika Muster");
  contact->PhoneNumber("+49 40 1234");
  // The address has an "@" followed later by a dot, as the facet table requires.
  contact->EMailAddress("erika@example.org");
  location->ContactPerson(contact);
  c->LocationOfGoods(location);

  for (int m = 1; m <= 2; ++m) {
    auto means = c->DepartureTransportMeans()->AddNew();
    means->SequenceNumber(IntegerValue::From(m));
    means->TypeOfIdentification("3" + std::to_string(m));
    means->IdentificationNumber("TRUCK " + std::to_string(m));
    means->Nationality("PL");
  }
  for (const char* country : {"AT", "CH"}) {
    auto routing = c->CountryOfRoutingOfConsignment()->AddNew();
    // The sequence number is read from Count after AddNew, so the two routing countries get 1 and
    // 2.
    routing->SequenceNumber(IntegerValue::From(c->CountryOfRoutingOfConsignment()->Count()));
    routing->Country(country);
  }
  auto border = std::make_shared<ActiveBordertMeansType02>();
  border->TypeOfIdentification("40");
  border->IdentificationNumber("IMO9321483");
  border->Nationality("MT");
  c->ActiveBorderTransportMeans(border);
  for (int d = 1; d <= 2; ++d) {
    auto document = c->TransportDocument()->AddNew();
    document->SequenceNumber(IntegerValue::From(d));
    document->Type_("N741");
    document->ReferenceNumber("AWB-" + std::to_string(d));
  }
  auto charges = std::make_shared<TransportChargesType>();
  // Method of payment is a single capital letter, as the facet table requires.
  charges->MethodOfPayment("D");
  c->TransportCharges(charges);
  return c;
}

}  // namespace

TEST(ConsignmentDocument, FullConsignmentSurvivesWriteReadWrite) {
  auto original = FullConsignment();
  // first is the reference text that the reloaded object must reproduce exactly.
  const std::string first = original->ToXml();

  // The children stand in the order of the consignment's entries.
  const std::vector<std::string> order = {
      "<containerIndicator>1</containerIndicator>", "<inlandModeOfTransport>", "<modeOfTransportAtTheBorder>",
      "<grossMass>1234.500</grossMass>", "<referenceNumberUCR>", "<Carrier>", "<Consignor>", "<Consignee>",
      "<TransportEquipment>", "<LocationOfGoods>", "<DepartureTransportMeans>", "<CountryOfRoutingOfConsignment>",
      "<ActiveBorderTransportMeans>", "<TransportDocument>", "<TransportCharges>"};
  // Each search starts where the previous tag was found, so a tag that appears only before its
  // predecessor is reported as missing or out of order.
  size_t at = 0;
  for (const std::string& tag : order) {
    size_t found = first.find(tag, at);
    ASSERT_NE(found, std::string::npos) << tag << " missing or out of order in\n" << first;
    at = found;
  }
  // Written alone, the consignment is a document of its own type name in the
  // library's namespace, which the factory maps back to the class.
  EXPECT_NE(first.find("ConsignmentType06 xmlns"), std::string::npos) << first;
  EXPECT_NE(first.find("\"http://ecs.dgtaxud.ec\""), std::string::npos) << first;

  // FromXml returns a base pointer; the dynamic cast yields nullptr if the factory created another
  // class, and the assertion catches that.
  auto loaded = GetClassFactory()->FromXml(first);
  auto reloaded = std::dynamic_pointer_cast<ConsignmentType06>(loaded);
  ASSERT_NE(reloaded, nullptr);
  // Loaded on its own, the object keeps the type name as its element name rather than
  // "Consignment".
  EXPECT_EQ(reloaded->ElementName(), "ConsignmentType06");
  // Writing the reloaded object gives text identical to the first write, so reading lost, added or
  // reordered nothing that ToXml shows.
  EXPECT_EQ(reloaded->ToXml(), first);

  // A few values read back through their own classes.
  EXPECT_EQ(reloaded->ContainerIndicator(), Flag_1);
  // Lexical returns the text form, so the three written decimals are checked, not just the numeric
  // value.
  EXPECT_EQ(reloaded->GrossMass()->Lexical(), "1234.500");
  EXPECT_EQ(reloaded->Consignee()->Address()->City(), "Bremen");
  EXPECT_EQ(reloaded->Consignee()->Address()->ElementName(), "Address");
  // The latitude string keeps all seven decimals after reading.
  EXPECT_EQ(reloaded->LocationOfGoods()->GNSS()->Latitude(), "53.5453000");
  EXPECT_EQ(reloaded->LocationOfGoods()->ContactPerson()->EMailAddress(), "erika@example.org");
  ASSERT_EQ(reloaded->TransportEquipment()->Count(), 2);
  // Item counts from 1, so Item(2) is the second piece of equipment, whose container number ends
  // in 2.
  auto equipment = reloaded->TransportEquipment()->Item(2);
  EXPECT_EQ(equipment->ContainerIdentificationNumber(), "CSQU3054382");
  ASSERT_EQ(equipment->Seal()->Count(), 2);
  EXPECT_EQ(equipment->Seal()->Item(2)->Identifier(), "SEAL-2-2");
  // Goods references nested two levels deep still carry their place name after loading.
  EXPECT_EQ(equipment->GoodsReference()->Item(2)->ElementName(), "GoodsReference");
  EXPECT_EQ(reloaded->CountryOfRoutingOfConsignment()->Item(2)->Country(), "CH");
  EXPECT_EQ(reloaded->DepartureTransportMeans()->Item(1)->Nationality(), "PL");
  EXPECT_EQ(reloaded->TransportCharges()->MethodOfPayment(), "D");
}
