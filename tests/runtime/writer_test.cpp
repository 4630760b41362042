/*
 * Tests the xmlbind OutputWriter and WriteFileAtomically through gtest. The areas covered are
 * layouts and line endings, option and call-order checks, escaping and refusal of characters, name
 * checks, the choice of namespace prefixes, output encodings, a libxml2 read-back of hard values,
 * and replacing a file in one step. Most tests build a writer, drive it with StartElement,
 * Attribute, Text, SimpleElement and EndElement, then compare TakeText or TakeBytes with exact
 * markup. The other tests compare the number, source and description of the Error that Raised
 * catches. The AtomicWrite fixture gives each test a fresh temporary directory and removes it
 * afterwards.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "xmlbind/Context.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/OutputWriter.hpp"

using namespace std::string_view_literals;
using xmlbind::OutputWriter;
using xmlbind::SerializationContext;
namespace errc = xmlbind::errc;

namespace {

// Builds the writer most tests use, with compact layout, LF and UTF-8. A context, when given,
// supplies registered namespace prefixes.
OutputWriter Compact(const SerializationContext* context = nullptr) {
  return OutputWriter(xmlbind::OutputFormatting_Compact, xmlbind::LineEnding_LF, xmlbind::OutputEncoding_UTF8, context);
}

// Runs f and returns the Error it raises; fails the test when it raises none.
xmlbind::Error Raised(const std::function<void()>& f) {
  // Only xmlbind::Error is caught here, so any other exception leaves the test body and gtest
  // reports it.
  try {
    f();
  } catch (const xmlbind::Error& e) {
    return e;
  }
  // When f returns normally the failure is recorded but the test goes on. The placeholder Error
  // with number 0 and empty strings makes the caller's own checks on Number or Description fail
  // too.
  ADD_FAILURE() << "no Error raised";
  return xmlbind::Error(0, "", "");
}

// ---------------------------------------------------------------- formatting

void WriteSmallDocument(OutputWriter& w) {
  // Covers each case the layouts treat differently: a declaration, an attribute on the root, a
  // simple element with text, a nested element, an element opened and closed with nothing in it
  // (d), and a simple element with an empty value (e). The expected strings show d and e both as
  // self-closing tags.
  w.Declaration();
  w.StartElement("", "r");
  w.Attribute("", "a", "1");
  w.SimpleElement("", "a", "x");
  w.StartElement("", "b");
  w.SimpleElement("", "c", "y");
  w.EndElement();
  w.StartElement("", "d");
  w.EndElement();
  w.SimpleElement("", "e", "");
  w.EndElement();
}

// The compact case uses CRLF to show that compact output writes no line end at all, not even after
// the declaration.
TEST(WriterFormatting, EachLayoutAndLineEnd) {
  struct {
    xmlbind::OutputFormatting formatting;
    xmlbind::LineEnding lineEnding;
    std::string expected;
  } const cases[] = {
      {xmlbind::OutputFormatting_Compact, xmlbind::LineEnding_CRLF,
       R"(<?xml version="1.0" encoding="UTF-8"?><r a="1"><a>x</a><b><c>y</c></b><d/><e/></r>)"},
      {xmlbind::OutputFormatting_Indented, xmlbind::LineEnding_LF,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\">\n  <a>x</a>\n  <b>\n    <c>y</c>\n  </b>\n"
       "  <d/>\n  <e/>\n</r>"},
      {xmlbind::OutputFormatting_Indented, xmlbind::LineEnding_CRLF,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r a=\"1\">\r\n  <a>x</a>\r\n  <b>\r\n    <c>y</c>\r\n  </b>\r\n"
       "  <d/>\r\n  <e/>\r\n</r>"},
      {xmlbind::OutputFormatting_Indented, xmlbind::LineEnding_CR,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<r a=\"1\">\r  <a>x</a>\r  <b>\r    <c>y</c>\r  </b>\r"
       "  <d/>\r  <e/>\r</r>"},
      {xmlbind::OutputFormatting_IndentTabs, xmlbind::LineEnding_LF,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\">\n\t<a>x</a>\n\t<b>\n\t\t<c>y</c>\n\t</b>\n"
       "\t<d/>\n\t<e/>\n</r>"},
  };
  for (const auto& c : cases) {
    OutputWriter w(c.formatting, c.lineEnding, xmlbind::OutputEncoding_UTF8, nullptr);
    WriteSmallDocument(w);
    // Streaming the two enum values into the message names the failing case.
    EXPECT_EQ(w.TakeText(), c.expected) << c.formatting << "/" << c.lineEnding;
    // The writer is empty after TakeText and writes the next document the same way.
    WriteSmallDocument(w);
    // The same writer writes the same document a second time with identical text. This shows
    // TakeText resets everything the first document left behind: the written declaration, the
    // indent depth and the closed document element.
    EXPECT_EQ(w.TakeText(), c.expected);
  }
}

TEST(WriterFormatting, DocumentWithoutDeclarationStartsWithItsElement) {
  OutputWriter w(xmlbind::OutputFormatting_Indented, xmlbind::LineEnding_LF, xmlbind::OutputEncoding_UTF8, nullptr);
  w.StartElement("", "r");
  w.StartElement("", "a");
  w.SimpleElement("", "b", "t");
  w.EndElement();
  w.EndElement();
  // Without a declaration the text starts directly with the root and has no leading line end.
  EXPECT_EQ(w.TakeText(), "<r>\n  <a>\n    <b>t</b>\n  </a>\n</r>");
  w.StartElement("", "only");
  w.EndElement();
  // A lone start and end with nothing between them collapses to a self-closing tag even in
  // indented layout.
  EXPECT_EQ(w.TakeText(), "<only/>");
}

// The encoding named in the declaration follows the writer's OutputEncoding. TakeText returns
// text, not bytes, so even the UTF-16 case compares as a plain std::string.
TEST(WriterFormatting, DeclarationNamesTheEncoding) {
  struct {
    xmlbind::OutputEncoding encoding;
    const char* name;
  } const cases[] = {{xmlbind::OutputEncoding_UTF8, "UTF-8"},
                     {xmlbind::OutputEncoding_UTF16, "UTF-16"},
                     {xmlbind::OutputEncoding_ISO88591, "ISO-8859-1"}};
  for (const auto& c : cases) {
    OutputWriter w(xmlbind::OutputFormatting_Compact, xmlbind::LineEnding_LF, c.encoding, nullptr);
    EXPECT_EQ(w.Encoding(), c.encoding);
    w.Declaration();
    w.SimpleElement("", "r", "");
    EXPECT_EQ(w.TakeText(), std::string("<?xml version=\"1.0\" encoding=\"") + c.name + "\"?><r/>");
  }
}

TEST(WriterOptions, UnknownValuesAreRefused) {
  // The writer is built inside the lambda, so the constructor's throw is what Raised catches.
  const auto make = [](int f, int l, int e) {
    OutputWriter w(static_cast<xmlbind::OutputFormatting>(f), static_cast<xmlbind::LineEnding>(l),
                   static_cast<xmlbind::OutputEncoding>(e), nullptr);
  };
  struct {
    int formatting, lineEnding, encoding;
  } const cases[] = {{3, 1, 0}, {-1, 1, 0}, {0, 3, 0}, {0, -1, 0}, {0, 1, 3}, {0, 1, -1}};
  for (const auto& c : cases) {
    const auto error = Raised([&] { make(c.formatting, c.lineEnding, c.encoding); });
    EXPECT_EQ(error.Number(), errc::BadOption) << c.formatting << "," << c.lineEnding << "," << c.encoding;
    // The constructor's errors name OutputWriter as their source.
    EXPECT_EQ(error.Source(), "OutputWriter");
  }
}

// Each case is a call sequence the writer must refuse with BadOption. The cases cover closing with
// nothing open, a second root, text or attributes in the wrong place, text and child elements
// mixed in one element, duplicate attributes, a misplaced or repeated declaration, late namespace
// declarations and taking an unfinished document.
TEST(WriterOptions, MisuseIsRefused) {
  struct {
    const char* what;
    std::function<void(OutputWriter&)> steps;
  } const cases[] = {
      {"end with nothing open", [](OutputWriter& w) { w.EndElement(); }},
      {"end after the document element",
       [](OutputWriter& w) {
         // SimpleElement opens and closes r by itself, so the EndElement after it has nothing left
         // to close.
         w.SimpleElement("", "r", "");
         w.EndElement();
       }},
      {"second document element",
       [](OutputWriter& w) {
         // Once the document element is closed, any further element would be a second root.
         w.SimpleElement("", "r", "");
         w.StartElement("", "s");
       }},
      {"text outside any element", [](OutputWriter& w) { w.Text("x"); }},
      {"attribute outside any element", [](OutputWriter& w) { w.Attribute("", "a", "1"); }},
      {"attribute after text",
       [](OutputWriter& w) {
         w.StartElement("", "r");
         w.Text("x");
         // Attributes are accepted only while the start tag is still open, before any text or
         // child.
         w.Attribute("", "a", "1");
       }},
      {"attribute after a child",
       [](OutputWriter& w) {
         w.StartElement("", "r");
         w.SimpleElement("", "c", "");
         w.Attribute("", "a", "1");
       }},
      {"child after text",
       [](OutputWriter& w) {
         w.StartElement("", "r");
         w.Text("x");
         // Mixed content is refused in both orders, here and in the next case.
         w.StartElement("", "c");
       }},
      {"text after a child",
       [](OutputWriter& w) {
         w.StartElement("", "r");
         w.SimpleElement("", "c", "");
         w.Text("x");
       }},
      {"same attribute twice",
       [](OutputWriter& w) {
         w.StartElement("", "r");
         w.Attribute("", "a", "1");
         w.Attribute("", "a", "2");
       }},
      {"same namespaced attribute twice",
       [](OutputWriter& w) {
         w.StartElement("", "r");
         w.Attribute("urn:x", "a", "1");
         // Duplicates are matched on namespace URI and local name, so the same pair twice is
         // refused even though the prefix is chosen by the writer.
         w.Attribute("urn:x", "a", "2");
       }},
      {"declaration after an element",
       [](OutputWriter& w) {
         w.StartElement("", "r");
         w.Declaration();
       }},
      {"declaration twice",
       [](OutputWriter& w) {
         w.Declaration();
         w.Declaration();
       }},
      {"namespaces declared after content",
       [](OutputWriter& w) {
         w.StartElement("", "r");
         w.Text("x");
         w.DeclareRegisteredNamespaces();
       }},
      {"taking an unfinished document",
       [](OutputWriter& w) {
         w.StartElement("", "r");
         // TakeText refuses while an element is open instead of returning a partial document.
         w.TakeText();
       }},
  };
  for (const auto& c : cases) {
    // A fresh writer per case keeps one refused sequence from affecting the next.
    OutputWriter w = Compact();
    EXPECT_EQ(Raised([&] { c.steps(w); }).Number(), errc::BadOption) << c.what;
  }
}

TEST(WriterOptions, SameLocalNameInTwoNamespacesIsTwoAttributes) {
  OutputWriter w = Compact();
  w.StartElement("", "r");
  w.Attribute("", "a", "1");
  w.Attribute("urn:x", "a", "2");
  w.EndElement();
  // Attributes are keyed by namespace and local name, so a and urn:x a can coexist. The namespaced
  // one gets the made-up prefix ns, which is declared on the same start tag just before its first
  // use.
  EXPECT_EQ(w.TakeText(), R"(<r a="1" xmlns:ns="urn:x" ns:a="2"/>)");
}

// ---------------------------------------------------------------- escaping

struct EscapeCase {
  // The raw UTF-8 input, passed both to Attribute and to Text.
  std::string value;
  std::string text;       // written as element text
  std::string attribute;  // written as attribute value
};

// The two columns show the escaping rules. The characters & < > are escaped everywhere, and > is
// escaped even outside ]]>. Double quotes are escaped only in attributes, because values are
// double-quoted, and single quotes are never escaped. Tab and LF stay raw in text but become
// references in attributes, where a parser would normalize them to spaces. CR is always a
// reference, so a parser cannot fold it into LF. Existing references such as &amp; are escaped
// again rather than passed through.
const EscapeCase kEscapeCases[] = {
    {"plain", "plain", "plain"},
    {"", "", ""},
    {"a&b", "a&amp;b", "a&amp;b"},
    {"<tag>", "&lt;tag&gt;", "&lt;tag&gt;"},
    {"]]>", "]]&gt;", "]]&gt;"},
    {"\"q\" 'a'", "\"q\" 'a'", "&quot;q&quot; 'a'"},
    {"a\tb", "a\tb", "a&#9;b"},
    {"a\nb", "a\nb", "a&#10;b"},
    {"a\rb", "a&#13;b", "a&#13;b"},
    {"\r\n", "&#13;\n", "&#13;&#10;"},
    {"&amp;", "&amp;amp;", "&amp;amp;"},
    {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
     "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"\xC2\x85\xC2\xA0", "\xC2\x85\xC2\xA0", "\xC2\x85\xC2\xA0"},  // NEL and no-break space are ordinary
    {"\xEF\xBF\xBD", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},              // U+FFFD is allowed
    {"0123456789abcdef<0123456789abcdef&", "0123456789abcdef&lt;0123456789abcdef&amp;",
     "0123456789abcdef&lt;0123456789abcdef&amp;"},
};

TEST(WriterEscaping, TextAndAttributeTable) {
  for (const auto& c : kEscapeCases) {
    OutputWriter w = Compact();
    w.StartElement("", "r");
    w.Attribute("", "v", c.value);
    w.Text(c.value);
    w.EndElement();
    // An empty value leaves r with no text, so the writer closes it as <r v=""/>. That is why the
    // empty row has its own expected form.
    const std::string expected = c.text.empty() ? "<r v=\"\"/>" : "<r v=\"" + c.attribute + "\">" + c.text + "</r>";
    EXPECT_EQ(w.TakeText(), expected) << "'" << c.value << "'";
  }
}

TEST(WriterEscaping, CharactersXmlCannotCarryAreRefused) {
  // The sv literals keep embedded NUL bytes in the view's length. "a\x01" "b" is split so the hex
  // escape cannot absorb the b.
  struct {
    std::string_view value;
    const char* named;  // how the description names the character
  } const cases[] = {
      {"a\x01" "b"sv, "U+0001"},
      {"\0"sv, "U+0000"},
      {"x\x0B"sv, "U+000B"},
      {"\x0C"sv, "U+000C"},
      {"\x1F"sv, "U+001F"},
      {"\xEF\xBF\xBE"sv, "U+FFFE"},
      {"ok \xEF\xBF\xBF"sv, "U+FFFF"},
      {"\xC3"sv, "UTF-8"},
      {"abc\xED\xA0\x80"sv, "UTF-8"},
      {"\xC0\x80"sv, "UTF-8"},
      {"\xF4\x90\x80\x80"sv, "UTF-8"},
      {"0123456789abcdef\x80"sv, "UTF-8"},
  };
  for (const auto& c : cases) {
    {
      OutputWriter w = Compact();
      w.StartElement("", "item");
      // Text must refuse each value with InvalidCharacter, and the description must quote the
      // enclosing element's name.
      const auto e = Raised([&] { w.Text(c.value); });
      EXPECT_EQ(e.Number(), errc::InvalidCharacter) << c.named;
      EXPECT_EQ(e.Source(), "OutputWriter");
      EXPECT_NE(e.Description().find("'item'"), std::string::npos) << e.Description();
      // The description names the character as a U+ code point, or just says UTF-8 when the bytes
      // do not form a valid sequence.
      EXPECT_NE(e.Description().find(c.named), std::string::npos) << e.Description();
    }
    {
      OutputWriter w = Compact();
      w.StartElement("", "item");
      // The attribute check is the same, but its description must quote both the attribute and its
      // element.
      const auto e = Raised([&] { w.Attribute("", "code", c.value); });
      EXPECT_EQ(e.Number(), errc::InvalidCharacter) << c.named;
      EXPECT_NE(e.Description().find("'code'"), std::string::npos) << e.Description();
      EXPECT_NE(e.Description().find("'item'"), std::string::npos) << e.Description();
      EXPECT_NE(e.Description().find(c.named), std::string::npos) << e.Description();
    }
  }
}

// The one-step path for plain simple elements must write exactly what
// SimpleElement writes, and take nothing it would have to escape or refuse:
// values of every length up to a few words, with a character of each kind at
// every position, in each layout and encoding, as the first child (start tag
// still open) and as a later one.
TEST(WriterPlainElements, OneStepPathWritesWhatSimpleElementWrites) {
  // The one-step call takes a prebuilt start and end tag pair plus the length of the name, here 4
  // for code, rather than the name itself.
  const std::string_view tags = "<code></code>";
  const size_t nameSize = 4;
  // Each kind of input the checked path treats specially: markup characters, CR, LF, tab, control
  // bytes, non-ASCII, a sequence the refusal table rejects, a truncated sequence, ]]> and both
  // quotes.
  const std::string_view odd[] = {"&"sv, "<"sv, ">"sv, "\r"sv, "\n"sv, "\t"sv, "\x01"sv, "\x7F"sv,
                                  "\xC3\xA9"sv, "\xEF\xBF\xBE"sv, "\xC3"sv, "]]>"sv, "\""sv, "'"sv};
  // The rule the one-step path is expected to follow: every byte from 0x20 to 0x7F except & < >,
  // so quotes and DEL (0x7F) count as plain. c >= 0x20 rejects high bytes when char is signed, and
  // the unsigned cast rejects them when it is not.
  const auto plain = [](std::string_view v) {
    return std::all_of(v.begin(), v.end(), [](char c) {
      return c >= 0x20 && static_cast<unsigned char>(c) < 0x80 && c != '&' && c != '<' && c != '>';
    });
  };
  std::vector<std::string> values;
  // Each base of length 0 to 24 is built from a to z. Each has variants with one position replaced
  // by each odd string. The lengths sum to 300 positions, so there are 25 + 14 × 300 = 4225 values
  // per layout and encoding.
  for (size_t length = 0; length <= 24; ++length) {
    std::string base;
    for (size_t i = 0; i < length; ++i) base += static_cast<char>('a' + i % 26);
    values.push_back(base);
    for (const std::string_view c : odd)
      for (size_t at = 0; at < length; ++at) values.push_back(base.substr(0, at) + std::string(c) + base.substr(at + 1));
  }
  const xmlbind::OutputFormatting layouts[] = {xmlbind::OutputFormatting_Compact, xmlbind::OutputFormatting_Indented,
                                               xmlbind::OutputFormatting_IndentTabs};
  const xmlbind::OutputEncoding encodings[] = {xmlbind::OutputEncoding_UTF8, xmlbind::OutputEncoding_ISO88591};
  // Writes <r a="1"><x><code>v</code><code>v</code></x></r>, the code
  // elements one way or the other; the text, or the error's number.
  const auto write = [&](xmlbind::OutputFormatting layout, xmlbind::OutputEncoding encoding, const std::string& v,
                         bool oneStep, int& taken) -> std::string {
    // The attribute on r and the open x put the first code element right after an open start tag,
    // and the second one after a sibling. Both positions of the one-step path are therefore
    // exercised.
    OutputWriter w(layout, xmlbind::LineEnding_CRLF, encoding, nullptr);
    try {
      w.StartElement("", "r");
      w.Attribute("", "a", "1");
      w.StartElement("", "x");
      for (int i = 0; i < 2; ++i) {
        // A false return must leave nothing written. SimpleElement then writes the same value, and
        // the two whole documents are compared byte for byte.
        if (oneStep && w.TryPlainSimpleElement(tags.data(), nameSize, v))
          ++taken;
        else
          w.SimpleElement("", "code", v);
      }
      w.EndElement();
      w.EndElement();
      return w.TakeText();
    } catch (const xmlbind::Error& e) {
      // Turning an Error into text lets the two paths be compared even for values the checked path
      // refuses.
      return "error " + std::to_string(e.Number());
    }
  };
  size_t compared = 0;
  for (const auto layout : layouts)
    for (const auto encoding : encodings)
      for (const std::string& v : values) {
        int taken = 0, unused = 0;
        const std::string oneStep = write(layout, encoding, v, true, taken);
        const std::string checked = write(layout, encoding, v, false, unused);
        // Both writers run with the same layout and encoding. Any difference in bytes, or in which
        // error was raised, fails at once.
        ASSERT_EQ(oneStep, checked) << "value '" << v << "', layout " << layout << ", encoding " << encoding;
        // A plain value must be taken both times and any other declined both times, so taken is 2
        // or 0, never 1.
        ASSERT_EQ(taken, plain(v) ? 2 : 0) << "value '" << v << "'";
        ++compared;
      }
  // 3 layouts × 2 encodings × 4225 values gives 25350 comparisons, well above the floor checked
  // here.
  EXPECT_GT(compared, 3000u);
}

TEST(WriterPlainElements, OneStepPathLeavesOtherPlacesToTheCheckedWay) {
  // No open element (a document element), or inside an element that holds
  // text: refused here, decided by SimpleElement.
  OutputWriter w = Compact();
  EXPECT_FALSE(w.TryPlainSimpleElement("<code></code>", 4, "x"));
  w.StartElement("", "r");
  w.Text("t");
  EXPECT_FALSE(w.TryPlainSimpleElement("<code></code>", 4, "x"));
  // Being declined by the one-step path does not mean the value is accepted. SimpleElement refuses
  // a child after text, and the writer stays usable, so r still finishes with its text.
  EXPECT_EQ(Raised([&] { w.SimpleElement("", "code", "x"); }).Number(), errc::BadOption);
  w.EndElement();
  EXPECT_EQ(w.TakeText(), "<r>t</r>");
}

TEST(WriterNames, InvalidNamesAreRefused) {
  const std::string_view bad[] = {
      ""sv, "1a"sv, "-a"sv, ".a"sv, "a:b"sv, ":a"sv, "a b"sv, "a>"sv, "a&b"sv, "\xC2\xB7" "a"sv /* U+00B7 cannot start */,
      "a\xC3"sv /* bad UTF-8 */, "a\0b"sv, "\xE2\x80\x80x"sv /* U+2000 */, "\xEF\xBF\xBE"sv,
  };
  for (std::string_view name : bad) {
    OutputWriter w = Compact();
    // Each bad name is tried as an element name on a fresh writer. Afterwards the same writer
    // still accepts StartElement for r, so a refused start leaves nothing open.
    auto e = Raised([&] { w.StartElement("", name); });
    EXPECT_EQ(e.Number(), errc::InvalidName) << name;
    if (name == "1a") {
      // The description quotes the name and says which kind of name it is.
      EXPECT_EQ(e.Description(), "'1a' is not a valid XML element name");
    }
    w.StartElement("", "r");
    e = Raised([&] { w.Attribute("", name, "v"); });
    EXPECT_EQ(e.Number(), errc::InvalidName) << name;
    if (name == "1a") {
      EXPECT_EQ(e.Description(), "'1a' is not a valid XML attribute name");
    }
  }
  // An attribute named xmlns would be a namespace declaration.
  OutputWriter w = Compact();
  w.StartElement("", "r");
  EXPECT_EQ(Raised([&] { w.Attribute("", "xmlns", "urn:x"); }).Number(), errc::InvalidName);
}

