// The seals, delivery terms, transaction data and itinerary of the import
// declaration: facets, absent optional members and their flags, the amounts
// held as given, the seal and itinerary lists with their bounds, and each
// block written and read back on its own.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Castrevy/Castrevy.hpp"
#include "FacetTable.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"

using namespace Castrevy;
using test::CatchError;
using test::Compact;
using test::ExpectError;
using xmlbind::DecimalValue;
namespace errc = xmlbind::errc;

namespace {

using test::Repeat;

// The three outcomes a facet case can expect: zero means the setter accepts the text, the other
// two name the error the setter must raise.
constexpr int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;

using test::Field;


// Writes obj, compares the text with the one expected, loads it through the
// class factory into a new object of the same class and expects that object
// to write the same text.
void ExpectDocument(const std::shared_ptr<xmlbind::ElementObject>& obj, const std::string& expected) {
  // Failures inside this helper are reported under the class name of the object being checked.
  SCOPED_TRACE(obj->Meta().className);
  const std::string written = Compact(*obj);
  EXPECT_EQ(written, expected);
  // If the factory yields something that is not an element object, the cast gives null and the
  // assertion below stops the helper before it dereferences it.
  auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(GetClassFactory()->FromXml(written));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Meta().classId, obj->Meta().classId);
  EXPECT_EQ(loaded->ElementName(), obj->Meta().elementName);
  // Writing the loaded object again must give the same text, so reading followed by writing loses
  // nothing.
  EXPECT_EQ(Compact(*loaded), written);
}

}  // namespace

// ------------------------------------------------------------ facets

TEST(TransportFacets, SealsTermsTransactionAndRouting) {
  // Each entry pairs input texts with the error the setter must raise, or ok. For the seal number,
  // "99999" has five digits and fails on length, while "1A" fails on pattern. Repeat("ß", 20)
  // passes although it is 40 bytes in UTF-8, so the 20 limit counts characters. An empty text
  // fails on pattern for the seal number but on length for the two-letter language codes.
  const std::vector<test::FieldCases> fields = {
      // One to four digits.
      Field<SEAINFSLI>("SEAINFSLI.SeaNumSLI2", &SEAINFSLI::SeaNumSLI2, &SEAINFSLI::SeaNumSLI2, "2",
                       {{"0", ok},
                        {"0042", ok},
                        {"9999", ok},
                        {"99999", length},
                        {"1A", pattern},
                        {"+1", pattern},
                        {"-1", pattern},
                        {" 1", pattern},
                        {"", pattern}}),
      Field<SEAIDSID>("SEAIDSID.SeaIdeSID1", &SEAIDSID::SeaIdeSID1, &SEAIDSID::SeaIdeSID1, "SEAL-1",
                      {{"S", ok},
                       {"Siegel Nr. 1", ok},
                       {Repeat("s", 20), ok},
                       {Repeat("ß", 20), ok},
                       {Repeat("s", 21), length},
                       {"", pattern},
                       {"SEAL\r1", pattern}}),
      Field<SEAIDSID>("SEAIDSID.SeaIdeSID1LNG", &SEAIDSID::SeaIdeSID1LNG, &SEAIDSID::SeaIdeSID1LNG, "de",
                      {{"EN", ok}, {"eN", ok}, {"e1", pattern}, {"e", length}, {"eng", length}, {"", length}}),
      // Three letters of either case; one digit; up to 35 characters; two letters.
      Field<DELTER>("DELTER.IncCodTDL1", &DELTER::IncCodTDL1, &DELTER::IncCodTDL1, "FOB",
                    {{"cif", ok}, {"DaP", ok}, {"FO1", pattern}, {"F B", pattern}, {"FO", length}, {"FOBB", length},
                     {"", length}}),
      Field<DELTER>("DELTER.ComCodTDL1", &DELTER::ComCodTDL1, &DELTER::ComCodTDL1, "1",
                    {{"0", ok}, {"9", ok}, {"X", pattern}, {"12", length}, {"", length}}),
      Field<DELTER>("DELTER.ComInfDELTER387", &DELTER::ComInfDELTER387, &DELTER::ComInfDELTER387, "Hamburg",
                    {{"H", ok}, {Repeat("i", 35), ok}, {Repeat("i", 36), length}, {"", pattern}, {"a\nb", pattern}}),
      Field<DELTER>("DELTER.ComInfDELTER387LNG", &DELTER::ComInfDELTER387LNG, &DELTER::ComInfDELTER387LNG, "de",
                    {{"FR", ok}, {"f1", pattern}, {"f", length}, {"fra", length}}),
      // Up to three characters; one or two digits.
      Field<TRADAT>("TRADAT.CurTRD1", &TRADAT::CurTRD1, &TRADAT::CurTRD1, "EUR",
                    {{"E", ok}, {"US", ok}, {"usd", ok}, {"1 $", ok}, {"EURO", length}, {"", pattern}}),
      Field<TRADAT>("TRADAT.NatOfTraFirCodTRD1", &TRADAT::NatOfTraFirCodTRD1, &TRADAT::NatOfTraFirCodTRD1, "1",
                    {{"9", ok}, {"11", ok}, {"01", ok}, {"111", length}, {"1A", pattern}, {"", pattern}}),
      Field<TRADAT>("TRADAT.NatOfTraSecCodTRD1", &TRADAT::NatOfTraSecCodTRD1, &TRADAT::NatOfTraSecCodTRD1, "1",
                    {{"99", ok}, {"100", length}, {"A", pattern}, {" 1", pattern}}),
      // Two capital letters.
      Field<ITI>("ITI.CouOfRouCodITI1", &ITI::CouOfRouCodITI1, &ITI::CouOfRouCodITI1, "AT",
                 {{"FR", ok}, {"fr", pattern}, {"F1", pattern}, {"F", length}, {"FRA", length}, {"", length}}),
  };
  // Runs every case of every field listed above.
  test::RunFieldCases(fields);
}

