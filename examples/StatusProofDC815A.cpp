// The example DC815A message: Thermaikos Aluminium Systems, a manufacturer
// in the free zone of the port of Thessaloniki, moves extruded profiles,
// window frames, sheet and wire out of the zone in containers, and asks the
// customs office of Thessaloniki through its broker to certify their
// customs status.
//
// Masses are kept as whole grams and written as exact decimals.

#include "StatusProofDC815A.hpp"

#include <cstdint>
#include <string>

#include "ExampleValues.hpp"

namespace example {
namespace {

using namespace Isvardel;
using xmlbind::DecimalValue;
using namespace values;

// A whole number of grams as kilograms with three places: 1525000 is "1525.000".
std::string Kilograms(int64_t grams) { return values::FixedText(grams, 3); }

// ---------------------------------------------------------------- products

// Item n carries product (n - 1) mod 4.
struct Product {
  const char* description;
  const char* tariffCode;  // up to ten digits
  const char* packageKind;
  // Gross mass of one package in grams. An item's gross mass is this times its package count, with
  // nothing added for the wrapping pallet.
  int64_t gramsPerPackage;
  // Multiplied by the package count, this gives the pieces of the item's first packaging entry.
  int piecesPerPackage;
  const char* marks;
};

// Indexed by (n - 1) % 4, so items 1 and 5 both carry the anodised profiles and item 4 the wire on
// reels.
constexpr Product kProducts[4] = {
    {"Extruded aluminium profiles of alloy 6063 T6, anodised, in bundles of 6 m lengths", "7604291090", "BE", 412000,
     24, "TAS / PROFILE 6063-T6 / 6M"},
    {"Aluminium window frames with thermal break, assembled, glazing not fitted", "7610100000", "CR", 186500, 6,
     "TAS / WINDOW FRAME / THERM"},
    {"Aluminium sheet of alloy 5754 H22, 2 mm, on wooden pallets", "7606125099", "PX", 980000, 40,
     "TAS / SHEET 5754 / 2MM"},
    {"Aluminium wire of alloy 1370, 9.5 mm, wound on steel reels", "7605110000", "RL", 1250000, 1,
     "TAS / WIRE 1370 / 9.5MM"},
};

// What item n holds: its product, its packages and its mass.
struct ItemFigures {
  const Product* product;
  int64_t packages;
  int64_t grossGrams;
};

ItemFigures Figures(int n) {
  ItemFigures f;
  f.product = &kProducts[(n - 1) % 4];
  // Gives 2 to 6 packages: item 3 has 5, item 5 has 2.
  f.packages = 2 + (n % 5);
  // Item 3 carries the sheet (index 2), so 5 packages of 980000 g give 4900000 g, written
  // "4900.000".
  f.grossGrams = f.packages * f.product->gramsPerPackage;
  return f;
}

// ---------------------------------------------------------------- blocks

void FillHeading(HEAHEA& heading) {
  heading.RefNumHEA4("26GRSKG0004220FZ0815");
  heading.DecCusStaGooHEA("1");
  heading.CerCusHEA(Flag_1);
  heading.ExiLicHEA(Flag_1);
  heading.ExiModEZHEA("3");
  heading.ExiConHEA(Flag_0);
  heading.BTXLicExiNumHEA("ELZ-SKG/2026/0815-AL");
  heading.BTXLicExiIssDatHEA("20260302");
  heading.CommentsHEA06(
      "Goods produced in the free zone of the port of Thessaloniki from Union aluminium; moved out "
      "in containers MSKU and TGHU under the zone operator's licence.");
  heading.ManRegnumHEA("26GRSKG0000008150");
  heading.ManRegDatHEA("20261214");
}

// Builds a new representative block, which BuildStatusProofDC815A hands to the root's REPREP
// setter rather than filling a child in place.
std::shared_ptr<REPREP> Representative() {
  auto representative = std::make_shared<REPREP>();
  representative->NamREP5("Makedonia Customs Brokers Ltd.");
  representative->StrNumREPR2("Egnatia 154");
  representative->PosCodREPR3("546 36");
  representative->CityREPR4("Thessaloniki");
  representative->CounCodREPR5("GR");
  representative->IDTypeREPR8("1");
  representative->IDREPR7("GR099112233");
  return representative;
}

void FillTrader(TRADETPER& trader) {
  trader.NamTDP("Thermaikos Aluminium Systems S.A.");
  trader.StrAndNumTDP("Free Zone, Pier 6, Building 12");
  trader.PosCodTDP("540 15");
  trader.CitTDP("Thessaloniki");
  trader.CouCodTDP("GR");
  trader.IdTypTDP("1");
  trader.IdTDP("GR094123456");
}

// Fills the root's existing message party in place with the same broker name, address and identity
// that Representative uses.
void FillMessageParty(MESSPLR& party) {
  party.NamePLR1("Makedonia Customs Brokers Ltd.");
  party.StrNumPLR2("Egnatia 154");
  party.PosCodPLR3("546 36");
  party.CityPLR4("Thessaloniki");
  party.CouCodPLR5("GR");
  party.IDPLR7("GR099112233");
  party.IDTypePLR8("1");
}

void FillGoodsItem(GOOITEGDS& item, int n) {
  const ItemFigures f = Figures(n);
  const Product& p = *f.product;
  const std::string number = Padded(n, 5);
  item.IteNumGDS7(std::to_string(n));
  item.GooDesGDS23(p.description);
  item.GroMasGDS46(DecimalValue::Parse(Kilograms(f.grossGrams)));
  // The padded item number in number keeps each item's licence, certificate, document and lot
  // references distinct.
  item.AKLGOOITE("FZ-SKG-AKL/2026/" + number);
  item.YeaAKLGOOITE("2026");
  item.TarCodGI2(p.tariffCode);
  item.UniCerNumEntForGOOITE("EUR.1 A 4417" + number);
  // Odd items go to the first container with size code "4", even items to the second with "2".
  // Both lines test n the same way, so number and size stay paired.
  item.ConNumGOOITE(n % 2 == 1 ? "MSKU4417206" : "TGHU8150342");
  item.ConSizGOOITE(n % 2 == 1 ? "4" : "2");
  item.ComGIMES("Produced in the free zone from Union primary aluminium; lot " + number);

  // Two produced documents per item, their references keyed by the item number.
  auto delivery = item.PRODOCDC2()->AddNew();
  delivery->DocTypDC21("N740");
  delivery->DocRefDC23("TAS-DN-2026-" + number);
  auto invoice = item.PRODOCDC2()->AddNew();
  invoice->DocTypDC21("N380");
  invoice->DocRefDC23("TAS-INV-2026-" + number);

  // The goods in their packages, then the wrapping pallets.
  auto goods = item.PACGS2()->AddNew();
  // First entry: the goods themselves. Item 3 gives 5 packages and 5 * 40 = 200 pieces.
  goods->KinOfPacGS23(p.packageKind);
  goods->NumOfPacGS24(std::to_string(f.packages));
  goods->NumOfPieGS25(std::to_string(f.packages * p.piecesPerPackage));
  goods->MarNumOfPacGSL21(std::string(p.marks) + " / " + number);
  auto wrapping = item.PACGS2()->AddNew();
  // Second entry: one pallet whose pieces are the item's packages, so item 3 counts 1 package of 5
  // pieces.
  wrapping->KinOfPacGS23("PX");
  wrapping->NumOfPacGS24("1");
  wrapping->NumOfPieGS25(std::to_string(f.packages));
  wrapping->MarNumOfPacGSL21("Stretch-wrapped for sea transport, lot " + number);

  for (int k = 1; k <= 2; ++k) {
    auto seal = item.SEAIDGODITM()->AddNew();
    // Seal identities differ by the item number and by k, which is 1 or 2.
    seal->SeaIdSEAIDGODITM("GRSKG" + Padded(n, 5) + "-" + std::to_string(k));
  }
}

}  // namespace

// Sets the message header first, then the blocks. Goods items are appended in order 1 to
// goodsItems, and for goodsItems of 0 or less the loop adds none.
std::shared_ptr<DC815A> BuildStatusProofDC815A(int goodsItems) {
  auto message = std::make_shared<DC815A>();
  message->MesSenMES3("GR094123456");
  message->MesRecMES6("NTA.GR");
  message->DatOfPreMES9("261214");
  message->TimOfPreMES10("1130");
  message->PriMES15("B");
  message->TesIndMES18(Flag_0);
  message->MesIdeMES19("TAS26DC8150815");
  message->MesTypMES20(MessageTypes_DC815A);
  message->CorIdeMES25("TAS26DC8130815");

  FillHeading(*message->HEAHEA());
  message->REPREP(Representative());
  for (int n = 1; n <= goodsItems; ++n) FillGoodsItem(*message->GOOITEGDS()->AddNew(), n);
  message->CUSOFF()->RefNumCUSOFF2077("GR004220");
  FillTrader(*message->TRADETPER());
  FillMessageParty(*message->MESSPLR());
  return message;
}

}  // namespace example
