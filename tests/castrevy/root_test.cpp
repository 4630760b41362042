// The root of the import declaration, ID15A, and its twin ID15AA: what a new
// root holds, the message fields and their facets, children and collections,
// what sets the twin apart (its name in substitutions and error sources, its
// own class and description) and what does not (element name, entries,
// documents), the count check of the goods items, and declarations written
// through text, files and streams and read back by either class.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Castrevy/Castrevy.hpp"
#include "FacetTable.hpp"
#include "FrameChecks.hpp"
#include "TestSupport.hpp"

using namespace Castrevy;
using test::ExpectError;
using xmlbind::DecimalValue;
namespace errc = xmlbind::errc;

namespace {

// Only the two specializations are defined. They give the name each root uses as the prefix of its
// error sources.
template <class Root>
const char* ClassName();
template <>
const char* ClassName<ID15A>() {
  return "ID15A";
}
template <>
const char* ClassName<ID15AA>() {
  return "ID15AA";
}

// A declaration with the message fields, the header's and the blocks'
// mandatory items and one goods item: the least that writes and reads.
template <class Root>
std::shared_ptr<Root> MinimalDeclaration() {
  auto d = std::make_shared<Root>();
  d->MesSenMES3("GR-TRADER-0042");
  d->MesRecMES6("GR-ICISNET");
  d->DatOfPreMES9("260314");
  d->TimOfPreMES10("0930");
  d->MesIdeMES19("MSG-2026-0001");
  // The minimal declaration sets the message type to ID15A, replacing the CD205A that a new root
  // holds; the full test looks for exactly that text.
  d->MesTypMES20(MessageTypes_ID15A);
  // HEAHEA exists from construction, so its fields are filled in place without setting a new
  // child.
  auto h = d->HEAHEA();
  h->RefNumHEA4("26GR0001000000012345");
  h->TypOfDecHEA24("IM");
  h->TotNumOfIteHEA305("1");
  h->DecDatHEA383("20260314");
  h->DecPlaHEA394("Piraeus");
  h->TypOfDecBx12HEA651("A");
  // GOOITEGDS must hold at least one item when written, so the least writable declaration needs
  // one goods item.
  auto item = d->GOOITEGDS()->AddNew();
  item->IteNumGDS7("1");
  item->NetMasGDS48(DecimalValue::Parse("1200.5"));
  item->ProReqGDI1("40");
  d->STATREP385()->RepStatCodSTATREP386("2");
  d->IMPCUSOFF()->RefNumIMPCUSOFF("GR000101");
  return d;
}

// The same with every member of the root present: the three optional
// message fields, every optional block and every collection with items.
template <class Root>
std::shared_ptr<Root> FullDeclaration() {
  auto d = MinimalDeclaration<Root>();
  d->PriMES15("A");
  // Flag_1 is written as "1", which the full test checks in the output.
  d->TesIndMES18(Flag_1);
  d->CorIdeMES25("CORR-2026-0001");
  auto consignor = std::make_shared<TRACONCO1>();
  consignor->NamCO17("Shanghai Export Co. Ltd");
  consignor->CouCO125("CN");
  d->TRACONCO1(consignor);
  auto consignee = std::make_shared<TRACONCE1>();
  consignee->NamCE17("Αφοί Παπαδόπουλοι Α.Ε.");
  consignee->CouCE125("GR");
  d->TRACONCE1(consignee);
  auto control = std::make_shared<CONRESERS>();
  control->ConResCodERS16("A1");
  d->CONRESERS(control);
  auto seals = std::make_shared<SEAINFSLI>();
  seals->SeaNumSLI2("2");
  seals->SEAIDSID()->AddNew()->SeaIdeSID1("SEAL-001");
  seals->SEAIDSID()->AddNew()->SeaIdeSID1("SEAL-002");
  d->SEAINFSLI(seals);
  // Item numbers start at 1, so Item(2) is the goods item added on the line above.
  d->GOOITEGDS()->AddNew()->IteNumGDS7("2");
  d->GOOITEGDS()->Item(2)->ProReqGDI1("40");
  d->ITI()->AddNew()->CouOfRouCodITI1("CN");
  d->ITI()->AddNew()->CouOfRouCodITI1("EG");
  auto terms = std::make_shared<DELTER>();
  terms->IncCodTDL1("CIF");
  terms->ComInfDELTER387("Piraeus");
  d->DELTER(terms);
  auto transaction = std::make_shared<TRADAT>();
  transaction->CurTRD1("USD");
  transaction->TotAmoInvTRD1(DecimalValue::Parse("84500.00"));
  d->TRADAT(transaction);
  // TRAREP is a mandatory child, so it is filled through its getter rather than replaced like the
  // optional blocks.
  d->TRAREP()->NamTRE1("Piraeus Customs Brokers");
  auto carrier = std::make_shared<CARTRA100>();
  carrier->NamCARTRA121("MSC Mediterranean Shipping");
  d->CARTRA100(carrier);
  d->ADDCON789()->AddNew()->NamAdTraAdCo1("Notify party: Hellenic Logistics");
  auto entry = std::make_shared<ENTCUSOFF>();
  entry->EnCusOffRefNum01("GR000102");
  d->ENTCUSOFF(entry);
  auto provisions = std::make_shared<PROV100>();
  provisions->ShiNamPRO1("MSC ARINA");
  provisions->IMONumPRO2("9839131");
  provisions->ShiFlaPRO3("PA");
  provisions->GroTonPRO4("228741");
  d->PROV100(provisions);
  return d;
}

// Element names of the root's children as they stand in a written document.
std::vector<std::string> ChildElements(const std::string& xml) {
  xmlbind::XmlDocument doc;
  EXPECT_TRUE(doc.LoadXml(xml));
  std::vector<std::string> names;
  // Only element nodes are kept, so text between children is skipped. Repeated list items appear
  // once for each occurrence.
  for (const xmlbind::XmlNode* n = doc.DocumentElement()->firstChild(); n != nullptr; n = n->nextSibling())
    if (n->nodeType() == xmlbind::NODE_ELEMENT) names.emplace_back(n->baseName());
  return names;
}

}  // namespace