// Digits, hyphen and dot are accepted after the first character, underscore as the first.
// Non-ASCII names are written unchanged in UTF-8.
TEST(WriterNames, NonAsciiAndPunctuatedNamesAreWritten) {
  OutputWriter w = Compact();
  w.StartElement("", "_a-b.c1");
  w.Attribute("", "caf\xC3\xA9", "1");
  w.Attribute("", "a\xC2\xB7\xCC\x80", "2");  // U+00B7 and a combining accent inside a name
  w.SimpleElement("", "\xE6\x97\xA5\xE6\x9C\xAC", "3");
  w.SimpleElement("", "\xF0\x90\x80\x80", "4");  // U+10000
  w.EndElement();
  EXPECT_EQ(w.TakeText(),
            "<_a-b.c1 caf\xC3\xA9=\"1\" a\xC2\xB7\xCC\x80=\"2\"><\xE6\x97\xA5\xE6\x9C\xAC>3</\xE6\x97\xA5\xE6\x9C\xAC>"
            "<\xF0\x90\x80\x80>4</\xF0\x90\x80\x80></_a-b.c1>");
}

// ---------------------------------------------------------------- namespaces

class WriterNamespaces : public ::testing::Test {
 protected:
  // Each test gets a fresh context.
  SerializationContext context;
  // map refers into context, so it must be declared after it. Registrations made through map are
  // what writers built with &context see.
  xmlbind::NamespaceMap& map = context.GetNamespaceMap();
};

