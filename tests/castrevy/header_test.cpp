// The declaration header HEAHEA: the facets of its 42 texts, what a new
// header holds, the errors of its 38 optional Gets, validity flags that reset
// their items, the control indicator outside its list, its class description,
// and a whole header written and read back on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Castrevy/Castrevy.hpp"
#include "FacetTable.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"

using namespace Castrevy;
using test::ExpectError;
namespace errc = xmlbind::errc;

namespace {

using test::Repeat;

// This is the pattern both calendar dates carry: a year from 1000 to 9999, then a month and a day.
// Months with 31 days admit days 01 to 31, and months 04, 06, 09 and 11 admit 01 to 30. Month 02
// admits 01 to 29 in every year. Each bracket such as [1|3|5|7|8] is a character class, so "|" is
// a member too. For example, "20260|31" reads as year 2026, month "0|", day 31.
const char* const kCalendar =
    "[1-9][0-9]{3}(([0][1|3|5|7|8])([0][1-9]|[1-2][0-9]|[3][0-1])|([0][4|6|9])([0][1-9]|[1-2][0-9]|[3][0])|"
    "([0][2])([0][1-9]|[1-2][0-9])|([1][0|2])([0][1-9]|[1-2][0-9]|[3][0-1])|([1][1])([0][1-9]|[1-2][0-9]|[3][0]))";

// A header with every one of its 44 items present and valid.
std::shared_ptr<HEAHEA> FilledHeader() {
  // Items are set in entry order with texts their facets accept. The commercial reference carries
  // "&", "<" and ">" to test escaping. The decimal keeps three places so that its written form can
  // be checked.
  auto h = std::make_shared<HEAHEA>();
  h->RefNumHEA4("26GR0001000000012345");
  h->TypOfDecHEA24("IM");
  h->CouOfDesCodHEA30("GR");
  h->AgrLocOfGooCodHEA38("GRPIR-0001");
  h->AgrLocOfGooHEA39("Container terminal Ikonio, gate 3");
  h->AgrLocOfGooHEA39LNG("EL");
  h->AutLocOfGooCodHEA41("AUT-PIR-77");
  h->CouOfDisCodHEA55("CN");
  h->InlTraModHEA75("3");
  h->TraModAtBorHEA76("10");
  h->IdeOfMeaOfTraCroHEA85("MSC ARINA / 9839131");
  h->IdeOfMeaOfTraCroHEA85LNG("en");
  h->NatOfMeaOfTraCroHEA87("PA");
  h->ConIndHEA96(Flag_1);
  h->AccDatHEA158("20260313");
  h->TotNumOfIteHEA305("2");
  h->TotNumOfPacHEA306("140");
  h->TotGroMasHEA307(xmlbind::DecimalValue::Parse("18250.500"));
  h->DecDatHEA383("20260314");
  h->DecPlaHEA394("Πειραιάς");
  h->DecPlaHEA394LNG("EL");
  h->SpeCirIndHEA1("A");
  h->TraChaMetOfPayHEA1("H");
  h->ComRefNumHEA("PO 2026/0315 & <annex>");
  h->TypOfDecBx12HEA651("A");
  h->PlaLoaGOOITE334("CNShanghai Yangshan");
  h->PlaUnlGOOITE334("GRPiraeus");
  h->AddDecDatHEA1024("20260315");
  h->FinBanInfHEA1027("Alpha Bank, Piraeus branch");
  h->ManEntNumHEA1028("000451");
  h->ManEntYeaHEA1029("2026");
  h->IdeMeaTraArr4004("IMO 9839131");
  h->IdeMeaTraArr4005LNG("en");
  h->PlaLoaHEA126("Yangshan Deep-Water Port, Shanghai");
  // Lower case is accepted here, since this entry takes two letters of either case.
  h->NatOfMeaOfTraAtArrHEA54("pa");
  h->RefNumAttHEA55("ATT00042");
  h->DocRefNumAttHEA56("DOC-ATT-2026-0042");
  h->ConcPersHEA45("Eleni Papadopoulou");
  h->TranRefNumbHEA46("TRN-2026-PIR-000315");
  h->ArrLocatGoodHEA47("PIR-TERM-2");
  h->ArrDatTimeHEA48("202603121845");
  h->ICSLicDocDatHEA65("20260301");
  h->MetOfPayHEA590("B");
  h->NexCusRefNumHEA450("NEXT0001");
  return h;
}

}  // namespace

// ------------------------------------------------------------------ facets

