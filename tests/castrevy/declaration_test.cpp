// Whole import declarations: the example document, complete declarations in
// both root classes written to text, file and stream and read back equal, and
// a walk that shows every class and optional member in the written document.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Castrevy/Castrevy.hpp"
#include "ImportDeclaration.hpp"
#include "DocumentChecks.hpp"
#include "TestSupport.hpp"

using namespace Castrevy;
namespace fs = std::filesystem;

namespace {

// Both ExampleDocument tests read this file, and its bytes must equal what the builders write for
// two goods items.
const fs::path kExampleFile = fs::path(EXAMPLES_DIR) / "ID15A.xml";

// An amount or mass written with a fixed number of decimals as a whole number
// of its smallest unit: "77.800" is 77800.
int64_t Units(std::string lexical) {
  // Only the first point is removed and no padding is added, so sums compare correctly only when
  // every value has the same number of decimals; a value with no point is parsed as it stands.
  const size_t point = lexical.find('.');
  if (point != std::string::npos) lexical.erase(point, 1);
  return std::stoll(lexical);
}

// The fields the example document is checked by, read from either root
// class.
template <class Root>
void ExpectExampleFields(const Root& d) {
  EXPECT_EQ(d.ElementName(), "ID15A");
  EXPECT_EQ(d.MesTypMES20(), MessageTypes_ID15A);
  EXPECT_EQ(d.DatOfPreMES9(), "260314");
  EXPECT_EQ(d.PriMES15(), "A");
  EXPECT_EQ(d.TesIndMES18(), Flag_0);
  EXPECT_EQ(d.CorIdeMES25(), "ID15A260312407");

  // The header is kept in h because the totals check at the end of this helper compares its totals
  // with the item sums.
  auto h = d.HEAHEA();
  EXPECT_EQ(h->RefNumHEA4(), "26GRIM004001000421");
  EXPECT_EQ(h->DecPlaHEA394(), "Πειραιάς");
  EXPECT_EQ(h->ComRefNumHEA(), "Order KAI-2603/0421 \"spring auction lot\" & deregistration papers");
  EXPECT_EQ(h->ConIndHEA96(), Flag_0);
  EXPECT_EQ(h->TotNumOfIteHEA305(), "2");
  EXPECT_EQ(h->NexCusRefNumHEA450(), "GR004001");

  EXPECT_EQ(d.TRACONCE1()->NamCE17(), "Kifisias Auto Import Α.Ε.");
  EXPECT_EQ(d.TRACONCO1()->SpeMenCO408(), "00200");
  EXPECT_EQ(d.CONRESERS()->DatLimERS69(), "20260321");
  // Items are numbered from 1, so Item(2) needs at least two entries; a failed ASSERT returns only
  // from this helper, and the calling test goes on.
  ASSERT_EQ(d.SEAINFSLI()->SEAIDSID()->Count(), 2);
  EXPECT_EQ(d.SEAINFSLI()->SEAIDSID()->Item(2)->SeaIdeSID1(), "GR PIR 0042118");
  ASSERT_EQ(d.ITI()->Count(), 3);
  EXPECT_EQ(d.ITI()->Item(2)->CouOfRouCodITI1(), "EG");
  EXPECT_EQ(d.DELTER()->IncCodTDL1(), "CIF");
  EXPECT_EQ(d.TRADAT()->ExcRatTRD1()->Lexical(), "0.92150");
  EXPECT_EQ(d.TRAREP()->TINTRE1(), "EL099873410");
  EXPECT_EQ(d.STATREP385()->RepStatCodSTATREP386(), "2");
  EXPECT_EQ(d.CARTRA100()->CouCodCARTRA587(), "SG");
  ASSERT_EQ(d.ADDCON789()->Count(), 2);
  EXPECT_EQ(d.ADDCON789()->Item(1)->NamAdTraAdCo1(), "Γιώργος Αντωνίου");
  EXPECT_EQ(d.ENTCUSOFF()->EnCusOffRefNum01(), "GR004001");
  EXPECT_EQ(d.PROV100()->FUECON300()->Item(2)->NatProCodFUECON4(), "27101943");
  EXPECT_EQ(d.IMPCUSOFF()->RefNumIMPCUSOFF(), "GR004001");

  // The goods-item count is asserted before Item(2) is read, and the loop further down relies on
  // the same list.
  ASSERT_EQ(d.GOOITEGDS()->Count(), 2);
  auto item = d.GOOITEGDS()->Item(2);
  EXPECT_EQ(item->ElementName(), "GOOITEGDS");
  EXPECT_EQ(item->IteNumGDS7(), "2");
  EXPECT_EQ(item->IsSorCerGIMES(), Flag_0);
  EXPECT_EQ(item->COMCODGODITM()->ComNomCMD1(), "87033290");
  EXPECT_EQ(item->TRACONCE2()->TINCE259(), "EL094019245");
  EXPECT_EQ(item->CALTAXGOD()->Item(2)->TypOfTaxCTX1(), "B00");
  EXPECT_EQ(item->CONNR2()->Item(2)->ConNumNR21(), "ONEU4210017");
  EXPECT_EQ(item->VEHDET()->Item(1)->CarDioEmiVECDET04(), "152");
  EXPECT_EQ(item->VEHDET()->Item(2)->VEHINVVECDETGI()->Item(2)->VehInvTypVEHINVVECDETGI(), "EXC");
  EXPECT_EQ(item->WARIDGI700()->WarIdeWARIDEGI19(), "R00GR004001000042");
  EXPECT_EQ(d.GOOITEGDS()->Item(1)->SPEMENMT2()->Item(2)->TexSPM1(), "Μεταχειρισμένα επιβατικά αυτοκίνητα");

  // The header's totals and the invoice total agree with the items.
  int64_t grams = 0, packages = 0, invoiceCents = 0;
  // As an example, gross masses "40.000" and "37.800" add up to 40000 + 37800 = 77800, which must
  // match a header total of "77.800"; package counts are plain integers summed over every PACGS2
  // entry of every item.
  for (const auto& i : *d.GOOITEGDS()) {
    grams += Units(i->GroMasGDS46()->Lexical());
    invoiceCents += Units(i->ProPri4002()->Lexical());
    for (const auto& p : *i->PACGS2()) packages += std::stoll(p->NumOfPacGS24());
  }
  EXPECT_EQ(Units(h->TotGroMasHEA307()->Lexical()), grams);
  EXPECT_EQ(h->TotNumOfPacHEA306(), std::to_string(packages));
  EXPECT_EQ(Units(d.TRADAT()->TotAmoInvTRD1()->Lexical()), invoiceCents);
}

// Reads a document into a new object of class Root through the object itself.
template <class Root>
std::shared_ptr<Root> ReadInto(const std::string& text) {
  // The object is default-constructed and filled by its own FromXml, so no factory decides its
  // class.
  auto root = std::make_shared<Root>();
  root->FromXml(text);
  return root;
}

// Same as ReadInto, but the object loads from a path given as a string.
template <class Root>
std::shared_ptr<Root> ReadFileInto(const fs::path& file) {
  auto root = std::make_shared<Root>();
  root->FromXmlFile(file.string());
  return root;
}

}  // namespace

