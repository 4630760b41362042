// Whole e-commerce import declarations: the example document read field by
// field and written back byte for byte, complete declarations (the root and
// its twin) written to text, files and byte streams and read back equal, and
// documents whose counts a read accepts and a write refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Completeness.hpp"
#include "EcommerceImportDeclaration.hpp"
#include "Fyrlanta/Fyrlanta.hpp"
#include "DocumentChecks.hpp"
#include "TestSupport.hpp"

using namespace Fyrlanta;
using test::ExpectError;
namespace errc = xmlbind::errc;
namespace fs = std::filesystem;

namespace {

// The path is built from the EXAMPLES_DIR macro, so that macro must be defined when this test is
// compiled.
const fs::path kExampleFile = fs::path(EXAMPLES_DIR) / "IE15A.xml";

// An amount or mass written with a fixed number of decimals, as a whole
// number of its smallest unit: "212.45" is 21245.
int64_t Units(std::string lexical) {
  // Only the first point is removed. Two results compare correctly only when both texts carry the
  // same number of decimals: "136.5" gives 1365, while "136.50" gives 13650.
  const size_t point = lexical.find('.');
  if (point != std::string::npos) lexical.erase(point, 1);
  return std::stoll(lexical);
}

// Reads a document into a new object of the root class of the caller's choice.
template <class Root>
std::shared_ptr<Root> Read(const std::string& text) {
  // The object is default-constructed, then filled by FromXml. Nothing here catches, so any error
  // from reading reaches the caller, which lets the error tests below use this helper too.
  auto root = std::make_shared<Root>();
  root->FromXml(text);
  return root;
}

using test::WriteBytes;

}  // namespace

// ------------------------------------------------------------------ the example document

