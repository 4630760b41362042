// The goods item GOOITEGDS with its lists and children, the goods-item list
// GOOITEGDSCol and the commodity code COMCODGODITM: defaults, absent items,
// facets, decimals held by reference, children renamed by their places, the
// order of the elements, and the lists' members and reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FacetTable.hpp"
#include "Galderix/Galderix.hpp"
#include "GalderixChecks.hpp"
#include "ImportWithoutStatisticsDeclaration.hpp"
#include "TestSupport.hpp"

using namespace Galderix;
using galderix_test::ExpectAbsentItems;
using galderix_test::ExpectFlagsMakeEmptyTextsPresent;
using test::CatchError;
using test::ExpectError;
using test::Field;
using xmlbind::DecimalValue;
namespace errc = xmlbind::errc;

namespace {

// Expected result codes for the field cases: ok means the value must be accepted, the other two
// name the facet that must refuse it.
const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;

// The item's optional text entries, used both to check that a new item reports them absent and
// that setting their flags makes them present as empty texts.
const std::vector<std::string> kItemOptionalTexts = {"GooDesGDS23", "GooDesGDS23LNG", "PreProGDI1",
                                                     "ComNatProGIM1", "CouOfOriGDI1", "Pre4046", "NonCodProdDocGI"};
// The item's decimal entries, reached by name through Invoke below so one loop covers all four.
const std::vector<std::string> kItemDecimals = {"GroMasGDS46", "NetMasGDS48", "SupUniGDI1", "StaValAmoGDI1"};
const std::vector<std::string> kCodes = {"ComNomCMD1", "TARCodCMD1", "TARFirAddCodCMD1", "TARSecAddCodCMD1",
                                         "NAtAddCodCMD1"};

// The names of the child elements of the document element, in order.
std::vector<std::string> ChildNames(const std::string& text) {
  // Parse failure is reported with the parser's reason, but the check is not fatal.
  xmlbind::XmlDocument document;
  EXPECT_TRUE(document.LoadXml(text)) << document.ParseErrorReason();
  std::vector<std::string> names;
  // A run of same-named siblings is recorded once, so a list holding two PREADMREFAR2 elements
  // yields a single PREADMREFAR2 name and the result shows the order of entries, not the count of
  // elements.
  for (const xmlbind::XmlNode* n = document.DocumentElement()->firstChild(); n != nullptr; n = n->nextSibling())
    if (n->nodeType() == xmlbind::NODE_ELEMENT && (names.empty() || names.back() != n->baseName()))
      names.emplace_back(n->baseName());
  return names;
}

}  // namespace

// ---------------------------------------------------------------- goods item

TEST(GoodsItem, NewItemHoldsSixEmptyListsAndNoChild) {
  GOOITEGDS g;
  EXPECT_EQ(g.ElementName(), "GOOITEGDS");
  EXPECT_EQ(g.IteNumGDS7(), "");  // mandatory, unchecked until set
  EXPECT_EQ(g.ProReqGDI1(), "");
  std::vector<std::string> optional = kItemOptionalTexts;
  optional.insert(optional.end(), kItemDecimals.begin(), kItemDecimals.end());
  // Optional texts and decimals are checked together as absent on a fresh item.
  ExpectAbsentItems(g, optional);
  // Each optional child starts as null rather than as an empty object.
  EXPECT_EQ(g.COMCODGODITM(), nullptr);
  EXPECT_EQ(g.POSPAYGI400(), nullptr);
  EXPECT_EQ(g.REL800(), nullptr);
  EXPECT_EQ(g.WARIDGI700(), nullptr);

  // Pairs each list getter with the element name and class id its list must report.
  struct List {
    std::shared_ptr<xmlbind::CollectionObject> list;
    const char* element;
    int32_t classId;
  };
  // Each of the six lists must exist from construction, be empty, carry no namespace and allow 0
  // to 99 entries.
  for (const List& l : {List{g.PREADMREFAR2(), "PREADMREFAR2", ClsName_PREADMREFAR2Col},
                        List{g.PRODOCDC2(), "PRODOCDC2", ClsName_PRODOCDC2Col},
                        List{g.CALTAXGOD(), "CALTAXGOD", ClsName_CALTAXGODCol},
                        List{g.PACGS2(), "PACGS2", ClsName_PACGS2Col}, List{g.GRN(), "GRN", ClsName_GRNCol},
                        List{g.TAXADDELE100(), "TAXADDELE100", ClsName_TAXADDELE100Col}}) {
    SCOPED_TRACE(l.element);
    // A fatal failure here returns from the whole test, not just this iteration.
    ASSERT_NE(l.list, nullptr);
    EXPECT_EQ(l.list->Meta().classId, l.classId);
    EXPECT_EQ(l.list->ElementName(), l.element);
    EXPECT_EQ(l.list->ElementNamespace(), "");
    EXPECT_EQ(l.list->MinOccurs(), 0);
    EXPECT_EQ(l.list->MaxOccurs(), 99);
    EXPECT_EQ(l.list->Count(), 0);
  }
  EXPECT_EQ(g.PACGS2(), g.PACGS2());  // the same list for the item's whole life

  // Only the number and the requested procedure are required; the net mass is optional here.
  g.IteNumGDS7("1");
  g.ProReqGDI1("40");
  // Absent optional entries and empty lists write nothing, so the compact output holds just the
  // two required elements in entry order.
  EXPECT_EQ(g.ToXml(false, xmlbind::OutputFormatting_Compact),
            "<GOOITEGDS><IteNumGDS7>1</IteNumGDS7><ProReqGDI1>40</ProReqGDI1></GOOITEGDS>");
}