TEST_F(WriterNamespaces, NamespaceMapRegistersAndReplaces) {
  EXPECT_TRUE(map.AddNamespace("urn:a", "a"));
  EXPECT_TRUE(map.AddNamespace("urn:b", "b"));
  // Adding a URI again returns false and replaces its prefix. The entry keeps its first position,
  // so Entries stays [urn:a, urn:b] with urn:a now mapped to x.
  EXPECT_FALSE(map.AddNamespace("urn:a", "x"));
  ASSERT_NE(map.PrefixOf("urn:a"), nullptr);
  EXPECT_EQ(*map.PrefixOf("urn:a"), "x");
  EXPECT_EQ(map.PrefixOf("urn:c"), nullptr);
  ASSERT_EQ(map.Entries().size(), 2u);
  EXPECT_EQ(map.Entries()[0].first, "urn:a");
  EXPECT_EQ(map.Entries()[1].second, "b");
  map.Clear();
  EXPECT_EQ(map.PrefixOf("urn:a"), nullptr);
}

TEST_F(WriterNamespaces, RegisteredPrefixIsUsedAndNotRedeclared) {
  map.AddNamespace("urn:a", "a");
  OutputWriter w = Compact(&context);
  w.StartElement("urn:a", "r");
  w.StartElement("urn:a", "c");
  w.SimpleElement("urn:a", "d", "1");
  w.EndElement();
  w.EndElement();
  // The registered prefix is declared once, on the outermost element in urn:a. Descendants reuse
  // it while it is in scope.
  EXPECT_EQ(w.TakeText(), R"(<a:r xmlns:a="urn:a"><a:c><a:d>1</a:d></a:c></a:r>)");
}

