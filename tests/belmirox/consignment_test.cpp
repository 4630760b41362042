// The consignment of the transit declaration and the classes below it other
// than the house consignments: the facets their descriptions carry, absent
// optional members, validity flags, children and collections, classes that
// serve several parents, content marks, and each block written and read back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Belmirox/Belmirox.hpp"
#include "FacetTable.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"

using namespace Belmirox;
using test::CatchError;
using test::ExpectError;
using test::Made;
using xmlbind::DecimalValue;
using xmlbind::IntegerValue;
namespace errc = xmlbind::errc;

namespace {

constexpr const char* kNbsp = "\u00A0";     // no-break space, category Zs
constexpr const char* kLineSep = "\u2028";  // line separator, category Zl

using test::Repeat;

std::shared_ptr<IntegerValue> Int(int64_t v) { return IntegerValue::From(v); }
std::shared_ptr<DecimalValue> Dec(std::string_view v) { return DecimalValue::Parse(v); }

// ------------------------------------------------------------ facet table


}  // namespace

// Drives the facet table through one shared runner. Each entry has a "Class.Member" name, a field
// built from a starting value and the member's accessor, and cases that pair a value with the
// error number expected when that value is set. The number 0 means the value must be accepted.
// Entries are grouped by the shape of their pattern, and a case that breaks two facets at once
// shows, by the number it expects, which facet the member checks first.
TEST(ConsignmentFacets, EachKindOfPatternAcceptsAndRefusesAsWritten) {
  // Naming the codes lets each case say which facet must refuse a value, and not only that it is
  // refused. The name ok is zero so that an accepted case reads plainly. The other three are the
  // runtime's codes for a refused pattern, a length facet and a numeric bound.
  const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet, bound = errc::BoundFacet;
  // The two separators are turned into std::string so that cases can build values with operator+
  // around them. The const char* constants alone cannot be joined that way.
  const std::string nbsp = kNbsp, lsep = kLineSep;
  // The country of dispatch shows the order of checks: "FRA" and "" both get the length code, not
  // the pattern code, so for this member the length facet runs first. The inland mode of transport
  // has no length facet, so "10" and "" fall to the pattern. In the number entries, "007" and
  // "0999" are within bounds as values (7 and 999) but their leading zero fails the pattern.
  // "2000" and "0" get the bound code first.
  const std::vector<test::FieldCases> fields = {
      // Two capital letters, with the length facet checked before the pattern.
      {"ConsignmentType20.CountryOfDispatch",
       test::TextField<ConsignmentType20>("DE", &ConsignmentType20::CountryOfDispatch,
                                    &ConsignmentType20::CountryOfDispatch),
       {{"FR", ok}, {"fr", pattern}, {"F1", pattern}, {"FRA", length}, {"", length}}},
      {"PlaceOfUnloadingType01.Country",
       test::TextField<PlaceOfUnloadingType01>("DE", &PlaceOfUnloadingType01::Country, &PlaceOfUnloadingType01::Country),
       {{"NL", ok}, {"nl", pattern}, {"N", length}}},
      // One digit.
      {"ConsignmentType20.InlandModeOfTransport",
       test::TextField<ConsignmentType20>("3", &ConsignmentType20::InlandModeOfTransport,
                                    &ConsignmentType20::InlandModeOfTransport),
       {{"0", ok}, {"9", ok}, {"10", pattern}, {"A", pattern}, {"", pattern}}},
      // A positive decimal: no leading zero before an integer part, no
      // trailing point, no zero value in any spelling.
      {"ConsignmentType20.GrossMass",
       test::DecimalField<ConsignmentType20>("1", &ConsignmentType20::GrossMass, &ConsignmentType20::GrossMass),
       {{"1234.567", ok},
        {"10", ok},
        {"0.001", ok},
        {"0.100", ok},
        {"0", pattern},
        {"0.0", pattern},
        {"0.000", pattern},
        {"00.5", pattern},
        {"01", pattern},
        {"-1.5", pattern},
        {"+1.5", pattern}}},
      // Printable ASCII with inner spaces, or one or two printable characters.
      {"ConsignmentType20.ReferenceNumberUCR",
       test::TextField<ConsignmentType20>("UCR1", &ConsignmentType20::ReferenceNumberUCR,
                                    &ConsignmentType20::ReferenceNumberUCR),
       {{"X", ok},
        {"XY", ok},
        {"UCR 2024/01", ok},
        {"A  B", ok},
        {Repeat("U", 35), ok},
        {Repeat("U", 36), length},
        {"", length},
        {" UCR", pattern},
        {"UCR ", pattern},
        {"A" + nbsp + "B", pattern}}},
      {"TransportEquipmentType06.ContainerIdentificationNumber",
       test::TextField<TransportEquipmentType06>("CSQU3054383", &TransportEquipmentType06::ContainerIdentificationNumber,
                                           &TransportEquipmentType06::ContainerIdentificationNumber),
       {{"A", ok}, {"AB C", ok}, {Repeat("C", 17), ok}, {Repeat("C", 18), length}, {"A ", pattern}, {"", length}}},
      {"ActiveBordertMeansType02.ConveyanceReferenceNumber",
       test::TextField<ActiveBordertMeansType02>("REF1", &ActiveBordertMeansType02::ConveyanceReferenceNumber,
                                           &ActiveBordertMeansType02::ConveyanceReferenceNumber),
       {{"~!", ok}, {"VOY 12/2024", ok}, {Repeat("R", 18), length}, {"\tREF", pattern}}},
      // Two capital letters, then one to fifteen printable ASCII characters.
      {"CarrierType04.IdentificationNumber",
       test::TextField<CarrierType04>("DE123", &CarrierType04::IdentificationNumber, &CarrierType04::IdentificationNumber),
       {{"DE1", ok},
        {"NL~!x", ok},
        {"DE" + Repeat("9", 15), ok},
        {"DE" + Repeat("9", 16), length},
        {"DE", length},
        {"de123", pattern},
        {"DE 123", pattern},
        {"1E123", pattern}}},
      {"AdditionalSuainActorType.IdentificationNumber",
       test::TextField<AdditionalSuainActorType>("DE123", &AdditionalSuainActorType::IdentificationNumber,
                                           &AdditionalSuainActorType::IdentificationNumber),
       {{"FR12345678901", ok}, {"fr123", pattern}, {"F", length}}},
      // The consignor's and consignee's number is free text without a
      // separator at either end: what the carrier refuses, they accept.
      {"ConsignorType07.IdentificationNumber",
       test::TextField<ConsignorType07>("DE123", &ConsignorType07::IdentificationNumber,
                                  &ConsignorType07::IdentificationNumber),
       {{"de 123", ok}, {"1", ok}, {Repeat("9", 17), ok}, {Repeat("9", 18), length}, {" DE123", pattern}}},
      {"ConsigneeType05.Name_",
       test::TextField<ConsigneeType05>("Receiver", &ConsigneeType05::Name_, &ConsigneeType05::Name_),
       {{"Receiver" + nbsp + "Ltd", ok},
        {"R", ok},
        {nbsp + "Receiver", pattern},
        {"Receiver" + lsep, pattern},
        {"Receiver ", pattern},
        {"", pattern},
        {Repeat("n", 70), ok},
        {Repeat("n", 71), length}}},
      // One to three letters of either case.
      {"AdditionalSuainActorType.Role",
       test::TextField<AdditionalSuainActorType>("CS", &AdditionalSuainActorType::Role, &AdditionalSuainActorType::Role),
       {{"a", ok}, {"FwD", ok}, {"ABCD", pattern}, {"A1", pattern}, {"", pattern}}},
      // Exactly so many characters of any kind except line ends; lengths
      // count characters, not bytes.
      {"AdditionalInmationType03.Code",
       test::TextField<AdditionalInmationType03>("20300", &AdditionalInmationType03::Code, &AdditionalInmationType03::Code),
       {{"ABCDE", ok},
        {"a b c", ok},
        {"\u00C4\u00D6\u00DC\u00DF\u00E9", ok},
        {"ABCD", pattern},
        {"ABCDEF", pattern},
        {"AB\nDE", pattern}}},
      {"PreviousDocumentType09.Type_",
       test::TextField<PreviousDocumentType09>("N355", &PreviousDocumentType09::Type_, &PreviousDocumentType09::Type_),
       {{"C651", ok}, {"N35", pattern}, {"N3555", pattern}}},
      {"ActiveBordertMeansType02.CustomsOfficeAtBorderReferenceNumber",
       test::TextField<ActiveBordertMeansType02>("DE004851", &ActiveBordertMeansType02::CustomsOfficeAtBorderReferenceNumber,
                                           &ActiveBordertMeansType02::CustomsOfficeAtBorderReferenceNumber),
       {{"de 00485", ok}, {"DE00485", pattern}, {"DE0048512", pattern}}},
      {"DepartureTratMeansType03.TypeOfIdentification",
       test::TextField<DepartureTratMeansType03>("30", &DepartureTratMeansType03::TypeOfIdentification,
                                           &DepartureTratMeansType03::TypeOfIdentification),
       {{"41", ok}, {"4", pattern}, {"4A", pattern}, {"411", pattern}}},
      // The same XML name stands at different entries in the two transport
      // means; the refusal names the class whose entry was checked.
      {"DepartureTratMeansType03.Nationality",
       test::TextField<DepartureTratMeansType03>("PL", &DepartureTratMeansType03::Nationality,
                                           &DepartureTratMeansType03::Nationality),
       {{"LT", ok}, {"lt", pattern}, {"LTU", length}}},
      {"ActiveBordertMeansType02.Nationality",
       test::TextField<ActiveBordertMeansType02>("PL", &ActiveBordertMeansType02::Nationality,
                                           &ActiveBordertMeansType02::Nationality),
       {{"MT", ok}, {"mt", pattern}, {"M", length}}},
      {"ActiveBordertMeansType02.IdentificationNumber",
       test::TextField<ActiveBordertMeansType02>("IMO9321483", &ActiveBordertMeansType02::IdentificationNumber,
                                           &ActiveBordertMeansType02::IdentificationNumber),
       {{"TRUCK 1", ok}, {Repeat("X", 35), ok}, {Repeat("X", 36), length}, {"TRUCK ", pattern}}},
      // A location code: any one to seventeen characters, spaces included.
      {"PlaceOfLoadingType03.UNLocode",
       test::TextField<PlaceOfLoadingType03>("DEHAM", &PlaceOfLoadingType03::UNLocode, &PlaceOfLoadingType03::UNLocode),
       {{" DE HAM ", ok}, {Repeat("A", 17), ok}, {Repeat("A", 18), pattern}, {"", pattern}}},
      {"LocationOfGoodsType05.UNLocode",
       test::TextField<LocationOfGoodsType05>("DEHAM", &LocationOfGoodsType05::UNLocode, &LocationOfGoodsType05::UNLocode),
       {{Repeat("B", 17), ok}, {Repeat("B", 18), pattern}}},
      {"PlaceOfLoadingType03.Location",
       test::TextField<PlaceOfLoadingType03>("Hamburg", &PlaceOfLoadingType03::Location, &PlaceOfLoadingType03::Location),
       {{"Port of Hamburg", ok}, {Repeat("L", 35), ok}, {Repeat("L", 36), length}, {"Hamburg ", pattern}}},
      // One letter of either case.
      {"LocationOfGoodsType05.TypeOfLocation",
       test::TextField<LocationOfGoodsType05>("B", &LocationOfGoodsType05::TypeOfLocation,
                                        &LocationOfGoodsType05::TypeOfLocation),
       {{"a", ok}, {"AB", pattern}, {"1", pattern}, {"", pattern}}},
      {"LocationOfGoodsType05.AdditionalIdentifier",
       test::TextField<LocationOfGoodsType05>("0001", &LocationOfGoodsType05::AdditionalIdentifier,
                                        &LocationOfGoodsType05::AdditionalIdentifier),
       {{"\u00C4\u00D6\u00DC\u00DF", ok}, {"A B", ok}, {"ABCDE", length}, {" AB", pattern}}},
      {"CustomsOfficeType02.ReferenceNumber",
       test::TextField<CustomsOfficeType02>("DE004851", &CustomsOfficeType02::ReferenceNumber,
                                      &CustomsOfficeType02::ReferenceNumber),
       {{"NLZ1X2Y3", ok}, {"nl000001", pattern}, {"NL00000a", pattern}, {"DE00485", length}, {"DE0048511", length}}},
      // Coordinates: five to seven decimals, and the bounds 90 and 180 whose
      // point the pattern leaves unescaped, so any character stands there.
      {"GNSSType.Latitude",
       test::TextField<GNSSType>("50.12345", &GNSSType::Latitude, &GNSSType::Latitude),
       {{"-89.9999999", ok},
        {"+9.00000", ok},
        {"90.000000", ok},
        {"90x0000000", ok},
        {"90.12345", pattern},
        {"91.00000", pattern},
        {"50.1234", pattern},
        {"50.12345678", pattern},
        {"50", pattern},
        {"", pattern}}},
      {"GNSSType.Longitude",
       test::TextField<GNSSType>("8.12345", &GNSSType::Longitude, &GNSSType::Longitude),
       {{"179.9999999", ok},
        {"-180.000000", ok},
        {"099.12345", ok},
        {"180#00000", ok},
        {"180.00001", pattern},
        {"181.00000", pattern},
        {"8.1234", pattern}}},
      // The phone number's pattern is its only limit: spaces at either end
      // pass, and a thirty-sixth character is refused by the pattern.
      {"ContactPersonType06.PhoneNumber",
       test::TextField<ContactPersonType06>("+49 40 1234", &ContactPersonType06::PhoneNumber,
                                      &ContactPersonType06::PhoneNumber),
       {{" 040 1234 ", ok}, {Repeat("1", 35), ok}, {Repeat("1", 36), pattern}, {"", pattern}}},
      {"ContactPersonType06.EMailAddress",
       test::TextField<ContactPersonType06>("a@b.c", &ContactPersonType06::EMailAddress,
                                      &ContactPersonType06::EMailAddress),
       {{"info@example.org", ok},
        {"info.example.org", pattern},
        {"info@example", pattern},
        {"info@.org", pattern},
        {"@example.org", pattern},
        {Repeat("a", 250) + "@b.org", ok},
        {Repeat("a", 251) + "@b.org", length}}},
      {"AddressType14.Postcode",
       test::TextField<AddressType14>("20457", &AddressType14::Postcode, &AddressType14::Postcode),
       {{"SW1A 1AA", ok}, {Repeat("9", 17), ok}, {Repeat("9", 18), length}, {"", pattern}}},
      {"PostcodeAddressType02.HouseNumber",
       test::TextField<PostcodeAddressType02>("7a", &PostcodeAddressType02::HouseNumber,
                                        &PostcodeAddressType02::HouseNumber),
       {{"7 a", ok}, {"7a ", pattern}, {Repeat("7", 18), length}}},
      {"SealType05.Identifier",
       test::TextField<SealType05>("S1", &SealType05::Identifier, &SealType05::Identifier),
       {{"SE" + nbsp + "AL", ok}, {"SEAL\t", ok}, {Repeat("S", 20), ok}, {Repeat("S", 21), length}, {nbsp + "S", pattern}}},
      {"AdditionalInmationType03.Text_",
       test::TextField<AdditionalInmationType03>("Note", &AdditionalInmationType03::Text_, &AdditionalInmationType03::Text_),
       {{Repeat("t", 512), ok}, {Repeat("t", 513), length}, {"Note ", pattern}}},
      {"PreviousDocumentType09.ComplementOfInformation",
       test::TextField<PreviousDocumentType09>("C", &PreviousDocumentType09::ComplementOfInformation,
                                         &PreviousDocumentType09::ComplementOfInformation),
       {{Repeat("c", 35), ok}, {Repeat("c", 36), length}}},
      {"SupportingDocumentType05.ComplementOfInformation",
       test::TextField<SupportingDocumentType05>("C", &SupportingDocumentType05::ComplementOfInformation,
                                           &SupportingDocumentType05::ComplementOfInformation),
       {{Repeat("c", 35), ok}, {Repeat("c", 36), length}}},
      {"AdditionalReerenceType05.ReferenceNumber",
       test::TextField<AdditionalReerenceType05>("R1", &AdditionalReerenceType05::ReferenceNumber,
                                           &AdditionalReerenceType05::ReferenceNumber),
       {{Repeat("r", 70), ok}, {Repeat("r", 71), length}, {"", pattern}}},
      // One capital letter: the pattern "[A-Z]*" with length 1.
      {"TransportChargesType.MethodOfPayment",
       test::TextField<TransportChargesType>("A", &TransportChargesType::MethodOfPayment,
                                       &TransportChargesType::MethodOfPayment),
       {{"Z", ok}, {"a", pattern}, {"1", pattern}, {"AB", length}, {"", length}}},
      // Numbers: bounds are compared before the pattern sees the lexical form.
      {"SealType05.SequenceNumber",
       test::IntegerField<SealType05>("1", &SealType05::SequenceNumber, &SealType05::SequenceNumber),
       {{"99999", ok}, {"0", bound}, {"100000", bound}, {"-3", bound}, {"007", pattern}}},
      {"SupportingDocumentType05.DocumentLineItemNumber",
       test::IntegerField<SupportingDocumentType05>("1", &SupportingDocumentType05::DocumentLineItemNumber,
                                              &SupportingDocumentType05::DocumentLineItemNumber),
       {{"99999", ok}, {"0", bound}, {"100000", bound}}},
      {"TransportEquipmentType06.NumberOfSeals",
       test::IntegerField<TransportEquipmentType06>("1", &TransportEquipmentType06::NumberOfSeals,
                                              &TransportEquipmentType06::NumberOfSeals),
       {{"0", ok}, {"9999", ok}, {"10000", bound}, {"-1", bound}, {"00", pattern}, {"+5", pattern}}},
      // 1 to 1999, the thousands only through the pattern's second branch.
      {"GoodsReferenceType02.DeclarationGoodsItemNumber",
       test::IntegerField<GoodsReferenceType02>("1", &GoodsReferenceType02::DeclarationGoodsItemNumber,
                                          &GoodsReferenceType02::DeclarationGoodsItemNumber),
       {{"999", ok},
        {"1000", ok},
        {"1999", ok},
        {"2000", bound},
        {"0", bound},
        {"0999", pattern},
        {"01999", pattern}}},
  };

  // The first string of each entry is also the source that a refusal is expected to name. That is
  // why the two Nationality entries differ only in their class part while their cases are alike.
  test::RunFieldCases(fields);
}

