// The example import declaration without statistics: a Piraeus customs
// broker declares, for a Greek importer of electric-bicycle parts, a
// container of goods from a Shenzhen exporter that arrived on a container
// ship at Piraeus and is released for free circulation there.
//
// Masses are kept as whole grams and amounts as whole cents and written as
// exact decimals, so every total equals the sum of its parts digit for digit.

#include "ImportWithoutStatisticsDeclaration.hpp"

#include <cstdint>
#include <string>

#include "ExampleValues.hpp"

namespace example {
namespace {

using namespace Galderix;
using xmlbind::DecimalValue;
using namespace values;

// ---------------------------------------------------------------- the shipment

constexpr const char* kReference = "26GRIM002100000417";
// Every item's temporary-storage line and its bill-of-lading line both give kBillOfLading as the
// bill number, so the two previous documents of each item point to the same bill.
constexpr const char* kBillOfLading = "COSU6264104170";
constexpr const char* kInvoice = "INV-SVP-2026-0417";
constexpr const char* kTemporaryStorage = "26GR002000TS000417";
// Both guarantee numbers of each item begin with kGuaranteeReference, then "A" or "B", then the
// five-digit item number, so no two guarantee numbers in the declaration are the same.
constexpr const char* kGuaranteeReference = "26GR0021000000417";

// The products of the shipment; goods items take them in turn.
struct Product {
  const char* description;
  const char* packingMarks;
  const char* combinedNomenclature;
  const char* taric;
  const char* firstAdditional;
  const char* secondAdditional;
  const char* nationalAdditional;
  const char* preference;
  const char* kindOfPackages;
  // Pieces that fill one package. FillGoodsItem multiplies it to pick an item's piece count, and
  // FillItemParts divides by it, rounding up, to count cartons, so it must be at least 1.
  int piecesPerPackage;
  // The per-piece figures are whole grams and cents, and each item figure is the per-piece figure
  // times the pieces, so every item mass and value stays an exact whole number.
  int64_t grossGramsPerPiece;
  int64_t netGramsPerPiece;
  int64_t centsPerPiece;
  // Uses the same units as the 240 that the VAT line passes to Share. FillItemParts also writes it
  // through FixedText with one decimal as the duty line's rate text.
  int64_t dutyPerMille;
};

// Item n takes entry (n - 1) mod kProducts, so items 1, 5, 9 and so on carry battery packs. The
// last description holds '<', '>' and '&', which XML output must escape, so the round trip covers
// them.
constexpr Product kCatalogue[] = {
    {"Lithium-ion battery packs for electric bicycles, 36 V 13 Ah, with charger", "SVP/BAT/36V13AH", "85076000",
     "00", "8900", "4100", "0000", "100", "CT", 2, 4200, 3650, 18950, 27},
    {"Brushless hub motors for pedal-assisted bicycles, 250 W, rear wheel", "SVP/MOT/250W-R", "85013100", "00",
     "8900", "4100", "0000", "100", "CT", 4, 3800, 3300, 9420, 27},
    {"Bicycle frames of aluminium alloy, 27.5 inch, unpainted", "SVP/FRM/275-AL", "87149110", "10", "8900",
     "4100", "0000", "300", "BX", 1, 2950, 2400, 6100, 47},
    {"LED front lights for bicycles, 6 V, with <IP66> housing & bracket", "SVP/LED/6V-IP66", "85121000", "00",
     "8900", "4100", "0000", "100", "CT", 20, 180, 140, 1275, 27},
};
// The count comes from the array's size, so a product added to kCatalogue is picked up with no
// other change.
constexpr int kProducts = static_cast<int>(sizeof kCatalogue / sizeof kCatalogue[0]);

// What one goods item adds to the header's totals.
struct ItemTotals {
  // grossGrams is the item's own gross mass. packages is the sum of every package line of the
  // item, the pallet line included.
  int64_t grossGrams = 0;
  int64_t packages = 0;
};

// ---------------------------------------------------------------- declaration blocks

void FillMessageHeader(IA15A& d) {
  d.MesSenMES3("GR-PCB-BROKER-094110592");
  d.MesRecMES6("GR-ICISNET-IMPORT");
  d.DatOfPreMES9("260314");
  d.TimOfPreMES10("0945");
  d.PriMES15("A");
  d.TesIndMES18(Flag_0);
  d.MesIdeMES19("IA15A260314017");
  d.MesTypMES20(MessageTypes_IA15A);
  d.CorIdeMES25("ID15A260310004");
}

// The three totals of the header are left unset here and are written by the builder after all
// goods items exist.
void FillHeader(HEAHEA& h) {
  h.RefNumHEA4(kReference);
  h.TypOfDecHEA24("IM");
  h.CouOfDesCodHEA30("GR");
  h.AgrLocOfGooCodHEA38("GRPIR-PCT-PIER2");
  h.AgrLocOfGooHEA39("Piraeus Container Terminal, Pier 2");
  h.AgrLocOfGooHEA39LNG("EN");
  h.CouOfDisCodHEA55("CN");
  h.TraModAtBorHEA76("1");
  h.IdeOfMeaOfTraCroHEA85("COSCO SHIPPING ARIES");
  h.NatOfMeaOfTraCroHEA87("HK");
  h.AccDatHEA158("20260312");
  h.DecDatHEA383("20260314");
  h.DecPlaHEA394("Piraeus");
  h.DecPlaHEA394LNG("EL");
  h.TypOfDecBx12HEA651("A");
  h.ManEntNumHEA1028("004712");
  h.ManEntYeaHEA1029("2026");
  h.MetOfPayHEA590("A");
}

// Consignor builds a new child and hands it to the declaration, while FillConsignee fills the
// child reached through the declaration's accessor. Both ways leave the trader set.
std::shared_ptr<TRACONCO1> Consignor() {
  auto c = std::make_shared<TRACONCO1>();
  c->NamCO17("Shenzhen Voltaic Power Co., Ltd.");
  c->StrAndNumCO122("No. 18 Gaoxin South 7th Road");
  c->PosCodCO123("518057");
  c->CitCO124("Shenzhen");
  c->CouCO125("CN");
  c->NADLNGCO("EN");
  c->IdTypNORTRA1("02");
  c->IDNumNORTRA2("CN9144030070");
  return c;
}

void FillConsignee(TRACONCE1& c) {
  c.NamCE17("Aegean E-Mobility Trading S.A.");
  c.StrAndNumCE122("Akti Miaouli 47");
  c.PosCodCE123("185 36");
  c.CitCE124("Piraeus");
  c.CouCE125("GR");
  c.NADLNGCE("EL");
  c.IDTypNEETRA1("01");
  c.IDNumNEETRA2("EL094019245");
}

std::shared_ptr<TRAREP> Representative() {
  auto r = std::make_shared<TRAREP>();
  r->NamTRE1("Papadakis & Associates Customs");
  r->StrAndNumTRE1("Notara 112");
  r->PosCodTRE1("185 35");
  r->CitTRE1("Piraeus");
  r->CouCodTRE1("GR");
  r->TRAREPLNG("EL");
  r->TINTRE1("EL099887766");
  r->SpeMenTRE410("00500");
  return r;
}

// ---------------------------------------------------------------- goods items

void FillItemParts(GOOITEGDS& g, int number, const Product& p, int pieces, int64_t valueCents) {
  // The item number as text. It is the item reference of both previous documents, the invoice-line
  // note and the pallet marks.
  const std::string item = std::to_string(number);

  // There are two previous documents per item, categories "X" and "Z". The temporary-storage
  // line's quantity is the item's gross mass in kilograms, and the bill-of-lading line's quantity
  // is its piece count.
  auto temporaryStorage = g.PREADMREFAR2()->AddNew();
  temporaryStorage->PreDocTypAR21("N337");
  temporaryStorage->PreDocRefAR26(kTemporaryStorage);
  temporaryStorage->PreDocRefLNG("EN");
  temporaryStorage->PreDocCatPREADMREF21("X");
  temporaryStorage->PreDocMrnAR1004("26GR00200000417TS");
  temporaryStorage->PreDocIteAR1005(item);
  temporaryStorage->PreDocQuaAR1006(Kilograms(p.grossGramsPerPiece * pieces));
  temporaryStorage->PreDocSupAR1007(std::to_string(pieces));
  temporaryStorage->PreDocSumDecPacAR1035("P" + Padded(number, 5));
  temporaryStorage->PreDocBilOfLadTyp10("OB");
  temporaryStorage->PreDocBilOfLadNum11(kBillOfLading);
  auto billOfLading = g.PREADMREFAR2()->AddNew();
  billOfLading->PreDocTypAR21("N705");
  billOfLading->PreDocRefAR26(kBillOfLading);
  billOfLading->PreDocRefLNG("EN");
  billOfLading->PreDocCatPREADMREF21("Z");
  billOfLading->PreDocMrnAR1004("26GR00200000417BL");
  billOfLading->PreDocIteAR1005(item);
  billOfLading->PreDocQuaAR1006(Whole(pieces));
  billOfLading->PreDocSupAR1007(std::to_string(number));
  billOfLading->PreDocSumDecPacAR1035("B" + Padded(number, 5));
  billOfLading->PreDocBilOfLadTyp10("MB");
  billOfLading->PreDocBilOfLadNum11("Master bill COSCO Piraeus, container CSNU 746291-3");

  auto invoice = g.PRODOCDC2()->AddNew();
  invoice->DocTypDC21("N380");
  invoice->DocRefDC23(kInvoice);
  invoice->DocRefDCLNG("EN");
  invoice->DocInfDC1008("Invoice line " + item);
  invoice->DocInfDC1008LNG("EN");
  auto origin = g.PRODOCDC2()->AddNew();
  origin->DocTypDC21("U045");
  origin->DocRefDC23("CO-SZ-2026-0417-" + Padded(number, 5));
  origin->DocRefDCLNG("EN");
  origin->DocInfDC1008("Statement on origin, exporter");
  origin->DocInfDC1008LNG("EN");

  // Each item has one commodity code, copied field by field from its catalogue product.
  auto code = std::make_shared<COMCODGODITM>();
  code->ComNomCMD1(p.combinedNomenclature);
  code->TARCodCMD1(p.taric);
  code->TARFirAddCodCMD1(p.firstAdditional);
  code->TARSecAddCodCMD1(p.secondAdditional);
  code->NAtAddCodCMD1(p.nationalAdditional);
  g.COMCODGODITM(code);

  // Customs duty on the value, then VAT on the value with the duty.
  const int64_t duty = Share(valueCents, p.dutyPerMille);
  // The VAT base is the value plus the duty, so the VAT line's base exceeds the duty line's base
  // by exactly the duty amount, and both stay in whole cents.
  const int64_t vatBase = valueCents + duty;
  const int64_t vat = Share(vatBase, 240);
  auto dutyLine = g.CALTAXGOD()->AddNew();
  dutyLine->TypOfTaxCTX1("A00");
  dutyLine->TaxBasCTX1(Cents(valueCents));
  dutyLine->RatOfTaxCTX1(FixedText(p.dutyPerMille, 1));
  dutyLine->AmoOfTaxTCL1(Cents(duty));
  dutyLine->MetOfPayCTX1("A");
  dutyLine->CalTypTAXCALGI("Ad valorem duty on the customs value");
  dutyLine->InRelTAXCALGI(Flag_0);
  dutyLine->SusDueDatTAXCALGI("20260414");
  auto vatLine = g.CALTAXGOD()->AddNew();
  vatLine->TypOfTaxCTX1("B00");
  vatLine->TaxBasCTX1(Cents(vatBase));
  vatLine->RatOfTaxCTX1("24");
  vatLine->AmoOfTaxTCL1(Cents(vat));
  vatLine->MetOfPayCTX1("H");
  vatLine->CalTypTAXCALGI("Value added tax on the customs value and the duty");
  vatLine->InRelTAXCALGI(Flag_1);
  vatLine->SusDueDatTAXCALGI("20260430");

  // Packages round up, so a part-filled carton counts as one. For item 4 (LED lights, 20 to a
  // carton, 40 pieces) this gives (40 + 19) / 20 = 2. For item 5 (batteries, 2 to a carton, 5
  // pieces) it gives (5 + 1) / 2 = 3.
  const int packages = (pieces + p.piecesPerPackage - 1) / p.piecesPerPackage;
  auto cartons = g.PACGS2()->AddNew();
  cartons->MarNumOfPacGS21(std::string(p.packingMarks) + " " + Padded(number, 5));
  cartons->MarNumOfPacGS21LNG("EN");
  cartons->KinOfPacGS23(p.kindOfPackages);
  cartons->NumOfPacGS24(std::to_string(packages));
  cartons->NumOfPieGS25(std::to_string(pieces));
  // The pallet line counts one package whose pieces are the cartons, so each item adds its carton
  // count plus one to the header's package total.
  auto pallet = g.PACGS2()->AddNew();
  pallet->MarNumOfPacGS21("AEGEAN E-MOBILITY PIRAEUS / PALLET " + item);
  pallet->MarNumOfPacGS21LNG("EN");
  pallet->KinOfPacGS23("PX");
  pallet->NumOfPacGS24("1");
  pallet->NumOfPieGS25(std::to_string(packages));

  // Each guarantee amount is the same value as its tax line: the "A" guarantee holds the duty and
  // the "B" guarantee holds the VAT.
  auto dutyGuarantee = g.GRN()->AddNew();
  dutyGuarantee->GrnNum1010(std::string(kGuaranteeReference) + "A" + Padded(number, 5));
  dutyGuarantee->GRNAmouGRN2(Cents(duty));
  auto vatGuarantee = g.GRN()->AddNew();
  vatGuarantee->GrnNum1010(std::string(kGuaranteeReference) + "B" + Padded(number, 5));
  vatGuarantee->GRNAmouGRN2(Cents(vat));

  // The two supplementary-unit lines repeat the item's own figures: the piece count under "NAR"
  // and the net mass in kilograms under "KGM".
  auto articles = g.TAXADDELE100()->AddNew();
  articles->SupUniCodTAXADDELE101("NAR");
  articles->AmoOfSupUniTAXADDELE100(Whole(pieces));
  auto netMass = g.TAXADDELE100()->AddNew();
  netMass->SupUniCodTAXADDELE101("KGM");
  netMass->AmoOfSupUniTAXADDELE100(Kilograms(p.netGramsPerPiece * pieces));

  auto postponed = std::make_shared<POSPAYGI400>();
  postponed->PosEndDatPOSPAYGI401("20260430");
  postponed->PosEndFlaPOSPAYGI402("1");
  postponed->PosPayCodPOSPAYGI404("D01");
  postponed->PosSusDatPOSPAYGI405("20260331");
  g.POSPAYGI400(postponed);

  auto relief = std::make_shared<REL800>();
  relief->RelRelCod02("C07");
  g.REL800(relief);

  auto warehouse = std::make_shared<WARIDGI700>();
  warehouse->WartypWARIDGI10("R");
  warehouse->AutCouWARIDGI20("GR");
  warehouse->WarIdeWARIDEGI19("GR0021R000145");
  g.WARIDGI700(warehouse);
}

ItemTotals FillGoodsItem(GOOITEGDS& g, int number) {
  // The item number is 1-based, so it is shifted down before taking the remainder, and item 1
  // takes the first product.
  const Product& p = kCatalogue[(number - 1) % kProducts];
  // Between one and three packages of the product, less one piece now and then.
  const int pieces = p.piecesPerPackage * (1 + number % 3) - (number % 5 == 0 && p.piecesPerPackage > 1 ? 1 : 0);
  // For item 5 (batteries, two to a carton) the line above gives 2 * (1 + 2) - 1 = 5 pieces. So
  // gross is 4200 * 5 = 21000 g and value is 18950 * 5 = 94750 cents. One-piece products such as
  // frames never lose a piece, so pieces stay at least 1.
  const int64_t gross = p.grossGramsPerPiece * pieces;
  const int64_t value = p.centsPerPiece * pieces;

  g.IteNumGDS7(std::to_string(number));
  g.GooDesGDS23(p.description);
  g.GooDesGDS23LNG("EN");
  g.GroMasGDS46(Kilograms(gross));
  g.NetMasGDS48(Kilograms(p.netGramsPerPiece * pieces));
  g.ProReqGDI1("40");
  g.PreProGDI1("00");
  g.ComNatProGIM1("000");
  g.CouOfOriGDI1("CN");
  // The supplementary units are the piece count, the same figure the "NAR" line of FillItemParts
  // writes.
  g.SupUniGDI1(Whole(pieces));
  g.Pre4046(p.preference);
  g.StaValAmoGDI1(Cents(value));
  g.NonCodProdDocGI("Test report EN 15194:2017 no. SZ-" + Padded(number, 5) + " kept by the importer");
  // FillItemParts gets the same pieces and value computed here, so its tax bases, guarantees,
  // quantities and supplementary units agree with the item's fields.
  FillItemParts(g, number, p, pieces, value);

  ItemTotals totals;
  totals.grossGrams = gross;
  // The package total is read back from the text of the package lines just written, not worked out
  // again. It therefore sums exactly what the document holds: for item 5, 3 cartons plus 1 pallet
  // give 4.
  for (const auto& line : *g.PACGS2()) totals.packages += std::stoll(line->NumOfPacGS24());
  return totals;
}

}  // namespace

std::shared_ptr<IA15A> BuildImportWithoutStatisticsDeclaration(int goodsItems) {
  auto d = std::make_shared<IA15A>();
  FillMessageHeader(*d);
  FillHeader(*d->HEAHEA());
  d->TRACONCO1(Consignor());
  FillConsignee(*d->TRACONCE1());

  auto control = std::make_shared<CONRESERS>();
  control->ConResCodERS16("A1");
  control->DatLimERS69("20260321");
  d->CONRESERS(control);

  ItemTotals totals;
  // Each pass fills a new entry of the goods-item list, numbered in order without gaps. With
  // goodsItems 0 the loop never runs and the totals stay zero.
  for (int number = 1; number <= goodsItems; ++number) {
    ItemTotals item = FillGoodsItem(*d->GOOITEGDS()->AddNew(), number);
    totals.grossGrams += item.grossGrams;
    totals.packages += item.packages;
  }

  d->TRAREP(Representative());
  auto status = std::make_shared<STATREP385>();
  status->RepStatCodSTATREP386("2");
  d->STATREP385(status);
  auto entry = std::make_shared<ENTCUSOFF>();
  entry->EnCusOffRefNum01("GR002000");
  d->ENTCUSOFF(entry);
  d->IMPCUSOFF()->RefNumIMPCUSOFF("GR002100");

  HEAHEA& h = *d->HEAHEA();
  // The header totals are written last, once every item has added its share. The item count is
  // goodsItems itself, because the loop numbers items 1 to goodsItems.
  h.TotNumOfIteHEA305(std::to_string(goodsItems));
  h.TotNumOfPacHEA306(std::to_string(totals.packages));
  h.TotGroMasHEA307(Kilograms(totals.grossGrams));
  return d;
}

}  // namespace example