TEST_F(WriterNamespaces, MadeUpPrefixesWhenNoneIsRegistered) {
  OutputWriter w = Compact(nullptr);
  w.StartElement("urn:a", "r");
  w.SimpleElement("urn:b", "x", "");
  w.StartElement("urn:b", "y");
  w.SimpleElement("urn:c", "z", "");
  w.EndElement();
  w.SimpleElement("urn:a", "w", "");
  // Without a context, prefixes are made up in order as ns, ns1, ns2, each declared on the element
  // that first needs it. ns stays bound to urn:a throughout, so w reuses it. ns1 is free again
  // once x closes.
  w.EndElement();
  // urn:b goes out of scope with x and is declared again on y.
  EXPECT_EQ(w.TakeText(),
            R"(<ns:r xmlns:ns="urn:a"><ns1:x xmlns:ns1="urn:b"/><ns1:y xmlns:ns1="urn:b"><ns2:z xmlns:ns2="urn:c"/>)"
            R"(</ns1:y><ns:w/></ns:r>)");
}

TEST_F(WriterNamespaces, TakenOrUnusableRegisteredPrefixGivesAMadeUpOne) {
  map.AddNamespace("urn:a", "p");
  map.AddNamespace("urn:b", "p");    // p is bound to urn:a where urn:b is needed
  map.AddNamespace("urn:c", "ns");   // the registered prefix takes "ns" first
  map.AddNamespace("urn:d", "1x");   // no NCName
  map.AddNamespace("urn:e", "xml");  // reserved
  map.AddNamespace("urn:f", "");     // the writer declares no default namespace
  OutputWriter w = Compact(&context);
  w.StartElement("urn:a", "r");
  w.StartElement("urn:c", "c");
  w.SimpleElement("urn:b", "b", "");
  w.SimpleElement("urn:d", "d", "");
  w.SimpleElement("urn:e", "e", "");
  w.SimpleElement("urn:f", "f", "");
  w.EndElement();
  w.EndElement();
  // The first made-up name is ns1 because urn:c holds ns in scope. Siblings b, d, e and f each
  // close before the next opens, so ns1 is declared anew on each one.
  EXPECT_EQ(w.TakeText(),
            R"(<p:r xmlns:p="urn:a"><ns:c xmlns:ns="urn:c"><ns1:b xmlns:ns1="urn:b"/><ns1:d xmlns:ns1="urn:d"/>)"
            R"(<ns1:e xmlns:ns1="urn:e"/><ns1:f xmlns:ns1="urn:f"/></ns:c></p:r>)");
}