// A refused value must leave the member as it was. The consignor's name is refused for its leading
// space, so the flag stays false. Reading the member then raises the absent-member error, number
// 7, with the description that asks for the flag to be set, and does not return the refused text.
TEST(ConsignmentFacets, RefusedValueLeavesAnAbsentOptionalMemberAbsent) {
  ConsignorType07 consignor;
  CatchError([&] { consignor.Name_(" Shipper"); }, errc::PatternMismatch);
  EXPECT_FALSE(consignor.IsValidName());
  ExpectError([&] { consignor.Name_(); }, 7, "ConsignorType07.Name_", "The Property Name_ is not valid. Set Name_Valid = true");

  // The integer 0 lies below the line item number's lower bound, so the bound check refuses it
  // before any pattern. The member stays absent and its flag stays false.
  SupportingDocumentType05 document;
  CatchError([&] { document.DocumentLineItemNumber(Int(0)); }, errc::BoundFacet);
  EXPECT_FALSE(document.IsValidDocumentLineItemNumber());

  // Eighteen characters break the location code's pattern, which allows one to seventeen. Once
  // "DEHAM" is stored, the refused empty text leaves "DEHAM" in place. A refusal therefore does
  // not clear a value that is present.
  LocationOfGoodsType05 location;
  CatchError([&] { location.UNLocode(Repeat("U", 18)); }, errc::PatternMismatch);
  EXPECT_FALSE(location.IsValidUNLocode());
  location.UNLocode("DEHAM");
  CatchError([&] { location.UNLocode(""); }, errc::PatternMismatch);
  EXPECT_EQ(location.UNLocode(), "DEHAM");
}

// ------------------------------------------------------------ new objects

TEST(ConsignmentDefaults, NewObjectsHoldDefaultsThatTheirOwnFacetsRefuse) {
  // New objects hold placeholder values that their own setters would refuse. The gross mass starts
  // as "0", yet setting Dec("0") is refused by the pattern, so the defaults are never run through
  // the facets.
  auto consignment = std::make_shared<ConsignmentType20>();
  EXPECT_EQ(consignment->ElementName(), "ConsignmentType20");
  EXPECT_EQ(consignment->GrossMass()->Lexical(), "0");
  CatchError([&] { consignment->GrossMass(Dec("0")); }, errc::PatternMismatch);

  // The method of payment starts empty, and setting the empty text is refused by the length facet,
  // not by the pattern.
  TransportChargesType charges;
  EXPECT_EQ(charges.MethodOfPayment(), "");
  CatchError([&] { charges.MethodOfPayment(""); }, errc::LengthFacet);

  // An optional child member starts as null, not as a default-built object. The carrier's contact
  // person reads as nullptr until one is set.
  CarrierType04 carrier;
  EXPECT_EQ(carrier.ElementName(), "CarrierType04");
  EXPECT_EQ(carrier.IdentificationNumber(), "");
  EXPECT_EQ(carrier.ContactPerson(), nullptr);

  // The actor's default element name is a different spelling from its class name. Its sequence
  // number starts as an integer object holding "0", and its texts start empty.
  AdditionalSuainActorType actor;
  EXPECT_EQ(actor.ElementName(), "AdditionalSupplyChainActorType");
  EXPECT_EQ(actor.SequenceNumber()->Lexical(), "0");
  EXPECT_EQ(actor.Role(), "");
  EXPECT_EQ(actor.IdentificationNumber(), "");

  // The default element name is the schema type's whole name, also where the
  // class name is cut.
  const std::vector<std::pair<std::shared_ptr<xmlbind::ElementObject>, std::string>> names = {
      {std::make_shared<AdditionalInmationType03>(), "AdditionalInformationType03"},
      {std::make_shared<AdditionalReerenceType05>(), "AdditionalReferenceType05"},
      {std::make_shared<CountryOfRougnmentType01>(), "CountryOfRoutingOfConsignmentType01"},
      {std::make_shared<DepartureTratMeansType03>(), "DepartureTransportMeansType03"},
      {std::make_shared<ActiveBordertMeansType02>(), "ActiveBorderTransportMeansType02"},
      {std::make_shared<LocationOfGoodsType05>(), "LocationOfGoodsType05"},
      {std::make_shared<PlaceOfUnloadingType01>(), "PlaceOfUnloadingType01"},
      {std::make_shared<SupportingDocumentType05>(), "SupportingDocumentType05"},
  };
  // For each class, both the object's current element name and the element name held in its class
  // description must give the schema name. The description's namespace must also be the library's
  // target namespace.
  for (const auto& [obj, name] : names) {
    EXPECT_EQ(obj->ElementName(), name);
    EXPECT_EQ(obj->ClassInfo().ClassElementName(), name);
    EXPECT_EQ(obj->ClassInfo().ClassNamespace(), "http://ncts.dgtaxud.ec");
  }

  // Sequence numbers start below their own minimum, texts empty.
  EXPECT_EQ(SealType05().SequenceNumber()->Lexical(), "0");
  EXPECT_EQ(GoodsReferenceType02().DeclarationGoodsItemNumber()->Lexical(), "0");
  EXPECT_EQ(TransportEquipmentType06().NumberOfSeals()->Lexical(), "0");
  EXPECT_EQ(PreviousDocumentType09().Type_(), "");
  EXPECT_EQ(PreviousDocumentType09().ReferenceNumber(), "");
  EXPECT_EQ(CountryOfRougnmentType01().Country(), "");
  EXPECT_EQ(GNSSType().Latitude(), "");
  EXPECT_EQ(PostcodeAddressType02().Postcode(), "");
  EXPECT_EQ(ContactPersonType06().PhoneNumber(), "");
  EXPECT_EQ(EconomicOperatorType03().IdentificationNumber(), "");
}

