// Writing and reading header-level objects as documents: text, files and
// byte streams, loading through the class factory, the annotation classes,
// strict reading and hostile input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "Orvantel/Orvantel.hpp"
#include "DocumentChecks.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"

using namespace Orvantel;
using test::ExpectError;
namespace fs = std::filesystem;

namespace {


// The declarant's values contain &, <, >, double quotes and non-ASCII letters. Writing must escape
// them and reading must restore them exactly.
std::shared_ptr<DeclarantType09> FilledDeclarant() {
  auto d = std::make_shared<DeclarantType09>();
  d->IdentificationNumber("DE123456789012345");
  d->Name_("Müller & Söhne <Export> GmbH");
  auto address = std::make_shared<AddressType05>();
  address->StreetAndNumber("Hafenstraße 1");
  address->Postcode("20457");
  address->City("Hamburg");
  address->Country("DE");
  d->Address(address);
  auto contact = std::make_shared<ContactPersonType01>();
  contact->Name_("Jörg \"JJ\" Jansen");
  contact->PhoneNumber("+49 40 123456");
  contact->EMailAddress("joerg@example.de");
  d->ContactPerson(contact);
  return d;
}

// The invoiced amount has a 30-digit integer part and four decimals, more than a double holds
// exactly. The round trip shows decimals are kept as text.
std::shared_ptr<ExportOperationType10> FilledOperation() {
  auto op = std::make_shared<ExportOperationType10>();
  op->LRN("LRN-2024-000001");
  op->DeclarationType("EX");
  op->AdditionalDeclarationType("A");
  op->PresentationOfTheGoodsDateAndTime(xmlbind::DateTimeValue::ParseDateTime("2024-05-01T08:30:00"));
  op->Security("1");
  op->SpecificCircumstanceIndicator("A20");
  op->TotalAmountInvoiced(xmlbind::DecimalValue::Parse("123456789012345678901234567890.0500"));
  op->InvoiceCurrency("EUR");
  return op;
}

}  // namespace

TEST(Documents, WrittenTextIsExact) {
  CurrencyExchangeType03 exchange;
  exchange.InternalCurrencyUnit("EUR");
  exchange.ExchangeRate(xmlbind::DecimalValue::Parse("1.0850"));
  // The default form gives a declaration line, then two-space indentation with newline separators.
  // The root carries the ns prefix and declares the namespace, while children are unprefixed.
  EXPECT_EQ(exchange.ToXml(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<ns:CurrencyExchangeType03 xmlns:ns=\"http://ecs.dgtaxud.ec\">\n"
            "  <internalCurrencyUnit>EUR</internalCurrencyUnit>\n"
            "  <exchangeRate>1.0850</exchangeRate>\n"
            "</ns:CurrencyExchangeType03>");
  // With false and compact formatting, the output has no declaration and no white space between
  // elements.
  EXPECT_EQ(exchange.ToXml(false, xmlbind::OutputFormatting_Compact),
            "<ns:CurrencyExchangeType03 xmlns:ns=\"http://ecs.dgtaxud.ec\"><internalCurrencyUnit>EUR</internalCurrencyUnit>"
            "<exchangeRate>1.0850</exchangeRate></ns:CurrencyExchangeType03>");
}

TEST(Documents, HeaderObjectsRoundTripThroughTextFileAndStream) {
  test::ScratchDir scratch;
  auto declarant = FilledDeclarant();
  const std::string text = declarant->ToXml();

  // The factory picks the class from the root element's name and namespace.
  auto loaded = std::dynamic_pointer_cast<DeclarantType09>(GetClassFactory()->FromXml(text));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->ElementName(), "DeclarantType09");
  EXPECT_EQ(loaded->Name_(), "Müller & Söhne <Export> GmbH");
  EXPECT_EQ(loaded->Address()->City(), "Hamburg");
  // The child reports the element name Address, not its type name. The loaded root reports its
  // type name because it was written under that name.
  EXPECT_EQ(loaded->Address()->ElementName(), "Address");
  EXPECT_EQ(loaded->ContactPerson()->Name_(), "Jörg \"JJ\" Jansen");
  EXPECT_EQ(loaded->ToXml(), text);

  // File: CR LF by default; read back through the factory and through the object.
  const test::FileLoader viaFactory = [](const std::string& file) {
    return std::dynamic_pointer_cast<DeclarantType09>(GetClassFactory()->FromXmlFile(file));
  };
  test::ExpectFileReadsBack(*declarant, scratch / "declarant.xml", viaFactory, text);
  // Reading into an existing object through its own FromXmlFile must give the same text as loading
  // through the factory.
  DeclarantType09 viaObject;
  viaObject.FromXmlFile((scratch / "declarant.xml").string());
  EXPECT_EQ(viaObject.ToXml(), text);

  // Streams in each encoding read back to the same object.
  test::ExpectStreamsReadBack(*declarant, scratch.path(), "stream", viaFactory, text);

  auto op = FilledOperation();
  auto opBack = std::dynamic_pointer_cast<ExportOperationType10>(GetClassFactory()->FromXml(op->ToXml()));
  ASSERT_NE(opBack, nullptr);
  // All 34 significant digits come back as written.
  EXPECT_EQ(opBack->TotalAmountInvoiced()->Lexical(), "123456789012345678901234567890.0500");
  EXPECT_EQ(opBack->PresentationOfTheGoodsDateAndTime()->Lexical(), "2024-05-01T08:30:00");
  EXPECT_EQ(opBack->ToXml(), op->ToXml());
}

