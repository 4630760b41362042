// The goods item's lists and documents: the nine lists of a new goods item
// with their bounds (the vehicle details without a maximum), counts checked
// only when written, the goods-item list's members and events, each block of
// the tree written and read back on its own, and a goods item with every
// member and list filled written to text, file and stream and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Castrevy/Castrevy.hpp"
#include "Completeness.hpp"
#include "DocumentChecks.hpp"
#include "TestSupport.hpp"

using namespace Castrevy;
using test::ExpectError;
using test::Made;
namespace errc = xmlbind::errc;
namespace fs = std::filesystem;

namespace {

// Parses the lexical text into a decimal object. Later checks compare Lexical() against the same
// text, so a form such as "1250.500" must keep its trailing zero through setting, writing and
// reading.
std::shared_ptr<DecimalValue> Dec(std::string_view v) { return DecimalValue::Parse(v); }

// Counts matches that may overlap, because each search restarts one character past the last match:
// "aaa" holds "aa" twice. The callers pass opening tags such as "<VEHDET>", which cannot overlap,
// so the count equals the number of elements written.
size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// ------------------------------------------------------------ filled blocks

void Fill(TRACONCO2& c) {
  // Sets every member of the block. ExpectRoundTrip then finds each element entry of the class as
  // a tag, and CheckComplete reports no gap.
  c.NamCO27("Shenzhen Agri Parts Co. Ltd");
  c.StrAndNumCO222("No. 88 Keyuan Road");
  c.PosCodCO223("518057");
  c.CitCO224("Shenzhen");
  c.CouCO225("CN");
  c.NADLNGGTCO("en");
  c.TINCO259("CN9144030071");
}

void Fill(TRACONCE2& c) {
  c.NamCE27("Georgiou Agrotechniki A.E.");
  c.StrAndNumCE222("Leoforos Irakleiou 15");
  c.PosCodCE223("14231");
  c.CitCE224("Nea Ionia");
  c.CouCE225("GR");
  c.NADLNGGICE("el");
  c.TINCE259("EL094019245");
}

void Fill(COMCODGODITM& c) {
  c.ComNomCMD1("84329000");
  c.TARCodCMD1("00");
  c.TARFirAddCodCMD1("A123");
  c.TARSecAddCodCMD1("B456");
  c.NAtAddCodCMD1("N001");
}

// n tells apart the two items that TwoItems adds to a list, so the items write different text. For
// example, n = 2 gives the code "10602" and the text "Special mention 2".
void Fill(SPEMENMT2& s, int n) {
  s.AddInfCodMT23("1060" + std::to_string(n));
  s.TexSPM1("Special mention " + std::to_string(n));
  s.TexSPM1LNG("en");
}

void Fill(PREADMREFAR2& p, int n) {
  p.PreDocTypAR21("N337");
  p.PreDocRefAR26("PREV-2024-" + std::to_string(n));
  p.PreDocRefLNG("en");
  p.PreDocCatPREADMREF21("Z");
  // Adding 100 keeps the suffix at three digits, giving "…101" for item 1 and "…102" for item 2.
  p.PreDocMrnAR1004("24GR00000000000" + std::to_string(100 + n));
  p.PreDocIteAR1005(std::to_string(n));
  p.PreDocQuaAR1006(Dec("12.5"));
  p.PreDocSupAR1007("1200" + std::to_string(n));
  p.PreDocSumDecPacAR1035("SD-" + std::to_string(n));
  p.PreDocBilOfLadTyp10("BL");
  p.PreDocBilOfLadNum11("MSCU1234567" + std::to_string(n));
}

void Fill(PRODOCDC2& d, int n) {
  d.DocTypDC21("N935");
  d.DocRefDC23("INV-2024-00" + std::to_string(n));
  d.DocRefDCLNG("en");
  d.DocInfDC1008("Commercial invoice " + std::to_string(n));
  d.DocInfDC1008LNG("en");
}

void Fill(CALTAXGOD& t, int n) {
  // Item 1 and item 2 differ in type, rate, amount and InRelTAXCALGI. This lets the full read-back
  // check Item(1) for Flag_1 and Item(2) for Flag_0.
  t.TypOfTaxCTX1(n == 1 ? "A00" : "B00");
  t.TaxBasCTX1(Dec("18500.00"));
  t.RatOfTaxCTX1(n == 1 ? "1.7" : "24");
  t.AmoOfTaxTCL1(Dec(n == 1 ? "314.50" : "4515.48"));
  t.MetOfPayCTX1("A");
  t.CalTypTAXCALGI("Ad valorem");
  t.InRelTAXCALGI(n == 1 ? Flag_1 : Flag_0);
  // n - 1 makes item 1 end in 0 and item 2 in 1: "20240630" and "20240631", both eight digits as
  // the entry requires.
  t.SusDueDatTAXCALGI("2024063" + std::to_string(n - 1));
}

void Fill(CONNR2& c, int n) { c.ConNumNR21("MSCU305438" + std::to_string(n)); }

void Fill(PACGS2& p, int n) {
  p.MarNumOfPacGS21("GEO/2024/" + std::to_string(n));
  p.MarNumOfPacGS21LNG("en");
  p.KinOfPacGS23("PK");
  // The counts scale with n: 10 packages and 120 pieces for item 1, 20 and 240 for item 2, all
  // within the five-digit limit.
  p.NumOfPacGS24(std::to_string(10 * n));
  p.NumOfPieGS25(std::to_string(120 * n));
}

void Fill(GRN& g, int n) {
  g.GrnNum1010("24GR0000000000000000001" + std::to_string(n));
  g.GRNAmouGRN2(Dec("5000"));
}

void Fill(VEHINVVECDETGI& v, int n) { v.VehInvTypVEHINVVECDETGI("T" + std::to_string(n)); }

void Fill(VEHDET& v, int n) {
  v.FraNumVD1014("WVWZZZ1JZXW00000" + std::to_string(n));
  v.VehCC4006("1598");
  v.VehFue4007("Petrol");
  v.VehTyp4008("M1");
  v.VehEngTyp4009("CWVA");
  v.ProdYea4010("2019");
  v.VecTra4023("Manual");
  v.VehFacTyp4001("Golf VII 1.6");
  v.VehUseFl4015(Flag_1);
  v.WarNumVEHDET40("WH-0042");
  v.VecModDatVECDET02("20190315");
  v.ArImpDatVECDET01("20240601");
  v.ImpCodVECDETGI("IMP001");
  v.CouLasVECDETGI("de");
  v.AppCodVehVECDETGI("12");
  v.AppCodFacVECDETGI("1234");
  v.AppCodTypVECDETGI("A1");
  v.VehRebFlaVEDEGI("0");
  v.RebVehRegPlaVEDEGI("B-XY 1234");
  v.MilVECDET03("84500");
  // Item 2 writes "-", which the full read-back expects from VEHDET Item(2).
  v.CarDioEmiVECDET04(n == 1 ? "139" : "-");
  // Each vehicle gets its own two invoice entries, so a goods item with two vehicles writes four
  // VEHINVVECDETGI elements, two inside each vehicle.
  for (int i = 1; i <= 2; ++i) Fill(*v.VEHINVVECDETGI()->AddNew(), i);
}

void Fill(TAXADDELE100& t, int n) {
  t.SupUniCodTAXADDELE101(n == 1 ? "NAR" : "KGM");
  t.AmoOfSupUniTAXADDELE100(Dec("24"));
}

void Fill(POSPAYGI400& p) {
  p.PosEndDatPOSPAYGI401("20240731");
  p.PosEndFlaPOSPAYGI402("1");
  p.PosPayCodPOSPAYGI404("A1");
  p.PosSusDatPOSPAYGI405("20240801");
}

void Fill(REL800& r) { r.RelRelCod02("C07"); }

void Fill(WARIDGI700& w) {
  w.WartypWARIDGI10("R");
  w.AutCouWARIDGI20("GR");
  w.WarIdeWARIDEGI19("GRWAREHOUSE0000042");
}

template <class Col>
void TwoItems(const std::shared_ptr<Col>& col) {
  // AddNew appends an item that already bears the list's element name, and Fill then sets it.
  // Items 1 and 2 are added in that order.
  for (int n = 1; n <= 2; ++n) Fill(*col->AddNew(), n);
}

// A goods item with every member set and two items in each of its lists.
std::shared_ptr<GOOITEGDS> FullGoodsItem() {
  // Every optional member is set so the completeness check finds no gap. ReconcilGDS15 takes a
  // negative value so the read-back can show that the sign survives.
  auto g = std::make_shared<GOOITEGDS>();
  g->IteNumGDS7("1");
  g->GooDesGDS23("Spare parts for agricultural machinery");
  g->GooDesGDS23LNG("en");
  g->GroMasGDS46(Dec("1250.500"));
  g->NetMasGDS48(Dec("1180.25"));
  g->MetOfPayGDI12("A");
  g->ProReqGDI1("40");
  g->PreProGDI1("00");
  g->ComNatProGIM1("C07");
  g->StaValCurGDI1("EUR");
  g->CouOfOriGDI1("CN");
  g->SupUniGDI1(Dec("24"));
  g->UNDanGooCodGDI1("1203");
  g->PlaLoaGOOITE333("CNSHA Shanghai");
  g->PlaUnlGOOITE333("GRPIR Piraeus");
  g->IdeMeaTraCroBorGDS1031("MSC AURORA");
  g->IdeMeaTraCroBorGDS1031LNG("en");
  g->NatMeaTraCroBorGDS1032("PA");
  g->Pre4046("100");
  g->Quo4013("90001");
  g->ProPri4002(Dec("15.75"));
  g->ProReqEndDat4003("20240630");
  g->IdeOfMeaOfTraArrGDI3003("IMO 9839430");
  g->EstOfValGDS14(Dec("18500.00"));
  g->ReconcilGDS15(Dec("-0.5"));
  g->ContacPersonGI65("Eleni Papadopoulou");
  g->UcrGI56("24GR000000123456789");
  g->ArrDatGDS150("202406011230");
  g->StaValAmoGDI1(Dec("18750.40"));
  g->NatfmeatraatarrGIMES("gr");
  g->IsSorCerGIMES(Flag_1);
  // Lists are filled in place through the getter, which returns the list the goods item holds.
  // Single blocks are built by Made with their Fill overload and passed to the setter.
  TwoItems(g->PREADMREFAR2());
  TwoItems(g->PRODOCDC2());
  TwoItems(g->SPEMENMT2());
  g->TRACONCO2(Made<TRACONCO2>(&Fill));
  g->COMCODGODITM(Made<COMCODGODITM>(&Fill));
  TwoItems(g->CALTAXGOD());
  g->TRACONCE2(Made<TRACONCE2>(&Fill));
  TwoItems(g->CONNR2());
  TwoItems(g->PACGS2());
  TwoItems(g->GRN());
  TwoItems(g->VEHDET());
  TwoItems(g->TAXADDELE100());
  g->POSPAYGI400(Made<POSPAYGI400>(&Fill));
  g->REL800(Made<REL800>(&Fill));
  g->WARIDGI700(Made<WARIDGI700>(&Fill));
  return g;
}

// Writes obj, expects every element entry of its class in the text, loads the
// text through the class factory and expects the loaded object, of the same
// class and under the class's element name, to write the same text.
void ExpectRoundTrip(const std::shared_ptr<xmlbind::ElementObject>& obj) {
  const std::string className = obj->Meta().className;
  SCOPED_TRACE(className);
  const std::string first = obj->ToXml();
  const xmlbind::ClassMeta& meta = obj->Meta();
  // Every element entry of the class must appear as an opening tag in the text. A block that
  // leaves a member unset fails here, which is why each Fill sets every member.
  for (int32_t k = 0; k < meta.entryCount; ++k) {
    const std::string name = meta.entries[k].xmlName;
    EXPECT_NE(first.find("<" + name + ">"), std::string::npos) << name << " missing from\n" << first;
  }
  // Loading goes through the factory, not a new object of the known class. The class and
  // element-name checks below therefore also show that the written root leads back to the same
  // class.
  auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(GetClassFactory()->FromXml(first));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(std::string(loaded->Meta().className), className);
  EXPECT_EQ(loaded->ElementName(), obj->Meta().elementName);
  // Equal text from the second write means reading lost or reordered nothing.
  EXPECT_EQ(loaded->ToXml(), first);
}

}  // namespace