TEST(TransportFacets, AmountsAreHeldAsGivenWithoutAnyCheck) {
  // No facet applies to the decimals, so negative values, a 21-digit value and trailing zeros are
  // all accepted.
  const std::vector<test::FieldCases> fields = {
      {"TRADAT.TotAmoInvTRD1",
       test::DecimalField<TRADAT>("100", &TRADAT::TotAmoInvTRD1, &TRADAT::TotAmoInvTRD1),
       {{"0", ok}, {"-12.50", ok}, {"123456789012345.123456", ok}, {"0.000", ok}}},
      {"TRADAT.ExcRatTRD1",
       test::DecimalField<TRADAT>("1", &TRADAT::ExcRatTRD1, &TRADAT::ExcRatTRD1),
       {{"0.85", ok}, {"-1", ok}, {"1.000001", ok}}},
  };
  test::RunFieldCases(fields);

  // The very object set is held, and later changes through it show.
  TRADAT data;
  // The setter keeps this very object, so the Assign call below changes what the block writes to
  // "-3.5".
  auto amount = DecimalValue::Parse("250.00");
  data.TotAmoInvTRD1(amount);
  EXPECT_TRUE(data.IsValidTotAmoInvTRD1());
  EXPECT_EQ(data.TotAmoInvTRD1(), amount);
  amount->Assign("-3.5");
  EXPECT_EQ(Compact(data), "<TRADAT><TotAmoInvTRD1>-3.5</TotAmoInvTRD1></TRADAT>");
}

// ------------------------------------------------------------ absent items and flags

