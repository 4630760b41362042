// A collection is a standard range: range-for, <algorithm> and <ranges> walk
// its items in order, each seen as the item class.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ranges>
#include <string>
#include <vector>

#include "Orvantel/Orvantel.hpp"

using namespace Orvantel;

using Authorisations = AuthorisationType05Col;
// These checks run at compile time, so a change that drops random access, sentinel comparison or
// sizing from the collection's iterator breaks the build rather than a test.
static_assert(std::random_access_iterator<Authorisations::iterator>);
static_assert(std::sentinel_for<Authorisations::iterator, Authorisations::iterator>);
static_assert(std::ranges::random_access_range<const Authorisations&>);
static_assert(std::ranges::sized_range<const Authorisations&>);
// The value type is the shared pointer itself, so algorithms copy and compare handles to the items
// in the list.
static_assert(std::same_as<std::ranges::range_value_t<Authorisations>, std::shared_ptr<AuthorisationType05>>);

namespace {

// AddNew appends an item and returns it, so the list ends up with one item per given type, in the
// order given.
std::shared_ptr<CC515C> WithAuthorisations(std::initializer_list<const char*> types) {
  auto declaration = std::make_shared<CC515C>();
  for (const char* type : types) declaration->Authorisation()->AddNew()->Type_(type);
  return declaration;
}

std::vector<std::string> Types(const Authorisations& list) {
  std::vector<std::string> types;
  for (const auto& authorisation : list) types.push_back(authorisation->Type_());
  return types;
}

}  // namespace

TEST(CollectionRange, RangeForAndAlgorithmsSeeTheItemsInOrder) {
  auto declaration = WithAuthorisations({"C512", "C513", "C512", "C514"});
  const Authorisations& list = *declaration->Authorisation();

  EXPECT_EQ(Types(list), (std::vector<std::string>{"C512", "C513", "C512", "C514"}));
  EXPECT_EQ(list.size(), 4u);
  EXPECT_FALSE(list.empty());
  EXPECT_EQ(std::ranges::distance(list), 4);

  // The iterator yields the very items that Item gives, 1-based there, 0-based here.
  auto it = std::find_if(list.begin(), list.end(), [](const auto& a) { return a->Type_() == "C513"; });
  ASSERT_NE(it, list.end());
  // find_if stops at the second item, so offset 1 from begin matches Item(2); in the same way,
  // begin()[3] and end() - 1 both reach Item(4).
  EXPECT_EQ(*it, list.Item(2));
  EXPECT_EQ(it - list.begin(), 1);
  EXPECT_EQ(list.begin()[3], list.Item(4));
  EXPECT_EQ(*(list.end() - 1), list.Item(4));

  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const auto& a) { return a->Type_() == "C512"; }), 2);
  EXPECT_EQ(std::ranges::count_if(list, [](const auto& a) { return a->Type_() == "C512"; }), 2);
  EXPECT_TRUE(std::ranges::all_of(list, [](const auto& a) { return a->ElementName() == "Authorisation"; }));

  std::vector<std::string> backwards;
  // Reverse iterators built from end and begin step back one item at a time and give the four
  // types backwards.
  for (auto r = std::make_reverse_iterator(list.end()); r != std::make_reverse_iterator(list.begin()); ++r)
    backwards.push_back((*r)->Type_());
  EXPECT_EQ(backwards, (std::vector<std::string>{"C514", "C512", "C513", "C512"}));

  std::vector<std::shared_ptr<AuthorisationType05>> copied(list.begin(), list.end());
  // Copying the range gives the same shared pointers, in the same order, as the vector that
  // NewEnum returns.
  EXPECT_EQ(copied, list.NewEnum());
}

TEST(CollectionRange, AnEmptyCollectionIsAnEmptyRange) {
  CC515C declaration;
  const Authorisations& list = *declaration.Authorisation();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
  EXPECT_TRUE(std::ranges::empty(list));
  Authorisations::iterator defaulted;
  EXPECT_EQ(defaulted, Authorisations::iterator());
}

// Clear empties a list at once when nothing listens, and step by step, one
// event per item, when something does; items held elsewhere live on.
TEST(CollectionRange, ClearWithAndWithoutAListener) {
  auto declaration = std::make_shared<CC515C>();
  auto list = declaration->Authorisation();
  for (int i = 0; i < 100000; ++i) list->AddNew();
  // kept shares ownership of the seventh item, since Item counts from 1, so it and its type
  // outlive the Clear that empties the 100000-item list.
  const auto kept = list->Item(7);
  kept->Type_("C512");
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(kept->Type_(), "C512");

  for (int i = 0; i < 3; ++i) list->AddNew();
  std::vector<int32_t> counts;
  // The listener reads Count at each event; clearing three items gives 2, 1 and 0, so items leave
  // one at a time and each event sees the list already shortened.
  list->OnCollectionChange([&] { counts.push_back(list->Count()); });
  list->Clear();
  EXPECT_EQ(counts, (std::vector<int32_t>{2, 1, 0}));
}
