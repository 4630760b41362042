// The parties and offices of the import declaration: the customs offices, the
// representative's status, the control result, the consignor, consignee,
// representative and carrier, and the additional contacts. Facets, absent
// optional members, validity flags, the whitespace rule of the trader
// identification numbers, and each block written and read back on its own.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Castrevy/Castrevy.hpp"
#include "FacetTable.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"

using namespace Castrevy;
using test::CatchError;
using test::ExpectError;
namespace errc = xmlbind::errc;

namespace {

using test::Repeat;

// The expected outcome of each facet case: ok for a text the setter takes, or the error number a
// refused text must raise, either a pattern mismatch or a length-facet breach.
constexpr int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;

// The cases that every trader class shares position by position; names,
// streets, cities and postcodes, the country (capitals only), the language
// (either case), the identification number (no pattern at all) and the
// special mention.
std::vector<test::FacetCase> NameCases() {
  // Names, streets and cities take one to 35 characters, counted as characters rather than bytes:
  // 35 'ü' pass and 36 'n' fail. Surrounding and doubled spaces are kept as given. The empty text
  // and a line break are pattern mismatches, not length errors.
  return {{"A", ok},
          {"Müller & Söhne <Import>", ok},
          {" padded  name ", ok},
          {Repeat("n", 35), ok},
          {Repeat("ü", 35), ok},
          {Repeat("n", 36), length},
          {"", pattern},
          {"two\nlines", pattern}};
}
// Postcodes take up to nine characters, inner spaces included; ten is a length error. The empty
// text fails the pattern, as it does for names.
std::vector<test::FacetCase> PostcodeCases() {
  return {{"1", ok}, {"SW1A 1AA", ok}, {Repeat("9", 9), ok}, {Repeat("9", 10), length}, {"", pattern}};
}
// Exactly two capitals. Lower or mixed case and a digit fail the pattern. One letter, three
// letters and the empty text are length errors even where the pattern would fail too, so the
// length is what gets reported for them.
std::vector<test::FacetCase> CountryCases() {
  return {{"FR", ok}, {"fr", pattern}, {"Fr", pattern}, {"F1", pattern}, {"F", length}, {"FRA", length}, {"", length}};
}
// Two letters of either case, mixed case included. Digits fail the pattern, and any length other
// than two, the empty text included, is a length error.
std::vector<test::FacetCase> LanguageCases() {
  return {{"fr", ok}, {"FR", ok}, {"dE", ok}, {"d1", pattern}, {"12", pattern}, {"d", length}, {"deu", length},
          {"", length}};
}
// With no pattern, any character is allowed: spaces, slashes, hyphens and colons. Only the length
// limits apply, one to 17 characters, so the empty text is a length error here rather than a
// pattern mismatch.
std::vector<test::FacetCase> TinCases() {
  return {{"X", ok},
          {"DE 123 456", ok},
          {"de/12-34:56", ok},
          {Repeat("9", 17), ok},
          {Repeat("9", 18), length},
          {"", length}};
}
// Exactly five characters of any kind, spaces included. Four, six and none are length errors.
// "10\n00" has the right count of five, so it reaches the pattern and fails there because of the
// line break.
std::vector<test::FacetCase> SpecialMentionCases() {
  return {{"10600", ok}, {"a b c", ok}, {"1060", length}, {"106000", length}, {"", length}, {"10\n00", pattern}};
}

using test::Field;

}  // namespace

// ------------------------------------------------------------ offices, status, control result

TEST(OfficeFacets, ReferenceNumbersStatusAndControlResult) {
  // Each Field entry takes the "Class.Property" source that errors carry, the getter and setter
  // overloads of one member, a value the setter accepts, and the texts with their expected
  // outcomes. Here the reference number's digit-led, hyphenated or spaced forms fail the pattern,
  // and seven or nine characters fail the length.
  const std::vector<test::FieldCases> fields = {
      // Two letters and six letters or digits, of either case.
      Field<IMPCUSOFF>("IMPCUSOFF.RefNumIMPCUSOFF", &IMPCUSOFF::RefNumIMPCUSOFF, &IMPCUSOFF::RefNumIMPCUSOFF,
                       "DE004851",
                       {{"NL000396", ok},
                        {"de00a8b1", ok},
                        {"DEABCDEF", ok},
                        {"D1004851", pattern},
                        {"1E004851", pattern},
                        {"DE00-851", pattern},
                        {"DE 00485", pattern},
                        {"DE00485", length},
                        {"DE0048511", length},
                        {"", length}}),
      Field<ENTCUSOFF>("ENTCUSOFF.EnCusOffRefNum01", &ENTCUSOFF::EnCusOffRefNum01, &ENTCUSOFF::EnCusOffRefNum01,
                       "IT261101",
                       {{"fr000630", ok}, {"FR_00630", pattern}, {"12000630", pattern}, {"FR00063", length},
                        {"", length}}),
      // One digit.
      Field<STATREP385>("STATREP385.RepStatCodSTATREP386", &STATREP385::RepStatCodSTATREP386,
                        &STATREP385::RepStatCodSTATREP386, "2",
                        {{"0", ok}, {"9", ok}, {"A", pattern}, {" ", pattern}, {"12", length}, {"", length}}),
      // Any two characters but line ends; eight digits.
      Field<CONRESERS>("CONRESERS.ConResCodERS16", &CONRESERS::ConResCodERS16, &CONRESERS::ConResCodERS16, "A1",
                       {{"B1", ok}, {"a ", ok}, {"  ", ok}, {"ß!", ok}, {"A\n", pattern}, {"A", length}, {"A1B", length},
                        {"", length}}),
      Field<CONRESERS>("CONRESERS.DatLimERS69", &CONRESERS::DatLimERS69, &CONRESERS::DatLimERS69, "20260131",
                       {{"99999999", ok},
                        {"2026-1-3", pattern},
                        {"2026013a", pattern},
                        {"2026013", length},
                        {"202601311", length},
                        {"", length}}),
  };
  // Hands the whole table to the shared runner at once, so one test covers every field of the
  // offices, the status and the control result.
  test::RunFieldCases(fields);
}

