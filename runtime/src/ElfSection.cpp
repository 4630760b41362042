// Reads one named section of an ELF file through its section header table.
// Every offset and size taken from the file is checked against the file's
// size before it is used, so a cut-off or hostile file gives an Error and
// never a read outside the file or an allocation larger than the file.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "xmlbind/Error.hpp"
#include "xmlbind/Registry.hpp"

namespace xmlbind {

namespace {

// Finds a section by name in a 32- or 64-bit ELF file of either byte order and returns its bytes,
// or no value when the file has no section header table, no sections, no name table or no section
// of that name. ReadElfSection checks the identification and passes the class and byte order to an
// ElfReader, whose Field and DecodeSection turn raw header bytes into numbers. When the file
// header escapes the section count or the name table index, the real values come from section 0.
// The headers are then scanned in chunks of about 64 KiB, and each section's name is compared with
// the wanted one.
constexpr uint8_t kElfClass32 = 1;
constexpr uint8_t kElfClass64 = 2;
constexpr uint8_t kElfDataLittle = 1;
constexpr uint8_t kElfDataBig = 2;
constexpr uint32_t kSectionNoBits = 8;      // SHT_NOBITS: occupies no file space
constexpr uint32_t kSectionIndexEscape = 0xFFFF;  // SHN_XINDEX
constexpr size_t kIdentSize = 16;
constexpr size_t kChunkBytes = 64 * 1024;

struct SectionHeader {
  uint32_t name = 0;
  uint32_t type = 0;
  uint64_t offset = 0;
  uint64_t size = 0;
  uint32_t link = 0;
};

class ElfReader {
 public:
  ElfReader(const std::string& path, int fd, uint64_t fileSize) : path_(path), fd_(fd), fileSize_(fileSize) {}

  [[noreturn]] void Damaged(const std::string& why) const {
    throw Error(errc::RegistryFailed, "ElfSection", "'" + path_ + "' is not a valid ELF file: " + why);
  }

  // True when [offset, offset + length) lies inside the file.
  bool Inside(uint64_t offset, uint64_t length) const noexcept {
    // Written as a subtraction rather than offset + length <= fileSize_ so that huge values taken
    // from the file cannot wrap around; the first test keeps fileSize_ - offset from going below
    // zero.
    return offset <= fileSize_ && length <= fileSize_ - offset;
  }

  void ReadAt(uint64_t offset, void* buffer, size_t length, const char* what) const {
    if (!Inside(offset, length)) Damaged(std::string(what) + " lies outside the file");
    auto* out = static_cast<char*>(buffer);
    while (length > 0) {
      // pread may return fewer bytes than asked, so the loop keeps reading from the advanced
      // offset until length reaches zero.
      const ssize_t n = ::pread(fd_, out, length, off_t(offset));
      if (n < 0) {
        if (errno == EINTR) continue;
        throw Error(errc::RegistryFailed, "ElfSection",
                    "cannot read '" + path_ + "': " + std::generic_category().message(errno));
      }
      if (n == 0) Damaged(std::string(what) + " lies outside the file");  // the file shrank meanwhile
      out += n;
      offset += uint64_t(n);
      length -= size_t(n);
    }
  }

  // Must be called before any Field or DecodeSection; until then the reader assumes 64-bit
  // little-endian.
  void SetLayout(bool is64, bool bigEndian) noexcept {
    is64_ = is64;
    bigEndian_ = bigEndian;
  }
  bool Is64() const noexcept { return is64_; }
  // Bytes of one entry that DecodeSection reads: up to and including sh_link, at 40 for 64-bit and
  // 24 for 32-bit, each plus 4.
  size_t HeaderEntrySize() const noexcept { return is64_ ? 64 : 40; }

  uint64_t Field(const uint8_t* p, size_t width) const noexcept {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) {
      // Big-endian takes bytes first to last, little-endian last to first; the bytes 01 02 read at
      // width 2 give 0x0102 big-endian and 0x0201 little-endian.
      const uint8_t byte = bigEndian_ ? p[i] : p[width - 1 - i];
      value = value << 8 | byte;
    }
    return value;
  }

