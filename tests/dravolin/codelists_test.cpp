// Dravolin's 28 code lists: names (three of them cut to their first and last
// 13 characters), member names, texts in each list's own order, both
// conversions and their errors, which name the library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dravolin/Dravolin.hpp"
#include "CodeListChecks.hpp"
#include "TestSupport.hpp"

using namespace Dravolin;
using test::ExpectError;

namespace {

// One expected code list: the name the library's metadata gives it, and its texts in member order,
// so codes[i] is the text of member value i.
struct ListCase {
  const char* name;
  std::vector<std::string> codes;  // in member order
};

// The 28 expected lists, in the same order as lib.codeLists, because the first test indexes both
// side by side; the static vector is built on the first call and shared by every test in this
// file.
const std::vector<ListCase>& Lists() {
  static const std::vector<ListCase> lists = {
      {"ActionCodes", {"4", "7"}},
      {"AddressType", {"L", "S"}},
      {"BusinessFunctionalityCode", {"H", "A", "B", "C", "D", "E", "G", "J", "M", "T"}},
      {"ControllingAgencies", {"EC", "UN"}},
      {"CountryCodesGnagementNonEc", {"AD", "CH", "IS", "MK", "NO", "RS", "SM", "TR"}},
      {"CsiReturnedCode", {"0", "1", "2"}},
      {"CsMisStatus", {"CM", "CN", "NF", "PN", "UM", "UQ", "UR", "W0", "W8"}},
      {"CsMisStatusExplanationCode", {"1", "2", "3", "4", "5", "6"}},
      {"DayInTheWeek", {"1", "2", "3", "4", "5", "6", "7"}},
      {"ErrorCodesForEdiNck", {"12", "13", "14", "15", "16", "18", "19", "2", "21", "22", "23", "26", "28",
                               "29", "3", "32", "33", "35", "36", "37", "38", "39", "40", "6", "7"}},
      {"FirstLast", {"F", "L"}},
      {"Flag", {"0", "1"}},
      {"FunctionalErrorCodes",
       {"12", "13", "14", "15", "19", "26", "35", "37", "38", "39", "40", "90", "91", "92", "93"}},
      {"InterchangeSeceSegmentTags", {"UNB", "UNZ"}},
      {"MessageServiceSegmentTags", {"UNH", "UNT"}},
      {"MessageTypes",
       {"CC004A", "CC005A", "CC007A", "CC008A", "CC009A", "CC014A", "CC015B", "CC016A", "CC019A", "CC021A",
        "CC023A", "CC025A", "CC026A", "CC028A", "CC035A", "CC043A", "CC044A", "CC045A", "CC054A", "CC055A",
        "CC058A", "CC060A", "CC062A", "CC224A", "CC225A", "CC228A", "CC229A", "CC231A", "CD001B", "CD002A",
        "CD006A", "CD010A", "CD018B", "CD020A", "CD024A", "CD027A", "CD030B", "CD031B", "CD032B", "CD034A",
        "CD037A", "CD050B", "CD059A", "CD063A", "CD111A", "CD112A", "CD114A", "CD118A", "CD200A", "CD201A",
        "CD203A", "CD204A", "CD205A", "CD209A", "CD411B", "CD901B", "CD904A", "CD905A", "CD906A", "CD907A",
        "CD912A", "CD913A", "CD914A", "CD916A", "CD918A", "CD919A", "CD931B", "CD932B", "CD011A", "CD144A",
        "CD145A", "CD150A", "CD152A", "CD142A", "CC140A", "CC141A", "CD143A", "CD151A", "CC013B", "CC029B",
        "CC051B", "CD003B", "CD038B", "CD115B", "CC100A", "CC015A", "CD070A", "CD071A", "CD412B", "CD413A",
        "CD971A", "TA004A", "TA005A", "TA009A", "TA013A", "TA014A", "TA015A", "TA016A", "TA028A", "TA906A",
        "TA928A", "TB004A", "TB005A", "TB009A", "TB013A", "TB014A", "TB015A", "TB016A", "TB028A", "TB906A",
        "TB051A", "TC004A", "TC005A", "TC009A", "TC013A", "TC014A", "TC015A", "TC016A", "TC028A", "TC051A",
        "TC906A", "TF004A", "TF005A", "TF009A", "TF013A", "TF014A", "TF015A", "TF016A", "TF028A", "TF029A",
        "TF906A", "CD950A", "COM04A", "COM05A", "COM06A", "COM07A", "IK28", "IA60A", "XP09A"}},
      {"ModificationType", {"C", "D", "U"}},
      {"MonthOfYear", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}},
      {"MrnFollowUpQuiesRoleARoleB", {"CA", "DE", "DS", "HA", "NR", "TR"}},
      {"NctsUnEdifactMessageTypes", {"BANSTA", "CUSDEC", "CUSRES", "FINSTA", "GENRAL", "GESMES", "PARTTC", "SANCRT"}},
      {"PrefixSuffixLevel", {"A", "E"}},
      {"ReleaseNumbers", {"96B"}},
      {"SecurityIndicator", {"1"}},
      {"SensitiveGoodsCode", {"1"}},
      {"SyntaxIdentifier", {"UNOC"}},
      {"SyntaxVersionNumber", {"3"}},
      {"SystemUnavailabilityType", {"N", "S", "U"}},
      {"VersionNumbers", {"D"}},
  };
  return lists;
}

}  // namespace