TEST(EcommerceExampleDocument, LoadsFieldByFieldAndWritesBackByteIdentical) {
  // The ASSERT stops the test here if the example file is missing or empty, rather than comparing
  // against nothing.
  const std::string bytes = test::ReadFile(kExampleFile);
  ASSERT_FALSE(bytes.empty()) << kExampleFile;
  // The example is what the builder makes with three parcels, written with the defaults.
  EXPECT_EQ(example::BuildEcommerceImportDeclaration(3)->ToXml(), bytes);

  // Each entry pairs a label for one way of reading the file with the object that way produced.
  // The loop runs every check once per way, and SCOPED_TRACE names the way on failure.
  const auto loaded = test::LoadedEveryWay<IE15A>(GetClassFactory(), kExampleFile, bytes);

  for (const auto& [how, d] : loaded) {
    SCOPED_TRACE(how);
    ASSERT_NE(d, nullptr);
    // Writing any loaded object back must reproduce the file exactly, which covers layout, line
    // endings and the non-ASCII texts checked below.
    EXPECT_EQ(d->ToXml(), bytes);

    EXPECT_EQ(d->MesSenMES3(), "GR094567812");
    EXPECT_EQ(d->DatOfPreMES9(), "261213");
    EXPECT_EQ(d->TimOfPreMES10(), "0930");
    EXPECT_EQ(d->PriMES15(), "A");
    EXPECT_EQ(d->TesIndMES18(), Flag_0);
    EXPECT_EQ(d->MesTypMES20(), MessageTypes_IE15A);
    EXPECT_EQ(d->CorIdeMES25(), "E15A2612130001");
    auto h = d->HEAHEA();
    EXPECT_EQ(h->ElementName(), "HEAHEA");
    EXPECT_EQ(h->GooIteNum(), "3");
    EXPECT_EQ(h->ConIndHEA96(), Flag_1);
    EXPECT_EQ(h->DecDatHEA383(), "20261213");
    EXPECT_EQ(h->LRNHEA01(), "26GRE15ATH000000417");
    EXPECT_EQ(d->CONEXPMES()->ADDCONEXPMES()->CitADDMES4(), "Shenzhen");
    EXPECT_EQ(d->CONIMPMES()->ADDCONIMPMES()->CitADDIMPMES4(), "Πειραιάς");
    EXPECT_EQ(d->CONIMPMES()->ADDCONIMPMES()->EmaAdd(), "imports@aegean-marketplace.example");
    EXPECT_EQ(d->REPREP()->CONPERREPMES()->ElementName(), "CONPERREPMES");
    EXPECT_EQ(d->REPREP()->REPSTACO(), "2");
    EXPECT_EQ(d->ADDFISREF()->VatIdeNum(), "IM3720000417");
    EXPECT_EQ(d->IMPCUSOFF()->RefNumIMPCUSOFF(), "GR002001");
    EXPECT_EQ(d->MESDECL()->ADDDECMES()->CitADDDECMES4(), "Αθήνα");
    EXPECT_EQ(d->MESDECL()->Spm(), "ACS01");

    auto goods = d->GOOITEGDS();
    // Collections are numbered from 1: Item(n) for n from 1 to 3 must carry item number n.
    ASSERT_EQ(goods->Count(), 3);
    int64_t invoiced = 0;
    for (int32_t n = 1; n <= 3; ++n) {
      auto item = goods->Item(n);
      EXPECT_EQ(item->ElementName(), "GOOITEGDS");
      EXPECT_EQ(item->IteNumGDS7(), std::to_string(n));
      // Amounts are summed as whole units, not as floating point, so "212.45" is matched exactly
      // against the three item amounts.
      invoiced += Units(item->IteAmoInvGOOITEMES()->Lexical());
    }
    EXPECT_EQ(d->TRADAT()->TotAmoInvTRD1()->Lexical(), "212.45");
    EXPECT_EQ(invoiced, Units(d->TRADAT()->TotAmoInvTRD1()->Lexical()));
    EXPECT_EQ(d->TRADAT()->ExcRatTRD1()->Lexical(), "0.92150");

    // The second parcel is checked in depth. Its nested lists are 1-based too, so Item(2) is the
    // second entry of each.
    auto item = goods->Item(2);
    EXPECT_EQ(item->DesOfGooGOOITEMES(), "Smartwatch with heart-rate sensor and silicone strap, model BW-W7");
    EXPECT_EQ(item->GroMasGOOITEMES()->Lexical(), "0.445");
    EXPECT_EQ(item->SupUniGOOITEMES()->Lexical(), "3");
    EXPECT_EQ(item->IteAmoInvGOOITEMES()->Lexical(), "136.50");
    EXPECT_EQ(item->CouOfOriGDI1(), "CN");
    EXPECT_EQ(item->COMCODGODITM()->ComNomCOMCODGODITM(), "85176200");
    EXPECT_EQ(item->EXP()->Add()->Cit(), "Dongguan");
    EXPECT_EQ(item->ADDPROGOOITEMES()->Item(2)->AddProADDPROGOOITEMES(), "F48");
    EXPECT_EQ(item->PREADMREFAR2()->Item(1)->PreDocMrnAR1004(), "26GR002001T0000002");
    EXPECT_EQ(item->PREADMREFAR2()->Item(2)->PreDocQuaAR1006()->Lexical(), "0.445");
    EXPECT_EQ(item->PRODOCDC2()->Item(1)->DocRef(), "INV-BW-2026-000002");
    EXPECT_EQ(item->SPEMENMT2()->Item(1)->AddInfTex(),
              "Parcel for a private buyer, delivered to the door / Δέμα ιδιώτη, παράδοση κατ' οίκον");
    EXPECT_EQ(item->CONNR2()->Item(2)->ConNumNR21(), "AKE12346CA");
    EXPECT_EQ(item->PACGS2()->Item(2)->NumOfPac(), "3");
    EXPECT_EQ(item->TAXADDELE100()->Item(2)->AmoOfSupUniTAXADDELE100()->Lexical(), "0.360");
    EXPECT_EQ(item->ADDREFGOOITEMES()->Item(1)->AddRefTyp(), "Y24");
    EXPECT_EQ(item->TRADOCGOOITEMES()->Item(2)->RefNumTRADOC(), "HAWB-ATH-000002");
    EXPECT_EQ(item->TRAANDINSCOSDES()->Item(1)->Amo()->Lexical(), "4.00");
    EXPECT_EQ(item->REL800()->RelRelCod02(), "C07");
  }
}

// ------------------------------------------------------------------ built declarations

