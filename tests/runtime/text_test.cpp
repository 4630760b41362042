/*
 * Checks the xmlbind text helpers against tables of inputs and expected results. The areas covered
 * are UTF-8 validation, code point counting, encoding and decoding round trips, the XML character
 * class, white space collapsing and trimming, and the Pattern regular-expression wrapper. Each
 * table-driven test loops over a const array and streams a label or the input into the failure
 * message, so a failing row is named and the loop goes on. The last test installs a libxml2
 * structured error handler before it starts and clears it at the end. It does this to check that
 * failed Pattern compiles neither print to stderr nor reach or replace the handler the thread
 * already had.
 */
#include <gtest/gtest.h>
#include <libxml/globals.h>
#include <libxml/xmlerror.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "xmlbind/Error.hpp"
#include "xmlbind/Text.hpp"

using namespace std::string_view_literals;
using xmlbind::Pattern;

namespace {

// One row of the validity table: the bytes to check, whether IsValidUtf8 must accept them, and the
// label printed if the row fails.
struct Utf8Case {
  std::string_view text;
  bool valid;
  const char* what;
};

// Rows sit on the edges of each encoded length and on each rejected form: overlong, surrogate,
// above the top code point, bad lead byte and truncated. The sv suffix makes every literal's
// length include embedded NULs, which a plain const char* would stop at. The last rows put the bad
// byte inside the first eight bytes or after a run of sixteen ASCII bytes, as their labels say.
const Utf8Case kUtf8Cases[] = {
    {""sv, true, "empty"},
    {"plain ascii"sv, true, "ascii"},
    {"a\0b"sv, true, "embedded NUL is a code point"},
    {"\xC3\xA9"sv, true, "U+00E9"},
    {"\xDF\xBF"sv, true, "U+07FF"},
    {"\xE0\xA0\x80"sv, true, "U+0800, shortest three-byte form"},
    {"\xED\x9F\xBF"sv, true, "U+D7FF, just below the surrogates"},
    {"\xEE\x80\x80"sv, true, "U+E000, just above the surrogates"},
    {"\xEF\xBF\xBF"sv, true, "U+FFFF is well-formed UTF-8"},
    {"\xF0\x90\x80\x80"sv, true, "U+10000"},
    {"\xF4\x8F\xBF\xBF"sv, true, "U+10FFFF"},
    {"0123456789abcdef\xF0\x9F\x98\x80xyz"sv, true, "non-BMP after a long ASCII run"},
    {"\xC0\x80"sv, false, "overlong NUL"},
    {"\xC1\xBF"sv, false, "overlong two-byte"},
    {"\xE0\x80\xAF"sv, false, "overlong three-byte '/'"},
    {"\xE0\x9F\xBF"sv, false, "overlong U+07FF"},
    {"\xF0\x8F\xBF\xBF"sv, false, "overlong U+FFFF"},
    {"\xED\xA0\x80"sv, false, "surrogate U+D800"},
    {"\xED\xBF\xBF"sv, false, "surrogate U+DFFF"},
    {"\xF4\x90\x80\x80"sv, false, "U+110000"},
    {"\xF5\x80\x80\x80"sv, false, "lead byte F5"},
    {"\xFF"sv, false, "byte FF"},
    {"\x80"sv, false, "lone continuation byte"},
    {"\xC3"sv, false, "truncated two-byte"},
    {"\xE2\x82"sv, false, "truncated three-byte"},
    {"\xF0\x9F\x98"sv, false, "truncated four-byte"},
    {"a\xC3(b"sv, false, "continuation byte missing"},
    {"abcdefg\x80hijklmnop"sv, false, "bad byte inside the first eight"},
    {"abcdefghijklmnop\xC3"sv, false, "truncated at the end of a long run"},
};

TEST(Utf8, ValidityTable) {
  // EXPECT_EQ rather than ASSERT_EQ, so every row is checked even after one fails, each failure
  // carrying its c.what label.
  for (const auto& c : kUtf8Cases) EXPECT_EQ(xmlbind::IsValidUtf8(c.text), c.valid) << c.what;
}

TEST(Utf8, CountCodePoints) {
  EXPECT_EQ(xmlbind::CountCodePoints(""), 0u);
  EXPECT_EQ(xmlbind::CountCodePoints("abc"), 3u);
  // Without sv the literal would end at the NUL and count 1; with it the three bytes count as
  // three code points.
  EXPECT_EQ(xmlbind::CountCodePoints("a\0b"sv), 3u);
  // Five bytes: a two-byte sequence, one ASCII byte and another two-byte sequence, so 3 code
  // points.
  EXPECT_EQ(xmlbind::CountCodePoints("\xC3\xA9t\xC3\xA9"), 3u);
  // Eight bytes split as 1 + 3 + 4 bytes, giving 3 code points.
  EXPECT_EQ(xmlbind::CountCodePoints("a\xE2\x82\xAC\xF0\x9F\x98\x80"), 3u);
}

TEST(Utf8, DecodeAndAppendRoundTrip) {
  // The points sit on each side of the one-, two-, three- and four-byte boundaries and of the
  // surrogate gap. Each round trip therefore checks that AppendUtf8 picks the right length and
  // that DecodeUtf8 reads the same value back.
  const char32_t points[] = {0x0, 0x41, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF};
  for (char32_t c : points) {
    std::string s;
    xmlbind::AppendUtf8(s, c);
    EXPECT_TRUE(xmlbind::IsValidUtf8(s)) << std::hex << uint32_t(c);
    // DecodeUtf8 takes pos by reference and moves it past the sequence it read; pos equal to
    // s.size() proves that one call consumed every appended byte.
    size_t pos = 0;
    EXPECT_EQ(uint32_t(xmlbind::DecodeUtf8(s, pos)), uint32_t(c));
    EXPECT_EQ(pos, s.size());
  }
  // Nothing that is not a code point is ever appended as bytes that are not UTF-8.
  for (char32_t c : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)}) {
    std::string s;
    xmlbind::AppendUtf8(s, c);
    // All three values that are not code points give the same three bytes, so the output is still
    // valid UTF-8.
    EXPECT_EQ(s, "\xEF\xBF\xBD");
  }
}