// Both counts are asserted to be 28 before the loop, so Lists()[i] cannot run past its end. Each
// member name is the list name, an underscore and the code: "Flag" with code "1" gives member name
// "Flag_1".
TEST(CodeLists, EveryListHoldsItsTextsInItsOwnOrderUnderMembersNamedAfterThem) {
  const xmlbind::LibraryMeta& lib = Library();
  ASSERT_EQ(lib.codeListCount, 28);
  ASSERT_EQ(Lists().size(), 28u);
  for (int32_t i = 0; i < lib.codeListCount; ++i) {
    const xmlbind::CodeListMeta& list = *lib.codeLists[i];
    const ListCase& expected = Lists()[static_cast<size_t>(i)];
    SCOPED_TRACE(expected.name);
    EXPECT_STREQ(list.name, expected.name);
    // The three cut names reach exactly this limit: CountryCodesGnagementNonEc is 13 characters
    // from each end of its longer name, 26 in all.
    EXPECT_LE(std::string(list.name).size(), 26u);
    // An ASSERT here ends the test on a count mismatch, so codes[v] and expected.codes[v] are
    // never read past the shorter list.
    ASSERT_EQ(list.count, static_cast<int32_t>(expected.codes.size()));
    for (int32_t v = 0; v < list.count; ++v) {
      EXPECT_EQ(list.codes[v], expected.codes[static_cast<size_t>(v)]);
      EXPECT_EQ(list.memberNames[v], std::string(expected.name) + "_" + expected.codes[static_cast<size_t>(v)]);
    }
  }
}

// The round trip of every list is left to the shared check, given "Dravolin" as the library name
// the error descriptions must carry; ASSERT_GT keeps the test from passing on a library with no
// lists.
TEST(CodeLists, EveryValueConvertsBothWaysAndEveryFailureNamesTheLibraryAndTheList) {
  auto conv = GetClassFactory()->EnumConverter();
  const xmlbind::LibraryMeta& lib = Library();
  ASSERT_GT(lib.codeListCount, 0);
  // The typed methods are reached by name as well.
  test::ExpectEveryListConvertsBothWays(*conv, "Dravolin");
}