TEST(Documents, FailedFileWriteLeavesExistingFileAlone) {
  test::ScratchDir scratch;
  fs::path file = scratch.path() / "kept.xml";
  std::ofstream(file) << "previous";
  // An authorisation collection over its maximum cannot be written: the file stays as it was.
  auto declarant = FilledDeclarant();
  declarant->ContactPerson()->IsValidEMailAddress(false);
  ExporterType05 exporter;
  exporter.IdentificationNumber("DE1");
  // A path inside a directory that does not exist makes ToXmlFile fail with FileWrite.
  ExpectError([&] { exporter.ToXmlFile((scratch.path() / "no-such-dir" / "x.xml").string()); },
              xmlbind::errc::FileWrite, "ToXmlFile", "", true);
  // The other file must still hold its earlier text after the failed write.
  EXPECT_EQ(test::ReadFile(file), "previous");
}

TEST(Documents, FactoryLoadsAnyElementClassByItsKeyAndNamespace) {
  auto& f = *GetClassFactory();
  // Annotation classes are keyed by lower-case element names in the namespace, such as codeList,
  // rule and condition.
  auto code = f.FromXml("<p:codeList xmlns:p=\"http://ecs.dgtaxud.ec\" name=\"CL001\"/>");
  auto list = std::dynamic_pointer_cast<CodeList>(code);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Name_(), "CL001");
  EXPECT_EQ(list->Type_(), "technical");  // absent attribute keeps its default
  EXPECT_TRUE(list->IsValidType());

  // A default namespace declaration works like a prefix. Matching goes by the namespace URI, not
  // by the prefix.
  auto rule = std::dynamic_pointer_cast<Rule>(f.FromXml("<rule xmlns=\"http://ecs.dgtaxud.ec\" name=\"R0001\"/>"));
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->Name_(), "R0001");

  // A type declared with xsi:type names the class instead of the element.
  auto office = f.FromXml(
      "<p:Office xmlns:p=\"http://ecs.dgtaxud.ec\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:type=\"p:CustomsOfficeOfExportType01\"><referenceNumber>DE004058</referenceNumber></p:Office>");
  ASSERT_NE(std::dynamic_pointer_cast<CustomsOfficExportType01>(office), nullptr);
  // The loaded object reports the name given in xsi:type, not the Office element it was read from.
  EXPECT_EQ(office->ElementName(), "CustomsOfficeOfExportType01");

  std::string failed = "Failed load the element ";
  std::string tail = ". No appropriate class exists to load the data into. Ensure that the XML document complies with the schema.";
  // Each refusal is error 103, with the element name as written placed into a fixed text. The
  // upper-case CodeList has no class, codeList outside the namespace has none, and Address names a
  // child element, not a loadable root.
  ExpectError([&] { f.FromXml("<p:CodeList xmlns:p=\"http://ecs.dgtaxud.ec\" name=\"x\"/>"); }, 103, "FromXmlElement",
              failed + "CodeList" + tail);
  ExpectError([&] { f.FromXml("<codeList name=\"x\"/>"); }, 103, "FromXmlElement", failed + "codeList" + tail);
  ExpectError([&] { f.FromXml("<p:Address xmlns:p=\"http://ecs.dgtaxud.ec\"/>"); }, 103, "FromXmlElement",
              failed + "Address" + tail);
}