// The three mandatory codes read as empty text on a new object without raising. Only the optional
// limit date has a validity flag, and it starts unset.
TEST(OfficeDefaults, MandatoryCodesStartEmptyAndTheLimitDateAbsent) {
  // Each new block is paired with the element name it must report.
  const std::vector<std::pair<std::shared_ptr<xmlbind::ElementObject>, std::string>> blocks = {
      {std::make_shared<IMPCUSOFF>(), "IMPCUSOFF"},
      {std::make_shared<ENTCUSOFF>(), "ENTCUSOFF"},
      {std::make_shared<STATREP385>(), "STATREP385"},
      {std::make_shared<CONRESERS>(), "CONRESERS"},
  };
  // Every block here uses its class name as its element name and has no namespace. It accepts only
  // that exact name as a substitution, so the same name with "Col" appended is refused.
  for (const auto& [obj, name] : blocks) {
    SCOPED_TRACE(name);
    EXPECT_EQ(obj->ElementName(), name);
    EXPECT_EQ(obj->ClassInfo().ClassElementName(), name);
    EXPECT_EQ(obj->ClassInfo().ClassNamespace(), "");
    EXPECT_EQ(obj->TargetNamespace(), "");
    EXPECT_TRUE(obj->IsSuitableSubstitution(name));
    EXPECT_FALSE(obj->IsSuitableSubstitution(name + "Col"));
  }
  // A mandatory code on a new object reads as empty text, unlike the optional date below, which
  // raises until it is given.
  EXPECT_EQ(IMPCUSOFF().RefNumIMPCUSOFF(), "");
  EXPECT_EQ(ENTCUSOFF().EnCusOffRefNum01(), "");
  EXPECT_EQ(STATREP385().RepStatCodSTATREP386(), "");

  CONRESERS result;
  EXPECT_EQ(result.ConResCodERS16(), "");
  EXPECT_FALSE(result.IsValidDatLimERS69());
  // Reading the absent date raises the error with source "CONRESERS.DatLimERS69". The message
  // points at the DatLimERS69Valid flag, the way to make the item present.
  ExpectError([&] { result.DatLimERS69(); }, 7, "CONRESERS.DatLimERS69",
              "The Property DatLimERS69 is not valid. Set DatLimERS69Valid = true");

  // A successful set also turns the validity flag on, so the getter answers from then on.
  result.DatLimERS69("20260131");
  EXPECT_TRUE(result.IsValidDatLimERS69());
  EXPECT_EQ(result.DatLimERS69(), "20260131");
  // Setting the flag to the value it already holds changes nothing.
  result.IsValidDatLimERS69(true);  // same value: the date stays
  EXPECT_EQ(result.DatLimERS69(), "20260131");
  // Clearing the flag makes the getter raise again, even though a value had been stored.
  result.IsValidDatLimERS69(false);
  ExpectError([&] { result.DatLimERS69(); }, 7, "CONRESERS.DatLimERS69");
  // Turning the flag back on does not restore the earlier date: the item comes back with the empty
  // default. The empty text is not checked against the eight-digit facets at this point.
  result.IsValidDatLimERS69(true);  // present again with the empty default, unchecked
  EXPECT_EQ(result.DatLimERS69(), "");

  // A refused date leaves an absent date absent.
  CONRESERS fresh;
  // A ten-character text is refused for its length before its hyphens are looked at. A failed set
  // must not turn on the flag of an item that was absent.
  CatchError([&] { fresh.DatLimERS69("2026-01-31"); }, errc::LengthFacet);
  EXPECT_FALSE(fresh.IsValidDatLimERS69());
}

// ------------------------------------------------------------ traders

TEST(TraderFacets, FourTradersShareOneLayoutPositionByPosition) {
  // The consignor, consignee and representative have eight entries in the same order and with the
  // same case lists. The carrier has the first seven only, so it has no special-mention row.
  const std::vector<test::FieldCases> fields = {
      Field<TRACONCO1>("TRACONCO1.NamCO17", &TRACONCO1::NamCO17, &TRACONCO1::NamCO17, "Shipper", NameCases()),
      Field<TRACONCO1>("TRACONCO1.StrAndNumCO122", &TRACONCO1::StrAndNumCO122, &TRACONCO1::StrAndNumCO122, "Kai 1",
                       NameCases()),
      Field<TRACONCO1>("TRACONCO1.PosCodCO123", &TRACONCO1::PosCodCO123, &TRACONCO1::PosCodCO123, "20457",
                       PostcodeCases()),
      Field<TRACONCO1>("TRACONCO1.CitCO124", &TRACONCO1::CitCO124, &TRACONCO1::CitCO124, "Hamburg", NameCases()),
      Field<TRACONCO1>("TRACONCO1.CouCO125", &TRACONCO1::CouCO125, &TRACONCO1::CouCO125, "DE", CountryCases()),
      Field<TRACONCO1>("TRACONCO1.NADLNGCO", &TRACONCO1::NADLNGCO, &TRACONCO1::NADLNGCO, "de", LanguageCases()),
      Field<TRACONCO1>("TRACONCO1.TINCO159", &TRACONCO1::TINCO159, &TRACONCO1::TINCO159, "DE1", TinCases()),
      Field<TRACONCO1>("TRACONCO1.SpeMenCO408", &TRACONCO1::SpeMenCO408, &TRACONCO1::SpeMenCO408, "00500",
                       SpecialMentionCases()),

      Field<TRACONCE1>("TRACONCE1.NamCE17", &TRACONCE1::NamCE17, &TRACONCE1::NamCE17, "Receiver", NameCases()),
      Field<TRACONCE1>("TRACONCE1.StrAndNumCE122", &TRACONCE1::StrAndNumCE122, &TRACONCE1::StrAndNumCE122, "Via 2",
                       NameCases()),
      Field<TRACONCE1>("TRACONCE1.PosCodCE123", &TRACONCE1::PosCodCE123, &TRACONCE1::PosCodCE123, "00100",
                       PostcodeCases()),
      Field<TRACONCE1>("TRACONCE1.CitCE124", &TRACONCE1::CitCE124, &TRACONCE1::CitCE124, "Roma", NameCases()),
      Field<TRACONCE1>("TRACONCE1.CouCE125", &TRACONCE1::CouCE125, &TRACONCE1::CouCE125, "IT", CountryCases()),
      Field<TRACONCE1>("TRACONCE1.NADLNGCE", &TRACONCE1::NADLNGCE, &TRACONCE1::NADLNGCE, "it", LanguageCases()),
      Field<TRACONCE1>("TRACONCE1.TINCE159", &TRACONCE1::TINCE159, &TRACONCE1::TINCE159, "IT1", TinCases()),
      Field<TRACONCE1>("TRACONCE1.SpeMenCE1003", &TRACONCE1::SpeMenCE1003, &TRACONCE1::SpeMenCE1003, "00500",
                       SpecialMentionCases()),

      Field<TRAREP>("TRAREP.NamTRE1", &TRAREP::NamTRE1, &TRAREP::NamTRE1, "Agent", NameCases()),
      Field<TRAREP>("TRAREP.StrAndNumTRE1", &TRAREP::StrAndNumTRE1, &TRAREP::StrAndNumTRE1, "Ring 3", NameCases()),
      Field<TRAREP>("TRAREP.PosCodTRE1", &TRAREP::PosCodTRE1, &TRAREP::PosCodTRE1, "1010", PostcodeCases()),
      Field<TRAREP>("TRAREP.CitTRE1", &TRAREP::CitTRE1, &TRAREP::CitTRE1, "Wien", NameCases()),
      Field<TRAREP>("TRAREP.CouCodTRE1", &TRAREP::CouCodTRE1, &TRAREP::CouCodTRE1, "AT", CountryCases()),
      Field<TRAREP>("TRAREP.TRAREPLNG", &TRAREP::TRAREPLNG, &TRAREP::TRAREPLNG, "de", LanguageCases()),
      Field<TRAREP>("TRAREP.TINTRE1", &TRAREP::TINTRE1, &TRAREP::TINTRE1, "AT1", TinCases()),
      Field<TRAREP>("TRAREP.SpeMenTRE410", &TRAREP::SpeMenTRE410, &TRAREP::SpeMenTRE410, "00500",
                    SpecialMentionCases()),

      Field<CARTRA100>("CARTRA100.NamCARTRA121", &CARTRA100::NamCARTRA121, &CARTRA100::NamCARTRA121, "Carrier",
                       NameCases()),
      Field<CARTRA100>("CARTRA100.StrAndNumCARTRA254", &CARTRA100::StrAndNumCARTRA254, &CARTRA100::StrAndNumCARTRA254,
                       "Dock 4", NameCases()),
      Field<CARTRA100>("CARTRA100.PosCodCARTRA121", &CARTRA100::PosCodCARTRA121, &CARTRA100::PosCodCARTRA121, "3011",
                       PostcodeCases()),
      Field<CARTRA100>("CARTRA100.CitCARTRA789", &CARTRA100::CitCARTRA789, &CARTRA100::CitCARTRA789, "Rotterdam",
                       NameCases()),
      Field<CARTRA100>("CARTRA100.CouCodCARTRA587", &CARTRA100::CouCodCARTRA587, &CARTRA100::CouCodCARTRA587, "NL",
                       CountryCases()),
      Field<CARTRA100>("CARTRA100.NADCARTRA121", &CARTRA100::NADCARTRA121, &CARTRA100::NADCARTRA121, "nl",
                       LanguageCases()),
      Field<CARTRA100>("CARTRA100.TINCARTRA254", &CARTRA100::TINCARTRA254, &CARTRA100::TINCARTRA254, "NL1",
                       TinCases()),
  };
  // Runs all 31 trader fields through the same table runner as the offices.
  test::RunFieldCases(fields);
}