TEST_F(WriterNamespaces, UnqualifiedChildrenOfAPrefixedRootStayInNoNamespace) {
  map.AddNamespace("urn:a", "a");
  OutputWriter w = Compact(&context);
  w.StartElement("urn:a", "r");
  w.SimpleElement("", "c", "1");
  w.SimpleElement("urn:a", "q", "2");
  w.EndElement();
  const std::string text = w.TakeText();
  // The unprefixed child c is written without a declaration, and this is correct only because no
  // default namespace was ever declared.
  EXPECT_EQ(text, R"(<a:r xmlns:a="urn:a"><c>1</c><a:q>2</a:q></a:r>)");

  // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while parsing.
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
  ASSERT_NE(doc, nullptr);
  const xmlNode* root = xmlDocGetRootElement(doc);
  ASSERT_NE(root->ns, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(root->ns->href), "urn:a");
  // Compact output has no whitespace nodes, so c is the root's first child and q follows it
  // directly.
  const xmlNode* c = root->children;
  EXPECT_EQ(c->ns, nullptr);
  ASSERT_NE(c->next->ns, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(c->next->ns->href), "urn:a");
  xmlFreeDoc(doc);
}

TEST_F(WriterNamespaces, AttributesInANamespaceArePrefixed) {
  map.AddNamespace("urn:a", "a");
  OutputWriter w = Compact(&context);
  w.StartElement("urn:a", "r");
  // A namespaced attribute always gets a prefix, because attributes never take a default
  // namespace.
  w.Attribute("urn:a", "x", "1");                                  // reuses the element's prefix
  w.Attribute("urn:b", "y", "2");                                  // declares a new one
  w.Attribute("urn:b", "z", "3");                                  // and reuses it
  w.Attribute("http://www.w3.org/XML/1998/namespace", "lang", "en");  // never declared
  w.Attribute("", "plain", "4");
  w.EndElement();
  EXPECT_EQ(w.TakeText(),
            R"(<a:r xmlns:a="urn:a" a:x="1" xmlns:ns="urn:b" ns:y="2" ns:z="3" xml:lang="en" plain="4"/>)");
  // The writer was emptied by TakeText, so this starts a new document. The xmlns namespace itself
  // is refused as InvalidName.
  EXPECT_EQ(Raised([&] {
              w.StartElement("", "r");
              w.Attribute("http://www.w3.org/2000/xmlns/", "p", "urn:x");
            }).Number(),
            errc::InvalidName);
}

