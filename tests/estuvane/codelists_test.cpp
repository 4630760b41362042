// The 38 code lists of Estuvane: names (cut where longer than 28), codes in
// member order, conversions both ways with their exact error texts, and the
// enumerations of the type library with their fixed identifiers.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "Estuvane/Estuvane.hpp"
#include "CodeListChecks.hpp"
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace Estuvane;
using test::ExpectError;

namespace {

// One expected code list: its name, its codes in member order, and the identifier text that the
// type library's enumeration must print.
struct ListRow {
  const char* name;
  std::vector<std::string> codes;
  const char* id;
};

// Built once; the rows must stay in the order of lib.codeLists, because the first test pairs them
// by index.
const std::vector<ListRow>& Lists() {
  static const std::vector<ListRow> rows = {
      {"BeneficiaryCategoryCodes", {"1", "2", "3", "4", "5", "6"}, "{2A748A93-E324-459A-8352-24B6BFDB8D65}"},
      {"ChangeRequestStatusCodes", {"2", "3", "15"}, "{E42E2095-7631-4E3A-9D00-A55CDB9D6E9C}"},
      {"ChargeOrDischaeDocumentTypes", {"0", "1"}, "{4D9F7DA0-396C-4301-897E-BFCF7A6858A0}"},
      {"ChargeOrDischargeStatusCodes", {"2", "3", "15"}, "{8DBCD0F9-0D0F-41EA-A0BB-8728157C20F0}"},
      {"ClearingAgentTypeCodes", {"1", "2", "3"}, "{26C17176-62D0-4F6E-98AD-333943BD7108}"},
      {"DeclarationTypeCodes", {"30", "49"}, "{F432D808-78E7-40CF-ADEF-CF467F42FF94}"},
      {"DeliveryResponsibleCodes", {"0", "1", "2"}, "{57B6C03E-14E2-4D4F-9387-0CDA79B3BA91}"},
      {"DocumentStateCodes", {"0", "1"}, "{4E79C7C5-0468-4692-8C2F-49FCF15986ED}"},
      {"ExciseTaxesConsignee", {"0", "1", "2", "3", "4"}, "{9C2D68D6-79F8-478E-962D-4EFCA9202ED5}"},
      {"ExciseTaxesDecignorTypeCodes", {"0", "1"}, "{DCB78E02-9CF2-48F0-ABA7-CDCC818D4575}"},
      {"ExciseTaxesObligeeTypeCodes", {"1", "2", "3", "4", "5", "6", "7"}, "{528B2A22-7620-4E50-B64F-6A6EEEEF2BF2}"},
      {"ExciseTaxesStatusCodes",
       {"2", "3", "7", "8", "12", "15", "17", "18", "21", "22", "23", "24", "25", "26", "27"},
       "{AAB9A76B-D9CE-4457-B21F-547F2BA8CCDE}"},
      {"Flag", {"0", "1"}, "{60E34B66-4E70-480F-ACD2-850C4197BE22}"},
      {"GuaranteeResponsibilityCodes", {"1", "2", "3"}, "{51F39B88-0055-437F-9D19-F7D5FFAB24C1}"},
      {"InstitutionCategoryCodes", {"1", "2"}, "{8B584EBA-C190-4678-9053-D518CB87292B}"},
      {"MeansOfTransportationCodes", {"1", "2", "3"}, "{E03B825B-0F3A-4FEB-9F14-648932E5052E}"},
      {"MessageRoleType", {"1", "2"}, "{91E5BE31-E402-4BDD-BDF4-EDFE46195138}"},
      {"PaymentMethodCodes", {"A", "H"}, "{C5EE9F7C-BCD4-45BC-B841-193AE4F7F8F7}"},
      {"PersonIdentifiationTypeCodes", {"1", "2", "3"}, "{03D5DAA8-284B-4D32-9FBD-F453C8992EC6}"},
      {"PreviousConditificationCodes", {"00", "07"}, "{71FADA71-1659-4181-A4D6-24CDCC798093}"},
      {"PreviousDocumentTypeCodes", {"0", "1", "2", "3", "4", "5", "6"}, "{36B270FF-08DB-4FA4-92D8-4A54A2A82EAB}"},
      {"ProductionSheetStatusCodes", {"2", "3", "15"}, "{1F768792-1D6F-4DD9-89A2-2801D870941A}"},
      {"RefundsRequestStatusCodes", {"2", "3", "15"}, "{D7F7FC14-3BB1-43E2-AF5D-7B400DF50056}"},
      {"SpecialConsigncenseTypeCodes", {"1", "2", "3", "4", "5", "6"}, "{C98C60EA-3258-4238-9839-2F00E4CECCDC}"},
      {"StampRequestApicantTypeCodes", {"1", "2", "3", "4", "5", "6"}, "{52507194-EE99-4F11-9DA7-CF042D0941A1}"},
      {"StampRequestCoigneeTypeCodes", {"0", "1", "2", "3", "4"}, "{0737FCE9-D16F-4B64-A46B-1E2090718EC5}"},
      {"StampRequestDeationTypeCodes", {"0", "1", "2", "3"}, "{2A59DB73-7F20-4B7E-8F8E-E5DFD5B7C9AD}"},
      {"StampRequestPrumentTypeCodes", {"1", "2"}, "{C1EAA721-81B2-4EBC-B68C-0DE5E98D525A}"},
      {"StampRequestStatusCode", {"1", "2", "3", "6", "15", "17"}, "{2B4AA2EA-3445-40D3-BBE9-269CAD3634F4}"},
      {"StampUsageTypeCodes", {"1", "2", "3"}, "{9C78D01E-C042-4EA1-9FE8-8BD6786D19E4}"},
      {"TransitPermissionStatusCodes", {"1", "2", "3", "4", "5", "6"}, "{1885ECDE-6F83-429A-8EAD-D930CC37D34A}"},
      {"VehicleArrivalStatusCodes", {"1", "2", "3", "4", "7", "8", "16", "19", "20"},
       "{F63EB720-9405-4C95-8BF5-09AB1978BC3F}"},
      {"VehicleMovemenctionTypeCodes", {"0", "1", "2"}, "{B371F992-901B-46BD-A595-8E95F1FBBE3B}"},
      {"VehicleMovemenignorTypeCodes", {"0", "1", "2"}, "{58203AFD-47DC-4E52-8DD4-099030A3D198}"},
      {"VehicleMovementMeansCodes", {"1", "2"}, "{8FBF120B-F3D4-4A16-AB88-314AECE1A233}"},
      {"VehicleMovementStatusCodes", {"1", "2", "3", "4", "7", "8", "16", "19", "13", "18"},
       "{83C4FDFD-3FB0-49AC-8FD3-441CD5EF5FA2}"},
      {"VesselCategoryCodes", {"1", "2", "3", "4"}, "{27ABB043-2650-4D60-B9F7-020D9384B0BF}"},
      {"VesselRegistrationTypeCodes", {"1", "2"}, "{E386301C-F6F2-4CEE-9504-38CBA27CCAF4}"},
  };
  return rows;
}

// Every conversion error's description starts with this text, followed by the list name and the
// refused value in brackets, as in "Flag [00]".
const std::string kPrefix = "Unknown enumeration value for Estuvane.";

}  // namespace

