// The goods item of the import declaration and its own blocks (commodity
// code, goods-item consignor and consignee, special mentions): defaults, the
// absent optional items of the whole goods-item tree, the checks on Let,
// validity flags and children, the traders' collapsed identification numbers
// and the three Flag items of the tree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Castrevy/Castrevy.hpp"
#include "FacetTable.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"

using namespace Castrevy;
using test::CatchError;
using test::ExpectError;
namespace errc = xmlbind::errc;

namespace {

// Returns the parsed value behind a shared pointer, so a test can keep the very object it hands to
// a goods item and later compare pointers or change it through its own reference.
std::shared_ptr<DecimalValue> Dec(std::string_view v) { return DecimalValue::Parse(v); }

using test::Repeat;

// The optional items of one class, reached by name as a host reaches them:
// each reads False in its flag and raises its own error on a Get.
struct AbsentItems {
  // Passed to the class factory; ExpectAllAbsent also checks that the created object's meta
  // reports className, so a wrong id fails at once.
  int32_t classId;
  // Prefixes every expected error source, as in "GOOITEGDS.GroMasGDS46", and labels the scoped
  // trace.
  std::string className;
  std::vector<std::string> texts;  // error 7: texts and decimals
  std::vector<std::string> codes;  // error 8: code-list items
};

// Creates a fresh object through the factory and checks each listed name two ways: its IsValid
// flag reads false and its Get raises the listed error number. It then walks the class meta to
// prove the lists are complete. Every optional simple entry must be listed, and every mandatory
// one must be unlisted and must read its default without throwing.
void ExpectAllAbsent(const AbsentItems& a) {
  SCOPED_TRACE(a.className);
  // The dynamic cast gives null if the factory's object is no ElementObject, and ASSERT_NE then
  // leaves the helper before anything is dereferenced.
  auto object = std::dynamic_pointer_cast<xmlbind::ElementObject>(GetClassFactory()->CreateClass(a.classId));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(std::string(object->Meta().className), a.className);
  // The set of names checked so far, which the meta walk below compares against the entries.
  std::set<std::string> listed;
  auto check = [&](const std::string& name, int32_t number) {
    listed.insert(name);
    // The flag is reached by name as "IsValid" + name through a property get, and the result is a
    // variant that must hold a bool.
    EXPECT_FALSE(std::get<bool>(object->Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyGet))) << name;
    ExpectError([&] { object->Invoke(name, xmlbind::InvokeKind_PropertyGet); }, number, a.className + "." + name,
                test::NotValidSentence(name));
  };
  // Text and decimal items must raise 7 and code-list items 8, so listing a name under the wrong
  // vector fails the test.
  for (const std::string& name : a.texts) check(name, 7);
  for (const std::string& name : a.codes) check(name, 8);
  // Exactly these items are optional; every other simple item reads its
  // default without an error.
  const xmlbind::ClassMeta& meta = object->Meta();
  // Child, optional-child and collection entries are skipped, so only simple items are checked for
  // completeness.
  for (int32_t k = 0; k < meta.entryCount; ++k) {
    const xmlbind::EntrySpec& e = meta.entries[k];
    if (e.kind == xmlbind::EntryKind::ChildElement || e.kind == xmlbind::EntryKind::OptionalChildElement ||
        e.kind == xmlbind::EntryKind::CollectionElement)
      continue;
    // Each entry is matched on its XML name, while the check above invoked the listed name as a
    // property. The lists therefore pass only where an optional item's property name equals its
    // XML name.
    EXPECT_EQ(listed.count(e.xmlName), e.optional ? 1u : 0u) << e.xmlName;
    if (!e.optional) {
      EXPECT_NO_THROW(object->Invoke(e.property, xmlbind::InvokeKind_PropertyGet)) << e.xmlName;
    }
  }
}

}  // namespace

// ------------------------------------------------------------ new objects

TEST(GoodsItemNew, HoldsUncheckedDefaultsAndNoOptionalItemOrChild) {
  // The static cast checks no type, so the test relies on the factory making a GOOITEGDS for this
  // id; the assert only catches a null result.
  auto g = std::static_pointer_cast<GOOITEGDS>(GetClassFactory()->CreateClass(ClsName_GOOITEGDS));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->ElementName(), "GOOITEGDS");
  EXPECT_EQ(g->TargetNamespace(), "");
  // The mandatory items read their defaults, which their own facets refuse.
  EXPECT_EQ(g->IteNumGDS7(), "");
  EXPECT_EQ(g->ProReqGDI1(), "");
  EXPECT_EQ(g->NetMasGDS48()->Lexical(), "0");
  CatchError([&] { g->IteNumGDS7(""); }, errc::PatternMismatch);
  CatchError([&] { g->ProReqGDI1(""); }, errc::LengthFacet);
  // All six optional children start unset, as null pointers.
  EXPECT_EQ(g->TRACONCO2(), nullptr);
  EXPECT_EQ(g->COMCODGODITM(), nullptr);
  EXPECT_EQ(g->TRACONCE2(), nullptr);
  EXPECT_EQ(g->POSPAYGI400(), nullptr);
  EXPECT_EQ(g->REL800(), nullptr);
  EXPECT_EQ(g->WARIDGI700(), nullptr);
  // Present without a Let, an optional item holds its default unchecked.
  g->IsValidGooDesGDS23(true);
  EXPECT_EQ(g->GooDesGDS23(), "");
  g->IsValidStaValAmoGDI1(true);
  EXPECT_EQ(g->StaValAmoGDI1()->Lexical(), "0");

  // A directly constructed commodity code has its four mandatory texts empty, the same as an
  // object from the factory.
  COMCODGODITM code;
  EXPECT_EQ(code.ElementName(), "COMCODGODITM");
  // Taking the address of each getter's result requires these getters to return references to the
  // stored strings, not copies.
  for (const std::string* text : {&code.ComNomCMD1(), &code.TARCodCMD1(), &code.TARFirAddCodCMD1(),
                                  &code.TARSecAddCodCMD1()})
    EXPECT_EQ(*text, "");
  // Temporaries are enough here, since only the element name and one default are read from each.
  EXPECT_EQ(TRACONCO2().ElementName(), "TRACONCO2");
  EXPECT_EQ(TRACONCE2().ElementName(), "TRACONCE2");
  EXPECT_EQ(TRACONCE2().TINCE259(), "");
  EXPECT_EQ(SPEMENMT2().ElementName(), "SPEMENMT2");
  EXPECT_EQ(SPEMENMT2().AddInfCodMT23(), "");
}

