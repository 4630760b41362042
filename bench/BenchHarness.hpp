// The measurements and the summary that every library's benchmark shares: a
// library's bench binary describes its declaration in a Subject and hands it
// to bench::Main, which measures, on the same text:
//   <Library>/ToXml           object tree to one UTF-8 string (freed again)
//   <Library>/ToXmlFile       object tree to a file in a temporary folder
//   <Library>/FromXml         class factory: parse, bind, every facet checked;
//                             the loaded tree is freed again
//   libxml2/xmlReadMemory     libxml2 parses into its own tree and frees it
//   libxml2/xmlDocDumpMemory  libxml2 serialises that tree to memory
//   pugixml/save              pugixml serialises its tree of the text into a
//                             string reserved at the text's size
// in interleaved rounds: each round runs every case once, in turn (the order
// turns by one case from round to round), so the machine's noise of a moment
// lands on every case of that round alike. A ratio is taken within each round
// (our time / the other's time) and the summary gives the median of those
// ratios, with each case's median time.
//
// Memory: the heap's peak while a document loads, above what was in use
// before the load, against the text's size (every allocation of the process
// is counted while a load is measured: ours, libxml2's and the C++ library's),
// and the heap the loaded tree keeps; the same for a document of many small
// sibling elements when the subject has one.
//
// Unused namespaces: the same declaration with --namespaces declarations (4
// unless said otherwise) of namespaces nothing uses on every value element,
// for 40,000 distinct URIs taken in turn: FromXml on it against FromXml on
// the plain text (time per byte) and against xmlReadMemory on it. Then the
// same with the 40,000 URIs chosen so that their hashes collide under
// libstdc++'s std::hash, and another such set under 64-bit FNV-1a
// (examples/CollidingUris.hpp): FromXml on each against FromXml with the
// ordinary URIs (time per byte).
//
// Threads (for a subject that asks for them): N threads (8 unless --threads
// says otherwise), each with its own
// class factory, load the text and write the loaded tree back in a loop; their
// documents per second against one thread's, in interleaved phases, median of
// the per-round ratios.
//
// Targets (Main returns 1 when one is missed; no test depends on timings):
//   reading   FromXml <= xmlReadMemory / 1.5
//   writing   ToXml <= pugixml's save, and ToXml <= xmlDocDumpMemory / 1.5
//   memory    peak while loading <= 2 x text; many small elements <= 3 x text;
//             loaded tree <= 2 x text
//   threads   N threads >= 0.75 N x one thread's documents per second
//   unused namespaces: FromXml <= xmlReadMemory / 1.5 on that text, and its
//             time per byte <= 2 x FromXml's on the plain text; with URIs
//             chosen to collide, time per byte <= 1.5 x with ordinary URIs
//
// Allocator: --malloc=host (the default) leaves glibc's malloc as a host has
// it; --malloc=tuned fixes the threshold for taking memory straight from the
// kernel at 32 MB and keeps freed memory in the process (mallopt), for our
// side and the references alike. A target must hold in both; scripts/bench.sh
// runs both.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "xmlbind/Factory.hpp"
#include "xmlbind/ObjectModel.hpp"

namespace bench {

// The declaration one bench binary measures.
struct Subject {
  std::string library;   // names the cases: "<library>/ToXml"
  std::string message;   // the document element, e.g. "CC515C"
  std::string shape;     // how the declaration is made, for the summary
  std::string itemName;  // what memory is counted per, e.g. "goods item"
  int items = 0;         // how many of those the declaration holds
  // Builds the declaration; called once, after malloc is set up.
  std::function<std::shared_ptr<xmlbind::ElementObject>()> build;
  // The calling thread's class factory of the library.
  std::function<std::shared_ptr<xmlbind::ClassFactoryBase>()> factory;
  // Optional: a document of many small sibling elements, for the peak memory
  // of loading it, and what it holds.
  std::function<std::shared_ptr<xmlbind::ElementObject>()> buildManySmall;
  std::string manySmallShape;
  // Whether the threads measurement runs for this subject.
  bool threads = false;
};

// Runs the measurements on the subject with the command line's options and
// prints the summary:
//   --rounds=N           interleaved rounds of the single-thread cases (21)
//   --malloc=host|tuned  glibc's malloc as a host has it (default) or tuned
//   --threads=N          threads of the scaling measurement (8); 0 skips it
//   --thread_rounds=N    phases of each kind (5)
//   --thread_seconds=S   length of one phase (2)
//   --no_many_small      skips the document of many small elements
//   --namespaces=N       unused namespace declarations per value element (4);
//                        0 skips that measurement
//   --only=<case>        runs that case alone for 10 s (to profile it)
// Returns the process's exit status: 0 when every measured target is met, 1
// when one is missed or the run fails, 2 for an unknown argument.
int Main(int argc, char** argv, const Subject& subject);

}  // namespace bench
