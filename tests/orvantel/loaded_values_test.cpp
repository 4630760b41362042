// Values and names of loaded objects. Reading keeps a number or date member
// as its checked text and makes the value object on the first read of the
// property; from then on the member behaves as one that was set. Text of
// white space next to child elements is left out of the document tree while
// loading, never a value that consists of white space. Objects of the same
// place share one copy of their element name; renaming one renames no other.
#include <gtest/gtest.h>

#include <string>

#include "ExportDeclaration.hpp"
#include "Orvantel/Orvantel.hpp"
#include "TestSupport.hpp"

using namespace Orvantel;
using test::Compact;

namespace {

std::string Document(const std::string& sequenceNumber, const std::string& type, const std::string& date) {
  return "<p:SupportingDocumentType08 xmlns:p=\"http://ecs.dgtaxud.ec\">\n"
         "  <sequenceNumber>" + sequenceNumber + "</sequenceNumber>\n"
         "  <type>" + type + "</type>\n"
         "  <referenceNumber>INV-1</referenceNumber>\n"
         "  <validityDate>" + date + "</validityDate>\n"
         "  <quantity>16.50</quantity>\n"
         "</p:SupportingDocumentType08>";
}

const std::string kDocument = Document(" 7 ", "N380", "2027-06-30");

std::shared_ptr<SupportingDocumentType08> Load(const std::string& xml) {
  return std::dynamic_pointer_cast<SupportingDocumentType08>(GetClassFactory()->FromXml(xml));
}

}  // namespace

TEST(LoadedValues, ReadAsParsedAndStayTheSameObject) {
  auto doc = Load(kDocument);
  auto number = doc->SequenceNumber();
  EXPECT_EQ(number->Lexical(), "7");  // collapsed, as when parsed
  EXPECT_EQ(doc->SequenceNumber(), number);
  auto date = doc->ValidityDate();
  EXPECT_EQ(date->ValueKind(), xmlbind::DateTimeKind_Date);
  EXPECT_EQ(date->Year(), 2027);
  EXPECT_EQ(date->Month(), 6);
  EXPECT_EQ(date->Day(), 30);
  EXPECT_EQ(doc->ValidityDate(), date);
  EXPECT_EQ(doc->Quantity()->Lexical(), "16.50");
  EXPECT_FALSE(doc->IsValidAmount());

  // What is changed through the objects is what gets written.
  number->Assign("8");
  date->Assign("2028-01-31", xmlbind::DateTimeKind_Date);
  const std::string xml = Compact(*doc);
  EXPECT_NE(xml.find("<sequenceNumber>8</sequenceNumber>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<validityDate>2028-01-31</validityDate>"), std::string::npos) << xml;
}

TEST(LoadedValues, UnreadValuesWriteBackAsRead) {
  auto doc = Load(kDocument);
  EXPECT_EQ(Compact(*doc),
            "<ns:SupportingDocumentType08 xmlns:ns=\"http://ecs.dgtaxud.ec\"><sequenceNumber>7</sequenceNumber>"
            "<type>N380</type><referenceNumber>INV-1</referenceNumber><validityDate>2027-06-30</validityDate>"
            "<quantity>16.50</quantity></ns:SupportingDocumentType08>");
  // Reading a property changes nothing that is written.
  doc->SequenceNumber();
  doc->ValidityDate();
  EXPECT_EQ(Compact(*doc), Compact(*Load(kDocument)));
}

TEST(LoadedValues, SetsShareNumbersAndCopyDates) {
  for (bool readFirst : {false, true}) {
    SCOPED_TRACE(readFirst ? "read before the set" : "set without a read");
    auto doc = Load(kDocument);
    std::shared_ptr<xmlbind::DateTimeValue> before;
    if (readFirst) before = doc->ValidityDate();
    auto number = IntegerValue::Parse("9");
    doc->SequenceNumber(number);
    EXPECT_EQ(doc->SequenceNumber(), number);
    auto given = xmlbind::DateTimeValue::ParseDate("2029-02-28");
    doc->ValidityDate(given);
    auto held = doc->ValidityDate();
    EXPECT_NE(held, given);
    if (readFirst) {
      EXPECT_EQ(held, before);
    }
    EXPECT_EQ(held->Lexical(), "2029-02-28");
    given->Assign("2030-01-01", xmlbind::DateTimeKind_Date);
    EXPECT_EQ(doc->ValidityDate()->Lexical(), "2029-02-28");
  }
}

