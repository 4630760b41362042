// The example export declaration: a Hamburg machine builder exports pumps,
// bearings, valves and lubricants by container ship to the United States,
// with a customs agent as declarant and a direct representative.
//
// Amounts and masses are kept as whole cents and grams and written as exact
// decimals, so every total equals the sum of its parts digit for digit.

#include "ExportDeclaration.hpp"

#include <cstdint>
#include <string>

#include "ExampleValues.hpp"

namespace example {
namespace {

using namespace Orvantel;
using xmlbind::DateTimeValue;
using xmlbind::DecimalValue;
using xmlbind::IntegerValue;
using namespace values;

// ---------------------------------------------------------------- values

// Tax on a base of so many cents at a rate in hundredths of a percent,
// rounded half up to the cent.
int64_t TaxCents(int64_t baseCents, int64_t rateHundredths) { return (baseCents * rateHundredths + 5000) / 10000; }

// ---------------------------------------------------------------- fixed parties

constexpr const char* kExporterEori = "DE123456789012345";
// The declarant's EORI also holds the second authorisation and is the shipment's first supply
// chain actor.
constexpr const char* kDeclarantEori = "DE734589120000001";
constexpr const char* kRepresentativeEori = "DE445566778899001";
constexpr const char* kCarrierEori = "DK53139655";
// The forwarder appears as a supply chain actor on each item and on the shipment, and as keeper of
// the goods location.
constexpr const char* kForwarderEori = "DE908172635400012";
// Written as is on the consignment, and with "-" and the padded item number on each goods item.
constexpr const char* kShipmentUcr = "6DE123456789012345-EXP-260042";
// Shared by the item invoices, the shipment's first supporting document and each item's first
// information text.
constexpr const char* kInvoiceNumber = "INV-2026-10488";

// The authorisations the declaration and each goods item rely on:
// type, reference, holder.
constexpr const char* kAuthorisations[2][3] = {{"C512", "DEC512/2026/0042", kExporterEori},
                                               {"C514", "DEC514/2026/0017", kDeclarantEori}};

// Both the declaration's and the goods items' authorisation lists.
template <class List>
void AddAuthorisations(List& list) {
  // Each list gets the same two entries, numbered 1 and 2 in table order. The template accepts any
  // list whose AddNew yields an object with these four setters, which covers both the
  // declaration's list and each goods item's.
  for (int k = 0; k < 2; ++k) {
    auto authorisation = list.AddNew();
    authorisation->SequenceNumber(IntegerValue::From(k + 1));
    authorisation->Type_(kAuthorisations[k][0]);
    authorisation->ReferenceNumber(kAuthorisations[k][1]);
    authorisation->HolderOfAuthorisation(kAuthorisations[k][2]);
  }
}

// The invoice is in US dollars; statistical values are in euros at this rate
// (units of 1/100000).
constexpr const char* kExchangeRate = "0.92150";
// The same rate as an integer, used by Figures: 0.92150 × 100000 = 92150. The string and this
// number must change together, or the statistical values stop matching the rate written in the
// declaration.
constexpr int64_t kExchangeRateUnits = 92150;

// One record serves the exporter, the declarant and the consignees. Address copies only the four
// location fields; the EORI and name are set by the callers.
struct Party {
  const char* eori;
  const char* name;
  const char* street;
  const char* postcode;
  const char* city;
  const char* country;
};

constexpr Party kExporter = {kExporterEori, "Nordhafen Maschinenbau GmbH", "Kaiserkai 12", "20457", "Hamburg", "DE"};
constexpr Party kDeclarant = {kDeclarantEori, "Elbspedition Zollagentur GmbH & Co. KG", "Große Elbstraße 145",
                              "22767", "Hamburg", "DE"};
// Goods item n goes to consignee (n - 1) % 2, so odd items go to the first and even items to the
// second; the consignment itself names the first.
constexpr Party kConsignees[2] = {
    {"US27-1934650", "Great Lakes Fluid Systems Inc.", "2200 West Fulton Street", "60612", "Chicago", "US"},
    {"US76-0458812", "Gulf Coast Process Equipment LLC", "8100 Clinton Drive", "77029", "Houston", "US"},
};

// Builds a new address object from street, postcode, city and country on each call.
std::shared_ptr<AddressType05> Address(const Party& party) {
  auto address = std::make_shared<AddressType05>();
  address->StreetAndNumber(party.street);
  address->Postcode(party.postcode);
  address->City(party.city);
  address->Country(party.country);
  return address;
}

// Consignor and Consignee fill different types with the same identification, the same name and a
// fresh address each.
std::shared_ptr<ConsignorType03> Consignor(const Party& party) {
  auto consignor = std::make_shared<ConsignorType03>();
  consignor->IdentificationNumber(party.eori);
  consignor->Name_(party.name);
  consignor->Address(Address(party));
  return consignor;
}

std::shared_ptr<ConsigneeType03> Consignee(const Party& party) {
  auto consignee = std::make_shared<ConsigneeType03>();
  consignee->IdentificationNumber(party.eori);
  consignee->Name_(party.name);
  consignee->Address(Address(party));
  return consignee;
}

// Used for both the declarant's and the representative's contact persons.
std::shared_ptr<ContactPersonType01> Contact(const char* name, const char* phone, const char* mail) {
  auto contact = std::make_shared<ContactPersonType01>();
  contact->Name_(name);
  contact->PhoneNumber(phone);
  contact->EMailAddress(mail);
  return contact;
}

// ---------------------------------------------------------------- products

// The goods of the declaration; item n carries product (n - 1) mod 4.
struct Product {
  const char* description;
  const char* harmonizedSystem;  // six-digit subheading
  const char* combinedNomenclature;  // the two digits after it
  const char* cusCode;
  // These three paired arrays are written together by FillCommodity, element k under sequence
  // number k + 1.
  const char* taricCodes[2];
  const char* nationalCodes[2];
  const char* unNumbers[2];
  const char* origin;
  // Grams of one unit; Figures multiplies it by the unit count to get the item's net mass.
  int64_t netGramsPerUnit;
  int64_t priceCentsPerUnit;  // US dollars
};

// Four products: items 1 and 5 carry the first, item 4 the fourth.
constexpr Product kProducts[4] = {
    {"Centrifugal pumps for liquids, electrically driven, single-stage, stainless steel", "841370", "81",
     "0000105-6", {"4099", "8999"}, {"VA00", "Z1"}, {"3082", "1263"}, "DE", 86500, 412500},
    {"Radial ball bearings, outer diameter > 30 mm, for industrial gearboxes", "848210", "90", "0000221-4",
     {"4099", "2600"}, {"VB10", "Z2"}, {"3077", "1993"}, "DE", 4250, 18990},
    {"Pressure-reducing valves of cast iron for hydraulic transmissions", "848120", "10", "0000318-2",
     {"4099", "8999"}, {"VC01", "Z3"}, {"3082", "1866"}, "IT", 12800, 64350},
    {"Lubricating preparations for metal-working machinery, in drums of 200 l", "340319", "10", "0011542-7",
     {"4110", "8999"}, {"VD20", "Z4"}, {"1270", "3082"}, "DE", 181000, 96800},
};

// What item n weighs and costs; the same numbers feed its goods measure,
// packaging, documents and taxes and the declaration's totals.
struct ItemFigures {
  // Points into the static kProducts table, so the figures stay valid after the call that made
  // them returns.
  const Product* product;
  int64_t units;
  int64_t pallets;
  int64_t netGrams;
  int64_t grossGrams;
  int64_t invoiceCents;      // US dollars
  int64_t statisticalCents;  // euros
};

// A pure function of n. FillGoodsItem and BuildExportDeclaration each call it for the same item
// and get the same numbers, which is how the header totals equal the sum of the items.
ItemFigures Figures(int n) {
  ItemFigures f;
  f.product = &kProducts[(n - 1) % 4];
  // (n * 7) % 23 runs from 0 to 22, so an item has 2 to 24 units; item 1 has 9.
  f.units = 2 + (n * 7) % 23;
  // Adds one pallet per full eight units: 7 units need 1 pallet, 9 units need 2, and 24 units need
  // 4.
  f.pallets = 1 + f.units / 8;
  f.netGrams = f.units * f.product->netGramsPerUnit;
  // Each pallet adds 24500 g. Item 1, with 9 pumps of 86500 g each, has a net of 778500 g and a
  // gross of 827500 g.
  f.grossGrams = f.netGrams + f.pallets * 24500;  // pallet and wrapping
  f.invoiceCents = f.units * f.product->priceCentsPerUnit;
  // Converts dollars to euros in units of 1/100000, adding half a unit before dividing so the
  // result rounds half up. Item 1's 3712500 cents become 3421069 euro cents.
  f.statisticalCents = (f.invoiceCents * kExchangeRateUnits + 50000) / 100000;
  return f;
}

// ---------------------------------------------------------------- goods item

void FillTaxes(CommodityType06& commodity, const ItemFigures& f) {
  // A new object per item, attached to the commodity only after all its amounts and the total are
  // set.
  auto taxes = std::make_shared<CalculationOfTaxesType02>();
  // Two duties and taxes, each on two bases: its type, method of payment, the
  // unit of its quantities and the rates of its two bases.
  struct Base {
    int64_t rateHundredths;
    const char* rate;
  };
  struct Duty {
    const char* type;
    const char* methodOfPayment;
    const char* unit;
    Base bases[2];
  };
  // The first duty measures its bases in kilograms of net mass, the second in units. Each base's
  // rate is kept twice, as hundredths for TaxCents and as the text written out, and the two must
  // agree.
  static constexpr Duty kDuties[2] = {
      {"B00", "E", "KGM", {{1900, "19.00"}, {700, "7.00"}}},
      {"A00", "A", "NAR", {{270, "2.70"}, {170, "1.70"}}},
  };
  int64_t total = 0;
  for (int d = 0; d < 2; ++d) {
    auto duty = taxes->DutiesAndTaxes()->AddNew();
    duty->SequenceNumber(Number(d + 1));
    duty->TaxType(kDuties[d].type);
    duty->MethodOfPayment(kDuties[d].methodOfPayment);
    // The statistical value is split 60 / 40 between the two bases.
    const int64_t amounts[2] = {f.statisticalCents * 60 / 100, f.statisticalCents - f.statisticalCents * 60 / 100};
    int64_t payable = 0;
    for (int b = 0; b < 2; ++b) {
      auto base = duty->TaxBase()->AddNew();
      base->SequenceNumber(Number(b + 1));
      base->TaxRate(DecimalValue::Parse(kDuties[d].bases[b].rate));
      base->MeasurementUnitAndQualifier(kDuties[d].unit);
      base->Quantity(d == 0 ? Kilograms(f.netGrams) : DecimalValue::From(f.units));
      base->Amount(Cents(amounts[b]));
      // Rounded per base: at 19.00 % a base of 2052641 cents gives 390002.
      int64_t tax = TaxCents(amounts[b], kDuties[d].bases[b].rateHundredths);
      base->TaxAmount(Cents(tax));
      // The payable amount sums the already rounded base taxes, so it equals its written parts
      // exactly. Rounding the sum of the unrounded taxes could come out a cent off.
      payable += tax;
    }
    duty->PayableTaxAmount(Cents(payable));
    total += payable;
  }
  // The total is likewise a sum of already rounded amounts, so it matches the written payables.
  taxes->TotalDutiesAndTaxesAmount(Cents(total));
  commodity.CalculationOfTaxes(taxes);
}

// With full false, only the description, the two commodity codes and the net mass are set. The
// rest, including the tax calculation, follows only with full true.
void FillCommodity(CommodityType06& commodity, const ItemFigures& f, bool full) {
  const Product& p = *f.product;
  commodity.DescriptionOfGoods(p.description);
  auto code = commodity.CommodityCode();
  code->HarmonizedSystemSubHeadingCode(p.harmonizedSystem);
  code->CombinedNomenclatureCode(p.combinedNomenclature);
  auto measure = commodity.GoodsMeasure();
  measure->NetMass(Kilograms(f.netGrams));
  if (!full) return;

  commodity.CusCode(p.cusCode);
  // One pass fills three lists, TARIC codes, national codes and dangerous goods, each with
  // sequence numbers 1 and 2.
  for (int k = 0; k < 2; ++k) {
    auto taric = code->TaricAdditionalCode()->AddNew();
    taric->SequenceNumber(Number(k + 1));
    taric->TaricAdditionalCode(p.taricCodes[k]);
    auto national = code->NationalAdditionalCode()->AddNew();
    national->SequenceNumber(Number(k + 1));
    national->NationalAdditionalCode(p.nationalCodes[k]);
    auto dangerous = commodity.DangerousGoods()->AddNew();
    dangerous->SequenceNumber(Number(k + 1));
    dangerous->UNNumber(p.unNumbers[k]);
  }
  measure->GrossMass(Kilograms(f.grossGrams));
  measure->SupplementaryUnits(DecimalValue::From(f.units));
  FillTaxes(commodity, f);
}

void FillGoodsItem(GoodsItemType15& item, int n, bool full) {
  const ItemFigures f = Figures(n);
  // Item n through Padded at width 3, reused in the shipping marks, UCR, references and texts.
  const std::string number = Padded(n, 3);
  item.DeclarationGoodsItemNumber(Number(n));
  auto procedure = item.Procedure();
  procedure->RequestedProcedure("10");
  // Every third item declares previous procedure 71; all others declare 00.
  procedure->PreviousProcedure(n % 3 == 0 ? "71" : "00");
  FillCommodity(*item.Commodity(), f, full);

  // The pallet packaging entry exists even without full, holding only its sequence number and
  // package type. The counts, marks and the carton entry follow only with full.
  auto pallets = item.Packaging()->AddNew();
  pallets->SequenceNumber(Number(1));
  pallets->TypeOfPackages("PX");
  if (!full) return;

  pallets->NumberOfPackages(Number(f.pallets));
  // Pallet marks name the range from 1 to the item's pallet count; the carton marks below name 1
  // to its unit count.
  pallets->ShippingMarks("NORDHAFEN HAMBURG / PO 4500123456 / ITEM " + number + " / PALLETS 1-" +
                         std::to_string(f.pallets));
  auto cartons = item.Packaging()->AddNew();
  cartons->SequenceNumber(Number(2));
  cartons->TypeOfPackages("CT");
  cartons->NumberOfPackages(Number(f.units));
  cartons->ShippingMarks("NORDHAFEN / " + number + " / 1-" + std::to_string(f.units));

  // The statistical value in euro cents, which the certificate's amount below repeats.
  item.StatisticalValue(Cents(f.statisticalCents));
  item.NatureOfTransaction("11");
  item.CountryOfExport("DE");
  item.CountryOfDestination("US");
  item.ReferenceNumberUCR(std::string(kShipmentUcr) + "-" + number);

  AddAuthorisations(*item.Authorisation());
  for (int k = 0; k < 2; ++k) {
    auto additional = procedure->AdditionalProcedure()->AddNew();
    additional->SequenceNumber(Number(k + 1));
    additional->AdditionalProcedure(k == 0 ? "1CG" : "3LB");

    auto actor = item.AdditionalSupplyChainActor()->AddNew();
    actor->SequenceNumber(Number(k + 1));
    actor->Role(k == 0 ? "MF" : "FW");
    actor->IdentificationNumber(k == 0 ? kExporterEori : kForwarderEori);
  }
  item.Consignor(Consignor(kExporter));
  item.Consignee(Consignee(kConsignees[(n - 1) % 2]));

  auto origin = std::make_shared<OriginType>();
  origin->CountryOfOrigin(f.product->origin);
  origin->RegionOfDispatch("02");
  item.Origin(origin);

  auto previous1 = item.PreviousDocument()->AddNew();
  previous1->SequenceNumber(Number(1));
  previous1->Type_("N337");
  // 4711 + n gives each item its own reference, and GoodsItemNumber repeats n. The second previous
  // document always points at goods item 1.
  previous1->ReferenceNumber("26DE004058T00" + Padded(4711 + n, 5));
  previous1->GoodsItemNumber(Number(n));
  previous1->TypeOfPackages("PX");
  previous1->NumberOfPackages(Number(f.pallets));
  previous1->MeasurementUnitAndQualifier("KGM");
  // The first previous document states the gross mass against the pallets; the second states the
  // unit count against the cartons.
  previous1->Quantity(Kilograms(f.grossGrams));
  auto previous2 = item.PreviousDocument()->AddNew();
  previous2->SequenceNumber(Number(2));
  previous2->Type_("N355");
  previous2->ReferenceNumber("ENS-2026-HH-" + number);
  previous2->GoodsItemNumber(Number(1));
  previous2->TypeOfPackages("CT");
  previous2->NumberOfPackages(Number(f.units));
  previous2->MeasurementUnitAndQualifier("NAR");
  previous2->Quantity(DecimalValue::From(f.units));

  auto invoice = item.SupportingDocument()->AddNew();
  invoice->SequenceNumber(Number(1));
  invoice->Type_("N380");
  invoice->ReferenceNumber(kInvoiceNumber);
  invoice->DocumentLineItemNumber(Number(n));
  invoice->IssuingAuthorityName(kExporter.name);
  invoice->ValidityDate(DateTimeValue::ParseDate("2027-06-30"));
  invoice->MeasurementUnitAndQualifier("NAR");
  invoice->Quantity(DecimalValue::From(f.units));
  invoice->Currency_("USD");
  // The invoice amount is in US dollar cents, matching "USD". The certificate below states the
  // same item in euro cents through its statistical value.
  invoice->Amount(Cents(f.invoiceCents));
  auto certificate = item.SupportingDocument()->AddNew();
  certificate->SequenceNumber(Number(2));
  certificate->Type_("N954");
  // 88100 + n numbers each item's certificate distinctly.
  certificate->ReferenceNumber("EUR.1 DE 2026 A0" + Padded(88100 + n, 6));
  certificate->DocumentLineItemNumber(Number(1));
  certificate->IssuingAuthorityName("Hauptzollamt Hamburg");
  certificate->ValidityDate(DateTimeValue::ParseDate("2027-04-13"));
  certificate->MeasurementUnitAndQualifier("KGM");
  certificate->Quantity(Kilograms(f.netGrams));
  certificate->Currency_("EUR");
  certificate->Amount(Cents(f.statisticalCents));

  auto bill = item.TransportDocument()->AddNew();
  bill->SequenceNumber(Number(1));
  bill->Type_("N705");
  bill->ReferenceNumber("MAEU226104488");
  auto road = item.TransportDocument()->AddNew();
  road->SequenceNumber(Number(2));
  road->Type_("N730");
  road->ReferenceNumber("CMR-DE-2026-004488-" + number);

  auto order = item.AdditionalReference()->AddNew();
  order->SequenceNumber(Number(1));
  order->Type_("Y923");
  order->ReferenceNumber("PO 4500123456 line " + std::to_string(n * 10));
  auto licence = item.AdditionalReference()->AddNew();
  licence->SequenceNumber(Number(2));
  licence->Type_("Y901");
  licence->ReferenceNumber("Not subject to export licensing, list entry none");

  auto info1 = item.AdditionalInformation()->AddNew();
  info1->SequenceNumber(Number(1));
  info1->Code("30600");
  info1->Text_("Goods item " + number + " of invoice " + kInvoiceNumber);
  auto info2 = item.AdditionalInformation()->AddNew();
  info2->SequenceNumber(Number(2));
  info2->Code("00400");
  info2->Text_("Spare parts shipped with the machine order");

  auto charges = std::make_shared<TransportChargesType>();
  charges->MethodOfPayment("H");
  item.TransportCharges(charges);
}

// ---------------------------------------------------------------- consignment

void FillConsignment(ConsignmentType06& consignment, int goodsItems, int64_t grossGrams) {
  consignment.ContainerIndicator(Flag_1);
  consignment.InlandModeOfTransport("3");
  consignment.ModeOfTransportAtTheBorder("1");
  if (grossGrams > 0) consignment.GrossMass(Kilograms(grossGrams));  // zero is no mass its facet admits
  consignment.ReferenceNumberUCR(kShipmentUcr);

  auto carrier = std::make_shared<CarrierType01>();
  carrier->IdentificationNumber(kCarrierEori);
  consignment.Carrier(carrier);
  consignment.Consignor(Consignor(kExporter));
  consignment.Consignee(Consignee(kConsignees[0]));

  // Two containers, each sealed twice, each holding two of the goods items.
  static constexpr const char* kContainers[2] = {"MSKU1234565", "HLXU8765430"};
  // Guards the modulo below against zero items: with none, all four goods references point at item
  // 1.
  const int items = goodsItems > 0 ? goodsItems : 1;
  for (int c = 0; c < 2; ++c) {
    auto equipment = consignment.TransportEquipment()->AddNew();
    equipment->SequenceNumber(Number(c + 1));
    equipment->ContainerIdentificationNumber(kContainers[c]);
    equipment->NumberOfSeals(Number(2));
    for (int k = 0; k < 2; ++k) {
      auto seal = equipment->Seal()->AddNew();
      seal->SequenceNumber(Number(k + 1));
      // Seal serials are 20260 + c * 10 + k, giving 20260, 20261, 20270 and 20271 before Padded.
      seal->Identifier("DEHAM" + Padded(20260 + c * 10 + k, 7));
      auto reference = equipment->GoodsReference()->AddNew();
      reference->SequenceNumber(Number(k + 1));
      // References wrap by the item count: with 3 items the four references name items 1, 2, 3 and
      // 1. With more than four items, only items 1 to 4 are referenced.
      reference->DeclarationGoodsItemNumber(Number((c * 2 + k) % items + 1));
    }
  }

  auto location = std::make_shared<LocationOfGoodsType04>();
  location->TypeOfLocation("B");
  location->QualifierOfIdentification("Y");
  location->AuthorisationNumber("DEACE4711DE0001");
  location->AdditionalIdentifier("0001");
  location->UNLocode("DEHAM");
  auto office = std::make_shared<CustomsOfficeType02>();
  office->ReferenceNumber("DE004058");
  location->CustomsOffice(office);
  auto gnss = std::make_shared<GNSSType>();
  gnss->Latitude("53.504812");
  gnss->Longitude("9.932641");
  location->GNSS(gnss);
  auto keeper = std::make_shared<EconomicOperatorType02>();
  keeper->IdentificationNumber(kForwarderEori);
  location->EconomicOperator(keeper);
  auto address = std::make_shared<AddressType06>();
  address->StreetAndNumber("Am Ballinstadtkai 7");
  address->Postcode("21129");
  address->City("Hamburg");
  address->Country("DE");
  location->Address(address);
  auto postcode = std::make_shared<PostcodeAddressType02>();
  postcode->HouseNumber("7");
  postcode->Postcode("21129");
  postcode->Country("DE");
  location->PostcodeAddress(postcode);
  auto contact = std::make_shared<ContactPersonType04>();
  contact->Name_("Jürgen Maaß");
  contact->PhoneNumber("+49 40 7411 2290");
  contact->EMailAddress("lager@elbspedition.example");
  location->ContactPerson(contact);
  consignment.LocationOfGoods(location);

  static constexpr const char* kTrucks[2][2] = {{"30", "HH-NM 4711"}, {"31", "HH-NT 815"}};
  // One pass fills three consignment lists: two departure trucks, routing DE then NL, and two
  // transport documents. These carry the items' bill and road document numbers without the item
  // suffix.
  for (int k = 0; k < 2; ++k) {
    auto means = consignment.DepartureTransportMeans()->AddNew();
    means->SequenceNumber(Number(k + 1));
    means->TypeOfIdentification(kTrucks[k][0]);
    means->IdentificationNumber(kTrucks[k][1]);
    means->Nationality("DE");
    auto routing = consignment.CountryOfRoutingOfConsignment()->AddNew();
    routing->SequenceNumber(Number(k + 1));
    routing->Country(k == 0 ? "DE" : "NL");
    auto document = consignment.TransportDocument()->AddNew();
    document->SequenceNumber(Number(k + 1));
    document->Type_(k == 0 ? "N705" : "N730");
    document->ReferenceNumber(k == 0 ? "MAEU226104488" : "CMR-DE-2026-004488");
  }

  auto border = std::make_shared<ActiveBordertMeansType02>();
  border->TypeOfIdentification("10");
  border->IdentificationNumber("9778791");
  border->Nationality("DK");
  consignment.ActiveBorderTransportMeans(border);

  auto charges = std::make_shared<TransportChargesType>();
  charges->MethodOfPayment("H");
  consignment.TransportCharges(charges);
}

// ---------------------------------------------------------------- goods shipment

void FillShipmentLists(GoodsShipmentType06& shipment) {
  shipment.NatureOfTransaction("11");
  shipment.CountryOfExport("DE");
  shipment.CountryOfDestination("US");

  auto terms = std::make_shared<DeliveryTermsType03>();
  terms->IncotermCode("FCA");
  terms->UNLocode("DEHAM");
  terms->Location("Hamburg, CTA Altenwerder");
  terms->Country("DE");
  terms->Text_("Free carrier, delivered to the carrier's container terminal, Incoterms® 2020");
  shipment.DeliveryTerms(terms);

  auto warehouse = std::make_shared<WarehouseType02>();
  warehouse->Type_("R");
  warehouse->Identifier("DE004058R0042");
  shipment.Warehouse(warehouse);

  // Each pass adds one entry to each of five shipment lists, so every list ends with sequence
  // numbers 1 and 2 and values chosen by k.
  for (int k = 0; k < 2; ++k) {
    auto actor = shipment.AdditionalSupplyChainActor()->AddNew();
    actor->SequenceNumber(Number(k + 1));
    actor->Role(k == 0 ? "CS" : "FW");
    actor->IdentificationNumber(k == 0 ? kDeclarantEori : kForwarderEori);

    auto previous = shipment.PreviousDocument()->AddNew();
    previous->SequenceNumber(Number(k + 1));
    previous->Type_(k == 0 ? "N337" : "N355");
    previous->ReferenceNumber(k == 0 ? "26DE004058T0004711" : "ENS-2026-HH-000042");

    auto supporting = shipment.SupportingDocument()->AddNew();
    supporting->SequenceNumber(Number(k + 1));
    supporting->Type_(k == 0 ? "N380" : "N271");
    supporting->ReferenceNumber(k == 0 ? kInvoiceNumber : "PL-2026-10488");
    supporting->DocumentLineItemNumber(Number(1));
    supporting->IssuingAuthorityName(kExporter.name);
    supporting->ValidityDate(DateTimeValue::ParseDate(k == 0 ? "2027-06-30" : "2027-03-31"));

    auto reference = shipment.AdditionalReference()->AddNew();
    reference->SequenceNumber(Number(k + 1));
    reference->Type_(k == 0 ? "Y923" : "Y024");
    reference->ReferenceNumber(k == 0 ? "PO 4500123456" : "Booking MAEU 226104488");

    auto information = shipment.AdditionalInformation()->AddNew();
    information->SequenceNumber(Number(k + 1));
    information->Code(k == 0 ? "30600" : "00200");
    information->Text_(k == 0 ? "Consolidated shipment of one order in two containers"
                              : "Freight of 1 850,00 € to the port of loading is included in the invoice");
  }
}

}  // namespace

// Sets the members every declaration carries, then adds one goods item for each number from 1 to
// goodsItems. Only when everyOptionalMember is true does it go on to the optional header members,
// the shipment lists and the consignment.
std::shared_ptr<CC515C> BuildExportDeclaration(int goodsItems, bool everyOptionalMember) {
  const bool full = everyOptionalMember;
  auto declaration = std::make_shared<CC515C>();
  declaration->MessageSender("DE0001EXPORTER");
  declaration->MessageRecipient("NTA.DE");
  declaration->PreparationDateAndTime(DateTimeValue::ParseDateTime("2026-12-13T09:30:00"));
  declaration->MessageIdentification("MSG-2026-000042");
  declaration->MessageType(MessageTypes_CC515C);

  auto op = declaration->ExportOperation();
  op->LRN("26DE0040580000042EX");
  op->DeclarationType("EX");
  op->AdditionalDeclarationType("A");
  declaration->CustomsOfficeOfExport()->ReferenceNumber("DE004058");
  // The exit office lies in NL, the country the consignment's routing list ends with.
  declaration->CustomsOfficeOfExitDeclared()->ReferenceNumber("NL000396");

  auto exporter = declaration->Exporter();
  exporter->IdentificationNumber(kExporter.eori);
  auto declarant = declaration->Declarant();
  declarant->IdentificationNumber(kDeclarant.eori);

  // Goods items first: the header's totals are summed from them.
  auto shipment = declaration->GoodsShipment();
  int64_t invoiceCents = 0;
  int64_t grossGrams = 0;
  // Figures is called again for each item rather than read back from the model. Being
  // deterministic, it yields the same invoice and gross figures FillGoodsItem used.
  for (int n = 1; n <= goodsItems; ++n) {
    FillGoodsItem(*shipment->GoodsItem()->AddNew(), n, full);
    const ItemFigures f = Figures(n);
    invoiceCents += f.invoiceCents;
    grossGrams += f.grossGrams;
  }
  // Without full, the declaration ends here, with no invoiced total, currency exchange,
  // representative, shipment lists or consignment.
  if (!full) return declaration;

  declaration->PhaseID(PhaseIDtype_AES1FullStop0);
  declaration->CorrelationIdentifier("CORR-2026-000042");
  op->PresentationOfTheGoodsDateAndTime(DateTimeValue::ParseDateTime("2026-12-14T08:00:00"));
  op->Security("2");
  op->SpecificCircumstanceIndicator("A20");
  // The sum of the items' dollar invoice amounts; item 1 alone would give 3712500 cents.
  op->TotalAmountInvoiced(Cents(invoiceCents));
  op->InvoiceCurrency("USD");

  AddAuthorisations(*declaration->Authorisation());

  auto presentation = std::make_shared<CustomsOffictationType02>();
  presentation->ReferenceNumber("DE004058");
  declaration->CustomsOfficeOfPresentation(presentation);
  auto supervising = std::make_shared<SupervisingCmsOfficeType>();
  supervising->ReferenceNumber("DE004200");
  declaration->SupervisingCustomsOffice(supervising);

  exporter->Name_(kExporter.name);
  exporter->Address(Address(kExporter));
  declarant->Name_(kDeclarant.name);
  declarant->Address(Address(kDeclarant));
  declarant->ContactPerson(Contact("Jana Vogt", "+49 40 5550100", "customs@elbspedition.example"));

  auto representative = std::make_shared<RepresentativeType04>();
  representative->IdentificationNumber(kRepresentativeEori);
  representative->Status("2");
  representative->ContactPerson(Contact("Mehmet Kaya", "+49 40 5550177", "m.kaya@elbspedition.example"));
  declaration->Representative(representative);

  auto exchange = std::make_shared<CurrencyExchangeType03>();
  exchange->InternalCurrencyUnit("EUR");
  // Writes the rate string whose integer counterpart was used for every statistical value.
  exchange->ExchangeRate(DecimalValue::Parse(kExchangeRate));
  declaration->CurrencyExchange(exchange);

  auto deferred = std::make_shared<DeferredPaymentType01>();
  deferred->DeferredPayment("DE/AUF/2026/004711");
  declaration->DeferredPayment(deferred);

  FillShipmentLists(*shipment);
  // Gross mass is summed over all items. With zero items it is 0, and FillConsignment then leaves
  // the consignment's gross mass unset.
  FillConsignment(*shipment->Consignment(), goodsItems, grossGrams);
  return declaration;
}

}  // namespace example
