// Helpers of the Dravolin tests: objects made by class name, members reached
// by name (the way a scripting host reaches them), and facet-table fields
// named "Class.Property".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "Dravolin/Dravolin.hpp"
#include "FacetTable.hpp"
#include "TestSupport.hpp"

namespace dravolin_test {

// The class id of an element class of the library, by class name.
inline int32_t ClassId(std::string_view className) {
  const xmlbind::LibraryMeta& lib = Dravolin::Library();
  for (int32_t id = 1; id <= lib.elementClassCount; ++id)
    if (className == lib.elementClasses[id - 1]->className) return id;
  ADD_FAILURE() << "no element class " << className;
  return 0;
}

// A new object of an element class, made by the thread's factory.
inline std::shared_ptr<xmlbind::ElementObject> New(std::string_view className) {
  return std::dynamic_pointer_cast<xmlbind::ElementObject>(Dravolin::GetClassFactory()->CreateClass(ClassId(className)));
}

// "Class.Property" split in two.
inline std::pair<std::string, std::string> Split(const std::string& source) {
  const size_t dot = source.find('.');
  return {source.substr(0, dot), source.substr(dot + 1)};
}

inline xmlbind::Variant Get(xmlbind::Dispatchable& obj, std::string_view property) {
  return obj.Invoke(property, xmlbind::InvokeKind_PropertyGet);
}

inline std::string GetText(xmlbind::Dispatchable& obj, std::string_view property) {
  return std::get<std::string>(Get(obj, property));
}

inline void Let(xmlbind::Dispatchable& obj, std::string_view property, xmlbind::Variant value) {
  obj.Invoke(property, xmlbind::InvokeKind_PropertyPut, {std::move(value)});
}

// A text member named "Class.Property" as a facet-table field: each value is
// let into a new object that already holds the valid one.
inline test::FieldSetter Text(const std::string& source, std::string valid) {
  const std::pair<std::string, std::string> names = Split(source);
  return [cls = names.first, property = names.second, valid](const std::string& value) {
    auto obj = New(cls);
    Let(*obj, property, valid);
    try {
      Let(*obj, property, value);
    } catch (...) {
      EXPECT_EQ(GetText(*obj, property), valid);
      throw;
    }
    EXPECT_EQ(GetText(*obj, property), value);
  };
}

}  // namespace dravolin_test
