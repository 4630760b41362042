// Whole DC815A messages: the example document, complete messages (root and
// twin) written to text, file and stream and read back equal, the order in
// which blocks are written and read, and the list bounds that are checked
// only when a message is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Completeness.hpp"
#include "Isvardel/Isvardel.hpp"
#include "StatusProofDC815A.hpp"
#include "DocumentChecks.hpp"
#include "TestSupport.hpp"

using namespace Isvardel;
using test::ExpectError;
namespace errc = xmlbind::errc;
namespace fs = std::filesystem;

namespace {

// The checked-in example message; the first test requires BuildStatusProofDC815A(3) to write
// exactly these bytes, so any change to the builder's values or to the library's output formatting
// must be matched in this file.
const fs::path kExampleFile = fs::path(EXAMPLES_DIR) / "DC815A.xml";

// Reads text through Isvardel's factory, which picks the class from the root element;
// dynamic_pointer_cast yields null when that class is not DC815A, which is why callers assert the
// result is not null before using it.
std::shared_ptr<DC815A> LoadText(const std::string& text) {
  return std::dynamic_pointer_cast<DC815A>(GetClassFactory()->FromXml(text));
}

// Passes only if each opening tag, written exactly as <name> with no attributes, occurs at or
// after the match of the name before it; for {"HEAHEA", "RefNumHEA4"} the search for <RefNumHEA4>
// starts at the offset of <HEAHEA>. A failed ASSERT here returns only from this helper, not from
// the calling test.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& names) {
  size_t at = 0;
  for (const std::string& name : names) {
    const size_t found = text.find("<" + name + ">", at);
    ASSERT_NE(found, std::string::npos) << name << " after position " << at;
    // The position is not moved past the match, so a name listed twice in a row matches the same
    // tag, and the first later occurrence counts even if it sits in a later block.
    at = found;
  }
}

}  // namespace

// ---------------------------------------------------------------- the example document

TEST(ExampleDocument, LoadsFieldByFieldAndWritesBackByteIdentical) {
  const std::string bytes = test::ReadFile(kExampleFile);
  // Stops the test if the example file could not be read, so the comparisons below are never made
  // against empty text.
  ASSERT_FALSE(bytes.empty()) << kExampleFile;
  EXPECT_EQ(example::BuildStatusProofDC815A(3)->ToXml(), bytes);

  // Four ways of reading the same bytes: the factory from the file and from text, and a DC815AA
  // twin loading the file and the text into itself; each must write back exactly the file's bytes.
  std::vector<std::pair<std::string, std::shared_ptr<xmlbind::ElementObject>>> loaded = {
      {"factory file",
       std::dynamic_pointer_cast<xmlbind::ElementObject>(GetClassFactory()->FromXmlFile(kExampleFile.string()))},
      {"factory text", LoadText(bytes)}};
  auto twin = std::make_shared<DC815AA>();
  twin->FromXmlFile(kExampleFile.string());
  loaded.emplace_back("twin file", twin);
  auto twinText = std::make_shared<DC815AA>();
  twinText->FromXml(bytes);
  loaded.emplace_back("twin text", twinText);
  for (const auto& [how, obj] : loaded) {
    SCOPED_TRACE(how);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->ToXml(), bytes);
  }

  // Collections count from 1: Item(2) is the second of the three goods items, whose IteNumGDS7 is
  // "2", and Item(1) is the first package or seal of that item.
  auto m = LoadText(bytes);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->MesSenMES3(), "GR094123456");
  EXPECT_EQ(m->TimOfPreMES10(), "1130");
  EXPECT_EQ(m->PriMES15(), "B");
  EXPECT_EQ(m->TesIndMES18(), Flag_0);
  EXPECT_EQ(m->MesTypMES20(), MessageTypes_DC815A);
  EXPECT_EQ(m->HEAHEA()->CerCusHEA(), Flag_1);
  EXPECT_EQ(m->HEAHEA()->ExiConHEA(), Flag_0);
  EXPECT_EQ(m->HEAHEA()->ExiModEZHEA(), "3");
  EXPECT_EQ(m->REPREP()->CityREPR4(), "Thessaloniki");
  EXPECT_EQ(m->REPREP()->IDTypeREPR8(), "1");
  EXPECT_EQ(m->CUSOFF()->RefNumCUSOFF2077(), "GR004220");
  EXPECT_EQ(m->TRADETPER()->NamTDP(), "Thermaikos Aluminium Systems S.A.");
  EXPECT_EQ(m->MESSPLR()->IDTypePLR8(), "1");
  auto items = m->GOOITEGDS();
  ASSERT_EQ(items->Count(), 3);
  auto second = items->Item(2);
  EXPECT_EQ(second->ElementName(), "GOOITEGDS");
  EXPECT_EQ(second->IteNumGDS7(), "2");
  EXPECT_EQ(second->GroMasGDS46()->Lexical(), "746.000");
  EXPECT_EQ(second->YeaAKLGOOITE(), "2026");
  EXPECT_EQ(second->ConSizGOOITE(), "2");
  EXPECT_EQ(second->PRODOCDC2()->Item(2)->DocTypDC21(), "N380");
  EXPECT_EQ(second->PACGS2()->Item(1)->KinOfPacGS23(), "CR");
  EXPECT_EQ(second->SEAIDGODITM()->Item(1)->SeaIdSEAIDGODITM(), "GRSKG00002-1");
}