TEST(GoodsItem, EveryTextEntryChecksItsFacets) {
  using G = GOOITEGDS;
  // Each field names its entry, a valid starting value, its getter and setter, and value-to-result
  // cases; for IteNumGDS7 "99999" passes at five characters while "100000" fails on length at six,
  // and the empty string fails the pattern rather than the length.
  const std::vector<test::FieldCases> fields = {
      Field<G>("IteNumGDS7", "1", &G::IteNumGDS7, &G::IteNumGDS7,
               {{"99999", ok}, {"00001", ok}, {"100000", length}, {"1a", pattern}, {"", pattern}}),
      Field<G>("GooDesGDS23", "D", &G::GooDesGDS23, &G::GooDesGDS23,
               {{std::string(280, 'd'), ok}, {std::string(281, 'd'), length}, {"", pattern}}),
      Field<G>("GooDesGDS23LNG", "EN", &G::GooDesGDS23LNG, &G::GooDesGDS23LNG,
               {{"el", ok}, {"e", length}, {"e-", pattern}}),
      Field<G>("ProReqGDI1", "40", &G::ProReqGDI1, &G::ProReqGDI1, {{"4x", ok}, {"4", length}, {"400", length}}),
      Field<G>("PreProGDI1", "00", &G::PreProGDI1, &G::PreProGDI1, {{"71", ok}, {"7", length}}),
      Field<G>("ComNatProGIM1", "000", &G::ComNatProGIM1, &G::ComNatProGIM1,
               {{"F45", ok}, {"F4", length}, {"F451", length}}),
      Field<G>("CouOfOriGDI1", "CN", &G::CouOfOriGDI1, &G::CouOfOriGDI1, {{"VN", ok}, {"vn", pattern}, {"V", length}}),
      Field<G>("Pre4046", "100", &G::Pre4046, &G::Pre4046, {{"300", ok}, {"30a", pattern}, {"30", length}}),
      Field<G>("NonCodProdDocGI", "N", &G::NonCodProdDocGI, &G::NonCodProdDocGI,
               {{std::string(280, 'n'), ok}, {std::string(281, 'n'), length}, {"", pattern}}),
  };
  // RunFieldCases applies every case to each field and checks the returned code.
  test::RunFieldCases(fields);

  GOOITEGDS g;
  // A four-character Pre4046 on a fresh item is refused, and the refused value leaves the entry
  // not valid.
  CatchError([&] { g.Pre4046("1000"); }, length);
  EXPECT_FALSE(g.IsValidPre4046());
}