TEST_F(WriterNamespaces, DeclareRegisteredNamespacesOnTheDocumentElement) {
  map.AddNamespace("urn:a", "a");
  map.AddNamespace("urn:b", "b");
  map.AddNamespace("urn:c", "a");  // a second URI for a prefix already declared is left out
  OutputWriter w = Compact(&context);
  w.StartElement("urn:a", "r");
  // Every usable registered prefix is declared on the open document element, so descendants in
  // urn:b reuse b. urn:c's prefix a is already bound, so it falls back to a made-up ns on its own
  // element.
  w.DeclareRegisteredNamespaces();
  w.StartElement("urn:b", "c");
  w.SimpleElement("urn:c", "d", "");
  w.EndElement();
  w.SimpleElement("urn:b", "e", "");
  w.EndElement();
  EXPECT_EQ(w.TakeText(),
            R"(<a:r xmlns:a="urn:a" xmlns:b="urn:b"><b:c><ns:d xmlns:ns="urn:c"/></b:c><b:e/></a:r>)");

  OutputWriter none = Compact(nullptr);
  none.StartElement("", "r");
  none.DeclareRegisteredNamespaces();
  none.EndElement();
  // Without a context there is nothing to declare, and the call writes nothing.
  EXPECT_EQ(none.TakeText(), "<r/>");
}

TEST_F(WriterNamespaces, NamespaceUriIsEscaped) {
  OutputWriter w = Compact();
  w.StartElement("urn:a&b\"<c>", "r");
  w.EndElement();
  // The namespace URI is escaped like an attribute value, and the check on the next line shows it
  // is checked for forbidden characters too.
  EXPECT_EQ(w.TakeText(), R"(<ns:r xmlns:ns="urn:a&amp;b&quot;&lt;c&gt;"/>)");
  EXPECT_EQ(Raised([&] { w.StartElement("urn:\x01", "r"); }).Number(), errc::InvalidCharacter);
}

// ---------------------------------------------------------------- encodings

TEST(WriterEncoding, Latin1UsesReferencesAboveFFAndSingleBytes) {
  OutputWriter w(xmlbind::OutputFormatting_Compact, xmlbind::LineEnding_LF, xmlbind::OutputEncoding_ISO88591, nullptr);
  w.Declaration();
  w.StartElement("", "caf\xC3\xA9");
  w.Attribute("", "v", "\xC3\xBF\xC4\x80\"");
  w.Text("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80<");
  w.EndElement();
  // In ISO-8859-1 the bytes carry characters up to FF as single bytes and anything above as
  // decimal references. This holds in names, text and attribute values alike.
  const std::vector<uint8_t> bytes = w.TakeBytes();
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><caf\xE9 v=\"\xFF&#256;&quot;\">\xE9&#8364;&#128512;&lt;</caf\xE9>";
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

  // TakeText gives the same document as UTF-8.
  w.StartElement("", "r");
  w.Text("\xC3\xA9\xE2\x82\xAC");
  w.EndElement();
  // TakeText returns UTF-8 but keeps the reference that the Latin-1 encoding required.
  EXPECT_EQ(w.TakeText(), "<r>\xC3\xA9&#8364;</r>");

  // A name cannot carry a reference.
  for (std::string_view name : {"\xE2\x82\xAC"sv, "a\xC4\x80"sv}) {
    OutputWriter n(xmlbind::OutputFormatting_Compact, xmlbind::LineEnding_LF, xmlbind::OutputEncoding_ISO88591, nullptr);
    // Both element and attribute names are refused with InvalidCharacter, unlike the values above.
    EXPECT_EQ(Raised([&] { n.StartElement("", name); }).Number(), errc::InvalidCharacter);
    n.StartElement("", "r");
    EXPECT_EQ(Raised([&] { n.Attribute("", name, ""); }).Number(), errc::InvalidCharacter);
  }
}

