// The rows of the excise declaration: the row with its values and six
// lists, national products, tax computations, supplementary computation
// information, reference documents, special mentions, the previous-documents
// block with its six references, and the vehicles with their inventory.
// Absent items, facets, value objects and the code lists that fail on writing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Estuvane/Estuvane.hpp"
#include "FacetTable.hpp"
#include "OptionalChecks.hpp"
#include "Namespaces.hpp"
#include "TestSupport.hpp"

using namespace Estuvane;
using test::Compact;
using test::ExpectError;
using xmlbind::DateTimeValue;
using xmlbind::DecimalValue;
namespace errc = xmlbind::errc;

namespace {

// Wraps TEST_OPTIONAL_CASE so each case names its object, class and member only once. The
// #property operator turns the member name into its text label. The number is the error code the
// case expects: 7 for the plain members, 8 for the VehicleRebateFlag code list.
#define OPTIONAL_CASE(number, object, cls, property) TEST_OPTIONAL_CASE(object, cls, property, #property, number)

}  // namespace

// ------------------------------------------------------------------ absent items

TEST(Rows, OptionalMembersAreAbsentUntilSet) {
  // The cases below all point at these three objects, so the objects must live until
  // ExpectOptionalMembers has run every case.
  ExciseTaxesRowType row;
  VehicleDetailsType vehicle;
  SpecialMentionsType mention;
  // Each entry pairs a member with its IsValid flag. Text_ is spelled out by hand because its flag
  // methods are IsValidText rather than IsValidText_. The entry passes its label, its member name,
  // the expected code 7, a reader lambda, a flag getter and a flag setter.
  const std::vector<test::OptionalCase> cases = {
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, SymbolNumbers),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, ProductDescription),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, TaricAdditionCode),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, TaxQuantity),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, MeasuringUnitsType),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, AdditionalTaxQuantity),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, AdditionalMeasuringUnits),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, Plato),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, EtepaaAmountPaid),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, ExciseTaxCompensation),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, VatAmountCompensation),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, VatInflowAmountCompensation),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, OgaAmountCompensation),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, TaxValue),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, CountryOfOrigin),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, GrossWeight),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, NetWeight),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, ExemptionCode),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, NetValue),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, StatisticalValue),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, SuspensionTypeCode),
      OPTIONAL_CASE(7, row, ExciseTaxesRowType, CarCertificate),
      OPTIONAL_CASE(7, vehicle, VehicleDetailsType, FirstAllowanceDate),
      OPTIONAL_CASE(7, vehicle, VehicleDetailsType, CountryLast),
      OPTIONAL_CASE(7, vehicle, VehicleDetailsType, Mileage),
      OPTIONAL_CASE(7, vehicle, VehicleDetailsType, ApprovalCodeVehicle),
      OPTIONAL_CASE(7, vehicle, VehicleDetailsType, ApprovalCodeFactory),
      OPTIONAL_CASE(7, vehicle, VehicleDetailsType, ApprovalCodeType),
      OPTIONAL_CASE(8, vehicle, VehicleDetailsType, VehicleRebateFlag),
      OPTIONAL_CASE(7, vehicle, VehicleDetailsType, RebatedVehicleRegistrationPlate),
      OPTIONAL_CASE(7, mention, SpecialMentionsType, AdditionalInformationCoded),
      test::OptionalCase{"SpecialMentionsType.Text_", "Text_", 7, [&] { (void)mention.Text_(); },
                         [&] { return mention.IsValidText(); }, [&](bool v) { mention.IsValidText(v); }},
  };
  // Runs every case against the same three objects. Later cases therefore see whatever earlier
  // cases left in them.
  test::ExpectOptionalMembers(cases);
  // A new row or vehicle writes none of them.
  row.TaxComputation()->AddNew();
  // One tax computation is added first because TaxComputation has a minimum of 1, as the next test
  // checks. With that minimum met, the row can be written compactly.
  const std::string text = Compact(row);
  // Absent optional members produce no element at all, so their names must not occur anywhere in
  // the written text.
  EXPECT_EQ(text.find("SymbolNumbers"), std::string::npos);
  EXPECT_EQ(text.find("TaxValue"), std::string::npos);
  // PreviousConditionIdentification is not optional. Its default code _00 is written as the text
  // 00 even though nothing was set.
  EXPECT_NE(text.find("<ie:PreviousConditionIdentification>00<"), std::string::npos) << text;
}

