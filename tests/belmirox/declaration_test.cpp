// Whole transit declarations: what a new root, house consignment, consignment
// item and commodity hold, the optional members of the house-consignment
// branch, the facets of that branch, the example document, complete
// declarations written and read through text, files and byte streams, and
// the occurrences that are checked only when a declaration is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Belmirox/Belmirox.hpp"
#include "FacetTable.hpp"
#include "Completeness.hpp"
#include "DocumentChecks.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"
#include "TransitDeclaration.hpp"

using namespace Belmirox;
using test::ExpectError;
using xmlbind::DecimalValue;
using xmlbind::IntegerValue;
namespace errc = xmlbind::errc;
namespace fs = std::filesystem;

namespace {

// The example file sits under EXAMPLES_DIR, a path given to the build. The example test compares
// its bytes with what BuildTransitDeclaration(2, 2) writes, so the file and the builder must agree
// exactly.
const fs::path kExampleFile = fs::path(EXAMPLES_DIR) / "CC015C.xml";

// Parses text through the library's class factory and casts the result to the root class. If the
// factory returns an object of any other class, dynamic_pointer_cast yields nullptr, which every
// caller checks with ASSERT_NE before using the result.
std::shared_ptr<CC015C> LoadText(const std::string& text) {
  return std::dynamic_pointer_cast<CC015C>(GetClassFactory()->FromXml(text));
}

// Works like LoadText but reads from a file whose path is handed over as a string. The round-trip
// test wraps it as its FileLoader.
std::shared_ptr<CC015C> LoadFile(const fs::path& file) {
  return std::dynamic_pointer_cast<CC015C>(GetClassFactory()->FromXmlFile(file.string()));
}

// A mass or amount written with a fixed number of decimals, as a whole number
// of its smallest unit: "77.800" is 77800.
int64_t Units(std::string lexical) {
  // Only the decimal point is dropped, so the scale stays in the digits: "77.800" gives 77800,
  // while "77.8" gives 778. Sums of these units are comparable only when the values share a number
  // of decimals, as the three-decimal masses compared below do. The result is negative for a
  // leading minus, and std::stoll throws on text without leading digits.
  const size_t point = lexical.find('.');
  if (point != std::string::npos) lexical.erase(point, 1);
  return std::stoll(lexical);
}

// What a collection is expected to be when its holder is new.
struct ListCase {
  // This is the collection under test. A null pointer stops the whole helper at the ASSERT_NE in
  // ExpectNewLists.
  std::shared_ptr<xmlbind::CollectionObject> list;
  // This name is expected back from ElementName and is streamed into every failure message, so the
  // message says which list failed.
  const char* elementName;
  // These are the bounds the collection reports. Later tests show the bounds are enforced only
  // when the declaration is written, never when items are added.
  int32_t minOccurs;
  int32_t maxOccurs;
};

// For each case, checks that the collection exists, its element name, an empty namespace, its
// reported bounds and a count of zero. An ASSERT_NE failure returns from this helper, so the cases
// after a null list in the same call go unchecked.
void ExpectNewLists(const std::vector<ListCase>& cases) {
  for (const auto& c : cases) {
    ASSERT_NE(c.list, nullptr) << c.elementName;
    EXPECT_EQ(c.list->ElementName(), c.elementName);
    EXPECT_EQ(c.list->ElementNamespace(), "") << c.elementName;
    EXPECT_EQ(c.list->MinOccurs(), c.minOccurs) << c.elementName;
    EXPECT_EQ(c.list->MaxOccurs(), c.maxOccurs) << c.elementName;
    EXPECT_EQ(c.list->Count(), 0) << c.elementName;
  }
}

}  // namespace

// ---------------------------------------------------------------- new objects

TEST(NewTransitDeclaration, HoldsTheWholeRequiredSubtree) {
  // A root built on its own answers with the element name CC015C and creates its required children
  // at once.
  CC015C d;
  EXPECT_EQ(d.ElementName(), "CC015C");
  // Each required child is paired with its expected element name, so a failure in the loop names
  // the child that is missing or misnamed.
  const std::vector<std::pair<std::string, std::shared_ptr<xmlbind::XmlObjectBase>>> required = {
      {"TransitOperation", d.TransitOperation()},
      {"CustomsOfficeOfDeparture", d.CustomsOfficeOfDeparture()},
      {"CustomsOfficeOfDestinationDeclared", d.CustomsOfficeOfDestinationDeclared()},
      {"HolderOfTheTransitProcedure", d.HolderOfTheTransitProcedure()},
      {"Consignment", d.Consignment()}};
  for (const auto& [name, child] : required) {
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(child->ElementName(), name);
  }
  // Representative is an optional child, so it starts null, unlike the required children above.
  EXPECT_EQ(d.Representative(), nullptr);
  // Guarantee and HouseConsignment start empty even though their minimum is 1. Nothing checks the
  // bounds until the root is written.
  ExpectNewLists({{d.Authorisation(), "Authorisation", 0, 9},
                  {d.CustomsOfficeOfTransitDeclared(), "CustomsOfficeOfTransitDeclared", 0, 9},
                  {d.CustomsOfficeOfExitForTransitDeclared(), "CustomsOfficeOfExitForTransitDeclared", 0, 9},
                  {d.Guarantee(), "Guarantee", 1, 9},
                  {d.Consignment()->HouseConsignment(), "HouseConsignment", 1, 1999}});

  // The root's entry for the consignment says it has mandatory content.
  const auto& consignment = d.ClassInfo().EntryAt(16);
  // EntryAt(16) depends on the order of the root's entries in its class info. Checking the name
  // first makes any shift in that order show up as a name mismatch rather than as a puzzling kind
  // or mark.
  EXPECT_EQ(consignment.xmlName, "Consignment");
  EXPECT_EQ(consignment.kind, xmlbind::EntryKind::ChildElement);
  EXPECT_EQ(consignment.contentMark, -1);

  // Each root makes its own subtree.
  CC015C other;
  // The comparison is between pointers. Each root owns a distinct Consignment and a distinct
  // HouseConsignment list, so adding to one root's list cannot show up in another's.
  EXPECT_NE(other.Consignment(), d.Consignment());
  EXPECT_NE(other.Consignment()->HouseConsignment(), d.Consignment()->HouseConsignment());
}

