// Checks of the customs-status classes that Hermostyn and Isvardel both build
// (CUSOFF, TRADETPER, MESSPLR, SEAIDGODITM and SEAIDGODITMCol), written once
// for either library: L is a struct naming one library's classes,
//
//   struct Lib {
//     using CUSOFF = ...; using TRADETPER = ...; using MESSPLR = ...;
//     using SEAIDGODITM = ...; using SEAIDGODITMCol = ...;
//     static constexpr int32_t kSealsId = ...;      // SEAIDGODITMCol's class id
//     static constexpr int32_t kSealId = ...;       // SEAIDGODITM's class id
//     static std::shared_ptr<xmlbind::ClassFactoryBase> Factory();
//   };
//
// Hermostyn's tests run them for Hermostyn; Isvardel's for both libraries,
// and compare what the two builds do step by step.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FacetTable.hpp"
#include "StatusSupport.hpp"
#include "TestSupport.hpp"
#include "xmlbind/xmlbind.hpp"

namespace status {

namespace errc = xmlbind::errc;

// The facets of every text member of the four classes.
template <class L>
std::vector<test::FieldCases> SharedFacetCases() {
  using CUSOFF = typename L::CUSOFF;
  using TRADETPER = typename L::TRADETPER;
  using MESSPLR = typename L::MESSPLR;
  using SEAIDGODITM = typename L::SEAIDGODITM;
  const int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;
  const std::string x9(9, 'p'), x21(21, 'i'), x35(35, 'n');
  return {
      // Two letters, then six letters or digits.
      {"CUSOFF.RefNumCUSOFF2077",
       test::TextField<CUSOFF>("GR004120", &CUSOFF::RefNumCUSOFF2077, &CUSOFF::RefNumCUSOFF2077),
       {{"GR004220", ok},
        {"gr00a12Z", ok},
        {"GR00412", length},
        {"GR0041201", length},
        {"1R004120", pattern},
        {"GR00412-", pattern},
        {"", length}}},
      {"TRADETPER.NamTDP",
       test::TextField<TRADETPER>("N", &TRADETPER::NamTDP, &TRADETPER::NamTDP),
       {{x35, ok}, {x35 + "n", length}, {"", pattern}, {"Aegean\nHarvest", pattern}}},
      {"TRADETPER.StrAndNumTDP",
       test::TextField<TRADETPER>("S", &TRADETPER::StrAndNumTDP, &TRADETPER::StrAndNumTDP),
       {{x35, ok}, {x35 + "n", length}}},
      {"TRADETPER.PosCodTDP",
       test::TextField<TRADETPER>("185 36", &TRADETPER::PosCodTDP, &TRADETPER::PosCodTDP),
       {{x9, ok}, {x9 + "p", length}, {"", pattern}}},
      {"TRADETPER.CitTDP",
       test::TextField<TRADETPER>("Piraeus", &TRADETPER::CitTDP, &TRADETPER::CitTDP),
       {{x35, ok}, {x35 + "n", length}}},
      {"TRADETPER.CouCodTDP",
       test::TextField<TRADETPER>("GR", &TRADETPER::CouCodTDP, &TRADETPER::CouCodTDP),
       {{"CY", ok}, {"gr", pattern}, {"G1", pattern}, {"G", length}, {"GRC", length}}},
      {"TRADETPER.IdTypTDP",
       test::TextField<TRADETPER>("1", &TRADETPER::IdTypTDP, &TRADETPER::IdTypTDP),
       {{"0", ok}, {"9", ok}, {"A", pattern}, {"12", length}, {"", length}}},
      {"TRADETPER.IdTDP",
       test::TextField<TRADETPER>("GR1", &TRADETPER::IdTDP, &TRADETPER::IdTDP),
       {{x21, ok}, {x21 + "i", length}, {"", pattern}}},
      {"MESSPLR.NamePLR1",
       test::TextField<MESSPLR>("N", &MESSPLR::NamePLR1, &MESSPLR::NamePLR1),
       {{x35, ok}, {x35 + "n", length}}},
      {"MESSPLR.StrNumPLR2",
       test::TextField<MESSPLR>("S", &MESSPLR::StrNumPLR2, &MESSPLR::StrNumPLR2),
       {{x35, ok}, {x35 + "n", length}}},
      {"MESSPLR.PosCodPLR3",
       test::TextField<MESSPLR>("P", &MESSPLR::PosCodPLR3, &MESSPLR::PosCodPLR3),
       {{x9, ok}, {x9 + "p", length}}},
      {"MESSPLR.CityPLR4",
       test::TextField<MESSPLR>("C", &MESSPLR::CityPLR4, &MESSPLR::CityPLR4),
       {{x35, ok}, {x35 + "n", length}}},
      {"MESSPLR.CouCodPLR5",
       test::TextField<MESSPLR>("GR", &MESSPLR::CouCodPLR5, &MESSPLR::CouCodPLR5),
       {{"DE", ok}, {"de", pattern}, {"DEU", length}}},
      // Entry 6 is the identification number here, entry 7 its type.
      {"MESSPLR.IDPLR7",
       test::TextField<MESSPLR>("GR1", &MESSPLR::IDPLR7, &MESSPLR::IDPLR7),
       {{x21, ok}, {"7", ok}, {x21 + "i", length}}},
      {"MESSPLR.IDTypePLR8",
       test::TextField<MESSPLR>("1", &MESSPLR::IDTypePLR8, &MESSPLR::IDTypePLR8),
       {{"7", ok}, {"X", pattern}, {"77", length}}},
      {"SEAIDGODITM.SeaIdSEAIDGODITM",
       test::TextField<SEAIDGODITM>("S1", &SEAIDGODITM::SeaIdSEAIDGODITM, &SEAIDGODITM::SeaIdSEAIDGODITM),
       {{std::string(20, 's'), ok}, {std::string(21, 's'), length}, {"", pattern}, {"S\r1", pattern}}},
  };
}

// The optional members of one TRADETPER and one MESSPLR.
template <class L>
std::vector<OptionalCase> SharedOptionalCases(typename L::TRADETPER& t, typename L::MESSPLR& m) {
#define STATUS_OPTIONAL(object, cls, property) TEST_OPTIONAL_CASE(object, cls, property, #property, 7)
  return {
      STATUS_OPTIONAL(t, TRADETPER, NamTDP),     STATUS_OPTIONAL(t, TRADETPER, StrAndNumTDP),
      STATUS_OPTIONAL(t, TRADETPER, PosCodTDP),  STATUS_OPTIONAL(t, TRADETPER, CitTDP),
      STATUS_OPTIONAL(t, TRADETPER, CouCodTDP),  STATUS_OPTIONAL(m, MESSPLR, NamePLR1),
      STATUS_OPTIONAL(m, MESSPLR, StrNumPLR2),   STATUS_OPTIONAL(m, MESSPLR, PosCodPLR3),
      STATUS_OPTIONAL(m, MESSPLR, CityPLR4),     STATUS_OPTIONAL(m, MESSPLR, CouCodPLR5),
  };
#undef STATUS_OPTIONAL
}

// New objects, absent members, flags, entries and the names they answer to.
template <class L>
void ExpectSharedClassesBehave() {
  using CUSOFF = typename L::CUSOFF;
  using TRADETPER = typename L::TRADETPER;
  using MESSPLR = typename L::MESSPLR;
  using SEAIDGODITM = typename L::SEAIDGODITM;

  CUSOFF office;
  EXPECT_EQ(office.ElementName(), "CUSOFF");
  EXPECT_EQ(office.RefNumCUSOFF2077(), "");
  SEAIDGODITM seal;
  EXPECT_EQ(seal.ElementName(), "SEAIDGODITM");
  EXPECT_EQ(seal.SeaIdSEAIDGODITM(), "");

  TRADETPER trader;
  MESSPLR party;
  EXPECT_EQ(trader.ElementName(), "TRADETPER");
  EXPECT_EQ(party.ElementName(), "MESSPLR");
  EXPECT_EQ(trader.IdTypTDP(), "");
  EXPECT_EQ(trader.IdTDP(), "");
  EXPECT_EQ(party.IDPLR7(), "");
  EXPECT_EQ(party.IDTypePLR8(), "");
  ExpectOptionalMembers(SharedOptionalCases<L>(trader, party));

  // A value makes its member present; clearing the flag empties it again.
  trader.CitTDP("Piraeus");
  EXPECT_TRUE(trader.IsValidCitTDP());
  trader.IsValidCitTDP(true);  // its current value: the text stays
  EXPECT_EQ(trader.CitTDP(), "Piraeus");
  trader.IsValidCitTDP(false);
  test::ExpectError([&] { (void)trader.CitTDP(); }, 7, "TRADETPER.CitTDP",
                    "The Property CitTDP is not valid. Set CitTDPValid = true");
  trader.IsValidCitTDP(true);
  EXPECT_EQ(trader.CitTDP(), "");
  // A refused value leaves the text and the flag.
  party.CouCodPLR5("GR");
  EXPECT_THROW(party.CouCodPLR5("Greece"), xmlbind::Error);
  EXPECT_EQ(party.CouCodPLR5(), "GR");
  EXPECT_TRUE(party.IsValidCouCodPLR5());
  EXPECT_THROW(party.NamePLR1(std::string(36, 'n')), xmlbind::Error);
  EXPECT_FALSE(party.IsValidNamePLR1());

  // Each answers to its own name only, exactly as written.
  EXPECT_TRUE(trader.IsSuitableSubstitution("TRADETPER"));
  EXPECT_FALSE(trader.IsSuitableSubstitution("tradetper"));
  EXPECT_FALSE(trader.IsSuitableSubstitution("TRADETPER "));
  EXPECT_FALSE(trader.IsSuitableSubstitution("MESSPLR"));
  EXPECT_TRUE(office.IsSuitableSubstitution("CUSOFF"));
  EXPECT_TRUE(seal.IsSuitableSubstitution("SEAIDGODITM"));
  EXPECT_EQ(office.TargetNamespace(), "");

  // The entries, in order: the trader's type comes before its number, the
  // message party's number before its type.
  const auto entries = [](const xmlbind::ClassDescription& d) {
    std::vector<std::string> names;
    for (const auto& e : d.Entries()) names.push_back(e.xmlName);
    return names;
  };
  EXPECT_EQ(entries(trader.ClassInfo()), (std::vector<std::string>{"NamTDP", "StrAndNumTDP", "PosCodTDP", "CitTDP",
                                                                   "CouCodTDP", "IdTypTDP", "IdTDP"}));
  EXPECT_EQ(entries(party.ClassInfo()), (std::vector<std::string>{"NamePLR1", "StrNumPLR2", "PosCodPLR3", "CityPLR4",
                                                                  "CouCodPLR5", "IDPLR7", "IDTypePLR8"}));
  EXPECT_EQ(trader.ClassInfo().EntryAt(5).kind, xmlbind::EntryKind::OptionalSimpleElement);
  EXPECT_EQ(trader.ClassInfo().EntryAt(5).validProperty, "IsValidCouCodTDP");
  EXPECT_EQ(trader.ClassInfo().EntryAt(6).kind, xmlbind::EntryKind::SimpleElement);
  EXPECT_EQ(office.ClassInfo().EntryAt(1).length, 8);
  EXPECT_EQ(seal.ClassInfo().EntryAt(1).maxLength, 20);
  EXPECT_EQ(trader.ClassInfo().Factory(), L::Factory());
}

// Each class written on its own and read back through the library's factory.
template <class L>
void ExpectSharedClassesRoundTrip() {
  using TRADETPER = typename L::TRADETPER;
  using MESSPLR = typename L::MESSPLR;
  using CUSOFF = typename L::CUSOFF;
  using SEAIDGODITM = typename L::SEAIDGODITM;

  TRADETPER trader;
  trader.NamTDP("Aegean & Sons <Exports>");
  trader.CouCodTDP("GR");
  trader.IdTypTDP("1");
  trader.IdTDP("GR094856713");
  const std::string t = trader.ToXml();
  EXPECT_EQ(t,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TRADETPER>\n  <NamTDP>Aegean &amp; Sons &lt;Exports&gt;"
            "</NamTDP>\n  <CouCodTDP>GR</CouCodTDP>\n  <IdTypTDP>1</IdTypTDP>\n  <IdTDP>GR094856713</IdTDP>\n"
            "</TRADETPER>");
  auto back = std::dynamic_pointer_cast<TRADETPER>(L::Factory()->FromXml(t));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->NamTDP(), "Aegean & Sons <Exports>");
  EXPECT_FALSE(back->IsValidCitTDP());
  EXPECT_EQ(back->ToXml(), t);

