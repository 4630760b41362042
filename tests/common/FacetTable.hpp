// Tables of facet cases: each field lets values into a fresh object that
// already holds a valid one. An accepted value must then be held; a refused
// one must leave the earlier value, and the refusal is raised on with the
// expected number and with the field's "Class.Property" as its source.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.hpp"
#include "xmlbind/Values.hpp"

namespace test {

using FieldSetter = std::function<void(const std::string&)>;

template <class T>
FieldSetter TextField(std::string valid, void (T::*let)(std::string_view), const std::string& (T::*get)() const) {
  return [=](const std::string& value) {
    auto obj = std::make_shared<T>();
    (obj.get()->*let)(valid);
    try {
      (obj.get()->*let)(value);
    } catch (...) {
      EXPECT_EQ((obj.get()->*get)(), valid);
      throw;
    }
    EXPECT_EQ((obj.get()->*get)(), value);
  };
}

// A number member holds the very object it is given.
template <class T, class V>
FieldSetter NumberField(std::string valid, void (T::*set)(std::shared_ptr<V>), std::shared_ptr<V> (T::*get)() const) {
  return [=](const std::string& value) {
    auto obj = std::make_shared<T>();
    auto first = V::Parse(valid);
    (obj.get()->*set)(first);
    auto next = V::Parse(value);
    try {
      (obj.get()->*set)(next);
    } catch (...) {
      EXPECT_EQ((obj.get()->*get)(), first);  // the very object set before
      throw;
    }
    EXPECT_EQ((obj.get()->*get)(), next);  // held, not copied
  };
}

template <class T>
FieldSetter IntegerField(std::string valid, void (T::*set)(std::shared_ptr<xmlbind::IntegerValue>),
                         std::shared_ptr<xmlbind::IntegerValue> (T::*get)() const) {
  return NumberField<T, xmlbind::IntegerValue>(std::move(valid), set, get);
}

template <class T>
FieldSetter DecimalField(std::string valid, void (T::*set)(std::shared_ptr<xmlbind::DecimalValue>),
                         std::shared_ptr<xmlbind::DecimalValue> (T::*get)() const) {
  return NumberField<T, xmlbind::DecimalValue>(std::move(valid), set, get);
}

// A date member copies the value it is given into its own object.
template <class T>
FieldSetter DateField(std::string valid, void (T::*set)(const std::shared_ptr<xmlbind::DateTimeValue>&),
                      std::shared_ptr<xmlbind::DateTimeValue> (T::*get)() const) {
  return [=](const std::string& value) {
    auto obj = std::make_shared<T>();
    (obj.get()->*set)(xmlbind::DateTimeValue::ParseDate(valid));
    auto next = xmlbind::DateTimeValue::ParseDate(value);
    try {
      (obj.get()->*set)(next);
    } catch (...) {
      EXPECT_EQ((obj.get()->*get)()->Lexical(), valid);
      throw;
    }
    EXPECT_EQ((obj.get()->*get)()->Lexical(), value);
  };
}

struct FacetCase {
  std::string value;
  int32_t error;  // 0: accepted
};

struct FieldCases {
  std::string source;  // "Class.Property": the source of a refusal, which names the entry checked
  FieldSetter let;
  std::vector<FacetCase> cases;
};

// Lets every case of every field and checks the outcome.
void RunFieldCases(const std::vector<FieldCases>& fields);

// A text member as a table row: its source, the member and its cases.
template <class T>
FieldCases Field(const std::string& source, void (T::*let)(std::string_view), const std::string& (T::*get)() const,
                 std::string valid, std::vector<FacetCase> cases) {
  return {source, TextField<T>(std::move(valid), let, get), std::move(cases)};
}

// The same for property of class T, whose source is "<class>.<property>".
template <class T>
FieldCases Field(const char* property, std::string valid, void (T::*let)(std::string_view),
                 const std::string& (T::*get)() const, std::vector<FacetCase> cases) {
  return {std::string(T::kMeta.className) + "." + property, TextField<T>(std::move(valid), let, get),
          std::move(cases)};
}

// s written n times.
std::string Repeat(const std::string& s, size_t n);

}  // namespace test
