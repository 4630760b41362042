// The example host.
//
// Without arguments it builds an export declaration through the object model,
// writes it as XML, reads the text back through the class factory and prints
// what it read. Given a library name and a message file it loads the file
// through that library's class factory and writes the tree back to standard
// output. A failure prints the error's number, source and description and
// ends with a non-zero exit status.

#include <cstdio>
#include <memory>
#include <iostream>
#include <map>
#include <string>

#include "Belmirox/Belmirox.hpp"
#include "Castrevy/Castrevy.hpp"
#include "Dravolin/Dravolin.hpp"
#include "Estuvane/Estuvane.hpp"
#include "ExportDeclaration.hpp"
#include "Fyrlanta/Fyrlanta.hpp"
#include "Galderix/Galderix.hpp"
#include "Hermostyn/Hermostyn.hpp"
#include "Isvardel/Isvardel.hpp"
#include "Orvantel/Orvantel.hpp"

namespace {

using FactoryOf = std::shared_ptr<xmlbind::ClassFactoryBase> (*)();

// Each library's own class factory, by the library's name.
const std::map<std::string, FactoryOf>& Libraries() {
  static const std::map<std::string, FactoryOf> libraries = {
      {"Belmirox", []() -> std::shared_ptr<xmlbind::ClassFactoryBase> { return Belmirox::GetClassFactory(); }},
      {"Castrevy", []() -> std::shared_ptr<xmlbind::ClassFactoryBase> { return Castrevy::GetClassFactory(); }},
      {"Dravolin", []() -> std::shared_ptr<xmlbind::ClassFactoryBase> { return Dravolin::GetClassFactory(); }},
      {"Estuvane", []() -> std::shared_ptr<xmlbind::ClassFactoryBase> { return Estuvane::GetClassFactory(); }},
      {"Fyrlanta", []() -> std::shared_ptr<xmlbind::ClassFactoryBase> { return Fyrlanta::GetClassFactory(); }},
      {"Galderix", []() -> std::shared_ptr<xmlbind::ClassFactoryBase> { return Galderix::GetClassFactory(); }},
      {"Hermostyn", []() -> std::shared_ptr<xmlbind::ClassFactoryBase> { return Hermostyn::GetClassFactory(); }},
      {"Isvardel", []() -> std::shared_ptr<xmlbind::ClassFactoryBase> { return Isvardel::GetClassFactory(); }},
      {"Orvantel", []() -> std::shared_ptr<xmlbind::ClassFactoryBase> { return Orvantel::GetClassFactory(); }},
  };
  return libraries;
}

// Reads the file through the library's own factory and writes the loaded
// tree back as text.
std::string LoadAndWrite(FactoryOf factory, const std::string& fileName) {
  auto obj = factory()->FromXmlFile(fileName);
  return std::dynamic_pointer_cast<xmlbind::ElementObject>(obj)->ToXml();
}

// Outside text on one line of the report: a file name, and an error's texts,
// which quote file names and document content. Control characters, a
// backslash, bytes that are not UTF-8 and the characters that break or
// reorder lines are shown escaped, so that a name holding a line break
// cannot forge lines of the report.
std::string Printable(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  auto hexByte = [&out](unsigned char b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  };
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        default:
          if (c < 0x20 || c == 0x7F) {
            hexByte(c);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    // A well-formed UTF-8 sequence: its length and code point.
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    char32_t cp = length == 4 ? c & 0x07u : length == 3 ? c & 0x0Fu : c & 0x1Fu;
    bool valid = length != 0 && c <= 0xF4 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      valid = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && cp >= least[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!valid) {
      hexByte(c);
      ++i;
      continue;
    }
    // C1 controls, line and paragraph separators, and the marks that change
    // the direction of text.
    if (cp <= 0x9F || cp == 0x2028 || cp == 0x2029 || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
        (cp >= 0x2066 && cp <= 0x2069)) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  return out;
}

int Run(int argc, char** argv) {
  if (argc == 1) {
    auto declaration = example::BuildExportDeclaration(3);
    std::string written = declaration->ToXml();
    auto read = std::dynamic_pointer_cast<Orvantel::CC515C>(Orvantel::GetClassFactory()->FromXml(written));
    std::cout << read->ToXml() << "\n";
    return 0;
  }
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " [<library> <message file>]\nlibraries:";
    for (const auto& [name, factory] : Libraries()) std::cerr << " " << name;
    std::cerr << "\n";
    return 2;
  }
  auto library = Libraries().find(argv[1]);
  if (library == Libraries().end()) {
    std::cerr << "unknown library " << Printable(argv[1]) << "\n";
    return 2;
  }
  std::cout << LoadAndWrite(library->second, argv[2]) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const xmlbind::Error& e) {
    std::cerr << "Error " << e.Number() << "\nSource: " << Printable(e.Source())
              << "\nDescription: " << Printable(e.Description()) << "\n";
    return 1;
  }
}