// Each case reads an absent optional member and checks the error number, the "Class.Member" source
// and the name used in the description. The enumeration member ContainerIndicator expects number
// 8, while every text and number member here expects 7. Most names start lower-case, but Name_ and
// Text_ keep the accessor's spelling with its underscore.
TEST(ConsignmentDefaults, AbsentOptionalMembersRaiseTheirOwnError) {
  struct Absent {
    std::function<void()> get;
    int32_t number;
    std::string source;
    std::string name;  // the name that the description gives twice
  };
  // One object per class serves all the getter lambdas, which capture by reference. No lambda sets
  // a member, so each listed optional member is still absent when it is read.
  auto c = std::make_shared<ConsignmentType20>();
  auto loading = std::make_shared<PlaceOfLoadingType03>();
  auto unloading = std::make_shared<PlaceOfUnloadingType01>();
  auto consignor = std::make_shared<ConsignorType07>();
  auto consignee = std::make_shared<ConsigneeType05>();
  auto information = std::make_shared<AdditionalInmationType03>();
  auto location = std::make_shared<LocationOfGoodsType05>();
  auto address = std::make_shared<AddressType14>();
  auto postcode = std::make_shared<PostcodeAddressType02>();
  auto contact = std::make_shared<ContactPersonType06>();
  auto equipment = std::make_shared<TransportEquipmentType06>();
  auto departure = std::make_shared<DepartureTratMeansType03>();
  auto border = std::make_shared<ActiveBordertMeansType02>();
  auto previous = std::make_shared<PreviousDocumentType09>();
  auto supporting = std::make_shared<SupportingDocumentType05>();
  auto reference = std::make_shared<AdditionalReerenceType05>();
  const std::vector<Absent> absent = {
      {[&] { c->CountryOfDispatch(); }, 7, "ConsignmentType20.CountryOfDispatch", "countryOfDispatch"},
      {[&] { c->CountryOfDestination(); }, 7, "ConsignmentType20.CountryOfDestination", "countryOfDestination"},
      {[&] { c->ContainerIndicator(); }, 8, "ConsignmentType20.ContainerIndicator", "containerIndicator"},
      {[&] { c->InlandModeOfTransport(); }, 7, "ConsignmentType20.InlandModeOfTransport", "inlandModeOfTransport"},
      {[&] { c->ModeOfTransportAtTheBorder(); }, 7, "ConsignmentType20.ModeOfTransportAtTheBorder",
       "modeOfTransportAtTheBorder"},
      {[&] { c->ReferenceNumberUCR(); }, 7, "ConsignmentType20.ReferenceNumberUCR", "referenceNumberUCR"},
      {[&] { loading->UNLocode(); }, 7, "PlaceOfLoadingType03.UNLocode", "UNLocode"},
      {[&] { loading->Country(); }, 7, "PlaceOfLoadingType03.Country", "country"},
      {[&] { loading->Location(); }, 7, "PlaceOfLoadingType03.Location", "location"},
      {[&] { unloading->UNLocode(); }, 7, "PlaceOfUnloadingType01.UNLocode", "UNLocode"},
      {[&] { unloading->Country(); }, 7, "PlaceOfUnloadingType01.Country", "country"},
      {[&] { unloading->Location(); }, 7, "PlaceOfUnloadingType01.Location", "location"},
      {[&] { consignor->IdentificationNumber(); }, 7, "ConsignorType07.IdentificationNumber", "identificationNumber"},
      {[&] { consignor->Name_(); }, 7, "ConsignorType07.Name_", "Name_"},
      {[&] { consignee->IdentificationNumber(); }, 7, "ConsigneeType05.IdentificationNumber", "identificationNumber"},
      {[&] { consignee->Name_(); }, 7, "ConsigneeType05.Name_", "Name_"},
      {[&] { information->Text_(); }, 7, "AdditionalInmationType03.Text_", "Text_"},
      {[&] { location->AuthorisationNumber(); }, 7, "LocationOfGoodsType05.AuthorisationNumber",
       "authorisationNumber"},
      {[&] { location->AdditionalIdentifier(); }, 7, "LocationOfGoodsType05.AdditionalIdentifier",
       "additionalIdentifier"},
      {[&] { location->UNLocode(); }, 7, "LocationOfGoodsType05.UNLocode", "UNLocode"},
      {[&] { address->Postcode(); }, 7, "AddressType14.Postcode", "postcode"},
      {[&] { postcode->HouseNumber(); }, 7, "PostcodeAddressType02.HouseNumber", "houseNumber"},
      {[&] { contact->EMailAddress(); }, 7, "ContactPersonType06.EMailAddress", "eMailAddress"},
      {[&] { equipment->ContainerIdentificationNumber(); }, 7, "TransportEquipmentType06.ContainerIdentificationNumber",
       "containerIdentificationNumber"},
      {[&] { departure->TypeOfIdentification(); }, 7, "DepartureTratMeansType03.TypeOfIdentification",
       "typeOfIdentification"},
      {[&] { departure->IdentificationNumber(); }, 7, "DepartureTratMeansType03.IdentificationNumber",
       "identificationNumber"},
      {[&] { departure->Nationality(); }, 7, "DepartureTratMeansType03.Nationality", "nationality"},
      {[&] { border->CustomsOfficeAtBorderReferenceNumber(); }, 7,
       "ActiveBordertMeansType02.CustomsOfficeAtBorderReferenceNumber", "customsOfficeAtBorderReferenceNumber"},
      {[&] { border->TypeOfIdentification(); }, 7, "ActiveBordertMeansType02.TypeOfIdentification",
       "typeOfIdentification"},
      {[&] { border->IdentificationNumber(); }, 7, "ActiveBordertMeansType02.IdentificationNumber",
       "identificationNumber"},
      {[&] { border->Nationality(); }, 7, "ActiveBordertMeansType02.Nationality", "nationality"},
      {[&] { border->ConveyanceReferenceNumber(); }, 7, "ActiveBordertMeansType02.ConveyanceReferenceNumber",
       "conveyanceReferenceNumber"},
      {[&] { previous->ComplementOfInformation(); }, 7, "PreviousDocumentType09.ComplementOfInformation",
       "complementOfInformation"},
      {[&] { supporting->DocumentLineItemNumber(); }, 7, "SupportingDocumentType05.DocumentLineItemNumber",
       "documentLineItemNumber"},
      {[&] { supporting->ComplementOfInformation(); }, 7, "SupportingDocumentType05.ComplementOfInformation",
       "complementOfInformation"},
      {[&] { reference->ReferenceNumber(); }, 7, "AdditionalReerenceType05.ReferenceNumber", "referenceNumber"},
  };
  // SCOPED_TRACE tags any failure with the member's source string. The lambda alone would not show
  // in the failure output which member misbehaved.
  for (const Absent& a : absent) {
    SCOPED_TRACE(a.source);
    test::ExpectNotValid(a.get, a.number, a.source, a.name);
  }

  // The mandatory members of the same classes read without error.
  EXPECT_NO_THROW(c->GrossMass());
  EXPECT_NO_THROW(location->TypeOfLocation());
  EXPECT_NO_THROW(contact->Name_());
  EXPECT_NO_THROW(previous->ReferenceNumber());
}

// The consignment is built through the class factory by class id, not with make_shared, so the
// test covers what the factory returns. The static_pointer_cast relies on that id yielding a
// ConsignmentType20. Its seven optional children start null while its eleven collections already
// exist.
TEST(ConsignmentDefaults, NewConsignmentHoldsElevenEmptyCollectionsWithTheirBounds) {
  auto c = std::static_pointer_cast<ConsignmentType20>(GetClassFactory()->CreateClass(ClsName_ConsignmentType20));
  EXPECT_EQ(c->ElementName(), "ConsignmentType20");
  EXPECT_EQ(c->Carrier(), nullptr);
  EXPECT_EQ(c->Consignor(), nullptr);
  EXPECT_EQ(c->Consignee(), nullptr);
  EXPECT_EQ(c->LocationOfGoods(), nullptr);
  EXPECT_EQ(c->PlaceOfLoading(), nullptr);
  EXPECT_EQ(c->PlaceOfUnloading(), nullptr);
  EXPECT_EQ(c->TransportCharges(), nullptr);

  // Each expected collection carries its collection class id, the element name its items take, and
  // the minimum and maximum item counts that the collection reports.
  struct Bounds {
    std::shared_ptr<xmlbind::CollectionObject> col;
    int32_t classId;
    std::string name;
    int32_t min, max;
  };
  // Every list here has a minimum of 0 except the house consignments, which need at least one. The
  // maxima range from 9 for the border transport means to 9999 for the transport equipment and
  // previous documents.
  const std::vector<Bounds> collections = {
      {c->AdditionalSupplyChainActor(), ClsName_AdditionalSinActorTypeCol, "AdditionalSupplyChainActor", 0, 99},
      {c->TransportEquipment(), ClsName_TransportEqpmentType06Col, "TransportEquipment", 0, 9999},
      {c->DepartureTransportMeans(), ClsName_DepartureTrMeansType03Col, "DepartureTransportMeans", 0, 999},
      {c->CountryOfRoutingOfConsignment(), ClsName_CountryOfRonmentType01Col, "CountryOfRoutingOfConsignment", 0,
       99},
      {c->ActiveBorderTransportMeans(), ClsName_ActiveBordeMeansType02Col, "ActiveBorderTransportMeans", 0, 9},
      {c->PreviousDocument(), ClsName_PreviousDocumentType09Col, "PreviousDocument", 0, 9999},
      {c->SupportingDocument(), ClsName_SupportingDumentType05Col, "SupportingDocument", 0, 99},
      {c->TransportDocument(), ClsName_TransportDoumentType04Col, "TransportDocument", 0, 99},
      {c->AdditionalReference(), ClsName_AdditionalRrenceType05Col, "AdditionalReference", 0, 99},
      {c->AdditionalInformation(), ClsName_AdditionalIationType03Col, "AdditionalInformation", 0, 99},
      {c->HouseConsignment(), ClsName_HouseConsignmentType10Col, "HouseConsignment", 1, 1999},
  };
  // ASSERT_NE ends the loop at the first null collection, because every later check would
  // dereference it. The collection's own element namespace is expected empty, while its target
  // namespace is the library's.
  for (const Bounds& b : collections) {
    SCOPED_TRACE(b.name);
    ASSERT_NE(b.col, nullptr);
    EXPECT_EQ(b.col->Meta().classId, b.classId);
    EXPECT_EQ(b.col->ElementName(), b.name);
    EXPECT_EQ(b.col->ElementNamespace(), "");
    EXPECT_EQ(b.col->TargetNamespace(), "http://ncts.dgtaxud.ec");
    EXPECT_EQ(b.col->MinOccurs(), b.min);
    EXPECT_EQ(b.col->MaxOccurs(), b.max);
    EXPECT_EQ(b.col->Count(), 0);
  }
  // The collections are created once and held for the consignment's life.
  EXPECT_EQ(c->HouseConsignment(), c->HouseConsignment());

  // A transport equipment item made by AddNew already holds its seal and goods reference lists,
  // named and bounded. Their own AddNew calls give new items the list's element name.
  auto equipment = c->TransportEquipment()->AddNew();
  EXPECT_EQ(equipment->ElementName(), "TransportEquipment");
  EXPECT_EQ(equipment->Seal()->ElementName(), "Seal");
  EXPECT_EQ(equipment->Seal()->MinOccurs(), 0);
  EXPECT_EQ(equipment->Seal()->MaxOccurs(), 99);
  EXPECT_EQ(equipment->GoodsReference()->ElementName(), "GoodsReference");
  EXPECT_EQ(equipment->GoodsReference()->MaxOccurs(), 9999);
  EXPECT_EQ(equipment->Seal()->AddNew()->ElementName(), "Seal");
  EXPECT_EQ(equipment->GoodsReference()->AddNew()->ElementName(), "GoodsReference");
}

