/*
 * Keeps a registry of classes, interfaces and type libraries in one tab-separated text file, one
 * entry per line, keyed by identifier. Every lookup loads and parses the whole file afresh,
 * without taking the lock. Every change goes through Update: it takes an exclusive flock on
 * "<path>.lock", parses the current file into sorted maps, applies the change and serializes the
 * result. When that text differs from the file, it replaces the file through a synced temporary
 * file and a rename, so readers see either the old or the new file whole. Escaping keeps tabs and
 * line ends out of field values, so Parse can split lines and fields without ambiguity.
 */
#include "xmlbind/Registry.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <map>
#include <system_error>
#include <utility>

#include "xmlbind/Error.hpp"
#include "xmlbind/Text.hpp"

namespace xmlbind {

namespace {

// kHeader must be the whole first line. kHeaderName, its prefix, tells a different format version
// apart from a file that is not a registry at all.
constexpr std::string_view kHeader = "xmlbind-registry 1";
constexpr std::string_view kHeaderName = "xmlbind-registry ";
constexpr std::string_view kClassTag = "class";
constexpr std::string_view kInterfaceTag = "interface";
constexpr std::string_view kTypeLibTag = "typelib";
// Field counts include the kind tag and the identifier. A class line is tag, clsid, progId, file,
// threadingModel and name (6); an interface line is tag, iid, name and libid (4); a typelib line
// is tag, libid, major, minor, lcid, file and helpString (7).
constexpr size_t kClassFields = 6;
constexpr size_t kInterfaceFields = 4;
constexpr size_t kTypeLibFields = 7;

[[noreturn]] void Fail(std::string description) {
  throw Error(errc::RegistryFailed, "Registry", std::move(description));
}

// Builds a message such as "cannot lock '<path>.lock': " followed by the text for err; err is
// passed in because errno may change before it is read.
[[noreturn]] void FailErrno(std::string_view what, const std::string& path, int err) {
  Fail(std::string(what) + " '" + path + "': " + std::generic_category().message(err));
}

// Owns a file descriptor; closing it also releases a flock held through it.
class FileHandle {
 public:
  explicit FileHandle(int fd) noexcept : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int Get() const noexcept { return fd_; }
  // Closes now and reports close's own failure (a deferred write error).
  int Close() noexcept {
    // Setting fd_ to -1 stops the destructor from closing the descriptor a second time.
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// std::map keeps each kind ordered by Guid, so Serialize gives the same text for the same
// contents, and Update can compare texts to skip a rewrite.
struct Contents {
  std::map<Guid, Registry::ClassEntry> classes;
  std::map<Guid, Registry::InterfaceEntry> interfaces;
  std::map<Guid, Registry::TypeLibEntry> typeLibraries;
};

// ---- text fields ------------------------------------------------------------

void AppendEscaped(std::string& out, std::string_view text) {
  // A well-formed UTF-8 sequence is copied whole. A byte of 0x80 or above that does not start one
  // falls through and is escaped, so a stray 0xFF becomes "\xFF". Tab and newline are escaped as
  // well, so a value can never split a field or a line.
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      char32_t cp;
      if (const size_t length = Utf8SequenceAt(text, i, cp)) {
        out.append(text.substr(i, length));
        i += length;
        continue;
      }
    }
    // i is advanced before the switch so that each continue inside it moves on to the next byte.
    ++i;
    switch (c) {
      case '\\': out += "\\\\"; continue;
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      default: break;
    }
    // Other control bytes and DEL become two uppercase hex digits, for example 0x1F gives "\x1F"
    // and 0x7F gives "\x7F".
    if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += char(c);
    }
  }
}

// Accepts both letter cases, although AppendEscaped writes only uppercase.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reverses AppendEscaped; false for an unknown or cut-off escape.
bool Unescape(std::string_view field, std::string& out) {
  // out is cleared on entry because Parse reuses one buffer for every field.
  out.clear();
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    // A lone backslash at the end of the field is a cut-off escape.
    if (++i == field.size()) return false;
    switch (field[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        // Two characters must follow 'x'. For "\x4", size 3 and i 1, i + 2 is 3, so the escape is
        // rejected.
        if (i + 2 >= field.size()) return false;
        const int hi = HexDigit(field[i + 1]);
        const int lo = HexDigit(field[i + 2]);
        if (hi < 0 || lo < 0) return false;
        // For "\x41", hi 4 and lo 1 give 4 * 16 + 1 = 65, which is 'A'.
        out += char(hi << 4 | lo);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

// from_chars rejects a leading '+' or a space, and out_of_range rejects overflow. The end check
// rejects trailing text such as "12a". An empty field is rejected explicitly.
bool ParseInt(std::string_view field, int& value) {
  const char* end = field.data() + field.size();
  const auto result = std::from_chars(field.data(), end, value);
  return !field.empty() && result.ec == std::errc() && result.ptr == end;
}

// ---- the file ---------------------------------------------------------------

std::string Serialize(const Contents& contents) {
  // The output is the header, then classes, then interfaces, then type libraries, each ordered by
  // identifier, with every line ending in '\n'.
  std::string out;
  out.append(kHeader).append("\n");
  for (const auto& [clsid, entry] : contents.classes) {
    out.append(kClassTag).append("\t").append(clsid.ToString());
    for (const std::string* field : {&entry.progId, &entry.file, &entry.threadingModel, &entry.name}) {
      out += '\t';
      AppendEscaped(out, *field);
    }
    out += '\n';
  }
  for (const auto& [iid, entry] : contents.interfaces) {
    out.append(kInterfaceTag).append("\t").append(iid.ToString()).append("\t");
    AppendEscaped(out, entry.name);
    out.append("\t").append(entry.libid.ToString()).append("\n");
  }
  for (const auto& [libid, entry] : contents.typeLibraries) {
    out.append(kTypeLibTag).append("\t").append(libid.ToString());
    for (int number : {entry.major, entry.minor, entry.lcid}) out.append("\t").append(std::to_string(number));
    for (const std::string* field : {&entry.file, &entry.helpString}) {
      out += '\t';
      AppendEscaped(out, *field);
    }
    out += '\n';
  }
  return out;
}

Contents Parse(std::string_view text, const std::string& path) {
  Contents contents;
  // A zero-byte file is read as an empty registry, not as a missing header.
  if (text.empty()) return contents;
  size_t lineNumber = 0;
  // malformed always throws. It captures lineNumber by reference, so the message names the line
  // being read.
  auto malformed = [&](std::string_view why) {
    Fail("'" + path + "' line " + std::to_string(lineNumber) + ": " + std::string(why));
  };
  std::vector<std::string_view> fields;
  std::string value;
  size_t pos = 0;
  while (pos < text.size()) {
    ++lineNumber;
    const size_t newline = text.find('\n', pos);
    // Every line, the last one included, must end in '\n', as Serialize writes it. Text after the
    // last newline means the file was cut off.
    if (newline == std::string_view::npos) malformed("the line has no line end (the file is cut off)");
    const std::string_view line = text.substr(pos, newline - pos);
    pos = newline + 1;

    if (lineNumber == 1) {
      if (line == kHeader) continue;
      if (line.starts_with(kHeaderName)) malformed("unsupported registry format version");
      malformed("not an xmlbind registry file (the first line is not \"xmlbind-registry 1\")");
    }

    fields.clear();
    // An empty line gives one empty field, which fails as an unknown kind. An extra tab adds a
    // field and fails the count check.
    for (size_t start = 0;;) {
      const size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    const std::string_view kind = fields[0];
    size_t expectedFields = 0;
    if (kind == kClassTag) {
      expectedFields = kClassFields;
    } else if (kind == kInterfaceTag) {
      expectedFields = kInterfaceFields;
    } else if (kind == kTypeLibTag) {
      expectedFields = kTypeLibFields;
    } else {
      malformed("unknown entry kind (expected \"class\", \"interface\" or \"typelib\")");
    }
    if (fields.size() != expectedFields) malformed("wrong number of fields");
    // fields[1] exists because every kind needs at least four fields, and that was checked above.
    const std::optional<Guid> id = Guid::Parse(fields[1]);
    if (!id || id->IsNil()) malformed("invalid identifier");
    // Returns a copy of the shared buffer, so the next call may overwrite value safely.
    auto field = [&](size_t index) {
      if (!Unescape(fields[index], value)) malformed("invalid escape sequence");
      return value;
    };

    if (kind == kClassTag) {
      Registry::ClassEntry entry{*id, field(2), field(3), field(4), field(5)};
      // A duplicate identifier within the file is an error, whereas Register replaces an existing
      // entry.
      if (!contents.classes.emplace(*id, std::move(entry)).second) malformed("class registered twice");
    } else if (kind == kInterfaceTag) {
      const std::optional<Guid> libid = Guid::Parse(fields[3]);
      if (!libid || libid->IsNil()) malformed("invalid type library identifier");
      Registry::InterfaceEntry entry{*id, field(2), *libid};
      if (!contents.interfaces.emplace(*id, std::move(entry)).second) malformed("interface registered twice");
    } else {
      Registry::TypeLibEntry entry;
      entry.libid = *id;
      if (!ParseInt(fields[2], entry.major) || !ParseInt(fields[3], entry.minor) || !ParseInt(fields[4], entry.lcid)) {
        malformed("invalid version or locale number");
      }
      entry.file = field(5);
      entry.helpString = field(6);
      if (!contents.typeLibraries.emplace(*id, std::move(entry)).second) malformed("type library registered twice");
    }
  }
  return contents;
}

// The whole file, or nullopt when it does not exist.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  // O_NONBLOCK keeps a FIFO put in the registry's place from blocking open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // A missing file means an empty registry. Any other open failure throws.
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    FailErrno("cannot open the registry", path, errno);
  }
  FileHandle file(fd);
  struct stat info{};
  if (::fstat(fd, &info) != 0) FailErrno("cannot read the registry", path, errno);
  // A directory or a FIFO opens without blocking but is refused here.
  if (!S_ISREG(info.st_mode)) Fail("the registry '" + path + "' is not a regular file");
  std::string text;
  // st_size is only a capacity hint. Reading continues until read returns 0, so a larger file is
  // still read whole.
  text.reserve(size_t(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno("cannot read the registry", path, errno);
    }
    if (n == 0) break;
    text.append(buffer, size_t(n));
  }
  return text;
}

// A missing file gives empty contents; a malformed one throws from Parse.
Contents Load(const std::string& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  return text ? Parse(*text, path) : Contents{};
}

// "registry" gives ".", "/registry" gives "/" and "/a/b/registry" gives "/a/b".
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p with mode 0755 for the directory of the registry at path.
void CreateDirectories(const std::string& directory, const std::string& path) {
  if (IsDirectory(directory)) return;
  // Creates each prefix in turn. For "/a/b", the first find from index 1 stops at 2, giving "/a";
  // the next find returns npos, giving "/a/b", and the loop ends. A prefix ending in '/' comes
  // from a doubled or trailing slash and is skipped.
  for (size_t slash = 1;; ++slash) {
    slash = directory.find('/', slash);
    const std::string prefix = directory.substr(0, slash);
    if (!prefix.empty() && prefix.back() != '/' && ::mkdir(prefix.c_str(), 0755) != 0) {
      const int err = errno;
      // EEXIST, or a directory made meanwhile by another process, is not an error.
      if (err != EEXIST && !IsDirectory(prefix)) {
        FailErrno("cannot create the directory '" + prefix + "' for the registry", path, err);
      }
    }
    if (slash == std::string::npos) break;
  }
}

void WriteAll(int fd, std::string_view data, const std::string& path) {
  while (!data.empty()) {
    // write may write fewer bytes than asked, so the rest is written on the next pass; EINTR
    // retries.
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno("cannot write", path, errno);
    }
    data.remove_prefix(size_t(n));
  }
}

// Writes text to "<path>.tmp", syncs it and renames it over path. The
// temporary file is removed when any step fails, so path keeps its contents.
void ReplaceFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  // The temporary file sits beside path, so rename stays within one file system. O_TRUNC drops
  // leftovers from a failed earlier run, and O_NOFOLLOW refuses a symbolic link at that name.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) FailErrno("cannot create", temporary, errno);
  FileHandle file(fd);
  try {
    WriteAll(fd, text, temporary);
    // The data must be on disk before rename makes path point to it.
    if (::fsync(fd) != 0) FailErrno("cannot sync", temporary, errno);
    // Closing explicitly reports a deferred write error; after this the destructor closes nothing.
    if (file.Close() != 0) FailErrno("cannot write", temporary, errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) FailErrno("cannot replace the registry", path, errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // Make the rename itself durable; the new file is in place either way.
  const int directory = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure to open or sync the directory is ignored, since the new file is already in place.
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}

// Runs change on the current contents under the exclusive registry lock and
// writes the result when it differs.
template <class Change>
void Update(const std::string& path, Change change) {
  // Directories come first because the lock file lives beside the registry.
  CreateDirectories(DirectoryOf(path), path);
  const std::string lockPath = path + ".lock";
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) FailErrno("cannot open the lock file", lockPath, errno);
  FileHandle lock(fd);
  // flock waits for other updaters. The lock is released when lock closes, on return or on an
  // exception.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) FailErrno("cannot lock", lockPath, errno);
  }
  // Reading under the lock makes the change apply to the latest contents, so concurrent updates
  // are not lost.
  const std::optional<std::string> before = ReadWholeFile(path);
  Contents contents = before ? Parse(*before, path) : Contents{};
  change(contents);
  const std::string after = Serialize(contents);
  // The file is rewritten only when its text is not already canonical. A file written with "\x0a"
  // instead of "\n" is rewritten even if nothing changed. A missing file is always written, even
  // as a header alone.
  if (before && *before == after) return;
  ReplaceFile(path, after);
}

}  // namespace