// ---------------------------------------------------------------- complete messages

TEST(CompleteMessage, HoldsEveryBlockAndEveryOptionalMember) {
  // The lambda gives the expected item count of each list by name, 3 for GOOITEGDS to match the
  // three items built here and 2 for any other list; gaps must come back empty and classes must
  // name exactly the ten classes below.
  auto m = example::BuildStatusProofDC815A(3);
  xmlbind::XmlDocument document;
  ASSERT_TRUE(document.LoadXml(m->ToXml())) << document.ParseErrorReason();
  std::set<std::string> classes;
  std::vector<std::string> gaps;
  test::CheckComplete(
      *document.DocumentElement(), DC815A::kMeta,
      [](std::string_view list) -> size_t { return list == "GOOITEGDS" ? 3 : 2; }, "DC815A", classes, gaps);
  EXPECT_EQ(gaps, std::vector<std::string>{});
  EXPECT_EQ(classes, (std::set<std::string>{"DC815A", "HEAHEA", "REPREP", "GOOITEGDS", "PRODOCDC2", "PACGS2",
                                            "SEAIDGODITM", "CUSOFF", "TRADETPER", "MESSPLR"}));
}

TEST(CompleteMessage, RootAndTwinRoundTripThroughTextFileAndStream) {
  test::ScratchDir scratch;
  // One, two and six goods items; for each count the twin must hold that many items after reading,
  // and the twin, the factory-read root and the original must all write the same text.
  for (int items : {1, 2, 6}) {
    SCOPED_TRACE(std::to_string(items) + " goods items");
    auto m = example::BuildStatusProofDC815A(items);
    const std::string text = m->ToXml();

    auto twin = std::make_shared<DC815AA>();
    twin->FromXml(text);
    EXPECT_EQ(twin->GOOITEGDS()->Count(), items);
    EXPECT_EQ(twin->ToXml(), text);
    auto viaText = LoadText(text);
    ASSERT_NE(viaText, nullptr);
    EXPECT_EQ(viaText->ToXml(), text);

    // Files (CR LF) and streams that either writes read back through the
    // factory and into a twin.
    const test::FileLoader viaFactory = [](const std::string& file) {
      return std::dynamic_pointer_cast<DC815A>(GetClassFactory()->FromXmlFile(file));
    };
    const test::FileLoader intoTwin = test::ReadInto([] { return std::make_shared<DC815AA>(); });
    test::ExpectRootAndTwinReadBack(*m, *twin, viaFactory, intoTwin, scratch.path(), text);
  }
}

TEST(CompleteMessage, WrittenInEntryOrderAndTheRepresentativeOnlyWhenSet) {
  auto m = example::BuildStatusProofDC815A(1);
  const std::string full = m->ToXml();
  ExpectInOrder(full, {"MesSenMES3", "MesRecMES6", "DatOfPreMES9", "TimOfPreMES10", "PriMES15", "TesIndMES18",
                       "MesIdeMES19", "MesTypMES20", "CorIdeMES25", "HEAHEA", "REPREP", "GOOITEGDS", "CUSOFF",
                       "TRADETPER", "MESSPLR"});
  ExpectInOrder(full, {"HEAHEA", "RefNumHEA4", "DecCusStaGooHEA", "CerCusHEA", "ExiLicHEA", "ExiModEZHEA",
                       "ExiConHEA", "BTXLicExiNumHEA", "BTXLicExiIssDatHEA", "CommentsHEA06", "ManRegnumHEA",
                       "ManRegDatHEA"});
  // The produced documents first, then the packages (kind first, marks last), then the seals.
  ExpectInOrder(full, {"GOOITEGDS", "GroMasGDS46", "AKLGOOITE", "ComGIMES", "PRODOCDC2", "PACGS2", "KinOfPacGS23",
                       "MarNumOfPacGSL21", "SEAIDGODITM"});
  // The identifier pair comes in a different order per block: type before number in REPREP and
  // TRADETPER, but IDPLR7 before IDTypePLR8 in MESSPLR.
  ExpectInOrder(full, {"REPREP", "IDTypeREPR8", "IDREPR7", "TRADETPER", "IdTypTDP", "IdTDP", "MESSPLR", "IDPLR7",
                       "IDTypePLR8"});

  // Setting the block to null and clearing the member's valid flag are how optional content is
  // left out; neither tag is then written, and reading the lean text back gives a null REPREP and
  // the same bytes.
  m->REPREP(nullptr);
  m->IsValidCorIdeMES25(false);
  const std::string lean = m->ToXml();
  EXPECT_EQ(lean.find("<REPREP>"), std::string::npos);
  EXPECT_EQ(lean.find("<CorIdeMES25>"), std::string::npos);
  auto back = LoadText(lean);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->REPREP(), nullptr);
  EXPECT_EQ(back->ToXml(), lean);

  // A message without its message party block is refused on reading.
  const size_t party = lean.find("  <MESSPLR>");
  const size_t end = lean.find("</DC815A>");
  ExpectError([&] { LoadText(lean.substr(0, party) + lean.substr(end)); }, errc::MissingElement, "ReadObject",
              "The element DC815A lacks the required element MESSPLR", true);
}