// Every trader item is optional. On new objects, each flag reads false and each getter raises with
// its own "Class.Property" source.
TEST(TraderDefaults, NewTradersHoldNothingAndEveryGetRaisesItsOwnError) {
  auto co = std::make_shared<TRACONCO1>();
  auto ce = std::make_shared<TRACONCE1>();
  auto rep = std::make_shared<TRAREP>();
  auto car = std::make_shared<CARTRA100>();
  // Pairs a getter call and a flag query through lambdas, so that members of four unrelated
  // classes fit one list.
  struct Absent {
    std::function<void()> get;
    std::function<bool()> flag;
    std::string source;  // "Class.Property"; the property is the XML name
  };
  // The lambdas capture the shared_ptrs by reference, so every row acts on the four objects made
  // above.
  const std::vector<Absent> absent = {
      {[&] { co->NamCO17(); }, [&] { return co->IsValidNamCO17(); }, "TRACONCO1.NamCO17"},
      {[&] { co->StrAndNumCO122(); }, [&] { return co->IsValidStrAndNumCO122(); }, "TRACONCO1.StrAndNumCO122"},
      {[&] { co->PosCodCO123(); }, [&] { return co->IsValidPosCodCO123(); }, "TRACONCO1.PosCodCO123"},
      {[&] { co->CitCO124(); }, [&] { return co->IsValidCitCO124(); }, "TRACONCO1.CitCO124"},
      {[&] { co->CouCO125(); }, [&] { return co->IsValidCouCO125(); }, "TRACONCO1.CouCO125"},
      {[&] { co->NADLNGCO(); }, [&] { return co->IsValidNADLNGCO(); }, "TRACONCO1.NADLNGCO"},
      {[&] { co->TINCO159(); }, [&] { return co->IsValidTINCO159(); }, "TRACONCO1.TINCO159"},
      {[&] { co->SpeMenCO408(); }, [&] { return co->IsValidSpeMenCO408(); }, "TRACONCO1.SpeMenCO408"},
      {[&] { ce->NamCE17(); }, [&] { return ce->IsValidNamCE17(); }, "TRACONCE1.NamCE17"},
      {[&] { ce->StrAndNumCE122(); }, [&] { return ce->IsValidStrAndNumCE122(); }, "TRACONCE1.StrAndNumCE122"},
      {[&] { ce->PosCodCE123(); }, [&] { return ce->IsValidPosCodCE123(); }, "TRACONCE1.PosCodCE123"},
      {[&] { ce->CitCE124(); }, [&] { return ce->IsValidCitCE124(); }, "TRACONCE1.CitCE124"},
      {[&] { ce->CouCE125(); }, [&] { return ce->IsValidCouCE125(); }, "TRACONCE1.CouCE125"},
      {[&] { ce->NADLNGCE(); }, [&] { return ce->IsValidNADLNGCE(); }, "TRACONCE1.NADLNGCE"},
      {[&] { ce->TINCE159(); }, [&] { return ce->IsValidTINCE159(); }, "TRACONCE1.TINCE159"},
      {[&] { ce->SpeMenCE1003(); }, [&] { return ce->IsValidSpeMenCE1003(); }, "TRACONCE1.SpeMenCE1003"},
      {[&] { rep->NamTRE1(); }, [&] { return rep->IsValidNamTRE1(); }, "TRAREP.NamTRE1"},
      {[&] { rep->StrAndNumTRE1(); }, [&] { return rep->IsValidStrAndNumTRE1(); }, "TRAREP.StrAndNumTRE1"},
      {[&] { rep->PosCodTRE1(); }, [&] { return rep->IsValidPosCodTRE1(); }, "TRAREP.PosCodTRE1"},
      {[&] { rep->CitTRE1(); }, [&] { return rep->IsValidCitTRE1(); }, "TRAREP.CitTRE1"},
      {[&] { rep->CouCodTRE1(); }, [&] { return rep->IsValidCouCodTRE1(); }, "TRAREP.CouCodTRE1"},
      {[&] { rep->TRAREPLNG(); }, [&] { return rep->IsValidTRAREPLNG(); }, "TRAREP.TRAREPLNG"},
      {[&] { rep->TINTRE1(); }, [&] { return rep->IsValidTINTRE1(); }, "TRAREP.TINTRE1"},
      {[&] { rep->SpeMenTRE410(); }, [&] { return rep->IsValidSpeMenTRE410(); }, "TRAREP.SpeMenTRE410"},
      {[&] { car->NamCARTRA121(); }, [&] { return car->IsValidNamCARTRA121(); }, "CARTRA100.NamCARTRA121"},
      {[&] { car->StrAndNumCARTRA254(); }, [&] { return car->IsValidStrAndNumCARTRA254(); },
       "CARTRA100.StrAndNumCARTRA254"},
      {[&] { car->PosCodCARTRA121(); }, [&] { return car->IsValidPosCodCARTRA121(); }, "CARTRA100.PosCodCARTRA121"},
      {[&] { car->CitCARTRA789(); }, [&] { return car->IsValidCitCARTRA789(); }, "CARTRA100.CitCARTRA789"},
      {[&] { car->CouCodCARTRA587(); }, [&] { return car->IsValidCouCodCARTRA587(); }, "CARTRA100.CouCodCARTRA587"},
      {[&] { car->NADCARTRA121(); }, [&] { return car->IsValidNADCARTRA121(); }, "CARTRA100.NADCARTRA121"},
      {[&] { car->TINCARTRA254(); }, [&] { return car->IsValidTINCARTRA254(); }, "CARTRA100.TINCARTRA254"},
  };
  // The trace shows which row failed, since all rows share one loop body.
  for (const Absent& a : absent) {
    SCOPED_TRACE(a.source);
    // Keeps the part after the first dot: "TRACONCO1.NamCO17" gives "NamCO17", which the expected
    // message is built from.
    const std::string name = a.source.substr(a.source.find('.') + 1);
    EXPECT_FALSE(a.flag());
    // NotValidSentence builds the message from the bare property name. This is the same sentence
    // that is spelled out in full for DatLimERS69 in the office test.
    ExpectError(a.get, 7, a.source, test::NotValidSentence(name));
  }

  // Nothing absent is written: a new trader is an empty element.
  EXPECT_EQ(co->ToXml(false, xmlbind::OutputFormatting_Compact), "<TRACONCO1/>");
  EXPECT_EQ(ce->ToXml(false, xmlbind::OutputFormatting_Compact), "<TRACONCE1/>");
  EXPECT_EQ(rep->ToXml(false, xmlbind::OutputFormatting_Compact), "<TRAREP/>");
  EXPECT_EQ(car->ToXml(false, xmlbind::OutputFormatting_Compact), "<CARTRA100/>");
  // Meta().className, ElementName() and the accepted substitution name agree for every trader.
  for (const std::shared_ptr<xmlbind::ElementObject>& obj :
       std::vector<std::shared_ptr<xmlbind::ElementObject>>{co, ce, rep, car}) {
    const std::string name = obj->Meta().className;
    EXPECT_EQ(obj->ElementName(), name);
    EXPECT_EQ(obj->ClassInfo().ClassNamespace(), "");
    EXPECT_TRUE(obj->IsSuitableSubstitution(name));
  }
  // Substitution is refused for another trader's name and for the own name in another case.
  EXPECT_FALSE(co->IsSuitableSubstitution("TRACONCE1"));
  EXPECT_FALSE(rep->IsSuitableSubstitution("trarep"));
}

