// Whole IA15A declarations and the two root classes: what a new root holds,
// the optional message items and their errors in both twins, the checks on
// set, children renamed by their places, codes refused only when written,
// the example document, complete declarations written and read back through
// text, files and byte streams, and list counts checked only when written.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Completeness.hpp"
#include "FacetTable.hpp"
#include "Galderix/Galderix.hpp"
#include "ImportWithoutStatisticsDeclaration.hpp"
#include "DocumentChecks.hpp"
#include "TestSupport.hpp"

using namespace Galderix;
using test::CatchError;
using test::ExpectError;
namespace errc = xmlbind::errc;
namespace fs = std::filesystem;

namespace {

// The example document that ExampleDocument reads and compares byte for byte with the builder's
// output; its folder comes from the EXAMPLES_DIR macro.
const fs::path kExampleFile = fs::path(EXAMPLES_DIR) / "IA15A.xml";
// The number of goods items the builder is asked for when it reproduces the example file, and the
// count the file must hold. The header's item total is compared against its decimal text, "3".
constexpr int kExampleItems = 3;

std::shared_ptr<IA15A> LoadText(const std::string& text) {
  // The factory chooses the class from the document. dynamic_pointer_cast gives null when the
  // loaded object is not an IA15A, or when nothing was loaded, so callers assert non-null before
  // use.
  return std::dynamic_pointer_cast<IA15A>(GetClassFactory()->FromXml(text));
}

// A mass written with three decimals, in grams: "77.800" is 77800.
int64_t Grams(std::string lexical) {
  // Dropping the point instead of parsing a double keeps the sums exact integers. This only lines
  // up when both sides carry the same number of decimals, since both go through this function.
  // std::stoll throws on text that does not start with a number.
  const size_t point = lexical.find('.');
  if (point != std::string::npos) lexical.erase(point, 1);
  return std::stoll(lexical);
}

using test::WriteBytes;

// The twins have the same members; each test below runs on both.
template <class Root>
class RootClass : public ::testing::Test {
 protected:
  // Builds the class-qualified source that the twins' errors carry, for example "IA15AA.PriMES15",
  // so the same expectation serves both root classes.
  static std::string Source(const std::string& property) { return std::string(Root::kMeta.className) + "." + property; }
};
using Roots = ::testing::Types<IA15A, IA15AA>;
// Each TYPED_TEST below is instantiated once for IA15A and once for IA15AA, with TypeParam bound
// to each in turn.
TYPED_TEST_SUITE(RootClass, Roots);

}  // namespace

// ---------------------------------------------------------------- the two roots