// ------------------------------------------------------------ flags and values

TEST(ConsignmentMembers, ContainerIndicatorIsStoredUncheckedAndResetByItsFlag) {
  // The enumeration setter marks the member valid and stores the value without checking it. The
  // flag setter does nothing when given the state it already has. Turning it off makes reads raise
  // error 8, and turning it back on puts Flag_0 in place of Flag_1.
  ConsignmentType20 c;
  c.ContainerIndicator(Flag_1);
  EXPECT_TRUE(c.IsValidContainerIndicator());
  EXPECT_EQ(c.ContainerIndicator(), Flag_1);
  c.IsValidContainerIndicator(true);  // same value: nothing changes
  EXPECT_EQ(c.ContainerIndicator(), Flag_1);
  c.IsValidContainerIndicator(false);
  ExpectError([&] { c.ContainerIndicator(); }, 8, "ConsignmentType20.ContainerIndicator");
  c.IsValidContainerIndicator(true);
  EXPECT_EQ(c.ContainerIndicator(), Flag_0);

  // A number outside the code list is kept as it is; it is refused only
  // when it is turned into text.
  c.ContainerIndicator(static_cast<Flag>(2));
  // The cast value 2 is stored and read back as it is. Only the factory's enum converter refuses
  // it, with number 9 and a description that quotes the number in brackets.
  EXPECT_EQ(c.ContainerIndicator(), 2);
  ExpectError([&] { GetClassFactory()->EnumConverter()->FlagToString(c.ContainerIndicator()); }, 9, "FlagToString",
              "Unknown enumeration value for Belmirox.Flag [2]");
}

// Turning a text member's flag off and on again does not restore the old text; the member reads as
// its empty default. The same happens for a member that was never set. Setting the flag to true
// while it is already true keeps the stored text, as the country shows.
TEST(ConsignmentMembers, ValidityFlagsResetTheirMemberToItsDefault) {
  PlaceOfLoadingType03 place;
  place.Location("Hamburg");
  place.IsValidLocation(false);
  ExpectError([&] { place.Location(); }, 7, "PlaceOfLoadingType03.Location");
  place.IsValidLocation(true);
  EXPECT_EQ(place.Location(), "");  // the default, never checked
  place.IsValidUNLocode(true);
  EXPECT_EQ(place.UNLocode(), "");
  place.Country("DE");
  place.IsValidCountry(true);  // same value: the text stays
  EXPECT_EQ(place.Country(), "DE");

  // Setting a number's flag to False drops the object that was set; set
  // True again, the member holds a new "0".
  SupportingDocumentType05 document;
  // For a number member, the flag reset drops the object that was held. After false and then true,
  // the getter returns a different integer object holding "0". The object first set still holds
  // "7", so a caller that kept it sees no change.
  auto line = Int(7);
  document.DocumentLineItemNumber(line);
  EXPECT_EQ(document.DocumentLineItemNumber(), line);
  document.IsValidDocumentLineItemNumber(false);
  document.IsValidDocumentLineItemNumber(true);
  EXPECT_NE(document.DocumentLineItemNumber(), line);
  EXPECT_EQ(document.DocumentLineItemNumber()->Lexical(), "0");
  EXPECT_EQ(line->Lexical(), "7");

  // A second false in a row changes nothing. The following true gives the empty default and not
  // "Receiver".
  ConsigneeType05 consignee;
  consignee.Name_("Receiver");
  EXPECT_TRUE(consignee.IsValidName());
  consignee.IsValidName(false);
  EXPECT_THROW(consignee.Name_(), xmlbind::Error);
  consignee.IsValidName(false);  // same value: nothing happens
  consignee.IsValidName(true);
  EXPECT_EQ(consignee.Name_(), "");

  ContactPersonType06 contact;
  contact.EMailAddress("a@b.c");
  contact.IsValidEMailAddress(false);
  contact.IsValidEMailAddress(true);
  EXPECT_EQ(contact.EMailAddress(), "");

  // The flag accessor is IsValidText while the member is Text_. Flag names and member names do not
  // always match letter for letter.
  AdditionalInmationType03 information;
  information.Text_("Note");
  EXPECT_TRUE(information.IsValidText());
  information.IsValidText(false);
  ExpectError([&] { information.Text_(); }, 7, "AdditionalInmationType03.Text_");
}

// Value members store the shared pointer they are given, not a copy, so the getter returns the
// very object that was set. A later refusal, here "0.0" refused by the pattern, leaves the earlier
// object in place.
TEST(ConsignmentMembers, ValueObjectsAreHeldNotCopied) {
  ConsignmentType20 c;
  auto mass = Dec("1250.5");
  c.GrossMass(mass);
  EXPECT_EQ(c.GrossMass(), mass);
  CatchError([&] { c.GrossMass(Dec("0.0")); }, errc::PatternMismatch);
  EXPECT_EQ(c.GrossMass(), mass);

  // The routing country's sequence number is held the same way; its text member takes the value
  // "AT" as given.
  CountryOfRougnmentType01 country;
  auto sequence = Int(3);
  country.SequenceNumber(sequence);
  EXPECT_EQ(country.SequenceNumber(), sequence);
  country.Country("AT");
  EXPECT_EQ(country.Country(), "AT");

  // The declared number of seals and the seals themselves are independent.
  TransportEquipmentType06 equipment;
  // The declared number of seals is a plain figure: 5 is kept with one seal present, and setting 0
  // leaves that seal in the list. Nothing ties the figure to the seal list.
  equipment.NumberOfSeals(Int(5));
  equipment.Seal()->AddNew();
  EXPECT_EQ(equipment.NumberOfSeals()->Lexical(), "5");
  equipment.NumberOfSeals(Int(0));
  EXPECT_EQ(equipment.Seal()->Count(), 1);
}

// Attaching a child to a member renames it to that member's element name, replacing its class
// default name. Detaching it with nullptr leaves the name the member gave.
TEST(ConsignmentMembers, ChildrenTakeTheNameOfTheirPlace) {
  ConsignmentType20 c;
  auto loading = std::make_shared<PlaceOfLoadingType03>();
  auto unloading = std::make_shared<PlaceOfUnloadingType01>();
  auto carrier = std::make_shared<CarrierType04>();
  auto consignor = std::make_shared<ConsignorType07>();
  auto consignee = std::make_shared<ConsigneeType05>();
  auto location = std::make_shared<LocationOfGoodsType05>();
  auto charges = std::make_shared<TransportChargesType>();
  c.PlaceOfLoading(loading);
  c.PlaceOfUnloading(unloading);
  c.Carrier(carrier);
  c.Consignor(consignor);
  c.Consignee(consignee);
  c.LocationOfGoods(location);
  c.TransportCharges(charges);
  EXPECT_EQ(loading->ElementName(), "PlaceOfLoading");
  EXPECT_EQ(unloading->ElementName(), "PlaceOfUnloading");
  EXPECT_EQ(carrier->ElementName(), "Carrier");
  EXPECT_EQ(consignor->ElementName(), "Consignor");
  EXPECT_EQ(consignee->ElementName(), "Consignee");
  EXPECT_EQ(location->ElementName(), "LocationOfGoods");
  EXPECT_EQ(charges->ElementName(), "TransportCharges");
  EXPECT_EQ(c.PlaceOfLoading(), loading);
  c.PlaceOfLoading(nullptr);
  EXPECT_EQ(c.PlaceOfLoading(), nullptr);
  EXPECT_EQ(loading->ElementName(), "PlaceOfLoading");  // the released object keeps its name

  // The location of goods renames its own children the same way. Each of the GNSS, office,
  // operator, address, postcode address and contact person takes its member's name.
  auto gnss = std::make_shared<GNSSType>();
  location->GNSS(gnss);
  EXPECT_EQ(gnss->ElementName(), "GNSS");
  location->GNSS(nullptr);
  EXPECT_EQ(gnss->ElementName(), "GNSS");
  auto office = std::make_shared<CustomsOfficeType02>();
  auto op = std::make_shared<EconomicOperatorType03>();
  auto address = std::make_shared<AddressType14>();
  auto postcode = std::make_shared<PostcodeAddressType02>();
  auto contact = std::make_shared<ContactPersonType06>();
  location->CustomsOffice(office);
  location->EconomicOperator(op);
  location->Address(address);
  location->PostcodeAddress(postcode);
  location->ContactPerson(contact);
  EXPECT_EQ(office->ElementName(), "CustomsOffice");
  EXPECT_EQ(op->ElementName(), "EconomicOperator");
  EXPECT_EQ(address->ElementName(), "Address");
  EXPECT_EQ(postcode->ElementName(), "PostcodeAddress");
  EXPECT_EQ(contact->ElementName(), "ContactPerson");

  // The frame's address and contact person under the parties.
  auto frameAddress = std::make_shared<AddressType17>();
  // The parties use AddressType17 and ContactPersonType05, not the location's AddressType14 and
  // ContactPersonType06. Both sets of classes still take the names "Address" and "ContactPerson"
  // from their place.
  auto frameContact = std::make_shared<ContactPersonType05>();
  consignor->Address(frameAddress);
  carrier->ContactPerson(frameContact);
  EXPECT_EQ(consignor->Address(), frameAddress);
  EXPECT_EQ(frameAddress->ElementName(), "Address");
  EXPECT_EQ(frameContact->ElementName(), "ContactPerson");
}

// ------------------------------------------------------------ collections

