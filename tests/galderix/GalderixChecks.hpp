// Checks that the Galderix tests run on many members alike: the error of an
// absent optional item, and validity flags that make an item present with
// its default without any check.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.hpp"
#include "xmlbind/xmlbind.hpp"

namespace galderix_test {

// Each named optional item of a new object is absent: its Get raises the
// error (7, or 8 for a code list) whose source is "Class.Property" and whose
// sentence names the element twice; writing the object leaves it out.
inline void ExpectAbsentItems(xmlbind::ElementObject& obj, const std::vector<std::string>& names, int32_t number = 7) {
  const std::string cls = obj.Meta().className;
  const std::string written = obj.ToXml(false);
  for (const std::string& name : names) {
    SCOPED_TRACE(cls + "." + name);
    test::ExpectError([&] { obj.Invoke(name, xmlbind::InvokeKind_PropertyGet); }, number, cls + "." + name,
                      "The Property " + name + " is not valid. Set " + name + "Valid = true");
    EXPECT_FALSE(std::get<bool>(obj.Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyGet)));
    EXPECT_EQ(written.find("<" + name + ">"), std::string::npos);
    EXPECT_EQ(written.find("<" + name + "/>"), std::string::npos);
  }
}

// Setting each named text item's flag makes it present with the empty text,
// which its own facets would refuse, and writes it as an empty element.
// Setting the flag to the value it has keeps the value; clearing it makes the
// item absent again.
inline void ExpectFlagsMakeEmptyTextsPresent(xmlbind::ElementObject& obj, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    obj.Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyPut, {true});
    EXPECT_EQ(std::get<std::string>(obj.Invoke(name, xmlbind::InvokeKind_PropertyGet)), "");
    const std::string written = obj.ToXml(false);
    EXPECT_TRUE(written.find("<" + name + "/>") != std::string::npos ||
                written.find("<" + name + "></" + name + ">") != std::string::npos)
        << written;
    obj.Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyPut, {true});
    EXPECT_TRUE(std::get<bool>(obj.Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyGet)));
    obj.Invoke("IsValid" + name, xmlbind::InvokeKind_PropertyPut, {false});
    test::CatchError([&] { obj.Invoke(name, xmlbind::InvokeKind_PropertyGet); }, 7);
  }
}

}  // namespace galderix_test
