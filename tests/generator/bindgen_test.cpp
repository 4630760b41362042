// The class generator's checks: runs the built bindgen on small description
// files in a scratch directory and reads what it writes and what it reports.
// A valid sample library must generate; each broken variant of it must stop
// with its message at its file and line and leave no output behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

// ------------------------------------------------------------------ the sample library
//
// The numbers on the left are the line numbers that bindgen reports.

const std::vector<std::string> kLibrary = {
    /*  1 */ "library Sample",
    /*  2 */ "namespace http://example.org/sample",
    /*  3 */ "prefix xs http://www.w3.org/2001/XMLSchema-instance",
    /*  4 */ "cut class 12 collection 10 codelist 10 member 12",
    /*  5 */ "entry-namespace empty",
    /*  6 */ "",
    /*  7 */ "classes",
    /*  8 */ "  # codeList before ConsignmentItemType01: case does not count",
    /*  9 */ "  1  CodeList      codeList               annotation",
    /* 10 */ "  2  ConsigType01  ConsignmentItemType01",
    /* 11 */ "  3  MSG01         MSG01",
    /* 12 */ "  4  MSG01A        MSG01                  twin-of MSG01",
    /* 13 */ "  # Party_Type before partyType: _ comes before letters",
    /* 14 */ "  5  Party_Type    Party_Type",
    /* 15 */ "  6  PartyType     partyType",
    /* 16 */ "",
    /* 17 */ "collections",
    /* 18 */ "  7  Consiype01Col ConsigType01",
    /* 19 */ "  8  Party_TypeCol Party_Type",
    /* 20 */ "",
    /* 21 */ "codelist PhaseDtype PhaseIDtype",
    /* 22 */ "  1.0 A-B LONGCODE1234567",
    /* 23 */ "codelist Flag",
    /* 24 */ "  0 1",
};

// The MSG01 block that goes into classes/root.desc. A bracketed number such as (7) or (6) must
// equal that class's id in kLibrary, so renumbering one vector means renumbering the other. The
// numbers on the left are the file lines that the broken cases name: for example,
// "classes/root.desc:4" is the Party entry.
const std::vector<std::string> kRoot = {
    /* 1 */ "class MSG01",
    /* 2 */ "  1  messageSender  MessageSender  text                          required  pattern \".{1,35}\"",
    /* 3 */ "  2  Item           Item           collection Consiype01Col (7)  0..9",
    /* 4 */ "  3  Party          Party          child PartyType (6)           required  mark -1",
    /* 5 */ "  4  Agent          Agent          child Party_Type (5)          required  mark 0",
    /* 6 */ "  5  name           Name_          text                          optional  IsValidName",
    /* 7 */ "  6  @PhaseID       PhaseID        codelist PhaseDtype           optional  IsValidPhaseID",
};

// Four class blocks for classes/parts.desc, separated by blank lines. The broken cases depend on
// these line numbers, such as 13 for "class PartyType" and 14 for its role entry, so inserting or
// removing a line here shifts every expected location after it.
const std::vector<std::string> kParts = {
    /*  1 */ "class CodeList",
    /*  2 */ "  1  @name  Name_  text  required",
    /*  3 */ "  2  @type  Type_  text  optional  default \"technical\"",
    /*  4 */ "",
    /*  5 */ "class ConsigType01",
    /*  6 */ "  1  tinCode  TINCode/TinCode  text  required  maxLength 17",
    /*  7 */ "  2  Owner    Owner            collection Party_TypeCol (8)  0..-1",
    /*  8 */ "",
    /*  9 */ "class Party_Type",
    /* 10 */ "  1  Party_Type  Party_TypeA  text           optional",
    /* 11 */ "  2  indicator   Indicator    codelist Flag  optional",
    /* 12 */ "",
    /* 13 */ "class PartyType",
    /* 14 */ "  1  role  Role  integer  required",
};

// The three paths are relative to each scratch directory, and bindgen names them the same way in
// its messages. A case's "where" therefore starts with one of these strings.
const char* const kLibraryFile = "Sample.desc";
// Its folder and stem give the generated source Sample_classes_root.cpp, as checked in
// GeneratesTheLibrary.
const char* const kRootFile = "classes/root.desc";
const char* const kPartsFile = "classes/parts.desc";

// ------------------------------------------------------------------ running bindgen

void WriteText(const fs::path& path, const std::string& text) {
  // Parent folders are created first so that nested paths such as classes/, shared/common/ or
  // beta/ can be written without preparing them.
  fs::create_directories(path.parent_path());
  // Binary mode writes "\n" unchanged, so line counting in bindgen matches the numbers here. trunc
  // lets a test overwrite a file, as the shared-file test does.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // An ASSERT inside a void helper only leaves WriteText. The failure is recorded, but the calling
  // test goes on.
  ASSERT_TRUE(out.good()) << path;
}

// Every line gets its own newline, the last one included. A line replaced by "" therefore stays as
// a blank line and keeps the numbers of the lines after it, and an empty vector gives "".
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The outcome of one bindgen run, as read from the exit status and the error file.
struct Outcome {
  // Stays -1 when the spawn or waitpid fails, or when the child ends without exiting normally.
  // This keeps those cases apart from the 0 and 1 that the tests expect.
  int status = -1;
  std::string errors;  // what bindgen wrote to its error stream
};

