// The example DC715A message: Aegean Harvest Exports of Piraeus asks the
// customs office of Piraeus to certify the Union status of citrus fruit,
// olive oil, table olives and honey that came back by sea from a trade fair in
// Alexandria and wait in temporary storage at the Piraeus container terminal.
//
// Masses are kept as whole grams and written as exact decimals, so the
// heading's total gross mass equals the sum of the items digit for digit.

#include "StatusProofDC715A.hpp"

#include <cstdint>
#include <string>

#include "ExampleValues.hpp"

namespace example {
namespace {

using namespace Hermostyn;
using xmlbind::DecimalValue;
using namespace values;

// A whole number of grams as kilograms with three places: 1525000 is "1525.000".
std::string Kilograms(int64_t grams) { return values::FixedText(grams, 3); }

// ---------------------------------------------------------------- products

// Item n carries product (n - 1) mod 4.
struct Product {
  const char* description;
  const char* tariffCode;  // ten digits
  const char* packageKind;
  const char* palletKind;
  int packagesPerPallet;
  int piecesPerPackage;
  int64_t grossGramsPerPackage;
  const char* marks;
};

constexpr Product kProducts[4] = {
    {"Fresh oranges of the Navelina variety, class I, in corrugated cartons of 15 kg", "0805102200", "CT", "PX", 60,
     72, 15800, "AEGEAN HARVEST / NAVELINA / ARGOS"},
    {"Extra virgin olive oil in tins of 5 litres, four tins to a carton", "1509204000", "CT", "PX", 48, 4, 19600,
     "AEGEAN HARVEST / EVOO 5L / MESSINIA"},
    {"Kalamata table olives in brine, glass jars of 720 ml, twelve jars to a tray", "2005700010", "TY", "PX", 80, 12,
     11200, "AEGEAN HARVEST / KALAMATA / TRAY 12"},
    {"Thyme honey from Crete in glass jars of 450 g, twenty jars to a carton", "0409000000", "CT", "PX", 90, 20,
     10100, "AEGEAN HARVEST / THYME HONEY / CHANIA"},
};

// What item n holds: its product, its cartons on pallets, and its mass.
struct ItemFigures {
  const Product* product;
  int64_t pallets;
  int64_t packages;
  int64_t grossGrams;
};

ItemFigures Figures(int n) {
  ItemFigures f;
  f.product = &kProducts[(n - 1) % 4];
  f.pallets = 1 + (n % 3);
  f.packages = f.pallets * f.product->packagesPerPallet;
  // Each pallet adds its own 22.5 kg.
  f.grossGrams = f.packages * f.product->grossGramsPerPackage + f.pallets * 22500;
  return f;
}

// ---------------------------------------------------------------- blocks

void FillHeading(HEAHEA& heading, int goodsItems) {
  int64_t packages = 0, grams = 0;
  for (int n = 1; n <= goodsItems; ++n) {
    const ItemFigures f = Figures(n);
    packages += f.packages;
    grams += f.grossGrams;
  }
  heading.RefNumHEA4("26GRPIR0004120PSC0417");
  heading.TraModAtBorHEA76("10");
  heading.TotNumOfIteHEA305(std::to_string(goodsItems));
  heading.TotNumOfPacHEA306(std::to_string(packages));
  heading.TotGroMasHEA307(DecimalValue::Parse(Kilograms(grams)));
  heading.ArrDatHEA140("20261211");
  heading.CommentsHEA06(
      "Goods of Union status returned unsold from the Alexandria food fair; shipped out under T2L "
      "26GR004120E0004175 and landed again at Piraeus in the same containers.");
  heading.HEAIdeofmeatra("MSC AURORA IMO 9703291");
  heading.NatofMeanofTraHEA("PA");
  heading.PlaofprocodHEA("GRPIR");
  heading.ManRegnumHEA("26GRPIR0000004417");
  heading.ManRegDatHEA("20261211");
}

void FillTrader(TRADETPER& trader) {
  trader.NamTDP("Aegean Harvest Exports S.A.");
  trader.StrAndNumTDP("Akti Miaouli 47");
  trader.PosCodTDP("185 36");
  trader.CitTDP("Piraeus");
  trader.CouCodTDP("GR");
  trader.IdTypTDP("1");
  trader.IdTDP("GR094856713");
}

std::shared_ptr<TEMPSTOR> TemporaryStorage() {
  auto storage = std::make_shared<TEMPSTOR>();
  storage->WarTypTEMSTOR1("2");
  storage->WarKeIdenTEMSTOR4("GRPIR-TS-0417");
  storage->WarIdeNEWTEMSTO7("GR0004120TS000417");
  storage->WarSecTEMPSTOR4("Piraeus Container Terminal, Pier II");
  storage->WarappideTEMSTOMES("PCT-TSA-2026-0417");
  return storage;
}

std::shared_ptr<MESSPLR> MessageParty() {
  auto party = std::make_shared<MESSPLR>();
  party->NamePLR1("Piraeus Customs Brokers Ltd.");
  party->StrNumPLR2("Notara 112");
  party->PosCodPLR3("185 35");
  party->CityPLR4("Piraeus");
  party->CouCodPLR5("GR");
  party->IDPLR7("GR099877001");
  party->IDTypePLR8("1");
  return party;
}

void FillGoodsItem(GOOITEGDS& item, int n) {
  const ItemFigures f = Figures(n);
  const Product& p = *f.product;
  const std::string number = Padded(n, 5);
  item.IteNumGDS7(std::to_string(n));
  item.TarCodGDS2022(p.tariffCode);
  item.GooDesGDS23(p.description);
  item.GroMasGDS46(DecimalValue::Parse(Kilograms(f.grossGrams)));
  item.PlaLoaGOOITE333("EGALY Alexandria, El Dekheila");
  item.CerComGooIteGIREFDEC(std::to_string((n - 1) % 999 + 1));
  item.ComHEAREFDEC("Returned in the original packing, seals of the outward shipment unbroken; lot " + number);

  // The cartons, then the pallets that carry them.
  auto cartons = item.PACGS2()->AddNew();
  cartons->MarNumOfPacGSL21(std::string(p.marks) + " / " + number);
  cartons->KinOfPacGS23(p.packageKind);
  cartons->NumOfPacGS24(std::to_string(f.packages));
  cartons->NumOfPieGS25(std::to_string(f.packages * p.piecesPerPackage));
  auto pallets = item.PACGS2()->AddNew();
  pallets->MarNumOfPacGSL21("EUR pallets, shrink-wrapped, lot " + number);
  pallets->KinOfPacGS23(p.palletKind);
  pallets->NumOfPacGS24(std::to_string(f.pallets));
  pallets->NumOfPieGS25(std::to_string(f.packages));

  for (int k = 1; k <= 2; ++k) {
    auto seal = item.SEAIDGODITM()->AddNew();
    seal->SeaIdSEAIDGODITM("MSCS" + Padded(n, 5) + "-" + std::to_string(k));
  }

  auto bill = item.PDCGIREFDEC()->AddNew();
  bill->DoctypPDCGIREFDEC("N705");
  bill->DocrefPDCGIREFDEC("MEDUAX417206/" + number);
  auto invoice = item.PDCGIREFDEC()->AddNew();
  invoice->DoctypPDCGIREFDEC("N380");
  invoice->DocrefPDCGIREFDEC("AHE-INV-2026-" + number);
}

}  // namespace

std::shared_ptr<DC715A> BuildStatusProofDC715A(int goodsItems) {
  auto message = std::make_shared<DC715A>();
  message->MesSenMES3("GR094856713");
  message->MesRecMES6("NTA.GR");
  message->DatOfPreMES9("261214");
  message->TimOfPreMES10("0915");
  message->PriMES15("A");
  message->TesIndMES18(Flag_0);
  message->MesIdeMES19("AHE26DC7150417");
  message->MesTypMES20(MessageTypes_DC715A);
  message->CorIdeMES25("AHE26DC7130417");

  FillHeading(*message->HEAHEA(), goodsItems);
  message->CUSOFF()->RefNumCUSOFF2077("GR004120");
  FillTrader(*message->TRADETPER());

  auto declaration = message->REFDEC();
  declaration->DocRefNumREFDEC("26GR004120E0004175");
  declaration->DecType2331("T2L");
  for (int n = 1; n <= goodsItems; ++n) FillGoodsItem(*declaration->GOOITEGDS()->AddNew(), n);

  message->TEMPSTOR(TemporaryStorage());
  message->MESSPLR(MessageParty());
  return message;
}

}  // namespace example
