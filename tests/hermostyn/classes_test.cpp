// Hermostyn's element and collection classes one by one: what a new object
// holds, absent optional members, validity flags, the checks of every text
// entry, decimal members, children and their names, the collections, and the
// class descriptions the runtime works from.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FacetTable.hpp"
#include "Hermostyn/Hermostyn.hpp"
#include "SharedClasses.hpp"
#include "StatusSupport.hpp"
#include "TestSupport.hpp"

using namespace Hermostyn;
using test::ExpectError;
using xmlbind::DecimalValue;
namespace errc = xmlbind::errc;

namespace {

// Supplies the shared templates in SharedClasses.hpp with Hermostyn's five classes, their class
// ids and its factory; those templates read nothing else from this struct, so these members must
// keep exactly these names and types.
struct Lib {
  using CUSOFF = Hermostyn::CUSOFF;
  using TRADETPER = Hermostyn::TRADETPER;
  using MESSPLR = Hermostyn::MESSPLR;
  using SEAIDGODITM = Hermostyn::SEAIDGODITM;
  using SEAIDGODITMCol = Hermostyn::SEAIDGODITMCol;
  // The seal-collection check passes kSealsId to CreateClassCollection and expects each AddNew
  // item's Meta().classId to equal kSealId.
  static constexpr int32_t kSealsId = ClsName_SEAIDGODITMCol;
  static constexpr int32_t kSealId = ClsName_SEAIDGODITM;
  // ExpectSharedClassesBehave compares this pointer with TRADETPER's ClassInfo().Factory(), so
  // both must name the same factory object that GetClassFactory returns.
  static std::shared_ptr<xmlbind::ClassFactoryBase> Factory() { return GetClassFactory(); }
};

// Stringizing the property keeps each case's name equal to the member name. The number is passed
// unchanged to TEST_OPTIONAL_CASE, unlike the shared header's macro, which always passes 7.
#define OPTIONAL_CASE(object, cls, property, number) TEST_OPTIONAL_CASE(object, cls, property, #property, number)

}  // namespace

// ---------------------------------------------------------------- new objects

TEST(NewObjects, OptionalMembersAreAbsentUntilSetOrFlagged) {
  // Every object here is freshly constructed, so the table below sees each optional member exactly
  // as the constructor leaves it.
  DC715A root;
  DC715AA twin;
  HEAHEA heading;
  TEMPSTOR storage;
  GOOITEGDS item;
  PACGS2 package;
  // The TesIndMES18 rows, the only enum-typed members in this table, pass 8 where the text and
  // decimal members pass 7. The DC715AA rows check that the twin class keeps its own flags rather
  // than sharing DC715A's.
  status::ExpectOptionalMembers({
      OPTIONAL_CASE(root, DC715A, PriMES15, 7),
      OPTIONAL_CASE(root, DC715A, TesIndMES18, 8),
      OPTIONAL_CASE(root, DC715A, CorIdeMES25, 7),
      OPTIONAL_CASE(twin, DC715AA, PriMES15, 7),
      OPTIONAL_CASE(twin, DC715AA, TesIndMES18, 8),
      OPTIONAL_CASE(twin, DC715AA, CorIdeMES25, 7),
      OPTIONAL_CASE(heading, HEAHEA, TotNumOfIteHEA305, 7),
      OPTIONAL_CASE(heading, HEAHEA, TotNumOfPacHEA306, 7),
      OPTIONAL_CASE(heading, HEAHEA, TotGroMasHEA307, 7),
      OPTIONAL_CASE(heading, HEAHEA, CommentsHEA06, 7),
      OPTIONAL_CASE(heading, HEAHEA, NatofMeanofTraHEA, 7),
      OPTIONAL_CASE(heading, HEAHEA, ManRegnumHEA, 7),
      OPTIONAL_CASE(heading, HEAHEA, ManRegDatHEA, 7),
      OPTIONAL_CASE(storage, TEMPSTOR, WarKeIdenTEMSTOR4, 7),
      OPTIONAL_CASE(storage, TEMPSTOR, WarSecTEMPSTOR4, 7),
      OPTIONAL_CASE(storage, TEMPSTOR, WarappideTEMSTOMES, 7),
      OPTIONAL_CASE(item, GOOITEGDS, TarCodGDS2022, 7),
      OPTIONAL_CASE(item, GOOITEGDS, GroMasGDS46, 7),
      OPTIONAL_CASE(item, GOOITEGDS, ComHEAREFDEC, 7),
      OPTIONAL_CASE(package, PACGS2, MarNumOfPacGSL21, 7),
      OPTIONAL_CASE(package, PACGS2, NumOfPacGS24, 7),
      OPTIONAL_CASE(package, PACGS2, NumOfPieGS25, 7),
  });
}