TEST(Utf8, DecodeOfMalformedBytesAlwaysAdvances) {
  // Three malformed pieces back to back, each also a rejected row of the validity table: a lead
  // byte with no continuation, an encoded surrogate and byte FF.
  const std::string_view bad = "\xC3\xED\xA0\x80\xFF"sv;
  size_t pos = 0;
  int steps = 0;
  // The cap of 10 steps turns a decoder that fails to advance into a test failure instead of an
  // endless loop.
  while (pos < bad.size() && steps < 10) {
    const size_t before = pos;
    EXPECT_EQ(uint32_t(xmlbind::DecodeUtf8(bad, pos)), 0xFFFDu);
    // Every malformed piece must still move pos forward; the check after the loop shows the steps
    // never ran past the end.
    EXPECT_GT(pos, before);
    ++steps;
  }
  EXPECT_EQ(pos, bad.size());
}

TEST(XmlChar, Classes) {
  struct {
    char32_t c;
    bool ok;
  } const cases[] = {
      {0x0, false},     {0x8, false},     {0x9, true},      {0xA, true},       {0xB, false},
      {0xC, false},     {0xD, true},      {0x1F, false},    {0x20, true},      {0x7F, true},
      {0x85, true},     {0xD7FF, true},   {0xD800, false},  {0xDFFF, false},   {0xE000, true},
      {0xFFFD, true},   {0xFFFE, false},  {0xFFFF, false},  {0x10000, true},   {0x10FFFF, true},
      {0x110000, false},
  };
  // The rows bracket each XML Char range. Tab, LF and CR are the only controls below 0x20 that are
  // accepted, surrogates and 0xFFFE and 0xFFFF are refused, and nothing above 0x10FFFF passes.
  for (const auto& c : cases) EXPECT_EQ(xmlbind::IsXmlChar(c.c), c.ok) << std::hex << uint32_t(c.c);
}