// Runs bindgen in dir on the library file and the class files (paths relative
// to dir, which is how the messages name them), writing into dir/out.
Outcome RunBindgen(const fs::path& dir, const std::string& library, const std::vector<std::string>& classes) {
  // argv[0] is the BINDGEN path. "out" is relative and is resolved after the child changes into
  // dir, so the output lands in dir/out.
  std::vector<std::string> args = {BINDGEN, "--library", library, "--out", "out"};
  args.insert(args.end(), classes.begin(), classes.end());
  // The char pointers point into the strings of args, so args must outlive the spawn. The nullptr
  // terminator that posix_spawn needs is appended afterwards.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The error file sits in dir, beside out/ rather than inside it, so FilesUnder(dir / "out")
  // never counts it.
  const std::string errors = (dir / "bindgen.err").string();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child changes into dir before it runs. This is what makes the relative library, class and
  // output paths resolve there, and what makes the messages name files relative to dir.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // Descriptor 2 of the child goes to the error file, truncated so that it holds only this run's
  // messages. Standard output stays inherited.
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Outcome run;
  pid_t pid = 0;
  // environ is passed through unchanged. Without that, bindgen would run with an empty
  // environment.
  if (posix_spawn(&pid, BINDGEN, &actions, nullptr, argv.data(), environ) == 0) {
    int raw = 0;
    // waitpid blocks until the child ends. Only a normal exit sets status, and then to the low
    // eight bits of the exit code.
    if (waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  }
  posix_spawn_file_actions_destroy(&actions);
  // The error file is read even when the spawn failed, so errors always reflects the file as it
  // stands after the attempt.
  run.errors = test::ReadFile(errors);
  return run;
}

// Every file under dir, relative to it.
std::vector<std::string> FilesUnder(const fs::path& dir) {
  // Returns paths relative to dir, such as "Sample/Sample.hpp". Iteration order is unspecified,
  // which is why callers only count the list or compare it with an empty one.
  std::vector<std::string> files;
  // A missing directory gives an empty list. This is how a failed run, which should not create
  // out/, passes the "nothing written" checks.
  if (!fs::exists(dir)) return files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), dir).string());
  return files;
}

// The declaration of a class in the public header, up to its closing brace.
std::string ClassBlock(const std::string& header, const std::string& head) {
  // The first occurrence of head starts the block. A head that is absent gives "", so every find
  // on the result fails and the calling EXPECT reports it.
  size_t begin = header.find(head);
  if (begin == std::string::npos) return "";
  // The block ends at the first "\n};\n" after head, meaning a closing brace at column 0. Indented
  // "};" inside the class do not end it, and when no such brace exists the rest of the header is
  // returned.
  size_t end = header.find("\n};\n", begin);
  return header.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The line of a generated source that holds needle ("" when there is none).
std::string LineWith(const std::string& text, const std::string& needle) {
  // Scans line by line and returns only the first line that holds needle. Later matches in the
  // same source are never looked at.
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.find(needle) != std::string::npos) return line;
  return "";
}

// ------------------------------------------------------------------ the valid library