TEST(TransportDefaults, NewBlocksHoldTheirDefaultsAndEveryOptionalGetRaises) {
  // Each new block starts with every optional item absent.
  auto seals = std::make_shared<SEAINFSLI>();
  auto seal = std::make_shared<SEAIDSID>();
  auto terms = std::make_shared<DELTER>();
  auto data = std::make_shared<TRADAT>();
  auto iti = std::make_shared<ITI>();
  // Each tuple holds a call to an optional getter, the matching flag, and the source the getter's
  // error must name.
  const std::vector<std::tuple<std::function<void()>, std::function<bool()>, std::string>> absent = {
      {[&] { seals->SeaNumSLI2(); }, [&] { return seals->IsValidSeaNumSLI2(); }, "SEAINFSLI.SeaNumSLI2"},
      {[&] { seal->SeaIdeSID1(); }, [&] { return seal->IsValidSeaIdeSID1(); }, "SEAIDSID.SeaIdeSID1"},
      {[&] { seal->SeaIdeSID1LNG(); }, [&] { return seal->IsValidSeaIdeSID1LNG(); }, "SEAIDSID.SeaIdeSID1LNG"},
      {[&] { terms->ComCodTDL1(); }, [&] { return terms->IsValidComCodTDL1(); }, "DELTER.ComCodTDL1"},
      {[&] { terms->ComInfDELTER387LNG(); }, [&] { return terms->IsValidComInfDELTER387LNG(); },
       "DELTER.ComInfDELTER387LNG"},
      {[&] { data->CurTRD1(); }, [&] { return data->IsValidCurTRD1(); }, "TRADAT.CurTRD1"},
      {[&] { data->TotAmoInvTRD1(); }, [&] { return data->IsValidTotAmoInvTRD1(); }, "TRADAT.TotAmoInvTRD1"},
      {[&] { data->ExcRatTRD1(); }, [&] { return data->IsValidExcRatTRD1(); }, "TRADAT.ExcRatTRD1"},
      {[&] { data->NatOfTraFirCodTRD1(); }, [&] { return data->IsValidNatOfTraFirCodTRD1(); },
       "TRADAT.NatOfTraFirCodTRD1"},
      {[&] { data->NatOfTraSecCodTRD1(); }, [&] { return data->IsValidNatOfTraSecCodTRD1(); },
       "TRADAT.NatOfTraSecCodTRD1"},
      {[&] { iti->CouOfRouCodITI1(); }, [&] { return iti->IsValidCouOfRouCodITI1(); }, "ITI.CouOfRouCodITI1"},
  };
  for (const auto& [get, flag, source] : absent) {
    SCOPED_TRACE(source);
    // The item name after the dot, for example "SeaNumSLI2" from "SEAINFSLI.SeaNumSLI2", is used
    // to build the expected error message.
    const std::string name = source.substr(source.find('.') + 1);
    EXPECT_FALSE(flag());
    ExpectError(get, 7, source, test::NotValidSentence(name));
  }

  // The mandatory texts of the delivery terms start empty and read freely.
  EXPECT_EQ(terms->IncCodTDL1(), "");
  EXPECT_EQ(terms->ComInfDELTER387(), "");

  // Each block's element name equals its class name and has no namespace. Only that name is a
  // suitable substitution; the collection name, with "Col" appended, is not.
  for (const std::shared_ptr<xmlbind::ElementObject>& obj :
       std::vector<std::shared_ptr<xmlbind::ElementObject>>{seals, seal, terms, data, iti}) {
    const std::string name = obj->Meta().className;
    EXPECT_EQ(obj->ElementName(), name);
    EXPECT_EQ(obj->ClassInfo().ClassElementName(), name);
    EXPECT_EQ(obj->ClassInfo().ClassNamespace(), "");
    EXPECT_TRUE(obj->IsSuitableSubstitution(name));
    EXPECT_FALSE(obj->IsSuitableSubstitution(name + "Col"));
  }
  // Every item of these is optional: written at once they have no content.
  EXPECT_EQ(Compact(*data), "<TRADAT/>");
  EXPECT_EQ(Compact(*seal), "<SEAIDSID/>");
  EXPECT_EQ(Compact(*iti), "<ITI/>");
  EXPECT_EQ(Compact(*seals), "<SEAINFSLI/>");
}

