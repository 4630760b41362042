// Hermostyn's eleven code lists: their members and texts, the conversions
// both ways with their exact errors, and the two lists that the message
// classes use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Hermostyn/Hermostyn.hpp"
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace Hermostyn;
using test::ExpectError;

namespace {

const std::string kPrefix = "Unknown enumeration value for Hermostyn.";

// One expected code list: its name as the library reports it, its codes indexed by member value,
// and its member count.
struct ListRow {
  const char* name;
  std::vector<std::string> codes;  // in member order; empty: only the count is checked
  // The count is checked against both the library metadata and the published type library, so it
  // still applies when codes is empty.
  int32_t count;
};

// The rows must follow the order of Library().codeLists, because the first test pairs row i with
// codeLists[i]. MessageTypes gives only its count of 205, so its codes are checked only by the
// round trip.
const std::vector<ListRow> kLists = {
    {"BusinessFuncionalityCode", {"H", "O", "P", "W", "U", "V"}, 6},
    {"DayInTheWeek", {"1", "2", "3", "4", "5", "6", "7"}, 7},
    {"EoriAeoErrorCode", {"GEN-CORR", "GEN-INVALID-BYTE-SEQUENCE", "GEN-WRONG-ENVID"}, 3},
    {"Flag", {"0", "1"}, 2},
    {"FunctionalErrorCodes",
     {"12", "13", "14", "15", "19", "26", "35", "37", "38", "39", "40", "90", "91", "92", "93"},
     15},
    {"MessageTypes", {}, 205},
    {"ModificationType", {"C", "D", "U"}, 3},
    {"MonthOfYear", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}, 12},
    {"PrefixSuffixLevel", {"A", "E"}, 2},
    {"SystemUnavailabilityType", {"N", "S", "U"}, 3},
    {"XmlErrorCodes",
     {"12", "13", "15", "18", "19", "35", "39", "40", "50", "51", "52", "53", "54", "55", "56", "57"},
     16},
};

}  // namespace

// For each list, this compares the name, count and codes with the table. It checks that ToString
// and FromString reverse each other at every index. It also checks that the type library lists the
// same members with values 0 to count-1 under the same member names.
TEST(CodeLists, EveryListHoldsItsCodesInOrderAndConvertsBothWays) {
  auto conv = GetClassFactory()->EnumConverter();
  const xmlbind::LibraryMeta& lib = Library();
  // This guards the index pairing below: adding or removing a list fails here instead of pairing
  // rows with the wrong lists.
  ASSERT_EQ(lib.codeListCount, static_cast<int32_t>(kLists.size()));
  // Reads the type library from the built library file, so the published enumerations are checked
  // as well as the in-memory metadata.
  const xmlbind::TypeLibrary typelib = xmlbind::TypeLibrary::Read(HERMOSTYN_LIBRARY);
  for (size_t i = 0; i < kLists.size(); ++i) {
    const ListRow& row = kLists[i];
    const xmlbind::CodeListMeta& list = *lib.codeLists[i];
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(list.name, row.name);
    // ASSERT rather than EXPECT, because the loop below indexes list.codes up to list.count.
    ASSERT_EQ(list.count, row.count);
    const auto* published = typelib.FindEnum(row.name);
    ASSERT_NE(published, nullptr);
    ASSERT_EQ(published->values.size(), static_cast<size_t>(row.count));
    for (int32_t v = 0; v < list.count; ++v) {
      if (!row.codes.empty()) {
        // Skipped for MessageTypes, whose codes are not written out in the table.
        EXPECT_EQ(list.codes[v], row.codes[static_cast<size_t>(v)]);
      }
      EXPECT_EQ(conv->ToString(list, v), list.codes[v]);
      // FromString of each code must return that same index, which only holds if no two codes in a
      // list are equal.
      EXPECT_EQ(conv->FromString(list, list.codes[v]), v);
      // Member values are positions, starting at 0. This holds even in DayInTheWeek, where the
      // first member's code is "1".
      EXPECT_EQ(published->values[static_cast<size_t>(v)].value, v);
      EXPECT_EQ(published->values[static_cast<size_t>(v)].name, list.memberNames[v]);
    }
    // Out of range on both sides, and the empty text, name the library and the list.
    const std::string prefix = kPrefix + row.name + " [";
    // list.count is one past the last valid index. For Flag that is 2, reported as
    // "...Hermostyn.Flag [2]". The reported function name is the list name followed by ToString.
    ExpectError([&] { conv->ToString(list, list.count); }, 9, std::string(row.name) + "ToString",
                prefix + std::to_string(list.count) + "]");
    ExpectError([&] { conv->ToString(list, -1); }, 9, std::string(row.name) + "ToString", prefix + "-1]");
    // The lowest int32 value is also rejected and is printed in full as -2147483648.
    ExpectError([&] { conv->ToString(list, INT32_MIN); }, 9, std::string(row.name) + "ToString",
                prefix + "-2147483648]");
    // An empty text leaves nothing between the brackets, for example "...Hermostyn.Flag []".
    ExpectError([&] { conv->FromString(list, ""); }, 9, std::string(row.name) + "FromString", prefix + "]");
  }
}