std::string Registry::DefaultPath() {
  // XMLBIND_REGISTRY wins when it is non-empty. XDG_DATA_HOME counts only when it is an absolute
  // path.
  if (const char* explicitPath = std::getenv("XMLBIND_REGISTRY"); explicitPath && *explicitPath) return explicitPath;
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && dataHome[0] == '/') {
    return std::string(dataHome) + "/xmlbind/registry";
  }
  std::string home;
  // With HOME=/home/u the result is "/home/u/.local/share/xmlbind/registry". Without HOME, the
  // user's password entry supplies the home directory; if it cannot be read, including with the
  // fixed 4096-byte buffer too small, the call fails.
  if (const char* value = std::getenv("HOME"); value && *value) {
    home = value;
  } else {
    struct passwd entry{};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
        *found->pw_dir) {
      home = found->pw_dir;
    } else {
      Fail("cannot find the registry: neither XMLBIND_REGISTRY, XDG_DATA_HOME nor HOME is set");
    }
  }
  return home + "/.local/share/xmlbind/registry";
}

Registry::Registry(std::string path) : path_(std::move(path)) {}

const std::string& Registry::Path() const { return path_; }

void Registry::Register(const std::vector<ClassEntry>& classes, const std::vector<TypeLibEntry>& typeLibraries) {
  // This overload registers no interfaces.
  Register(classes, {}, typeLibraries);
}

