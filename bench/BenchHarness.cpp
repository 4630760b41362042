// The shared measurements of the library benchmarks; see BenchHarness.hpp.
#include "BenchHarness.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include "BenchMemory.hpp"
#include "CollidingUris.hpp"
#include "UnusedNamespaces.hpp"
#include "xmlbind/Error.hpp"

namespace bench {
namespace {

// Targets.
constexpr double kReadTarget = 1.0 / 1.5;        // FromXml / xmlReadMemory
constexpr double kWritePugiTarget = 1.0;         // ToXml / pugixml save
constexpr double kWriteLibxmlTarget = 1.0 / 1.5; // ToXml / xmlDocDumpMemory
constexpr double kPeakTarget = 2.0;              // peak while loading / text
constexpr double kManySmallPeakTarget = 3.0;     // the same for many small elements
constexpr double kTreeTarget = 2.0;              // loaded tree / text
// Scaled by the thread count where it is judged: with 8 threads, the all-thread rate must reach
// 0.75 x 8 = 6.0 times the one-thread rate.
constexpr double kThreadShare = 0.75;            // N threads >= 0.75 N x one thread
constexpr double kNamespaceCostTarget = 2.0;     // reading time per byte with unused namespaces / without
// Used both as the count of colliding URIs found for each hash and as the cap on the distinct URIs
// reported, since the ordinary URIs are taken in turn from this many.
constexpr size_t kNamespaceUris = 40000;         // distinct URIs of the unused namespace declarations
constexpr double kCollidingCostTarget = 1.5;     // time per byte with URIs chosen to collide / with ordinary ones

using Clock = std::chrono::steady_clock;

// Command-line settings. ParseOptions overwrites only the fields whose flags appear, so the
// initialisers are the defaults. It clamps each number to a floor: rounds 1, threads 0, thread
// seconds 0.1.
struct Options {
  int rounds = 21;
  bool tunedMalloc = false;
  int threads = 8;
  int threadRounds = 5;
  double threadSeconds = 2.0;
  bool manySmall = true;
  int namespaces = 4;  // unused namespace declarations per value element; 0 skips
  std::string only;  // --only=<case>: that case alone, over and over for 10 s (for a profiler)
};

// Google-benchmark-like flags: --name=value.
bool TakeOption(const char* arg, const char* name, std::string& value) {
  // Matches only the whole name followed by '='. With the name "--rounds", "--rounds=5" yields
  // "5". "--roundsx=5" and a bare "--rounds" are refused because arg[8] is not '='.
  const size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
  value = arg + n + 1;
  return true;
}

// Walks every argument once, and a later repeat of a flag overwrites an earlier one. std::stoi and
// std::stod throw on text that holds no number or one out of range. The catch turns that into a
// message and false, which RunAll returns as exit status 2.
bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string v;
    try {
      if (TakeOption(argv[i], "--rounds", v)) {
        o.rounds = std::max(1, std::stoi(v));
      } else if (TakeOption(argv[i], "--malloc", v)) {
        if (v != "host" && v != "tuned") throw std::invalid_argument(v);
        o.tunedMalloc = v == "tuned";
      } else if (TakeOption(argv[i], "--threads", v)) {
        o.threads = std::max(0, std::stoi(v));
      } else if (TakeOption(argv[i], "--thread_rounds", v)) {
        o.threadRounds = std::max(1, std::stoi(v));
      } else if (TakeOption(argv[i], "--thread_seconds", v)) {
        o.threadSeconds = std::max(0.1, std::stod(v));
      } else if (TakeOption(argv[i], "--namespaces", v)) {
        o.namespaces = std::max(0, std::stoi(v));
      } else if (TakeOption(argv[i], "--only", v)) {
        o.only = v;
      } else if (std::strcmp(argv[i], "--no_many_small") == 0) {
        o.manySmall = false;
      } else {
        std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
        return false;
      }
    } catch (const std::exception&) {
      std::fprintf(stderr, "bad value in: %s\n", argv[i]);
      return false;
    }
  }
  return true;
}

