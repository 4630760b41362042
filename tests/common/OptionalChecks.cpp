/*
 * Checks optional members of generated classes. A member's getter is refused with a fixed sentence
 * until its Valid flag is set, absent members appear in neither empty nor open-tag form in the
 * written XML, and setting the flag on an empty text member makes it present as an empty element.
 */
#include "OptionalChecks.hpp"

#include <gtest/gtest.h>

#include "TestSupport.hpp"

namespace test {

std::string NotValidSentence(const std::string& name) {
  // NotValidSentence("Price") gives "The Property Price is not valid. Set PriceValid = true".
  return "The Property " + name + " is not valid. Set " + name + "Valid = true";
}

void ExpectNotValid(const std::function<void()>& get, int32_t number, const std::string& source,
                    const std::string& name) {
  ExpectError(get, number, source, NotValidSentence(name));
}

void ExpectOptionalMembers(const std::vector<OptionalCase>& cases) {
  for (const OptionalCase& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_FALSE(c.isValid());
    ExpectNotValid(c.get, c.number, c.source, c.name);
    c.setValid(false);  // its current value: nothing happens
    EXPECT_FALSE(c.isValid());
    c.setValid(true);
    EXPECT_TRUE(c.isValid());
    // Once the flag is true, the getter must return without an error.
    EXPECT_NO_THROW(c.get());
    c.setValid(false);
    ExpectNotValid(c.get, c.number, c.source, c.name);
  }
}

void ExpectAbsentItems(xmlbind::ElementObject& obj, const std::vector<std::string>& names, int32_t number) {
  const std::string cls = obj.Meta().className;
  // The object is written once before the loop, so every name is checked against the same text.
  const std::string written = obj.ToXml(false);
  for (const std::string& name : names) {
    SCOPED_TRACE(cls + "." + name);
    ExpectNotValid([&] { obj.Invoke(name, xmlbind::InvokeKind_PropertyGet); }, number, cls + "." + name, name);
    EXPECT_FALSE(std::get<bool>(obj.Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyGet)));
    // Neither an open tag nor an empty-element tag may appear, which covers both ways a present
    // member could be written.
    EXPECT_EQ(written.find("<" + name + ">"), std::string::npos);
    EXPECT_EQ(written.find("<" + name + "/>"), std::string::npos);
  }
}

void ExpectFlagsMakeEmptyTextsPresent(xmlbind::ElementObject& obj, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    obj.Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyPut, {true});
    EXPECT_EQ(std::get<std::string>(obj.Invoke(name, xmlbind::InvokeKind_PropertyGet)), "");
    const std::string written = obj.ToXml(false);
    // Either empty form is accepted, since both mean an empty text.
    EXPECT_TRUE(written.find("<" + name + "/>") != std::string::npos ||
                written.find("<" + name + "></" + name + ">") != std::string::npos)
        << written;
    // Setting the flag to true a second time must leave it true and not reset the member.
    obj.Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyPut, {true});
    EXPECT_TRUE(std::get<bool>(obj.Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyGet)));
    obj.Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyPut, {false});
    // After the flag is cleared, the getter is refused again with error 7.
    CatchError([&] { obj.Invoke(name, xmlbind::InvokeKind_PropertyGet); }, 7);
  }
}

}  // namespace test
