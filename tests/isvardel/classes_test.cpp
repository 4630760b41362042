// Isvardel's own element and collection classes: the roots, the heading with
// its three flags, the representative, the goods item with its mandatory
// decimal and three lists, packages and produced documents. New objects,
// absent members, flags, the checks of every text entry, children,
// collections and class descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../hermostyn/StatusSupport.hpp"
#include "FacetTable.hpp"
#include "Isvardel/Isvardel.hpp"
#include "TestSupport.hpp"

using namespace Isvardel;
using test::ExpectError;
using xmlbind::DecimalValue;
namespace errc = xmlbind::errc;

// #property turns the member name into its label, so each case names the member only once.
#define OPTIONAL_CASE(object, cls, property, number) TEST_OPTIONAL_CASE(object, cls, property, #property, number)

// ---------------------------------------------------------------- new objects

TEST(NewObjects, OptionalMembersAreAbsentUntilSetOrFlagged) {
  DC815A root;
  DC815AA twin;
  HEAHEA heading;
  REPREP representative;
  GOOITEGDS item;
  PACGS2 package;
  // The twin is listed with the same members as the root, so both classes must treat their
  // optional entries alike.
  status::ExpectOptionalMembers({
      OPTIONAL_CASE(root, DC815A, PriMES15, 7),
      OPTIONAL_CASE(root, DC815A, TesIndMES18, 8),
      OPTIONAL_CASE(root, DC815A, CorIdeMES25, 7),
      OPTIONAL_CASE(twin, DC815AA, PriMES15, 7),
      OPTIONAL_CASE(twin, DC815AA, TesIndMES18, 8),
      OPTIONAL_CASE(twin, DC815AA, CorIdeMES25, 7),
      OPTIONAL_CASE(heading, HEAHEA, DecCusStaGooHEA, 7),
      OPTIONAL_CASE(heading, HEAHEA, ExiModEZHEA, 7),
      OPTIONAL_CASE(heading, HEAHEA, CommentsHEA06, 7),
      OPTIONAL_CASE(heading, HEAHEA, ManRegnumHEA, 7),
      OPTIONAL_CASE(heading, HEAHEA, ManRegDatHEA, 7),
      OPTIONAL_CASE(representative, REPREP, NamREP5, 7),
      OPTIONAL_CASE(representative, REPREP, StrNumREPR2, 7),
      OPTIONAL_CASE(representative, REPREP, PosCodREPR3, 7),
      OPTIONAL_CASE(representative, REPREP, CityREPR4, 7),
      OPTIONAL_CASE(representative, REPREP, CounCodREPR5, 7),
      OPTIONAL_CASE(item, GOOITEGDS, TarCodGI2, 7),
      OPTIONAL_CASE(item, GOOITEGDS, UniCerNumEntForGOOITE, 7),
      OPTIONAL_CASE(item, GOOITEGDS, ConNumGOOITE, 7),
      OPTIONAL_CASE(item, GOOITEGDS, ConSizGOOITE, 7),
      OPTIONAL_CASE(item, GOOITEGDS, ComGIMES, 7),
      OPTIONAL_CASE(package, PACGS2, NumOfPacGS24, 7),
      OPTIONAL_CASE(package, PACGS2, NumOfPieGS25, 7),
      OPTIONAL_CASE(package, PACGS2, MarNumOfPacGSL21, 7),
  });
}

TEST(NewObjects, MandatoryMembersHoldTheirDefaultsAndNeverRaise) {
  HEAHEA heading;
  EXPECT_EQ(heading.RefNumHEA4(), "");
  EXPECT_EQ(heading.BTXLicExiNumHEA(), "");
  EXPECT_EQ(heading.BTXLicExiIssDatHEA(), "");
  EXPECT_EQ(heading.CerCusHEA(), Flag_0);
  EXPECT_EQ(heading.ExiLicHEA(), Flag_0);
  EXPECT_EQ(heading.ExiConHEA(), Flag_0);
  REPREP representative;
  EXPECT_EQ(representative.ElementName(), "REPREP");
  EXPECT_EQ(representative.IDTypeREPR8(), "");
  EXPECT_EQ(representative.IDREPR7(), "");
  GOOITEGDS item;
  // The accessors return references, so their addresses can be collected and all four mandatory
  // texts compared in one loop.
  for (const std::string* s : {&item.IteNumGDS7(), &item.GooDesGDS23(), &item.AKLGOOITE(), &item.YeaAKLGOOITE()})
    EXPECT_EQ(*s, "");
  // A new goods item already holds a decimal object that reads "0", not a null reference.
  EXPECT_EQ(item.GroMasGDS46()->Lexical(), "0");
  PACGS2 package;
  EXPECT_EQ(package.KinOfPacGS23(), "");
  PRODOCDC2 document;
  EXPECT_EQ(document.DocTypDC21(), "");
  EXPECT_EQ(document.DocRefDC23(), "");
}