TEST(CodeLists, EveryListHasItsNameCodesAndIdentifier) {
  const xmlbind::LibraryMeta& lib = Library();
  ASSERT_EQ(lib.codeListCount, 38);
  ASSERT_EQ(Lists().size(), 38u);
  // The type library is read once, and each list's enumeration is then looked up by the list's
  // name.
  const auto typeLib = xmlbind::TypeLibrary::Read(ESTUVANE_LIBRARY);
  size_t members = 0;
  for (int32_t i = 0; i < lib.codeListCount; ++i) {
    // Row i is checked against codeLists[i], so a list that is missing, added or reordered fails
    // at the name check.
    const ListRow& row = Lists()[static_cast<size_t>(i)];
    const xmlbind::CodeListMeta& list = *lib.codeLists[i];
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(list.name, row.name);
    // Asserting the count first keeps the inner loop's indexing into row.codes in range.
    ASSERT_EQ(list.count, static_cast<int32_t>(row.codes.size()));
    const xmlbind::TypeLibrary::Enum* e = typeLib.FindEnum(row.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id.ToString(), row.id);
    ASSERT_EQ(e->values.size(), row.codes.size());
    for (int32_t v = 0; v < list.count; ++v) {
      EXPECT_EQ(list.codes[v], row.codes[static_cast<size_t>(v)]);
      // Member k is the list's name, an underscore and its code, valued k.
      const std::string member = std::string(row.name) + "_" + row.codes[static_cast<size_t>(v)];
      EXPECT_EQ(list.memberNames[v], member);
      EXPECT_EQ(e->values[static_cast<size_t>(v)].name, member);
      // For example, in VehicleMovementStatusCodes the code 13 stands in position 8, so its member
      // VehicleMovementStatusCodes_13 has value 8, though 13 is not the largest code.
      EXPECT_EQ(e->values[static_cast<size_t>(v)].value, v);
    }
    members += row.codes.size();
  }
  // 156 is the sum of the code counts of all 38 rows.
  EXPECT_EQ(members, 156u);

  // The names longer than 28 characters keep their first and last 14.
  EXPECT_EQ(PersonIdentifiationTypeCodes_3, 2);
  EXPECT_EQ(VehicleMovemenignorTypeCodes_2, 2);
  // "6" is the sixth of the codes 1 to 6, so its value is 5.
  EXPECT_EQ(StampRequestApicantTypeCodes_6, 5);
  // "07" follows "00", so its value is 1, and the leading zero stays in the member's name.
  EXPECT_EQ(PreviousConditificationCodes_07, 1);
  // Values start at zero in every list.
  EXPECT_EQ(MessageRoleType_1, 0);
  EXPECT_EQ(MessageRoleType_2, 1);
}