  MESSPLR party;
  party.IDPLR7("GR099877001");
  party.IDTypePLR8("1");
  const std::string p = party.ToXml(false, xmlbind::OutputFormatting_Compact);
  EXPECT_EQ(p, "<MESSPLR><IDPLR7>GR099877001</IDPLR7><IDTypePLR8>1</IDTypePLR8></MESSPLR>");
  // Reading expects the same order.
  test::ExpectError(
      [] { L::Factory()->FromXml("<MESSPLR><IDTypePLR8>1</IDTypePLR8><IDPLR7>GR1</IDPLR7></MESSPLR>"); },
      errc::MissingElement, "ReadObject", "The element MESSPLR lacks the required element IDPLR7", true);
  test::ExpectError([] { L::Factory()->FromXml("<TRADETPER><IdTDP>GR1</IdTDP><IdTypTDP>1</IdTypTDP></TRADETPER>"); },
                    errc::MissingElement, "ReadObject", "The element TRADETPER lacks the required element IdTypTDP",
                    true);

  // A value that its facets refuse is refused on reading as on a Let.
  test::ExpectError(
      [] { L::Factory()->FromXml("<CUSOFF><RefNumCUSOFF2077>GR00412</RefNumCUSOFF2077></CUSOFF>"); },
      errc::LengthFacet, "CUSOFF.RefNumCUSOFF2077", "", true);