TEST(Whitespace, Rule2CollapsesOnlyXmlSpace) {
  struct {
    std::string_view in, out;
  } const cases[] = {
      {"", ""},
      {"   ", ""},
      {" a ", "a"},
      {"a  b", "a b"},
      {"\t a\r\n\tb \n", "a b"},
      {"a\r\rb", "a b"},
      {"one two", "one two"},
      {"a\xC2\xA0\xC2\xA0" "b", "a\xC2\xA0\xC2\xA0" "b"},  // no-break space is not XML white space
      {" \xC2\xA0 ", "\xC2\xA0"},
      {"a\x0B" "b", "a\x0B" "b"},                        // nor is a vertical tab
      {"\xE3\x80\x80x\xE3\x80\x80", "\xE3\x80\x80x\xE3\x80\x80"},  // nor the ideographic space
  };
  // Rule 2 turns each run of space, tab, CR and LF into one space and drops runs at either end.
  // For example "\t a\r\n\tb \n" becomes "a b", and "a\r\rb" becomes "a b". Any other character,
  // kNbsp included, passes through unchanged.
  for (const auto& c : cases) {
    EXPECT_EQ(xmlbind::NormaliseRule2(c.in), c.out) << "'" << c.in << "'";
    // Normalise with rule 2 must give the same result as NormaliseRule2. Rule 1 must give back the
    // input unchanged, and so must any rule number the code does not know, such as 7.
    EXPECT_EQ(xmlbind::Normalise(c.in, 2), c.out);
    EXPECT_EQ(xmlbind::Normalise(c.in, 1), c.in);
    EXPECT_EQ(xmlbind::Normalise(c.in, 7), c.in) << "an unknown rule keeps the text";
  }
}

TEST(Whitespace, TrimAndIsSpace) {
  // Only the four XML white space characters are cut, and only at the ends; the space inside "1 2"
  // and a leading kNbsp stay.
  EXPECT_EQ(xmlbind::TrimXmlSpace(" \t12.5\r\n"), "12.5");
  EXPECT_EQ(xmlbind::TrimXmlSpace(" 1 2 "), "1 2");
  EXPECT_EQ(xmlbind::TrimXmlSpace("\xC2\xA0" "1"), "\xC2\xA0" "1");
  EXPECT_EQ(xmlbind::TrimXmlSpace("  "), "");
  // True for the empty string, since it holds no character that is not XML white space.
  EXPECT_TRUE(xmlbind::IsXmlSpace(""));
  EXPECT_TRUE(xmlbind::IsXmlSpace(" \t\r\n"));
  EXPECT_FALSE(xmlbind::IsXmlSpace(" \xC2\xA0"));
  EXPECT_FALSE(xmlbind::IsXmlSpace(" x"));
}

// Compile-time check that Pattern can be neither copy-constructed nor copy-assigned; the file
// fails to build if that changes.
static_assert(!std::is_copy_constructible_v<Pattern> && !std::is_copy_assignable_v<Pattern>);

// value is an owning std::string because many rows build it at start-up by concatenation or with
// Repeat, and a view would point at a freed temporary.
struct PatternCase {
  const char* pattern;
  std::string value;
  bool matches;
};

const std::string kNbsp = "\xC2\xA0";
const std::string kEAcute = "\xC3\xA9";