TEST(BindgenSample, GeneratesTheLibrary) {
  // Writes the unedited sample into a fresh scratch directory and runs bindgen with the root file
  // before the parts file.
  test::ScratchDir dir;
  WriteText(dir / kLibraryFile, Join(kLibrary));
  WriteText(dir / kRootFile, Join(kRoot));
  WriteText(dir / kPartsFile, Join(kParts));
  Outcome run = RunBindgen(dir.path(), kLibraryFile, {kRootFile, kPartsFile});
  // ASSERT stops the test here if bindgen fails, printing its messages, since every check below
  // reads generated files.
  ASSERT_EQ(run.status, 0) << run.errors;
  // A successful run must also print nothing at all to its error stream, not even warnings.
  EXPECT_EQ(run.errors, "");

  // Six outputs are expected: the public header under Sample/, an internal header, two
  // library-wide sources, and one source per description file named library_folder_stem.cpp.
  const fs::path out = dir / "out";
  for (const char* name : {"Sample/Sample.hpp", "Sample_internal.hpp", "Sample_frame.cpp", "Sample_component.cpp",
                           "Sample_classes_root.cpp", "Sample_classes_parts.cpp"})
    EXPECT_TRUE(fs::is_regular_file(out / name)) << name;

  const std::string header = test::ReadFile(out / "Sample/Sample.hpp");
  // Ids in the listed order; the twin right after its root; the cut class
  // name; the collections after the element classes, the first named after
  // its item's element name cut at the collection limit.
  EXPECT_NE(header.find("enum Sample_Classes : int32_t {\n"
                        "  ClsName_NONE = 0,\n"
                        "  ClsName_CodeList = 1,\n"
                        "  ClsName_ConsigType01 = 2,\n"
                        "  ClsName_MSG01 = 3,\n"
                        "  ClsName_MSG01A = 4,\n"
                        "  ClsName_Party_Type = 5,\n"
                        "  ClsName_PartyType = 6,\n"
                        "  ClsName_Consiype01Col = 7,\n"
                        "  ClsName_Party_TypeCol = 8,\n"
                        "};\n"),
            std::string::npos)
      << header;
  // Members in code order: "." spelled FullStop, "-" Minus, a long suffix cut
  // to its first and last six characters.
  EXPECT_NE(header.find("enum PhaseDtype : int32_t {\n"
                        "  PhaseDtype_1FullStop0 = 0,\n"
                        "  PhaseDtype_AMinusB = 1,\n"
                        "  PhaseDtype_LONGCO234567 = 2,\n"
                        "};\n"),
            std::string::npos)
      << header;
  // Codes that are already valid identifiers become members by joining the enumeration name and
  // the code with an underscore, numbered in code order.
  EXPECT_NE(header.find("enum Flag : int32_t {\n  Flag_0 = 0,\n  Flag_1 = 1,\n};\n"), std::string::npos);

  // Attributes first, each optional simple member followed by its flag.
  const std::string root = ClassBlock(header, "class MSG01 final : public xmlbind::ElementObject {");
  // The expected order in MSG01: attribute @PhaseID comes first although it is entry 6. The
  // elements follow in entry order, and each optional text or code-list member is followed by its
  // IsValid flag. Children and collections are returned as shared_ptr.
  const std::vector<std::string> rootMembers = {
      "::Sample::PhaseDtype PhaseID() const;", "bool IsValidPhaseID() const;",
      "const std::string& MessageSender() const;", "std::shared_ptr<::Sample::Consiype01Col> Item() const;",
      "std::shared_ptr<::Sample::PartyType> Party() const;", "std::shared_ptr<::Sample::Party_Type> Agent() const;",
      "const std::string& Name_() const;", "bool IsValidName() const;"};
  // at moves to each member's position, so each member must be found at or after the previous one.
  // A missing member leaves at unchanged, and the members after it are still checked.
  size_t at = 0;
  for (const std::string& member : rootMembers) {
    size_t found = root.find(member, at);
    EXPECT_NE(found, std::string::npos) << member << " (in order) in\n" << root;
    if (found != std::string::npos) at = found;
  }
  // The twin takes its root's entries.
  const std::string twin = ClassBlock(header, "class MSG01A final : public xmlbind::ElementObject {");
  // The twin is checked for the presence of each member only, not for their order.
  for (const std::string& member : rootMembers) EXPECT_NE(twin.find(member), std::string::npos) << member;

  // Entry "TINCode/TinCode": the part before the slash is the member name in the header. The part
  // after it is the entry's name, checked in the source below.
  EXPECT_NE(ClassBlock(header, "class ConsigType01 final").find("const std::string& TINCode() const;"),
            std::string::npos);
  // The property of entry Party_Type is Party_TypeA because a property may not share its class's
  // name, as the PropertyNamedLikeItsClass case requires.
  EXPECT_NE(ClassBlock(header, "class Party_Type final").find("const std::string& Party_TypeA() const;"),
            std::string::npos);
  // The flag of the optional attribute with property Type_ is IsValidType. As with Name_ and
  // IsValidName, the trailing underscore is dropped.
  EXPECT_NE(ClassBlock(header, "class CodeList final").find("bool IsValidType() const;"), std::string::npos);
  // A collection class derives from xmlbind::Collection of its item class, here Party_Type with id
  // 5.
  EXPECT_NE(header.find("class Party_TypeCol final : public xmlbind::Collection<::Sample::Party_Type> {"),
            std::string::npos);

  // Each description file's classes land in its own source; the entry keeps
  // the name its description gives it, and the attribute its default.
  const std::string parts = test::ReadFile(out / "Sample_classes_parts.cpp");
  // The metadata starts with the library metadata pointer, the class id 2, the class name and the
  // default element name from the library file.
  EXPECT_NE(parts.find("ConsigType01::kMeta = {&kLibraryMeta, 2, \"ConsigType01\", \"ConsignmentItemType01\""),
            std::string::npos);
  // The tinCode row carries the entry's name TinCode, the part after the slash, while the header
  // member is TINCode.
  EXPECT_NE(LineWith(parts, "\"tinCode\"").find("\"TinCode\""), std::string::npos);
  // The attribute's row ends with its default text "technical" as the last field.
  EXPECT_NE(LineWith(parts, "\"type\"").find("\"technical\"}"), std::string::npos);
  const std::string roots = test::ReadFile(out / "Sample_classes_root.cpp");
  // The twin is generated in the root file's source with its own id 4, while keeping its root's
  // element name MSG01.
  EXPECT_NE(roots.find("MSG01A::kMeta = {&kLibraryMeta, 4, \"MSG01A\", \"MSG01\""), std::string::npos);
  // MSG01's metadata is in the root source only, never in the parts source.
  EXPECT_EQ(parts.find("MSG01::kMeta"), std::string::npos);
}

// A run over unchanged descriptions leaves every output as it was, so that a
// build does not compile them again.
TEST(BindgenSample, RewritesNothingThatDidNotChange) {
  // Generates once from the unchanged sample, so that the second run below compares against
  // existing outputs.
  test::ScratchDir dir;
  WriteText(dir / kLibraryFile, Join(kLibrary));
  WriteText(dir / kRootFile, Join(kRoot));
  WriteText(dir / kPartsFile, Join(kParts));
  ASSERT_EQ(RunBindgen(dir.path(), kLibraryFile, {kRootFile, kPartsFile}).status, 0);
  // A time a day in the past, so that any rewrite gets a visibly newer time even on file systems
  // with coarse timestamps.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  const std::vector<std::string> files = FilesUnder(dir / "out");
  // The same six outputs that GeneratesTheLibrary lists. The count also guards the loops below
  // against an empty list.
  ASSERT_EQ(files.size(), 6u);
  // Every output is back-dated to the same time.
  for (const std::string& f : files) fs::last_write_time(dir / "out" / f, old);

  ASSERT_EQ(RunBindgen(dir.path(), kLibraryFile, {kRootFile, kPartsFile}).status, 0);
  // After a second identical run, each output must still carry exactly the back-dated time, that
  // is, it was not written again.
  for (const std::string& f : files) EXPECT_EQ(fs::last_write_time(dir / "out" / f), old) << f;
}

// ------------------------------------------------------------------ shared description files

