// The ten collection classes: adding, inserting, removing and clearing with
// their change events, the names they give their items, what they answer to,
// their namespace, reading a run of item elements, and the bounds checked
// only when written.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "Estuvane/Estuvane.hpp"
#include "Namespaces.hpp"
#include "TestSupport.hpp"

using namespace Estuvane;
using test::ExpectError;
namespace errc = xmlbind::errc;

namespace {

// Counts the change events of a collection.
struct Events {
  // Every change event the collection raises adds one to count, which starts at 0; events raised
  // before an Events is made are not counted.
  explicit Events(xmlbind::CollectionObject& c) { c.OnCollectionChange([this] { ++count; }); }
  int count = 0;
};

}  // namespace

TEST(Collections, AddNewAndAddNameTheirItemsAndRaiseOneEventEach) {
  ExciseTaxesDeclarationType declaration;
  auto guarantees = declaration.GuaranteeReference();
  Events events(*guarantees);
  // AddNew names the new item after the collection's element name.
  auto first = guarantees->AddNew();
  EXPECT_EQ(first->ElementName(), "GuaranteeReference");
  // Positions start at 1, so Item(Count()) is the last item.
  EXPECT_EQ(guarantees->Item(guarantees->Count()), first);
  EXPECT_EQ(events.count, 1);

  ExciseTaxesDecnConsigneeType consignee;
  auto partners = consignee.ComplementaryConsignees();
  Events partnerEvents(*partners);
  // A new object on its own is named after its class until a collection takes it in.
  auto a = std::make_shared<ComplementaryConsigneesType>();
  auto b = std::make_shared<ComplementaryConsigneesType>();
  auto c = std::make_shared<ComplementaryConsigneesType>();
  EXPECT_EQ(a->ElementName(), "ComplementaryConsigneesType");
  EXPECT_EQ(partners->Add(a), a);
  // Add renames the item it takes to the collection's element name.
  EXPECT_EQ(a->ElementName(), "ComplementaryConsignees");
  // The second argument inserts before a position and the third after one, so the order becomes b,
  // a, c.
  EXPECT_EQ(partners->Add(b, 1), b);  // before the first
  EXPECT_EQ(partners->Add(c, std::nullopt, partners->Count()), c);  // after the last
  EXPECT_EQ(partners->NewEnum(), (std::vector<std::shared_ptr<ComplementaryConsigneesType>>{b, a, c}));
  EXPECT_EQ(partnerEvents.count, 3);

  // Positions outside the list fail and change nothing.
  for (int32_t index : {0, 4, -1}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(partners->Item(index), xmlbind::Error);
    EXPECT_THROW(partners->Remove(index), xmlbind::Error);
  }
  // Inserting before position 5 is out of range, and a null item is refused.
  EXPECT_THROW(partners->Add(std::make_shared<ComplementaryConsigneesType>(), 5), xmlbind::Error);
  EXPECT_THROW(partners->Add(nullptr), xmlbind::Error);
  // The refused calls neither change the count nor raise an event.
  EXPECT_EQ(partners->Count(), 3);
  EXPECT_EQ(partnerEvents.count, 3);

  // The same object twice is two items, written twice.
  partners->Add(a);
  EXPECT_EQ(partners->Count(), 4);
  a->ComplementaryConsigneeIdentification("AN 102937");
  const std::string text = consignee.ToXml(false, xmlbind::OutputFormatting_Compact);
  size_t count = 0;
  // Each match moves the search on by one character, so both copies are counted.
  for (size_t at = text.find(">AN 102937<"); at != std::string::npos; at = text.find(">AN 102937<", at + 1)) ++count;
  EXPECT_EQ(count, 2u);

  // Remove takes one item out; the object lives on with its holders.
  partners->Remove(1);
  EXPECT_EQ(partners->Item(1), a);
  EXPECT_EQ(b->ElementName(), "ComplementaryConsignees");
  // Five events: three Adds, the second Add of a, and the Remove.
  EXPECT_EQ(partnerEvents.count, 5);
}

TEST(Collections, ClearRaisesOneEventPerItemAndNoneWhenEmpty) {
  ExciseTaxesRowType row;
  auto mentions = row.SpecialMentions();
  Events events(*mentions);
  // Clearing an empty list raises no event.
  mentions->Clear();
  EXPECT_EQ(events.count, 0);
  for (int i = 0; i < 3; ++i) mentions->AddNew();
  mentions->Clear();
  EXPECT_EQ(mentions->Count(), 0);
  // Three events from AddNew and three from Clear, one per item removed.
  EXPECT_EQ(events.count, 6);
}