TEST(GoodsItem, FlagsAndDecimals) {
  GOOITEGDS g;
  // Setting each flag on an absent text must make it present with an empty value.
  ExpectFlagsMakeEmptyTextsPresent(g, kItemOptionalTexts);

  for (const std::string& name : kItemDecimals) {
    SCOPED_TRACE(name);
    // Turning on the flag of an absent decimal makes the getter return a new value whose text is
    // "0".
    g.Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyPut, {true});
    auto fresh = std::get<std::shared_ptr<DecimalValue>>(g.Invoke(name, xmlbind::InvokeKind_PropertyGet));
    EXPECT_EQ(fresh->Lexical(), "0");
    // Any value is taken, unchecked, and the object itself is held.
    auto mine = DecimalValue::Parse("-0.125");
    // A put-by-reference stores the caller's object, so the getter returns the very same pointer.
    g.Invoke(name, xmlbind::InvokeKind_PropertyPutRef, {mine});
    EXPECT_EQ(std::get<std::shared_ptr<DecimalValue>>(g.Invoke(name, xmlbind::InvokeKind_PropertyGet)), mine);
    // Switching the flag off and on again replaces the held object with a new zero, while the
    // caller's object keeps "-0.125".
    g.Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyPut, {false});
    g.Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyPut, {true});
    auto reset = std::get<std::shared_ptr<DecimalValue>>(g.Invoke(name, xmlbind::InvokeKind_PropertyGet));
    EXPECT_NE(reset, mine);
    EXPECT_EQ(reset->Lexical(), "0");
    EXPECT_EQ(mine->Lexical(), "-0.125");
  }

  // A change the host makes to its object afterwards is what the item writes.
  auto mass = DecimalValue::Parse("10.5");
  // The item holds the host's object, so assigning 11.25 after the set, in place of 10.5, changes
  // what the item writes.
  g.NetMasGDS48(mass);
  mass->Assign("11.25");
  EXPECT_NE(g.ToXml().find("<NetMasGDS48>11.25</NetMasGDS48>"), std::string::npos);
}

TEST(GoodsItem, ChildrenTakeTheNamesOfTheirPlaces) {
  GOOITEGDS g;
  // Each child is made by the factory under the name "X"; the setters below must rename it to the
  // name of the entry it is placed in.
  auto code = std::dynamic_pointer_cast<COMCODGODITM>(GetClassFactory()->CreateNamedClass(ClsName_COMCODGODITM, "X"));
  auto postponed = std::dynamic_pointer_cast<POSPAYGI400>(GetClassFactory()->CreateNamedClass(ClsName_POSPAYGI400, "X"));
  auto relief = std::dynamic_pointer_cast<REL800>(GetClassFactory()->CreateNamedClass(ClsName_REL800, "X"));
  auto warehouse = std::dynamic_pointer_cast<WARIDGI700>(GetClassFactory()->CreateNamedClass(ClsName_WARIDGI700, "X"));
  g.COMCODGODITM(code);
  g.POSPAYGI400(postponed);
  g.REL800(relief);
  g.WARIDGI700(warehouse);
  EXPECT_EQ(g.COMCODGODITM(), code);
  EXPECT_EQ(code->ElementName(), "COMCODGODITM");
  EXPECT_EQ(postponed->ElementName(), "POSPAYGI400");
  EXPECT_EQ(relief->ElementName(), "REL800");
  EXPECT_EQ(warehouse->ElementName(), "WARIDGI700");
  // Setting null removes a child again, so its element disappears from the output.
  g.COMCODGODITM(nullptr);
  g.WARIDGI700(nullptr);
  EXPECT_EQ(g.COMCODGODITM(), nullptr);
  const std::string text = g.ToXml(false, xmlbind::OutputFormatting_Compact);
  EXPECT_EQ(text.find("COMCODGODITM"), std::string::npos);
  EXPECT_EQ(text.find("WARIDGI700"), std::string::npos);
  // The empty POSPAYGI400 is written self-closed and directly followed by REL800, since WARIDGI700
  // was removed.
  EXPECT_NE(text.find("<POSPAYGI400/><REL800>"), std::string::npos) << text;

  // The entries name the children's ids for the reader.
  using K = xmlbind::EntryKind;
  // The entry numbers are the 1-based positions of these four children in the element order
  // checked in the next test.
  for (auto [entry, id] : {std::pair{16, ClsName_COMCODGODITM}, std::pair{21, ClsName_POSPAYGI400},
                           std::pair{22, ClsName_REL800}, std::pair{23, ClsName_WARIDGI700}}) {
    EXPECT_EQ(g.ClassInfo().EntryAt(entry).kind, K::OptionalChildElement);
    EXPECT_EQ(g.ClassInfo().EntryAt(entry).classId, id);
  }
}