// Builds n copies of s, so a row can hold a value whose byte length differs from its character
// count.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Every row expects the pattern to match the whole value, not a prefix. So "1a" fails
// "[1-9][0-9]{0,4}", and "123456" fails because that pattern allows 1 + 4 = 5 characters at most.
// Inside a character class '|' is a literal, so "[1|3|5]" matches "|". ".{1,35}" counts
// characters: 35 copies of kEAcute are 70 bytes yet still match, while 36 copies do not.
const PatternCase kPatternCases[] = {
    // No leading or trailing separator (category Z: Zs, Zl, Zp).
    {R"(\P{Z}(.*\P{Z})?)", "a", true},
    {R"(\P{Z}(.*\P{Z})?)", "a b", true},
    {R"(\P{Z}(.*\P{Z})?)", "", false},
    {R"(\P{Z}(.*\P{Z})?)", " a", false},
    {R"(\P{Z}(.*\P{Z})?)", "a ", false},
    {R"(\P{Z}(.*\P{Z})?)", kNbsp, false},
    {R"(\P{Z}(.*\P{Z})?)", "a" + kNbsp, false},
    {R"(\P{Z}(.*\P{Z})?)", kNbsp + "a", false},
    {R"(\P{Z}(.*\P{Z})?)", "a" + kNbsp + "b", true},
    {R"(\P{Z}(.*\P{Z})?)", "a\xE2\x80\xA8", false},  // U+2028 is Zl
    {R"(\P{Z}(.*\P{Z})?)", "\xE3\x80\x80" "a", false},  // U+3000 is Zs
    {R"(\P{Z}(.*\P{Z})?)", "\t", true},               // a tab is Cc, not Z
    {R"(\P{Z}(.*\P{Z})?)", "a\nb", false},            // '.' does not match a line feed
    {R"(\P{Z}(.*\P{Z})?)", "a\rb", false},            // nor a carriage return
    {R"(\P{Z}(.*\P{Z})?)", kEAcute + "t" + kEAcute, true},
    {R"(\P{Z}(.*\P{Z})?)", "\xF0\x9F\x98\x80", true},
    {"[1-9][0-9]{0,4}", "1", true},
    {"[1-9][0-9]{0,4}", "10", true},
    {"[1-9][0-9]{0,4}", "99999", true},
    {"[1-9][0-9]{0,4}", "123456", false},
    {"[1-9][0-9]{0,4}", "0", false},
    {"[1-9][0-9]{0,4}", "01", false},
    {"[1-9][0-9]{0,4}", "", false},
    {"[1-9][0-9]{0,4}", "1a", false},
    {"[1-9][0-9]{0,4}", " 1", false},
    {"[1-9][0-9]{0,4}", "\xEF\xBC\x91", false},  // fullwidth digit one
    {R"(\p{IsBasicLatin}+)", "Hello, World! ~", true},
    {R"(\p{IsBasicLatin}+)", "a\x7F", true},
    {R"(\p{IsBasicLatin}+)", "", false},
    {R"(\p{IsBasicLatin}+)", "caf" + kEAcute, false},
    {R"(\p{IsBasicLatin}+)", "\xC2\x80", false},
    {R"(\p{IsBasicLatin}+)", "a" + kNbsp, false},
    {R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})", "2024-01-31T12:00:59", true},
    {R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})", "2024-01-31 12:00:59", false},
    {R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})", "2024-01-31T12:00:59Z", false},
    {R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})", "24-01-31T12:00:59", false},
    {R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})", "2024-01-31T12:00:5", false},
    // \d is every decimal digit (Nd), Arabic-Indic ones too.
    {R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})", "\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA4-01-31T12:00:59", true},
    {"[1|3|5]", "1", true},
    {"[1|3|5]", "5", true},
    {"[1|3|5]", "|", true},
    {"[1|3|5]", "2", false},
    {"[1|3|5]", "13", false},
    {"[1|3|5]", "", false},
    {R"([1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*)", "1", true},
    {R"([1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*)", "120", true},
    {R"([1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*)", "10.50", true},
    {R"([1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*)", "0.5", true},
    {R"([1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*)", "0.005", true},
    {R"([1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*)", "0", false},
    {R"([1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*)", "0.000", false},
    {R"([1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*)", "01", false},
    {R"([1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*)", "1.", false},
    {R"([1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*)", ".5", false},
    {R"([1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*)", "-1", false},
    {R"([1-9]\d*(\.\d+)?|0\.\d*[1-9]\d*)", "1,5", false},
    {"[A-Z]{2}[!-~]{1,15}", "GB1", true},
    {"[A-Z]{2}[!-~]{1,15}", "GB123456789012345", true},
    {"[A-Z]{2}[!-~]{1,15}", "GB1234567890123456", false},
    {"[A-Z]{2}[!-~]{1,15}", "GB", false},
    {"[A-Z]{2}[!-~]{1,15}", "gb123", false},
    {"[A-Z]{2}[!-~]{1,15}", "GB 123", false},
    {"[A-Z]{2}[!-~]{1,15}", "GB" + kEAcute, false},
    {"[A-Z]{2}[!-~]{1,15}", "GB~!", true},
    {".{1,35}", "x", true},
    {".{1,35}", std::string(35, 'a'), true},
    {".{1,35}", std::string(36, 'a'), false},
    {".{1,35}", "", false},
    {".{1,35}", Repeat(kEAcute, 35), true},   // counted in characters, not bytes
    {".{1,35}", Repeat(kEAcute, 36), false},
    {".{1,35}", Repeat("\xF0\x9F\x98\x80", 35), true},
    {".{1,35}", "a\nb", false},
    {".{1,35}", "a\rb", false},
    {".{1,35}", "a\tb" + kNbsp, true},
};