// The example must read back the same way through four routes: factory file, factory text, object
// text and object file; every object must write the original bytes and hold the example fields.
TEST(ExampleDocument, LoadsThroughTheFactoryFieldByFieldAndWritesBackByteIdentical) {
  const std::string bytes = test::ReadFile(kExampleFile);
  ASSERT_FALSE(bytes.empty()) << kExampleFile;
  EXPECT_EQ(example::BuildImportDeclaration(2)->ToXml(), bytes);

  // The factory's loaders make an ID15A, never its twin.
  const std::vector<std::pair<std::string, std::shared_ptr<xmlbind::XmlObjectBase>>> loaded = {
      {"factory file", GetClassFactory()->FromXmlFile(kExampleFile.string())},
      {"factory text", GetClassFactory()->FromXml(bytes)}};
  for (const auto& [how, object] : loaded) {
    SCOPED_TRACE(how);
    ASSERT_NE(object, nullptr);
    // The factory must not produce the twin class, so the ID15AA cast is checked before the ID15A
    // cast is required.
    EXPECT_EQ(std::dynamic_pointer_cast<ID15AA>(object), nullptr);
    auto d = std::dynamic_pointer_cast<ID15A>(object);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ToXml(), bytes);
    ExpectExampleFields(*d);
  }
  // Both entries hold a shared_ptr<ID15A>, so the braced list deduces a single pair type.
  for (const auto& [how, d] : {std::pair{"object text", ReadInto<ID15A>(bytes)},
                               std::pair{"object file", ReadFileInto<ID15A>(kExampleFile)}}) {
    SCOPED_TRACE(how);
    EXPECT_EQ(d->ToXml(), bytes);
    ExpectExampleFields(*d);
  }
}

// ID15AA reads and writes the same ID15A document, but only through its own FromXml and
// FromXmlFile; the factory is not used.
TEST(ExampleDocument, TheTwinReadsTheSameDocumentThroughItsOwnLoaders) {
  const std::string bytes = test::ReadFile(kExampleFile);
  ASSERT_FALSE(bytes.empty()) << kExampleFile;
  EXPECT_EQ(example::BuildImportDeclarationTwin(2)->ToXml(), bytes);
  for (const auto& [how, d] : {std::pair{"twin text", ReadInto<ID15AA>(bytes)},
                               std::pair{"twin file", ReadFileInto<ID15AA>(kExampleFile)}}) {
    SCOPED_TRACE(how);
    EXPECT_EQ(d->ToXml(), bytes);
    ExpectExampleFields(*d);
  }
}

