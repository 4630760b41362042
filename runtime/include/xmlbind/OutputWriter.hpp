// The XML writer: writes a document straight into one buffer, escaping text
// and attribute values and refusing what XML 1.0 cannot carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xmlbind {

class SerializationContext;
class GeneratedClassDriver;
namespace detail {
class WritePlans;
}

// Layout of a written document.
enum OutputFormatting : int32_t {
  OutputFormatting_Compact = 0,     // no white space between elements
  OutputFormatting_IndentTabs = 1,  // one element per line, one tab per level
  OutputFormatting_Indented = 2,    // one element per line, two spaces per level (default)
};

// Encoding of a written file or byte stream. Text (ToXml) is always UTF-8.
enum OutputEncoding : int32_t {
  OutputEncoding_UTF8 = 0,     // UTF-8 without byte order mark (default)
  OutputEncoding_UTF16 = 1,    // UTF-16 little-endian with byte order mark
  OutputEncoding_ISO88591 = 2, // ISO-8859-1; other characters in text and attribute values become character references
};

// The line end between the lines of a formatted document. Line ends inside
// values are written as they are held (a CR as a character reference).
enum LineEnding : int32_t {
  LineEnding_CR = 0,
  LineEnding_LF = 1,    // default of ToXml and ToXmlStream
  LineEnding_CRLF = 2,  // default of ToXmlFile
};

// True for an XML name without colon made of ASCII letters, digits and
// '_', '-', '.' only: a name every encoding can write.
bool IsAsciiXmlName(std::string_view name) noexcept;

class OutputWriter {
 public:
  // A local name that IsAsciiXmlName has accepted, for the writes that need
  // not check it again (names from class descriptions).
  struct CheckedName {
    std::string_view name;
  };

  // Raises errc::BadOption for a formatting, encoding or line end that is not
  // one of the members above. context supplies registered prefixes and may
  // be null (no registered prefixes).
  OutputWriter(OutputFormatting formatting, LineEnding lineEnding, OutputEncoding encoding,
               const SerializationContext* context);
  ~OutputWriter();
  OutputWriter(OutputWriter&&) noexcept;
  OutputWriter& operator=(OutputWriter&&) noexcept;

  // <?xml version="1.0" encoding="..."?> and a line end (none when compact).
  void Declaration();

  // Open an element. A namespace without a prefix in scope is declared on
  // this element with its registered prefix, or a made-up one ("ns", "ns1",
  // ...) when none is registered or the registered one is taken. An element
  // without namespace is written without prefix. Raises errc::InvalidName
  // for a local name that is not an XML name without colon.
  void StartElement(std::string_view namespaceUri, std::string_view localName);
  // Declare every prefix registered in the context on the element just opened.
  void DeclareRegisteredNamespaces();
  // An attribute of the element just opened (before any content).
  void Attribute(std::string_view namespaceUri, std::string_view localName, std::string_view value);
  // Text content of the element just opened, escaped. An element gets either
  // text or child elements.
  void Text(std::string_view value);
  // Close the innermost open element ("<x/>" when it got no content).
  void EndElement();
  // StartElement, Text, EndElement on one line.
  void SimpleElement(std::string_view namespaceUri, std::string_view localName, std::string_view value);
  void SimpleElement(std::string_view namespaceUri, CheckedName localName, std::string_view value);
  // SimpleElement's common case in one go, for the runtime's writer of
  // generated classes: an element in no namespace whose local name
  // IsAsciiXmlName accepted, given as tags = "<name></name>" (nameSize is the
  // local name's length), with a value of printable ASCII characters that
  // need no reference, inside an element that may take it. Returns false,
  // having written and changed nothing, for any other element, which
  // SimpleElement then writes (or refuses).
  bool TryPlainSimpleElement(const char* tags, size_t nameSize, std::string_view value);

  // The document as UTF-8 text. The writer is empty afterwards.
  std::string TakeText();
  // The document encoded in the writer's encoding. The writer is empty afterwards.
  std::vector<uint8_t> TakeBytes();

  OutputEncoding Encoding() const noexcept { return encoding_; }