// Covers what a freshly built row holds: empty required texts, the _00 condition code, no
// previous-documents block, and seven lists with their occurrence limits.
TEST(Rows, ANewRowHoldsSixEmptyListsAndNoPreviousDocuments) {
  ExciseTaxesRowType row;
  // A row that belongs to no parent reports its type name. Once it is added to a list it takes the
  // element name instead, as the EF15A part below shows.
  EXPECT_EQ(row.ElementName(), "ExciseTaxesRowType");
  EXPECT_EQ(row.ExciseTaxesDeclarationRowNumber(), "");
  EXPECT_EQ(row.TaricCode(), "");
  EXPECT_EQ(row.ConditionIdentification(), "");
  // The code-list member starts at its _00 value, not at an absent state.
  EXPECT_EQ(row.PreviousConditionIdentification(), PreviousConditificationCodes_00);
  // The previous-documents block is a child object pointer. It stays null until a block is
  // assigned.
  EXPECT_EQ(row.PreviousDocuments(), nullptr);
  // Each entry bundles a list with the name and occurrence limits it must report. Across the seven
  // lists the maximum is either 99 or -1, and only TaxComputation has a minimum of 1.
  struct List {
    std::shared_ptr<xmlbind::CollectionObject> list;
    const char* name;
    int32_t min, max;
  };
  for (const List& l : {List{row.SupplementaryComputationInformation(), "SupplementaryComputationInformation", 0, 99},
                        List{row.ReferenceDocuments(), "ReferenceDocuments", 0, -1},
                        List{row.NationalProducts(), "NationalProducts", 0, -1},
                        List{row.VehicleDetails(), "VehicleDetails", 0, -1},
                        List{row.TaxComputation(), "TaxComputation", 1, -1},
                        List{row.SpecialMentions(), "SpecialMentions", 0, 99},
                        List{VehicleDetailsType().VehicleInventory(), "VehicleInventory", 0, 99}}) {
    // Labels any failure inside the loop with the list being checked.
    SCOPED_TRACE(l.name);
    EXPECT_EQ(l.list->ElementName(), l.name);
    // All seven lists report the same namespace, kIe.
    EXPECT_EQ(l.list->ElementNamespace(), kIe);
    EXPECT_EQ(l.list->MinOccurs(), l.min);
    EXPECT_EQ(l.list->MaxOccurs(), l.max);
    // Every list starts empty, including TaxComputation, whose minimum is 1. The minimum is only
    // met once AddNew is called.
    EXPECT_EQ(l.list->Count(), 0);
  }
  // The previous documents sit between the first list and the other five.
  const auto& d = row.ClassInfo();
  // The class description holds 33 entries. The next checks pin positions 27 to 29, so inserting
  // or reordering entries would break them.
  ASSERT_EQ(d.EntryCount(), 33);
  EXPECT_EQ(d.EntryAt(27).xmlName, "SupplementaryComputationInformation");
  EXPECT_EQ(d.EntryAt(28).xmlName, "PreviousDocuments");
  // Only the PreviousDocuments entry is checked for a class id, 22. It is the one entry here that
  // points to a child class rather than a list.
  EXPECT_EQ(d.EntryAt(28).classId, 22);
  EXPECT_EQ(d.EntryAt(29).xmlName, "ReferenceDocuments");

  EF15A root;
  // A row created through the document's ExciseTaxesRow list by AddNew takes the list's element
  // name, not its type name.
  auto added = root.Body()->DeclarationOfExciseTaxesRegistration()->ExciseTaxesRow()->AddNew();
  EXPECT_EQ(added->ElementName(), "ExciseTaxesRow");
  auto documents = std::make_shared<PreviousDocumentsType>();
  // Assigning the block to the row renames it from its type name to the element name
  // PreviousDocuments.
  added->PreviousDocuments(documents);
  EXPECT_EQ(documents->ElementName(), "PreviousDocuments");
  // Passing nullptr detaches the block, and the getter returns null again.
  added->PreviousDocuments(nullptr);
  EXPECT_EQ(added->PreviousDocuments(), nullptr);
}

// ------------------------------------------------------------------ facets