TEST(NewTransitDeclaration, HouseConsignmentItemAndCommodityHoldTheirListsAndNoOptionalChild) {
  // A house consignment added to the consignment's list takes its element
  // name; one created on its own keeps the name of its type.
  HouseConsignmentType10 alone;
  // An object that no list or parent has placed keeps its type name as its element name.
  EXPECT_EQ(alone.ElementName(), "HouseConsignmentType10");
  CC015C d;
  // AddNew creates the house inside the list and gives it the list's element name
  // HouseConsignment.
  auto house = d.Consignment()->HouseConsignment()->AddNew();
  EXPECT_EQ(house->ElementName(), "HouseConsignment");
  // Consignor, Consignee and TransportCharges are optional children, and all three start null.
  EXPECT_EQ(house->Consignor(), nullptr);
  EXPECT_EQ(house->Consignee(), nullptr);
  EXPECT_EQ(house->TransportCharges(), nullptr);
  ExpectNewLists({{house->AdditionalSupplyChainActor(), "AdditionalSupplyChainActor", 0, 99},
                  {house->DepartureTransportMeans(), "DepartureTransportMeans", 0, 999},
                  {house->PreviousDocument(), "PreviousDocument", 0, 99},
                  {house->SupportingDocument(), "SupportingDocument", 0, 99},
                  {house->TransportDocument(), "TransportDocument", 0, 99},
                  {house->AdditionalReference(), "AdditionalReference", 0, 99},
                  {house->AdditionalInformation(), "AdditionalInformation", 0, 99},
                  {house->ConsignmentItem(), "ConsignmentItem", 1, 999}});
  // Values that their own facets refuse stand unchecked until they are set.
  EXPECT_EQ(house->SequenceNumber()->Lexical(), "0");
  // The GrossMass pattern asks for a value above zero, and "0" matches neither alternative.
  // Defaults like this one are simply not run through the facets.
  EXPECT_EQ(house->GrossMass()->Lexical(), "0");

  // A new item's two numbers both default to "0", below the minimum of 1 that the facet test
  // enforces on them.
  auto item = house->ConsignmentItem()->AddNew();
  EXPECT_EQ(item->ElementName(), "ConsignmentItem");
  EXPECT_EQ(item->Consignee(), nullptr);
  EXPECT_EQ(item->TransportCharges(), nullptr);
  // GoodsItemNumber counts items within the house, and DeclarationGoodsItemNumber counts them
  // across the whole declaration. The example test shows both values.
  EXPECT_EQ(item->GoodsItemNumber()->Lexical(), "0");
  EXPECT_EQ(item->DeclarationGoodsItemNumber()->Lexical(), "0");
  ExpectNewLists({{item->AdditionalSupplyChainActor(), "AdditionalSupplyChainActor", 0, 99},
                  {item->Packaging(), "Packaging", 1, 99},
                  {item->PreviousDocument(), "PreviousDocument", 0, 99},
                  {item->SupportingDocument(), "SupportingDocument", 0, 99},
                  {item->TransportDocument(), "TransportDocument", 0, 99},
                  {item->AdditionalReference(), "AdditionalReference", 0, 99},
                  {item->AdditionalInformation(), "AdditionalInformation", 0, 99}});

  // Commodity is a required child of the item, so it exists on a new item. Its own CommodityCode
  // and GoodsMeasure stay null until they are set.
  auto commodity = item->Commodity();
  ASSERT_NE(commodity, nullptr);
  EXPECT_EQ(commodity->ElementName(), "Commodity");
  // A new commodity's DescriptionOfGoods reads as an empty string, not as an absent value.
  EXPECT_EQ(commodity->DescriptionOfGoods(), "");
  EXPECT_EQ(commodity->CommodityCode(), nullptr);
  EXPECT_EQ(commodity->GoodsMeasure(), nullptr);
  ExpectNewLists({{commodity->DangerousGoods(), "DangerousGoods", 0, 99}});
  // Entry 9 of the item's class info carries the same content mark of -1 as the root's consignment
  // entry. The index is tied to the item's entry order.
  EXPECT_EQ(item->ClassInfo().EntryAt(9).contentMark, -1);

  // Items of the lists take the list's element name; cut class names are what
  // the items answer to, while their default element names stay whole.
  auto reference = item->AdditionalReference()->AddNew();
  // IsSuitableSubstitution matches the class name exactly as it is spelled,
  // AdditionalReerenceType04, and refuses the full type name. Substitution checks must therefore
  // pass the class name, not the default element name.
  EXPECT_EQ(reference->ElementName(), "AdditionalReference");
  EXPECT_TRUE(reference->IsSuitableSubstitution("AdditionalReerenceType04"));
  EXPECT_FALSE(reference->IsSuitableSubstitution("AdditionalReferenceType04"));
  EXPECT_EQ(AdditionalReerenceType04().ElementName(), "AdditionalReferenceType04");
  auto means = house->DepartureTransportMeans()->AddNew();
  EXPECT_EQ(means->ElementName(), "DepartureTransportMeans");
  // A different type number is refused as well, so the match is exact and not limited to a common
  // prefix.
  EXPECT_TRUE(means->IsSuitableSubstitution("DepartureTratMeansType05"));
  EXPECT_FALSE(means->IsSuitableSubstitution("DepartureTratMeansType03"));
  EXPECT_EQ(DepartureTratMeansType05().ElementName(), "DepartureTransportMeansType05");
  // Every list tried names its new items after itself, including the two PreviousDocument lists on
  // the item and on the house. The element name alone does not show which class a list holds.
  EXPECT_EQ(commodity->DangerousGoods()->AddNew()->ElementName(), "DangerousGoods");
  EXPECT_EQ(item->Packaging()->AddNew()->ElementName(), "Packaging");
  EXPECT_EQ(item->PreviousDocument()->AddNew()->ElementName(), "PreviousDocument");
  EXPECT_EQ(house->PreviousDocument()->AddNew()->ElementName(), "PreviousDocument");

  // An object added from outside is renamed by the list or the child's place.
  auto packaging = std::make_shared<PackagingType03>();
  // Before it is added, a packaging object made with make_shared answers with its type name.
  EXPECT_EQ(packaging->ElementName(), "PackagingType03");
  // Add renames the object itself: the caller's own pointer now answers "Packaging".
  item->Packaging()->Add(packaging);
  EXPECT_EQ(packaging->ElementName(), "Packaging");
  auto code = std::make_shared<CommodityCodeType02>();
  // Setting a child through its property renames the object to the child's place, just as adding
  // to a list does.
  commodity->CommodityCode(code);
  EXPECT_EQ(code->ElementName(), "CommodityCode");
  auto consignee = std::make_shared<ConsigneeType02>();
  item->Consignee(consignee);
  EXPECT_EQ(consignee->ElementName(), "Consignee");
  // Passing nullptr to an optional child's setter clears it back to absent.
  item->Consignee(nullptr);
  EXPECT_EQ(item->Consignee(), nullptr);
}

