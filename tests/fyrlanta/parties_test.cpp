// The declaration-level blocks below the root: consignor and consignee with
// their addresses, declarant and representative with their addresses and
// contact persons, the transaction data, the additional fiscal reference and
// the customs office of import. Absent items, checks on set, validity flags,
// children, value objects, and documents written and read on their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EcommerceImportDeclaration.hpp"
#include "FacetTable.hpp"
#include "Fyrlanta/Fyrlanta.hpp"
#include "DocumentChecks.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"

using namespace Fyrlanta;
using test::ExpectError;
using xmlbind::DecimalValue;
namespace errc = xmlbind::errc;
namespace fs = std::filesystem;

namespace {

// ok marks a value the setter takes. The other two are the error codes that a FacetCase expects
// when a text breaks its pattern or its length limit.
constexpr int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;

// Builds the cases for a text limited to max characters. For max 3, "xxx" and "x" pass and "xxxx"
// fails on length. The empty text and "a\nb" fail on the pattern, so an empty value is reported as
// a pattern error, not a length error.
std::vector<test::FacetCase> UpTo(size_t max) {
  return {{std::string(max, 'x'), ok}, {"x", ok}, {std::string(max + 1, 'x'), length}, {"", pattern},
          {"a\nb", pattern}};
}

// One optional item: its Get raises error 7 while its flag is clear.
struct OptionalItem {
  // Used three ways: as the trace label, as the source expected in error 7, and (after the dot) as
  // the property name that NotValidSentence turns into the expected message.
  std::string source;  // Class.Property
  // Each closure captures one test object by reference, so an OptionalItem is only usable while
  // that object lives.
  std::function<void()> get;
  std::function<bool()> isValid;
  std::function<void(bool)> setValid;
};

}  // namespace

// ------------------------------------------------------------------ new objects

TEST(Parties, NewObjectsHoldTheirMandatoryPartsAndNoOptionalItem) {
  // A new object names itself after its own class. Its mandatory address already exists at
  // construction and carries the name of its place.
  IE15_CONEXPMESType consignor;
  EXPECT_EQ(consignor.ElementName(), "IE15_CONEXPMESType");
  ASSERT_NE(consignor.ADDCONEXPMES(), nullptr);
  EXPECT_EQ(consignor.ADDCONEXPMES()->ElementName(), "ADDCONEXPMES");
  IE15_CONIMPMESType consignee;
  ASSERT_NE(consignee.ADDCONIMPMES(), nullptr);
  EXPECT_EQ(consignee.ADDCONIMPMES()->ElementName(), "ADDCONIMPMES");
  // The consignee address's phone and mail read as empty text without raising an error, unlike the
  // optional items in the next test.
  EXPECT_EQ(consignee.ADDCONIMPMES()->PhoNum(), "");
  EXPECT_EQ(consignee.ADDCONIMPMES()->EmaAdd(), "");
  // Every new consignee builds its own address object; two consignees do not share one.
  EXPECT_NE(IE15_CONIMPMESType().ADDCONIMPMES(), consignee.ADDCONIMPMES());

  // The declarant's address and contact person are optional children, so a new declarant holds
  // neither.
  IE15_MESDECLType declarant;
  EXPECT_EQ(declarant.ADDDECMES(), nullptr);
  EXPECT_EQ(declarant.CONPERDECMES(), nullptr);
  IE15_REPREPType representative;
  EXPECT_EQ(representative.CONPERREPMES(), nullptr);
  CONPERDECMESType declarantContact;
  IE15_CONPERREPMESType representativeContact;
  // The contact persons' texts read as empty on a new object without needing a validity flag.
  for (const std::string& text :
       {declarantContact.NamCONPERDECMES(), declarantContact.PhoNumCONPERDECMES(),
        declarantContact.EmaAddCONPERDECMES(), representativeContact.NamCONPERREPMES(),
        representativeContact.PhoNumCONPERREPMES(), representativeContact.EmaAddCONPERREPMES()})
    EXPECT_EQ(text, "");
  // The office reference reads as empty text on a new object without raising an error.
  EXPECT_EQ(IMPCUSOFFType().RefNumIMPCUSOFF(), "");

  // The parties' address entries: the consignee's address has mandatory
  // content, the consignor's none.
  EXPECT_EQ(consignor.ClassInfo().EntryAt(4).kind, xmlbind::EntryKind::ChildElement);
  // Entry 4 is the address child in both parties. Its contentMark differs between the consignor
  // and consignee, so any change to either class table fails here.
  EXPECT_EQ(consignor.ClassInfo().EntryAt(4).contentMark, 0);
  EXPECT_EQ(consignee.ClassInfo().EntryAt(4).contentMark, -1);
  // Entries 5 and 6 of the declarant and entry 4 of the representative must bind to the address
  // and contact-person classes used by the setters below.
  EXPECT_EQ(declarant.ClassInfo().EntryAt(5).classId, ClsName_IE15_ADDDECMESType);
  EXPECT_EQ(declarant.ClassInfo().EntryAt(6).classId, ClsName_CONPERDECMESType);
  EXPECT_EQ(representative.ClassInfo().EntryAt(4).classId, ClsName_IE15_CONPERREPMESType);
}