// ---------------------------------------------------------------- bounds on write

TEST(CompleteMessage, GoodsItemsAndPackagesAreCountedOnlyWhenWritten) {
  test::ScratchDir scratch;
  auto m = example::BuildStatusProofDC815A(1);
  auto items = m->GOOITEGDS();
  // Kept so the single goods item can be put back once the empty-collection refusals have been
  // checked.
  const auto kept = items->Item(1);
  items->Clear();

  const std::string noItems = "The collection GOOITEGDS holds 0 items; it must hold at least 1";
  // The sentinel values show that the count is checked before anything is produced: text is never
  // assigned, and the file below keeps its previous contents.
  std::string text = "untouched";
  ExpectError([&] { text = m->ToXml(); }, errc::ItemCount, "CheckItemCount", noItems);
  EXPECT_EQ(text, "untouched");
  ExpectError([&] { m->ToXmlStream(); }, errc::ItemCount, "CheckItemCount", noItems);
  const fs::path file = scratch.path() / "kept.xml";
  std::ofstream(file, std::ios::binary) << "previous message";
  ExpectError([&] { m->ToXmlFile(file.string()); }, errc::ItemCount, "CheckItemCount", noItems);
  EXPECT_EQ(test::ReadFile(file), "previous message");
  // A new twin has an empty goods item list, so it is refused with the same message.
  auto twin = std::make_shared<DC815AA>();
  ExpectError([&] { twin->ToXml(); }, errc::ItemCount, "CheckItemCount", noItems);

  items->Add(kept);
  auto packages = kept->PACGS2();
  while (packages->Count() < 9) packages->AddNew()->KinOfPacGS23("PX");
  EXPECT_NO_THROW(m->ToXml());
  packages->AddNew()->KinOfPacGS23("PX");
  ExpectError([&] { m->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection PACGS2 holds 10 items; it must hold 1 to 9");
  packages->Clear();
  ExpectError([&] { m->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection PACGS2 holds 0 items; it must hold 1 to 9");
  packages->AddNew()->KinOfPacGS23("PX");

  // 99 produced documents are within the bounds, 100 are not.
  auto documents = kept->PRODOCDC2();
  while (documents->Count() < 99) {
    auto d = documents->AddNew();
    d->DocTypDC21("N380");
    d->DocRefDC23("I" + std::to_string(documents->Count()));
  }
  EXPECT_NO_THROW(m->ToXml());
  // The same object added again counts as a 100th item, enough to cross the bound of 99.
  documents->Add(documents->Item(1));
  ExpectError([&] { m->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection PRODOCDC2 holds 100 items; it must hold 0 to 99");
}

TEST(CompleteMessage, ReadingTakesAnyCountAndWritingBackRefusesIt) {
  const std::string full = example::BuildStatusProofDC815A(1)->ToXml();
  // Cuts the one goods item, from its indented opening tag through its closing tag and line break;
  // reading accepts the empty list, and only writing it back checks the lower bound of 1.
  const size_t begin = full.find("  <GOOITEGDS>");
  const size_t end = full.find("</GOOITEGDS>") + std::string("</GOOITEGDS>\n").size();
  std::shared_ptr<DC815A> m;
  ASSERT_NO_THROW(m = LoadText(full.substr(0, begin) + full.substr(end)));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GOOITEGDS()->Count(), 0);
  ExpectError([&] { m->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection GOOITEGDS holds 0 items; it must hold at least 1");
}