TEST(Collections, ARenamedCollectionNamesOnlyTheItemsThatEnterAfterwards) {
  ExciseTaxesRowType row;
  auto products = row.NationalProducts();
  auto before = products->AddNew();
  // Renaming reaches only items added later; items already held keep the old name.
  products->PrivateSetElementName("Products");
  auto after = products->AddNew();
  EXPECT_EQ(before->ElementName(), "NationalProducts");
  EXPECT_EQ(after->ElementName(), "Products");
  EXPECT_EQ(products->ElementName(), "Products");
}

TEST(Collections, AnswerToTheirItemClassAndStandInIe) {
  // Each collection paired with its item class name, written as the classes spell it, cut names
  // included.
  const std::vector<std::pair<std::shared_ptr<xmlbind::CollectionObject>, const char*>> lists = {
      {std::make_shared<ComplementarnsigneesTypeCol>(), "ComplementaryConsigneesType"},
      {std::make_shared<ExciseTaxesRowTypeCol>(), "ExciseTaxesRowType"},
      {std::make_shared<GuaranteeReferenceTypeCol>(), "GuaranteeReferenceType"},
      {std::make_shared<NationalProductsTypeCol>(), "NationalProductsType"},
      {std::make_shared<ReferenceDocumentsTypeCol>(), "ReferenceDocumentsType"},
      {std::make_shared<SpecialMentionsTypeCol>(), "SpecialMentionsType"},
      {std::make_shared<SupplementarormationTypeCol>(), "SupplementaryCnformationType"},
      {std::make_shared<TaxComputationTypeCol>(), "TaxComputationType"},
      {std::make_shared<VehicleDetailsTypeCol>(), "VehicleDetailsType"},
      {std::make_shared<VehicleInventoryTypeCol>(), "VehicleInventoryType"},
  };
  for (const auto& [list, item] : lists) {
    SCOPED_TRACE(item);
    // Made by the host: no name, no namespace, bounds 0 and 0 until Init.
    EXPECT_EQ(list->ElementName(), "");
    EXPECT_EQ(list->ElementNamespace(), "");
    EXPECT_EQ(list->MinOccurs(), 0);
    EXPECT_EQ(list->MaxOccurs(), 0);
    // The target namespace is fixed: it is kIe before Init and still kIe after Init is given
    // another namespace.
    EXPECT_EQ(list->TargetNamespace(), kIe);
    // Only the exact item class name is a substitute: not the name with Col added, not the
    // collection's own class name, and not a lower-case copy.
    EXPECT_TRUE(list->IsSuitableSubstitution(item));
    EXPECT_FALSE(list->IsSuitableSubstitution(std::string(item) + "Col"));
    EXPECT_FALSE(list->IsSuitableSubstitution(list->Meta().className));
    std::string lower = item;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_FALSE(list->IsSuitableSubstitution(lower));
    list->Init("Items", "urn:elsewhere", 1, 3);
    EXPECT_EQ(list->TargetNamespace(), kIe);
  }
  // The cut item name, not the schema type name.
  EXPECT_FALSE(SupplementarormationTypeCol().IsSuitableSubstitution("SupplementaryComputationInformationType"));
}