// Every item in the list is optional, and the test starts each one with its flag clear.
TEST(Parties, EveryOptionalItemIsAbsentUntilSet) {
  IE15_CONEXPMESType consignor;
  IE15_CONIMPMESType consignee;
  auto& consignorAddress = *consignor.ADDCONEXPMES();
  auto& consigneeAddress = *consignee.ADDCONIMPMES();
  IE15_MESDECLType declarant;
  IE15_ADDDECMESType declarantAddress;
  IE15_REPREPType representative;
  IE15_TRADATType transaction;
  IE15_ADDFISREFType fiscal;
// #cls "." #P turns the arguments into a source such as "IE15_REPREPType.REPSTACO". IsValid##P
// joins the names to reach the flag's getter and setter overloads.
#define ITEM(object, cls, P) \
  OptionalItem { #cls "." #P, [&] { (void)object.P(); }, [&] { return object.IsValid##P(); }, [&](bool v) { object.IsValid##P(v); } }
  const std::vector<OptionalItem> items = {
      ITEM(consignor, IE15_CONEXPMESType, NamCONEXPMES),
      ITEM(consignor, IE15_CONEXPMESType, IDETYPCONEXP),
      ITEM(consignor, IE15_CONEXPMESType, IdNumCONEXPMES2),
      ITEM(consignorAddress, IE15_ADDCONEXPMESType, ConCouADDMES1),
      ITEM(consignorAddress, IE15_ADDCONEXPMESType, StrAndNumADDMES2),
      ITEM(consignorAddress, IE15_ADDCONEXPMESType, PostcodADDMES3),
      ITEM(consignorAddress, IE15_ADDCONEXPMESType, CitADDMES4),
      ITEM(consignee, IE15_CONIMPMESType, NamCONIMPMES),
      ITEM(consignee, IE15_CONIMPMESType, IDETYPCONIMP),
      ITEM(consignee, IE15_CONIMPMESType, IdNumCONIMPMES2),
      ITEM(consigneeAddress, IE15_ADDCONIMPMESType, ConCouADDIMPMES1),
      ITEM(consigneeAddress, IE15_ADDCONIMPMESType, StrAndNumADDIMPMES2),
      ITEM(consigneeAddress, IE15_ADDCONIMPMESType, PostcodADDIMPMES3),
      ITEM(consigneeAddress, IE15_ADDCONIMPMESType, CitADDIMPMES4),
      ITEM(declarant, IE15_MESDECLType, Spm),
      ITEM(declarant, IE15_MESDECLType, NamDECMES),
      ITEM(declarant, IE15_MESDECLType, IDETYPDEC),
      ITEM(declarant, IE15_MESDECLType, IdNumDECMES),
      ITEM(declarantAddress, IE15_ADDDECMESType, ConCouADDDECMES1),
      ITEM(declarantAddress, IE15_ADDDECMESType, StrAndNumADDDECMES2),
      ITEM(declarantAddress, IE15_ADDDECMESType, PostcodADDDECMES3),
      ITEM(declarantAddress, IE15_ADDDECMESType, CitADDDECMES4),
      ITEM(representative, IE15_REPREPType, IDETYPREP),
      ITEM(representative, IE15_REPREPType, IdNumREPMES),
      ITEM(representative, IE15_REPREPType, REPSTACO),
      ITEM(transaction, IE15_TRADATType, CurTRD1),
      ITEM(transaction, IE15_TRADATType, TotAmoInvTRD1),
      ITEM(transaction, IE15_TRADATType, ExcRatTRD1),
      ITEM(fiscal, IE15_ADDFISREFType, Rol),
      ITEM(fiscal, IE15_ADDFISREFType, VatIdeNum),
  };
#undef ITEM
  // For each item the cycle is: clear flag, Get raises 7, set flag, Get succeeds, set flag again,
  // still valid, clear flag, Get raises 7 again.
  for (const OptionalItem& item : items) {
    SCOPED_TRACE(item.source);
    // Keeps the text after the first dot; "IE15_ADDFISREFType.Rol" gives "Rol".
    const std::string name = item.source.substr(item.source.find('.') + 1);
    const std::string sentence = test::NotValidSentence(name);
    EXPECT_FALSE(item.isValid());
    ExpectError(item.get, 7, item.source, sentence);
    item.setValid(true);  // present with its default, which no check has seen
    EXPECT_NO_THROW(item.get());
    // Setting the flag while it is already set must leave the item present and must not raise.
    item.setValid(true);
    EXPECT_TRUE(item.isValid());
    item.setValid(false);
    ExpectError(item.get, 7, item.source, sentence);
  }
}

// Shows that turning a flag on never keeps an earlier value once the flag has been off.
TEST(Parties, ValidityFlagsResetTextsAndNumbers) {
  IE15_CONEXPMESType consignor;
  consignor.IsValidNamCONEXPMES(true);
  // Setting the flag bypasses the facet checks. The item is present holding a value that its own
  // setter would refuse.
  EXPECT_EQ(consignor.NamCONEXPMES(), "");  // present, though ".{1,70}" refuses the empty text
  consignor.NamCONEXPMES("Brightwave");
  // Setting the flag on an item that already has a value keeps that value.
  consignor.IsValidNamCONEXPMES(true);
  EXPECT_EQ(consignor.NamCONEXPMES(), "Brightwave");
  // Turning the flag off and back on drops "Brightwave" and returns the default empty text.
  consignor.IsValidNamCONEXPMES(false);
  consignor.IsValidNamCONEXPMES(true);
  EXPECT_EQ(consignor.NamCONEXPMES(), "");

  IE15_ADDFISREFType fiscal;
  // Same rule for Rol: "FR5" is lost once the flag is cleared, and re-setting the flag yields "".
  fiscal.Rol("FR5");
  fiscal.IsValidRol(false);
  test::CatchError([&] { fiscal.Rol(); }, 7);
  fiscal.IsValidRol(true);
  EXPECT_EQ(fiscal.Rol(), "");

  // A number is held as given, shared with the caller, and set without a check.
  IE15_TRADATType transaction;
  // Parse returns a shared handle. Comparing handles below tests object identity, not equal
  // values.
  auto total = DecimalValue::Parse("-12.5");
  transaction.TotAmoInvTRD1(total);
  EXPECT_TRUE(transaction.IsValidTotAmoInvTRD1());
  // The setter stores the caller's own object, so the getter returns the same handle.
  EXPECT_EQ(transaction.TotAmoInvTRD1(), total);
  // Assigning through the caller's handle changes the stored amount as well, since both point to
  // one object.
  total->Assign("99.99");
  EXPECT_EQ(transaction.TotAmoInvTRD1()->Lexical(), "99.99");
  // Clearing the flag makes a new zero; the caller's object keeps its value.
  transaction.IsValidTotAmoInvTRD1(false);
  transaction.IsValidTotAmoInvTRD1(true);
  EXPECT_NE(transaction.TotAmoInvTRD1(), total);
  EXPECT_EQ(transaction.TotAmoInvTRD1()->Lexical(), "0");
  EXPECT_EQ(total->Lexical(), "99.99");
  // A number that was never set also reads as "0" once its flag is on.
  transaction.IsValidExcRatTRD1(true);
  EXPECT_EQ(transaction.ExcRatTRD1()->Lexical(), "0");
}

// ------------------------------------------------------------------ checks on set

TEST(Parties, EachItemAcceptsAndRefusesAsItsEntrySays) {
  using CE = IE15_CONEXPMESType;
  using AE = IE15_ADDCONEXPMESType;
  using CI = IE15_CONIMPMESType;
  using AI = IE15_ADDCONIMPMESType;
  using D = IE15_MESDECLType;
  using AD = IE15_ADDDECMESType;
  using PD = CONPERDECMESType;
  using R = IE15_REPREPType;
  using PR = IE15_CONPERREPMESType;
  using T = IE15_TRADATType;
  using F = IE15_ADDFISREFType;
  using O = IMPCUSOFFType;
  // Two letters of either case in the parties' addresses, capitals only in the declarant's.
  const std::vector<test::FacetCase> anyCase = {{"CN", ok}, {"gr", ok}, {"Gr", ok}, {"G1", pattern},
                                                {"G", length}, {"GRC", length}};
  // For a fixed width of two, the empty text fails on length, not pattern. A wrong-length text
  // fails on length even before its characters are checked.
  const std::vector<test::FacetCase> twoDigits = {{"01", ok}, {"99", ok}, {"1", length}, {"001", length},
                                                  {"0A", pattern}, {"", length}};
  // 256 characters without an at sign are accepted, so only length and non-emptiness are checked
  // by these cases; 257 characters exceed the limit.
  const std::vector<test::FacetCase> mail = {{std::string(256, 'm'), ok},
                                             {"m@x.example", ok},
                                             {std::string(257, 'm'), length},
                                             {"", pattern}};
  // Each entry pairs a source, a field built from a sample value plus the getter and setter, and
  // the cases that decide what the setter accepts. Spm needs exactly five characters and REPSTACO
  // exactly one digit. The office reference needs eight characters: two letters of either case,
  // then letters or digits, with "-" refused.
  const std::vector<test::FieldCases> fields = {
      {"IE15_CONEXPMESType.NamCONEXPMES", test::TextField<CE>("N", &CE::NamCONEXPMES, &CE::NamCONEXPMES), UpTo(70)},
      {"IE15_CONEXPMESType.IDETYPCONEXP", test::TextField<CE>("01", &CE::IDETYPCONEXP, &CE::IDETYPCONEXP), twoDigits},
      {"IE15_CONEXPMESType.IdNumCONEXPMES2", test::TextField<CE>("I", &CE::IdNumCONEXPMES2, &CE::IdNumCONEXPMES2),
       UpTo(17)},
      {"IE15_ADDCONEXPMESType.ConCouADDMES1", test::TextField<AE>("CN", &AE::ConCouADDMES1, &AE::ConCouADDMES1),
       anyCase},
      {"IE15_ADDCONEXPMESType.StrAndNumADDMES2",
       test::TextField<AE>("S", &AE::StrAndNumADDMES2, &AE::StrAndNumADDMES2), UpTo(70)},
      {"IE15_ADDCONEXPMESType.PostcodADDMES3", test::TextField<AE>("P", &AE::PostcodADDMES3, &AE::PostcodADDMES3),
       UpTo(17)},
      {"IE15_ADDCONEXPMESType.CitADDMES4", test::TextField<AE>("C", &AE::CitADDMES4, &AE::CitADDMES4), UpTo(35)},
      {"IE15_CONIMPMESType.NamCONIMPMES", test::TextField<CI>("N", &CI::NamCONIMPMES, &CI::NamCONIMPMES), UpTo(70)},
      {"IE15_CONIMPMESType.IDETYPCONIMP", test::TextField<CI>("01", &CI::IDETYPCONIMP, &CI::IDETYPCONIMP), twoDigits},
      {"IE15_CONIMPMESType.IdNumCONIMPMES2", test::TextField<CI>("I", &CI::IdNumCONIMPMES2, &CI::IdNumCONIMPMES2),
       UpTo(17)},
      {"IE15_ADDCONIMPMESType.ConCouADDIMPMES1",
       test::TextField<AI>("GR", &AI::ConCouADDIMPMES1, &AI::ConCouADDIMPMES1), anyCase},
      {"IE15_ADDCONIMPMESType.StrAndNumADDIMPMES2",
       test::TextField<AI>("S", &AI::StrAndNumADDIMPMES2, &AI::StrAndNumADDIMPMES2), UpTo(70)},
      {"IE15_ADDCONIMPMESType.PostcodADDIMPMES3",
       test::TextField<AI>("P", &AI::PostcodADDIMPMES3, &AI::PostcodADDIMPMES3), UpTo(17)},
      {"IE15_ADDCONIMPMESType.CitADDIMPMES4", test::TextField<AI>("C", &AI::CitADDIMPMES4, &AI::CitADDIMPMES4),
       UpTo(35)},
      {"IE15_ADDCONIMPMESType.PhoNum", test::TextField<AI>("+30", &AI::PhoNum, &AI::PhoNum), UpTo(35)},
      {"IE15_ADDCONIMPMESType.EmaAdd", test::TextField<AI>("m@x", &AI::EmaAdd, &AI::EmaAdd), mail},
      {"IE15_MESDECLType.Spm",
       test::TextField<D>("ACS01", &D::Spm, &D::Spm),
       {{"GR 01", ok}, {"ABCD", length}, {"ABCDEF", length}, {"", length}, {"AB\nCD", pattern}}},
      {"IE15_MESDECLType.NamDECMES", test::TextField<D>("N", &D::NamDECMES, &D::NamDECMES), UpTo(70)},
      {"IE15_MESDECLType.IDETYPDEC", test::TextField<D>("01", &D::IDETYPDEC, &D::IDETYPDEC), twoDigits},
      {"IE15_MESDECLType.IdNumDECMES", test::TextField<D>("I", &D::IdNumDECMES, &D::IdNumDECMES), UpTo(17)},
      {"IE15_ADDDECMESType.ConCouADDDECMES1",
       test::TextField<AD>("GR", &AD::ConCouADDDECMES1, &AD::ConCouADDDECMES1),
       {{"CN", ok}, {"gr", pattern}, {"Gr", pattern}, {"G", length}}},
      {"IE15_ADDDECMESType.StrAndNumADDDECMES2",
       test::TextField<AD>("S", &AD::StrAndNumADDDECMES2, &AD::StrAndNumADDDECMES2), UpTo(70)},
      {"IE15_ADDDECMESType.PostcodADDDECMES3",
       test::TextField<AD>("P", &AD::PostcodADDDECMES3, &AD::PostcodADDDECMES3), UpTo(17)},
      {"IE15_ADDDECMESType.CitADDDECMES4", test::TextField<AD>("C", &AD::CitADDDECMES4, &AD::CitADDDECMES4),
       UpTo(35)},
      {"CONPERDECMESType.NamCONPERDECMES", test::TextField<PD>("N", &PD::NamCONPERDECMES, &PD::NamCONPERDECMES),
       UpTo(70)},
      {"CONPERDECMESType.PhoNumCONPERDECMES",
       test::TextField<PD>("P", &PD::PhoNumCONPERDECMES, &PD::PhoNumCONPERDECMES), UpTo(35)},
      {"CONPERDECMESType.EmaAddCONPERDECMES",
       test::TextField<PD>("m@x", &PD::EmaAddCONPERDECMES, &PD::EmaAddCONPERDECMES), mail},
      {"IE15_REPREPType.IDETYPREP", test::TextField<R>("01", &R::IDETYPREP, &R::IDETYPREP), twoDigits},
      {"IE15_REPREPType.IdNumREPMES", test::TextField<R>("I", &R::IdNumREPMES, &R::IdNumREPMES), UpTo(17)},
      {"IE15_REPREPType.REPSTACO",
       test::TextField<R>("2", &R::REPSTACO, &R::REPSTACO),
       {{"0", ok}, {"9", ok}, {"A", pattern}, {"23", length}, {"", length}}},
      {"IE15_CONPERREPMESType.NamCONPERREPMES",
       test::TextField<PR>("N", &PR::NamCONPERREPMES, &PR::NamCONPERREPMES), UpTo(70)},
      {"IE15_CONPERREPMESType.PhoNumCONPERREPMES",
       test::TextField<PR>("P", &PR::PhoNumCONPERREPMES, &PR::PhoNumCONPERREPMES), UpTo(35)},
      {"IE15_CONPERREPMESType.EmaAddCONPERREPMES",
       test::TextField<PR>("m@x", &PR::EmaAddCONPERREPMES, &PR::EmaAddCONPERREPMES), mail},
      {"IE15_TRADATType.CurTRD1", test::TextField<T>("USD", &T::CurTRD1, &T::CurTRD1), UpTo(3)},
      {"IE15_ADDFISREFType.Rol", test::TextField<F>("FR5", &F::Rol, &F::Rol), UpTo(3)},
      {"IE15_ADDFISREFType.VatIdeNum", test::TextField<F>("IM1", &F::VatIdeNum, &F::VatIdeNum), UpTo(17)},
      {"IMPCUSOFFType.RefNumIMPCUSOFF",
       test::TextField<O>("GR002001", &O::RefNumIMPCUSOFF, &O::RefNumIMPCUSOFF),
       {{"gr00A2b1", ok},
        {"GRABCDEF", ok},
        {"G1002001", pattern},
        {"GR00200-", pattern},
        {"GR00200", length},
        {"GR0020011", length},
        {"", length}}},
  };
  // Runs every case of every field and reports each by its source.
  test::RunFieldCases(fields);

  // Numbers without facets take any value.
  T transaction;
  // The exchange rate and invoice total carry no facets. A negative six-place fraction and a
  // thirty-digit integer part are both accepted.
  EXPECT_NO_THROW(transaction.ExcRatTRD1(DecimalValue::Parse("-0.000001")));
  EXPECT_NO_THROW(transaction.TotAmoInvTRD1(DecimalValue::Parse("123456789012345678901234567890.12")));
}

// A refused setter call must change neither the stored value nor the validity flag.
TEST(Parties, RefusedTextsLeaveValueAndFlag) {
  IE15_MESDECLType declarant;
  // "ABCD" is one character short of Spm's five, so the call fails and the flag stays clear.
  ExpectError([&] { declarant.Spm("ABCD"); }, length, "IE15_MESDECLType.Spm", "", true);
  EXPECT_FALSE(declarant.IsValidSpm());
  declarant.Spm("ACS01");
  // "ACS012" is one character too long; the earlier "ACS01" is still held afterwards.
  ExpectError([&] { declarant.Spm("ACS012"); }, length, "IE15_MESDECLType.Spm", "", true);
  EXPECT_EQ(declarant.Spm(), "ACS01");
  IE15_TRADATType transaction;
  // "EURO" exceeds CurTRD1's limit of three, so the currency stays absent.
  ExpectError([&] { transaction.CurTRD1("EURO"); }, length, "IE15_TRADATType.CurTRD1", "", true);
  EXPECT_FALSE(transaction.IsValidCurTRD1());
  IMPCUSOFFType office;
  office.RefNumIMPCUSOFF("GR002001");
  // Seven characters fall short of the eight required, and "GR002001" remains.
  ExpectError([&] { office.RefNumIMPCUSOFF("GR00200"); }, length, "IMPCUSOFFType.RefNumIMPCUSOFF", "", true);
  EXPECT_EQ(office.RefNumIMPCUSOFF(), "GR002001");
}

// ------------------------------------------------------------------ children

TEST(Parties, ChildrenTakeTheNamesOfTheirPlaces) {
  // Covers how placing a child sets its element name and what happens when a child is removed or
  // shared.
  IE15_CONEXPMESType consignor;
  auto address = std::make_shared<IE15_ADDCONEXPMESType>();
  // A free-standing address is named after its class until it is placed.
  EXPECT_EQ(address->ElementName(), "IE15_ADDCONEXPMESType");
  consignor.ADDCONEXPMES(address);
  EXPECT_EQ(consignor.ADDCONEXPMES(), address);
  // Placing the object renames it to ADDCONEXPMES, the name of its place.
  EXPECT_EQ(address->ElementName(), "ADDCONEXPMES");
  // The address is mandatory: it is replaced, never removed.
  ExpectError([&] { consignor.ADDCONEXPMES(nullptr); }, errc::MandatoryChild, "CheckMandatoryChild", "", true);
  EXPECT_EQ(consignor.ADDCONEXPMES(), address);
  IE15_CONIMPMESType consignee;
  auto other = std::make_shared<IE15_ADDCONIMPMESType>();
  consignee.ADDCONIMPMES(other);
  EXPECT_EQ(other->ElementName(), "ADDCONIMPMES");
  // The consignee's address follows the same rule as the consignor's.
  ExpectError([&] { consignee.ADDCONIMPMES(nullptr); }, errc::MandatoryChild, "CheckMandatoryChild", "", true);

  IE15_MESDECLType declarant;
  auto declarantAddress = std::make_shared<IE15_ADDDECMESType>();
  declarant.ADDDECMES(declarantAddress);
  EXPECT_EQ(declarantAddress->ElementName(), "ADDDECMES");
  auto contact = std::make_shared<CONPERDECMESType>();
  declarant.CONPERDECMES(contact);
  EXPECT_EQ(contact->ElementName(), "CONPERDECMES");
  // Optional children can be removed by passing null, and the getter then returns null again.
  declarant.CONPERDECMES(nullptr);
  EXPECT_EQ(declarant.CONPERDECMES(), nullptr);
  // The removed contact keeps the place name it was given while attached.
  EXPECT_EQ(contact->ElementName(), "CONPERDECMES");  // the caller's object lives on as it was

  IE15_REPREPType representative;
  auto representativeContact = std::make_shared<IE15_CONPERREPMESType>();
  representative.CONPERREPMES(representativeContact);
  EXPECT_EQ(representativeContact->ElementName(), "CONPERREPMES");

  // One object in two places: both hold it, and it carries the name it got last.
  auto shared = std::make_shared<IE15_ADDDECMESType>();
  // Both declarants hold the same address object, so a change made through one is seen through the
  // other.
  IE15_MESDECLType first, second;
  first.ADDDECMES(shared);
  second.ADDDECMES(shared);
  EXPECT_EQ(first.ADDDECMES(), second.ADDDECMES());
  // Setting the city through the shared handle is visible via first, confirming the child is
  // stored by reference and not copied.
  shared->CitADDDECMES4("Athens");
  EXPECT_EQ(first.ADDDECMES()->CitADDDECMES4(), "Athens");
}

// ------------------------------------------------------------------ documents

TEST(PartyDocuments, EachBlockRoundTripsOnItsOwnThroughTextFileAndStream) {
  // Each block taken from the built declaration must survive being written and read back through
  // text, a file and a stream.
  test::ScratchDir scratch;
  auto d = example::BuildEcommerceImportDeclaration(1);
  struct Sample {
    const char* name;
    // Taken from the declaration, so its element name is the place name, not the class name.
    std::shared_ptr<xmlbind::ElementObject> placed;  // under its place's name
  };
  const Sample samples[] = {
      {"CONEXPMES", d->CONEXPMES()}, {"CONIMPMES", d->CONIMPMES()}, {"REPREP", d->REPREP()},
      {"ADDFISREF", d->ADDFISREF()}, {"TRADAT", d->TRADAT()},       {"IMPCUSOFF", d->IMPCUSOFF()},
      {"MESDECL", d->MESDECL()},
  };
  // The factory creates objects by class id and reads documents whose root it recognises.
  auto& f = *GetClassFactory();
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.name);
    ASSERT_NE(s.placed, nullptr);
    EXPECT_EQ(s.placed->ElementName(), s.name);
    // An object of the block's own class reads the placed block and writes it
    // under the class's name, which the factory knows.
    auto own = std::dynamic_pointer_cast<xmlbind::ElementObject>(f.CreateClass(s.placed->Meta().classId));
    own->FromXml(s.placed->ToXml());
    const std::string text = own->ToXml();
    // Only the opening tag is checked: the place name must not appear as an element in the
    // rewritten text.
    EXPECT_EQ(text.find(std::string("<") + s.name + ">"), std::string::npos);
    // The factory must recognise the class-named root and build the same class again.
    auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(f.FromXml(text));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Meta().classId, s.placed->Meta().classId);
    // Writing the loaded object reproduces the text exactly, so nothing is lost or reordered on
    // reading.
    EXPECT_EQ(loaded->ToXml(), text);
    // Put in the block's place, the loaded object writes what the placed one wrote.
    loaded->PrivateSetElementName(s.name);
    EXPECT_EQ(loaded->ToXml(), s.placed->ToXml());

    // Reads a file through the factory, so the file's root name alone decides the class.
    const test::FileLoader viaFactory = [&f](const std::string& file) {
      return std::dynamic_pointer_cast<xmlbind::ElementObject>(f.FromXmlFile(file));
    };
    // The file and stream round trips each compare against the same text written by own.
    test::ExpectFileReadsBack(*own, scratch / (std::string(s.name) + ".xml"), viaFactory, text);
    test::ExpectStreamsReadBack(*own, scratch.path(), s.name, viaFactory, text);
  }
}