TEST(CodeLists, TypedConversionsAtTheirEdges) {
  auto conv = GetClassFactory()->EnumConverter();
  // Lists in their own order, not sorted.
  EXPECT_EQ(conv->BusinessFunctionalityCodeToString(BusinessFunctionalityCode_H), "H");
  // Member values are positions in the list's own order: BusinessFunctionalityCode lists "H"
  // first, so H is 0 and "A", second, is 1.
  EXPECT_EQ(BusinessFunctionalityCode_H, 0);
  EXPECT_EQ(conv->BusinessFunctionalityCodeFromString("A"), 1);
  // ErrorCodesForEdiNck is ordered as text: "12" to "19" take values 0 to 6, so value 7 is "2",
  // "3" sits at 14, "6" at 23, and "7" is last at 24.
  EXPECT_EQ(conv->ErrorCodesForEdiNckToString(static_cast<ErrorCodesForEdiNck>(7)), "2");
  EXPECT_EQ(conv->ErrorCodesForEdiNckFromString("7"), 24);
  EXPECT_EQ(ErrorCodesForEdiNck_3, 14);
  EXPECT_EQ(ErrorCodesForEdiNck_6, 23);
  // MessageTypes is not sorted either: CD011A (68) comes straight after CD932B (67). It holds 139
  // members, so XP09A at 138 is the last one and 139 is the first value past the end.
  EXPECT_EQ(conv->MessageTypesFromString("CC015B"), MessageTypes_CC015B);
  EXPECT_EQ(MessageTypes_CC015B, 6);
  EXPECT_EQ(MessageTypes_CD932B, 67);
  EXPECT_EQ(MessageTypes_CD011A, 68);
  EXPECT_EQ(MessageTypes_IK28, 136);
  EXPECT_EQ(conv->MessageTypesToString(static_cast<MessageTypes>(138)), "XP09A");
  EXPECT_EQ(conv->MonthOfYearFromString("01"), MonthOfYear_01);
  EXPECT_EQ(conv->ReleaseNumbersToString(ReleaseNumbers_96B), "96B");
  EXPECT_EQ(conv->SyntaxIdentifierToString(SyntaxIdentifier_UNOC), "UNOC");
  EXPECT_EQ(conv->NctsUnEdifactMessageTypesFromString("SANCRT"), NctsUnEdifactMessageTypes_SANCRT);

  // The three cut names carry through to members and conversions.
  EXPECT_EQ(conv->CountryCodesGnagementNonEcToString(CountryCodesGnagementNonEc_TR), "TR");
  // CountryCodesGnagementNonEc has 8 members, AD at 0 through TR at 7, so 8 is the first value
  // past the end.
  EXPECT_EQ(CountryCodesGnagementNonEc_TR, 7);
  EXPECT_EQ(conv->InterchangeSeceSegmentTagsFromString("UNZ"), InterchangeSeceSegmentTags_UNZ);
  EXPECT_EQ(conv->MrnFollowUpQuiesRoleARoleBToString(MrnFollowUpQuiesRoleARoleB_NR), "NR");
  // NR is the fifth of CA, DE, DS, HA, NR, TR, hence value 4.
  EXPECT_EQ(MrnFollowUpQuiesRoleARoleB_NR, 4);

  // Every conversion failure has number 9 and the failing method's name as source, and its
  // description is this prefix followed by the list name and the offending value in brackets:
  // value 139 of MessageTypes gives "...Dravolin.MessageTypes [139]".
  const std::string p = "Unknown enumeration value for Dravolin.";
  ExpectError([&] { conv->MessageTypesToString(static_cast<MessageTypes>(139)); }, 9, "MessageTypesToString",
              p + "MessageTypes [139]");
  // SyntaxIdentifier has one member, UNOC at 0, so 1 is already out of range.
  ExpectError([&] { conv->SyntaxIdentifierToString(static_cast<SyntaxIdentifier>(1)); }, 9,
              "SyntaxIdentifierToString", p + "SyntaxIdentifier [1]");
  // Texts are matched case by case: "unoc" is not "UNOC".
  ExpectError([&] { conv->SyntaxIdentifierFromString("unoc"); }, 9, "SyntaxIdentifierFromString",
              p + "SyntaxIdentifier [unoc]");
  // Negative values are refused just as values past the end are.
  ExpectError([&] { conv->FlagToString(static_cast<Flag>(-1)); }, 9, "FlagToString", p + "Flag [-1]");
  ExpectError([&] { conv->FlagFromString("yes"); }, 9, "FlagFromString", p + "Flag [yes]");
  // Codes are compared as whole texts, so "1" does not match "01".
  ExpectError([&] { conv->MonthOfYearFromString("1"); }, 9, "MonthOfYearFromString", p + "MonthOfYear [1]");
  ExpectError([&] { conv->CountryCodesGnagementNonEcFromString("tr"); }, 9,
              "CountryCodesGnagementNonEcFromString", p + "CountryCodesGnagementNonEc [tr]");
  ExpectError([&] { conv->CountryCodesGnagementNonEcToString(static_cast<CountryCodesGnagementNonEc>(8)); }, 9,
              "CountryCodesGnagementNonEcToString", p + "CountryCodesGnagementNonEc [8]");
  // "UNH" is a code of MessageServiceSegmentTags; a code that is valid in another list still fails
  // here.
  ExpectError([&] { conv->InterchangeSeceSegmentTagsFromString("UNH"); }, 9,
              "InterchangeSeceSegmentTagsFromString", p + "InterchangeSeceSegmentTags [UNH]");
  ExpectError([&] { conv->MrnFollowUpQuiesRoleARoleBToString(static_cast<MrnFollowUpQuiesRoleARoleB>(-7)); }, 9,
              "MrnFollowUpQuiesRoleARoleBToString", p + "MrnFollowUpQuiesRoleARoleB [-7]");
  // SensitiveGoodsCode and SecurityIndicator each hold only "1" at value 0, so value 1 and the
  // text "0" both fail.
  ExpectError([&] { conv->SensitiveGoodsCodeToString(static_cast<SensitiveGoodsCode>(1)); }, 9,
              "SensitiveGoodsCodeToString", p + "SensitiveGoodsCode [1]");
  ExpectError([&] { conv->SecurityIndicatorFromString("0"); }, 9, "SecurityIndicatorFromString",
              p + "SecurityIndicator [0]");
  // Rule 1 keeps white space, so a padded code does not convert; the text is reported as given.
  ExpectError([&] { conv->FlagFromString(" 1\t"); }, 9, "FlagFromString", p + "Flag [ 1\t]");
  // A number is a text like any other, never a member value.
  ExpectError([&] { conv->MessageTypesFromString("6"); }, 9, "MessageTypesFromString", p + "MessageTypes [6]");
}