void Registry::Register(const std::vector<ClassEntry>& classes, const std::vector<InterfaceEntry>& interfaces,
                        const std::vector<TypeLibEntry>& typeLibraries) {
  // Every identifier is checked before Update, so a nil one throws without creating directories,
  // the lock file or a new registry.
  for (const ClassEntry& entry : classes) {
    if (entry.clsid.IsNil()) Fail("cannot register class '" + entry.progId + "' in '" + path_ + "': nil class identifier");
  }
  for (const InterfaceEntry& entry : interfaces) {
    if (entry.iid.IsNil()) {
      Fail("cannot register interface '" + entry.name + "' in '" + path_ + "': nil interface identifier");
    }
    if (entry.libid.IsNil()) {
      Fail("cannot register interface '" + entry.name + "' in '" + path_ + "': nil type library identifier");
    }
  }
  for (const TypeLibEntry& entry : typeLibraries) {
    if (entry.libid.IsNil()) {
      Fail("cannot register type library '" + entry.file + "' in '" + path_ + "': nil library identifier");
    }
  }
  Update(path_, [&](Contents& contents) {
    // insert_or_assign replaces an entry with the same identifier; within one call, the later of
    // two duplicates wins.
    for (const ClassEntry& entry : classes) contents.classes.insert_or_assign(entry.clsid, entry);
    for (const InterfaceEntry& entry : interfaces) contents.interfaces.insert_or_assign(entry.iid, entry);
    for (const TypeLibEntry& entry : typeLibraries) contents.typeLibraries.insert_or_assign(entry.libid, entry);
  });
}