TEST(ConsignmentCollections, SubstitutionAcceptsTheItemClassNameExactly) {
  // IsSuitableSubstitution is checked against exact class names. A collection accepts its item
  // class name only, and not its own class name, the schema's longer type name or a neighbouring
  // type number. The check is case-sensitive, as "sealType05" and "SEALTYPE05" show. Element
  // objects accept only their own class name, so the loading and unloading places refuse each
  // other.
  struct Names {
    std::shared_ptr<xmlbind::XmlObjectBase> obj;
    std::string accepted;
    std::vector<std::string> refused;
  };
  // The name "X", the empty namespace and the two numbers passed to the factory are placeholders.
  // Only the collection's class id matters for substitution.
  auto col = [](int32_t id) { return GetClassFactory()->CreateClassCollection(id, "X", "", 0, 1); };
  const std::vector<Names> cases = {
      {col(ClsName_ActiveBordeMeansType02Col), "ActiveBordertMeansType02",
       {"ActiveBordeMeansType02Col", "ActiveBorderTransportMeansType02"}},
      {col(ClsName_AdditionalIationType03Col), "AdditionalInmationType03",
       {"AdditionalInformationType03", "AdditionalIationType03Col"}},
      {col(ClsName_AdditionalRrenceType05Col), "AdditionalReerenceType05",
       {"AdditionalReferenceType05", "AdditionalReerenceType04"}},
      {col(ClsName_AdditionalSinActorTypeCol), "AdditionalSuainActorType", {"AdditionalSupplyChainActorType"}},
      {col(ClsName_CountryOfRonmentType01Col), "CountryOfRougnmentType01", {"CountryOfRonmentType01Col"}},
      {col(ClsName_DepartureTrMeansType03Col), "DepartureTratMeansType03", {"DepartureTratMeansType05"}},
      {col(ClsName_GoodsReferenceType02Col), "GoodsReferenceType02", {"GoodsReferenceType02Col"}},
      {col(ClsName_PreviousDocumentType09Col), "PreviousDocumentType09",
       {"PreviousDocumentType09Col", "PreviousDocumentType10"}},
      {col(ClsName_SealType05Col), "SealType05", {"sealType05", "SEALTYPE05", "SealType05Col", "Seal"}},
      {col(ClsName_SupportingDumentType05Col), "SupportingDocumentType05", {"SupportingDumentType05Col"}},
      {col(ClsName_TransportDoumentType04Col), "TransportDocumentType04", {"TransportDoumentType04Col"}},
      {col(ClsName_TransportEqpmentType06Col), "TransportEquipmentType06", {"TransportEqpmentType06Col"}},
      {std::make_shared<AdditionalSuainActorType>(), "AdditionalSuainActorType", {"AdditionalSupplyChainActorType"}},
      {std::make_shared<AdditionalReerenceType05>(), "AdditionalReerenceType05", {"AdditionalReferenceType05"}},
      {std::make_shared<AdditionalInmationType03>(), "AdditionalInmationType03", {"AdditionalInformationType03"}},
      {std::make_shared<PlaceOfLoadingType03>(), "PlaceOfLoadingType03", {"PlaceOfUnloadingType01"}},
      {std::make_shared<PlaceOfUnloadingType01>(), "PlaceOfUnloadingType01", {"PlaceOfLoadingType03"}},
      {std::make_shared<ConsignmentType20>(), "ConsignmentType20", {"Consignment", "consignmentType20"}},
      {std::make_shared<TransportChargesType>(), "TransportChargesType", {"TransportCharges"}},
  };
  for (const Names& n : cases) {
    SCOPED_TRACE(n.accepted);
    ASSERT_NE(n.obj, nullptr);
    EXPECT_TRUE(n.obj->IsSuitableSubstitution(n.accepted));
    for (const std::string& r : n.refused) EXPECT_FALSE(n.obj->IsSuitableSubstitution(r)) << r;
  }
}

// Each successful change to a list is counted through its change handler, and each raises one
// event. AddNew, which also names the item after the list, gives the first.
TEST(ConsignmentCollections, AddAddNewAndClearNameItemsAndRaiseOneEventEach) {
  ConsignmentType20 c;
  auto actors = c.AdditionalSupplyChainActor();
  int events = 0;
  actors->OnCollectionChange([&] { ++events; });
  auto first = actors->AddNew();
  EXPECT_EQ(first->ElementName(), "AdditionalSupplyChainActor");
  EXPECT_EQ(actors->Count(), 1);
  EXPECT_EQ(events, 1);

  auto before = std::make_shared<AdditionalSuainActorType>();
  auto after = std::make_shared<AdditionalSuainActorType>();
  auto last = std::make_shared<AdditionalSuainActorType>();
  // Positions are one-based. After AddNew the list is [first]. Add(before, 1) inserts before
  // position 1, giving [before, first]. Add(after, nullopt, 1) inserts after position 1, giving
  // [before, after, first]. Add(last) appends, giving [before, after, first, last]. Add returns
  // the object it was given and renames it after the list; four events have been raised.
  EXPECT_EQ(actors->Add(before, 1), before);
  EXPECT_EQ(actors->Add(after, std::nullopt, 1), after);
  actors->Add(last);
  EXPECT_EQ(before->ElementName(), "AdditionalSupplyChainActor");
  ASSERT_EQ(actors->Count(), 4);
  EXPECT_EQ(actors->Item(1), before);
  EXPECT_EQ(actors->Item(2), after);
  EXPECT_EQ(actors->Item(3), first);
  EXPECT_EQ(actors->Item(4), last);
  EXPECT_EQ(events, 4);

  // A refused position changes nothing and raises no event.
  auto stray = std::make_shared<AdditionalSuainActorType>();
  // Position 6 lies beyond the four items held, so Add refuses it with an index error. The count
  // and the event total stay where they were.
  CatchError([&] { actors->Add(stray, 6); }, errc::IndexOutOfRange);
  EXPECT_EQ(actors->Count(), 4);
  EXPECT_EQ(events, 4);

  // Remove raises one event, making five. Clear raises one per item removed: the three items left
  // give three events, so 5 + 3 = 8.
  actors->Remove(4);
  EXPECT_EQ(events, 5);
  actors->Clear();
  EXPECT_EQ(actors->Count(), 0);
  EXPECT_EQ(events, 8);

  // A collection made by the host has no element name until given one.
  auto own = std::make_shared<SealType05Col>();
  // A collection constructed directly has an empty element name. Its AddNew passes that empty name
  // on to the item it creates.
  EXPECT_EQ(own->ElementName(), "");
  EXPECT_EQ(own->AddNew()->ElementName(), "");
}

// The item counts are not checked while items are added: a list can be filled one past its
// maximum. Writing the consignment then refuses it with the list's name, its count and its bounds,
// raised from CheckItemCount.
TEST(ConsignmentCollections, CountsAreCheckedOnlyWhenWrittenBeforeAnyItem) {
  // One item past the maximum is accepted while filling; writing the holder
  // then refuses it with the collection's bounds and name.
  struct Overflow {
    // The case name labels the trace, fill brings one list of a fresh consignment to its count,
    // and description is the exact text the error must carry.
    std::string name;
    std::function<void(ConsignmentType20&)> fill;
    std::string description;
  };
  // A generic lambda, so one helper serves every collection type. AddNew is called until the count
  // is reached, which relies on AddNew not refusing items past the maximum.
  auto over = [](auto col, int32_t count) {
    while (col->Count() < count) col->AddNew();
  };
  // Every case also leaves the house consignment list empty, which is below its minimum of 1. Yet
  // each expected error names the overfilled list. The lists before HouseConsignment, the
  // consignment's last entry, must therefore be checked first, and writing stops at the first
  // refusal. The seal and goods reference cases first add one transport equipment to hold the
  // list.
  const std::vector<Overflow> cases = {
      {"ActiveBorderTransportMeans", [&](ConsignmentType20& c) { over(c.ActiveBorderTransportMeans(), 10); },
       "The collection ActiveBorderTransportMeans holds 10 items; it must hold 0 to 9"},
      {"CountryOfRoutingOfConsignment", [&](ConsignmentType20& c) { over(c.CountryOfRoutingOfConsignment(), 100); },
       "The collection CountryOfRoutingOfConsignment holds 100 items; it must hold 0 to 99"},
      {"AdditionalSupplyChainActor", [&](ConsignmentType20& c) { over(c.AdditionalSupplyChainActor(), 100); },
       "The collection AdditionalSupplyChainActor holds 100 items; it must hold 0 to 99"},
      {"SupportingDocument", [&](ConsignmentType20& c) { over(c.SupportingDocument(), 100); },
       "The collection SupportingDocument holds 100 items; it must hold 0 to 99"},
      {"TransportDocument", [&](ConsignmentType20& c) { over(c.TransportDocument(), 100); },
       "The collection TransportDocument holds 100 items; it must hold 0 to 99"},
      {"AdditionalReference", [&](ConsignmentType20& c) { over(c.AdditionalReference(), 100); },
       "The collection AdditionalReference holds 100 items; it must hold 0 to 99"},
      {"AdditionalInformation", [&](ConsignmentType20& c) { over(c.AdditionalInformation(), 100); },
       "The collection AdditionalInformation holds 100 items; it must hold 0 to 99"},
      {"DepartureTransportMeans", [&](ConsignmentType20& c) { over(c.DepartureTransportMeans(), 1000); },
       "The collection DepartureTransportMeans holds 1000 items; it must hold 0 to 999"},
      {"PreviousDocument", [&](ConsignmentType20& c) { over(c.PreviousDocument(), 10000); },
       "The collection PreviousDocument holds 10000 items; it must hold 0 to 9999"},
      {"TransportEquipment", [&](ConsignmentType20& c) { over(c.TransportEquipment(), 10000); },
       "The collection TransportEquipment holds 10000 items; it must hold 0 to 9999"},
      {"Seal", [&](ConsignmentType20& c) { over(c.TransportEquipment()->AddNew()->Seal(), 100); },
       "The collection Seal holds 100 items; it must hold 0 to 99"},
      {"GoodsReference", [&](ConsignmentType20& c) { over(c.TransportEquipment()->AddNew()->GoodsReference(), 10000); },
       "The collection GoodsReference holds 10000 items; it must hold 0 to 9999"},
      {"HouseConsignment", [](ConsignmentType20&) {},
       "The collection HouseConsignment holds 0 items; it must hold 1 to 1999"},
  };
  // Each case starts from a new consignment, so the lists filled by one case do not carry into the
  // next.
  for (const Overflow& o : cases) {
    SCOPED_TRACE(o.name);
    ConsignmentType20 c;
    o.fill(c);
    // ToXml is where the count check runs. The empty HouseConsignment case shows that an empty
    // list below its minimum is refused the same way as an overfull one.
    ExpectError([&] { c.ToXml(); }, errc::ItemCount, "CheckItemCount", o.description);
  }
}

// The source equipment is filled with two seals, and its declared number of seals is set to match.
TEST(ConsignmentCollections, ReadingAppendsAfterTheItemsHeld) {
  auto equipment = std::make_shared<TransportEquipmentType06>();
  equipment->SequenceNumber(Int(1));
  equipment->NumberOfSeals(Int(2));
  for (const char* id : {"S-1", "S-2"}) {
    auto seal = equipment->Seal()->AddNew();
    // The sequence number is taken from Count right after AddNew, so the two seals get 1 and 2.
    seal->SequenceNumber(Int(equipment->Seal()->Count()));
    seal->Identifier(id);
  }
  const std::string xml = equipment->ToXml();

  // The target already holds two seals before it reads.
  auto target = std::make_shared<TransportEquipmentType06>();
  target->Seal()->AddNew()->Identifier("OLD-1");
  target->Seal()->AddNew()->Identifier("OLD-2");
  int events = 0;
  // The handler is attached after the two old seals were added, so only the additions made while
  // reading are counted.
  target->Seal()->OnCollectionChange([&] { ++events; });
  // Reading appends the two read seals after the two held, giving four items and two events. The
  // old seals keep positions 1 and 2. Simple members such as NumberOfSeals are overwritten with
  // the value read.
  target->FromXml(xml);
  ASSERT_EQ(target->Seal()->Count(), 4);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(target->Seal()->Item(1)->Identifier(), "OLD-1");
  EXPECT_EQ(target->Seal()->Item(3)->Identifier(), "S-1");
  EXPECT_EQ(target->Seal()->Item(4)->Identifier(), "S-2");
  EXPECT_EQ(target->Seal()->Item(4)->ElementName(), "Seal");
  EXPECT_EQ(target->NumberOfSeals()->Lexical(), "2");
}