// ---------------------------------------------------------------- values and flags

TEST(Values, FlagMembersOfTheHeadingTakeAnyNumberUntilWritten) {
  HEAHEA heading;
  heading.CerCusHEA(Flag_1);
  // The cast puts a number outside the enumeration into the member; the setter accepts it, and the
  // check happens only in FlagToString when the heading is written.
  heading.ExiLicHEA(static_cast<Flag>(7));
  EXPECT_EQ(heading.CerCusHEA(), Flag_1);
  EXPECT_EQ(heading.ExiLicHEA(), 7);
  heading.RefNumHEA4("R");
  heading.BTXLicExiNumHEA("L");
  heading.BTXLicExiIssDatHEA("20260302");
  // RefNumHEA4 and the two BTXLic members were filled first, so the flag 7 is the error this write
  // reports.
  ExpectError([&] { heading.ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Isvardel.Flag [7]");
  heading.ExiLicHEA(Flag_0);
  // Optional members that were never set, such as DecCusStaGooHEA and ExiModEZHEA, are left out.
  // The mandatory members and the three flags appear in entry order.
  const std::string text = heading.ToXml(false, xmlbind::OutputFormatting_Compact);
  EXPECT_EQ(text,
            "<HEAHEA><RefNumHEA4>R</RefNumHEA4><CerCusHEA>1</CerCusHEA><ExiLicHEA>0</ExiLicHEA>"
            "<ExiConHEA>0</ExiConHEA><BTXLicExiNumHEA>L</BTXLicExiNumHEA>"
            "<BTXLicExiIssDatHEA>20260302</BTXLicExiIssDatHEA></HEAHEA>");
  // The factory chooses HEAHEA from the element name, and the optional members that were absent
  // stay unset after reading.
  auto back = std::dynamic_pointer_cast<HEAHEA>(GetClassFactory()->FromXml(text));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->CerCusHEA(), Flag_1);
  EXPECT_FALSE(back->IsValidDecCusStaGooHEA());
}

TEST(Values, RootFlagsResetTheirMembers) {
  DC815A root;
  root.TesIndMES18(Flag_1);
  EXPECT_TRUE(root.IsValidTesIndMES18());
  root.IsValidTesIndMES18(false);
  // Clearing and setting the flag again resets the member to its default (Flag_0), not to the
  // value held before.
  root.IsValidTesIndMES18(true);
  EXPECT_EQ(root.TesIndMES18(), Flag_0);
  root.PriMES15("B");
  // Setting the flag when it is already set keeps the value; only a clear followed by a set resets
  // it.
  root.IsValidPriMES15(true);  // the same value: nothing changes
  EXPECT_EQ(root.PriMES15(), "B");
  root.IsValidPriMES15(false);
  root.IsValidPriMES15(true);
  EXPECT_EQ(root.PriMES15(), "");
  root.MesTypMES20(static_cast<MessageTypes>(999));
  EXPECT_EQ(root.MesTypMES20(), 999);
}

TEST(Values, GrossMassIsMandatoryAndHeldAsGiven) {
  GOOITEGDS item;
  auto first = item.GroMasGDS46();
  // Reading twice returns the same object, so the default is made once, not on every read.
  EXPECT_EQ(item.GroMasGDS46(), first);  // the same default object on every read
  auto mass = DecimalValue::Parse("1236.000");
  item.GroMasGDS46(mass);
  EXPECT_EQ(item.GroMasGDS46(), mass);  // the very object, shared with the caller
  mass->Assign("1240.500");
  EXPECT_EQ(item.GroMasGDS46()->Lexical(), "1240.500");
  // No facet: any number is taken.
  auto odd = DecimalValue::Parse("-0.000001");
  EXPECT_NO_THROW(item.GroMasGDS46(odd));
  EXPECT_EQ(item.GroMasGDS46(), odd);
  // The member has no flag, so there is nothing to clear; an empty reference
  // is refused and the held object stays.
  ExpectError([&] { item.GroMasGDS46(nullptr); }, errc::NullReference, "GOOITEGDS.GroMasGDS46", "", true);
  EXPECT_EQ(item.GroMasGDS46(), odd);
}

// ---------------------------------------------------------------- checks on set

TEST(Facets, EveryTextEntryChecksItsOwnFacets) {
  // Each case pairs a value with the error code its set must raise; ok (0) means the set is
  // accepted.
  const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;
  // n(35) is 35 'x' characters, which puts a value at or just past a length limit.
  auto n = [](size_t count) { return std::string(count, 'x'); };
  using D = DC815A;
  using DA = DC815AA;
  using H = HEAHEA;
  using R = REPREP;
  using G = GOOITEGDS;
  using P = PACGS2;
  using PD = PRODOCDC2;
  // Each field gives a label, a valid starting value with its getter and setter, and its cases.
  // Date of preparation: February days up to 29 pass (260229) but 260230 fails on the pattern,
  // June stops at 30, and day 00 is refused. Time: 2359 passes, while 2400 and 1260 fail, so hours
  // go up to 23 and minutes up to 59. Some texts fail on the pattern when empty, as "" shows for
  // MesSenMES3, AKLGOOITE and DocTypDC21.
  const std::vector<test::FieldCases> fields = {
      {"DC815A.MesSenMES3", test::TextField<D>("GR1", &D::MesSenMES3, &D::MesSenMES3),
       {{n(35), ok}, {n(36), length}, {"", pattern}}},
      {"DC815A.MesRecMES6", test::TextField<D>("NTA.GR", &D::MesRecMES6, &D::MesRecMES6),
       {{n(35), ok}, {n(36), length}}},
      {"DC815A.DatOfPreMES9", test::TextField<D>("261214", &D::DatOfPreMES9, &D::DatOfPreMES9),
       {{"260229", ok},
        {"261231", ok},
        {"260630", ok},
        {"260230", pattern},
        {"260631", pattern},
        {"261200", pattern},
        {"26121", length},
        {"260|01", ok}}},
      {"DC815A.TimOfPreMES10", test::TextField<D>("1130", &D::TimOfPreMES10, &D::TimOfPreMES10),
       {{"2359", ok}, {"0000", ok}, {"2400", pattern}, {"1260", pattern}, {"113", length}}},
      {"DC815A.PriMES15", test::TextField<D>("B", &D::PriMES15, &D::PriMES15),
       {{"z", ok}, {"AB", length}, {"9", pattern}}},
      {"DC815A.MesIdeMES19", test::TextField<D>("M", &D::MesIdeMES19, &D::MesIdeMES19),
       {{n(14), ok}, {n(15), length}}},
      {"DC815A.CorIdeMES25", test::TextField<D>("C", &D::CorIdeMES25, &D::CorIdeMES25),
       {{n(14), ok}, {n(15), length}}},
      {"DC815AA.TimOfPreMES10", test::TextField<DA>("1130", &DA::TimOfPreMES10, &DA::TimOfPreMES10),
       {{"2359", ok}, {"2400", pattern}}},
      {"DC815AA.CorIdeMES25", test::TextField<DA>("C", &DA::CorIdeMES25, &DA::CorIdeMES25), {{n(15), length}}},

      {"HEAHEA.RefNumHEA4", test::TextField<H>("R", &H::RefNumHEA4, &H::RefNumHEA4), {{n(22), ok}, {n(23), length}}},
      {"HEAHEA.DecCusStaGooHEA", test::TextField<H>("1", &H::DecCusStaGooHEA, &H::DecCusStaGooHEA),
       {{"0", ok}, {"A", pattern}, {"12", length}}},
      {"HEAHEA.ExiModEZHEA", test::TextField<H>("3", &H::ExiModEZHEA, &H::ExiModEZHEA),
       {{"99", ok}, {"100", length}, {"3a", pattern}}},
      {"HEAHEA.BTXLicExiNumHEA", test::TextField<H>("L", &H::BTXLicExiNumHEA, &H::BTXLicExiNumHEA),
       {{n(35), ok}, {n(36), length}}},
      {"HEAHEA.BTXLicExiIssDatHEA", test::TextField<H>("20260302", &H::BTXLicExiIssDatHEA, &H::BTXLicExiIssDatHEA),
       {{"99999999", ok}, {"2026030", length}, {"2026-3-2", pattern}}},
      {"HEAHEA.CommentsHEA06", test::TextField<H>("C", &H::CommentsHEA06, &H::CommentsHEA06),
       {{n(280), ok}, {n(281), length}}},
      {"HEAHEA.ManRegnumHEA", test::TextField<H>("M", &H::ManRegnumHEA, &H::ManRegnumHEA),
       {{n(21), ok}, {n(22), length}}},
      {"HEAHEA.ManRegDatHEA", test::TextField<H>("20261214", &H::ManRegDatHEA, &H::ManRegDatHEA),
       {{"20261215", ok}, {"2026121", length}, {"2026121X", pattern}}},

      {"REPREP.NamREP5", test::TextField<R>("N", &R::NamREP5, &R::NamREP5), {{n(35), ok}, {n(36), length}}},
      {"REPREP.StrNumREPR2", test::TextField<R>("S", &R::StrNumREPR2, &R::StrNumREPR2),
       {{n(35), ok}, {n(36), length}}},
      {"REPREP.PosCodREPR3", test::TextField<R>("546 36", &R::PosCodREPR3, &R::PosCodREPR3),
       {{n(9), ok}, {n(10), length}}},
      {"REPREP.CityREPR4", test::TextField<R>("C", &R::CityREPR4, &R::CityREPR4), {{n(35), ok}, {n(36), length}}},
      {"REPREP.CounCodREPR5", test::TextField<R>("GR", &R::CounCodREPR5, &R::CounCodREPR5),
       {{"CY", ok}, {"gr", pattern}, {"G", length}}},
      {"REPREP.IDTypeREPR8", test::TextField<R>("1", &R::IDTypeREPR8, &R::IDTypeREPR8),
       {{"0", ok}, {"X", pattern}, {"10", length}}},
      {"REPREP.IDREPR7", test::TextField<R>("GR1", &R::IDREPR7, &R::IDREPR7),
       {{n(21), ok}, {"1", ok}, {n(22), length}}},

      {"GOOITEGDS.IteNumGDS7", test::TextField<G>("1", &G::IteNumGDS7, &G::IteNumGDS7),
       {{"99999", ok}, {"100000", length}, {"x", pattern}}},
      {"GOOITEGDS.GooDesGDS23", test::TextField<G>("G", &G::GooDesGDS23, &G::GooDesGDS23),
       {{n(280), ok}, {n(281), length}}},
      // Entry 4, behind the decimal of entry 3.
      {"GOOITEGDS.AKLGOOITE", test::TextField<G>("A", &G::AKLGOOITE, &G::AKLGOOITE),
       {{n(50), ok}, {n(51), length}, {"", pattern}}},
      {"GOOITEGDS.YeaAKLGOOITE", test::TextField<G>("2026", &G::YeaAKLGOOITE, &G::YeaAKLGOOITE),
       {{"1999", ok}, {"26", length}, {"20261", length}, {"20a6", pattern}}},
      {"GOOITEGDS.TarCodGI2", test::TextField<G>("7604291090", &G::TarCodGI2, &G::TarCodGI2),
       {{"7", ok}, {"7604291091", ok}, {"76042910901", length}, {"7604.29", pattern}}},
      {"GOOITEGDS.UniCerNumEntForGOOITE",
       test::TextField<G>("U", &G::UniCerNumEntForGOOITE, &G::UniCerNumEntForGOOITE),
       {{n(35), ok}, {n(36), length}}},
      {"GOOITEGDS.ConNumGOOITE", test::TextField<G>("MSKU4417206", &G::ConNumGOOITE, &G::ConNumGOOITE),
       {{n(50), ok}, {n(51), length}}},
      {"GOOITEGDS.ConSizGOOITE", test::TextField<G>("4", &G::ConSizGOOITE, &G::ConSizGOOITE),
       {{"2", ok}, {"40", length}, {"L", pattern}}},
      {"GOOITEGDS.ComGIMES", test::TextField<G>("C", &G::ComGIMES, &G::ComGIMES), {{n(280), ok}, {n(281), length}}},

      {"PACGS2.KinOfPacGS23", test::TextField<P>("BE", &P::KinOfPacGS23, &P::KinOfPacGS23),
       {{"CTN", ok}, {"CTNS", length}}},
      {"PACGS2.NumOfPacGS24", test::TextField<P>("1", &P::NumOfPacGS24, &P::NumOfPacGS24),
       {{"12345", ok}, {"123456", length}, {"1e3", pattern}}},
      {"PACGS2.NumOfPieGS25", test::TextField<P>("1", &P::NumOfPieGS25, &P::NumOfPieGS25),
       {{"123", ok}, {"123456", length}}},
      {"PACGS2.MarNumOfPacGSL21", test::TextField<P>("M", &P::MarNumOfPacGSL21, &P::MarNumOfPacGSL21),
       {{n(140), ok}, {n(141), length}}},
      {"PRODOCDC2.DocTypDC21", test::TextField<PD>("N380", &PD::DocTypDC21, &PD::DocTypDC21),
       {{"N", ok}, {"N3801", length}, {"", pattern}}},
      {"PRODOCDC2.DocRefDC23", test::TextField<PD>("I", &PD::DocRefDC23, &PD::DocRefDC23),
       {{n(35), ok}, {n(36), length}}},
  };
  // From the cases above: YeaAKLGOOITE fails on length with both 2 and 5 characters, so it must
  // have exactly four. TarCodGI2 takes 1 to 10 digits with no point. CounCodREPR5 takes two
  // upper-case letters. ConSizGOOITE takes a single digit.
  test::RunFieldCases(fields);
}

TEST(Facets, ARefusedValueLeavesTheFlagAsItWas) {
  GOOITEGDS item;
  // A value refused on an unset member leaves that member unset.
  EXPECT_THROW(item.TarCodGI2("76042910901"), xmlbind::Error);
  EXPECT_FALSE(item.IsValidTarCodGI2());
  item.TarCodGI2("7604291090");
  EXPECT_TRUE(item.IsValidTarCodGI2());
  // A value refused on a set member keeps the earlier value and the flag.
  EXPECT_THROW(item.TarCodGI2("76042910901"), xmlbind::Error);
  EXPECT_EQ(item.TarCodGI2(), "7604291090");
  // Setting the flag directly on an unset text gives the empty default.
  item.IsValidConNumGOOITE(true);
  EXPECT_EQ(item.ConNumGOOITE(), "");
  item.ConNumGOOITE("MSKU4417206");
  // Clearing and setting the flag again drops "MSKU4417206" and gives back the empty default.
  item.IsValidConNumGOOITE(false);
  item.IsValidConNumGOOITE(true);
  EXPECT_EQ(item.ConNumGOOITE(), "");
}

// ---------------------------------------------------------------- descriptions

TEST(Descriptions, EntriesInSchemaOrderWithTheirKindsAndPlaces) {
  using K = xmlbind::EntryKind;
  DC815A root;
  const auto& d = root.ClassInfo();
  // EntryAt is indexed from 1 in this list: EntryAt(10) is HEAHEA, 11 REPREP, 12 GOOITEGDS, and 13
  // to 15 CUSOFF, TRADETPER and MESSPLR.
  EXPECT_EQ(status::EntryNames(d), (std::vector<std::string>{"MesSenMES3", "MesRecMES6", "DatOfPreMES9", "TimOfPreMES10",
                                                     "PriMES15", "TesIndMES18", "MesIdeMES19", "MesTypMES20",
                                                     "CorIdeMES25", "HEAHEA", "REPREP", "GOOITEGDS", "CUSOFF",
                                                     "TRADETPER", "MESSPLR"}));
  EXPECT_EQ(d.EntryAt(10).kind, K::ChildElement);
  EXPECT_EQ(d.EntryAt(10).contentMark, -1);
  EXPECT_EQ(d.EntryAt(11).kind, K::OptionalChildElement);
  EXPECT_EQ(d.EntryAt(11).classId, ClsName_REPREP);
  EXPECT_EQ(d.EntryAt(12).kind, K::CollectionElement);
  for (int32_t k : {13, 14, 15}) {
    EXPECT_EQ(d.EntryAt(k).kind, K::ChildElement);
    EXPECT_EQ(d.EntryAt(k).contentMark, -1);
  }
  DC815AA twin;
  // The twin has its own description object, but with the same entries and the root's element
  // name.
  EXPECT_NE(&twin.ClassInfo(), &d);
  EXPECT_EQ(status::EntryNames(twin.ClassInfo()), status::EntryNames(d));
  EXPECT_EQ(twin.ClassInfo().ClassElementName(), "DC815A");

  HEAHEA heading;
  const auto& h = heading.ClassInfo();
  EXPECT_EQ(status::EntryNames(h), (std::vector<std::string>{"RefNumHEA4", "DecCusStaGooHEA", "CerCusHEA", "ExiLicHEA",
                                                     "ExiModEZHEA", "ExiConHEA", "BTXLicExiNumHEA",
                                                     "BTXLicExiIssDatHEA", "CommentsHEA06", "ManRegnumHEA",
                                                     "ManRegDatHEA"}));
  // With indexing from 1, entries 3, 4 and 6 are CerCusHEA, ExiLicHEA and ExiConHEA, the three
  // flags, each converted by the Flag functions.
  for (int32_t k : {3, 4, 6}) {
    EXPECT_EQ(h.EntryAt(k).kind, K::EnumElement);
    EXPECT_EQ(h.EntryAt(k).toStringMethod, "FlagToString");
    EXPECT_EQ(h.EntryAt(k).fromStringMethod, "FlagFromString");
  }

  GOOITEGDS item;
  const auto& g = item.ClassInfo();
  EXPECT_EQ(status::EntryNames(g), (std::vector<std::string>{"IteNumGDS7", "GooDesGDS23", "GroMasGDS46", "AKLGOOITE",
                                                     "YeaAKLGOOITE", "TarCodGI2", "UniCerNumEntForGOOITE",
                                                     "ConNumGOOITE", "ConSizGOOITE", "ComGIMES", "PRODOCDC2",
                                                     "PACGS2", "SEAIDGODITM"}));
  EXPECT_EQ(g.EntryAt(3).kind, K::SimpleElement);
  EXPECT_EQ(g.EntryAt(3).typeCode, xmlbind::EntryTypeCode_Decimal);
  EXPECT_FALSE(g.EntryAt(3).hasFacet);
  EXPECT_EQ(status::EntryNames(PACGS2().ClassInfo()),
            (std::vector<std::string>{"KinOfPacGS23", "NumOfPacGS24", "NumOfPieGS25", "MarNumOfPacGSL21"}));
  EXPECT_EQ(status::EntryNames(REPREP().ClassInfo()),
            (std::vector<std::string>{"NamREP5", "StrNumREPR2", "PosCodREPR3", "CityREPR4", "CounCodREPR5",
                                      "IDTypeREPR8", "IDREPR7"}));
}

// ---------------------------------------------------------------- children and collections

TEST(Children, NewRootHoldsItsBlocksAndAnEmptyGoodsItemList) {
  // Both classes must build the same children, so the loop runs every check once for the root and
  // once for the twin.
  for (const bool twin : {false, true}) {
    SCOPED_TRACE(twin ? "DC815AA" : "DC815A");
    std::shared_ptr<xmlbind::ElementObject> made =
        twin ? std::static_pointer_cast<xmlbind::ElementObject>(std::make_shared<DC815AA>())
             : std::static_pointer_cast<xmlbind::ElementObject>(std::make_shared<DC815A>());
    EXPECT_EQ(made->ElementName(), "DC815A");
    const auto& d = made->ClassInfo();
    auto child = [&](int32_t entry) { return made->ChildAt(entry); };
    // The mandatory blocks exist from construction, while the optional REPREP (entry 11) stays
    // null until set.
    ASSERT_NE(child(10), nullptr);
    EXPECT_EQ(child(10)->ElementName(), "HEAHEA");
    EXPECT_EQ(child(11), nullptr);
    EXPECT_EQ(child(13)->ElementName(), "CUSOFF");
    EXPECT_EQ(child(14)->ElementName(), "TRADETPER");
    EXPECT_EQ(child(15)->ElementName(), "MESSPLR");
    auto items = made->CollectionAt(12);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Meta().classId, ClsName_GOOITEGDSCol);
    EXPECT_EQ(items->ElementName(), "GOOITEGDS");
    // The goods list needs at least one item and has -1 as its upper bound, yet it starts empty,
    // so its lower bound is not enforced on construction.
    EXPECT_EQ(items->MinOccurs(), 1);
    EXPECT_EQ(items->MaxOccurs(), -1);
    EXPECT_EQ(items->Count(), 0);
    EXPECT_EQ(d.EntryAt(12).xmlName, "GOOITEGDS");
    // Substitution accepts only the class's own name: the twin writes DC815A but refuses "DC815A"
    // here.
    EXPECT_TRUE(made->IsSuitableSubstitution(twin ? "DC815AA" : "DC815A"));
    EXPECT_FALSE(made->IsSuitableSubstitution(twin ? "DC815A" : "DC815AA"));
  }

  GOOITEGDS item;
  struct ListCase {
    std::shared_ptr<xmlbind::CollectionObject> list;
    const char* name;
    int32_t id, min, max;
  };
  // Bounds of the three lists: produced documents 0 to 99, packages 1 to 9, seals 0 to 99.
  for (const ListCase& c : {ListCase{item.PRODOCDC2(), "PRODOCDC2", ClsName_PRODOCDC2Col, 0, 99},
                            ListCase{item.PACGS2(), "PACGS2", ClsName_PACGS2Col, 1, 9},
                            ListCase{item.SEAIDGODITM(), "SEAIDGODITM", ClsName_SEAIDGODITMCol, 0, 99}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.list->ElementName(), c.name);
    EXPECT_EQ(c.list->Meta().classId, c.id);
    EXPECT_EQ(c.list->MinOccurs(), c.min);
    EXPECT_EQ(c.list->MaxOccurs(), c.max);
    EXPECT_EQ(c.list->Count(), 0);
  }
  // Each read returns the same list object, so changes made through one read are seen by the next.
  EXPECT_EQ(item.PACGS2(), item.PACGS2());
  // Each goods item owns its own lists; two items never share one.
  EXPECT_NE(GOOITEGDS().SEAIDGODITM(), item.SEAIDGODITM());
}