// ------------------------------------------------------------------ both roots alike

template <class Root>
class RootTest : public ::testing::Test {
 protected:
  // Error sources take the form "<class>.<property>", so checks made on the twin are expected to
  // carry ID15AA.
  const std::string name_ = ClassName<Root>();
};
using Roots = ::testing::Types<ID15A, ID15AA>;
// Each typed test runs once for ID15A and once for ID15AA.
TYPED_TEST_SUITE(RootTest, Roots);

TYPED_TEST(RootTest, ANewRootHoldsItsMandatoryChildrenAndEmptyCollections) {
  TypeParam d;
  // Both classes write under the element name ID15A.
  EXPECT_EQ(d.ElementName(), "ID15A");
  EXPECT_EQ(d.TargetNamespace(), "");
  EXPECT_EQ(d.MesSenMES3(), "");
  EXPECT_EQ(d.DatOfPreMES9(), "");
  EXPECT_EQ(d.MesTypMES20(), MessageTypes_CD205A);  // the host sets the message's own type

  ASSERT_NE(d.HEAHEA(), nullptr);
  ASSERT_NE(d.TRAREP(), nullptr);
  ASSERT_NE(d.STATREP385(), nullptr);
  ASSERT_NE(d.IMPCUSOFF(), nullptr);
  EXPECT_EQ(d.HEAHEA()->ElementName(), "HEAHEA");
  EXPECT_EQ(d.TRAREP()->ElementName(), "TRAREP");
  EXPECT_EQ(d.STATREP385()->ElementName(), "STATREP385");
  EXPECT_EQ(d.IMPCUSOFF()->ElementName(), "IMPCUSOFF");
  EXPECT_EQ(d.TRACONCO1(), nullptr);
  EXPECT_EQ(d.TRACONCE1(), nullptr);
  EXPECT_EQ(d.CONRESERS(), nullptr);
  EXPECT_EQ(d.SEAINFSLI(), nullptr);
  EXPECT_EQ(d.DELTER(), nullptr);
  EXPECT_EQ(d.TRADAT(), nullptr);
  EXPECT_EQ(d.CARTRA100(), nullptr);
  EXPECT_EQ(d.ENTCUSOFF(), nullptr);
  EXPECT_EQ(d.PROV100(), nullptr);

  // Each row gives a list, its element name, its lower and upper bound, and the class id of the
  // list. GOOITEGDS has -1 as its upper bound, and its count error names only the lower bound.
  test::ExpectNewLists({
      {d.GOOITEGDS(), "GOOITEGDS", 1, -1, 46},
      {d.ITI(), "ITI", 0, 99, 48},
      {d.ADDCON789(), "ADDCON789", 0, 99, 42},
  });
  EXPECT_EQ(d.GOOITEGDS()->AddNew()->ElementName(), "GOOITEGDS");

  // Each root has children of its own.
  TypeParam other;
  // Mandatory children and lists are created for each instance, so two roots never share them.
  EXPECT_NE(other.HEAHEA(), d.HEAHEA());
  EXPECT_NE(other.GOOITEGDS(), d.GOOITEGDS());
}

