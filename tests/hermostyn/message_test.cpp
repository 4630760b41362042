// Whole DC715A messages: the example document, complete messages (root and
// twin) written to text, file and stream and read back equal, the order in
// which blocks are written and read, and the list bounds that are checked
// only when a message is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Completeness.hpp"
#include "Hermostyn/Hermostyn.hpp"
#include "StatusProofDC715A.hpp"
#include "DocumentChecks.hpp"
#include "TestSupport.hpp"

using namespace Hermostyn;
using test::ExpectError;
namespace errc = xmlbind::errc;
namespace fs = std::filesystem;

namespace {

// The example document; the first test expects BuildStatusProofDC715A(3) to write exactly these
// bytes, so a change to the builder or to this file must be made in both.
const fs::path kExampleFile = fs::path(EXAMPLES_DIR) / "DC715A.xml";

// The factory picks the class from the root element; dynamic_pointer_cast gives null when the
// object it makes is not a DC715A, which is why most callers assert on nullptr before use.
std::shared_ptr<DC715A> LoadText(const std::string& text) {
  return std::dynamic_pointer_cast<DC715A>(GetClassFactory()->FromXml(text));
}

// "1941.000" as 1941000.
int64_t Grams(std::string lexical) {
  // Only the first point is removed, so "1941.000" becomes "1941000" and 1941000; two values
  // compare correctly only when both carry the same number of fractional digits. std::stoll throws
  // on text that does not start with a number.
  const size_t point = lexical.find('.');
  if (point != std::string::npos) lexical.erase(point, 1);
  return std::stoll(lexical);
}

// The positions of the names in the text, which must rise.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& names) {
  // Each search starts at the previous match, so a name found only before its predecessor fails.
  // Because at is not advanced past the match, two equal names in a row would match the same tag.
  // A failing ASSERT_NE returns from this helper only, and the calling test goes on.
  size_t at = 0;
  for (const std::string& name : names) {
    const size_t found = text.find("<" + name + ">", at);
    ASSERT_NE(found, std::string::npos) << name << " after position " << at;
    at = found;
  }
}

}  // namespace

// ---------------------------------------------------------------- the example document