TEST(GoodsItem, ListsAndChildrenStandInEntryOrder) {
  // Takes the first goods item of the example declaration; list positions start at 1.
  auto item = example::BuildImportWithoutStatisticsDeclaration(1)->GOOITEGDS()->Item(1);
  const std::vector<std::string> expected = {
      "IteNumGDS7",  "GooDesGDS23", "GooDesGDS23LNG", "GroMasGDS46",  "NetMasGDS48",  "ProReqGDI1",
      "PreProGDI1",  "ComNatProGIM1", "CouOfOriGDI1", "SupUniGDI1",   "Pre4046",      "StaValAmoGDI1",
      "NonCodProdDocGI", "PREADMREFAR2", "PRODOCDC2", "COMCODGODITM", "CALTAXGOD",    "PACGS2",
      "GRN",         "TAXADDELE100", "POSPAYGI400", "REL800",       "WARIDGI700"};
  // Each name stands once per list run, so this fixes the relative order of all 23 entries.
  EXPECT_EQ(ChildNames(item->ToXml()), expected);

  // Read back, each list takes its run of elements and each child its element.
  auto loaded = std::dynamic_pointer_cast<GOOITEGDS>(GetClassFactory()->FromXml(item->ToXml()));
  ASSERT_NE(loaded, nullptr);
  // The example item holds two PREADMREFAR2 and at least two TAXADDELE100, the second with unit
  // code "KGM".
  EXPECT_EQ(loaded->PREADMREFAR2()->Count(), 2);
  EXPECT_EQ(loaded->TAXADDELE100()->Item(2)->SupUniCodTAXADDELE101(), "KGM");
  EXPECT_EQ(loaded->COMCODGODITM()->ElementName(), "COMCODGODITM");
  // Writing the loaded item reproduces the original text exactly.
  EXPECT_EQ(loaded->ToXml(), item->ToXml());

  // An element out of its place is refused.
  std::string text = item->ToXml(false, xmlbind::OutputFormatting_Compact);
  // Cuts out the whole first COMCODGODITM element; 15 is the length of its closing tag
  // "</COMCODGODITM>".
  const std::string code = text.substr(text.find("<COMCODGODITM>"),
                                       text.find("</COMCODGODITM>") + 15 - text.find("<COMCODGODITM>"));
  text.erase(text.find(code), code.size());
  // Reinserted before REL800, the code now follows POSPAYGI400, after its place in the entry
  // order, so reading must throw.
  text.insert(text.find("<REL800>"), code);
  EXPECT_THROW(GetClassFactory()->FromXml(text), xmlbind::Error);
}

// ---------------------------------------------------------------- goods-item list

TEST(GoodsItemList, AddRenamesInsertsWhereAskedAndRaisesOneChangeEach) {
  IA15A root;
  auto items = root.GOOITEGDS();
  int changes = 0;
  // Counts every change notification the list raises.
  items->OnCollectionChange([&] { ++changes; });
  auto first = items->AddNew();
  EXPECT_EQ(first->ElementName(), "GOOITEGDS");
  auto own = std::make_shared<GOOITEGDS>();
  // A host object given another name is renamed by Add to the list's element name.
  own->PrivateSetElementName("Item");
  EXPECT_EQ(items->Add(own, 1), own);  // before the first
  EXPECT_EQ(own->ElementName(), "GOOITEGDS");
  auto last = std::make_shared<GOOITEGDS>();
  // The third argument inserts after that position; the second, as above, inserts before one.
  items->Add(last, std::nullopt, 2);  // after the last
  ASSERT_EQ(items->Count(), 3);
  EXPECT_EQ(items->Item(1), own);
  EXPECT_EQ(items->Item(2), first);
  EXPECT_EQ(items->Item(3), last);
  // Three adds raise exactly three changes, one each.
  EXPECT_EQ(changes, 3);

  // Removing the first item shifts the others down, leaving two.
  items->Remove(1);
  EXPECT_EQ(items->Item(1), first);
  CatchError([&] { items->Item(3); }, errc::IndexOutOfRange);
  // Giving both a before and an after position is refused, and the list keeps its two items.
  CatchError([&] { items->Add(std::make_shared<GOOITEGDS>(), 1, 1); }, errc::BadPosition);
  EXPECT_EQ(items->Count(), 2);
  changes = 0;
  items->Clear();
  // Clear raises one change per item it removes, here two.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(items->Count(), 0);

  // Substitution accepts only the item's element name, for the list and its items alike, never the
  // list's class name.
  EXPECT_TRUE(items->IsSuitableSubstitution("GOOITEGDS"));
  EXPECT_TRUE(first->IsSuitableSubstitution("GOOITEGDS"));
  EXPECT_FALSE(items->IsSuitableSubstitution("GOOITEGDSCol"));
  EXPECT_FALSE(first->IsSuitableSubstitution("GOOITEGDSCol"));
  EXPECT_EQ(items->TargetNamespace(), "");

  // A list made by the host on its own has no name and no bounds until its Init.
  GOOITEGDSCol alone;
  EXPECT_EQ(alone.ElementName(), "");
  EXPECT_EQ(alone.MinOccurs(), 0);
  // Items added to an unnamed list take its empty name.
  EXPECT_EQ(alone.AddNew()->ElementName(), "");
}