TYPED_TEST(RootTest, OptionalMessageFieldsRaiseUnderTheClassOwnName) {
  TypeParam d;
  const std::string& c = this->name_;
  EXPECT_FALSE(d.IsValidPriMES15());
  EXPECT_FALSE(d.IsValidTesIndMES18());
  EXPECT_FALSE(d.IsValidCorIdeMES25());
  // Reading an optional field while it is absent raises an error under the class's own name. The
  // text fields give code 7 and the enum gives code 8.
  ExpectError([&] { d.PriMES15(); }, 7, c + ".PriMES15", "The Property PriMES15 is not valid. Set PriMES15Valid = true");
  ExpectError([&] { d.TesIndMES18(); }, 8, c + ".TesIndMES18",
              "The Property TesIndMES18 is not valid. Set TesIndMES18Valid = true");
  ExpectError([&] { d.CorIdeMES25(); }, 7, c + ".CorIdeMES25",
              "The Property CorIdeMES25 is not valid. Set CorIdeMES25Valid = true");

  d.PriMES15("z");
  d.TesIndMES18(Flag_0);
  d.CorIdeMES25("CORR-1");
  EXPECT_EQ(d.PriMES15(), "z");
  EXPECT_EQ(d.TesIndMES18(), Flag_0);
  EXPECT_TRUE(d.IsValidTesIndMES18());
  d.IsValidCorIdeMES25(true);  // the same value: nothing happens
  EXPECT_EQ(d.CorIdeMES25(), "CORR-1");
  // Marking the field absent makes the next read fail again. The stored text is dropped, so
  // marking it present afterwards yields an empty string.
  d.IsValidCorIdeMES25(false);
  test::CatchError([&] { d.CorIdeMES25(); }, 7);
  d.IsValidCorIdeMES25(true);  // present again, and empty
  EXPECT_EQ(d.CorIdeMES25(), "");
  EXPECT_TRUE(d.IsValidCorIdeMES25());

  // The enum behaves the same way: after going absent and present again it reads Flag_0, not the 1
  // that was set before.
  d.TesIndMES18(static_cast<Flag>(1));
  d.IsValidTesIndMES18(false);
  d.IsValidTesIndMES18(true);
  EXPECT_EQ(d.TesIndMES18(), Flag_0);
}

