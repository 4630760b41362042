// Whole export declarations: what a new root holds, its phase and correlation
// members and its entry order, the example document, and complete
// declarations written and read through text, files and byte streams.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ExportDeclaration.hpp"
#include "Orvantel/Orvantel.hpp"
#include "Completeness.hpp"
#include "DocumentChecks.hpp"
#include "TestSupport.hpp"

using namespace Orvantel;
using test::ExpectError;
namespace fs = std::filesystem;

namespace {

const fs::path kExampleFile = fs::path(EXAMPLES_DIR) / "CC515C.xml";

std::shared_ptr<CC515C> LoadText(const std::string& text) {
  return std::dynamic_pointer_cast<CC515C>(GetClassFactory()->FromXml(text));
}

std::shared_ptr<CC515C> LoadFile(const fs::path& file) {
  return std::dynamic_pointer_cast<CC515C>(GetClassFactory()->FromXmlFile(file.string()));
}

}  // namespace

// ---------------------------------------------------------------- a new root

TEST(NewDeclaration, HoldsTheWholeRequiredSubtree) {
  // A default-constructed root comes with its required children already made. Its optional single
  // children stay null, and its collections exist but hold nothing, so each case is checked apart
  // below.
  CC515C d;
  EXPECT_EQ(d.ElementName(), "CC515C");
  // Each pair holds the element name the child must report. A child returned by the wrong accessor
  // then fails with that name printed through the streamed message.
  const std::vector<std::pair<std::string, std::shared_ptr<xmlbind::XmlObjectBase>>> required = {
      {"ExportOperation", d.ExportOperation()}, {"CustomsOfficeOfExport", d.CustomsOfficeOfExport()},
      {"CustomsOfficeOfExitDeclared", d.CustomsOfficeOfExitDeclared()}, {"Exporter", d.Exporter()},
      {"Declarant", d.Declarant()}, {"GoodsShipment", d.GoodsShipment()}};
  for (const auto& [name, child] : required) {
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(child->ElementName(), name);
  }

  // The goods shipment made its own required child and its goods-item list.
  auto shipment = d.GoodsShipment();
  ASSERT_NE(shipment->Consignment(), nullptr);
  EXPECT_EQ(shipment->Consignment()->ElementName(), "Consignment");
  // The list exists while empty. A count of 0 is below its minimum of 1, and the refusal test
  // further down shows that writing is rejected at that count.
  auto items = shipment->GoodsItem();
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->ElementName(), "GoodsItem");
  // An empty namespace means goods items are matched and written unqualified. The reading tests
  // show that a prefixed child does not match an unqualified member.
  EXPECT_EQ(items->ElementNamespace(), "");
  EXPECT_EQ(items->MinOccurs(), 1);
  EXPECT_EQ(items->MaxOccurs(), 999);
  EXPECT_EQ(items->Count(), 0);

  // Authorisation is optional with bounds 0 to 9. It is still created as an empty collection
  // rather than left null, unlike the optional single children checked after it.
  auto authorisations = d.Authorisation();
  ASSERT_NE(authorisations, nullptr);
  EXPECT_EQ(authorisations->ElementName(), "Authorisation");
  EXPECT_EQ(authorisations->MinOccurs(), 0);
  EXPECT_EQ(authorisations->MaxOccurs(), 9);
  EXPECT_EQ(authorisations->Count(), 0);

  // Optional single children start null and stay so until a child object is assigned to them.
  EXPECT_EQ(d.CustomsOfficeOfPresentation(), nullptr);
  EXPECT_EQ(d.SupervisingCustomsOffice(), nullptr);
  EXPECT_EQ(d.Representative(), nullptr);
  EXPECT_EQ(d.CurrencyExchange(), nullptr);
  EXPECT_EQ(d.DeferredPayment(), nullptr);

  // Each root makes its own subtree.
  CC515C other;
  // The pointers differ, so the subtree is made per root and not shared. A change to one root's
  // shipment or lists cannot show up in another root.
  EXPECT_NE(other.GoodsShipment(), shipment);
  EXPECT_NE(other.GoodsShipment()->GoodsItem(), items);
  EXPECT_NE(other.Authorisation(), authorisations);
}

