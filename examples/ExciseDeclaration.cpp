// The example excise declaration: Aigaion Auto Imports of Piraeus releases
// used passenger cars for registration in Greece. The declaration is lodged
// by a customs broker, the cars come from a dealer in Munich, and the buyer
// of the first cars takes a share with two partners.
//
// Amounts are kept as whole cents and written as exact decimals, so every
// total equals the sum of its parts digit for digit.

#include "ExciseDeclaration.hpp"

#include <cstdint>
#include <string>

#include "ExampleValues.hpp"

namespace example {
namespace {

using namespace Estuvane;
using xmlbind::DateTimeValue;
using xmlbind::DecimalValue;
using namespace values;

// ---------------------------------------------------------------- values

std::shared_ptr<DecimalValue> Amount(const char* lexical) { return DecimalValue::Parse(lexical); }

// A declaration reference: two digits of the year, GR, the office's two
// letters and twelve digits.
std::string DeclarationReference(const char* office, int64_t serial) {
  // Concatenates the fixed prefix "26GR", the office letters as passed and Padded's rendering of
  // serial at width 12. Callers pass a two-letter code with a serial built from the row, such as
  // "PI" with 7700 + row.
  return std::string("26GR") + office + Padded(serial, 12);
}

// ---------------------------------------------------------------- parties

constexpr const char* kLrn = "26AAI-PIR-000417";
// The importer's tax id serves three roles: submitting trader, financially responsible party and
// the obligee's identification. Changing it here changes all three together.
constexpr const char* kImporterTaxId = "094512337";
// The broker's tax id appears twice, as the submitting operator and as the clearing agent's tax
// number.
constexpr const char* kBrokerTaxId = "099876540";
// Used both as the declaration's registration office and as its fallback office.
constexpr const char* kRegistrationOffice = "GR002301";  // Piraeus
constexpr const char* kDispatchOffice = "DE004850";
// Written as the consignor's tax or vehicle warehouse reference.
constexpr const char* kWarehouse = "GR00TW0471";

// Holds the person fields that ContactOf copies one to one into a ContactDetailsType; all five are
// set for every contact.
struct Contact {
  const char* lastNames;
  const char* forenames;
  const char* father;
  const char* address;
  const char* country;
};

// The obligee, whose identification in BuildExciseDeclaration is the importer's tax id.
constexpr Contact kObligee = {"Papadopoulos", "Nikolaos", "Georgios", "Akti Miaouli 47, 185 36 Piraeus", "GR"};
// The buyer, written as the consignee's contact details.
constexpr Contact kBuyer = {"Konstantinidou", "Eleni", "Dimitrios", "Leoforos Kifisias 112, 115 26 Athina", "GR"};
// Exactly two partners, indexed by the loop in BuildExciseDeclaration. That loop uses the same
// index k to pick each partner's identification type, id, flag and ownership percentage.
constexpr Contact kPartners[2] = {
    {"Ioannou", "Christos", "Andreas", "Odos Ermou 9, 546 24 Thessaloniki", "GR"},
    {"Schäfer", "Katrin", "Wolfgang", "Leopoldstraße 140, 80804 München", "de"},
};

// Builds a new ContactDetailsType on every call, so the obligee, the buyer and each partner each
// get an object of their own.
std::shared_ptr<ContactDetailsType> ContactOf(const Contact& c) {
  auto contact = std::make_shared<ContactDetailsType>();
  contact->LastNames(c.lastNames);
  contact->Forenames(c.forenames);
  contact->NameOfFather(c.father);
  contact->Address(c.address);
  contact->Country(c.country);
  return contact;
}

// ---------------------------------------------------------------- models

// The car models of the rows; row n declares model (n - 1) mod 3.
struct Model {
  const char* description;
  const char* taric;
  const char* origin;
  const char* brand;        // importer code or brand name
  const char* framePrefix;  // the first nine characters of the frame number
  const char* factoryType;  // the manufacturer's type code
  const char* engineType;
  const char* fuel;
  const char* modelName;
  // Kept as text because it is used twice: as each vehicle's engine capacity and, with ".000"
  // appended, as the row's additional tax quantity.
  const char* engineCc;
  const char* co2;  // grams per kilometre, or "-" where none is stated
  // Mass of one vehicle in kilograms. A row doubles it for its two vehicles and takes 150 kg off
  // for the net weight.
  int64_t grossKg;
  int64_t netValueCents;  // per vehicle
};

// Order matters: row 1 takes the first model, row 2 the second, row 3 the third, and row 4 the
// first again.
constexpr Model kModels[3] = {
    {"Used passenger car, petrol, 1598 cm3, 5 seats, Euro 6d", "8703231990", "DE", "VW", "WVWZZZ1KZ",
     "AU-1K-CZEA", "EA211", "Petrol", "Golf Variant", "1598", "128", 1320, 1485000},
    {"Used passenger car, diesel, 1968 cm3, 5 seats, Euro 6", "8703321990", "BE", "AUDI", "WAUZZZF4Z",
     "F4-8W-DETA", "EA288", "Diesel", "A4 Avant", "1968", "119", 1545, 2290000},
    {"Used passenger car, petrol-electric hybrid, 1798 cm3", "8703401090", "NL", "TOYOTA", "SB1Z93BE1",
     "ZWE211-AHXEBW", "2ZR-FXE", "Petrol/Electric", "Corolla Touring", "1798", "-", 1410, 1975000},
};

// The six previous documents of a row; the type code names the one that
// matters most, the others are kept for reference.
std::shared_ptr<PreviousDocumentsType> PreviousDocuments(int row) {
  auto block = std::make_shared<PreviousDocumentsType>();
  // row % 7 yields 0 to 6 and is cast straight to the code enumeration, so consecutive rows cycle
  // through seven codes; row 7 gets 0 again.
  block->PreviousDocumentType(static_cast<PreviousDocumentTypeCodes>(row % 7));

  auto asde = std::make_shared<PreviousAsdeDocumentType>();
  // Each kind of previous document adds its own fixed offset or prefix to the row, so references
  // stay distinct between rows and between kinds. Row 3 gives serial 4103 here.
  asde->AsdeReferenceNumber("26GRASDE" + Padded(4100 + row, 13));
  asde->AsdeRowNumber(std::to_string(row));
  block->PreviousAsdeDocument(asde);

  auto eaad = std::make_shared<PreviousEaadDocumentType>();
  // A fixed prefix, then the row through Padded at width 11, then a trailing "7".
  eaad->AadReferenceCode("26DEE0MUC" + Padded(row, 11) + "7");
  eaad->SequenceNumber(Padded(row, 5));
  block->PreviousEaadDocument(eaad);

  auto stamp = std::make_shared<PreviousStampRstDocumentType>();
  stamp->DeclarationReferenceNumber(DeclarationReference("PI", 7700 + row));
  block->PreviousStampRequestDocument(stamp);

  auto arrival = std::make_shared<PreviousVehiclalDocumentType>();
  arrival->DeclarationReferenceNumber(DeclarationReference("VA", 3100 + row));
  block->PreviousVehicleArrivalDocument(arrival);

  auto movement = std::make_shared<PreviousVehiclntDocumentType>();
  movement->DeclarationReferenceNumber(DeclarationReference("VM", 5200 + row));
  block->PreviousVehicleMovementDocument(movement);

  auto earlier = std::make_shared<PreviousExciseonDocumentType>();
  earlier->DeclarationReferenceNumber(DeclarationReference("EF", 90000 + row));
  // (row - 1) % 999 + 1 keeps the row number within 1 to 999 for any positive row: row 1 gives 1,
  // row 999 gives 999.
  earlier->ExciseTaxesDeclarationRowNumber(std::to_string((row - 1) % 999 + 1));
  block->PreviousExciseTaxesDeclarationDocument(earlier);
  return block;
}

// Adds exactly two vehicles to the row, both of the row's model; k tells the first from the
// second.
void AddVehicles(ExciseTaxesRowType& r, const Model& model, int row) {
  for (int k = 0; k < 2; ++k) {
    auto v = r.VehicleDetails()->AddNew();
    // row * 2 + k gives each vehicle a serial no other vehicle shares: row 1 gives 2 and 3, row 2
    // gives 4 and 5. The frame number, dates, mileage and approval codes all derive from it.
    const int serial = row * 2 + k;
    v->FrameNumber(model.framePrefix + Padded(serial, 8));
    v->CarKind("M1");
    v->ImporterCodeOrBrandName(model.brand);
    // The month is "0" followed by serial % 9 + 1, a single digit from 1 to 9. The day is "1"
    // followed by k, so 10 or 11. Serial 2 gives month 03, day 10, and a year of "20" followed by
    // Padded(20, 2).
    v->FirstAllowanceDate(DateTimeValue::ParseDate("20" + Padded(18 + serial % 6, 2) + "-0" +
                                                   std::to_string(serial % 9 + 1) + "-1" + std::to_string(k)));
    v->VehicleFactoryType(model.factoryType);
    v->VehicleUsedFlag(Flag_1);
    v->EngineCapacity(model.engineCc);
    v->EngineType(model.engineType);
    v->FuelType(model.fuel);
    // Uses the same year expression as the first allowance date, so the make year and the first
    // allowance always agree.
    v->MakeYear("20" + Padded(18 + serial % 6, 2));
    v->VehicleModelName(model.modelName);
    // The second vehicle is imported one day after the first: day 21 for k = 0, day 22 for k = 1.
    v->ImportedDate(DateTimeValue::ParseDate("2026-10-2" + std::to_string(k + 1)));
    v->CountryLast(model.origin);
    // * and % bind left to right, so this is 38000 + (serial * 1371) % 90000. The result lies
    // between 38000 and 127999; serial 2 gives 40742.
    v->Mileage(std::to_string(38000 + serial * 1371 % 90000));
    v->CarbonDioxideEmissions(model.co2);
    v->ApprovalCodeVehicle(Padded(k + 1, 2));
    v->ApprovalCodeFactory(Padded(serial % 10000, 4));
    v->ApprovalCodeType("e1*");
    // The first vehicle carries flag 0 and a fixed plate; the second carries flag 1 and a plate
    // built from its serial.
    v->VehicleRebateFlag(k == 0 ? Flag_0 : Flag_1);
    v->RebatedVehicleRegistrationPlate(k == 0 ? "M-AE 4711" : "IKY-" + Padded(serial % 10000, 4));
    // Two inventory entries per vehicle: "A01", then "B2" for the first vehicle or "B3" for the
    // second.
    v->VehicleInventory()->AddNew()->VehicleInventoryTypeA("A01");
    v->VehicleInventory()->AddNew()->VehicleInventoryTypeA("B" + std::to_string(k + 2));
  }
}

// Adds row number n and returns its net value in cents.
int64_t AddRow(ExciseTaxesRowTypeCol& rows, int n) {
  // (n - 1) % 3 selects the model, so n must be at least 1; n = 4 wraps back to the first model.
  const Model& model = kModels[(n - 1) % 3];
  auto r = rows.AddNew();
  r->ExciseTaxesDeclarationRowNumber(std::to_string(n));
  r->SymbolNumbers("ΣΑ-" + Padded(n, 4) + "/ΤΠ Πειραιά");
  r->ProductDescription(model.description);
  r->TaricCode(model.taric);
  r->TaricAdditionCode("9900");
  r->TaxQuantity(Amount("2"));
  r->MeasuringUnitsType("NAR");
  // Appends ".000" to the engine capacity, so "1598" becomes the decimal 1598.000.
  r->AdditionalTaxQuantity(DecimalValue::Parse(std::string(model.engineCc) + ".000"));
  r->AdditionalMeasuringUnits("CMQ");
  r->Plato(Amount("0.0"));

  // A row holds two vehicles, so its net value is twice the per-vehicle value: 1485000 × 2 =
  // 2970000 cents for the first model.
  const int64_t net = model.netValueCents * 2;
  // Takes one percent of net, truncated, then halves it three times for the next compensations.
  // 2970000 gives 29700, 14850, 7425 and 3712; the last loses half a cent to integer division.
  const int64_t compensation = net / 100;
  r->EtepaaAmountPaid(Cents(compensation));
  r->ExciseTaxCompensation(Cents(compensation / 2));
  r->VatAmountCompensation(Cents(compensation / 4));
  r->VatInflowAmountCompensation(Cents(compensation / 8));
  r->OgaAmountCompensation(Cents(0));
  r->CountryOfOrigin(model.origin);
  // Covers both vehicles: 1320 × 2 gives "2640.000" here and "2490.000" for the net weight below.
  r->GrossWeight(DecimalValue::Parse(std::to_string(model.grossKg * 2) + ".000"));
  r->NetWeight(DecimalValue::Parse(std::to_string(model.grossKg * 2 - 150) + ".000"));
  r->ConditionIdentification("40");
  // Even rows take code 00, odd rows 07.
  r->PreviousConditionIdentification(n % 2 == 0 ? PreviousConditificationCodes_00 : PreviousConditificationCodes_07);
  // Places the last digit of n between fixed characters: n = 12 gives "E21".
  r->ExemptionCode("E" + std::to_string(n % 10) + "1");
  r->NetValue(Cents(net));
  // The row's net value plus a fixed 95000 cents.
  r->StatisticalValue(Cents(net + 95000));
  r->SuspensionTypeCode("S" + std::to_string(n % 10));
  r->CarCertificate("C" + Padded(n % 1000, 3));

  auto co2 = r->SupplementaryComputationInformation()->AddNew();
  co2->SupplementaryComputationInfo("CO2");
  // Only the first character is tested. A model whose CO2 is "-" records 0; any other value is
  // parsed as its number.
  co2->SupplementaryComputationValue(DecimalValue::Parse(model.co2[0] == '-' ? "0" : model.co2));
  auto age = r->SupplementaryComputationInformation()->AddNew();
  age->SupplementaryComputationInfo("AGE");
  // 3 + n % 5 gives 3.5 to 7.5; row 1 gives 4.5.
  age->SupplementaryComputationValue(DecimalValue::Parse(std::to_string(3 + n % 5) + ".5"));

  r->PreviousDocuments(PreviousDocuments(n));

  auto invoice = r->ReferenceDocuments()->AddNew();
  invoice->ReferenceDocumentId("N380");
  invoice->ReferenceDocumentNumber("RE-" + Padded(n, 6));
  auto registration = r->ReferenceDocuments()->AddNew();
  registration->ReferenceDocumentId("C652");
  // n * 7 keeps registration numbers distinct between rows and apart from the invoice numbering.
  registration->ReferenceDocumentNumber("ZB2-" + Padded(n * 7, 6));

  for (int k = 0; k < 2; ++k) {
    auto product = r->NationalProducts()->AddNew();
    // n * 10 + k gives ids 10 and 11 for row 1, and 20 and 21 for row 2, so they stay distinct
    // between rows.
    product->NationalProductId("GRPC" + Padded(n * 10 + k, 6));
    product->Quantity(Amount("1"));
  }

  AddVehicles(*r, model, n);

  // Registration tax and the road-safety levy; the row's tax value is their sum.
  const int64_t registrationTax = net * 8 / 100;
  // The levy is a fixed 12000 cents per row, matching the "fixed 120.00" rate text. The
  // registration tax above is 8 % of net, truncated, matching "8.00": 2970000 gives 237600, and
  // the row's tax value becomes 249600.
  const int64_t levy = 12000;
  // The two computations are added in this order; only the first carries a tax base, and the
  // levy's base is zero.
  auto tax = r->TaxComputation()->AddNew();
  tax->NationalAccountingCode("1410");
  tax->SuspensionFlag("0");
  tax->AmountOfTaxes(Cents(registrationTax));
  tax->PaymentMethodCode("A");
  tax->TaxBase(Cents(net));
  tax->TaxRate("8.00");
  auto fee = r->TaxComputation()->AddNew();
  fee->NationalAccountingCode("3390");
  fee->SuspensionFlag("1");
  fee->AmountOfTaxes(Cents(levy));
  fee->PaymentMethodCode("H");
  fee->TaxBase(Cents(0));
  fee->TaxRate("fixed 120.00");
  r->TaxValue(Cents(registrationTax + levy));

  auto mention = r->SpecialMentions()->AddNew();
  mention->AdditionalInformationCoded("10600");
  mention->Text_("Used-car scheme: released for registration & plates");
  auto note = r->SpecialMentions()->AddNew();
  note->AdditionalInformationCoded("EMI<3");
  // Builds the text from the model's CO2 string as written, so a model marked "-" shows "- g/km"
  // here while its computation value above is 0.
  note->Text_("Ρύπανση: " + std::string(model.co2) + " g/km \"WLTP\"");
  // The caller sums these returns into the declaration's invoice amount.
  return net;
}

}  // namespace

// Header, parties and declaration fields do not depend on rows and are set first. Rows come last
// because the invoice amount is known only once every row has returned its net value.
std::shared_ptr<EF15A> BuildExciseDeclaration(int rows) {
  auto d = std::make_shared<EF15A>();

  auto header = d->Header();
  header->MessageSender("GR094512337-AIGAION");
  header->MessageRecipient("GR-ICISNET-EXCISE");
  header->DateOfPreparation(DateTimeValue::ParseDate("2026-11-05"));
  header->TimeOfPreparation(DateTimeValue::ParseTime("09:41:27.350"));
  header->MessageIdentifier("EF15A-20261105-094127-000417");
  header->CorrelationIdentifier("EF15A-20261104-170002-000416");
  header->MessageRole(MessageRoleType_2);

  auto registration = d->Body()->DeclarationOfExciseTaxesRegistration();

  auto submitter = std::make_shared<SubmittingOperatorType>();
  submitter->SubmittingOperatorIdentification(kBrokerTaxId);
  submitter->SubmittingTraderIdentification(kImporterTaxId);
  registration->SubmittingOperator(submitter);

  auto declaration = registration->ExciseTaxesDeclaration();
  declaration->LocalReferenceNumber(kLrn);
  declaration->Fallbackflag(Flag_0);
  declaration->FallbackDocumentReference("FB-26-000417");
  declaration->FallbackOffice(kRegistrationOffice);
  declaration->RegistrationDate(DateTimeValue::ParseDate("2026-11-05"));
  declaration->RegistrationOffice(kRegistrationOffice);
  declaration->DocumentState(DocumentStateCodes_1);
  declaration->DocumentNumber("1");
  declaration->TotalDocuments("1");
  // A row holds two vehicles, so the package total is rows × 2; 0 rows give "0" for both.
  declaration->NumberOfRows(std::to_string(rows));
  declaration->TotalPackages(std::to_string(rows * 2));
  declaration->FinancialResponsibleTaxId(kImporterTaxId);
  declaration->DispatchCountry("DE");
  declaration->DestinationCountry("GR");
  declaration->ExistenceOfContainerFlag(Flag_1);
  declaration->DeliveryConditions("DAP");
  declaration->Currency_("EUR");
  declaration->ExchangeFactor(Amount("1.000000"));
  declaration->ChemicalAnalysisPerformedFlag(Flag_0);
  declaration->ThroughSimplifiedProcedureFlag(Flag_1);
  declaration->OfficeOfDispatch(kDispatchOffice);
  declaration->PaymentMethodCode(PaymentMethodCodes_H);
  declaration->CertificateIssuanceFlag(Flag_1);
  declaration->DeclarationTypeCode(DeclarationTypeCodes_49);
  declaration->CalculationOfTaxesDate(DateTimeValue::ParseDate("2026-11-06"));

  auto chemistry = std::make_shared<GeneralChemistryDetailsType>();
  chemistry->SampleReference("SMP-26-00417");
  chemistry->AnalysisReference("GCSL/26/1183");
  declaration->GeneralChemistryDetails(chemistry);

  auto delivery = std::make_shared<DeliveryDetailsType>();
  delivery->TransportVehicleIdentificationNumber("M-TR 2210 / Sattelauflieger M-AH 817");
  delivery->TransportVehicleCountry("DE");
  delivery->NationalTransportMode("31");
  delivery->DipennakNumber("DIP-2026-0041723-PIR");
  declaration->DeliveryDetails(delivery);

  auto agent = declaration->ClearingAgent();
  agent->ClearingAgentTypeA(ClearingAgentTypeCodes_2);
  agent->ClearingAgentEORI("GR099876540000001");
  agent->ClearingAgentAfm(kBrokerTaxId);
  agent->SpecialReferenceCode("CB-17");

  // Pairs of reference and amount; the second guarantee is recorded with a zero amount.
  const char* const guarantees[2][2] = {{"26GR0023010004171", "25000.00"}, {"26GR0023010004172", "0.00"}};
  for (const auto& g : guarantees) {
    auto guarantee = declaration->GuaranteeReference()->AddNew();
    guarantee->GuaranteeReferenceNumber(g[0]);
    guarantee->GuaranteeAmount(Amount(g[1]));
  }

  auto consignor = std::make_shared<ExciseTaxesDecnConsignorType>();
  consignor->ExciseTaxesDeclarationConsignorType(ExciseTaxesDecignorTypeCodes_1);
  consignor->TaxOrVehicleWarehouseReference(kWarehouse);
  registration->ExciseTaxesDeclarationConsignor(consignor);

  auto obligee = registration->ExciseTaxesObligee();
  obligee->ObligeeType(ExciseTaxesObligeeTypeCodes_3);
  obligee->ObligeeIdentificationType(PersonIdentifiationTypeCodes_1);
  obligee->ObligeeIdentification(kImporterTaxId);
  obligee->ContactDetails(ContactOf(kObligee));

  auto consignee = registration->ExciseTaxesDeclarationConsignee();
  consignee->ConsigneeType(ExciseTaxesConsignee_2);
  consignee->ConsigneeIdentificationType(PersonIdentifiationTypeCodes_2);
  consignee->ConsigneeIdentification("AK 418273");
  consignee->ContactDetails(ContactOf(kBuyer));

  auto special = std::make_shared<SpecialConsigneeType>();
  special->SpecialConsigneeLicenseType(SpecialConsigncenseTypeCodes_4);
  special->SpecialConsigneeLicenseNumber("26GRPI000000004178");
  consignee->SpecialConsignee(special);

  auto vessel = std::make_shared<VesselRegistraionDetailsType>();
  vessel->VesselRegistrationType(VesselRegistrationTypeCodes_2);
  vessel->VesselRegistrationNumber("Ν.Π. 11873 Piraeus Registry");
  vessel->VesselName("Agios Nikolaos III");
  vessel->VesselPortOfRegistration("PIR");
  vessel->VesselIMO("9387421");
  vessel->VesselCountryOfOrigin("gr");
  vessel->VesselCategory("RO");
  vessel->VesselCapacity("4850");
  vessel->VesselHorsePower("12400");
  consignee->VesselRegistrationDetails(vessel);

  const char* const partnerIds[2] = {"AN 102937", "DE-L01X4R7C3"};
  for (int k = 0; k < 2; ++k) {
    auto partner = consignee->ComplementaryConsignees()->AddNew();
    // Partner 0 is identified by type code 2, as the buyer is, and partner 1 by type code 3; ids,
    // flags and percentages follow the same index.
    partner->ComplementaryConsigneeIdentificationType(k == 0 ? PersonIdentifiationTypeCodes_2
                                                             : PersonIdentifiationTypeCodes_3);
    partner->ComplementaryConsigneeIdentification(partnerIds[k]);
    partner->ExemptionBeneficiaryFlag(k == 0 ? Flag_0 : Flag_1);
    // The two partners hold 25.00 and 12.50 percent.
    partner->OwnershipPercentage(Amount(k == 0 ? "25.00" : "12.50"));
    partner->ContactDetails(ContactOf(kPartners[k]));
  }

  int64_t invoice = 0;
  // Rows are numbered from 1, as AddRow's model selection needs. With rows at 0 the loop adds
  // nothing and the invoice amount is 0.
  for (int n = 1; n <= rows; ++n) invoice += AddRow(*registration->ExciseTaxesRow(), n);
  // Summed in whole cents, so no rounding enters between the rows' net values and this total.
  declaration->InvoiceAmount(Cents(invoice));
  return d;
}

}  // namespace example