TEST(Children, SetsGiveTheObjectTheNameOfItsPlace) {
  DC815A root;
  auto representative = std::make_shared<REPREP>();
  // A name set earlier is overwritten by the set below, which renames the object after the entry
  // it is placed in.
  representative->PrivateSetElementName("Broker");
  root.REPREP(representative);
  EXPECT_EQ(representative->ElementName(), "REPREP");
  root.REPREP(nullptr);
  EXPECT_EQ(root.REPREP(), nullptr);

  // An object made by the factory with another name is renamed in the same way when it is set.
  auto office = std::dynamic_pointer_cast<CUSOFF>(GetClassFactory()->CreateNamedClass(ClsName_CUSOFF, "Office"));
  root.CUSOFF(office);
  EXPECT_EQ(office->ElementName(), "CUSOFF");
  EXPECT_EQ(root.CUSOFF(), office);
  // The message party block is mandatory here.
  const auto party = root.MESSPLR();
  // MESSPLR is mandatory in this root, so setting nullptr fails in CheckMandatoryChild and the
  // existing block is kept.
  ExpectError([&] { root.MESSPLR(nullptr); }, errc::MandatoryChild, "CheckMandatoryChild",
              "The element MESSPLR is mandatory; it cannot be set to no object");
  EXPECT_EQ(root.MESSPLR(), party);
}

