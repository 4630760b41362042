// Helpers of the Hermostyn and Isvardel tests: the optional members of a class
// as a table, the identities that a type library must carry, and the member
// order of a dual interface.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComponentChecks.hpp"
#include "OptionalChecks.hpp"

namespace status {

// The optional members as a table, and the identities a type library must
// carry: the checks every library's tests share.
using test::ExpectIdentities;
using test::ExpectOptionalMembers;
using test::Identity;
using test::OptionalCase;

using test::MemberNames;

// The XML names of a class description's entries, in order.
inline std::vector<std::string> EntryNames(const xmlbind::ClassDescription& d) {
  std::vector<std::string> names;
  for (const auto& e : d.Entries()) names.push_back(e.xmlName);
  return names;
}

// The document methods that close every element class's interface.
inline std::vector<std::string> WithDocumentMethods(std::vector<std::string> names) {
  for (const char* m : {"ToXmlFile", "ToXml", "ToXmlStream", "FromXml", "FromXmlFile"}) names.push_back(m);
  return names;
}

}  // namespace status