TEST(TransportFlags, FlagsResetItemsToTheirDefaults) {
  DELTER terms;
  terms.ComCodTDL1("3");
  EXPECT_TRUE(terms.IsValidComCodTDL1());
  // Setting the flag to true again keeps the stored code.
  terms.IsValidComCodTDL1(true);  // same value: the code stays
  EXPECT_EQ(terms.ComCodTDL1(), "3");
  terms.IsValidComCodTDL1(false);
  ExpectError([&] { terms.ComCodTDL1(); }, 7, "DELTER.ComCodTDL1");
  // Setting the flag to false and then true brings back the empty default, not the earlier "3".
  terms.IsValidComCodTDL1(true);
  EXPECT_EQ(terms.ComCodTDL1(), "");

  // A refused code leaves the earlier code.
  terms.ComInfDELTER387LNG("de");
  CatchError([&] { terms.ComInfDELTER387LNG("d"); }, errc::LengthFacet);
  EXPECT_EQ(terms.ComInfDELTER387LNG(), "de");

  TRADAT data;
  // Setting the flag to true on an absent decimal creates a new object that reads "0".
  data.IsValidExcRatTRD1(true);  // present: a fresh "0"
  auto first = data.ExcRatTRD1();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Lexical(), "0");
  data.IsValidExcRatTRD1(true);  // same value: the same object stays
  EXPECT_EQ(data.ExcRatTRD1(), first);
  auto rate = DecimalValue::Parse("1.0825");
  data.ExcRatTRD1(rate);
  // Switching the flag off and on again replaces the stored object with a new zero. The rate
  // object that was handed in keeps its own value.
  data.IsValidExcRatTRD1(false);
  data.IsValidExcRatTRD1(true);
  EXPECT_NE(data.ExcRatTRD1(), rate);
  EXPECT_EQ(data.ExcRatTRD1()->Lexical(), "0");
  EXPECT_EQ(rate->Lexical(), "1.0825");

  data.CurTRD1("EUR");
  data.IsValidCurTRD1(false);
  data.IsValidCurTRD1(true);
  EXPECT_EQ(data.CurTRD1(), "");

  ITI iti;
  iti.CouOfRouCodITI1("FR");
  EXPECT_TRUE(iti.IsValidCouOfRouCodITI1());
  EXPECT_EQ(iti.CouOfRouCodITI1(), "FR");
  // The refused lower-case code leaves "FR" in place.
  CatchError([&] { iti.CouOfRouCodITI1("fr"); }, errc::PatternMismatch);
  EXPECT_EQ(iti.CouOfRouCodITI1(), "FR");
  iti.IsValidCouOfRouCodITI1(false);
  iti.IsValidCouOfRouCodITI1(true);
  EXPECT_EQ(iti.CouOfRouCodITI1(), "");

  SEAINFSLI seals;
  // Turning the flag on stores the empty default without running the facet check, although an
  // empty text fails the pattern when passed to the setter.
  seals.IsValidSeaNumSLI2(true);  // present with the empty default, unchecked
  EXPECT_EQ(seals.SeaNumSLI2(), "");
}

// ------------------------------------------------------------ seal and itinerary lists

TEST(TransportCollections, SealListHasItsBoundsAndNamesItsItems) {
  SEAINFSLI seals;
  auto list = seals.SEAIDSID();
  ASSERT_NE(list, nullptr);
  // The getter returns the same list object on every call.
  EXPECT_EQ(seals.SEAIDSID(), list);  // the same list for the block's life
  EXPECT_EQ(list->Meta().classId, 53);
  EXPECT_EQ(list->ElementName(), "SEAIDSID");
  EXPECT_EQ(list->ElementNamespace(), "");
  EXPECT_EQ(list->TargetNamespace(), "");
  EXPECT_EQ(list->MinOccurs(), 0);
  EXPECT_EQ(list->MaxOccurs(), 99);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_TRUE(list->IsSuitableSubstitution("SEAIDSID"));
  EXPECT_FALSE(list->IsSuitableSubstitution("SEAIDSIDCol"));

  auto added = list->AddNew();
  EXPECT_EQ(added->ElementName(), "SEAIDSID");
  EXPECT_EQ(added->Meta().classId, 28);
  auto elsewhere = std::make_shared<SEAIDSID>();
  elsewhere->PrivateSetElementName("Seal");
  // Indices start at 1, and Add at index 1 puts the item in front of the one added before it. Add
  // also renames the item from "Seal" to the list's element name.
  list->Add(elsewhere, 1);
  EXPECT_EQ(elsewhere->ElementName(), "SEAIDSID");
  EXPECT_EQ(list->Item(1), elsewhere);

  // An item with neither value is still an item of the list.
  EXPECT_EQ(Compact(seals), "<SEAINFSLI><SEAIDSID/><SEAIDSID/></SEAINFSLI>");
}