  CUSOFF office;
  office.RefNumCUSOFF2077("GR004120");
  auto office2 = std::make_shared<CUSOFF>();
  office2->FromXml(office.ToXml());
  EXPECT_EQ(office2->RefNumCUSOFF2077(), "GR004120");
  SEAIDGODITM seal;
  seal.SeaIdSEAIDGODITM("MSCS00001-1");
  auto seal2 = std::dynamic_pointer_cast<SEAIDGODITM>(L::Factory()->FromXml(seal.ToXml()));
  ASSERT_NE(seal2, nullptr);
  EXPECT_EQ(seal2->SeaIdSEAIDGODITM(), "MSCS00001-1");
}

// The seal identities' collection: positions, renaming, events, bounds.
template <class L>
void ExpectSealCollectionBehaves() {
  using SEAIDGODITM = typename L::SEAIDGODITM;
  using SEAIDGODITMCol = typename L::SEAIDGODITMCol;
  auto seals = std::dynamic_pointer_cast<SEAIDGODITMCol>(
      L::Factory()->CreateClassCollection(L::kSealsId, "SEAIDGODITM", "", 0, 99));
  ASSERT_NE(seals, nullptr);
  EXPECT_TRUE(seals->IsSuitableSubstitution("SEAIDGODITM"));
  EXPECT_FALSE(seals->IsSuitableSubstitution("SEAIDGODITMCol"));
  EXPECT_FALSE(seals->IsSuitableSubstitution("seaidgoditm"));
  EXPECT_EQ(seals->MinOccurs(), 0);
  EXPECT_EQ(seals->TargetNamespace(), "");

  int events = 0;
  seals->OnCollectionChange([&] { ++events; });
  auto first = seals->AddNew();
  EXPECT_EQ(std::dynamic_pointer_cast<xmlbind::ElementObject>(first)->Meta().classId, L::kSealId);
  EXPECT_EQ(first->ElementName(), "SEAIDGODITM");
  EXPECT_EQ(events, 1);

  auto p = std::make_shared<SEAIDGODITM>();
  p->PrivateSetElementName("Seal");
  seals->Add(p, 1);  // before the first
  EXPECT_EQ(seals->Item(1), p);
  EXPECT_EQ(p->ElementName(), "SEAIDGODITM");
  auto q = std::make_shared<SEAIDGODITM>();
  seals->Add(q, std::nullopt, 1);  // right after the first
  EXPECT_EQ(seals->Item(2), q);
  EXPECT_EQ(seals->Item(3), first);
  EXPECT_EQ(events, 3);

  // Both positions, or one outside the list, insert nothing.
  auto r = std::make_shared<SEAIDGODITM>();
  EXPECT_THROW(seals->Add(r, 1, 1), xmlbind::Error);
  EXPECT_THROW(seals->Add(r, 5), xmlbind::Error);
  EXPECT_THROW(seals->Item(0), xmlbind::Error);
  EXPECT_THROW(seals->Remove(4), xmlbind::Error);
  EXPECT_EQ(seals->Count(), 3);
  EXPECT_EQ(events, 3);

  seals->Remove(1);
  EXPECT_EQ(seals->Item(1), q);
  EXPECT_EQ(events, 4);
  seals->Clear();
  EXPECT_EQ(seals->Count(), 0);
  EXPECT_EQ(events, 6);  // one per removed item
  seals->Clear();
  EXPECT_EQ(events, 6);

  // 99 seals are within the bounds, the hundredth is refused when written.
  for (int i = 0; i < 100; ++i) seals->AddNew()->SeaIdSEAIDGODITM("S" + std::to_string(i));
  xmlbind::OutputWriter writer(xmlbind::OutputFormatting_Compact, xmlbind::LineEnding_LF,
                               xmlbind::OutputEncoding_UTF8, nullptr);
  writer.StartElement("", "root");
  test::ExpectError([&] { seals->ToXmlInt(writer, false, "", nullptr, false); }, errc::ItemCount, "CheckItemCount",
                    "The collection SEAIDGODITM holds 100 items; it must hold 0 to 99");
  seals->Remove(100);
  EXPECT_NO_THROW(seals->ToXmlInt(writer, false, "", nullptr, false));
}

}  // namespace status
