// Whole excise declarations: the example document, complete declarations
// written to text, files and byte streams and read back, documents that
// spell the same namespaces with other prefixes or as default namespaces,
// and elements in the wrong namespace.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Completeness.hpp"
#include "Estuvane/Estuvane.hpp"
#include "ExciseDeclaration.hpp"
#include "DocumentChecks.hpp"
#include "Namespaces.hpp"
#include "TestSupport.hpp"

using namespace Estuvane;
using test::ExpectError;
namespace errc = xmlbind::errc;
namespace fs = std::filesystem;

namespace {

// The example document; the first test expects a declaration built with two rows to write exactly
// these bytes.
const fs::path kExampleFile = fs::path(EXAMPLES_DIR) / "EF15A.xml";

// Parses text through the library's class factory and casts the root to EF15A, so a root of
// another class comes back as nullptr rather than a wrong type.
std::shared_ptr<EF15A> LoadText(const std::string& text) {
  return std::dynamic_pointer_cast<EF15A>(GetClassFactory()->FromXml(text));
}

// Same as LoadText but reads the document from a file, passing the path as a string.
std::shared_ptr<EF15A> LoadFile(const fs::path& file) {
  return std::dynamic_pointer_cast<EF15A>(GetClassFactory()->FromXmlFile(file.string()));
}

// Every occurrence of from replaced by to.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text (at + to.size()), so a to that contains from is not
  // replaced again and the loop ends; ReplaceAll("12.50", ".", "") gives "1250".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The prefix from written as to in start and end tags and declarations; an
// empty to makes from's namespace the default one.
std::string Rename(const std::string& text, const std::string& from, const std::string& to) {
  // An empty to drops the colon too, so "<ie:Header>" becomes "<Header>" rather than "<:Header>".
  const std::string tag = to.empty() ? "" : to + ":";
  // Three passes: start tags, end tags, then the namespace declaration; Rename(text, "ie", "e15")
  // turns "<ie:EF15A xmlns:ie=" into "<e15:EF15A xmlns:e15=", and an empty to turns "xmlns:ie="
  // into "xmlns=".
  return ReplaceAll(ReplaceAll(ReplaceAll(text, "<" + from + ":", "<" + tag), "</" + from + ":", "</" + tag),
                    "xmlns:" + from + "=", to.empty() ? "xmlns=" : "xmlns:" + to + "=");
}

// Whole cents of an amount written with two decimals.
int64_t Cents(const std::string& lexical) { return std::stoll(ReplaceAll(lexical, ".", "")); }

}  // namespace

// ---------------------------------------------------------------- the example document

