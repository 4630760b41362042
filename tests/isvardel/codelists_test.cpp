// Isvardel's eleven code lists: the same lists as Hermostyn's, member by
// member and text by text, converted alike; only the library named in the
// errors differs.
#include <gtest/gtest.h>

#include <string>

#include "Hermostyn/Hermostyn.hpp"
#include "Isvardel/Isvardel.hpp"
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace Isvardel;
using test::ExpectError;

namespace {
// Prefix of every Isvardel conversion error description; the list name and the bad input in
// brackets follow it, so Flag given 2 reads "Unknown enumeration value for Isvardel.Flag [2]".
const std::string kPrefix = "Unknown enumeration value for Isvardel.";
}  // namespace

// Walks both libraries' code lists by index in step, so the two libraries must register their
// lists in the same order; if they do not, the name check fails before any member is compared.
TEST(CodeLists, TheSameListsAsHermostynsConvertedAlike) {
  const xmlbind::LibraryMeta& mine = Isvardel::Library();
  const xmlbind::LibraryMeta& theirs = Hermostyn::Library();
  ASSERT_EQ(mine.codeListCount, 11);
  ASSERT_EQ(theirs.codeListCount, 11);
  auto conv = GetClassFactory()->EnumConverter();
  auto other = Hermostyn::GetClassFactory()->EnumConverter();
  // The published type library is read from the built library file, so member names are checked
  // against what a host sees as well as against the in-memory metadata.
  const xmlbind::TypeLibrary typelib = xmlbind::TypeLibrary::Read(ISVARDEL_LIBRARY);
  for (int32_t i = 0; i < mine.codeListCount; ++i) {
    const xmlbind::CodeListMeta& list = *mine.codeLists[i];
    const xmlbind::CodeListMeta& same = *theirs.codeLists[i];
    SCOPED_TRACE(list.name);
    EXPECT_STREQ(list.name, same.name);
    // Asserted rather than expected because the inner loop indexes both code arrays up to
    // list.count; a shorter Hermostyn list would be read past its end.
    ASSERT_EQ(list.count, same.count);
    const auto* published = typelib.FindEnum(list.name);
    ASSERT_NE(published, nullptr);
    // Same guard for the published values, which are indexed by v below.
    ASSERT_EQ(published->values.size(), static_cast<size_t>(list.count));
    for (int32_t v = 0; v < list.count; ++v) {
      EXPECT_STREQ(list.codes[v], same.codes[v]);
      EXPECT_STREQ(list.memberNames[v], same.memberNames[v]);
      EXPECT_EQ(published->values[static_cast<size_t>(v)].name, list.memberNames[v]);
      EXPECT_EQ(conv->ToString(list, v), other->ToString(same, v));
      // Reading a code back must give its own index, so codes within a list must be distinct: with
      // a duplicate, the later member would not come back as itself.
      EXPECT_EQ(conv->FromString(list, list.codes[v]), v);
    }
    // The same failures, naming each its own library.
    for (int32_t bad : {list.count, -1}) {
      // The two values are list.count, one past the last member, and -1, one before the first;
      // each must fail with error code 9 in both libraries.
      const auto mineError = test::CatchError([&] { conv->ToString(list, bad); }, 9);
      const auto theirError = test::CatchError([&] { other->ToString(same, bad); }, 9);
      // Source is compared across the libraries instead of against fixed text, so both must report
      // the failure from the same method name.
      EXPECT_EQ(mineError.Source(), theirError.Source());
      EXPECT_EQ(mineError.Description(), kPrefix + list.name + " [" + std::to_string(bad) + "]");
      EXPECT_EQ(theirError.Description(),
                "Unknown enumeration value for Hermostyn." + std::string(list.name) + " [" + std::to_string(bad) + "]");
    }
    // The empty code is refused instead of mapping to a member, and the source names the list's
    // own FromString method, for example FlagFromString.
    ExpectError([&] { conv->FromString(list, ""); }, 9, std::string(list.name) + "FromString",
                kPrefix + list.name + " []");
  }
}

// The typed wrappers take and return each list's own enum type instead of a list and an index, and
// must keep the same failure texts.
TEST(CodeLists, TypedConversionsAndTheirEdgeCases) {
  auto conv = GetClassFactory()->EnumConverter();
  EXPECT_EQ(conv->FlagFromString("1"), Flag_1);
  EXPECT_EQ(conv->FlagToString(Flag_0), "0");
  // The code DC815A converts to 157, and the next check ties the named constant to that same
  // number.
  EXPECT_EQ(conv->MessageTypesFromString("DC815A"), 157);
  EXPECT_EQ(MessageTypes_DC815A, 157);
  EXPECT_EQ(conv->MessageTypesFromString("DC715A"), MessageTypes_DC715A);
  EXPECT_EQ(conv->MessageTypesToString(MessageTypes_IK28), "IK28");
  // The code text need not match the member name, so ToString must return the stored code and not
  // something built from the identifier.
  EXPECT_EQ(conv->EoriAeoErrorCodeToString(EoriAeoErrorCode_GENMinusINusSEQUENCE), "GEN-INVALID-BYTE-SEQUENCE");
  EXPECT_EQ(conv->MonthOfYearToString(MonthOfYear_01), "01");
  EXPECT_EQ(conv->BusinessFuncionalityCodeToString(BusinessFuncionalityCode_P), "P");

  const std::string& p = kPrefix;
  // Casting 2 into Flag gives no member; the typed path reports it like the index path, with the
  // number in brackets.
  ExpectError([&] { conv->FlagToString(static_cast<Flag>(2)); }, 9, "FlagToString", p + "Flag [2]");
  // Code lookup is case-sensitive: the lower-case spelling is refused and quoted back as given.
  ExpectError([&] { conv->MessageTypesFromString("dc815a"); }, 9, "MessageTypesFromString",
              p + "MessageTypes [dc815a]");
  // 205 is no MessageTypes member, so the value is refused and shown as a number.
  ExpectError([&] { conv->MessageTypesToString(static_cast<MessageTypes>(205)); }, 9, "MessageTypesToString",
              p + "MessageTypes [205]");
  // "true" is not among Flag's codes, which are the texts "0" and "1" seen above.
  ExpectError([&] { conv->FlagFromString("true"); }, 9, "FlagFromString", p + "Flag [true]");
  // The text is not trimmed before lookup, so a leading space makes a valid month fail.
  ExpectError([&] { conv->MonthOfYearFromString(" 01"); }, 9, "MonthOfYearFromString", p + "MonthOfYear [ 01]");
}

// Separate factories hold separate converters, and each converter refers back to its own library's
// metadata.
TEST(CodeLists, EachLibraryKeepsItsOwnConverters) {
  ClassFactory a, b;
  EXPECT_NE(a.EnumConverter(), b.EnumConverter());
  EXPECT_EQ(&a.EnumConverter()->Library(), &Isvardel::Library());
  EXPECT_EQ(&Hermostyn::GetClassFactory()->EnumConverter()->Library(), &Hermostyn::Library());
  // The addresses are compared as untyped pointers, since the two converters' types come from
  // different libraries.
  EXPECT_NE(static_cast<const void*>(GetClassFactory()->EnumConverter().get()),
            static_cast<const void*>(Hermostyn::GetClassFactory()->EnumConverter().get()));
}