TEST(TransportCollections, SealCountIsCheckedWhenTheBlockIsWritten) {
  SEAINFSLI seals;
  seals.SeaNumSLI2("99");
  // Fills the list to its upper bound of 99, giving each seal a distinct identity from S1 to S99.
  for (int i = 1; i <= 99; ++i) seals.SEAIDSID()->AddNew()->SeaIdeSID1("S" + std::to_string(i));
  const std::string written = Compact(seals);
  EXPECT_NE(written.find("<SeaIdeSID1>S99</SeaIdeSID1>"), std::string::npos);

  seals.SEAIDSID()->AddNew();  // accepted while filling
  EXPECT_EQ(seals.SEAIDSID()->Count(), 100);
  // The 100th seal is refused only when the block is written. The error names "CheckItemCount" and
  // gives both the count and the bounds.
  ExpectError([&] { Compact(seals); }, errc::ItemCount, "CheckItemCount",
              "The collection SEAIDSID holds 100 items; it must hold 0 to 99");
  // Removing the 100th item restores exactly the text written with 99 seals.
  seals.SEAIDSID()->Remove(100);
  EXPECT_EQ(Compact(seals), written);
}

TEST(TransportCollections, ItineraryListAsTheRootsMakeIt) {
  // The factory builds the itinerary collection from its class-name constant, element name "ITI",
  // an empty namespace and bounds 0 to 99.
  auto list = std::dynamic_pointer_cast<ITICol>(GetClassFactory()->CreateClassCollection(ClsName_ITICol, "ITI", "", 0, 99));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Meta().classId, 48);
  EXPECT_EQ(list->MinOccurs(), 0);
  EXPECT_TRUE(list->IsSuitableSubstitution("ITI"));
  EXPECT_FALSE(list->IsSuitableSubstitution("ITICol"));
  EXPECT_NO_THROW(list->ValidateCount(nullptr));  // empty lies within 0..99

  int events = 0;
  // The callback runs once for each AddNew and once for each Add, hence 2 by the check below.
  list->OnCollectionChange([&] { ++events; });
  auto first = list->AddNew();
  EXPECT_EQ(first->ElementName(), "ITI");
  EXPECT_EQ(first->Meta().classId, 19);
  auto elsewhere = std::make_shared<ITI>();
  elsewhere->PrivateSetElementName("Route");
  EXPECT_EQ(list->Add(elsewhere), elsewhere);
  EXPECT_EQ(elsewhere->ElementName(), "ITI");
  EXPECT_EQ(events, 2);

  while (list->Count() < 99) list->AddNew();
  EXPECT_NO_THROW(list->ValidateCount(nullptr));
  list->AddNew();
  ExpectError([&] { list->ValidateCount(nullptr); }, errc::ItemCount, "CheckItemCount",
              "The collection ITI holds 100 items; it must hold 0 to 99");
  events = 0;
  // Clear runs the callback once per removed item, so 100 times for 100 items.
  list->Clear();
  EXPECT_EQ(events, 100);
  EXPECT_EQ(list->Count(), 0);
}

