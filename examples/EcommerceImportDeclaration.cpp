// The example e-commerce import declaration: ACS Express, an Athens courier
// and customs declarant, declares one air shipment of parcels that Shenzhen
// Brightwave E-Commerce sold online to private buyers in Greece, landed at
// Athens airport from flight CA1047. The invoices are in US dollars; the
// marketplace's import scheme number stands in the fiscal reference.
//
// Masses are kept as whole grams and amounts as whole cents and written as
// exact decimals, so the total invoiced equals the sum of the parcels digit
// for digit.

#include "EcommerceImportDeclaration.hpp"

#include <cstdint>
#include <string>

#include "ExampleValues.hpp"

namespace example {
namespace {

using namespace Fyrlanta;
using xmlbind::DecimalValue;
using namespace values;

// ---------------------------------------------------------------- fixed parties

constexpr const char* kDeclarantEori = "GR094567812";
// Used both for the root consignor and, in full mode, for every goods item's consignor, so the two
// always agree.
constexpr const char* kSellerId = "CN91440300MA5F";
// Besides the fiscal reference, this number also goes into each full goods item's additional
// reference and into the text of its second special mention.
constexpr const char* kImportScheme = "IM3720000417";
// Every goods item's first transport document carries this bill, and in full mode its first
// previous document repeats it.
constexpr const char* kMasterAirWaybill = "176-58231047";
// In full mode each goods item lists both containers, so all parcels carry the same two container
// numbers.
constexpr const char* kContainers[2] = {"AKE12345CA", "AKE12346CA"};

// The seller's two dispatch warehouses; parcel n leaves from (n - 1) mod 2.
struct Warehouse {
  const char* street;
  const char* postcode;
  const char* city;
};
// Indexed by (n - 1) % 2, so odd parcels get the first warehouse and even parcels the second; the
// root consignor always uses the first.
constexpr Warehouse kWarehouses[2] = {{"Room 1806, Block B, 15 Keyuan Road", "518057", "Shenzhen"},
                                      {"Building 3, 88 Songshan Lake Avenue", "523808", "Dongguan"}};

// ---------------------------------------------------------------- products

// Parcel n carries product (n - 1) mod 4, in a quantity of 1 + n mod 3.
struct Product {
  const char* description;
  const char* combinedNomenclature;  // eight characters
  const char* taric;                 // the two TARIC digits
  const char* additionalCodes[3];    // first and second TARIC, national
  int64_t netGramsPerPiece;
  int64_t centsPerPiece;
};

// Indexed by (n - 1) % 4: parcels 1 and 5 get the first product, parcel 4 the last.
constexpr Product kProducts[4] = {
    {"Bluetooth in-ear headphones with charging case, model BW-E21, black", "85183000", "00",
     {"4000", "4099", "0000"}, 180, 2899},
    {"Smartwatch with heart-rate sensor and silicone strap, model BW-W7", "85176200", "00", {"4000", "4099", "0000"},
     120, 4550},
    {"Women's T-shirts of knitted cotton, printed, pack of three", "61091000", "00", {"4000", "4099", "1000"}, 450,
     1797},
    {"Protective cases of silicone rubber for smartphones", "39269097", "90", {"4000", "4099", "0000"}, 60, 599},
};

// Every figure comes from n alone, so FillGoodsItem and the total in
// BuildEcommerceImportDeclaration recompute the same values without sharing state.
struct ParcelFigures {
  const Product* product;
  int64_t pieces;
  int64_t netGrams;
  int64_t grossGrams;
  int64_t invoicedCents;
  int64_t freightCents;
  int64_t insuranceCents;
};

// Parcel 1 traced through: first product, pieces 1 + 1 = 2, net 360 g, gross 445 g, invoiced 5798
// cents, freight 350 + 25 = 375, insurance 15 + 5798 / 100 = 72 (integer division). Parcel 3:
// third product, 1 piece, net 450 g, gross 535 g.
ParcelFigures Figures(int n) {
  ParcelFigures f;
  f.product = &kProducts[(n - 1) % 4];
  f.pieces = 1 + n % 3;
  f.netGrams = f.pieces * f.product->netGramsPerPiece;
  f.grossGrams = f.netGrams + 85;  // the courier bag
  f.invoicedCents = f.pieces * f.product->centsPerPiece;
  f.freightCents = 350 + (n % 5) * 25;
  f.insuranceCents = 15 + f.invoicedCents / 100;
  return f;
}

// TrackingNumber(42) is "LP000000042CN"; the nine-digit padding covers every allowed n up to
// 99999.
std::string TrackingNumber(int n) { return "LP" + Padded(n, 9) + "CN"; }

// ---------------------------------------------------------------- goods item

void FillGoodsItem(IE15_GOOITEGDSType& item, int n, bool full) {
  // The same Figures(n) the build loop sums, so this item's invoiced amount is exactly its share
  // of the declaration's total.
  const ParcelFigures f = Figures(n);
  const Product& p = *f.product;
  item.IteNumGDS7(std::to_string(n));
  item.DesOfGooGOOITEMES(p.description);
  item.GroMasGOOITEMES(Kilograms(f.grossGrams));
  item.IntrValGOOITEMES(Cents(f.invoicedCents));
  item.CurGOOITEMES("USD");
  item.COMCODGODITM()->ComNomCOMCODGODITM(p.combinedNomenclature);
  // The first additional procedure; full mode adds a second one further down so the list holds
  // two.
  item.ADDPROGOOITEMES()->AddNew()->AddProADDPROGOOITEMES("C07");
  auto invoice = item.PRODOCDC2()->AddNew();
  invoice->DocTypDC21("N380");
  invoice->DocRef("INV-BW-2026-" + Padded(n, 6));
  // Kept so full mode can later set this package line's count and marks and then add a second
  // line.
  auto parcel = item.PACGS2()->AddNew();
  parcel->KinOfPacGS23("PK");
  auto masterBill = item.TRADOCGOOITEMES()->AddNew();
  masterBill->TypTRADOC("N740");
  masterBill->RefNumTRADOC(kMasterAirWaybill);
  // Minimal mode stops here with one entry in each list the message requires.
  if (!full) return;

  item.RefNumUcrGOOITEMES(TrackingNumber(n));
  item.NetMasGOOITEMES(Kilograms(f.netGrams));
  item.ProReqGDI1("40");
  item.PreProGDI1("00");
  item.CouOfOriGDI1("CN");
  item.Pre4046("100");
  item.SupUniGOOITEMES(DecimalValue::From(f.pieces));
  item.IteAmoInvGOOITEMES(Cents(f.invoicedCents));

  item.ADDPROGOOITEMES()->AddNew()->AddProADDPROGOOITEMES("F48");

  for (int k = 0; k < 2; ++k) {
    auto previous = item.PREADMREFAR2()->AddNew();
    previous->PreDocTypAR21(k == 0 ? "N740" : "N337");
    // The first previous document repeats the master bill; the second is per parcel, for example
    // "TS-ATH-2026-000042" for n = 42.
    previous->PreDocRefAR26(k == 0 ? std::string(kMasterAirWaybill) : "TS-ATH-2026-" + Padded(n, 6));
    previous->PreDocCatPREADMREF21(k == 0 ? "Z" : "X");
    // For n = 42 this gives "26GR002001T0000042".
    previous->PreDocMrnAR1004("26GR002001T" + Padded(n, 7));
    previous->PreDocIteAR1005(std::to_string(n));
    previous->PreDocQuaAR1006(Kilograms(f.grossGrams));
  }

  auto orderConfirmation = item.PRODOCDC2()->AddNew();
  orderConfirmation->DocTypDC21("N935");
  // Padded(7700000 + n, 8) gives "07700001" for n = 1.
  orderConfirmation->DocRef("ORD-BW-" + Padded(7700000 + n, 8));

  auto mention = item.SPEMENMT2()->AddNew();
  mention->AddInfCodMT23("00500");
  // Mixes English and Greek, so every full item writes non-ASCII text.
  mention->AddInfTex("Parcel for a private buyer, delivered to the door / Δέμα ιδιώτη, παράδοση κατ' οίκον");
  mention = item.SPEMENMT2()->AddNew();
  mention->AddInfCodMT23("GRE01");
  mention->AddInfTex(std::string("Import scheme ") + kImportScheme + ", tax paid at the sale");

  auto consignor = std::make_shared<IE15_EXPType>();
  consignor->Nam("Shenzhen Brightwave E-Commerce Co., Ltd.");
  consignor->IDETYPGOOCONEXP("02");
  consignor->IdeNum(kSellerId);
  // Same warehouse choice as kWarehouses' rule: odd n takes the first, even n the second.
  const Warehouse& w = kWarehouses[(n - 1) % 2];
  consignor->Add()->ConCou("CN");
  consignor->Add()->StrNum(w.street);
  consignor->Add()->PosCod(w.postcode);
  consignor->Add()->Cit(w.city);
  item.EXP(consignor);

  // Adds the TARIC codes on top of the commodity code set above through the same accessor.
  auto code = item.COMCODGODITM();
  code->TARCodCMD1(p.taric);
  code->TARFirAddCodCMD1(p.additionalCodes[0]);
  code->TARSecAddCodCMD1(p.additionalCodes[1]);
  code->NAtAddCodCMD1(p.additionalCodes[2]);

  for (const char* container : kContainers) item.CONNR2()->AddNew()->ConNumNR21(container);

  parcel->NumOfPac("1");
  parcel->MarNumOfPac(TrackingNumber(n) + " / 1 OF 1");
  // The second package line counts the pieces; for n = 1 with 2 pieces its marks end in "/ 000001
  // / 1-2".
  auto boxes = item.PACGS2()->AddNew();
  boxes->NumOfPac(std::to_string(f.pieces));
  boxes->KinOfPacGS23("BX");
  boxes->MarNumOfPac("BRIGHTWAVE / " + Padded(n, 6) + " / 1-" + std::to_string(f.pieces));

  // Two supplementary-unit lines: the piece count and the net mass in kilograms from the same
  // figures.
  auto pieces = item.TAXADDELE100()->AddNew();
  pieces->SupUniCodTAXADDELE101("NAR");
  pieces->AmoOfSupUniTAXADDELE100(DecimalValue::From(f.pieces));
  auto mass = item.TAXADDELE100()->AddNew();
  mass->SupUniCodTAXADDELE101("KGM");
  mass->AmoOfSupUniTAXADDELE100(Kilograms(f.netGrams));

  auto scheme = item.ADDREFGOOITEMES()->AddNew();
  scheme->AddRefNum(kImportScheme);
  scheme->AddRefTyp("Y24");
  auto order = item.ADDREFGOOITEMES()->AddNew();
  // For n = 1 this gives "ORDER 88100007".
  order->AddRefNum("ORDER " + std::to_string(88100000 + n * 7));
  order->AddRefTyp("Y26");

  auto houseBill = item.TRADOCGOOITEMES()->AddNew();
  houseBill->TypTRADOC("N741");
  houseBill->RefNumTRADOC("HAWB-ATH-" + Padded(n, 6));

  // Freight and insurance are both in USD, the same currency as the item's invoiced amount.
  auto freight = item.TRAANDINSCOSDES()->AddNew();
  freight->Cur("USD");
  freight->Amo(Cents(f.freightCents));
  auto insurance = item.TRAANDINSCOSDES()->AddNew();
  insurance->Cur("USD");
  insurance->Amo(Cents(f.insuranceCents));

  auto relief = std::make_shared<IE15_REL800Type>();
  // The same code text as the item's first additional procedure.
  relief->RelRelCod02("C07");
  item.REL800(relief);
}

// ---------------------------------------------------------------- declaration-level blocks

void FillHeader(IE15_HEAHEAType& h, int goodsItems, bool full) {
  h.TypOfDecHEA24("IM");
  h.DecFor("1");
  // Written from the argument, not counted, so it matches only because the build loop adds exactly
  // goodsItems parcels; with 0 it is "0".
  h.GooIteNum(std::to_string(goodsItems));
  h.DecDatHEA383("20261213");
  h.TypOfDecBx12HEA651("H");
  h.LRNHEA01("26GRE15ATH000000417");
  // Minimal mode keeps only the header members set above.
  if (!full) return;

  h.CouOfDesCodHEA30("GR");
  h.AgrLocOfGooCodHEA38("GRATH-ACS-014");
  h.AgrLocOfGooHEA39("Athens Airport Cargo Terminal 14");
  h.CouOfDisCodHEA55("CN");
  h.InlTraModHEA75("3");
  h.TraModAtBorHEA76("4");
  h.IdeOfMeaOfTraCroHEA85("CA1047 B-2479");
  h.ConIndHEA96(Flag_1);
  h.AccDatHEA158("20261213");
  h.ManEntNumHEA1028("004712");
  h.ManEntYeaHEA1029("2026");
  h.MetOfPayHEA590("E");
  h.DefPay("GRDP-ACS-000142");
  h.RefNumUCR("6GR094567812-CA1047-20261213");
}

// Takes its address from the first warehouse whatever warehouses the parcels left from.
std::shared_ptr<IE15_CONEXPMESType> Consignor() {
  auto consignor = std::make_shared<IE15_CONEXPMESType>();
  consignor->NamCONEXPMES("Shenzhen Brightwave E-Commerce Co., Ltd.");
  consignor->IDETYPCONEXP("02");
  consignor->IdNumCONEXPMES2(kSellerId);
  auto address = consignor->ADDCONEXPMES();
  address->ConCouADDMES1("CN");
  address->StrAndNumADDMES2(kWarehouses[0].street);
  address->PostcodADDMES3(kWarehouses[0].postcode);
  address->CitADDMES4(kWarehouses[0].city);
  return consignor;
}

std::shared_ptr<IE15_CONIMPMESType> Consignee() {
  auto consignee = std::make_shared<IE15_CONIMPMESType>();
  consignee->NamCONIMPMES("Aegean Marketplace Imports I.K.E.");
  consignee->IDETYPCONIMP("01");
  consignee->IdNumCONIMPMES2("GR801234567");
  auto address = consignee->ADDCONIMPMES();
  address->ConCouADDIMPMES1("GR");
  address->StrAndNumADDIMPMES2("Akti Miaouli 47");
  address->PostcodADDIMPMES3("18538");
  address->CitADDIMPMES4("Πειραιάς");
  address->PhoNum("+30 210 411 7720");
  address->EmaAdd("imports@aegean-marketplace.example");
  return consignee;
}

std::shared_ptr<IE15_REPREPType> Representative() {
  auto representative = std::make_shared<IE15_REPREPType>();
  representative->IDETYPREP("01");
  representative->IdNumREPMES("GR099887766");
  representative->REPSTACO("2");
  auto contact = std::make_shared<IE15_CONPERREPMESType>();
  contact->NamCONPERREPMES("Nikos Georgiou");
  contact->PhoNumCONPERREPMES("+30 210 353 0147");
  contact->EmaAddCONPERREPMES("representation@acs-express.example");
  representative->CONPERREPMES(contact);
  return representative;
}

std::shared_ptr<IE15_MESDECLType> Declarant() {
  auto declarant = std::make_shared<IE15_MESDECLType>();
  declarant->Spm("ACS01");
  declarant->NamDECMES("ACS Express Customs Services S.A.");
  declarant->IDETYPDEC("01");
  declarant->IdNumDECMES(kDeclarantEori);
  auto address = std::make_shared<IE15_ADDDECMESType>();
  address->ConCouADDDECMES1("GR");
  address->StrAndNumADDDECMES2("Leoforos Vouliagmenis 512");
  address->PostcodADDDECMES3("17456");
  address->CitADDDECMES4("Αθήνα");
  declarant->ADDDECMES(address);
  auto contact = std::make_shared<CONPERDECMESType>();
  contact->NamCONPERDECMES("Maria Konstantinou");
  contact->PhoNumCONPERDECMES("+30 210 353 0100");
  contact->EmaAddCONPERDECMES("declarations@acs-express.example");
  declarant->CONPERDECMES(contact);
  return declarant;
}

}  // namespace

std::shared_ptr<IE15A> BuildEcommerceImportDeclaration(int goodsItems, bool everyOptionalMember) {
  // One flag drives the header, every goods item and the root's optional blocks alike.
  const bool full = everyOptionalMember;
  auto d = std::make_shared<IE15A>();
  d->MesSenMES3(kDeclarantEori);
  d->MesRecMES6("NECA.GR");
  d->DatOfPreMES9("261213");
  d->TimOfPreMES10("0930");
  d->MesIdeMES19("E15A2612130417");
  d->MesTypMES20(MessageTypes_IE15A);
  // The header is filled before any goods item exists, since it takes the count from goodsItems.
  FillHeader(*d->HEAHEA(), goodsItems, full);
  d->IMPCUSOFF()->RefNumIMPCUSOFF("GR002001");

  // Summed from the same Figures(n) each item writes, so the transaction total equals the items'
  // invoiced amounts digit for digit; with 0 goods items it stays 0.
  int64_t invoicedCents = 0;
  for (int n = 1; n <= goodsItems; ++n) {
    FillGoodsItem(*d->GOOITEGDS()->AddNew(), n, full);
    invoicedCents += Figures(n).invoicedCents;
  }
  // In minimal mode the total just summed goes unused and no root optional member is set.
  if (!full) return d;

  d->PriMES15("A");
  d->TesIndMES18(Flag_0);
  d->CorIdeMES25("E15A2612130001");
  d->CONEXPMES(Consignor());
  d->CONIMPMES(Consignee());
  d->REPREP(Representative());
  auto fiscal = std::make_shared<IE15_ADDFISREFType>();
  fiscal->Rol("FR5");
  fiscal->VatIdeNum(kImportScheme);
  d->ADDFISREF(fiscal);
  auto transaction = d->TRADAT();
  transaction->CurTRD1("USD");
  transaction->TotAmoInvTRD1(Cents(invoicedCents));
  // Parsed straight from text so its five decimal places are kept as written.
  transaction->ExcRatTRD1(DecimalValue::Parse("0.92150"));
  d->MESDECL(Declarant());
  return d;
}

}  // namespace example
