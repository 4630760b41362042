// Speed and memory of the Orvantel library on a full export declaration,
// against libxml2 doing the same work on the same document text.
//
// The document is example::BuildExportDeclaration(999) (every optional member
// filled) as ToXml writes it. Timed, each with the text's size as bytes
// processed:
//   Orvantel/ToXml                  object tree to one UTF-8 string
//   Orvantel/ToXmlFile              object tree to a file in a temporary folder
//   Orvantel/FromXml                class factory: parse, bind, every facet
//                                   checked; the loaded tree is freed again
//   libxml2/xmlReadMemory           libxml2 parses into its own tree, frees it
//   libxml2/xmlDocDumpMemory        libxml2 serialises that tree
// After the run a summary gives the ratios to libxml2 (our time / libxml2's
// time), the heap taken by one loaded tree per goods item against the XML
// text per goods item, and whether each target is met:
//   ToXml   <= xmlDocDumpMemory / 1.5
//   FromXml <= xmlReadMemory * 1.5
//   loaded tree <= 2 * its XML text
// The process exits with status 1 when a target is missed, so a script can
// tell; timings vary from run to run, so no test depends on them.
//
// Allocator: a run repeats the same large allocations (a 10 MB document, a
// tree of a few hundred thousand nodes), and glibc's malloc by default moves
// its threshold for taking memory straight from the kernel with what was
// freed last, so whether an iteration pays thousands of page faults depends
// on what ran before it, not on the code measured. The bench therefore fixes
// that threshold and keeps freed memory in the process (mallopt, as a long
// running process ends up doing), the same for our side and libxml2's; each
// benchmark reports its page faults per iteration. --default_malloc leaves
// malloc as it is.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ExportDeclaration.hpp"
#include "Orvantel/Orvantel.hpp"

namespace {

constexpr int kGoodsItems = 999;

// Targets, as the largest allowed ratio of our figure to libxml2's (time) or
// to the text (memory).
constexpr double kWriteTarget = 1.0 / 1.5;
constexpr double kReadTarget = 1.5;
constexpr double kMemoryTarget = 2.0;

struct Subject {
  std::shared_ptr<Orvantel::CC515C> declaration;
  std::string text;       // ToXml() of the declaration
  std::string folder;     // temporary folder of the ToXmlFile target
  std::string file;
  size_t fileBytes = 0;   // ToXmlFile's output (CR LF line ends)
  xmlDocPtr libxmlTree = nullptr;  // the text parsed by libxml2, for xmlDocDumpMemory
  bool defaultMalloc = false;
};

Subject& TheSubject() {
  static Subject subject;
  return subject;
}

// Bytes the process has taken from malloc and not given back.
size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

struct TreeMemory {
  size_t treeBytes = 0;
  double treePerItem = 0;
  double textPerItem = 0;
  double ratio = 0;
};

// The heap that one loaded tree keeps, measured around a second load so that
// what the first load sets up once per thread (class descriptions, factory,
// compiled patterns) is not counted.
TreeMemory MeasureTree(const std::string& text) {
  auto factory = Orvantel::GetClassFactory();
  { auto warm = factory->FromXml(text); }
  const size_t before = HeapInUse();
  auto tree = factory->FromXml(text);
  const size_t after = HeapInUse();
  // The loaded tree must be the whole document, or the figures mean nothing.
  if (std::dynamic_pointer_cast<Orvantel::CC515C>(tree)->ToXml() != text)
    throw std::runtime_error("the loaded declaration does not write back to the same text");
  TreeMemory m;
  m.treeBytes = after - before;
  m.treePerItem = static_cast<double>(m.treeBytes) / kGoodsItems;
  m.textPerItem = static_cast<double>(text.size()) / kGoodsItems;
  m.ratio = m.treePerItem / m.textPerItem;
  return m;
}

TreeMemory& Memory() {
  static TreeMemory memory;
  return memory;
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Counts the page faults of a benchmark's iterations.
class FaultCounter {
 public:
  explicit FaultCounter(benchmark::State& state) : state_(state), start_(MinorFaults()) {}
  ~FaultCounter() {
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state_.iterations(), 1));
    state_.counters["faults_per_iter"] = static_cast<double>(MinorFaults() - start_) / iterations;
  }