// A shared file names its children and collections by class name only; each
// library resolves them to its own ids.
TEST(BindgenShared, ResolvesClassesPerLibrary) {
  test::ScratchDir dir;
  // Folder common and stem offices give the outputs Alpha_common_offices.cpp and
  // Beta_common_offices.cpp.
  const std::string shared = "shared/common/offices.desc";
  // Builds the shared file with the Address child given as addressRef, either a bare class name or
  // a name with an id. The Phone collection carries no id.
  auto sharedText = [](const std::string& addressRef) {
    return "class Office\n"
           "  1  Address  Address  child " + addressRef + "  required  mark -1\n"
           "  2  Phone    Phone    collection PhoneTypeCol  0..9\n"
           "class AddressType\n"
           "  1  city  City  text  required\n"
           "class PhoneType\n"
           "  1  number  Number  text  required\n";
  };
  // Alpha's ids: AddressType 1, Office 2, PhoneType 3, PhoneTypeCol 4.
  WriteText(dir / shared, sharedText("AddressType"));
  // Both libraries use namespace none and leave out the cut and entry-namespace lines, so a
  // library file needs neither.
  WriteText(dir / "A.desc",
            "library Alpha\nnamespace none\nclasses\n"
            "  1 AddressType AddressType\n  2 Office Office\n  3 PhoneType PhoneType\n"
            "collections\n  4 PhoneTypeCol PhoneType\n");
  // Beta has a class of its own before them, in a file of the same name in
  // another folder.
  WriteText(dir / "B.desc",
            "library Beta\nnamespace none\nclasses\n"
            "  1 Account Account\n  2 AddressType AddressType\n  3 Office Office\n  4 PhoneType PhoneType\n"
            "collections\n  5 PhoneTypeCol PhoneType\n");
  // Same stem as the shared file but in folder beta, so its output is Beta_beta_offices.cpp and
  // does not clash. It gives Office's id 3 explicitly, which matches Beta's list.
  WriteText(dir / "beta/offices.desc", "class Account\n  1  Office  Office  child Office (3)  required  mark -1\n");

  // Both runs write into the same dir/out. The library prefix of the output names keeps Alpha's
  // and Beta's sources apart.
  Outcome alpha = RunBindgen(dir.path(), "A.desc", {shared});
  ASSERT_EQ(alpha.status, 0) << alpha.errors;
  Outcome beta = RunBindgen(dir.path(), "B.desc", {"beta/offices.desc", shared});
  ASSERT_EQ(beta.status, 0) << beta.errors;

  // One expected set of ids per library.
  struct Expected {
    std::string file;
    std::string office, address, phone;  // the Office class id, the ids its entries refer to
  };
  // Alpha expects Office 2, AddressType 1, PhoneTypeCol 4. Beta, where Account takes id 1, expects
  // 3, 2 and 5.
  for (const Expected& e : {Expected{"Alpha_common_offices.cpp", "2", "1", "4"},
                            Expected{"Beta_common_offices.cpp", "3", "2", "5"}}) {
    SCOPED_TRACE(e.file);
    const std::string source = test::ReadFile(dir / "out" / e.file);
    EXPECT_NE(source.find("Office::kMeta = {&kLibraryMeta, " + e.office + ", \"Office\""), std::string::npos);
    // An entry row ends with: class id, content mark, min, max, default.
    EXPECT_NE(LineWith(source, "\"Address\"").find(", " + e.address + ", -1, 0, 0, nullptr},"), std::string::npos)
        << source;
    EXPECT_NE(LineWith(source, "\"Phone\"").find(", " + e.phone + ", 0, 0, 9, nullptr},"), std::string::npos)
        << source;
  }
  // Beta also generates the source of its own offices file.
  EXPECT_TRUE(fs::is_regular_file(dir / "out" / "Beta_beta_offices.cpp"));

  // An id written into the shared file holds for one library only.
  fs::remove_all(dir / "out");
  // "(1)" is AddressType's id in Alpha, but the id is 2 in Beta.
  WriteText(dir / shared, sharedText("AddressType (1)"));
  EXPECT_EQ(RunBindgen(dir.path(), "A.desc", {shared}).status, 0);
  fs::remove_all(dir / "out");
  Outcome broken = RunBindgen(dir.path(), "B.desc", {"beta/offices.desc", shared});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.errors.find(shared + ":2: the id of AddressType is 2\n"), std::string::npos) << broken.errors;
  EXPECT_TRUE(FilesUnder(dir / "out").empty());
}

// ------------------------------------------------------------------ broken descriptions

// Replaces the line of file that reads `line` (compared with runs of blanks
// taken as one) with replacement, which may hold several lines or none.
struct Edit {
  // The path of the file to edit, one of the three sample files.
  std::string file;
  // Compared after Squeeze, so the expected line can be written with single spaces.
  std::string line;
  // A text with "\n" becomes several lines once joined. "" leaves a blank line, so later line
  // numbers stay the same.
  std::string replacement;
};

// A file that exists only for one case.
struct ExtraFile {
  std::string path;  // a further class description file, given after the sample's two
  std::string text;
};

// One broken variant of the sample and the message it must produce.
struct BrokenCase {
  std::string name;
  std::vector<Edit> edits;
  std::string where;    // "file:line", as bindgen names it
  // With "", the check looks for any line that starts with "where: ".
  std::string message;  // how the message starts ("": any message)
  // Extra files are given to bindgen after root.desc and parts.desc, in this order.
  std::vector<ExtraFile> extra = {};
};