// Mandatory members have no validity flag, so they can be read on a new object without any set or
// flag beforehand.
TEST(NewObjects, MandatoryMembersHoldTheirDefaults) {
  HEAHEA heading;
  // The loop takes the address of each getter's result, which only compiles because these getters
  // return an lvalue reference to the stored string.
  for (const std::string* s : {&heading.RefNumHEA4(), &heading.TraModAtBorHEA76(), &heading.ArrDatHEA140(),
                               &heading.HEAIdeofmeatra(), &heading.PlaofprocodHEA()})
    EXPECT_EQ(*s, "");
  TEMPSTOR storage;
  EXPECT_EQ(storage.WarTypTEMSTOR1(), "");
  EXPECT_EQ(storage.WarIdeNEWTEMSTO7(), "");
  REFDEC declaration;
  EXPECT_EQ(declaration.DocRefNumREFDEC(), "");
  EXPECT_EQ(declaration.DecType2331(), "");
  GOOITEGDS item;
  for (const std::string* s :
       {&item.IteNumGDS7(), &item.GooDesGDS23(), &item.PlaLoaGOOITE333(), &item.CerComGooIteGIREFDEC()})
    EXPECT_EQ(*s, "");
  PACGS2 package;
  EXPECT_EQ(package.KinOfPacGS23(), "");
  PDCGIREFDEC document;
  EXPECT_EQ(document.DoctypPDCGIREFDEC(), "");
  EXPECT_EQ(document.DocrefPDCGIREFDEC(), "");

  // A flag set on an absent decimal makes it present with zero.
  heading.IsValidTotGroMasHEA307(true);
  // Lexical() gives the decimal's text, so a present zero reads "0" and not "0.000".
  EXPECT_EQ(heading.TotGroMasHEA307()->Lexical(), "0");
  item.IsValidGroMasGDS46(true);
  EXPECT_EQ(item.GroMasGDS46()->Lexical(), "0");
}

// ---------------------------------------------------------------- validity flags

TEST(ValidityFlags, ANewValueResetsTheMemberAndTheSameValueChangesNothing) {
  DC715A root;
  root.PriMES15("Q");
  EXPECT_TRUE(root.IsValidPriMES15());
  // Setting the flag to the value it already has leaves the stored text alone. Only a
  // false-to-true change resets the member, as the next two calls show.
  root.IsValidPriMES15(true);
  EXPECT_EQ(root.PriMES15(), "Q");
  root.IsValidPriMES15(false);
  root.IsValidPriMES15(true);
  EXPECT_EQ(root.PriMES15(), "");

  root.TesIndMES18(Flag_1);
  EXPECT_TRUE(root.IsValidTesIndMES18());
  EXPECT_EQ(root.TesIndMES18(), Flag_1);
  root.IsValidTesIndMES18(false);
  root.IsValidTesIndMES18(true);
  // After an enum member's flag is cleared and set again, its value falls back to Flag_0, not to
  // the Flag_1 that was stored before.
  EXPECT_EQ(root.TesIndMES18(), Flag_0);

  PACGS2 package;
  package.MarNumOfPacGSL21("AEGEAN HARVEST");
  package.IsValidMarNumOfPacGSL21(false);
  // Reading while the flag is false throws rather than returning the old text. The source names
  // the member as "Class.Member", and the message names the flag as "<Member>Valid".
  ExpectError([&] { (void)package.MarNumOfPacGSL21(); }, 7, "PACGS2.MarNumOfPacGSL21",
              "The Property MarNumOfPacGSL21 is not valid. Set MarNumOfPacGSL21Valid = true");
  package.IsValidMarNumOfPacGSL21(true);
  EXPECT_EQ(package.MarNumOfPacGSL21(), "");
}

TEST(ValidityFlags, DecimalMembersHoldTheObjectTheyAreGiven) {
  HEAHEA heading;
  auto mass = DecimalValue::Parse("4830.900");
  heading.TotGroMasHEA307(mass);
  EXPECT_TRUE(heading.IsValidTotGroMasHEA307());
  // The getter hands back the very shared pointer it was given, so a caller who later changes that
  // DecimalValue changes the member too.
  EXPECT_EQ(heading.TotGroMasHEA307(), mass);  // the very object
  // Any value is taken: the entry has no facet.
  auto negative = DecimalValue::Parse("-0.001");
  heading.TotGroMasHEA307(negative);
  EXPECT_EQ(heading.TotGroMasHEA307(), negative);
  // Clearing the flag puts a new zero in place and leaves the host's object alone.
  heading.IsValidTotGroMasHEA307(false);
  // Clearing the flag drops the member's reference but does not zero the caller's object, which
  // keeps its own value.
  EXPECT_EQ(negative->Lexical(), "-0.001");
  heading.IsValidTotGroMasHEA307(true);
  // Setting the flag again creates a fresh zero object instead of reviving the dropped one, so the
  // pointer differs.
  EXPECT_NE(heading.TotGroMasHEA307(), negative);
  EXPECT_EQ(heading.TotGroMasHEA307()->Lexical(), "0");

  GOOITEGDS item;
  auto gross = DecimalValue::Parse("1941.000");
  item.GroMasGDS46(gross);
  EXPECT_EQ(item.GroMasGDS46(), gross);
  // The flag is already true, so this call is a no-op and the same pointer stays in place.
  item.IsValidGroMasGDS46(true);  // the same value: nothing changes
  EXPECT_EQ(item.GroMasGDS46(), gross);
  item.IsValidGroMasGDS46(false);
  ExpectError([&] { (void)item.GroMasGDS46(); }, 7, "GOOITEGDS.GroMasGDS46",
              "The Property GroMasGDS46 is not valid. Set GroMasGDS46Valid = true");
  // The caller's object survives the cleared flag unchanged, just like the negative value above.
  EXPECT_EQ(gross->Lexical(), "1941.000");
}