TEST(PatternTest, BehavesAsXmlSchemaSays) {
  for (const auto& c : kPatternCases) {
    const Pattern p(c.pattern);
    // Matches is called on a const Pattern, so matching must not need mutable access.
    EXPECT_EQ(p.Matches(c.value), c.matches) << c.pattern << " on '" << c.value << "'";
    // Expression must give back the text passed to the constructor exactly.
    EXPECT_EQ(p.Expression(), c.pattern);
  }
}

TEST(PatternTest, LongValuesAndEmbeddedNul) {
  // Lengths 255, 256 and 100000 check that a long value is matched in full. The 300 a's followed
  // by 'b' must still fail on the last character.
  const Pattern p("a*");
  EXPECT_TRUE(p.Matches(std::string(255, 'a')));
  EXPECT_TRUE(p.Matches(std::string(256, 'a')));
  EXPECT_TRUE(p.Matches(std::string(100000, 'a')));
  EXPECT_FALSE(p.Matches(std::string(300, 'a') + "b"));
  // A value holding NUL is never XML text; it must not be cut short at the NUL.
  EXPECT_FALSE(p.Matches("aa\0aa"sv));
  // ".*" accepts the empty string but must refuse a value that is only a NUL byte.
  const Pattern any(".*");
  EXPECT_FALSE(any.Matches("\0"sv));
  EXPECT_TRUE(any.Matches(""));
}

// Counts calls to the handler below; the test expects it to stay at zero.
int g_handlerCalls = 0;
void CountingHandler(void*, xmlErrorPtr) { ++g_handlerCalls; }

TEST(PatternTest, BadExpressionRaisesQuietlyAndKeepsTheErrorHandler) {
  // Installed before any bad compile, so the test can later check that this same handler is still
  // in place.
  xmlSetStructuredErrorFunc(nullptr, &CountingHandler);
  g_handlerCalls = 0;
  // The last expression keeps its embedded NUL through the sv suffix, so it reaches Pattern as
  // three bytes.
  for (std::string_view bad : {"[a-"sv, "(ab"sv, "a{3"sv, R"(\p{NotACategory})"sv, "a\0b"sv}) {
    // Stderr is captured per expression, so the check below names the exact expression that
    // printed anything.
    testing::internal::CaptureStderr();
    try {
      Pattern p(bad);
      // Reached only when the constructor returned instead of throwing.
      ADD_FAILURE() << "'" << bad << "' compiled";
    } catch (const xmlbind::Error& e) {
      EXPECT_EQ(e.Number(), xmlbind::errc::InvalidPattern);
      EXPECT_EQ(e.Source(), "Pattern");
      // The description quotes the expression as given; std::string(bad) keeps the NUL of the last
      // case so the strings compare byte for byte.
      EXPECT_EQ(e.Description(), "The pattern '" + std::string(bad) + "' does not compile");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << bad;
  }
  // The handler this thread had is back and the failures did not reach it.
  EXPECT_EQ(xmlStructuredError, &CountingHandler);
  EXPECT_EQ(g_handlerCalls, 0);
  // Clears the handler so tests that run later in the same binary do not call CountingHandler.
  xmlSetStructuredErrorFunc(nullptr, nullptr);
}

}  // namespace