// For each class of the goods-item tree, the first list holds its optional texts and decimals and
// the second its optional code items. REL800, CONNR2 and VEHINVVECDETGI have two empty lists, so
// each of their simple items must read without error.
TEST(GoodsItemTree, OptionalItemsAreAbsentAndRaiseTheirOwnError) {
  const std::vector<AbsentItems> classes = {
      {ClsName_GOOITEGDS,
       "GOOITEGDS",
       {"GooDesGDS23", "GooDesGDS23LNG", "GroMasGDS46", "MetOfPayGDI12", "PreProGDI1", "ComNatProGIM1",
        "StaValCurGDI1", "CouOfOriGDI1", "SupUniGDI1", "UNDanGooCodGDI1", "PlaLoaGOOITE333", "PlaUnlGOOITE333",
        "IdeMeaTraCroBorGDS1031", "IdeMeaTraCroBorGDS1031LNG", "NatMeaTraCroBorGDS1032", "Pre4046", "Quo4013",
        "ProPri4002", "ProReqEndDat4003", "IdeOfMeaOfTraArrGDI3003", "EstOfValGDS14", "ReconcilGDS15",
        "ContacPersonGI65", "UcrGI56", "ArrDatGDS150", "StaValAmoGDI1", "NatfmeatraatarrGIMES"},
       {"IsSorCerGIMES"}},
      {ClsName_COMCODGODITM, "COMCODGODITM", {"NAtAddCodCMD1"}, {}},
      {ClsName_TRACONCO2,
       "TRACONCO2",
       {"NamCO27", "StrAndNumCO222", "PosCodCO223", "CitCO224", "CouCO225", "NADLNGGTCO", "TINCO259"},
       {}},
      {ClsName_TRACONCE2,
       "TRACONCE2",
       {"NamCE27", "StrAndNumCE222", "PosCodCE223", "CitCE224", "CouCE225", "NADLNGGICE"},
       {}},
      {ClsName_SPEMENMT2, "SPEMENMT2", {"TexSPM1", "TexSPM1LNG"}, {}},
      {ClsName_CALTAXGOD,
       "CALTAXGOD",
       {"TaxBasCTX1", "RatOfTaxCTX1", "CalTypTAXCALGI", "SusDueDatTAXCALGI"},
       {"InRelTAXCALGI"}},
      {ClsName_GRN, "GRN", {"GrnNum1010", "GRNAmouGRN2"}, {}},
      {ClsName_PACGS2, "PACGS2", {"MarNumOfPacGS21", "MarNumOfPacGS21LNG", "NumOfPacGS24", "NumOfPieGS25"}, {}},
      {ClsName_POSPAYGI400,
       "POSPAYGI400",
       {"PosEndDatPOSPAYGI401", "PosEndFlaPOSPAYGI402", "PosPayCodPOSPAYGI404", "PosSusDatPOSPAYGI405"},
       {}},
      {ClsName_PREADMREFAR2,
       "PREADMREFAR2",
       {"PreDocRefAR26", "PreDocRefLNG", "PreDocMrnAR1004", "PreDocIteAR1005", "PreDocQuaAR1006", "PreDocSupAR1007",
        "PreDocSumDecPacAR1035", "PreDocBilOfLadTyp10", "PreDocBilOfLadNum11"},
       {}},
      {ClsName_PRODOCDC2, "PRODOCDC2", {"DocRefDCLNG", "DocInfDC1008", "DocInfDC1008LNG"}, {}},
      {ClsName_REL800, "REL800", {}, {}},
      {ClsName_TAXADDELE100, "TAXADDELE100", {"SupUniCodTAXADDELE101", "AmoOfSupUniTAXADDELE100"}, {}},
      {ClsName_WARIDGI700, "WARIDGI700", {"WartypWARIDGI10", "AutCouWARIDGI20"}, {}},
      {ClsName_CONNR2, "CONNR2", {}, {}},
      {ClsName_VEHDET,
       "VEHDET",
       {"VehCC4006", "VehFue4007", "VehTyp4008", "VehEngTyp4009", "ProdYea4010", "VecTra4023", "VehFacTyp4001",
        "WarNumVEHDET40", "VecModDatVECDET02", "ArImpDatVECDET01", "ImpCodVECDETGI", "CouLasVECDETGI",
        "AppCodVehVECDETGI", "AppCodFacVECDETGI", "AppCodTypVECDETGI", "VehRebFlaVEDEGI", "RebVehRegPlaVEDEGI",
        "MilVECDET03", "CarDioEmiVECDET04"},
       {"VehUseFl4015"}},
      {ClsName_VEHINVVECDETGI, "VEHINVVECDETGI", {}, {}},
  };
  // Each class is checked on a new object of its own, under a trace naming the class.
  for (const AbsentItems& a : classes) ExpectAllAbsent(a);

  // The same errors through the typed members.
  GOOITEGDS g;
  // The typed getter raises the same error as the invocation by name, with the message "The
  // Property X is not valid. Set XValid = true".
  ExpectError([&] { g.GroMasGDS46(); }, 7, "GOOITEGDS.GroMasGDS46",
              "The Property GroMasGDS46 is not valid. Set GroMasGDS46Valid = true");
  // IsSorCerGIMES is the only code-list item of GOOITEGDS in the table above, so it raises 8
  // rather than 7.
  ExpectError([&] { g.IsSorCerGIMES(); }, 8, "GOOITEGDS.IsSorCerGIMES",
              "The Property IsSorCerGIMES is not valid. Set IsSorCerGIMESValid = true");
  TRACONCO2 consignor;
  ExpectError([&] { consignor.TINCO259(); }, 7, "TRACONCO2.TINCO259",
              "The Property TINCO259 is not valid. Set TINCO259Valid = true");
  // A temporary consignee has the same unset flag, so the getter raises straight away.
  ExpectError([&] { TRACONCE2().NADLNGGICE(); }, 7, "TRACONCE2.NADLNGGICE",
              "The Property NADLNGGICE is not valid. Set NADLNGGICEValid = true");
}