TEST(NewDeclaration, PhaseAndCorrelationAreAbsentUntilSet) {
  CC515C d;
  // ExpectError matches the error number, the source and this exact description. The description
  // names the flag a caller must set.
  const std::string phaseMissing = "The Property PhaseID is not valid. Set PhaseIDValid = true";
  EXPECT_FALSE(d.IsValidPhaseID());
  // Reading an attribute that was never set throws error 8 rather than returning a default value.
  ExpectError([&] { d.PhaseID(); }, 8, "CC515C.PhaseID", phaseMissing);

  d.PhaseID(PhaseIDtype_AES1FullStop0);
  EXPECT_TRUE(d.IsValidPhaseID());
  EXPECT_EQ(d.PhaseID(), PhaseIDtype_AES1FullStop0);
  d.IsValidPhaseID(true);  // unchanged flag: the value stays
  EXPECT_EQ(d.PhaseID(), PhaseIDtype_AES1FullStop0);

  // Clearing the flag hides the value. Reading then throws the same error as for a root that never
  // had one.
  d.IsValidPhaseID(false);
  ExpectError([&] { d.PhaseID(); }, 8, "CC515C.PhaseID", phaseMissing);
  d.IsValidPhaseID(true);  // back with the first member, not the value set before
  EXPECT_EQ(d.PhaseID(), PhaseIDtype_AES1FullStop1);
  // The member that comes back has the numeric value 0.
  EXPECT_EQ(static_cast<int32_t>(d.PhaseID()), 0);

  // The correlation identifier fails with number 7, not 8. Its description spells the member the
  // XML way, with a lower-case first letter.
  EXPECT_FALSE(d.IsValidCorrelationIdentifier());
  ExpectError([&] { d.CorrelationIdentifier(); }, 7, "CC515C.CorrelationIdentifier",
              "The Property correlationIdentifier is not valid. Set correlationIdentifierValid = true");
  // Setting a value marks the item valid on its own, with no separate flag call.
  d.CorrelationIdentifier("CORR-1");
  EXPECT_EQ(d.CorrelationIdentifier(), "CORR-1");
}

// One expected row of the class description: the 1-based entry index, the XML name, and the kind
// that decides how the entry is read and written.
struct EntryCase {
  int32_t index;
  const char* xmlName;
  xmlbind::EntryKind kind;
};