// Takes the vector by value, so sorting leaves each case's samples in round order, which Ratios
// needs. An odd size gives the middle element: {3,1,2} gives 2. An even size gives the mean of the
// two middle ones: {4,1,3,2} gives 2.5. An empty vector gives 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Minor page faults of the whole process so far; only the difference of two readings taken around
// a case is used.
long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Returns the text after the colon of the first line that starts with "model name", with leading
// spaces dropped; rfind(..., 0) == 0 tests only the line's start. Without the file or such a line,
// it gives "unknown".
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

// The first three fields of /proc/loadavg, the 1, 5 and 15 minute load averages. They are printed
// before and after the thread runs to show how busy the machine was.
std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// pugixml's save into memory: a string reserved at the document's size, so
// that pugixml pays no growth of its output.
struct StringWriter final : pugi::xml_writer {
  // pugixml may call write several times for one save; each chunk is appended in order, so text
  // ends as the whole output.
  std::string text;
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// What the cases of one run share.
struct Session {
  // Holds a reference, so the Subject must outlive the session; RunAll keeps both for its whole
  // run.
  explicit Session(const Subject& s) : subject(s) {}
  const Subject& subject;
  std::shared_ptr<xmlbind::ElementObject> declaration;
  std::string text;     // ToXml() of the declaration
  std::string folder;   // temporary folder of the ToXmlFile case
  std::string file;
  size_t fileBytes = 0;
  // Parsed once in RunAll for the xmlDocDumpMemory case and freed at the end of RunAll.
  xmlDocPtr libxmlTree = nullptr;
  // Loaded once from the text; the pugixml/save case serialises this same tree every round.
  pugi::xml_document pugiTree;
  std::string Name(const char* what) const { return subject.library + "/" + what; }
};

// One measured operation. Interleave appends one duration per round to seconds and adds that
// round's minor page faults to faults, which the summary divides by the rounds.
struct Case {
  std::string name;
  std::function<void()> body;
  std::vector<double> seconds;
  long faults = 0;
};

// One warm-up round, then `rounds` rounds that run every case once each, the
// order turning by one case from round to round.
void Interleave(std::vector<Case>& cases, int rounds) {
  // An untimed warm-up, so first-call costs such as growing the heap or cold caches land in no
  // round.
  for (Case& c : cases) c.body();
  const size_t n = cases.size();
  for (int r = 0; r < rounds; ++r) {
    for (size_t k = 0; k < n; ++k) {
      // Rotates the start. With 3 cases, round 0 runs 0,1,2, round 1 runs 1,2,0 and round 2 runs
      // 2,0,1, so no case is always first or last. seconds[r] of every case comes from the same
      // round r.
      Case& c = cases[(k + static_cast<size_t>(r)) % n];
      const long faults = MinorFaults();
      const auto start = Clock::now();
      c.body();
      c.seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      c.faults += MinorFaults() - faults;
    }
  }
}

// The same-round ratios of two cases' times: a's / b's, each scaled by what
// it did (bytes, say) when a and b did different amounts of work.
std::vector<double> Ratios(const Case& a, const Case& b, double aWork = 1, double bWork = 1) {
  // Stops at the shorter of the two sample lists. Example: a takes 2 ms over 4 MB and b takes 1 ms
  // over 1 MB. With aWork 4e6 and bWork 1e6, the ratio is (0.002/4e6)/(0.001/1e6) = 0.5, so a
  // costs half as much per byte.
  std::vector<double> v;
  for (size_t r = 0; r < a.seconds.size() && r < b.seconds.size(); ++r)
    v.push_back((a.seconds[r] / aWork) / (b.seconds[r] / bWork));
  return v;
}

// The runtime_error reaches Main, which prints the message and returns 1.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// The heap figures of loading text: peak above the start, and what the
// loaded tree keeps.
struct LoadMemory {
  // peak comes from StopCounting; kept comes from HeapNow, read while the tree is still alive.
  long long peak = 0;
  long long kept = 0;
};

// Loads once before counting, so work done only by a first load stays outside the figures. The
// counted tree is alive when kept is read and is freed before StopCounting, so peak covers both
// building and freeing it.
LoadMemory MeasureOurLoad(const Subject& subject, const std::string& text) {
  auto factory = subject.factory();
  { auto warm = factory->FromXml(text); }
  LoadMemory m;
  StartCounting();
  {
    auto tree = factory->FromXml(text);
    m.kept = HeapNow().inUse;
  }
  m.peak = StopCounting().peak;
  return m;
}

// No warm-up here. The Check comes after StopCounting, so a failed parse ends the counting before
// the exception leaves.
LoadMemory MeasureLibxmlLoad(const std::string& text) {
  LoadMemory m;
  StartCounting();
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
  m.kept = HeapNow().inUse;
  xmlFreeDoc(doc);
  m.peak = StopCounting().peak;
  Check(doc != nullptr, "libxml2 did not parse the document");
  return m;
}

// N threads load the text and write the tree back in a loop: documents per
// second for one thread and for all, in interleaved phases.
class ThreadRun {
 public:
  // Starts one worker per thread. Each worker builds its factory and checks one load-and-write
  // round trip before counting itself ready. The constructor blocks until every worker is ready or
  // one has failed. On failure, Finish tells the rest to quit and joins them before the exception
  // leaves, since the destructor would not run.
  ThreadRun(const Subject& subject, const std::string& text, int threads)
      : subject_(subject), text_(text), counts_(static_cast<size_t>(threads)) {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this, i] { Work(i); });
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return ready_ == static_cast<int>(workers_.size()) || failed_; });
    if (failed_) {
      lock.unlock();
      Finish();
      throw std::runtime_error("a thread could not load and write the document");
    }
  }
  // Raises quit_ and joins every worker, which may be waiting for a phase.
  ~ThreadRun() { Finish(); }

  // Documents per second of the first `active` threads over `seconds`, and
  // the processor time those threads spent per document.
  double Phase(int active, double seconds, double& cpuPerDocument) {
    // The counters are zeroed before phase_ moves, while no worker is counting: the previous Phase
    // waited for busy_ to reach 0.
    for (auto& c : counts_) {
      c.value.store(0, std::memory_order_relaxed);
      c.cpuNanoseconds.store(0, std::memory_order_relaxed);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      active_ = active;
      running_ = true;
      // A new phase number wakes every worker. Those whose index is below active_ run; the rest
      // mark the phase seen and wait again.
      ++phase_;
    }
    changed_.notify_all();
    const auto start = Clock::now();
    // Documents are summed right after the sleep, before running_ falls, so the rate covers about
    // `seconds`. For example, 400 documents over 2.0 s give 200 documents per second.
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    long long docs = 0;
    for (int i = 0; i < active; ++i) docs += counts_[static_cast<size_t>(i)].value.load(std::memory_order_relaxed);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      running_ = false;
    }
    // Every thread finishes the document it is on before the next phase.
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits until each active worker has left its loop, so the next phase starts from idle threads
    // and the counts read below no longer change.
    changed_.wait(lock, [&] { return busy_ == 0; });
    long long cpu = 0, all = 0;
    for (int i = 0; i < active; ++i) {
      cpu += counts_[static_cast<size_t>(i)].cpuNanoseconds.load(std::memory_order_relaxed);
      all += counts_[static_cast<size_t>(i)].value.load(std::memory_order_relaxed);
    }
    // CPU time and document count are both read after the stop, so they cover the same documents.
    // For example, 0.3 s of CPU over 150 documents gives 2 ms each; no documents gives 0.
    cpuPerDocument = all > 0 ? static_cast<double>(cpu) * 1e-9 / static_cast<double>(all) : 0;
    return static_cast<double>(docs) / elapsed;
  }

 private:
  // Aligned to 64 bytes, so each thread's counters sit in their own 64-byte block and one thread's
  // increments do not contend for another thread's cache line.
  struct alignas(64) Counter {
    std::atomic<long long> value{0};
    std::atomic<long long> cpuNanoseconds{0};  // of the documents counted
  };

  // CPU time of the calling thread alone, in nanoseconds: 1 s and 5 ns give 1000000005.
  static long long ThreadCpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
  }

  // Builds its own factory and proves one load-and-write round trip before reporting ready. It
  // then waits for each new phase_, works only if its index is below active_, and counts itself in
  // busy_ while it works with the lock released.
  void Work(int index) {
    bool ok = true;
    auto factory = subject_.factory();
    try {
      // The thread's descriptions and factory are made before any phase.
      auto tree = std::dynamic_pointer_cast<xmlbind::ElementObject>(factory->FromXml(text_));
      ok = tree != nullptr && tree->ToXml() == text_;
    } catch (...) {
      ok = false;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    ++ready_;
    if (!ok) failed_ = true;
    changed_.notify_all();
    // seen starts at 0, the same as phase_, and only Phase raises phase_, so no worker works
    // before the first Phase call.
    int seen = 0;
    for (;;) {
      changed_.wait(lock, [&] { return quit_ || phase_ != seen; });
      if (quit_) return;
      seen = phase_;
      if (index >= active_) continue;
      ++busy_;
      lock.unlock();
      Counter& count = counts_[static_cast<size_t>(index)];
      while (running_flag()) {
        const long long cpu = ThreadCpuNanoseconds();
        // The ready step already checked the dynamic type, so the loop uses a static cast.
        auto tree = std::static_pointer_cast<xmlbind::ElementObject>(factory->FromXml(text_));
        std::string written = tree->ToXml();
        tree.reset();
        // A document finished after running_ fell is not counted, so neither its CPU time nor the
        // document itself reaches Phase's figures.
        if (running_flag()) {
          count.cpuNanoseconds.fetch_add(ThreadCpuNanoseconds() - cpu, std::memory_order_relaxed);
          count.value.fetch_add(1, std::memory_order_relaxed);
        }
      }
      // Relocked before busy_ changes, because Phase's wait predicate reads busy_ under the same
      // mutex.
      lock.lock();
      --busy_;
      changed_.notify_all();
    }
  }

  // Reads running_ under the mutex that Phase writes it under; each worker calls it once or twice
  // per document.
  bool running_flag() {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
  }

  void Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    for (auto& t : workers_)
      if (t.joinable()) t.join();
  }

  const Subject& subject_;
  const std::string& text_;
  // One Counter per thread, indexed by the worker's index. It is sized in the constructor and
  // never resized, since workers hold references into it.
  std::vector<Counter> counts_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // All guarded by mutex_ and signalled through changed_. ready_ counts workers past their check,
  // busy_ counts those inside a phase's loop, active_ says how many may work, and phase_ numbers
  // the current phase.
  int ready_ = 0, busy_ = 0, active_ = 0, phase_ = 0;
  bool running_ = false, quit_ = false, failed_ = false;
};