TEST(NewTransitDeclaration, OptionalMembersOfTheHouseBranchAreAbsentUntilSet) {
  // These objects stand alone, outside any declaration, so their optional members are tested
  // without a parent.
  HouseConsignmentType10 house;
  ConsignmentItemType09 item;
  ConsigneeType02 consignee;
  AddressType12 address;
  CommodityType07 commodity;
  CommodityCodeType02 code;
  GoodsMeasureType02 measure;
  PackagingType03 packaging;
  PreviousDocumentType08 itemDocument;
  PreviousDocumentType10 houseDocument;
  AdditionalReerenceType04 reference;
  // Reading each while its flag is clear raises error 7 naming it twice.
#define OPTIONAL_CASE(object, cls, property, name) TEST_OPTIONAL_CASE(object, cls, property, name, 7)
  // Each case ties a reader that must raise the error to a flag getter and a flag setter. The
  // Name_ case is written out by hand because its flag accessors are IsValidName rather than names
  // built from Name_, while the error still names Name_.
  const std::vector<test::OptionalCase> cases = {
      OPTIONAL_CASE(house, HouseConsignmentType10, CountryOfDispatch, "countryOfDispatch"),
      OPTIONAL_CASE(house, HouseConsignmentType10, CountryOfDestination, "countryOfDestination"),
      OPTIONAL_CASE(house, HouseConsignmentType10, ReferenceNumberUCR, "referenceNumberUCR"),
      OPTIONAL_CASE(item, ConsignmentItemType09, DeclarationType, "declarationType"),
      OPTIONAL_CASE(item, ConsignmentItemType09, CountryOfDispatch, "countryOfDispatch"),
      OPTIONAL_CASE(item, ConsignmentItemType09, CountryOfDestination, "countryOfDestination"),
      OPTIONAL_CASE(item, ConsignmentItemType09, ReferenceNumberUCR, "referenceNumberUCR"),
      OPTIONAL_CASE(consignee, ConsigneeType02, IdentificationNumber, "identificationNumber"),
      test::OptionalCase{"ConsigneeType02.Name_", "Name_", 7, [&] { (void)consignee.Name_(); },
                         [&] { return consignee.IsValidName(); }, [&](bool v) { consignee.IsValidName(v); }},
      OPTIONAL_CASE(address, AddressType12, Postcode, "postcode"),
      OPTIONAL_CASE(commodity, CommodityType07, CusCode, "cusCode"),
      OPTIONAL_CASE(code, CommodityCodeType02, CombinedNomenclatureCode, "combinedNomenclatureCode"),
      OPTIONAL_CASE(measure, GoodsMeasureType02, GrossMass, "grossMass"),
      OPTIONAL_CASE(measure, GoodsMeasureType02, NetMass, "netMass"),
      OPTIONAL_CASE(measure, GoodsMeasureType02, SupplementaryUnits, "supplementaryUnits"),
      OPTIONAL_CASE(packaging, PackagingType03, NumberOfPackages, "numberOfPackages"),
      OPTIONAL_CASE(packaging, PackagingType03, ShippingMarks, "shippingMarks"),
      OPTIONAL_CASE(itemDocument, PreviousDocumentType08, GoodsItemNumber, "goodsItemNumber"),
      OPTIONAL_CASE(itemDocument, PreviousDocumentType08, TypeOfPackages, "typeOfPackages"),
      OPTIONAL_CASE(itemDocument, PreviousDocumentType08, NumberOfPackages, "numberOfPackages"),
      OPTIONAL_CASE(itemDocument, PreviousDocumentType08, MeasurementUnitAndQualifier,
                    "measurementUnitAndQualifier"),
      OPTIONAL_CASE(itemDocument, PreviousDocumentType08, Quantity, "quantity"),
      OPTIONAL_CASE(itemDocument, PreviousDocumentType08, ComplementOfInformation, "complementOfInformation"),
      OPTIONAL_CASE(houseDocument, PreviousDocumentType10, ComplementOfInformation, "complementOfInformation"),
      OPTIONAL_CASE(reference, AdditionalReerenceType04, ReferenceNumber, "referenceNumber"),
  };
#undef OPTIONAL_CASE
  // Present with its default, unchecked, once set.
  test::ExpectOptionalMembers(cases);

  // A value refused on its first set leaves the member absent.
  EXPECT_THROW(measure.NetMass(DecimalValue::Parse("0")), xmlbind::Error);
  // NetMass("0") fails the above-zero pattern, and after that failure the flag is still false. A
  // refused first set leaves the member absent, not half set.
  EXPECT_FALSE(measure.IsValidNetMass());
  // A leading space breaks the rule of no separator at either end, so this set throws and the flag
  // stays clear.
  EXPECT_THROW(consignee.Name_(" Ciclo"), xmlbind::Error);
  EXPECT_FALSE(consignee.IsValidName());
  // A valid set after a refused one succeeds, turns the flag on and stores the value unchanged.
  consignee.Name_("Ciclo Lombardo S.r.l.");
  EXPECT_TRUE(consignee.IsValidName());
  EXPECT_EQ(consignee.Name_(), "Ciclo Lombardo S.r.l.");
}

// ---------------------------------------------------------------- facets

namespace {

// U+00A0 is in the Unicode category Zs. Patterns that forbid a separator at either end therefore
// refuse it, even though it is not the ASCII space.
const std::string kNbsp = "\u00A0";  // no-break space, a separator (Zs)

using test::Repeat;

}  // namespace