// Member constant names differ from their codes ("-" is spelled Minus and the longer codes are
// shortened), while their values are plain positions in the list.
TEST(CodeLists, MemberNamesSpellMinusAndCutLongCodes) {
  EXPECT_EQ(EoriAeoErrorCode_GENMinusCORR, 0);
  EXPECT_EQ(EoriAeoErrorCode_GENMinusINusSEQUENCE, 1);
  EXPECT_EQ(EoriAeoErrorCode_GENMinusWRMinusENVID, 2);
  EXPECT_EQ(BusinessFuncionalityCode_H, 0);
  EXPECT_EQ(BusinessFuncionalityCode_V, 5);
  EXPECT_EQ(DayInTheWeek_1, 0);
  EXPECT_EQ(MonthOfYear_12, 11);
  EXPECT_EQ(Flag_0, 0);
  EXPECT_EQ(Flag_1, 1);
  // ID15A and ID015A are separate members at 29 and 115, so a leading zero makes a different code,
  // not an alias.
  EXPECT_EQ(MessageTypes_CD205A, 0);
  EXPECT_EQ(MessageTypes_ID15A, 29);
  EXPECT_EQ(MessageTypes_ID015A, 115);
  EXPECT_EQ(MessageTypes_IK28, 145);
  EXPECT_EQ(MessageTypes_DC715A, 148);
  EXPECT_EQ(MessageTypes_DC815A, 157);
  EXPECT_EQ(MessageTypes_DT80A, 204);
  EXPECT_EQ(XmlErrorCodes_57, 15);
  EXPECT_EQ(FunctionalErrorCodes_93, 14);
  EXPECT_EQ(SystemUnavailabilityType_U, 2);
  EXPECT_EQ(PrefixSuffixLevel_E, 1);
  EXPECT_EQ(ModificationType_D, 1);
}

