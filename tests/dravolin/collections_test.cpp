// The collection classes: adding, positions, change events, reading a run of
// sibling elements, and the occurrences of every list, which are checked only
// when its holder is written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Dravolin/Dravolin.hpp"
#include "Phase4TransitDeclaration.hpp"
#include "TestSupport.hpp"

using namespace Dravolin;
using test::ExpectError;
namespace errc = xmlbind::errc;

// Positions are 1-based. Add(x, 1) inserts before position 1 and Add(x, nullopt, 2) inserts after
// position 2. Traced: AddNew gives [first], then [outsider, first], then [outsider, first, last],
// then [outsider, first, middle, last]. Each successful add raises one change event, 4 in all.
TEST(Collections, AddAddNewPositionsAndEvents) {
  CC015B root;
  auto iti = root.ITI();
  int changes = 0;
  iti->OnCollectionChange([&] { ++changes; });

  auto first = iti->AddNew();
  EXPECT_EQ(first->ElementName(), "ITI");
  EXPECT_EQ(first->CouOfRouCodITI1(), "");
  auto outsider = std::make_shared<ITI>();
  outsider->PrivateSetElementName("Route");
  // Add returns the item it was given and renames it to the list's element name, replacing
  // "Route".
  EXPECT_EQ(iti->Add(outsider, 1), outsider);  // before the first
  EXPECT_EQ(outsider->ElementName(), "ITI");
  auto last = iti->Add(std::make_shared<ITI>());
  auto middle = iti->Add(std::make_shared<ITI>(), std::nullopt, 2);  // after the second
  ASSERT_EQ(iti->Count(), 4);
  EXPECT_EQ(iti->Item(1), outsider);
  EXPECT_EQ(iti->Item(2), first);
  EXPECT_EQ(iti->Item(3), middle);
  EXPECT_EQ(iti->Item(4), last);
  EXPECT_EQ(changes, 4);

  // With 4 items, positions 0 and 5 and insertion before 9 are refused. Failed calls leave both
  // the count and the event count as they were.
  EXPECT_THROW(iti->Item(0), xmlbind::Error);
  EXPECT_THROW(iti->Item(5), xmlbind::Error);
  EXPECT_THROW(iti->Remove(5), xmlbind::Error);
  EXPECT_THROW(iti->Add(std::make_shared<ITI>(), 9), xmlbind::Error);
  EXPECT_EQ(iti->Count(), 4);
  EXPECT_EQ(changes, 4);

  // Removing position 2 (first) moves middle up into it; one event.
  iti->Remove(2);
  EXPECT_EQ(iti->Item(2), middle);
  EXPECT_EQ(changes, 5);
  // Clear raises one event for each item removed, so 3 items take the count from 5 to 8; clearing
  // an empty list raises none.
  iti->Clear();  // one event per item
  EXPECT_EQ(iti->Count(), 0);
  EXPECT_EQ(changes, 8);
  iti->Clear();
  EXPECT_EQ(changes, 8);

  // The list answers to its item's name; renaming it does not reach the items.
  EXPECT_TRUE(iti->IsSuitableSubstitution("ITI"));
  EXPECT_FALSE(iti->IsSuitableSubstitution("ITICol"));
  auto kept = iti->AddNew();
  // The element name is given to each item as it is added: the item added before the rename keeps
  // "ITI", and the next AddNew gets "Route".
  iti->PrivateSetElementName("Route");
  EXPECT_EQ(kept->ElementName(), "ITI");
  EXPECT_EQ(iti->AddNew()->ElementName(), "Route");
}