TEST(HouseBranchFacets, EachKindOfPatternAcceptsAndRefusesAsWritten) {
  // ok means no error is expected. The other three are xmlbind::errc codes, which RunFieldCases
  // compares with the code of the error each set raises.
  const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet, bound = errc::BoundFacet;
  using HC = HouseConsignmentType10;
  using CI = ConsignmentItemType09;
  using PK = PackagingType03;
  using PD = PreviousDocumentType08;
  using GM = GoodsMeasureType02;
  // x17, x35 and x512 sit exactly at their fields' maximum lengths, so adding one character
  // crosses the limit.
  const std::string x17(17, 'N'), x35(35, 'X'), x512(512, 'M');
  // Each entry names a field, builds it from a valid starting value and its getter and setter
  // member pointers, and pairs lexical inputs with expected codes. For SequenceNumber, "01" parses
  // to 1, passes the bounds and then fails the pattern. "-1" fails the bounds first, so it is
  // reported as a bound error. Length is counted in characters: 17 copies of U+00E0 pass, although
  // they take 34 bytes in UTF-8.
  const std::vector<test::FieldCases> fields = {
      // Sequence numbers: 1 to 99999, bounds checked before the pattern.
      {"HouseConsignmentType10.SequenceNumber",
       test::IntegerField<HC>("1", &HC::SequenceNumber, &HC::SequenceNumber),
       {{"1", ok}, {"99999", ok}, {"0", bound}, {"100000", bound}, {"-1", bound}, {"01", pattern}}},
      // Declaration goods item numbers: two alternatives up to 1999.
      {"ConsignmentItemType09.DeclarationGoodsItemNumber",
       test::IntegerField<CI>("1", &CI::DeclarationGoodsItemNumber, &CI::DeclarationGoodsItemNumber),
       {{"1", ok},
        {"999", ok},
        {"1000", ok},
        {"1999", ok},
        {"2000", bound},
        {"0", bound},
        {"0999", pattern},
        {"+5", pattern}}},
      {"ConsignmentItemType09.GoodsItemNumber",
       test::IntegerField<CI>("1", &CI::GoodsItemNumber, &CI::GoodsItemNumber),
       {{"99999", ok}, {"100000", bound}}},
      // Numbers of packages: a packaging line admits zero, a previous document not.
      {"PackagingType03.NumberOfPackages",
       test::IntegerField<PK>("1", &PK::NumberOfPackages, &PK::NumberOfPackages),
       {{"0", ok}, {"99999999", ok}, {"100000000", bound}, {"-1", bound}, {"00", pattern}, {"007", pattern}}},
      {"PreviousDocumentType08.NumberOfPackages",
       test::IntegerField<PD>("1", &PD::NumberOfPackages, &PD::NumberOfPackages),
       {{"1", ok}, {"99999999", ok}, {"0", bound}, {"100000000", bound}}},

      // Decimals above zero only: "[1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*".
      {"HouseConsignmentType10.GrossMass",
       test::DecimalField<HC>("1", &HC::GrossMass, &HC::GrossMass),
       {{"0.5", ok},
        {"1", ok},
        {"527.300", ok},
        {"0.001", ok},
        {"0", pattern},
        {"0.0", pattern},
        {"00.5", pattern},
        {"012", pattern},
        {"-1", pattern},
        {"1.", pattern}}},
      {"GoodsMeasureType02.NetMass",
       test::DecimalField<GM>("1", &GM::NetMass, &GM::NetMass),
       {{"28.800", ok}, {"0", pattern}}},
      {"GoodsMeasureType02.SupplementaryUnits",
       test::DecimalField<GM>("1", &GM::SupplementaryUnits, &GM::SupplementaryUnits),
       {{"9", ok}, {"0.000", pattern}}},
      {"PreviousDocumentType08.Quantity",
       test::DecimalField<PD>("1", &PD::Quantity, &PD::Quantity),
       {{"0.5", ok}, {"12", ok}, {"0", pattern}, {"-0.5", pattern}}},
      // Decimals that admit zero: "(0|[1-9]\d*)(\.\d+)?".
      {"GoodsMeasureType02.GrossMass",
       test::DecimalField<GM>("1", &GM::GrossMass, &GM::GrossMass),
       {{"0", ok}, {"0.0", ok}, {"77.800", ok}, {"012", pattern}, {"-1", pattern}}},

      // Printable ASCII without a space at either end, 1 to 35 characters.
      {"HouseConsignmentType10.ReferenceNumberUCR",
       test::TextField<HC>("UCR", &HC::ReferenceNumberUCR, &HC::ReferenceNumberUCR),
       {{"A", ok},
        {"~!", ok},
        {"A B", ok},
        {x35, ok},
        {x35 + "X", length},
        {"", length},
        {" AB", pattern},
        {"AB ", pattern},
        {"A\tB", pattern},
        {"Mil\u00E1n", pattern}}},

      // No separator at either end, with a maximum length counted in characters.
      {"ConsigneeType02.IdentificationNumber",
       test::TextField<ConsigneeType02>("IT1", &ConsigneeType02::IdentificationNumber,
                                  &ConsigneeType02::IdentificationNumber),
       {{x17, ok},
        {"IT 0234", ok},
        {Repeat("\u00E0", 17), ok},
        {x17 + "N", length},
        {Repeat("\u00E0", 18), length},
        {"", pattern},
        {" IT1", pattern},
        {"IT1" + kNbsp, pattern}}},
      {"ConsigneeType02.Name_",
       test::TextField<ConsigneeType02>("N", &ConsigneeType02::Name_, &ConsigneeType02::Name_),
       {{"Brianza Mobilit\u00E0 Elettrica S.p.A.", ok}, {std::string(70, 'n'), ok}, {std::string(71, 'n'), length}}},
      {"AddressType12.City",
       test::TextField<AddressType12>("Segrate", &AddressType12::City, &AddressType12::City),
       {{std::string(35, 'c'), ok}, {std::string(36, 'c'), length}, {"\u2003Segrate", pattern}}},
      {"PackagingType03.ShippingMarks",
       test::TextField<PK>("M", &PK::ShippingMarks, &PK::ShippingMarks),
       {{x512, ok}, {x512 + "M", length}, {"", pattern}, {kNbsp, pattern}, {"MILANO\nHBL 01", pattern}}},
      {"DepartureTratMeansType05.IdentificationNumber",
       test::TextField<DepartureTratMeansType05>("58-BXL-3", &DepartureTratMeansType05::IdentificationNumber,
                                           &DepartureTratMeansType05::IdentificationNumber),
       {{x35, ok}, {x35 + "X", length}, {"58-BXL-3 ", pattern}}},
      // The same pattern under an exact length of two.
      {"CommodityCodeType02.CombinedNomenclatureCode",
       test::TextField<CommodityCodeType02>("10", &CommodityCodeType02::CombinedNomenclatureCode,
                                      &CommodityCodeType02::CombinedNomenclatureCode),
       {{"00", ok}, {"9 ", pattern}, {"1", length}, {"100", length}}},

      // Two capital letters, under an exact length of two.
      {"AddressType12.Country",
       test::TextField<AddressType12>("IT", &AddressType12::Country, &AddressType12::Country),
       {{"CH", ok}, {"it", pattern}, {"I1", pattern}, {"I", length}, {"ITA", length}, {"", length}}},
      {"DepartureTratMeansType05.Nationality",
       test::TextField<DepartureTratMeansType05>("NL", &DepartureTratMeansType05::Nationality,
                                           &DepartureTratMeansType05::Nationality),
       {{"DE", ok}, {"nl", pattern}}},
      // Two digits.
      {"DepartureTratMeansType05.TypeOfIdentification",
       test::TextField<DepartureTratMeansType05>("30", &DepartureTratMeansType05::TypeOfIdentification,
                                           &DepartureTratMeansType05::TypeOfIdentification),
       {{"31", ok}, {"3", pattern}, {"3A", pattern}, {"301", pattern}}},

      // Any characters but a line break, a fixed or bounded number of them.
      {"DangerousGoodsType01.UNNumber",
       test::TextField<DangerousGoodsType01>("3480", &DangerousGoodsType01::UNNumber, &DangerousGoodsType01::UNNumber),
       {{"1950", ok}, {"UN 1", ok}, {"348", pattern}, {"34801", pattern}, {"34\n0", pattern}}},
      {"AdditionalReerenceType04.Type_",
       test::TextField<AdditionalReerenceType04>("Y022", &AdditionalReerenceType04::Type_, &AdditionalReerenceType04::Type_),
       {{"Y028", ok}, {"Y02", pattern}}},
      {"CommodityType07.CusCode",
       test::TextField<CommodityType07>("0025571-3", &CommodityType07::CusCode, &CommodityType07::CusCode),
       {{"0011542-7", ok}, {"00115427", pattern}, {"0011542-70", pattern}}},
      {"CommodityCodeType02.HarmonizedSystemSubHeadingCode",
       test::TextField<CommodityCodeType02>("850760", &CommodityCodeType02::HarmonizedSystemSubHeadingCode,
                                      &CommodityCodeType02::HarmonizedSystemSubHeadingCode),
       {{"871160", ok}, {"87116", pattern}, {"8711600", pattern}}},
      {"PackagingType03.TypeOfPackages",
       test::TextField<PK>("PX", &PK::TypeOfPackages, &PK::TypeOfPackages),
       {{"CT", ok}, {"C", pattern}, {"CTN", pattern}}},
      {"ConsignmentItemType09.DeclarationType",
       test::TextField<CI>("T1", &CI::DeclarationType, &CI::DeclarationType),
       {{"T", ok}, {"TIR", ok}, {"T2SM1", ok}, {"", pattern}, {"T2SM12", pattern}}},
      {"PreviousDocumentType08.MeasurementUnitAndQualifier",
       test::TextField<PD>("KGM", &PD::MeasurementUnitAndQualifier, &PD::MeasurementUnitAndQualifier),
       {{"K", ok}, {"KGMA", ok}, {"", pattern}, {"KGMAB", pattern}}},
  };
  // Runs every field's cases. A failure carries the field name given in its entry.
  test::RunFieldCases(fields);
}