// Consignee, carrier and representative show the same flag rules: setting a flag true makes the
// item present with its empty default, clearing it drops any value, and a failed set changes
// nothing.
TEST(TraderFlags, FlagsMakeItemsPresentWithTheirDefaultAndResetThem) {
  TRACONCE1 consignee;
  // The empty text is not checked here, although a set would refuse it under the identification
  // number's minimum length of one.
  consignee.IsValidTINCE159(true);  // present with the empty default, not checked now
  EXPECT_TRUE(consignee.IsValidTINCE159());
  EXPECT_EQ(consignee.TINCE159(), "");
  consignee.IsValidTINCE159(false);
  ExpectError([&] { consignee.TINCE159(); }, 7, "TRACONCE1.TINCE159");

  // The text already has single inner spaces and no ends to trim, so it is stored unchanged.
  consignee.TINCE159("IT 0123");
  consignee.IsValidTINCE159(true);  // same value: the number survives
  EXPECT_EQ(consignee.TINCE159(), "IT 0123");
  // A false-then-true round trip drops "IT 0123" and leaves the empty default.
  consignee.IsValidTINCE159(false);
  consignee.IsValidTINCE159(true);
  EXPECT_EQ(consignee.TINCE159(), "");

  CARTRA100 carrier;
  // The carrier's number behaves like the consignee's.
  carrier.IsValidTINCARTRA254(true);
  EXPECT_EQ(carrier.TINCARTRA254(), "");
  carrier.NADCARTRA121("nl");
  // Clearing the flag removes the stored "nl" language.
  carrier.IsValidNADCARTRA121(false);
  ExpectError([&] { carrier.NADCARTRA121(); }, 7, "CARTRA100.NADCARTRA121",
              "The Property NADCARTRA121 is not valid. Set NADCARTRA121Valid = true");
  // A second clear is a no-op. Setting true afterwards still gives the empty default and not "nl".
  carrier.IsValidNADCARTRA121(false);  // same value: nothing happens
  carrier.IsValidNADCARTRA121(true);
  EXPECT_EQ(carrier.NADCARTRA121(), "");

  // A refused value leaves the earlier value and the flag as they were.
  TRAREP rep;
  // Space and tab collapse to nothing under the number's whitespace rule. The empty result breaks
  // the one-character minimum, and the flag stays off.
  CatchError([&] { rep.TINTRE1(" \t "); }, errc::LengthFacet);
  EXPECT_FALSE(rep.IsValidTINTRE1());
  rep.SpeMenTRE410("00500");
  // Four characters are refused. The stored "00500" and its set flag are both kept.
  CatchError([&] { rep.SpeMenTRE410("0050"); }, errc::LengthFacet);
  EXPECT_EQ(rep.SpeMenTRE410(), "00500");
  EXPECT_TRUE(rep.IsValidSpeMenTRE410());
}

// ------------------------------------------------------------ whitespace rule 2

namespace {

// The trader identification numbers, each with a neighbour under rule 1.
struct TinField {
  // Used in the error sources and XML tags together with the names below.
  std::string className;
  std::string tin;         // the rule-2 entry
  std::string neighbour;   // a rule-1 entry of the same class
  // The accessors are type-erased, so the whitespace tests can loop over the four trader classes
  // through ElementObject.
  std::function<std::shared_ptr<xmlbind::ElementObject>()> make;
  std::function<void(xmlbind::ElementObject&, std::string_view)> letTin;
  std::function<std::string(xmlbind::ElementObject&)> getTin;
  std::function<std::string(xmlbind::ElementObject&)> getNeighbour;
};

// Binds one class's member pointers into a TinField. Each lambda static_casts the ElementObject to
// T, so it must only receive objects of that class, made by make or loaded from that class's XML.
template <class T>
TinField Tin(const std::string& className, const std::string& tin, const std::string& neighbour,
             void (T::*let)(std::string_view), const std::string& (T::*get)() const,
             const std::string& (T::*getNeighbour)() const) {
  return {className,
          tin,
          neighbour,
          [] { return std::make_shared<T>(); },
          [let](xmlbind::ElementObject& o, std::string_view v) { (static_cast<T&>(o).*let)(v); },
          [get](xmlbind::ElementObject& o) { return (static_cast<T&>(o).*get)(); },
          [getNeighbour](xmlbind::ElementObject& o) { return (static_cast<T&>(o).*getNeighbour)(); }};
}

// Lists each trader's identification number with that trader's name item as the neighbour, so each
// case compares a collapsing entry with a preserving one in the same class.
std::vector<TinField> TinFields() {
  return {Tin<TRACONCO1>("TRACONCO1", "TINCO159", "NamCO17", &TRACONCO1::TINCO159, &TRACONCO1::TINCO159,
                         &TRACONCO1::NamCO17),
          Tin<TRACONCE1>("TRACONCE1", "TINCE159", "NamCE17", &TRACONCE1::TINCE159, &TRACONCE1::TINCE159,
                         &TRACONCE1::NamCE17),
          Tin<TRAREP>("TRAREP", "TINTRE1", "NamTRE1", &TRAREP::TINTRE1, &TRAREP::TINTRE1, &TRAREP::NamTRE1),
          Tin<CARTRA100>("CARTRA100", "TINCARTRA254", "NamCARTRA121", &CARTRA100::TINCARTRA254,
                         &CARTRA100::TINCARTRA254, &CARTRA100::NamCARTRA121)};
}

}  // namespace

