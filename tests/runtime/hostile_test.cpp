// Hostile and odd input: documents made to cost a parser time with the square
// of their size, encodings that contradict themselves, file names that name
// no file, and values that made libxml2 write to the host's standard error.
// Each is refused (or, where harmless, read) quickly, quietly and as an
// xmlbind::Error 103 with a clear reason. Big inputs are built in memory or
// as sparse files in a scratch directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libxml/globals.h>
#include <libxml/xmlerror.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "xmlbind/xmlbind.hpp"

namespace {

using namespace xmlbind;
using Clock = std::chrono::steady_clock;

// Every case here took from ten seconds to more than a minute, or never
// ended, before the limits; a second or two is plenty even with sanitizers.
constexpr auto kQuick = std::chrono::seconds(2);

const std::string kMueller = "M\xC3\xBCller";  // "Müller"

// " a0='' a1='' ..." and " xmlns:p0='urn:0' ...": distinct names, as
// repeated ones are found at once.
std::string Attributes(int count, const std::string& name = "a") {
  std::string s;
  for (int i = 0; i < count; ++i) s += " " + name + std::to_string(i) + "=''";
  return s;
}

std::string NamespaceDeclarations(int count, const std::string& prefix = "p") {
  std::string s;
  for (int i = 0; i < count; ++i) s += " xmlns:" + prefix + std::to_string(i) + "='urn:" + std::to_string(i) + "'";
  return s;
}

// " d0 CDATA 'x' d1 CDATA 'x' ...": attribute defaults for an ATTLIST.
std::string AttributeDefaults(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += " d" + std::to_string(i) + " CDATA 'x'";
  return s;
}

// UTF-16 bytes of ASCII text and the one non-ASCII character of "Müller".
std::string Utf16(std::u16string_view text, bool bigEndian, bool byteOrderMark) {
  std::string out;
  auto put = [&](char16_t c) {
    char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  if (byteOrderMark) put(0xFEFF);
  for (char16_t c : text) put(c);
  return out;
}

std::u16string Widened(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// What the process writes to its standard error meanwhile, descriptor and
// all (libxml2 writes with fprintf).
class StderrCapture {
 public:
  StderrCapture() : file_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    ::dup2(::fileno(file_), 2);
  }
  ~StderrCapture() {
    Restore();
    std::fclose(file_);
  }
  std::string Text() {
    Restore();
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::FILE* file_;
  int saved_ = -1;
};

// A factory of no classes: enough to show what loading raises.
std::shared_ptr<ClassFactoryBase> NoFactory() { return nullptr; }
const CodeListMeta* const kNoLists[] = {nullptr};
const LibraryMeta kEmptyLibrary = {"Empty", "", nullptr, 0, nullptr, 0, nullptr, 1, 0, kNoLists, 0, &NoFactory, nullptr};

class EmptyFactory : public ClassFactoryBase {
 public:
  EmptyFactory() : ClassFactoryBase(kEmptyLibrary) {}

 protected:
  std::shared_ptr<EnumConversionsBase> MakeConverter() const override { return nullptr; }
};

struct Outcome {
  bool loaded = false;
  std::string reason;
  Clock::duration took{};
};

Outcome Load(const std::function<bool(XmlDocument&)>& load) {
  XmlDocument doc;
  const auto start = Clock::now();
  Outcome o;
  o.loaded = load(doc);
  o.took = Clock::now() - start;
  o.reason = doc.ParseErrorReason();
  if (!o.loaded) {
    EXPECT_EQ(doc.DocumentElement(), nullptr);
  }
  return o;
}

Outcome LoadText(const std::string& text) {
  return Load([&](XmlDocument& doc) { return doc.LoadXml(text); });
}

Outcome LoadBytes(const std::string& bytes) {
  return Load([&](XmlDocument& doc) { return doc.LoadBytes(bytes.data(), bytes.size()); });
}

// ---------------------------------------------------------------------------
// Start tags and the internal subset: libxml2 checks attributes against each
// other, namespace declarations against each other, names against the
// declarations in scope and enumerated values against each other, each at a
// cost that grows with the square of their number.

struct CostlyCase {
  const char* name;
  std::function<std::string()> document;
  bool bytes;          // LoadBytes rather than LoadXml
  const char* reason;  // contained in the reason
};

void PrintTo(const CostlyCase& c, std::ostream* os) { *os << c.name; }

class CostlyDocument : public testing::TestWithParam<CostlyCase> {};

TEST_P(CostlyDocument, IsRefusedLongBeforeTheCostShows) {
  const CostlyCase& c = GetParam();
  const std::string document = c.document();
  const Outcome o = c.bytes ? LoadBytes(document) : LoadText(document);
  EXPECT_FALSE(o.loaded);
  EXPECT_NE(o.reason.find(c.reason), std::string::npos) << o.reason;
  EXPECT_LT(o.took, kQuick) << document.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, CostlyDocument,
    testing::Values(
        // 2.3 MB: seventeen seconds before.
        CostlyCase{"TwoHundredThousandAttributes", [] { return "<r" + Attributes(200000) + "/>"; }, false,
                   "Line 1: An element has more than 256 attributes"},
        // 5.6 MB: read after fourteen seconds before.
        CostlyCase{"TwoHundredThousandNamespaceDeclarations",
                   [] { return "<r" + NamespaceDeclarations(200000) + "/>"; }, false,
                   "Line 1: More than 256 namespace declarations are in scope"},
        // Every name is looked up among all the declarations in scope: ten
        // seconds before.
        CostlyCase{"NamespaceDeclarationsOnEveryLevel",
                   [] {
                     std::string s;
                     for (int level = 0; level < 250; ++level)
                       s += "\n<e" + NamespaceDeclarations(100, "p" + std::to_string(level) + "_") + ">";
                     for (int i = 0; i < 250000; ++i) s += "<b/>";
                     for (int level = 0; level < 250; ++level) s += "</e>";
                     return s;
                   },
                   false, "More than 256 namespace declarations are in scope"},
        CostlyCase{"AttributesInUtf16", [] { return Utf16(Widened("<r" + Attributes(200000) + "/>"), false, true); },
                   true, "An element has more than 256 attributes"},
        // libxml2 goes on after an error (without telling us more), here
        // into a start tag that costs as much as the first case.
        CostlyCase{"AttributesAfterAnError",
                   [] { return "<r><!-- \x01 -->\n<s" + Attributes(200000) + "/></r>"; }, false,
                   "Line 1: xmlParseComment: invalid xmlChar value 1"},
        // Each value is compared with all before it.
        CostlyCase{"EnumerationInTheInternalSubset",
                   [] {
                     std::string s = "<!DOCTYPE r [<!ATTLIST r a (v0";
                     for (int i = 1; i < 200000; ++i) s += "|v" + std::to_string(i);
                     return s + ") #IMPLIED>]><r/>";
                   },
                   false, "The internal subset of the document type declaration is longer than 65536 bytes"},
        CostlyCase{"AttributeDefaultsInTheInternalSubset",
                   [] { return "<!DOCTYPE r [<!ATTLIST e" + AttributeDefaults(5000) + ">]><r/>"; }, false,
                   "The document type declaration declares more than 256 attribute defaults"}),
    [](const testing::TestParamInfo<CostlyCase>& info) { return std::string(info.param.name); });

TEST(DocumentLimits, AreFarAboveARealMessageAndExact) {
  {
    const Outcome at = LoadText("<r" + Attributes(256) + "/>");
    EXPECT_TRUE(at.loaded) << at.reason;
    const Outcome past = LoadText("<r>\n<s" + Attributes(257) + "/></r>");
    EXPECT_FALSE(past.loaded);
    EXPECT_EQ(past.reason, "Line 2: An element has more than 256 attributes");
  }
  {
    // Declarations in scope add up over the levels; those of siblings do not.
    std::string nested;
    for (int level = 0; level < 4; ++level) nested += "<e" + NamespaceDeclarations(64, "p" + std::to_string(level)) + ">";
    std::string close;
    for (int level = 0; level < 4; ++level) close += "</e>";
    EXPECT_TRUE(LoadText(nested + close).loaded);
    const Outcome past = LoadText(nested + "\n<f xmlns:one='urn:more'/>" + close);
    EXPECT_FALSE(past.loaded);
    EXPECT_EQ(past.reason, "Line 2: More than 256 namespace declarations are in scope");
    std::string siblings = "<r>";
    for (int i = 0; i < 200; ++i) siblings += "<s" + NamespaceDeclarations(200) + "/>";
    EXPECT_TRUE(LoadText(siblings + "</r>").loaded);
  }
  {
    const std::string element = "<r>" + std::string(10000, ' ') + "<e/></r>";
    const Outcome at = LoadText("<!DOCTYPE r [<!ATTLIST e" + AttributeDefaults(256) + ">]>" + element);
    EXPECT_TRUE(at.loaded) << at.reason;
    const Outcome past = LoadText("<!DOCTYPE r [\n<!ATTLIST e" + AttributeDefaults(257) + ">]>" + element);
    EXPECT_FALSE(past.loaded);
    EXPECT_EQ(past.reason, "Line 2: The document type declaration declares more than 256 attribute defaults");
    // Attributes declared without a default cost nothing and are not counted.
    std::string implied = "<!DOCTYPE r [<!ATTLIST e";
    for (int i = 0; i < 1000; ++i) implied += " i" + std::to_string(i) + " CDATA #IMPLIED";
    EXPECT_TRUE(LoadText(implied + ">]>" + element).loaded);
  }
}

// libxml2 keeps every distinct name and namespace URI in a dictionary whose
// look-ups slow down as it fills, and which fails once full (with a reason
// that names something else, such as an empty namespace): a document may
// hold 100,000 distinct names and URIs of 10,000,000 bytes in all, exactly,
// whatever their sizes, and one past either limit is refused, saying which.
// Text and bytes go the same way.
void ExpectLoadsBothWays(const std::string& document, const char* what) {
  const Outcome text = LoadText(document);
  EXPECT_TRUE(text.loaded) << what << ": " << text.reason;
  const Outcome bytes = LoadBytes(document);
  EXPECT_TRUE(bytes.loaded) << what << ": " << bytes.reason;
}

void ExpectRefusedBothWays(const std::string& document, const std::string& reason, const char* what) {
  for (const Outcome& o : {LoadText(document), LoadBytes(document)}) {
    EXPECT_FALSE(o.loaded) << what;
    EXPECT_EQ(o.reason, reason) << what;
  }
}

// "urn:<n>:xxx...", length bytes long.
std::string LongUri(size_t n, size_t length) {
  std::string uri = "urn:" + std::to_string(n) + ":";
  if (uri.size() < length) uri.append(length - uri.size(), 'x');
  return uri;
}

TEST(DocumentLimits, DistinctNamesAndNamespaceURIs) {
  // <r> and count - 1 distinct empty elements: count distinct names.
  auto elements = [](int count, const std::string& last = "") {
    std::string s = "<r>";
    for (int i = 1; i < count; ++i) s += "<n" + std::to_string(i) + "/>";
    return s + last + "</r>";
  };
  const std::string tooMany = "Line 1: The document holds more than 100000 distinct names and namespace URIs";
  ExpectLoadsBothWays(elements(100000), "100000 element names");
  ExpectRefusedBothWays(elements(100001), tooMany, "100001 element names");
  // Every kind of name counts, once: the kind's new names on an element
  // that adds nothing else, after enough element names to reach 100,000
  // with them, or to pass it by one.
  struct Kind {
    const char* what;
    std::string last;
    int adds;  // distinct names it adds
  };
  const Kind kinds[] = {
      {"an attribute name", "<n1 a=''/>", 1},
      {"a prefix and its URI", "<p:n1 xmlns:p='urn:p'/>", 2},
      {"a default namespace URI", "<n1 xmlns='urn:d'/>", 1},
      {"a prefix and URI declared and not used", "<n1 xmlns:q='urn:q'/>", 2},
      {"the prefix xml, its URI and the attribute's name", "<n1 xml:space='default'/>", 3},
      {"a processing instruction's target", "<?t?>", 1},
  };
  for (const Kind& k : kinds) {
    ExpectLoadsBothWays(elements(100000 - k.adds, k.last), k.what);
    ExpectRefusedBothWays(elements(100001 - k.adds, k.last), tooMany, k.what);
  }
  // Names repeated count once, the empty namespace URI not at all.
  std::string repeated = "<r xmlns=''>";
  for (int i = 0; i < 200000; ++i) repeated += "<n" + std::to_string(i % 100) + " xmlns=''/>";
  ExpectLoadsBothWays(repeated + "</r>", "repeated names");

  // Bytes: <r> and <e xmlns:p='...'/> declare r, e and p (3 bytes) and URIs.
  auto uris = [](const std::vector<size_t>& lengths) {
    std::string s = "<r>\n";
    for (size_t i = 0; i < lengths.size(); ++i) s += "<e xmlns:p='" + LongUri(i, lengths[i]) + "'/>\n";
    return s + "</r>";
  };
  const std::string tooLong = "The distinct names and namespace URIs of the document take more than 10000000 bytes";
  std::vector<size_t> exactly(2499, 4000);
  exactly.push_back(10000000 - 3 - 2499 * 4000);
  ExpectLoadsBothWays(uris(exactly), "10000000 bytes");
  ++exactly.back();
  ExpectRefusedBothWays(uris(exactly), "Line 2501: " + tooLong, "10000001 bytes");
  // libxml2 alone refused each of these once its string pools passed 10 MB,
  // with a reason about something else: a URI of 2.6 MB, one of 4.9 MB,
  // 4.9 and 5.4 MB of 4,000-byte URIs, and 8.25 MB in the pattern of sizes
  // that leaves the pools emptiest.
  ExpectLoadsBothWays(uris({2600000}), "a URI of 2,600,000 bytes");
  ExpectLoadsBothWays(uris({4900000}), "a URI of 4,900,000 bytes");
  ExpectLoadsBothWays(uris(std::vector<size_t>(1225, 4000)), "1225 URIs of 4,000 bytes");
  ExpectLoadsBothWays(uris(std::vector<size_t>(1360, 4000)), "1360 URIs of 4,000 bytes");
  ExpectLoadsBothWays(uris({29470, 109039, 403444, 1492743, 6219962}), "the emptiest pools");
  // Past the limit in one start tag: libxml2 takes in all its names before
  // they are counted.
  std::string oneTag = uris(std::vector<size_t>(1225, 4000));
  oneTag.insert(oneTag.size() - 4, "<e xmlns:p0='" + LongUri(1225, 2600000) + "' xmlns:p1='" +
                                       LongUri(1226, 2600000) + "'/>\n");
  ExpectRefusedBothWays(oneTag, "Line 1227: " + tooLong, "one start tag");
}

}  // namespace

// The runtime's keyed hash, by which its tables place strings and pointers
// that a document decides.
namespace xmlbind::detail {
uint64_t SipHash24(uint64_t key0, uint64_t key1, const void* data, size_t size) noexcept;
uint64_t KeyedHash(const void* data, size_t size) noexcept;
}  // namespace xmlbind::detail

namespace {

TEST(KeyedHash, IsSipHashUnderASecretKey) {
  // The reference vectors: key 00 01 ... 0f, messages 00 01 ... of 0 to 8
  // and 15 bytes.
  uint8_t message[15];
  for (uint8_t i = 0; i < 15; ++i) message[i] = i;
  const uint64_t k0 = 0x0706050403020100ull, k1 = 0x0f0e0d0c0b0a0908ull;
  const uint64_t expected[] = {0x726fdb47dd0e0e31ull, 0x74f839c593dc67fdull, 0x0d6c8009d9a94f5aull,
                               0x85676696d7fb7e2dull, 0xcf2794e0277187b7ull, 0x18765564cd99a68dull,
                               0xcbc9466e58fee3ceull, 0xab0200f58b01d137ull, 0x93f5f5799a932462ull};
  for (size_t size = 0; size < std::size(expected); ++size)
    EXPECT_EQ(detail::SipHash24(k0, k1, message, size), expected[size]) << size << " bytes";
  EXPECT_EQ(detail::SipHash24(k0, k1, message, 15), 0xa129ca6149be45e5ull);

  // Strings that all fall in one place of a table of 256 slots under the
  // standard library's fixed hash spread over it under the keyed one (about
  // 162 places expected of 256 random ones; 100 or fewer is all but
  // impossible unless the key is missing).
  std::vector<std::string> chosen;
  for (uint64_t k = 0; chosen.size() < 256; ++k) {
    std::string uri = "urn:x:" + std::to_string(k);
    if ((std::hash<std::string_view>{}(uri) & 255) == 0) chosen.push_back(std::move(uri));
  }
  std::vector<bool> used(256);
  size_t places = 0;
  for (const std::string& uri : chosen) {
    const size_t place = detail::KeyedHash(uri.data(), uri.size()) & 255;
    if (!used[place]) ++places;
    used[place] = true;
  }
  EXPECT_GT(places, 100u);
}

TEST(DocumentLimits, ManyElementsJustWithinTheLimitsAreReadQuickly) {
  // 2 MB of start tags with 200 attributes, each name looked up among 200
  // namespace declarations in scope: the most each may cost, many times over.
  std::string xml = "<r" + NamespaceDeclarations(200) + ">\n";
  const std::string item = "<p0:i" + Attributes(200, "p0:a") + "/>\n";
  while (xml.size() < 2000000) xml += item;
  xml += "</r>";
  const Outcome o = LoadText(xml);
  EXPECT_TRUE(o.loaded) << o.reason;
  EXPECT_LT(o.took, kQuick);
}

TEST(DocumentLimits, DtdAttributeDefaultsAreNeverApplied) {
  // libxml2 applied defaulted namespace declarations even so, and added the
  // defaults to every start tag of their element.
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadXml("<!DOCTYPE r [<!ATTLIST r xmlns CDATA 'urn:x' a CDATA 'x'>]><r/>")) << doc.ParseErrorReason();
  EXPECT_EQ(doc.DocumentElement()->namespaceURI(), "");
  EXPECT_EQ(doc.DocumentElement()->firstAttribute(), nullptr);
  EXPECT_FALSE(doc.LoadXml("<!DOCTYPE r [<!ATTLIST r xmlns:p CDATA 'urn:p'>]><r><p:x/></r>"));
  EXPECT_EQ(doc.ParseErrorReason(), "Line 1: Namespace prefix p on x is not defined");

  std::string many = "<!DOCTYPE r [<!ATTLIST e" + AttributeDefaults(256) + ">]><r>";
  while (many.size() < 2000000) many += "<e/>";
  many += "</r>";
  const Outcome o = LoadText(many);
  EXPECT_TRUE(o.loaded) << o.reason;
  EXPECT_LT(o.took, kQuick);
}

// ---------------------------------------------------------------------------
// Encodings: a byte order mark, or the first bytes of UTF-16 and UCS-4, name
// the encoding; a declaration that names another is a fatal error, and
// libxml2 would have decoded the rest wrongly or not noticed at all.

TEST(DocumentEncodingContradictions, AreRefusedForBytesAndFiles) {
  const std::string body = "<r>" + kMueller + "</r>";
  const std::u16string body16 = u"<r>M\u00FCller</r>";
  auto declared = [](const char* encoding) { return std::string("<?xml version='1.0' encoding='") + encoding + "'?>"; };
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"UTF-16 without a byte order mark declared UTF-8", Utf16(Widened(declared("UTF-8")) + body16, false, false),
       "Line 1: The document is written in UTF-16 (as its first bytes show) but declares the encoding 'UTF-8'"},
      {"big-endian UTF-16 without a byte order mark declared UTF-8",
       Utf16(Widened(declared("utf-8")) + body16, true, false),
       "The document is written in UTF-16 (as its first bytes show) but declares the encoding 'utf-8'"},
      {"UTF-16 with a byte order mark declared UTF-8", Utf16(Widened(declared("UTF-8")) + body16, false, true),
       "Line 1: The document starts with a UTF-16 byte order mark but declares the encoding 'UTF-8'"},
      {"big-endian UTF-16 declared ISO-8859-1", Utf16(Widened(declared("ISO-8859-1")) + body16, true, true),
       "The document starts with a UTF-16 byte order mark but declares the encoding 'ISO-8859-1'"},
      {"UTF-16 of the other byte order", Utf16(Widened(declared("UTF-16BE")) + body16, false, true),
       "The document starts with a UTF-16 byte order mark but declares the encoding 'UTF-16BE'"},
      // "Müller" was read as "MÃ¼ller".
      {"UTF-8 byte order mark declared ISO-8859-1", "\xEF\xBB\xBF" + declared("ISO-8859-1") + body,
       "Line 1: The document starts with a UTF-8 byte order mark but declares the encoding 'ISO-8859-1'"},
      {"UTF-8 byte order mark declared US-ASCII", "\xEF\xBB\xBF" + declared("US-ASCII") + "<r/>",
       "The document starts with a UTF-8 byte order mark but declares the encoding 'US-ASCII'"},
      {"UCS-4 declared UTF-8",
       [&] {
         std::string s;
         for (char c : declared("UTF-8") + "<r/>") s += std::string("\0\0\0", 3) + c;
         return s;
       }(),
       "The document is written in UCS-4 (as its first bytes show) but declares the encoding 'UTF-8'"},
  };
  const auto dir = std::filesystem::path(testing::TempDir()) / ("hostile_encoding_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome bytes = LoadBytes(c.bytes);
    EXPECT_FALSE(bytes.loaded);
    EXPECT_NE(bytes.reason.find(c.reason), std::string::npos) << bytes.reason;
    const std::string file = (dir / "contradiction.xml").string();
    std::ofstream(file, std::ios::binary) << c.bytes;
    try {
      EmptyFactory().FromXmlFile(file);
      ADD_FAILURE() << "loaded";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), errc::ParseFailed);
      EXPECT_NE(e.Description().find(c.reason), std::string::npos) << e.Description();
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(DocumentEncodingContradictions, ConsistentDeclarationsAreRead) {
  const std::u16string body16 = u"<r>M\u00FCller</r>";
  auto declared = [](const char* encoding) { return std::string("<?xml version='1.0' encoding='") + encoding + "'?>"; };
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8 byte order mark declared utf-8", "\xEF\xBB\xBF" + declared("utf-8") + "<r>" + kMueller + "</r>"},
      {"UTF-8 byte order mark without declaration", "\xEF\xBB\xBF<r>" + kMueller + "</r>"},
      {"UTF-16 declared UTF-16", Utf16(Widened(declared("UTF-16")) + body16, false, true)},
      {"UTF-16 declared UTF-16LE", Utf16(Widened(declared("UTF-16LE")) + body16, false, true)},
      {"big-endian UTF-16 declared UTF-16BE", Utf16(Widened(declared("UTF-16BE")) + body16, true, true)},
      {"UTF-16 without a byte order mark declared UTF-16", Utf16(Widened(declared("UTF-16")) + body16, false, false)},
      {"ISO-8859-1", declared("ISO-8859-1") + "<r>M\xFCller</r>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadBytes(c.bytes.data(), c.bytes.size())) << doc.ParseErrorReason();
    EXPECT_EQ(doc.DocumentElement()->text(), kMueller);
  }
  // Text is taken as UTF-8 whatever it declares.
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadXml("\xEF\xBB\xBF" + declared("ISO-8859-1") + "<r>" + kMueller + "</r>"));
  EXPECT_EQ(doc.DocumentElement()->text(), kMueller);
}