TEST(ValidityFlags, CodeListValuesAreStoredUncheckedAndRefusedWhenWritten) {
  auto root = std::make_shared<DC715A>();
  // The setter takes any integer cast to the enum; the value is checked only when the enum is
  // turned into text.
  root->MesTypMES20(static_cast<MessageTypes>(999));
  EXPECT_EQ(root->MesTypMES20(), 999);
  // Writing fails in MessageTypesToString, and the message shows the type name and the raw number
  // 999.
  ExpectError([&] { root->ToXml(); }, 9, "MessageTypesToString",
              "Unknown enumeration value for Hermostyn.MessageTypes [999]");
  // The message type is made valid again, so the only bad value left when writing is the Flag.
  root->MesTypMES20(MessageTypes_DC715A);
  // An out-of-range value still marks the optional member present, so ToXmlStream will try to
  // write it.
  root->TesIndMES18(static_cast<Flag>(-2));
  EXPECT_TRUE(root->IsValidTesIndMES18());
  ExpectError([&] { root->ToXmlStream(); }, 9, "FlagToString", "Unknown enumeration value for Hermostyn.Flag [-2]");
}

// ---------------------------------------------------------------- checks on set

TEST(Facets, EveryTextEntryChecksItsOwnFacets) {
  // In each case row, 0 means the value is accepted; any other number is the xmlbind error code
  // the setter must throw.
  const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;
  auto n = [](size_t count) { return std::string(count, 'x'); };
  using D = DC715A;
  using DA = DC715AA;
  using H = HEAHEA;
  using T = TEMPSTOR;
  using R = REFDEC;
  using G = GOOITEGDS;
  using P = PACGS2;
  using PD = PDCGIREFDEC;
  // Each row holds a "Class.Member" name, a value the member accepts, the getter and setter (the
  // same overloaded name, resolved through the member-pointer types TextField takes), and input
  // cases with their expected codes. For example, DatOfPreMES9 accepts "260229" but refuses
  // "260230" by pattern, while a five-digit "26121" fails on length before any pattern check.
  const std::vector<test::FieldCases> fields = {
      {"DC715A.MesSenMES3", test::TextField<D>("GR1", &D::MesSenMES3, &D::MesSenMES3),
       {{"A", ok}, {n(35), ok}, {n(36), length}, {"", pattern}, {"A\nB", pattern}}},
      {"DC715A.MesRecMES6", test::TextField<D>("NTA.GR", &D::MesRecMES6, &D::MesRecMES6),
       {{n(35), ok}, {n(36), length}}},
      // Two digits of the year, a month and a day of that month; February has 29 days.
      {"DC715A.DatOfPreMES9", test::TextField<D>("261214", &D::DatOfPreMES9, &D::DatOfPreMES9),
       {{"260229", ok},
        {"261231", ok},
        {"260131", ok},
        {"260430", ok},
        {"261130", ok},
        {"260230", pattern},
        {"260431", pattern},
        {"261131", pattern},
        {"261301", pattern},
        {"260001", pattern},
        {"260100", pattern},
        {"26121", length},
        {"2612141", length},
        // The month classes list their digits with '|' between them, which
        // admits '|' itself.
        {"260|15", ok}}},
      {"DC715A.TimOfPreMES10", test::TextField<D>("0915", &D::TimOfPreMES10, &D::TimOfPreMES10),
       {{"2359", ok}, {"0000", ok}, {"1959", ok}, {"2400", pattern}, {"1960", pattern}, {"915", length},
        {"09150", length}}},
      {"DC715A.PriMES15", test::TextField<D>("A", &D::PriMES15, &D::PriMES15),
       {{"z", ok}, {"AB", length}, {"1", pattern}, {"", length}}},
      {"DC715A.MesIdeMES19", test::TextField<D>("M", &D::MesIdeMES19, &D::MesIdeMES19),
       {{n(14), ok}, {n(15), length}}},
      {"DC715A.CorIdeMES25", test::TextField<D>("C", &D::CorIdeMES25, &D::CorIdeMES25),
       {{n(14), ok}, {n(15), length}}},
      // The twin checks against its own description, under its own name.
      {"DC715AA.DatOfPreMES9", test::TextField<DA>("261214", &DA::DatOfPreMES9, &DA::DatOfPreMES9),
       {{"260229", ok}, {"260230", pattern}}},
      {"DC715AA.PriMES15", test::TextField<DA>("A", &DA::PriMES15, &DA::PriMES15), {{"AB", length}}},

      {"HEAHEA.RefNumHEA4", test::TextField<H>("R", &H::RefNumHEA4, &H::RefNumHEA4),
       {{n(22), ok}, {n(23), length}}},
      {"HEAHEA.TraModAtBorHEA76", test::TextField<H>("10", &H::TraModAtBorHEA76, &H::TraModAtBorHEA76),
       {{"1", ok}, {"99", ok}, {"100", length}, {"1A", pattern}, {"", pattern}}},
      {"HEAHEA.TotNumOfIteHEA305", test::TextField<H>("1", &H::TotNumOfIteHEA305, &H::TotNumOfIteHEA305),
       {{"99999", ok}, {"123456", length}, {"12a", pattern}}},
      {"HEAHEA.TotNumOfPacHEA306", test::TextField<H>("1", &H::TotNumOfPacHEA306, &H::TotNumOfPacHEA306),
       {{"9999999", ok}, {"10000000", length}, {"-1", pattern}}},
      // Four digits of the year, not starting with 0, a month and a day of it.
      {"HEAHEA.ArrDatHEA140", test::TextField<H>("20261211", &H::ArrDatHEA140, &H::ArrDatHEA140),
       {{"20260229", ok},
        {"19991231", ok},
        {"20261130", ok},
        {"20260230", pattern},
        {"20260931", pattern},
        {"02261231", pattern},
        {"2026123", length},
        {"202612311", length}}},
      {"HEAHEA.CommentsHEA06", test::TextField<H>("C", &H::CommentsHEA06, &H::CommentsHEA06),
       {{n(280), ok}, {n(281), length}}},
      {"HEAHEA.HEAIdeofmeatra", test::TextField<H>("M", &H::HEAIdeofmeatra, &H::HEAIdeofmeatra),
       {{n(27), ok}, {n(28), length}}},
      {"HEAHEA.NatofMeanofTraHEA", test::TextField<H>("PA", &H::NatofMeanofTraHEA, &H::NatofMeanofTraHEA),
       {{"pa", ok}, {"P1", pattern}, {"PAN", length}}},
      {"HEAHEA.PlaofprocodHEA", test::TextField<H>("GRPIR", &H::PlaofprocodHEA, &H::PlaofprocodHEA),
       {{n(5), ok}, {n(6), length}}},
      {"HEAHEA.ManRegnumHEA", test::TextField<H>("M", &H::ManRegnumHEA, &H::ManRegnumHEA),
       {{n(21), ok}, {n(22), length}}},
      {"HEAHEA.ManRegDatHEA", test::TextField<H>("20261211", &H::ManRegDatHEA, &H::ManRegDatHEA),
       {{"99999999", ok}, {"2026121A", pattern}, {"2026121", length}}},

      {"TEMPSTOR.WarTypTEMSTOR1", test::TextField<T>("2", &T::WarTypTEMSTOR1, &T::WarTypTEMSTOR1),
       {{"0", ok}, {"A", pattern}, {"22", length}}},
      {"TEMPSTOR.WarKeIdenTEMSTOR4", test::TextField<T>("K", &T::WarKeIdenTEMSTOR4, &T::WarKeIdenTEMSTOR4),
       {{n(21), ok}, {n(22), length}}},
      {"TEMPSTOR.WarIdeNEWTEMSTO7", test::TextField<T>("W", &T::WarIdeNEWTEMSTO7, &T::WarIdeNEWTEMSTO7),
       {{n(19), ok}, {n(20), length}}},
      {"TEMPSTOR.WarSecTEMPSTOR4", test::TextField<T>("S", &T::WarSecTEMPSTOR4, &T::WarSecTEMPSTOR4),
       {{n(35), ok}, {n(36), length}}},
      {"TEMPSTOR.WarappideTEMSTOMES", test::TextField<T>("A", &T::WarappideTEMSTOMES, &T::WarappideTEMSTOMES),
       {{n(35), ok}, {n(36), length}}},

      // Only the pattern limits the reference number: eighteen characters.
      {"REFDEC.DocRefNumREFDEC", test::TextField<R>("26GR004120E0004175", &R::DocRefNumREFDEC, &R::DocRefNumREFDEC),
       {{"00AA0000000000000", pattern},
        {"99ZZ9999999999999Z9", pattern},
        {"26GR0000000000000", pattern},
        {"26GR00000000000000", ok},
        {"26gr004120E0004175", pattern},
        {"26GR004120E000417A", pattern},
        {"26GR004120E00041755", pattern},
        {"", pattern}}},
      {"REFDEC.DecType2331", test::TextField<R>("T2L", &R::DecType2331, &R::DecType2331),
       {{n(15), ok}, {n(16), length}}},

      {"GOOITEGDS.IteNumGDS7", test::TextField<G>("1", &G::IteNumGDS7, &G::IteNumGDS7),
       {{"99999", ok}, {"100000", length}, {"1a", pattern}, {"", pattern}}},
      {"GOOITEGDS.TarCodGDS2022", test::TextField<G>("0805102200", &G::TarCodGDS2022, &G::TarCodGDS2022),
       {{"ABCDEFGHIJ", ok}, {"080510220", length}, {"08051022001", length}}},
      {"GOOITEGDS.GooDesGDS23", test::TextField<G>("G", &G::GooDesGDS23, &G::GooDesGDS23),
       {{n(280), ok}, {n(281), length}}},
      {"GOOITEGDS.PlaLoaGOOITE333", test::TextField<G>("EGALY", &G::PlaLoaGOOITE333, &G::PlaLoaGOOITE333),
       {{"GRx", ok}, {"GR" + n(33), ok}, {"GR" + n(34), length}, {"G1x", pattern}, {"GR", pattern}}},
      {"GOOITEGDS.CerComGooIteGIREFDEC",
       test::TextField<G>("1", &G::CerComGooIteGIREFDEC, &G::CerComGooIteGIREFDEC),
       {{"999", ok}, {"1000", length}, {"A", pattern}}},
      {"GOOITEGDS.ComHEAREFDEC", test::TextField<G>("C", &G::ComHEAREFDEC, &G::ComHEAREFDEC),
       {{n(280), ok}, {n(281), length}}},

      {"PACGS2.MarNumOfPacGSL21", test::TextField<P>("M", &P::MarNumOfPacGSL21, &P::MarNumOfPacGSL21),
       {{n(140), ok}, {n(141), length}}},
      {"PACGS2.KinOfPacGS23", test::TextField<P>("CT", &P::KinOfPacGS23, &P::KinOfPacGS23),
       {{"CTN", ok}, {"CTNS", length}, {"", pattern}}},
      {"PACGS2.NumOfPacGS24", test::TextField<P>("1", &P::NumOfPacGS24, &P::NumOfPacGS24),
       {{"12", ok}, {"12345", ok}, {"123456", length}, {"1.5", pattern}}},
      {"PACGS2.NumOfPieGS25", test::TextField<P>("1", &P::NumOfPieGS25, &P::NumOfPieGS25),
       {{"123", ok}, {"123456", length}, {"x", pattern}}},
      {"PDCGIREFDEC.DoctypPDCGIREFDEC", test::TextField<PD>("N705", &PD::DoctypPDCGIREFDEC, &PD::DoctypPDCGIREFDEC),
       {{"N", ok}, {"N7055", length}}},
      {"PDCGIREFDEC.DocrefPDCGIREFDEC", test::TextField<PD>("B", &PD::DocrefPDCGIREFDEC, &PD::DocrefPDCGIREFDEC),
       {{n(35), ok}, {n(36), length}}},
  };
  // The whole table runs in one test, so a failing row reports its own "Class.Member" name.
  test::RunFieldCases(fields);
}