// ---------------------------------------------------------------- the example document

TEST(TransitExampleDocument, LoadsFieldByFieldAndWritesBackByteIdentical) {
  // An empty read means the file is missing or empty, and the test stops here rather than
  // comparing against nothing.
  const std::string bytes = test::ReadFile(kExampleFile);
  ASSERT_FALSE(bytes.empty()) << kExampleFile;
  // The example is what the builder makes, written with the defaults.
  EXPECT_EQ(example::BuildTransitDeclaration(2, 2)->ToXml(), bytes);

  // LoadedEveryWay gives pairs of a label and a root, one pair for each way of reading the same
  // document. The loop below checks each in the same way.
  const auto loaded = test::LoadedEveryWay<CC015C>(GetClassFactory(), kExampleFile, bytes);

  for (const auto& [how, d] : loaded) {
    // Every failure in this iteration carries the label of the reading path that produced the
    // root.
    SCOPED_TRACE(how);
    ASSERT_NE(d, nullptr);
    // Writing any of the loaded roots gives the original bytes, so values, defaults and layout
    // survive a full round trip.
    EXPECT_EQ(d->ToXml(), bytes);

    // Root header, its attribute and the transit operation.
    EXPECT_EQ(d->MessageSender(), "NL812345678");
    EXPECT_EQ(d->MessageType(), MessageTypes_CC015C);
    EXPECT_EQ(d->PreparationDateAndTime()->Lexical(), "2026-12-13T16:45:00");
    // PhaseID is an optional attribute, so its flag is checked before its value is read.
    EXPECT_TRUE(d->IsValidPhaseID());
    EXPECT_EQ(d->PhaseID(), PhaseIDtype_NCTS5FullStop1);
    auto op = d->TransitOperation();
    EXPECT_EQ(op->LRN(), "26NL0005100000417T1");
    EXPECT_EQ(op->DeclarationType(), "T1");
    EXPECT_EQ(op->TIRCarnetNumber(), "XB27104488");
    EXPECT_EQ(op->ReducedDatasetIndicator(), Flag_0);
    EXPECT_EQ(op->BindingItinerary(), Flag_1);
    // LimitDate holds a date without a time, and ValueKind reports that kind.
    EXPECT_EQ(op->LimitDate()->ValueKind(), xmlbind::DateTimeKind_Date);
    EXPECT_EQ(op->LimitDate()->Lexical(), "2026-12-21");
    EXPECT_EQ(d->CustomsOfficeOfDeparture()->ReferenceNumber(), "NL000510");
    EXPECT_EQ(d->CustomsOfficeOfDestinationDeclared()->ReferenceNumber(), "IT277100");
    ASSERT_EQ(d->CustomsOfficeOfTransitDeclared()->Count(), 2);
    // Item is 1-based: Item(2) is the second of the two declared transit offices.
    EXPECT_EQ(d->CustomsOfficeOfTransitDeclared()->Item(2)->ReferenceNumber(), "CH001651");
    EXPECT_EQ(d->HolderOfTheTransitProcedure()->Address()->City(), "Maasvlakte Rotterdam");
    ASSERT_EQ(d->Guarantee()->Count(), 2);
    // This is the second reference under the first guarantee. Both indices are 1-based.
    auto grn = d->Guarantee()->Item(1)->GuaranteeReference()->Item(2);
    EXPECT_EQ(grn->GRN(), "26NL5100000041283");
    // The amount keeps its two decimals in the lexical form, as read.
    EXPECT_EQ(grn->AmountToBeCovered()->Lexical(), "12500.00");

    // The consignment and its house consignments, in order.
    auto consignment = d->Consignment();
    EXPECT_EQ(consignment->ContainerIndicator(), Flag_1);
    EXPECT_EQ(consignment->GrossMass()->Lexical(), "795.000");
    auto houses = consignment->HouseConsignment();
    ASSERT_EQ(houses->Count(), 2);
    // Masses are summed in thousandths. The consignment's "795.000" is 795000, and with the second
    // house at "267.700", the first house must read "527.300" for the sums to agree.
    int64_t houseGrams = 0;
    for (int32_t h = 1; h <= 2; ++h) {
      EXPECT_EQ(houses->Item(h)->ElementName(), "HouseConsignment");
      // Sequence numbers follow the list order: the first house reads "1" and the second reads
      // "2".
      EXPECT_EQ(houses->Item(h)->SequenceNumber()->Lexical(), std::to_string(h));
      houseGrams += Units(houses->Item(h)->GrossMass()->Lexical());
    }
    EXPECT_EQ(houseGrams, Units(consignment->GrossMass()->Lexical()));

    // From here on, the checks look at the second house only.
    auto house = houses->Item(2);
    EXPECT_EQ(house->GrossMass()->Lexical(), "267.700");
    EXPECT_EQ(house->ReferenceNumberUCR(), "6NL812345678-RTM-MIL-0417-H02");
    EXPECT_EQ(house->Consignor()->Name_(), "Taichung Velo Components Corp.");
    EXPECT_EQ(house->Consignor()->ContactPerson()->Name_(), "Chen Mei-ling");
    EXPECT_EQ(house->Consignee()->Name_(), "Brianza Mobilità Elettrica S.p.A.");
    auto vehicle = house->DepartureTransportMeans()->Item(2);
    EXPECT_EQ(vehicle->ElementName(), "DepartureTransportMeans");
    EXPECT_EQ(vehicle->TypeOfIdentification(), "31");
    EXPECT_EQ(vehicle->IdentificationNumber(), "OR-37-TK");
    // The same element name reads into the house's own previous-document class.
    auto houseDocument = house->PreviousDocument()->Item(1);
    EXPECT_EQ(houseDocument->Type_(), "N337");
    EXPECT_EQ(houseDocument->ComplementOfInformation(), "Temporary storage Maasvlakte");
    EXPECT_EQ(house->TransportCharges()->MethodOfPayment(), "A");

    // Items are numbered within the house and across the declaration.
    auto items = house->ConsignmentItem();
    ASSERT_EQ(items->Count(), 2);
    // This is the second item of the second house. With two items per house, its number is 2
    // within the house and 2 + 2 = 4 across the declaration.
    auto item = items->Item(2);
    EXPECT_EQ(item->ElementName(), "ConsignmentItem");
    EXPECT_EQ(item->GoodsItemNumber()->Lexical(), "2");
    EXPECT_EQ(item->DeclarationGoodsItemNumber()->Lexical(), "4");
    EXPECT_EQ(item->DeclarationType(), "T1");
    EXPECT_EQ(item->Consignee()->Address()->StreetAndNumber(), "Viale Lombardia 221");
    auto commodity = item->Commodity();
    EXPECT_EQ(commodity->DescriptionOfGoods(), "Chain lubricant in spray cans of 500 ml, 12 cans to a carton");
    EXPECT_EQ(commodity->CusCode(), "0011542-7");
    EXPECT_EQ(commodity->CommodityCode()->HarmonizedSystemSubHeadingCode(), "340319");
    EXPECT_EQ(commodity->CommodityCode()->CombinedNomenclatureCode(), "10");
    ASSERT_EQ(commodity->DangerousGoods()->Count(), 2);
    EXPECT_EQ(commodity->DangerousGoods()->Item(1)->UNNumber(), "1950");
    EXPECT_EQ(commodity->GoodsMeasure()->GrossMass()->Lexical(), "70.000");
    EXPECT_EQ(commodity->GoodsMeasure()->NetMass()->Lexical(), "45.500");
    EXPECT_EQ(commodity->GoodsMeasure()->SupplementaryUnits()->Lexical(), "7");
    // Item(2) of the packaging list is the carton line, whose count and marks are read back here.
    auto cartons = item->Packaging()->Item(2);
    EXPECT_EQ(cartons->ElementName(), "Packaging");
    EXPECT_EQ(cartons->TypeOfPackages(), "CT");
    EXPECT_EQ(cartons->NumberOfPackages()->Lexical(), "7");
    EXPECT_EQ(cartons->ShippingMarks(), "MADE IN ASIA / 02-002 / 1-7");
    auto itemDocument = item->PreviousDocument()->Item(1);
    // The item's previous document carries goods item number 4, the same value as the item's
    // declaration number.
    EXPECT_EQ(itemDocument->GoodsItemNumber()->Lexical(), "4");
    EXPECT_EQ(itemDocument->MeasurementUnitAndQualifier(), "KGM");
    EXPECT_EQ(itemDocument->Quantity()->Lexical(), "70.000");
    EXPECT_EQ(item->AdditionalReference()->Item(2)->ReferenceNumber(), "Lot 1040");
    EXPECT_EQ(item->TransportCharges()->MethodOfPayment(), "D");

    // Item masses add up to their house's.
    int64_t itemGrams = 0;
    // Iterates the item list directly. With item 2 at "70.000", item 1 must hold "197.700" for the
    // sum to reach the house's "267.700".
    for (const auto& i : *items) itemGrams += Units(i->Commodity()->GoodsMeasure()->GrossMass()->Lexical());
    EXPECT_EQ(itemGrams, Units(house->GrossMass()->Lexical()));
  }
}