int RunAll(int argc, char** argv, const Subject& subject) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  // Set before the declaration is built, so every later allocation, ours and the references', sees
  // the same allocator settings.
  if (options.tunedMalloc) {
    // Blocks up to 32 MB come from the heap, and freed memory stays there.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
  }
  // Initialises libxml2 once, before its first parse or serialise call.
  xmlInitParser();

  Session run(subject);
  run.declaration = subject.build();
  run.text = run.declaration->ToXml();
  std::string folder = subject.library;
  // Lowercases the library name for the folder: a library "Abc" gets /tmp/abc_bench_ followed by
  // the six characters that mkdtemp writes in place of XXXXXX.
  for (char& c : folder) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  folder = "/tmp/" + folder + "_bench_XXXXXX";
  Check(mkdtemp(folder.data()) != nullptr, "cannot make a temporary folder");
  run.folder = folder;
  run.file = run.folder + "/" + subject.message + ".xml";
  run.declaration->ToXmlFile(run.file);
  // Opening at the end makes tellg return the file's length in bytes; that length is used for
  // ToXmlFile's MB/s.
  run.fileBytes = static_cast<size_t>(std::ifstream(run.file, std::ios::binary | std::ios::ate).tellg());
  run.libxmlTree =
      xmlReadMemory(run.text.data(), static_cast<int>(run.text.size()), nullptr, nullptr, XML_PARSE_NONET);
  Check(run.libxmlTree != nullptr, "libxml2 did not parse the document");
  // parse_declaration keeps the XML declaration as a node of pugixml's tree, so its save writes it
  // back.
  Check(static_cast<bool>(run.pugiTree.load_buffer(run.text.data(), run.text.size(),
                                                   pugi::parse_default | pugi::parse_declaration)),
        "pugixml did not parse the document");
  {
    // The loaded tree must be the whole document, or the figures mean nothing.
    auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(subject.factory()->FromXml(run.text));
    Check(loaded != nullptr, "the document does not load as an element object");
    // References to the objects rather than the pointers, so typeid compares dynamic types: a
    // loaded tree of another ElementObject subclass fails even if its text matches.
    const xmlbind::ElementObject& loadedObject = *loaded;
    const xmlbind::ElementObject& builtObject = *run.declaration;
    Check(typeid(loadedObject) == typeid(builtObject) && loaded->ToXml() == run.text,
          "the loaded declaration does not write back to the same text");
  }
  // The size of pugixml's save of the tree, taken once. Each pugixml/save round reserves that many
  // bytes and must write exactly as many.
  size_t pugiBytes = 0;
  {
    StringWriter w;
    run.pugiTree.save(w, "  ", pugi::format_indent);
    pugiBytes = w.text.size();
  }

  const double textBytes = static_cast<double>(run.text.size());
  std::printf("%s, %s (%d %ss): %zu bytes of XML text (%.2f MB)\n", subject.message.c_str(),
              subject.shape.c_str(), subject.items, subject.itemName.c_str(), run.text.size(), textBytes / 1e6);
  std::printf("machine: %ld cores, %s; load average before the run %s\n", sysconf(_SC_NPROCESSORS_ONLN),
              CpuModel().c_str(), LoadAverage().c_str());
  std::printf("malloc: %s\n", options.tunedMalloc ? "tuned (32 MB mmap threshold, freed memory kept)"
                                                  : "glibc's defaults, as a host has them");

  // --- Memory ---
  const LoadMemory ours = MeasureOurLoad(subject, run.text);
  const LoadMemory theirs = MeasureLibxmlLoad(run.text);

  // --- Interleaved rounds ---
  std::vector<Case> cases;
  // The size Check uses the written string and catches a writer that produced a text of another
  // length.
  cases.push_back({run.Name("ToXml"), [&] {
                     std::string text = run.declaration->ToXml();
                     Check(text.size() == run.text.size(), "ToXml wrote another text");
                   }, {}, 0});
  cases.push_back({run.Name("ToXmlFile"), [&] { run.declaration->ToXmlFile(run.file); }, {}, 0});
  // One factory made on this thread, shared by the FromXml case and the namespace reads.
  auto factory = subject.factory();
  cases.push_back({run.Name("FromXml"), [&] {
                     auto tree = factory->FromXml(run.text);
                     Check(tree != nullptr, "no tree");
                   }, {}, 0});
  cases.push_back({"libxml2/xmlReadMemory", [&] {
                     xmlDocPtr doc = xmlReadMemory(run.text.data(), static_cast<int>(run.text.size()), nullptr,
                                                   nullptr, XML_PARSE_NONET);
                     Check(doc != nullptr, "libxml2 did not parse the document");
                     xmlFreeDoc(doc);
                   }, {}, 0});
  cases.push_back({"libxml2/xmlDocDumpMemory", [&] {
                     xmlChar* out = nullptr;
                     int size = 0;
                     xmlDocDumpMemory(run.libxmlTree, &out, &size);
                     Check(out != nullptr, "libxml2 did not write the document");
                     xmlFree(out);
                   }, {}, 0});
  cases.push_back({"pugixml/save", [&] {
                     StringWriter w;
                     w.text.reserve(pugiBytes);
                     run.pugiTree.save(w, "  ", pugi::format_indent);
                     Check(w.text.size() == pugiBytes, "pugixml wrote another text");
                   }, {}, 0});
  // Indices into cases; they must follow the order of the push_back calls above.
  enum { kToXml, kToXmlFile, kFromXml, kLibxmlRead, kLibxmlDump, kPugiSave };
  // --only needs a full case name such as "libxml2/xmlReadMemory". It runs that case without
  // warm-up or rounds for 10 s, prints the count and returns 0 without judging any target; an
  // unmatched name gives 2.
  if (!options.only.empty()) {
    for (Case& c : cases) {
      if (c.name != options.only) continue;
      const auto start = Clock::now();
      long count = 0;
      while (Clock::now() - start < std::chrono::seconds(10)) {
        c.body();
        ++count;
      }
      std::printf("%s: %ld times in 10 s\n", c.name.c_str(), count);
      return 0;
    }
    std::fprintf(stderr, "no case %s\n", options.only.c_str());
    return 2;
  }
  Interleave(cases, options.rounds);
  auto ratios = [&](size_t a, size_t b) { return Ratios(cases[a], cases[b]); };

  std::printf("\n%d interleaved rounds; median time of each case:\n", options.rounds);
  for (const Case& c : cases) {
    const double t = Median(c.seconds);
    // ToXmlFile's rate uses the file's size and every other case uses the text's, since the file's
    // bytes are what that case wrote.
    const double bytes = &c == &cases[kToXmlFile] ? static_cast<double>(run.fileBytes) : textBytes;
    std::printf("  %-26s %9.3f ms  %8.1f MB/s  %8.0f page faults\n", c.name.c_str(), t * 1e3, bytes / 1e6 / t,
                static_cast<double>(c.faults) / options.rounds);
  }

  bool allMet = true;
  // Prints one target line and folds its result into allMet. atMost chooses figure <= target for
  // costs and figure >= target for the thread rate.
  auto judge = [&](const char* what, const std::string& detail, double figure, double target, bool atMost) {
    const bool met = atMost ? figure <= target : figure >= target;
    allMet = allMet && met;
    std::printf("  %-8s %s = %.3f (target %s %.3f): %s\n", what, detail.c_str(), figure, atMost ? "<=" : ">=",
                target, Verdict(met));
  };
  std::printf("\nTargets (ratios: medians of the same-round ratios):\n");
  // FromXml may take at most 1/1.5 of xmlReadMemory's time: 6 ms against 10 ms gives 0.6, which is
  // met; 7 ms gives 0.7, which is missed.
  judge("read", cases[kFromXml].name + " / " + cases[kLibxmlRead].name, Median(ratios(kFromXml, kLibxmlRead)),
        kReadTarget, true);
  judge("write", cases[kToXml].name + " / " + cases[kPugiSave].name, Median(ratios(kToXml, kPugiSave)),
        kWritePugiTarget, true);
  judge("write", cases[kToXml].name + " / " + cases[kLibxmlDump].name, Median(ratios(kToXml, kLibxmlDump)),
        kWriteLibxmlTarget, true);
  std::printf("  file     %s / %s = %.3f (no target; includes fsync)\n", cases[kToXmlFile].name.c_str(),
              cases[kLibxmlDump].name.c_str(), Median(ratios(kToXmlFile, kLibxmlDump)));
  // Peak over text bytes: a peak of 3,000,000 bytes on a 2,000,000-byte text gives 1.5, within the
  // 2.0 target.
  judge("memory", "peak while loading / text (" + std::to_string(ours.peak) + " bytes)",
        static_cast<double>(ours.peak) / textBytes, kPeakTarget, true);
  judge("memory", "loaded tree / text (" + std::to_string(ours.kept) + " bytes, " +
                      std::to_string(static_cast<long long>(static_cast<double>(ours.kept) / subject.items)) +
                      " per " + subject.itemName + ")",
        static_cast<double>(ours.kept) / textBytes, kTreeTarget, true);
  std::printf("           libxml2: peak while parsing / text = %.3f, its tree / text = %.3f (no target)\n",
              static_cast<double>(theirs.peak) / textBytes, static_cast<double>(theirs.kept) / textBytes);

  // Runs only when the flag leaves it on and the subject supplies a builder. The built tree is
  // freed before the load is measured, so only its text remains in the heap.
  if (options.manySmall && subject.buildManySmall) {
    std::string many;
    {
      auto tree = subject.buildManySmall();
      many = tree->ToXml();
    }
    const LoadMemory m = MeasureOurLoad(subject, many);
    // A single timed load that is printed but not judged.
    const auto start = Clock::now();
    { auto tree = subject.factory()->FromXml(many); }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("  many small elements: %s, %zu bytes of text, loaded in %.0f ms\n", subject.manySmallShape.c_str(),
                many.size(), seconds * 1e3);
    judge("memory", "peak while loading them / text (" + std::to_string(m.peak) + " bytes)",
          static_cast<double>(m.peak) / static_cast<double>(many.size()), kManySmallPeakTarget, true);
  }

  if (options.namespaces > 0) {
    // The same declaration with unused namespace declarations on every value
    // element, for 40,000 distinct URIs taken in turn (a document holds at
    // most 100,000 distinct names and URIs, and the strict reader takes half
    // of them): reading must cost about as much per byte as reading the plain
    // text, however many distinct URIs came before.
    const std::string declared = example::WithUnusedNamespaces(run.text, options.namespaces, kNamespaceUris);
    // The same declarations with URIs chosen so that an unkeyed hash piles
    // them up in a table placing strings at hash & (size - 1) (see
    // examples/CollidingUris.hpp): under libstdc++'s std::hash, and under
    // 64-bit FNV-1a. Whatever the reader's table does, they must read at the
    // cost of ordinary URIs.
    const auto findStart = Clock::now();
    // Each search is timed on its own, and both times are printed with the last URI found.
    const std::vector<std::string> stdUris = example::UrisCollidingUnderStdHash(kNamespaceUris);
    const auto findMiddle = Clock::now();
    const std::vector<std::string> fnvUris = example::UrisCollidingUnderFnv1a(kNamespaceUris);
    const double findSeconds[] = {std::chrono::duration<double>(findMiddle - findStart).count(),
                                  std::chrono::duration<double>(Clock::now() - findMiddle).count()};
    const std::string stdColliding = example::WithUnusedNamespaces(run.text, options.namespaces, stdUris);
    const std::string fnvColliding = example::WithUnusedNamespaces(run.text, options.namespaces, fnvUris);
    // Each variant must load to a tree that writes back the plain text, so the added declarations
    // change nothing the reader binds.
    for (const std::string* text : {&declared, &stdColliding, &fnvColliding}) {
      auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(subject.factory()->FromXml(*text));
      Check(loaded != nullptr && loaded->ToXml() == run.text,
            "the declaration with unused namespaces does not load as the plain one");
    }
    // Counts occurrences of the URI prefix in the text. Since the URIs are taken in turn,
    // min(declarations, kNamespaceUris) is how many are distinct: 25,000 declarations give 25,000,
    // and 100,000 give 40,000.
    size_t declarations = 0;
    for (size_t at = declared.find("urn:x-unused:"); at != std::string::npos; at = declared.find("urn:x-unused:", at + 1))
      ++declarations;
    std::vector<Case> reads;
    reads.push_back({run.Name("FromXml"), [&] { Check(factory->FromXml(run.text) != nullptr, "no tree"); }, {}, 0});
    reads.push_back({run.Name("FromXml") + " (namespaces)",
                     [&] { Check(factory->FromXml(declared) != nullptr, "no tree"); }, {}, 0});
    reads.push_back({"libxml2/xmlReadMemory (namespaces)", [&] {
                       xmlDocPtr doc = xmlReadMemory(declared.data(), static_cast<int>(declared.size()), nullptr,
                                                     nullptr, XML_PARSE_NONET);
                       Check(doc != nullptr, "libxml2 did not parse the document");
                       xmlFreeDoc(doc);
                     }, {}, 0});
    reads.push_back({run.Name("FromXml") + " (std::hash colliding)",
                     [&] { Check(factory->FromXml(stdColliding) != nullptr, "no tree"); }, {}, 0});
    reads.push_back({run.Name("FromXml") + " (FNV-1a colliding)",
                     [&] { Check(factory->FromXml(fnvColliding) != nullptr, "no tree"); }, {}, 0});
    // A third of the main rounds, at least 3: 21 gives 7, and 5 gives 3.
    const int rounds = std::max(3, options.rounds / 3);
    Interleave(reads, rounds);
    std::printf("  unused namespaces: %d on every value element, %zu declarations of %zu distinct URIs, %zu bytes "
                "of text (%.2f MB); %d rounds:\n",
                options.namespaces, declarations, std::min(declarations, kNamespaceUris), declared.size(),
                static_cast<double>(declared.size()) / 1e6, rounds);
    // Byte counts in the order of reads: the plain text for the first, the namespaced text for the
    // next two, then each colliding text.
    const double sizes[] = {textBytes, static_cast<double>(declared.size()), static_cast<double>(declared.size()),
                            static_cast<double>(stdColliding.size()), static_cast<double>(fnvColliding.size())};
    for (size_t k = 0; k < reads.size(); ++k) {
      const double t = Median(reads[k].seconds);
      std::printf("    %-42s %9.3f ms  %8.1f MB/s\n", reads[k].name.c_str(), t * 1e3, sizes[k] / 1e6 / t);
    }
    std::printf("    URIs chosen to collide: %zu bytes of text (%.2f MB) for std::hash, found in %.0f ms (up to %s); "
                "%zu bytes for FNV-1a, found in %.0f ms (up to %s)\n",
                stdColliding.size(), static_cast<double>(stdColliding.size()) / 1e6, findSeconds[0] * 1e3,
                stdUris.back().c_str(), fnvColliding.size(), findSeconds[1] * 1e3, fnvUris.back().c_str());
    // Both cases read the same namespaced text, so no per-byte scaling is needed.
    judge("read", reads[1].name + " / " + reads[2].name, Median(Ratios(reads[1], reads[2])), kReadTarget, true);
    // Per byte, because the namespaced text is longer than the plain one.
    judge("read", "time per byte, with them / without", Median(Ratios(reads[1], reads[0], sizes[1], sizes[0])),
          kNamespaceCostTarget, true);
    judge("read", "time per byte, std::hash colliding URIs / ordinary ones",
          Median(Ratios(reads[3], reads[1], sizes[3], sizes[1])), kCollidingCostTarget, true);
    judge("read", "time per byte, FNV-1a colliding URIs / ordinary ones",
          Median(Ratios(reads[4], reads[1], sizes[4], sizes[1])), kCollidingCostTarget, true);
  }

  // Runs only when --threads is above 0 and the subject asks for the measurement.
  if (options.threads > 0 && subject.threads) {
    ThreadRun threads(subject, run.text, options.threads);
    std::vector<double> one, all, ratio, cpuOne, cpuAll;
    for (int r = 0; r < options.threadRounds; ++r) {
      // Even rounds measure one thread before all threads and odd rounds after, so drift over the
      // run does not favour either side. c is the one-thread rate used in this round's ratio.
      const bool oneFirst = r % 2 == 0;
      double ca = 0, cb = 0;
      const double a = oneFirst ? threads.Phase(1, options.threadSeconds, ca) : 0;
      const double b = threads.Phase(options.threads, options.threadSeconds, cb);
      const double c = oneFirst ? a : threads.Phase(1, options.threadSeconds, ca);
      one.push_back(c);
      all.push_back(b);
      ratio.push_back(b / c);
      cpuOne.push_back(ca);
      cpuAll.push_back(cb);
    }
    std::printf("  threads  load and write in a loop: 1 thread %.2f documents/s, %d threads %.2f documents/s "
                "(medians); load average now %s\n",
                Median(one), options.threads, Median(all), LoadAverage().c_str());
    // Threads that share a lock or a counter spend more processor time per
    // document as they are added; threads that wait for a core do not.
    std::printf("           processor time per document: %.1f ms with 1 thread, %.1f ms with %d threads\n",
                Median(cpuOne) * 1e3, Median(cpuAll) * 1e3, options.threads);
    // With 8 threads, the median ratio must be at least 0.75 x 8 = 6.0.
    judge("threads", std::to_string(options.threads) + " threads / 1 thread", Median(ratio),
          kThreadShare * options.threads, false);
  }

  // The file must go before rmdir, which removes only an empty folder.
  xmlFreeDoc(run.libxmlTree);
  run.declaration.reset();
  std::remove(run.file.c_str());
  rmdir(run.folder.c_str());
  // Any missed target gives 1, even though every measurement ran.
  return allMet ? 0 : 1;
}

}  // namespace

// Turns any exception from the run into a message on stderr and status 1. xmlbind::Error is caught
// first so its number and source are printed.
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
