/*
 * Exercises the xmlbind registry runtime through its public calls. Guid parsing, formatting,
 * ordering and SHA-256 based derivation are checked first. Next comes the Registry's text file of
 * class, interface and type library lines: escaping, sorted output, refusal of bad input without
 * touching the file, and forked processes writing at once. The default registry path chosen from
 * environment variables is checked next, then ReadElfSection on small handmade ELF images in four
 * layouts and on the test binary itself. TempDirTest gives each test a fresh directory for those
 * files, and CatchError turns a raised xmlbind::Error into a value whose number, source and
 * description the tests inspect.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "xmlbind/Error.hpp"
#include "xmlbind/Guid.hpp"
#include "xmlbind/Registry.hpp"
#include "xmlbind/Text.hpp"

// Carried by the test binary itself and read back from /proc/self/exe.
__attribute__((section(".xmlbind_test"), used)) const char kSectionData[] = "hello section";

namespace {

namespace fs = std::filesystem;
using xmlbind::Guid;
using xmlbind::Registry;

// Lowercase hex, high nibble first, two digits per byte; for example byte 0xAB becomes "ab", so a
// 32-byte digest becomes 64 characters comparable with the expected strings below.
std::string Hex(const uint8_t* data, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 0x0F];
  }
  return out;
}

// Reads the whole file as raw bytes; if the file cannot be opened the stream buffer yields end at
// once, so the result is an empty string rather than an exception.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates and writes exactly the bytes of text; the size comes from the view, so embedded NUL
// bytes are written too and nothing is added at the end.
void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), std::streamsize(text.size()));
}

// The Error that f raises; a test failure when it raises none.
xmlbind::Error CatchError(const std::function<void()>& f) {
  // Only xmlbind::Error is caught here; any other exception leaves this helper and fails the test
  // through gtest's own handling.
  try {
    f();
  } catch (const xmlbind::Error& e) {
    return e;
  }
  // Reached only when f returned normally; ADD_FAILURE records a failure but lets the caller go
  // on.
  ADD_FAILURE() << "no xmlbind::Error raised";
  // The returned Error has number 0 and empty texts, so the caller's checks on number, source and
  // description fail as well and show what was expected.
  return xmlbind::Error(0, "", "");
}

// A directory under /tmp, removed with its contents at the end of the test.
class TempDirTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the trailing XXXXXX in place with a unique suffix and creates the directory
  // with mode 0700, so parallel runs never share a directory.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "xmlbind-registry-XXXXXX").string();
    // ASSERT inside SetUp stops this test before its body runs, so dir_ is never used while empty.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // The error_code overload keeps a failed removal from throwing out of TearDown.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // Root for every file a test creates; set once per test and never changed afterwards.
  fs::path dir_;
};

// ---- Guid -------------------------------------------------------------------

TEST(Guid, ParsesEitherCaseAndFormatsUpperCaseInTextOrder) {
  // Digits are in mixed case; each byte must equal i * 0x11, e.g. bytes[10] is 0xAA, so bytes are
  // kept in the order their digits appear, with no reordering of the first three groups.
  const auto guid = Guid::Parse("{00112233-4455-6677-8899-aAbBcCdDeEfF}");
  ASSERT_TRUE(guid.has_value());
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(guid->bytes[i], uint8_t(i * 0x11)) << i;
  EXPECT_EQ(guid->ToString(), "{00112233-4455-6677-8899-AABBCCDDEEFF}");

  // Nil, all-ones and a mixed value must format back to the exact uppercase text, and parsing the
  // formatted text must give an equal Guid.
  for (const char* text : {"{00000000-0000-0000-0000-000000000000}", "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}",
                           "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"}) {
    const auto parsed = Guid::Parse(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(parsed->ToString(), text);
    EXPECT_EQ(Guid::Parse(parsed->ToString()), parsed);
  }
}

TEST(Guid, RefusesAnythingButTheBracedForm) {
  // Each refused entry differs from a valid braced form in one respect, named by its comment; the
  // last one has an explicit length of 38 so the embedded NUL stays inside the view and the parser
  // must reject it instead of stopping there.
  const std::string_view refused[] = {
      "",
      "00112233-4455-6677-8899-AABBCCDDEEFF",     // no braces
      "{00112233-4455-6677-8899-AABBCCDDEEFF",    // no closing brace
      "00112233-4455-6677-8899-AABBCCDDEEFF}",    // no opening brace
      "(00112233-4455-6677-8899-AABBCCDDEEFF)",   // other brackets
      "}00112233-4455-6677-8899-AABBCCDDEEFF{",   // braces swapped
      "{00112233445566778899AABBCCDDEEFF}",       // no hyphens
      "{0011223-34455-6677-8899-AABBCCDDEEFF}",   // hyphen one place early
      "{00112233-4455-6677-8899A-ABBCCDDEEFF}",   // hyphen one place late
      "{00112233-4455-6677-8899-AABBCCDDEEF}",    // one digit short
      "{00112233-4455-6677-8899-AABBCCDDEEFF0}",  // one digit over
      "{00112233-4455-6677-8899-AABBCCDDEEFG}",   // not a hex digit
      "{00112233-4455-6677-8899-AABBCCDDEE F}",   // space
      "{+0112233-4455-6677-8899-AABBCCDDEEFF}",   // sign
      " {00112233-4455-6677-8899-AABBCCDDEEFF}",  // leading space
      "{00112233-4455-6677-8899-AABBCCDDEEFF} ",  // trailing space
      "{00112233_4455_6677_8899_AABBCCDDEEFF}",   // other separators
      std::string_view("{00112233-4455-6677-8899-AABBCCDDEE\0F}", 38),
  };
  // The quotes around the text make leading and trailing spaces visible in a failure message.
  for (std::string_view text : refused) EXPECT_FALSE(Guid::Parse(text).has_value()) << "'" << text << "'";
}

// A default-constructed Guid is nil, and ordering compares the 16 bytes with byte 0 most
// significant: low has only its last byte set, high only its first.
TEST(Guid, NilAndOrdering) {
  EXPECT_TRUE(Guid{}.IsNil());
  const auto low = *Guid::Parse("{00000000-0000-0000-0000-000000000001}");
  const auto high = *Guid::Parse("{01000000-0000-0000-0000-000000000000}");
  EXPECT_FALSE(low.IsNil());
  EXPECT_LT(Guid{}, low);
  EXPECT_LT(low, high);  // the first byte weighs most
  EXPECT_NE(low, high);
}

// Known SHA-256 digests, including lengths chosen around the 64-byte block: 55 bytes plus the 0x80
// marker and 8 length bytes fill one block exactly, 56 and 63 spill into a second block, 64 is a
// full block followed by a padding block, 119 fills two blocks exactly, and a million bytes runs
// through many blocks.
TEST(Sha256, MatchesKnownDigests) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      // Lengths around the padding boundaries: one final block, two final
      // blocks, a full block with padding in a block of its own.
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    const auto digest = xmlbind::Sha256(c.input);
    // The length goes into the message because the million-byte input itself is too long to print.
    EXPECT_EQ(Hex(digest.data(), digest.size()), c.digest) << "length " << c.input.size();
  }
}

// Derive takes the first 16 bytes of the SHA-256 digest and sets version and variant bits: for
// "abc" the digest starts ba7816bf8f01cfea4141..., byte 6 cf becomes 4f (high nibble 4) and byte 8
// 41 becomes 81 (top two bits 10), the rest unchanged.
TEST(Guid, DeriveIsStableVersionFourAndDistinct) {
  // Pinned: a derived identifier must never change between builds, or every
  // registered class would get a new identifier.
  EXPECT_EQ(Guid::Derive("abc").ToString(), "{BA7816BF-8F01-4FEA-8141-40DE5DAE2223}");
  // Derivation has no hidden state, so the same seed gives equal results.
  EXPECT_EQ(Guid::Derive("Orvantel.Document"), Guid::Derive("Orvantel.Document"));

  // 2000 seeds must all carry version nibble 4 in byte 6 and variant bits 10 in byte 8, and a
  // std::set of the results must hold 2000 distinct values.
  std::set<Guid> seen;
  for (int i = 0; i < 2000; ++i) {
    const Guid guid = Guid::Derive("class " + std::to_string(i));
    EXPECT_EQ(guid.bytes[6] >> 4, 4) << i;
    EXPECT_EQ(guid.bytes[8] & 0xC0, 0x80) << i;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 2000u);
  // The whole view is hashed, so an empty seed and a single NUL byte derive different identifiers.
  EXPECT_NE(Guid::Derive(""), Guid::Derive(std::string_view("\0", 1)));
}

// ---- Registry ---------------------------------------------------------------

Registry::ClassEntry MakeClass(std::string_view seed, std::string file = "/usr/lib/libexample.so") {
  // Aggregate order is clsid, progId, file, threadingModel, name; the clsid depends only on seed,
  // so calling this again with the same seed rebuilds an equal entry, which the concurrency tests
  // rely on.
  return {Guid::Derive(seed), "Example." + std::string(seed), std::move(file), "Apartment", std::string(seed)};
}

// lcid stays at its default; only libid depends on seed, so two calls with the same seed and
// version compare equal.
Registry::TypeLibEntry MakeTypeLib(std::string_view seed, int major = 1, int minor = 0) {
  Registry::TypeLibEntry entry;
  entry.libid = Guid::Derive(seed);
  entry.major = major;
  entry.minor = minor;
  entry.file = "/usr/lib/libexample.so";
  entry.helpString = "Example library " + std::string(seed);
  return entry;
}

// libid is derived from the library name, so the default "Lib" gives the same identifier as
// MakeTypeLib("Lib").libid.
Registry::InterfaceEntry MakeInterface(std::string_view seed, std::string_view library = "Lib") {
  return {Guid::Derive(seed), "_" + std::string(seed), Guid::Derive(library)};
}

class RegistryTest : public TempDirTest {
 protected:
  // Two directory levels under dir_ that do not exist yet, so the first write must create them.
  std::string RegistryPath() const { return (dir_ / "data" / "xmlbind" / "registry").string(); }
};

TEST_F(RegistryTest, RegisterReplaceAndUnregister) {
  Registry registry(RegistryPath());
  // No file exists yet; a missing file reads as empty instead of raising.
  EXPECT_TRUE(registry.Classes().empty());  // missing file reads as empty
  const auto a = MakeClass("A"), b = MakeClass("B");
  const auto lib = MakeTypeLib("Lib", 2, 1);
  // The two-argument Register takes classes and type libraries.
  registry.Register({a, b}, {lib});
  // Masking with perms::all drops set-uid, set-gid and sticky bits, leaving the plain 0755 the
  // created directory must have.
  EXPECT_EQ(fs::status(fs::path(RegistryPath()).parent_path()).permissions() & fs::perms::all,
            fs::perms(0755));

  EXPECT_EQ(registry.FindClass(a.clsid), a);
  EXPECT_EQ(registry.FindClass(b.clsid), b);
  EXPECT_EQ(registry.FindTypeLibrary(lib.libid), lib);
  // Classes and type libraries are kept in separate tables, so looking up a libid among classes
  // finds nothing, and the other way round.
  EXPECT_FALSE(registry.FindClass(lib.libid).has_value());  // separate tables
  EXPECT_FALSE(registry.FindTypeLibrary(a.clsid).has_value());

  // Same id again replaces; within one call the later entry wins.
  auto a2 = MakeClass("A", "/opt/other/libexample.so");
  // a2 and a3 share a clsid; a3 comes later in the same call and must be the one kept.
  auto a3 = a2;
  a3.threadingModel = "Both";
  auto lib2 = MakeTypeLib("Lib", 3, 0);
  // lcid is set so replacement is seen to carry every field, not only the version.
  lib2.lcid = 1033;
  registry.Register({a2, a3}, {lib2});
  EXPECT_EQ(registry.FindClass(a.clsid), a3);
  EXPECT_EQ(registry.FindTypeLibrary(lib.libid), lib2);
  // Replacement keeps the entry count at two classes and one library.
  EXPECT_EQ(registry.Classes().size(), 2u);
  EXPECT_EQ(registry.TypeLibraries().size(), 1u);

  // Exactly the named entries go; unknown ids are ignored.
  registry.Unregister({a.clsid, Guid::Derive("never registered")}, {});
  EXPECT_FALSE(registry.FindClass(a.clsid).has_value());
  EXPECT_EQ(registry.FindClass(b.clsid), b);
  EXPECT_EQ(registry.FindTypeLibrary(lib.libid), lib2);
  registry.Unregister({}, {lib.libid});
  EXPECT_TRUE(registry.TypeLibraries().empty());
  EXPECT_EQ(registry.Classes(), std::vector<Registry::ClassEntry>{b});
}

TEST_F(RegistryTest, PersistsAcrossObjectsInIdentifierOrder) {
  std::vector<Registry::ClassEntry> classes;
  for (int i = 0; i < 20; ++i) classes.push_back(MakeClass("C" + std::to_string(i)));
  // A temporary Registry writes and a separate object reads, so all state lives in the file; L2
  // carries -1 and 65535 to show version numbers at these values survive the round trip.
  Registry(RegistryPath()).Register(classes, {MakeTypeLib("L1"), MakeTypeLib("L2", -1, 65535)});

  const Registry reader(RegistryPath());
  EXPECT_EQ(reader.Path(), RegistryPath());
  const auto read = reader.Classes();
  ASSERT_EQ(read.size(), classes.size());
  // Entries were added in seed order, yet come back sorted by clsid.
  EXPECT_TRUE(std::is_sorted(read.begin(), read.end(), [](const auto& x, const auto& y) { return x.clsid < y.clsid; }));
  for (const auto& entry : classes) EXPECT_EQ(reader.FindClass(entry.clsid), entry);
  EXPECT_EQ(reader.FindTypeLibrary(Guid::Derive("L2")), MakeTypeLib("L2", -1, 65535));
  // The first 19 bytes are the header line: name, space, format number 1 and the line break.
  EXPECT_EQ(ReadFile(RegistryPath()).substr(0, 19), "xmlbind-registry 1\n");
}

TEST_F(RegistryTest, ReadsAHandWrittenFile) {
  fs::create_directories(fs::path(RegistryPath()).parent_path());
  // Fields are separated by tabs, so the space inside the file path is kept as is; lowercase hex
  // in the libid is accepted, and escapes are decoded: a doubled backslash gives one backslash,
  // \x41 gives 'A', \n a line break and \t a tab.
  WriteFile(RegistryPath(),
            "xmlbind-registry 1\n"
            "class\t{11111111-2222-4333-8444-555555555555}\tOrvantel.Document\t/usr/lib/lib orvantel.so\tApartment\t"
            "Document\n"
            "typelib\t{aaaaaaaa-2222-4333-8444-555555555555}\t2\t10\t1033\tC:\\\\lib\\x41.so\tLine\\none\\tTab\n");
  const Registry registry(RegistryPath());
  const auto cls = registry.FindClass(*Guid::Parse("{11111111-2222-4333-8444-555555555555}"));
  ASSERT_TRUE(cls.has_value());
  EXPECT_EQ(cls->progId, "Orvantel.Document");
  EXPECT_EQ(cls->file, "/usr/lib/lib orvantel.so");
  EXPECT_EQ(cls->threadingModel, "Apartment");
  EXPECT_EQ(cls->name, "Document");
  // Looked up with uppercase hex although the file has lowercase, so parsing ignores hex case.
  const auto lib = registry.FindTypeLibrary(*Guid::Parse("{AAAAAAAA-2222-4333-8444-555555555555}"));
  ASSERT_TRUE(lib.has_value());
  EXPECT_EQ(lib->major, 2);
  EXPECT_EQ(lib->minor, 10);
  EXPECT_EQ(lib->lcid, 1033);
  EXPECT_EQ(lib->file, "C:\\libA.so");
  EXPECT_EQ(lib->helpString, "Line\none\tTab");
}

TEST_F(RegistryTest, AnyBytesInTextFieldsSurviveAndKeepTheFileUtf8) {
  // Values that would break a tab-separated, line-based file or its UTF-8 form: tabs, line breaks,
  // CR, backslashes, text that looks like an escape, NUL, control bytes, and invalid UTF-8
  // sequences.
  const std::string odd[] = {
      "",
      "tab\there",
      "line\nbreak\r\nand CR\r",
      "back\\slash\\",
      "\\t is not a tab",
      "\\x41",
      std::string("nul\0byte", 8),
      "\x01\x1f\x7f controls",
      "Zo\xC3\xAB \xE2\x9C\x93 \xF0\x9D\x84\x9E",  // valid UTF-8
      "bad \xFF\xFE \xC3 \xED\xA0\x80 \xF0\x9D\x84",  // not UTF-8: stray, cut-off, surrogate
      "/home/user/My Libraries/lib\txml\nbind.so",
  };
  std::vector<Registry::ClassEntry> classes;
  std::vector<Registry::TypeLibEntry> libs;
  for (size_t i = 0; i < std::size(odd); ++i) {
    // Every text field of the class gets the same odd value, so each field's escaping is tested.
    classes.push_back({Guid::Derive("odd " + std::to_string(i)), odd[i], odd[i], odd[i], odd[i]});
    auto lib = MakeTypeLib("odd lib " + std::to_string(i));
    lib.file = lib.helpString = odd[i];
    libs.push_back(lib);
  }
  Registry(RegistryPath()).Register(classes, libs);

  const Registry registry(RegistryPath());
  for (size_t i = 0; i < std::size(odd); ++i) {
    EXPECT_EQ(registry.FindClass(classes[i].clsid), classes[i]) << i;
    EXPECT_EQ(registry.FindTypeLibrary(libs[i].libid), libs[i]) << i;
  }
  const std::string text = ReadFile(RegistryPath());
  // The file stays valid UTF-8 even though some values are not, so bytes outside UTF-8 must be
  // written as escapes.
  EXPECT_TRUE(xmlbind::IsValidUtf8(text));
  // One line break per line: the header plus one per class and library, so every line break inside
  // a value is escaped.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::ptrdiff_t(1 + classes.size() + libs.size()));
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find('\0'), std::string::npos);
}

// Each case writes a damaged file; every read and write operation must raise RegistryFailed naming
// the file and the line, and the file must keep its bytes.
TEST_F(RegistryTest, MalformedFileNamesFileAndLineAndIsLeftAlone) {
  const std::string header = "xmlbind-registry 1\n";
  const std::string goodClass = "class\t{11111111-2222-4333-8444-555555555555}\tP\tF\tApartment\tN\n";
  const std::string goodInterface =
      "interface\t{11111111-2222-4333-8444-555555555555}\t_N\t{AAAAAAAA-2222-4333-8444-555555555555}\n";
  struct Case {
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"some other file\n", 1},
      {"xmlbind-registry 2\n", 1},
      {"xmlbind-registry 1", 1},  // cut off before the line end
      {header + "\n", 2},
      {header + "widget\t{11111111-2222-4333-8444-555555555555}\tP\tF\tApartment\tN\n", 2},
      {header + goodClass + "class\t{11111111-2222-4333-8444-555555555555}\tP\tF\tApartment\n", 3},
      {header + "class\t{11111111-2222-4333-8444-555555555555}\tP\tF\tApartment\tN\textra\n", 2},
      {header + "class\t11111111-2222-4333-8444-555555555555\tP\tF\tApartment\tN\n", 2},
      {header + "class\t{00000000-0000-0000-0000-000000000000}\tP\tF\tApartment\tN\n", 2},
      {header + "class\t{11111111-2222-4333-8444-555555555555}\tP\\q\tF\tApartment\tN\n", 2},
      {header + "class\t{11111111-2222-4333-8444-555555555555}\tP\\\tF\tApartment\tN\n", 2},
      {header + "class\t{11111111-2222-4333-8444-555555555555}\tP\tF\tApartment\tN\\x4\n", 2},
      {header + "class\t{11111111-2222-4333-8444-555555555555}\tP\tF\tApartment\tN\\xZZ\n", 2},
      {header + goodClass + goodClass, 3},
      {header + "typelib\t{11111111-2222-4333-8444-555555555555}\tone\t0\t0\tF\tH\n", 2},
      {header + "typelib\t{11111111-2222-4333-8444-555555555555}\t1\t+0\t0\tF\tH\n", 2},
      {header + "typelib\t{11111111-2222-4333-8444-555555555555}\t1\t0\t99999999999\tF\tH\n", 2},
      {header + "typelib\t{11111111-2222-4333-8444-555555555555}\t1\t\t0\tF\tH\n", 2},
      {header + goodClass + "class\t{21111111-2222-4333-8444-555555555555}\tP\tF\tApartment\tN", 3},
      // Interface entries: four fields, both identifiers braced and not nil.
      {header + "interface\t{11111111-2222-4333-8444-555555555555}\t_N\n", 2},
      {header + "interface\t{11111111-2222-4333-8444-555555555555}\t_N\t{AAAAAAAA-2222-4333-8444-555555555555}\tx\n",
       2},
      {header + "interface\t{11111111-2222-4333-8444-555555555555}\t_N\tAAAAAAAA-2222-4333-8444-555555555555\n", 2},
      {header + "interface\t{11111111-2222-4333-8444-555555555555}\t_N\t{00000000-0000-0000-0000-000000000000}\n", 2},
      {header + "interface\t{11111111-2222-4333-8444-555555555555}\t_N\t\n", 2},
      {header + "interface\t{00000000-0000-0000-0000-000000000000}\t_N\t{AAAAAAAA-2222-4333-8444-555555555555}\n", 2},
      {header + "interface\t{11111111-2222-4333-8444-555555555555}\t_N\\q\t{AAAAAAAA-2222-4333-8444-555555555555}\n",
       2},
      {header + goodClass + goodInterface +
           "interface\t{11111111-2222-4333-8444-555555555555}\t_M\t{BBBBBBBB-2222-4333-8444-555555555555}\n",
       4},
      {header + "Interface\t{11111111-2222-4333-8444-555555555555}\t_N\t{AAAAAAAA-2222-4333-8444-555555555555}\n", 2},
  };
  // The directory is created once; each case then overwrites the same file.
  fs::create_directories(fs::path(RegistryPath()).parent_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile(RegistryPath(), c.text);
    Registry registry(RegistryPath());
    // Register and Unregister are included: they must read and check the existing file first, and
    // raise instead of replacing a damaged file.
    for (const auto& attempt : std::vector<std::function<void()>>{
             [&] { registry.Classes(); },
             [&] { registry.FindTypeLibrary(Guid::Derive("x")); },
             [&] { registry.Interfaces(); },
             [&] { registry.FindInterface(Guid::Derive("x")); },
             [&] { registry.Register({MakeClass("new")}, {}); },
             [&] { registry.Unregister({Guid::Derive("x")}, {}); },
         }) {
      const auto error = CatchError(attempt);
      EXPECT_EQ(error.Number(), xmlbind::errc::RegistryFailed);
      EXPECT_EQ(error.Source(), "Registry");
      EXPECT_NE(error.Description().find(RegistryPath()), std::string::npos) << error.Description();
      EXPECT_NE(error.Description().find("line " + std::to_string(c.line) + ":"), std::string::npos)
          << error.Description();
    }
    // No attempt, not even a write, may have changed the damaged bytes.
    EXPECT_EQ(ReadFile(RegistryPath()), c.text);
  }
}

// A zero-byte file is not treated as missing its header; it reads as an empty registry, and
// Register can write into it.
TEST_F(RegistryTest, EmptyFileReadsAsEmptyRegistry) {
  fs::create_directories(fs::path(RegistryPath()).parent_path());
  WriteFile(RegistryPath(), "");
  Registry registry(RegistryPath());
  EXPECT_TRUE(registry.Classes().empty());
  registry.Register({MakeClass("A")}, {});
  EXPECT_EQ(registry.Classes().size(), 1u);
}

TEST_F(RegistryTest, RefusedRequestsLeaveTheFileAsItWas) {
  const std::string path = RegistryPath();
  Registry registry(path);
  // One class and one library form the known state that every refused request below must keep.
  registry.Register({MakeClass("kept")}, {MakeTypeLib("kept")});
  const std::string before = ReadFile(path);

  struct Case {
    const char* what;
    std::function<void()> sabotage;
    std::function<void()> request;
    const char* expected;  // part of the description
  };
  // The three-argument Register takes classes, interfaces, type libraries. A nil id anywhere
  // refuses the whole call, even with valid entries beside it. An interface must name a non-nil
  // library. A directory at path + ".tmp" or path + ".lock" makes the request fail with the system
  // message "Is a directory", so writes go through those two names.
  const Case cases[] = {
      {"nil class id", [] {}, [&] { registry.Register({MakeClass("new"), Registry::ClassEntry{}}, {}); }, "nil"},
      {"nil library id", [] {}, [&] { registry.Register({}, {Registry::TypeLibEntry{}}); }, "nil"},
      {"nil interface id", [] {},
       [&] { registry.Register({MakeClass("new")}, {MakeInterface("I"), {Guid{}, "_Nil", Guid::Derive("L")}}, {}); },
       "nil interface identifier"},
      {"interface without its library", [] {},
       [&] { registry.Register({}, {{Guid::Derive("I"), "_NoLibrary", Guid{}}}, {MakeTypeLib("new")}); },
       "nil type library identifier"},
      {"temporary file blocked", [&] { fs::create_directory(path + ".tmp"); },
       [&] { registry.Register({MakeClass("new")}, {}); }, "Is a directory"},
      {"lock file blocked", [&] { fs::create_directory(path + ".lock"); },
       [&] { registry.Unregister({MakeClass("kept").clsid}, {}); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Leftovers of one case's sabotage are removed before the next case.
    fs::remove_all(path + ".tmp");
    fs::remove_all(path + ".lock");
    c.sabotage();
    const auto error = CatchError(c.request);
    EXPECT_EQ(error.Number(), xmlbind::errc::RegistryFailed);
    EXPECT_EQ(error.Source(), "Registry");
    EXPECT_NE(error.Description().find(path), std::string::npos) << error.Description();
    EXPECT_NE(error.Description().find(c.expected), std::string::npos) << error.Description();
    // A refused request must not have written any part of the file.
    EXPECT_EQ(ReadFile(path), before);
  }
  fs::remove_all(path + ".tmp");
  fs::remove_all(path + ".lock");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  // After the blocking directories are gone, the registry works again and still holds only the
  // kept class.
  EXPECT_EQ(registry.Classes().size(), 1u);
}

TEST_F(RegistryTest, UncreatableDirectoryRaisesAndCreatesNothing) {
  // A regular file sits where a directory is needed, so creating plainFile/sub fails with "Not a
  // directory".
  const fs::path plainFile = dir_ / "plain";
  WriteFile(plainFile, "not a directory");
  const std::string path = (plainFile / "sub" / "registry").string();
  Registry registry(path);
  const auto error = CatchError([&] { registry.Register({MakeClass("A")}, {MakeTypeLib("L")}); });
  EXPECT_EQ(error.Number(), xmlbind::errc::RegistryFailed);
  EXPECT_EQ(error.Source(), "Registry");
  // The directory that could not be created is named, followed by a closing quote, as well as the
  // registry path.
  EXPECT_NE(error.Description().find((plainFile / "sub").string() + "'"), std::string::npos) << error.Description();
  EXPECT_NE(error.Description().find(path), std::string::npos) << error.Description();
  EXPECT_NE(error.Description().find("Not a directory"), std::string::npos) << error.Description();
  // The blocking file keeps its content.
  EXPECT_EQ(ReadFile(plainFile), "not a directory");
  // Reading through a path that cannot exist is an error too, not an empty registry.
  EXPECT_EQ(CatchError([&] { registry.Classes(); }).Number(), xmlbind::errc::RegistryFailed);
  // A directory where the file should be.
  fs::create_directories(dir_ / "isdir");
  // Reading a path that is a directory raises instead of giving an empty registry.
  EXPECT_EQ(CatchError([&] { Registry((dir_ / "isdir").string()).Classes(); }).Number(),
            xmlbind::errc::RegistryFailed);
}

// ---- Interface entries --------------------------------------------------------

TEST_F(RegistryTest, InterfacesRegisterReplaceAndUnregisterApartFromOtherKinds) {
  Registry registry(RegistryPath());
  EXPECT_TRUE(registry.Interfaces().empty());
  const auto cls = MakeClass("A");
  const auto lib = MakeTypeLib("Lib");
  const auto i1 = MakeInterface("I1"), i2 = MakeInterface("I2");
  // An interface may share its identifier with a class: the kinds are kept apart.
  const Registry::InterfaceEntry sharing{cls.clsid, "_A", lib.libid};
  registry.Register({cls}, {i1, i2, sharing}, {lib});

  EXPECT_EQ(registry.FindInterface(i1.iid), i1);
  EXPECT_EQ(registry.FindInterface(i2.iid), i2);
  EXPECT_EQ(registry.FindInterface(cls.clsid), sharing);
  EXPECT_EQ(registry.FindClass(cls.clsid), cls);
  EXPECT_FALSE(registry.FindInterface(lib.libid).has_value());
  EXPECT_FALSE(registry.FindClass(i1.iid).has_value());
  EXPECT_FALSE(registry.FindTypeLibrary(i1.iid).has_value());
  const auto all = registry.Interfaces();
  ASSERT_EQ(all.size(), 3u);
  // Interfaces come back sorted by iid.
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& x, const auto& y) { return x.iid < y.iid; }));

  // Registering the same entries again leaves the file as it was.
  const std::string once = ReadFile(RegistryPath());
  registry.Register({cls}, {i1, i2, sharing}, {lib});
  EXPECT_EQ(ReadFile(RegistryPath()), once);

  // Same iid again replaces; within one call the later entry wins; the other
  // kinds stay as they were.
  auto moved = i1;
  // moved and renamed share an iid; renamed is later in the call and must win, while the class and
  // library stay.
  moved.libid = Guid::Derive("Other library");
  auto renamed = moved;
  renamed.name = "_Renamed";
  registry.Register({}, {moved, renamed}, {});
  EXPECT_EQ(registry.FindInterface(i1.iid), renamed);
  EXPECT_EQ(registry.Interfaces().size(), 3u);
  EXPECT_EQ(registry.FindClass(cls.clsid), cls);
  EXPECT_EQ(registry.FindTypeLibrary(lib.libid), lib);

  // Removing classes and libraries leaves interfaces alone, and the other way round.
  registry.Unregister({cls.clsid}, {lib.libid});
  EXPECT_EQ(registry.Interfaces().size(), 3u);
  EXPECT_TRUE(registry.Classes().empty());
  registry.Register({cls}, {}, {lib});
  // The three-argument Unregister takes class ids, interface ids, library ids; cls.clsid in the
  // interface slot removes only the sharing interface, not the class.
  registry.Unregister({}, {i1.iid, cls.clsid, Guid::Derive("never registered")}, {});
  EXPECT_EQ(registry.Interfaces(), std::vector<Registry::InterfaceEntry>{i2});
  EXPECT_EQ(registry.FindClass(cls.clsid), cls);
  EXPECT_EQ(registry.FindTypeLibrary(lib.libid), lib);
  // Unregistering what is gone changes nothing.
  const std::string before = ReadFile(RegistryPath());
  registry.Unregister({}, {i1.iid}, {});
  EXPECT_EQ(ReadFile(RegistryPath()), before);
  registry.Unregister({cls.clsid}, {i2.iid}, {lib.libid});
  // With every entry removed the file is just the header line.
  EXPECT_EQ(ReadFile(RegistryPath()), "xmlbind-registry 1\n");
}

TEST_F(RegistryTest, InterfaceLinesSitBetweenClassesAndLibrariesWithTheirNamesEscaped) {
  const Guid libid = *Guid::Parse("{AAAAAAAA-2222-4333-8444-555555555555}");
  Registry::ClassEntry cls{*Guid::Parse("{22222222-2222-4333-8444-555555555555}"), "P", "F", "Apartment", "N"};
  // Aggregate order is libid, major, minor, lcid, file, helpString.
  Registry::TypeLibEntry lib{libid, 1, 0, 0, "F", "H"};
  // Listed out of iid order, and the second name holds a tab, a backslash, a space, byte 0xFF, NUL
  // and a line break.
  const std::vector<Registry::InterfaceEntry> interfaces = {
      {*Guid::Parse("{33333333-2222-4333-8444-555555555555}"), "_B", libid},
      {*Guid::Parse("{11111111-2222-4333-8444-555555555555}"), std::string("tab\there\\ \xFF\0\n", 13),
       *Guid::Parse("{bbbbbbbb-2222-4333-8444-555555555555}")},
  };
  Registry(RegistryPath()).Register({cls}, interfaces, {lib});
  // Classes are written first, then interfaces sorted by iid, then libraries; identifiers come out
  // in uppercase. In names, tab becomes \t, backslash \\, 0xFF \xFF, NUL \x00 and a line break \n,
  // while the space is kept.
  EXPECT_EQ(ReadFile(RegistryPath()),
            "xmlbind-registry 1\n"
            "class\t{22222222-2222-4333-8444-555555555555}\tP\tF\tApartment\tN\n"
            "interface\t{11111111-2222-4333-8444-555555555555}\ttab\\there\\\\ \\xFF\\x00\\n\t"
            "{BBBBBBBB-2222-4333-8444-555555555555}\n"
            "interface\t{33333333-2222-4333-8444-555555555555}\t_B\t{AAAAAAAA-2222-4333-8444-555555555555}\n"
            "typelib\t{AAAAAAAA-2222-4333-8444-555555555555}\t1\t0\t0\tF\tH\n");
  EXPECT_EQ(Registry(RegistryPath()).Interfaces(),
            (std::vector<Registry::InterfaceEntry>{interfaces[1], interfaces[0]}));

  // Any bytes in a name survive and the file stays UTF-8 text.
  const std::string odd[] = {"", "line\r\nbreak", "\\t is not a tab", "Zo\xC3\xAB \xE2\x9C\x93",
                             "bad \xC3 \xED\xA0\x80 \xF0\x9D\x84", std::string("\x01\x7F\0", 3)};
  std::vector<Registry::InterfaceEntry> oddEntries;
  for (size_t i = 0; i < std::size(odd); ++i) {
    oddEntries.push_back({Guid::Derive("odd " + std::to_string(i)), odd[i], libid});
  }
  Registry(RegistryPath()).Register({}, oddEntries, {});
  for (const auto& entry : oddEntries) EXPECT_EQ(Registry(RegistryPath()).FindInterface(entry.iid), entry);
  const std::string text = ReadFile(RegistryPath());
  EXPECT_TRUE(xmlbind::IsValidUtf8(text));
  // Header, one class, the two earlier interfaces, six odd interfaces and one library: eleven
  // lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::ptrdiff_t(1 + 1 + 2 + std::size(odd) + 1));
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find('\0'), std::string::npos);

  // Readers take the kinds in any order and identifiers in either case.
  WriteFile(RegistryPath(),
            "xmlbind-registry 1\n"
            "typelib\t{aaaaaaaa-2222-4333-8444-555555555555}\t1\t0\t0\tF\tH\n"
            "interface\t{33333333-2222-4333-8444-555555555555}\t_B\t{aaaaaaaa-2222-4333-8444-555555555555}\n"
            "class\t{22222222-2222-4333-8444-555555555555}\tP\tF\tApartment\tN\n");
  const Registry reread(RegistryPath());
  EXPECT_EQ(reread.Interfaces(), std::vector<Registry::InterfaceEntry>{interfaces[0]});
  EXPECT_EQ(reread.FindClass(cls.clsid), cls);
  EXPECT_EQ(reread.FindTypeLibrary(libid), lib);
}

TEST_F(RegistryTest, AFileWrittenBeforeInterfacesWereRecordedStillReadsAndKeepsItsBytes) {
  // Written by a registry that knew only classes and type libraries.
  const std::string old =
      "xmlbind-registry 1\n"
      "class\t{11111111-2222-4333-8444-555555555555}\tOld.Document\t/usr/lib/libold.so\tApartment\tDocument\n"
      "class\t{99999999-2222-4333-8444-555555555555}\tOld.Item\t/usr/lib/libold.so\tApartment\tItem\n"
      "typelib\t{AAAAAAAA-2222-4333-8444-555555555555}\t1\t0\t1033\t/usr/lib/libold.so\tOld library\n";
  fs::create_directories(fs::path(RegistryPath()).parent_path());
  WriteFile(RegistryPath(), old);
  Registry registry(RegistryPath());
  EXPECT_TRUE(registry.Interfaces().empty());
  EXPECT_FALSE(registry.FindInterface(*Guid::Parse("{11111111-2222-4333-8444-555555555555}")).has_value());
  EXPECT_EQ(registry.Classes().size(), 2u);
  ASSERT_EQ(registry.TypeLibraries().size(), 1u);
  EXPECT_EQ(registry.TypeLibraries()[0].helpString, "Old library");

  // Old-style calls leave the file byte for byte as it was.
  registry.Register({*registry.FindClass(*Guid::Parse("{11111111-2222-4333-8444-555555555555}"))}, {});
  registry.Unregister({Guid::Derive("absent")}, {Guid::Derive("absent")});
  EXPECT_EQ(ReadFile(RegistryPath()), old);

  // An interface goes between the classes and the libraries and leaves the
  // old entries as they were; removing it restores the old file exactly.
  const Registry::InterfaceEntry itf{*Guid::Parse("{55555555-2222-4333-8444-555555555555}"), "_Document",
                                     *Guid::Parse("{AAAAAAAA-2222-4333-8444-555555555555}")};
  // The interface line must land just before the typelib line, with old lines untouched.
  registry.Register({}, {itf}, {});
  const std::string withInterface = ReadFile(RegistryPath());
  const size_t typelibAt = old.find("typelib\t");
  EXPECT_EQ(withInterface, old.substr(0, typelibAt) +
                               "interface\t{55555555-2222-4333-8444-555555555555}\t_Document\t"
                               "{AAAAAAAA-2222-4333-8444-555555555555}\n" +
                               old.substr(typelibAt));
  registry.Unregister({}, {itf.iid}, {});
  // Removing the interface gives back the exact original bytes.
  EXPECT_EQ(ReadFile(RegistryPath()), old);
}

TEST_F(RegistryTest, ConcurrentProcessesRegisteringAndRemovingInterfacesLoseNothing) {
  // Six writers, each registering 30 classes and 30 interfaces and removing 15 of the interfaces.
  constexpr int kWriters = 6;
  // After round i odd, the interface of round i - 1 is removed, so only odd rounds' interfaces
  // remain: 6 × 15 = 90 interfaces and 6 × 30 = 180 classes.
  constexpr int kRounds = 30;  // even: every even round's interface is removed in the next one
  const std::string path = RegistryPath();
  auto name = [](int w, int i) { return "w" + std::to_string(w) + "r" + std::to_string(i); };
  // The pipe is a start gate: a read returns end of file only when every write end is closed.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    // The child closes its own copy of the write end, or its read would never see end of file.
    if (pid == 0) {
      ::close(gate[1]);
      char c;
      // Blocks until the parent has forked all children and closed its ends, so the writers start
      // together.
      while (::read(gate[0], &c, 1) > 0) {
      }
      int status = 0;
      try {
        Registry registry(path);
        for (int i = 0; i < kRounds; ++i) {
          // One call writes a class and an interface; the next removes the last interface.
          registry.Register({MakeClass(name(w, i))}, {MakeInterface(name(w, i))}, {});
          if (i % 2 == 1) registry.Unregister({}, {MakeInterface(name(w, i - 1)).iid}, {});
        }
      } catch (...) {
        status = 3;
      }
      ::_exit(status);
    }
    // A failed fork returns -1, which is pushed too and caught by ASSERT_GT below.
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (pid_t pid : children) {
    ASSERT_GT(pid, 0);
    int status = 0;
    // Waits for each child in turn; a child killed by a signal or exiting nonzero fails the test.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << pid << " status " << status;
  }
  const Registry registry(path);
  EXPECT_EQ(registry.Classes().size(), size_t(kWriters * kRounds));
  EXPECT_EQ(registry.Interfaces().size(), size_t(kWriters * kRounds / 2));
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kRounds; ++i) {
      EXPECT_EQ(registry.FindClass(MakeClass(name(w, i)).clsid), MakeClass(name(w, i)));
      const auto found = registry.FindInterface(MakeInterface(name(w, i)).iid);
      if (i % 2 == 1) {
        EXPECT_EQ(found, MakeInterface(name(w, i)));
      } else {
        EXPECT_FALSE(found.has_value()) << name(w, i);
      }
    }
  }
  // No temporary file may remain after all writers are done.
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(RegistryTest, UnregisterOnMissingRegistryCreatesNothing) {
  // Unregister with nothing to remove must not create the file or its directories.
  Registry(RegistryPath()).Unregister({Guid::Derive("A")}, {Guid::Derive("L")});
  EXPECT_FALSE(fs::exists(fs::path(RegistryPath()).parent_path()));
}

TEST_F(RegistryTest, ConcurrentProcessesLoseNoEntryAndReadersSeeWholeFiles) {
  constexpr int kWriters = 8;
  constexpr int kClassesEach = 50;
  const std::string path = RegistryPath();
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);

  // Each child blocks on the gate until the parent closes it, so all start at once.
  auto spawn = [&](auto body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      char c;
      while (::read(gate[0], &c, 1) > 0) {
      }
      int status = 0;
      try {
        status = body();
      } catch (...) {
        status = 3;
      }
      ::_exit(status);
    }
    return pid;
  };

  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    // Each writer adds 50 classes, one Register call each, so the writers' read-modify-write
    // cycles overlap.
    children.push_back(spawn([&, w] {
      Registry registry(path);
      for (int i = 0; i < kClassesEach; ++i) {
        registry.Register({MakeClass("w" + std::to_string(w) + "c" + std::to_string(i))}, {});
      }
      return 0;
    }));
  }
  // A reader that must always see a complete file whose entry count never
  // drops, until all entries are there (bounded in time).
  children.push_back(spawn([&] {
    const Registry registry(path);
    size_t last = 0;
    // Bounds the polling loop so a lost entry yields status 5 instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      const size_t count = registry.Classes().size();
      if (count < last) return 4;
      last = count;
      if (count == size_t(kWriters * kClassesEach)) return 0;
    }
    return 5;
  }));
  ::close(gate[0]);
  ::close(gate[1]);

  for (pid_t pid : children) {
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << pid << " status " << status;
  }
  const Registry registry(path);
  // 8 writers × 50 classes = 400 entries, each found with all fields intact.
  EXPECT_EQ(registry.Classes().size(), size_t(kWriters * kClassesEach));
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kClassesEach; ++i) {
      const auto expected = MakeClass("w" + std::to_string(w) + "c" + std::to_string(i));
      EXPECT_EQ(registry.FindClass(expected.clsid), expected);
    }
  }
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// Sets the three variables for one test and restores them afterwards.
class DefaultPathTest : public ::testing::Test {
 protected:
  static constexpr const char* kNames[] = {"XMLBIND_REGISTRY", "XDG_DATA_HOME", "HOME"};
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // nullopt records that the variable was unset, kept apart from an empty value.
      saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kNames); ++i) Set(kNames[i], saved_[i]);
  }
  // An empty string sets the variable to empty, which differs from unsetting it.
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(DefaultPathTest, FollowsTheEnvironment) {
  struct Case {
    std::optional<std::string> registry, dataHome, home;
    const char* expected;
  };
  // A non-empty XMLBIND_REGISTRY is used as is; an empty one counts as unset. XDG_DATA_HOME is
  // used only when absolute, so a relative or empty value falls back to HOME/.local/share.
  const Case cases[] = {
      {"/r/reg", "/x/data", "/h", "/r/reg"},
      {"", "/x/data", "/h", "/x/data/xmlbind/registry"},
      {std::nullopt, "/x/data", "/h", "/x/data/xmlbind/registry"},
      {std::nullopt, "relative/data", "/h", "/h/.local/share/xmlbind/registry"},
      {std::nullopt, "", "/h", "/h/.local/share/xmlbind/registry"},
      {std::nullopt, std::nullopt, "/home/someone", "/home/someone/.local/share/xmlbind/registry"},
  };
  for (const Case& c : cases) {
    Set("XMLBIND_REGISTRY", c.registry);
    Set("XDG_DATA_HOME", c.dataHome);
    Set("HOME", c.home);
    EXPECT_EQ(Registry::DefaultPath(), c.expected);
    // The default constructor takes the same path as DefaultPath.
    EXPECT_EQ(Registry().Path(), c.expected);
  }
}

// ---- ELF sections -----------------------------------------------------------

// Writes a small ELF file with sections: 0 null, 1 .shstrtab, 2 .data,
// 3 .bss (no file space), 4 .xmlbind_version; and patches its fields.
class ElfImage {
 public:
  // Holds an embedded NUL and high bytes; sizeof minus one drops only the final terminating NUL.
  static constexpr const char kData[] = "payload\0\x01\xFF bytes";
  // Builds the identification bytes (magic, class 1 or 2, byte order 1 little or 2 big, version
  // 1), then e_type 3, e_version 1 and the header size at the e_ehsize offset.
  ElfImage(bool is64, bool bigEndian) : is64_(is64), big_(bigEndian) {
    const size_t headerSize = is64 ? 64 : 52;
    bytes_.assign(headerSize, '\0');
    bytes_.replace(0, 4, "\x7F" "ELF");
    bytes_[4] = char(is64 ? 2 : 1);
    bytes_[5] = char(bigEndian ? 2 : 1);
    bytes_[6] = 1;
    Put(16, 2, 3);  // shared object
    Put(20, 4, 1);
    Put(is64 ? 52 : 40, 2, headerSize);

    struct Section {
      std::string name;
      uint32_t type;
      std::string data;
      uint64_t size;
    };
    // Section types follow the ELF standard: 3 string table, 1 program data, 8 no file bytes; .bss
    // claims 4096 bytes but has no data in the file.
    const Section sections[] = {
        {"", 0, "", 0},
        {".shstrtab", 3, "", 0},
        {".data", 1, std::string(kData, sizeof kData - 1), sizeof kData - 1},
        {".bss", 8, "", 4096},
        {".xmlbind_version", 1, "v2", 2},
    };
    // The name table starts with a NUL so offset 0 is the empty name; the others land at 1, 11, 17
    // and 22.
    std::string names(1, '\0');
    std::vector<uint32_t> nameAt;
    for (const auto& s : sections) {
      nameAt.push_back(s.name.empty() ? 0 : uint32_t(names.size()));
      if (!s.name.empty()) names += s.name + '\0';
    }
    // Section contents follow the header in order; the null section and .bss add no bytes.
    std::vector<uint64_t> offsets;
    for (const auto& s : sections) {
      offsets.push_back(bytes_.size());
      bytes_ += s.name == ".shstrtab" ? names : s.data;
    }
    // Rounds up to a multiple of 8 so the header table is aligned, e.g. 100 bytes becomes 104.
    bytes_.resize((bytes_.size() + 7) / 8 * 8, '\0');
    shoff_ = bytes_.size();
    Put(ShoffAt(), is64 ? 8 : 4, shoff_);
    Put(ShentsizeAt(), 2, EntrySize());
    Put(ShnumAt(), 2, std::size(sections));
    Put(ShstrndxAt(), 2, 1);
    bytes_.resize(shoff_ + std::size(sections) * EntrySize(), '\0');
    // Header 0 stays all zero, as the null section requires; tests write its size and link fields
    // for extended numbering.
    for (size_t i = 1; i < std::size(sections); ++i) {
      const auto& s = sections[i];
      Put(SectionAt(i), 4, nameAt[i]);
      Put(SectionAt(i) + 4, 4, s.type);
      Put(OffsetAt(i), Width(), offsets[i]);
      Put(SizeAt(i), Width(), s.name == ".shstrtab" ? names.size() : s.size);
    }
  }

  // Writes the low width bytes of value in the image's byte order: byte i counts from the least
  // significant, and big-endian places it at width - 1 - i, so width 2 and 0x0102 give 01 02.
  void Put(uint64_t at, size_t width, uint64_t value) {
    for (size_t i = 0; i < width; ++i) {
      bytes_[at + (big_ ? width - 1 - i : i)] = char(value >> (8 * i));
    }
  }
  size_t Width() const { return is64_ ? 8 : 4; }
  // The largest value a field of Width() bytes can hold, used for overflow cases.
  uint64_t AllOnes() const { return is64_ ? ~uint64_t(0) : 0xFFFFFFFFu; }
  size_t EntrySize() const { return is64_ ? 64 : 40; }
  // ELF header field offsets: e_shoff, then e_shentsize, with e_shnum and e_shstrndx following it
  // two bytes apart.
  size_t ShoffAt() const { return is64_ ? 0x28 : 0x20; }
  size_t ShentsizeAt() const { return is64_ ? 0x3A : 0x2E; }
  size_t ShnumAt() const { return ShentsizeAt() + 2; }
  size_t ShstrndxAt() const { return ShentsizeAt() + 4; }
  uint64_t SectionAt(size_t i) const { return shoff_ + i * EntrySize(); }
  // sh_offset, sh_size and sh_link inside a section header; section 0 uses them for the extended
  // count and name table index.
  uint64_t OffsetAt(size_t i) const { return SectionAt(i) + (is64_ ? 24 : 16); }
  uint64_t SizeAt(size_t i) const { return SectionAt(i) + (is64_ ? 32 : 20); }
  uint64_t LinkAt(size_t i) const { return SectionAt(i) + (is64_ ? 40 : 24); }
  // Returned by reference so damage lambdas can edit or cut the image before it is written.
  std::string& Bytes() { return bytes_; }

 private:
  bool is64_, big_;
  uint64_t shoff_ = 0;
  std::string bytes_;
};

struct ElfLayout {
  bool is64, bigEndian;
  // Lets gtest print the layout in failure messages.
  friend std::ostream& operator<<(std::ostream& out, const ElfLayout& layout) {
    return out << (layout.is64 ? "ELF64 " : "ELF32 ") << (layout.bigEndian ? "big-endian" : "little-endian");
  }
};
// Gives instantiated tests names such as Elf64Big, made of letters and digits only.
std::string PrintLayout(const ::testing::TestParamInfo<ElfLayout>& info) {
  return std::string(info.param.is64 ? "Elf64" : "Elf32") + (info.param.bigEndian ? "Big" : "Little");
}

class ElfSectionTest : public TempDirTest, public ::testing::WithParamInterface<ElfLayout> {
 protected:
  // Every call writes to the same lib.so, overwriting the previous image.
  std::string Write(ElfImage& image) {
    const std::string file = (dir_ / "lib.so").string();
    WriteFile(file, image.Bytes());
    return file;
  }
};

TEST_P(ElfSectionTest, ReadsNamedSections) {
  ElfImage image(GetParam().is64, GetParam().bigEndian);
  const std::string file = Write(image);
  EXPECT_EQ(xmlbind::ReadElfSection(file, ".data"), std::string(ElfImage::kData, sizeof ElfImage::kData - 1));
  EXPECT_EQ(xmlbind::ReadElfSection(file, ".xmlbind_version"), "v2");
  // A present section without file bytes gives an empty string, which differs from nullopt for an
  // absent name.
  EXPECT_EQ(xmlbind::ReadElfSection(file, ".bss"), "");
  // Names must match exactly: a prefix, a longer name, the empty name, a trailing NUL and a
  // shorter known name are all absent.
  for (std::string_view absent : {std::string_view(".dat"), std::string_view(".data2"), std::string_view(""),
                                  std::string_view(".data\0", 6), std::string_view(".xmlbind")}) {
    EXPECT_EQ(xmlbind::ReadElfSection(file, absent), std::nullopt) << absent;
  }
}

TEST_P(ElfSectionTest, ExtendedSectionNumberingAndFilesWithoutSections) {
  ElfImage image(GetParam().is64, GetParam().bigEndian);
  // The count and the name table index moved into section header 0.
  image.Put(image.ShnumAt(), 2, 0);
  image.Put(image.SizeAt(0), image.Width(), 5);
  image.Put(image.ShstrndxAt(), 2, 0xFFFF);
  image.Put(image.LinkAt(0), 4, 1);
  EXPECT_EQ(xmlbind::ReadElfSection(Write(image), ".xmlbind_version"), "v2");

  ElfImage noTable(GetParam().is64, GetParam().bigEndian);
  // e_shoff 0 means no section table, read as absent instead of an error.
  noTable.Put(noTable.ShoffAt(), noTable.Width(), 0);
  EXPECT_EQ(xmlbind::ReadElfSection(Write(noTable), ".data"), std::nullopt);

  ElfImage noNames(GetParam().is64, GetParam().bigEndian);
  // A name table index of 0 leaves sections without names, so lookups give nullopt.
  noNames.Put(noNames.ShstrndxAt(), 2, 0);
  EXPECT_EQ(xmlbind::ReadElfSection(Write(noNames), ".data"), std::nullopt);
}

TEST_P(ElfSectionTest, DamagedFilesRaiseCleanly) {
  struct Case {
    const char* what;
    std::function<void(ElfImage&)> damage;
  };
  // Each case damages one field or cuts the file; values near AllOnes make offset plus size
  // overflow the field width, and 0xFEFF entries cannot fit in the file.
  const Case cases[] = {
      {"bad magic", [](ElfImage& e) { e.Bytes()[1] = 'X'; }},
      {"unknown class", [](ElfImage& e) { e.Bytes()[4] = 3; }},
      {"unknown byte order", [](ElfImage& e) { e.Bytes()[5] = 0; }},
      {"unknown version", [](ElfImage& e) { e.Bytes()[6] = 2; }},
      {"header cut off", [](ElfImage& e) { e.Bytes().resize(30); }},
      {"only the identification", [](ElfImage& e) { e.Bytes().resize(16); }},
      {"table past the end", [](ElfImage& e) { e.Put(e.ShoffAt(), e.Width(), e.AllOnes() - 8); }},
      {"table runs over the end", [](ElfImage& e) { e.Put(e.ShnumAt(), 2, 0xFEFF); }},
      {"section headers cut off", [](ElfImage& e) { e.Bytes().resize(e.Bytes().size() - 1); }},
      {"entries too small", [](ElfImage& e) { e.Put(e.ShentsizeAt(), 2, 16); }},
      {"name table index out of range", [](ElfImage& e) { e.Put(e.ShstrndxAt(), 2, 5); }},
      {"extended count past the end",
       [](ElfImage& e) {
         e.Put(e.ShnumAt(), 2, 0);
         e.Put(e.SizeAt(0), e.Width(), e.AllOnes());
       }},
      {"name table outside", [](ElfImage& e) { e.Put(e.OffsetAt(1), e.Width(), e.AllOnes() - 1); }},
      {"name table too long", [](ElfImage& e) { e.Put(e.SizeAt(1), e.Width(), 1u << 20); }},
      {"name outside the name table", [](ElfImage& e) { e.Put(e.SectionAt(2), 4, 0xFFFFFF); }},
      {"huge section size", [](ElfImage& e) { e.Put(e.SizeAt(2), e.Width(), e.AllOnes()); }},
      {"offset plus size wraps", [](ElfImage& e) {
         e.Put(e.OffsetAt(2), e.Width(), e.AllOnes() - 1);
         e.Put(e.SizeAt(2), e.Width(), 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ElfImage image(GetParam().is64, GetParam().bigEndian);
    c.damage(image);
    const std::string file = Write(image);
    // Looking up .data takes the reader through the header, the table, the name table and a
    // section's bounds, where each damage lies.
    const auto error = CatchError([&] { xmlbind::ReadElfSection(file, ".data"); });
    EXPECT_EQ(error.Number(), xmlbind::errc::RegistryFailed);
    EXPECT_EQ(error.Source(), "ElfSection");
    EXPECT_NE(error.Description().find(file), std::string::npos) << error.Description();
  }
}

// Both word sizes in both byte orders, so every Put and offset accessor is checked in all four
// forms.
INSTANTIATE_TEST_SUITE_P(Layouts, ElfSectionTest,
                         ::testing::Values(ElfLayout{true, false}, ElfLayout{true, true}, ElfLayout{false, false},
                                           ElfLayout{false, true}),
                         PrintLayout);

class ElfOfThisProgramTest : public TempDirTest {};

TEST_F(ElfOfThisProgramTest, ReadsItsOwnSection) {
  // The expected value includes the terminating NUL, since sizeof counts it and the whole array
  // sits in the section.
  EXPECT_EQ(xmlbind::ReadElfSection("/proc/self/exe", ".xmlbind_test"),
            std::string(kSectionData, sizeof kSectionData));
  EXPECT_EQ(xmlbind::ReadElfSection("/proc/self/exe", ".xmlbind_absent"), std::nullopt);
  // The binary's own code section must be found and be more than 1000 bytes.
  const auto text = xmlbind::ReadElfSection("/proc/self/exe", ".text");
  ASSERT_TRUE(text.has_value());
  EXPECT_GT(text->size(), 1000u);
}

TEST_F(ElfOfThisProgramTest, FilesThatAreNoElfRaise) {
  // The resolved path of this binary, copied and cut to several sizes below.
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const auto fullSize = fs::file_size(self);
  std::vector<std::pair<std::string, std::string>> files;  // what, path

  const fs::path text = dir_ / "notes.txt";
  WriteFile(text, "This is a text file, long enough to hold an ELF header if it were one.\n");
  files.emplace_back("text file", text.string());
  // Sizes from empty, through shorter than the identification and partway into the header, up to
  // one byte short of the whole file.
  for (uintmax_t size : {uintmax_t(0), uintmax_t(10), uintmax_t(60), fullSize / 2, fullSize - 1}) {
    const fs::path copy = dir_ / ("cut-" + std::to_string(size));
    fs::copy_file(self, copy);
    fs::resize_file(copy, size);
    files.emplace_back("copy cut to " + std::to_string(size) + " bytes", copy.string());
  }
  // A missing file and a directory also raise, instead of reading as an absent section.
  files.emplace_back("missing file", (dir_ / "absent.so").string());
  files.emplace_back("directory", dir_.string());

  for (const auto& file : files) {
    SCOPED_TRACE(file.first);
    const std::string& path = file.second;
    const auto error = CatchError([&] { xmlbind::ReadElfSection(path, ".xmlbind_test"); });
    EXPECT_EQ(error.Number(), xmlbind::errc::RegistryFailed);
    EXPECT_EQ(error.Source(), "ElfSection");
    EXPECT_NE(error.Description().find(path), std::string::npos) << error.Description();
  }
}

}  // namespace