TEST(ExampleDocument, LoadsFieldByFieldAndWritesBackByteIdentical) {
  // The file is read directly from disk, so the comparisons below are against its raw bytes.
  const std::string bytes = test::ReadFile(kExampleFile);
  // A missing or empty file stops the test here instead of failing later as a confusing mismatch.
  ASSERT_FALSE(bytes.empty()) << kExampleFile;
  // Building with two rows must reproduce the example file byte for byte, so the builder and the
  // file describe the same declaration.
  EXPECT_EQ(example::BuildExciseDeclaration(2)->ToXml(), bytes);

  // Each entry pairs a description of how the document was loaded with the loaded root; every way
  // is checked against the same expectations.
  const auto loaded = test::LoadedEveryWay<EF15A>(GetClassFactory(), kExampleFile, bytes);

  for (const auto& [how, d] : loaded) {
    SCOPED_TRACE(how);
    ASSERT_NE(d, nullptr);
    // Whatever route loaded it, writing back must give the original bytes.
    EXPECT_EQ(d->ToXml(), bytes);

    // The header: a HeaderType under the root's name, its time as written.
    auto header = d->Header();
    // The element is named Header, while its class is HeaderType, which the substitution check
    // below confirms.
    EXPECT_EQ(header->ElementName(), "Header");
    EXPECT_TRUE(header->IsSuitableSubstitution("HeaderType"));
    EXPECT_EQ(header->MessageSender(), "GR094512337-AIGAION");
    EXPECT_EQ(header->DateOfPreparation()->Lexical(), "2026-11-05");
    EXPECT_EQ(header->TimeOfPreparation()->ValueKind(), xmlbind::DateTimeKind_Time);
    // The time keeps its milliseconds as written, and the fraction is kept as the text "350", not
    // as a number.
    EXPECT_EQ(header->TimeOfPreparation()->Lexical(), "09:41:27.350");
    EXPECT_EQ(header->TimeOfPreparation()->FractionalSeconds(), "350");
    EXPECT_EQ(header->CorrelationIdentifier(), "EF15A-20261104-170002-000416");
    EXPECT_EQ(header->MessageRole(), MessageRoleType_2);

    auto registration = d->Body()->DeclarationOfExciseTaxesRegistration();
    EXPECT_EQ(registration->SubmittingOperator()->SubmittingOperatorIdentification(), "099876540");
    EXPECT_EQ(registration->ExciseTaxesDeclarationConsignor()->ExciseTaxesDeclarationConsignorType(),
              ExciseTaxesDecignorTypeCodes_1);
    auto declaration = registration->ExciseTaxesDeclaration();
    EXPECT_EQ(declaration->LocalReferenceNumber(), "26AAI-PIR-000417");
    EXPECT_EQ(declaration->Fallbackflag(), Flag_0);
    EXPECT_EQ(declaration->RegistrationDate()->Lexical(), "2026-11-05");
    // NumberOfRows is held as text and must match the two rows built.
    EXPECT_EQ(declaration->NumberOfRows(), "2");
    EXPECT_EQ(declaration->Currency_(), "EUR");
    EXPECT_EQ(declaration->PaymentMethodCode(), PaymentMethodCodes_H);
    EXPECT_EQ(declaration->DeclarationTypeCode(), DeclarationTypeCodes_49);
    EXPECT_EQ(declaration->ExchangeFactor()->Lexical(), "1.000000");
    EXPECT_EQ(declaration->ClearingAgent()->ClearingAgentTypeA(), ClearingAgentTypeCodes_2);
    EXPECT_EQ(declaration->DeliveryDetails()->DipennakNumber(), "DIP-2026-0041723-PIR");
    // Lists are counted, and Item is 1-based, so Item(2) is the second guarantee.
    ASSERT_EQ(declaration->GuaranteeReference()->Count(), 2);
    EXPECT_EQ(declaration->GuaranteeReference()->Item(2)->GuaranteeAmount()->Lexical(), "0.00");

    auto obligee = registration->ExciseTaxesObligee();
    EXPECT_EQ(obligee->ObligeeType(), ExciseTaxesObligeeTypeCodes_3);
    EXPECT_EQ(obligee->ContactDetails()->ElementName(), "ContactDetails");
    auto consignee = registration->ExciseTaxesDeclarationConsignee();
    // Greek text in a value must survive the load unchanged.
    EXPECT_EQ(consignee->VesselRegistrationDetails()->VesselRegistrationNumber(), "Ν.Π. 11873 Piraeus Registry");
    EXPECT_EQ(consignee->SpecialConsignee()->SpecialConsigneeLicenseNumber(), "26GRPI000000004178");
    ASSERT_EQ(consignee->ComplementaryConsignees()->Count(), 2);
    auto partner = consignee->ComplementaryConsignees()->Item(2);
    EXPECT_EQ(partner->ElementName(), "ComplementaryConsignees");
    EXPECT_EQ(partner->OwnershipPercentage()->Lexical(), "12.50");
    // A non-ASCII Latin character must also read back unchanged.
    EXPECT_EQ(partner->ContactDetails()->LastNames(), "Schäfer");

    // The rows, numbered in order; the invoice is the sum of their net values.
    auto rows = registration->ExciseTaxesRow();
    ASSERT_EQ(rows->Count(), 2);
    // Amounts are summed in whole cents so the checks use exact integer arithmetic, not floating
    // point.
    int64_t net = 0;
    for (int32_t n = 1; n <= 2; ++n) {
      auto row = rows->Item(n);
      EXPECT_EQ(row->ElementName(), "ExciseTaxesRow");
      // Rows carry their position as text, "1" then "2", matching the loop index.
      EXPECT_EQ(row->ExciseTaxesDeclarationRowNumber(), std::to_string(n));
      net += Cents(row->NetValue()->Lexical());
      int64_t taxes = 0;
      // The tax list can be iterated directly; each row's TaxValue must equal the sum of its
      // computed taxes.
      for (const auto& tax : *row->TaxComputation()) taxes += Cents(tax->AmountOfTaxes()->Lexical());
      EXPECT_EQ(Cents(row->TaxValue()->Lexical()), taxes);
    }
    // The invoice amount equals the sum of the rows' net values.
    EXPECT_EQ(Cents(declaration->InvoiceAmount()->Lexical()), net);

    auto row = rows->Item(2);
    EXPECT_EQ(row->SymbolNumbers(), "ΣΑ-0002/ΤΠ Πειραιά");
    EXPECT_EQ(row->PreviousConditionIdentification(), PreviousConditificationCodes_00);
    EXPECT_EQ(row->SupplementaryComputationInformation()->Item(1)->SupplementaryComputationValue()->Lexical(), "119");
    auto documents = row->PreviousDocuments();
    EXPECT_EQ(documents->PreviousDocumentType(), PreviousDocumentTypeCodes_2);
    EXPECT_EQ(documents->PreviousVehicleArrivalDocument()->DeclarationReferenceNumber(), "26GRVA000000003102");
    EXPECT_EQ(documents->PreviousVehicleMovementDocument()->ElementName(), "PreviousVehicleMovementDocument");
    EXPECT_EQ(documents->PreviousExciseTaxesDeclarationDocument()->ExciseTaxesDeclarationRowNumber(), "2");
    auto vehicle = row->VehicleDetails()->Item(2);
    EXPECT_EQ(vehicle->ElementName(), "VehicleDetails");
    EXPECT_EQ(vehicle->FrameNumber(), "WAUZZZF4Z00000005");
    EXPECT_EQ(vehicle->FirstAllowanceDate()->ValueKind(), xmlbind::DateTimeKind_Date);
    EXPECT_EQ(vehicle->VehicleRebateFlag(), Flag_1);
    ASSERT_EQ(vehicle->VehicleInventory()->Count(), 2);
    EXPECT_EQ(vehicle->VehicleInventory()->Item(2)->VehicleInventoryTypeA(), "B3");
    // The value contains "<", which must be escaped on writing and restored on reading.
    EXPECT_EQ(row->SpecialMentions()->Item(2)->AdditionalInformationCoded(), "EMI<3");
    EXPECT_EQ(row->NationalProducts()->Item(1)->NationalProductId(), "GRPC000020");
  }
}