TYPED_TEST(RootClass, NewRootHoldsItsMandatoryBlocksAndAnEmptyItemList) {
  TypeParam root;
  // The twin is a different class but answers to the same element name, "IA15A". This is why a
  // document written by either twin reads back through the same key.
  EXPECT_EQ(root.ElementName(), "IA15A");
  EXPECT_EQ(root.TargetNamespace(), "");
  for (const std::string& text : {root.MesSenMES3(), root.MesRecMES6(), root.DatOfPreMES9(), root.TimOfPreMES10(),
                                  root.MesIdeMES19()})
    EXPECT_EQ(text, "");  // not what their patterns accept, and never checked
  // The message type starts at MessageTypes_CD205A, the list's first member with value 0, and not
  // at IA15A.
  EXPECT_EQ(root.MesTypMES20(), MessageTypes_CD205A);
  // All three optional message items start absent, so reading them raises until a value or a flag
  // is set.
  EXPECT_FALSE(root.IsValidPriMES15());
  EXPECT_FALSE(root.IsValidTesIndMES18());
  EXPECT_FALSE(root.IsValidCorIdeMES25());

  // ASSERT, not EXPECT, so the ElementName calls below never dereference a null child.
  ASSERT_NE(root.HEAHEA(), nullptr);
  ASSERT_NE(root.TRACONCE1(), nullptr);
  ASSERT_NE(root.IMPCUSOFF(), nullptr);
  EXPECT_EQ(root.HEAHEA()->ElementName(), "HEAHEA");
  EXPECT_EQ(root.TRACONCE1()->ElementName(), "TRACONCE1");
  EXPECT_EQ(root.IMPCUSOFF()->ElementName(), "IMPCUSOFF");
  // The five optional children start as no object and stay out of the written document until one
  // is set.
  EXPECT_EQ(root.TRACONCO1(), nullptr);
  EXPECT_EQ(root.CONRESERS(), nullptr);
  EXPECT_EQ(root.TRAREP(), nullptr);
  EXPECT_EQ(root.STATREP385(), nullptr);
  EXPECT_EQ(root.ENTCUSOFF(), nullptr);

  auto items = root.GOOITEGDS();
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->ElementName(), "GOOITEGDS");
  EXPECT_EQ(items->ElementNamespace(), "");
  // A minimum of 1 and a maximum of -1 go with the "at least 1" message below, which names no
  // upper bound.
  EXPECT_EQ(items->MinOccurs(), 1);
  EXPECT_EQ(items->MaxOccurs(), -1);
  EXPECT_EQ(items->Count(), 0);
  // The getter hands back the same list object on every call, so items added through one pointer
  // show through the other.
  EXPECT_EQ(items, root.GOOITEGDS());  // the same list for the root's whole life

  // Without a goods item the root cannot be written.
  ExpectError([&] { root.ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection GOOITEGDS holds 0 items; it must hold at least 1");
  // One default goods item is enough to meet the minimum of 1, and writing then succeeds.
  items->AddNew();
  EXPECT_NO_THROW(root.ToXml());

  TypeParam other;
  // Each root makes its own children and list; nothing is shared between instances.
  EXPECT_NE(other.HEAHEA(), root.HEAHEA());
  EXPECT_NE(other.GOOITEGDS(), root.GOOITEGDS());
}

TYPED_TEST(RootClass, OptionalMessageItemsRaiseUnderTheClassName) {
  TypeParam root;
  // The text items raise error number 7 and the Flag item raises 8. The source names the concrete
  // class, so IA15AA reports "IA15AA.PriMES15".
  ExpectError([&] { root.PriMES15(); }, 7, this->Source("PriMES15"),
              "The Property PriMES15 is not valid. Set PriMES15Valid = true");
  ExpectError([&] { root.TesIndMES18(); }, 8, this->Source("TesIndMES18"),
              "The Property TesIndMES18 is not valid. Set TesIndMES18Valid = true");
  ExpectError([&] { root.CorIdeMES25(); }, 7, this->Source("CorIdeMES25"),
              "The Property CorIdeMES25 is not valid. Set CorIdeMES25Valid = true");

  // A flag set on its own makes the item present with its default, unchecked.
  root.IsValidPriMES15(true);
  // The empty text would fail PriMES15's one-letter rule, yet it reads back without error, because
  // the check runs only on set.
  EXPECT_EQ(root.PriMES15(), "");
  root.IsValidTesIndMES18(true);
  EXPECT_EQ(root.TesIndMES18(), Flag_0);

  // Setting a flag to the value it has changes nothing; changing it resets the value.
  root.CorIdeMES25("ID15A260310004");
  EXPECT_TRUE(root.IsValidCorIdeMES25());
  root.IsValidCorIdeMES25(true);
  EXPECT_EQ(root.CorIdeMES25(), "ID15A260310004");
  // Clearing the flag makes the item absent again; the CatchError only checks the error number.
  root.IsValidCorIdeMES25(false);
  CatchError([&] { root.CorIdeMES25(); }, 7);
  // Turning the flag back on restores the default, "", not the earlier "ID15A260310004".
  root.IsValidCorIdeMES25(true);
  EXPECT_EQ(root.CorIdeMES25(), "");

  // The same reset holds for the Flag item: Flag_1 survives a redundant set, but a false-then-true
  // cycle brings back Flag_0.
  root.TesIndMES18(Flag_1);
  root.IsValidTesIndMES18(true);
  EXPECT_EQ(root.TesIndMES18(), Flag_1);
  root.IsValidTesIndMES18(false);
  root.IsValidTesIndMES18(true);
  EXPECT_EQ(root.TesIndMES18(), Flag_0);

  // The test indicator is written only while its flag is set; the message type always.
  root.GOOITEGDS()->AddNew();
  root.IsValidTesIndMES18(false);
  root.IsValidPriMES15(false);
  root.IsValidCorIdeMES25(false);
  // With all three flags off, the written text has no TesIndMES18 element. MesTypMES20 is still
  // written, even at its default CD205A.
  std::string text = root.ToXml();
  EXPECT_EQ(text.find("TesIndMES18"), std::string::npos);
  EXPECT_NE(text.find("<MesTypMES20>CD205A</MesTypMES20>"), std::string::npos);
  // Setting the value turns the flag on again, so the indicator reappears as "1".
  root.TesIndMES18(Flag_1);
  EXPECT_NE(root.ToXml().find("<TesIndMES18>1</TesIndMES18>"), std::string::npos);
}

TYPED_TEST(RootClass, ChildrenTakeTheNamesOfTheirPlaces) {
  TypeParam root;
  // Optional children: any object is renamed; no object removes the element.
  auto rep = std::dynamic_pointer_cast<TRAREP>(GetClassFactory()->CreateNamedClass(ClsName_TRAREP, "Agent"));
  root.TRAREP(rep);
  EXPECT_EQ(root.TRAREP(), rep);
  EXPECT_EQ(rep->ElementName(), "TRAREP");
  auto consignor = std::make_shared<TRACONCO1>();
  // Even a name set directly on the object is overwritten when the object is stored.
  consignor->PrivateSetElementName("Sender");
  root.TRACONCO1(consignor);
  EXPECT_EQ(consignor->ElementName(), "TRACONCO1");
  auto status = std::make_shared<STATREP385>();
  root.STATREP385(status);
  auto entry = std::make_shared<ENTCUSOFF>();
  root.ENTCUSOFF(entry);
  auto control = std::make_shared<CONRESERS>();
  root.CONRESERS(control);
  EXPECT_EQ(root.CONRESERS(), control);
  // A goods item lets ToXml pass the count check, so the child elements can be looked for in the
  // text.
  root.GOOITEGDS()->AddNew();
  EXPECT_NE(root.ToXml().find("<TRAREP"), std::string::npos);
  // Assigning no object to an optional place removes the child, and its element disappears from
  // later writes.
  root.TRAREP(nullptr);
  root.TRACONCO1(nullptr);
  EXPECT_EQ(root.TRAREP(), nullptr);
  EXPECT_EQ(root.ToXml().find("<TRAREP"), std::string::npos);
  EXPECT_EQ(root.ToXml().find("<TRACONCO1"), std::string::npos);
  EXPECT_EQ(rep->ElementName(), "TRAREP");  // the object keeps the place's name

  // Mandatory children are replaced, never removed; a refused removal keeps the old child.
  auto header = std::make_shared<HEAHEA>();
  // The stray name "Header" is replaced by "HEAHEA" when the object takes the mandatory place.
  header->PrivateSetElementName("Header");
  root.HEAHEA(header);
  EXPECT_EQ(root.HEAHEA(), header);
  EXPECT_EQ(header->ElementName(), "HEAHEA");
  auto consignee = std::make_shared<TRACONCE1>();
  root.TRACONCE1(consignee);
  EXPECT_EQ(root.TRACONCE1(), consignee);
  auto office = std::make_shared<IMPCUSOFF>();
  root.IMPCUSOFF(office);
  EXPECT_EQ(root.IMPCUSOFF(), office);
  // Pairs the element name used in the expected message with the call that tries to clear that
  // place.
  struct Removal {
    const char* element;
    std::function<void()> clear;
  };
  for (const Removal& r : {Removal{"HEAHEA", [&] { root.HEAHEA(nullptr); }},
                           Removal{"TRACONCE1", [&] { root.TRACONCE1(nullptr); }},
                           Removal{"IMPCUSOFF", [&] { root.IMPCUSOFF(nullptr); }}}) {
    // Each refused removal raises errc::MandatoryChild from CheckMandatoryChild with the element
    // named in the text.
    ExpectError(r.clear, errc::MandatoryChild, "CheckMandatoryChild",
                std::string("The element ") + r.element + " is mandatory; it cannot be set to no object");
  }
  // After the refusals, the root still holds the objects it was given above, not null and not the
  // originals.
  EXPECT_EQ(root.HEAHEA(), header);
  EXPECT_EQ(root.TRACONCE1(), consignee);
  EXPECT_EQ(root.IMPCUSOFF(), office);
}

TYPED_TEST(RootClass, CodesOutsideTheirListsAreStoredAndRefusedWhenWritten) {
  TypeParam root;
  // Added first, so the only write failure left is the bad code.
  root.GOOITEGDS()->AddNew();
  // 197 is one past the last MessageTypes member: the list has 197 members, numbered 0 to 196. The
  // setter stores it without complaint.
  root.MesTypMES20(static_cast<MessageTypes>(197));
  EXPECT_EQ(root.MesTypMES20(), 197);
  // The bad value surfaces only when the converter turns it into text, as error 9 from
  // MessageTypesToString.
  ExpectError([&] { root.ToXml(); }, 9, "MessageTypesToString",
              "Unknown enumeration value for Galderix.MessageTypes [197]");
  // Restores a valid message type so that the next write fails on the flag alone.
  root.MesTypMES20(MessageTypes_IA15A);
  // Setting a value turns the validity flag on, so the out-of-list -1 is written and refused by
  // FlagToString.
  root.TesIndMES18(static_cast<Flag>(-1));
  EXPECT_TRUE(root.IsValidTesIndMES18());
  ExpectError([&] { root.ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Galderix.Flag [-1]");
}

TYPED_TEST(RootClass, MessageItemsAreCheckedOnSet) {
  using R = TypeParam;
  // ok (0) marks a case that must be accepted; the other two are the error numbers a refused case
  // must raise.
  const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;
  // The explicit member-pointer types select the string_view setter and the const getter among the
  // overloads of each property name. Each field carries a known valid value plus the cases to try
  // on set.
  auto field = [this](const char* property, std::string valid, void (R::*let)(std::string_view),
                      const std::string& (R::*get)() const, std::vector<test::FacetCase> cases) {
    return test::FieldCases{this->Source(property), test::TextField<R>(std::move(valid), let, get), std::move(cases)};
  };
  // Worked examples from the table. MesSenMES3 takes 35 characters but not 36. An empty text fails
  // the pattern rather than the length. "260230" is refused because February stops at 29, while
  // "260229" passes in any year. "26031" is a length error before any pattern applies.
  const std::vector<test::FieldCases> fields = {
      field("MesSenMES3", "GR-PCB", &R::MesSenMES3, &R::MesSenMES3,
            {{std::string(35, 's'), ok}, {std::string(36, 's'), length}, {"", pattern}, {"a\nb", pattern}}),
      field("MesRecMES6", "GR", &R::MesRecMES6, &R::MesRecMES6, {{" ", ok}, {std::string(36, 'r'), length}}),
      // Two digits of year, then a month and a day of it; leap years are not
      // known, and a "|" stands for a digit of the month as the pattern lists it.
      field("DatOfPreMES9", "260314", &R::DatOfPreMES9, &R::DatOfPreMES9,
            {{"000101", ok},  {"991231", ok},  {"260229", ok},  {"261130", ok},   {"260131", ok}, {"260|01", ok},
             {"260230", pattern}, {"260431", pattern}, {"260631", pattern}, {"260931", pattern}, {"261131", pattern},
             {"260001", pattern}, {"261301", pattern}, {"260100", pattern}, {"2603a4", pattern},
             {"26031", length},   {"2603140", length}, {"", length}}),
      // Hours 00 to 23, minutes 00 to 59.
      field("TimOfPreMES10", "0945", &R::TimOfPreMES10, &R::TimOfPreMES10,
            {{"0000", ok}, {"2359", ok}, {"1959", ok}, {"2400", pattern}, {"2960", pattern}, {"1260", pattern},
             {"930", length}, {"09450", length}}),
      // One letter of either case.
      field("PriMES15", "A", &R::PriMES15, &R::PriMES15,
            {{"z", ok}, {"Q", ok}, {"1", pattern}, {"ab", length}, {"", length}}),
      field("MesIdeMES19", "IA15A", &R::MesIdeMES19, &R::MesIdeMES19,
            {{std::string(14, 'm'), ok}, {std::string(15, 'm'), length}, {"", pattern}}),
      field("CorIdeMES25", "ID15A", &R::CorIdeMES25, &R::CorIdeMES25,
            {{std::string(14, 'c'), ok}, {std::string(15, 'c'), length}, {"", pattern}}),
  };
  // Runs every case of every field against the setter and checks the accepted value or the error
  // number and source.
  test::RunFieldCases(fields);

  // A refused value leaves an absent optional item absent.
  R root;
  // Only the error number is checked. The point is the state afterwards.
  CatchError([&] { root.PriMES15("7"); }, pattern);
  // A refused set does not turn the flag on; the item stays as absent as before.
  EXPECT_FALSE(root.IsValidPriMES15());
}

TEST(RootTwins, AreDescribedAlikeAndDifferOnlyInTheirOwnName) {
  IA15A root;
  IA15AA twin;
  const xmlbind::ClassDescription& a = root.ClassInfo();
  const xmlbind::ClassDescription& b = twin.ClassInfo();
  // The descriptions are separate objects, so the loop compares them entry by entry instead of by
  // address.
  EXPECT_NE(&a, &b);  // each class has its own description
  EXPECT_EQ(IA15A::kMeta.entryCount, 18);
  ASSERT_EQ(IA15AA::kMeta.entryCount, IA15A::kMeta.entryCount);
  // Entries are numbered from 1 through entryCount, 18 here.
  for (int32_t i = 1; i <= IA15A::kMeta.entryCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.EntryAt(i).xmlName, b.EntryAt(i).xmlName);
    EXPECT_EQ(a.EntryAt(i).property, b.EntryAt(i).property);
    // Patterns are compared only for presence, because each class may hold its own pattern object.
    EXPECT_EQ(a.EntryAt(i).pattern != nullptr, b.EntryAt(i).pattern != nullptr);
    EXPECT_EQ(a.EntryAt(i).length, b.EntryAt(i).length);
    EXPECT_EQ(a.EntryAt(i).maxLength, b.EntryAt(i).maxLength);
    EXPECT_EQ(a.EntryAt(i).kind, b.EntryAt(i).kind);
    EXPECT_EQ(a.EntryAt(i).classId, b.EntryAt(i).classId);
    EXPECT_EQ(a.EntryAt(i).contentMark, b.EntryAt(i).contentMark);
  }
  // The children's entries: the mandatory ones with their content mark, the
  // optional ones with their class id, the list with its occurrences.
  using K = xmlbind::EntryKind;
  struct Child {
    int32_t entry;
    const char* element;
    K kind;
    int32_t classIdOrMark;
  };
  // Entry 14 is the goods list and is checked separately below. The optional children's class ids
  // match their ClsName values: 23, 5, 24, 20 and 7. The mandatory ones report a content mark of
  // -1.
  for (const Child& c : {Child{10, "HEAHEA", K::ChildElement, -1}, Child{11, "TRACONCO1", K::OptionalChildElement, 23},
                         Child{12, "TRACONCE1", K::ChildElement, -1}, Child{13, "CONRESERS", K::OptionalChildElement, 5},
                         Child{15, "TRAREP", K::OptionalChildElement, 24},
                         Child{16, "STATREP385", K::OptionalChildElement, 20},
                         Child{17, "ENTCUSOFF", K::OptionalChildElement, 7},
                         Child{18, "IMPCUSOFF", K::ChildElement, -1}}) {
    SCOPED_TRACE(c.element);
    const auto& e = a.EntryAt(c.entry);
    EXPECT_EQ(e.xmlName, c.element);
    EXPECT_EQ(e.kind, c.kind);
    // Which field is compared depends on the kind: the content mark for a mandatory child, the
    // class id for an optional one.
    EXPECT_EQ(c.kind == K::ChildElement ? e.contentMark : e.classId, c.classIdOrMark);
  }
  // kMeta.entries is a zero-based array while EntryAt counts from 1, so entries[13] is entry 14.
  const xmlbind::EntrySpec& list = IA15A::kMeta.entries[13];
  EXPECT_EQ(a.EntryAt(14).kind, K::CollectionElement);
  EXPECT_STREQ(list.xmlName, "GOOITEGDS");
  EXPECT_EQ(list.classId, ClsName_GOOITEGDSCol);
  EXPECT_EQ(list.minOccurs, 1);
  EXPECT_EQ(list.maxOccurs, -1);

  // Filled alike, the twins write the same document.
  auto built = example::BuildImportWithoutStatisticsDeclaration(2);
  // The twin reads a document written by IA15A, since both use the element name IA15A. Writing it
  // back must give the same text.
  twin.FromXml(built->ToXml());
  EXPECT_EQ(twin.ToXml(), built->ToXml());
  // IsSuitableSubstitution goes by class name, and each twin accepts only its own.
  EXPECT_TRUE(twin.IsSuitableSubstitution("IA15AA"));
  EXPECT_FALSE(twin.IsSuitableSubstitution("IA15A"));
  EXPECT_TRUE(root.IsSuitableSubstitution("IA15A"));
  EXPECT_FALSE(root.IsSuitableSubstitution("IA15AA"));
}

// ---------------------------------------------------------------- the example document

TEST(ExampleDocument, LoadsFieldByFieldAndWritesBackByteIdentical) {
  const std::string bytes = test::ReadFile(kExampleFile);
  // Stops the test with the path shown if the example file could not be read.
  ASSERT_FALSE(bytes.empty()) << kExampleFile;
  // The example is what the builder makes, written with the defaults.
  EXPECT_EQ(example::BuildImportWithoutStatisticsDeclaration(kExampleItems)->ToXml(), bytes);

  // Loads the same document in several ways. Each result comes back as a label and a root, traced
  // per iteration below.
  const auto loaded = test::LoadedEveryWay<IA15A>(GetClassFactory(), kExampleFile, bytes);

  for (const auto& [how, d] : loaded) {
    SCOPED_TRACE(how);
    ASSERT_NE(d, nullptr);
    // Whatever way it was loaded, writing the root back must reproduce the file exactly.
    EXPECT_EQ(d->ToXml(), bytes);

    EXPECT_EQ(d->MesTypMES20(), MessageTypes_IA15A);
    EXPECT_EQ(d->TesIndMES18(), Flag_0);
    EXPECT_EQ(d->DatOfPreMES9(), "260314");
    EXPECT_EQ(d->CorIdeMES25(), "ID15A260310004");
    auto h = d->HEAHEA();
    EXPECT_EQ(h->RefNumHEA4(), "26GRIM002100000417");
    EXPECT_EQ(h->AccDatHEA158(), "20260312");
    EXPECT_EQ(h->DecPlaHEA394LNG(), "EL");
    EXPECT_EQ(h->TotNumOfIteHEA305(), std::to_string(kExampleItems));
    EXPECT_EQ(d->TRACONCO1()->IdTypNORTRA1(), "02");
    EXPECT_EQ(d->TRACONCE1()->IDNumNEETRA2(), "EL094019245");
    EXPECT_EQ(d->TRAREP()->NamTRE1(), "Papadakis & Associates Customs");
    EXPECT_EQ(d->TRAREP()->TINTRE1(), "EL099887766");
    EXPECT_EQ(d->CONRESERS()->DatLimERS69(), "20260321");
    EXPECT_EQ(d->STATREP385()->RepStatCodSTATREP386(), "2");
    EXPECT_EQ(d->ENTCUSOFF()->EnCusOffRefNum01(), "GR002000");
    EXPECT_EQ(d->IMPCUSOFF()->RefNumIMPCUSOFF(), "GR002100");

    // The items, in order, with the header's totals made of them.
    auto items = d->GOOITEGDS();
    // ASSERT so Item(i) below never runs past the list.
    ASSERT_EQ(items->Count(), kExampleItems);
    int64_t grams = 0, packages = 0;
    // List positions start at 1. Each item's number is checked to equal its position.
    for (int32_t i = 1; i <= items->Count(); ++i) {
      auto item = items->Item(i);
      EXPECT_EQ(item->ElementName(), "GOOITEGDS");
      EXPECT_EQ(item->IteNumGDS7(), std::to_string(i));
      // Each item's gross mass is summed in exact integer units from its lexical text. The total
      // must equal the header's TotGroMasHEA307 read the same way.
      grams += Grams(item->GroMasGDS46()->Lexical());
      // Sums the NumOfPacGS24 texts over every package line of every item, for comparison with the
      // header's package total.
      for (const auto& line : *item->PACGS2()) packages += std::stoll(line->NumOfPacGS24());
    }
    EXPECT_EQ(grams, Grams(h->TotGroMasHEA307()->Lexical()));
    EXPECT_EQ(std::to_string(packages), h->TotNumOfPacHEA306());

    // The third item is checked in depth; Item(1) and Item(2) of its lists are again one-based.
    auto item = items->Item(3);
    EXPECT_EQ(item->GooDesGDS23(), "Bicycle frames of aluminium alloy, 27.5 inch, unpainted");
    EXPECT_EQ(item->COMCODGODITM()->ComNomCMD1(), "87149110");
    EXPECT_EQ(item->COMCODGODITM()->TARCodCMD1(), "10");
    EXPECT_EQ(item->CALTAXGOD()->Item(1)->RatOfTaxCTX1(), "4.7");
    EXPECT_EQ(item->CALTAXGOD()->Item(2)->InRelTAXCALGI(), Flag_1);
    EXPECT_EQ(item->PREADMREFAR2()->Item(1)->PreDocTypAR21(), "N337");
    EXPECT_EQ(item->PRODOCDC2()->Item(2)->DocTypDC21(), "U045");
    EXPECT_EQ(item->GRN()->Item(2)->GrnNum1010(), "26GR0021000000417B00003");
    EXPECT_EQ(item->TAXADDELE100()->Item(1)->SupUniCodTAXADDELE101(), "NAR");
    EXPECT_EQ(item->POSPAYGI400()->PosPayCodPOSPAYGI404(), "D01");
    EXPECT_EQ(item->REL800()->RelRelCod02(), "C07");
    EXPECT_EQ(item->WARIDGI700()->WarIdeWARIDEGI19(), "GR0021R000145");
  }
}

// ---------------------------------------------------------------- built declarations

TEST(BuiltDeclaration, HoldsEveryClassAndEveryOptionalMember) {
  const int32_t goodsItems = 5;
  // Five items, so the goods list holds more than the two-per-list that the completeness callback
  // expects elsewhere.
  auto d = example::BuildImportWithoutStatisticsDeclaration(goodsItems);
  xmlbind::XmlDocument document;
  // The written text is parsed independently so the completeness walk sees the document and not
  // the objects. On failure the parser's reason is printed.
  ASSERT_TRUE(document.LoadXml(d->ToXml())) << document.ParseErrorReason();
  std::set<std::string> classes;
  std::vector<std::string> gaps;
  // The walk follows IA15A's metadata through the parsed tree. For each list the callback gives
  // the expected count: 5 for GOOITEGDS and 2 for every other list. Class names found go into
  // classes, anything missing into gaps.
  test::CheckComplete(
      *document.DocumentElement(), IA15A::kMeta,
      [&](std::string_view list) -> size_t { return list == "GOOITEGDS" ? goodsItems : 2; }, "IA15A", classes,
      gaps);
  EXPECT_EQ(gaps, std::vector<std::string>{});

  // Every element class of the library is in the tree but the annotations and the twin.
  const xmlbind::LibraryMeta& library = Library();
  // Element class ids run 1 to elementClassCount, while the array is zero-based, hence id - 1.
  for (int32_t id = 1; id <= library.elementClassCount; ++id) {
    const std::string name = library.elementClasses[id - 1]->className;
    // The four annotation classes and the twin never occur in a written declaration, so they must
    // be missing; every other class must be found.
    const bool absent = name == "CodeList" || name == "Condition" || name == "Description" || name == "Rule" ||
                        name == "IA15AA";
    EXPECT_EQ(classes.count(name), absent ? 0u : 1u) << name;
  }
  // Item 5 takes the battery packs, two to a carton, three cartons one piece short.
  auto fifth = d->GOOITEGDS()->Item(5);
  // Lexical gives the value as it was written, so "5" is compared as text.
  EXPECT_EQ(fifth->SupUniGDI1()->Lexical(), "5");
  EXPECT_EQ(fifth->PACGS2()->Item(1)->NumOfPacGS24(), "3");
}

TEST(BuiltDeclaration, RoundTripsThroughTextFileAndStreamInBothTwins) {
  // A scratch directory that the file paths below are joined onto.
  test::ScratchDir scratch;
  // One item, the minimum the goods list allows, and four items are both round-tripped.
  for (int goodsItems : {1, 4}) {
    SCOPED_TRACE(goodsItems);
    auto d = example::BuildImportWithoutStatisticsDeclaration(goodsItems);
    const std::string text = d->ToXml();

    auto viaText = LoadText(text);
    ASSERT_NE(viaText, nullptr);
    EXPECT_EQ(viaText->GOOITEGDS()->Count(), goodsItems);
    EXPECT_EQ(viaText->ToXml(), text);
    IA15AA twinViaText;
    // The twin fills itself from the text written by IA15A.
    twinViaText.FromXml(text);
    EXPECT_EQ(twinViaText.ToXml(), text);

    const fs::path file = scratch / "declaration.xml";
    d->ToXmlFile(file.string());
    // The file is written with CRLF line breaks. Reading it back still yields the same ToXml text
    // as the in-memory write.
    EXPECT_NE(test::ReadFile(file).find("\r\n"), std::string::npos);
    auto viaFile = std::dynamic_pointer_cast<IA15A>(GetClassFactory()->FromXmlFile(file.string()));
    ASSERT_NE(viaFile, nullptr);
    EXPECT_EQ(viaFile->ToXml(), text);
    IA15AA twinViaFile;
    twinViaFile.FromXmlFile(file.string());
    EXPECT_EQ(twinViaFile.ToXml(), text);
    // The twin writes its own file alike.
    const fs::path twinFile = scratch / "twin.xml";
    twinViaFile.ToXmlFile(twinFile.string());
    // The twin's file and the root's file must match byte for byte.
    EXPECT_EQ(test::ReadFile(twinFile), test::ReadFile(file));

    for (auto encoding :
         {xmlbind::OutputEncoding_UTF8, xmlbind::OutputEncoding_UTF16, xmlbind::OutputEncoding_ISO88591}) {
      SCOPED_TRACE(encoding);
      // Each encoding gets its own file, named after the enum value's number.
      const fs::path streamed = scratch / ("declaration-" + std::to_string(encoding) + ".xml");
      WriteBytes(streamed, d->ToXmlStream(true, xmlbind::OutputFormatting_Indented, encoding));
      // Whichever encoding the stream used, reading the file back gives the same text as ToXml.
      auto viaStream = std::dynamic_pointer_cast<IA15A>(GetClassFactory()->FromXmlFile(streamed.string()));
      ASSERT_NE(viaStream, nullptr);
      EXPECT_EQ(viaStream->ToXml(), text);
      const fs::path twinStreamed = scratch / ("twin-" + std::to_string(encoding) + ".xml");
      WriteBytes(twinStreamed, twinViaText.ToXmlStream(true, xmlbind::OutputFormatting_Indented, encoding));
      // The twin's stream bytes must equal the root's in every encoding.
      EXPECT_EQ(test::ReadFile(twinStreamed), test::ReadFile(streamed));
    }
  }
}

TEST(BuiltDeclaration, ListCountsAreCheckedOnlyWhenWritten) {
  // list names the collection in the expected message. grow fills it to 100 entries, and shrink
  // removes one to leave 99.
  struct Case {
    const char* list;
    std::function<void(GOOITEGDS&)> grow;
    std::function<void(GOOITEGDS&)> shrink;
  };
  // Most cases remove entry 100, the last, while PRODOCDC2 removes entry 1. Either way the count
  // drops to 99.
  const std::vector<Case> cases = {
      {"PREADMREFAR2", [](GOOITEGDS& g) { while (g.PREADMREFAR2()->Count() < 100) g.PREADMREFAR2()->AddNew(); },
       [](GOOITEGDS& g) { g.PREADMREFAR2()->Remove(100); }},
      {"PRODOCDC2", [](GOOITEGDS& g) { while (g.PRODOCDC2()->Count() < 100) g.PRODOCDC2()->AddNew(); },
       [](GOOITEGDS& g) { g.PRODOCDC2()->Remove(1); }},
      {"CALTAXGOD", [](GOOITEGDS& g) { while (g.CALTAXGOD()->Count() < 100) g.CALTAXGOD()->AddNew(); },
       [](GOOITEGDS& g) { g.CALTAXGOD()->Remove(100); }},
      {"PACGS2", [](GOOITEGDS& g) { while (g.PACGS2()->Count() < 100) g.PACGS2()->Add(std::make_shared<PACGS2>()); },
       [](GOOITEGDS& g) { g.PACGS2()->Remove(100); }},
      {"GRN", [](GOOITEGDS& g) { while (g.GRN()->Count() < 100) g.GRN()->AddNew(); },
       [](GOOITEGDS& g) { g.GRN()->Remove(100); }},
      {"TAXADDELE100", [](GOOITEGDS& g) { while (g.TAXADDELE100()->Count() < 100) g.TAXADDELE100()->AddNew(); },
       [](GOOITEGDS& g) { g.TAXADDELE100()->Remove(100); }},
  };
  auto d = example::BuildImportWithoutStatisticsDeclaration(1);
  // The single goods item that every case grows and shrinks in turn. Each case leaves its list at
  // 99, which is within bounds.
  auto item = d->GOOITEGDS()->Item(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    c.grow(*item);  // a hundred entries are taken without a word
    // The maximum is 99, so 100 entries fail only when the declaration is written.
    ExpectError([&] { d->ToXml(); }, errc::ItemCount, "CheckItemCount",
                std::string("The collection ") + c.list + " holds 100 items; it must hold 0 to 99");
    // Writing the item on its own hits the same count check.
    ExpectError([&] { item->ToXml(); }, errc::ItemCount, "CheckItemCount", "", true);
    // Removing one entry brings the list back within bounds before the next case.
    c.shrink(*item);
    EXPECT_NO_THROW(d->ToXml());  // 99 entries are within the bound
  }
  // Clearing every goods item drops the root below its minimum of 1.
  d->GOOITEGDS()->Clear();
  ExpectError([&] { d->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection GOOITEGDS holds 0 items; it must hold at least 1");
}

TEST(BuiltDeclaration, ReadingTakesAnyCountAndWritingBackRefusesIt) {
  // A goods item with a hundred packages reads; writing it back fails.
  auto d = example::BuildImportWithoutStatisticsDeclaration(1);
  auto item = d->GOOITEGDS()->Item(1);
  // One package element, written compact so copies can be spliced into compact text without stray
  // whitespace.
  const std::string package = item->PACGS2()->Item(1)->ToXml(false, xmlbind::OutputFormatting_Compact);
  std::string packages;
  // A hundred copies, one more than PACGS2 allows when written.
  for (int i = 0; i < 100; ++i) packages += package;
  // Clears the item's own packages so that the spliced ones are the only ones.
  item->PACGS2()->Clear();
  std::string text = d->ToXml(true, xmlbind::OutputFormatting_Compact);
  // Packages follow the tax lines; put them after the last CALTAXGOD.
  const size_t after = text.rfind("</CALTAXGOD>") + std::string("</CALTAXGOD>").size();
  text.insert(after, packages);

  // Reading does not check the count, so all 100 packages load.
  auto loaded = LoadText(text);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GOOITEGDS()->Item(1)->PACGS2()->Count(), 100);
  // Writing the loaded root back runs the count check and refuses the 100 packages.
  ExpectError([&] { loaded->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection PACGS2 holds 100 items; it must hold 0 to 99");
}