TEST(Rows, RowFacets) {
  using R = ExciseTaxesRowType;
  // Short aliases for the two facet error codes expected in the tables below. A 0 in a table means
  // the value is accepted.
  const int32_t pattern = errc::PatternMismatch, length = errc::LengthFacet;
  // A 1000-character text is the longest that SymbolNumbers and ProductDescription accept. Adding
  // one more x fails with LengthFacet.
  const std::string s1000(1000, 'x');
  // Each FieldCases entry gives a label, an accessor built from a starting value with its getter
  // and setter, and a list of pairs of a value and its expected code. For the row number, 999
  // passes, 1000 breaks the length, 1a breaks the pattern, and the empty text breaks the pattern
  // rather than the length. ConditionIdentification takes exactly two characters: 4 and 400 both
  // fail on length. CountryOfOrigin accepts lowercase be but refuses the digit in B1.
  const std::vector<test::FieldCases> fields = {
      {"ExciseTaxesRowType.ExciseTaxesDeclarationRowNumber",
       test::TextField<R>("1", &R::ExciseTaxesDeclarationRowNumber, &R::ExciseTaxesDeclarationRowNumber),
       {{"999", 0}, {"1000", length}, {"1a", pattern}, {"", pattern}}},
      {"ExciseTaxesRowType.SymbolNumbers", test::TextField<R>("S", &R::SymbolNumbers, &R::SymbolNumbers),
       {{s1000, 0}, {s1000 + "x", length}}},
      {"ExciseTaxesRowType.ProductDescription",
       test::TextField<R>("P", &R::ProductDescription, &R::ProductDescription), {{s1000, 0}, {s1000 + "x", length}}},
      {"ExciseTaxesRowType.TaricCode", test::TextField<R>("8703231990", &R::TaricCode, &R::TaricCode),
       {{"22", 0}, {"87032319901", length}}},
      {"ExciseTaxesRowType.TaricAdditionCode", test::TextField<R>("9900", &R::TaricAdditionCode, &R::TaricAdditionCode),
       {{"X", 0}, {"99000", length}}},
      {"ExciseTaxesRowType.MeasuringUnitsType",
       test::TextField<R>("NAR", &R::MeasuringUnitsType, &R::MeasuringUnitsType), {{"LTR", 0}, {"LITRE", length}}},
      {"ExciseTaxesRowType.AdditionalMeasuringUnits",
       test::TextField<R>("CMQ", &R::AdditionalMeasuringUnits, &R::AdditionalMeasuringUnits),
       {{"KGMS", 0}, {"KGMSX", length}}},
      {"ExciseTaxesRowType.CountryOfOrigin", test::TextField<R>("DE", &R::CountryOfOrigin, &R::CountryOfOrigin),
       {{"be", 0}, {"B1", pattern}, {"BEL", length}}},
      {"ExciseTaxesRowType.ConditionIdentification",
       test::TextField<R>("40", &R::ConditionIdentification, &R::ConditionIdentification),
       {{"07", 0}, {"4", length}, {"400", length}, {"4a", pattern}}},
      {"ExciseTaxesRowType.ExemptionCode", test::TextField<R>("E", &R::ExemptionCode, &R::ExemptionCode),
       {{"E11", 0}, {"E111", length}}},
      {"ExciseTaxesRowType.SuspensionTypeCode",
       test::TextField<R>("S", &R::SuspensionTypeCode, &R::SuspensionTypeCode), {{"S1", 0}, {"S12", length}}},
      {"ExciseTaxesRowType.CarCertificate", test::TextField<R>("C", &R::CarCertificate, &R::CarCertificate),
       {{"C001", 0}, {"C0001", length}}},
  };
  // Runs every value of every field and compares the error code each one raises.
  test::RunFieldCases(fields);

  // The 13 decimals take 0 and refuse anything below; a refused first value
  // leaves the member absent.
  using Set = void (R::*)(std::shared_ptr<DecimalValue>);
  using Get = std::shared_ptr<DecimalValue> (R::*)() const;
  using Flag = bool (R::*)() const;
  // A table of pointers to members. Set and Get are spelled as distinct pointer types so that the
  // overloaded name, for example &R::TaxQuantity, resolves to the setter in one slot and the
  // getter in the other.
  struct Decimal {
    const char* name;
    Set set;
    Get get;
    Flag flag;
  };
  const std::vector<Decimal> decimals = {
      {"TaxQuantity", &R::TaxQuantity, &R::TaxQuantity, &R::IsValidTaxQuantity},
      {"AdditionalTaxQuantity", &R::AdditionalTaxQuantity, &R::AdditionalTaxQuantity, &R::IsValidAdditionalTaxQuantity},
      {"Plato", &R::Plato, &R::Plato, &R::IsValidPlato},
      {"EtepaaAmountPaid", &R::EtepaaAmountPaid, &R::EtepaaAmountPaid, &R::IsValidEtepaaAmountPaid},
      {"ExciseTaxCompensation", &R::ExciseTaxCompensation, &R::ExciseTaxCompensation, &R::IsValidExciseTaxCompensation},
      {"VatAmountCompensation", &R::VatAmountCompensation, &R::VatAmountCompensation, &R::IsValidVatAmountCompensation},
      {"VatInflowAmountCompensation", &R::VatInflowAmountCompensation, &R::VatInflowAmountCompensation,
       &R::IsValidVatInflowAmountCompensation},
      {"OgaAmountCompensation", &R::OgaAmountCompensation, &R::OgaAmountCompensation, &R::IsValidOgaAmountCompensation},
      {"TaxValue", &R::TaxValue, &R::TaxValue, &R::IsValidTaxValue},
      {"GrossWeight", &R::GrossWeight, &R::GrossWeight, &R::IsValidGrossWeight},
      {"NetWeight", &R::NetWeight, &R::NetWeight, &R::IsValidNetWeight},
      {"NetValue", &R::NetValue, &R::NetValue, &R::IsValidNetValue},
      {"StatisticalValue", &R::StatisticalValue, &R::StatisticalValue, &R::IsValidStatisticalValue},
  };
  // A fresh row for each decimal keeps one member's refused or accepted value from showing up in
  // the next.
  for (const Decimal& d : decimals) {
    SCOPED_TRACE(d.name);
    R row;
    // -0.001 falls below the minimum of 0 and raises BoundFacet. The error carries the qualified
    // member name and a message that quotes the refused value.
    ExpectError([&] { (row.*d.set)(DecimalValue::Parse("-0.001")); }, errc::BoundFacet,
                std::string("ExciseTaxesRowType.") + d.name,
                std::string("The value '-0.001' of ") + d.name + " is below the minimum 0");
    // The refused value was the first one ever set, so the member is still absent.
    EXPECT_FALSE((row.*d.flag)());
    // Zero, written with three decimals here, is the smallest accepted value.
    auto zero = DecimalValue::Parse("0.000");
    (row.*d.set)(zero);
    EXPECT_TRUE((row.*d.flag)());
    // The getter returns the same DecimalValue pointer that was passed in. Decimals are held as
    // given, unlike FirstAllowanceDate in the vehicle test, which keeps an object of its own.
    EXPECT_EQ((row.*d.get)(), zero);
  }
}

