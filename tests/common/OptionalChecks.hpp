// Checks of optional members that every library's tests run alike: reading
// an absent one raises error 7 (8 for a code-list member) whose source is
// "Class.Property" and whose sentence names the member twice.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.hpp"
#include "xmlbind/xmlbind.hpp"

namespace test {

// "The Property <name> is not valid. Set <name>Valid = true".
std::string NotValidSentence(const std::string& name);

// get raises the error of an absent member.
void ExpectNotValid(const std::function<void()>& get, int32_t number, const std::string& source,
                    const std::string& name);

// One optional member, reached through its accessors.
struct OptionalCase {
  std::string source;  // "Class.Property"
  std::string name;    // the name the sentence gives
  int32_t number;
  std::function<void()> get;
  std::function<bool()> isValid;
  std::function<void(bool)> setValid;
};

// The OptionalCase of object's property: source "cls.property", the sentence
// naming name, error number; the accessors called on object where it is.
#define TEST_OPTIONAL_CASE(object, cls, property, name, number)                                    \
  test::OptionalCase {                                                                            \
    #cls "." #property, name, number, [&o = (object)] { (void)o.property(); },                    \
        [&o = (object)] { return o.IsValid##property(); }, [&o = (object)](bool v) { o.IsValid##property(v); } \
  }

// Checks every case on a new object: absent, raising its error; clearing the
// flag again changes nothing; present (with its default, unchecked) after the
// flag is set; absent again after it is cleared.
void ExpectOptionalMembers(const std::vector<OptionalCase>& cases);

// Each named optional item of a new object, reached by name, is absent: its
// Get raises the error (7, or 8 for a code list) and its flag reads false;
// writing the object leaves it out.
void ExpectAbsentItems(xmlbind::ElementObject& obj, const std::vector<std::string>& names, int32_t number = 7);

// Setting each named text item's flag makes it present with the empty text,
// which its own facets would refuse, and writes it as an empty element.
// Setting the flag to the value it has keeps the value; clearing it makes the
// item absent again.
void ExpectFlagsMakeEmptyTextsPresent(xmlbind::ElementObject& obj, const std::vector<std::string>& names);

// A new annotation CodeList: no name, its type attribute "technical" by
// default, and the flag of that attribute cannot be cleared (error 8, the
// value stays).
template <class CodeList>
void ExpectNewCodeListWithDefaultedType(CodeList& list) {
  EXPECT_EQ(list.ElementName(), "codeList");
  EXPECT_EQ(list.Name_(), "");
  EXPECT_EQ(list.Type_(), "technical");
  EXPECT_TRUE(list.IsValidType());
  ExpectError([&] { list.IsValidType(false); }, 8, "CodeList.Type_",
              "The Property Type_ has a a default value, and is an attribute, because of this it can not be removed "
              "from the schema.");
  EXPECT_TRUE(list.IsValidType());
  EXPECT_EQ(list.Type_(), "technical");
}

}  // namespace test
