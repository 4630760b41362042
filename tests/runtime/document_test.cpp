/*
 * Tests XmlDocument, which parses with libxml2 and builds its own node tree, through its three
 * entry points: LoadXml for UTF-8 text, LoadBytes for encoded bytes and Load for a file path. Each
 * load replaces the previous document. A failed load leaves DocumentElement null and puts the
 * first error into ParseErrorReason, usually as "Line N: message". The tests cover the tree's node
 * kinds, text merging and line numbers, then parse failures, entity refusal, encodings and file
 * errors. For the security group, a fixture swaps libxml2's process-wide external entity loader
 * for a counting spy around each test.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "xmlbind/Document.hpp"

using xmlbind::NODE_CDATA_SECTION;
using xmlbind::NODE_COMMENT;
using xmlbind::NODE_ELEMENT;
using xmlbind::NODE_PROCESSING_INSTRUCTION;
using xmlbind::NODE_TEXT;
using xmlbind::XmlAttribute;
using xmlbind::XmlDocument;
using xmlbind::XmlNode;
using xmlbind::XmlNodeType;

namespace {

// Set by the build; the hostile documents and the fake DTD live under it.
const std::string kDataDir = TEST_DATA_DIR;
constexpr const char* kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Collects every child in sibling order, including text, comments and processing instructions.
std::vector<const XmlNode*> Children(const XmlNode* n) {
  std::vector<const XmlNode*> out;
  for (const XmlNode* c = n->firstChild(); c != nullptr; c = c->nextSibling()) out.push_back(c);
  return out;
}

// Collects only the element children, so the white space text between them is skipped.
std::vector<const XmlNode*> ChildElements(const XmlNode* n) {
  std::vector<const XmlNode*> out;
  for (const XmlNode* c = n->firstChild(); c != nullptr; c = c->nextSibling()) {
    if (c->nodeType() == NODE_ELEMENT) out.push_back(c);
  }
  return out;
}

// For example, Nested(3, "x") gives "<d><d><d>x</d></d></d>", a document element plus two more
// levels.
std::string Nested(int depth, const std::string& inner) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<d>";
  s += inner;
  for (int i = 0; i < depth; ++i) s += "</d>";
  return s;
}

// UTF-16 bytes of a string of BMP characters, with a byte order mark.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string out;
  auto put = [&](char16_t c) {
    // Splits each unit into its high and low byte; big-endian writes the high byte first, so
    // U+00E9 becomes 00 E9 in big-endian and E9 00 in little-endian.
    char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  // The byte order mark comes out as FE FF or FF FE, which is how LoadBytes tells the byte order.
  put(0xFEFF);
  for (char16_t c : text) put(c);
  return out;
}

// ---------------------------------------------------------------------------
// Tree shape

TEST(DocumentTree, BuildsElementsAttributesAndLeafNodes) {
  const std::string xml =
      "<?xml version=\"1.0\"?>\n"
      "<!-- before the document element -->\n"
      "<r:root xmlns:r=\"urn:r\" xmlns=\"urn:d\" a=\"1\" r:b=\"2&amp;3&lt;\" c=\"&amp;#38;\" xml:lang=\"en\">\n"
      "  <child>one &amp; two<![CDATA[<raw> &amp;]]>&#65;&#x42;</child>\n"
      "  <!-- note -->\n"
      "  <?target some data?>\n"
      "  <empty/>\n"
      "  <plain xmlns=\"\">text</plain>\n"
      "</r:root>\n"
      "<?after-the-end?>\n";
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadXml(xml)) << doc.ParseErrorReason();
  // A successful load leaves the reason empty.
  EXPECT_EQ(doc.ParseErrorReason(), "");

  const XmlNode* root = doc.DocumentElement();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->nodeType(), NODE_ELEMENT);
  EXPECT_EQ(root->baseName(), "root");
  EXPECT_EQ(root->prefix(), "r");
  EXPECT_EQ(root->namespaceURI(), "urn:r");
  EXPECT_EQ(root->line(), 3);
  EXPECT_EQ(root->parentNode(), nullptr);
  EXPECT_EQ(root->nextSibling(), nullptr);  // nothing outside the document element is kept

  // Attributes in document order; namespace declarations are not attributes.
  struct Expected {
    const char *name, *prefix, *ns, *value;
  };
  // Entity references in attribute values are decoded once: "&amp;#38;" gives the literal "&#38;",
  // not a second "&".
  const Expected attrs[] = {{"a", "", "", "1"},
                            {"b", "r", "urn:r", "2&3<"},
                            {"c", "", "", "&#38;"},
                            {"lang", "xml", kXmlNamespace, "en"}};
  const XmlAttribute* a = root->firstAttribute();
  for (const Expected& e : attrs) {
    ASSERT_NE(a, nullptr) << e.name;
    EXPECT_EQ(a->baseName(), e.name);
    EXPECT_EQ(a->prefix(), e.prefix);
    EXPECT_EQ(a->namespaceURI(), e.ns);
    EXPECT_EQ(a->value(), e.value);
    a = a->next();
  }
  EXPECT_EQ(a, nullptr);
  ASSERT_NE(root->getAttribute("urn:r", "b"), nullptr);
  EXPECT_EQ(root->getAttribute("urn:r", "b")->value(), "2&3<");
  // getAttribute matches namespace and local name together, so "b" without urn:r, or "a" with it,
  // finds nothing.
  EXPECT_EQ(root->getAttribute("", "b"), nullptr);
  EXPECT_EQ(root->getAttribute("urn:r", "a"), nullptr);
  EXPECT_EQ(root->getAttribute(kXmlNamespace, "lang")->value(), "en");

  // White space between elements is kept as text.
  std::vector<const XmlNode*> kids = Children(root);
  // 11 children: the comment, the processing instruction and the three elements, with a white
  // space text node before, between and after them.
  ASSERT_EQ(kids.size(), 11u);
  const XmlNodeType types[] = {NODE_TEXT,    NODE_ELEMENT, NODE_TEXT, NODE_COMMENT, NODE_TEXT, NODE_PROCESSING_INSTRUCTION,
                               NODE_TEXT,    NODE_ELEMENT, NODE_TEXT, NODE_ELEMENT, NODE_TEXT};
  for (size_t i = 0; i < kids.size(); ++i) {
    EXPECT_EQ(kids[i]->nodeType(), types[i]) << i;
    EXPECT_EQ(kids[i]->parentNode(), root) << i;
  }
  EXPECT_EQ(kids[0]->nodeValue(), "\n  ");

  const XmlNode* child = kids[1];
  EXPECT_EQ(child->baseName(), "child");
  EXPECT_EQ(child->prefix(), "");
  EXPECT_EQ(child->namespaceURI(), "urn:d");
  EXPECT_EQ(child->line(), 4);
  std::vector<const XmlNode*> parts = Children(child);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0]->nodeType(), NODE_TEXT);
  // "one", "&" and " two" reach the builder separately and are merged into one text node.
  EXPECT_EQ(parts[0]->nodeValue(), "one & two");  // three chunks from the parser, one node
  EXPECT_EQ(parts[1]->nodeType(), NODE_CDATA_SECTION);
  EXPECT_EQ(parts[1]->nodeValue(), "<raw> &amp;");
  // The character references give "AB" as one text node after the CDATA section; CDATA content
  // keeps "&amp;" undecoded.
  EXPECT_EQ(parts[2]->nodeValue(), "AB");
  EXPECT_EQ(child->text(), "one & two<raw> &amp;AB");

  EXPECT_EQ(kids[3]->nodeValue(), " note ");
  // A comment has no name, and text() on a comment returns its content.
  EXPECT_EQ(kids[3]->baseName(), "");
  EXPECT_EQ(kids[3]->text(), " note ");
  // A processing instruction's target is its baseName and its data is its nodeValue.
  EXPECT_EQ(kids[5]->baseName(), "target");
  EXPECT_EQ(kids[5]->nodeValue(), "some data");
  EXPECT_EQ(kids[5]->line(), 6);

  EXPECT_EQ(kids[7]->baseName(), "empty");
  EXPECT_EQ(kids[7]->firstChild(), nullptr);
  EXPECT_EQ(kids[7]->text(), "");
  EXPECT_EQ(kids[9]->baseName(), "plain");
  // xmlns="" removes the default namespace, so "plain" has none.
  EXPECT_EQ(kids[9]->namespaceURI(), "");
  EXPECT_EQ(kids[9]->line(), 8);

  // text() leaves out comments and processing instructions.
  EXPECT_EQ(root->text(), "\n  one & two<raw> &amp;AB\n  \n  \n  \n  text\n");
}

TEST(DocumentTree, TextConcatenatesDescendantsInDocumentOrder) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadXml("<a>1<b>2<c>3</c><e/>4</b>5<d><f><g>6</g></f></d>7<![CDATA[8]]></a>"));
  EXPECT_EQ(doc.DocumentElement()->text(), "12345678");
  // Covers element b only: "2", "3" from c, nothing from the empty e, then "4".
  EXPECT_EQ(ChildElements(doc.DocumentElement())[0]->text(), "234");
}

TEST(DocumentTree, MergesLongTextIntoOneNode) {
  // Long text, with and without non-ASCII characters, reaches the builder in
  // many chunks; char references and predefined entities split it further.
  std::string ascii(100000, 'x');
  std::string accented;
  for (int i = 0; i < 30000; ++i) accented += "\xC3\xA9";
  // The third body mixes a predefined entity and a character reference between long runs; each
  // body must still end up as a single text node.
  for (const std::string& body : {ascii, accented, ascii + "&amp;" + accented + "&#x20AC;" + ascii}) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml("<r>" + body + "</r>"));
    std::vector<const XmlNode*> kids = Children(doc.DocumentElement());
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids[0]->nodeType(), NODE_TEXT);
  }
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadXml("<r>" + ascii + "&amp;" + accented + "&#x20AC;" + ascii + "</r>"));
  // The merged value has the decoded "&" and the euro sign's UTF-8 bytes in their places.
  EXPECT_EQ(doc.DocumentElement()->firstChild()->nodeValue(), ascii + "&" + accented + "\xE2\x82\xAC" + ascii);
}

TEST(DocumentTree, DeepDocumentWithinTheLimitIsBuiltAndWalkedWithoutRecursion) {
  XmlDocument doc;
  // 256 levels is still within libxml2's depth limit; 258 is refused in the failure cases.
  ASSERT_TRUE(doc.LoadXml(Nested(256, "deep")));
  const XmlNode* n = doc.DocumentElement();
  int depth = 1;
  // Walks down through first children until the text "deep" is reached, counting the element
  // levels.
  while (n->firstChild() != nullptr && n->firstChild()->nodeType() == NODE_ELEMENT) {
    n = n->firstChild();
    ++depth;
  }
  EXPECT_EQ(depth, 256);
  EXPECT_EQ(n->text(), "deep");
  EXPECT_EQ(doc.DocumentElement()->text(), "deep");
}

TEST(DocumentTree, ParsesAFiveMegabyteDocument) {
  std::string xml = "<items xmlns=\"urn:items\">\n";
  int count = 0;
  // Appends items until the text reaches 5 MiB; count ends as the number of items written.
  while (xml.size() < 5 * 1024 * 1024) {
    xml += "<item id=\"" + std::to_string(count) + "\"><name>Item " + std::to_string(count) +
           " \xC3\xA9</name><qty>" + std::to_string(count % 100) + "</qty></item>\n";
    ++count;
  }
  xml += "</items>";
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadXml(xml)) << doc.ParseErrorReason();
  std::vector<const XmlNode*> items = ChildElements(doc.DocumentElement());
  ASSERT_EQ(items.size(), static_cast<size_t>(count));
  const XmlNode* last = items.back();
  EXPECT_EQ(last->getAttribute("", "id")->value(), std::to_string(count - 1));
  EXPECT_EQ(last->namespaceURI(), "urn:items");
  EXPECT_EQ(last->firstChild()->text(), "Item " + std::to_string(count - 1) + " \xC3\xA9");
  EXPECT_EQ(last->line(), count + 1);
}

// ---------------------------------------------------------------------------
// Parse failures

// The input is head, then fill repeated fillCount times, then tail: the huge
// inputs are made when their test runs, not when the tests are registered
// (every run of the test program would pay for them).
struct FailureCase {
  // Used for the test's name suffix, so it must be a valid, unique identifier.
  const char* name;
  std::string head;
  std::string reason;  // expected to be contained in the reason
  // Count of fill characters; the huge cases use one more than a libxml2 limit.
  size_t fillCount = 0;
  char fill = 'a';
  std::string tail = {};

  std::string Input() const { return head + std::string(fillCount, fill) + tail; }
};

// gtest calls this to print a parameter; printing only the name keeps megabyte inputs out of the
// output.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class DocumentFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(DocumentFailure, RefusesWithLibxml2MessageAndLine) {
  const FailureCase& c = GetParam();
  XmlDocument doc;
  EXPECT_FALSE(doc.LoadXml(c.Input()));
  // A failed load keeps no partial tree, even when the error comes after elements were already
  // read.
  EXPECT_EQ(doc.DocumentElement(), nullptr);
  EXPECT_NE(doc.ParseErrorReason().find(c.reason), std::string::npos) << doc.ParseErrorReason();
}

// Strings built with an explicit length keep their embedded NUL bytes. Each reason is a substring
// of the full message. The UTF-16 case fails because LoadXml reads its bytes as UTF-8.
// Nested(10000, "") is refused with the limit 256 in the message.
INSTANTIATE_TEST_SUITE_P(
    Malformed, DocumentFailure,
    testing::Values(
        FailureCase{"TagMismatch", "<a>\n\n</b>", "Line 3: Opening and ending tag mismatch: a line 1 and b"},
        FailureCase{"Unclosed", "<a>\n<b></b>", "Line 2: Premature end of data in tag a line 1"},
        FailureCase{"SecondRoot", "<a/>\n<b/>", "Line 2: Extra content at the end of the document"},
        FailureCase{"NoElement", "just text", "Line 1: Start tag expected, '<' not found"},
        FailureCase{"Empty", "", "empty"},
        FailureCase{"DuplicateAttribute", "<a x='1' x='2'/>", "Line 1: Attribute x redefined"},
        FailureCase{"ErrorAfterContent", "<a>\n<b>x</b>\n<c>&#0;</c></a>", "Line 3: xmlParseCharRef: invalid xmlChar value 0"},
        // Namespace errors are errors, not warnings.
        FailureCase{"UndeclaredElementPrefix", "<a>\n<p:b/></a>", "Line 2: Namespace prefix p on b is not defined"},
        FailureCase{"UndeclaredAttributePrefix", "<a p:x='1'/>", "Namespace prefix p for x on a is not defined"},
        FailureCase{"EmptyPrefixedNamespace", "<p:a xmlns:p=''/>", "Empty XML namespace is not allowed"},
        // Bytes that are not UTF-8.
        FailureCase{"BadUtf8", "<r>\xC3\x28</r>", "Input is not proper UTF-8, indicate encoding !\nBytes: 0xC3 0x28"},
        FailureCase{"OverlongUtf8", "<r>\xC0\xAF</r>", "Input is not proper UTF-8"},
        FailureCase{"Latin1Byte", "<r a='\xE9'/>", "Input is not proper UTF-8"},
        FailureCase{"Surrogate", "<r>\xED\xA0\x80</r>", "Char 0xD800 out of allowed range"},
        // libxml2 would stop at the NUL and drop the rest without a word.
        FailureCase{"NulAfterDocumentElement", std::string("<r>x</r>\n\0<more/>", 18), "Line 2: Char 0x0 out of allowed range"},
        FailureCase{"NulAtTheEnd", std::string("<r>x</r>\0", 9), "Char 0x0 out of allowed range"},
        FailureCase{"Utf16BomInText", std::string("\xFF\xFE<\0r\0/\0>\0", 10), "Start tag expected"},
        // libxml2's size limits stay on; text, which arrives in chunks, has
        // the same limit as libxml2's own tree builder.
        FailureCase{"HugeText", "<r>", "Text content too long", XML_MAX_TEXT_LENGTH + 1, 'a', "</r>"},
        // libxml2 holds a start tag whole while it reads it, and looks no
        // further ahead than this in its input.
        FailureCase{"HugeAttribute", "<r a='", "Line 1: A start tag with its attribute values is longer than 10000000 bytes",
                    XML_MAX_TEXT_LENGTH + 1, 'a', "'/>"},
        FailureCase{"HugeComment", "<r><!--", "Comment too big found", XML_MAX_TEXT_LENGTH + 1, 'a', "--></r>"},
        FailureCase{"HugeCData", "<r><![CDATA[", "CData section too big found", XML_MAX_TEXT_LENGTH + 1, 'a', "]]></r>"},
        FailureCase{"HugeName", "<", "Name too long", XML_MAX_NAME_LENGTH + 1, 'a', "/>"},
        // libxml2's depth limit holds in SAX mode.
        FailureCase{"TenThousandDeep", Nested(10000, ""), "Excessive depth in document: 256"},
        FailureCase{"JustPastTheDepthLimit", Nested(258, "x"), "Excessive depth in document"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(DocumentFailureDetails, KeepsTheFirstErrorAndIgnoresWarnings) {
  XmlDocument doc;
  // Several errors follow the first one here.
  EXPECT_FALSE(doc.LoadXml("<a>\n<b>\n</c>\n</d>\n</a>"));
  // The parse goes on to report mismatches for c and d as well, but only the first error is kept.
  EXPECT_EQ(doc.ParseErrorReason(), "Line 3: Opening and ending tag mismatch: b line 2 and c");
  // A relative namespace URI is only a warning.
  ASSERT_TRUE(doc.LoadXml("<a xmlns='relative'>x</a>")) << doc.ParseErrorReason();
  // The load succeeds and the relative URI is kept as given.
  EXPECT_EQ(doc.DocumentElement()->namespaceURI(), "relative");
  // The warning leaves no reason behind.
  EXPECT_EQ(doc.ParseErrorReason(), "");
}

TEST(DocumentFailureDetails, OneDocumentIsReusableAfterAFailure) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadXml("<first a='1'><x/></first>"));
  EXPECT_FALSE(doc.LoadXml("<broken>"));
  EXPECT_EQ(doc.DocumentElement(), nullptr);
  EXPECT_FALSE(doc.ParseErrorReason().empty());
  // A reused document also refuses an entity declaration, and again holds no tree afterwards.
  EXPECT_FALSE(doc.LoadXml("<!DOCTYPE r [<!ENTITY e 'x'>]><r/>"));
  EXPECT_EQ(doc.DocumentElement(), nullptr);
  ASSERT_TRUE(doc.LoadXml("<second b='2'>text</second>"));
  // A later success clears the earlier failure's reason.
  EXPECT_EQ(doc.ParseErrorReason(), "");
  EXPECT_EQ(doc.DocumentElement()->baseName(), "second");
  EXPECT_EQ(doc.DocumentElement()->getAttribute("", "b")->value(), "2");
  EXPECT_EQ(doc.DocumentElement()->text(), "text");
}

// ---------------------------------------------------------------------------
// Hostile documents. A spy stands in for libxml2's external entity loader for
// the whole group: every attempt to load a DTD or an entity would pass
// through it, and none may happen.

int g_loadAttempts = 0;
// Printed when a test fails, to show which load happened.
std::string g_lastLoadUrl;

// Counts and records each attempt; returning null hands libxml2 no input.
xmlParserInputPtr SpyLoader(const char* url, const char*, xmlParserCtxtPtr) {
  ++g_loadAttempts;
  g_lastLoadUrl = url != nullptr ? url : "";
  return nullptr;
}

class DocumentSecurity : public testing::Test {
 protected:
  // Saves the loader in place, installs the spy and resets the process-wide counters for this
  // test.
  void SetUp() override {
    previous_ = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(SpyLoader);
    g_loadAttempts = 0;
    g_lastLoadUrl.clear();
  }
  // Restores the saved loader, so tests outside this group see libxml2's usual loader.
  void TearDown() override { xmlSetExternalEntityLoader(previous_); }

  static void ExpectRefused(const std::string& xml, const std::string& reason) {
    XmlDocument doc;
    EXPECT_FALSE(doc.LoadXml(xml)) << xml;
    EXPECT_EQ(doc.DocumentElement(), nullptr);
    EXPECT_NE(doc.ParseErrorReason().find(reason), std::string::npos) << doc.ParseErrorReason();
    // Refusals must also come without any load attempt on the way.
    EXPECT_EQ(g_loadAttempts, 0) << g_lastLoadUrl;
  }

  xmlExternalEntityLoader previous_ = nullptr;
};

// Calls libxml2 directly with DTD loading on; if this sees no load, the zero counts in the other
// tests would prove nothing.
TEST_F(DocumentSecurity, SpyNoticesLoadsWhenLibxml2IsAskedToLoadTheDtd) {
  // Guards the other tests here: with DTD loading switched on, libxml2
  // itself goes to the loader.
  const std::string xml = "<!DOCTYPE r SYSTEM \"" + kDataDir + "/hostile/not-a-dtd.dtd\"><r/>";
  // Errors and warnings are silenced because only the load attempt matters here.
  xmlDocPtr d = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                              XML_PARSE_DTDLOAD | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeDoc(d);
  EXPECT_EQ(g_loadAttempts, 1);
  EXPECT_NE(g_lastLoadUrl.find("not-a-dtd.dtd"), std::string::npos);
}

TEST_F(DocumentSecurity, RefusesEveryEntityDeclaration) {
  const std::string secret = kDataDir + "/hostile/secret.txt";
  struct Case {
    std::string xml, reason;
  };
  const Case cases[] = {
      {"<!DOCTYPE r [<!ENTITY x 'y'>]><r>&x;</r>",
       "Line 1: The document declares the entity 'x'; entity declarations are not accepted"},
      {"<!DOCTYPE r [<!ENTITY unused 'never referenced'>]><r/>", "declares the entity 'unused'"},
      // XXE to a local file, with a path and with a file URL.
      {"<!DOCTYPE r [\n<!ENTITY xxe SYSTEM \"" + secret + "\">]><r>&xxe;</r>",
       "Line 2: The document declares the entity 'xxe'"},
      {"<!DOCTYPE r [<!ENTITY xxe SYSTEM \"file://" + secret + "\">]><r>&xxe;</r>", "declares the entity 'xxe'"},
      {"<!DOCTYPE r [<!ENTITY net SYSTEM \"http://127.0.0.1:9/x\">]><r>&net;</r>", "declares the entity 'net'"},
      {"<!DOCTYPE r [<!NOTATION n SYSTEM 'n'><!ENTITY img SYSTEM 'i.png' NDATA n>]><r/>",
       "declares the entity 'img'"},
      // Parameter entities, internal and external.
      {"<!DOCTYPE r [<!ENTITY % p '<!ENTITY x \"y\">'> %p;]><r>&x;</r>",
       "The document declares the parameter entity 'p'; entity declarations are not accepted"},
      {"<!DOCTYPE r [<!ENTITY % ext SYSTEM \"" + secret + "\"> %ext;]><r/>", "declares the parameter entity 'ext'"},
      // An entity declared through the external subset never reaches us.
      {"<!DOCTYPE r SYSTEM \"" + kDataDir + "/hostile/not-a-dtd.dtd\" [<!ENTITY a 'b'>]><r/>",
       "declares the entity 'a'"},
  };
  for (const Case& c : cases) ExpectRefused(c.xml, c.reason);
}

TEST_F(DocumentSecurity, RefusesReferencesToAnyButThePredefinedEntities) {
  struct Case {
    std::string xml, reason;
  };
  // References to undeclared entities are refused in content, in attribute values and in an
  // ATTLIST default. A parameter entity reference is refused as well.
  const Case cases[] = {
      {"<r>\n&foo;</r>",
       "Line 2: The document refers to the entity 'foo'; only the predefined entities are accepted"},
      {"<r a='x&foo;y'/>", "refers to the entity 'foo'"},
      // With an external subset libxml2 would only warn about the undeclared
      // entity, as it might be declared there.
      {"<!DOCTYPE r SYSTEM \"" + kDataDir + "/hostile/not-a-dtd.dtd\"><r>&leaked;</r>",
       "refers to the entity 'leaked'"},
      {"<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/x.dtd\" [%p;]><r/>",
       "The document refers to the parameter entity 'p'"},
      {"<!DOCTYPE r [<!ATTLIST r a CDATA '&foo;'>]><r/>", "refers to the entity 'foo'"},
  };
  for (const Case& c : cases) ExpectRefused(c.xml, c.reason);
}

TEST_F(DocumentSecurity, AcceptsPredefinedEntitiesAndCharacterReferences) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadXml("<r a='&lt;&gt;&amp;&apos;&quot;&#38;&#x26;'>&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#xE9;</r>"))
      << doc.ParseErrorReason();
  // &#38; and &#x26; both decode to "&", so the value ends in "&&".
  EXPECT_EQ(doc.DocumentElement()->getAttribute("", "a")->value(), "<>&'\"&&");
  EXPECT_EQ(doc.DocumentElement()->text(), "<>&'\"AB\xC3\xA9");
}

TEST_F(DocumentSecurity, NeverLoadsTheExternalSubset) {
  // The named file is not a DTD: reading it would fail the parse.
  const std::string dtd = kDataDir + "/hostile/not-a-dtd.dtd";
  // Three system identifiers, none read: the parse succeeds, and it would fail if the named
  // non-DTD file were read.
  for (const std::string& id : {dtd, "file://" + dtd, std::string("/etc/passwd")}) {
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadXml("<!DOCTYPE r SYSTEM \"" + id + "\">\n<r>ok</r>")) << doc.ParseErrorReason();
    EXPECT_EQ(doc.DocumentElement()->text(), "ok");
  }
  XmlDocument doc;
  EXPECT_TRUE(doc.LoadXml("<!DOCTYPE r PUBLIC \"-//X//DTD X//EN\" \"" + dtd +
                          "\" [<!ELEMENT r (#PCDATA)><!ATTLIST r a CDATA 'dflt'>]><r>ok</r>"))
      << doc.ParseErrorReason();
  // DTD attribute defaults are not applied.
  EXPECT_EQ(doc.DocumentElement()->firstAttribute(), nullptr);
  // The internal subset's 'dflt' default for a is not applied, and the PUBLIC identifier causes no
  // load.
  EXPECT_EQ(g_loadAttempts, 0) << g_lastLoadUrl;
}

TEST_F(DocumentSecurity, NeverReachesTheNetworkForAnHttpDtd) {
  auto start = std::chrono::steady_clock::now();
  XmlDocument doc;
  EXPECT_TRUE(doc.LoadXml("<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/remote.dtd\"><r/>")) << doc.ParseErrorReason();
  // The time bound catches a blocking network wait, which the loader count alone would not show.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(g_loadAttempts, 0) << g_lastLoadUrl;
}

TEST_F(DocumentSecurity, RefusesHostileFiles) {
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"billion-laughs.xml", "Line 3: The document declares the entity 'lol'"},
      {"xxe-local-file.xml", "Line 3: The document declares the entity 'secret'"},
      {"parameter-entity-exfiltration.xml", "Line 3: The document declares the parameter entity 'file'"},
  };
  for (const Case& c : cases) {
    XmlDocument doc;
    // Load reads a path and refuses the file as LoadXml refuses the same text.
    EXPECT_FALSE(doc.Load(kDataDir + "/hostile/" + c.file)) << c.file;
    EXPECT_EQ(doc.DocumentElement(), nullptr);
    EXPECT_NE(doc.ParseErrorReason().find(c.reason), std::string::npos) << doc.ParseErrorReason();
  }
  EXPECT_EQ(g_loadAttempts, 0) << g_lastLoadUrl;
}

// ---------------------------------------------------------------------------
// Encodings

TEST(DocumentEncoding, LoadXmlTakesTheTextAsUtf8WhateverItDeclares) {
  // Each declared encoding or byte order mark is passed over; LoadXml always reads its input as
  // UTF-8.
  const char* const declarations[] = {
      "<?xml version='1.0' encoding='ISO-8859-1'?>",
      "<?xml version='1.0' encoding='UTF-16'?>",
      "<?xml version='1.0' encoding='no-such-encoding'?>",
      "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>",
      "\xEF\xBB\xBF",
  };
  for (const char* declaration : declarations) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(std::string(declaration) + "<r a='\xC3\xA9'>\xC3\xA9\xE2\x82\xAC</r>"))
        << declaration << ": " << doc.ParseErrorReason();
    EXPECT_EQ(doc.DocumentElement()->text(), "\xC3\xA9\xE2\x82\xAC") << declaration;
    EXPECT_EQ(doc.DocumentElement()->getAttribute("", "a")->value(), "\xC3\xA9") << declaration;
  }
}

TEST(DocumentEncoding, LoadBytesHonoursByteOrderMarkAndDeclaration) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // In the last case each of the two bytes is read as its own ISO-8859-1 character, so four UTF-8
  // bytes come back.
  const Case cases[] = {
      {"plain UTF-8", "<r>\xC3\xA9</r>", "\xC3\xA9"},
      {"UTF-8 with BOM", "\xEF\xBB\xBF<r>\xC3\xA9</r>", "\xC3\xA9"},
      {"UTF-16LE", Utf16(u"<?xml version='1.0' encoding='UTF-16'?><r>\u00E9\u20AC</r>", false),
       "\xC3\xA9\xE2\x82\xAC"},
      {"UTF-16BE", Utf16(u"<r>\u00E9\u20AC</r>", true), "\xC3\xA9\xE2\x82\xAC"},
      {"ISO-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?><r>\xE9</r>", "\xC3\xA9"},
      // The declaration wins over bytes that happen to be UTF-8.
      {"ISO-8859-1 over UTF-8 bytes", "<?xml version='1.0' encoding='ISO-8859-1'?><r>\xC3\xA9</r>",
       "\xC3\x83\xC2\xA9"},
  };
  for (const Case& c : cases) {
    XmlDocument doc;
    // LoadBytes detects the encoding from the byte order mark or the declaration and converts the
    // text to UTF-8.
    ASSERT_TRUE(doc.LoadBytes(c.bytes.data(), c.bytes.size())) << c.name << ": " << doc.ParseErrorReason();
    EXPECT_EQ(doc.DocumentElement()->baseName(), "r") << c.name;
    EXPECT_EQ(doc.DocumentElement()->text(), c.text) << c.name;
  }
}

TEST(DocumentEncoding, LoadBytesRefusesBadEncodings) {
  struct Case {
    std::string bytes;
    const char* reason;
  };
  // The last two cases show that a NUL after the document element is refused in ISO-8859-1 and in
  // UTF-16, not only in UTF-8.
  const Case cases[] = {
      {"<?xml version='1.0' encoding='no-such-encoding'?><r/>", "Unsupported encoding no-such-encoding"},
      {"<r>\xE9</r>", "Input is not proper UTF-8"},
      {"<?xml version='1.0' encoding='UTF-8'?><r>\xFF</r>", "Input is not proper UTF-8"},
      {std::string("<?xml version='1.0' encoding='ISO-8859-1'?><r/>\0<x/>", 51), "Char 0x0 out of allowed range"},
      {Utf16(std::u16string(u"<r/>\0<x/>", 9), true), "Char 0x0 out of allowed range"},
  };
  for (const Case& c : cases) {
    XmlDocument doc;
    EXPECT_FALSE(doc.LoadBytes(c.bytes.data(), c.bytes.size()));
    EXPECT_NE(doc.ParseErrorReason().find(c.reason), std::string::npos) << doc.ParseErrorReason();
  }
}

// ---------------------------------------------------------------------------
// Files

class DocumentFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep concurrent runs and separate tests out of each other's
    // directories.
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("document_test_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(DocumentFile, LoadsBytesOfALocalFile) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Load(Write("latin1.xml", "<?xml version='1.0' encoding='ISO-8859-1'?>\n<r>\xE9</r>")))
      << doc.ParseErrorReason();
  EXPECT_EQ(doc.DocumentElement()->text(), "\xC3\xA9");
  EXPECT_EQ(doc.DocumentElement()->line(), 2);
  ASSERT_TRUE(doc.Load(Write("utf16.xml", Utf16(u"<r>\u20AC</r>", false)))) << doc.ParseErrorReason();
  EXPECT_EQ(doc.DocumentElement()->text(), "\xE2\x82\xAC");
}

TEST_F(DocumentFile, ReportsFilesThatCannotBeOpened) {
  struct Case {
    std::string path, reason;
  };
  const std::string missing = (dir_ / "missing.xml").string();
  const Case cases[] = {
      {missing, "The file '" + missing + "' cannot be opened: No such file or directory"},
      {dir_.string(), "The file '" + dir_.string() + "' cannot be opened: Is a directory"},
      // A URL is only a (relative) path here.
      {"file:///etc/hostname", "The file 'file:///etc/hostname' cannot be opened: No such file or directory"},
  };
  XmlDocument doc;
  for (const Case& c : cases) {
    // Loading a good document first shows that a failed Load also drops the earlier tree.
    ASSERT_TRUE(doc.LoadXml("<previous/>"));
    EXPECT_FALSE(doc.Load(c.path));
    EXPECT_EQ(doc.ParseErrorReason(), c.reason);
    EXPECT_EQ(doc.DocumentElement(), nullptr);
  }
  // An empty file is refused with the same "empty" reason that LoadXml gives for empty text.
  EXPECT_FALSE(doc.Load(Write("empty.xml", "")));
  EXPECT_NE(doc.ParseErrorReason().find("empty"), std::string::npos);
}

}  // namespace