TEST(HeaderFacets, EveryTextIsCheckedAgainstItsOwnEntry) {
  // In each row, 0 means the Let must succeed; any other value is the error code it must raise.
  const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;
  // Upper- and lower-case letters, digits and other characters; lengths count characters.
  const std::string greek35 = Repeat("Ω", 35);
// FIELD stringizes the property into the row label "HEAHEA.P" and passes &HEAHEA::P twice. That
// names an overload set, so one argument resolves to the Let and the other to the Get, by the
// parameter types TextField asks for.
#define FIELD(P, valid) "HEAHEA." #P, test::TextField<HEAHEA>(valid, &HEAHEA::P, &HEAHEA::P)
  // When a text breaks both checks, the length error is the one reported, as "" for the one-letter
  // and exact-length entries shows. Entries with only a maximum let the empty text through the
  // length check, so it falls to the pattern.
  const std::vector<test::FieldCases> fields = {
      // Free texts of one to n characters: the empty text fails the pattern.
      {FIELD(RefNumHEA4, "R1"), {{"X", ok}, {Repeat("r", 22), ok}, {Repeat("r", 23), length}, {"", pattern}}},
      {FIELD(TypOfDecHEA24, "IM"), {{"IM A", ok}, {Repeat("t", 9), ok}, {Repeat("t", 10), length}, {"", pattern}}},
      {FIELD(AgrLocOfGooCodHEA38, "L1"), {{Repeat("c", 17), ok}, {Repeat("c", 18), length}, {"", pattern}}},
      {FIELD(AgrLocOfGooHEA39, "L1"), {{Repeat("a", 35), ok}, {Repeat("a", 36), length}, {"", pattern}}},
      {FIELD(AutLocOfGooCodHEA41, "L1"), {{Repeat("c", 17), ok}, {Repeat("c", 18), length}}},
      {FIELD(IdeOfMeaOfTraCroHEA85, "M"), {{Repeat("m", 27), ok}, {Repeat("m", 28), length}, {"", pattern}}},
      {FIELD(DecPlaHEA394, "Athens"),
       {{greek35, ok}, {greek35 + "Ω", length}, {"", pattern}, {"Line one\nLine two", pattern}}},
      {FIELD(ComRefNumHEA, "C"), {{Repeat("c", 70), ok}, {Repeat("c", 71), length}}},
      {FIELD(FinBanInfHEA1027, "F"), {{Repeat("f", 35), ok}, {Repeat("f", 36), length}}},
      {FIELD(ManEntNumHEA1028, "1"), {{"ABC-12", ok}, {"ABC-123", length}, {"", pattern}}},
      {FIELD(IdeMeaTraArr4004, "M"), {{Repeat("m", 27), ok}, {Repeat("m", 28), length}}},
      {FIELD(PlaLoaHEA126, "P"), {{Repeat("p", 80), ok}, {Repeat("p", 81), length}, {"", pattern}}},
      {FIELD(DocRefNumAttHEA56, "D"), {{Repeat("d", 21), ok}, {Repeat("d", 22), length}}},
      {FIELD(ConcPersHEA45, "C"), {{Repeat("c", 35), ok}, {Repeat("c", 36), length}}},
      {FIELD(TranRefNumbHEA46, "T"), {{Repeat("t", 70), ok}, {Repeat("t", 71), length}}},
      {FIELD(ArrLocatGoodHEA47, "A"), {{Repeat("a", 17), ok}, {Repeat("a", 18), length}}},
      // Exactly n characters of any kind.
      {FIELD(ManEntYeaHEA1029, "2026"), {{"ab c", ok}, {"ΑΒΓΔ", ok}, {"202", length}, {"20266", length}}},
      {FIELD(RefNumAttHEA55, "ATT00001"), {{"a b-c/d.", ok}, {"1234567", length}, {"123456789", length}}},
      {FIELD(NexCusRefNumHEA450, "NEXT0001"), {{"12345678", ok}, {"1234567", length}, {"", length}}},
      // Two capital letters only.
      {FIELD(CouOfDesCodHEA30, "GR"), {{"DE", ok}, {"gr", pattern}, {"G1", pattern}, {"G", length}, {"GRC", length}}},
      {FIELD(CouOfDisCodHEA55, "CN"), {{"US", ok}, {"cn", pattern}, {"", length}}},
      {FIELD(NatOfMeaOfTraCroHEA87, "PA"), {{"LR", ok}, {"pa", pattern}, {"P", length}}},
      // Two letters of either case.
      {FIELD(AgrLocOfGooHEA39LNG, "EL"), {{"el", ok}, {"eN", ok}, {"e1", pattern}, {"ELL", length}}},
      {FIELD(IdeOfMeaOfTraCroHEA85LNG, "EN"), {{"en", ok}, {"E", length}, {"--", pattern}}},
      {FIELD(DecPlaHEA394LNG, "EL"), {{"el", ok}, {"1l", pattern}}},
      {FIELD(IdeMeaTraArr4005LNG, "EN"), {{"fr", ok}, {"f", length}}},
      {FIELD(NatOfMeaOfTraAtArrHEA54, "PA"), {{"pa", ok}, {"p1", pattern}}},
      // One or two digits; up to five and up to seven digits.
      {FIELD(InlTraModHEA75, "3"), {{"0", ok}, {"10", ok}, {"100", length}, {"A", pattern}, {"", pattern}}},
      {FIELD(TraModAtBorHEA76, "1"), {{"99", ok}, {"1a", pattern}, {"123", length}}},
      {FIELD(TotNumOfIteHEA305, "1"),
       {{"0", ok}, {"99999", ok}, {"123456", length}, {"12a", pattern}, {"", pattern}, {"-1", pattern}}},
      {FIELD(TotNumOfPacHEA306, "1"), {{"1234567", ok}, {"12345678", length}, {"1.5", pattern}}},
      // One letter.
      {FIELD(SpeCirIndHEA1, "A"), {{"z", ok}, {"1", pattern}, {"AB", length}, {"", length}}},
      {FIELD(TraChaMetOfPayHEA1, "A"), {{"Z", ok}, {"*", pattern}}},
      {FIELD(TypOfDecBx12HEA651, "A"), {{"b", ok}, {"9", pattern}, {"", length}}},
      {FIELD(MetOfPayHEA590, "A"), {{"q", ok}, {" ", pattern}, {"AA", length}}},
      // Two letters and then one to 33 characters.
      {FIELD(PlaLoaGOOITE334, "GRPiraeus"),
       {{"GRX", ok}, {"CN" + Repeat("s", 33), ok}, {"GR", pattern}, {"CN" + Repeat("s", 34), length},
        {"1RPiraeus", pattern}, {"G Piraeus", pattern}}},
      {FIELD(PlaUnlGOOITE334, "GRPiraeus"), {{"grx", ok}, {"gr", pattern}, {Repeat("x", 36), length}}},
      // Plain digit dates: any eight (or twelve) digits.
      {FIELD(AddDecDatHEA1024, "20260101"),
       {{"20261399", ok}, {"00000000", ok}, {"2026131", length}, {"2026131A", pattern}}},
      {FIELD(ICSLicDocDatHEA65, "20260101"), {{"99999999", ok}, {"123456789", length}, {"2026-1-1", pattern}}},
      {FIELD(ArrDatTimeHEA48, "202601010000"),
       {{"202603141230", ok}, {"999999999999", ok}, {"20260314123", length}, {"2026031412300", length},
        {"20260314123A", pattern}}},
  };
#undef FIELD
  // PlaLoaGOOITE334 shows both checks. "GR" has nothing after the two letters and fails the
  // pattern, while "CN" plus 34 characters makes 36, one past the 35 allowed. The plain dates
  // accept "20261399", since they are checked only as digits.
  test::RunFieldCases(fields);
}

