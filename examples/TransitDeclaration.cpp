// The example transit declaration: a Rotterdam forwarder, holder of the
// transit procedure, moves two containers of battery packs, electric bicycles,
// spray paint and chain lubricant landed at Maasvlakte by truck through
// Germany and Switzerland to the customs office of Milan, for two Italian
// importers (the house consignments).
//
// Masses are kept as whole grams and amounts as whole cents and written as
// exact decimals, so every total equals the sum of its parts digit for digit.

#include "TransitDeclaration.hpp"

#include <cstdint>
#include <string>

#include "ExampleValues.hpp"

namespace example {
namespace {

using namespace Belmirox;
using xmlbind::DateTimeValue;
using xmlbind::DecimalValue;
using xmlbind::IntegerValue;
using namespace values;

// ---------------------------------------------------------------- fixed parties

constexpr const char* kHolderEori = "NL812345678";
// The declarant's representative, which appears only in FillHeader's representative block.
constexpr const char* kRepresentativeEori = "NL004711223";
// Identifies the carrier of the consignment in FillConsignment.
constexpr const char* kCarrierEori = "NL823456789";
// The keeper of the location of goods.
constexpr const char* kWarehouseEori = "NL856473920";
// Stem of every UCR in the declaration. The consignment uses it bare, house consignments add "-H"
// and their padded number, and items add "-" and their declaration-wide number.
constexpr const char* kDeclarationUcr = "6NL812345678-RTM-MIL-0417";
constexpr const char* kMasterBill = "MAEU226104417";
// The local reference number of the transit operation.
constexpr const char* kLrn = "26NL0005100000417T1";

// One trader's identity and address. Address, Consignor, Consignee and ItemConsignee each read
// their fields from it.
struct Party {
  const char* eori;
  const char* name;
  const char* street;
  const char* postcode;
  const char* city;
  const char* country;
};

// Contact details that Contact copies into a contact person.
struct Person {
  const char* name;
  const char* phone;
  const char* mail;
};

// The holder of the transit procedure, which is also the consignor of the whole consignment in
// FillConsignment.
constexpr Party kHolder = {kHolderEori, "Maasvlakte Forwarding B.V.", "Europaweg 875", "3199 LD",
                           "Maasvlakte Rotterdam", "NL"};
// The importers, one per house consignment in turn.
constexpr Party kImporters[2] = {
    {"IT02345678901", "Ciclo Lombardo S.r.l.", "Via Fratelli Cervi 12", "20090", "Segrate", "IT"},
    {"IT09876543210", "Brianza Mobilità Elettrica S.p.A.", "Viale Lombardia 221", "20861", "Brugherio", "IT"},
};
// The shippers in Asia and their export clerks, one per house consignment
// in turn.
constexpr Party kShippers[2] = {
    {"CN914403007084", "Shenzhen Voltaic Power Co., Ltd.", "No. 18 Gaoxin South 7th Road", "518057", "Shenzhen",
     "CN"},
    {"TW24567891", "Taichung Velo Components Corp.", "No. 66 Gongye 1st Road, Xitun District", "407", "Taichung",
     "TW"},
};
// Paired by index with kShippers: house h takes entry (h - 1) % 2 of both.
constexpr Person kShipperClerks[2] = {{"Lin Wei", "+86 755 8612 4470", "export@voltaic-power.example"},
                                      {"Chen Mei-ling", "+886 4 2359 0812", "shipping@velo-components.example"}};
// Contact of the holder, used both for the holder in the header and for the consignor of the
// consignment.
constexpr Person kHolderClerk = {"Sanne Bakker", "+31 10 2940 100", "transit@maasvlakte-forwarding.example"};

// Makes a new address on each call, so every parent that takes one gets its own object.
std::shared_ptr<AddressType17> Address(const Party& party) {
  auto address = std::make_shared<AddressType17>();
  address->StreetAndNumber(party.street);
  address->Postcode(party.postcode);
  address->City(party.city);
  address->Country(party.country);
  return address;
}

// Copies name, phone and mail from person into a new contact person.
std::shared_ptr<ContactPersonType05> Contact(const Person& person) {
  auto contact = std::make_shared<ContactPersonType05>();
  contact->Name_(person.name);
  contact->PhoneNumber(person.phone);
  contact->EMailAddress(person.mail);
  return contact;
}

// Sets a party's identity, name, address and contact. It is used for the house shippers and for
// the holder as consignor of the consignment.
std::shared_ptr<ConsignorType07> Consignor(const Party& party, const Person& clerk) {
  auto consignor = std::make_shared<ConsignorType07>();
  consignor->IdentificationNumber(party.eori);
  consignor->Name_(party.name);
  consignor->Address(Address(party));
  consignor->ContactPerson(Contact(clerk));
  return consignor;
}

// Like Consignor, but without a contact person.
std::shared_ptr<ConsigneeType05> Consignee(const Party& party) {
  auto consignee = std::make_shared<ConsigneeType05>();
  consignee->IdentificationNumber(party.eori);
  consignee->Name_(party.name);
  consignee->Address(Address(party));
  return consignee;
}

// The consignee of a consignment item, with its own address class.
std::shared_ptr<ConsigneeType02> ItemConsignee(const Party& party) {
  // The item consignee takes AddressType12, not the AddressType17 that Address builds, so the same
  // four fields are copied here by hand.
  auto consignee = std::make_shared<ConsigneeType02>();
  consignee->IdentificationNumber(party.eori);
  consignee->Name_(party.name);
  auto address = std::make_shared<AddressType12>();
  address->StreetAndNumber(party.street);
  address->Postcode(party.postcode);
  address->City(party.city);
  address->Country(party.country);
  consignee->Address(address);
  return consignee;
}

// The two lorries of the journey: type of identification, registration,
// nationality.
constexpr const char* kVehicles[2][3] = {{"30", "58-BXL-3", "NL"}, {"31", "OR-37-TK", "NL"}};

// Appends the two lorries of kVehicles with sequence numbers 1 and 2. It is templated, so any list
// whose entries have these four setters can take them.
template <class List>
void AddVehicles(List& list) {
  for (int k = 0; k < 2; ++k) {
    auto means = list.AddNew();
    means->SequenceNumber(Number(k + 1));
    means->TypeOfIdentification(kVehicles[k][0]);
    means->IdentificationNumber(kVehicles[k][1]);
    means->Nationality(kVehicles[k][2]);
  }
}

// Appends two actors: sequence 1 with role "MF" and the given manufacturer, and sequence 2 with
// role "FW" and the holder.
template <class List>
void AddActors(List& list, const char* manufacturer) {
  for (int k = 0; k < 2; ++k) {
    auto actor = list.AddNew();
    actor->SequenceNumber(Number(k + 1));
    actor->Role(k == 0 ? "MF" : "FW");
    actor->IdentificationNumber(k == 0 ? manufacturer : kHolderEori);
  }
}

// Creates the charges and hands them to holder's TransportCharges setter. Item, house consignment
// and consignment all call it, each with its own payment method.
template <class Holder>
void AddTransportCharges(Holder& holder, const char* methodOfPayment) {
  auto charges = std::make_shared<TransportChargesType>();
  charges->MethodOfPayment(methodOfPayment);
  holder.TransportCharges(charges);
}

// ---------------------------------------------------------------- products

// The goods of the declaration; item n (counted across the declaration)
// carries product (n - 1) mod 4.
struct Product {
  const char* description;
  const char* harmonizedSystem;      // six-digit subheading
  const char* combinedNomenclature;  // the two digits after it
  const char* cusCode;
  // One per dangerous-goods entry, taken in order by FillCommodity.
  const char* unNumbers[2];
  // Net grams in one carton. Figures multiplies it by the item's package count.
  int64_t netGramsPerPackage;
};

// Each product names two UN numbers, so every item in the full form carries two dangerous-goods
// entries.
constexpr Product kProducts[4] = {
    {"Lithium-ion battery packs for electric bicycles, 36 V 14 Ah, in fibreboard boxes", "850760", "00", "0025571-3",
     {"3480", "3481"}, 3200},
    {"Electric bicycles with pedal assistance, auxiliary motor of 250 W, battery fitted", "871160", "10", "0025572-1",
     {"3171", "3481"}, 23500},
    {"Spray paint for bicycle frames in aerosol cans of 400 ml, 12 cans to a carton", "320890", "91", "0011548-6",
     {"1950", "1263"}, 5400},
    {"Chain lubricant in spray cans of 500 ml, 12 cans to a carton", "340319", "10", "0011542-7", {"1950", "3082"},
     6500},
};

// What item n weighs; the same numbers feed its goods measure, packaging and
// documents and the masses of its house consignment and the consignment.
struct ItemFigures {
  const Product* product;
  int64_t packages;
  int64_t pallets;
  int64_t netGrams;
  int64_t grossGrams;
};

ItemFigures Figures(int n) {
  ItemFigures f;
  f.product = &kProducts[(n - 1) % 4];
  // Gives 2 to 24 cartons: item 1 has 2 + 7 = 9, item 4 has 2 + 28 % 23 = 7.
  f.packages = 2 + (n * 7) % 23;
  // One pallet plus one for each full eight cartons: 9 cartons take 2 pallets, 7 take 1.
  f.pallets = 1 + f.packages / 8;
  f.netGrams = f.packages * f.product->netGramsPerPackage;
  // Item 1 (battery packs) weighs 9 * 3200 = 28800 g net and 28800 + 2 * 24500 = 77800 g gross.
  f.grossGrams = f.netGrams + f.pallets * 24500;  // pallet and wrapping
  return f;
}

// ---------------------------------------------------------------- consignment item

void FillCommodity(CommodityType07& commodity, const ItemFigures& f, bool full) {
  const Product& p = *f.product;
  commodity.DescriptionOfGoods(p.description);
  if (!full) return;

  commodity.CusCode(p.cusCode);
  // The commodity code and the goods measure are created here and handed to the commodity's
  // setters rather than filled in place.
  auto code = std::make_shared<CommodityCodeType02>();
  code->HarmonizedSystemSubHeadingCode(p.harmonizedSystem);
  code->CombinedNomenclatureCode(p.combinedNomenclature);
  commodity.CommodityCode(code);
  for (int k = 0; k < 2; ++k) {
    auto dangerous = commodity.DangerousGoods()->AddNew();
    dangerous->SequenceNumber(Number(k + 1));
    dangerous->UNNumber(p.unNumbers[k]);
  }
  auto measure = std::make_shared<GoodsMeasureType02>();
  measure->GrossMass(Kilograms(f.grossGrams));
  measure->NetMass(Kilograms(f.netGrams));
  // The supplementary units repeat the carton count, the same number that the carton packaging and
  // the second previous document state.
  measure->SupplementaryUnits(DecimalValue::From(f.packages));
  commodity.GoodsMeasure(measure);
}

// Item `number` of its house consignment, `n` across the declaration.
void FillItem(ConsignmentItemType09& item, int house, int number, int n, bool full) {
  // Figures depends only on n, so recomputing it here gives the same masses that FillHouse adds up
  // for the house total.
  const ItemFigures f = Figures(n);
  // Joins the house number padded to two places and the item's number in its house padded to
  // three. The tag marks the item's shipping marks and document references.
  const std::string tag = Padded(house, 2) + "-" + Padded(number, 3);
  item.GoodsItemNumber(Number(number));
  // GoodsItemNumber restarts at 1 in each house consignment, while DeclarationGoodsItemNumber runs
  // on across them.
  item.DeclarationGoodsItemNumber(Number(n));
  FillCommodity(*item.Commodity(), f, full);

  // The pallet entry is always present with its sequence number and type. Its count, its marks and
  // the second (carton) entry come only in the full form.
  auto pallets = item.Packaging()->AddNew();
  pallets->SequenceNumber(Number(1));
  pallets->TypeOfPackages("PX");
  if (!full) return;

  pallets->NumberOfPackages(Number(f.pallets));
  pallets->ShippingMarks("MILANO / HBL " + tag + " / PALLETS 1-" + std::to_string(f.pallets));
  auto cartons = item.Packaging()->AddNew();
  cartons->SequenceNumber(Number(2));
  cartons->TypeOfPackages("CT");
  cartons->NumberOfPackages(Number(f.packages));
  cartons->ShippingMarks("MADE IN ASIA / " + tag + " / 1-" + std::to_string(f.packages));

  // Item-level declaration type and countries. The countries repeat those of the house and of the
  // consignment.
  item.DeclarationType("T1");
  item.CountryOfDispatch("NL");
  item.CountryOfDestination("IT");
  item.ReferenceNumberUCR(std::string(kDeclarationUcr) + "-" + Padded(n, 4));
  // Houses alternate between the two importers: houses 1 and 3 take the first, house 2 the second.
  const Party& importer = kImporters[(house - 1) % 2];
  item.Consignee(ItemConsignee(importer));
  // The manufacturer actor of an item is its house's shipper, chosen by the same (house - 1) % 2.
  AddActors(*item.AdditionalSupplyChainActor(), kShippers[(house - 1) % 2].eori);

  auto storage = item.PreviousDocument()->AddNew();
  storage->SequenceNumber(Number(1));
  storage->Type_("N337");
  // The reference suffix is built from 41700 + n, so item 1 refers to 41701. This document's
  // goods-item number is the declaration-wide n.
  storage->ReferenceNumber("26NL000510TS" + Padded(41700 + n, 6));
  storage->GoodsItemNumber(Number(n));
  storage->TypeOfPackages("PX");
  storage->NumberOfPackages(Number(f.pallets));
  storage->MeasurementUnitAndQualifier("KGM");
  storage->Quantity(Kilograms(f.grossGrams));
  storage->ComplementOfInformation("Temporary storage Maasvlakte");
  auto summary = item.PreviousDocument()->AddNew();
  summary->SequenceNumber(Number(2));
  summary->Type_("N355");
  summary->ReferenceNumber("26NLENS0041700" + Padded(n, 4));
  // The entry summary document counts the item by its number within the house, unlike the storage
  // document above.
  summary->GoodsItemNumber(Number(number));
  summary->TypeOfPackages("CT");
  summary->NumberOfPackages(Number(f.packages));
  summary->MeasurementUnitAndQualifier("NAR");
  // The quantity repeats the carton count.
  summary->Quantity(DecimalValue::From(f.packages));
  summary->ComplementOfInformation("Entry summary, vessel Maersk Elba");

  // Each pass adds one entry to five lists, so each list ends with two entries numbered 1 and 2. k
  // picks the first or second code and text.
  for (int k = 0; k < 2; ++k) {
    auto supporting = item.SupportingDocument()->AddNew();
    supporting->SequenceNumber(Number(k + 1));
    supporting->Type_(k == 0 ? "N380" : "N271");
    supporting->ReferenceNumber((k == 0 ? "INV-CL-2026-" : "PL-CL-2026-") + tag);
    supporting->DocumentLineItemNumber(Number(number));
    supporting->ComplementOfInformation(k == 0 ? "Commercial invoice" : "Packing list");

    auto transport = item.TransportDocument()->AddNew();
    transport->SequenceNumber(Number(k + 1));
    transport->Type_(k == 0 ? "N705" : "N730");
    transport->ReferenceNumber((k == 0 ? "HBL-RTM-" : "CMR-NL-2026-") + tag);

    auto reference = item.AdditionalReference()->AddNew();
    reference->SequenceNumber(Number(k + 1));
    reference->Type_(k == 0 ? "Y022" : "Y028");
    // Item 1 gives "PO 7700-1010" and "Lot 1010".
    reference->ReferenceNumber((k == 0 ? "PO 7700-" : "Lot ") + std::to_string(1000 + n * 10));

    auto information = item.AdditionalInformation()->AddNew();
    information->SequenceNumber(Number(k + 1));
    information->Code(k == 0 ? "00200" : "20300");
    information->Text_(k == 0 ? "Item " + std::to_string(n) + " of house consignment " + std::to_string(house)
                              : std::string("Dangerous goods packed to ADR, orange plates fitted"));
  }
  // Payment method "D" for items. Houses use "A" and the consignment "H".
  AddTransportCharges(item, "D");
}

// ---------------------------------------------------------------- house consignment

// Fills house consignment `house` with its items, numbering them on from
// `firstItem`; returns the sum of its items' gross masses in grams.
int64_t FillHouse(HouseConsignmentType10& hc, int house, int items, int firstItem, bool full) {
  hc.SequenceNumber(Number(house));
  int64_t grossGrams = 0;
  for (int i = 1; i <= items; ++i) {
    // Items take declaration-wide numbers firstItem to firstItem + items - 1. Figures for the same
    // number feeds both the item and this sum.
    FillItem(*hc.ConsignmentItem()->AddNew(), house, i, firstItem + i - 1, full);
    grossGrams += Figures(firstItem + i - 1).grossGrams;
  }
  // Set before the reduced-form return, so even a minimal house consignment states its mass.
  if (grossGrams > 0) hc.GrossMass(Kilograms(grossGrams));  // zero is no mass its facet admits
  if (!full) return grossGrams;

  // The padded house number suffixes the house's UCR and each of its document references.
  const std::string number = Padded(house, 2);
  const Party& importer = kImporters[(house - 1) % 2];
  const Party& shipper = kShippers[(house - 1) % 2];
  hc.CountryOfDispatch("NL");
  hc.CountryOfDestination("IT");
  hc.ReferenceNumberUCR(std::string(kDeclarationUcr) + "-H" + number);
  hc.Consignor(Consignor(shipper, kShipperClerks[(house - 1) % 2]));
  hc.Consignee(Consignee(importer));
  AddActors(*hc.AdditionalSupplyChainActor(), shipper.eori);
  // The house's departure means are the same two lorries that the consignment lists.
  AddVehicles(*hc.DepartureTransportMeans());
  // As for items, each pass adds one entry to five lists, numbered 1 and 2.
  for (int k = 0; k < 2; ++k) {
    auto previous = hc.PreviousDocument()->AddNew();
    previous->SequenceNumber(Number(k + 1));
    previous->Type_(k == 0 ? "N337" : "N355");
    // The chosen prefix and the house number are joined, so each house's previous documents
    // differ.
    previous->ReferenceNumber((k == 0 ? "26NL000510TS0417" : "26NLENS00417") + number);
    previous->ComplementOfInformation(k == 0 ? "Temporary storage Maasvlakte" : "Entry summary declaration");

    auto supporting = hc.SupportingDocument()->AddNew();
    supporting->SequenceNumber(Number(k + 1));
    supporting->Type_(k == 0 ? "N380" : "N271");
    supporting->ReferenceNumber((k == 0 ? "INV-CL-2026-" : "PL-CL-2026-") + number);
    supporting->DocumentLineItemNumber(Number(1));
    supporting->ComplementOfInformation(k == 0 ? "Commercial invoice" : "Packing list");

    auto transport = hc.TransportDocument()->AddNew();
    transport->SequenceNumber(Number(k + 1));
    transport->Type_(k == 0 ? "N705" : "N730");
    transport->ReferenceNumber((k == 0 ? "HBL-RTM-" : "CMR-NL-2026-") + number);

    auto reference = hc.AdditionalReference()->AddNew();
    reference->SequenceNumber(Number(k + 1));
    reference->Type_(k == 0 ? "Y022" : "Y024");
    reference->ReferenceNumber((k == 0 ? "Order " : "Booking ") + std::string(importer.eori) + "/" + number);

    auto information = hc.AdditionalInformation()->AddNew();
    information->SequenceNumber(Number(k + 1));
    information->Code(k == 0 ? "00200" : "30600");
    information->Text_(k == 0 ? "House bill of lading " + number + " of master " + kMasterBill
                              : std::string("Delivery to the importer's warehouse after release at Milan"));
  }
  AddTransportCharges(hc, "A");
  return grossGrams;
}

// ---------------------------------------------------------------- consignment

void FillConsignment(ConsignmentType20& consignment, int totalItems) {
  consignment.CountryOfDispatch("NL");
  consignment.CountryOfDestination("IT");
  consignment.ContainerIndicator(Flag_1);
  consignment.InlandModeOfTransport("3");
  consignment.ModeOfTransportAtTheBorder("3");
  consignment.ReferenceNumberUCR(kDeclarationUcr);

  auto carrier = std::make_shared<CarrierType04>();
  carrier->IdentificationNumber(kCarrierEori);
  // The carrier's contact is built from a temporary Person passed straight to Contact.
  carrier->ContactPerson(Contact({"Pieter de Vries", "+31 10 2940 118", "planning@rijnmond-transport.example"}));
  consignment.Carrier(carrier);
  consignment.Consignor(Consignor(kHolder, kHolderClerk));
  // The consignment's consignee is always the first importer, whatever the houses hold.
  consignment.Consignee(Consignee(kImporters[0]));
  // Its manufacturer actor is the first shipper.
  AddActors(*consignment.AdditionalSupplyChainActor(), kShippers[0].eori);

  // Two containers, each sealed twice, each holding two of the items.
  static constexpr const char* kContainers[2] = {"MSKU1234565", "TGHU8765438"};
  // Guards the modulo below: with no items, every reference points to item 1.
  const int items = totalItems > 0 ? totalItems : 1;
  for (int c = 0; c < 2; ++c) {
    auto equipment = consignment.TransportEquipment()->AddNew();
    equipment->SequenceNumber(Number(c + 1));
    equipment->ContainerIdentificationNumber(kContainers[c]);
    equipment->NumberOfSeals(Number(2));
    for (int k = 0; k < 2; ++k) {
      auto seal = equipment->Seal()->AddNew();
      seal->SequenceNumber(Number(k + 1));
      // Before padding, the seals are numbered 417100 and 417101 in the first container and 417110
      // and 417111 in the second.
      seal->Identifier("NL-RTM-" + Padded(417100 + c * 10 + k, 7));
      auto reference = equipment->GoodsReference()->AddNew();
      reference->SequenceNumber(Number(k + 1));
      // Cycles through the items: with 3 items the references are 1, 2, 3, 1; with 4 or more they
      // are 1 to 4.
      reference->DeclarationGoodsItemNumber(Number((c * 2 + k) % items + 1));
    }
  }

  // Every optional child of the location of goods is filled: customs office, GNSS position,
  // economic operator, address, postcode address and contact.
  auto location = std::make_shared<LocationOfGoodsType05>();
  location->TypeOfLocation("B");
  location->QualifierOfIdentification("Y");
  location->AuthorisationNumber("NLTSTRTM000042");
  location->AdditionalIdentifier("0001");
  location->UNLocode("NLRTM");
  auto office = std::make_shared<CustomsOfficeType02>();
  office->ReferenceNumber("NL000510");
  location->CustomsOffice(office);
  auto gnss = std::make_shared<GNSSType>();
  gnss->Latitude("51.953456");
  gnss->Longitude("4.045678");
  location->GNSS(gnss);
  auto keeper = std::make_shared<EconomicOperatorType03>();
  keeper->IdentificationNumber(kWarehouseEori);
  location->EconomicOperator(keeper);
  auto address = std::make_shared<AddressType14>();
  address->StreetAndNumber("Amaliahaven Zuid 21");
  address->Postcode("3199 KA");
  address->City("Maasvlakte Rotterdam");
  address->Country("NL");
  location->Address(address);
  auto postcode = std::make_shared<PostcodeAddressType02>();
  postcode->HouseNumber("21");
  postcode->Postcode("3199 KA");
  postcode->Country("NL");
  location->PostcodeAddress(postcode);
  auto contact = std::make_shared<ContactPersonType06>();
  contact->Name_("Joost van den Berg");
  contact->PhoneNumber("+31 10 2940 155");
  contact->EMailAddress("terminal@maasvlakte-forwarding.example");
  location->ContactPerson(contact);
  consignment.LocationOfGoods(location);

  // The two vehicles cross the Swiss border at Basel, one after the other.
  static constexpr const char* kBorderOffices[2] = {"CH001651", "CH001652"};
  static constexpr const char* kRouting[2] = {"DE", "CH"};
  // Each pass adds the k-th entry to eight lists at once, so vehicle k, routing country k and
  // border office k share sequence number k.
  for (int k = 0; k < 2; ++k) {
    auto means = consignment.DepartureTransportMeans()->AddNew();
    means->SequenceNumber(Number(k + 1));
    means->TypeOfIdentification(kVehicles[k][0]);
    means->IdentificationNumber(kVehicles[k][1]);
    means->Nationality(kVehicles[k][2]);

    auto routing = consignment.CountryOfRoutingOfConsignment()->AddNew();
    routing->SequenceNumber(Number(k + 1));
    routing->Country(kRouting[k]);

    auto border = consignment.ActiveBorderTransportMeans()->AddNew();
    border->SequenceNumber(Number(k + 1));
    // Border means k reuses the identity of vehicle k from kVehicles and pairs it with border
    // office k.
    border->CustomsOfficeAtBorderReferenceNumber(kBorderOffices[k]);
    border->TypeOfIdentification(kVehicles[k][0]);
    border->IdentificationNumber(kVehicles[k][1]);
    border->Nationality(kVehicles[k][2]);
    border->ConveyanceReferenceNumber("RTM-MIL-0417-" + std::to_string(k + 1));

    auto previous = consignment.PreviousDocument()->AddNew();
    previous->SequenceNumber(Number(k + 1));
    previous->Type_(k == 0 ? "N337" : "N355");
    previous->ReferenceNumber(k == 0 ? "26NL000510TS041700" : "26NLENS0041700");
    previous->ComplementOfInformation(k == 0 ? "Temporary storage Maasvlakte" : "Entry summary declaration");

    auto supporting = consignment.SupportingDocument()->AddNew();
    supporting->SequenceNumber(Number(k + 1));
    supporting->Type_(k == 0 ? "N380" : "N271");
    supporting->ReferenceNumber(k == 0 ? "INV-CL-2026-0417" : "PL-CL-2026-0417");
    supporting->DocumentLineItemNumber(Number(1));
    supporting->ComplementOfInformation(k == 0 ? "Commercial invoice" : "Packing list");

    auto transport = consignment.TransportDocument()->AddNew();
    transport->SequenceNumber(Number(k + 1));
    transport->Type_(k == 0 ? "N705" : "N730");
    transport->ReferenceNumber(k == 0 ? kMasterBill : "CMR-NL-2026-0417");

    auto reference = consignment.AdditionalReference()->AddNew();
    reference->SequenceNumber(Number(k + 1));
    reference->Type_(k == 0 ? "Y024" : "Y028");
    reference->ReferenceNumber(k == 0 ? "Booking MAEU 226104417" : "Voyage 651W Maersk Elba");

    auto information = consignment.AdditionalInformation()->AddNew();
    information->SequenceNumber(Number(k + 1));
    information->Code(k == 0 ? "00200" : "30600");
    information->Text_(k == 0 ? "Two containers unloaded from vessel Maersk Elba, voyage 651W"
                              : "Transport under ADR; the drivers hold ADR certificates");
  }

  auto loading = std::make_shared<PlaceOfLoadingType03>();
  loading->UNLocode("NLRTM");
  loading->Country("NL");
  loading->Location("Rotterdam, Maasvlakte II");
  consignment.PlaceOfLoading(loading);
  auto unloading = std::make_shared<PlaceOfUnloadingType01>();
  unloading->UNLocode("ITMIL");
  unloading->Country("IT");
  unloading->Location("Milano, Dogana di Segrate");
  consignment.PlaceOfUnloading(unloading);

  AddTransportCharges(consignment, "H");
}

// ---------------------------------------------------------------- header

void FillHeader(CC015C& declaration) {
  // Only called in the full form. It sets the header's optional members and children, not the ones
  // BuildTransitDeclaration always sets.
  declaration.PhaseID(PhaseIDtype_NCTS5FullStop1);
  declaration.CorrelationIdentifier("CORR-2026-000417");

  auto op = declaration.TransitOperation();
  op->TIRCarnetNumber("XB27104488");
  op->PresentationOfTheGoodsDateAndTime(DateTimeValue::ParseDateTime("2026-12-14T07:30:00"));
  op->SpecificCircumstanceIndicator("F32");
  op->CommunicationLanguageAtDeparture("EN");
  op->LimitDate(DateTimeValue::ParseDate("2026-12-21"));

  // Authorised consignor and the use of seals of a special type.
  static constexpr const char* kAuthorisations[2][2] = {{"C521", "NLC521NL812345678/2024"},
                                                         {"C523", "NLC523NL812345678/2024"}};
  // Two authorisations numbered 1 and 2, with type and reference read from row k.
  for (int k = 0; k < 2; ++k) {
    auto authorisation = declaration.Authorisation()->AddNew();
    authorisation->SequenceNumber(Number(k + 1));
    authorisation->Type_(kAuthorisations[k][0]);
    authorisation->ReferenceNumber(kAuthorisations[k][1]);
  }

  // Enter Germany at Bad Bentheim and Switzerland at Basel; leave the Union
  // for Switzerland at Weil am Rhein.
  static constexpr const char* kTransitOffices[2][2] = {{"DE003402", "2026-12-14T14:30:00"},
                                                         {"CH001651", "2026-12-15T06:00:00"}};
  static constexpr const char* kExitOffices[2] = {"DE003202", "DE003252"};
  // Transit office k and exit office k get sequence number k. The transit offices also take an
  // estimated arrival parsed from row k.
  for (int k = 0; k < 2; ++k) {
    auto transit = declaration.CustomsOfficeOfTransitDeclared()->AddNew();
    transit->SequenceNumber(Number(k + 1));
    transit->ReferenceNumber(kTransitOffices[k][0]);
    transit->ArrivalDateAndTimeEstimated(DateTimeValue::ParseDateTime(kTransitOffices[k][1]));
    auto exit = declaration.CustomsOfficeOfExitForTransitDeclared()->AddNew();
    exit->SequenceNumber(Number(k + 1));
    exit->ReferenceNumber(kExitOffices[k]);
  }

  // The holder is an existing child filled in place, while the representative is created and
  // attached below.
  auto holder = declaration.HolderOfTheTransitProcedure();
  holder->IdentificationNumber(kHolder.eori);
  holder->TIRHolderIdentificationNumber("NLD/042/117");
  holder->Name_(kHolder.name);
  holder->Address(Address(kHolder));
  holder->ContactPerson(Contact(kHolderClerk));

  auto representative = std::make_shared<RepresentativeType05>();
  representative->IdentificationNumber(kRepresentativeEori);
  representative->Status("2");
  representative->ContactPerson(Contact({"Ruud Jansen", "+31 10 2940 177", "r.jansen@douane-agent.example"}));
  declaration.Representative(representative);
}

// The guarantees: a comprehensive guarantee and an individual guarantee,
// each with two references.
void FillGuarantees(CC015C& declaration, bool full) {
  static constexpr const char* kTypes[2] = {"1", "2"};
  static constexpr const char* kGrns[2][2] = {{"26NL5100000041271", "26NL5100000041283"},
                                              {"26NL5100000052190", "26NL5100000052202"}};
  static constexpr const char* kAccessCodes[2][2] = {{"7Q2K", "3FH9"}, {"K8P4", "Z1M6"}};
  // Amounts are in cents, so 615050 is 6150.50 EUR. The arrays are indexed [guarantee][reference].
  static constexpr int64_t kAmountCents[2][2] = {{2500000, 1250000}, {1840000, 615050}};
  // The reduced form adds one guarantee of type "1" with only its sequence number and type. The
  // full form adds both types, each with two references.
  for (int g = 0; g < (full ? 2 : 1); ++g) {
    auto guarantee = declaration.Guarantee()->AddNew();
    guarantee->SequenceNumber(Number(g + 1));
    guarantee->GuaranteeType(kTypes[g]);
    if (!full) continue;
    guarantee->OtherGuaranteeReference("CG/NL/2026/0417-" + std::to_string(g + 1));
    for (int r = 0; r < 2; ++r) {
      auto reference = guarantee->GuaranteeReference()->AddNew();
      reference->SequenceNumber(Number(r + 1));
      reference->GRN(kGrns[g][r]);
      reference->AccessCode(kAccessCodes[g][r]);
      reference->AmountToBeCovered(Cents(kAmountCents[g][r]));
      reference->Currency_("EUR");
    }
  }
}

}  // namespace

// Always sets the message header, the transit operation's required members, the two offices, the
// guarantees and the house consignments. Only with everyOptionalMember does it fill the rest of
// the header and the consignment's own members.
std::shared_ptr<CC015C> BuildTransitDeclaration(int houseConsignments, int itemsPerHouse, bool everyOptionalMember) {
  const bool full = everyOptionalMember;
  auto declaration = std::make_shared<CC015C>();
  declaration->MessageSender("NL812345678");
  declaration->MessageRecipient("NTA.NL");
  declaration->PreparationDateAndTime(DateTimeValue::ParseDateTime("2026-12-13T16:45:00"));
  declaration->MessageIdentification("NCTS-2026-000417");
  declaration->MessageType(MessageTypes_CC015C);

  auto op = declaration->TransitOperation();
  op->LRN(kLrn);
  op->DeclarationType("T1");
  op->AdditionalDeclarationType("A");
  op->Security("2");
  op->ReducedDatasetIndicator(Flag_0);
  op->BindingItinerary(Flag_1);
  declaration->CustomsOfficeOfDeparture()->ReferenceNumber("NL000510");
  declaration->CustomsOfficeOfDestinationDeclared()->ReferenceNumber("IT277100");
  FillGuarantees(*declaration, full);

  // House consignments first: the consignment's gross mass is summed from them.
  auto consignment = declaration->Consignment();
  // Negative counts are treated as zero.
  const int houses = houseConsignments > 0 ? houseConsignments : 0;
  const int items = itemsPerHouse > 0 ? itemsPerHouse : 0;
  int64_t grossGrams = 0;
  for (int h = 1; h <= houses; ++h)
    grossGrams += FillHouse(*consignment->HouseConsignment()->AddNew(), h, items, (h - 1) * items + 1, full);
  if (grossGrams > 0) consignment->GrossMass(Kilograms(grossGrams));  // zero is no mass its facet admits
  // The reduced form stops here, leaving the header's optional members and the consignment's
  // children unset.
  if (!full) return declaration;

  FillHeader(*declaration);
  // Gets the total item count, so the container goods references point at items that exist.
  FillConsignment(*consignment, houses * items);
  return declaration;
}

}  // namespace example