// FromXmlInt reads the run of ITI siblings that starts at firstIti. The comment and line break
// between the two ITI elements do not end the run. It returns the first sibling after the run,
// CARTRA100, and appends the items read after the one already held.
TEST(Collections, ReadingTakesTheRunOfItsElementsAndAppends) {
  xmlbind::XmlDocument doc;
  ASSERT_TRUE(doc.LoadXml("<CC015B><ITI><CouOfRouCodITI1>SI</CouOfRouCodITI1></ITI><!-- via -->\n"
                          "<ITI><CouOfRouCodITI1>AT</CouOfRouCodITI1></ITI><CARTRA100/></CC015B>"));
  const xmlbind::XmlNode& parent = *doc.DocumentElement();
  const xmlbind::XmlNode* firstIti = parent.firstChild();
  CC015B root;
  auto iti = root.ITI();
  iti->AddNew()->CouOfRouCodITI1("HR");
  int changes = 0;
  iti->OnCollectionChange([&] { ++changes; });
  const xmlbind::XmlNode* next = iti->FromXmlInt(&parent, firstIti, nullptr, false);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->baseName(), "CARTRA100");
  ASSERT_EQ(iti->Count(), 3);  // appended to the item already held
  EXPECT_EQ(iti->Item(2)->CouOfRouCodITI1(), "SI");
  EXPECT_EQ(iti->Item(3)->CouOfRouCodITI1(), "AT");
  EXPECT_EQ(iti->Item(3)->ElementName(), "ITI");
  // The handler is attached after "HR" was added, so the 2 events are one for each item read.
  EXPECT_EQ(changes, 2);
  // Starting from no node reads nothing and returns null.
  EXPECT_EQ(iti->FromXmlInt(&parent, nullptr, nullptr, false), nullptr);

  // A run that ends with the last sibling returns nothing.
  xmlbind::XmlDocument only;
  ASSERT_TRUE(only.LoadXml("<x><ITI><CouOfRouCodITI1>DE</CouOfRouCodITI1></ITI></x>"));
  // When the run ends at the last sibling, the return is null, and the one item read is still
  // appended, making 4.
  EXPECT_EQ(iti->FromXmlInt(only.DocumentElement(), only.DocumentElement()->firstChild(), nullptr, false), nullptr);
  EXPECT_EQ(iti->Count(), 4);
}

// Every list of the declaration holds between its bounds only when written:
// adding never checks, writing does, before anything is written, and reading
// takes any number.
TEST(Collections, EveryListIsCountedWhenItsHolderIsWritten) {
  // breakIt takes a freshly built, valid declaration, pushes one list outside its bounds, and
  // returns a closure that puts the list back.
  struct Case {
    const char* what;
    // Brings the declaration outside the list's bounds; returns the way back.
    std::function<std::function<void()>(CC015B&)> breakIt;
    const char* description;
  };
  // These two reach the first goods item and the first reference of the first guarantee, which
  // hold the nested lists below.
  auto item = [](CC015B& d) { return d.GOOITEGDS()->Item(1); };
  auto reference = [](CC015B& d) { return d.GUAGUA()->Item(1)->GUAREFREF()->Item(1); };
  // Adds copies of the list's first item up to count; the repair removes them again.
  auto fill = [](auto list, int32_t count) {
    // Item(1) is added again and again until the list reaches count; the repair removes from the
    // end down to the original count.
    const int32_t before = list->Count();
    while (list->Count() < count) list->Add(list->Item(1));
    return std::function<void()>([list, before] {
      while (list->Count() > before) list->Remove(list->Count());
    });
  };
  auto empty = [](auto list) {
    // NewEnum takes the items before Clear, so the repair can add them back in their original
    // order.
    auto items = list->NewEnum();
    list->Clear();
    return std::function<void()>([list, items] {
      for (const auto& i : items) list->Add(i);
    });
  };
  // Each description reads "at least min" when the list has no upper bound and "min to max"
  // otherwise. Every case sits one step outside a bound: 0 below a minimum of 1, or 10 and 100
  // above maxima of 9 and 99.
  const std::vector<Case> cases = {
      {"no goods item", [empty](CC015B& d) { return empty(d.GOOITEGDS()); },
       "The collection GOOITEGDS holds 0 items; it must hold at least 1"},
      {"no guarantee", [empty](CC015B& d) { return empty(d.GUAGUA()); },
       "The collection GUAGUA holds 0 items; it must hold 1 to 9"},
      {"10 guarantees", [fill](CC015B& d) { return fill(d.GUAGUA(), 10); },
       "The collection GUAGUA holds 10 items; it must hold 1 to 9"},
      {"10 offices of transit", [fill](CC015B& d) { return fill(d.CUSOFFTRARNS(), 10); },
       "The collection CUSOFFTRARNS holds 10 items; it must hold 0 to 9"},
      {"100 countries of routing", [fill](CC015B& d) { return fill(d.ITI(), 100); },
       "The collection ITI holds 100 items; it must hold 0 to 99"},
      {"100 guarantee references", [fill](CC015B& d) { return fill(d.GUAGUA()->Item(1)->GUAREFREF(), 100); },
       "The collection GUAREFREF holds 100 items; it must hold 0 to 99"},
      {"100 limitations", [fill, reference](CC015B& d) { return fill(reference(d)->VALLIMNONECLIM(), 100); },
       "The collection VALLIMNONECLIM holds 100 items; it must hold 0 to 99"},
      {"no seal identity", [empty](CC015B& d) { return empty(d.SEAINFSLI()->SEAIDSID()); },
       "The collection SEAIDSID holds 0 items; it must hold at least 1"},
      {"no package", [empty, item](CC015B& d) { return empty(item(d)->PACGS2()); },
       "The collection PACGS2 holds 0 items; it must hold 1 to 99"},
      {"100 packages", [fill, item](CC015B& d) { return fill(item(d)->PACGS2(), 100); },
       "The collection PACGS2 holds 100 items; it must hold 1 to 99"},
      {"10 previous references", [fill, item](CC015B& d) { return fill(item(d)->PREADMREFAR2(), 10); },
       "The collection PREADMREFAR2 holds 10 items; it must hold 0 to 9"},
      {"100 produced documents", [fill, item](CC015B& d) { return fill(item(d)->PRODOCDC2(), 100); },
       "The collection PRODOCDC2 holds 100 items; it must hold 0 to 99"},
      {"100 special mentions", [fill, item](CC015B& d) { return fill(item(d)->SPEMENMT2(), 100); },
       "The collection SPEMENMT2 holds 100 items; it must hold 0 to 99"},
      {"100 container numbers", [fill, item](CC015B& d) { return fill(item(d)->CONNR2(), 100); },
       "The collection CONNR2 holds 100 items; it must hold 0 to 99"},
      {"10 sensitive goods", [fill, item](CC015B& d) { return fill(item(d)->SGICODSD2(), 10); },
       "The collection SGICODSD2 holds 10 items; it must hold 0 to 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = example::BuildPhase4TransitDeclaration(2);
    std::function<void()> repair;
    // Breaking the list must not throw, because adding and removing never check the bounds.
    ASSERT_NO_THROW(repair = c.breakIt(*d));
    std::string text = "untouched";
    // ToXml throws before it returns, so text stays "untouched". ToXmlStream refuses the same
    // count. After the repair, the written text must read back into a CC015B that writes the same
    // text again.
    ExpectError([&] { text = d->ToXml(); }, errc::ItemCount, "CheckItemCount", c.description);
    EXPECT_EQ(text, "untouched");
    ExpectError([&] { d->ToXmlStream(); }, errc::ItemCount, "CheckItemCount", c.description);
    repair();
    ASSERT_NO_THROW(text = d->ToXml());
    auto back = std::dynamic_pointer_cast<CC015B>(GetClassFactory()->FromXml(text));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ToXml(), text);
  }
}

