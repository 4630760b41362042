// Helpers of the Hermostyn and Isvardel tests: the optional members of a class
// as a table, the identities that a type library must carry, and the member
// order of a dual interface.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

namespace status {

// One optional member: reading it while its flag is clear raises error
// `number` (7, or 8 for a code-list member) with this source, and a sentence
// that names `name` twice.
struct OptionalCase {
  std::string source;
  std::string name;
  int32_t number;
  std::function<void()> get;
  std::function<bool()> isValid;
  std::function<void(bool)> setValid;
};

// Checks every case on a new object: absent, raising its error; present after
// the flag is set; absent again after it is cleared.
inline void ExpectOptionalMembers(const std::vector<OptionalCase>& cases) {
  for (const OptionalCase& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string sentence = "The Property " + c.name + " is not valid. Set " + c.name + "Valid = true";
    EXPECT_FALSE(c.isValid());
    test::ExpectError(c.get, c.number, c.source, sentence);
    c.setValid(false);  // its current value: nothing happens
    EXPECT_FALSE(c.isValid());
    c.setValid(true);
    EXPECT_TRUE(c.isValid());
    EXPECT_NO_THROW(c.get());
    c.setValid(false);
    test::ExpectError(c.get, c.number, c.source, sentence);
  }
}

// The fixed identity of one class of a type library: its class identifier,
// its default interface's and, for a collection, its event interface's.
struct Identity {
  const char* name;
  const char* clsid;
  const char* iid;
  const char* eventIid;  // "" for none
};

inline void ExpectIdentities(const xmlbind::TypeLibrary& lib, const std::vector<Identity>& identities) {
  for (const Identity& id : identities) {
    SCOPED_TRACE(id.name);
    const auto* coclass = lib.FindClass(id.name);
    ASSERT_NE(coclass, nullptr);
    EXPECT_EQ(coclass->clsid.ToString(), id.clsid);
    const auto* itf = lib.FindInterface(std::string("_") + id.name);
    ASSERT_NE(itf, nullptr);
    EXPECT_EQ(itf->iid.ToString(), id.iid);
    EXPECT_TRUE(itf->dual);
    ASSERT_FALSE(coclass->interfaces.empty());
    EXPECT_EQ(coclass->interfaces[0].name, std::string("_") + id.name);
    EXPECT_TRUE(coclass->interfaces[0].isDefault);
    if (*id.eventIid != '\0') {
      const auto* events = lib.FindInterface(std::string("__") + id.name);
      ASSERT_NE(events, nullptr);
      EXPECT_EQ(events->iid.ToString(), id.eventIid);
      EXPECT_FALSE(events->dual);
      ASSERT_EQ(events->members.size(), 1u);
      EXPECT_EQ(events->members[0].name, "OnCollectionChange");
      EXPECT_EQ(events->members[0].dispid, 1);
    } else {
      EXPECT_EQ(lib.FindInterface(std::string("__") + id.name), nullptr);
    }
  }
}

// The member names of an interface in order, each property once.
inline std::vector<std::string> MemberNames(const xmlbind::TypeLibrary::Interface& itf) {
  std::vector<std::string> names;
  for (const auto& m : itf.members)
    if (names.empty() || names.back() != m.name) names.push_back(m.name);
  return names;
}

// The document methods that close every element class's interface.
inline std::vector<std::string> WithDocumentMethods(std::vector<std::string> names) {
  for (const char* m : {"ToXmlFile", "ToXml", "ToXmlStream", "FromXml", "FromXmlFile"}) names.push_back(m);
  return names;
}

}  // namespace status