// ------------------------------------------------------------ checks on Let

TEST(GoodsItemFacets, EachEntryAcceptsAndRefusesAsItsFacetsSay) {
  // 0 marks an accepted value; pattern and length are the refusal codes a Let must raise. Each
  // field pairs a source, a TextField built from a sample value and the item's setter and getter,
  // and a list of input and outcome pairs.
  const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;
  using G = GOOITEGDS;
  // Both strings have 280 characters, and the umlaut form takes 560 bytes in UTF-8. Its acceptance
  // at a 280 limit is what shows that lengths count characters.
  const std::string a280 = Repeat("a", 280), umlauts280 = Repeat("\u00E4", 280);
  // Where an item has a pattern, an empty text is a pattern refusal, as with IteNumGDS7. There
  // "99999" passes, "100000" is six digits and fails on length, and "" fails on pattern. Items
  // without a pattern, such as TINCO259 or NAtAddCodCMD1, refuse "" on length instead.
  const std::vector<test::FieldCases> fields = {
      {"GOOITEGDS.IteNumGDS7", test::TextField<G>("1", &G::IteNumGDS7, &G::IteNumGDS7),
       {{"7", ok}, {"99999", ok}, {"100000", length}, {"", pattern}, {"1a", pattern}, {" 1", pattern}}},
      // Lengths count characters, not bytes; a newline is no "." character.
      {"GOOITEGDS.GooDesGDS23", test::TextField<G>("Parts", &G::GooDesGDS23, &G::GooDesGDS23),
       {{a280, ok},
        {umlauts280, ok},
        {"  spaced\tout  ", ok},
        {a280 + "a", length},
        {"", pattern},
        {"two\nlines", pattern}}},
      {"GOOITEGDS.GooDesGDS23LNG", test::TextField<G>("en", &G::GooDesGDS23LNG, &G::GooDesGDS23LNG),
       {{"EL", ok}, {"e", length}, {"eng", length}, {"", length}, {"e1", pattern}}},
      {"GOOITEGDS.MetOfPayGDI12", test::TextField<G>("A", &G::MetOfPayGDI12, &G::MetOfPayGDI12),
       {{"z", ok}, {"1", pattern}, {"AB", length}, {"", length}}},
      {"GOOITEGDS.ProReqGDI1", test::TextField<G>("40", &G::ProReqGDI1, &G::ProReqGDI1),
       {{"4 ", ok}, {"a!", ok}, {"4", length}, {"400", length}, {"4\n", pattern}}},
      {"GOOITEGDS.PreProGDI1", test::TextField<G>("00", &G::PreProGDI1, &G::PreProGDI1),
       {{"71", ok}, {"0", length}, {"000", length}}},
      {"GOOITEGDS.ComNatProGIM1", test::TextField<G>("C07", &G::ComNatProGIM1, &G::ComNatProGIM1),
       {{"a b", ok}, {"C0", length}, {"C071", length}}},
      {"GOOITEGDS.StaValCurGDI1", test::TextField<G>("EUR", &G::StaValCurGDI1, &G::StaValCurGDI1),
       {{"usd", ok}, {"EU1", pattern}, {"EURO", length}}},
      {"GOOITEGDS.CouOfOriGDI1", test::TextField<G>("CN", &G::CouOfOriGDI1, &G::CouOfOriGDI1),
       {{"DE", ok}, {"de", pattern}, {"D", length}}},
      {"GOOITEGDS.UNDanGooCodGDI1", test::TextField<G>("1203", &G::UNDanGooCodGDI1, &G::UNDanGooCodGDI1),
       {{"UN 1", ok}, {"120", length}, {"12034", length}}},
      // Two letters and one to 33 further characters.
      {"GOOITEGDS.PlaLoaGOOITE333", test::TextField<G>("CNSHA", &G::PlaLoaGOOITE333, &G::PlaLoaGOOITE333),
       {{"GRP", ok},
        {"gr Piraeus", ok},
        {"GR" + Repeat("x", 33), ok},
        {"GR" + Repeat("x", 34), length},
        {"GR", pattern},
        {"G1PIR", pattern},
        {"12345", pattern}}},
      {"GOOITEGDS.PlaUnlGOOITE333", test::TextField<G>("GRPIR", &G::PlaUnlGOOITE333, &G::PlaUnlGOOITE333),
       {{"DEHAM Hamburg", ok}, {"DE", pattern}, {" DEHAM", pattern}}},
      {"GOOITEGDS.IdeMeaTraCroBorGDS1031",
       test::TextField<G>("SHIP", &G::IdeMeaTraCroBorGDS1031, &G::IdeMeaTraCroBorGDS1031),
       {{Repeat("S", 27), ok}, {Repeat("S", 28), length}, {"", pattern}}},
      {"GOOITEGDS.IdeMeaTraCroBorGDS1031LNG",
       test::TextField<G>("en", &G::IdeMeaTraCroBorGDS1031LNG, &G::IdeMeaTraCroBorGDS1031LNG),
       {{"DE", ok}, {"d", length}, {"1n", pattern}}},
      {"GOOITEGDS.NatMeaTraCroBorGDS1032",
       test::TextField<G>("PA", &G::NatMeaTraCroBorGDS1032, &G::NatMeaTraCroBorGDS1032),
       {{"MT", ok}, {"mt", pattern}, {"MLT", length}}},
      {"GOOITEGDS.Pre4046", test::TextField<G>("100", &G::Pre4046, &G::Pre4046),
       {{"000", ok}, {"10", length}, {"1000", length}, {"10a", pattern}}},
      {"GOOITEGDS.Quo4013", test::TextField<G>("1", &G::Quo4013, &G::Quo4013),
       {{"999999", ok}, {"1000000", length}, {"", pattern}, {"12.5", pattern}}},
      {"GOOITEGDS.ProReqEndDat4003", test::TextField<G>("20240630", &G::ProReqEndDat4003, &G::ProReqEndDat4003),
       {{"99999999", ok}, {"2024063", length}, {"2024-6-3", pattern}}},
      {"GOOITEGDS.IdeOfMeaOfTraArrGDI3003",
       test::TextField<G>("TRUCK", &G::IdeOfMeaOfTraArrGDI3003, &G::IdeOfMeaOfTraArrGDI3003),
       {{Repeat("T", 27), ok}, {Repeat("T", 28), length}, {"", pattern}}},
      {"GOOITEGDS.ContacPersonGI65", test::TextField<G>("Eleni", &G::ContacPersonGI65, &G::ContacPersonGI65),
       {{Repeat("c", 35), ok}, {Repeat("c", 36), length}, {"", pattern}}},
      {"GOOITEGDS.UcrGI56", test::TextField<G>("UCR", &G::UcrGI56, &G::UcrGI56),
       {{Repeat("u", 70), ok}, {Repeat("u", 71), length}, {"", pattern}}},
      {"GOOITEGDS.ArrDatGDS150", test::TextField<G>("202406011230", &G::ArrDatGDS150, &G::ArrDatGDS150),
       {{"000000000000", ok}, {"20240601123", length}, {"2024060112300", length}, {"20240601123a", pattern}}},
      {"GOOITEGDS.NatfmeatraatarrGIMES",
       test::TextField<G>("gr", &G::NatfmeatraatarrGIMES, &G::NatfmeatraatarrGIMES),
       {{"GR", ok}, {"G", length}, {"g1", pattern}}},

      // The commodity code: the combined nomenclature code has its length in
      // its pattern only, so a code too long is a pattern refusal.
      {"COMCODGODITM.ComNomCMD1", test::TextField<COMCODGODITM>("0101", &COMCODGODITM::ComNomCMD1,
                                                                &COMCODGODITM::ComNomCMD1),
       {{"01012100", ok}, {"84329", ok}, {"010", pattern}, {"010121001", pattern}, {"", pattern}, {"0101a", pattern}}},
      {"COMCODGODITM.TARCodCMD1", test::TextField<COMCODGODITM>("00", &COMCODGODITM::TARCodCMD1,
                                                                &COMCODGODITM::TARCodCMD1),
       {{"A ", ok}, {"0", length}, {"000", length}}},
      {"COMCODGODITM.TARFirAddCodCMD1",
       test::TextField<COMCODGODITM>("A123", &COMCODGODITM::TARFirAddCodCMD1, &COMCODGODITM::TARFirAddCodCMD1),
       {{"Z999", ok}, {"A12", length}, {"A1234", length}}},
      {"COMCODGODITM.TARSecAddCodCMD1",
       test::TextField<COMCODGODITM>("B456", &COMCODGODITM::TARSecAddCodCMD1, &COMCODGODITM::TARSecAddCodCMD1),
       {{"8000", ok}, {"B45", length}, {"B4567", length}}},
      {"COMCODGODITM.NAtAddCodCMD1",
       test::TextField<COMCODGODITM>("N001", &COMCODGODITM::NAtAddCodCMD1, &COMCODGODITM::NAtAddCodCMD1),
       {{"X  Y", ok}, {"N01", length}, {"", length}}},

      // The goods-item traders: texts of rule 1 keep tabs and spaces.
      {"TRACONCO2.NamCO27", test::TextField<TRACONCO2>("Shipper", &TRACONCO2::NamCO27, &TRACONCO2::NamCO27),
       {{Repeat("n", 35), ok}, {" A\tB ", ok}, {Repeat("n", 36), length}, {"", pattern}, {"A\nB", pattern}}},
      {"TRACONCO2.StrAndNumCO222",
       test::TextField<TRACONCO2>("Road 1", &TRACONCO2::StrAndNumCO222, &TRACONCO2::StrAndNumCO222),
       {{Repeat("s", 35), ok}, {Repeat("s", 36), length}}},
      {"TRACONCO2.PosCodCO223", test::TextField<TRACONCO2>("518057", &TRACONCO2::PosCodCO223, &TRACONCO2::PosCodCO223),
       {{"SW1A 1AA", ok}, {Repeat("9", 9), ok}, {Repeat("9", 10), length}, {"", pattern}}},
      {"TRACONCO2.CitCO224", test::TextField<TRACONCO2>("Shenzhen", &TRACONCO2::CitCO224, &TRACONCO2::CitCO224),
       {{Repeat("c", 35), ok}, {Repeat("c", 36), length}}},
      {"TRACONCO2.CouCO225", test::TextField<TRACONCO2>("CN", &TRACONCO2::CouCO225, &TRACONCO2::CouCO225),
       {{"HK", ok}, {"hk", pattern}, {"H", length}}},
      {"TRACONCO2.NADLNGGTCO", test::TextField<TRACONCO2>("en", &TRACONCO2::NADLNGGTCO, &TRACONCO2::NADLNGGTCO),
       {{"ZH", ok}, {"z", length}, {"z1", pattern}}},
      // No pattern: any characters, one to seventeen of them.
      {"TRACONCO2.TINCO259", test::TextField<TRACONCO2>("CN1", &TRACONCO2::TINCO259, &TRACONCO2::TINCO259),
       {{"1", ok}, {Repeat("9", 17), ok}, {"#/\u00E4\u20AC A", ok}, {Repeat("9", 18), length}, {"", length}}},
      {"TRACONCE2.NamCE27", test::TextField<TRACONCE2>("Receiver", &TRACONCE2::NamCE27, &TRACONCE2::NamCE27),
       {{Repeat("n", 35), ok}, {Repeat("n", 36), length}, {"", pattern}}},
      {"TRACONCE2.StrAndNumCE222",
       test::TextField<TRACONCE2>("Road 2", &TRACONCE2::StrAndNumCE222, &TRACONCE2::StrAndNumCE222),
       {{Repeat("s", 35), ok}, {Repeat("s", 36), length}}},
      {"TRACONCE2.PosCodCE223", test::TextField<TRACONCE2>("14231", &TRACONCE2::PosCodCE223, &TRACONCE2::PosCodCE223),
       {{Repeat("9", 9), ok}, {Repeat("9", 10), length}}},
      {"TRACONCE2.CitCE224", test::TextField<TRACONCE2>("Athens", &TRACONCE2::CitCE224, &TRACONCE2::CitCE224),
       {{Repeat("c", 35), ok}, {Repeat("c", 36), length}, {"", pattern}}},
      {"TRACONCE2.CouCE225", test::TextField<TRACONCE2>("GR", &TRACONCE2::CouCE225, &TRACONCE2::CouCE225),
       {{"CY", ok}, {"gr", pattern}, {"GRC", length}}},
      {"TRACONCE2.NADLNGGICE", test::TextField<TRACONCE2>("el", &TRACONCE2::NADLNGGICE, &TRACONCE2::NADLNGGICE),
       {{"EN", ok}, {"e", length}, {"e1", pattern}}},
      {"TRACONCE2.TINCE259", test::TextField<TRACONCE2>("EL1", &TRACONCE2::TINCE259, &TRACONCE2::TINCE259),
       {{"x", ok}, {Repeat("8", 17), ok}, {Repeat("8", 18), length}, {"", length}}},

      {"SPEMENMT2.AddInfCodMT23", test::TextField<SPEMENMT2>("10600", &SPEMENMT2::AddInfCodMT23,
                                                             &SPEMENMT2::AddInfCodMT23),
       {{"X", ok}, {"106000", length}, {"", pattern}}},
      {"SPEMENMT2.TexSPM1", test::TextField<SPEMENMT2>("Note", &SPEMENMT2::TexSPM1, &SPEMENMT2::TexSPM1),
       {{Repeat("t", 70), ok}, {Repeat("t", 71), length}, {"", pattern}}},
      {"SPEMENMT2.TexSPM1LNG", test::TextField<SPEMENMT2>("en", &SPEMENMT2::TexSPM1LNG, &SPEMENMT2::TexSPM1LNG),
       {{"FR", ok}, {"f", length}, {"f1", pattern}}},
  };
  // Each case is run against its field and must give the outcome listed, where 0 means the Let
  // succeeded.
  test::RunFieldCases(fields);
}