TEST(DocumentEncodingContradictions, BytesThatDoNotDecodeAreRefusedQuietly) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"lone surrogate in a text", Utf16(u"<r>a\xD800" u"b</r>", false, true),
       "Line 1: Premature end of data in tag r line 1 (input conversion failed due to input error, bytes 0x00 0xD8 0x62 "
       "0x00)"},
      // Dropped without a word before, after the document element.
      {"lone surrogate at the end", Utf16(u"<r>ab</r>\xD800", false, true),
       "Line 1: The document ends inside a character"},
      {"odd byte at the end", Utf16(u"<r>ab</r>", false, true) + "x", "Line 1: The document ends inside a character"},
      {"Shift_JIS lead byte without its second byte", "<?xml version='1.0' encoding='Shift_JIS'?>\n<r>\x81</r>",
       "input conversion failed due to input error, bytes 0x81 0x3C 0x2F 0x72"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StderrCapture err;
    const Outcome o = LoadBytes(c.bytes);
    EXPECT_EQ(err.Text(), "");
    EXPECT_FALSE(o.loaded);
    EXPECT_NE(o.reason.find(c.reason), std::string::npos) << o.reason;
  }
}

// ---------------------------------------------------------------------------
// Files: only a regular file of at most a document's size is read. Before, a
// device was read until memory ran out, a sparse file read whole, a pipe
// waited for a writer forever.

class HostileFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("hostile_test_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Loads the file on another thread, so that a load that waits fails the
  // test instead of hanging it; unblock ends such a wait.
  static Outcome LoadFile(const std::string& path, const std::function<void()>& unblock = {}) {
    auto loading = std::async(std::launch::async, [path] {
      return Load([&](XmlDocument& doc) { return doc.Load(path); });
    });
    if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "the load of " << path << " is still waiting";
      if (unblock) unblock();
    }
    return loading.get();
  }

  std::filesystem::path dir_;
};

TEST_F(HostileFile, DevicesAreRefusedWithoutReading) {
  for (const std::string device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
    if (::access(device.c_str(), R_OK) != 0) continue;
    SCOPED_TRACE(device);
    const Outcome o = LoadFile(device);
    EXPECT_FALSE(o.loaded);
    EXPECT_EQ(o.reason, "The file '" + device + "' cannot be read: it is a character device, not a regular file");
    EXPECT_LT(o.took, kQuick);
  }
  // The descriptor is looked at, not the name.
  const std::string link = (dir_ / "looks-like.xml").string();
  std::filesystem::create_symlink("/dev/zero", link);
  const Outcome o = LoadFile(link);
  EXPECT_EQ(o.reason, "The file '" + link + "' cannot be read: it is a character device, not a regular file");
}