// ---------------------------------------------------------------- built declarations

TEST(BuiltDeclaration, HoldsEveryClassOfTheMessageAndEveryOptionalMember) {
  // Three rows make the row list distinguishable from the other lists, which the lambda below
  // expects to hold two items each.
  const int rows = 3;
  auto d = example::BuildExciseDeclaration(rows);
  xmlbind::XmlDocument document;
  // The written text is parsed into a document tree; on failure the parser's reason is printed.
  ASSERT_TRUE(document.LoadXml(d->ToXml())) << document.ParseErrorReason();
  std::set<std::string> classes;
  std::vector<std::string> gaps;
  // Walks the tree against EF15A's metadata, gathering each class name met into classes and each
  // member not found into gaps; the lambda gives the expected item count per list name.
  test::CheckComplete(
      *document.DocumentElement(), EF15A::kMeta,
      [&](std::string_view list) -> size_t { return list == "ExciseTaxesRow" ? rows : 2; }, "EF15A", classes, gaps);
  // No gaps means every optional member was written.
  EXPECT_EQ(gaps, std::vector<std::string>{});

  // Every element class is in the tree but the annotations and the global Header.
  const xmlbind::LibraryMeta& library = Library();
  // Class ids run from 1 while the array is 0-based, hence id - 1.
  for (int32_t id = 1; id <= library.elementClassCount; ++id) {
    const std::string name = library.elementClasses[id - 1]->className;
    const bool outside = name == "CodeList" || name == "Condition" || name == "Description" || name == "Rule" ||
                         name == "Header";
    // A set holds each name at most once, so the count is exactly 0 for the listed outsiders and 1
    // for every other class.
    EXPECT_EQ(classes.count(name), outside ? 0u : 1u) << name;
  }
}

