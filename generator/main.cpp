// bindgen: turns a library's description files into its C++ classes.
// See README.md in this directory for the description format.
//
//   bindgen --library <library.desc> --out <dir> <classes.desc>...
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "Model.hpp"

int main(int argc, char** argv) {
  using namespace bindgen;
  std::string libraryFile, outDir;
  std::vector<std::string> classFiles;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--library" && i + 1 < argc) libraryFile = argv[++i];
    else if (a == "--out" && i + 1 < argc) outDir = argv[++i];
    else classFiles.push_back(a);
  }
  if (libraryFile.empty() || outDir.empty()) {
    std::cerr << "usage: bindgen --library <library.desc> --out <dir> <classes.desc>...\n";
    return 2;
  }
  std::set<std::string> sourceNames;
  for (const std::string& f : classFiles)
    if (!sourceNames.insert(SourceName("", f)).second) Fail(f, "another description file has the same folder and file name");
  Model m;
  ParseLibrary(libraryFile, m.lib);
  for (const std::string& f : classFiles) ParseClasses(f, m.descs);
  if (Errors().empty()) Check(m);
  if (!Errors().empty()) {
    for (const std::string& e : Errors()) std::cerr << e << "\n";
    std::cerr << "bindgen: " << Errors().size() << " error(s); nothing was written\n";
    return 1;
  }
  Write(m, classFiles, outDir);
  return 0;
}
