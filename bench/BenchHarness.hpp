// The measurements and the summary that every library's benchmark shares: a
// library's bench binary describes its declaration in a Subject and hands it
// to bench::Main, which times, against libxml2 on the same text:
//   <Library>/ToXml                 object tree to one UTF-8 string
//   <Library>/ToXmlFile             object tree to a file in a temporary folder
//   <Library>/FromXml               class factory: parse, bind, every facet
//                                   checked; the loaded tree is freed again
//   libxml2/xmlReadMemory           libxml2 parses into its own tree, frees it
//   libxml2/xmlDocDumpMemory        libxml2 serialises that tree
// each with the text's size as bytes processed and its page faults per
// iteration. After the run a summary gives the ratios to libxml2 (our time /
// libxml2's time), the heap taken by one loaded tree per item of the
// declaration against the XML text per item, and whether each target is met:
//   ToXml   <= xmlDocDumpMemory / 1.5
//   FromXml <= xmlReadMemory * 1.5
//   loaded tree <= 2 * its XML text
// Main returns 1 when a target is missed, so a script can tell; timings vary
// from run to run, so no test depends on them.
//
// Allocator: a run repeats the same large allocations (a document of several
// MB, a tree of a few hundred thousand nodes), and glibc's malloc by default
// moves its threshold for taking memory straight from the kernel with what
// was freed last, so whether an iteration pays thousands of page faults
// depends on what ran before it, not on the code measured. Main therefore
// fixes that threshold and keeps freed memory in the process (mallopt, as a
// long running process ends up doing), the same for our side and libxml2's.
// --default_malloc leaves malloc as it is.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "xmlbind/Factory.hpp"
#include "xmlbind/ObjectModel.hpp"

namespace bench {

// The declaration one bench binary measures.
struct Subject {
  std::string library;   // names the benchmarks: "<library>/ToXml"
  std::string message;   // the document element, e.g. "CC515C"
  std::string shape;     // how the declaration is made, for the summary
  std::string itemName;  // what memory is counted per, e.g. "goods item"
  int items = 0;         // how many of those the declaration holds
  // Builds the declaration; called once, after malloc is set up.
  std::function<std::shared_ptr<xmlbind::ElementObject>()> build;
  // The thread's class factory of the library.
  std::function<std::shared_ptr<xmlbind::ClassFactoryBase>()> factory;
};

// Runs the benchmarks on the subject's declaration with the command line's
// Google Benchmark flags (and --default_malloc) and prints the summary.
// Returns the process's exit status: 0 when every measured target is met, 1
// when one is missed or the run fails, 2 for an unknown argument.
int Main(int argc, char** argv, const Subject& subject);

}  // namespace bench