// Decimal items have no facets here: zero with scale, negative numbers and a 30-digit integer part
// with 9 fraction digits are all accepted.
TEST(GoodsItemFacets, DecimalsTakeAnyValueAndHoldTheObjectGiven) {
  using G = GOOITEGDS;
  const std::vector<test::FacetCase> any = {
      {"0", 0}, {"-1", 0}, {"0.000", 0}, {"123456789012345678901234567890.123456789", 0}, {"-0.5", 0}};
  const std::vector<test::FieldCases> fields = {
      {"GOOITEGDS.GroMasGDS46", test::DecimalField<G>("1", &G::GroMasGDS46, &G::GroMasGDS46), any},
      {"GOOITEGDS.NetMasGDS48", test::DecimalField<G>("1", &G::NetMasGDS48, &G::NetMasGDS48), any},
      {"GOOITEGDS.SupUniGDI1", test::DecimalField<G>("1", &G::SupUniGDI1, &G::SupUniGDI1), any},
      {"GOOITEGDS.ProPri4002", test::DecimalField<G>("1", &G::ProPri4002, &G::ProPri4002), any},
      {"GOOITEGDS.EstOfValGDS14", test::DecimalField<G>("1", &G::EstOfValGDS14, &G::EstOfValGDS14), any},
      {"GOOITEGDS.ReconcilGDS15", test::DecimalField<G>("1", &G::ReconcilGDS15, &G::ReconcilGDS15), any},
      {"GOOITEGDS.StaValAmoGDI1", test::DecimalField<G>("1", &G::StaValAmoGDI1, &G::StaValAmoGDI1), any},
  };
  test::RunFieldCases(fields);

  // A later change through the caller's reference shows in the goods item.
  G g;
  // This object is not copied into the goods item. NetMasGDS48 keeps the same object, so the
  // Assign of "12.5" below shows when it is read back.
  auto mass = Dec("10");
  g.NetMasGDS48(mass);
  mass->Assign("12.5");
  EXPECT_EQ(g.NetMasGDS48()->Lexical(), "12.5");
  // Handing the same object to a second item marks that item valid and leaves both items pointing
  // to one value.
  g.ProPri4002(mass);
  EXPECT_TRUE(g.IsValidProPri4002());
  EXPECT_EQ(g.ProPri4002(), g.NetMasGDS48());
}