TEST(BuiltDeclaration, RoundTripsThroughTextFileAndStream) {
  test::ScratchDir scratch;
  // Both a multi-row and a single-row declaration are checked, the latter covering a row list of
  // one item.
  for (int rows : {3, 1}) {
    SCOPED_TRACE(rows);
    auto d = example::BuildExciseDeclaration(rows);
    const std::string text = d->ToXml();

    auto viaText = LoadText(text);
    ASSERT_NE(viaText, nullptr);
    // The loaded declaration keeps the number of rows it was built with.
    EXPECT_EQ(viaText->Body()->DeclarationOfExciseTaxesRegistration()->ExciseTaxesRow()->Count(), rows);
    EXPECT_EQ(viaText->ToXml(), text);

    // Wraps LoadFile in the loader signature the shared helpers expect.
    const test::FileLoader load = [](const std::string& file) { return LoadFile(file); };
    // Writes to a file in the scratch directory, reads it back and compares the result with text.
    test::ExpectFileReadsBack(*d, scratch / "declaration.xml", load, text);
    // Same round trip through byte streams, using the scratch directory and the base name
    // "declaration".
    test::ExpectStreamsReadBack(*d, scratch.path(), "declaration", load, text);
  }
}

TEST(BuiltDeclaration, TheHeaderStandsInIeWithItsElementsInTms) {
  const std::string text = example::BuildExciseDeclaration(1)->ToXml();
  // rfind(..., 0) returns 0 only when the text starts with the string, so this checks the prolog,
  // the root declaring only ie, and tms declared on the first header element itself.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ie:EF15A xmlns:ie=\"" + kIe + "\">\n"
                       "  <ie:Header>\n    <tms:MessageSender xmlns:tms=\"" + kTms + "\">GR094512337-AIGAION"
                       "</tms:MessageSender>\n",
                       0),
            0u)
      << text.substr(0, 400);
  // The time keeps its three fractional digits, and tms is declared again on this element.
  EXPECT_NE(text.find("<tms:TimeOfPreparation xmlns:tms=\"" + kTms + "\">09:41:27.350</tms:TimeOfPreparation>"),
            std::string::npos);
  // Body follows Header directly in ie.
  EXPECT_NE(text.find("</ie:Header>\n  <ie:Body>\n    <ie:DeclarationOfExciseTaxesRegistration>"), std::string::npos);
}

// ---------------------------------------------------------------- namespaces spelled otherwise

TEST(Namespaces, OtherPrefixesAndDefaultNamespacesReadTheSame) {
  // The canonical text; every variant below must read back into exactly this.
  const std::string canonical = example::BuildExciseDeclaration(2)->ToXml();
  struct Variant {
    const char* what;
    std::string text;
  };
  const std::string xmlnsTms = "xmlns:tms=\"" + kTms + "\"";
  std::vector<Variant> variants;
  // Both prefixes are renamed, so no input element keeps the prefix that the output uses.
  variants.push_back({"prefixes e15 and h", Rename(Rename(canonical, "ie", "e15"), "tms", "h")});
  // ie as the default namespace; the tms elements keep their prefix.
  variants.push_back({"ie by default", Rename(canonical, "ie", "")});
  // tms as the default namespace of each header element.
  variants.push_back({"tms by default", Rename(canonical, "tms", "")});
  // The two prefixes swapped: names mean what their URIs say.
  variants.push_back({"prefixes swapped", Rename(Rename(Rename(canonical, "tms", "Y"), "ie", "tms"), "Y", "ie")});
  // tms declared once on the root beside a prefix that nothing uses.
  {
    std::string text = Rename(ReplaceAll(canonical, " " + xmlnsTms, ""), "tms", "t");
    text = ReplaceAll(text, "<ie:EF15A xmlns:ie=\"" + kIe + "\">",
                      "<ie:EF15A xmlns:ie=\"" + kIe + "\" xmlns:t=\"" + kTms + "\" xmlns:unused=\"urn:x\">");
    variants.push_back({"tms declared on the root", text});
  }
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    // A variant equal to canonical would prove nothing, so each must actually differ.
    ASSERT_NE(v.text, canonical);
    std::shared_ptr<EF15A> d;
    // On a throw, the start of the variant is shown to identify it.
    ASSERT_NO_THROW(d = LoadText(v.text)) << v.text.substr(0, 600);
    ASSERT_NE(d, nullptr);
    // Output prefixes do not depend on the input's spelling: every variant writes the canonical
    // text.
    EXPECT_EQ(d->ToXml(), canonical);
  }

  // A context that declares every registered prefix on the root writes
  // another text, which reads back the same.
  xmlbind::SerializationContext context;
  // Copies every registered namespace URI and prefix from the default context into a fresh
  // context.
  for (const auto& [uri, prefix] : xmlbind::RuntimeServices::Current().DefaultContext().GetNamespaceMap().Entries())
    context.GetNamespaceMap().AddNamespace(uri, prefix);
  // With this flag set, the checks below show tms no longer declared on each header element and a
  // further registered prefix declared.
  context.ContextFlag(true);
  const std::string declared =
      example::BuildExciseDeclaration(2)->ToXml(true, xmlbind::OutputFormatting_Indented, xmlbind::LineEnding_LF,
                                                &context);
  // Declaring prefixes differently changes the text written.
  EXPECT_NE(declared, canonical);
  EXPECT_NE(declared.find("xmlns:doc=\"http://excise.example/emcs/v1.03/doc\""), std::string::npos);
  EXPECT_EQ(declared.find("<tms:MessageSender xmlns:tms"), std::string::npos);
  // That text still reads into the same declaration and writes the canonical form.
  EXPECT_EQ(LoadText(declared)->ToXml(), canonical);
}