TEST_F(HostileFile, APipeIsRefusedWithoutWaitingForAWriter) {
  const std::string fifo = (dir_ / "pipe.xml").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const Outcome o = LoadFile(fifo, [&fifo] {
    // A writer that opens and closes ends the reader's wait.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  EXPECT_FALSE(o.loaded);
  EXPECT_EQ(o.reason, "The file '" + fifo + "' cannot be read: it is a pipe, not a regular file");
  EXPECT_LT(o.took, kQuick);
}

TEST_F(HostileFile, AFileLargerThanADocumentIsRefusedBeforeReading) {
  // Three gigabytes of nothing: a sparse file takes no space.
  const std::string big = (dir_ / "sparse.xml").string();
  const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const bool sized = ::ftruncate(fd, off_t{3} << 30) == 0;
  ::close(fd);
  if (!sized) GTEST_SKIP() << "no sparse files here";
  const Outcome o = LoadFile(big);
  EXPECT_FALSE(o.loaded);
  EXPECT_EQ(o.reason, "The file '" + big + "' is too large: 3221225472 bytes; a document has at most 2147483647");
  EXPECT_LT(o.took, kQuick);
}

TEST_F(HostileFile, LoadingRaisesTheParseErrorWithTheReason) {
  const EmptyFactory factory;
  struct Case {
    std::string file, reason;
  };
  const Case cases[] = {
      {"/dev/zero", "The file '/dev/zero' cannot be read: it is a character device, not a regular file"},
      {dir_.string(), "The file '" + dir_.string() + "' cannot be opened: Is a directory"},
  };
  for (const Case& c : cases) {
    try {
      factory.FromXmlFile(c.file);
      ADD_FAILURE() << c.file << " was loaded";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), errc::ParseFailed);
      EXPECT_EQ(e.Source(), "XmlObjectBase");
      EXPECT_EQ(e.Description(), "Failed to parse XML File " + c.file + "\r\n" + c.reason);
    }
  }
}