// ------------------------------------------------------------ collections

TEST(GoodsItemCollections, NewGoodsItemHoldsNineEmptyListsWithTheirBounds) {
  GOOITEGDS g;
  struct Bounds {
    std::shared_ptr<xmlbind::CollectionObject> col;
    int32_t classId;
    std::string name;  // element name and item class
    int32_t max;
  };
  // VEHDET is the only list with -1 as its maximum. The count test below shows that this means no
  // upper bound; every other list stops at 99.
  const std::vector<Bounds> lists = {
      {g.PREADMREFAR2(), ClsName_PREADMREFAR2Col, "PREADMREFAR2", 99},
      {g.PRODOCDC2(), ClsName_PRODOCDC2Col, "PRODOCDC2", 99},
      {g.SPEMENMT2(), ClsName_SPEMENMT2Col, "SPEMENMT2", 99},
      {g.CALTAXGOD(), ClsName_CALTAXGODCol, "CALTAXGOD", 99},
      {g.CONNR2(), ClsName_CONNR2Col, "CONNR2", 99},
      {g.PACGS2(), ClsName_PACGS2Col, "PACGS2", 99},
      {g.GRN(), ClsName_GRNCol, "GRN", 99},
      {g.VEHDET(), ClsName_VEHDETCol, "VEHDET", -1},
      {g.TAXADDELE100(), ClsName_TAXADDELE100Col, "TAXADDELE100", 99},
  };
  for (const Bounds& b : lists) {
    SCOPED_TRACE(b.name);
    ASSERT_NE(b.col, nullptr);
    EXPECT_EQ(b.col->Meta().classId, b.classId);
    EXPECT_EQ(std::string(b.col->Meta().item->className), b.name);
    EXPECT_EQ(b.col->ElementName(), b.name);
    EXPECT_EQ(b.col->ElementNamespace(), "");
    EXPECT_EQ(b.col->TargetNamespace(), "");
    EXPECT_EQ(b.col->MinOccurs(), 0);
    EXPECT_EQ(b.col->MaxOccurs(), b.max);
    EXPECT_EQ(b.col->Count(), 0);
    // A list accepts the name of its item class as a substitution, but not its own class name
    // ending in "Col".
    EXPECT_TRUE(b.col->IsSuitableSubstitution(b.name));
    EXPECT_FALSE(b.col->IsSuitableSubstitution(b.name + "Col"));
    // A new item is of the item class and bears the list's element name.
    auto item = std::dynamic_pointer_cast<xmlbind::ElementObject>(
        std::get<std::shared_ptr<xmlbind::Dispatchable>>(b.col->Invoke("AddNew", xmlbind::InvokeKind_Method)));
    // Invoke reaches AddNew by name and returns a variant. std::get throws bad_variant_access if
    // the result is not a Dispatchable pointer, and the cast gives null if that pointer is not an
    // ElementObject.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::string(item->Meta().className), b.name);
    EXPECT_EQ(item->ElementName(), b.name);
    // AddNew called through Invoke also appends, so the count goes from 0 to 1.
    EXPECT_EQ(b.col->Count(), 1);
  }
  // Held for the goods item's life: every Get returns the same list.
  EXPECT_EQ(g.VEHDET(), g.VEHDET());
  EXPECT_EQ(g.CALTAXGOD(), g.CALTAXGOD());
  // A count of 1 shows that the vehicle added through Invoke in the loop stayed in the list that
  // VEHDET() returns.
  EXPECT_EQ(g.VEHDET()->Count(), 1);

  // Item is 1-based: Item(1) is the vehicle added in the loop above.
  auto vehicle = g.VEHDET()->Item(1);
  auto invoices = vehicle->VEHINVVECDETGI();
  EXPECT_EQ(invoices->Meta().classId, ClsName_VEHINVVECDETGICol);
  EXPECT_EQ(invoices->ElementName(), "VEHINVVECDETGI");
  EXPECT_EQ(invoices->ElementNamespace(), "");
  EXPECT_EQ(invoices->MinOccurs(), 0);
  // The nested invoice list has a maximum of 99, although its parent vehicle list has none.
  EXPECT_EQ(invoices->MaxOccurs(), 99);
  EXPECT_EQ(invoices->AddNew()->ElementName(), "VEHINVVECDETGI");
}