TYPED_TEST(RootTest, MessageFieldsAreCheckedAgainstTheirOwnEntries) {
  const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;
  using R = TypeParam;
  const std::string c = this->name_ + ".";
  const std::vector<test::FieldCases> fields = {
      // Two digits of year, then a month and a day; no leap-year rule.
      {c + "DatOfPreMES9",
       test::TextField<R>("260101", &R::DatOfPreMES9, &R::DatOfPreMES9),
       {{"260131", ok}, {"000229", ok}, {"250229", ok}, {"990430", ok}, {"261130", ok}, {"261231", ok},
        {"261031", ok}, {"260831", ok}, {"260930", ok},
        // "|" is one more member of the bracketed month classes.
        {"260|31", ok}, {"260|15", ok}, {"261|31", ok}, {"261|01", ok},
        {"260230", pattern}, {"260231", pattern}, {"260431", pattern}, {"261131", pattern}, {"261301", pattern},
        {"260001", pattern}, {"260100", pattern}, {"260132", pattern}, {"26|101", pattern}, {"2601 1", pattern},
        {"2601011", length}, {"26011", length}, {"", length}}},
      // Hours 00 to 23 and minutes 00 to 59.
      {c + "TimOfPreMES10",
       test::TextField<R>("1200", &R::TimOfPreMES10, &R::TimOfPreMES10),
       {{"0000", ok}, {"2359", ok}, {"0959", ok}, {"1900", ok}, {"2400", pattern}, {"0060", pattern},
        {"2360", pattern}, {"3000", pattern}, {"12:0", pattern}, {"120", length}, {"12000", length}}},
      // One letter of either case.
      {c + "PriMES15",
       test::TextField<R>("A", &R::PriMES15, &R::PriMES15),
       {{"a", ok}, {"Z", ok}, {"1", pattern}, {"-", pattern}, {"AB", length}, {"", length}}},
      {c + "MesSenMES3",
       test::TextField<R>("S", &R::MesSenMES3, &R::MesSenMES3),
       {{std::string(35, 's'), ok}, {"Α Ω", ok}, {std::string(36, 's'), length}, {"", pattern}}},
      {c + "MesRecMES6",
       test::TextField<R>("R", &R::MesRecMES6, &R::MesRecMES6),
       {{std::string(35, 'r'), ok}, {std::string(36, 'r'), length}, {"", pattern}}},
      {c + "MesIdeMES19",
       test::TextField<R>("M", &R::MesIdeMES19, &R::MesIdeMES19),
       {{std::string(14, 'm'), ok}, {std::string(15, 'm'), length}, {"", pattern}}},
      {c + "CorIdeMES25",
       test::TextField<R>("C", &R::CorIdeMES25, &R::CorIdeMES25),
       {{std::string(14, 'c'), ok}, {std::string(15, 'c'), length}, {"", pattern}}},
  };
  test::RunFieldCases(fields);

  // A refused Let leaves an absent item absent.
  R d;
  test::CatchError([&] { d.PriMES15("12"); }, length);
  // The value was refused before it was stored, so the valid flag the failed Let would have raised
  // stays false.
  EXPECT_FALSE(d.IsValidPriMES15());
}

TYPED_TEST(RootTest, ChildrenTakeTheNameOfTheirPlace) {
  TypeParam d;
  // A mandatory child is renamed, and cannot be replaced by no object.
  auto header = std::make_shared<HEAHEA>();
  header->PrivateSetElementName("Elsewhere");
  d.HEAHEA(header);
  EXPECT_EQ(d.HEAHEA(), header);
  EXPECT_EQ(header->ElementName(), "HEAHEA");
  // Setting a mandatory child to null raises MandatoryChild, and the previous child is kept.
  test::CatchError([&] { d.HEAHEA(nullptr); }, errc::MandatoryChild);
  EXPECT_EQ(d.HEAHEA(), header);
  auto office = std::make_shared<IMPCUSOFF>();
  auto before = d.IMPCUSOFF();
  test::CatchError([&] { d.STATREP385(nullptr); }, errc::MandatoryChild);
  test::CatchError([&] { d.TRAREP(nullptr); }, errc::MandatoryChild);
  test::CatchError([&] { d.IMPCUSOFF(nullptr); }, errc::MandatoryChild);
  EXPECT_EQ(d.IMPCUSOFF(), before);
  // A new office object replaces the one created at construction.
  d.IMPCUSOFF(office);
  EXPECT_EQ(d.IMPCUSOFF(), office);

  // An optional child is renamed when set and absent when set to no object.
  auto terms = std::make_shared<DELTER>();
  EXPECT_EQ(terms->ElementName(), "DELTER");
  terms->PrivateSetElementName("X");
  d.DELTER(terms);
  EXPECT_EQ(terms->ElementName(), "DELTER");
  EXPECT_EQ(d.DELTER(), terms);
  // Setting an optional child to null removes it, and the getter then returns null.
  d.DELTER(nullptr);
  EXPECT_EQ(d.DELTER(), nullptr);

  // Items added from outside take the list's name.
  auto stop = std::make_shared<ITI>();
  stop->PrivateSetElementName("Stop");
  d.ITI()->Add(stop);
  EXPECT_EQ(stop->ElementName(), "ITI");
  EXPECT_EQ(d.ITI()->AddNew()->ElementName(), "ITI");
  EXPECT_EQ(d.ADDCON789()->AddNew()->ElementName(), "ADDCON789");
}