TEST(NewDeclaration, EntriesStandInMessageOrderWithThePhaseLast) {
  using K = xmlbind::EntryKind;
  // Elements take indexes 1 to 18 in message order. The single attribute PhaseID follows them all
  // at 19, which is why FirstAttribute reports 19 as well.
  const std::vector<EntryCase> cases = {
      {1, "messageSender", K::SimpleElement},
      {2, "messageRecipient", K::SimpleElement},
      {3, "preparationDateAndTime", K::SimpleElement},
      {4, "messageIdentification", K::SimpleElement},
      {5, "messageType", K::EnumElement},
      {6, "correlationIdentifier", K::OptionalSimpleElement},
      {7, "ExportOperation", K::ChildElement},
      {8, "Authorisation", K::CollectionElement},
      {9, "CustomsOfficeOfPresentation", K::OptionalChildElement},
      {10, "CustomsOfficeOfExport", K::ChildElement},
      {11, "CustomsOfficeOfExitDeclared", K::ChildElement},
      {12, "SupervisingCustomsOffice", K::OptionalChildElement},
      {13, "Exporter", K::ChildElement},
      {14, "Declarant", K::ChildElement},
      {15, "Representative", K::OptionalChildElement},
      {16, "CurrencyExchange", K::OptionalChildElement},
      {17, "DeferredPayment", K::OptionalChildElement},
      {18, "GoodsShipment", K::ChildElement},
      {19, "PhaseID", K::EnumAttribute},
  };
  CC515C d;
  const xmlbind::ClassDescription& info = d.ClassInfo();
  ASSERT_EQ(info.EntryCount(), 19);
  EXPECT_EQ(info.FirstAttribute(), 19);
  for (const auto& c : cases) {
    const auto& entry = info.EntryAt(c.index);
    EXPECT_EQ(entry.xmlName, c.xmlName) << c.index;
    EXPECT_EQ(entry.kind, c.kind) << c.xmlName;
    // Only required child elements are checked for a contentMark of -1. Other kinds may carry
    // another value.
    if (c.kind == K::ChildElement) {
      EXPECT_EQ(entry.contentMark, -1) << c.xmlName;
    }
  }
  // Entries name, as strings, the conversion functions of their enumeration and the property that
  // reports validity.
  EXPECT_EQ(info.EntryAt(5).toStringMethod, "MessageTypesToString");
  EXPECT_EQ(info.EntryAt(6).validProperty, "IsValidCorrelationIdentifier");
  EXPECT_EQ(info.EntryAt(6).typeCode, xmlbind::EntryTypeCode_String);
  EXPECT_EQ(info.EntryAt(19).validProperty, "IsValidPhaseID");
  EXPECT_EQ(info.EntryAt(19).toStringMethod, "PhaseIDtypeToString");
  EXPECT_EQ(info.EntryAt(19).fromStringMethod, "PhaseIDtypeFromString");

  // The correlation identifier is checked under entry 6: its pattern, and its
  // name in the refusal. A refused text leaves the item absent.
  auto e = test::CatchError([&] { d.CorrelationIdentifier(std::string(36, 'C')); }, xmlbind::errc::PatternMismatch);
  // The source uses the class and C++ property name, while the description uses the XML member
  // name.
  EXPECT_EQ(e.Source(), "CC515C.CorrelationIdentifier");
  EXPECT_NE(e.Description().find("correlationIdentifier"), std::string::npos) << e.Description();
  EXPECT_FALSE(d.IsValidCorrelationIdentifier());
  // Thirty-five characters pass where thirty-six were refused, so the pattern's length limit lies
  // exactly between the two.
  d.CorrelationIdentifier(std::string(35, 'C'));
  EXPECT_TRUE(d.IsValidCorrelationIdentifier());
}

// ---------------------------------------------------------------- the example document