// The typed converters take and return the list's enum type. They fail with the same message
// format as the generic conversions, and the reported function name is the typed method's own.
TEST(CodeLists, TypedConversionsAndTheirEdgeCases) {
  auto conv = GetClassFactory()->EnumConverter();
  EXPECT_EQ(conv->FlagToString(Flag_1), "1");
  EXPECT_EQ(conv->DayInTheWeekToString(DayInTheWeek_1), "1");
  EXPECT_EQ(conv->MonthOfYearToString(MonthOfYear_01), "01");
  EXPECT_EQ(conv->MonthOfYearFromString("01"), MonthOfYear_01);
  // 204 is the last MessageTypes member, DT80A.
  EXPECT_EQ(conv->MessageTypesToString(static_cast<MessageTypes>(204)), "DT80A");
  EXPECT_EQ(conv->MessageTypesToString(MessageTypes_DC715A), "DC715A");
  EXPECT_EQ(conv->MessageTypesFromString("IK28"), 145);
  EXPECT_EQ(conv->MessageTypesFromString("ID15A"), 29);
  EXPECT_EQ(conv->MessageTypesFromString("ID015A"), 115);
  EXPECT_EQ(conv->MessageTypesFromString("DC815A"), 157);
  EXPECT_EQ(conv->EoriAeoErrorCodeToString(EoriAeoErrorCode_GENMinusINusSEQUENCE), "GEN-INVALID-BYTE-SEQUENCE");
  EXPECT_EQ(conv->EoriAeoErrorCodeFromString("GEN-INVALID-BYTE-SEQUENCE"), 1);
  EXPECT_EQ(conv->EoriAeoErrorCodeFromString("GEN-WRONG-ENVID"), EoriAeoErrorCode_GENMinusWRMinusENVID);
  EXPECT_EQ(conv->BusinessFuncionalityCodeFromString("W"), BusinessFuncionalityCode_W);
  // Index 4 of FunctionalErrorCodes has the code "19", so an index is never its own code here.
  EXPECT_EQ(conv->FunctionalErrorCodesToString(static_cast<FunctionalErrorCodes>(4)), "19");
  // The code "50" sits at index 8 of XmlErrorCodes.
  EXPECT_EQ(conv->XmlErrorCodesFromString("50"), 8);
  EXPECT_EQ(conv->ModificationTypeToString(ModificationType_U), "U");
  EXPECT_EQ(conv->PrefixSuffixLevelFromString("A"), PrefixSuffixLevel_A);
  EXPECT_EQ(conv->SystemUnavailabilityTypeToString(SystemUnavailabilityType_S), "S");

  const std::string& p = kPrefix;
  // A value cast past the last member is rejected too. Here only the list name follows the shared
  // prefix, so the expected text is p + "Flag [2]".
  ExpectError([&] { conv->FlagToString(static_cast<Flag>(2)); }, 9, "FlagToString", p + "Flag [2]");
  ExpectError([&] { conv->MessageTypesToString(static_cast<MessageTypes>(-1)); }, 9, "MessageTypesToString",
              p + "MessageTypes [-1]");
  ExpectError([&] { conv->MessageTypesToString(static_cast<MessageTypes>(205)); }, 9, "MessageTypesToString",
              p + "MessageTypes [205]");
  // No code is "1" in the months; the comparison is case-sensitive.
  ExpectError([&] { conv->MonthOfYearFromString("1"); }, 9, "MonthOfYearFromString", p + "MonthOfYear [1]");
  ExpectError([&] { conv->BusinessFuncionalityCodeFromString("h"); }, 9, "BusinessFuncionalityCodeFromString",
              p + "BusinessFuncionalityCode [h]");
  ExpectError([&] { conv->MessageTypesFromString("dc715a"); }, 9, "MessageTypesFromString",
              p + "MessageTypes [dc715a]");
  // A member name or a member value is no code.
  ExpectError([&] { conv->EoriAeoErrorCodeFromString("GENMinusCORR"); }, 9, "EoriAeoErrorCodeFromString",
              p + "EoriAeoErrorCode [GENMinusCORR]");
  // "0" is no code, because the first day's code is "1".
  ExpectError([&] { conv->DayInTheWeekFromString("0"); }, 9, "DayInTheWeekFromString", p + "DayInTheWeek [0]");
  // A code with white space around it is no code either; the text is reported as given.
  ExpectError([&] { conv->FlagFromString(" 1\t"); }, 9, "FlagFromString", p + "Flag [ 1\t]");
  ExpectError([&] { conv->MessageTypesFromString("DC715A\n"); }, 9, "MessageTypesFromString",
              p + "MessageTypes [DC715A\n]");
}

// Two factories hand out different converter objects, but their MessageTypes conversions give the
// same texts and round-trip every member from 0 to 204.
TEST(CodeLists, ConvertersOfTwoFactoriesAgree) {
  ClassFactory own;
  auto a = own.EnumConverter();
  auto b = GetClassFactory()->EnumConverter();
  // Converters are kept per factory, so a privately created factory's converter must be a
  // different object from the thread factory's.
  ASSERT_NE(a, b);
  for (int32_t v = 0; v < 205; ++v) {
    const auto m = static_cast<MessageTypes>(v);
    EXPECT_EQ(a->MessageTypesToString(m), b->MessageTypesToString(m));
    EXPECT_EQ(b->MessageTypesFromString(a->MessageTypesToString(m)), m);
  }
}