TEST(Facets, ARefusedValueLeavesTheFlagAsItWas) {
  HEAHEA heading;
  // A refused value on an absent member leaves the member absent: the flag stays false.
  EXPECT_THROW(heading.NatofMeanofTraHEA("P"), xmlbind::Error);
  EXPECT_FALSE(heading.IsValidNatofMeanofTraHEA());
  heading.NatofMeanofTraHEA("PA");
  // On a present member, a refused value keeps both the old text "PA" and the true flag.
  EXPECT_THROW(heading.NatofMeanofTraHEA("PAN"), xmlbind::Error);
  EXPECT_TRUE(heading.IsValidNatofMeanofTraHEA());
  EXPECT_EQ(heading.NatofMeanofTraHEA(), "PA");
  PACGS2 package;
  package.NumOfPacGS24("12");
  EXPECT_TRUE(package.IsValidNumOfPacGS24());
  EXPECT_THROW(package.NumOfPacGS24("123456"), xmlbind::Error);
  EXPECT_EQ(package.NumOfPacGS24(), "12");
  // The neighbouring member's refusal does not touch NumOfPacGS24: NumOfPieGS25 stays absent while
  // NumOfPacGS24 keeps "12".
  EXPECT_THROW(package.NumOfPieGS25("123456"), xmlbind::Error);
  EXPECT_FALSE(package.IsValidNumOfPieGS25());
}

