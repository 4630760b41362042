// Class descriptions built from a hand-written class: name resolution,
// facet checks and the rule that a failed build is not kept.
#include <gtest/gtest.h>

#include "xmlbind/xmlbind.hpp"

namespace {

using namespace xmlbind;

// Returns null; kLibrary holds this function in its factory slot.
std::shared_ptr<ClassFactoryBase> NoFactory() { return nullptr; }

const CodeListMeta* const kNoLists[] = {nullptr};
const LibraryMeta kLibrary = {"Sample", "urn:sample", nullptr, 0, nullptr, 0, nullptr, 1, 0, kNoLists, 0, &NoFactory, nullptr};

// Entry 1 is a decimal element with a pattern and bounds from 0.5 to 99999999999999999999.99; the
// tests below show both ends are accepted. Entry 2 is an optional text element with a length facet
// and the flag member IsValidCode. Both entries name members that are resolved against the member
// list.
const EntrySpec kEntries[] = {
    {EntryKind::SimpleElement, false, "amount", "", "Amount", "", EntryTypeCode_Decimal, 1, "\\d+(\\.\\d+)?", -1, -1,
     -1, "0.5", "99999999999999999999.99", nullptr, nullptr, 0, 0, 0, 0, nullptr},
    {EntryKind::OptionalSimpleElement, true, "code", "", "CODE", "IsValidCode", EntryTypeCode_String, 2, nullptr, 2, 4,
     -1, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr},
};

// The entry spells its member "CODE". It resolves to "Code" here only because names are matched
// without regard to case.
const MemberSpec kGoodMembers[] = {
    {"Amount", MemberKind::Decimal, 1},
    {"Code", MemberKind::Text, 2},
    {"IsValidCode", MemberKind::Flag, 2},
};
// No member here matches "CODE" in any case, so a description built from this list fails with
// UnknownMember.
const MemberSpec kBadMembers[] = {
    {"Amount", MemberKind::Decimal, 1},
    {"Kode", MemberKind::Text, 2},
};

// Only the member list changes between the tests; the library, the entries and the entry count
// stay fixed.
ClassMeta SampleMeta(const MemberSpec* members, int32_t count) {
  return ClassMeta{&kLibrary, 1, "Sample", "Sample", "urn:sample", kEntries, 2, members, count, nullptr};
}

}  // namespace

TEST(ClassDescription, ResolvesNamesIgnoringCaseAndChecksFacetsExactly) {
  ClassMeta meta = SampleMeta(kGoodMembers, 3);
  DescriptionSlot slot;
  ClassDescription& d = slot.Get(meta);
  // Get builds on the first call and hands back the same description after that.
  EXPECT_EQ(&d, &slot.Get(meta));
  EXPECT_EQ(d.EntryAt(2).memberName, "Code");  // the entry names it "CODE"
  EXPECT_EQ(d.EntryAt(2).member, 2);
  // Both entries are elements, so attributes would start one past them, at 3.
  EXPECT_EQ(d.FirstAttribute(), 3);

  struct Case {
    const char* value;
    int32_t number;  // 0: accepted
  } cases[] = {
      {"0.5", 0},
      {"0.50", 0},
      {"0.49999999999999999999999", errc::BoundFacet},
      {"99999999999999999999.99", 0},
      {"99999999999999999999.990000001", errc::BoundFacet},
      {"100000000000000000000", errc::BoundFacet},
      {"1e3", errc::InvalidLexical},
  };
  // Each value is checked against entry 1. "0.50" passes because bounds compare numbers, not text.
  // The value just under 0.5, and the one over the maximum in the ninth extra decimal, would round
  // onto a bound as a double; here they are refused, so the comparison is exact. "1e3" is not a
  // decimal lexical form.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    try {
      d.ValidateValue(1, DecimalValue(c.value));
      EXPECT_EQ(c.number, 0);
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), c.number) << e.what();
    }
  }
  // Lengths count characters, not bytes.
  EXPECT_NO_THROW(d.ValidateValue(2, "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"));  // four characters, eight bytes
  try {
    d.ValidateValue(2, "a");
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), errc::LengthFacet);
    // Source names the class and the member, not the XML name "code".
    EXPECT_EQ(e.Source(), "Sample.Code");
  }
}

TEST(ClassDescription, AFailedBuildIsNotKept) {
  ClassMeta meta = SampleMeta(kBadMembers, 2);
  DescriptionSlot slot;
  try {
    // The throw happens inside Get, and the slot keeps nothing from the failed build.
    slot.Get(meta);
    ADD_FAILURE() << "a description naming a missing member must not build";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), errc::UnknownMember);
    // The description names the member spelling that could not be resolved.
    EXPECT_NE(e.Description().find("CODE"), std::string::npos) << e.what();
  }
  // The next use builds again, and succeeds once the class has the member.
  meta.members = kGoodMembers;
  meta.memberCount = 3;
  // The slot builds again from the corrected record instead of replaying the failure.
  EXPECT_EQ(slot.Get(meta).EntryCount(), 2);
}

TEST(ClassDescription, EntriesAreAddedInOrderWithElementsFirst) {
  ClassDescription d;
  d.AddSimpleElement("a", "", "A", EntryTypeCode_String, "", 1, "", -1, -1, "", "", "", "", -1);
  d.AddEnumAttribute("x", "", "X", "IsValidX", -1, "FlagToString", "FlagFromString", 0);
  EXPECT_EQ(d.FirstAttribute(), 2);
  // Entry 1 got no pattern, no lengths and no bounds, so it carries no facet.
  EXPECT_FALSE(d.EntryAt(1).hasFacet);
  // An element added after an attribute is refused: elements must all come before attributes.
  EXPECT_THROW(d.AddSimpleElement("b", "", "B", EntryTypeCode_String, "", 1, "", -1, -1, "", "", "", "", -1), Error);
  // A pattern that does not compile is refused when it is added.
  ClassDescription bad;
  EXPECT_THROW(bad.AddSimpleElement("c", "", "C", EntryTypeCode_String, "", 1, "[a-", -1, -1, "", "", "", "", -1),
               Error);
}