TYPED_TEST(RootTest, WritingFailsInTheCountChecksBeforeAnyGoodsItemIsWritten) {
  auto d = MinimalDeclaration<TypeParam>();
  d->GOOITEGDS()->Clear();
  // The empty goods list is reported by CheckItemCount when writing starts, before any goods item
  // is written.
  ExpectError([&] { d->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection GOOITEGDS holds 0 items; it must hold at least 1");

  auto many = MinimalDeclaration<TypeParam>();
  for (int i = 0; i < 100; ++i) many->ITI()->AddNew()->CouOfRouCodITI1("GR");
  ExpectError([&] { many->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection ITI holds 100 items; it must hold 0 to 99");
  // Removing item 1 brings ITI back to 99. ADDCON789 is then filled with empty items, which shows
  // its items need no content to be counted.
  many->ITI()->Remove(1);
  for (int i = 0; i < 100; ++i) many->ADDCON789()->AddNew();
  ExpectError([&] { many->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection ADDCON789 holds 100 items; it must hold 0 to 99");
  many->ADDCON789()->Remove(100);
  // With both lists at 99 and one goods item every count check passes.
  EXPECT_NO_THROW(many->ToXml());
}

TYPED_TEST(RootTest, AFullDeclarationIsWrittenInEntryOrderAndReadsBackThroughTextFileAndStream) {
  auto d = FullDeclaration<TypeParam>();
  const std::string xml = d->ToXml();
  // Children come out in entry order, not in the order they were set. PROV100 is set after
  // IMPCUSOFF, yet IMPCUSOFF is written last.
  EXPECT_EQ(ChildElements(xml),
            (std::vector<std::string>{"MesSenMES3", "MesRecMES6", "DatOfPreMES9", "TimOfPreMES10", "PriMES15",
                                      "TesIndMES18", "MesIdeMES19", "MesTypMES20", "CorIdeMES25", "HEAHEA",
                                      "TRACONCO1", "TRACONCE1", "CONRESERS", "SEAINFSLI", "GOOITEGDS", "GOOITEGDS",
                                      "ITI", "ITI", "DELTER", "TRADAT", "TRAREP", "STATREP385", "CARTRA100",
                                      "ADDCON789", "ENTCUSOFF", "PROV100", "IMPCUSOFF"}));
  EXPECT_NE(xml.find("<MesTypMES20>ID15A</MesTypMES20>"), std::string::npos);
  EXPECT_NE(xml.find("<TesIndMES18>1</TesIndMES18>"), std::string::npos);

  // The factory reads it as an ID15A, whichever class wrote it.
  auto loaded = std::dynamic_pointer_cast<ID15A>(GetClassFactory()->FromXml(xml));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->ToXml(), xml);
  EXPECT_EQ(loaded->TRACONCE1()->NamCE17(), "Αφοί Παπαδόπουλοι Α.Ε.");
  EXPECT_EQ(loaded->GOOITEGDS()->Count(), 2);
  EXPECT_EQ(loaded->SEAINFSLI()->SEAIDSID()->Count(), 2);
  EXPECT_EQ(loaded->PROV100()->GroTonPRO4(), "228741");

  // The class's own FromXml reads it into an object of that class.
  TypeParam own;
  // The class's own FromXml keeps the class it is called on, so the twin reads a document that
  // names ID15A.
  own.FromXml(xml);
  EXPECT_EQ(own.ToXml(), xml);
  EXPECT_EQ(own.CorIdeMES25(), "CORR-2026-0001");

  // Files and byte streams carry the same document.
  test::ScratchDir dir;
  const std::string file = (dir / "ID15A.xml").string();
  d->ToXmlFile(file);
  TypeParam fromFile;
  fromFile.FromXmlFile(file);
  EXPECT_EQ(fromFile.ToXml(), xml);
  auto factoryFile = std::dynamic_pointer_cast<ID15A>(GetClassFactory()->FromXmlFile(file));
  ASSERT_NE(factoryFile, nullptr);
  EXPECT_EQ(factoryFile->ToXml(), xml);
  // The file holds the indented form with CRLF line ends, which is not the default text produced
  // by ToXml.
  EXPECT_EQ(test::ReadFile(file), d->ToXml(true, xmlbind::OutputFormatting_Indented, xmlbind::LineEnding_CRLF));

  // The byte stream carries exactly the default text, so it can be read back as a string.
  const std::vector<uint8_t> bytes = d->ToXmlStream();
  const std::string streamed(bytes.begin(), bytes.end());
  EXPECT_EQ(streamed, xml);
  TypeParam fromStream;
  fromStream.FromXml(streamed);
  EXPECT_EQ(fromStream.ToXml(), xml);
}

TYPED_TEST(RootTest, AbsentMembersAreLeftOut) {
  auto d = MinimalDeclaration<TypeParam>();
  // Only the mandatory members appear: the three optional message fields, the optional blocks and
  // the empty ITI and ADDCON789 lists are all left out.
  EXPECT_EQ(ChildElements(d->ToXml()),
            (std::vector<std::string>{"MesSenMES3", "MesRecMES6", "DatOfPreMES9", "TimOfPreMES10", "MesIdeMES19",
                                      "MesTypMES20", "HEAHEA", "GOOITEGDS", "TRAREP", "STATREP385", "IMPCUSOFF"}));
  // The representative has no mandatory content: an empty one is written and read.
  EXPECT_NE(d->ToXml(false, xmlbind::OutputFormatting_Compact).find("<TRAREP/>"), std::string::npos);
  TypeParam back;
  back.FromXml(d->ToXml());
  // Fields that were absent in the document stay absent after reading, so their valid flags are
  // false.
  EXPECT_FALSE(back.IsValidPriMES15());
  EXPECT_FALSE(back.IsValidTesIndMES18());
  EXPECT_EQ(back.CARTRA100(), nullptr);
  EXPECT_EQ(back.ToXml(), d->ToXml());
}

TYPED_TEST(RootTest, AMessageTypeOutsideItsListFailsOnlyWhenWritten) {
  auto d = MinimalDeclaration<TypeParam>();
  // An out-of-range value is stored and read back unchanged. It fails with code 9 only when the
  // conversion runs during writing.
  d->MesTypMES20(static_cast<MessageTypes>(197));
  EXPECT_EQ(d->MesTypMES20(), 197);
  ExpectError([&] { d->ToXml(); }, 9, "MessageTypesToString",
              "Unknown enumeration value for Castrevy.MessageTypes [197]");
  d->MesTypMES20(MessageTypes_IK28);
  EXPECT_NE(d->ToXml().find("<MesTypMES20>IK28</MesTypMES20>"), std::string::npos);
  // A Flag outside its list fails the same way, naming FlagToString as the source.
  d->TesIndMES18(static_cast<Flag>(2));
  ExpectError([&] { d->ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Castrevy.Flag [2]");
}

// ------------------------------------------------------------------ what sets the twin apart

TEST(Twin, AnswersToItsOwnNameAndHasItsOwnClassAndDescription) {
  ID15A root;
  ID15AA twin;
  EXPECT_TRUE(root.IsSuitableSubstitution("ID15A"));
  EXPECT_FALSE(root.IsSuitableSubstitution("ID15AA"));
  EXPECT_TRUE(twin.IsSuitableSubstitution("ID15AA"));
  EXPECT_FALSE(twin.IsSuitableSubstitution("ID15A"));

  EXPECT_EQ(root.Meta().classId, ClsName_ID15A);
  EXPECT_EQ(twin.Meta().classId, ClsName_ID15AA);
  EXPECT_STREQ(twin.Meta().className, "ID15AA");
  // The twin's metadata keeps its own class name but shares the root's element name, which is why
  // both classes write the same documents.
  EXPECT_STREQ(twin.Meta().elementName, "ID15A");
  EXPECT_EQ(twin.ElementName(), "ID15A");
  EXPECT_EQ(twin.DispatchTypeName(), "ID15AA");

  // Two descriptions, one per class and thread, with the same settings and entries.
  const xmlbind::ClassDescription& r = root.ClassInfo();
  const xmlbind::ClassDescription& t = twin.ClassInfo();
  // Each class has its own description, and a second twin instance returns the same description as
  // the first.
  EXPECT_NE(&r, &t);
  EXPECT_EQ(&t, &ID15AA().ClassInfo());
  EXPECT_EQ(r.ClassElementName(), "ID15A");
  EXPECT_EQ(t.ClassElementName(), "ID15A");
  EXPECT_EQ(t.ClassNamespace(), "");
  // Both descriptions have 25 entries, and each entry matches in XML name, kind, class id and
  // content mark.
  ASSERT_EQ(r.EntryCount(), 25);
  ASSERT_EQ(t.EntryCount(), 25);
  for (int32_t i = 1; i <= 25; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.EntryAt(i).xmlName, t.EntryAt(i).xmlName);
    EXPECT_EQ(r.EntryAt(i).kind, t.EntryAt(i).kind);
    EXPECT_EQ(r.EntryAt(i).classId, t.EntryAt(i).classId);
    EXPECT_EQ(r.EntryAt(i).contentMark, t.EntryAt(i).contentMark);
  }

  // The twin's checks go to its own description and name it.
  ExpectError([&] { twin.MesSenMES3(""); }, errc::PatternMismatch, "ID15AA.MesSenMES3", "", true);
  ExpectError([&] { root.MesSenMES3(""); }, errc::PatternMismatch, "ID15A.MesSenMES3", "", true);
}

TEST(Twin, TheLoadersNeverMakeOneButItReadsTheDocumentItself) {
  auto twin = FullDeclaration<ID15AA>();
  const std::string xml = twin->ToXml();
  // The factory always builds ID15A from this document, even though the twin wrote it; a freshly
  // constructed ClassFactory does the same.
  auto viaFactory = GetClassFactory()->FromXml(xml);
  EXPECT_NE(std::dynamic_pointer_cast<ID15A>(viaFactory), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<ID15AA>(viaFactory), nullptr);
  ClassFactory own;
  EXPECT_EQ(std::dynamic_pointer_cast<ID15AA>(own.FromXml(xml)), nullptr);

  // Through the factory by id, and by its own FromXml.
  auto made = std::dynamic_pointer_cast<ID15AA>(GetClassFactory()->CreateClass(ClsName_ID15AA));
  ASSERT_NE(made, nullptr);
  made->FromXml(xml);
  EXPECT_EQ(made->ToXml(), xml);
  EXPECT_EQ(made->GOOITEGDS()->Count(), 2);

  // A root and a twin write the same document for the same content.
  EXPECT_EQ(FullDeclaration<ID15A>()->ToXml(), xml);
}

// ------------------------------------------------------------------ the entries

TEST(RootDescription, EntriesNameTheirClassesConversionsAndContentMarks) {
  ID15A root;
  const xmlbind::ClassDescription& d = root.ClassInfo();
  using K = xmlbind::EntryKind;
  struct Expected {
    int32_t entry;
    const char* xmlName;
    K kind;
    int32_t classId;  // child classes and collections
    int32_t mark;     // required children
  };
  // Entries 2 to 4 and 7 are omitted here; the loop further down checks them as text entries.
  const Expected expected[] = {
      {1, "MesSenMES3", K::SimpleElement, 0, 0},         {5, "PriMES15", K::OptionalSimpleElement, 0, 0},
      {6, "TesIndMES18", K::OptionalEnumElement, 0, 0},  {8, "MesTypMES20", K::EnumElement, 0, 0},
      {9, "CorIdeMES25", K::OptionalSimpleElement, 0, 0}, {10, "HEAHEA", K::ChildElement, 0, -1},
      {11, "TRACONCO1", K::OptionalChildElement, 35, 0}, {12, "TRACONCE1", K::OptionalChildElement, 33, 0},
      {13, "CONRESERS", K::OptionalChildElement, 8, 0},  {14, "SEAINFSLI", K::OptionalChildElement, 29, 0},
      {15, "GOOITEGDS", K::CollectionElement, 46, 0},    {16, "ITI", K::CollectionElement, 48, 0},
      {17, "DELTER", K::OptionalChildElement, 9, 0},     {18, "TRADAT", K::OptionalChildElement, 37, 0},
      {19, "TRAREP", K::ChildElement, 0, 0},             {20, "STATREP385", K::ChildElement, 0, -1},
      {21, "CARTRA100", K::OptionalChildElement, 3, 0},  {22, "ADDCON789", K::CollectionElement, 42, 0},
      {23, "ENTCUSOFF", K::OptionalChildElement, 11, 0}, {24, "PROV100", K::OptionalChildElement, 25, 0},
      {25, "IMPCUSOFF", K::ChildElement, 0, -1},
  };
  for (const Expected& x : expected) {
    SCOPED_TRACE(x.xmlName);
    const auto& e = d.EntryAt(x.entry);
    EXPECT_EQ(e.xmlName, x.xmlName);
    EXPECT_EQ(e.property, x.xmlName);
    EXPECT_EQ(e.ns, "");
    EXPECT_EQ(e.kind, x.kind);
    // An optional child's entry names its class; a collection's class is the
    // one the root's Init creates.
    if (x.kind == K::OptionalChildElement) {
      EXPECT_EQ(e.classId, x.classId);
    }
    if (x.kind == K::CollectionElement) {
      EXPECT_EQ(root.CollectionAt(x.entry)->Meta().classId, x.classId);
    }
    if (x.kind == K::ChildElement) {
      // TRAREP is the only mandatory child here whose mark is 0, which matches the empty TRAREP
      // that the minimal declaration writes and reads back.
      EXPECT_EQ(e.contentMark, x.mark);
    }
  }
  // The enum entries name their conversion functions. MessageTypesToString and FlagToString are
  // the error sources seen when an out-of-range value is written.
  EXPECT_EQ(d.EntryAt(6).toStringMethod, "FlagToString");
  EXPECT_EQ(d.EntryAt(6).fromStringMethod, "FlagFromString");
  EXPECT_EQ(d.EntryAt(6).validProperty, "IsValidTesIndMES18");
  EXPECT_EQ(d.EntryAt(8).toStringMethod, "MessageTypesToString");
  EXPECT_EQ(d.EntryAt(8).fromStringMethod, "MessageTypesFromString");
  for (int32_t text : {1, 2, 3, 4, 5, 7, 9}) {
    // Each text entry carries type code 23 and whitespace setting 1.
    EXPECT_EQ(d.EntryAt(text).typeCode, 23);
    EXPECT_EQ(d.EntryAt(text).whitespace, 1);
  }
  // The date pattern reaches the runtime exactly as written, bars and all.
  ASSERT_NE(d.EntryAt(3).pattern, nullptr);
  EXPECT_EQ(d.EntryAt(3).pattern->Expression(),
            "[0-9]{2}(([0][1|3|5|7|8])([0][1-9]|[1-2][0-9]|[3][0-1])|([0][4|6|9])([0][1-9]|[1-2][0-9]|[3][0])|"
            "([0][2])([0][1-9]|[1-2][0-9])|([1][0|2])([0][1-9]|[1-2][0-9]|[3][0-1])|([1][1])([0][1-9]|[1-2][0-9]|"
            "[3][0]))");
  // The date entry has both a pattern and a length of 6. Wrong-length dates therefore fail on
  // length, while six-character dates are matched against the pattern.
  EXPECT_EQ(d.EntryAt(3).length, 6);
  // The time pattern pairs an hour of 00 to 23 with minutes of 00 to 59; the length of 4 excludes
  // anything longer or shorter.
  EXPECT_EQ(d.EntryAt(4).pattern->Expression(), "([2][0-3]|[0][0-9]|[1][0-9])([0-5][0-9])");
  EXPECT_EQ(d.EntryAt(4).length, 4);
}
