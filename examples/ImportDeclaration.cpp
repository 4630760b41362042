// The example import declaration: Aegean Customs Brokers of Piraeus declare,
// for Kifisias Auto Import of Marousi, used Japanese passenger cars bought at
// auction in Yokohama, loaded four to a 40-foot container, carried by the
// container ship ONE HARMONY through the Suez Canal and landed at the Piraeus
// container terminal, where they are released for free circulation.
//
// Masses are kept as whole grams, amounts as whole cents, and both are
// written as exact decimals, so every total equals the sum of its parts digit
// for digit.

#include "ImportDeclaration.hpp"

#include <cstdint>
#include <string>

#include "ExampleValues.hpp"

namespace example {
namespace {

using namespace Castrevy;
using xmlbind::DecimalValue;
using namespace values;

// ---------------------------------------------------------------- the shipment

constexpr const char* kReference = "26GRIM004001000421";        // the local reference number
// Used wherever the declaration names the vessel: at border crossing and on arrival for each item,
// in the header, in the header's transport reference and as the ship of the provisions.
constexpr const char* kShip = "ONE HARMONY";
// The vessel's nationality, written at item level, in the header (both at crossing and on arrival)
// and as the flag of the provisions.
constexpr const char* kShipFlag = "SG";
// The first previous document of each item takes it with "/" and the item number, the house bill
// takes it with "-H" and a four-digit item number, and the header's transport reference quotes it
// unchanged.
constexpr const char* kBillOfLading = "ONEYYOKG04210400";
constexpr const char* kTemporaryStorage = "26GR004001TS004217";  // the temporary-storage declaration
constexpr const char* kArrival = "202603130615";                 // berthing at Piraeus, local time
// Written both per goods item and in the header, so item and header places always agree.
constexpr const char* kLoading = "JPYOK Yokohama, Honmoku Pier D";
constexpr const char* kUnloading = "GRPIR Piraeus, Container Terminal";

// The exchange rate of the invoices' US dollars, in hundred-thousandths of a
// euro, and the freight and insurance share of one car up to Piraeus, in
// euro cents.
constexpr int64_t kEuroPerDollar = 92150;
// Added once per car in Figures: two cars add 169000 cents (1,690.00 euros) to each item's customs
// value.
constexpr int64_t kFreightPerCarCents = 84500;

// Dollar cents in euro cents at the invoices' rate, rounded half up.
int64_t Euros(int64_t dollarCents) { return (dollarCents * kEuroPerDollar + 50000) / 100000; }

// The car models of the shipment; goods items take them in turn.
struct Model {
  const char* description;
  const char* combinedNomenclature;
  const char* taric;
  const char* firstAdditional;
  const char* secondAdditional;
  const char* nationalAdditional;
  const char* vinPrefix;  // the first eleven characters of the frame number
  const char* factoryType;
  const char* engineType;
  const char* fuel;
  const char* transmission;
  // Kept as text because it is written as is, but the supplementary units in FillGoodsItem parse
  // it with std::stoll, so it must stay all digits.
  const char* cubicCentimetres;
  const char* co2;  // grams per kilometre, "-" for a car without a figure
  const char* approvalType;
  // Figures adds 0 to 39 kg to this for each car, so the two cars of an item differ.
  int64_t netGrams;          // one car, tank nearly empty
  // Figures adds 0 to 49 steps of 50.00 dollars to this for each car.
  int64_t dollarCents;       // auction price of one car
  // FillVehicle adds 0 to 8,999 km per car.
  int64_t mileageBase;       // kilometres
  // Written as the production year, as the start of the warranty number and, with "0901" appended,
  // as the model date, so it must be four digits to give an eight-digit date.
  const char* modelYear;
};

// Goods item n takes entry (n - 1) % kModelCount: items 1 to 4 take them in this order and item 5
// starts again with the first.
constexpr Model kModels[] = {
    {"Used passenger car Toyota Prius 1.8 hybrid, 5 doors, petrol/electric, automatic", "87034090", "00", "0000",
     "0000", "0000", "JTDKB3FU803", "ZVW51-AHXEB", "2ZR-FXE", "Petrol/Electric", "Automatic e-CVT", "1798", "94",
     "E11", 1395000, 1185000, 41250, "2021"},
    {"Used passenger car Mazda CX-5 2.2 diesel, SUV, 6-speed automatic & AWD", "87033290", "00", "0000", "0000",
     "0000", "JMZKF6W1A00", "KF2P-XD-PROACTIVE", "SH-VPTS", "Diesel", "Automatic 6-speed", "2188", "152", "E13",
     1605000, 1642000, 58700, "2020"},
    {"Used passenger car Honda Jazz 1.5 i-MMD hybrid, 5 doors <e:HEV>, automatic", "87034090", "00", "0000", "0000",
     "0000", "JHMGR3850MS", "GR3-EHEV-HOME", "LEB-H5", "Petrol/Electric", "Automatic e-CVT", "1498", "102", "E6",
     1228000, 1071000, 29800, "2022"},
    {"Used passenger car Subaru Forester 2.0 e-Boxer, SUV, symmetrical AWD, CVT", "87034090", "00", "0000", "0000",
     "0000", "JF1SK9LL5LG", "SKE-FB20-EBOXER", "FB20-MHEV", "Petrol/Electric", "Lineartronic CVT", "1995", "-",
     "E2", 1640000, 1468000, 63400, "2020"},
};
// Derived from the array's size, so adding or removing a model changes the cycle in Figures
// without other edits.
constexpr int kModelCount = static_cast<int>(sizeof kModels / sizeof kModels[0]);

// ---------------------------------------------------------------- parties

constexpr Party kAuctionExporter = {"JP7020001077314", "Yokohama Auto Export K.K.", "2-14 Daikoku-futo, Tsurumi-ku",
                                    "230-0054", "Yokohama", "JP", "en"};
// The declaration's consignee, and the same data appears again as the first entry of kItemBuyers;
// editing one without the other makes them disagree.
constexpr Party kDealer = {"EL094019245", "Kifisias Auto Import Α.Ε.", "Leoforos Kifisias 132", "15125", "Marousi",
                           "GR", "el"};
// Written field by field into the representative, not through Trader; its TIN is also part of the
// message sender identity.
constexpr Party kBroker = {"EL099873410", "Aegean Customs Brokers O.E.", "Akti Miaouli 47", "18536", "Piraeus", "GR",
                           "en"};
// Passed to Trader for the carrier with a nullptr in the special-mention slot and no code.
constexpr Party kCarrier = {"SG201613012K", "Ocean Network Express Pte. Ltd.", "7 Straits View, Marina One",
                            "018936", "Singapore", "SG", "en"};
// The sellers and buyers of the goods items, in turn.
constexpr Party kItemSellers[2] = {
    {"JP8010401049881", "USS Yokohama Auction Trading", "1-5 Shinsugita-cho, Isogo-ku", "235-0032", "Yokohama", "JP",
     "en"},
    {"JP3020001093321", "Kanagawa Used Car Exporters Ltd.", "3-8 Minatomirai, Nishi-ku", "220-0012", "Yokohama", "JP",
     "en"},
};
// Indexed by n % 2 like kItemSellers: odd items take the second seller and second buyer, even
// items the first ones.
constexpr Party kItemBuyers[2] = {
    {"EL094019245", "Kifisias Auto Import Α.Ε.", "Leoforos Kifisias 132", "15125", "Marousi", "GR", "el"},
    {"EL801246733", "Thessaloniki Car Center I.K.E.", "Monastiriou 212", "54628", "Thessaloniki", "GR", "el"},
};

// ---------------------------------------------------------------- goods

constexpr int kCarsPerItem = 2;

// Figures computes this once per item, and FillDeclaration hands the same values to FillGoodsItem
// and adds them into the header and transaction totals, so item and total figures come from one
// source.
struct ItemFigures {
  const Model* model;
  int64_t netGrams;
  int64_t grossGrams;
  int64_t invoiceDollarCents;  // both cars
  int64_t customsValueCents;   // in euros, freight and insurance included
  int64_t dutyCents;
  int64_t vatCents;
};

// For item 1 the Prius is used, net mass is 2,817,000 g, gross mass 2,842,000 g, the invoice
// 2,765,000 dollar cents and the customs value 2,716,948 euro cents.
ItemFigures Figures(int n) {
  ItemFigures f;
  // n starts at 1, so the first item takes model 0; n of 0 or below would index outside kModels.
  f.model = &kModels[(n - 1) % kModelCount];
  // Each car differs a little in mass (equipment) and price (condition).
  f.netGrams = 0;
  f.invoiceDollarCents = 0;
  for (int car = 0; car < kCarsPerItem; ++car) {
    // Offset in whole kilograms, 0 to 39: for n = 1 car 0 adds 7 kg and car 1 adds 20 kg, so two
    // Prius cars weigh 2 × 1,395,000 + 27,000 = 2,817,000 g.
    f.netGrams += f.model->netGrams + ((n * 7 + car * 13) % 40) * 1000;
    // Offset in steps of 5000 cents: for n = 1 the steps are 31 and 48, adding 1,550.00 and
    // 2,400.00 dollars to 2 × 11,850.00, which gives 2,765,000 cents.
    f.invoiceDollarCents += f.model->dollarCents + ((n * 31 + car * 17) % 50) * 5000;
  }
  // 12,500 g per car, so 25,000 g per item: item 1 weighs 2,842,000 g gross.
  f.grossGrams = f.netGrams + kCarsPerItem * 12500;  // spare wheel, tools and floor mats
  // The item's dollar total is converted once and rounded once: Euros(2765000) is (2765000 × 92150
  // + 50000) / 100000 = 2547948, plus 169000 freight gives 2716948 cents.
  f.customsValueCents = Euros(f.invoiceDollarCents) + kCarsPerItem * kFreightPerCarCents;
  // The rate argument is in tenths of a percent, as the note shows; duty must exist before VAT
  // because VAT's base includes it.
  f.dutyCents = Share(f.customsValueCents, 100);                // 10.0 %
  // The same base, value plus duty, is repeated in the taxes table of FillGoodsItem, so the
  // written base and the written amount match.
  f.vatCents = Share(f.customsValueCents + f.dutyCents, 240);   // 24.0 %
  return f;
}

// The container of car k (0 or 1) of goods item n. Each 40-foot container
// takes four cars: the first cars of four goods items in a row share one, their
// second cars the next. The number is the owner code, a six-digit serial and
// its check digit.
std::string ContainerNumber(int n, int k) {
  // Serial 421000 plus a container index that grows by 2 every four items: items 1 to 4 give
  // 421000 (car 0) and 421001 (car 1), item 5 gives 421002. It wraps after 10000 indexes, so it
  // always fits six digits.
  std::string number = "ONEU" + Padded(421000 + (((n - 1) / 4) * 2 + k) % 10000, 6);
  // Letters count from 10 up, leaving out the multiples of 11; each place
  // weighs twice the one before it.
  int64_t sum = 0, weight = 1;
  // All ten characters count, four letters then six digits, with weights 1, 2, 4 up to 512.
  for (char c : number) {
    int64_t value = c - '0';
    if (c >= 'A' && c <= 'Z') {
      value = 10 + (c - 'A');
      // B is 11 + 1 = 12, K is 20 + 1 = 21, L is 21 + 2 = 23; for ONEU the values are 26, 25, 15
      // and 32.
      value += (value - 1) / 10;  // 11, 22 and 33 are skipped
    }
    sum += value * weight;
    weight *= 2;
  }
  // A remainder of 10 becomes 0, so the check digit is one character. For ONEU421000 the sum is
  // 584 and 584 % 11 = 1, which gives ONEU4210001.
  return number + std::to_string(sum % 11 % 10);
}

// The frame number of car k (0 or 1) of goods item n: the model's prefix and
// a six-digit serial.
std::string FrameNumber(const Model& m, int n, int k) { return m.vinPrefix + Padded((n * 2 + k) % 1000000, 6); }

// Writes one vehicle record per car; frame, warranty, importer code and plate all start from n * 2
// + k, which differs for every car of the declaration.
void FillVehicle(VEHDET& v, const Model& m, int n, int k) {
  v.FraNumVD1014(FrameNumber(m, n, k));
  v.VehCC4006(m.cubicCentimetres);
  v.VehFue4007(m.fuel);
  v.VehTyp4008("M1");
  v.VehEngTyp4009(m.engineType);
  v.ProdYea4010(m.modelYear);
  v.VecTra4023(m.transmission);
  v.VehFacTyp4001(m.factoryType);
  v.VehUseFl4015(Flag_1);
  v.WarNumVEHDET40("WR-" + std::string(m.modelYear) + "-" + Padded(n * 2 + k, 6));
  v.VecModDatVECDET02(std::string(m.modelYear) + "0901");
  v.ArImpDatVECDET01("20260313");
  // Wraps at 1000, so importer codes repeat every 500 items.
  v.ImpCodVECDETGI("KAI" + Padded((n * 2 + k) % 1000, 3));
  v.CouLasVECDETGI("JP");
  v.AppCodVehVECDETGI("10");
  // Cycles 1100, 1110, 1120, 1130 with n % 4; item 1 gives 1110.
  v.AppCodFacVECDETGI(std::to_string(1100 + (n % 4) * 10));
  v.AppCodTypVECDETGI(m.approvalType);
  v.VehRebFlaVEDEGI("N");
  // For item 1, car 0 the parts are 2 and 37, so with two- and four-digit padding the plate reads
  // "Yokohama 302 0037".
  v.RebVehRegPlaVEDEGI("Yokohama 3" + Padded((n * 2 + k) % 100, 2) + " " + Padded((n * 37 + k * 11) % 10000, 4));
  // Item 1, car 0: 41250 + 211 = 41461 km.
  v.MilVECDET03(std::to_string(m.mileageBase + (n * 211 + k * 97) % 9000));
  v.CarDioEmiVECDET04(m.co2);
  // Two invoice entries per vehicle, INV then EXC, each carrying only its type.
  for (const char* type : {"INV", "EXC"}) v.VEHINVVECDETGI()->AddNew()->VehInvTypVEHINVVECDETGI(type);
}

// f must come from Figures(n) for this same n: the model, masses, amounts and taxes are taken from
// it, and the numbering from n.
void FillGoodsItem(GOOITEGDS& item, int n, const ItemFigures& f) {
  const Model& m = *f.model;
  const std::string number = std::to_string(n);
  const Party& seller = kItemSellers[n % 2];
  const Party& buyer = kItemBuyers[n % 2];
  // The statistical value is the customs value in euros; it is written both as the estimated value
  // and as the statistical amount, in the currency set below.
  const int64_t statisticalCents = f.customsValueCents;

  item.IteNumGDS7(number);
  item.GooDesGDS23(m.description);
  item.GooDesGDS23LNG("en");
  item.GroMasGDS46(Kilograms(f.grossGrams));
  item.NetMasGDS48(Kilograms(f.netGrams));
  item.MetOfPayGDI12("H");
  item.ProReqGDI1("40");
  item.PreProGDI1("00");
  item.ComNatProGIM1("000");
  item.StaValCurGDI1("EUR");
  item.CouOfOriGDI1("JP");
  item.SupUniGDI1(Whole(kCarsPerItem));
  item.UNDanGooCodGDI1("3166");
  item.PlaLoaGOOITE333(kLoading);
  item.PlaUnlGOOITE333(kUnloading);
  item.IdeMeaTraCroBorGDS1031(kShip);
  item.IdeMeaTraCroBorGDS1031LNG("en");
  item.NatMeaTraCroBorGDS1032(kShipFlag);
  item.Pre4046("100");
  item.Quo4013(Padded(90000 + n % 10000, 6));
  item.ProPri4002(Cents(f.invoiceDollarCents));
  item.ProReqEndDat4003("20260630");
  item.IdeOfMeaOfTraArrGDI3003(kShip);
  item.EstOfValGDS14(Cents(statisticalCents));
  // 6,250 cents per car, so 125.00 per item.
  item.ReconcilGDS15(Cents(kCarsPerItem * 6250));  // terminal handling, to be settled
  item.ContacPersonGI65("Eleni Georgiou, +30 210 4291 733");
  item.UcrGI56("6GR094019245-KAI2603-" + Padded(n, 5));
  item.ArrDatGDS150(kArrival);
  item.StaValAmoGDI1(Cents(statisticalCents));
  item.NatfmeatraatarrGIMES(kShipFlag);
  // Odd items carry Flag_1, even items Flag_0.
  item.IsSorCerGIMES(n % 2 == 0 ? Flag_0 : Flag_1);

  // Two previous documents per item: k = 0 the temporary storage declaration with the master bill,
  // k = 1 the bill of lading per item with the house bill; the MRN serials 4217 and 4218 are the
  // same for every item.
  for (int k = 0; k < 2; ++k) {
    auto ref = item.PREADMREFAR2()->AddNew();
    ref->PreDocTypAR21(k == 0 ? "N337" : "N705");
    ref->PreDocRefAR26(k == 0 ? std::string(kTemporaryStorage) : std::string(kBillOfLading) + "/" + number);
    ref->PreDocRefLNG("en");
    ref->PreDocCatPREADMREF21(k == 0 ? "X" : "Z");
    ref->PreDocMrnAR1004(std::string("26GR004001I") + Padded(4217 + k, 7));
    ref->PreDocIteAR1005(number);
    ref->PreDocQuaAR1006(Whole(kCarsPerItem));
    ref->PreDocSupAR1007(std::to_string(kCarsPerItem));
    ref->PreDocSumDecPacAR1035(std::to_string(kCarsPerItem) + " NE");
    ref->PreDocBilOfLadTyp10(k == 0 ? "MB" : "HB");
    ref->PreDocBilOfLadNum11(std::string(kBillOfLading) + (k == 0 ? "" : "-H" + Padded(n, 4)));
  }
  // The invoice reference ends with the five-digit item number, the certificate reference with n *
  // 2 in six digits.
  for (int k = 0; k < 2; ++k) {
    auto doc = item.PRODOCDC2()->AddNew();
    doc->DocTypDC21(k == 0 ? "N380" : "N935");
    doc->DocRefDC23(k == 0 ? "YAE-INV-2603-" + Padded(n, 5) : "EXP-CERT-KN-26-" + Padded(n * 2, 6));
    doc->DocRefDCLNG("en");
    doc->DocInfDC1008(k == 0 ? "Auction invoice, FOB Yokohama" : "Export certificate & deregistration");
    doc->DocInfDC1008LNG("en");
  }
  // One English and one Greek mention, each with its matching language code.
  for (int k = 0; k < 2; ++k) {
    auto mention = item.SPEMENMT2()->AddNew();
    mention->AddInfCodMT23(k == 0 ? "10800" : "GR011");
    mention->TexSPM1(k == 0 ? "Used vehicles, mileage checked against the export certificates"
                            : "Μεταχειρισμένα επιβατικά αυτοκίνητα");
    mention->TexSPM1LNG(k == 0 ? "en" : "el");
  }
  // The item-level consignor gets no special-mention setter (nullptr) and no code, unlike the
  // header's consignor and consignee.
  item.TRACONCO2(Trader<TRACONCO2>(seller,
                                   {&TRACONCO2::NamCO27, &TRACONCO2::StrAndNumCO222, &TRACONCO2::PosCodCO223,
                                    &TRACONCO2::CitCO224, &TRACONCO2::CouCO225, &TRACONCO2::NADLNGGTCO,
                                    &TRACONCO2::TINCO259, nullptr}));

  // Every part of the commodity code comes from the model, so items of the same model share one
  // code.
  auto code = std::make_shared<COMCODGODITM>();
  code->ComNomCMD1(m.combinedNomenclature);
  code->TARCodCMD1(m.taric);
  code->TARFirAddCodCMD1(m.firstAdditional);
  code->TARSecAddCodCMD1(m.secondAdditional);
  code->NAtAddCodCMD1(m.nationalAdditional);
  item.COMCODGODITM(code);

  // Customs duty on the customs value, then VAT on the value and the duty.
  struct Tax {
    const char* type;
    int64_t baseCents;
    const char* rate;
    int64_t amountCents;
    const char* method;
    const char* calculation;
  };
  // Duty on the customs value, then VAT on value plus duty, with the amounts Figures already
  // computed; the two guarantees below repeat these amounts.
  const Tax taxes[2] = {
      {"A00", f.customsValueCents, "10.0", f.dutyCents, "E", "Third-country duty, ad valorem on the customs value"},
      {"B00", f.customsValueCents + f.dutyCents, "24.0", f.vatCents, "E", "VAT on the customs value & the duty"},
  };
  // One tax calculation per entry, duty before VAT.
  for (const Tax& t : taxes) {
    auto tax = item.CALTAXGOD()->AddNew();
    tax->TypOfTaxCTX1(t.type);
    tax->TaxBasCTX1(Cents(t.baseCents));
    tax->RatOfTaxCTX1(t.rate);
    tax->AmoOfTaxTCL1(Cents(t.amountCents));
    tax->MetOfPayCTX1(t.method);
    tax->CalTypTAXCALGI(t.calculation);
    tax->InRelTAXCALGI(Flag_0);
    tax->SusDueDatTAXCALGI("20260415");
  }

  item.TRACONCE2(Trader<TRACONCE2>(buyer,
                                   {&TRACONCE2::NamCE27, &TRACONCE2::StrAndNumCE222, &TRACONCE2::PosCodCE223,
                                    &TRACONCE2::CitCE224, &TRACONCE2::CouCE225, &TRACONCE2::NADLNGGICE,
                                    &TRACONCE2::TINCE259, nullptr}));
  // One container per car, numbered as ContainerNumber describes, so the two cars of an item
  // always sit in different containers.
  for (int k = 0; k < kCarsPerItem; ++k) item.CONNR2()->AddNew()->ConNumNR21(ContainerNumber(n, k));
  // One package per car, marked with the same frame number that FillVehicle writes for that car.
  for (int k = 0; k < kCarsPerItem; ++k) {
    auto package = item.PACGS2()->AddNew();
    package->MarNumOfPacGS21("VIN " + FrameNumber(m, n, k) + " / KAI-PIR");
    package->MarNumOfPacGS21LNG("en");
    package->KinOfPacGS23("NE");
    package->NumOfPacGS24("1");
    package->NumOfPieGS25("1");
  }
  // The first guarantee equals the duty and the second the VAT; their numbers are the same for
  // every item.
  for (int k = 0; k < 2; ++k) {
    auto guarantee = item.GRN()->AddNew();
    guarantee->GrnNum1010("26GR004001GRN" + Padded(421 + k, 6));
    guarantee->GRNAmouGRN2(Cents(k == 0 ? f.dutyCents : f.vatCents));
  }
  // Vehicles are added in car order, with the same n and k as the containers and packages above.
  for (int k = 0; k < kCarsPerItem; ++k) FillVehicle(*item.VEHDET()->AddNew(), m, n, k);
  // Counts cars (NAR, here 2) and then engine volume over both cars (CCM): for the Prius 2 × 1798
  // = 3596.
  for (int k = 0; k < 2; ++k) {
    auto element = item.TAXADDELE100()->AddNew();
    element->SupUniCodTAXADDELE101(k == 0 ? "NAR" : "CCM");
    element->AmoOfSupUniTAXADDELE100(k == 0 ? Whole(kCarsPerItem)
                                            : Whole(kCarsPerItem * std::stoll(m.cubicCentimetres)));
  }

  // Postponed payment, relief and warehouse are single children, the same for every item.
  auto postponed = std::make_shared<POSPAYGI400>();
  postponed->PosEndDatPOSPAYGI401("20260415");
  postponed->PosEndFlaPOSPAYGI402("N");
  postponed->PosPayCodPOSPAYGI404("P01");
  postponed->PosSusDatPOSPAYGI405("20260331");
  item.POSPAYGI400(postponed);
  auto relief = std::make_shared<REL800>();
  relief->RelRelCod02("C07");
  item.REL800(relief);
  auto warehouse = std::make_shared<WARIDGI700>();
  warehouse->WartypWARIDGI10("R");
  warehouse->AutCouWARIDGI20("GR");
  warehouse->WarIdeWARIDEGI19("R00GR004001000042");
  item.WARIDGI700(warehouse);
}

// ---------------------------------------------------------------- declaration

void FillHeader(HEAHEA& h, int goodsItems, int64_t packages, int64_t grossGrams) {
  // The totals come from FillDeclaration, which fills the goods items first.
  h.RefNumHEA4(kReference);
  h.TypOfDecHEA24("IM");
  h.CouOfDesCodHEA30("GR");
  h.AgrLocOfGooCodHEA38("GRPIR-PCT-PIER2");
  h.AgrLocOfGooHEA39("Piraeus Container Terminal, Pier II");
  h.AgrLocOfGooHEA39LNG("en");
  h.AutLocOfGooCodHEA41("GR004001-TS0042");
  h.CouOfDisCodHEA55("JP");
  h.InlTraModHEA75("3");
  h.TraModAtBorHEA76("1");
  h.IdeOfMeaOfTraCroHEA85(kShip);
  h.IdeOfMeaOfTraCroHEA85LNG("en");
  h.NatOfMeaOfTraCroHEA87(kShipFlag);
  h.ConIndHEA96(Flag_0);
  h.AccDatHEA158("20260316");
  // Written from the argument rather than by counting the list; it matches because FillDeclaration
  // adds exactly items 1 to goodsItems.
  h.TotNumOfIteHEA305(std::to_string(goodsItems));
  // Two packages per item, one per car.
  h.TotNumOfPacHEA306(std::to_string(packages));
  h.TotGroMasHEA307(Kilograms(grossGrams));
  h.DecDatHEA383("20260314");
  h.DecPlaHEA394("Πειραιάς");
  h.DecPlaHEA394LNG("el");
  h.SpeCirIndHEA1("E");
  h.TraChaMetOfPayHEA1("H");
  h.ComRefNumHEA("Order KAI-2603/0421 \"spring auction lot\" & deregistration papers");
  h.TypOfDecBx12HEA651("A");
  h.PlaLoaGOOITE334(kLoading);
  h.PlaUnlGOOITE334(kUnloading);
  h.AddDecDatHEA1024("20260320");
  h.FinBanInfHEA1027("GR16 0110 1250 0000 0001 2300 695");
  h.ManEntNumHEA1028("004217");
  h.ManEntYeaHEA1029("2026");
  h.IdeMeaTraArr4004(kShip);
  h.IdeMeaTraArr4005LNG("en");
  h.PlaLoaHEA126("Yokohama, Honmoku Pier D container terminal, Kanagawa prefecture, Japan");
  h.NatOfMeaOfTraAtArrHEA54(kShipFlag);
  h.RefNumAttHEA55("ATT04217");
  h.DocRefNumAttHEA56("ATT-2026-GR-0004217");
  h.ConcPersHEA45("Νίκος Παπαδάκης");
  h.TranRefNumbHEA46(std::string(kShip) + " voyage 2603W, B/L " + kBillOfLading);
  h.ArrLocatGoodHEA47("GRPIR-PCT-PIER2");
  h.ArrDatTimeHEA48(kArrival);
  h.ICSLicDocDatHEA65("20260313");
  h.MetOfPayHEA590("H");
  h.NexCusRefNumHEA450("GR004001");
}

// Shared by both root types, so each must offer every accessor and setter used here; the message
// type is set to ID15A for both.
template <class Root>
void FillDeclaration(Root& d, int goodsItems) {
  // Message level.
  d.MesSenMES3("EL099873410-AEGEANCB");
  d.MesRecMES6("GR.ICISNET.IMPORT");
  d.DatOfPreMES9("260314");
  d.TimOfPreMES10("0930");
  d.PriMES15("A");
  d.TesIndMES18(Flag_0);
  d.MesIdeMES19("ID15A260314421");
  d.MesTypMES20(MessageTypes_ID15A);
  d.CorIdeMES25("ID15A260312407");

  // Goods items first: the header's totals come from them.
  int64_t packages = 0, grossGrams = 0, invoiceDollarCents = 0;
  // Items are numbered from 1, which Figures and the model cycle need; with goodsItems of 0 or
  // less no item is added.
  for (int n = 1; n <= goodsItems; ++n) {
    const ItemFigures f = Figures(n);
    FillGoodsItem(*d.GOOITEGDS()->AddNew(), n, f);
    packages += kCarsPerItem;
    grossGrams += f.grossGrams;
    invoiceDollarCents += f.invoiceDollarCents;
  }
  // Filled only after the loop, when the package count and gross mass are complete.
  FillHeader(*d.HEAHEA(), goodsItems, packages, grossGrams);

  // Header traders pass a special-mention setter and a code, unlike the item-level traders.
  d.TRACONCO1(Trader<TRACONCO1>(kAuctionExporter,
                                {&TRACONCO1::NamCO17, &TRACONCO1::StrAndNumCO122, &TRACONCO1::PosCodCO123,
                                 &TRACONCO1::CitCO124, &TRACONCO1::CouCO125, &TRACONCO1::NADLNGCO,
                                 &TRACONCO1::TINCO159, &TRACONCO1::SpeMenCO408},
                                "00200"));
  d.TRACONCE1(Trader<TRACONCE1>(kDealer,
                                {&TRACONCE1::NamCE17, &TRACONCE1::StrAndNumCE122, &TRACONCE1::PosCodCE123,
                                 &TRACONCE1::CitCE124, &TRACONCE1::CouCE125, &TRACONCE1::NADLNGCE,
                                 &TRACONCE1::TINCE159, &TRACONCE1::SpeMenCE1003},
                                "10600"));

  auto control = std::make_shared<CONRESERS>();
  control->ConResCodERS16("A1");
  control->DatLimERS69("20260321");
  d.CONRESERS(control);

  // The seal count "2" is written by hand and must match the identities added below.
  auto seals = std::make_shared<SEAINFSLI>();
  seals->SeaNumSLI2("2");
  for (const char* id : {"GR PIR 0042117", "GR PIR 0042118"}) {
    auto seal = seals->SEAIDSID()->AddNew();
    seal->SeaIdeSID1(id);
    seal->SeaIdeSID1LNG("en");
  }
  d.SEAINFSLI(seals);

  // Countries of routing in travel order: loading, transit, destination.
  for (const char* country : {"JP", "EG", "GR"}) d.ITI()->AddNew()->CouOfRouCodITI1(country);

  auto terms = std::make_shared<DELTER>();
  terms->IncCodTDL1("CIF");
  terms->ComCodTDL1("1");
  terms->ComInfDELTER387("Piraeus, container terminal");
  terms->ComInfDELTER387LNG("en");
  d.DELTER(terms);

  auto transaction = std::make_shared<TRADAT>();
  transaction->CurTRD1("USD");
  // The sum of the item invoices in dollars; with one item this is 27,650.00.
  transaction->TotAmoInvTRD1(Cents(invoiceDollarCents));
  // The same constant that Euros uses, written with five decimals, so the declared rate and the
  // item conversions agree.
  transaction->ExcRatTRD1(DecimalValue::Parse(FixedText(kEuroPerDollar, 5)));
  transaction->NatOfTraFirCodTRD1("1");
  transaction->NatOfTraSecCodTRD1("1");
  d.TRADAT(transaction);

  // The representative is the declarant's broker, acting in direct
  // representation (status 2).
  auto& representative = *d.TRAREP();
  representative.NamTRE1(kBroker.name);
  representative.StrAndNumTRE1(kBroker.street);
  representative.PosCodTRE1(kBroker.postcode);
  representative.CitTRE1(kBroker.city);
  representative.CouCodTRE1(kBroker.country);
  representative.TRAREPLNG(kBroker.language);
  representative.TINTRE1(kBroker.tin);
  representative.SpeMenTRE410("30400");
  d.STATREP385()->RepStatCodSTATREP386("2");

  d.CARTRA100(Trader<CARTRA100>(kCarrier,
                                {&CARTRA100::NamCARTRA121, &CARTRA100::StrAndNumCARTRA254,
                                 &CARTRA100::PosCodCARTRA121, &CARTRA100::CitCARTRA789,
                                 &CARTRA100::CouCodCARTRA587, &CARTRA100::NADCARTRA121,
                                 &CARTRA100::TINCARTRA254, nullptr}));

  // The dealer's managing director and the broker's clerk.
  struct Contact {
    const char* name;
    const char* street;
    const char* postcode;
    const char* city;
    const char* language;
    const char* vat;
    const char* idCard;
    const char* owner;
    const char* ownerShare;
    const char* phone;
  };
  // One contact for the consignee and one for the broker, each with a VAT number that matches its
  // party.
  constexpr Contact contacts[2] = {
      {"Γιώργος Αντωνίου", "Leoforos Kifisias 132", "15125", "Marousi", "el", "EL094019245", "AK 482913", "Y", "60",
       "+30 210 6198 400"},
      {"Eleni Georgiou", "Akti Miaouli 47", "18536", "Piraeus", "en", "EL099873410", "AM 117204", "N", "0",
       "+30 210 4291 733"},
  };
  // One additional contact per entry, in table order.
  for (const Contact& c : contacts) {
    auto contact = d.ADDCON789()->AddNew();
    contact->NamAdTraAdCo1(c.name);
    contact->StrNumAdTraAdCo2(c.street);
    contact->PosCoAdTraAdCo3(c.postcode);
    contact->CitAdTraAdCo4(c.city);
    contact->NADLNGAdTraAdCo6(c.language);
    contact->VATAdTraAdCo7(c.vat);
    contact->IdCarAdTraAdCo8(c.idCard);
    contact->OwnAdTraAdCo9(c.owner);
    contact->OwnPerAdTraAdCo10(c.ownerShare);
    contact->PhoNumASCOASTR(c.phone);
  }

  auto entry = std::make_shared<ENTCUSOFF>();
  entry->EnCusOffRefNum01("GR004001");
  d.ENTCUSOFF(entry);

  // Stores taken on by the container ship at Piraeus.
  auto provisions = std::make_shared<PROV100>();
  provisions->ShiNamPRO1(kShip);
  provisions->IMONumPRO2("IMO 9741372");
  provisions->ShiFlaPRO3(kShipFlag);
  provisions->GroTonPRO4("59409");
  for (int k = 0; k < 2; ++k) {
    auto means = provisions->MEAOFPRO200()->AddNew();
    means->DIPRecIDMEAOFPRO1(k == 0 ? "DIP-PIR-260314" : "DIP-PIR-260315");
    means->DesMeaofProMEAOFPRO2(k == 0 ? "Bunker barge" : "Road tanker");
    // Quantities are grams passed to Kilograms: 412500000 g is 412,500 kg and 18250000 g is 18,250
    // kg.
    means->QuaMEAOFPRO3(Kilograms(k == 0 ? 412500000 : 18250000));
  }
  for (int k = 0; k < 2; ++k) {
    auto fuel = provisions->FUECON300()->AddNew();
    fuel->RelCodFUECON2(k == 0 ? "F01" : "F02");
    // 398,750 kg and 16,400 kg of fuel, each with its own product code and invoice.
    fuel->QuaFUECON3(Kilograms(k == 0 ? 398750000 : 16400000));
    fuel->NatProCodFUECON4(k == 0 ? "27101964" : "27101943");
    fuel->InvNumFUECON123(k == 0 ? "AB-260314" : "AB-260315");
  }
  d.PROV100(provisions);

  d.IMPCUSOFF()->RefNumIMPCUSOFF("GR004001");
}

}  // namespace

// Creates a new root, fills it and returns it; with goodsItems of 0 or less the goods-item list
// stays empty.
std::shared_ptr<ID15A> BuildImportDeclaration(int goodsItems) {
  auto d = std::make_shared<ID15A>();
  FillDeclaration(*d, goodsItems);
  return d;
}

// Same content as BuildImportDeclaration, placed in an ID15AA root.
std::shared_ptr<ID15AA> BuildImportDeclarationTwin(int goodsItems) {
  auto d = std::make_shared<ID15AA>();
  FillDeclaration(*d, goodsItems);
  return d;
}

}  // namespace example
