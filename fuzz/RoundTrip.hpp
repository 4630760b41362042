// The round-trip property every library's fuzz target checks. Each library's
// regression test replays the inputs kept under tests/data/fuzz-regressions/
// (and the library's seed corpus) through the same function without
// libFuzzer.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "xmlbind/Document.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/Factory.hpp"
#include "xmlbind/ObjectModel.hpp"

namespace fuzzing {

enum class Outcome {
  Refused,      // reading the input raised an xmlbind::Error
  NotWritable,  // the input was read, but writing it raised an xmlbind::Error
  RoundTripped  // written, read back and written again to the same text
};

inline const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Refused: return "Refused";
    case Outcome::NotWritable: return "NotWritable";
    case Outcome::RoundTripped: return "RoundTripped";
  }
  return "?";
}

struct RoundTripResult {
  Outcome outcome = Outcome::Refused;
  // The refusal of a Refused or NotWritable input.
  std::string error;
  // Empty unless the property broke: then it says how.
  std::string failure;
};

// What reading a text gives: the error, or the text the loaded tree writes.
inline std::string ReadOutcome(const std::function<std::shared_ptr<xmlbind::XmlObjectBase>()>& read) {
  try {
    auto object = std::dynamic_pointer_cast<xmlbind::ElementObject>(read());
    if (object == nullptr) return "no element object";
    try {
      return "read, writes:\n" + object->ToXml();
    } catch (const xmlbind::Error& e) {
      return "read, not writable: " + std::string(e.what());
    }
  } catch (const xmlbind::Error& e) {
    return "refused: " + std::string(e.what());
  }
}

// A file of this process's own in the temporary folder, which holds the
// input being checked; removed when the process ends.
class InputFile {
 public:
  InputFile()
      : path_((std::filesystem::temp_directory_path() / ("xmlbind-fuzz-" + std::to_string(::getpid()) + ".xml"))
                  .string()) {}
  ~InputFile() { std::remove(path_.c_str()); }
  const std::string& Write(std::string_view bytes) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path_;
  }

 private:
  std::string path_;
};

// The class factory reads a document of the common shape with its own
// reader, binding from its events, and any other through libxml2's nodes;
// reading the same input through libxml2's nodes alone must give the same,
// from the text and from a file of its bytes (which a file's byte order mark
// and declared encoding decode, where the text is taken as UTF-8 as it is).
inline std::string ReadersDisagree(const xmlbind::ClassFactoryBase& factory, std::string_view input) {
  auto throughNodes = [&](const std::function<bool(xmlbind::XmlDocument&)>& load, const std::string& failed) {
    xmlbind::XmlDocument document;
    document.KeepSpaceBetweenElements(false);
    if (!load(document))
      throw xmlbind::Error(xmlbind::errc::ParseFailed, "XmlObjectBase", failed + "\r\n" + document.ParseErrorReason());
    return factory.FromXmlElement(*document.DocumentElement());
  };
  const std::string events = ReadOutcome([&] { return factory.FromXml(input); });
  const std::string nodes = ReadOutcome([&] {
    return throughNodes([&](xmlbind::XmlDocument& d) { return d.LoadXml(input); }, "Failed to parse XML");
  });
  if (events != nodes)
    return "the factory's reading and libxml2's nodes disagree\n--- factory:\n" + events + "\n--- nodes:\n" + nodes;

  static InputFile file;
  const std::string& name = file.Write(input);
  const std::string fromFile = ReadOutcome([&] { return factory.FromXmlFile(name); });
  const std::string fileNodes = ReadOutcome([&] {
    return throughNodes([&](xmlbind::XmlDocument& d) { return d.Load(name); }, "Failed to parse XML File " + name);
  });
  if (fromFile != fileNodes)
    return "the factory's reading of the file and libxml2's nodes disagree\n--- factory:\n" + fromFile +
           "\n--- nodes:\n" + fileNodes;
  return {};
}

// Reads input through a library's class factory (the thread's, from the
// library's GetClassFactory) and writes what was read. Text the library wrote
// itself must read back and write the same text again. xmlbind::Error from
// the first read or the first write is an ordinary outcome; any other
// exception is passed on to the caller.
inline RoundTripResult CheckRoundTrip(const xmlbind::ClassFactoryBase& factory, std::string_view input) {
  RoundTripResult result;
  result.failure = ReadersDisagree(factory, input);
  if (!result.failure.empty()) return result;
  std::shared_ptr<xmlbind::ElementObject> first;
  try {
    first = std::dynamic_pointer_cast<xmlbind::ElementObject>(factory.FromXml(input));
  } catch (const xmlbind::Error& e) {
    result.error = e.what();
    return result;
  }
  if (first == nullptr) {
    result.failure = "the class factory returned no element object";
    return result;
  }

  std::string written;
  try {
    written = first->ToXml();
  } catch (const xmlbind::Error& e) {
    result.outcome = Outcome::NotWritable;
    result.error = e.what();
    return result;
  }

  result.outcome = Outcome::RoundTripped;
  std::shared_ptr<xmlbind::ElementObject> second;
  try {
    second = std::dynamic_pointer_cast<xmlbind::ElementObject>(factory.FromXml(written));
  } catch (const xmlbind::Error& e) {
    result.failure = std::string("the written text does not read back: ") + e.what() + "\n--- written:\n" + written;
    return result;
  }
  if (second == nullptr) {
    result.failure = "the written text reads back as no element object\n--- written:\n" + written;
    return result;
  }

  std::string rewritten;
  try {
    rewritten = second->ToXml();
  } catch (const xmlbind::Error& e) {
    result.failure = std::string("what was read back cannot be written: ") + e.what() + "\n--- written:\n" + written;
    return result;
  }
  if (rewritten != written)
    result.failure = "the text written after reading back differs\n--- first:\n" + written + "\n--- second:\n" + rewritten;
  return result;
}

// The body of a libFuzzer target: any bytes as a document for the factory. A
// broken property aborts; an exception other than xmlbind::Error escapes and
// terminates.
inline int FuzzOneInput(const xmlbind::ClassFactoryBase& factory, const uint8_t* data, size_t size) {
  const RoundTripResult result = CheckRoundTrip(factory, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!result.failure.empty()) {
    std::fprintf(stderr, "Round trip broken: %s\n", result.failure.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace fuzzing