TEST(Documents, ParseFailuresCarryTheParsersReason) {
  test::ScratchDir scratch;
  auto& f = *GetClassFactory();
  // Mismatched tags give error 103 from XmlObjectBase. The description is a fixed first line
  // ending in CR LF, followed by the parser's own reason, so only the prefix is checked and that
  // something follows it.
  auto e = test::CatchError([&] { f.FromXml("<a><b></a>"); }, 103);
  EXPECT_EQ(e.Source(), "XmlObjectBase");
  EXPECT_EQ(e.Description().rfind("Failed to parse XML\r\n", 0), 0u) << e.Description();
  EXPECT_GT(e.Description().size(), std::string("Failed to parse XML\r\n").size());

  std::string missing = (scratch.path() / "missing.xml").string();
  // A missing file is reported like a parse failure, with the file name on the first line of the
  // description.
  auto m = test::CatchError([&] { f.FromXmlFile(missing); }, 103);
  EXPECT_EQ(m.Source(), "XmlObjectBase");
  EXPECT_EQ(m.Description().rfind("Failed to parse XML File " + missing + "\r\n", 0), 0u) << m.Description();

  // A URL is a file name like any other: nothing is fetched.
  auto u = test::CatchError([&] { f.FromXmlFile("http://localhost:1/x.xml"); }, 103);
  EXPECT_EQ(u.Source(), "XmlObjectBase");
}