// Setting a value outside its list is accepted and stored unchanged; only ToXml, which converts
// each member to text, raises the error. CountryCodesGnagementNonEc ends at 7, so 9 fails.
TEST(CodeLists, ValuesOutsideTheirListAreStoredAndRefusedOnlyWhenWritten) {
  // An enumerated member takes any number; the conversion on writing refuses it.
  auto limit = std::make_shared<VALLIMNONECLIM>();
  limit->NotValForOthConPLIM2(static_cast<CountryCodesGnagementNonEc>(9));
  EXPECT_EQ(limit->NotValForOthConPLIM2(), 9);
  ExpectError([&] { limit->ToXml(); }, 9, "CountryCodesGnagementNonEcToString",
              "Unknown enumeration value for Dravolin.CountryCodesGnagementNonEc [9]");
  // Once the member holds a listed value again, the same object writes without error and the code
  // appears as its text.
  limit->NotValForOthConPLIM2(CountryCodesGnagementNonEc_TR);
  EXPECT_NE(limit->ToXml().find("<NotValForOthConPLIM2>TR</NotValForOthConPLIM2>"), std::string::npos);

  // A new VALLIMECVLE writes its Flag member as "0", the text of value 0. Flag holds only values 0
  // and 1, so 2 fails on writing.
  auto ec = std::make_shared<VALLIMECVLE>();
  EXPECT_NE(ec->ToXml().find("<NotValForECVLE1>0</NotValForECVLE1>"), std::string::npos);
  ec->NotValForECVLE1(static_cast<Flag>(2));
  ExpectError([&] { ec->ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Dravolin.Flag [2]");

  // Reading converts the element's text; a text that is no code is refused as
  // given, the reader adding where it stood.
  ExpectError([&] { GetClassFactory()->FromXml("<VALLIMNONECLIM><NotValForOthConPLIM2>tr</NotValForOthConPLIM2>"
                                               "</VALLIMNONECLIM>"); },
              9, "CountryCodesGnagementNonEcFromString",
              "Unknown enumeration value for Dravolin.CountryCodesGnagementNonEc [tr] (element NotValForOthConPLIM2 ",
              true);
  // SensitiveGoodsCode knows only "1", so "2" fails while reading. The description is compared
  // only as a prefix (last argument true), because the reader appends where the element stood
  // after "(element SenGooCodSD22 ".
  ExpectError([&] { GetClassFactory()->FromXml("<SGICODSD2><SenGooCodSD22>2</SenGooCodSD22>"
                                               "<SenQuaSD23>1</SenQuaSD23></SGICODSD2>"); },
              9, "SensitiveGoodsCodeFromString",
              "Unknown enumeration value for Dravolin.SensitiveGoodsCode [2] (element SenGooCodSD22 ", true);
  // A listed code reads back as its member: in AD, CH, IS, MK, NO, RS, SM, the code "SM" is value
  // 6.
  auto loaded = std::dynamic_pointer_cast<VALLIMNONECLIM>(
      GetClassFactory()->FromXml("<VALLIMNONECLIM><NotValForOthConPLIM2>SM</NotValForOthConPLIM2></VALLIMNONECLIM>"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->NotValForOthConPLIM2(), CountryCodesGnagementNonEc_SM);
}