TEST(ExampleDocument, LoadsFieldByFieldAndWritesBackByteIdentical) {
  // The raw bytes of the file are compared with ToXml output. The writer must therefore reproduce
  // the declaration, indentation and line endings of the example exactly.
  const std::string bytes = test::ReadFile(kExampleFile);
  ASSERT_FALSE(bytes.empty()) << kExampleFile;

  // One loaded object comes back for each way of reading, paired with a label. SCOPED_TRACE prints
  // that label, so a failure names the way that went wrong.
  const auto loaded = test::LoadedEveryWay<CC515C>(GetClassFactory(), kExampleFile, bytes);

  for (const auto& [how, d] : loaded) {
    SCOPED_TRACE(how);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ToXml(), bytes);

    // Root header and its attribute.
    EXPECT_EQ(d->MessageSender(), "DE0001EXPORTER");
    EXPECT_EQ(d->MessageRecipient(), "NTA.DE");
    // Date-time values keep their lexical text and record whether it was a date-time or a plain
    // date. The supporting document's validity date further down is a Date.
    EXPECT_EQ(d->PreparationDateAndTime()->Lexical(), "2026-12-13T09:30:00");
    EXPECT_EQ(d->PreparationDateAndTime()->ValueKind(), xmlbind::DateTimeKind_DateTime);
    EXPECT_EQ(d->MessageType(), MessageTypes_CC515C);
    EXPECT_EQ(d->CorrelationIdentifier(), "CORR-2026-000042");
    EXPECT_TRUE(d->IsValidPhaseID());
    EXPECT_EQ(d->PhaseID(), PhaseIDtype_AES1FullStop0);
    EXPECT_EQ(d->ExportOperation()->LRN(), "26DE0040580000042EX");
    // Decimals are compared as text, so a trailing zero such as the last 0 of 54963.90 must
    // survive loading.
    EXPECT_EQ(d->ExportOperation()->TotalAmountInvoiced()->Lexical(), "54963.90");
    EXPECT_EQ(d->CustomsOfficeOfExport()->ReferenceNumber(), "DE004058");
    EXPECT_EQ(d->CustomsOfficeOfExitDeclared()->ReferenceNumber(), "NL000396");
    EXPECT_EQ(d->CurrencyExchange()->ExchangeRate()->Lexical(), "0.92150");

    ASSERT_EQ(d->Authorisation()->Count(), 2);
    // Item is 1-based: Item(2) is the second and last of the two authorisations.
    auto authorisation = d->Authorisation()->Item(2);
    EXPECT_EQ(authorisation->ElementName(), "Authorisation");
    EXPECT_EQ(authorisation->SequenceNumber()->Lexical(), "2");
    EXPECT_EQ(authorisation->Type_(), "C514");
    EXPECT_EQ(authorisation->ReferenceNumber(), "DEC514/2026/0017");
    EXPECT_EQ(authorisation->HolderOfAuthorisation(), "DE734589120000001");

    auto address = d->Exporter()->Address();
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->ElementName(), "Address");
    EXPECT_EQ(address->StreetAndNumber(), "Kaiserkai 12");
    EXPECT_EQ(address->Postcode(), "20457");
    EXPECT_EQ(address->City(), "Hamburg");
    EXPECT_EQ(address->Country(), "DE");
    EXPECT_EQ(d->Declarant()->Name_(), "Elbspedition Zollagentur GmbH & Co. KG");
    // Non-ASCII letters in a value read back unchanged.
    EXPECT_EQ(d->Declarant()->Address()->StreetAndNumber(), "Große Elbstraße 145");

    // Goods items, in order, with their commodity and taxes.
    auto items = d->GoodsShipment()->GoodsItem();
    ASSERT_EQ(items->Count(), 3);
    // The loop compares each item's number with its position 1 to 3. Items reordered on load would
    // fail here.
    for (int32_t i = 1; i <= 3; ++i) {
      EXPECT_EQ(items->Item(i)->ElementName(), "GoodsItem");
      EXPECT_EQ(items->Item(i)->DeclarationGoodsItemNumber()->Lexical(), std::to_string(i));
    }
    auto commodity = items->Item(2)->Commodity();
    EXPECT_EQ(commodity->DescriptionOfGoods(), "Radial ball bearings, outer diameter > 30 mm, for industrial gearboxes");
    EXPECT_EQ(commodity->CommodityCode()->HarmonizedSystemSubHeadingCode(), "848210");
    EXPECT_EQ(commodity->CommodityCode()->CombinedNomenclatureCode(), "90");
    auto taxes = items->Item(1)->Commodity()->CalculationOfTaxes();
    ASSERT_NE(taxes, nullptr);
    EXPECT_EQ(taxes->TotalDutiesAndTaxesAmount()->Lexical(), "5644.76");
    // Nested lists are reached with a 1-based Item call at each level: the first duties-and-taxes
    // entry, then its second tax base.
    auto base = taxes->DutiesAndTaxes()->Item(1)->TaxBase()->Item(2);
    // These are consistent with each other. A rate of 7.00 on 13684.28 gives 957.8996, which
    // rounds to 957.90, but the test compares texts only and computes nothing.
    EXPECT_EQ(base->TaxRate()->Lexical(), "7.00");
    EXPECT_EQ(base->Amount()->Lexical(), "13684.28");
    EXPECT_EQ(base->TaxAmount()->Lexical(), "957.90");
    auto invoice = items->Item(3)->SupportingDocument()->Item(1);
    EXPECT_EQ(invoice->ValidityDate()->ValueKind(), xmlbind::DateTimeKind_Date);
    EXPECT_EQ(invoice->ValidityDate()->Lexical(), "2027-06-30");

    // Consignment: the location's coordinates and a container.
    auto consignment = d->GoodsShipment()->Consignment();
    auto gnss = consignment->LocationOfGoods()->GNSS();
    ASSERT_NE(gnss, nullptr);
    EXPECT_EQ(gnss->Latitude(), "53.504812");
    EXPECT_EQ(gnss->Longitude(), "9.932641");
    EXPECT_EQ(consignment->TransportEquipment()->Item(1)->ContainerIdentificationNumber(), "MSKU1234565");
    EXPECT_EQ(consignment->GrossMass()->Lexical(), "1336.900");
  }
}