// The XML comment between the first two routing countries is skipped. The third country's "it"
// fails the two-capital pattern.
TEST(ConsignmentCollections, AnItemThatFailsToReadIsNotAppended) {
  const std::string xml =
      "<ns:ConsignmentType20 xmlns:ns=\"http://ncts.dgtaxud.ec\">"
      "<grossMass>10</grossMass>"
      "<CountryOfRoutingOfConsignment><sequenceNumber>1</sequenceNumber><country>AT</country>"
      "</CountryOfRoutingOfConsignment>"
      "<!-- passed over -->"
      "<CountryOfRoutingOfConsignment><sequenceNumber>2</sequenceNumber><country>CH</country>"
      "</CountryOfRoutingOfConsignment>"
      "<CountryOfRoutingOfConsignment><sequenceNumber>3</sequenceNumber><country>it</country>"
      "</CountryOfRoutingOfConsignment>"
      "</ns:ConsignmentType20>";
  ConsignmentType20 c;
  int events = 0;
  c.CountryOfRoutingOfConsignment()->OnCollectionChange([&] { ++events; });
  // FromXml stops at that refusal. The first two countries have been appended, the third is not,
  // so there are two items and two events. The error's source names the class and member that
  // refused, not the consignment being read.
  xmlbind::Error e = CatchError([&] { c.FromXml(xml); }, errc::PatternMismatch);
  EXPECT_EQ(e.Source(), "CountryOfRougnmentType01.Country");
  ASSERT_EQ(c.CountryOfRoutingOfConsignment()->Count(), 2);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(c.CountryOfRoutingOfConsignment()->Item(2)->Country(), "CH");
}

// ------------------------------------------------------------ filled blocks

namespace {

// Builds a frame address whose city is the only part that varies. The consignor and consignee can
// then be told apart after a reload, as the full round trip does with "Bremen".
std::shared_ptr<AddressType17> FrameAddress(const std::string& city) {
  auto a = std::make_shared<AddressType17>();
  a->StreetAndNumber("Hafenstrasse 1");
  a->Postcode("20457");
  a->City(city);
  a->Country("DE");
  return a;
}

// Builds a frame contact person with every member set, so the contact's element entries all appear
// when written.
std::shared_ptr<ContactPersonType05> FrameContact() {
  auto p = std::make_shared<ContactPersonType05>();
  p->Name_("Max Muster");
  p->PhoneNumber("+49 40 5555");
  p->EMailAddress("max@example.org");
  return p;
}

// The Fill overloads share one name so that TwoItems can pick, by overload resolution on the item
// type, the one that matches a list's items. The carrier number "DE123456789" is two capitals
// followed by nine printable characters.
void Fill(CarrierType04& carrier) {
  carrier.IdentificationNumber("DE123456789");
  carrier.ContactPerson(FrameContact());
}

void Fill(ConsignorType07& consignor) {
  consignor.IdentificationNumber("DE987654321");
  consignor.Name_("Shipper GmbH");
  consignor.Address(FrameAddress("Hamburg"));
  consignor.ContactPerson(FrameContact());
}

void Fill(ConsigneeType05& consignee) {
  consignee.IdentificationNumber("IT11122233344");
  consignee.Name_("Ricevitore S.p.A.");
  consignee.Address(FrameAddress("Bremen"));
}

// Roles "CS" and "FW" fit the one-to-three-letter pattern. "DE00" + n gives "DE001", two capitals
// and then printable characters.
void Fill(AdditionalSuainActorType& actor, int n) {
  actor.SequenceNumber(Int(n));
  actor.Role(n == 1 ? "CS" : "FW");
  actor.IdentificationNumber("DE00" + std::to_string(n));
}

// Seal identifiers "SEAL-1" and "SEAL-2" stay within twenty characters. The full round trip
// expects the second of them to come back.
void Fill(SealType05& seal, int n) {
  seal.SequenceNumber(Int(n));
  seal.Identifier("SEAL-" + std::to_string(n));
}

// 999 + n gives 1000 and 1001. Both take the pattern's second branch for the thousands, and the
// reload expects "1001" for the second reference.
void Fill(GoodsReferenceType02& reference, int n) {
  reference.SequenceNumber(Int(n));
  reference.DeclarationGoodsItemNumber(Int(999 + n));
}

// "CSQU305438" + n has eleven characters, within the seventeen allowed. Two seals and two goods
// references are added, so the nested lists are filled, and the declared count of 2 matches them.
void Fill(TransportEquipmentType06& equipment, int n) {
  equipment.SequenceNumber(Int(n));
  equipment.ContainerIdentificationNumber("CSQU305438" + std::to_string(n));
  equipment.NumberOfSeals(Int(2));
  for (int i = 1; i <= 2; ++i) {
    Fill(*equipment.Seal()->AddNew(), i);
    Fill(*equipment.GoodsReference()->AddNew(), i);
  }
}

// Every optional member of the location is set. ExpectRoundTrip needs each element entry in the
// written text.
void Fill(LocationOfGoodsType05& location) {
  location.TypeOfLocation("B");
  location.QualifierOfIdentification("U");
  location.AuthorisationNumber("DEAUT1234");
  location.AdditionalIdentifier("0001");
  location.UNLocode("DEHAM");
  auto office = std::make_shared<CustomsOfficeType02>();
  office->ReferenceNumber("DE004851");
  location.CustomsOffice(office);
  auto gnss = std::make_shared<GNSSType>();
  // The latitude has seven decimals and the longitude five, the two ends of the range the pattern
  // allows. The negative longitude must survive a reload unchanged.
  gnss->Latitude("53.5453000");
  gnss->Longitude("-9.96600");
  location.GNSS(gnss);
  auto op = std::make_shared<EconomicOperatorType03>();
  op->IdentificationNumber("DE555");
  location.EconomicOperator(op);
  auto address = std::make_shared<AddressType14>();
  address->StreetAndNumber("Kai 7");
  address->Postcode("20457");
  address->City("Hamburg");
  address->Country("DE");
  location.Address(address);
  auto postcode = std::make_shared<PostcodeAddressType02>();
  postcode->HouseNumber("7a");
  postcode->Postcode("20457");
  postcode->Country("DE");
  location.PostcodeAddress(postcode);
  auto contact = std::make_shared<ContactPersonType06>();
  contact->Name_("Erika Muster");
  contact->PhoneNumber("+49 40 1234");
  contact->EMailAddress("erika@example.org");
  location.ContactPerson(contact);
}

// "3" + n gives "31" and "32", exactly two digits as the type of identification requires. "TRUCK
// 1" has only an inner space.
void Fill(DepartureTratMeansType03& means, int n) {
  means.SequenceNumber(Int(n));
  means.TypeOfIdentification("3" + std::to_string(n));
  means.IdentificationNumber("TRUCK " + std::to_string(n));
  means.Nationality("PL");
}

// "PL00000" + n has eight characters, which the office reference at the border requires. "VOY 1"
// has only an inner space.
void Fill(ActiveBordertMeansType02& means, int n) {
  means.SequenceNumber(Int(n));
  means.CustomsOfficeAtBorderReferenceNumber("PL00000" + std::to_string(n));
  means.TypeOfIdentification("40");
  means.IdentificationNumber("IMO932148" + std::to_string(n));
  means.Nationality("MT");
  means.ConveyanceReferenceNumber("VOY " + std::to_string(n));
}

// Two different countries, so the reload check on the second item, "CH", can tell the items apart.
void Fill(CountryOfRougnmentType01& country, int n) {
  country.SequenceNumber(Int(n));
  country.Country(n == 1 ? "AT" : "CH");
}

// A template, because the loading and unloading places are separate classes that happen to share
// these member names. No overload of Fill could serve both without writing it twice.
template <class P>
void FillPlace(P& place) {
  place.UNLocode("DEHAM");
  place.Country("DE");
  place.Location("Hamburg Hafen");
}

// "N337" has exactly four characters, as the previous document's type pattern requires.
void Fill(PreviousDocumentType09& document, int n) {
  document.SequenceNumber(Int(n));
  document.Type_("N337");
  document.ReferenceNumber("PREV-" + std::to_string(n));
  document.ComplementOfInformation("Previous " + std::to_string(n));
}

// Line item numbers 11 and 12; the reload expects "12" for the second document.
void Fill(SupportingDocumentType05& document, int n) {
  document.SequenceNumber(Int(n));
  document.Type_("N380");
  document.ReferenceNumber("INV-" + std::to_string(n));
  document.DocumentLineItemNumber(Int(10 + n));
  document.ComplementOfInformation("Invoice " + std::to_string(n));
}

void Fill(TransportDocumentType04& document, int n) {
  document.SequenceNumber(Int(n));
  document.Type_("N741");
  document.ReferenceNumber("AWB-" + std::to_string(n));
}

void Fill(AdditionalReerenceType05& reference, int n) {
  reference.SequenceNumber(Int(n));
  reference.Type_("Y022");
  reference.ReferenceNumber("REF " + std::to_string(n));
}

// The text holds a no-break space, so a non-ASCII character is written and read back. The reload
// expects it byte for byte.
void Fill(AdditionalInmationType03& information, int n) {
  information.SequenceNumber(Int(n));
  information.Code("20300");
  information.Text_("Information\u00A0" + std::to_string(n));
}

// "D" is the one capital letter the method of payment needs.
void Fill(TransportChargesType& charges) { charges.MethodOfPayment("D"); }

// A house consignment filled with what it requires: one consignment item
// with its commodity and one packaging line.
void FillRequired(HouseConsignmentType10& house) {
  // The house consignment's gross mass and sequence number are set because writing needs them.
  house.SequenceNumber(Int(1));
  house.GrossMass(Dec("100.5"));
  auto item = house.ConsignmentItem()->AddNew();
  item->GoodsItemNumber(Int(1));
  item->DeclarationGoodsItemNumber(Int(1));
  // Commodity is used without being set first; the consignment item already holds it when created.
  // Only its description is filled.
  item->Commodity()->DescriptionOfGoods("Machine parts");
  auto packaging = item->Packaging()->AddNew();
  packaging->SequenceNumber(Int(1));
  packaging->TypeOfPackages("PK");
}

// Adds two items to any list and fills them with the overload for the list's item type, numbering
// them 1 and 2.
template <class Col>
void TwoItems(const std::shared_ptr<Col>& col) {
  for (int n = 1; n <= 2; ++n) Fill(*col->AddNew(), n);
}

// A consignment with every optional member set, two items in each of its own
// lists and one house consignment.
std::shared_ptr<ConsignmentType20> FullConsignment() {
  // The members are set in the order of the consignment's entries. The gross mass "1234.500" keeps
  // its trailing zeros, which the write, read and write check expects to survive.
  auto c = std::make_shared<ConsignmentType20>();
  c->CountryOfDispatch("DE");
  c->CountryOfDestination("IT");
  c->ContainerIndicator(Flag_1);
  c->InlandModeOfTransport("3");
  c->ModeOfTransportAtTheBorder("1");
  c->GrossMass(Dec("1234.500"));
  c->ReferenceNumberUCR("UCR 2024/0001");
  c->Carrier(Made<CarrierType04>(&Fill));
  c->Consignor(Made<ConsignorType07>(&Fill));
  c->Consignee(Made<ConsigneeType05>(&Fill));
  TwoItems(c->AdditionalSupplyChainActor());
  TwoItems(c->TransportEquipment());
  c->LocationOfGoods(Made<LocationOfGoodsType05>(&Fill));
  TwoItems(c->DepartureTransportMeans());
  TwoItems(c->CountryOfRoutingOfConsignment());
  TwoItems(c->ActiveBorderTransportMeans());
  c->PlaceOfLoading(Made<PlaceOfLoadingType03>(&FillPlace<PlaceOfLoadingType03>));
  c->PlaceOfUnloading(Made<PlaceOfUnloadingType01>(&FillPlace<PlaceOfUnloadingType01>));
  TwoItems(c->PreviousDocument());
  TwoItems(c->SupportingDocument());
  TwoItems(c->TransportDocument());
  TwoItems(c->AdditionalReference());
  TwoItems(c->AdditionalInformation());
  c->TransportCharges(Made<TransportChargesType>(&Fill));
  // The one house consignment is required, or writing would be refused by the item count check.
  FillRequired(*c->HouseConsignment()->AddNew());
  return c;
}

// Writes obj, expects every element entry of its class in the text, loads
// the text through the class factory into a new object of the same class and
// expects that object to write the same text.
void ExpectRoundTrip(const std::shared_ptr<xmlbind::ElementObject>& obj) {
  // The class name is copied before writing so that the trace and the later comparison use the
  // original object's meta data.
  const std::string className = obj->Meta().className;
  SCOPED_TRACE(className);
  const std::string first = obj->ToXml();
  const xmlbind::ClassDescription& info = obj->ClassInfo();
  // Entries from 1 up to FirstAttribute() - 1 are the element entries. Each must appear as an
  // opening tag, so an unset optional member or an empty list fails here.
  for (int32_t k = 1; k < info.FirstAttribute(); ++k) {
    const std::string& name = info.EntryAt(k).xmlName;
    EXPECT_NE(first.find("<" + name + ">"), std::string::npos) << name << " missing from\n" << first;
  }
  // The factory picks the class from the document itself. dynamic_pointer_cast gives null if the
  // result is not an element object, and the assert stops the test there.
  auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(GetClassFactory()->FromXml(first));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(std::string(loaded->Meta().className), className);
  // The loaded object's name is compared with the class's default element name, not with obj's
  // current name. An object renamed by its place would fail this check unless renamed back.
  EXPECT_EQ(loaded->ElementName(), obj->Meta().elementName);
  // The second write must match the first text exactly, including order, number lexicals and
  // non-ASCII text.
  EXPECT_EQ(loaded->ToXml(), first);
}

}  // namespace