// Facets of the line types under a row and of the six previous-document references. One shared
// table covers the four DeclarationReferenceNumber members.
TEST(Rows, LineAndDocumentFacets) {
  using N = NationalProductsType;
  using T = TaxComputationType;
  using S = SupplementaryCnformationType;
  using D = ReferenceDocumentsType;
  using M = SpecialMentionsType;
  using A = PreviousAsdeDocumentType;
  using E = PreviousEaadDocumentType;
  using X = PreviousExciseonDocumentType;
  using Q = PreviousStampRstDocumentType;
  using V = PreviousVehiclalDocumentType;
  using W = PreviousVehiclntDocumentType;
  // Aliases for the three facet codes. BoundFacet is the one the decimal members raise below 0.
  const int32_t pattern = errc::PatternMismatch, length = errc::LengthFacet, bound = errc::BoundFacet;
  // An 18-character declaration reference used as the starting value of the four reference types.
  const std::string reference = "26GRPI000000007701";
  // A 21-character AAD code used as the starting value of AadReferenceCode.
  const std::string aad = "26DEE0MUC000000000017";
  // Exactly 18 characters pass: 17 and 19 fail on length. Lowercase letters in the third or fifth
  // position fail the pattern. The empty text fails on length here, not on pattern as it does for
  // several other fields.
  const std::vector<test::FacetCase> declarationReference = {
      {"00GRZZ999999999999", 0},  {"26grPI000000007701", pattern}, {"26GRpI000000007701", pattern},
      {"26GRPI00000000770", length}, {"26GRPI0000000077011", length}, {"", length}};
  // The NationalProductId entry shows that length counts characters. Its accepted value has ten
  // characters (XML special characters, a space, three Greek capitals and a digit) but more than
  // ten bytes in UTF-8, while 9 and 11 characters are refused. AadReferenceCode accepts lowercase
  // from the fifth character on, but refuses lowercase in the country letters and a letter in the
  // last place. Decimal fields accept 0 and raise BoundFacet below it.
  const std::vector<test::FieldCases> fields = {
      {"NationalProductsType.NationalProductId",
       test::TextField<N>("GRPC000010", &N::NationalProductId, &N::NationalProductId),
       {{"&<> \"'ΑΒΓ1", 0}, {"GRPC00001", length}, {"GRPC0000100", length}}},
      {"NationalProductsType.Quantity", test::DecimalField<N>("1", &N::Quantity, &N::Quantity),
       {{"0", 0}, {"-1", bound}}},
      {"TaxComputationType.NationalAccountingCode",
       test::TextField<T>("1410", &T::NationalAccountingCode, &T::NationalAccountingCode),
       {{"ABCD", 0}, {"ABCDE", length}}},
      {"TaxComputationType.SuspensionFlag", test::TextField<T>("0", &T::SuspensionFlag, &T::SuspensionFlag),
       {{"7", 0}, {"10", length}, {"A", pattern}}},
      {"TaxComputationType.AmountOfTaxes", test::DecimalField<T>("1", &T::AmountOfTaxes, &T::AmountOfTaxes),
       {{"0", 0}, {"-0.01", bound}}},
      {"TaxComputationType.PaymentMethodCode", test::TextField<T>("A", &T::PaymentMethodCode, &T::PaymentMethodCode),
       {{"Z", 0}, {"AH", length}}},
      {"TaxComputationType.TaxBase", test::DecimalField<T>("1", &T::TaxBase, &T::TaxBase), {{"0", 0}, {"-5", bound}}},
      {"TaxComputationType.TaxRate", test::TextField<T>("8", &T::TaxRate, &T::TaxRate),
       {{std::string(15, 'r'), 0}, {std::string(16, 'r'), length}}},
      {"SupplementaryCnformationType.SupplementaryComputationInfo",
       test::TextField<S>("CO2", &S::SupplementaryComputationInfo, &S::SupplementaryComputationInfo),
       {{"ABCD", 0}, {"ABCDE", length}}},
      {"SupplementaryCnformationType.SupplementaryComputationValue",
       test::DecimalField<S>("1", &S::SupplementaryComputationValue, &S::SupplementaryComputationValue),
       {{"0", 0}, {"-1", bound}}},
      {"ReferenceDocumentsType.ReferenceDocumentId",
       test::TextField<D>("N380", &D::ReferenceDocumentId, &D::ReferenceDocumentId),
       {{"ABCD", 0}, {"ABCDE", length}, {"", pattern}}},
      {"ReferenceDocumentsType.ReferenceDocumentNumber",
       test::TextField<D>("1", &D::ReferenceDocumentNumber, &D::ReferenceDocumentNumber),
       {{"ABCDEFGHIJ", 0}, {"ABCDEFGHIJK", length}}},
      {"SpecialMentionsType.AdditionalInformationCoded",
       test::TextField<M>("1", &M::AdditionalInformationCoded, &M::AdditionalInformationCoded),
       {{"ABCDE", 0}, {"ABCDEF", length}}},
      {"SpecialMentionsType.Text_", test::TextField<M>("T", &M::Text_, &M::Text_),
       {{std::string(70, 't'), 0}, {std::string(71, 't'), length}, {"", pattern}}},
      {"PreviousAsdeDocumentType.AsdeReferenceNumber",
       test::TextField<A>("1", &A::AsdeReferenceNumber, &A::AsdeReferenceNumber),
       {{std::string(21, 'a'), 0}, {std::string(22, 'a'), length}, {"", pattern}}},
      {"PreviousAsdeDocumentType.AsdeRowNumber", test::TextField<A>("1", &A::AsdeRowNumber, &A::AsdeRowNumber),
       {{"A1", 0}, {"1234", length}}},
      {"PreviousEaadDocumentType.AadReferenceCode",
       test::TextField<E>(aad, &E::AadReferenceCode, &E::AadReferenceCode),
       {{"26DEabcdefghijklmnop7", 0},
        {"26DEE0MUC00000000001", length},
        {"26DEE0MUC0000000000177", length},
        {"26deE0MUC000000000017", pattern},
        {"26DEE0MUC00000000001X", pattern}}},
      {"PreviousEaadDocumentType.SequenceNumber", test::TextField<E>("1", &E::SequenceNumber, &E::SequenceNumber),
       {{"00001", 0}, {"123456", length}, {"12a", pattern}}},
      {"PreviousExciseonDocumentType.DeclarationReferenceNumber",
       test::TextField<X>(reference, &X::DeclarationReferenceNumber, &X::DeclarationReferenceNumber),
       declarationReference},
      {"PreviousExciseonDocumentType.ExciseTaxesDeclarationRowNumber",
       test::TextField<X>("1", &X::ExciseTaxesDeclarationRowNumber, &X::ExciseTaxesDeclarationRowNumber),
       {{"7", 0}, {"999", 0}, {"1000", length}, {"A1", pattern}}},
      {"PreviousStampRstDocumentType.DeclarationReferenceNumber",
       test::TextField<Q>(reference, &Q::DeclarationReferenceNumber, &Q::DeclarationReferenceNumber),
       declarationReference},
      {"PreviousVehiclalDocumentType.DeclarationReferenceNumber",
       test::TextField<V>(reference, &V::DeclarationReferenceNumber, &V::DeclarationReferenceNumber),
       declarationReference},
      {"PreviousVehiclntDocumentType.DeclarationReferenceNumber",
       test::TextField<W>(reference, &W::DeclarationReferenceNumber, &W::DeclarationReferenceNumber),
       declarationReference},
  };
  // Every field listed above is run in one pass. Each failure is reported under that field's
  // label.
  test::RunFieldCases(fields);

  // New lines hold empty texts and zeros without a check.
  TaxComputationType tax;
  // New line objects are built with empty texts and zero decimals. No facet is applied to these
  // defaults, so the empty text stands even though an assigned empty text fails elsewhere.
  EXPECT_EQ(tax.NationalAccountingCode(), "");
  EXPECT_EQ(tax.AmountOfTaxes()->Lexical(), "0");
  EXPECT_EQ(tax.TaxBase()->Lexical(), "0");
  // Quantity reads as 0 on a fresh NationalProductsType, even though its facet table only checks
  // assigned values.
  EXPECT_EQ(NationalProductsType().Quantity()->Lexical(), "0");
  // The empty default is held although the 18-character rule would refuse it if it were set.
  EXPECT_EQ(PreviousVehiclntDocumentType().DeclarationReferenceNumber(), "");
  // A refused first text leaves a special mention's member absent.
  SpecialMentionsType mention;
  // 71 characters is one past Text_'s limit. Because this is the first text ever given, nothing is
  // stored.
  EXPECT_THROW(mention.Text_(std::string(71, 't')), xmlbind::Error);
  // The refused set left the flag off.
  EXPECT_FALSE(mention.IsValidText());
  mention.Text_(std::string(70, 't'));
  EXPECT_TRUE(mention.IsValidText());
  // Turning an already set flag on again keeps the stored 70 characters.
  mention.IsValidText(true);
  EXPECT_EQ(mention.Text_().size(), 70u);
  // Switching the flag off and then on resets Text_ to an empty text. The stored value is not
  // restored.
  mention.IsValidText(false);
  mention.IsValidText(true);
  EXPECT_EQ(mention.Text_(), "");
  // The free text is the element Text.
  mention.Text_("Used-car scheme");
  // The member named Text_ is written as the element Text in the ie namespace.
  EXPECT_NE(Compact(mention).find("<ie:Text>Used-car scheme</ie:Text>"), std::string::npos);
}