// ---------------------------------------------------------------- built declarations

TEST(BuiltTransitDeclaration, HoldsEveryClassAndEveryOptionalMember) {
  // Three houses with two items each give six numbered items.
  const int32_t houses = 3, items = 2;
  auto d = example::BuildTransitDeclaration(houses, items);
  xmlbind::XmlDocument document;
  // Reparses the written text as a plain XML document. On a failure, ParseErrorReason explains why
  // the text did not load.
  ASSERT_TRUE(document.LoadXml(d->ToXml())) << document.ParseErrorReason();

  // classes gathers every class name met in the tree, and gaps gathers every place where an
  // expected member is missing.
  std::set<std::string> classes;
  std::vector<std::string> gaps;
  // CheckComplete walks the elements against the root's metadata. The callback gives the expected
  // size of each list: houses for HouseConsignment, items for ConsignmentItem, and 2 for every
  // other list.
  test::CheckComplete(
      *document.DocumentElement(), CC015C::kMeta,
      [&](std::string_view list) -> size_t {
        return list == "HouseConsignment" ? houses : list == "ConsignmentItem" ? items : 2;
      },
      "CC015C", classes, gaps);
  // An empty gaps vector means every member the metadata describes is present in the written text.
  EXPECT_EQ(gaps, std::vector<std::string>{});

  // Every element class of the library is in the tree but the four annotations.
  const xmlbind::LibraryMeta& library = *CC015C::kMeta.library;
  // Class ids are 1-based, while elementClasses is indexed from 0, hence id - 1.
  for (int32_t id = 1; id <= library.elementClassCount; ++id) {
    const std::string name = library.elementClasses[id - 1]->className;
    // These four names must not appear in the tree, and every other element class must appear at
    // least once.
    const bool annotation = name == "CodeList" || name == "Condition" || name == "Description" || name == "Rule";
    EXPECT_EQ(classes.count(name), annotation ? 0u : 1u) << name;
  }

  // Items are numbered 1.. within each house and 1..6 across the declaration;
  // masses add up from the items to the houses and to the consignment.
  int32_t expectedNumber = 0;
  int64_t consignmentGrams = 0;
  for (const auto& house : *d->Consignment()->HouseConsignment()) {
    int64_t houseGrams = 0;
    int32_t within = 0;
    for (const auto& item : *house->ConsignmentItem()) {
      EXPECT_EQ(item->GoodsItemNumber()->Lexical(), std::to_string(++within));
      EXPECT_EQ(item->DeclarationGoodsItemNumber()->Lexical(), std::to_string(++expectedNumber));
      houseGrams += Units(item->Commodity()->GoodsMeasure()->GrossMass()->Lexical());
    }
    EXPECT_EQ(Units(house->GrossMass()->Lexical()), houseGrams);
    consignmentGrams += houseGrams;
  }
  // After the walk, 3 × 2 gives 6 items numbered in all.
  EXPECT_EQ(expectedNumber, houses * items);
  // The consignment's mass in thousandths must equal the sum of all house sums.
  EXPECT_EQ(Units(d->Consignment()->GrossMass()->Lexical()), consignmentGrams);
}