// Each block is filled on its own and checked by ExpectRoundTrip. Fill overloads that take a
// number get 1.
TEST(ConsignmentDocument, EachFilledBlockIsWrittenAndReadBackOnItsOwn) {
  const std::vector<std::shared_ptr<xmlbind::ElementObject>> blocks = {
      Made<CarrierType04>(&Fill),
      Made<ConsignorType07>(&Fill),
      Made<ConsigneeType05>(&Fill),
      Made<AdditionalSuainActorType>(&Fill, 1),
      Made<SealType05>(&Fill, 1),
      Made<GoodsReferenceType02>(&Fill, 1),
      Made<TransportEquipmentType06>(&Fill, 1),
      Made<LocationOfGoodsType05>(&Fill),
      Made<DepartureTratMeansType03>(&Fill, 1),
      Made<ActiveBordertMeansType02>(&Fill, 1),
      Made<CountryOfRougnmentType01>(&Fill, 1),
      Made<PlaceOfLoadingType03>(&FillPlace<PlaceOfLoadingType03>),
      Made<PlaceOfUnloadingType01>(&FillPlace<PlaceOfUnloadingType01>),
      Made<PreviousDocumentType09>(&Fill, 1),
      Made<SupportingDocumentType05>(&Fill, 1),
      Made<TransportDocumentType04>(&Fill, 1),
      Made<AdditionalReerenceType05>(&Fill, 1),
      Made<AdditionalInmationType03>(&Fill, 1),
      Made<TransportChargesType>(&Fill),
  };
  for (const auto& block : blocks) ExpectRoundTrip(block);

  // The children of the location of goods, each taken out on its own.
  auto location = Made<LocationOfGoodsType05>(&Fill);
  // Taken from a filled location, these children carry the names their members gave them.
  const std::vector<std::shared_ptr<xmlbind::ElementObject>> children = {
      location->CustomsOffice(), location->GNSS(),          location->EconomicOperator(),
      location->Address(),       location->PostcodeAddress(), location->ContactPerson()};
  // Before the check, each child gets its class's default element name back, as the written
  // document's root must carry it.
  for (const auto& child : children) {
    // Renamed by their place; a document of their own carries the type name.
    child->PrivateSetElementName(child->Meta().elementName);
    // ExpectRoundTrip compares the loaded name with that default.
    ExpectRoundTrip(child);
  }
}

// The full consignment goes through the general round trip first. Its first text is then checked
// for order and namespace.
TEST(ConsignmentDocument, FullConsignmentSurvivesWriteReadWrite) {
  auto original = FullConsignment();
  ExpectRoundTrip(original);
  const std::string first = original->ToXml();

  // The children stand in the order of the consignment's entries.
  const std::vector<std::string> order = {
      "<countryOfDispatch>DE</countryOfDispatch>", "<countryOfDestination>", "<containerIndicator>1</containerIndicator>",
      "<inlandModeOfTransport>", "<modeOfTransportAtTheBorder>", "<grossMass>1234.500</grossMass>",
      "<referenceNumberUCR>", "<Carrier>", "<Consignor>", "<Consignee>", "<AdditionalSupplyChainActor>",
      "<TransportEquipment>", "<LocationOfGoods>", "<DepartureTransportMeans>", "<CountryOfRoutingOfConsignment>",
      "<ActiveBorderTransportMeans>", "<PlaceOfLoading>", "<PlaceOfUnloading>", "<PreviousDocument>",
      "<SupportingDocument>", "<TransportDocument>", "<AdditionalReference>", "<AdditionalInformation>",
      "<TransportCharges>", "<HouseConsignment>"};
  // Each tag is searched from where the previous one was found, so a tag that stands before its
  // predecessor is reported missing. The first three tags and the gross mass tag also pin the
  // written values.
  size_t at = 0;
  for (const std::string& tag : order) {
    size_t found = first.find(tag, at);
    ASSERT_NE(found, std::string::npos) << tag << " missing or out of order in\n" << first;
    at = found;
  }
  // The target namespace must appear as a quoted attribute value somewhere in the written text.
  EXPECT_NE(first.find("\"http://ncts.dgtaxud.ec\""), std::string::npos) << first;

  // Spot checks reach into every depth of the reloaded tree: frame parties, the location's
  // children, items of nested lists and the house consignment's commodity. They show that reading
  // fills each level, not only the root.
  auto reloaded = std::dynamic_pointer_cast<ConsignmentType20>(GetClassFactory()->FromXml(first));
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->ContainerIndicator(), Flag_1);
  EXPECT_EQ(reloaded->GrossMass()->Lexical(), "1234.500");
  EXPECT_EQ(reloaded->Carrier()->ContactPerson()->EMailAddress(), "max@example.org");
  EXPECT_EQ(reloaded->Consignor()->Address()->ElementName(), "Address");
  EXPECT_EQ(reloaded->Consignee()->Address()->City(), "Bremen");
  EXPECT_EQ(reloaded->LocationOfGoods()->GNSS()->Longitude(), "-9.96600");
  EXPECT_EQ(reloaded->LocationOfGoods()->PostcodeAddress()->HouseNumber(), "7a");
  ASSERT_EQ(reloaded->TransportEquipment()->Count(), 2);
  auto equipment = reloaded->TransportEquipment()->Item(2);
  EXPECT_EQ(equipment->ElementName(), "TransportEquipment");
  EXPECT_EQ(equipment->Seal()->Item(2)->Identifier(), "SEAL-2");
  EXPECT_EQ(equipment->GoodsReference()->Item(2)->DeclarationGoodsItemNumber()->Lexical(), "1001");
  EXPECT_EQ(reloaded->ActiveBorderTransportMeans()->Item(2)->ConveyanceReferenceNumber(), "VOY 2");
  EXPECT_EQ(reloaded->CountryOfRoutingOfConsignment()->Item(2)->Country(), "CH");
  EXPECT_EQ(reloaded->PlaceOfUnloading()->ElementName(), "PlaceOfUnloading");
  EXPECT_EQ(reloaded->SupportingDocument()->Item(2)->DocumentLineItemNumber()->Lexical(), "12");
  EXPECT_EQ(reloaded->AdditionalInformation()->Item(1)->Text_(), "Information\u00A01");
  EXPECT_EQ(reloaded->TransportCharges()->MethodOfPayment(), "D");
  ASSERT_EQ(reloaded->HouseConsignment()->Count(), 1);
  auto house = reloaded->HouseConsignment()->Item(1);
  EXPECT_EQ(house->ElementName(), "HouseConsignment");
  ASSERT_EQ(house->ConsignmentItem()->Count(), 1);
  EXPECT_EQ(house->ConsignmentItem()->Item(1)->Commodity()->DescriptionOfGoods(), "Machine parts");
}