// ---------------------------------------------------------------------------
// Nothing reaches the host's standard error: libxml2 reports characters
// outside XML's range while matching a pattern, and conversion failures while
// decoding, through handlers of the thread.

const EntrySpec kCodeEntry[] = {
    {EntryKind::SimpleElement, false, "code", "", "Code", "", EntryTypeCode_String, 1, "[A-Z]{2}[0-9]*", -1, -1, -1,
     nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr},
    {EntryKind::SimpleElement, false, "note", "", "Note", "", EntryTypeCode_String, 1, ".{1,5}", -1, -1, -1, nullptr,
     nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr},
};
const MemberSpec kCodeMembers[] = {{"Code", MemberKind::Text, 1}, {"Note", MemberKind::Text, 2}};
const LibraryMeta kSampleLibrary = {"Sample", "", nullptr, 0, nullptr, 0, nullptr, 1, 0, kNoLists, 0, &NoFactory,
                                    nullptr};
const ClassMeta kCodeClass{&kSampleLibrary, 1, "Coded", "Coded", "", kCodeEntry, 2, kCodeMembers, 2, nullptr};

int g_hostMessages = 0;
void HostHandler(void*, xmlErrorPtr) { ++g_hostMessages; }

TEST(QuietLibxml, NonCharactersInAPatternCheckArePrintedNowhere) {
  const std::string fffe = "\xEF\xBF\xBE", ffff = "\xEF\xBF\xBF";
  DescriptionSlot slot;
  const ClassDescription& d = slot.Get(kCodeClass);
  struct Case {
    int32_t entry;
    std::string value;
    int32_t number;  // 0: accepted
  };
  const Case cases[] = {
      {1, "DE" + fffe, errc::PatternMismatch},
      {1, ffff + "12", errc::PatternMismatch},
      {1, "DE12", 0},
      // Not even '.' matches them: XML cannot carry them.
      {2, fffe + ffff, errc::PatternMismatch},
      {2, "a" + ffff, errc::PatternMismatch},
      {2, "abc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    StderrCapture err;
    int32_t number = 0;
    try {
      d.ValidateValue(c.entry, c.value);
    } catch (const Error& e) {
      number = e.Number();
    }
    EXPECT_EQ(err.Text(), "");
    EXPECT_EQ(number, c.number);
  }
  StderrCapture err;
  EXPECT_FALSE(Pattern(".*").Matches(fffe + ffff));
  EXPECT_FALSE(Pattern("[^a]+").Matches(fffe));
  EXPECT_TRUE(Pattern(".*").Matches("any"));
  EXPECT_EQ(err.Text(), "");
}

TEST(QuietLibxml, AHostsOwnHandlersAreKept) {
  // A host that uses libxml2 itself gets its handlers back, and none of the
  // runtime's messages.
  g_hostMessages = 0;
  int context = 0;
  xmlSetStructuredErrorFunc(&context, &HostHandler);
  EXPECT_FALSE(Pattern(".+").Matches("\xEF\xBF\xBE"));
  const std::string undecodable = Utf16(u"<r>\xD800</r>", false, true);
  XmlDocument doc;
  EXPECT_FALSE(doc.LoadBytes(undecodable.data(), undecodable.size()));
  EXPECT_FALSE(doc.LoadXml("<r><unclosed></r>"));
  EXPECT_THROW(Pattern("[unclosed"), Error);
  EXPECT_EQ(g_hostMessages, 0);
  EXPECT_EQ(xmlStructuredError, &HostHandler);
  EXPECT_EQ(xmlStructuredErrorContext, &context);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
}

}  // namespace