// Every list has two entries except GOOITEGDS, which has goodsItems (three), and ITI, which has
// three; the last argument names the other root class.
TEST(CompleteDeclaration, HoldsEveryClassAndEveryOptionalMember) {
  const int32_t goodsItems = 3;
  for (bool twin : {false, true}) {
    SCOPED_TRACE(twin ? "ID15AA" : "ID15A");
    const std::string text = twin ? example::BuildImportDeclarationTwin(goodsItems)->ToXml()
                                  : example::BuildImportDeclaration(goodsItems)->ToXml();
    test::ExpectCompleteDeclaration(
        text, twin ? ID15AA::kMeta : ID15A::kMeta, "ID15A",
        [&](std::string_view list) -> size_t { return list == "GOOITEGDS" ? goodsItems : list == "ITI" ? 3 : 2; },
        twin ? "ID15A" : "ID15AA");
  }
}

// Each combination of 1 or 5 items and either root is written and read back; the scratch directory
// holds the written files.
TEST(CompleteDeclaration, BothRootsRoundTripThroughTextFileAndStream) {
  test::ScratchDir scratch;
  for (int goodsItems : {1, 5}) {
    for (bool twin : {false, true}) {
      SCOPED_TRACE(std::to_string(goodsItems) + (twin ? " items, ID15AA" : " items, ID15A"));
      // d is typed as the common base so that either builder's result fits it.
      std::shared_ptr<xmlbind::ElementObject> d;
      if (twin) d = example::BuildImportDeclarationTwin(goodsItems);
      else d = example::BuildImportDeclaration(goodsItems);
      // A root of the same class reads back the same declaration; the
      // factory reads it as the root.
      auto viaText = test::ExpectReadsBackEveryWay(
          *d,
          [twin]() -> std::shared_ptr<xmlbind::ElementObject> {
            // The reader is a new empty root of the same class as d, so text, file and stream
            // reads start from a blank object.
            if (twin) return std::make_shared<ID15AA>();
            return std::make_shared<ID15A>();
          },
          [](const std::string& file) { return std::dynamic_pointer_cast<ID15A>(GetClassFactory()->FromXmlFile(file)); },
          scratch.path(), "<ID15A><MesSenMES3>");
      // The read-back result is cast to d's own class to reach GOOITEGDS, and its item count must
      // equal the number that was built.
      if (twin) {
        EXPECT_EQ(std::dynamic_pointer_cast<ID15AA>(viaText)->GOOITEGDS()->Count(), goodsItems);
      } else {
        EXPECT_EQ(std::dynamic_pointer_cast<ID15A>(viaText)->GOOITEGDS()->Count(), goodsItems);
      }

      // Greek names and places go through every encoding; ISO-8859-1 has to
      // write them as character references.
      const std::vector<uint8_t> bytes =
          d->ToXmlStream(true, xmlbind::OutputFormatting_Indented, xmlbind::OutputEncoding_ISO88591);
      // The encoded bytes are copied into a string only so they can be searched.
      const std::string latin1(bytes.begin(), bytes.end());
      EXPECT_EQ(latin1.find("Πειραιάς"), std::string::npos);
      EXPECT_NE(latin1.find("&#"), std::string::npos);
    }
  }
}

// For 1 and 3 items both builders write identical text, so the two roots differ only in their
// class.
TEST(CompleteDeclaration, BothRootsWriteTheSameDocument) {
  for (int goodsItems : {1, 3}) {
    SCOPED_TRACE(goodsItems);
    EXPECT_EQ(example::BuildImportDeclarationTwin(goodsItems)->ToXml(),
              example::BuildImportDeclaration(goodsItems)->ToXml());
  }
}

// Reading stops at the first error, and whatever the object took in before it stays in place.
TEST(CompleteDeclaration, AFailedReadKeepsWhatWasReadBefore) {
  // A goods item whose number breaks its pattern stops the reading there.
  std::string text = example::BuildImportDeclaration(2)->ToXml();
  // The builder numbers items "1" and "2", so this element is found only in the second goods item.
  const std::string second = "<IteNumGDS7>2</IteNumGDS7>";
  text.replace(text.find(second), second.size(), "<IteNumGDS7>2a</IteNumGDS7>");
  ID15A d;
  // The error must be a pattern mismatch reported at the GOOITEGDS.IteNumGDS7 path.
  test::ExpectError([&] { d.FromXml(text); }, xmlbind::errc::PatternMismatch, "GOOITEGDS.IteNumGDS7", "", true);
  // Everything before the bad item is kept: the message fields, the header and the complete first
  // item with both of its vehicle details; the broken second item is not added.
  EXPECT_EQ(d.MesTypMES20(), MessageTypes_ID15A);
  EXPECT_EQ(d.HEAHEA()->RefNumHEA4(), "26GRIM004001000421");
  ASSERT_EQ(d.GOOITEGDS()->Count(), 1);
  EXPECT_EQ(d.GOOITEGDS()->Item(1)->IteNumGDS7(), "1");
  EXPECT_EQ(d.GOOITEGDS()->Item(1)->VEHDET()->Count(), 2);
}