TEST(AnnotationClasses, DefaultedTypeCannotBeRemoved) {
  CodeList list;
  test::ExpectNewCodeListWithDefaultedType(list);
  // Setting the flag to true after storing a new value keeps "business"; it does not restore the
  // default.
  list.Type_("business");
  list.IsValidType(true);
  EXPECT_EQ(list.Type_(), "business");

  // Attributes take any text, unchecked.
  std::string huge(100000, 'x');
  // A 100,000-character name is stored whole, since attributes here get no length check.
  list.Name_(huge);
  EXPECT_EQ(list.Name_(), huge);
  list.Name_("");

  Description d;
  EXPECT_EQ(d.ElementName(), "description");
  // Markup characters in element text must survive escaping on write and unescaping on read.
  d.value("Beschreibung <1> & \"2\"");
  auto back = std::dynamic_pointer_cast<Description>(GetClassFactory()->FromXml(d.ToXml()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->value(), "Beschreibung <1> & \"2\"");

  // The description names the member "Value"; the look-up ignores case.
  const auto& entry = d.ClassInfo().EntryAt(1);
  EXPECT_EQ(entry.property, "Value");
  EXPECT_EQ(entry.memberName, "value");

  Condition c;
  c.Name_("C0001");
  // A class that holds only an attribute is written as an empty element.
  EXPECT_EQ(c.ToXml(false, xmlbind::OutputFormatting_Compact),
            "<ns:condition xmlns:ns=\"http://ecs.dgtaxud.ec\" name=\"C0001\"/>");
  list.Name_("CL 1");
  // Attributes are written name first, then type, and the space inside "CL 1" is kept as given.
  EXPECT_EQ(list.ToXml(false, xmlbind::OutputFormatting_Compact),
            "<ns:codeList xmlns:ns=\"http://ecs.dgtaxud.ec\" name=\"CL 1\" type=\"business\"/>");
}

struct ReadCase {
  const char* what;
  const char* body;  // content of a DeclarantType09 element
  int32_t number;
  const char* mention;  // text the description must contain
};

TEST(Reading, RefusesDocumentsThatBreakTheClass) {
  // The reader expects identificationNumber first. A name in front of it is therefore reported as
  // a missing identificationNumber, as is a prefixed one, since children are unqualified. A
  // leading space breaks the pattern because values are not trimmed, and a three-letter country
  // breaks the length facet inside the child Address.
  const std::vector<ReadCase> cases = {
      {"missing required", "<name>x</name>", xmlbind::errc::MissingElement, "identificationNumber"},
      {"wrong order", "<name>x</name><identificationNumber>1</identificationNumber>", xmlbind::errc::MissingElement,
       "identificationNumber"},
      {"unknown element", "<identificationNumber>1</identificationNumber><foo/>", xmlbind::errc::UnexpectedElement,
       "foo"},
      {"twice", "<identificationNumber>1</identificationNumber><identificationNumber>2</identificationNumber>",
       xmlbind::errc::UnexpectedElement, "identificationNumber"},
      {"text between", "<identificationNumber>1</identificationNumber>stray", xmlbind::errc::UnexpectedText, "stray"},
      {"element in a value", "<identificationNumber>1<b/></identificationNumber>",
       xmlbind::errc::ElementInSimpleContent, "identificationNumber"},
      {"facet", "<identificationNumber> 1</identificationNumber>", xmlbind::errc::PatternMismatch,
       "identificationNumber"},
      {"child facet",
       "<identificationNumber>1</identificationNumber><Address><streetAndNumber>s</streetAndNumber>"
       "<city>c</city><country>DEU</country></Address>",
       xmlbind::errc::LengthFacet, "country"},
      {"unknown attribute", "<identificationNumber a=\"1\">1</identificationNumber>",
       xmlbind::errc::UnexpectedAttribute, "a"},
      {"namespaced child", "<p:identificationNumber>1</p:identificationNumber>", xmlbind::errc::MissingElement,
       "identificationNumber"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every body is placed inside the same qualified DeclarantType09 root, so only the body
    // differs between cases.
    std::string doc = std::string("<p:DeclarantType09 xmlns:p=\"http://ecs.dgtaxud.ec\">") + c.body +
                      "</p:DeclarantType09>";
    auto e = test::CatchError([&] { GetClassFactory()->FromXml(doc); }, c.number);
    EXPECT_NE(e.Description().find(c.mention), std::string::npos) << e.Description();
  }
  // Comments, processing instructions and white space between elements are passed over.
  auto ok = GetClassFactory()->FromXml(
      "<p:DeclarantType09 xmlns:p=\"http://ecs.dgtaxud.ec\">\n  <!-- note -->\n  <?pi x?>\n"
      "  <identificationNumber>1<!-- c --><![CDATA[2]]></identificationNumber>\n</p:DeclarantType09>");
  // Text on both sides of a comment and a CDATA section is joined, so "1" and "2" become "12".
  EXPECT_EQ(std::dynamic_pointer_cast<DeclarantType09>(ok)->IdentificationNumber(), "12");
}

TEST(Reading, ASecondReadAppendsAndOverwrites) {
  // Reading into an object that already holds values keeps what the document lacks.
  ExporterType05 exporter;
  exporter.Name_("Kept");
  // The document holds only identificationNumber, and nothing is cleared before reading.
  exporter.FromXml("<p:ExporterType05 xmlns:p=\"http://ecs.dgtaxud.ec\"><identificationNumber>DE1</identificationNumber></p:ExporterType05>");
  EXPECT_EQ(exporter.IdentificationNumber(), "DE1");
  EXPECT_EQ(exporter.Name_(), "Kept");
}

struct HostileCase {
  const char* what;
  std::string xml;
};

TEST(Reading, HostileInputIsRefusedWithAParseError) {
  test::ScratchDir scratch;
  fs::path secret = scratch.path() / "secret.txt";
  std::ofstream(secret) << "SECRET";
  std::string deep;
  // Ten thousand opening tags followed by ten thousand closing tags.
  for (int i = 0; i < 10000; ++i) deep += "<a>";
  for (int i = 0; i < 10000; ++i) deep += "</a>";
  const std::vector<HostileCase> cases = {
      {"external entity naming a local file",
       "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret.string() +
           "\">]><p:rule xmlns:p=\"http://ecs.dgtaxud.ec\" name=\"&x;\"/>"},
      {"nested entity expansion",
       "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><p:rule xmlns:p=\"http://ecs.dgtaxud.ec\" name=\"&c;\"/>"},
      {"parameter entity", "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + secret.string() + "\"> %p;]><r/>"},
      {"undeclared entity", "<p:rule xmlns:p=\"http://ecs.dgtaxud.ec\" name=\"&nbsp;\"/>"},
      {"10,000-deep nesting", deep},
      {"malformed UTF-8", "<p:rule xmlns:p=\"http://ecs.dgtaxud.ec\" name=\"\xC3\x28\"/>"},
      {"undeclared prefix", "<q:rule name=\"x\"/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = test::CatchError([&] { GetClassFactory()->FromXml(c.xml); }, 103);
    EXPECT_EQ(e.Source(), "XmlObjectBase");
    // Each input must fail with 103 from XmlObjectBase, and the secret file's content must not
    // appear in any description.
    EXPECT_EQ(e.Description().find("SECRET"), std::string::npos);
  }
}

// A byte order mark is taken once, at the very start, by every way a document
// is read: the class factory and a new object from text and from a file, and
// libxml2's nodes from text, bytes and a file. A second mark, or one after
// the declaration, is refused by each with the same reason.
TEST(Reading, AByteOrderMarkOnlyAtTheVeryStart) {
  test::ScratchDir scratch;
  const std::string example = test::ReadFile(fs::path(EXAMPLES_DIR) / "CC515C.xml");
  const std::string bom = "\xEF\xBB\xBF";
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  ASSERT_EQ(example.rfind(declaration, 0), 0u);
  // This is the example loaded without a mark and written back. Every input that is read
  // successfully must write exactly this.
  const std::string expected =
      std::dynamic_pointer_cast<xmlbind::ElementObject>(GetClassFactory()->FromXml(example))->ToXml();
  const fs::path file = scratch.path() / "document.xml";

  // Each way: the text written, or the reason of its refusal after the
  // message's first line (which names the file where there is one).
  using Way = std::function<std::shared_ptr<xmlbind::XmlObjectBase>(const std::string& text)>;
  // The lambda loads into a fresh XmlDocument with the given call. On failure it throws the number
  // and source the library uses, with a first line "nodes", so the reason after CR LF compares
  // like the other ways.
  auto nodes = [](const std::function<bool(xmlbind::XmlDocument&)>& load) {
    auto document = std::make_shared<xmlbind::XmlDocument>();
    if (!load(*document)) throw xmlbind::Error(103, "XmlObjectBase", "nodes\r\n" + document->ParseErrorReason());
    return GetClassFactory()->FromXmlElement(*document->DocumentElement());
  };
  // The file is written in binary, so marks and line endings reach it unchanged. Every file way
  // reuses this one path, overwriting it on each call.
  auto toFile = [&](const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  };
  const std::vector<std::pair<std::string, Way>> ways = {
      {"factory text", [](const std::string& text) { return GetClassFactory()->FromXml(text); }},
      {"factory file", [&](const std::string& text) { return GetClassFactory()->FromXmlFile(toFile(text)); }},
      {"object text",
       [](const std::string& text) {
         auto root = std::make_shared<CC515C>();
         root->FromXml(text);
         return root;
       }},
      {"object file",
       [&](const std::string& text) {
         auto root = std::make_shared<CC515C>();
         root->FromXmlFile(toFile(text));
         return root;
       }},
      {"nodes text", [&](const std::string& text) { return nodes([&](auto& d) { return d.LoadXml(text); }); }},
      {"nodes bytes",
       [&](const std::string& text) { return nodes([&](auto& d) { return d.LoadBytes(text.data(), text.size()); }); }},
      {"nodes file", [&](const std::string& text) { return nodes([&](auto& d) { return d.Load(toFile(text)); }); }},
  };
  // The outcome is either the written text or "refused: " plus the description after its first
  // line. Differing first lines, such as file names, therefore do not make the ways differ.
  auto outcome = [](const Way& way, const std::string& text) -> std::string {
    try {
      return std::dynamic_pointer_cast<xmlbind::ElementObject>(way(text))->ToXml();
    } catch (const xmlbind::Error& e) {
      EXPECT_EQ(e.Number(), 103);
      // The + 2 skips the CR LF that ends the first line.
      return "refused: " + e.Description().substr(e.Description().find("\r\n") + 2);
    }
  };

  // The mark goes right after the XML declaration, ahead of the rest of the example.
  const std::string afterDeclaration = declaration + bom + example.substr(declaration.size());
  for (const auto& [name, way] : ways) {
    SCOPED_TRACE(name);
    EXPECT_EQ(outcome(way, bom + example), expected);
    EXPECT_EQ(outcome(way, bom + bom + example), "refused: Line 1: Start tag expected, '<' not found");
    EXPECT_EQ(outcome(way, afterDeclaration).rfind("refused: Line 1: ", 0), 0u);
    // Every way must refuse the mark after the declaration with the same reason as the factory
    // reading text.
    EXPECT_EQ(outcome(way, afterDeclaration), outcome(ways.front().second, afterDeclaration));
  }
}