// ---------------------------------------------------------------- descriptions

TEST(Descriptions, EntriesInSchemaOrderWithTheirKindsAndPlaces) {
  using K = xmlbind::EntryKind;
  DC715A root;
  // Entries are numbered from 1 in schema order: entry 3 is DatOfPreMES9, whose fixed length 6
  // fits "261214", and entry 4 is TimOfPreMES10, with length 4.
  const auto& d = root.ClassInfo();
  EXPECT_EQ(status::EntryNames(d), (std::vector<std::string>{"MesSenMES3", "MesRecMES6", "DatOfPreMES9", "TimOfPreMES10",
                                                     "PriMES15", "TesIndMES18", "MesIdeMES19", "MesTypMES20",
                                                     "CorIdeMES25", "HEAHEA", "CUSOFF", "TRADETPER", "REFDEC",
                                                     "TEMPSTOR", "MESSPLR"}));
  EXPECT_EQ(d.EntryAt(3).length, 6);
  EXPECT_EQ(d.EntryAt(4).length, 4);
  // Entry 6 is TesIndMES18, optional and written and read through the named Flag conversion
  // functions. Entry 8, MesTypMES20, is mandatory and uses the MessageTypes pair.
  EXPECT_EQ(d.EntryAt(6).kind, K::OptionalEnumElement);
  EXPECT_EQ(d.EntryAt(6).toStringMethod, "FlagToString");
  EXPECT_EQ(d.EntryAt(6).fromStringMethod, "FlagFromString");
  EXPECT_EQ(d.EntryAt(8).kind, K::EnumElement);
  EXPECT_EQ(d.EntryAt(8).toStringMethod, "MessageTypesToString");
  EXPECT_EQ(d.EntryAt(8).fromStringMethod, "MessageTypesFromString");
  // Entries 10 to 13 are the mandatory children HEAHEA, CUSOFF, TRADETPER and REFDEC, each with
  // contentMark -1.
  for (int32_t k = 10; k <= 13; ++k) {
    EXPECT_EQ(d.EntryAt(k).kind, K::ChildElement);
    EXPECT_EQ(d.EntryAt(k).contentMark, -1);
  }
  // The optional children TEMPSTOR and MESSPLR record the class ids the factory uses to build them
  // when reading.
  EXPECT_EQ(d.EntryAt(14).kind, K::OptionalChildElement);
  EXPECT_EQ(d.EntryAt(14).classId, ClsName_TEMPSTOR);
  EXPECT_EQ(d.EntryAt(15).kind, K::OptionalChildElement);
  EXPECT_EQ(d.EntryAt(15).classId, ClsName_MESSPLR);

  // The twin has a description of its own with the same content.
  DC715AA twin;
  // DC715AA gets a separate description object, yet it lists the same entries and still reports
  // DC715A as its class element name.
  EXPECT_NE(&twin.ClassInfo(), &d);
  EXPECT_EQ(status::EntryNames(twin.ClassInfo()), status::EntryNames(d));
  EXPECT_EQ(twin.ClassInfo().ClassElementName(), "DC715A");
  EXPECT_EQ(&DC715A().ClassInfo(), &d);  // one per class and thread

  HEAHEA heading;
  // Entry 5 of HEAHEA is TotGroMasHEA307, an optional decimal without facets, which is why the
  // negative value above was accepted.
  EXPECT_EQ(heading.ClassInfo().EntryAt(5).typeCode, xmlbind::EntryTypeCode_Decimal);
  EXPECT_EQ(heading.ClassInfo().EntryAt(5).kind, K::OptionalSimpleElement);
  EXPECT_FALSE(heading.ClassInfo().EntryAt(5).hasFacet);
  EXPECT_EQ(heading.ClassInfo().EntryAt(6).xmlName, "ArrDatHEA140");
  // Entry 6 holds ArrDatHEA140's date pattern; the check pins its expression by size alone.
  EXPECT_EQ(heading.ClassInfo().EntryAt(6).pattern->Expression().size(), 210u);

  GOOITEGDS item;
  EXPECT_EQ(status::EntryNames(item.ClassInfo()),
            (std::vector<std::string>{"IteNumGDS7", "TarCodGDS2022", "GooDesGDS23", "GroMasGDS46", "PlaLoaGOOITE333",
                                      "CerComGooIteGIREFDEC", "ComHEAREFDEC", "PACGS2", "SEAIDGODITM",
                                      "PDCGIREFDEC"}));
  EXPECT_EQ(status::EntryNames(PACGS2().ClassInfo()),
            (std::vector<std::string>{"MarNumOfPacGSL21", "KinOfPacGS23", "NumOfPacGS24", "NumOfPieGS25"}));
  EXPECT_EQ(status::EntryNames(TEMPSTOR().ClassInfo()),
            (std::vector<std::string>{"WarTypTEMSTOR1", "WarKeIdenTEMSTOR4", "WarIdeNEWTEMSTO7", "WarSecTEMPSTOR4",
                                      "WarappideTEMSTOMES"}));
  // -1 in both length fields means no length facet, matching the reference-number rows in the
  // facet table, which are limited by pattern alone.
  EXPECT_EQ(REFDEC().ClassInfo().EntryAt(1).length, -1);
  EXPECT_EQ(REFDEC().ClassInfo().EntryAt(1).maxLength, -1);
}