TEST(WriterEncoding, Latin1SkipsARegisteredPrefixItCannotWrite) {
  SerializationContext context;
  context.GetNamespaceMap().AddNamespace("urn:a", "\xE2\x82\xAC");
  context.GetNamespaceMap().AddNamespace("urn:b", "\xC3\xBC");
  OutputWriter w(xmlbind::OutputFormatting_Compact, xmlbind::LineEnding_LF, xmlbind::OutputEncoding_ISO88591, &context);
  w.StartElement("urn:a", "r");
  w.SimpleElement("urn:b", "c", "");
  w.EndElement();
  const auto bytes = w.TakeBytes();
  // The prefix Latin-1 cannot encode is replaced by a made-up ns, while the one it can encode is
  // kept and written as a single byte.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "<ns:r xmlns:ns=\"urn:a\"><\xFC:c xmlns:\xFC=\"urn:b\"/></ns:r>");
}

TEST(WriterEncoding, Utf16IsLittleEndianWithByteOrderMark) {
  OutputWriter w(xmlbind::OutputFormatting_Compact, xmlbind::LineEnding_LF, xmlbind::OutputEncoding_UTF16, nullptr);
  w.SimpleElement("", "r", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // The expected bytes begin with the FF FE mark, and characters beyond the basic plane take a
  // surrogate pair of code units.
  const std::vector<uint8_t> expected = {0xFF, 0xFE, '<', 0, 'r', 0, '>', 0, 0xE9, 0x00, 0xAC, 0x20,
                                         0x3D, 0xD8, 0x00, 0xDE, '<', 0, '/', 0, 'r', 0, '>', 0};
  EXPECT_EQ(w.TakeBytes(), expected);
  // Even an empty writer's TakeBytes returns the mark alone.
  EXPECT_EQ(w.TakeBytes(), (std::vector<uint8_t>{0xFF, 0xFE})) << "the writer is empty after TakeBytes";
}

TEST(WriterEncoding, Utf8BytesAreTheTextWithoutMark) {
  OutputWriter w = Compact();
  w.SimpleElement("", "r", "\xC3\xA9");
  const auto bytes = w.TakeBytes();
  // In UTF-8, TakeBytes is exactly the text with no leading mark.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "<r>\xC3\xA9</r>");
}

// ---------------------------------------------------------------- round trip through libxml2

const std::string_view kTrickyValues[] = {
    "a\rb"sv,
    "a\r\nb"sv,
    "\r"sv,
    "\n\n"sv,
    "a\tb"sv,
    "\t lead and trail \t"sv,
    "]]>"sv,
    "\"'"sv,
    "<&>&amp;"sv,
    "x\xF0\x9F\x98\x80y\xF4\x8F\xBF\xBD"sv,
    "\xC3\xA9\xE2\x82\xAC\xC2\xA0"sv,
    "\xEF\xBF\xBD"sv,
};

std::string Content(const xmlNode* node) {
  // xmlNodeGetContent returns a new buffer that the caller must free, or null, which becomes an
  // empty string here.
  xmlChar* text = xmlNodeGetContent(node);
  std::string s = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return s;
}

// Every layout, encoding and CR-based line ending is written and then parsed. Layout whitespace or
// line ends leaking into values, or missing escapes, would change what libxml2 reads back. Each
// value goes in as text, as an unqualified attribute and as a namespaced attribute.
TEST(WriterRoundTrip, Libxml2ReadsBackTheSameValues) {
  const xmlbind::OutputFormatting formattings[] = {xmlbind::OutputFormatting_Compact,
                                                   xmlbind::OutputFormatting_Indented,
                                                   xmlbind::OutputFormatting_IndentTabs};
  const xmlbind::OutputEncoding encodings[] = {xmlbind::OutputEncoding_UTF8, xmlbind::OutputEncoding_UTF16,
                                               xmlbind::OutputEncoding_ISO88591};
  for (auto formatting : formattings) {
    for (auto encoding : encodings) {
      for (auto lineEnding : {xmlbind::LineEnding_CR, xmlbind::LineEnding_CRLF}) {
        OutputWriter w(formatting, lineEnding, encoding, nullptr);
        w.Declaration();
        w.StartElement("urn:t", "values");
        for (std::string_view v : kTrickyValues) {
          w.StartElement("urn:t", "v");
          w.Attribute("", "a", v);
          w.Attribute("urn:u", "b", v);
          w.Text(v);
          w.EndElement();
        }
        w.EndElement();
        const std::vector<uint8_t> bytes = w.TakeBytes();

        // With no encoding given, libxml2 finds the encoding from the mark or the declaration.
        xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
                                      nullptr, nullptr, XML_PARSE_NONET);
        ASSERT_NE(doc, nullptr) << formatting << "/" << encoding;
        size_t index = 0;
        for (const xmlNode* n = xmlDocGetRootElement(doc)->children; n != nullptr; n = n->next) {
          // Indented layouts add whitespace text nodes between children, so only elements are
          // matched, in order, against kTrickyValues.
          if (n->type != XML_ELEMENT_NODE) continue;
          ASSERT_LT(index, std::size(kTrickyValues));
          const std::string expected(kTrickyValues[index]);
          EXPECT_EQ(Content(n), expected) << formatting << "/" << encoding << " value " << index;
          // a is read without a namespace and b by its namespace URI, so the prefix the writer
          // made up does not matter.
          xmlChar* a = xmlGetNoNsProp(n, reinterpret_cast<const xmlChar*>("a"));
          xmlChar* b = xmlGetNsProp(n, reinterpret_cast<const xmlChar*>("b"), reinterpret_cast<const xmlChar*>("urn:u"));
          ASSERT_NE(a, nullptr);
          ASSERT_NE(b, nullptr);
          EXPECT_EQ(std::string(reinterpret_cast<const char*>(a)), expected) << "attribute, value " << index;
          EXPECT_EQ(std::string(reinterpret_cast<const char*>(b)), expected) << "attribute, value " << index;
          xmlFree(a);
          xmlFree(b);
          ++index;
        }
        // The count check catches values that were dropped, since the loop alone only catches
        // extras.
        EXPECT_EQ(index, std::size(kTrickyValues));
        xmlFreeDoc(doc);
      }
    }
  }
}