// A document written from a valid declaration has every element of one list removed. Reading
// accepts the missing items, and writing the result back raises the same count error.
TEST(Collections, ReadingTakesAnyCountAndWritingBackRefusesIt) {
  const std::string full = example::BuildPhase4TransitDeclaration(1)->ToXml();
  // The document without every element from `open` to `close`.
  auto without = [&full](const std::string& open, const std::string& close) {
    std::string text = full;
    // Each pass erases from an occurrence of open through the first close after it, until none is
    // left. This works because these elements do not nest inside themselves.
    for (size_t begin; (begin = text.find(open)) != std::string::npos;)
      text.erase(begin, text.find(close, begin) + close.size() - begin);
    return text;
  };
  struct Case {
    std::string document;
    const char* description;
  };
  for (const Case& c :
       {Case{without("<PACGS2>", "</PACGS2>"), "The collection PACGS2 holds 0 items; it must hold 1 to 99"},
        Case{without("<GUAGUA>", "</GUAGUA>"), "The collection GUAGUA holds 0 items; it must hold 1 to 9"},
        Case{without("<SEAIDSID>", "</SEAIDSID>"), "The collection SEAIDSID holds 0 items; it must hold at least 1"}}) {
    SCOPED_TRACE(c.description);
    std::shared_ptr<CC015B> d;
    ASSERT_NO_THROW(d = std::dynamic_pointer_cast<CC015B>(GetClassFactory()->FromXml(c.document)));
    ASSERT_NE(d, nullptr);
    ExpectError([&] { d->ToXml(); }, errc::ItemCount, "CheckItemCount", c.description);
  }
}

