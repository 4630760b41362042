// Helpers shared by the library tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "xmlbind/Error.hpp"
#include "xmlbind/ObjectModel.hpp"

namespace test {

// Runs f and expects it to raise an Error with this number and source, and a
// description that equals (or, with prefixOnly, starts with) description.
template <class F>
void ExpectError(F&& f, int32_t number, const std::string& source, const std::string& description = "",
                 bool prefixOnly = false) {
  try {
    f();
    ADD_FAILURE() << "expected error " << number << " from " << source;
  } catch (const xmlbind::Error& e) {
    EXPECT_EQ(e.Number(), number) << e.what();
    EXPECT_EQ(e.Source(), source) << e.what();
    if (!description.empty()) {
      if (prefixOnly)
        EXPECT_EQ(e.Description().substr(0, description.size()), description) << e.what();
      else
        EXPECT_EQ(e.Description(), description) << e.what();
    }
  }
}

// Runs f and expects an Error with this number; returns it for further checks.
template <class F>
xmlbind::Error CatchError(F&& f, int32_t number) {
  try {
    f();
  } catch (const xmlbind::Error& e) {
    EXPECT_EQ(e.Number(), number) << e.what();
    return e;
  }
  ADD_FAILURE() << "expected error " << number;
  return xmlbind::Error(0, "", "");
}

// The whole content of a file, byte for byte ("" when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// A compact document of one object (no declaration), for looking at single
// elements.
inline std::string Compact(xmlbind::ElementObject& obj) { return obj.ToXml(false, xmlbind::OutputFormatting_Compact); }

// A new T filled by fill (with n, for the fills that number their objects).
template <class T>
std::shared_ptr<T> Made(void (*fill)(T&)) {
  auto obj = std::make_shared<T>();
  fill(*obj);
  return obj;
}

template <class T>
std::shared_ptr<T> Made(void (*fill)(T&, int), int n) {
  auto obj = std::make_shared<T>();
  fill(*obj, n);
  return obj;
}

// A directory of one test's own, removed with its files when the test ends.
class ScratchDir {
 public:
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests carry "/" in their names; the directory is one level.
    std::string name = "xmlbind-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                       std::to_string(::getpid());
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const noexcept { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace test