void Registry::Unregister(const std::vector<Guid>& classes, const std::vector<Guid>& typeLibraries) {
  Unregister(classes, {}, typeLibraries);
}

void Registry::Unregister(const std::vector<Guid>& classes, const std::vector<Guid>& interfaces,
                          const std::vector<Guid>& typeLibraries) {
  struct stat info{};
  // When the registry does not exist there is nothing to remove, so no directory, lock file or
  // registry is created. Other stat errors go on to Update, which reports them.
  if (::stat(path_.c_str(), &info) != 0 && errno == ENOENT) return;
  Update(path_, [&](Contents& contents) {
    for (const Guid& clsid : classes) contents.classes.erase(clsid);
    for (const Guid& iid : interfaces) contents.interfaces.erase(iid);
    for (const Guid& libid : typeLibraries) contents.typeLibraries.erase(libid);
  });
}

std::optional<Registry::ClassEntry> Registry::FindClass(const Guid& clsid) const {
  // Each lookup parses the whole file without the lock; a malformed file throws instead of giving
  // nullopt.
  Contents contents = Load(path_);
  const auto it = contents.classes.find(clsid);
  if (it == contents.classes.end()) return std::nullopt;
  return std::move(it->second);
}

std::optional<Registry::InterfaceEntry> Registry::FindInterface(const Guid& iid) const {
  Contents contents = Load(path_);
  const auto it = contents.interfaces.find(iid);
  if (it == contents.interfaces.end()) return std::nullopt;
  return std::move(it->second);
}