// ---------------------------------------------------------------- children

TEST(Children, NewRootHoldsItsMandatoryBlocksUnderTheirNames) {
  // A new root is named after its own element and builds every mandatory child at once.
  DC715A root;
  EXPECT_EQ(root.ElementName(), "DC715A");
  ASSERT_NE(root.HEAHEA(), nullptr);
  ASSERT_NE(root.CUSOFF(), nullptr);
  ASSERT_NE(root.TRADETPER(), nullptr);
  ASSERT_NE(root.REFDEC(), nullptr);
  EXPECT_EQ(root.HEAHEA()->ElementName(), "HEAHEA");
  EXPECT_EQ(root.CUSOFF()->ElementName(), "CUSOFF");
  EXPECT_EQ(root.TRADETPER()->ElementName(), "TRADETPER");
  EXPECT_EQ(root.REFDEC()->ElementName(), "REFDEC");
  // Optional children start as null pointers, not as empty objects.
  EXPECT_EQ(root.TEMPSTOR(), nullptr);
  EXPECT_EQ(root.MESSPLR(), nullptr);
  EXPECT_FALSE(root.IsValidPriMES15());
  EXPECT_FALSE(root.IsValidTesIndMES18());
  EXPECT_FALSE(root.IsValidCorIdeMES25());
  // The default message type is MessageTypes_CD205A, not the DC715A value that the class is named
  // after.
  EXPECT_EQ(root.MesTypMES20(), MessageTypes_CD205A);

  // The referenced declaration holds an empty, unbounded goods-item list.
  auto items = root.REFDEC()->GOOITEGDS();
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items, root.REFDEC()->GOOITEGDS());
  EXPECT_EQ(items->Count(), 0);
  EXPECT_EQ(items->ElementName(), "GOOITEGDS");
  EXPECT_EQ(items->MinOccurs(), 0);
  // MaxOccurs -1 marks the list as unbounded.
  EXPECT_EQ(items->MaxOccurs(), -1);
  EXPECT_EQ(items->Meta().classId, ClsName_GOOITEGDSCol);

  // A goods item holds its three lists with their bounds.
  GOOITEGDS item;
  // ListCase pairs each list with its expected element name, collection class id and occurrence
  // bounds, e.g. PACGS2 needs 1 to 9 items and the other two lists 0 to 99.
  struct ListCase {
    std::shared_ptr<xmlbind::CollectionObject> list;
    const char* name;
    int32_t id, min, max;
  };
  for (const ListCase& c : {ListCase{item.PACGS2(), "PACGS2", ClsName_PACGS2Col, 1, 9},
                            ListCase{item.SEAIDGODITM(), "SEAIDGODITM", ClsName_SEAIDGODITMCol, 0, 99},
                            ListCase{item.PDCGIREFDEC(), "PDCGIREFDEC", ClsName_PDCGIREFDECCol, 0, 99}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.list->ElementName(), c.name);
    EXPECT_EQ(c.list->ElementNamespace(), "");
    EXPECT_EQ(c.list->Meta().classId, c.id);
    EXPECT_EQ(c.list->MinOccurs(), c.min);
    EXPECT_EQ(c.list->MaxOccurs(), c.max);
    EXPECT_EQ(c.list->Count(), 0);
  }
  // Each goods item builds its own lists; no collection is shared between instances.
  EXPECT_NE(GOOITEGDS().PACGS2(), item.PACGS2());

  // Each root makes its own blocks.
  DC715A other;
  // Nested blocks belong to their root, down to the goods-item list of the referenced declaration.
  EXPECT_NE(other.REFDEC(), root.REFDEC());
  EXPECT_NE(other.REFDEC()->GOOITEGDS(), items);
}