TEST(CodeLists, EveryMemberConvertsBothWaysAndOutsidersAreRefusedNamingTheLibrary) {
  auto conv = GetClassFactory()->EnumConverter();
  const xmlbind::LibraryMeta& lib = Library();
  // At least one list must exist before the shared helper is run over all of them with the library
  // name Estuvane.
  ASSERT_GT(lib.codeListCount, 0);
  test::ExpectEveryListConvertsBothWays(*conv, "Estuvane");
}

TEST(CodeLists, TypedConversionsAndTheirEdges) {
  auto conv = GetClassFactory()->EnumConverter();
  // Members in list order, which is not numeric order.
  EXPECT_EQ(conv->VehicleMovementStatusCodesFromString("13"), 8);
  EXPECT_EQ(conv->VehicleMovementStatusCodesFromString("18"), 9);
  // Value 6 is the seventh code, 16.
  EXPECT_EQ(conv->VehicleMovementStatusCodesToString(static_cast<VehicleMovementStatusCodes>(6)), "16");
  // The same text is another member in another list.
  EXPECT_EQ(conv->MessageRoleTypeFromString("2"), MessageRoleType_2);
  // "2" is MessageRoleType_2, value 1, but ChangeRequestStatusCodes_2, value 0, since it comes
  // first in the codes 2, 3, 15.
  EXPECT_EQ(conv->ChangeRequestStatusCodesFromString("2"), ChangeRequestStatusCodes_2);
  EXPECT_EQ(ChangeRequestStatusCodes_2, 0);
  // "15" stands sixth in ExciseTaxesStatusCodes (value 5) and fifth in StampRequestStatusCode
  // (value 4).
  EXPECT_EQ(conv->ExciseTaxesStatusCodesFromString("15"), 5);
  EXPECT_EQ(conv->StampRequestStatusCodeFromString("15"), 4);
  // The code keeps its leading zero: "00", not "0".
  EXPECT_EQ(conv->PreviousConditificationCodesToString(PreviousConditificationCodes_00), "00");
  EXPECT_EQ(conv->PaymentMethodCodesFromString("H"), PaymentMethodCodes_H);
  EXPECT_EQ(conv->DeclarationTypeCodesToString(DeclarationTypeCodes_49), "49");
  EXPECT_EQ(conv->PersonIdentifiationTypeCodesFromString("3"), PersonIdentifiationTypeCodes_3);

  // Codes are texts: no reading as numbers, no letter case, no trimming; the
  // error shows the text as it was passed in.
  struct Refused {
    // A call that must throw, with the source and the description part after kPrefix that its
    // error must carry.
    std::function<void()> call;
    const char* source;
    const char* description;
  };
  // In order: "7" is not "07", "00" is not "0", "a" is not "H" or "A", padding is not trimmed, a
  // member name is not a code, Flag has values 0 and 1 only, 15 is one past the fifteen status
  // codes, INT32_MIN is printed as a signed number, and "7" is past the codes 1 to 6.
  const std::vector<Refused> refused = {
      {[&] { conv->PreviousConditificationCodesFromString("7"); }, "PreviousConditificationCodesFromString",
       "PreviousConditificationCodes [7]"},
      {[&] { conv->FlagFromString("00"); }, "FlagFromString", "Flag [00]"},
      {[&] { conv->PaymentMethodCodesFromString("a"); }, "PaymentMethodCodesFromString", "PaymentMethodCodes [a]"},
      {[&] { conv->MessageRoleTypeFromString(" 1 "); }, "MessageRoleTypeFromString", "MessageRoleType [ 1 ]"},
      {[&] { conv->DocumentStateCodesFromString("DocumentStateCodes_1"); }, "DocumentStateCodesFromString",
       "DocumentStateCodes [DocumentStateCodes_1]"},
      {[&] { conv->FlagToString(static_cast<Flag>(2)); }, "FlagToString", "Flag [2]"},
      {[&] { conv->ExciseTaxesStatusCodesToString(static_cast<ExciseTaxesStatusCodes>(15)); },
       "ExciseTaxesStatusCodesToString", "ExciseTaxesStatusCodes [15]"},
      {[&] { conv->VehicleMovemenignorTypeCodesToString(static_cast<VehicleMovemenignorTypeCodes>(INT32_MIN)); },
       "VehicleMovemenignorTypeCodesToString", "VehicleMovemenignorTypeCodes [-2147483648]"},
      {[&] { conv->StampRequestApicantTypeCodesFromString("7"); }, "StampRequestApicantTypeCodesFromString",
       "StampRequestApicantTypeCodes [7]"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.source);
    // Every refusal carries error number 9 and the name of the conversion method as its source.
    ExpectError(r.call, 9, r.source, kPrefix + r.description);
  }
}