TEST(BuiltEcommerceDeclaration, HoldsEveryClassAndEveryOptionalMember) {
  // Four differs from the two used for every other list, so a list read with the wrong expected
  // count shows up as a gap.
  const int goodsItems = 4;
  auto d = example::BuildEcommerceImportDeclaration(goodsItems);
  xmlbind::XmlDocument document;
  // LoadXml returns false on a parse error, and ParseErrorReason then tells why.
  ASSERT_TRUE(document.LoadXml(d->ToXml())) << document.ParseErrorReason();

  std::set<std::string> classes;
  std::vector<std::string> gaps;
  // The walk compares the written tree with the class metadata. The lambda gives the expected
  // entries per list: 4 for GOOITEGDS, 2 for any other. It fills classes with each class name met
  // and gaps with what it reports missing.
  test::CheckComplete(
      *document.DocumentElement(), IE15A::kMeta,
      [&](std::string_view list) -> size_t { return list == "GOOITEGDS" ? goodsItems : 2; }, "IE15A", classes, gaps);
  EXPECT_EQ(gaps, std::vector<std::string>{});

  // Every element class is in the tree but the annotations and the twin root.
  const xmlbind::LibraryMeta& library = *IE15A::kMeta.library;
  // Class ids run from 1, so id n is stored at index n - 1.
  for (int32_t id = 1; id <= library.elementClassCount; ++id) {
    const std::string name = library.elementClasses[id - 1]->className;
    // These five names must be absent from the tree, and every other class must be present. Since
    // classes is a set, its count is 0 or 1.
    const bool outside = name == "CodeList" || name == "Condition" || name == "Description" || name == "Rule" ||
                         name == "IE15AA";
    EXPECT_EQ(classes.count(name), outside ? 0u : 1u) << name;
  }

  // Parcels are numbered 1.. and the total invoiced is their sum.
  EXPECT_EQ(d->HEAHEA()->GooIteNum(), std::to_string(goodsItems));
  int64_t invoiced = 0;
  int32_t number = 0;
  for (const auto& item : *d->GOOITEGDS()) {
    // The pre-increment makes the first parcel's expected number "1".
    EXPECT_EQ(item->IteNumGDS7(), std::to_string(++number));
    invoiced += Units(item->IteAmoInvGOOITEMES()->Lexical());
  }
  EXPECT_EQ(Units(d->TRADAT()->TotAmoInvTRD1()->Lexical()), invoiced);
}

// A typed suite: each TYPED_TEST runs once for IE15A and once for IE15AA.
template <class Root>
class BuiltDeclarations : public ::testing::Test {};
using RootClasses = ::testing::Types<IE15A, IE15AA>;
class RootNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, IE15A> ? "IE15A" : "IE15AA";
  }
};
TYPED_TEST_SUITE(BuiltDeclarations, RootClasses, RootNames);

TYPED_TEST(BuiltDeclarations, RoundTripThroughTextFileAndStream) {
  test::ScratchDir scratch;
  struct Case {
    int goodsItems;
    bool everyOptionalMember;
  };
  // Cases: three full parcels, then one and five parcels with only the required members.
  for (const Case c : {Case{3, true}, Case{1, false}, Case{5, false}}) {
    SCOPED_TRACE(std::to_string(c.goodsItems) + (c.everyOptionalMember ? " full" : " required only"));
    // The declaration as an object of the class under test.
    auto d = Read<TypeParam>(example::BuildEcommerceImportDeclaration(c.goodsItems, c.everyOptionalMember)->ToXml());
    const std::string text = d->ToXml();
    // Both roots must write exactly the builder's text.
    EXPECT_EQ(text, example::BuildEcommerceImportDeclaration(c.goodsItems, c.everyOptionalMember)->ToXml());

    auto viaText = Read<TypeParam>(text);
    ASSERT_EQ(viaText->GOOITEGDS()->Count(), c.goodsItems);
    EXPECT_EQ(viaText->ToXml(), text);
    // The factory reads the text as an IE15A whichever root wrote it.
    auto viaFactory = std::dynamic_pointer_cast<IE15A>(GetClassFactory()->FromXml(text));
    ASSERT_NE(viaFactory, nullptr);
    EXPECT_EQ(viaFactory->ToXml(), text);

    const fs::path file = scratch / "declaration.xml";
    d->ToXmlFile(file.string());
    const std::string written = test::ReadFile(file);
    EXPECT_NE(written.find("\r\n"), std::string::npos);
    // The first "\n  <" must sit one byte after the first "\r\n  <". If no CR LF is found, npos +
    // 1 wraps to 0, which cannot match, so the check also fails when CR LF is absent.
    EXPECT_EQ(written.find("\n  <"), written.find("\r\n  <") + 1);  // every line ends in CR LF
    auto viaFile = std::make_shared<TypeParam>();
    viaFile->FromXmlFile(file.string());
    // The file's CR LF endings must not change what is read: rewriting with defaults gives the
    // same text.
    EXPECT_EQ(viaFile->ToXml(), text);
    auto viaFactoryFile = std::dynamic_pointer_cast<IE15A>(GetClassFactory()->FromXmlFile(file.string()));
    ASSERT_NE(viaFactoryFile, nullptr);
    EXPECT_EQ(viaFactoryFile->ToXml(), text);

    // The helper writes d to streams under the scratch directory with the base name "declaration".
    // It reads them back into fresh objects made by the lambda and compares the results with text.
    test::ExpectStreamsReadBack(*d, scratch.path(), "declaration",
                                test::ReadInto([] { return std::make_shared<TypeParam>(); }), text);

    // Other layouts read back to the same declaration.
    for (auto formatting : {xmlbind::OutputFormatting_Compact, xmlbind::OutputFormatting_IndentTabs}) {
      // Compact and tab-indented output with CR LF, once read and rewritten with the defaults,
      // must match text exactly.
      auto back = Read<TypeParam>(d->ToXml(false, formatting, xmlbind::LineEnding_CRLF));
      EXPECT_EQ(back->ToXml(), text) << formatting;
    }
  }
}