// A refused Let of an optional item leaves it absent: "cn" fails the upper-case pattern, the flag
// stays false and a Get still raises 7.
TEST(GoodsItemFacets, RefusedLetLeavesValueAndFlag) {
  GOOITEGDS g;
  CatchError([&] { g.CouOfOriGDI1("cn"); }, errc::PatternMismatch);
  EXPECT_FALSE(g.IsValidCouOfOriGDI1());
  ExpectError([&] { g.CouOfOriGDI1(); }, 7, "GOOITEGDS.CouOfOriGDI1");
  // For a mandatory item, the refused "123456" is one digit past the five allowed, and the earlier
  // "12" stays.
  g.IteNumGDS7("12");
  CatchError([&] { g.IteNumGDS7("123456"); }, errc::LengthFacet);
  EXPECT_EQ(g.IteNumGDS7(), "12");

  TRACONCO2 consignor;
  // Eighteen characters is one past TINCO259's limit of 17, and the refused Let does not set the
  // flag.
  CatchError([&] { consignor.TINCO259(Repeat("1", 18)); }, errc::LengthFacet);
  EXPECT_FALSE(consignor.IsValidTINCO259());
  COMCODGODITM code;
  // NAtAddCodCMD1 needs exactly four characters, so "N1" fails on length and the item stays
  // absent.
  CatchError([&] { code.NAtAddCodCMD1("N1"); }, errc::LengthFacet);
  EXPECT_FALSE(code.IsValidNAtAddCodCMD1());
  ExpectError([&] { code.NAtAddCodCMD1(); }, 7, "COMCODGODITM.NAtAddCodCMD1",
              "The Property NAtAddCodCMD1 is not valid. Set NAtAddCodCMD1Valid = true");
}