TEST(Collections, ReadingTakesARunOfItemElementsInTheirNamespace) {
  xmlbind::XmlDocument doc;
  // The run holds an item with text, a comment, an empty item, a same-named element in another
  // namespace, and a later item.
  ASSERT_TRUE(doc.LoadXml(
      "<ie:Row xmlns:ie=\"" + kIe + "\" xmlns:o=\"urn:other\">"
      "<ie:SpecialMentions><ie:Text>first</ie:Text></ie:SpecialMentions>"
      "<!-- a comment is passed over -->"
      "<ie:SpecialMentions/>"
      "<o:SpecialMentions><ie:Text>elsewhere</ie:Text></o:SpecialMentions>"
      "<ie:SpecialMentions><ie:Text>later</ie:Text></ie:SpecialMentions>"
      "</ie:Row>"));
  const xmlbind::XmlNode* rowElement = doc.DocumentElement();
  ExciseTaxesRowType row;
  auto mentions = row.SpecialMentions();
  // This item is added before counting starts, so only items taken from the document are counted.
  auto kept = mentions->AddNew();
  kept->Text_("kept");
  Events events(*mentions);

  const xmlbind::XmlNode* first = rowElement->firstChild();
  // The returned node is where the run stopped: the first sibling that is not an item element in
  // the right namespace.
  const xmlbind::XmlNode* stop = mentions->FromXmlInt(rowElement, first, nullptr, false);
  // The run ends at the element of the same name in another namespace.
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->baseName(), "SpecialMentions");
  EXPECT_EQ(stop->namespaceURI(), "urn:other");
  ASSERT_EQ(mentions->Count(), 3);
  // Two events: the two ie:SpecialMentions before the stop, with the comment passed over.
  EXPECT_EQ(events.count, 2);
  EXPECT_EQ(mentions->Item(1)->Text_(), "kept");  // appended after the items held
  EXPECT_EQ(mentions->Item(2)->Text_(), "first");
  EXPECT_EQ(mentions->Item(2)->ElementName(), "SpecialMentions");
  EXPECT_FALSE(mentions->Item(3)->IsValidText());  // read with no child element

  // Nothing to read: nothing taken, no event.
  EXPECT_EQ(mentions->FromXmlInt(rowElement, nullptr, nullptr, false), nullptr);
  EXPECT_EQ(events.count, 2);
  // From the later element the run goes to the end of the siblings.
  const xmlbind::XmlNode* later = stop->nextSibling();
  // Reading on from the later element reaches the end of the siblings and returns null after
  // adding one item.
  EXPECT_EQ(mentions->FromXmlInt(rowElement, later, nullptr, false), nullptr);
  EXPECT_EQ(mentions->Count(), 4);
}

TEST(Collections, BoundsAreCheckedOnlyWhenWrittenAndWriteNothingWhenRefused) {
  struct Case {
    const char* what;
    std::function<void(ExciseTaxesRowType&)> fill;
    const char* description;
  };
  // Each case breaks one bound: 100 items where 0 to 99 are allowed, or an empty TaxComputation,
  // which must hold at least one.
  const std::vector<Case> cases = {
      {"100 special mentions", [](ExciseTaxesRowType& r) { for (int i = 0; i < 100; ++i) r.SpecialMentions()->AddNew(); },
       "The collection SpecialMentions holds 100 items; it must hold 0 to 99"},
      {"100 supplementary computations",
       [](ExciseTaxesRowType& r) {
         for (int i = 0; i < 100; ++i) r.SupplementaryComputationInformation()->AddNew();
       },
       "The collection SupplementaryComputationInformation holds 100 items; it must hold 0 to 99"},
      {"100 inventory codes",
       [](ExciseTaxesRowType& r) {
         auto vehicle = r.VehicleDetails()->AddNew();
         for (int i = 0; i < 100; ++i) vehicle->VehicleInventory()->AddNew();
       },
       "The collection VehicleInventory holds 100 items; it must hold 0 to 99"},
      {"no tax computation", [](ExciseTaxesRowType& r) { r.TaxComputation()->Clear(); },
       "The collection TaxComputation holds 0 items; it must hold at least 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExciseTaxesRowType row;
    // One tax computation is added first, so each case breaks only the bound it names; the last
    // case clears it again.
    row.TaxComputation()->AddNew();
    // Adding past a bound raises no error; the count is checked only when writing.
    EXPECT_NO_THROW(c.fill(row));
    std::string text = "untouched";
    // Every bound error carries ItemCount with the source CheckItemCount; because ToXml throws,
    // text is never assigned.
    ExpectError([&] { text = row.ToXml(); }, errc::ItemCount, "CheckItemCount", c.description);
    EXPECT_EQ(text, "untouched");
  }

  // The unbounded lists take any number; an empty list with minimum 0 writes nothing.
  ExciseTaxesRowType row;
  row.TaxComputation()->AddNew();
  // The empty ReferenceDocuments list, with minimum 0, writes no element at all.
  EXPECT_EQ(row.ToXml(false, xmlbind::OutputFormatting_Compact).find("ReferenceDocuments"), std::string::npos);
  // 150 items each in lists with no upper bound, while TaxComputation also grows past its minimum
  // of one.
  for (int i = 0; i < 150; ++i) {
    row.ReferenceDocuments()->AddNew();
    row.NationalProducts()->AddNew();
    row.VehicleDetails()->AddNew();
    row.TaxComputation()->AddNew();
  }
  // 99 items is the highest count the 0 to 99 bound accepts.
  for (int i = 0; i < 99; ++i) row.SpecialMentions()->AddNew();
  EXPECT_NO_THROW(row.ToXml());
}