// ---------------------------------------------------------------- atomic file write

class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "writer_test_XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why the string's own writable buffer is
    // passed.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  // remove_all also runs after a failed test, so no directory is left behind.
  void TearDown() override { std::filesystem::remove_all(dir); }

  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::filesystem::path& p, std::string_view data) {
    std::ofstream(p, std::ios::binary) << data;
  }
  // Names in dir, to see that no temporary file is left behind.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0);
    // Masking with 07777 keeps the permission and special bits and drops the file-type bits.
    return st.st_mode & 07777;
  }

  std::filesystem::path dir;
};

TEST_F(AtomicWrite, NewFileGetsContentAndTheUsualMode) {
  // 3 << 20 is 3145728 bytes of x after the markup, so the content is far larger than a single
  // small write.
  const std::string data = "<r>\xC3\xA9</r>" + std::string(3 << 20, 'x');
  const auto file = dir / "out.xml";
  xmlbind::WriteFileAtomically(file.string(), data.data(), data.size());
  EXPECT_EQ(Read(file), data);
  // umask can only be read by setting it, so it is set to 0 and at once restored.
  const mode_t mask = umask(0);
  umask(mask);
  // A new file is expected to get 0666 minus the umask. For example, umask 022 gives 0644.
  EXPECT_EQ(ModeOf(file), 0666 & ~mask);
  // Only out.xml remains, so no temporary file is left beside it.
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.xml"});

  // A zero-length write still creates the file, empty.
  xmlbind::WriteFileAtomically((dir / "empty.xml").string(), "", 0);
  EXPECT_EQ(Read(dir / "empty.xml"), "");
}

TEST_F(AtomicWrite, ExistingFileIsReplacedAndKeepsItsMode) {
  const auto file = dir / "out.xml";
  Write(file, "old content that is longer than the new");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  // The new content is shorter than the old, and reading back exactly "new" shows no tail of the
  // old content remains.
  xmlbind::WriteFileAtomically(file.string(), "new", 3);
  EXPECT_EQ(Read(file), "new");
  // The existing 0640 is kept, although a new file would get 0666 minus the umask.
  EXPECT_EQ(ModeOf(file), 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.xml"});
}

TEST_F(AtomicWrite, MissingDirectoryIsRefused) {
  const std::string file = (dir / "no-such-dir" / "out.xml").string();
  const auto e = Raised([&] { xmlbind::WriteFileAtomically(file, "x", 1); });
  EXPECT_EQ(e.Number(), errc::FileWrite);
  EXPECT_EQ(e.Source(), "ToXmlFile");
  // The source is ToXmlFile, and the description ends with the system's message for the failed
  // call.
  EXPECT_EQ(e.Description(), "Failed to write the file " + file + ": No such file or directory");
  EXPECT_TRUE(Entries().empty());
}

TEST_F(AtomicWrite, DirectoryInTheWayIsRefusedAndLeftAsItWas) {
  const auto target = dir / "target";
  std::filesystem::create_directory(target);
  Write(target / "inside.txt", "keep");
  // The target path is an existing directory, which must be refused with its contents untouched.
  const auto e = Raised([&] { xmlbind::WriteFileAtomically(target.string(), "x", 1); });
  EXPECT_EQ(e.Number(), errc::FileWrite);
  EXPECT_NE(e.Description().find(target.string()), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(target));
  EXPECT_EQ(Read(target / "inside.txt"), "keep");
  // No temporary sibling is left next to the directory.
  EXPECT_EQ(Entries(), std::vector<std::string>{"target"});
}

TEST_F(AtomicWrite, FailedWriteLeavesTheExistingFileUnchanged) {
  // A file size limit makes the write itself fail part-way (EFBIG).
  const auto file = dir / "out.xml";
  Write(file, "original");
  // 1 MiB is written against a 64 KiB soft limit.
  const std::string big(1 << 20, 'y');
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit limited = saved;
  limited.rlim_cur = 64 * 1024;
  // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignoring it makes
  // the write fail with EFBIG instead.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const auto e = Raised([&] { xmlbind::WriteFileAtomically(file.string(), big.data(), big.size()); });
  // The limit and handler are restored before any check, so a failing expectation cannot leave
  // them set for later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(e.Number(), errc::FileWrite);
  EXPECT_NE(e.Description().find("File too large"), std::string::npos) << e.Description();
  // The failed write must leave the original content, and only out.xml, in place.
  EXPECT_EQ(Read(file), "original");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.xml"});
}

TEST_F(AtomicWrite, EmptyNameIsRefused) {
  // An empty path is refused with FileWrite like any other path that cannot be written.
  EXPECT_EQ(Raised([] { xmlbind::WriteFileAtomically("", "x", 1); }).Number(), errc::FileWrite);
}

}  // namespace