TEST(GoodsItemCollections, CountsAreCheckedWhenWrittenAndVehicleDetailsHaveNoMaximum) {
  // base sets only the item number and ProReqGDI1. That is enough for ToXml to reach the count
  // check, and to succeed when no list is over its maximum.
  auto base = [] {
    auto g = std::make_shared<GOOITEGDS>();
    g->IteNumGDS7("1");
    g->ProReqGDI1("40");
    return g;
  };
  // fill is generic over the list type. Each pass adds one item filled as item 1 until the count
  // is reached, and a list already at the count is left as it is.
  auto fill = [](auto col, int32_t count) {
    while (col->Count() < count) Fill(*col->AddNew(), 1);
  };
  struct Over {
    std::string name;
    std::function<void(GOOITEGDS&)> fill;
  };
  // Each case brings one list to 100 items, one past its maximum of 99. The invoice case reaches
  // the nested list through a newly added vehicle.
  const std::vector<Over> cases = {
      {"PREADMREFAR2", [&](GOOITEGDS& g) { fill(g.PREADMREFAR2(), 100); }},
      {"PRODOCDC2", [&](GOOITEGDS& g) { fill(g.PRODOCDC2(), 100); }},
      {"SPEMENMT2", [&](GOOITEGDS& g) { fill(g.SPEMENMT2(), 100); }},
      {"CALTAXGOD", [&](GOOITEGDS& g) { fill(g.CALTAXGOD(), 100); }},
      {"CONNR2", [&](GOOITEGDS& g) { fill(g.CONNR2(), 100); }},
      {"PACGS2", [&](GOOITEGDS& g) { fill(g.PACGS2(), 100); }},
      {"GRN", [&](GOOITEGDS& g) { fill(g.GRN(), 100); }},
      {"TAXADDELE100", [&](GOOITEGDS& g) { fill(g.TAXADDELE100(), 100); }},
      {"VEHINVVECDETGI", [&](GOOITEGDS& g) { fill(g.VEHDET()->AddNew()->VEHINVVECDETGI(), 100); }},
  };
  for (const Over& o : cases) {
    SCOPED_TRACE(o.name);
    auto g = base();
    o.fill(*g);
    // Adding the 100 items raises nothing; only ToXml checks the count. It throws an ItemCount
    // error whose message names the list and the range 0 to 99.
    ExpectError([&] { g->ToXml(); }, errc::ItemCount, "CheckItemCount",
                "The collection " + o.name + " holds 100 items; it must hold 0 to 99");
  }

  // Ninety-nine of each list and any number of vehicle details are written.
  auto g = base();
  fill(g->CALTAXGOD(), 99);
  fill(g->GRN(), 99);
  // 150 vehicles, more than any bounded list may hold, still write because VEHDET has no maximum.
  // Only the last vehicle, Item(150), gets 99 invoices.
  for (int i = 0; i < 150; ++i) {
    auto v = g->VEHDET()->AddNew();
    v->FraNumVD1014("VIN" + std::to_string(i));
  }
  fill(g->VEHDET()->Item(150)->VEHINVVECDETGI(), 99);
  const std::string xml = g->ToXml();
  // Each element writes one opening tag: 150 vehicles, 99 tax lines and 99 invoices, all of the
  // invoices inside the one vehicle.
  EXPECT_EQ(Occurrences(xml, "<VEHDET>"), 150u);
  EXPECT_EQ(Occurrences(xml, "<CALTAXGOD>"), 99u);
  EXPECT_EQ(Occurrences(xml, "<VEHINVVECDETGI>"), 99u);

  // Reading takes every item, beyond the maximum too; writing it back fails.
  std::string over = "<GOOITEGDS><IteNumGDS7>1</IteNumGDS7><NetMasGDS48>1</NetMasGDS48><ProReqGDI1>40</ProReqGDI1>";
  // 100 tax lines, one past the maximum, each with only type, amount and method of payment.
  for (int i = 0; i < 100; ++i)
    over += "<CALTAXGOD><TypOfTaxCTX1>A00</TypOfTaxCTX1><AmoOfTaxTCL1>1</AmoOfTaxTCL1>"
            "<MetOfPayCTX1>A</MetOfPayCTX1></CALTAXGOD>";
  over += "</GOOITEGDS>";
  GOOITEGDS read;
  int events = 0;
  // The handler counts the items that reading adds: one event for each item, 100 in all.
  read.CALTAXGOD()->OnCollectionChange([&] { ++events; });
  read.FromXml(over);
  EXPECT_EQ(read.CALTAXGOD()->Count(), 100);
  EXPECT_EQ(events, 100);
  EXPECT_EQ(read.CALTAXGOD()->Item(100)->ElementName(), "CALTAXGOD");
  // Reading let the list go past its maximum, but writing the read object fails with the same
  // error as a list filled by hand.
  ExpectError([&] { read.ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection CALTAXGOD holds 100 items; it must hold 0 to 99");
}

TEST(GoodsItemCollections, GoodsItemListNamesItsItemsAndRaisesOneEventPerChange) {
  // The factory builds the list with element name "GOOITEGDS", an empty namespace, a minimum of 1
  // and a maximum of -1. The checks below read these values back.
  auto col = std::static_pointer_cast<GOOITEGDSCol>(
      GetClassFactory()->CreateClassCollection(ClsName_GOOITEGDSCol, "GOOITEGDS", "", 1, -1));
  ASSERT_NE(col, nullptr);
  EXPECT_EQ(col->ElementName(), "GOOITEGDS");
  EXPECT_EQ(col->ElementNamespace(), "");
  EXPECT_EQ(col->TargetNamespace(), "");
  EXPECT_EQ(col->MinOccurs(), 1);
  EXPECT_EQ(col->MaxOccurs(), -1);
  EXPECT_TRUE(col->IsSuitableSubstitution("GOOITEGDS"));
  EXPECT_FALSE(col->IsSuitableSubstitution("GOOITEGDSCol"));
  // The substitution check is case-sensitive, so the lowercase name is refused.
  EXPECT_FALSE(col->IsSuitableSubstitution("gooitegds"));
  // An empty list breaks its minimum of 1. With a maximum of -1 the message reads "at least 1",
  // where a 0-to-99 list reports the range.
  ExpectError([&] { col->ValidateCount(nullptr); }, errc::ItemCount, "CheckItemCount",
              "The collection GOOITEGDS holds 0 items; it must hold at least 1");

  int events = 0;
  col->OnCollectionChange([&] { ++events; });
  // A new goods item holds its defaults: an empty item number and IsSorCerGIMES not valid.
  auto first = col->AddNew();
  EXPECT_EQ(first->ElementName(), "GOOITEGDS");
  EXPECT_EQ(first->IteNumGDS7(), "");
  EXPECT_FALSE(first->IsValidIsSorCerGIMES());
  EXPECT_EQ(events, 1);
  // One item meets the minimum of 1, so the count check passes.
  EXPECT_NO_THROW(col->ValidateCount(nullptr));

  auto front = std::make_shared<GOOITEGDS>();
  auto back = std::make_shared<GOOITEGDS>();
  // The element name is changed before adding to show that Add renames the item after the list.
  front->PrivateSetElementName("Other");
  // Add returns the item it was given. With 1 as the second argument, front becomes Item(1), ahead
  // of the item already held.
  EXPECT_EQ(col->Add(front, 1), front);
  EXPECT_EQ(front->ElementName(), "GOOITEGDS");
  // This call places back after the last item, so the order becomes front, first, back.
  EXPECT_EQ(col->Add(back, std::nullopt, col->Count()), back);
  ASSERT_EQ(col->Count(), 3);
  EXPECT_EQ(col->Item(1), front);
  EXPECT_EQ(col->Item(2), first);
  EXPECT_EQ(col->Item(3), back);
  // Each Add and AddNew raised one event, three in all.
  EXPECT_EQ(events, 3);

  // Removing Item(1) takes front out, moves first to position 1 and raises a fourth event.
  col->Remove(1);
  EXPECT_EQ(col->Item(1), first);
  EXPECT_EQ(events, 4);
  col->Add(front);
  // Adding front raises event 5. Clearing three items raises one event per item, which gives 5 + 3
  // = 8.
  col->Clear();
  EXPECT_EQ(col->Count(), 0);
  EXPECT_EQ(events, 8);
  // Clearing an empty list raises no event, so the count stays at 8.
  col->Clear();
  EXPECT_EQ(events, 8);

  // Every list of the tree accepts the name of its item class only.
  const std::vector<std::pair<int32_t, std::string>> lists = {
      {ClsName_CALTAXGODCol, "CALTAXGOD"},       {ClsName_CONNR2Col, "CONNR2"},
      {ClsName_GOOITEGDSCol, "GOOITEGDS"},       {ClsName_GRNCol, "GRN"},
      {ClsName_PACGS2Col, "PACGS2"},             {ClsName_PREADMREFAR2Col, "PREADMREFAR2"},
      {ClsName_PRODOCDC2Col, "PRODOCDC2"},       {ClsName_SPEMENMT2Col, "SPEMENMT2"},
      {ClsName_TAXADDELE100Col, "TAXADDELE100"}, {ClsName_VEHDETCol, "VEHDET"},
      {ClsName_VEHINVVECDETGICol, "VEHINVVECDETGI"}};
  for (const auto& [id, item] : lists) {
    SCOPED_TRACE(item);
    // The name "X" and the bounds 0 to 1 are not checked here; only the item class and the
    // substitution rule are.
    auto list = GetClassFactory()->CreateClassCollection(id, "X", "", 0, 1);
    EXPECT_TRUE(list->IsSuitableSubstitution(item));
    EXPECT_FALSE(list->IsSuitableSubstitution(item + "Col"));
    EXPECT_EQ(std::string(list->Meta().item->className), item);
  }

  // A list made by the host has no name, no bounds, and names its items so.
  auto own = std::make_shared<GOOITEGDSCol>();
  EXPECT_EQ(own->ElementName(), "");
  EXPECT_EQ(own->MinOccurs(), 0);
  EXPECT_EQ(own->AddNew()->ElementName(), "");
}

// ------------------------------------------------------------ documents

TEST(GoodsItemDocument, EachFilledBlockIsWrittenAndReadBackOnItsOwn) {
  // Single blocks use the Fill overload without an index. List items use Fill with index 1.
  const std::vector<std::shared_ptr<xmlbind::ElementObject>> blocks = {
      Made<TRACONCO2>(&Fill),        Made<TRACONCE2>(&Fill),       Made<COMCODGODITM>(&Fill),
      Made<SPEMENMT2>(&Fill, 1),     Made<PREADMREFAR2>(&Fill, 1), Made<PRODOCDC2>(&Fill, 1),
      Made<CALTAXGOD>(&Fill, 1),     Made<CONNR2>(&Fill, 1),       Made<PACGS2>(&Fill, 1),
      Made<GRN>(&Fill, 1),           Made<VEHDET>(&Fill, 1),       Made<VEHINVVECDETGI>(&Fill, 1),
      Made<TAXADDELE100>(&Fill, 1),  Made<POSPAYGI400>(&Fill),     Made<REL800>(&Fill),
      Made<WARIDGI700>(&Fill)};
  // Each block is written as its own root document and checked against its own entry table.
  for (const auto& block : blocks) ExpectRoundTrip(block);
}

TEST(GoodsItemDocument, FullGoodsItemIsWrittenInEntryOrderAndReadBackWhole) {
  auto g = FullGoodsItem();
  // ExpectRoundTrip already shows that every entry of the goods item appears. The text is written
  // again for the finer checks below.
  ExpectRoundTrip(g);
  const std::string text = g->ToXml();

  // Every optional member and two items in every list, down to the vehicle
  // invoice entries.
  xmlbind::XmlDocument document;
  // The text is parsed into a generic document so the completeness check can walk its elements.
  ASSERT_TRUE(document.LoadXml(text)) << document.ParseErrorReason();
  std::set<std::string> classes;
  std::vector<std::string> gaps;
  // The callback expects two items in every list, matching TwoItems and the two invoices per
  // vehicle. Each class found is added to classes, and each missing entry to gaps.
  test::CheckComplete(
      *document.DocumentElement(), GOOITEGDS::kMeta, [](std::string_view) -> size_t { return 2; }, "GOOITEGDS",
      classes, gaps);
  EXPECT_EQ(gaps, std::vector<std::string>{});
  // 17 classes: the goods item and the 16 block and item classes listed in the block test above.
  EXPECT_EQ(classes.size(), 17u);

  // The goods item's children stand in the order of its entries: the lists
  // and single blocks interleaved, vehicle details after the guarantees and
  // before the tax additional elements.
  size_t last = 0;
  for (int32_t k = 0; k < GOOITEGDS::kMeta.entryCount; ++k) {
    const std::string tag = std::string("<") + GOOITEGDS::kMeta.entries[k].xmlName + ">";
    // find returns the first occurrence, so for a list this is the position of its first item.
    const size_t at = text.find(tag);
    ASSERT_NE(at, std::string::npos) << tag;
    EXPECT_GT(at, last) << tag;
    last = at;
  }
  // Comparing the last guarantee with the first vehicle shows that every guarantee comes before
  // every vehicle.
  EXPECT_LT(text.rfind("<GRN>"), text.find("<VEHDET>"));
  EXPECT_LT(text.rfind("</VEHDET>"), text.find("<TAXADDELE100>"));
  // The vehicle invoice entries follow the vehicle's last text.
  EXPECT_LT(text.find("<CarDioEmiVECDET04>"), text.find("<VEHINVVECDETGI>"));

  // Read back: values, code items, children and nested lists.
  GOOITEGDS read;
  read.FromXml(text);
  // Writing the read object gives the same text, so reading kept every value and the order of
  // every element.
  EXPECT_EQ(read.ToXml(), text);
  // The decimals keep their lexical form as written: the trailing zero here and the sign below.
  EXPECT_EQ(read.GroMasGDS46()->Lexical(), "1250.500");
  EXPECT_EQ(read.ReconcilGDS15()->Lexical(), "-0.5");
  EXPECT_EQ(read.IsSorCerGIMES(), Flag_1);
  ASSERT_NE(read.TRACONCE2(), nullptr);
  // Reading names the block after the element it came from.
  EXPECT_EQ(read.TRACONCE2()->ElementName(), "TRACONCE2");
  EXPECT_EQ(read.TRACONCE2()->TINCE259(), "EL094019245");
  EXPECT_EQ(read.TRACONCO2()->NADLNGGTCO(), "en");
  EXPECT_EQ(read.COMCODGODITM()->NAtAddCodCMD1(), "N001");
  EXPECT_EQ(read.WARIDGI700()->WarIdeWARIDEGI19(), "GRWAREHOUSE0000042");
  ASSERT_EQ(read.CALTAXGOD()->Count(), 2);
  EXPECT_EQ(read.CALTAXGOD()->Item(1)->InRelTAXCALGI(), Flag_1);
  EXPECT_EQ(read.CALTAXGOD()->Item(2)->InRelTAXCALGI(), Flag_0);
  ASSERT_EQ(read.VEHDET()->Count(), 2);
  EXPECT_EQ(read.VEHDET()->Item(2)->CarDioEmiVECDET04(), "-");
  ASSERT_EQ(read.VEHDET()->Item(2)->VEHINVVECDETGI()->Count(), 2);
  EXPECT_EQ(read.VEHDET()->Item(2)->VEHINVVECDETGI()->Item(2)->VehInvTypVEHINVVECDETGI(), "T2");
  EXPECT_EQ(read.VEHDET()->Item(2)->VEHINVVECDETGI()->Item(2)->ElementName(), "VEHINVVECDETGI");
  EXPECT_EQ(read.PREADMREFAR2()->Item(2)->PreDocQuaAR1006()->Lexical(), "12.5");
}

TEST(GoodsItemDocument, FullGoodsItemRoundTripsThroughFileAndStream) {
  test::ScratchDir scratch;
  auto g = FullGoodsItem();
  const std::string text = g->ToXml();

  // The loader reads through the factory and casts to GOOITEGDS. dynamic_pointer_cast gives null
  // if the file loads as another class.
  const test::FileLoader viaFactory = [](const std::string& file) {
    return std::dynamic_pointer_cast<GOOITEGDS>(GetClassFactory()->FromXmlFile(file));
  };
  const fs::path file = scratch / "goodsitem.xml";
  test::ExpectFileReadsBack(*g, file, viaFactory, text);
  GOOITEGDS viaObjectFile;
  // The same file is read a second way, through an object's own FromXmlFile, and must write the
  // same text.
  viaObjectFile.FromXmlFile(file.string());
  EXPECT_EQ(viaObjectFile.ToXml(), text);

  test::ExpectStreamsReadBack(*g, scratch.path(), "goodsitem", viaFactory, text);
}