TEST(LoadedValues, LoadingAgainTakesTheNewDateIntoTheHeldObject) {
  SupportingDocumentType08 doc;
  doc.FromXml(kDocument);
  auto number = doc.SequenceNumber();
  auto date = doc.ValidityDate();
  doc.FromXml(Document("12", "N380", "2031-12-31"));
  // A number read is a new value object; a date goes into the member's own.
  EXPECT_NE(doc.SequenceNumber(), number);
  EXPECT_EQ(number->Lexical(), "7");
  EXPECT_EQ(doc.SequenceNumber()->Lexical(), "12");
  EXPECT_EQ(doc.ValidityDate(), date);
  EXPECT_EQ(date->Lexical(), "2031-12-31");
}

TEST(LoadedValues, RefusedTextLeavesNoValue) {
  struct {
    const char* what;
    std::string xml;
    int32_t number;
  } const cases[] = {
      {"not a number", Document("seven", "N380", "2027-06-30"), xmlbind::errc::InvalidLexical},
      {"above the maximum", Document("100000", "N380", "2027-06-30"), xmlbind::errc::BoundFacet},
      {"no such day", Document("7", "N380", "2027-02-30"), xmlbind::errc::InvalidLexical},
      {"a date with a zone, against the pattern", Document("7", "N380", "2027-06-30Z"),
       xmlbind::errc::PatternMismatch},
  };
  for (const auto& c : cases) test::CatchError([&] { Load(c.xml); }, c.number);
}

TEST(LoadedValues, ValuesOfWhiteSpaceAreKept) {
  // ".{4}" admits four spaces; a comment splits the value without ending it.
  EXPECT_EQ(Load(Document("7", "    ", "2027-06-30"))->Type_(), "    ");
  EXPECT_EQ(Load(Document("7", "  <!-- c -->  ", "2027-06-30"))->Type_(), "    ");
  EXPECT_EQ(Load(Document("7", "\t<![CDATA[ab]]>\t", "2027-06-30"))->Type_(), "\tab\t");
  // White space, comments and processing instructions between child elements
  // are passed over.
  auto doc = Load("<p:SupportingDocumentType08 xmlns:p=\"http://ecs.dgtaxud.ec\"> <!-- a --> \n"
                  "<sequenceNumber>7</sequenceNumber>\t<?pi x?>\t<type>N380</type>\r\n"
                  "<referenceNumber>INV-1</referenceNumber>  </p:SupportingDocumentType08>");
  EXPECT_EQ(doc->ReferenceNumber(), "INV-1");
  test::CatchError([] { Load(Document("7", "  <x/>  ", "2027-06-30")); }, xmlbind::errc::ElementInSimpleContent);
}

TEST(LoadedNames, RenamingOneObjectLeavesTheOthersOfItsPlace) {
  auto declaration = std::dynamic_pointer_cast<CC515C>(
      GetClassFactory()->FromXml(example::BuildExportDeclaration(2)->ToXml()));
  auto items = declaration->GoodsShipment()->GoodsItem();
  auto first = items->Item(1)->Authorisation();
  auto second = items->Item(2)->Authorisation();
  first->Item(1)->PrivateSetElementName("Permit");
  EXPECT_EQ(first->Item(1)->ElementName(), "Permit");
  EXPECT_EQ(first->Item(2)->ElementName(), "Authorisation");
  EXPECT_EQ(second->Item(1)->ElementName(), "Authorisation");
  EXPECT_EQ(first->ElementName(), "Authorisation");
  items->Item(2)->PrivateSetElementName("Item");
  EXPECT_EQ(items->Item(1)->ElementName(), "GoodsItem");
  EXPECT_EQ(items->ElementName(), "GoodsItem");
  // An item added to a collection takes the collection's name.
  auto moved = first->Item(1);
  second->Add(moved);
  EXPECT_EQ(moved->ElementName(), "Authorisation");
  const std::string xml = declaration->ToXml();
  EXPECT_NE(xml.find("<Item>"), std::string::npos);
  EXPECT_EQ(xml.find("<Permit>"), std::string::npos);
}