// Setting an identification number trims its ends and turns each run of spaces, tabs, CR or LF
// into one space. The facets are checked on the collapsed text.
TEST(TraderWhitespace, IdentificationNumbersCollapseWhitespaceOnLet) {
  // Worked case: "\tDE\t123\r\n456\n" becomes "DE 123 456", with the tabs and "\r\n" each reduced
  // to one space and the trailing newline dropped.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  DE 123   456 ", "DE 123 456"},
      {"\tDE\t123\r\n456\n", "DE 123 456"},
      {"DE123456", "DE123456"},
      // Seventeen characters once collapsed, though more were given.
      {"   " + Repeat("9", 8) + "     " + Repeat("9", 8) + "   ", Repeat("9", 8) + " " + Repeat("9", 8)},
  };
  for (const TinField& f : TinFields()) {
    SCOPED_TRACE(f.className + "." + f.tin);
    for (const auto& [given, stored] : cases) {
      // A fresh object per case, so an earlier stored number cannot hide a failed set.
      auto obj = f.make();
      f.letTin(*obj, given);
      EXPECT_EQ(f.getTin(*obj), stored);
    }
    // Whitespace alone collapses to the empty text, which minLength refuses;
    // the number set before stays.
    auto obj = f.make();
    f.letTin(*obj, "DE1");
    // The error's source names the class and the number, such as "TRAREP.TINTRE1".
    xmlbind::Error e = CatchError([&] { f.letTin(*obj, " \t\r\n "); }, errc::LengthFacet);
    EXPECT_EQ(e.Source(), f.className + "." + f.tin);
    EXPECT_EQ(f.getTin(*obj), "DE1");
    // Eighteen characters after collapsing are refused.
    CatchError([&] { f.letTin(*obj, " " + Repeat("9", 9) + "  " + Repeat("9", 8) + " "); }, errc::LengthFacet);
    EXPECT_EQ(f.getTin(*obj), "DE1");
  }

  // The other entries keep their text as it is given.
  TRACONCO1 consignor;
  // The name and postcode keep every space, which shows that the collapsing applies only to the
  // numbers.
  consignor.NamCO17("  Shipper   GmbH ");
  EXPECT_EQ(consignor.NamCO17(), "  Shipper   GmbH ");
  consignor.PosCodCO123(" 20 457 ");
  EXPECT_EQ(consignor.PosCodCO123(), " 20 457 ");
}

// Loading applies the same collapsing as a set, and writing the loaded object gives out the
// collapsed text.
TEST(TraderWhitespace, IdentificationNumbersCollapseWhitespaceWhenRead) {
  for (const TinField& f : TinFields()) {
    SCOPED_TRACE(f.className + "." + f.tin);
    // The XML puts the neighbour before the number, following entry order, because elements out of
    // order are refused.
    const std::string xml = "<" + f.className + "><" + f.neighbour + ">  Name   Two </" + f.neighbour + "><" +
                            f.tin + ">  DE 123 \t  456 </" + f.tin + "></" + f.className + ">";
    // The factory picks the class from the root element name. If the result does not cast to
    // ElementObject, the ASSERT ends the test.
    auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(GetClassFactory()->FromXml(xml));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Meta().className, f.className);
    // "  DE 123 \t  456 " collapses to "DE 123 456", while the neighbour keeps its spaces
    // unchanged.
    EXPECT_EQ(f.getTin(*loaded), "DE 123 456");
    EXPECT_EQ(f.getNeighbour(*loaded), "  Name   Two ");
    // Written back, the number carries the collapsed text.
    EXPECT_EQ(loaded->ToXml(false, xmlbind::OutputFormatting_Compact),
              "<" + f.className + "><" + f.neighbour + ">  Name   Two </" + f.neighbour + "><" + f.tin +
                  ">DE 123 456</" + f.tin + "></" + f.className + ">");

    // A number of whitespace alone is refused on reading as on Let.
    auto target = f.make();
    // A whitespace-only number collapses to the empty text when read, and the read fails with the
    // same length error and source as a set.
    xmlbind::Error e = CatchError(
        [&] { target->FromXml("<" + f.className + "><" + f.tin + "> \n\t </" + f.tin + "></" + f.className + ">"); },
        errc::LengthFacet);
    EXPECT_EQ(e.Source(), f.className + "." + f.tin);
  }
}

// Reads the class descriptions instead of the setters. Any later entry that picks up whitespace
// rule 2 would show up here.
TEST(TraderWhitespace, OnlyTheIdentificationNumbersUseRuleTwo) {
  // Across every block of this group, the entries under rule 2 are exactly
  // the four identification numbers, and those carry no pattern.
  const std::vector<std::shared_ptr<xmlbind::ElementObject>> blocks = {
      std::make_shared<IMPCUSOFF>(), std::make_shared<ENTCUSOFF>(), std::make_shared<STATREP385>(),
      std::make_shared<CONRESERS>(), std::make_shared<TRACONCO1>(), std::make_shared<TRACONCE1>(),
      std::make_shared<TRAREP>(),    std::make_shared<CARTRA100>(), std::make_shared<ADDCON789>()};
  std::vector<std::string> ruleTwo;
  for (const auto& obj : blocks) {
    // Entries are numbered from 1 to EntryCount(), which the loop bounds follow.
    const xmlbind::ClassDescription& d = obj->ClassInfo();
    for (int32_t k = 1; k <= d.EntryCount(); ++k) {
      const auto& entry = d.EntryAt(k);
      // Only rule-2 entries are collected and checked.
      if (entry.whitespace != 2) continue;
      ruleTwo.push_back(std::string(obj->Meta().className) + "." + entry.xmlName);
      // The number is the seventh entry in every trader, after name, street, postcode, city,
      // country and language.
      EXPECT_EQ(k, 7);
      EXPECT_EQ(entry.pattern, nullptr);
      // These facets are the ones that TinCases exercises: one to 17 characters and no pattern.
      EXPECT_EQ(entry.minLength, 1);
      EXPECT_EQ(entry.maxLength, 17);
      EXPECT_EQ(entry.length, -1);
    }
  }
  // The order follows the blocks list. The offices, status, control result and contacts add none.
  EXPECT_EQ(ruleTwo, (std::vector<std::string>{"TRACONCO1.TINCO159", "TRACONCE1.TINCE159", "TRAREP.TINTRE1",
                                                "CARTRA100.TINCARTRA254"}));
}

// ------------------------------------------------------------ additional contacts

TEST(ContactFacets, TenOptionalItems) {
  // All ten contact items are optional. The name-like items reuse NameCases, and the language item
  // takes either case, like the traders'.
  const std::vector<test::FieldCases> fields = {
      Field<ADDCON789>("ADDCON789.NamAdTraAdCo1", &ADDCON789::NamAdTraAdCo1, &ADDCON789::NamAdTraAdCo1, "Contact",
                       NameCases()),
      Field<ADDCON789>("ADDCON789.StrNumAdTraAdCo2", &ADDCON789::StrNumAdTraAdCo2, &ADDCON789::StrNumAdTraAdCo2,
                       "Kai 1", NameCases()),
      Field<ADDCON789>("ADDCON789.PosCoAdTraAdCo3", &ADDCON789::PosCoAdTraAdCo3, &ADDCON789::PosCoAdTraAdCo3, "20457",
                       PostcodeCases()),
      Field<ADDCON789>("ADDCON789.CitAdTraAdCo4", &ADDCON789::CitAdTraAdCo4, &ADDCON789::CitAdTraAdCo4, "Hamburg",
                       NameCases()),
      Field<ADDCON789>("ADDCON789.NADLNGAdTraAdCo6", &ADDCON789::NADLNGAdTraAdCo6, &ADDCON789::NADLNGAdTraAdCo6, "de",
                       LanguageCases()),
      Field<ADDCON789>("ADDCON789.VATAdTraAdCo7", &ADDCON789::VATAdTraAdCo7, &ADDCON789::VATAdTraAdCo7, "DE123",
                       {{"X", ok}, {Repeat("7", 12), ok}, {Repeat("7", 13), length}, {"", pattern}}),
      Field<ADDCON789>("ADDCON789.IdCarAdTraAdCo8", &ADDCON789::IdCarAdTraAdCo8, &ADDCON789::IdCarAdTraAdCo8, "ID 1",
                       NameCases()),
      // One letter; one to three digits.
      Field<ADDCON789>("ADDCON789.OwnAdTraAdCo9", &ADDCON789::OwnAdTraAdCo9, &ADDCON789::OwnAdTraAdCo9, "Y",
                       {{"n", ok}, {"Z", ok}, {"1", pattern}, {"-", pattern}, {"YN", length}, {"", length}}),
      Field<ADDCON789>("ADDCON789.OwnPerAdTraAdCo10", &ADDCON789::OwnPerAdTraAdCo10, &ADDCON789::OwnPerAdTraAdCo10,
                       "50",
                       {{"0", ok}, {"100", ok}, {"1000", length}, {"5A", pattern}, {"A", pattern}, {"", pattern}}),
      Field<ADDCON789>("ADDCON789.PhoNumASCOASTR", &ADDCON789::PhoNumASCOASTR, &ADDCON789::PhoNumASCOASTR,
                       "+49 40 1", NameCases()),
  };
  // Runs the ten contact fields through the shared table runner.
  test::RunFieldCases(fields);
}