// ------------------------------------------------------------ flags, children

TEST(GoodsItemMembers, ValidityFlagsResetTheirItemToItsDefault) {
  // A Let sets the flag. Setting true on an item already present changes nothing, while clearing
  // the flag and setting it again resets the item to its default.
  GOOITEGDS g;
  g.GooDesGDS23("Bolts");
  EXPECT_TRUE(g.IsValidGooDesGDS23());
  g.IsValidGooDesGDS23(true);  // the value it has: nothing happens
  EXPECT_EQ(g.GooDesGDS23(), "Bolts");
  g.IsValidGooDesGDS23(false);
  ExpectError([&] { g.GooDesGDS23(); }, 7, "GOOITEGDS.GooDesGDS23");
  // A second clear does nothing more, and the following true shows "" rather than the earlier
  // "Bolts".
  g.IsValidGooDesGDS23(false);
  g.IsValidGooDesGDS23(true);
  EXPECT_EQ(g.GooDesGDS23(), "");

  // A decimal's flag drops the object set and holds a new "0".
  auto mass = Dec("1250.5");
  // The decimal item takes the caller's object until its flag is cleared.
  g.GroMasGDS46(mass);
  EXPECT_TRUE(g.IsValidGroMasGDS46());
  g.IsValidGroMasGDS46(false);
  g.IsValidGroMasGDS46(true);
  // After the reset the item holds a new "0" object, and the caller's object keeps 1250.5, so the
  // reset writes nothing into what was set.
  EXPECT_NE(g.GroMasGDS46(), mass);
  EXPECT_EQ(g.GroMasGDS46()->Lexical(), "0");
  EXPECT_EQ(mass->Lexical(), "1250.5");

  // A Flag item resets to Flag_0, the first member of its list.
  g.IsSorCerGIMES(Flag_1);
  g.IsValidIsSorCerGIMES(false);
  g.IsValidIsSorCerGIMES(true);
  EXPECT_EQ(g.IsSorCerGIMES(), Flag_0);

  TRACONCO2 consignor;
  // "CN 1" is within TINCO259's limits, so the Let succeeds and sets the flag that is cleared
  // next.
  consignor.TINCO259("CN 1");
  consignor.IsValidTINCO259(false);
  ExpectError([&] { consignor.TINCO259(); }, 7, "TRACONCO2.TINCO259");
  consignor.IsValidTINCO259(true);
  EXPECT_EQ(consignor.TINCO259(), "");

  COMCODGODITM code;
  code.NAtAddCodCMD1("N001");
  // The flag is already true after the Let, so this call keeps "N001".
  code.IsValidNAtAddCodCMD1(true);
  EXPECT_EQ(code.NAtAddCodCMD1(), "N001");
  code.IsValidNAtAddCodCMD1(false);
  code.IsValidNAtAddCodCMD1(true);
  EXPECT_EQ(code.NAtAddCodCMD1(), "");

  SPEMENMT2 mention;
  // TexSPM1 is present by its flag alone, and its default "" passes no check.
  mention.IsValidTexSPM1(true);
  EXPECT_EQ(mention.TexSPM1(), "");
  // The Let sets the flag; clearing it makes the Get raise 7 with the standard message.
  mention.TexSPM1LNG("en");
  mention.IsValidTexSPM1LNG(false);
  ExpectError([&] { mention.TexSPM1LNG(); }, 7, "SPEMENMT2.TexSPM1LNG",
              "The Property TexSPM1LNG is not valid. Set TexSPM1LNGValid = true");
}

// Each child is first renamed "Elsewhere". Placing it in the goods item gives it the name of its
// place, and the goods item keeps the very object passed in.
TEST(GoodsItemMembers, OptionalChildrenTakeTheNameOfTheirPlace) {
  GOOITEGDS g;
  auto consignor = std::make_shared<TRACONCO2>();
  auto code = std::make_shared<COMCODGODITM>();
  auto consignee = std::make_shared<TRACONCE2>();
  auto payment = std::make_shared<POSPAYGI400>();
  auto relief = std::make_shared<REL800>();
  auto warehouse = std::make_shared<WARIDGI700>();
  const std::vector<std::shared_ptr<xmlbind::ElementObject>> all = {consignor, code, consignee,
                                                                     payment,   relief, warehouse};
  // The cast to ElementObject lets one loop rename all six children of different types.
  for (const auto& child : all) child->PrivateSetElementName("Elsewhere");
  g.TRACONCO2(consignor);
  g.COMCODGODITM(code);
  g.TRACONCE2(consignee);
  g.POSPAYGI400(payment);
  g.REL800(relief);
  g.WARIDGI700(warehouse);
  // Every child now carries its place's name, not "Elsewhere".
  EXPECT_EQ(consignor->ElementName(), "TRACONCO2");
  EXPECT_EQ(code->ElementName(), "COMCODGODITM");
  EXPECT_EQ(consignee->ElementName(), "TRACONCE2");
  EXPECT_EQ(payment->ElementName(), "POSPAYGI400");
  EXPECT_EQ(relief->ElementName(), "REL800");
  EXPECT_EQ(warehouse->ElementName(), "WARIDGI700");
  EXPECT_EQ(g.TRACONCO2(), consignor);
  EXPECT_EQ(g.WARIDGI700(), warehouse);

  // Emptied, the child is gone from the goods item and keeps its name.
  g.TRACONCO2(nullptr);
  // Clearing a place with nullptr leaves it unset, and the detached child keeps the name it got
  // there instead of going back to "Elsewhere".
  g.REL800(nullptr);
  EXPECT_EQ(g.TRACONCO2(), nullptr);
  EXPECT_EQ(g.REL800(), nullptr);
  EXPECT_EQ(consignor->ElementName(), "TRACONCO2");
  // Both mandatory items get values their facets accept, 1 and 40, before the item is written.
  g.IteNumGDS7("1");
  g.ProReqGDI1("40");
  // The relief object is detached now, so this change does not bring REL800 back into the output.
  relief->RelRelCod02("C07");
  // The written goods item lacks both cleared children. The consignee, still attached, is written
  // with a plain opening tag.
  const std::string xml = g.ToXml();
  EXPECT_EQ(xml.find("<TRACONCO2"), std::string::npos);
  EXPECT_EQ(xml.find("<REL800"), std::string::npos);
  EXPECT_NE(xml.find("<TRACONCE2>"), std::string::npos);
}

