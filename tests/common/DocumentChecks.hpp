// Round trips of a written document through a file and through streams in
// each output encoding, as every library's tests run them on their own
// declarations: what the object wrote must read back, through the loader
// the test gives, to the same text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xmlbind/xmlbind.hpp"

namespace test {

// Reads a document file into a new object: the object, or null when it is
// not of the class the loader asks for.
using FileLoader = std::function<std::shared_ptr<xmlbind::ElementObject>(const std::string& file)>;

// A loader that reads the file into a new object that make gives.
FileLoader ReadInto(const std::function<std::shared_ptr<xmlbind::ElementObject>()>& make);

// Writes bytes to a file as they are.
void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

// The object's file, at file, ends its lines in CR LF and reads back through
// load to text.
void ExpectFileReadsBack(xmlbind::ElementObject& written, const std::filesystem::path& file,
                         const FileLoader& load, const std::string& text);

// In UTF-8, UTF-16 and ISO-8859-1, the object's indented stream with its
// header, saved to "<stem>-<encoding>.xml" in dir, reads back through load to
// text.
void ExpectStreamsReadBack(xmlbind::ElementObject& written, const std::filesystem::path& dir,
                           const std::string& stem, const FileLoader& load, const std::string& text);

// What the root and its twin each write, to a file (CR LF) and to streams in
// every encoding, reads back to text: the file through the factory and into
// a new twin, the streams through the factory.
void ExpectRootAndTwinReadBack(xmlbind::ElementObject& root, xmlbind::ElementObject& twin, const FileLoader& viaFactory,
                               const FileLoader& intoTwin, const std::filesystem::path& dir, const std::string& text);

// A document read the four ways a host reads one: by the library's factory
// from its file and from its text, and into a new Root from its file and from
// its text; each with the name of its way (null where the factory made
// another class).
template <class Root>
std::vector<std::pair<std::string, std::shared_ptr<Root>>> LoadedEveryWay(
    const std::shared_ptr<xmlbind::ClassFactoryBase>& factory, const std::filesystem::path& file,
    const std::string& text) {
  auto intoNew = [&](bool fromFile) {
    auto root = std::make_shared<Root>();
    if (fromFile)
      root->FromXmlFile(file.string());
    else
      root->FromXml(text);
    return root;
  };
  return {{"factory file", std::dynamic_pointer_cast<Root>(factory->FromXmlFile(file.string()))},
          {"factory text", std::dynamic_pointer_cast<Root>(factory->FromXml(text))},
          {"object file", intoNew(true)},
          {"object text", intoNew(false)}};
}

// The declaration written reads back to the same text: from its text and
// from its compact form without a header (which starts with compactStart)
// into a new root that newRoot makes; and from its file and its streams both
// into such a root and through the factory's loader. Returns the root read
// from the text.
std::shared_ptr<xmlbind::ElementObject> ExpectReadsBackEveryWay(
    xmlbind::ElementObject& written, const std::function<std::shared_ptr<xmlbind::ElementObject>()>& newRoot,
    const FileLoader& viaFactory, const std::filesystem::path& dir, const std::string& compactStart);

// The written declaration holds every optional member, every list with the
// number of items expectedItems gives, and every element class of its library
// but the four annotation classes and absentClass.
void ExpectCompleteDeclaration(const std::string& text, const xmlbind::ClassMeta& rootMeta,
                               const std::string& rootName,
                               const std::function<size_t(std::string_view listName)>& expectedItems,
                               const std::string& absentClass);

}  // namespace test