 private:
  benchmark::State& state_;
  long start_;
};

void SetBytes(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void ToXml(benchmark::State& state) {
  Subject& s = TheSubject();
  FaultCounter faults(state);
  for (auto _ : state) {
    std::string text = s.declaration->ToXml();
    benchmark::DoNotOptimize(text.data());
  }
  SetBytes(state, s.text.size());
}

void ToXmlFile(benchmark::State& state) {
  Subject& s = TheSubject();
  FaultCounter faults(state);
  for (auto _ : state) s.declaration->ToXmlFile(s.file);
  SetBytes(state, s.fileBytes);
}

void FromXml(benchmark::State& state) {
  Subject& s = TheSubject();
  auto factory = Orvantel::GetClassFactory();
  FaultCounter faults(state);
  for (auto _ : state) {
    auto tree = factory->FromXml(s.text);
    benchmark::DoNotOptimize(tree.get());
  }
  SetBytes(state, s.text.size());
  const TreeMemory& m = Memory();
  state.counters["tree_bytes_per_item"] = m.treePerItem;
  state.counters["text_bytes_per_item"] = m.textPerItem;
  state.counters["tree_to_text"] = m.ratio;
}

void LibxmlRead(benchmark::State& state) {
  Subject& s = TheSubject();
  FaultCounter faults(state);
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(s.text.data(), static_cast<int>(s.text.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (doc == nullptr) {
      state.SkipWithError("libxml2 did not parse the document");
      break;
    }
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
  SetBytes(state, s.text.size());
}

void LibxmlDump(benchmark::State& state) {
  Subject& s = TheSubject();
  FaultCounter faults(state);
  for (auto _ : state) {
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemory(s.libxmlTree, &out, &size);
    benchmark::DoNotOptimize(out);
    xmlFree(out);
  }
  SetBytes(state, s.text.size());
}

// Keeps every benchmark's real time per iteration (the median when runs are
// repeated) while the console reporter prints as usual.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name != "median") continue;
        seconds_[name] = Seconds(run);
        fromMedian_[name] = true;
      } else if (!fromMedian_[name]) {
        seconds_[name] = Seconds(run);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // 0 when the benchmark did not run (filtered out or failed).
  double SecondsOf(const std::string& name) const {
    auto it = seconds_.find(name);
    return it == seconds_.end() ? 0 : it->second;
  }

 private:
  static double Seconds(const Run& run) {
    const double perIteration = run.GetAdjustedRealTime();
    switch (run.time_unit) {
      case benchmark::kNanosecond: return perIteration * 1e-9;
      case benchmark::kMicrosecond: return perIteration * 1e-6;
      case benchmark::kMillisecond: return perIteration * 1e-3;
      case benchmark::kSecond: return perIteration;
    }
    return perIteration;
  }
  std::map<std::string, double> seconds_;
  std::map<std::string, bool> fromMedian_;
};

std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0) {
      size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
  }
  return "unknown";
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// Prints the summary; returns false when a target that was measured is missed.
bool PrintSummary(const SummaryReporter& reporter) {
  const Subject& s = TheSubject();
  const TreeMemory& m = Memory();
  const double mb = static_cast<double>(s.text.size()) / 1e6;
  auto rate = [&](const char* name, double bytes) {
    double t = reporter.SecondsOf(name);
    if (t > 0) std::printf("  %-26s %9.3f ms  %8.1f MB/s\n", name, t * 1e3, bytes / 1e6 / t);
  };
  std::printf("\nSummary: CC515C with %d goods items, %zu bytes of XML text (%.2f MB)\n", kGoodsItems, s.text.size(),
              mb);
  std::printf("  machine: %ld cores, %s\n", sysconf(_SC_NPROCESSORS_ONLN), CpuModel().c_str());
  std::printf("  malloc: %s\n", s.defaultMalloc ? "glibc defaults (--default_malloc)"
                                                 : "32 MB mmap threshold, freed memory kept (see the top of the source)");
  rate("Orvantel/ToXml", static_cast<double>(s.text.size()));
  rate("Orvantel/ToXmlFile", static_cast<double>(s.fileBytes));
  rate("Orvantel/FromXml", static_cast<double>(s.text.size()));
  rate("libxml2/xmlReadMemory", static_cast<double>(s.text.size()));
  rate("libxml2/xmlDocDumpMemory", static_cast<double>(s.text.size()));

  bool allMet = true;
  auto compare = [&](const char* what, const char* ours, const char* theirs, double target) {
    const double a = reporter.SecondsOf(ours), b = reporter.SecondsOf(theirs);
    if (a <= 0 || b <= 0) return;
    const double ratio = a / b;
    const bool met = ratio <= target;
    allMet = allMet && met;
    std::printf("  %-7s %s / %s = %.3f (target <= %.3f): %s\n", what, ours, theirs, ratio, target, Verdict(met));
  };
  compare("write", "Orvantel/ToXml", "libxml2/xmlDocDumpMemory", kWriteTarget);
  compare("read", "Orvantel/FromXml", "libxml2/xmlReadMemory", kReadTarget);
  const double fileRatio = reporter.SecondsOf("Orvantel/ToXmlFile") / reporter.SecondsOf("libxml2/xmlDocDumpMemory");
  if (fileRatio > 0)
    std::printf("  file    Orvantel/ToXmlFile / libxml2/xmlDocDumpMemory = %.3f (no target; includes fsync)\n",
                fileRatio);
  const bool memoryMet = m.ratio <= kMemoryTarget;
  allMet = allMet && memoryMet;
  std::printf("  memory  loaded tree %zu bytes: %.0f bytes per goods item; XML text %.0f bytes per goods item;\n"
              "          tree / text = %.3f (target <= %.3f): %s\n",
              m.treeBytes, m.treePerItem, m.textPerItem, m.ratio, kMemoryTarget, Verdict(memoryMet));
  return allMet;
}

int Run(int argc, char** argv) {
  bool defaultMalloc = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--default_malloc") != 0) continue;
    defaultMalloc = true;
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    break;
  }
  if (!defaultMalloc) {
    // Blocks up to 32 MB come from the heap, and freed memory stays there.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  xmlInitParser();

  Subject& s = TheSubject();
  s.defaultMalloc = defaultMalloc;
  s.declaration = example::BuildExportDeclaration(kGoodsItems);
  s.text = s.declaration->ToXml();
  char folder[] = "/tmp/orvantel_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  s.folder = folder;
  s.file = s.folder + "/CC515C.xml";
  s.declaration->ToXmlFile(s.file);
  s.fileBytes = static_cast<size_t>(std::ifstream(s.file, std::ios::binary | std::ios::ate).tellg());
  s.libxmlTree = xmlReadMemory(s.text.data(), static_cast<int>(s.text.size()), nullptr, nullptr, XML_PARSE_NONET);
  if (s.libxmlTree == nullptr) throw std::runtime_error("libxml2 did not parse the document");
  Memory() = MeasureTree(s.text);

  for (auto [name, fn] : {std::pair{"Orvantel/ToXml", &ToXml}, std::pair{"Orvantel/ToXmlFile", &ToXmlFile},
                          std::pair{"Orvantel/FromXml", &FromXml}, std::pair{"libxml2/xmlReadMemory", &LibxmlRead},
                          std::pair{"libxml2/xmlDocDumpMemory", &LibxmlDump}})
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const bool met = PrintSummary(reporter);
  benchmark::Shutdown();

  xmlFreeDoc(s.libxmlTree);
  s.libxmlTree = nullptr;
  s.declaration.reset();
  std::remove(s.file.c_str());
  rmdir(s.folder.c_str());
  return met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const xmlbind::Error& e) {
    std::fprintf(stderr, "error %d (%s): %s\n", e.Number(), e.Source().c_str(), e.Description().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
  }
  return 1;
}