// ------------------------------------------------------------ whitespace rule 2

TEST(TraderIdentification, CollapsesItsWhitespaceOnLetAndOnReading) {
  // TINCO259 collapses whitespace: leading and trailing runs go, and each inner run of spaces,
  // tabs, CR or LF becomes one space. The given text becomes "CN 914403 0071".
  TRACONCO2 consignor;
  consignor.TINCO259("  CN\t914403 \r\n 0071  ");
  EXPECT_EQ(consignor.TINCO259(), "CN 914403 0071");
  EXPECT_TRUE(consignor.IsValidTINCO259());
  // The lengths apply to the collapsed text.
  const std::string seventeen = "CN 12345678901234";
  consignor.TINCO259("\t " + seventeen + " \n");
  EXPECT_EQ(consignor.TINCO259(), seventeen);
  consignor.TINCO259("CN  123456789  1234");  // 19 as given, 17 collapsed
  EXPECT_EQ(consignor.TINCO259(), "CN 123456789 1234");
  // Collapsed, this text is "CN 1234567890 1234", which is 2 + 1 + 10 + 1 + 4 = 18 characters, one
  // past the limit.
  CatchError([&] { consignor.TINCO259(" CN 1234567890 1234 "); }, errc::LengthFacet);
  // Whitespace alone collapses to an empty text, and TINCO259 has no pattern, so its one-character
  // minimum refuses it on length.
  CatchError([&] { consignor.TINCO259(" \t\r\n "); }, errc::LengthFacet);
  // The last accepted value, from the 19-to-17 case, survives both refusals.
  EXPECT_EQ(consignor.TINCO259(), "CN 123456789 1234");
  // The texts beside it keep what they are given.
  consignor.NamCO27("  Shipper  Ltd ");
  EXPECT_EQ(consignor.NamCO27(), "  Shipper  Ltd ");

  TRACONCE2 consignee;
  // The CR LF pair between the parts becomes one space.
  consignee.TINCE259("EL\r\n094019245");
  EXPECT_EQ(consignee.TINCE259(), "EL 094019245");
  // Three spaces collapse to nothing and fail on length, and the earlier number stays.
  CatchError([&] { consignee.TINCE259("   "); }, errc::LengthFacet);
  EXPECT_EQ(consignee.TINCE259(), "EL 094019245");

  // Reading collapses the number and keeps the name as it stands.
  TRACONCE2 read;
  // Reading applies the same rule: the number loses its newlines, indentation and double tab,
  // while the name keeps its tab and its outer spaces.
  read.FromXml(
      "<TRACONCE2><NamCE27>  Receiver\tA.E. </NamCE27>"
      "<TINCE259>\n    EL 0940\t\t19245 \n</TINCE259></TRACONCE2>");
  EXPECT_EQ(read.TINCE259(), "EL 0940 19245");
  EXPECT_EQ(read.NamCE27(), "  Receiver\tA.E. ");
  // Writing emits the collapsed number as it is stored.
  EXPECT_NE(read.ToXml().find("<TINCE259>EL 0940 19245</TINCE259>"), std::string::npos);
  TRACONCO2 readConsignor;
  readConsignor.FromXml("<TRACONCO2><TINCO259> CN  1 </TINCO259></TRACONCO2>");
  EXPECT_EQ(readConsignor.TINCO259(), "CN 1");
  // A whitespace-only number in the input fails on length during reading too, and the error names
  // its Class.Property source.
  xmlbind::Error e = CatchError([&] { TRACONCE2().FromXml("<TRACONCE2><TINCE259> \t </TINCE259></TRACONCE2>"); },
                                errc::LengthFacet);
  EXPECT_EQ(e.Source(), "TRACONCE2.TINCE259");

  // The two identification numbers are the only entries of the goods-item
  // tree under rule 2.
  const std::vector<const xmlbind::ClassMeta*> classes = {
      &GOOITEGDS::kMeta,    &COMCODGODITM::kMeta, &TRACONCO2::kMeta,    &TRACONCE2::kMeta, &SPEMENMT2::kMeta,
      &VEHDET::kMeta,       &VEHINVVECDETGI::kMeta, &CALTAXGOD::kMeta,  &GRN::kMeta,       &PACGS2::kMeta,
      &POSPAYGI400::kMeta,  &PREADMREFAR2::kMeta, &PRODOCDC2::kMeta,    &REL800::kMeta,    &TAXADDELE100::kMeta,
      &WARIDGI700::kMeta,   &CONNR2::kMeta};
  std::vector<std::string> collapsed;
  // Any whitespace value other than 1 counts as collapsed. The result is compared in order, so
  // TRACONCO2 must come before TRACONCE2 in the list.
  for (const xmlbind::ClassMeta* meta : classes)
    for (int32_t k = 0; k < meta->entryCount; ++k)
      if (meta->entries[k].whitespace != 1)
        collapsed.push_back(std::string(meta->className) + "." + meta->entries[k].xmlName);
  EXPECT_EQ(collapsed, (std::vector<std::string>{"TRACONCO2.TINCO259", "TRACONCE2.TINCE259"}));
}

// ------------------------------------------------------------ Flag items