TEST(ExampleDocument, LoadsFieldByFieldAndWritesBackByteIdentical) {
  const std::string bytes = test::ReadFile(kExampleFile);
  ASSERT_FALSE(bytes.empty()) << kExampleFile;
  // The builder's output is the reference, so the loaded copies below are checked against the same
  // bytes the builder writes.
  EXPECT_EQ(example::BuildStatusProofDC715A(3)->ToXml(), bytes);

  // Each loaded copy comes with a label for how it was read, and SCOPED_TRACE attaches that label
  // to any failure in the loop.
  const auto loaded = test::LoadedEveryWay<DC715A>(GetClassFactory(), kExampleFile, bytes);

  for (const auto& [how, m] : loaded) {
    SCOPED_TRACE(how);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ToXml(), bytes);
    EXPECT_EQ(m->MesSenMES3(), "GR094856713");
    EXPECT_EQ(m->DatOfPreMES9(), "261214");
    EXPECT_EQ(m->PriMES15(), "A");
    EXPECT_EQ(m->TesIndMES18(), Flag_0);
    EXPECT_EQ(m->MesTypMES20(), MessageTypes_DC715A);
    EXPECT_EQ(m->CorIdeMES25(), "AHE26DC7130417");
    EXPECT_EQ(m->HEAHEA()->TotNumOfIteHEA305(), "3");
    EXPECT_EQ(m->HEAHEA()->NatofMeanofTraHEA(), "PA");
    EXPECT_EQ(m->CUSOFF()->RefNumCUSOFF2077(), "GR004120");
    EXPECT_EQ(m->TRADETPER()->IdTypTDP(), "1");
    EXPECT_EQ(m->REFDEC()->DecType2331(), "T2L");
    EXPECT_EQ(m->TEMPSTOR()->WarSecTEMPSTOR4(), "Piraeus Container Terminal, Pier II");
    EXPECT_EQ(m->MESSPLR()->IDPLR7(), "GR099877001");

    // Collections are indexed from 1: Item(1) is the first entry and Item(2) the second, as the
    // count of 2 for each package list shows.
    auto items = m->REFDEC()->GOOITEGDS();
    ASSERT_EQ(items->Count(), 3);
    int64_t packages = 0, grams = 0;
    for (const auto& item : *items) {
      EXPECT_EQ(item->ElementName(), "GOOITEGDS");
      ASSERT_EQ(item->PACGS2()->Count(), 2);
      // Only the first package of each item is summed, so the header total is expected to equal
      // the sum of the first packages' counts.
      packages += std::stoll(item->PACGS2()->Item(1)->NumOfPacGS24());
      // Item masses and the header total go through Grams, so they compare as whole numbers only
      // when they have the same number of decimals.
      grams += Grams(item->GroMasGDS46()->Lexical());
    }
    EXPECT_EQ(std::to_string(packages), m->HEAHEA()->TotNumOfPacHEA306());
    EXPECT_EQ(grams, Grams(m->HEAHEA()->TotGroMasHEA307()->Lexical()));
    auto second = items->Item(2);
    EXPECT_EQ(second->TarCodGDS2022(), "1509204000");
    EXPECT_EQ(second->SEAIDGODITM()->Item(2)->SeaIdSEAIDGODITM(), "MSCS00002-2");
    EXPECT_EQ(second->PDCGIREFDEC()->Item(1)->DoctypPDCGIREFDEC(), "N705");
    EXPECT_EQ(second->PACGS2()->Item(2)->KinOfPacGS23(), "PX");
  }
}

// ---------------------------------------------------------------- complete messages

TEST(CompleteMessage, HoldsEveryBlockAndEveryOptionalMember) {
  auto m = example::BuildStatusProofDC715A(4);
  xmlbind::XmlDocument document;
  ASSERT_TRUE(document.LoadXml(m->ToXml())) << document.ParseErrorReason();
  std::set<std::string> classes;
  std::vector<std::string> gaps;
  test::CheckComplete(
      *document.DocumentElement(), DC715A::kMeta,
      [](std::string_view list) -> size_t { return list == "GOOITEGDS" ? 4 : 2; }, "DC715A", classes, gaps);
  EXPECT_EQ(gaps, std::vector<std::string>{});
  EXPECT_EQ(classes, (std::set<std::string>{"DC715A", "HEAHEA", "CUSOFF", "TRADETPER", "REFDEC", "GOOITEGDS",
                                            "PACGS2", "SEAIDGODITM", "PDCGIREFDEC", "TEMPSTOR", "MESSPLR"}));
}

TEST(CompleteMessage, RootAndTwinRoundTripThroughTextFileAndStream) {
  test::ScratchDir scratch;
  // Zero goods items is included because that list can be empty (see
  // PackageCountsAreCheckedOnlyWhenWritten), and five exceeds the example's three.
  for (int items : {0, 1, 5}) {
    SCOPED_TRACE(std::to_string(items) + " goods items");
    auto m = example::BuildStatusProofDC715A(items);
    const std::string text = m->ToXml();

    // The twin, filled from the same text, writes the same document.
    auto twin = std::make_shared<DC715AA>();
    // FromXml fills an object that already exists rather than letting the factory choose the
    // class, and the twin still names itself DC715A, so its text can be compared byte for byte.
    twin->FromXml(text);
    EXPECT_EQ(twin->ElementName(), "DC715A");
    EXPECT_EQ(twin->REFDEC()->GOOITEGDS()->Count(), items);
    EXPECT_EQ(twin->ToXml(), text);

    auto viaText = LoadText(text);
    ASSERT_NE(viaText, nullptr);
    EXPECT_EQ(viaText->ToXml(), text);

    // Files (CR LF) and streams that either writes read back through the
    // factory and into a twin.
    const test::FileLoader viaFactory = [](const std::string& file) {
      return std::dynamic_pointer_cast<DC715A>(GetClassFactory()->FromXmlFile(file));
    };
    // ReadInto wraps the maker so each read gets a new twin, and files read earlier cannot leave
    // values behind.
    const test::FileLoader intoTwin = test::ReadInto([] { return std::make_shared<DC715AA>(); });
    test::ExpectRootAndTwinReadBack(*m, *twin, viaFactory, intoTwin, scratch.path(), text);
  }
}

