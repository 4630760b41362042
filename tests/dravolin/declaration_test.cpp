// Whole phase-4 transit declarations: the example document, complete
// declarations in both root classes written to text, file and stream and
// read back equal, and a walk that shows every class and optional member in
// the written document.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Dravolin/Dravolin.hpp"
#include "Phase4TransitDeclaration.hpp"
#include "DocumentChecks.hpp"
#include "TestSupport.hpp"

using namespace Dravolin;
namespace fs = std::filesystem;

namespace {

// The example file is found through the EXAMPLES_DIR compile definition, so the test does not
// depend on the working directory.
const fs::path kExampleFile = fs::path(EXAMPLES_DIR) / "CC015B.xml";

// A mass written with three decimals as whole grams: "77.800" is 77800.
int64_t Grams(std::string lexical) {
  // Only the first point is removed, so the result is grams only when the text has exactly three
  // decimals. "77.800" gives 77800, but "77.8" would give 778. Text with no point, such as "12",
  // is read as 12.
  const size_t point = lexical.find('.');
  if (point != std::string::npos) lexical.erase(point, 1);
  return std::stoll(lexical);
}

// Reads a document into a new object of class Root through the object itself.
template <class Root>
std::shared_ptr<Root> ReadInto(const std::string& text) {
  // The new root starts empty and is filled by its own FromXml; any error that FromXml throws
  // reaches the caller.
  auto root = std::make_shared<Root>();
  root->FromXml(text);
  return root;
}

}  // namespace

// The example file is the fixed point here. Building the declaration with two goods items must
// write exactly its bytes, and every way of loading the file must give a document that writes them
// back and holds each value checked below.
TEST(ExampleDocument, LoadsFieldByFieldAndWritesBackByteIdentical) {
  const std::string bytes = test::ReadFile(kExampleFile);
  ASSERT_FALSE(bytes.empty()) << kExampleFile;
  EXPECT_EQ(example::BuildPhase4TransitDeclaration(2)->ToXml(), bytes);

  // Returns pairs of a label and a loaded document. The label goes into SCOPED_TRACE, so a failure
  // names the way of loading that failed.
  const auto loaded = test::LoadedEveryWay<CC015B>(GetClassFactory(), kExampleFile, bytes);

  for (const auto& [how, d] : loaded) {
    SCOPED_TRACE(how);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ToXml(), bytes);
    EXPECT_EQ(d->SynIdeMES1(), SyntaxIdentifier_UNOC);
    EXPECT_EQ(d->MesTypMES20(), MessageTypes_CC015B);
    EXPECT_EQ(d->DatOfPreMES9(), "261214");
    EXPECT_EQ(d->AckReqMES16(), Flag_1);
    EXPECT_EQ(d->FirAndLasTraMES23(), FirstLast_F);
    auto h = d->HEAHEA();
    EXPECT_EQ(h->RefNumHEA4(), "26SI0006010000042T1");
    // The expected texts include quotes, ampersands and angle brackets. They come back unescaped
    // from the accessors while the written bytes still equal the file.
    EXPECT_EQ(h->ComRefNumHEA(), "Isar Handelshaus order 2026/0417 \"Winter stock\" & replenishment");
    EXPECT_EQ(h->CodPlUnHEA357(), "München-Riem, container terminal");
    EXPECT_EQ(h->SecHEA358(), SecurityIndicator_1);
    EXPECT_EQ(h->TotNumOfIteHEA305(), "2");
    EXPECT_EQ(d->TRAPRIPC1()->TINPC159(), "SI45879612");
    EXPECT_EQ(d->TRACONCO1()->NamCO17(), "Ningbo Harbour Export Co., Ltd.");
    EXPECT_EQ(d->TRAAUTCONTRA()->TINTRA59(), "DE811234567000001");
    EXPECT_EQ(d->CUSOFFDEPEPT()->RefNumEPT1(), "SI006001");
    ASSERT_EQ(d->CUSOFFTRARNS()->Count(), 2);
    // Items are counted from 1: with Count() of 2, Item(2) is the last transit office.
    EXPECT_EQ(d->CUSOFFTRARNS()->Item(2)->ArrTimTRACUS085(), "202612151445");
    EXPECT_EQ(d->CUSOFFDESEST()->RefNumEST1(), "DE004251");
    EXPECT_EQ(d->REPREP()->NamREP5(), "Mojca Zupančič");
    EXPECT_EQ(d->SEAINFSLI()->SEAIDSID()->Item(2)->SeaIdeSID1(), "SI KP 0042118");
    // Reaches three levels down, two lists deep, checking second entries so that list order
    // survives the load.
    auto ref = d->GUAGUA()->Item(2)->GUAREFREF()->Item(2);
    EXPECT_EQ(ref->AccCodREF6(), "9QX4");
    EXPECT_EQ(ref->VALLIMECVLE()->NotValForECVLE1(), Flag_1);
    EXPECT_EQ(ref->VALLIMNONECLIM()->Item(2)->NotValForOthConPLIM2(), CountryCodesGnagementNonEc_NO);
    ASSERT_EQ(d->ITI()->Count(), 3);
    EXPECT_EQ(d->ITI()->Item(3)->CouOfRouCodITI1(), "DE");
    EXPECT_EQ(d->TRACONSEC029()->NameTRACONSEC033(), "Isar Handelshaus GmbH & Co. KG");

    ASSERT_EQ(d->GOOITEGDS()->Count(), 2);
    auto item = d->GOOITEGDS()->Item(2);
    EXPECT_EQ(item->ElementName(), "GOOITEGDS");
    EXPECT_EQ(item->IteNumGDS7(), "2");
    EXPECT_EQ(item->ComCodTarCodGDS10(), "3208909100");
    EXPECT_EQ(item->UNDanGooCodGDI1(), "1263");
    EXPECT_EQ(item->TRACONCO2()->NamCO27(), "Shanghai Cell & Power <Export> Ltd.");
    EXPECT_EQ(item->TRACONSECGOO013()->CityTRACONSECGOO014(), "München");
    EXPECT_EQ(item->CONNR2()->Item(2)->ConNumNR21(), "TGHU6610482");
    EXPECT_EQ(item->SGICODSD2()->Item(1)->SenGooCodSD22(), SensitiveGoodsCode_1);
    EXPECT_EQ(item->SPEMENMT2()->Item(2)->ExpFroECMT24(), Flag_1);
    EXPECT_EQ(item->PREADMREFAR2()->Item(1)->CMrnEdeAR505(), "26SI000601E0000002");

    // The header's totals agree with the items.
    int64_t grams = 0, packages = 0;
    // Sums each item's gross mass in whole grams and the package counts of all its package
    // entries. The sums are compared with the header totals, which would catch items that were
    // lost or duplicated on load.
    for (const auto& i : *d->GOOITEGDS()) {
      grams += Grams(i->GroMasGDS46()->Lexical());
      for (const auto& p : *i->PACGS2()) packages += std::stoll(p->NumOfPacGS24());
    }
    EXPECT_EQ(Grams(h->TotGroMasHEA307()->Lexical()), grams);
    // The package total is compared as text, so the header value must be written without leading
    // zeros.
    EXPECT_EQ(std::to_string(packages), h->TotNumOfPacHEA306());
  }
}