TEST(GoodsItemCodes, FlagItemsAreStoredUncheckedAndConvertedWhenWrittenOrRead) {
  // Gathers the accessors of one Flag item so the same steps run on three classes through
  // ElementObject references.
  struct CodeItem {
    std::string source;   // "Class.Property"
    std::string element;  // the XML name
    std::function<std::shared_ptr<xmlbind::ElementObject>()> make;  // a holder with its mandatory items set
    std::function<void(xmlbind::ElementObject&, Flag)> let;
    std::function<Flag(xmlbind::ElementObject&)> get;
    std::function<bool(xmlbind::ElementObject&)> valid;
    std::function<void(xmlbind::ElementObject&, bool)> setValid;
  };
  // Each maker returns a new holder with its mandatory items set, so only the Flag item under test
  // differs between holders.
  auto goods = [] {
    auto g = std::make_shared<GOOITEGDS>();
    g->IteNumGDS7("1");
    g->ProReqGDI1("40");
    return std::static_pointer_cast<xmlbind::ElementObject>(g);
  };
  auto tax = [] {
    auto t = std::make_shared<CALTAXGOD>();
    t->TypOfTaxCTX1("A00");
    t->MetOfPayCTX1("A");
    return std::static_pointer_cast<xmlbind::ElementObject>(t);
  };
  auto vehicle = [] {
    auto v = std::make_shared<VEHDET>();
    v->FraNumVD1014("WVWZZZ1JZXW000001");
    return std::static_pointer_cast<xmlbind::ElementObject>(v);
  };
  // These casts are unchecked. Each is only applied to an object from the matching maker in the
  // same CodeItem.
  auto G = [](xmlbind::ElementObject& o) -> GOOITEGDS& { return static_cast<GOOITEGDS&>(o); };
  auto T = [](xmlbind::ElementObject& o) -> CALTAXGOD& { return static_cast<CALTAXGOD&>(o); };
  auto V = [](xmlbind::ElementObject& o) -> VEHDET& { return static_cast<VEHDET&>(o); };
  const std::vector<CodeItem> items = {
      {"GOOITEGDS.IsSorCerGIMES", "IsSorCerGIMES", goods,
       [=](auto& o, Flag f) { G(o).IsSorCerGIMES(f); }, [=](auto& o) { return G(o).IsSorCerGIMES(); },
       [=](auto& o) { return G(o).IsValidIsSorCerGIMES(); }, [=](auto& o, bool b) { G(o).IsValidIsSorCerGIMES(b); }},
      {"CALTAXGOD.InRelTAXCALGI", "InRelTAXCALGI", tax,
       [=](auto& o, Flag f) { T(o).InRelTAXCALGI(f); }, [=](auto& o) { return T(o).InRelTAXCALGI(); },
       [=](auto& o) { return T(o).IsValidInRelTAXCALGI(); }, [=](auto& o, bool b) { T(o).IsValidInRelTAXCALGI(b); }},
      {"VEHDET.VehUseFl4015", "VehUseFl4015", vehicle,
       [=](auto& o, Flag f) { V(o).VehUseFl4015(f); }, [=](auto& o) { return V(o).VehUseFl4015(); },
       [=](auto& o) { return V(o).IsValidVehUseFl4015(); }, [=](auto& o, bool b) { V(o).IsValidVehUseFl4015(b); }},
  };
  for (const CodeItem& c : items) {
    SCOPED_TRACE(c.source);
    // The tags are used to search the written XML for the item, and later to build a bad input.
    const std::string open = "<" + c.element + ">", close = "</" + c.element + ">";
    auto h = c.make();
    // On a fresh holder the item is absent: a Get raises 8, and nothing is written for it.
    ExpectError([&] { c.get(*h); }, 8, c.source,
                test::NotValidSentence(c.element));
    EXPECT_EQ(h->ToXml().find(open), std::string::npos);

    // Present by its flag alone, the item holds the list's first member.
    c.setValid(*h, true);
    EXPECT_EQ(c.get(*h), Flag_0);
    EXPECT_NE(h->ToXml().find(open + "0" + close), std::string::npos);

    c.let(*h, Flag_1);
    EXPECT_EQ(c.get(*h), Flag_1);
    // Setting the flag again on a present item keeps Flag_1.
    c.setValid(*h, true);
    EXPECT_EQ(c.get(*h), Flag_1);
    const std::string xml = h->ToXml();
    EXPECT_NE(xml.find(open + "1" + close), std::string::npos);
    // Reading the written XML into a new holder marks the item present with Flag_1.
    auto read = c.make();
    read->FromXml(xml);
    EXPECT_TRUE(c.valid(*read));
    EXPECT_EQ(c.get(*read), Flag_1);

    // Clearing the flag and setting it again drops Flag_1 and returns Flag_0.
    c.setValid(*h, false);
    ExpectError([&] { c.get(*h); }, 8, c.source);
    c.setValid(*h, true);
    EXPECT_EQ(c.get(*h), Flag_0);

    // A number outside the list is kept and marks the item present; it fails
    // only when it is turned into text.
    auto stray = c.make();
    // A Let does not check the value: 2 is stored, read back unchanged and marks the item present.
    // The failure comes only from ToXml, as error 9 from FlagToString with the number in its
    // message.
    c.let(*stray, static_cast<Flag>(2));
    EXPECT_TRUE(c.valid(*stray));
    EXPECT_EQ(static_cast<int32_t>(c.get(*stray)), 2);
    ExpectError([&] { stray->ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Castrevy.Flag [2]");
    // A negative number is kept in the same way and fails the same way, with -1 in the message.
    c.let(*stray, static_cast<Flag>(-1));
    ExpectError([&] { stray->ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Castrevy.Flag [-1]");

    std::string bad = xml;
    // The match includes the following "<", so the "1" is the element's whole content. The
    // replaced span is the opening tag plus that one digit, for example "<VehUseFl4015>1<" becomes
    // "<VehUseFl4015>2<".
    bad.replace(bad.find(open + "1<"), open.size() + 1, open + "2");
    // Reading the unknown value fails as error 9 from FlagFromString, so out-of-list values are
    // refused on reading even though a Let accepts them.
    ExpectError([&] { c.make()->FromXml(bad); }, 9, "FlagFromString",
                "Unknown enumeration value for Castrevy.Flag [2]", true);
  }
}
