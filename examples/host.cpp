// The example host.
//
// Without arguments it builds an export declaration through the object model,
// writes it as XML, reads the text back through the class factory and prints
// what it read. Given a library name and a message file it loads the file
// through that library's class factory and writes the tree back to standard
// output. A failure prints the error's number, source and description and
// ends with a non-zero exit status.

#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "Belmirox/Belmirox.hpp"
#include "ExportDeclaration.hpp"
#include "Orvantel/Orvantel.hpp"

namespace {

using Loader = std::function<std::string(const std::string& fileName)>;

// One loader per library: the file is read through the library's own factory
// and the loaded tree written back as text.
const std::map<std::string, Loader>& Libraries() {
  static const std::map<std::string, Loader> libraries = {
      {"Orvantel",
       [](const std::string& fileName) {
         auto obj = Orvantel::GetClassFactory()->FromXmlFile(fileName);
         return std::dynamic_pointer_cast<xmlbind::ElementObject>(obj)->ToXml();
       }},
      {"Belmirox",
       [](const std::string& fileName) {
         auto obj = Belmirox::GetClassFactory()->FromXmlFile(fileName);
         return std::dynamic_pointer_cast<xmlbind::ElementObject>(obj)->ToXml();
       }},
  };
  return libraries;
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
    for (const auto& [name, loader] : Libraries()) std::cerr << " " << name;
    std::cerr << "\n";
    return 2;
  }
  auto library = Libraries().find(argv[1]);
  if (library == Libraries().end()) {
    std::cerr << "unknown library " << argv[1] << "\n";
    return 2;
  }
  std::cout << library->second(argv[2]) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const xmlbind::Error& e) {
    std::cerr << "Error " << e.Number() << "\nSource: " << e.Source() << "\nDescription: " << e.Description() << "\n";
    return 1;
  }
}
