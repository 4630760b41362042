// The XML writer: writes a document straight into one buffer, escaping text
// and attribute values and refusing what XML 1.0 cannot carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xmlbind {

class SerializationContext;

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

  // The document as UTF-8 text. The writer is empty afterwards.
  std::string TakeText();
  // The document encoded in the writer's encoding. The writer is empty afterwards.
  std::vector<uint8_t> TakeBytes();

  OutputEncoding Encoding() const noexcept { return encoding_; }

 private:
  // The document written so far, straight into the string that TakeText
  // hands out (no copy at the end). The string is sized ahead, as large as
  // the last document this thread wrote when there was one, and cut to what
  // was written at the end. A write is one copy after one bounds check.
  class Buffer {
   public:
    Buffer() noexcept = default;

    void Clear() noexcept { size_ = 0; }
    void Put(const char* data, size_t size) {
      if (capacity_ - size_ < size) Grow(size);
      Copy(data_ + size_, data, size);
      size_ += size;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    void Put(char c) {
      if (size_ == capacity_) Grow(1);
      data_[size_++] = c;
    }
    // Room for size more bytes; the caller writes them at End() and calls
    // Advance.
    char* Reserve(size_t size) {
      if (capacity_ - size_ < size) Grow(size);
      return data_ + size_;
    }
    void Advance(size_t size) noexcept { size_ += size; }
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
    void Grow(size_t size);
    std::string text_;
    char* data_ = nullptr;
    size_t size_ = 0;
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
};

// Write data to fileName as a whole or not at all: the bytes go to a new file
// in the same directory that then replaces fileName in one step. On failure
// no partial file is left and an existing file is untouched; raises
// errc::FileWrite.
void WriteFileAtomically(const std::string& fileName, const void* data, size_t size);

}  // namespace xmlbind