// Clearing the house consignments makes writing fail with the minimum of 1. Adding one filled
// house consignment makes writing succeed again.
TEST(ConsignmentDocument, WritingNeedsAtLeastOneHouseConsignment) {
  auto c = FullConsignment();
  c->HouseConsignment()->Clear();
  ExpectError([&] { c->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection HouseConsignment holds 0 items; it must hold 1 to 1999");
  FillRequired(*c->HouseConsignment()->AddNew());
  EXPECT_NO_THROW(c->ToXml());

  // Under the declaration's root the consignment is written as "Consignment"
  // and is refused there in the same way (the root's own guarantee list is
  // given its one item first).
  auto root = std::make_shared<CC015C>();
  // The root's consignment member already holds a consignment named "Consignment". Setting c there
  // renames c as well.
  EXPECT_EQ(root->Consignment()->ElementName(), "Consignment");
  root->Guarantee()->AddNew();
  root->Consignment(c);
  EXPECT_EQ(c->ElementName(), "Consignment");
  // Removing the only house consignment makes writing the root fail with the same error the
  // consignment raised alone.
  c->HouseConsignment()->Remove(1);
  ExpectError([&] { root->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection HouseConsignment holds 0 items; it must hold 1 to 1999");
}

// An out-of-list indicator is refused only when the consignment is written, by FlagToString, with
// number 9. Flag_0 is written as "0".
TEST(ConsignmentDocument, ContainerIndicatorOutsideTheListIsRefusedWhenConverted) {
  auto c = FullConsignment();
  c->ContainerIndicator(static_cast<Flag>(2));
  ExpectError([&] { c->ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Belmirox.Flag [2]");
  c->ContainerIndicator(Flag_0);
  const std::string xml = c->ToXml();
  EXPECT_NE(xml.find("<containerIndicator>0</containerIndicator>"), std::string::npos);

  // A copy of the written text is edited so that reading meets a value the converter does not
  // know.
  std::string bad = xml;
  // The search string is 22 characters: "<containerIndicator>" is 20, plus "0<". Replacing 22
  // characters with a string of the same length swaps only the digit, from 0 to 7.
  bad.replace(bad.find("<containerIndicator>0<"), 22, "<containerIndicator>7<");
  ConsignmentType20 target;
  // Reading refuses the 7 through FlagFromString with number 9, and its description quotes [7].
  ExpectError([&] { target.FromXml(bad); }, 9, "FlagFromString", "Unknown enumeration value for Belmirox.Flag [7]",
              true);
}

// ------------------------------------------------------------ shared classes

TEST(SharedClasses, ConsignmentAndHouseConsignmentHoldTheirOwnInstances) {
  // The consignment, its house consignment and that house consignment's item each hold lists and
  // parties of the same classes.
  auto c = std::make_shared<ConsignmentType20>();
  auto house = c->HouseConsignment()->AddNew();
  auto item = house->ConsignmentItem()->AddNew();

  // Lists of the same collection class under each holder: separate objects
  // with the same element name and bounds.
  const std::vector<std::pair<std::shared_ptr<xmlbind::CollectionObject>, std::shared_ptr<xmlbind::CollectionObject>>>
      pairs = {{c->AdditionalSupplyChainActor(), house->AdditionalSupplyChainActor()},
               {c->AdditionalSupplyChainActor(), item->AdditionalSupplyChainActor()},
               {c->SupportingDocument(), house->SupportingDocument()},
               {c->SupportingDocument(), item->SupportingDocument()},
               {c->TransportDocument(), house->TransportDocument()},
               {c->TransportDocument(), item->TransportDocument()},
               {c->AdditionalReference(), house->AdditionalReference()},
               {c->AdditionalInformation(), house->AdditionalInformation()},
               {c->AdditionalInformation(), item->AdditionalInformation()}};
  // Each pair must be two distinct collection objects with the same collection class id, element
  // name and bounds. Adding to one must not show in the other.
  for (const auto& [mine, theirs] : pairs) {
    SCOPED_TRACE(mine->ElementName());
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine->Meta().classId, theirs->Meta().classId);
    EXPECT_EQ(mine->ElementName(), theirs->ElementName());
    EXPECT_EQ(mine->MinOccurs(), theirs->MinOccurs());
    EXPECT_EQ(mine->MaxOccurs(), theirs->MaxOccurs());
  }
  // An item added at the consignment level leaves the house and item lists of that class empty.
  c->AdditionalInformation()->AddNew();
  EXPECT_EQ(house->AdditionalInformation()->Count(), 0);
  EXPECT_EQ(item->AdditionalInformation()->Count(), 0);

  // The same party classes under both: each holds its own object.
  auto mine = Made<ConsignorType07>(&Fill);
  // A consignor set on the house consignment is a separate object from the consignment's. Both are
  // named "Consignor" and keep their own names of the party. Setting a consignee on the
  // consignment leaves the house consignment's consignee null.
  auto theirs = std::make_shared<ConsignorType07>();
  theirs->Name_("House shipper");
  c->Consignor(mine);
  house->Consignor(theirs);
  EXPECT_EQ(mine->ElementName(), "Consignor");
  EXPECT_EQ(theirs->ElementName(), "Consignor");
  EXPECT_EQ(c->Consignor()->Name_(), "Shipper GmbH");
  EXPECT_EQ(house->Consignor()->Name_(), "House shipper");
  EXPECT_EQ(house->Consignee(), nullptr);
  c->Consignee(Made<ConsigneeType05>(&Fill));
  EXPECT_EQ(house->Consignee(), nullptr);

  // Transport charges at three levels.
  auto charges = std::make_shared<TransportChargesType>();
  // Charges set on the house consignment leave the consignment's and the item's members null. The
  // item's own charges then leave the house's "A" in place.
  charges->MethodOfPayment("A");
  house->TransportCharges(charges);
  EXPECT_EQ(charges->ElementName(), "TransportCharges");
  EXPECT_EQ(c->TransportCharges(), nullptr);
  EXPECT_EQ(item->TransportCharges(), nullptr);
  auto itemCharges = Made<TransportChargesType>(&Fill);
  item->TransportCharges(itemCharges);
  EXPECT_EQ(itemCharges->ElementName(), "TransportCharges");
  EXPECT_EQ(house->TransportCharges()->MethodOfPayment(), "A");
}

// One document object is added to the consignment's list and to the house consignment's list. Both
// lists then hold that same object.
TEST(SharedClasses, OneDocumentAddedToTwoHoldersIsHeldByBoth) {
  auto c = std::make_shared<ConsignmentType20>();
  FillRequired(*c->HouseConsignment()->AddNew());
  c->GrossMass(Dec("5"));
  auto house = c->HouseConsignment()->Item(1);
  auto document = Made<SupportingDocumentType05>(&Fill, 1);
  c->SupportingDocument()->Add(document);
  // A name set in between with PrivateSetElementName is replaced when the second list adds the
  // object. The document ends up named "SupportingDocument".
  document->PrivateSetElementName("Elsewhere");
  house->SupportingDocument()->Add(document);
  EXPECT_EQ(document->ElementName(), "SupportingDocument");
  EXPECT_EQ(c->SupportingDocument()->Item(1), house->SupportingDocument()->Item(1));

  // A change through one holder shows in both places of the written message.
  house->SupportingDocument()->Item(1)->ReferenceNumber("SHARED-REF");
  // A change made through one holder appears twice in the written text, once under each holder.
  // The second find starts one character past the first match.
  const std::string xml = c->ToXml();
  size_t firstAt = xml.find("<referenceNumber>SHARED-REF</referenceNumber>");
  ASSERT_NE(firstAt, std::string::npos) << xml;
  EXPECT_NE(xml.find("<referenceNumber>SHARED-REF</referenceNumber>", firstAt + 1), std::string::npos) << xml;

  // Read back, the two places hold two objects again.
  auto reloaded = std::dynamic_pointer_cast<ConsignmentType20>(GetClassFactory()->FromXml(xml));
  // Reading builds one object per place, so the two documents are now distinct. Writing them again
  // still gives the same text.
  ASSERT_NE(reloaded, nullptr);
  EXPECT_NE(reloaded->SupportingDocument()->Item(1), reloaded->HouseConsignment()->Item(1)->SupportingDocument()->Item(1));
  EXPECT_EQ(reloaded->ToXml(), xml);
}

// ------------------------------------------------------------ descriptions

TEST(ConsignmentDescription, EntriesCarryTheirKindsClassIdsAndMarks) {
  // 25 entries, with FirstAttribute at 26, means the consignment has no attribute entries. Entries
  // are numbered from 1.
  const xmlbind::ClassDescription& c = ConsignmentType20().ClassInfo();
  ASSERT_EQ(c.EntryCount(), 25);
  EXPECT_EQ(c.FirstAttribute(), 26);
  // The seven optional children are listed by entry position and child class id. The remaining
  // eleven positions, checked next, are the collections.
  const std::vector<std::pair<int32_t, int32_t>> optionalChildren = {
      {8, ClsName_CarrierType04},          {9, ClsName_ConsignorType07},         {10, ClsName_ConsigneeType05},
      {13, ClsName_LocationOfGoodsType05}, {17, ClsName_PlaceOfLoadingType03},   {18, ClsName_PlaceOfUnloadingType01},
      {24, ClsName_TransportChargesType}};
  for (auto [k, id] : optionalChildren) {
    EXPECT_EQ(c.EntryAt(k).kind, xmlbind::EntryKind::OptionalChildElement) << k;
    EXPECT_EQ(c.EntryAt(k).classId, id) << k;
  }
  for (int32_t k : {11, 12, 14, 15, 16, 19, 20, 21, 22, 23, 25})
    EXPECT_EQ(c.EntryAt(k).kind, xmlbind::EntryKind::CollectionElement) << k;
  // Entry 3, the container indicator, is an optional enumeration entry. It names its converter
  // methods, FlagToString and FlagFromString, which are the sources of the errors seen in the
  // conversion tests.
  EXPECT_EQ(c.EntryAt(3).kind, xmlbind::EntryKind::OptionalEnumElement);
  EXPECT_EQ(c.EntryAt(3).toStringMethod, "FlagToString");
  EXPECT_EQ(c.EntryAt(3).fromStringMethod, "FlagFromString");
  // Entry 6 is the gross mass, a required simple decimal element. Entry 7 names
  // IsValidReferenceNumberUCR as the flag property that marks the UCR reference present.
  EXPECT_EQ(c.EntryAt(6).kind, xmlbind::EntryKind::SimpleElement);
  EXPECT_EQ(c.EntryAt(6).typeCode, xmlbind::EntryTypeCode_Decimal);
  EXPECT_EQ(c.EntryAt(7).validProperty, "IsValidReferenceNumberUCR");

  // The location's children carry the class ids of the location's own
  // classes, the parties those of the frame's address and contact person.
  const xmlbind::ClassDescription& l = LocationOfGoodsType05().ClassInfo();
  // The location's address and contact person entries point to its own classes, AddressType14 and
  // ContactPersonType06. The consignor and carrier point to the frame's AddressType17 and
  // ContactPersonType05.
  EXPECT_EQ(l.EntryAt(9).classId, ClsName_AddressType14);
  EXPECT_EQ(l.EntryAt(11).classId, ClsName_ContactPersonType06);
  EXPECT_EQ(ConsignorType07().ClassInfo().EntryAt(3).classId, ClsName_AddressType17);
  EXPECT_EQ(CarrierType04().ClassInfo().EntryAt(2).classId, ClsName_ContactPersonType05);

  // The root holds the consignment as a required child whose class has a
  // mandatory member (the gross mass).
  const xmlbind::ClassDescription& root = CC015C().ClassInfo();
  // The root's entries are searched by XML name, since the position of the consignment entry is
  // not fixed by this test. found makes sure the entry exists at all.
  bool found = false;
  for (int32_t k = 1; k <= root.EntryCount(); ++k) {
    if (root.EntryAt(k).xmlName != "Consignment") continue;
    found = true;
    // The consignment entry is a required child. Its content mark is -1, matching the gross mass,
    // a mandatory member of its class.
    EXPECT_EQ(root.EntryAt(k).kind, xmlbind::EntryKind::ChildElement);
    EXPECT_EQ(root.EntryAt(k).contentMark, -1);
  }
  EXPECT_TRUE(found);
}

// The rule is checked over every element class the library lists. An object of each class is
// created through the factory, and each required child entry is compared with the content of the
// child that the new object already holds.
TEST(ConsignmentDescription, EveryRequiredChildsMarkFollowsItsClassContent) {
  // Across the library: a required child's mark is -1 exactly when the class
  // of the child that Init creates has a mandatory simple member or a
  // required child of its own, else 0.
  const xmlbind::LibraryMeta& library = Library();
  // Counts the required child entries seen, so the final check can show that the loop found some
  // and did not pass vacuously.
  int requiredChildren = 0;
  // Slots in the library's class table may be null and are skipped. A class that does not yield an
  // element object stops the test at the assert.
  for (int32_t i = 0; i < library.elementClassCount; ++i) {
    const xmlbind::ClassMeta* meta = library.elementClasses[i];
    if (meta == nullptr) continue;
    auto obj = std::dynamic_pointer_cast<xmlbind::ElementObject>(GetClassFactory()->CreateClass(meta->classId));
    ASSERT_NE(obj, nullptr) << meta->className;
    const xmlbind::ClassDescription& d = obj->ClassInfo();
    // Only element entries before FirstAttribute() are looked at, and only ChildElement ones:
    // optional children and collections carry no mark here.
    for (int32_t k = 1; k < d.FirstAttribute(); ++k) {
      const auto& entry = d.EntryAt(k);
      if (entry.kind != xmlbind::EntryKind::ChildElement) continue;
      ++requiredChildren;
      // ChildAt returns the child the new object holds. It must exist and carry the entry's XML
      // name as its element name.
      auto child = std::dynamic_pointer_cast<xmlbind::ElementObject>(obj->ChildAt(k));
      ASSERT_NE(child, nullptr) << meta->className << "." << entry.xmlName;
      EXPECT_EQ(child->ElementName(), entry.xmlName);
      const xmlbind::ClassDescription& cd = child->ClassInfo();
      // A child class counts as mandatory if any of its element entries is a simple, enumeration
      // or required child element. Optional entries and collections do not count.
      bool mandatory = false;
      for (int32_t j = 1; j < cd.FirstAttribute(); ++j) {
        auto kind = cd.EntryAt(j).kind;
        mandatory = mandatory || kind == xmlbind::EntryKind::SimpleElement || kind == xmlbind::EntryKind::EnumElement ||
                    kind == xmlbind::EntryKind::ChildElement;
      }
      // The mark must be -1 for a mandatory child class and 0 otherwise. The class and entry names
      // label any mismatch.
      EXPECT_EQ(entry.contentMark, mandatory ? -1 : 0) << meta->className << "." << entry.xmlName;
    }
  }
  // At least the root's consignment and the consignment item's commodity.
  EXPECT_GE(requiredChildren, 2);
}