TEST(BuiltTransitDeclaration, RoundTripsThroughTextFileAndStream) {
  // The scratch directory receives the file and the stream outputs for every case below.
  test::ScratchDir scratch;
  struct Case {
    int houses;
    int items;
    bool everyOptionalMember;
  };
  // Three shapes are tried: a full build with two houses of three items, and two required-only
  // builds with one item per house.
  for (const Case c : {Case{2, 3, true}, Case{1, 1, false}, Case{3, 1, false}}) {
    // The trace labels each iteration, for example "2x3 full" or "1x1 required only".
    SCOPED_TRACE(std::to_string(c.houses) + "x" + std::to_string(c.items) +
                 (c.everyOptionalMember ? " full" : " required only"));
    auto d = example::BuildTransitDeclaration(c.houses, c.items, c.everyOptionalMember);
    const std::string text = d->ToXml();

    // Counts are checked before the text comparison, so a lost house or item is reported as a
    // count mismatch.
    auto viaText = LoadText(text);
    ASSERT_NE(viaText, nullptr);
    auto houses = viaText->Consignment()->HouseConsignment();
    ASSERT_EQ(houses->Count(), c.houses);
    for (const auto& house : *houses) EXPECT_EQ(house->ConsignmentItem()->Count(), c.items);
    // Writing the tree read from text gives the same text again.
    EXPECT_EQ(viaText->ToXml(), text);

    // Adapts LoadFile to the FileLoader signature, which takes the path as a string.
    const test::FileLoader load = [](const std::string& file) { return LoadFile(file); };
    // Both helpers write the declaration, read it back through load and compare the result with
    // text. The first uses a single file; the second uses streams under the given base name.
    test::ExpectFileReadsBack(*d, scratch / "declaration.xml", load, text);
    test::ExpectStreamsReadBack(*d, scratch.path(), "declaration", load, text);
  }
}

// ---------------------------------------------------------------- occurrences on write