TEST(Children, SetsGiveTheObjectTheNameOfItsPlace) {
  auto root = std::make_shared<DC715A>();
  // The factory creates the heading under the name "Other". Setting it as a child renames it to
  // the slot's name, HEAHEA.
  auto heading = std::dynamic_pointer_cast<HEAHEA>(GetClassFactory()->CreateNamedClass(ClsName_HEAHEA, "Other"));
  root->HEAHEA(heading);
  EXPECT_EQ(root->HEAHEA(), heading);
  EXPECT_EQ(heading->ElementName(), "HEAHEA");

  // The same object in two places carries the name of the last set.
  auto party = std::make_shared<MESSPLR>();
  // The preset name "Party" is replaced by the slot name, as with the factory-made heading.
  party->PrivateSetElementName("Party");
  root->MESSPLR(party);
  EXPECT_EQ(party->ElementName(), "MESSPLR");
  auto storage = std::make_shared<TEMPSTOR>();
  root->TEMPSTOR(storage);
  EXPECT_EQ(storage->ElementName(), "TEMPSTOR");
  auto twin = std::make_shared<DC715AA>();
  // The twin now holds the same MESSPLR pointer as the root; neither setter copies the object.
  twin->MESSPLR(party);
  EXPECT_EQ(root->MESSPLR(), twin->MESSPLR());

  // No object clears an optional child; a mandatory one refuses it and stays.
  root->TEMPSTOR(nullptr);
  EXPECT_EQ(root->TEMPSTOR(), nullptr);
  const auto office = root->CUSOFF();
  // A mandatory child refuses null in CheckMandatoryChild and keeps the object it had.
  ExpectError([&] { root->CUSOFF(nullptr); }, errc::MandatoryChild, "CheckMandatoryChild",
              "The element CUSOFF is mandatory; it cannot be set to no object");
  EXPECT_EQ(root->CUSOFF(), office);
  ExpectError([&] { root->REFDEC(nullptr); }, errc::MandatoryChild, "CheckMandatoryChild",
              "The element REFDEC is mandatory; it cannot be set to no object");
}