TEST(CompleteMessage, WrittenInEntryOrderAndOptionalBlocksOnlyWhenSet) {
  auto m = example::BuildStatusProofDC715A(1);
  const std::string full = m->ToXml();
  ExpectInOrder(full, {"MesSenMES3", "MesRecMES6", "DatOfPreMES9", "TimOfPreMES10", "PriMES15", "TesIndMES18",
                       "MesIdeMES19", "MesTypMES20", "CorIdeMES25", "HEAHEA", "CUSOFF", "TRADETPER", "REFDEC",
                       "TEMPSTOR", "MESSPLR"});
  // The seal identities before the produced documents; the marks first in a package.
  ExpectInOrder(full, {"GOOITEGDS", "ComHEAREFDEC", "PACGS2", "MarNumOfPacGSL21", "KinOfPacGS23", "NumOfPacGS24",
                       "NumOfPieGS25", "SEAIDGODITM", "PDCGIREFDEC"});
  // Because the search carries on from the last match, IdTypTDP and IdTDP must be found after
  // TRADETPER and before MESSPLR, inside their own blocks.
  ExpectInOrder(full, {"TRADETPER", "IdTypTDP", "IdTDP", "MESSPLR", "IDPLR7", "IDTypePLR8"});

  // Blocks are dropped by setting nullptr, while optional text members are dropped by clearing
  // their flag; either way nothing is written for them.
  m->TEMPSTOR(nullptr);
  m->MESSPLR(nullptr);
  m->IsValidPriMES15(false);
  m->IsValidTesIndMES18(false);
  const std::string lean = m->ToXml();
  for (const char* absent : {"<TEMPSTOR>", "<MESSPLR>", "<PriMES15>", "<TesIndMES18>"})
    EXPECT_EQ(lean.find(absent), std::string::npos) << absent;
  // Reading the lean text must leave the same members absent, so that writing again reproduces it
  // exactly.
  auto back = LoadText(lean);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->TEMPSTOR(), nullptr);
  EXPECT_EQ(back->MESSPLR(), nullptr);
  EXPECT_FALSE(back->IsValidPriMES15());
  EXPECT_FALSE(back->IsValidTesIndMES18());
  EXPECT_EQ(back->ToXml(), lean);
}

TEST(CompleteMessage, ReadingTakesBlocksInOrderOnly) {
  const std::string full = example::BuildStatusProofDC715A(1)->ToXml();
  // The message party block moved before the temporary storage.
  const size_t storage = full.find("  <TEMPSTOR>");
  const size_t party = full.find("  <MESSPLR>");
  const size_t end = full.find("</DC715A>");
  // MESSPLR is the last entry and TEMPSTOR directly precedes it. The pieces are therefore the
  // head, the MESSPLR block up to the closing tag, the TEMPSTOR block, and the closing tag.
  const std::string swapped =
      full.substr(0, storage) + full.substr(party, end - party) + full.substr(storage, party - storage) +
      full.substr(end);
  // The reader accepts MESSPLR in place of the optional TEMPSTOR, and then meets TEMPSTOR after
  // its place has passed.
  ExpectError([&] { LoadText(swapped); }, errc::UnexpectedElement, "ReadObject",
              "The element TEMPSTOR is not expected in DC715A at this place", true);

  // A code outside its list fails in its conversion.
  std::string badType = full;
  // "<MesTypMES20>" is 13 characters and "DC715A" is 6, so replacing 19 changes only the tag and
  // value and keeps the '<' that the search used to pin the exact value.
  badType.replace(badType.find("<MesTypMES20>DC715A<"), 19, "<MesTypMES20>dc715a");
  // The code conversion is case-sensitive, so "dc715a" is refused by MessageTypesFromString, not
  // by the element reader.
  ExpectError([&] { LoadText(badType); }, 9, "MessageTypesFromString",
              "Unknown enumeration value for Hermostyn.MessageTypes [dc715a]", true);
}