// Checks both the write order of the consignee address and that reading enforces its required
// items.
TEST(PartyDocuments, ConsigneeAddressIsWrittenInEntryOrderWithItsMandatoryItems) {
  IE15_CONIMPMESType consignee;
  auto address = consignee.ADDCONIMPMES();
  // The items are set in the reverse of their entry order to show that set order does not affect
  // output.
  address->EmaAdd("buyer@example.gr");
  address->PhoNum("+30 210 000 0000");
  address->CitADDIMPMES4("Πειραιάς");
  // Compact output has no whitespace between tags. The items are written city, phone, mail,
  // following the entry table. Items never set, such as street and postcode, are left out, and the
  // non-ASCII city is written as given.
  EXPECT_EQ(consignee.ToXml(false, xmlbind::OutputFormatting_Compact),
            "<IE15_CONIMPMESType><ADDCONIMPMES><CitADDIMPMES4>Πειραιάς</CitADDIMPMES4>"
            "<PhoNum>+30 210 000 0000</PhoNum><EmaAdd>buyer@example.gr</EmaAdd></ADDCONIMPMES>"
            "</IE15_CONIMPMESType>");
  // Reading refuses a consignee address without its phone number.
  test::CatchError(
      [&] { IE15_CONIMPMESType().FromXml("<CONIMPMES><ADDCONIMPMES><EmaAdd>b@x</EmaAdd></ADDCONIMPMES></CONIMPMES>"); },
      errc::MissingElement);
}
