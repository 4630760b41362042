// The shared measurements of the library benchmarks; see BenchHarness.hpp.
#include "BenchHarness.hpp"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "xmlbind/Error.hpp"

namespace bench {
namespace {

// Targets, as the largest allowed ratio of our figure to libxml2's (time) or
// to the text (memory).
constexpr double kWriteTarget = 1.0 / 1.5;
constexpr double kReadTarget = 1.5;
constexpr double kMemoryTarget = 2.0;

struct TreeMemory {
  size_t treeBytes = 0;
  double treePerItem = 0;
  double textPerItem = 0;
  double ratio = 0;
};

// What the benchmarks of one run share.
struct Session {
  explicit Session(const Subject& s) : subject(s) {}
  const Subject& subject;
  std::shared_ptr<xmlbind::ElementObject> declaration;
  std::string text;       // ToXml() of the declaration
  std::string folder;     // temporary folder of the ToXmlFile target
  std::string file;
  size_t fileBytes = 0;   // ToXmlFile's output (CR LF line ends)
  xmlDocPtr libxmlTree = nullptr;  // the text parsed by libxml2, for xmlDocDumpMemory
  bool defaultMalloc = false;
  TreeMemory memory;

  std::string Name(const char* what) const { return subject.library + "/" + what; }
};

// Bytes the process has taken from malloc and not given back.
size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// The heap that one loaded tree keeps, measured around a second load so that
// what the first load sets up once per thread (class descriptions, factory,
// compiled patterns) is not counted.
TreeMemory MeasureTree(const Session& run) {
  auto factory = run.subject.factory();
  { auto warm = factory->FromXml(run.text); }
  const size_t before = HeapInUse();
  auto tree = factory->FromXml(run.text);
  const size_t after = HeapInUse();
  // The loaded tree must be the whole document, or the figures mean nothing.
  auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(tree);
  if (loaded == nullptr) throw std::runtime_error("the document does not load as an element object");
  const xmlbind::ElementObject& loadedObject = *loaded;
  const xmlbind::ElementObject& builtObject = *run.declaration;
  if (typeid(loadedObject) != typeid(builtObject) || loaded->ToXml() != run.text)
    throw std::runtime_error("the loaded declaration does not write back to the same text");
  TreeMemory m;
  m.treeBytes = after - before;
  m.treePerItem = static_cast<double>(m.treeBytes) / run.subject.items;
  m.textPerItem = static_cast<double>(run.text.size()) / run.subject.items;
  m.ratio = m.treePerItem / m.textPerItem;
  return m;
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

void ToXml(benchmark::State& state, Session& run) {
  FaultCounter faults(state);
  for (auto _ : state) {
    std::string text = run.declaration->ToXml();
    benchmark::DoNotOptimize(text.data());
  }
  SetBytes(state, run.text.size());
}

void ToXmlFile(benchmark::State& state, Session& run) {
  FaultCounter faults(state);
  for (auto _ : state) run.declaration->ToXmlFile(run.file);
  SetBytes(state, run.fileBytes);
}

void FromXml(benchmark::State& state, Session& run) {
  auto factory = run.subject.factory();
  FaultCounter faults(state);
  for (auto _ : state) {
    auto tree = factory->FromXml(run.text);
    benchmark::DoNotOptimize(tree.get());
  }
  SetBytes(state, run.text.size());
  state.counters["tree_bytes_per_item"] = run.memory.treePerItem;
  state.counters["text_bytes_per_item"] = run.memory.textPerItem;
  state.counters["tree_to_text"] = run.memory.ratio;
}

void LibxmlRead(benchmark::State& state, Session& run) {
  FaultCounter faults(state);
  for (auto _ : state) {
    xmlDocPtr doc =
        xmlReadMemory(run.text.data(), static_cast<int>(run.text.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (doc == nullptr) {
      state.SkipWithError("libxml2 did not parse the document");
      break;
    }
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
  SetBytes(state, run.text.size());
}

void LibxmlDump(benchmark::State& state, Session& run) {
  FaultCounter faults(state);
  for (auto _ : state) {
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemory(run.libxmlTree, &out, &size);
    benchmark::DoNotOptimize(out);
    xmlFree(out);
  }
  SetBytes(state, run.text.size());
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
bool PrintSummary(const Session& run, const SummaryReporter& reporter) {
  const Subject& subject = run.subject;
  const TreeMemory& m = run.memory;
  const std::string toXml = run.Name("ToXml"), toXmlFile = run.Name("ToXmlFile"), fromXml = run.Name("FromXml");
  const std::string libxmlRead = "libxml2/xmlReadMemory", libxmlDump = "libxml2/xmlDocDumpMemory";
  auto rate = [&](const std::string& name, double bytes) {
    double t = reporter.SecondsOf(name);
    if (t > 0) std::printf("  %-26s %9.3f ms  %8.1f MB/s\n", name.c_str(), t * 1e3, bytes / 1e6 / t);
  };
  std::printf("\nSummary: %s, %s (%d %ss), %zu bytes of XML text (%.2f MB)\n", subject.message.c_str(),
              subject.shape.c_str(), subject.items, subject.itemName.c_str(), run.text.size(),
              static_cast<double>(run.text.size()) / 1e6);
  std::printf("  machine: %ld cores, %s\n", sysconf(_SC_NPROCESSORS_ONLN), CpuModel().c_str());
  std::printf("  malloc: %s\n", run.defaultMalloc ? "glibc defaults (--default_malloc)"
                                                   : "32 MB mmap threshold, freed memory kept (see BenchHarness.hpp)");
  const double textBytes = static_cast<double>(run.text.size());
  rate(toXml, textBytes);
  rate(toXmlFile, static_cast<double>(run.fileBytes));
  rate(fromXml, textBytes);
  rate(libxmlRead, textBytes);
  rate(libxmlDump, textBytes);

  bool allMet = true;
  auto compare = [&](const char* what, const std::string& ours, const std::string& theirs, double target) {
    const double a = reporter.SecondsOf(ours), b = reporter.SecondsOf(theirs);
    if (a <= 0 || b <= 0) return;
    const double ratio = a / b;
    const bool met = ratio <= target;
    allMet = allMet && met;
    std::printf("  %-7s %s / %s = %.3f (target <= %.3f): %s\n", what, ours.c_str(), theirs.c_str(), ratio, target,
                Verdict(met));
  };
  compare("write", toXml, libxmlDump, kWriteTarget);
  compare("read", fromXml, libxmlRead, kReadTarget);
  const double fileSeconds = reporter.SecondsOf(toXmlFile), dumpSeconds = reporter.SecondsOf(libxmlDump);
  if (fileSeconds > 0 && dumpSeconds > 0)
    std::printf("  file    %s / %s = %.3f (no target; includes fsync)\n", toXmlFile.c_str(), libxmlDump.c_str(),
                fileSeconds / dumpSeconds);
  const bool memoryMet = m.ratio <= kMemoryTarget;
  allMet = allMet && memoryMet;
  std::printf("  memory  loaded tree %zu bytes: %.0f bytes per %s; XML text %.0f bytes per %s;\n"
              "          tree / text = %.3f (target <= %.3f): %s\n",
              m.treeBytes, m.treePerItem, subject.itemName.c_str(), m.textPerItem, subject.itemName.c_str(), m.ratio,
              kMemoryTarget, Verdict(memoryMet));
  return allMet;
}

// Removes --default_malloc from the arguments; true when it was there.
bool TakeDefaultMalloc(int& argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--default_malloc") != 0) continue;
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    return true;
  }
  return false;
}

std::string LowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int RunAll(int argc, char** argv, const Subject& subject) {
  const bool defaultMalloc = TakeDefaultMalloc(argc, argv);
  if (!defaultMalloc) {
    // Blocks up to 32 MB come from the heap, and freed memory stays there.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  xmlInitParser();

  Session run(subject);
  run.defaultMalloc = defaultMalloc;
  run.declaration = subject.build();
  run.text = run.declaration->ToXml();
  std::string folder = "/tmp/" + LowerCase(subject.library) + "_bench_XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  run.folder = folder;
  run.file = run.folder + "/" + subject.message + ".xml";
  run.declaration->ToXmlFile(run.file);
  run.fileBytes = static_cast<size_t>(std::ifstream(run.file, std::ios::binary | std::ios::ate).tellg());
  run.libxmlTree =
      xmlReadMemory(run.text.data(), static_cast<int>(run.text.size()), nullptr, nullptr, XML_PARSE_NONET);
  if (run.libxmlTree == nullptr) throw std::runtime_error("libxml2 did not parse the document");
  run.memory = MeasureTree(run);

  using Body = void (*)(benchmark::State&, Session&);
  const std::pair<std::string, Body> benchmarks[] = {
      {run.Name("ToXml"), &ToXml},           {run.Name("ToXmlFile"), &ToXmlFile},
      {run.Name("FromXml"), &FromXml},       {"libxml2/xmlReadMemory", &LibxmlRead},
      {"libxml2/xmlDocDumpMemory", &LibxmlDump}};
  for (const auto& [name, body] : benchmarks)
    benchmark::RegisterBenchmark(name.c_str(), [&run, body = body](benchmark::State& state) { body(state, run); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const bool met = PrintSummary(run, reporter);
  benchmark::Shutdown();

  xmlFreeDoc(run.libxmlTree);
  run.declaration.reset();
  std::remove(run.file.c_str());
  rmdir(run.folder.c_str());
  return met ? 0 : 1;
}

}  // namespace

int Main(int argc, char** argv, const Subject& subject) {
  try {
    return RunAll(argc, argv, subject);
  } catch (const xmlbind::Error& e) {
    std::fprintf(stderr, "error %d (%s): %s\n", e.Number(), e.Source().c_str(), e.Description().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
  }
  return 1;
}

}  // namespace bench