namespace {

// The itinerary under a root: counted when the root is written, every
// routing country written as its own "ITI" element.
template <class Root>
void ExpectItineraryBounds() {
  auto root = std::make_shared<Root>();
  root->GOOITEGDS()->AddNew();  // the root's one required list
  auto list = root->ITI();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(root->ITI(), list);
  // The class id is compared with the class-name constant, the same value that makes the class id
  // 48 in the test above.
  EXPECT_EQ(list->Meta().classId, ClsName_ITICol);
  EXPECT_EQ(list->ElementName(), "ITI");
  EXPECT_EQ(list->ElementNamespace(), "");
  EXPECT_EQ(list->MinOccurs(), 0);
  EXPECT_EQ(list->MaxOccurs(), 99);
  EXPECT_EQ(list->Count(), 0);
  // An empty itinerary writes no "ITI" element at all.
  EXPECT_EQ(Compact(*root).find("<ITI>"), std::string::npos);

  // Odd values of i get "AT" and even values get "CH".
  for (int i = 1; i <= 99; ++i) list->AddNew()->CouOfRouCodITI1(i % 2 ? "AT" : "CH");
  const std::string written = Compact(*root);
  size_t count = 0;
  // Each search starts one character past the last match, so every "ITI" element is counted
  // exactly once.
  for (size_t at = written.find("<ITI><CouOfRouCodITI1>"); at != std::string::npos;
       at = written.find("<ITI><CouOfRouCodITI1>", at + 1))
    ++count;
  EXPECT_EQ(count, 99u);

  list->AddNew();  // the hundredth is accepted while filling
  ExpectError([&] { Compact(*root); }, errc::ItemCount, "CheckItemCount",
              "The collection ITI holds 100 items; it must hold 0 to 99");
}

}  // namespace

TEST(TransportCollections, TheRootsCountTheirItineraryWhenWritten) {
  // Both roots must show the same bounds and the same check when written.
  ExpectItineraryBounds<ID15A>();
  ExpectItineraryBounds<ID15AA>();
}

TEST(TransportCollections, ReadingTakesTheConsecutiveSealsAndAppendsThem) {
  SEAINFSLI seals;
  seals.SEAIDSID()->AddNew()->SeaIdeSID1("OLD");
  int events = 0;
  seals.SEAIDSID()->OnCollectionChange([&] { ++events; });
  // Reading appends to the list. "OLD" stays as item 1, and each of the three seals read adds one
  // change event. The comment between the seals is skipped.
  seals.FromXml(
      "<SEAINFSLI><SeaNumSLI2>3</SeaNumSLI2>"
      "<SEAIDSID><SeaIdeSID1>S1</SeaIdeSID1></SEAIDSID>"
      "<!-- passed over -->"
      "<SEAIDSID><SeaIdeSID1>S2</SeaIdeSID1><SeaIdeSID1LNG>de</SeaIdeSID1LNG></SEAIDSID>"
      "<SEAIDSID/>"
      "</SEAINFSLI>");
  EXPECT_EQ(seals.SeaNumSLI2(), "3");
  ASSERT_EQ(seals.SEAIDSID()->Count(), 4);
  EXPECT_EQ(events, 3);
  EXPECT_EQ(seals.SEAIDSID()->Item(1)->SeaIdeSID1(), "OLD");
  EXPECT_EQ(seals.SEAIDSID()->Item(3)->SeaIdeSID1LNG(), "de");
  EXPECT_EQ(seals.SEAIDSID()->Item(4)->ElementName(), "SEAIDSID");
  // A seal read as an empty element still becomes an item, with its identity absent.
  EXPECT_FALSE(seals.SEAIDSID()->Item(4)->IsValidSeaIdeSID1());
}

// ------------------------------------------------------------ documents