// ---------------------------------------------------------------- built declarations

TEST(BuiltDeclaration, HoldsEveryClassAndEveryOptionalMember) {
  // Four goods items differ from the 2 given to every other list, so a list filled with the wrong
  // count shows up as a gap.
  const int32_t goodsItems = 4;
  auto d = example::BuildExportDeclaration(goodsItems);
  xmlbind::XmlDocument document;
  // The built tree is written and parsed into a generic document. The completeness check then
  // walks the written XML rather than the objects.
  ASSERT_TRUE(document.LoadXml(d->ToXml())) << document.ParseErrorReason();

  std::set<std::string> classes;
  std::vector<std::string> gaps;
  // The check walks the document against the class metadata. The lambda gives the expected entry
  // count per list name: 4 for GoodsItem and 2 for any other. The check collects the class names
  // it meets and any missing members.
  test::CheckComplete(
      *document.DocumentElement(), CC515C::kMeta,
      [&](std::string_view list) { return list == "GoodsItem" ? static_cast<size_t>(goodsItems) : 2; }, "CC515C",
      classes, gaps);
  EXPECT_EQ(gaps, std::vector<std::string>{});

  // Every element class of the library is in the tree but the four annotations.
  const xmlbind::LibraryMeta& library = *CC515C::kMeta.library;
  // Class ids run from 1 to elementClassCount, while elementClasses is indexed from 0, hence id -
  // 1.
  for (int32_t id = 1; id <= library.elementClassCount; ++id) {
    const std::string name = library.elementClasses[id - 1]->className;
    const bool annotation = name == "CodeList" || name == "Condition" || name == "Description" || name == "Rule";
    // Each of the four annotation classes must be absent, and every other class must have been
    // met.
    EXPECT_EQ(classes.count(name), annotation ? 0u : 1u) << name;
  }

  // Items differ by their number; the totals are the sums of the items.
  auto items = d->GoodsShipment()->GoodsItem();
  EXPECT_NE(items->Item(1)->Commodity()->CommodityCode()->HarmonizedSystemSubHeadingCode(),
            items->Item(2)->Commodity()->CommodityCode()->HarmonizedSystemSubHeadingCode());
  EXPECT_NE(items->Item(1)->StatisticalValue()->Lexical(), items->Item(2)->StatisticalValue()->Lexical());
  // Amounts carry two decimals, so their digits without the point are cents.
  auto cents = [](std::string amount) { return std::stoll(amount.erase(amount.size() - 3, 1)); };
  int64_t invoicedCents = 0;
  // The lambda adds the amount of the first supporting document of each goods item.
  for (const auto& item : *items) invoicedCents += cents(item->SupportingDocument()->Item(1)->Amount()->Lexical());
  // Comparing whole cents avoids floating-point rounding in the sum.
  EXPECT_EQ(cents(d->ExportOperation()->TotalAmountInvoiced()->Lexical()), invoicedCents);
}

TEST(BuiltDeclaration, RoundTripsThroughTextFileAndStream) {
  struct Case {
    int goodsItems;
    bool everyOptionalMember;
  };
  const test::ScratchDir dir;
  // The first case uses five items with every optional member. The second uses a single item, the
  // lower bound of GoodsItem, with required members only.
  for (const Case c : {Case{5, true}, Case{1, false}}) {
    SCOPED_TRACE(std::to_string(c.goodsItems) + (c.everyOptionalMember ? " full" : " required only"));
    auto d = example::BuildExportDeclaration(c.goodsItems, c.everyOptionalMember);
    const std::string text = d->ToXml();

    auto viaText = LoadText(text);
    ASSERT_NE(viaText, nullptr);
    EXPECT_EQ(viaText->GoodsShipment()->GoodsItem()->Count(), c.goodsItems);
    EXPECT_EQ(viaText->ToXml(), text);

    // The helpers write the declaration themselves and read it back through this loader as a
    // CC515C. Both cases reuse the same file names in one scratch directory.
    const test::FileLoader load = [](const std::string& file) { return LoadFile(file); };
    test::ExpectFileReadsBack(*d, dir / "declaration.xml", load, text);
    test::ExpectStreamsReadBack(*d, dir.path(), "declaration", load, text);
  }
}

