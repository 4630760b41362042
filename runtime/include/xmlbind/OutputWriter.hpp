// The XML writer: writes a document straight into one buffer, escaping text
// and attribute values and refusing what XML 1.0 cannot carry.
#pragma once

#include <cstddef>
#include <cstdint>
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

class OutputWriter {
 public:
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

  // The document as UTF-8 text. The writer is empty afterwards.
  std::string TakeText();
  // The document encoded in the writer's encoding. The writer is empty afterwards.
  std::vector<uint8_t> TakeBytes();

  OutputEncoding Encoding() const noexcept { return encoding_; }

 private:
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

  OutputFormatting formatting_;
  OutputEncoding encoding_;
  const SerializationContext* context_;
  std::string_view lineEnd_;
  bool indented_ = false;
  bool latin1_ = false;
  std::string out_;
  std::string names_;  // qualified names of the open elements
  std::vector<Scope> open_;
  // (prefix, uri) bindings in scope: "xml" first, then those declared on the
  // open elements, outermost first.
  std::vector<std::pair<std::string, std::string>> inScope_;
  std::vector<std::string> attributeKeys_;  // attributes of the open start tag
  size_t attributeCount_ = 0;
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