TEST(HeaderFacets, CalendarDatesHaveNoLeapYearRuleAndAdmitTheBarInTheirMonthClasses) {
  const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;
  // Each month is tried at its last day, and a day past it fails. "20230229" is accepted because
  // February admits 01 to 29 whatever the year.
  const std::vector<test::FacetCase> cases = {
      {"20260131", ok}, {"20260228", ok}, {"20260229", ok},  // the 29th of February in any year
      {"20230229", ok}, {"20240331", ok}, {"20260430", ok}, {"20260531", ok}, {"20260630", ok},
      {"20260731", ok}, {"20260831", ok}, {"20260930", ok}, {"20261031", ok}, {"20261130", ok},
      {"20261231", ok}, {"10000101", ok}, {"99991231", ok},
      // "|" is one more member of the bracketed month classes.
      {"20260|31", ok}, {"20260|01", ok}, {"20261|15", ok}, {"20261|31", ok},
      {"20260230", pattern}, {"20260231", pattern}, {"20260431", pattern}, {"20261131", pattern},
      {"20260631", pattern}, {"20261301", pattern}, {"20260001", pattern}, {"20260100", pattern},
      {"20260132", pattern}, {"01260101", pattern}, {"20260|32", pattern}, {"2026|101", pattern},
      {"2026||01", pattern}, {"20261|00", pattern},
      {"2026011", length}, {"202601011", length}, {"2026-01-01", length}, {"", length},
  };
  // "2026|101" fails because the month must start with 0 or 1. "20261|00" fails because "1|" is a
  // month but 00 is no day. The ten-character "2026-01-01" fails both checks and reports length.
  test::RunFieldCases({
      {"HEAHEA.AccDatHEA158", test::TextField<HEAHEA>("20260101", &HEAHEA::AccDatHEA158, &HEAHEA::AccDatHEA158), cases},
      {"HEAHEA.DecDatHEA383", test::TextField<HEAHEA>("20260101", &HEAHEA::DecDatHEA383, &HEAHEA::DecDatHEA383), cases},
  });

  // Both entries hand the runtime the 210 characters exactly as they stand.
  HEAHEA h;
  // 15 and 19 are the entry positions of AccDatHEA158 and DecDatHEA383. Each carries the pattern
  // as written, a fixed length of 8 and no maximum.
  for (int32_t entry : {15, 19}) {
    const auto& e = h.ClassInfo().EntryAt(entry);
    ASSERT_NE(e.pattern, nullptr);
    EXPECT_EQ(e.pattern->Expression(), kCalendar);
    EXPECT_EQ(e.pattern->Expression().size(), 210u);
    EXPECT_EQ(e.length, 8);
    EXPECT_EQ(e.maxLength, -1);
  }
}