TEST(BuiltEcommerceDeclaration, ReadingTakesAnyCountAndWritingBackRefusesIt) {
  // Two parcels, required members only, give lists with several entries to remove.
  const std::string full = example::BuildEcommerceImportDeclaration(2, false)->ToXml();
  // The document without every element from `open` to `close`.
  const auto without = [&full](const std::string& open, const std::string& close) {
    std::string text = full;
    // The search restarts from the front after each erase, because the text shrinks. Each open is
    // cut through the first close after it.
    for (size_t begin = text.find(open); begin != std::string::npos; begin = text.find(open)) {
      size_t end = text.find(close, begin) + close.size();
      while (end < text.size() && (text[end] == '\n' || text[end] == ' ')) ++end;
      text.erase(begin, end - begin);
    }
    return text;
  };
  struct Case {
    const char* what;
    std::string document;
    const char* description;
  };
  // Each case empties one list entirely. For PACGS2 and ADDPROGOOITEMES, that happens inside both
  // parcels.
  const Case cases[] = {
      {"no goods item", without("<GOOITEGDS>", "</GOOITEGDS>"),
       "The collection GOOITEGDS holds 0 items; it must hold at least 1"},
      {"goods items without packages", without("<PACGS2>", "</PACGS2>"),
       "The collection PACGS2 holds 0 items; it must hold 1 to 99"},
      {"goods items without additional procedures", without("<ADDPROGOOITEMES>", "</ADDPROGOOITEMES>"),
       "The collection ADDPROGOOITEMES holds 0 items; it must hold 1 to 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Guards that the open tag was found, so the document really lost elements.
    ASSERT_NE(c.document, full);
    std::shared_ptr<IE15A> d;
    // Reading accepts a list with zero entries: the factory must not throw.
    ASSERT_NO_THROW(d = std::dynamic_pointer_cast<IE15A>(GetClassFactory()->FromXml(c.document)));
    ASSERT_NE(d, nullptr);
    // Writing checks the counts and throws an ItemCount error from CheckItemCount with the given
    // description.
    ExpectError([&] { d->ToXml(); }, errc::ItemCount, "CheckItemCount", c.description);
  }
}

TEST(BuiltEcommerceDeclaration, ReadingRefusesElementsOutOfOrderAndValuesOutsideTheirEntries) {
  const std::string full = example::BuildEcommerceImportDeclaration(1, false)->ToXml();
  // Only the first occurrence is replaced, and from must be present in the text.
  auto replaced = [&full](const std::string& from, const std::string& to) {
    std::string text = full;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The message type's code is converted on reading.
  ExpectError([&] { GetClassFactory()->FromXml(replaced("<MesTypMES20>IE15A<", "<MesTypMES20>ie15a<")); }, 9,
              "MessageTypesFromString", "Unknown enumeration value for Fyrlanta.MessageTypes [ie15a]", true);
  // Texts are checked as their Lets check them.
  test::CatchError([&] { GetClassFactory()->FromXml(replaced("<DatOfPreMES9>261213<", "<DatOfPreMES9>261232<")); },
                   errc::PatternMismatch);
  // The customs office of import stands after the transaction data.
  const std::string office = "  <IMPCUSOFF>\n    <RefNumIMPCUSOFF>GR002001</RefNumIMPCUSOFF>\n  </IMPCUSOFF>\n";
  // The office block must appear verbatim, with this indentation, or the swap below would not move
  // it.
  ASSERT_NE(full.find(office), std::string::npos);
  std::string swapped = replaced(office, "");
  // Replacing zero characters inserts the office block just before the empty TRADAT element, which
  // puts it out of order.
  swapped.replace(swapped.find("  <TRADAT/>"), 0, office);
  // Only the exception type is checked here, not its code.
  EXPECT_THROW(GetClassFactory()->FromXml(swapped), xmlbind::Error);
  // A mandatory block may not be left out.
  test::CatchError([&] { GetClassFactory()->FromXml(replaced(office, "")); }, errc::MissingElement);
}
