// The example phase-4 transit declaration: a Koper forwarder, principal of
// the transit procedure, moves two containers of batteries, paints, perfumery
// and aerosols landed at the container terminal of Luka Koper by truck
// through Austria to the customs office at Munich, for Bavarian importers.
//
// Masses are kept as whole grams and written as exact decimals, so the
// header's gross mass equals the sum of the items' digit for digit.

#include "Phase4TransitDeclaration.hpp"

#include <cstdint>
#include <string>

#include "ExampleValues.hpp"

namespace example {
namespace {

using namespace Dravolin;
using xmlbind::DecimalValue;
using namespace values;

// ---------------------------------------------------------------- values

std::shared_ptr<DecimalValue> Euros(int64_t cents) { return Cents(cents); }

// ---------------------------------------------------------------- parties

constexpr Party kPrincipal = {"SI45879612", "Transluka Logistika d.o.o.", "Ankaranska cesta 7", "6000", "Koper", "SI",
                              "sl"};
// The carrier party fills CARTRA100 through Trader at the end of FillDeclaration.
constexpr Party kCarrier = {"SI67321458", "Primorski Prevozi d.o.o.", "Industrijska cesta 12", "6310", "Izola", "SI",
                            "sl"};
// The consignor and consignee of the declaration as a whole.
constexpr Party kShipper = {"CN9144030071", "Ningbo Harbour Export Co., Ltd.", "No. 88 Zhongshan East Road",
                            "315000", "Ningbo", "CN", "en"};
// kImporter fills both the declaration's consignee and its security consignee, and kShipper
// likewise fills both consignors, so each pair stays the same.
constexpr Party kImporter = {"DE811234567", "Isar Handelshaus GmbH & Co. KG", "Zamdorfer Straße 100", "81677",
                             "München", "DE", "de"};
// The shippers and importers of the goods items, in turn.
constexpr Party kItemShippers[2] = {
    {"CN9131000063", "Shanghai Cell & Power <Export> Ltd.", "No. 1200 Pudong Avenue", "200120", "Shanghai", "CN",
     "en"},
    {"KR1048612345", "Busan Cosmetics Trading Co.", "55 Jungang-daero, Jung-gu", "48939", "Busan", "KR", "en"},
};
// Item traders are picked by n % 2, so odd items take the second entry and even items the first.
// The first shipper's name holds '&', '<' and '>', which the XML output must escape. The
// importer's name also goes into each item's commercial reference.
constexpr Party kItemImporters[2] = {
    {"DE812345678", "Farbwerk Süd GmbH", "Landsberger Straße 302", "80687", "München", "DE", "de"},
    {"DE298765432", "Alpen Drogerie Vertrieb AG", "Rosenheimer Straße 145", "81671", "München", "DE", "de"},
};

// ---------------------------------------------------------------- goods

// Item n carries product (n - 1) mod 4.
struct Product {
  const char* description;
  const char* commodityCode;
  const char* unNumber;
  const char* kindOfPackages;
  // Net mass and price of one package. Figures multiplies both by the sum of the item's two
  // package lines.
  int64_t netGramsPerPackage;
  int64_t centsPerPackage;
};

// Item n carries kProducts[(n - 1) % 4], so items 1 and 5 both carry batteries.
constexpr Product kProducts[4] = {
    {"Lithium-ion batteries packed with equipment, power tool packs 18 V 5 Ah, in fibreboard boxes", "8507600090",
     "3481", "4G", 2900, 8950},
    {"Paint, water-based wood varnish in tins of 2.5 l, 4 tins to a carton", "3208909100", "1263", "CT", 11200,
     6420},
    {"Perfumery products, eau de toilette in glass bottles of 100 ml, 24 to a carton", "3303001000", "1266", "CT",
     5800, 31800},
    {"Aerosols, flammable: chain and brake cleaner in cans of 500 ml, 12 to a carton", "3403191000", "1950", "CT",
     6700, 5400},
};

// Figures computes these once per item. The same values fill the item and are added to the header
// totals, so the two cannot differ.
struct ItemFigures {
  const Product* product;
  int64_t packages[2];  // the two package lines
  int64_t netGrams;
  int64_t grossGrams;
  // The statistical value in whole cents, written through Euros as an exact decimal.
  int64_t statisticalCents;
};

ItemFigures Figures(int n) {
  ItemFigures f;
  f.product = &kProducts[(n - 1) % 4];
  // The first line holds 4 to 32 packages and the second 1 to 5, so every item has at least 5
  // packages.
  f.packages[0] = 4 + (n * 7) % 29;
  f.packages[1] = 1 + (n * 3) % 5;
  const int64_t packages = f.packages[0] + f.packages[1];
  f.netGrams = packages * f.product->netGramsPerPackage;
  // Each package adds 350 g and each item adds a further 22500 g. For n = 1: 11 + 4 = 15 packages,
  // net 15 * 2900 = 43500 g, gross 43500 + 5250 + 22500 = 71250 g, and value 15 * 8950 = 134250
  // cents.
  f.grossGrams = f.netGrams + packages * 350 + 22500;  // cartons and one pallet
  f.statisticalCents = packages * f.product->centsPerPackage;
  return f;
}

void FillGoodsItem(GOOITEGDS& item, int n, const ItemFigures& f) {
  const Product& p = *f.product;
  const std::string number = std::to_string(n);
  item.IteNumGDS7(number);
  item.GooDesGDS23LNG("en");
  item.GroMasGDS46(Kilograms(f.grossGrams));
  item.NetMasGDS48(Kilograms(f.netGrams));
  item.CouOfDisGDS58("SI");
  item.CouOfDesGDS59("DE");
  item.MetOfPayGDI12("D");
  // The order number is 4100 + n, padded to five digits, followed by the name of the importer that
  // n % 2 picks.
  item.ComRefNumGIM1("PO 2026/" + Padded(4100 + n, 5) + " of " + kItemImporters[n % 2].name);
  item.UNDanGooCodGDI1(p.unNumber);
  item.StaValGDS500(Euros(f.statisticalCents));
  item.GooDesGDS23(p.description);
  item.DecTypGDS15("T1");
  item.ComCodTarCodGDS10(p.commodityCode);

  // There are two previous documents per item, "N337" and "N705". Both repeat the item's net mass,
  // its total package count and its gross mass.
  for (int k = 0; k < 2; ++k) {
    auto ref = item.PREADMREFAR2()->AddNew();
    ref->PreDocTypAR21(k == 0 ? "N337" : "N705");
    ref->PreDocRefLNG("en");
    ref->ComOfInfAR29(k == 0 ? "Temporary storage Koper" : "Bill of lading line");
    ref->ComOfInfAR29LNG("en");
    ref->CarManLinYeaAR500("2026");
    ref->CarManLinCusAR501("0601");
    ref->CarManLinDocNumAR502(std::to_string(40 + k));
    // The serial and line numbers wrap with n % 1000 and n % 999, and the MRN suffix takes n mod
    // 10^7 padded to seven digits. So these stay within their digit counts even for large item
    // numbers.
    ref->CarManLinSerNumAR503(std::to_string(2614000 + n % 1000));
    ref->CarManLinLinAR504(std::to_string(1 + n % 999));
    ref->CMrnEdeAR505("26SI000601E" + Padded(n % 10000000, 7));
    ref->LinEdeAR506(std::to_string(n));
    ref->NetMasEdeAR507(Kilograms(f.netGrams));
    ref->AddUniEdeAR508(DecimalValue::From(f.packages[0] + f.packages[1]));
    ref->PreDocRefAR26((k == 0 ? "TS-KP-" : "MSCU2614E-") + Padded(n, 5));
    ref->CarManLinKinPacAR510(p.kindOfPackages);
    ref->CarManLinQuaAR511(Kilograms(f.grossGrams));
  }
  // There are two documents per item: an invoice "N380" with a six-digit "INV-26-" reference and a
  // safety data sheet "N954" with an "SDS-" reference.
  for (int k = 0; k < 2; ++k) {
    auto doc = item.PRODOCDC2()->AddNew();
    doc->DocRefDCLNG("en");
    doc->ComOfInfDC25(k == 0 ? "Commercial invoice" : "Safety data sheet, rev. 4");
    doc->ComOfInfDC25LNG("en");
    doc->DocTypDC21(k == 0 ? "N380" : "N954");
    doc->DocRefDC23((k == 0 ? "INV-26-" : "SDS-") + Padded(n, 6));
  }
  // The first mention names the product's UN number and gives flag 0 with the item shipper's
  // country. The second gives flag 1 with "SI".
  for (int k = 0; k < 2; ++k) {
    auto mention = item.SPEMENMT2()->AddNew();
    mention->AddInfMT21(k == 0 ? "Dangerous goods, ADR class " + std::string(p.unNumber) + " & limited quantity"
                               : "Goods under transit to the Munich customs office");
    mention->AddInfMT21LNG("en");
    mention->AddInfCodMT23(k == 0 ? "DG0" : "10600");
    mention->ExpFroECMT24(k == 0 ? Flag_0 : Flag_1);
    mention->ExpFroCouMT25(k == 0 ? kItemShippers[n % 2].country : "SI");
  }
  // The shipper and importer picked by n % 2 fill both the item's consignor and consignee here and
  // its security consignor and consignee below, each through that class's own setters.
  item.TRACONCO2(Trader<TRACONCO2>(
      kItemShippers[n % 2], {&TRACONCO2::NamCO27, &TRACONCO2::StrAndNumCO222, &TRACONCO2::PosCodCO223,
                             &TRACONCO2::CitCO224, &TRACONCO2::CouCO225, &TRACONCO2::NADLNGGTCO,
                             &TRACONCO2::TINCO259, &TRACONCO2::TINTypCO260}, "1"));
  item.TRACONCE2(Trader<TRACONCE2>(
      kItemImporters[n % 2], {&TRACONCE2::NamCE27, &TRACONCE2::StrAndNumCE222, &TRACONCE2::PosCodCE223,
                              &TRACONCE2::CitCE224, &TRACONCE2::CouCE225, &TRACONCE2::NADLNGGICE,
                              &TRACONCE2::TINCE259, &TRACONCE2::TINTypCE260}, "1"));
  // Every goods item lists the same two container numbers.
  for (int k = 0; k < 2; ++k) {
    auto container = item.CONNR2()->AddNew();
    container->ConNumNR21(k == 0 ? "MSCU4827391" : "TGHU6610482");
  }
  // The first package line uses the product's kind of packages with packages[0], and the second
  // uses pallets ("PX") with packages[1]. The pieces are twelve times the packages on both lines.
  // These two counts are what FillDeclaration sums into the header's package total.
  for (int k = 0; k < 2; ++k) {
    auto package = item.PACGS2()->AddNew();
    package->MarNumOfPacGS21("ISAR/" + number + "/" + std::to_string(k + 1) + " MUC via KOPER");
    package->MarNumOfPacGS21LNG("en");
    package->NumOfPacGS24(std::to_string(f.packages[k]));
    package->NumOfPieGS25(std::to_string(f.packages[k] * 12));
    package->KinOfPacGS23(k == 0 ? p.kindOfPackages : "PX");
  }
  // There are two sensitive-goods lines with the same code: the first gives the net mass and the
  // second the gross mass, both in kilograms.
  for (int k = 0; k < 2; ++k) {
    auto sensitive = item.SGICODSD2()->AddNew();
    sensitive->SenGooCodSD22(SensitiveGoodsCode_1);
    sensitive->SenQuaSD23(Kilograms(k == 0 ? f.netGrams : f.grossGrams));
  }
  item.TRACORSECGOO021(Trader<TRACORSECGOO021>(
      kItemShippers[n % 2],
      {&TRACORSECGOO021::NamTRACORSECGOO025, &TRACORSECGOO021::StrNumTRACORSECGOO027,
       &TRACORSECGOO021::PosCodTRACORSECGOO026, &TRACORSECGOO021::CitTRACORSECGOO022,
       &TRACORSECGOO021::CouCodTRACORSECGOO023, &TRACORSECGOO021::TRACORSECGOO021LNG,
       &TRACORSECGOO021::TINTRACORSECGOO028, &TRACORSECGOO021::TINTypTRACORSECGOO029}, "1"));
  item.TRACONSECGOO013(Trader<TRACONSECGOO013>(
      kItemImporters[n % 2],
      {&TRACONSECGOO013::NamTRACONSECGOO017, &TRACONSECGOO013::StrNumTRACONSECGOO019,
       &TRACONSECGOO013::PosCodTRACONSECGOO018, &TRACONSECGOO013::CityTRACONSECGOO014,
       &TRACONSECGOO013::CouCodTRACONSECGOO015, &TRACONSECGOO013::TRACONSECGOO013LNG,
       &TRACONSECGOO013::TINTRACONSECGOO020, &TRACONSECGOO013::TINTypTRACONSECGOO021}, "1"));
}

// ---------------------------------------------------------------- declaration

template <class Root>
void FillDeclaration(Root& d, int goodsItems) {
  // Message level.
  d.SynIdeMES1(SyntaxIdentifier_UNOC);
  d.SynVerNumMES2(SyntaxVersionNumber_3);
  d.MesSenMES3("SI45879612-TRANSLUKA");
  d.SenIdeCodQuaMES4("ZZZ");
  d.MesRecMES6("NCTS.SI.KOPER");
  d.RecIdeCodQuaMES7("ZZZ");
  d.DatOfPreMES9("261214");
  d.TimOfPreMES10("0915");
  d.IntConRefMES11("KP261214004201");
  d.RecRefMES12("SI-NCTS-IN");
  d.RecRefQuaMES13("AF");
  d.AppRefMES14("NCTS");
  d.PriMES15("A");
  d.AckReqMES16(Flag_1);
  d.ComAgrIdMES17("SI-NCTS-TRANSIT-AGREEMENT-07");
  d.TesIndMES18(Flag_0);
  d.MesIdeMES19("KP261214004201");
  d.MesTypMES20(MessageTypes_CC015B);
  d.ComAccRefMES21("TRANSLUKA/NCTS/2026");
  d.MesSeqNumMES22("1");
  d.FirAndLasTraMES23(FirstLast_F);

  // Goods items first: the header's totals come from them.
  int64_t packages = 0, grossGrams = 0;
  // The numbering starts at 1, so items 1 to goodsItems each get their figures from Figures once.
  // With goodsItems 0 the list stays empty and the totals are written as "0".
  for (int n = 1; n <= goodsItems; ++n) {
    const ItemFigures f = Figures(n);
    FillGoodsItem(*d.GOOITEGDS()->AddNew(), n, f);
    packages += f.packages[0] + f.packages[1];
    grossGrams += f.grossGrams;
  }

  auto& h = *d.HEAHEA();
  h.RefNumHEA4("26SI0006010000042T1");
  h.CouOfDesCodHEA30("DE");
  h.AgrLocOfGooCodHEA38("KP-CT-PIER7");
  h.AgrLocOfGooHEA39("Luka Koper, container terminal");
  h.AgrLocOfGooHEA39LNG("sl");
  h.AutLocOfGooCodHEA41("SI-KP-AUT-0042");
  h.PlaOfLoaCodHEA46("SIKOP");
  h.CouOfDisCodHEA55("SI");
  h.CusSubPlaHEA66("KP-CT-GATE-2");
  h.InlTraModHEA75("3");
  h.TraModAtBorHEA76("3");
  h.IdeOfMeaOfTraAtDHEA78("KP 73-4LK / KP T-219");
  h.IdeOfMeaOfTraAtDHEA78LNG("sl");
  h.NatOfMeaOfTraAtDHEA80("SI");
  h.IdeOfMeaOfTraCroHEA85("KP 73-4LK");
  h.IdeOfMeaOfTraCroHEA85LNG("sl");
  h.NatOfMeaOfTraCroHEA87("SI");
  h.TypOfMeaOfTraCroHEA88("31");
  h.ConIndHEA96(Flag_1);
  h.DiaLanIndAtDepHEA254("EN");
  h.NCTSAccDocHEA601LNG("en");
  // All three totals come from the loop above: the item count, the packages of both lines of every
  // item, and the exact sum of the gross grams.
  h.TotNumOfIteHEA305(std::to_string(goodsItems));
  h.TotNumOfPacHEA306(std::to_string(packages));
  h.TotGroMasHEA307(Kilograms(grossGrams));
  h.DecDatHEA383("20261214");
  h.DecPlaHEA394("Koper");
  h.DecPlaHEA394LNG("sl");
  h.SpeCirIndHEA1("E");
  h.TraChaMetOfPayHEA1("D");
  h.ComRefNumHEA("Isar Handelshaus order 2026/0417 \"Winter stock\" & replenishment");
  h.SecHEA358(SecurityIndicator_1);
  h.ConRefNumHEA("MSC ANNA 2614E");
  h.CodPlUnHEA357("München-Riem, container terminal");
  h.CodPlUnHEA357LNG("de");
  h.TypOfDecHEA24("T1");

  // Traders of the declaration.
  auto& principal = *d.TRAPRIPC1();
  principal.NamPC17(kPrincipal.name);
  principal.StrAndNumPC122(kPrincipal.street);
  principal.PosCodPC123(kPrincipal.postcode);
  principal.CitPC124(kPrincipal.city);
  principal.CouPC125(kPrincipal.country);
  principal.NADLNGPC(kPrincipal.language);
  principal.TINPC159(kPrincipal.tin);
  // The principal is filled field by field from kPrincipal. A guarantee-holder identifier and a
  // TIN type are set beside those fields.
  principal.HITPC126("SI/KP/GUA/0042");
  principal.TinTypPC1009("1");
  d.TRACONCO1(Trader<TRACONCO1>(kShipper, {&TRACONCO1::NamCO17, &TRACONCO1::StrAndNumCO122,
                                           &TRACONCO1::PosCodCO123, &TRACONCO1::CitCO124, &TRACONCO1::CouCO125,
                                           &TRACONCO1::NADLNGCO, &TRACONCO1::TINCO159, &TRACONCO1::TinTypCO1009}, "1"));
  d.TRACONCE1(Trader<TRACONCE1>(kImporter, {&TRACONCE1::NamCE17, &TRACONCE1::StrAndNumCE122,
                                            &TRACONCE1::PosCodCE123, &TRACONCE1::CitCE124, &TRACONCE1::CouCE125,
                                            &TRACONCE1::NADLNGCE, &TRACONCE1::TINCE159, &TRACONCE1::TinTypCE1009}, "1"));
  auto authorised = std::make_shared<TRAAUTCONTRA>();
  authorised->TINTRA59("DE811234567000001");
  authorised->TinTypTRA1009("2");
  d.TRAAUTCONTRA(authorised);

  // Offices.
  d.CUSOFFDEPEPT()->RefNumEPT1("SI006001");
  // There are two offices of transit, each pair holding the office reference and its arrival-time
  // text. They are added to the list in this order.
  const char* const transit[2][2] = {{"AT700100", "202612151030"}, {"AT320000", "202612151445"}};
  for (const auto& office : transit) {
    auto o = d.CUSOFFTRARNS()->AddNew();
    o->RefNumRNS1(office[0]);
    o->ArrTimTRACUS085(office[1]);
  }
  d.CUSOFFDESEST()->RefNumEST1("DE004251");

  auto control = std::make_shared<CONRESERS>();
  control->ConResCodERS16("A3");
  control->DatLimERS69("20261221");
  d.CONRESERS(control);
  auto representative = std::make_shared<REPREP>();
  representative->NamREP5("Mojca Zupančič");
  representative->RepCapREP18("direct representative");
  representative->RepCapREP18LNG("en");
  d.REPREP(representative);

  auto seals = std::make_shared<SEAINFSLI>();
  // The seal count is the text "2", matching the two seal identifiers added below.
  seals->SeaNumSLI2("2");
  for (const char* id : {"SI KP 0042117", "SI KP 0042118"}) {
    auto seal = seals->SEAIDSID()->AddNew();
    seal->SeaIdeSID1(id);
    seal->SeaIdeSID1LNG("sl");
  }
  d.SEAINFSLI(seals);

  // Guarantees: a comprehensive guarantee and a guarantee waiver, each with
  // two references.
  for (int g = 0; g < 2; ++g) {
    auto guarantee = d.GUAGUA()->AddNew();
    guarantee->GuaTypGUA1(g == 0 ? "1" : "0");
    for (int r = 0; r < 2; ++r) {
      auto ref = guarantee->GUAREFREF()->AddNew();
      // The reference numbers run 1 to 4 across the two guarantees, and the guarantee numbers take
      // 42 to 45, so no two references are the same.
      ref->OthGuaRefREF4("SI-GUA-2026-" + Padded(g * 2 + r + 1, 4));
      ref->AccCodREF6(r == 0 ? "K7P2" : "9QX4");
      ref->GuaRefNum400("26SI000601000" + Padded(42 + g * 2 + r, 4) + "K");
      auto ec = std::make_shared<VALLIMECVLE>();
      // The first reference of each guarantee gets flag 0 and the second flag 1. Each reference
      // then gets two non-EC limits, "CH" and "NO".
      ec->NotValForECVLE1(r == 0 ? Flag_0 : Flag_1);
      ref->VALLIMECVLE(ec);
      for (CountryCodesGnagementNonEc country : {CountryCodesGnagementNonEc_CH, CountryCodesGnagementNonEc_NO})
        ref->VALLIMNONECLIM()->AddNew()->NotValForOthConPLIM2(country);
    }
  }

  // The itinerary lists three countries in the order given.
  for (const char* country : {"SI", "AT", "DE"}) d.ITI()->AddNew()->CouOfRouCodITI1(country);

  // The carrier, security consignor and security consignee are set last, from kCarrier, kShipper
  // and kImporter through Trader.
  d.CARTRA100(Trader<CARTRA100>(kCarrier, {&CARTRA100::NamCARTRA121, &CARTRA100::StrAndNumCARTRA254,
                                           &CARTRA100::PosCodCARTRA121, &CARTRA100::CitCARTRA789,
                                           &CARTRA100::CouCodCARTRA587, &CARTRA100::NADCARTRA121,
                                           &CARTRA100::TINCARTRA254, &CARTRA100::TinTypCARTRA1009}, "1"));
  d.TRACORSEC037(Trader<TRACORSEC037>(
      kShipper, {&TRACORSEC037::NamTRACORSEC041, &TRACORSEC037::StrNumTRACORSEC043,
                 &TRACORSEC037::PosCodTRACORSEC042, &TRACORSEC037::CitTRACORSEC038,
                 &TRACORSEC037::CouCodTRACORSEC039, &TRACORSEC037::TRACORSEC037LNG,
                 &TRACORSEC037::TINTRACORSEC044, &TRACORSEC037::TINTypTRACORSEC045}, "1"));
  d.TRACONSEC029(Trader<TRACONSEC029>(
      kImporter, {&TRACONSEC029::NameTRACONSEC033, &TRACONSEC029::StrNumTRACONSEC035,
                  &TRACONSEC029::PosCodTRACONSEC034, &TRACONSEC029::CitTRACONSEC030,
                  &TRACONSEC029::CouCodTRACONSEC031, &TRACONSEC029::TRACONSEC029LNG,
                  &TRACONSEC029::TINTRACONSEC036, &TRACONSEC029::TINTypTRACONSEC037}, "1"));
}

}  // namespace

// Both builders fill their root through the same FillDeclaration template, so CC015B and CC015BA
// receive the same data. Every member that template calls must exist on both classes.
std::shared_ptr<CC015B> BuildPhase4TransitDeclaration(int goodsItems) {
  auto d = std::make_shared<CC015B>();
  FillDeclaration(*d, goodsItems);
  return d;
}

std::shared_ptr<CC015BA> BuildPhase4TransitDeclarationTwin(int goodsItems) {
  auto d = std::make_shared<CC015BA>();
  FillDeclaration(*d, goodsItems);
  return d;
}

}  // namespace example