TEST(Collections, ItemsTakeTheListsNameAndRaiseOneChangeEach) {
  GOOITEGDS item;
  int events = 0;
  // The handler counts one event for each change to the list; the Add and the AddNew below give 2.
  item.PRODOCDC2()->OnCollectionChange([&] { ++events; });
  auto document = std::make_shared<PRODOCDC2>();
  document->PrivateSetElementName("Document");
  item.PRODOCDC2()->Add(document);
  // Adding to the list renames the item to the list's element name, just as setting a child does.
  EXPECT_EQ(document->ElementName(), "PRODOCDC2");
  auto made = item.PRODOCDC2()->AddNew();
  EXPECT_EQ(made->ElementName(), "PRODOCDC2");
  EXPECT_EQ(item.PRODOCDC2()->Item(2), made);
  EXPECT_EQ(events, 2);
  EXPECT_TRUE(item.PRODOCDC2()->IsSuitableSubstitution("PRODOCDC2"));
  // The list's substitution check takes the element name of its items, not the name of the
  // collection class.
  EXPECT_FALSE(item.PRODOCDC2()->IsSuitableSubstitution("PRODOCDC2Col"));

  auto package = item.PACGS2()->AddNew();
  EXPECT_EQ(package->ElementName(), "PACGS2");
  EXPECT_EQ(item.PACGS2()->Count(), 1);
  DC815A root;
  auto goods = root.GOOITEGDS()->AddNew();
  EXPECT_EQ(goods->ElementName(), "GOOITEGDS");
  // A goods item from AddNew starts with no packages, below the list's lower bound of 1, since
  // that bound is not checked when items are created.
  EXPECT_EQ(goods->PACGS2()->Count(), 0);
}