TEST(BuiltTransitDeclaration, ListCountsAreCheckedOnlyWhenWritten) {
  test::ScratchDir scratch;
  struct Case {
    const char* what;
    int houses;
    int items;
    // Brings the declaration outside its bounds; returns the way back in.
    std::function<std::function<void()>(CC015C&)> breakIt;
    const char* description;
  };
  // firstHouse and firstItem take Item(1), the first entry in each 1-based list.
  auto firstHouse = [](CC015C& d) { return d.Consignment()->HouseConsignment()->Item(1); };
  auto firstItem = [firstHouse](CC015C& d) { return firstHouse(d)->ConsignmentItem()->Item(1); };
  // Each description is the exact message that the write must raise for its broken count.
  const std::vector<Case> cases = {
      {"no house consignment", 0, 2,
       [](CC015C& d) {
         // The repair takes the first house of a fresh required-only build, adds it, and copies
         // that house's gross mass onto the consignment. It captures d by reference, so it must
         // run while that declaration is still alive.
         return std::function<void()>([&d] {
           auto house = example::BuildTransitDeclaration(1, 2, false)->Consignment()->HouseConsignment()->Item(1);
           d.Consignment()->HouseConsignment()->Add(house);
           d.Consignment()->GrossMass(house->GrossMass());
         });
       },
       "The collection HouseConsignment holds 0 items; it must hold 1 to 1999"},
      {"house consignments removed", 2, 1,
       [](CC015C& d) {
         // The two houses are kept before Clear, and the repair adds them back in their original
         // order.
         auto houses = d.Consignment()->HouseConsignment();
         auto first = houses->Item(1), second = houses->Item(2);
         houses->Clear();
         return std::function<void()>([houses, first, second] {
           houses->Add(first);
           houses->Add(second);
         });
       },
       "The collection HouseConsignment holds 0 items; it must hold 1 to 1999"},
      {"2000 house consignments", 1, 1,
       [firstHouse](CC015C& d) {
         auto houses = d.Consignment()->HouseConsignment();
         // Each pass adds the same first house again, making 2000 entries. Removing the entry at
         // position Count() takes the last one, leaving 1999, the maximum.
         for (int k = 0; k < 1999; ++k) houses->Add(firstHouse(d));  // more references to the first
         return std::function<void()>([houses] { houses->Remove(houses->Count()); });
       },
       "The collection HouseConsignment holds 2000 items; it must hold 1 to 1999"},
      {"a house consignment without items", 2, 1,
       [](CC015C& d) {
         // With one item per house, removing the second house's only item leaves its list empty.
         // The repair puts the kept item back.
         auto items = d.Consignment()->HouseConsignment()->Item(2)->ConsignmentItem();
         auto kept = items->Item(1);
         items->Remove(1);
         return std::function<void()>([items, kept] { items->Add(kept); });
       },
       "The collection ConsignmentItem holds 0 items; it must hold 1 to 999"},
      {"1000 consignment items", 1, 999,
       [firstHouse](CC015C& d) {
         auto items = firstHouse(d)->ConsignmentItem();
         // Adding a second reference to item 1 brings 999 items to 1000, and the repair removes
         // the last one.
         items->Add(items->Item(1));
         return std::function<void()>([items] { items->Remove(items->Count()); });
       },
       "The collection ConsignmentItem holds 1000 items; it must hold 1 to 999"},
      {"an item without packaging", 1, 2,
       [firstItem](CC015C& d) {
         // The first item's first packaging line is kept before Clear, and the repair restores
         // that one line.
         auto packaging = firstItem(d)->Packaging();
         auto kept = packaging->Item(1);
         packaging->Clear();
         return std::function<void()>([packaging, kept] { packaging->Add(kept); });
       },
       "The collection Packaging holds 0 items; it must hold 1 to 99"},
      {"an item with 100 packaging lines", 1, 2,
       [firstItem](CC015C& d) {
         auto packaging = firstItem(d)->Packaging();
         while (packaging->Count() < 100) {
           auto line = packaging->AddNew();
           line->SequenceNumber(IntegerValue::From(packaging->Count()));
           line->TypeOfPackages("CT");
         }
         return std::function<void()>([packaging] { packaging->Remove(100); });
       },
       "The collection Packaging holds 100 items; it must hold 1 to 99"},
  };
  const fs::path dir = scratch.path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a required-only build, so only the broken count can make the write
    // fail.
    auto d = example::BuildTransitDeclaration(c.houses, c.items, false);
    // Adding and removing never checks the bounds.
    std::function<void()> repair;
    // Breaking the bounds raises nothing; the check comes only when the declaration is written.
    ASSERT_NO_THROW(repair = c.breakIt(*d));

    // text is preset so the test can see that the failed ToXml never assigns it a result.
    std::string text = "untouched";
    // ExpectError checks the error code, the reporting method CheckItemCount and the exact
    // description.
    ExpectError([&] { text = d->ToXml(); }, errc::ItemCount, "CheckItemCount", c.description);
    EXPECT_EQ(text, "untouched");
    ExpectError([&] { d->ToXmlStream(); }, errc::ItemCount, "CheckItemCount", c.description);
    const fs::path kept = dir / "kept.xml";
    // The file is filled with known content first. After the failed ToXmlFile, it still holds that
    // content.
    std::ofstream(kept, std::ios::binary) << "previous declaration";
    ExpectError([&] { d->ToXmlFile(kept.string()); }, errc::ItemCount, "CheckItemCount", c.description);
    EXPECT_EQ(test::ReadFile(kept), "previous declaration");

    // Back within the bounds, the same declaration writes and reads back.
    repair();
    // Once repaired, the same object writes, reads back, and writes the identical text.
    ASSERT_NO_THROW(text = d->ToXml());
    auto back = LoadText(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ToXml(), text);
  }
}

TEST(BuiltTransitDeclaration, ReadingTakesAnyCountAndWritingBackRefusesIt) {
  // A house consignment without consignment items and an item without
  // packaging load as they stand; only writing them back fails.
  const std::string full = example::BuildTransitDeclaration(2, 1, false)->ToXml();
  // The document without the n-th (0-based) element from `open` to `close`.
  const auto without = [&full](const std::string& open, const std::string& close, int n) {
    // Finds the first opening tag, then moves forward n times. begin + 1 skips the current match,
    // so n = 1 finds the second occurrence.
    size_t begin = full.find(open);
    while (n-- > 0) begin = full.find(open, begin + 1);
    // end points just past the first closing tag after begin. The pieces before begin and from end
    // on are joined.
    const size_t end = full.find(close, begin) + close.size();
    return full.substr(0, begin) + full.substr(end);
  };
  // In a build of two houses with one item each, the second ConsignmentItem is the only item of
  // the second house.
  const std::string noItems = without("<ConsignmentItem>", "</ConsignmentItem>", 1);
  // n = 0 removes the first Packaging element, which belongs to the first item of the first house.
  const std::string noPackaging = without("<Packaging>", "</Packaging>", 0);

  struct Case {
    const char* what;
    // Points at the two strings above, which outlive the loop.
    const std::string* document;
    const char* description;
  };
  for (const Case& c : {Case{"house consignment without items", &noItems,
                             "The collection ConsignmentItem holds 0 items; it must hold 1 to 999"},
                        Case{"item without packaging", &noPackaging,
                             "The collection Packaging holds 0 items; it must hold 1 to 99"}}) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<CC015C> d;
    // Loading accepts the document as it stands, because reading does not check list counts.
    ASSERT_NO_THROW(d = LoadText(*c.document));
    ASSERT_NE(d, nullptr);
    auto houses = d->Consignment()->HouseConsignment();
    ASSERT_EQ(houses->Count(), 2);
    // The first house keeps its single item in both documents. The removal happened in the second
    // house, or inside the item.
    EXPECT_EQ(houses->Item(1)->ConsignmentItem()->Count(), 1);
    // Writing the loaded document back raises the count error for the emptied list.
    ExpectError([&] { d->ToXml(); }, errc::ItemCount, "CheckItemCount", c.description);
  }
}