// For each root class, a three-item declaration is checked against that class's member table. The
// callback gives the expected size of each list: 3 goods items, 3 itinerary entries and 2 of every
// other list. The last argument names the other root class.
TEST(CompleteDeclaration, HoldsEveryClassAndEveryOptionalMember) {
  const int32_t goodsItems = 3;
  for (bool twin : {false, true}) {
    SCOPED_TRACE(twin ? "CC015BA" : "CC015B");
    const std::string text = twin ? example::BuildPhase4TransitDeclarationTwin(goodsItems)->ToXml()
                                  : example::BuildPhase4TransitDeclaration(goodsItems)->ToXml();
    test::ExpectCompleteDeclaration(
        text, twin ? CC015BA::kMeta : CC015B::kMeta, "CC015B",
        [&](std::string_view list) -> size_t { return list == "GOOITEGDS" ? goodsItems : list == "ITI" ? 3 : 2; },
        twin ? "CC015B" : "CC015BA");
  }
}

// Runs four times: 1 and 4 goods items, each with both root classes. Both write the root element
// as CC015B, which is why "<CC015B>" is expected for either root.
TEST(CompleteDeclaration, BothRootsRoundTripThroughTextFileAndStream) {
  test::ScratchDir scratch;
  for (int goodsItems : {1, 4}) {
    for (bool twin : {false, true}) {
      SCOPED_TRACE(std::to_string(goodsItems) + (twin ? " items, CC015BA" : " items, CC015B"));
      std::shared_ptr<xmlbind::ElementObject> d;
      if (twin) d = example::BuildPhase4TransitDeclarationTwin(goodsItems);
      else d = example::BuildPhase4TransitDeclaration(goodsItems);
      // A root of the same class reads back the same declaration; the
      // factory reads it as the root.
      auto viaText = test::ExpectReadsBackEveryWay(
          *d,
          [twin]() -> std::shared_ptr<xmlbind::ElementObject> {
            if (twin) return std::make_shared<CC015BA>();
            return std::make_shared<CC015B>();
          },
          [](const std::string& file) { return std::dynamic_pointer_cast<CC015B>(GetClassFactory()->FromXmlFile(file)); },
          scratch.path(), "<CC015B>");
      // The read-back document is cast to the class that built it, and must keep the goods item
      // count it was built with.
      if (twin) {
        EXPECT_EQ(std::dynamic_pointer_cast<CC015BA>(viaText)->GOOITEGDS()->Count(), goodsItems);
      } else {
        EXPECT_EQ(std::dynamic_pointer_cast<CC015B>(viaText)->GOOITEGDS()->Count(), goodsItems);
      }
    }
  }
}

// The read walks the document in order. An error in the second goods item must leave the header,
// the message fields and the first item in place, with only one item read.
TEST(CompleteDeclaration, AFailedReadKeepsWhatWasReadBefore) {
  // A goods item whose number breaks its pattern stops the reading there.
  std::string text = example::BuildPhase4TransitDeclaration(2)->ToXml();
  const std::string second = "<IteNumGDS7>2</IteNumGDS7>";
  // find() takes the first occurrence of the second item's number, so the replacement only lands
  // in the second goods item if "2" does not appear there earlier.
  text.replace(text.find(second), second.size(), "<IteNumGDS7>2a</IteNumGDS7>");
  CC015B d;
  test::ExpectError([&] { d.FromXml(text); }, xmlbind::errc::PatternMismatch, "GOOITEGDS.IteNumGDS7", "", true);
  EXPECT_EQ(d.MesTypMES20(), MessageTypes_CC015B);
  EXPECT_EQ(d.HEAHEA()->RefNumHEA4(), "26SI0006010000042T1");
  ASSERT_EQ(d.GOOITEGDS()->Count(), 1);
  EXPECT_EQ(d.GOOITEGDS()->Item(1)->IteNumGDS7(), "1");
}