// ---------------------------------------------------------------- collections

TEST(Collections, AddNewNamesItemsAndRaisesOneChangeEach) {
  GOOITEGDS item;
  int events = 0;
  // The handler counts every change event, and the counts below pin how many each call raises.
  item.PACGS2()->OnCollectionChange([&] { ++events; });
  auto first = item.PACGS2()->AddNew();
  EXPECT_EQ(first->ElementName(), "PACGS2");
  EXPECT_EQ(item.PACGS2()->Item(1), first);
  EXPECT_EQ(events, 1);

  // An item added from outside takes the list's name, wherever it is put.
  auto p = std::make_shared<PACGS2>();
  p->PrivateSetElementName("Package");
  // Position 1 as the first argument inserts before item 1. The list goes from [first] to [p,
  // first], and p is renamed PACGS2.
  item.PACGS2()->Add(p, 1);
  EXPECT_EQ(item.PACGS2()->Item(1), p);
  EXPECT_EQ(p->ElementName(), "PACGS2");
  auto q = std::make_shared<PACGS2>();
  // The third argument inserts after that position. Trace: [p, first] becomes [p, q, first], so q
  // is item 2 and first moves to item 3.
  item.PACGS2()->Add(q, std::nullopt, 1);
  EXPECT_EQ(item.PACGS2()->Item(2), q);
  EXPECT_EQ(item.PACGS2()->Item(3), first);
  // Giving both a before and an after position throws and inserts nothing, so the count stays 3
  // and no event fires.
  EXPECT_THROW(item.PACGS2()->Add(std::make_shared<PACGS2>(), 1, 1), xmlbind::Error);
  EXPECT_EQ(item.PACGS2()->Count(), 3);
  EXPECT_EQ(events, 3);
  item.PACGS2()->Clear();
  // Clear raises one event per removed item: three items take the count from 3 to 6.
  EXPECT_EQ(events, 6);
  // Clearing an empty list raises no event.
  item.PACGS2()->Clear();
  EXPECT_EQ(events, 6);

  auto document = item.PDCGIREFDEC()->AddNew();
  EXPECT_EQ(document->ElementName(), "PDCGIREFDEC");
  EXPECT_TRUE(item.PDCGIREFDEC()->IsSuitableSubstitution("PDCGIREFDEC"));
  auto declaration = std::make_shared<REFDEC>();
  // A standalone declaration also builds its own goods-item list, whose new items take the list's
  // element name.
  EXPECT_EQ(declaration->GOOITEGDS()->AddNew()->ElementName(), "GOOITEGDS");
  EXPECT_TRUE(declaration->GOOITEGDS()->IsSuitableSubstitution("GOOITEGDS"));
}

// ---------------------------------------------------------------- shared classes

TEST(SharedClasses, FacetsOfTheOfficeTraderPartyAndSeal) { test::RunFieldCases(status::SharedFacetCases<Lib>()); }

// Runs the shared checks against Hermostyn, including that TRADETPER's description points at
// GetClassFactory's factory.
TEST(SharedClasses, MembersFlagsEntriesAndNames) { status::ExpectSharedClassesBehave<Lib>(); }

// The round trips read the XML back through GetClassFactory, by way of Lib::Factory.
TEST(SharedClasses, WrittenAndReadOnTheirOwn) { status::ExpectSharedClassesRoundTrip<Lib>(); }

// Builds the seal list through the factory with bounds 0 to 99. A hundredth seal is accepted when
// added and refused only when the list is written.
TEST(SharedClasses, SealCollection) { status::ExpectSealCollectionBehaves<Lib>(); }