  // Field offsets follow the ELF section header layout; p must point at least HeaderEntrySize()
  // readable bytes.
  SectionHeader DecodeSection(const uint8_t* p) const noexcept {
    SectionHeader header;
    header.name = uint32_t(Field(p, 4));
    header.type = uint32_t(Field(p + 4, 4));
    if (is64_) {
      header.offset = Field(p + 24, 8);
      header.size = Field(p + 32, 8);
      header.link = uint32_t(Field(p + 40, 4));
    } else {
      header.offset = Field(p + 16, 4);
      header.size = Field(p + 20, 4);
      header.link = uint32_t(Field(p + 24, 4));
    }
    return header;
  }

 private:
  const std::string& path_;
  int fd_;
  uint64_t fileSize_;
  bool is64_ = true;
  bool bigEndian_ = false;
};

// Owns the descriptor from open, so every return and every thrown Error after open closes it.
class FileHandle {
 public:
  explicit FileHandle(int fd) noexcept : fd_(fd) {}
  ~FileHandle() { ::close(fd_); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> ReadElfSection(const std::string& path, std::string_view name) {
  // Always throws; err is passed in so the message reports errno as it stood right after the
  // failing call.
  auto fail = [&](const std::string& what, int err) {
    throw Error(errc::RegistryFailed, "ElfSection",
                what + " '" + path + "': " + std::generic_category().message(err));
  };
  // O_NONBLOCK keeps open from waiting on a FIFO; only regular files are read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) fail("cannot open", errno);
  FileHandle handle(fd);
  struct stat info{};
  if (::fstat(fd, &info) != 0) fail("cannot read", errno);
  if (!S_ISREG(info.st_mode)) {
    throw Error(errc::RegistryFailed, "ElfSection", "'" + path + "' is not a regular file");
  }
  // The fstat size is the bound for every later Inside check.
  ElfReader elf(path, fd, uint64_t(info.st_size));

  uint8_t header[64] = {};
  // A file shorter than 16 bytes gets the identification message rather than the generic
  // outside-the-file one from ReadAt.
  if (!elf.Inside(0, kIdentSize)) elf.Damaged("no ELF identification");
  elf.ReadAt(0, header, kIdentSize, "the identification");
  if (std::memcmp(header, "\x7F" "ELF", 4) != 0) elf.Damaged("no ELF identification");
  const uint8_t elfClass = header[4];
  const uint8_t elfData = header[5];
  if (elfClass != kElfClass32 && elfClass != kElfClass64) elf.Damaged("unknown file class");
  if (elfData != kElfDataLittle && elfData != kElfDataBig) elf.Damaged("unknown byte order");
  // Byte 6 is the identification's version, which must be 1.
  if (header[6] != 1) elf.Damaged("unknown ELF version");
  elf.SetLayout(elfClass == kElfClass64, elfData == kElfDataBig);

  const size_t fileHeaderSize = elf.Is64() ? 64 : 52;
  // The header buffer is 64 bytes, enough for the 52-byte 32-bit header and the 64-byte 64-bit
  // one.
  elf.ReadAt(kIdentSize, header + kIdentSize, fileHeaderSize - kIdentSize, "the file header");
  uint64_t tableOffset = elf.Is64() ? elf.Field(header + 0x28, 8) : elf.Field(header + 0x20, 4);
  const size_t fieldsAt = elf.Is64() ? 0x3A : 0x2E;
  const uint64_t entrySize = elf.Field(header + fieldsAt, 2);
  uint64_t sectionCount = elf.Field(header + fieldsAt + 2, 2);
  uint64_t namesIndex = elf.Field(header + fieldsAt + 4, 2);

  if (tableOffset == 0) return std::nullopt;  // no section header table
  // Besides rejecting short entries, this keeps entrySize nonzero for the division below.
  if (entrySize < elf.HeaderEntrySize()) elf.Damaged("section header entries are too small");

  uint8_t entry[64];
  auto readSection = [&](uint64_t index) {
    elf.ReadAt(tableOffset + index * entrySize, entry, elf.HeaderEntrySize(), "a section header");
    return elf.DecodeSection(entry);
  };

  // Files with 0xFF00 sections or more keep the real count and the index of
  // the name table in the first section header.
  if (sectionCount == 0 || namesIndex == kSectionIndexEscape) {
    if (!elf.Inside(tableOffset, elf.HeaderEntrySize())) elf.Damaged("the section header table lies outside the file");
    const SectionHeader first = readSection(0);
    // In the escaped form, sh_size of section 0 holds the count and sh_link holds the name table
    // index.
    if (sectionCount == 0) sectionCount = first.size;
    if (namesIndex == kSectionIndexEscape) namesIndex = first.link;
  }
  if (sectionCount == 0) return std::nullopt;
  // The first test keeps the subtraction from going below zero; dividing avoids a multiplication
  // that could overflow. Example: 64-bit file of 10000 bytes, table at 9000, entries of 64: at
  // most 1000 / 64 = 15 sections.
  if (!elf.Inside(tableOffset, 0) || sectionCount > (uint64_t(info.st_size) - tableOffset) / entrySize) {
    elf.Damaged("the section header table lies outside the file");
  }
  if (namesIndex == 0) return std::nullopt;  // sections without names
  if (namesIndex >= sectionCount) elf.Damaged("the section name table index is out of range");

  const SectionHeader names = readSection(namesIndex);
  // A NOBITS name table has no bytes in the file to read names from.
  if (names.type == kSectionNoBits || !elf.Inside(names.offset, names.size)) {
    elf.Damaged("the section name table lies outside the file");
  }

  // A name matches when its bytes and a terminating NUL stand at sh_name.
  const bool matchable = name.find('\0') == std::string_view::npos;
  // Name plus its terminator, one buffer reused for every section.
  std::string candidate(name.size() + 1, '\0');
  std::vector<uint8_t> chunk;
  // With entries of 64 bytes, 65536 / 64 = 1024 headers per read; an entry of 64 KiB or more is
  // read one at a time.
  const uint64_t perChunk = entrySize >= kChunkBytes ? 1 : kChunkBytes / entrySize;

  // Section 0 is the reserved null section and is never a match.
  for (uint64_t first = 1; first < sectionCount; first += perChunk) {
    const uint64_t count = std::min(perChunk, sectionCount - first);
    // Only the last entry is cut to HeaderEntrySize; the table check above keeps the whole chunk
    // inside the file.
    chunk.resize(size_t((count - 1) * entrySize + elf.HeaderEntrySize()));
    elf.ReadAt(tableOffset + first * entrySize, chunk.data(), chunk.size(), "a section header");
    for (uint64_t i = 0; i < count; ++i) {
      const SectionHeader section = elf.DecodeSection(chunk.data() + i * entrySize);
      if (section.name >= names.size) elf.Damaged("a section name lies outside the section name table");
      // The subtraction is safe after the check above. Example: a table of 100 bytes, sh_name 95,
      // wanted name ".text" needs 6 bytes, only 5 remain, so it is skipped.
      if (!matchable || names.size - section.name < candidate.size()) continue;
      elf.ReadAt(names.offset + section.name, candidate.data(), candidate.size(), "a section name");
      // A nonzero last byte means the stored name is longer, as ".textx" against ".text".
      if (candidate.back() != '\0' || std::string_view(candidate).substr(0, name.size()) != name) continue;

      // A NOBITS match yields an empty string, which callers can tell from no value (not found).
      if (section.type == kSectionNoBits) return std::string();
      if (!elf.Inside(section.offset, section.size)) elf.Damaged("section '" + std::string(name) + "' lies outside the file");
      std::string contents(size_t(section.size), '\0');
      elf.ReadAt(section.offset, contents.data(), contents.size(), "a section");
      return contents;
    }
  }
  // Also reached when the wanted name holds a NUL, since no candidate is then read.
  return std::nullopt;
}

}  // namespace xmlbind