// Turns each run of spaces and tabs into one space and drops leading and trailing blanks. For
// example, "  1  CodeList      codeList               annotation" becomes "1 CodeList codeList
// annotation".
std::string Squeeze(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      // A blank is skipped while out is still empty, which drops leading blanks. Only one space is
      // appended per run.
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  // A run at the end has left exactly one trailing space, and this removes it.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// ---- the library file (Sample.desc)

const std::vector<BrokenCase> kLibraryCases = {
    // Class ids and their order.
    {"ClassIdRepeated", {{kLibraryFile, "6 PartyType partyType", "5 PartyType partyType"}}, "Sample.desc:15",
     "class ids run from 1 without gaps; expected 6"},
    {"ClassIdSkipped", {{kLibraryFile, "6 PartyType partyType", "7 PartyType partyType"}}, "Sample.desc:15",
     "class ids run from 1 without gaps; expected 6"},
    {"OrderIgnoresCase",
     {{kLibraryFile, "1 CodeList codeList annotation", "1 ConsigType01 ConsignmentItemType01"},
      {kLibraryFile, "2 ConsigType01 ConsignmentItemType01", "2 CodeList codeList annotation"}},
     "Sample.desc:10", "class ids follow the order of the default element names: codeList comes before ConsignmentItemType01"},
    {"UnderscoreBeforeLetters",
     {{kLibraryFile, "5 Party_Type Party_Type", "5 PartyType partyType"},
      {kLibraryFile, "6 PartyType partyType", "6 Party_Type Party_Type"}},
     "Sample.desc:15", "class ids follow the order of the default element names: Party_Type comes before partyType"},
    {"TwinAwayFromItsRoot",
     {{kLibraryFile, "4 MSG01A MSG01 twin-of MSG01", "4 Party_Type Party_Type"},
      {kLibraryFile, "5 Party_Type Party_Type", "5 MSG01A MSG01 twin-of MSG01"}},
     "Sample.desc:14", "a twin class stands right after its root MSG01"},
    {"ClassListedTwice", {{kLibraryFile, "5 Party_Type Party_Type", "5 MSG01A MSG01 twin-of MSG01"}},
     "Sample.desc:14", "the class MSG01A is listed twice"},
    // Class names.
    {"ClassNameNotCut", {{kLibraryFile, "2 ConsigType01 ConsignmentItemType01", "2 ConsignmentItemType01 ConsignmentItemType01"}},
     "Sample.desc:10", "the class of ConsignmentItemType01 is named ConsigType01, not ConsignmentItemType01"},
    {"ClassNameCutWrongly", {{kLibraryFile, "2 ConsigType01 ConsignmentItemType01", "2 ConsignType01 ConsignmentItemType01"}},
     "Sample.desc:10", "the class of ConsignmentItemType01 is named ConsigType01, not ConsignType01"},
    {"AnnotationName", {{kLibraryFile, "1 CodeList codeList annotation", "1 Codelist codeList annotation"}},
     "Sample.desc:9", "the class of codeList is named CodeList, not Codelist"},
    {"TwinName", {{kLibraryFile, "4 MSG01A MSG01 twin-of MSG01", "4 MSG01B MSG01 twin-of MSG01"}}, "Sample.desc:12",
     "the class of MSG01 is named MSG01A, not MSG01B"},
    {"UnknownClassOption", {{kLibraryFile, "6 PartyType partyType", "6 PartyType partyType root"}}, "Sample.desc:15",
     "unknown class option root"},
    {"ClassLineWithoutId", {{kLibraryFile, "6 PartyType partyType", "PartyType partyType"}}, "Sample.desc:15",
     "a class line is: id class-name default-element-name"},
    // Collections.
    {"CollectionIdRepeated", {{kLibraryFile, "8 Party_TypeCol Party_Type", "7 Party_TypeCol Party_Type"}},
     "Sample.desc:19", "collection ids follow the element classes without gaps; expected 8"},
    {"CollectionIdAmongClasses", {{kLibraryFile, "7 Consiype01Col ConsigType01", "6 Consiype01Col ConsigType01"}},
     "Sample.desc:18", "collection ids follow the element classes without gaps; expected 7"},
    {"CollectionOrder",
     {{kLibraryFile, "7 Consiype01Col ConsigType01", "7 Party_TypeCol Party_Type"},
      {kLibraryFile, "8 Party_TypeCol Party_Type", "8 Consiype01Col ConsigType01"}},
     "Sample.desc:19", "collection ids follow the order of their items' default element names"},
    // A collection is named after its item's element name, not its class name.
    {"CollectionNamedAfterItemClass", {{kLibraryFile, "7 Consiype01Col ConsigType01", "7 ConsigType01Col ConsigType01"}},
     "Sample.desc:18", "the collection of ConsigType01 is named Consiype01Col, not ConsigType01Col"},
    {"CollectionNameNotCut", {{kLibraryFile, "7 Consiype01Col ConsigType01", "7 ConsignmentItemType01Col ConsigType01"}},
     "Sample.desc:18", "the collection of ConsigType01 is named Consiype01Col, not ConsignmentItemType01Col"},
    {"CollectionItemNotListed", {{kLibraryFile, "8 Party_TypeCol Party_Type", "8 Party_TypeCol PartyTyp"}},
     "Sample.desc:19", "the item class PartyTyp is not listed"},
    // Code lists.
    {"EnumerationCutWrongly", {{kLibraryFile, "codelist PhaseDtype PhaseIDtype", "codelist PhaseIDype PhaseIDtype"}},
     "Sample.desc:21", "the enumeration of PhaseIDtype is named PhaseDtype"},
    {"EnumerationNotCut", {{kLibraryFile, "codelist PhaseDtype PhaseIDtype", "codelist PhaseIDtype PhaseIDtype"}},
     "Sample.desc:21", "the enumeration of PhaseIDtype is named PhaseDtype"},
    {"LongEnumerationWithoutSchemaName", {{kLibraryFile, "codelist PhaseDtype PhaseIDtype", "codelist PhaseIDtype"}},
     "Sample.desc:21", "an enumeration name longer than 10 characters keeps its first and last halves"},
    {"CodeTwice", {{kLibraryFile, "0 1", "0 1 0"}}, "Sample.desc:23", "the code 0 stands twice in Flag"},
    {"CodeWithoutMemberName", {{kLibraryFile, "0 1", "0 1/2"}}, "Sample.desc:23",
     "the code 1/2 holds a character that no member name can carry"},
    {"CodeListWithoutCodes", {{kLibraryFile, "0 1", ""}}, "Sample.desc:23", "the code list Flag has no codes"},
    // Other lines.
    {"UnknownCutLimit", {{kLibraryFile, "cut class 12 collection 10 codelist 10 member 12", "cut class 12 enum 10"}},
     "Sample.desc:4", "unknown cut limit enum"},
    {"CutLimitWithoutValue", {{kLibraryFile, "cut class 12 collection 10 codelist 10 member 12", "cut class 12 collection"}},
     "Sample.desc:4", "a cut line holds pairs of a setting and its value"},
    {"CutLimitNotANumber", {{kLibraryFile, "cut class 12 collection 10 codelist 10 member 12", "cut class twelve"}},
     "Sample.desc:4", "cut limits are numbers"},
    {"UnknownEntryNamespace", {{kLibraryFile, "entry-namespace empty", "entry-namespace element"}}, "Sample.desc:5",
     "entry-namespace is 'empty' or 'class'"},
    {"IdentifierTwice",
     {{kLibraryFile, "entry-namespace empty",
       "entry-namespace empty\nguid MSG01 {463B93FE-D8FC-4C8B-98E6-06EA6D66C237}\n"
       "guid MSG01 {563B93FE-D8FC-4C8B-98E6-06EA6D66C237}"}},
     "Sample.desc:7", "the identifier of MSG01 is given twice"},
    {"MalformedIdentifier", {{kLibraryFile, "entry-namespace empty", "entry-namespace empty\nguid MSG01 {463B93FE}"}},
     "Sample.desc:6", "{463B93FE} is no identifier"},
};

// ---- the class description files (classes/root.desc, classes/parts.desc)

const char* const kSender = R"(1 messageSender MessageSender text required pattern ".{1,35}")";
// Together with kSender above, these are the entry lines of kRoot in squeezed form. The class
// cases use them as Edit.line, and each must still match its kRoot line after squeezing.
const char* const kItem = "2 Item Item collection Consiype01Col (7) 0..9";
const char* const kParty = "3 Party Party child PartyType (6) required mark -1";
const char* const kAgent = "4 Agent Agent child Party_Type (5) required mark 0";
const char* const kName = "5 name Name_ text optional IsValidName";
const char* const kPhase = "6 @PhaseID PhaseID codelist PhaseDtype optional IsValidPhaseID";

const std::vector<BrokenCase> kClassCases = {
    // Lines that cannot be read.
    {"UnknownKind", {{kRootFile, kSender, "1 messageSender MessageSender string required"}}, "classes/root.desc:2",
     "unknown kind string"},
    {"KindWithoutType", {{kRootFile, kPhase, "6 @PhaseID PhaseID codelist"}}, "classes/root.desc:7",
     "the kind needs its type"},
    {"UnknownFacet", {{kRootFile, kSender, "1 messageSender MessageSender text required maxLen 35"}},
     "classes/root.desc:2", "unknown facet maxLen"},
    {"FacetWithoutValue", {{kRootFile, kSender, "1 messageSender MessageSender text required maxLength"}},
     "classes/root.desc:2", "the facet maxLength has no value"},
    {"FacetNotANumber", {{kPartsFile, "1 tinCode TINCode/TinCode text required maxLength 17",
                          "1 tinCode TINCode/TinCode text required maxLength x"}},
     "classes/parts.desc:6", "the facet maxLength takes a number"},
    {"UnterminatedQuote", {{kRootFile, kSender, R"(1 messageSender MessageSender text required pattern ".{1,35})"}},
     "classes/root.desc:2", "unterminated quoted text"},
    {"UseMissing", {{kRootFile, kSender, "1 messageSender MessageSender text"}}, "classes/root.desc:2",
     "the use is missing"},
    {"UnknownUse", {{kRootFile, kSender, "1 messageSender MessageSender text requird"}}, "classes/root.desc:2",
     "the use is 'required' or 'optional'"},
    {"OccurrencesUnreadable", {{kRootFile, kItem, "2 Item Item collection Consiype01Col (7) 0-9"}},
     "classes/root.desc:3", "a collection gives its occurrences as min..max (-1: no maximum)"},
    {"OccurrencesOutOfOrder", {{kRootFile, kItem, "2 Item Item collection Consiype01Col (7) 9..1"}},
     "classes/root.desc:3", "the occurrences are out of order"},
    {"EntryNumberSkipped", {{kRootFile, kItem, "3 Item Item collection Consiype01Col (7) 0..9"}},
     "classes/root.desc:3", "entries are numbered from 1 in order; expected 2"},
    {"EntryWithoutNumber", {{kRootFile, kItem, "Item Item collection Consiype01Col (7) 0..9"}},
     "classes/root.desc:3", "an entry line starts with its number"},
    {"ClassLineWithoutName", {{kPartsFile, "class PartyType", "class"}}, "classes/parts.desc:13",
     "a class block starts with: class <Name>"},
    {"EntryOutsideAClass", {}, "classes/stray.desc:2", "an entry line outside a class block",
     {{"classes/stray.desc", "# no block yet\n1 role Role integer required\n"}}},
    {"ElementAfterAttribute", {{kRootFile, kSender, "1 @messageSender MessageSender text required"}},
     "classes/root.desc:3", "element entries come before the attributes"},
    // Property, member and flag names.
    {"PropertyName", {{kRootFile, kName, "5 name Name text optional"}}, "classes/root.desc:6",
     "the property of name is named Name_, not Name"},
    {"PropertyNamedLikeItsClass", {{kPartsFile, "1 Party_Type Party_TypeA text optional", "1 Party_Type Party_Type text optional"}},
     "classes/parts.desc:10", "the property of Party_Type is named Party_TypeA, not Party_Type"},
    {"PropertyCaseWithoutEntryName", {{kPartsFile, "1 tinCode TINCode/TinCode text required maxLength 17",
                                       "1 tinCode TINCode text required maxLength 17"}},
     "classes/parts.desc:6", "the property of tinCode is named TinCode, not TINCode"},
    {"MemberAndEntryNameDiffer", {{kPartsFile, "1 tinCode TINCode/TinCode text required maxLength 17",
                                   "1 tinCode TINNumber/TinCode text required maxLength 17"}},
     "classes/parts.desc:6", "the member TINNumber and the entry's name TinCode may differ in letter case only"},
    {"FlagName", {{kRootFile, kName, "5 name Name_ text optional IsValidName_"}}, "classes/root.desc:6",
     "the validity flag of Name_ is IsValidName, not IsValidName_"},
    {"FlagOnAChild", {{kRootFile, kAgent, "4 Agent Agent child Party_Type (5) optional IsValidAgent"}},
     "classes/root.desc:5", "only optional simple and code-list items have a validity flag"},
    {"MemberNamedLikeAFlag", {{kRootFile, kPhase, "6 @isValidName IsValidName text optional"}},
     "classes/root.desc:7", "two members are named IsValidName"},
    {"MembersDifferingInCaseOnly", {{kRootFile, kPhase, "6 @messageSENDER MessageSENDER text required"}},
     "classes/root.desc:7", "two members are named MessageSENDER"},
    {"ReservedMemberName", {{kRootFile, kName, "5 toXml ToXml text optional"}}, "classes/root.desc:6",
     "the member name ToXml cannot be used"},
    // Kinds, uses and facets that do not go together.
    {"NumberAttribute", {{kPartsFile, "1 @name Name_ text required", "1 @name Name_ integer required"}},
     "classes/parts.desc:2", "an attribute is text or a code list"},
    {"DefaultOfRequiredAttribute", {{kPartsFile, R"(2 @type Type_ text optional default "technical")",
                                     R"(2 @type Type_ text required default "technical")"}},
     "classes/parts.desc:3", "only an optional text attribute has a default"},
    {"DefaultOfElement", {{kRootFile, kName, R"(5 name Name_ text optional default "x")"}}, "classes/root.desc:6",
     "only an optional text attribute has a default"},
    {"WhitespaceRule", {{kRootFile, kSender, R"(1 messageSender MessageSender text required ws 3 pattern ".{1,35}")"}},
     "classes/root.desc:2", "the whitespace rule is 1 or 2"},
    {"WhitespaceRuleOfNumber", {{kPartsFile, "1 role Role integer required", "1 role Role integer required ws 2"}},
     "classes/parts.desc:14", "whitespace rule 2 belongs to text entries"},
    {"FacetOfCodeList", {{kRootFile, kPhase, "6 @PhaseID PhaseID codelist PhaseDtype optional maxLength 3"}},
     "classes/root.desc:7", "only simple entries have facets"},
    // Content marks, against the child's class: attributes and collections
    // are no mandatory content.
    {"MarkOfMandatoryContent", {{kRootFile, kParty, "3 Party Party child PartyType (6) required mark 0"}},
     "classes/root.desc:4", "the content mark of Party is -1, since PartyType has mandatory content"},
    {"MarkOfOptionalContent", {{kRootFile, kAgent, "4 Agent Agent child Party_Type (5) required mark -1"}},
     "classes/root.desc:5", "the content mark of Agent is 0, since Party_Type has only optional content"},
    {"AttributesAreNoMandatoryContent", {{kRootFile, kAgent, "4 Agent Agent child CodeList (1) required mark -1"}},
     "classes/root.desc:5", "the content mark of Agent is 0, since CodeList has only optional content"},
    {"MarkOfOptionalChild", {{kRootFile, kParty, "3 Party Party child PartyType (6) optional mark -1"}},
     "classes/root.desc:4", "only a required child has a content mark"},
    // References.
    {"ChildId", {{kRootFile, kParty, "3 Party Party child PartyType (5) required mark -1"}}, "classes/root.desc:4",
     "the id of PartyType is 6"},
    {"CollectionId", {{kRootFile, kItem, "2 Item Item collection Consiype01Col (8) 0..9"}}, "classes/root.desc:3",
     "the id of Consiype01Col is 7"},
    {"ChildNotListed", {{kRootFile, kParty, "3 Party Party child Partytype required mark -1"}}, "classes/root.desc:4",
     "the class Partytype is not listed"},
    {"CollectionNotListed", {{kRootFile, kItem, "2 Item Item collection ConsigCol 0..9"}}, "classes/root.desc:3",
     "the collection ConsigCol is not listed"},
    {"CodeListNotListed", {{kRootFile, kPhase, "6 @PhaseID PhaseID codelist PhaseIDtype optional"}},
     "classes/root.desc:7", "the code list PhaseIDtype is not in the library file"},
    {"ChildNotDescribed", {{kPartsFile, "class PartyType", ""}, {kPartsFile, "1 role Role integer required", ""}},
     "classes/root.desc:4", "the class PartyType is referred to but not described"},
    {"CollectionItemNotDescribed",
     {{kPartsFile, "class Party_Type", ""},
      {kPartsFile, "1 Party_Type Party_TypeA text optional", ""},
      {kPartsFile, "2 indicator Indicator codelist Flag optional", ""}},
     "classes/parts.desc:7", "the class Party_Type is referred to but not described"},
    {"ClassNotListed", {{kPartsFile, "class PartyType", "class PartyTyp"}}, "classes/parts.desc:13",
     "the class PartyTyp is not listed in the library file"},
    {"ClassDescribedTwice", {}, "classes/more.desc:1", "the class PartyType is described twice",
     {{"classes/more.desc", "class PartyType\n  1  role  Role  integer  required\n"}}},
    {"TwinWithABlock", {}, "classes/twin.desc:1", "a twin class takes its root's entries and has no block",
     {{"classes/twin.desc", "class MSG01A\n"}}},
    // Each file's classes go to <Library>_<folder>_<stem>.cpp.
    {"SameFolderAndFileName", {}, "other/classes/root.desc", "another description file has the same folder and file name",
     {{"other/classes/root.desc", "class PartyType\n  1  role  Role  integer  required\n"}}},
};

// Names that would clash in the generated code, and facts that would be
// silently dropped: a mark on a simple entry, an identifier of no type.
const std::vector<BrokenCase> kNameClashCases = {
    // Two enumerations of one name.
    {"CodeListTwice",
     {{kLibraryFile, "codelist Flag", "codelist PhaseDtype PhaseIDtype"},
      {kLibraryFile, "0 1", "X Y"},
      {kPartsFile, "2 indicator Indicator codelist Flag optional", "2 indicator Indicator codelist PhaseDtype optional"}},
     "Sample.desc:23", "the code list PhaseDtype is listed twice"},
    // Two enumeration members of one name.
    {"CodesSpellingOneMember", {{kLibraryFile, "0 1", "1.0 1FullStop0"}}, "Sample.desc:23",
     "two codes of Flag make the member Flag_1FullStop0"},
    {"CodesCutToOneMember", {{kLibraryFile, "1.0 A-B LONGCODE1234567", "1.0 A-B LONGCODE1234567 LONGCODEX234567"}},
     "Sample.desc:21", "two codes of"},
    // An enumeration and a class of one name.
    {"EnumerationNamedLikeAClass",
     {{kLibraryFile, "codelist Flag", "codelist PartyType"},
      {kPartsFile, "2 indicator Indicator codelist Flag optional", "2 indicator Indicator codelist PartyType optional"}},
     "Sample.desc:23", "the code list PartyType bears the name of a class"},
    // A content mark belongs to a required child only.
    {"MarkOfASimpleEntry", {{kPartsFile, "1 role Role integer required", "1 role Role integer required mark -1"}},
     "classes/parts.desc:14", "only a required child has a content mark"},
    // A fixed identifier of a type that the library does not have.
    {"IdentifierOfNoType",
     {{kLibraryFile, "entry-namespace empty", "entry-namespace empty\nguid ClassFactroy {463B93FE-D8FC-4C8B-98E6-06EA6D66C237}"}},
     "Sample.desc:6", "ClassFactroy is no type of the library"},
};

// Runs each case in a directory of its own: the sample with the case's edits
// and extra files must stop with the case's message and write nothing.
void RunBrokenCases(const std::vector<BrokenCase>& cases) {
  // One scratch directory holds all cases, each in a subfolder named after the case. Case names
  // must therefore be unique and usable as folder names.
  test::ScratchDir scratch;
  for (const BrokenCase& c : cases) {
    // Adds the case name to every failure reported in this iteration.
    SCOPED_TRACE(c.name);
    // A fresh copy of the sample for each case, so one case's edits never reach the next case or
    // the global vectors.
    std::map<std::string, std::vector<std::string>> files = {
        {kLibraryFile, kLibrary}, {kRootFile, kRoot}, {kPartsFile, kParts}};
    // Find every edited line in the sample first, then replace them.
    std::vector<std::pair<std::string*, const Edit*>> targets;
    for (const Edit& e : c.edits) {
      std::vector<std::string>& lines = files.at(e.file);
      std::string* match = nullptr;
      // Every line of the file is compared, not just the first match, so that a line present twice
      // is reported instead of being edited by chance.
      for (std::string& line : lines) {
        if (Squeeze(line) != Squeeze(e.line)) continue;
        // On a duplicate, the failure is recorded and the later line becomes the target.
        EXPECT_EQ(match, nullptr) << e.file << " holds \"" << e.line << "\" twice";
        match = &line;
      }
      EXPECT_NE(match, nullptr) << e.file << " has no line \"" << e.line << "\"";
      // These pointers into the copied vectors stay valid until the replacements, because the
      // vectors are only assigned to and never grow.
      if (match != nullptr) targets.emplace_back(match, &e);
    }
    // If any edit found no line, the case is skipped: its failure is already recorded, and running
    // bindgen on a wrongly edited sample would only add misleading failures.
    if (targets.size() != c.edits.size()) continue;
    for (auto& [line, e] : targets) *line = e->replacement;

    const fs::path dir = scratch / c.name;
    // The root and parts files are always passed, in this order, followed by the case's extra
    // files.
    std::vector<std::string> classFiles = {kRootFile, kPartsFile};
    // All three sample files are written for every case, edited or not.
    for (auto& [name, lines] : files) WriteText(dir / name, Join(lines));
    for (const ExtraFile& f : c.extra) {
      WriteText(dir / f.path, f.text);
      classFiles.push_back(f.path);
    }
    Outcome run = RunBindgen(dir, kLibraryFile, classFiles);
    // A rejected description must end with exit status 1, not a crash, which would leave -1.
    EXPECT_EQ(run.status, 1) << run.errors;

    // For example, "classes/root.desc:4: the id of PartyType is 6". Only the start of a line has
    // to match, so a message may go on after the expected text.
    const std::string expected = c.where + ": " + c.message;
    bool found = false;
    std::istringstream lines(run.errors);
    // Any line may match, so other messages may come before or after the expected one. A line
    // shorter than expected compares unequal.
    for (std::string line; std::getline(lines, line);)
      if (line.compare(0, expected.size(), expected) == 0) found = true;
    EXPECT_TRUE(found) << "expected a line starting with \"" << expected << "\" in:\n" << run.errors;
    // Besides the specific message, bindgen must report that it stopped without writing.
    EXPECT_NE(run.errors.find("error(s); nothing was written\n"), std::string::npos) << run.errors;
    // out/ must be absent or empty, so that no error leaves partial outputs behind.
    EXPECT_EQ(FilesUnder(dir / "out"), std::vector<std::string>{});
  }
}

// Each list runs in one test, so a failure names its test and, through the trace, the case.
TEST(BindgenBroken, LibraryFile) { RunBrokenCases(kLibraryCases); }
TEST(BindgenBroken, ClassFiles) { RunBrokenCases(kClassCases); }
TEST(BindgenBroken, NameClashesAndStrayFacts) { RunBrokenCases(kNameClashCases); }

}  // namespace