TEST(TransportDocuments, EachFilledBlockIsWrittenInEntryOrderAndReadBack) {
  auto seals = std::make_shared<SEAINFSLI>();
  seals->SeaNumSLI2("2");
  auto s1 = seals->SEAIDSID()->AddNew();
  s1->SeaIdeSID1("DE-4711");
  s1->SeaIdeSID1LNG("de");
  auto s2 = seals->SEAIDSID()->AddNew();
  // When written, the markup characters are escaped as &lt;, &gt; and &amp;.
  s2->SeaIdeSID1("Plombe <2> & Co");
  s2->SeaIdeSID1LNG("DE");
  ExpectDocument(seals,
                 "<SEAINFSLI><SeaNumSLI2>2</SeaNumSLI2>"
                 "<SEAIDSID><SeaIdeSID1>DE-4711</SeaIdeSID1><SeaIdeSID1LNG>de</SeaIdeSID1LNG></SEAIDSID>"
                 "<SEAIDSID><SeaIdeSID1>Plombe &lt;2&gt; &amp; Co</SeaIdeSID1><SeaIdeSID1LNG>DE</SeaIdeSID1LNG>"
                 "</SEAIDSID></SEAINFSLI>");

  // A seal identity on its own.
  auto seal = std::make_shared<SEAIDSID>();
  seal->SeaIdeSID1LNG("fr");
  ExpectDocument(seal, "<SEAIDSID><SeaIdeSID1LNG>fr</SeaIdeSID1LNG></SEAIDSID>");

  auto terms = std::make_shared<DELTER>();
  terms->IncCodTDL1("CIF");
  terms->ComCodTDL1("1");
  terms->ComInfDELTER387("Hamburg Hafen");
  terms->ComInfDELTER387LNG("de");
  ExpectDocument(terms,
                 "<DELTER><IncCodTDL1>CIF</IncCodTDL1><ComCodTDL1>1</ComCodTDL1>"
                 "<ComInfDELTER387>Hamburg Hafen</ComInfDELTER387><ComInfDELTER387LNG>de</ComInfDELTER387LNG>"
                 "</DELTER>");
  // Without its optional codes the information text follows the terms code.
  terms->IsValidComCodTDL1(false);
  terms->IsValidComInfDELTER387LNG(false);
  ExpectDocument(terms, "<DELTER><IncCodTDL1>CIF</IncCodTDL1><ComInfDELTER387>Hamburg Hafen</ComInfDELTER387></DELTER>");

  auto data = std::make_shared<TRADAT>();
  data->CurTRD1("EUR");
  // Amounts are written exactly as they were parsed, so the trailing zero in "12500.50" is kept.
  data->TotAmoInvTRD1(DecimalValue::Parse("12500.50"));
  data->ExcRatTRD1(DecimalValue::Parse("1.0825"));
  data->NatOfTraFirCodTRD1("1");
  data->NatOfTraSecCodTRD1("11");
  ExpectDocument(data,
                 "<TRADAT><CurTRD1>EUR</CurTRD1><TotAmoInvTRD1>12500.50</TotAmoInvTRD1><ExcRatTRD1>1.0825</ExcRatTRD1>"
                 "<NatOfTraFirCodTRD1>1</NatOfTraFirCodTRD1><NatOfTraSecCodTRD1>11</NatOfTraSecCodTRD1></TRADAT>");

  auto iti = std::make_shared<ITI>();
  iti->CouOfRouCodITI1("CH");
  ExpectDocument(iti, "<ITI><CouOfRouCodITI1>CH</CouOfRouCodITI1></ITI>");
}

TEST(TransportDocuments, ReadValuesAreCheckedAsALetChecksThem) {
  DELTER terms;
  // Reading runs the same facet checks as the setters: the two-digit code "12" fails on length,
  // and the error names the item.
  xmlbind::Error e = CatchError(
      [&] {
        terms.FromXml("<DELTER><IncCodTDL1>CIF</IncCodTDL1><ComCodTDL1>12</ComCodTDL1>"
                      "<ComInfDELTER387>x</ComInfDELTER387></DELTER>");
      },
      errc::LengthFacet);
  EXPECT_EQ(e.Source(), "DELTER.ComCodTDL1");

  TRADAT data;
  e = CatchError([&] { data.FromXml("<TRADAT><CurTRD1>EURO</CurTRD1></TRADAT>"); }, errc::LengthFacet);
  EXPECT_EQ(e.Source(), "TRADAT.CurTRD1");
  // A value refused while reading leaves its item absent.
  EXPECT_FALSE(data.IsValidCurTRD1());
  // An amount is read as a decimal; any decimal, a negative one too.
  data.FromXml("<TRADAT><TotAmoInvTRD1>-0.5</TotAmoInvTRD1></TRADAT>");
  EXPECT_EQ(data.TotAmoInvTRD1()->Lexical(), "-0.5");
  // A decimal comma is refused as lexically invalid, not as a facet error.
  CatchError([&] { data.FromXml("<TRADAT><ExcRatTRD1>1,5</ExcRatTRD1></TRADAT>"); }, errc::InvalidLexical);
}