// A new contact reports no item present. Each getter raises with its own source, and the contact
// writes as an empty element.
TEST(ContactDefaults, EveryItemIsAbsentAndRaisesWithItsOwnName) {
  auto c = std::make_shared<ADDCON789>();
  EXPECT_EQ(c->ElementName(), "ADDCON789");
  EXPECT_TRUE(c->IsSuitableSubstitution("ADDCON789"));
  EXPECT_FALSE(c->IsSuitableSubstitution("ADDCON789Col"));
  // Tuples of getter, flag and bare name. The source is assembled as "ADDCON789." plus the name.
  const std::vector<std::tuple<std::function<void()>, std::function<bool()>, std::string>> absent = {
      {[&] { c->NamAdTraAdCo1(); }, [&] { return c->IsValidNamAdTraAdCo1(); }, "NamAdTraAdCo1"},
      {[&] { c->StrNumAdTraAdCo2(); }, [&] { return c->IsValidStrNumAdTraAdCo2(); }, "StrNumAdTraAdCo2"},
      {[&] { c->PosCoAdTraAdCo3(); }, [&] { return c->IsValidPosCoAdTraAdCo3(); }, "PosCoAdTraAdCo3"},
      {[&] { c->CitAdTraAdCo4(); }, [&] { return c->IsValidCitAdTraAdCo4(); }, "CitAdTraAdCo4"},
      {[&] { c->NADLNGAdTraAdCo6(); }, [&] { return c->IsValidNADLNGAdTraAdCo6(); }, "NADLNGAdTraAdCo6"},
      {[&] { c->VATAdTraAdCo7(); }, [&] { return c->IsValidVATAdTraAdCo7(); }, "VATAdTraAdCo7"},
      {[&] { c->IdCarAdTraAdCo8(); }, [&] { return c->IsValidIdCarAdTraAdCo8(); }, "IdCarAdTraAdCo8"},
      {[&] { c->OwnAdTraAdCo9(); }, [&] { return c->IsValidOwnAdTraAdCo9(); }, "OwnAdTraAdCo9"},
      {[&] { c->OwnPerAdTraAdCo10(); }, [&] { return c->IsValidOwnPerAdTraAdCo10(); }, "OwnPerAdTraAdCo10"},
      {[&] { c->PhoNumASCOASTR(); }, [&] { return c->IsValidPhoNumASCOASTR(); }, "PhoNumASCOASTR"},
  };
  for (const auto& [get, flag, name] : absent) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(flag());
    ExpectError(get, 7, "ADDCON789." + name, test::NotValidSentence(name));
  }
  EXPECT_EQ(c->ToXml(false, xmlbind::OutputFormatting_Compact), "<ADDCON789/>");

  // The contact flags follow the trader rules: true gives the empty default, a set value survives
  // a repeated true, and false then true drops it.
  c->IsValidOwnAdTraAdCo9(true);  // present with the empty default, not checked now
  EXPECT_EQ(c->OwnAdTraAdCo9(), "");
  c->OwnAdTraAdCo9("Y");
  c->IsValidOwnAdTraAdCo9(true);
  EXPECT_EQ(c->OwnAdTraAdCo9(), "Y");
  c->IsValidOwnAdTraAdCo9(false);
  c->IsValidOwnAdTraAdCo9(true);
  EXPECT_EQ(c->OwnAdTraAdCo9(), "");
}

// A collection made through the factory with element name "ADDCON789", no namespace and bounds of
// 0 to 99. It takes substitutions for the item name only.
TEST(ContactCollection, ItemsTakeTheCollectionsNameAndTheCountIsCheckedOnWriting) {
  // The collection as the declaration's roots make it.
  auto col = std::dynamic_pointer_cast<ADDCON789Col>(
      GetClassFactory()->CreateClassCollection(ClsName_ADDCON789Col, "ADDCON789", "", 0, 99));
  ASSERT_NE(col, nullptr);
  EXPECT_EQ(col->Meta().classId, 42);
  EXPECT_EQ(col->MinOccurs(), 0);
  EXPECT_TRUE(col->IsSuitableSubstitution("ADDCON789"));
  EXPECT_FALSE(col->IsSuitableSubstitution("ADDCON789Col"));

  int events = 0;
  // The change callback counts one event per AddNew and per Add below.
  col->OnCollectionChange([&] { ++events; });
  auto first = col->AddNew();
  EXPECT_EQ(first->ElementName(), "ADDCON789");
  auto elsewhere = std::make_shared<ADDCON789>();
  // Add renames the item to the collection's element name, so "Contact" becomes "ADDCON789".
  elsewhere->PrivateSetElementName("Contact");
  // Add returns the item it was given, and Item(1) then yields it.
  EXPECT_EQ(col->Add(elsewhere, 1), elsewhere);
  EXPECT_EQ(elsewhere->ElementName(), "ADDCON789");
  EXPECT_EQ(col->Item(1), elsewhere);
  EXPECT_EQ(events, 2);

  // With two items, and again at exactly 99, the count check passes.
  EXPECT_NO_THROW(col->ValidateCount(nullptr));
  while (col->Count() < 99) col->AddNew();
  EXPECT_NO_THROW(col->ValidateCount(nullptr));
  // Adding does not enforce the maximum. Only ValidateCount reports 100 items, with source
  // "CheckItemCount" and both bounds in the message.
  col->AddNew();  // the hundredth is accepted while filling
  EXPECT_EQ(col->Count(), 100);
  ExpectError([&] { col->ValidateCount(nullptr); }, errc::ItemCount, "CheckItemCount",
              "The collection ADDCON789 holds 100 items; it must hold 0 to 99");
  events = 0;
  // Clear raises one change per removed item, so 100 items give 100 events. An empty collection
  // passes the check again.
  col->Clear();
  EXPECT_EQ(col->Count(), 0);
  EXPECT_EQ(events, 100);
  EXPECT_NO_THROW(col->ValidateCount(nullptr));
}

