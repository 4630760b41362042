// The runtime's document model: a read-only tree of nodes built by parsing
// with libxml2. Nodes live in the document's own arena and stay valid for the
// document's lifetime.
//
// Parsing never reaches the network, never loads a DTD or an external entity
// and never expands an entity: a document whose DTD declares an entity, or
// that refers to an entity other than the five predefined ones (character
// references are fine), is refused. libxml2's size and depth limits stay on,
// and limits far above any real message keep the time a parse takes in
// proportion to the document's size: an element has at most 256 attributes,
// at most 256 namespace declarations are in scope at once, and an internal
// subset holds at most 65536 bytes and 256 attribute defaults. DTD attribute
// defaults are never applied. Bytes whose byte order mark or first bytes
// contradict the encoding their XML declaration names are refused. No
// message of libxml2's reaches standard error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace xmlbind {

enum XmlNodeType : int32_t {
  NODE_ELEMENT = 1,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
};

class XmlDocument;

// An attribute of an element. Namespace declarations (xmlns, xmlns:p) are not
// attributes here; they are resolved into the namespaceURI of names.
class XmlAttribute {
 public:
  std::string_view baseName() const noexcept { return baseName_; }
  std::string_view namespaceURI() const noexcept { return namespaceURI_; }
  std::string_view prefix() const noexcept { return prefix_; }
  std::string_view value() const noexcept { return value_; }
  const XmlAttribute* next() const noexcept { return next_; }

 private:
  friend class XmlDocument;
  friend struct DocumentBuilder;
  std::string_view baseName_, namespaceURI_, prefix_, value_;
  const XmlAttribute* next_ = nullptr;
};

class XmlNode {
 public:
  XmlNodeType nodeType() const noexcept { return type_; }
  const XmlNode* parentNode() const noexcept { return parent_; }
  const XmlNode* firstChild() const noexcept { return firstChild_; }
  const XmlNode* nextSibling() const noexcept { return nextSibling_; }

  // Element: its local name. Processing instruction: its target. Others: "".
  std::string_view baseName() const noexcept { return baseName_; }
  // Element: its namespace URI, "" when none.
  std::string_view namespaceURI() const noexcept { return namespaceURI_; }
  std::string_view prefix() const noexcept { return prefix_; }
  // Text, CDATA section, comment, processing instruction: its data.
  std::string_view nodeValue() const noexcept { return value_; }
  const XmlAttribute* firstAttribute() const noexcept { return firstAttribute_; }
  // The attribute with this local name and namespace, or null.
  const XmlAttribute* getAttribute(std::string_view namespaceURI, std::string_view baseName) const noexcept;
  // Line of the node's start in the parsed document (1-based).
  int32_t line() const noexcept { return line_; }
  // The text of the node: its data, or for an element the text and CDATA of
  // all its descendants in document order.
  std::string text() const;

 private:
  friend class XmlDocument;
  friend struct DocumentBuilder;
  XmlNodeType type_ = NODE_ELEMENT;
  int32_t line_ = 0;
  XmlNode* parent_ = nullptr;
  XmlNode* firstChild_ = nullptr;
  XmlNode* lastChild_ = nullptr;
  XmlNode* nextSibling_ = nullptr;
  std::string_view baseName_, namespaceURI_, prefix_, value_;
  const XmlAttribute* firstAttribute_ = nullptr;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Parse text whose characters are already decoded (UTF-8); an encoding in
  // its XML declaration is not applied. False on failure, with the reason in
  // ParseErrorReason(); a failed load leaves no document element.
  bool LoadXml(std::string_view text);
  // Parse bytes; their encoding comes from the byte order mark or the XML
  // declaration (UTF-8 when neither says otherwise).
  bool LoadBytes(const void* data, size_t size);
  // Parse a local file, named as a path (never a URL). The bytes are read
  // here and parsed as LoadBytes parses them. Only a regular file of at most
  // 2147483647 bytes is read: a device, pipe or socket is refused without
  // waiting on it, a larger file before anything is read.
  bool Load(const std::string& fileName);

  // Text of white space only that stands right before or right after a child
  // element is kept as a text node (the default) or, with false, left out of
  // the tree of the next load. Such text is never part of a value; the class
  // factories leave it out, so that an indented document takes less memory
  // and less time to walk.
  void KeepSpaceBetweenElements(bool keep) noexcept { keepSpaceBetweenElements_ = keep; }

  const std::string& ParseErrorReason() const noexcept { return reason_; }
  const XmlNode* DocumentElement() const noexcept { return documentElement_; }

 private:
  friend struct DocumentBuilder;
  struct Arena;
  bool Parse(const char* data, size_t size, bool forceUtf8);
  void Reset();

  std::unique_ptr<Arena> arena_;
  const XmlNode* documentElement_ = nullptr;
  std::string reason_;
  bool keepSpaceBetweenElements_ = true;
};

}  // namespace xmlbind