std::optional<Registry::TypeLibEntry> Registry::FindTypeLibrary(const Guid& libid) const {
  Contents contents = Load(path_);
  const auto it = contents.typeLibraries.find(libid);
  if (it == contents.typeLibraries.end()) return std::nullopt;
  return std::move(it->second);
}

std::vector<Registry::ClassEntry> Registry::Classes() const {
  Contents contents = Load(path_);
  std::vector<ClassEntry> result;
  result.reserve(contents.classes.size());
  // Entries come out ordered by clsid, the map's order, and are moved out of the local copy.
  for (auto& [clsid, entry] : contents.classes) result.push_back(std::move(entry));
  return result;
}

std::vector<Registry::InterfaceEntry> Registry::Interfaces() const {
  Contents contents = Load(path_);
  std::vector<InterfaceEntry> result;
  result.reserve(contents.interfaces.size());
  for (auto& [iid, entry] : contents.interfaces) result.push_back(std::move(entry));
  return result;
}

std::vector<Registry::TypeLibEntry> Registry::TypeLibraries() const {
  Contents contents = Load(path_);
  std::vector<TypeLibEntry> result;
  result.reserve(contents.typeLibraries.size());
  for (auto& [libid, entry] : contents.typeLibraries) result.push_back(std::move(entry));
  return result;
}

}  // namespace xmlbind