// A new holder creates each of its lists at once: not null, empty, in no namespace, with its own
// class id, element name and bounds. A MaxOccurs of -1, as on SEAIDSID, is the list with no upper
// bound that the errors above call "at least 1".
TEST(Collections, NewHoldersCreateTheirListsWithTheirBounds) {
  struct List {
    std::shared_ptr<xmlbind::CollectionObject> list;
    const char* name;
    int32_t min, max, classId;
  };
  GOOITEGDS item;
  GUAGUA guarantee;
  GUAREFREF reference;
  SEAINFSLI seals;
  for (const List& l : {List{item.PREADMREFAR2(), "PREADMREFAR2", 0, 9, ClsName_PREADMREFAR2Col},
                        List{item.PRODOCDC2(), "PRODOCDC2", 0, 99, ClsName_PRODOCDC2Col},
                        List{item.SPEMENMT2(), "SPEMENMT2", 0, 99, ClsName_SPEMENMT2Col},
                        List{item.CONNR2(), "CONNR2", 0, 99, ClsName_CONNR2Col},
                        List{item.PACGS2(), "PACGS2", 1, 99, ClsName_PACGS2Col},
                        List{item.SGICODSD2(), "SGICODSD2", 0, 9, ClsName_SGICODSD2Col},
                        List{guarantee.GUAREFREF(), "GUAREFREF", 0, 99, ClsName_GUAREFREFCol},
                        List{reference.VALLIMNONECLIM(), "VALLIMNONECLIM", 0, 99, ClsName_VALLIMNONECLIMCol},
                        List{seals.SEAIDSID(), "SEAIDSID", 1, -1, ClsName_SEAIDSIDCol}}) {
    SCOPED_TRACE(l.name);
    ASSERT_NE(l.list, nullptr);
    EXPECT_EQ(l.list->Meta().classId, l.classId);
    EXPECT_EQ(l.list->ElementName(), l.name);
    EXPECT_EQ(l.list->ElementNamespace(), "");
    EXPECT_EQ(l.list->MinOccurs(), l.min);
    EXPECT_EQ(l.list->MaxOccurs(), l.max);
    EXPECT_EQ(l.list->Count(), 0);
    EXPECT_TRUE(l.list->IsSuitableSubstitution(l.name));
  }
  // Items take the list's element name however they come in.
  auto mention = std::make_shared<SPEMENMT2>();
  // Add gives the item the list's element name, replacing "Mention".
  mention->PrivateSetElementName("Mention");
  item.SPEMENMT2()->Add(mention);
  EXPECT_EQ(mention->ElementName(), "SPEMENMT2");
  EXPECT_EQ(item.CONNR2()->AddNew()->ElementName(), "CONNR2");
  // AddNew's VALLIMNONECLIM holds its code member at value 0, the first member AD.
  EXPECT_EQ(reference.VALLIMNONECLIM()->AddNew()->NotValForOthConPLIM2(), CountryCodesGnagementNonEc_AD);
  // A single child stays null until it is set. Setting it renames it to the member's element name,
  // and setting null removes it again.
  EXPECT_EQ(reference.VALLIMECVLE(), nullptr);
  auto ec = std::make_shared<VALLIMECVLE>();
  ec->PrivateSetElementName("Limit");
  reference.VALLIMECVLE(ec);
  EXPECT_EQ(ec->ElementName(), "VALLIMECVLE");
  reference.VALLIMECVLE(nullptr);
  EXPECT_EQ(reference.VALLIMECVLE(), nullptr);

  // A new goods item has its two texts empty, nothing optional present and no trader.
  EXPECT_EQ(item.IteNumGDS7(), "");
  EXPECT_EQ(item.GooDesGDS23(), "");
  EXPECT_EQ(item.TRACONCO2(), nullptr);
  EXPECT_EQ(item.TRACONCE2(), nullptr);
  EXPECT_EQ(item.TRACORSECGOO021(), nullptr);
  EXPECT_EQ(item.TRACONSECGOO013(), nullptr);
  auto consignee = std::make_shared<TRACONCE2>();
  item.TRACONCE2(consignee);
  EXPECT_EQ(item.TRACONCE2(), consignee);
  EXPECT_EQ(consignee->ElementName(), "TRACONCE2");
  EXPECT_FALSE(consignee->IsSuitableSubstitution("TRACONCE1"));
}