// ---------------------------------------------------------------- bounds on write

TEST(CompleteMessage, PackageCountsAreCheckedOnlyWhenWritten) {
  test::ScratchDir scratch;
  auto m = example::BuildStatusProofDC715A(2);
  auto packages = m->REFDEC()->GOOITEGDS()->Item(2)->PACGS2();
  const auto kept = packages->NewEnum();
  packages->Clear();  // removing never checks

  const std::string tooFew = "The collection PACGS2 holds 0 items; it must hold 1 to 9";
  std::string text = "untouched";
  ExpectError([&] { text = m->ToXml(); }, errc::ItemCount, "CheckItemCount", tooFew);
  // The failed write throws before anything is assigned, so no partial text reaches the caller.
  EXPECT_EQ(text, "untouched");
  ExpectError([&] { m->ToXmlStream(); }, errc::ItemCount, "CheckItemCount", tooFew);
  const fs::path file = scratch.path() / "kept.xml";
  std::ofstream(file, std::ios::binary) << "previous message";
  ExpectError([&] { m->ToXmlFile(file.string()); }, errc::ItemCount, "CheckItemCount", tooFew);
  // The bound is checked before the file is written, so an existing file keeps its previous
  // content.
  EXPECT_EQ(test::ReadFile(file), "previous message");

  // Nine packages are within the bounds, ten are not.
  for (int k = 0; k < 9; ++k) packages->AddNew()->KinOfPacGS23("CT");
  EXPECT_NO_THROW(m->ToXml());
  packages->AddNew()->KinOfPacGS23("CT");
  ExpectError([&] { m->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection PACGS2 holds 10 items; it must hold 1 to 9");

  // The referenced declaration's goods items have no bound.
  packages->Clear();
  for (const auto& p : kept) packages->Add(p);
  auto items = m->REFDEC()->GOOITEGDS();
  // Emptying the goods item list removes the package list that was over its bound, so this write
  // succeeds with no goods items at all.
  items->Clear();
  const std::string empty = m->ToXml();
  EXPECT_EQ(empty.find("<GOOITEGDS>"), std::string::npos);
  EXPECT_EQ(LoadText(empty)->ToXml(), empty);
}

TEST(CompleteMessage, ReadingTakesAnyCountAndWritingBackRefusesIt) {
  const std::string full = example::BuildStatusProofDC715A(1)->ToXml();
  std::string noPackages = full;
  // Each erase shifts the text, so every pass searches again from the start until no package block
  // is left.
  for (size_t at; (at = noPackages.find("<PACGS2>")) != std::string::npos;) {
    const size_t end = noPackages.find("</PACGS2>", at) + std::string("</PACGS2>").size();
    noPackages.erase(at, end - at);
  }
  std::shared_ptr<DC715A> m;
  // The reader does not apply the 1-to-9 bound, so a goods item with no packages loads; only
  // writing checks it.
  ASSERT_NO_THROW(m = LoadText(noPackages));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->REFDEC()->GOOITEGDS()->Item(1)->PACGS2()->Count(), 0);
  ExpectError([&] { m->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection PACGS2 holds 0 items; it must hold 1 to 9");
}