 private:
  // The document written so far. Writes go to a small staging area that
  // stays in the processor's cache; when it fills, its bytes are appended to
  // the string that TakeText hands out, which is reserved ahead as large as
  // the last document this thread wrote (no growth, no copy at the end, and
  // the string's memory is not filled before it is written). A write is one
  // copy after one bounds check.
  class Buffer {
   public:
    Buffer() noexcept = default;
    Buffer(Buffer&& other) noexcept
        : text_(std::move(other.text_)), stage_(std::exchange(other.stage_, nullptr)),
          used_(std::exchange(other.used_, 0)), capacity_(std::exchange(other.capacity_, 0)) {}
    Buffer& operator=(Buffer&& other) noexcept {
      if (this != &other) {
        Release();
        text_ = std::move(other.text_);
        stage_ = std::exchange(other.stage_, nullptr);
        used_ = std::exchange(other.used_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
      }
      return *this;
    }
    ~Buffer() { Release(); }

    void Clear() noexcept {
      used_ = 0;
      text_.clear();
    }
    void Put(const char* data, size_t size) {
      if (capacity_ - used_ < size) return PutLong(data, size);
      Copy(stage_ + used_, data, size);
      used_ += size;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    void Put(char c) {
      if (used_ == capacity_) MakeRoom(1);
      stage_[used_++] = c;
    }
    // Room for size more bytes in one piece; the caller writes them at the
    // pointer returned and calls Advance.
    char* Reserve(size_t size) {
      if (capacity_ - used_ < size) MakeRoom(size);
      return stage_ + used_;
    }
    void Advance(size_t size) noexcept { used_ += size; }
    // The text written; the buffer is empty afterwards.
    std::string Take();

    // Short pieces, the usual ones, are copied without a call.
    static void Copy(char* to, const char* from, size_t size) noexcept {
      if (size <= 16) {
        if (size >= 8) {
          std::memcpy(to, from, 8);
          std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
          std::memcpy(to, from, 4);
          std::memcpy(to + size - 4, from + size - 4, 4);
        } else {
          for (size_t i = 0; i < size; ++i) to[i] = from[i];
        }
        return;
      }
      std::memcpy(to, from, size);
    }

   private:
    // Appends the staged bytes to the text.
    void Flush();
    // Flushes, and makes the staging area hold at least size bytes.
    void MakeRoom(size_t size);
    void PutLong(const char* data, size_t size);
    void Release() noexcept;
    std::string text_;
    char* stage_ = nullptr;
    size_t used_ = 0;
    size_t capacity_ = 0;
  };

  struct Scope {
    size_t nameStart, nameLength;  // qualified name inside names_
    size_t namespaceCount;         // bindings in scope before this element
    bool hasChildren = false;
    bool hasText = false;
  };
  void Reset();
  void CloseStartTag();
  void NewLine(size_t depth);
  void CheckName(std::string_view localName, bool attribute) const;
  void WriteSimpleElement(std::string_view namespaceUri, std::string_view localName, std::string_view value,
                          bool checkName);
  bool IsBound(std::string_view prefix) const noexcept;
  bool IsUsablePrefix(std::string_view prefix) const noexcept;
  // Index in inScope_ of the binding to use for namespaceUri; a binding made
  // for it is appended and isNew set (its declaration is still to be written).
  size_t BindingFor(std::string_view namespaceUri, bool& isNew);
  void WriteDeclaration(size_t binding);
  // Escapes text (attribute empty) or the value of the named attribute.
  void WriteEscaped(std::string_view value, std::string_view attribute);
  [[noreturn]] void RefuseCharacter(char32_t c, std::string_view attribute) const;
  [[noreturn]] void Refuse(int32_t number, const std::string& description) const;
  std::string CurrentElementName() const;
  // SimpleElement failed after writing its start: the element stays open as
  // StartElement and Text would have left it.
  void KeepSimpleElementOpen(size_t namespaceCount, bool hasText);

  OutputFormatting formatting_;
  OutputEncoding encoding_;
  const SerializationContext* context_;
  std::string_view lineEnd_;
  std::string lineBreak_;  // the line end followed by indentation, as deep as needed so far
  size_t indentStep_ = 2;  // characters of indentation per level
  bool indented_ = false;
  bool latin1_ = false;
  Buffer out_;
  std::string names_;  // qualified names of the open elements
  std::vector<Scope> open_;
  // (prefix, uri) bindings in scope: "xml" first, then those declared on the
  // open elements, outermost first.
  std::vector<std::pair<std::string, std::string>> inScope_;
  std::vector<std::string> attributeKeys_;  // attributes of the open start tag
  // The binding found for the namespace looked up last, while the bindings
  // in scope stay as they were: most elements are in the namespace of the
  // one before.
  bool lastBindingValid_ = false;
  size_t lastBinding_ = 0;
  size_t attributeCount_ = 0;
  // The element SimpleElement is writing; it never enters open_.
  std::string_view simplePrefix_, simpleName_;
  bool inSimpleElement_ = false;
  bool startTagOpen_ = false;
  bool anyElement_ = false;
  bool declared_ = false;

  // Names that passed CheckName, by where their text lies; an entry counts
  // only while the text there is still the same.
  struct CheckedNameMemo {
    const char* data = nullptr;
    size_t size = 0;
    char text[48];
  };
  static constexpr size_t kNameMemoSize = 32;
  mutable CheckedNameMemo checkedNames_[kNameMemoSize];

  // Makes lineBreak_ at least length characters long.
  void GrowLineBreak(size_t length);
  // Copies size bytes of text to to when they are all printable ASCII
  // characters that need no reference in text (see TryPlainSimpleElement);
  // false otherwise (to's bytes are then undefined).
  static bool CopyPlainText(char* to, const char* from, size_t size) noexcept;

  // The runtime's writer of generated classes keeps its plans of the classes
  // met in the document here.
  friend class GeneratedClassDriver;
  std::unique_ptr<detail::WritePlans> plans_;
};

inline bool OutputWriter::CopyPlainText(char* to, const char* from, size_t size) noexcept {
  // A word holds a character to look at when one of its bytes is from 0x80
  // up, below 0x20, or one of & < >.
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  const auto special = [](uint64_t x) noexcept {
    uint64_t flags = x | ((x - kOnes * 0x20u) & ~x);
    for (const uint64_t c : {kOnes * '&', kOnes * '<', kOnes * '>'}) {
      const uint64_t y = x ^ c;
      flags |= (y - kOnes) & ~y;
    }
    return (flags & kHighs) != 0;
  };
  if (size >= 8) {
    uint64_t x;
    size_t i = 0;
    for (; i + 8 < size; i += 8) {
      std::memcpy(&x, from + i, 8);
      if (special(x)) return false;
      std::memcpy(to + i, &x, 8);
    }
    std::memcpy(&x, from + size - 8, 8);
    if (special(x)) return false;
    std::memcpy(to + size - 8, &x, 8);
    return true;
  }
  if (size >= 4) {
    uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + size - 4, 4);
    if (special(uint64_t{a} | (uint64_t{b} << 32))) return false;
    std::memcpy(to, &a, 4);
    std::memcpy(to + size - 4, &b, 4);
    return true;
  }
  if (size == 0) return true;
  const auto c0 = static_cast<unsigned char>(from[0]), c1 = static_cast<unsigned char>(from[size >> 1]),
             c2 = static_cast<unsigned char>(from[size - 1]);
  if (special((kOnes * 'a' & ~uint64_t{0xFFFFFF}) | c0 | (uint64_t{c1} << 8) | (uint64_t{c2} << 16))) return false;
  to[0] = static_cast<char>(c0);
  to[size >> 1] = static_cast<char>(c1);
  to[size - 1] = static_cast<char>(c2);
  return true;
}

inline bool OutputWriter::TryPlainSimpleElement(const char* tags, size_t nameSize, std::string_view value) {
  if (open_.empty()) return false;
  Scope& parent = open_.back();
  if (parent.hasText) return false;
  const size_t line = indented_ ? lineEnd_.size() + indentStep_ * open_.size() : 0;
  if (line > lineBreak_.size()) GrowLineBreak(line);
  const size_t size = value.size();
  char* const start = out_.Reserve(1 + line + 2 * nameSize + 5 + size);
  char* p = start;
  *p = '>';
  p += startTagOpen_ ? 1 : 0;
  Buffer::Copy(p, lineBreak_.data(), line);
  p += line;
  if (size == 0) {
    Buffer::Copy(p, tags, nameSize + 1);  // "<name"
    p[nameSize + 1] = '/';
    p[nameSize + 2] = '>';
    p += nameSize + 3;
  } else {
    Buffer::Copy(p, tags, nameSize + 2);  // "<name>"
    p += nameSize + 2;
    if (!CopyPlainText(p, value.data(), size)) return false;
    p += size;
    Buffer::Copy(p, tags + nameSize + 2, nameSize + 3);  // "</name>"
    p += nameSize + 3;
  }
  out_.Advance(static_cast<size_t>(p - start));
  startTagOpen_ = false;
  parent.hasChildren = true;
  attributeCount_ = 0;
  return true;
}

// Write data to fileName as a whole or not at all: the bytes go to a new file
// in the same directory that then replaces fileName in one step. On failure
// no partial file is left and an existing file is untouched; raises
// errc::FileWrite.
void WriteFileAtomically(const std::string& fileName, const void* data, size_t size);

}  // namespace xmlbind