TEST(HeaderFacets, NumbersAndCodesAreStoredWithoutAnyCheck) {
  HEAHEA h;
  // The mass has no facet: any decimal is held, the very object given.
  for (const char* mass : {"-1", "0", "123456789012345678.123456789", "0.0000001"}) {
    auto value = xmlbind::DecimalValue::Parse(mass);
    // The Let stores any decimal, negative and long ones included, and marks the item present.
    h.TotGroMasHEA307(value);
    EXPECT_EQ(h.TotGroMasHEA307(), value);
    EXPECT_TRUE(h.IsValidTotGroMasHEA307());
  }
  auto held = h.TotGroMasHEA307();
  // The Get hands out the held object, so changing that object changes the header's value.
  held->Assign("42.5");
  EXPECT_EQ(h.TotGroMasHEA307()->Lexical(), "42.5");
  // A code outside the list is kept too.
  h.ConIndHEA96(static_cast<Flag>(7));
  EXPECT_EQ(h.ConIndHEA96(), 7);
  EXPECT_TRUE(h.IsValidConIndHEA96());
}

// ------------------------------------------------------------------ a new header

namespace {

// One optional member: its Get, and its flag's Get and Let.
struct Optional {
  // The name serves both for traces and for the expected error source "HEAHEA." plus the name.
  const char* name;
  int32_t error;  // 7 for texts and the number, 8 for the code
  // The result is discarded, since only the throw is tested.
  std::function<void(HEAHEA&)> get;
  std::function<bool(HEAHEA&)> isValid;
  std::function<void(HEAHEA&, bool)> setValid;
};

// OPTIONAL stringizes P for the name and builds the three lambdas from P and IsValid##P, so each
// row calls the real accessors.
#define OPTIONAL(P, error)                                                                           \
  Optional {                                                                                         \
    #P, error, [](HEAHEA& h) { h.P(); }, [](HEAHEA& h) { return h.IsValid##P(); },                   \
        [](HEAHEA& h, bool v) { h.IsValid##P(v); }                                                   \
  }

// These are the 38 optional items: the 44 entries less the six mandatory ones. The list is built
// once on first use and returned by reference.
const std::vector<Optional>& Optionals() {
  static const std::vector<Optional> all = {
      OPTIONAL(CouOfDesCodHEA30, 7),     OPTIONAL(AgrLocOfGooCodHEA38, 7),     OPTIONAL(AgrLocOfGooHEA39, 7),
      OPTIONAL(AgrLocOfGooHEA39LNG, 7),  OPTIONAL(AutLocOfGooCodHEA41, 7),     OPTIONAL(CouOfDisCodHEA55, 7),
      OPTIONAL(InlTraModHEA75, 7),       OPTIONAL(TraModAtBorHEA76, 7),        OPTIONAL(IdeOfMeaOfTraCroHEA85, 7),
      OPTIONAL(IdeOfMeaOfTraCroHEA85LNG, 7), OPTIONAL(NatOfMeaOfTraCroHEA87, 7), OPTIONAL(ConIndHEA96, 8),
      OPTIONAL(AccDatHEA158, 7),         OPTIONAL(TotNumOfPacHEA306, 7),       OPTIONAL(TotGroMasHEA307, 7),
      OPTIONAL(DecPlaHEA394LNG, 7),      OPTIONAL(SpeCirIndHEA1, 7),           OPTIONAL(TraChaMetOfPayHEA1, 7),
      OPTIONAL(ComRefNumHEA, 7),         OPTIONAL(PlaLoaGOOITE334, 7),         OPTIONAL(PlaUnlGOOITE334, 7),
      OPTIONAL(AddDecDatHEA1024, 7),     OPTIONAL(FinBanInfHEA1027, 7),        OPTIONAL(ManEntNumHEA1028, 7),
      OPTIONAL(ManEntYeaHEA1029, 7),     OPTIONAL(IdeMeaTraArr4004, 7),        OPTIONAL(IdeMeaTraArr4005LNG, 7),
      OPTIONAL(PlaLoaHEA126, 7),         OPTIONAL(NatOfMeaOfTraAtArrHEA54, 7), OPTIONAL(RefNumAttHEA55, 7),
      OPTIONAL(DocRefNumAttHEA56, 7),    OPTIONAL(ConcPersHEA45, 7),           OPTIONAL(TranRefNumbHEA46, 7),
      OPTIONAL(ArrLocatGoodHEA47, 7),    OPTIONAL(ArrDatTimeHEA48, 7),         OPTIONAL(ICSLicDocDatHEA65, 7),
      OPTIONAL(MetOfPayHEA590, 7),       OPTIONAL(NexCusRefNumHEA450, 7),
  };
  return all;
}
#undef OPTIONAL

// An optional text: its Let, its Get and a value its facets accept.
struct OptionalText {
  // Like Optional, but only for items set from text, so the Let and the Get can be compared.
  const char* name;
  std::function<void(HEAHEA&, const std::string&)> let;
  std::function<std::string(HEAHEA&)> get;
  std::function<void(HEAHEA&, bool)> setValid;
  std::function<bool(HEAHEA&)> isValid;
  // A text that this item's facets accept.
  std::string valid;
};

#define TEXT(P, valid)                                                                                        \
  OptionalText {                                                                                              \
    #P, [](HEAHEA& h, const std::string& v) { h.P(v); }, [](HEAHEA& h) { return h.P(); },                     \
        [](HEAHEA& h, bool v) { h.IsValid##P(v); }, [](HEAHEA& h) { return h.IsValid##P(); }, valid           \
  }

// These are the 36 optional texts: the optional items less the mass and the control indicator,
// which are not set from strings.
const std::vector<OptionalText>& OptionalTexts() {
  static const std::vector<OptionalText> all = {
      TEXT(CouOfDesCodHEA30, "GR"),        TEXT(AgrLocOfGooCodHEA38, "L1"),       TEXT(AgrLocOfGooHEA39, "Gate 3"),
      TEXT(AgrLocOfGooHEA39LNG, "el"),     TEXT(AutLocOfGooCodHEA41, "A1"),       TEXT(CouOfDisCodHEA55, "CN"),
      TEXT(InlTraModHEA75, "3"),           TEXT(TraModAtBorHEA76, "10"),          TEXT(IdeOfMeaOfTraCroHEA85, "MSC"),
      TEXT(IdeOfMeaOfTraCroHEA85LNG, "en"), TEXT(NatOfMeaOfTraCroHEA87, "PA"),    TEXT(AccDatHEA158, "20260313"),
      TEXT(TotNumOfPacHEA306, "140"),      TEXT(DecPlaHEA394LNG, "EL"),           TEXT(SpeCirIndHEA1, "A"),
      TEXT(TraChaMetOfPayHEA1, "H"),       TEXT(ComRefNumHEA, "PO 1"),            TEXT(PlaLoaGOOITE334, "CNShanghai"),
      TEXT(PlaUnlGOOITE334, "GRPiraeus"),  TEXT(AddDecDatHEA1024, "20260315"),    TEXT(FinBanInfHEA1027, "Bank"),
      TEXT(ManEntNumHEA1028, "451"),       TEXT(ManEntYeaHEA1029, "2026"),        TEXT(IdeMeaTraArr4004, "IMO 1"),
      TEXT(IdeMeaTraArr4005LNG, "en"),     TEXT(PlaLoaHEA126, "Shanghai"),        TEXT(NatOfMeaOfTraAtArrHEA54, "pa"),
      TEXT(RefNumAttHEA55, "ATT00042"),    TEXT(DocRefNumAttHEA56, "DOC-1"),      TEXT(ConcPersHEA45, "Eleni"),
      TEXT(TranRefNumbHEA46, "TRN-1"),     TEXT(ArrLocatGoodHEA47, "PIR"),        TEXT(ArrDatTimeHEA48, "202603121845"),
      TEXT(ICSLicDocDatHEA65, "20260301"), TEXT(MetOfPayHEA590, "B"),             TEXT(NexCusRefNumHEA450, "NEXT0001"),
  };
  return all;
}
#undef TEXT

}  // namespace

TEST(NewHeader, MandatoryItemsHoldTheEmptyTextAndEveryOptionalGetRaises) {
  HEAHEA h;
  EXPECT_EQ(h.ElementName(), "HEAHEA");
  EXPECT_EQ(h.TargetNamespace(), "");
  EXPECT_TRUE(h.IsSuitableSubstitution("HEAHEA"));
  // The substitution check compares the name case-sensitively.
  EXPECT_FALSE(h.IsSuitableSubstitution("heahea"));
  EXPECT_FALSE(h.IsSuitableSubstitution("ID15A"));
  // The six mandatory texts have no flag and read as empty on a new header.
  for (const std::string& mandatory : {h.RefNumHEA4(), h.TypOfDecHEA24(), h.TotNumOfIteHEA305(), h.DecDatHEA383(),
                                       h.DecPlaHEA394(), h.TypOfDecBx12HEA651()})
    EXPECT_EQ(mandatory, "");

  // The sizes are asserted first, so a missing or extra row stops the test before the loop.
  ASSERT_EQ(Optionals().size(), 38u);
  ASSERT_EQ(OptionalTexts().size(), 36u);
  for (const Optional& o : Optionals()) {
    SCOPED_TRACE(o.name);
    EXPECT_FALSE(o.isValid(h));
    const std::string n = o.name;
    // Every optional Get on a new header throws the row's error code, with the source "HEAHEA."
    // plus the name.
    ExpectError([&] { o.get(h); }, o.error, "HEAHEA." + n, test::NotValidSentence(n));
  }
}

TEST(NewHeader, ALetMakesAnItemPresentAndClearingItsFlagResetsIt) {
  for (const OptionalText& t : OptionalTexts()) {
    SCOPED_TRACE(t.name);
    HEAHEA h;
    // A Let with an accepted text makes the item present, and the Get returns that text.
    t.let(h, t.valid);
    EXPECT_TRUE(t.isValid(h));
    EXPECT_EQ(t.get(h), t.valid);
    t.setValid(h, true);  // the same value: nothing happens
    EXPECT_EQ(t.get(h), t.valid);
    // Clearing the flag makes the Get throw error 7.
    t.setValid(h, false);
    EXPECT_FALSE(t.isValid(h));
    test::CatchError([&] { t.get(h); }, 7);
    t.setValid(h, true);  // present again, with the default text
    EXPECT_EQ(t.get(h), "");
    // Clearing twice keeps the item absent.
    t.setValid(h, false);
    t.setValid(h, false);
    EXPECT_FALSE(t.isValid(h));

    // A refused text changes neither the value nor the flag.
    HEAHEA fresh;
    // 81 newlines exceed every maximum in the facet table (the longest is 80, for PlaLoaHEA126)
    // and match none of the exact lengths 1, 2, 4, 8 and 12. So every optional text refuses this
    // value.
    EXPECT_THROW(t.let(fresh, std::string(81, '\n')), xmlbind::Error);
    EXPECT_FALSE(t.isValid(fresh));
  }
}

TEST(NewHeader, TheMassAndTheControlIndicatorResetToNewDefaults) {
  HEAHEA h;
  // Setting the flag on an absent mass creates a default decimal that reads "0".
  h.IsValidTotGroMasHEA307(true);
  auto first = h.TotGroMasHEA307();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Lexical(), "0");
  auto mine = xmlbind::DecimalValue::Parse("18250.5");
  h.TotGroMasHEA307(mine);
  EXPECT_EQ(h.TotGroMasHEA307(), mine);  // held, not copied
  h.IsValidTotGroMasHEA307(true);
  EXPECT_EQ(h.TotGroMasHEA307(), mine);
  h.IsValidTotGroMasHEA307(false);
  ExpectError([&] { h.TotGroMasHEA307(); }, 7, "HEAHEA.TotGroMasHEA307",
              "The Property TotGroMasHEA307 is not valid. Set TotGroMasHEA307Valid = true");
  h.IsValidTotGroMasHEA307(true);
  // After a clear and a set, a new default object takes the place of the given one.
  EXPECT_NE(h.TotGroMasHEA307(), mine);
  EXPECT_EQ(h.TotGroMasHEA307()->Lexical(), "0");
  EXPECT_EQ(mine->Lexical(), "18250.5");  // the host's object is left alone

  h.ConIndHEA96(Flag_1);
  EXPECT_TRUE(h.IsValidConIndHEA96());
  EXPECT_EQ(h.ConIndHEA96(), Flag_1);
  h.IsValidConIndHEA96(true);
  EXPECT_EQ(h.ConIndHEA96(), Flag_1);
  h.IsValidConIndHEA96(false);
  // The control indicator throws error 8 where the texts throw 7.
  ExpectError([&] { h.ConIndHEA96(); }, 8, "HEAHEA.ConIndHEA96",
              "The Property ConIndHEA96 is not valid. Set ConIndHEA96Valid = true");
  h.IsValidConIndHEA96(true);
  // Its reset default is Flag_0, not the Flag_1 held before.
  EXPECT_EQ(h.ConIndHEA96(), Flag_0);
}

TEST(NewHeader, MandatoryTextsKeepTheirValueWhenALetIsRefused) {
  HEAHEA h;
  h.DecDatHEA383("20260314");
  // 30 February fails the calendar pattern, and the held date stays.
  test::CatchError([&] { h.DecDatHEA383("20260230"); }, errc::PatternMismatch);
  EXPECT_EQ(h.DecDatHEA383(), "20260314");
  h.TotNumOfIteHEA305("12");
  // The empty text fails the digit pattern, and "12" stays.
  test::CatchError([&] { h.TotNumOfIteHEA305(""); }, errc::PatternMismatch);
  EXPECT_EQ(h.TotNumOfIteHEA305(), "12");
}

// ------------------------------------------------------------------ class description

TEST(HeaderDescription, FortyFourSimpleEntriesInTheirOrder) {
  HEAHEA h;
  const xmlbind::ClassDescription& d = h.ClassInfo();
  EXPECT_EQ(&d, &HEAHEA().ClassInfo());  // one description per class and thread
  ASSERT_EQ(d.EntryCount(), 44);
  using K = xmlbind::EntryKind;
  // These are the positions of the six mandatory entries. They have no validity property and the
  // plain SimpleElement kind.
  const std::vector<int32_t> mandatory = {1, 2, 16, 19, 20, 25};
  for (int32_t i = 1; i <= 44; ++i) {
    SCOPED_TRACE(i);
    const auto& e = d.EntryAt(i);
    EXPECT_EQ(e.ns, "");
    // For every entry, the property name equals the element name, and no entry has a minimum
    // length or numeric bounds.
    EXPECT_EQ(e.property, e.xmlName);
    EXPECT_EQ(e.whitespace, 1);
    EXPECT_EQ(e.minLength, -1);
    EXPECT_FALSE(e.minInclusive.has_value());
    EXPECT_FALSE(e.maxInclusive.has_value());
    const bool required = std::find(mandatory.begin(), mandatory.end(), i) != mandatory.end();
    // Entry 14 is the control indicator, converted through FlagToString and FlagFromString.
    if (i == 14) {
      EXPECT_EQ(e.kind, K::OptionalEnumElement);
      EXPECT_EQ(e.xmlName, "ConIndHEA96");
      EXPECT_EQ(e.validProperty, "IsValidConIndHEA96");
      EXPECT_EQ(e.toStringMethod, "FlagToString");
      EXPECT_EQ(e.fromStringMethod, "FlagFromString");
      continue;
    }
    EXPECT_EQ(e.kind, required ? K::SimpleElement : K::OptionalSimpleElement);
    EXPECT_EQ(e.validProperty, required ? "" : "IsValid" + e.xmlName);
    // Entry 18, the mass, has type code 25; every other entry has 23.
    EXPECT_EQ(e.typeCode, i == 18 ? 25 : 23);
    // Every text has a pattern and exactly one of maxLength and length; the mass has no facet.
    EXPECT_EQ(e.hasFacet, i != 18);
    EXPECT_EQ(e.pattern != nullptr, i != 18);
    if (i != 18) {
      // Each entry but the mass has either a maximum or a fixed length, not both.
      EXPECT_TRUE((e.maxLength == -1) != (e.length == -1)) << e.xmlName;
    }
  }
  EXPECT_EQ(d.EntryAt(25).xmlName, "TypOfDecBx12HEA651");
  EXPECT_EQ(d.EntryAt(44).xmlName, "NexCusRefNumHEA450");
  EXPECT_EQ(d.EntryAt(18).xmlName, "TotGroMasHEA307");
}

// ------------------------------------------------------------------ written and read

TEST(HeaderDocument, AFullHeaderIsWrittenInEntryOrderAndReadsBackEqual) {
  auto h = FilledHeader();
  const std::string xml = h->ToXml(false, xmlbind::OutputFormatting_Compact);
  // Elements in entry order, each optional one present.
  size_t at = 0;
  // Each tag is searched from where the previous one was found, so a tag out of entry order, or an
  // absent one, fails. Starting at the previous match is enough, since no two tags are equal.
  for (int32_t i = 1; i <= 44; ++i) {
    const std::string tag = "<" + h->ClassInfo().EntryAt(i).xmlName + ">";
    const size_t found = xml.find(tag, at);
    ASSERT_NE(found, std::string::npos) << tag;
    at = found;
  }
  EXPECT_NE(xml.find("<ConIndHEA96>1</ConIndHEA96>"), std::string::npos);
  // The decimal is written as parsed, with its trailing zeros kept.
  EXPECT_NE(xml.find("<TotGroMasHEA307>18250.500</TotGroMasHEA307>"), std::string::npos);
  // "&", "<" and ">" in a text are written as entities.
  EXPECT_NE(xml.find("<ComRefNumHEA>PO 2026/0315 &amp; &lt;annex&gt;</ComRefNumHEA>"), std::string::npos);

  // A lone header element loads into a new header through the factory.
  auto back = std::dynamic_pointer_cast<HEAHEA>(GetClassFactory()->FromXml(h->ToXml()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ToXml(), h->ToXml());
  EXPECT_EQ(back->DecPlaHEA394(), "Πειραιάς");
  EXPECT_EQ(back->ConIndHEA96(), Flag_1);
  EXPECT_EQ(back->TotGroMasHEA307()->Lexical(), "18250.500");

  // The header's own FromXml reads into an existing object.
  HEAHEA own;
  // FromXml on an existing object accepts the compact text, and its output then matches the
  // default output of the source header.
  own.FromXml(xml);
  EXPECT_EQ(own.ToXml(), h->ToXml());
  EXPECT_EQ(own.NexCusRefNumHEA450(), "NEXT0001");
}

TEST(HeaderDocument, AbsentItemsAreLeftOutAndReadBackAbsent) {
  auto h = FilledHeader();
  // Clearing all 38 flags leaves only the six mandatory items.
  for (const Optional& o : Optionals()) o.setValid(*h, false);
  const std::string xml = h->ToXml(false, xmlbind::OutputFormatting_Compact);
  // Only the mandatory elements are written, in entry order, with the Greek place name written as
  // is.
  EXPECT_EQ(xml,
            "<HEAHEA><RefNumHEA4>26GR0001000000012345</RefNumHEA4><TypOfDecHEA24>IM</TypOfDecHEA24>"
            "<TotNumOfIteHEA305>2</TotNumOfIteHEA305><DecDatHEA383>20260314</DecDatHEA383>"
            "<DecPlaHEA394>Πειραιάς</DecPlaHEA394><TypOfDecBx12HEA651>A</TypOfDecBx12HEA651></HEAHEA>");
  auto back = std::dynamic_pointer_cast<HEAHEA>(GetClassFactory()->FromXml(xml));
  ASSERT_NE(back, nullptr);
  // Elements left out read back with their flags false.
  for (const Optional& o : Optionals()) EXPECT_FALSE(o.isValid(*back)) << o.name;
}

TEST(HeaderDocument, AControlIndicatorOutsideItsListFailsOnlyWhenWritten) {
  auto h = FilledHeader();
  // Flag 2 is stored and marked present; the Let does not check it against the list.
  h->ConIndHEA96(static_cast<Flag>(2));
  EXPECT_EQ(h->ConIndHEA96(), 2);
  EXPECT_TRUE(h->IsValidConIndHEA96());
  // Writing fails with error 9 from FlagToString, giving the number in brackets, and -1 fails the
  // same way.
  ExpectError([&] { h->ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Castrevy.Flag [2]");
  h->ConIndHEA96(static_cast<Flag>(-1));
  ExpectError([&] { h->ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Castrevy.Flag [-1]");
  // Clearing the flag resets the value and leaves the element out.
  h->IsValidConIndHEA96(false);
  // Writing no longer throws once the item is absent.
  const std::string xml = h->ToXml();
  EXPECT_EQ(xml.find("ConIndHEA96"), std::string::npos);
  h->IsValidConIndHEA96(true);
  // Setting the flag back gives Flag_0, not 2.
  EXPECT_EQ(h->ConIndHEA96(), Flag_0);

  // Reading refuses a code outside the list, naming the text as it stands (the
  // reader may add where it stood).
  ExpectError(
      [&] {
        // The document is valid apart from the "2" in ConIndHEA96, so the error must come from
        // FlagFromString.
        GetClassFactory()->FromXml(
            "<HEAHEA><RefNumHEA4>R</RefNumHEA4><TypOfDecHEA24>IM</TypOfDecHEA24><ConIndHEA96>2</ConIndHEA96>"
            "<TotNumOfIteHEA305>1</TotNumOfIteHEA305><DecDatHEA383>20260314</DecDatHEA383>"
            "<DecPlaHEA394>P</DecPlaHEA394><TypOfDecBx12HEA651>A</TypOfDecBx12HEA651></HEAHEA>");
      },
      9, "FlagFromString", "Unknown enumeration value for Castrevy.Flag [2]", true);
}
