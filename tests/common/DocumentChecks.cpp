/*
 * Round-trips a written object through every output path: its text, a compact form without a
 * header, a CR LF file, and streams in UTF-8, UTF-16 and ISO-8859-1. Each path is read back
 * through FromXml or a FileLoader. The reference in each comparison is the object's own ToXml()
 * text, and every reading must reproduce it exactly. ExpectCompleteDeclaration parses that text
 * with XmlDocument, walks it with CheckComplete, then compares the classes it met with the
 * library's element classes.
 */
#include "DocumentChecks.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "Completeness.hpp"
#include "TestSupport.hpp"

namespace test {

// make is copied into the loader so the loader outlives the caller's function object. Each load
// reads into a fresh object, so one load never sees another's content.
FileLoader ReadInto(const std::function<std::shared_ptr<xmlbind::ElementObject>()>& make) {
  return [make](const std::string& file) {
    auto obj = make();
    obj->FromXmlFile(file);
    return obj;
  };
}

// Binary mode writes the encoded bytes untouched, so neither UTF-16 text nor CR LF line ends are
// changed on the way to disk.
void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ExpectFileReadsBack(xmlbind::ElementObject& written, const std::filesystem::path& file,
                         const FileLoader& load, const std::string& text) {
  written.ToXmlFile(file.string());
  EXPECT_NE(ReadFile(file).find("\r\n"), std::string::npos);
  auto back = load(file.string());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ToXml(), text);
}

void ExpectStreamsReadBack(xmlbind::ElementObject& written, const std::filesystem::path& dir,
                           const std::string& stem, const FileLoader& load, const std::string& text) {
  // Each encoding's enum number goes into the file name, so the three streams of one call land in
  // three files.
  for (auto encoding : {xmlbind::OutputEncoding_UTF8, xmlbind::OutputEncoding_UTF16, xmlbind::OutputEncoding_ISO88591}) {
    SCOPED_TRACE(encoding);
    const std::filesystem::path streamed = dir / (stem + "-" + std::to_string(encoding) + ".xml");
    WriteBytes(streamed, written.ToXmlStream(true, xmlbind::OutputFormatting_Indented, encoding));
    auto back = load(streamed.string());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ToXml(), text);
  }
}

void ExpectRootAndTwinReadBack(xmlbind::ElementObject& root, xmlbind::ElementObject& twin, const FileLoader& viaFactory,
                               const FileLoader& intoTwin, const std::filesystem::path& dir, const std::string& text) {
  // For each writer, message.xml is rewritten once per loader before that loader reads it back.
  for (xmlbind::ElementObject* writer : {&root, &twin}) {
    SCOPED_TRACE(writer->DispatchTypeName());
    for (const FileLoader& load : {viaFactory, intoTwin}) ExpectFileReadsBack(*writer, dir / "message.xml", load, text);
    ExpectStreamsReadBack(*writer, dir, "streamed", viaFactory, text);
  }
}

std::shared_ptr<xmlbind::ElementObject> ExpectReadsBackEveryWay(
    xmlbind::ElementObject& written, const std::function<std::shared_ptr<xmlbind::ElementObject>()>& newRoot,
    const FileLoader& viaFactory, const std::filesystem::path& dir, const std::string& compactStart) {
  const std::string text = written.ToXml();
  auto viaText = newRoot();
  viaText->FromXml(text);
  // text is taken before anything is written to disk and serves as the reference for every reading
  // after.
  EXPECT_EQ(viaText->ToXml(), text);

  const FileLoader sameClass = ReadInto(newRoot);
  ExpectFileReadsBack(written, dir / "declaration.xml", sameClass, text);
  ExpectFileReadsBack(written, dir / "declaration.xml", viaFactory, text);
  ExpectStreamsReadBack(written, dir, "declaration", sameClass, text);

  // Compact and without a header, it reads back to the same objects.
  const std::string compact = written.ToXml(false, xmlbind::OutputFormatting_Compact);
  // rfind from position 0 tests only whether compact starts with compactStart.
  EXPECT_EQ(compact.rfind(compactStart, 0), 0u);
  auto viaCompact = newRoot();
  viaCompact->FromXml(compact);
  EXPECT_EQ(viaCompact->ToXml(), text);
  return viaText;
}

void ExpectCompleteDeclaration(const std::string& text, const xmlbind::ClassMeta& rootMeta,
                               const std::string& rootName,
                               const std::function<size_t(std::string_view listName)>& expectedItems,
                               const std::string& absentClass) {
  xmlbind::XmlDocument document;
  // An ASSERT failing on a parse error ends the check, since the walk below needs a document
  // element.
  ASSERT_TRUE(document.LoadXml(text)) << document.ParseErrorReason();
  std::set<std::string> classes;
  std::vector<std::string> gaps;
  CheckComplete(*document.DocumentElement(), rootMeta, expectedItems, rootName, classes, gaps);
  EXPECT_EQ(gaps, std::vector<std::string>{});

  // Every element class is in the tree but the four annotations and the
  // one named absent.
  const xmlbind::LibraryMeta& library = *rootMeta.library;
  // Element class ids run from 1 to elementClassCount and index elementClasses at id - 1. The
  // classes set holds each name at most once, so its count is 0 or 1.
  for (int32_t id = 1; id <= library.elementClassCount; ++id) {
    const std::string name = library.elementClasses[id - 1]->className;
    const bool absent = name == "CodeList" || name == "Condition" || name == "Description" || name == "Rule" ||
                        name == absentClass;
    EXPECT_EQ(classes.count(name), absent ? 0u : 1u) << name;
  }
}

}  // namespace test