TEST(BuiltDeclaration, GoodsItemCountOutsideOneTo999IsRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    int built;
    bool addOneMore;  // the 1000th item: a second reference to the last one
    const char* description;
  };
  // Each case misses the bounds by one: 0 is below the minimum of 1, and 1000 is above the maximum
  // of 999.
  const std::vector<Case> cases = {
      {"no goods item", 0, false, "The collection GoodsItem holds 0 items; it must hold 1 to 999"},
      {"1000 goods items", 999, true, "The collection GoodsItem holds 1000 items; it must hold 1 to 999"},
  };
  const test::ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = example::BuildExportDeclaration(c.built);
    auto items = d->GoodsShipment()->GoodsItem();
    // Adding the last item again makes the count 1000 while only 999 distinct objects exist. The
    // count check sees 1000 entries.
    if (c.addOneMore) items->Add(items->Item(items->Count()));

    // This is a sentinel. If ToXml throws, the assignment never happens and the text keeps this
    // value.
    std::string text = "untouched";
    ExpectError([&] { text = d->ToXml(); }, xmlbind::errc::ItemCount, "CheckItemCount", c.description);
    EXPECT_EQ(text, "untouched");
    ExpectError([&] { d->ToXmlStream(); }, xmlbind::errc::ItemCount, "CheckItemCount", c.description);

    const fs::path fresh = dir / "never-written.xml";
    // The file is removed first, so its absence afterwards shows that the refused write created
    // nothing.
    fs::remove(fresh);
    ExpectError([&] { d->ToXmlFile(fresh.string()); }, xmlbind::errc::ItemCount, "CheckItemCount", c.description);
    EXPECT_FALSE(fs::exists(fresh));

    const fs::path kept = dir / "kept.xml";
    // The file gets earlier content, to show that a refused write neither truncates nor replaces a
    // file that already exists.
    std::ofstream(kept, std::ios::binary) << "previous declaration";
    ExpectError([&] { d->ToXmlFile(kept.string()); }, xmlbind::errc::ItemCount, "CheckItemCount", c.description);
    EXPECT_EQ(test::ReadFile(kept), "previous declaration");

    // Back within the bounds, the same declaration writes.
    if (c.addOneMore)
      items->Remove(items->Count());
    else
      items->Add(example::BuildExportDeclaration(1)->GoodsShipment()->GoodsItem()->Item(1));
    // Dropping the duplicate takes 1000 items back to 999. Adding an item borrowed from a fresh
    // one-item declaration takes 0 to 1. Either way the write now succeeds and replaces the
    // earlier content.
    EXPECT_NO_THROW(d->ToXmlFile(kept.string()));
    EXPECT_NE(test::ReadFile(kept), "previous declaration");
  }
}

// This is the upper bound itself: 999 items must write, load and write again byte for byte.
TEST(BuiltDeclaration, NineHundredNinetyNineGoodsItemsWriteAndReadBack) {
  auto d = example::BuildExportDeclaration(999);
  const std::string text = d->ToXml();
  auto back = LoadText(text);
  ASSERT_NE(back, nullptr);
  auto items = back->GoodsShipment()->GoodsItem();
  ASSERT_EQ(items->Count(), 999);
  EXPECT_EQ(items->Item(999)->DeclarationGoodsItemNumber()->Lexical(), "999");
  // The reference ends with the item number, so item 999 shows that the last item kept its own
  // values through the round trip.
  EXPECT_EQ(items->Item(999)->ReferenceNumberUCR(), "6DE123456789012345-EXP-260042-999");
  EXPECT_EQ(back->ToXml(), text);
}