TEST(GoodsItemList, AListAcceptsAnyNumberOfEntriesUntilItIsWritten) {
  GOOITEGDS g;
  g.IteNumGDS7("1");
  g.ProReqGDI1("40");
  // AddNew does not check the upper bound, so 100 entries, one past the maximum of 99, are
  // accepted.
  for (int i = 0; i < 100; ++i) {
    auto p = g.PACGS2()->AddNew();
    EXPECT_EQ(p->ElementName(), "PACGS2");
    p->KinOfPacGS23("CT");
  }
  EXPECT_EQ(g.PACGS2()->Count(), 100);
  // The count is checked only when the item is written, which fails with the list name, its count
  // and its bounds.
  ExpectError([&] { g.ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection PACGS2 holds 100 items; it must hold 0 to 99");
  // Removing the last entry brings the list back within bounds, so writing and reading back
  // succeed with 99 entries.
  g.PACGS2()->Remove(100);
  auto loaded = std::dynamic_pointer_cast<GOOITEGDS>(GetClassFactory()->FromXml(g.ToXml()));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->PACGS2()->Count(), 99);
}

// ---------------------------------------------------------------- commodity code

TEST(CommodityCode, AllFiveCodesAreOptional) {
  COMCODGODITM c;
  EXPECT_EQ(c.ElementName(), "COMCODGODITM");
  ExpectAbsentItems(c, kCodes);
  // With all five codes absent the element is written self-closed.
  EXPECT_EQ(c.ToXml(false, xmlbind::OutputFormatting_Compact), "<COMCODGODITM/>");
  ExpectFlagsMakeEmptyTextsPresent(c, kCodes);

  // A Let sets the flag; setting it again keeps the text; clearing it resets the text.
  c.TARCodCMD1("00");
  EXPECT_TRUE(c.IsValidTARCodCMD1());
  c.IsValidTARCodCMD1(true);
  EXPECT_EQ(c.TARCodCMD1(), "00");
  c.IsValidTARCodCMD1(false);
  // Once the flag is cleared, reading the text fails with code 7 and a message naming the flag to
  // set.
  ExpectError([&] { c.TARCodCMD1(); }, 7, "COMCODGODITM.TARCodCMD1",
              "The Property TARCodCMD1 is not valid. Set TARCodCMD1Valid = true");
  // Setting the text again sets the flag again, so reading works without touching the flag.
  c.TARCodCMD1("10");
  EXPECT_EQ(c.TARCodCMD1(), "10");

  // Any one code may stand alone; the element keeps its name written on its own.
  COMCODGODITM national;
  national.NAtAddCodCMD1("0000");
  EXPECT_EQ(national.ToXml(false, xmlbind::OutputFormatting_Compact),
            "<COMCODGODITM><NAtAddCodCMD1>0000</NAtAddCodCMD1></COMCODGODITM>");
  auto loaded = std::dynamic_pointer_cast<COMCODGODITM>(GetClassFactory()->FromXml(national.ToXml()));
  ASSERT_NE(loaded, nullptr);
  // Codes absent from the read text stay not valid after loading.
  EXPECT_FALSE(loaded->IsValidComNomCMD1());
  EXPECT_EQ(loaded->NAtAddCodCMD1(), "0000");
}

TEST(CommodityCode, EveryCodeChecksItsFacets) {
  using C = COMCODGODITM;
  const std::vector<test::FieldCases> fields = {
      // Four to eight digits, bounded by the pattern alone.
      Field<C>("ComNomCMD1", "8507", &C::ComNomCMD1, &C::ComNomCMD1,
               {{"1234", ok}, {"12345678", ok}, {"123456", ok}, {"123", pattern}, {"123456789", pattern},
                {"12a4", pattern}, {"", pattern}}),
      Field<C>("TARCodCMD1", "00", &C::TARCodCMD1, &C::TARCodCMD1, {{"a ", ok}, {"0", length}, {"000", length}}),
      Field<C>("TARFirAddCodCMD1", "8900", &C::TARFirAddCodCMD1, &C::TARFirAddCodCMD1,
               {{"A1B2", ok}, {"890", length}, {"89000", length}}),
      Field<C>("TARSecAddCodCMD1", "4100", &C::TARSecAddCodCMD1, &C::TARSecAddCodCMD1,
               {{"4101", ok}, {"41", length}}),
      Field<C>("NAtAddCodCMD1", "0000", &C::NAtAddCodCMD1, &C::NAtAddCodCMD1, {{"X123", ok}, {"", length}}),
  };
  test::RunFieldCases(fields);
}