TEST(Namespaces, AnElementInTheWrongNamespaceIsRefused) {
  const std::string canonical = example::BuildExciseDeclaration(1)->ToXml();
  const std::string xmlnsTms = " xmlns:tms=\"" + kTms + "\"";
  struct Case {
    const char* what;
    std::string text;
    int32_t number;
    std::string description;
  };
  // Each case gives the altered text, the error number expected and the exact description, which
  // names the expected and the found qualified names.
  const std::vector<Case> cases = {
      // The root's Header in tms, where the root's entry asks for ie.
      {"Header in tms",
       ReplaceAll(ReplaceAll(canonical, "<ie:Header>", "<tms:Header" + xmlnsTms + ">"), "</ie:Header>", "</tms:Header>"),
       errc::MissingElement,
       "The element EF15A lacks the required element {" + kIe + "}Header; found {" + kTms + "}Header (line 3)"},
      // A header element in ie, where the header's entries ask for tms.
      {"MessageSender in ie",
       ReplaceAll(ReplaceAll(canonical, "<tms:MessageSender" + xmlnsTms + ">", "<ie:MessageSender>"),
                  "</tms:MessageSender>", "</ie:MessageSender>"),
       errc::MissingElement,
       "The element Header lacks the required element {" + kTms + "}MessageSender; found {" + kIe +
           "}MessageSender (line 4)"},
      // A row element in another of the library's namespaces.
      {"TaricCode in tms",
       ReplaceAll(ReplaceAll(canonical, "<ie:TaricCode>", "<tms:TaricCode" + xmlnsTms + ">"), "</ie:TaricCode>",
                  "</tms:TaricCode>"),
       errc::MissingElement,
       "The element ExciseTaxesRow lacks the required element {" + kIe + "}TaricCode; found {" + kTms + "}TaricCode"},
      // An optional element in another namespace is not expected where it stands.
      {"CalculationOfTaxesDate in tms",
       ReplaceAll(ReplaceAll(canonical, "<ie:CalculationOfTaxesDate>", "<tms:CalculationOfTaxesDate" + xmlnsTms + ">"),
                  "</ie:CalculationOfTaxesDate>", "</tms:CalculationOfTaxesDate>"),
       errc::MissingElement,
       "The element ExciseTaxesDeclaration lacks the required element {" + kIe + "}ClearingAgent; found {" + kTms +
           "}CalculationOfTaxesDate"},
  };
  // Each case is loaded twice, through the factory and through FromXml on a fresh EF15A, and both
  // must report the same error from ReadObject.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.text, canonical);
    ExpectError([&] { LoadText(c.text); }, c.number, "ReadObject", c.description, true);
    EF15A d;
    ExpectError([&] { d.FromXml(c.text); }, c.number, "ReadObject", c.description, true);
  }

  // A row that stands outside ie is no item of the row list, which ends
  // before it; the registration block then meets an element it does not expect.
  const std::string foreignRow = ReplaceAll(
      ReplaceAll(canonical, "<ie:ExciseTaxesRow>", "<tms:ExciseTaxesRow" + xmlnsTms + ">"), "</ie:ExciseTaxesRow>",
      "</tms:ExciseTaxesRow>");
  // Unlike the cases above, this is UnexpectedElement, not MissingElement, because the foreign row
  // is taken as the end of the row list rather than as a wrong-namespace row.
  ExpectError([&] { LoadText(foreignRow); }, errc::UnexpectedElement, "ReadObject",
              "The element {" + kTms + "}ExciseTaxesRow is not expected in DeclarationOfExciseTaxesRegistration at this place",
              true);
}