// Vehicle facets, how date members hold their objects, the rebate and used flags, and the
// inventory list's element names.
TEST(Vehicles, FacetsDatesAndTheInventory) {
  using V = VehicleDetailsType;
  using I = VehicleInventoryType;
  // Pattern and length codes for the vehicle field table.
  const int32_t pattern = errc::PatternMismatch, length = errc::LengthFacet;
  // CarbonDioxideEmissions accepts either a lone - or up to three digits. So -, 0 and 999 pass,
  // 1234 fails on length, and --, 1- and the empty text fail the pattern. MakeYear needs exactly
  // four characters, all digits. EngineCapacity refuses a decimal point through its pattern. The
  // two date fields accept a plain date but refuse one with a Z or a +02:00 zone suffix.
  const std::vector<test::FieldCases> fields = {
      {"VehicleDetailsType.FrameNumber", test::TextField<V>("W", &V::FrameNumber, &V::FrameNumber),
       {{std::string(17, 'W'), 0}, {std::string(18, 'W'), length}}},
      {"VehicleDetailsType.CarKind", test::TextField<V>("M1", &V::CarKind, &V::CarKind), {{"N", 0}, {"M1G", length}}},
      {"VehicleDetailsType.ImporterCodeOrBrandName",
       test::TextField<V>("VW", &V::ImporterCodeOrBrandName, &V::ImporterCodeOrBrandName),
       {{"TOYOTA", 0}, {"TOYOTAX", length}}},
      {"VehicleDetailsType.VehicleFactoryType",
       test::TextField<V>("F", &V::VehicleFactoryType, &V::VehicleFactoryType),
       {{std::string(25, 'f'), 0}, {std::string(26, 'f'), length}}},
      {"VehicleDetailsType.EngineCapacity", test::TextField<V>("1598", &V::EngineCapacity, &V::EngineCapacity),
       {{"99999", 0}, {"159.8", pattern}, {"123456", length}}},
      {"VehicleDetailsType.EngineType", test::TextField<V>("E", &V::EngineType, &V::EngineType),
       {{std::string(20, 'e'), 0}, {std::string(21, 'e'), length}}},
      {"VehicleDetailsType.FuelType", test::TextField<V>("F", &V::FuelType, &V::FuelType),
       {{std::string(20, 'f'), 0}, {std::string(21, 'f'), length}}},
      {"VehicleDetailsType.MakeYear", test::TextField<V>("2020", &V::MakeYear, &V::MakeYear),
       {{"1999", 0}, {"20", length}, {"20201", length}, {"20a0", pattern}}},
      {"VehicleDetailsType.VehicleModelName", test::TextField<V>("M", &V::VehicleModelName, &V::VehicleModelName),
       {{std::string(20, 'm'), 0}, {std::string(21, 'm'), length}}},
      {"VehicleDetailsType.CountryLast", test::TextField<V>("DE", &V::CountryLast, &V::CountryLast),
       {{"nl", 0}, {"N1", pattern}, {"NLD", length}}},
      {"VehicleDetailsType.Mileage", test::TextField<V>("1", &V::Mileage, &V::Mileage),
       {{"12345678", 0}, {"123456789", length}, {"12,5", pattern}}},
      {"VehicleDetailsType.CarbonDioxideEmissions",
       test::TextField<V>("128", &V::CarbonDioxideEmissions, &V::CarbonDioxideEmissions),
       {{"-", 0}, {"0", 0}, {"999", 0}, {"1234", length}, {"--", pattern}, {"1-", pattern}, {"", pattern}}},
      {"VehicleDetailsType.ApprovalCodeVehicle",
       test::TextField<V>("01", &V::ApprovalCodeVehicle, &V::ApprovalCodeVehicle),
       {{"9", 0}, {"123", length}, {"a", pattern}}},
      {"VehicleDetailsType.ApprovalCodeFactory",
       test::TextField<V>("0001", &V::ApprovalCodeFactory, &V::ApprovalCodeFactory),
       {{"1234", 0}, {"12345", length}, {"12x4", pattern}}},
      {"VehicleDetailsType.ApprovalCodeType", test::TextField<V>("e1*", &V::ApprovalCodeType, &V::ApprovalCodeType),
       {{"abc", 0}, {"abcd", length}}},
      {"VehicleDetailsType.RebatedVehicleRegistrationPlate",
       test::TextField<V>("P", &V::RebatedVehicleRegistrationPlate, &V::RebatedVehicleRegistrationPlate),
       {{std::string(30, 'p'), 0}, {std::string(31, 'p'), length}}},
      {"VehicleDetailsType.FirstAllowanceDate",
       test::DateField<V>("2020-03-10", &V::FirstAllowanceDate, &V::FirstAllowanceDate),
       {{"2019-12-31", 0}, {"2019-12-31Z", pattern}}},
      {"VehicleDetailsType.ImportedDate", test::DateField<V>("2026-10-21", &V::ImportedDate, &V::ImportedDate),
       {{"2026-10-22", 0}, {"2026-10-22+02:00", pattern}}},
      {"VehicleInventoryType.VehicleInventoryTypeA",
       test::TextField<I>("A01", &I::VehicleInventoryTypeA, &I::VehicleInventoryTypeA),
       {{"B", 0}, {"ABCD", length}, {"", pattern}}},
  };
  // Every vehicle and inventory value above is checked against its expected code.
  test::RunFieldCases(fields);

  // The first allowance date: the member holds its own object; a flag change
  // gives it a new one at 1900-01-01.
  VehicleDetailsType v;
  // ImportedDate is not optional. A new vehicle already holds a date object, and it reads
  // 1900-01-01.
  EXPECT_EQ(v.ImportedDate()->Lexical(), "1900-01-01");
  auto given = DateTimeValue::ParseDate("2020-03-10");
  // The setter stores an object of its own rather than the given one, so the pointer it returns
  // next differs.
  v.FirstAllowanceDate(given);
  auto held = v.FirstAllowanceDate();
  EXPECT_NE(held, given);
  // Changing the caller's object afterwards leaves the stored date at 2020-03-10.
  given->Assign("2021-01-01", xmlbind::DateTimeKind_Date);
  EXPECT_EQ(v.FirstAllowanceDate()->Lexical(), "2020-03-10");
  held->Assign("2020-04-01", xmlbind::DateTimeKind_Date);  // a change through the held object shows
  EXPECT_EQ(v.FirstAllowanceDate()->Lexical(), "2020-04-01");
  // Switching the flag off and on discards the held object and creates a new one at 1900-01-01.
  // The earlier object keeps its own value, as the last check shows.
  v.IsValidFirstAllowanceDate(false);
  v.IsValidFirstAllowanceDate(true);
  EXPECT_NE(v.FirstAllowanceDate(), held);
  EXPECT_EQ(v.FirstAllowanceDate()->Lexical(), "1900-01-01");
  EXPECT_EQ(held->Lexical(), "2020-04-01");

  // The rebate flag is a code list: absent raises 8, reset gives member 0.
  v.VehicleRebateFlag(Flag_1);
  EXPECT_TRUE(v.IsValidVehicleRebateFlag());
  // After an off-and-on reset, the flag reads the list's first member, Flag_0.
  v.IsValidVehicleRebateFlag(false);
  v.IsValidVehicleRebateFlag(true);
  EXPECT_EQ(v.VehicleRebateFlag(), Flag_0);
  // Mileage is present and empty after its flag alone.
  v.IsValidMileage(true);
  EXPECT_EQ(v.Mileage(), "");

  // Inventory codes: each item an element VehicleInventory around its VehicleInventoryType.
  auto code = v.VehicleInventory()->AddNew();
  EXPECT_EQ(code->ElementName(), "VehicleInventory");
  code->VehicleInventoryTypeA("A01");
  EXPECT_NE(Compact(v).find("<ie:VehicleInventory><ie:VehicleInventoryType>A01</ie:VehicleInventoryType>"
                            "</ie:VehicleInventory>"),
            std::string::npos);
  // IsSuitableSubstitution matches the exact type name. The element name does not match, and
  // neither does the type name in other letter case.
  EXPECT_TRUE(code->IsSuitableSubstitution("VehicleInventoryType"));
  EXPECT_FALSE(code->IsSuitableSubstitution("VehicleInventory"));
  EXPECT_FALSE(v.IsSuitableSubstitution("VehicleDetails"));
  EXPECT_FALSE(v.IsSuitableSubstitution("vehicledetailstype"));

  // A used flag outside the list is held, and refused when written.
  v.VehicleUsedFlag(static_cast<Flag>(5));
  EXPECT_EQ(v.VehicleUsedFlag(), 5);
  // Writing fails with code 9 in FlagToString, which quotes the list name and the bad value.
  ExpectError([&] { v.ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Estuvane.Flag [5]");
}

// ------------------------------------------------------------------ previous documents

TEST(PreviousDocuments, AnyOfTheSixReferencesWhateverTheTypeCode) {
  // A new block holds no reference. It writes only its type code, 0, under the block's own type
  // name.
  PreviousDocumentsType block;
  EXPECT_EQ(Compact(block), "<ie:PreviousDocumentsType xmlns:ie=\"" + kIe +
                                "\"><ie:PreviousDocumentType>0</ie:PreviousDocumentType></ie:PreviousDocumentsType>");

  // One object of each of the six reference types. Each reports its type name until it is assigned
  // to the block.
  auto asde = std::make_shared<PreviousAsdeDocumentType>();
  auto eaad = std::make_shared<PreviousEaadDocumentType>();
  auto stamp = std::make_shared<PreviousStampRstDocumentType>();
  auto arrival = std::make_shared<PreviousVehiclalDocumentType>();
  auto movement = std::make_shared<PreviousVehiclntDocumentType>();
  auto earlier = std::make_shared<PreviousExciseonDocumentType>();
  // Before assignment, the movement reference reports PreviousVehicleMovementDocumentType, not its
  // class name PreviousVehiclntDocumentType.
  EXPECT_EQ(movement->ElementName(), "PreviousVehicleMovementDocumentType");
  // Substitution checks compare against the class name. The longer element-style name is refused.
  EXPECT_TRUE(arrival->IsSuitableSubstitution("PreviousVehiclalDocumentType"));
  EXPECT_FALSE(arrival->IsSuitableSubstitution("PreviousVehicleArrivalDocumentType"));
  EXPECT_TRUE(earlier->IsSuitableSubstitution("PreviousExciseonDocumentType"));
  EXPECT_TRUE(stamp->IsSuitableSubstitution("PreviousStampRstDocumentType"));
  asde->AsdeReferenceNumber("26GRASDE0000000004101");
  asde->AsdeRowNumber("1");
  eaad->AadReferenceCode("26DEE0MUC000000000017");
  eaad->SequenceNumber("00001");
  stamp->DeclarationReferenceNumber("26GRPI000000007701");
  arrival->DeclarationReferenceNumber("26GRVA000000003101");
  movement->DeclarationReferenceNumber("26GRVM000000005201");
  earlier->DeclarationReferenceNumber("26GREF000000090001");
  earlier->ExciseTaxesDeclarationRowNumber("1");
  // Set in another order than the elements stand.
  block.PreviousExciseTaxesDeclarationDocument(earlier);
  block.PreviousVehicleMovementDocument(movement);
  block.PreviousVehicleArrivalDocument(arrival);
  block.PreviousStampRequestDocument(stamp);
  block.PreviousEaadDocument(eaad);
  block.PreviousAsdeDocument(asde);
  // Assignment renames each reference to its element name in the block.
  EXPECT_EQ(movement->ElementName(), "PreviousVehicleMovementDocument");
  EXPECT_EQ(block.PreviousVehicleMovementDocument(), movement);
  EXPECT_EQ(earlier->ElementName(), "PreviousExciseTaxesDeclarationDocument");

  // Each search starts where the previous element was found, so the seven elements must appear in
  // this order: type code, ASDE, eAAD, stamp request, arrival, movement, earlier declaration.
  const std::string text = Compact(block);
  size_t at = 0;
  for (const char* element :
       {"<ie:PreviousDocumentType>0<", "<ie:PreviousAsdeDocument>", "<ie:PreviousEaadDocument>",
        "<ie:PreviousStampRequestDocument>", "<ie:PreviousVehicleArrivalDocument>",
        "<ie:PreviousVehicleMovementDocument>", "<ie:PreviousExciseTaxesDeclarationDocument>"}) {
    const size_t found = text.find(element, at);
    EXPECT_NE(found, std::string::npos) << element << "\n" << text;
    at = found;
  }
  // Reading the written XML back through the class factory must give a PreviousDocumentsType.
  // Writing that object again must give identical XML.
  auto back = std::dynamic_pointer_cast<PreviousDocumentsType>(GetClassFactory()->FromXml(block.ToXml()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ToXml(), block.ToXml());
  // The object read back carries its element name and the stored reference.
  EXPECT_EQ(back->PreviousVehicleArrivalDocument()->ElementName(), "PreviousVehicleArrivalDocument");
  EXPECT_EQ(back->PreviousVehicleArrivalDocument()->DeclarationReferenceNumber(), "26GRVA000000003101");

  // Passing nullptr removes the arrival reference from the block and from the output. The detached
  // object keeps its own reference number.
  block.PreviousVehicleArrivalDocument(nullptr);
  EXPECT_EQ(block.PreviousVehicleArrivalDocument(), nullptr);
  EXPECT_EQ(Compact(block).find("PreviousVehicleArrivalDocument"), std::string::npos);
  EXPECT_EQ(arrival->DeclarationReferenceNumber(), "26GRVA000000003101");

  // A type code outside the list is held until writing, where PreviousDocumentTypeCodesToString
  // fails with code 9.
  block.PreviousDocumentType(static_cast<PreviousDocumentTypeCodes>(7));
  ExpectError([&] { block.ToXml(); }, 9, "PreviousDocumentTypeCodesToString",
              "Unknown enumeration value for Estuvane.PreviousDocumentTypeCodes [7]");
  // The same out-of-range code in input text fails on reading, this time in
  // PreviousDocumentTypeCodesFromString.
  const std::string bad = "<ie:PreviousDocumentsType xmlns:ie=\"" + kIe +
                          "\"><ie:PreviousDocumentType>7</ie:PreviousDocumentType></ie:PreviousDocumentsType>";
  ExpectError([&] { GetClassFactory()->FromXml(bad); }, 9, "PreviousDocumentTypeCodesFromString",
              "Unknown enumeration value for Estuvane.PreviousDocumentTypeCodes [7]", true);
  // The row's previous condition code is a list too.
  ExciseTaxesRowType row;
  // One tax computation meets the list's minimum of 1, so the expected failure comes from the
  // condition code alone.
  row.TaxComputation()->AddNew();
  // Code 2 is outside the condition list. It is held until ToXml, which fails in
  // PreviousConditificationCodesToString.
  row.PreviousConditionIdentification(static_cast<PreviousConditificationCodes>(2));
  ExpectError([&] { row.ToXml(); }, 9, "PreviousConditificationCodesToString",
              "Unknown enumeration value for Estuvane.PreviousConditificationCodes [2]");
}