namespace {

// The additional contacts under a root: counted when the root is written.
template <class Root>
void ExpectContactBounds() {
  // A root with its goods list and its contacts list. The contacts are counted only when the root
  // is written.
  auto root = std::make_shared<Root>();
  // Gives the required goods list one item before anything is written.
  root->GOOITEGDS()->AddNew();  // the root's one required list
  auto list = root->ADDCON789();
  ASSERT_NE(list, nullptr);
  // The accessor returns the same list object on each call, so items added through one reference
  // are the ones that get written.
  EXPECT_EQ(root->ADDCON789(), list);
  EXPECT_EQ(list->Meta().classId, ClsName_ADDCON789Col);
  EXPECT_EQ(list->ElementName(), "ADDCON789");
  EXPECT_EQ(list->ElementNamespace(), "");
  EXPECT_EQ(list->MinOccurs(), 0);
  EXPECT_EQ(list->MaxOccurs(), 99);
  // An empty contacts list writes no ADDCON789 element at all.
  const std::string compact = root->ToXml(false, xmlbind::OutputFormatting_Compact);
  EXPECT_EQ(compact.find("<ADDCON789"), std::string::npos);

  // 99 contacts, each holding only its index ("1" to "99"), valid one-to-three-digit texts. They
  // are written as consecutive sibling elements in insertion order.
  for (int i = 1; i <= 99; ++i) list->AddNew()->OwnPerAdTraAdCo10(std::to_string(i));
  const std::string written = root->ToXml(false, xmlbind::OutputFormatting_Compact);
  EXPECT_NE(written.find("<ADDCON789><OwnPerAdTraAdCo10>1</OwnPerAdTraAdCo10></ADDCON789>"
                         "<ADDCON789><OwnPerAdTraAdCo10>2</OwnPerAdTraAdCo10></ADDCON789>"),
            std::string::npos);
  EXPECT_NE(written.find("<ADDCON789><OwnPerAdTraAdCo10>99</OwnPerAdTraAdCo10></ADDCON789>"), std::string::npos);

  // The hundredth AddNew succeeds. ToXml with its default arguments then fails with the same count
  // error that ValidateCount raised on the bare collection.
  list->AddNew();  // the hundredth is accepted while filling
  ExpectError([&] { root->ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection ADDCON789 holds 100 items; it must hold 0 to 99");
}

}  // namespace

// Both roots share the bounds and the write-time count check.
TEST(ContactCollection, TheRootsCountTheirContactsWhenWritten) {
  ExpectContactBounds<ID15A>();
  ExpectContactBounds<ID15AA>();
}

// ------------------------------------------------------------ documents

namespace {

// The four trader Fills set the same values, so their outputs differ only in tag names. The '&'
// checks escaping, the 'ö' and 'ß' check non-ASCII text, and the number has single spaces so
// collapsing leaves it unchanged.
void Fill(TRACONCO1& t) {
  t.NamCO17("Shipper & Söhne");
  t.StrAndNumCO122("Hafenstraße 1");
  t.PosCodCO123("20457");
  t.CitCO124("Hamburg");
  t.CouCO125("DE");
  t.NADLNGCO("de");
  t.TINCO159("DE 123 456");
  t.SpeMenCO408("00500");
}

void Fill(TRACONCE1& t) {
  t.NamCE17("Shipper & Söhne");
  t.StrAndNumCE122("Hafenstraße 1");
  t.PosCodCE123("20457");
  t.CitCE124("Hamburg");
  t.CouCE125("DE");
  t.NADLNGCE("de");
  t.TINCE159("DE 123 456");
  t.SpeMenCE1003("00500");
}

void Fill(TRAREP& t) {
  t.NamTRE1("Shipper & Söhne");
  t.StrAndNumTRE1("Hafenstraße 1");
  t.PosCodTRE1("20457");
  t.CitTRE1("Hamburg");
  t.CouCodTRE1("DE");
  t.TRAREPLNG("de");
  t.TINTRE1("DE 123 456");
  t.SpeMenTRE410("00500");
}

// The carrier has no special-mention item, so its Fill stops after the number.
void Fill(CARTRA100& t) {
  t.NamCARTRA121("Shipper & Söhne");
  t.StrAndNumCARTRA254("Hafenstraße 1");
  t.PosCodCARTRA121("20457");
  t.CitCARTRA789("Hamburg");
  t.CouCodCARTRA587("DE");
  t.NADCARTRA121("de");
  t.TINCARTRA254("DE 123 456");
}

// The capital "DE" is a valid language because language codes take either case.
void Fill(ADDCON789& c) {
  c.NamAdTraAdCo1("Erika Muster");
  c.StrNumAdTraAdCo2("Kai 7");
  c.PosCoAdTraAdCo3("20457");
  c.CitAdTraAdCo4("Hamburg");
  c.NADLNGAdTraAdCo6("DE");
  c.VATAdTraAdCo7("DE123456789");
  c.IdCarAdTraAdCo8("ID-4711");
  c.OwnAdTraAdCo9("Y");
  c.OwnPerAdTraAdCo10("51");
  c.PhoNumASCOASTR("+49 40 5555");
}

// Makes a new T and fills every item through the matching Fill overload.
template <class T>
std::shared_ptr<T> Filled() {
  auto obj = std::make_shared<T>();
  Fill(*obj);
  return obj;
}

// Replaces every occurrence of each XML name by its counterpart.
std::string Renamed(std::string xml, const std::vector<std::pair<std::string, std::string>>& names) {
  for (const auto& [from, to] : names) {
    for (const std::string& tag : {"<" + from + ">", "</" + from + ">"}) {
      // The tag's second character tells a closing tag from an opening one.
      const std::string replacement = tag[1] == '/' ? "</" + to + ">" : "<" + to + ">";
      // The search resumes after the inserted text, so a replacement that contains its own tag is
      // not rescanned.
      for (size_t at = xml.find(tag); at != std::string::npos; at = xml.find(tag, at + replacement.size()))
        xml.replace(at, tag.size(), replacement);
    }
  }
  return xml;
}

// Writes obj, compares the text with the one expected, loads it through the
// class factory into a new object of the same class and expects that object
// to write the same text.
void ExpectDocument(const std::shared_ptr<xmlbind::ElementObject>& obj, const std::string& expected) {
  // Traces by class name, since one test calls this for many blocks.
  SCOPED_TRACE(obj->Meta().className);
  const std::string written = obj->ToXml(false, xmlbind::OutputFormatting_Compact);
  EXPECT_EQ(written, expected);
  // Loading goes through the class factory, which must pick the same class from the root element.
  // If the result does not cast to ElementObject, the ASSERT returns from this helper.
  auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(GetClassFactory()->FromXml(written));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Meta().classId, obj->Meta().classId);
  // The loaded object's element name must match the class's declared element name.
  EXPECT_EQ(loaded->ElementName(), obj->Meta().elementName);
  // The second write must match the first, so reading and writing are exact inverses for these
  // texts.
  EXPECT_EQ(loaded->ToXml(false, xmlbind::OutputFormatting_Compact), written);
}

}  // namespace

// Every filled block is written and read back through ExpectDocument. Children come out in entry
// order, and '&' is escaped as "&amp;".
TEST(PartyDocuments, EachFilledBlockIsWrittenInEntryOrderAndReadBack) {
  auto office = std::make_shared<IMPCUSOFF>();
  office->RefNumIMPCUSOFF("DE004851");
  ExpectDocument(office, "<IMPCUSOFF><RefNumIMPCUSOFF>DE004851</RefNumIMPCUSOFF></IMPCUSOFF>");

  auto entry = std::make_shared<ENTCUSOFF>();
  entry->EnCusOffRefNum01("IT261101");
  ExpectDocument(entry, "<ENTCUSOFF><EnCusOffRefNum01>IT261101</EnCusOffRefNum01></ENTCUSOFF>");

  auto status = std::make_shared<STATREP385>();
  status->RepStatCodSTATREP386("2");
  ExpectDocument(status, "<STATREP385><RepStatCodSTATREP386>2</RepStatCodSTATREP386></STATREP385>");

  auto result = std::make_shared<CONRESERS>();
  result->ConResCodERS16("A1");
  ExpectDocument(result, "<CONRESERS><ConResCodERS16>A1</ConResCodERS16></CONRESERS>");
  // Setting the optional date adds its element after the code.
  result->DatLimERS69("20260131");
  ExpectDocument(result,
                 "<CONRESERS><ConResCodERS16>A1</ConResCodERS16><DatLimERS69>20260131</DatLimERS69></CONRESERS>");

  ExpectDocument(Filled<TRACONCO1>(),
                 "<TRACONCO1><NamCO17>Shipper &amp; Söhne</NamCO17><StrAndNumCO122>Hafenstraße 1</StrAndNumCO122>"
                 "<PosCodCO123>20457</PosCodCO123><CitCO124>Hamburg</CitCO124><CouCO125>DE</CouCO125>"
                 "<NADLNGCO>de</NADLNGCO><TINCO159>DE 123 456</TINCO159><SpeMenCO408>00500</SpeMenCO408></TRACONCO1>");
  ExpectDocument(Filled<TRACONCE1>(),
                 "<TRACONCE1><NamCE17>Shipper &amp; Söhne</NamCE17><StrAndNumCE122>Hafenstraße 1</StrAndNumCE122>"
                 "<PosCodCE123>20457</PosCodCE123><CitCE124>Hamburg</CitCE124><CouCE125>DE</CouCE125>"
                 "<NADLNGCE>de</NADLNGCE><TINCE159>DE 123 456</TINCE159><SpeMenCE1003>00500</SpeMenCE1003></TRACONCE1>");
  ExpectDocument(Filled<CARTRA100>(),
                 "<CARTRA100><NamCARTRA121>Shipper &amp; Söhne</NamCARTRA121>"
                 "<StrAndNumCARTRA254>Hafenstraße 1</StrAndNumCARTRA254><PosCodCARTRA121>20457</PosCodCARTRA121>"
                 "<CitCARTRA789>Hamburg</CitCARTRA789><CouCodCARTRA587>DE</CouCodCARTRA587>"
                 "<NADCARTRA121>de</NADCARTRA121><TINCARTRA254>DE 123 456</TINCARTRA254></CARTRA100>");
  ExpectDocument(Filled<TRAREP>(),
                 "<TRAREP><NamTRE1>Shipper &amp; Söhne</NamTRE1><StrAndNumTRE1>Hafenstraße 1</StrAndNumTRE1>"
                 "<PosCodTRE1>20457</PosCodTRE1><CitTRE1>Hamburg</CitTRE1><CouCodTRE1>DE</CouCodTRE1>"
                 "<TRAREPLNG>de</TRAREPLNG><TINTRE1>DE 123 456</TINTRE1><SpeMenTRE410>00500</SpeMenTRE410></TRAREP>");
  ExpectDocument(Filled<ADDCON789>(),
                 "<ADDCON789><NamAdTraAdCo1>Erika Muster</NamAdTraAdCo1><StrNumAdTraAdCo2>Kai 7</StrNumAdTraAdCo2>"
                 "<PosCoAdTraAdCo3>20457</PosCoAdTraAdCo3><CitAdTraAdCo4>Hamburg</CitAdTraAdCo4>"
                 "<NADLNGAdTraAdCo6>DE</NADLNGAdTraAdCo6><VATAdTraAdCo7>DE123456789</VATAdTraAdCo7>"
                 "<IdCarAdTraAdCo8>ID-4711</IdCarAdTraAdCo8><OwnAdTraAdCo9>Y</OwnAdTraAdCo9>"
                 "<OwnPerAdTraAdCo10>51</OwnPerAdTraAdCo10><PhoNumASCOASTR>+49 40 5555</PhoNumASCOASTR></ADDCON789>");

  // A block with only some items writes those, in entry order.
  auto carrier = std::make_shared<CARTRA100>();
  carrier->TINCARTRA254("NL1");
  carrier->NamCARTRA121("Carrier");
  ExpectDocument(carrier,
                 "<CARTRA100><NamCARTRA121>Carrier</NamCARTRA121><TINCARTRA254>NL1</TINCARTRA254></CARTRA100>");
}

// Uses ToXml with its default arguments on both sides, so the comparison also covers whatever that
// formatting adds.
TEST(PartyDocuments, TradersWithTheSameValuesDifferOnlyInTheirElementNames) {
  const std::string consignor = Filled<TRACONCO1>()->ToXml();
  const std::string consignee = Filled<TRACONCE1>()->ToXml();
  // The consignee's XML must equal the consignor's after every tag is renamed, so the two classes
  // write identically apart from the names.
  EXPECT_EQ(Renamed(consignor, {{"TRACONCO1", "TRACONCE1"},
                                {"NamCO17", "NamCE17"},
                                {"StrAndNumCO122", "StrAndNumCE122"},
                                {"PosCodCO123", "PosCodCE123"},
                                {"CitCO124", "CitCE124"},
                                {"CouCO125", "CouCE125"},
                                {"NADLNGCO", "NADLNGCE"},
                                {"TINCO159", "TINCE159"},
                                {"SpeMenCO408", "SpeMenCE1003"}}),
            consignee);

  // The carrier is the representative without the special mention.
  auto rep = Filled<TRAREP>();
  // Clearing the representative's special mention leaves seven items, which then match the
  // carrier's output item for item.
  rep->IsValidSpeMenTRE410(false);
  EXPECT_EQ(Renamed(rep->ToXml(), {{"TRAREP", "CARTRA100"},
                                   {"NamTRE1", "NamCARTRA121"},
                                   {"StrAndNumTRE1", "StrAndNumCARTRA254"},
                                   {"PosCodTRE1", "PosCodCARTRA121"},
                                   {"CitTRE1", "CitCARTRA789"},
                                   {"CouCodTRE1", "CouCodCARTRA587"},
                                   {"TRAREPLNG", "NADCARTRA121"},
                                   {"TINTRE1", "TINCARTRA254"}}),
            Filled<CARTRA100>()->ToXml());
}

// A read checks each value against the same facets as a set and reports the same error number and
// source.
TEST(PartyDocuments, ReadingRefusesWhatALetRefuses) {
  IMPCUSOFF office;
  // The object already holds a value before the refused read.
  office.RefNumIMPCUSOFF("DE004851");
  xmlbind::Error e = CatchError(
      [&] { office.FromXml("<IMPCUSOFF><RefNumIMPCUSOFF>DE-04851</RefNumIMPCUSOFF></IMPCUSOFF>"); },
      errc::PatternMismatch);
  EXPECT_EQ(e.Source(), "IMPCUSOFF.RefNumIMPCUSOFF");

  TRACONCE1 consignee;
  e = CatchError([&] { consignee.FromXml("<TRACONCE1><CouCE125>it</CouCE125></TRACONCE1>"); },
                 errc::PatternMismatch);
  EXPECT_EQ(e.Source(), "TRACONCE1.CouCE125");
  // A refused read does not mark the item present.
  EXPECT_FALSE(consignee.IsValidCouCE125());

  // Elements out of entry order are not taken.
  CONRESERS result;
  CatchError(
      [&] {
        result.FromXml("<CONRESERS><DatLimERS69>20260131</DatLimERS69><ConResCodERS16>A1</ConResCodERS16></CONRESERS>");
      },
      errc::MissingElement);
}
