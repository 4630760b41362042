// Builds the document tree straight from libxml2's SAX2 events into an arena
// owned by the document. libxml2 never builds a tree of its own here.
//
// Safety rules enforced while parsing:
// - any entity declaration (general, parameter, internal, external or
//   unparsed) stops the parse: the document is refused;
// - any reference to an entity other than the five predefined ones stops the
//   parse (libxml2 resolves the predefined ones before asking us);
// - no external subset or external entity is ever loaded: the handler has no
//   resolveEntity callback and its externalSubset callback loads nothing;
//   XML_PARSE_DTDLOAD, XML_PARSE_NOENT and XML_PARSE_DTDATTR stay off,
//   XML_PARSE_NONET on;
// - libxml2's limits (depth, name length, attribute value, comment, CDATA)
//   stay on; text content, which libxml2 hands over in chunks, is limited
//   here to the same size libxml2's own tree builder allows;
// - libxml2 checks the attributes of a start tag against each other, its
//   namespace declarations against each other and every name against the
//   declarations in scope, at a cost that grows with the square of their
//   number; enumerations in the internal subset and DTD attribute defaults
//   cost the same way. libxml2 therefore reads its input from here in small
//   pieces, and before each piece the counts it has reached are checked: a
//   document with more attributes on an element, namespace declarations in
//   scope, attribute defaults or internal subset bytes than the limits below
//   (far above any real message) gets no more input and is refused, at most
//   a piece after the limit. Each start tag is checked exactly as well;
// - libxml2 keeps each distinct name and namespace URI in a dictionary that
//   slows down as it fills. The builder counts the distinct ones it is
//   handed (of elements, attributes, namespace declarations and processing
//   instructions) and their bytes, exactly, and refuses a document with more
//   of them than the runtime allows (see Internal.hpp) at the start tag or
//   processing instruction that passes a limit. The dictionary's own limit
//   is set above anything the builder lets through, so that libxml2 never
//   refuses such a document first with a reason about something else;
// - DTD attribute defaults are never applied (the tree holds the document as
//   written): libxml2's own copy of them is dropped once the internal subset
//   is read;
// - a document whose byte order mark or first bytes contradict the encoding
//   its XML declaration names is refused, never decoded the wrong way;
// - every message libxml2 reports goes into the parse's reason or nowhere,
//   never to standard error.
#include "xmlbind/Document.hpp"

#include <fcntl.h>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <system_error>
#include <vector>

#include "Internal.hpp"
#include "xmlbind/Text.hpp"

namespace xmlbind {

// Bump allocator: nodes, attributes and string data live in large blocks that
// are released all at once with the document.
struct XmlDocument::Arena {
  struct Block {
    Block* prev;
  };

  static constexpr size_t kFirstBlock = 64 * 1024;
  static constexpr size_t kMaxBlock = 4 * 1024 * 1024;

  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() {
    while (head_ != nullptr) {
      Block* prev = head_->prev;
      std::free(head_);
      head_ = prev;
    }
  }

  // Null when memory runs out.
  void* Allocate(size_t size, size_t align) {
    uintptr_t p = (reinterpret_cast<uintptr_t>(cur_) + (align - 1)) & ~(uintptr_t{align} - 1);
    if (cur_ != nullptr && p + size <= reinterpret_cast<uintptr_t>(end_)) {
      cur_ = reinterpret_cast<char*>(p + size);
      return reinterpret_cast<void*>(p);
    }
    return AllocateSlow(size, align);
  }

  template <class T>
  T* New() {
    void* p = Allocate(sizeof(T), alignof(T));
    return p == nullptr ? nullptr : new (p) T();
  }

  // A copy of the bytes; null data only when memory runs out.
  const char* Copy(const char* data, size_t size) {
    if (size == 0) return "";
    char* p = static_cast<char*>(Allocate(size, 1));
    if (p != nullptr) std::memcpy(p, data, size);
    return p;
  }

 private:
  void* AllocateSlow(size_t size, size_t align) {
    constexpr size_t header = (sizeof(Block) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    if (size > nextSize_ / 4) {
      // A large request gets a block of its own, kept behind the current one
      // so that the current block's free space stays in use.
      if (size > SIZE_MAX - header - align) return nullptr;
      auto* block = static_cast<Block*>(std::malloc(header + size + align));
      if (block == nullptr) return nullptr;
      if (head_ == nullptr) {
        block->prev = nullptr;
        head_ = block;
      } else {
        block->prev = head_->prev;
        head_->prev = block;
      }
      uintptr_t p = reinterpret_cast<uintptr_t>(block) + header;
      p = (p + (align - 1)) & ~(uintptr_t{align} - 1);
      return reinterpret_cast<void*>(p);
    }
    auto* block = static_cast<Block*>(std::malloc(header + nextSize_));
    if (block == nullptr) return nullptr;
    block->prev = head_;
    head_ = block;
    cur_ = reinterpret_cast<char*>(block) + header;
    end_ = cur_ + nextSize_;
    if (nextSize_ < kMaxBlock) nextSize_ *= 2;
    return Allocate(size, align);
  }

  Block* head_ = nullptr;
  char* cur_ = nullptr;
  char* end_ = nullptr;
  size_t nextSize_ = kFirstBlock;
};

namespace {

// libxml2's own tree builder refuses a text node longer than this unless
// XML_PARSE_HUGE is given; text arrives here in chunks, so the same limit is
// applied while merging them.
constexpr size_t kMaxTextLength = XML_MAX_TEXT_LENGTH;

// libxml2 counts the bytes of a document in an int.
constexpr size_t kMaxDocumentSize = INT_MAX;

// Far above any real message (see the top of this file).
constexpr int kMaxAttributes = 256;          // on one element
constexpr int kMaxNamespaces = 256;          // declarations in scope at once
constexpr int kMaxAttributeDefaults = 256;   // declared in the internal subset
constexpr size_t kMaxInternalSubset = 65536; // bytes

constexpr size_t kNotSeen = static_cast<size_t>(-1);

std::string_view View(const xmlChar* s) {
  return s == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(s));
}

std::string LinePrefix(int line) {
  return line > 0 ? "Line " + std::to_string(line) + ": " : std::string();
}

bool EqualsAnyIgnoringCase(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (detail::EqualsIgnoreCase(name, n)) return true;
  return false;
}

// The encoding a document's first bytes announce, as libxml2 detects it: a
// byte order mark, or the pattern "<?" makes in UTF-16 or UCS-4.
struct Announced {
  enum Kind { None, Utf8Bom, Utf16, Ucs4 } kind = None;
  bool byteOrderMark = false;
  bool littleEndian = false;
  size_t start = 0;      // first byte after the byte order mark
  size_t unit = 1;       // bytes per character of the XML declaration
  size_t asciiByte = 0;  // where in a unit an ASCII character's byte is
};

Announced AnnouncedEncoding(const unsigned char* p, size_t n) {
  Announced a;
  auto is = [&](std::initializer_list<unsigned> bytes) {
    if (n < bytes.size()) return false;
    size_t i = 0;
    for (unsigned b : bytes)
      if (p[i++] != b) return false;
    return true;
  };
  auto ucs4 = [&a](size_t asciiByte) {
    a.kind = Announced::Ucs4;
    a.unit = 4;
    a.asciiByte = asciiByte;
    a.littleEndian = asciiByte == 0;
  };
  auto utf16 = [&a](bool littleEndian, bool byteOrderMark) {
    a.kind = Announced::Utf16;
    a.unit = 2;
    a.littleEndian = littleEndian;
    a.asciiByte = littleEndian ? 0 : 1;
    a.byteOrderMark = byteOrderMark;
    a.start = byteOrderMark ? 2 : 0;
  };
  // The order libxml2 tries them in.
  if (is({0x00, 0x00, 0x00, 0x3C})) {
    ucs4(3);
  } else if (is({0x3C, 0x00, 0x00, 0x00})) {
    ucs4(0);
  } else if (is({0x00, 0x00, 0x3C, 0x00})) {
    ucs4(2);
  } else if (is({0x00, 0x3C, 0x00, 0x00})) {
    ucs4(1);
  } else if (is({0x3C, 0x00, 0x3F, 0x00})) {
    utf16(true, false);
  } else if (is({0x00, 0x3C, 0x00, 0x3F})) {
    utf16(false, false);
  } else if (is({0x4C, 0x6F, 0xA7, 0x94}) || is({0x3C, 0x3F, 0x78, 0x6D})) {
    // EBCDIC (libxml2 takes the code page from the declaration itself) or
    // plain bytes: nothing announced.
  } else if (is({0xEF, 0xBB, 0xBF})) {
    a.kind = Announced::Utf8Bom;
    a.byteOrderMark = true;
    a.start = 3;
  } else if (is({0xFE, 0xFF})) {
    utf16(false, true);
  } else if (is({0xFF, 0xFE})) {
    utf16(true, true);
  }
  return a;
}

// The encoding named by the XML declaration at the start of the document,
// read with the character width the first bytes announce; "" when there is
// no declaration or it names none (a malformed one is left to libxml2).
std::string DeclaredEncoding(const unsigned char* p, size_t n, const Announced& a) {
  std::string head;
  for (size_t i = a.start; i + a.unit <= n && head.size() < 256; i += a.unit) {
    unsigned char c = p[i + a.asciiByte];
    for (size_t k = 0; k < a.unit; ++k)
      if (k != a.asciiByte && p[i + k] != 0) c = 0x80;
    if (c >= 0x80 || c == 0) break;
    head.push_back(static_cast<char>(c));
  }
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  if (head.size() < 6 || head.compare(0, 5, "<?xml") != 0 || !space(head[5])) return {};
  const size_t end = head.find("?>");
  if (end == std::string::npos) return {};
  const std::string_view decl = std::string_view(head).substr(0, end);
  for (size_t at = decl.find("encoding"); at != std::string_view::npos; at = decl.find("encoding", at + 1)) {
    if (!space(decl[at - 1])) continue;
    size_t i = at + 8;
    while (i < decl.size() && space(decl[i])) ++i;
    if (i >= decl.size() || decl[i] != '=') continue;
    ++i;
    while (i < decl.size() && space(decl[i])) ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
    const size_t close = decl.find(decl[i], i + 1);
    if (close == std::string_view::npos) return {};
    const std::string_view name = decl.substr(i + 1, close - i - 1);
    // EncName ::= [A-Za-z] ([A-Za-z0-9._] | '-')*
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.empty() || !letter(name[0])) return {};
    for (char c : name)
      if (!letter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_' && c != '-') return {};
    return std::string(name);
  }
  return {};
}

// Why a document of bytes contradicts itself about its encoding (an XML
// processor must refuse it), or "" when it does not. A byte order mark names
// its encoding, and so does the pattern of the first bytes for UTF-16 and
// UCS-4 (wider than the ASCII the declaration is written in); a declaration
// naming another encoding would have libxml2 decode the rest the wrong way,
// or not notice (UTF-8 is the one it never switches to).
std::string EncodingContradiction(const char* data, size_t size) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  const Announced a = AnnouncedEncoding(p, size);
  if (a.kind == Announced::None) return {};
  const std::string declared = DeclaredEncoding(p, size, a);
  if (declared.empty()) return {};
  bool fits = false;
  std::string written;
  switch (a.kind) {
    case Announced::Utf8Bom:
      fits = EqualsAnyIgnoringCase(declared, {"UTF-8", "UTF8"});
      written = "UTF-8";
      break;
    case Announced::Utf16:
      fits = EqualsAnyIgnoringCase(declared, {"UTF-16", "UTF16"}) ||
             (a.littleEndian ? EqualsAnyIgnoringCase(declared, {"UTF-16LE", "UTF16LE"})
                             : EqualsAnyIgnoringCase(declared, {"UTF-16BE", "UTF16BE"}));
      written = "UTF-16";
      break;
    case Announced::Ucs4:
      fits = EqualsAnyIgnoringCase(declared, {"ISO-10646-UCS-4", "UCS-4", "UCS4", "UTF-32", "UTF32"}) ||
             (a.littleEndian ? EqualsAnyIgnoringCase(declared, {"UCS-4LE", "UTF-32LE", "UTF32LE"})
                             : EqualsAnyIgnoringCase(declared, {"UCS-4BE", "UTF-32BE", "UTF32BE"}));
      written = "UCS-4";
      break;
    case Announced::None:
      break;
  }
  if (fits) return {};
  if (a.byteOrderMark)
    return "The document starts with a " + written + " byte order mark but declares the encoding '" + declared + "'";
  return "The document is written in " + written + " (as its first bytes show) but declares the encoding '" +
         declared + "'";
}

}  // namespace

// Receives libxml2's SAX2 events and builds the tree. Any failure is recorded
// once (the first one wins) and every later event is ignored. It also hands
// libxml2 its input, piece by piece, and ends the input at the first failure.
struct DocumentBuilder {
  DocumentBuilder(XmlDocument::Arena& arena, const char* data, size_t size)
      : arena_(arena), data_(data), size_(size) {}

  xmlParserCtxtPtr ctxt_ = nullptr;
  XmlDocument::Arena& arena_;
  XmlNode* root_ = nullptr;
  XmlNode* current_ = nullptr;
  std::string text_;
  int32_t textLine_ = 0;
  bool textPending_ = false;
  bool dropSpaceBetweenElements_ = false;
  bool failed_ = false;
  std::string reason_;

  // The input, and how much of it libxml2 has been given.
  const char* data_;
  size_t size_;
  size_t read_ = 0;
  // Where the input was when the internal subset was first seen being read.
  size_t subsetStart_ = kNotSeen;
  int attributeDefaults_ = 0;
  // The first message of decoding the input, if any (see OnOtherError).
  std::string decodingError_;

  // Names (local names, prefixes, namespace URIs, targets) come from the
  // parser's dictionary: a given pointer always holds the same string for
  // the whole parse, so each distinct one is counted, and its arena copy
  // found again, by the pointer alone. The table places pointers by the
  // process's keyed hash: the document decides the strings' lengths, and so
  // the distances between them in the dictionary's pools.
  struct NameSlot {
    const xmlChar* key = nullptr;
    std::string_view value;  // the arena copy, once made
    bool copied = false;
  };
  std::vector<NameSlot> names_ = std::vector<NameSlot>(256);
  size_t slotCount_ = 0;
  size_t nameCount_ = 0;   // distinct names other than the empty string
  size_t nameBytes_ = 0;   // their bytes, all together

  int32_t Line() const { return ctxt_ != nullptr && ctxt_->input != nullptr ? ctxt_->input->line : 0; }

  void Fail(std::string reason) {
    if (failed_) return;
    failed_ = true;
    reason_ = std::move(reason);
  }

  // Stops libxml2 as soon as a failure is known. Only called from callbacks
  // after which libxml2 no longer touches its input buffer.
  void StopIfFailed() {
    if (failed_) xmlStopParser(ctxt_);
  }

  void OutOfMemory() { Fail("Out of memory while building the document"); }

  // --- Limits ---

  void TooManyAttributes() {
    Fail(LinePrefix(Line()) + "An element has more than " + std::to_string(kMaxAttributes) + " attributes");
  }

  void TooManyNamespaces() {
    Fail(LinePrefix(Line()) + "More than " + std::to_string(kMaxNamespaces) +
         " namespace declarations are in scope");
  }

  // The slot of a name from the dictionary, counted among the document's
  // distinct names the first time; null when that passes a limit (the
  // document is refused) or memory runs out. Empty strings are not counted.
  NameSlot* Slot(const xmlChar* s) {
    const size_t mask = names_.size() - 1;
    for (size_t i = Hash(s) & mask;; i = (i + 1) & mask) {
      NameSlot& slot = names_[i];
      if (slot.key == s) return &slot;
      if (slot.key != nullptr) continue;
      const size_t size = std::strlen(reinterpret_cast<const char*>(s));
      if (size != 0 && ++nameCount_ > detail::kMaxDistinctNames) {
        Fail(LinePrefix(Line()) + "The document holds more than " + std::to_string(detail::kMaxDistinctNames) +
             " distinct names and namespace URIs");
        return nullptr;
      }
      nameBytes_ += size;
      if (nameBytes_ > detail::kMaxDistinctNameBytes) {
        Fail(LinePrefix(Line()) + "The distinct names and namespace URIs of the document take more than " +
             std::to_string(detail::kMaxDistinctNameBytes) + " bytes");
        return nullptr;
      }
      slot.key = s;
      if (2 * ++slotCount_ > names_.size()) {
        Grow();
        return Slot(s);
      }
      return &slot;
    }
  }

  // Counts the names of a start tag (the element's, its namespace
  // declarations', its attributes'); false when they pass a limit.
  bool CountNames(const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int nbNamespaces,
                  const xmlChar** namespaces, int nbAttributes, const xmlChar** attributes) {
    auto count = [this](const xmlChar* s) { return s == nullptr || Slot(s) != nullptr; };
    if (!count(localname) || !count(prefix) || !count(uri)) return false;
    for (int i = 0; i < 2 * nbNamespaces; ++i)
      if (!count(namespaces[i])) return false;
    for (int i = 0; i < nbAttributes; ++i, attributes += 5)
      if (!count(attributes[0]) || !count(attributes[1]) || !count(attributes[2])) return false;
    return true;
  }

  // What libxml2 has reached so far, checked before it gets more input: the
  // size of its attribute table (ten slots per attribute of the largest
  // start tag yet, the current one included), the namespace declarations in
  // scope (those of the current start tag included), and how long it has
  // been reading the internal subset.
  void CheckProgress() {
    if (ctxt_ == nullptr || failed_) return;
    if (ctxt_->maxatts > 10 * kMaxAttributes) return TooManyAttributes();
    if (ctxt_->nsNr > 2 * kMaxNamespaces) return TooManyNamespaces();
    if (ctxt_->inSubset == 1) {
      if (subsetStart_ == kNotSeen) {
        subsetStart_ = read_;
      } else if (read_ - subsetStart_ > kMaxInternalSubset) {
        Fail(LinePrefix(Line()) + "The internal subset of the document type declaration is longer than " +
             std::to_string(kMaxInternalSubset) + " bytes");
      }
    }
  }

  // Drops the attribute defaults libxml2 keeps from the internal subset; it
  // would add them to every start tag of their element. Safe whenever
  // libxml2 asks for input or reports the end of the internal subset: it
  // holds none of them then, and makes a new table for a later declaration.
  void DropAttributeDefaults() {
    if (ctxt_ != nullptr && ctxt_->attsDefault != nullptr) {
      xmlHashFree(ctxt_->attsDefault, xmlHashDefaultDeallocator);
      ctxt_->attsDefault = nullptr;
    }
  }

  static size_t Hash(const xmlChar* p) { return static_cast<size_t>(detail::KeyedHash(p)); }

  // The arena copy of a name from the dictionary; false when a limit is
  // passed or memory runs out.
  bool Name(const xmlChar* s, std::string_view& out) {
    if (s == nullptr) {
      out = std::string_view();
      return true;
    }
    NameSlot* slot = Slot(s);
    if (slot == nullptr) return false;
    if (!slot->copied) {
      std::string_view v = View(s);
      const char* copy = arena_.Copy(v.data(), v.size());
      if (copy == nullptr) return false;
      slot->value = std::string_view(copy, v.size());
      slot->copied = true;
    }
    out = slot->value;
    return true;
  }

  void Grow() {
    std::vector<NameSlot> old(names_.size() * 2);
    old.swap(names_);
    size_t mask = names_.size() - 1;
    for (const NameSlot& slot : old) {
      if (slot.key == nullptr) continue;
      size_t i = Hash(slot.key) & mask;
      while (names_[i].key != nullptr) i = (i + 1) & mask;
      names_[i] = slot;
    }
  }

  bool Copy(const char* data, size_t size, std::string_view& out) {
    const char* copy = arena_.Copy(data, size);
    if (copy == nullptr) return false;
    out = std::string_view(copy, size);
    return true;
  }

  // Without entity substitution libxml2 hands over each '&' of an attribute
  // value as the character reference "&#38;" (whether it was written as
  // &amp; or &#38;); any other reference was refused before we get here.
  bool AttributeValue(const xmlChar* begin, const xmlChar* end, std::string_view& out) {
    const char* b = reinterpret_cast<const char*>(begin);
    size_t size = static_cast<size_t>(end - begin);
    const char* amp = static_cast<const char*>(std::memchr(b, '&', size));
    if (amp == nullptr) return Copy(b, size, out);
    char* dst = static_cast<char*>(arena_.Allocate(size, 1));
    if (dst == nullptr) return false;
    size_t n = 0;
    const char* e = b + size;
    while (b < e) {
      if (*b == '&' && e - b >= 5 && std::memcmp(b, "&#38;", 5) == 0) {
        dst[n++] = '&';
        b += 5;
      } else {
        dst[n++] = *b++;
      }
    }
    out = std::string_view(dst, n);
    return true;
  }

  void Append(XmlNode* node) {
    node->parent_ = current_;
    if (current_->lastChild_ == nullptr) {
      current_->firstChild_ = node;
    } else {
      current_->lastChild_->nextSibling_ = node;
    }
    current_->lastChild_ = node;
  }

  // Nodes other than elements outside the document element are dropped.
  XmlNode* NewLeaf(XmlNodeType type, int32_t line) {
    XmlNode* node = arena_.New<XmlNode>();
    if (node == nullptr) {
      OutOfMemory();
      return nullptr;
    }
    node->type_ = type;
    node->line_ = line;
    Append(node);
    return node;
  }

  // beforeElement: a child element starts right after the text.
  void FlushText(bool beforeElement = false) {
    if (!textPending_) return;
    textPending_ = false;
    if (dropSpaceBetweenElements_ &&
        (beforeElement || (current_->lastChild_ != nullptr && current_->lastChild_->type_ == NODE_ELEMENT)) &&
        IsXmlSpace(text_)) {
      text_.clear();
      return;
    }
    XmlNode* node = NewLeaf(NODE_TEXT, textLine_);
    if (node != nullptr && !Copy(text_.data(), text_.size(), node->value_)) OutOfMemory();
    text_.clear();
  }

  void StartElement(const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int nbAttributes,
                    int nbDefaulted, const xmlChar** attributes) {
    if (current_ == nullptr && root_ != nullptr) {
      Fail(LinePrefix(Line()) + "A second document element");
      return;
    }
    FlushText(true);
    XmlNode* node = arena_.New<XmlNode>();
    if (node == nullptr || !Name(localname, node->baseName_) || !Name(prefix, node->prefix_) ||
        !Name(uri, node->namespaceURI_)) {
      OutOfMemory();
      return;
    }
    node->line_ = Line();
    // Attributes defaulted from the DTD come last; they do not belong to the
    // document as written, and DTD defaults are not applied.
    int count = nbAttributes - nbDefaulted;
    XmlAttribute* last = nullptr;
    for (int i = 0; i < count; ++i, attributes += 5) {
      XmlAttribute* a = arena_.New<XmlAttribute>();
      if (a == nullptr || !Name(attributes[0], a->baseName_) || !Name(attributes[1], a->prefix_) ||
          !Name(attributes[2], a->namespaceURI_) || !AttributeValue(attributes[3], attributes[4], a->value_)) {
        OutOfMemory();
        return;
      }
      if (last == nullptr) {
        node->firstAttribute_ = a;
      } else {
        last->next_ = a;
      }
      last = a;
    }
    if (current_ == nullptr) {
      root_ = node;
    } else {
      Append(node);
    }
    current_ = node;
  }

  void EndElement() {
    if (current_ == nullptr) return;
    FlushText();
    current_ = current_->parent_;
  }

  void Characters(const xmlChar* ch, int len) {
    if (current_ == nullptr || len <= 0) return;
    if (!textPending_) {
      textPending_ = true;
      textLine_ = Line();
    }
    if (text_.size() + static_cast<size_t>(len) > kMaxTextLength) {
      Fail(LinePrefix(Line()) + "Text content too long: a text node of more than " +
           std::to_string(kMaxTextLength) + " bytes");
      return;
    }
    text_.append(reinterpret_cast<const char*>(ch), static_cast<size_t>(len));
  }

  void Leaf(XmlNodeType type, std::string_view target, const char* data, size_t size) {
    if (current_ == nullptr) return;
    FlushText();
    XmlNode* node = NewLeaf(type, Line());
    if (node == nullptr) return;
    if (!Copy(data, size, node->value_) || !Copy(target.data(), target.size(), node->baseName_)) OutOfMemory();
  }

  // --- libxml2 callbacks ---

  static DocumentBuilder& Of(void* ctx) { return *static_cast<DocumentBuilder*>(ctx); }

  static void OnStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                             int nbNamespaces, const xmlChar** namespaces, int nbAttributes,
                             int nbDefaulted, const xmlChar** attributes) {
    DocumentBuilder& b = Of(ctx);
    if (!b.failed_) {
      try {
        // The limits, exactly, for this element (the namespace declarations
        // in scope include its own).
        if (nbAttributes > kMaxAttributes) {
          b.TooManyAttributes();
        } else if (b.ctxt_->nsNr > 2 * kMaxNamespaces) {
          b.TooManyNamespaces();
        } else if (b.CountNames(localname, prefix, uri, nbNamespaces, namespaces, nbAttributes - nbDefaulted,
                                attributes)) {
          b.StartElement(localname, prefix, uri, nbAttributes, nbDefaulted, attributes);
        }
      } catch (...) {
        b.OutOfMemory();
      }
    }
    b.StopIfFailed();
  }

  static void OnEndElement(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    DocumentBuilder& b = Of(ctx);
    if (!b.failed_) {
      try {
        b.EndElement();
      } catch (...) {
        b.OutOfMemory();
      }
    }
    b.StopIfFailed();
  }

  // libxml2 reads its input buffer again after this callback returns, so the
  // parser is not stopped from here; it is stopped at the next element event.
  static void OnCharacters(void* ctx, const xmlChar* ch, int len) {
    DocumentBuilder& b = Of(ctx);
    if (b.failed_) return;
    try {
      b.Characters(ch, len);
    } catch (...) {
      b.OutOfMemory();
    }
  }

  static void OnCData(void* ctx, const xmlChar* value, int len) {
    DocumentBuilder& b = Of(ctx);
    if (b.failed_) return;
    try {
      b.Leaf(NODE_CDATA_SECTION, {}, reinterpret_cast<const char*>(value), len > 0 ? static_cast<size_t>(len) : 0);
    } catch (...) {
      b.OutOfMemory();
    }
  }

  static void OnComment(void* ctx, const xmlChar* value) {
    DocumentBuilder& b = Of(ctx);
    if (b.failed_) return;
    std::string_view v = View(value);
    try {
      b.Leaf(NODE_COMMENT, {}, v.data(), v.size());
    } catch (...) {
      b.OutOfMemory();
    }
  }

  static void OnProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    DocumentBuilder& b = Of(ctx);
    if (b.failed_) return;
    std::string_view v = View(data);
    try {
      if (target != nullptr && b.Slot(target) == nullptr) return;
      b.Leaf(NODE_PROCESSING_INSTRUCTION, View(target), v.data(), v.size());
    } catch (...) {
      b.OutOfMemory();
    }
  }

  void Refuse(std::string reason) {
    try {
      Fail(LinePrefix(Line()) + std::move(reason));
    } catch (...) {
      failed_ = true;
    }
    xmlStopParser(ctxt_);
  }

  // libxml2 answers the five predefined entities itself and asks here only
  // for the others, which are all refused.
  static xmlEntityPtr OnGetEntity(void* ctx, const xmlChar* name) {
    DocumentBuilder& b = Of(ctx);
    b.Refuse("The document refers to the entity '" + std::string(View(name)) +
             "'; only the predefined entities are accepted");
    return nullptr;
  }

  static xmlEntityPtr OnGetParameterEntity(void* ctx, const xmlChar* name) {
    DocumentBuilder& b = Of(ctx);
    b.Refuse("The document refers to the parameter entity '" + std::string(View(name)) +
             "'; entities are not accepted");
    return nullptr;
  }

  static void OnEntityDecl(void* ctx, const xmlChar* name, int type, const xmlChar*, const xmlChar*, xmlChar*) {
    DocumentBuilder& b = Of(ctx);
    bool parameter = type == XML_INTERNAL_PARAMETER_ENTITY || type == XML_EXTERNAL_PARAMETER_ENTITY;
    b.Refuse(std::string("The document declares the ") + (parameter ? "parameter entity '" : "entity '") +
             std::string(View(name)) + "'; entity declarations are not accepted");
  }

  static void OnUnparsedEntityDecl(void* ctx, const xmlChar* name, const xmlChar*, const xmlChar*,
                                   const xmlChar*) {
    DocumentBuilder& b = Of(ctx);
    b.Refuse("The document declares the entity '" + std::string(View(name)) +
             "'; entity declarations are not accepted");
  }

  // A DOCTYPE is accepted as long as it declares no entity.
  static void OnInternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

  // Comes once the internal subset is read, where libxml2 would load the
  // external subset: nothing is loaded here. The attribute defaults the
  // internal subset declared are dropped, as they are never applied.
  static void OnExternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    Of(ctx).DropAttributeDefaults();
  }

  // Counts the attribute defaults the internal subset declares; the
  // enumeration of allowed values comes to this callback to be freed.
  static void OnAttributeDecl(void* ctx, const xmlChar*, const xmlChar*, int, int def, const xmlChar* defaultValue,
                              xmlEnumerationPtr values) {
    xmlFreeEnumeration(values);
    DocumentBuilder& b = Of(ctx);
    if (defaultValue == nullptr || def == XML_ATTRIBUTE_IMPLIED || def == XML_ATTRIBUTE_REQUIRED) return;
    if (++b.attributeDefaults_ > kMaxAttributeDefaults)
      b.Refuse("The document type declaration declares more than " + std::to_string(kMaxAttributeDefaults) +
               " attribute defaults");
  }

  // libxml2 asks for more input. After a failure it gets none: it ends the
  // parse with what it holds.
  static int OnRead(void* ctx, char* buffer, int len) {
    DocumentBuilder& b = Of(ctx);
    try {
      b.CheckProgress();
    } catch (...) {
      b.failed_ = true;
    }
    if (b.failed_) {
      b.DropAttributeDefaults();
      return 0;
    }
    const size_t n = std::min(b.size_ - b.read_, static_cast<size_t>(len > 0 ? len : 0));
    std::memcpy(buffer, b.data_ + b.read_, n);
    b.read_ += n;
    return static_cast<int>(n);
  }

  // Errors and fatal errors fail the parse (the first one gives the reason);
  // warnings are ignored. libxml2 may still use its input after reporting,
  // so the parser is not stopped from here.
  static void OnError(void* ctx, xmlErrorPtr error) {
    if (error == nullptr || error->level < XML_ERR_ERROR) return;
    DocumentBuilder& b = Of(ctx);
    if (b.failed_) return;
    try {
      std::string message = error->message != nullptr ? error->message : "Unknown parse error";
      while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
      }
      // libxml2 looks no further ahead than this in its input; only a start
      // tag, which it holds whole until its end, gets that long.
      if (error->code == XML_ERR_INTERNAL_ERROR && error->str1 != nullptr &&
          std::strcmp(error->str1, "Huge input lookup") == 0) {
        message = "A start tag with its attribute values is longer than " + std::to_string(XML_MAX_LOOKUP_LIMIT) +
                  " bytes";
      }
      b.Fail(LinePrefix(error->line) + message);
    } catch (...) {
      b.failed_ = true;
    }
  }

  // Messages libxml2 reports outside the parser itself while parsing, above
  // all those of decoding the input. They fail nothing by themselves (libxml2
  // also reports a failed probe it recovers from): the first one is kept in
  // case the input turns out not to decode.
  static void OnOtherError(void* ctx, xmlErrorPtr error) {
    if (error == nullptr || error->level < XML_ERR_ERROR || error->message == nullptr) return;
    DocumentBuilder& b = Of(ctx);
    if (!b.decodingError_.empty()) return;
    try {
      std::string message = error->message;
      while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
      }
      b.decodingError_ = std::move(message);
    } catch (...) {
    }
  }

  static xmlSAXHandler Handler() {
    xmlSAXHandler h;
    std::memset(&h, 0, sizeof h);
    h.initialized = XML_SAX2_MAGIC;
    h.startElementNs = OnStartElement;
    h.endElementNs = OnEndElement;
    h.characters = OnCharacters;
    // The same callback for both keeps white space as text.
    h.ignorableWhitespace = OnCharacters;
    h.cdataBlock = OnCData;
    h.comment = OnComment;
    h.processingInstruction = OnProcessingInstruction;
    h.getEntity = OnGetEntity;
    h.getParameterEntity = OnGetParameterEntity;
    h.entityDecl = OnEntityDecl;
    h.unparsedEntityDecl = OnUnparsedEntityDecl;
    h.attributeDecl = OnAttributeDecl;
    h.internalSubset = OnInternalSubset;
    h.externalSubset = OnExternalSubset;
    h.serror = OnError;
    return h;
  }
};

const XmlAttribute* XmlNode::getAttribute(std::string_view namespaceURI, std::string_view baseName) const noexcept {
  for (const XmlAttribute* a = firstAttribute_; a != nullptr; a = a->next()) {
    if (a->baseName() == baseName && a->namespaceURI() == namespaceURI) return a;
  }
  return nullptr;
}

std::string XmlNode::text() const {
  if (type_ != NODE_ELEMENT) return std::string(value_);
  // Walks the subtree in document order without recursion, so any depth is
  // fine: first to size the result, then to fill it.
  auto walk = [this](auto&& visit) {
    const XmlNode* n = firstChild_;
    while (n != nullptr) {
      if (n->type_ == NODE_TEXT || n->type_ == NODE_CDATA_SECTION) visit(n->value_);
      if (n->firstChild_ != nullptr) {
        n = n->firstChild_;
        continue;
      }
      while (n != this && n->nextSibling_ == nullptr) n = n->parent_;
      if (n == this) break;
      n = n->nextSibling_;
    }
  };
  size_t size = 0;
  walk([&size](std::string_view v) { size += v.size(); });
  std::string out;
  out.reserve(size);
  walk([&out](std::string_view v) { out.append(v); });
  return out;
}

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;

void XmlDocument::Reset() {
  arena_.reset();
  documentElement_ = nullptr;
  reason_.clear();
}

bool XmlDocument::LoadXml(std::string_view text) { return Parse(text.data(), text.size(), true); }

bool XmlDocument::LoadBytes(const void* data, size_t size) {
  return Parse(static_cast<const char*>(data), size, false);
}

namespace {

// What a file that is not a regular one is, for the reason of its refusal.
const char* FileKind(mode_t mode) {
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool detail::ReadDocumentFile(const std::string& fileName, std::string& bytes, std::string& reason) {
  auto refuse = [&reason, &fileName](const std::string& why) {
    reason = "The file '" + fileName + "' " + why;
    return false;
  };
  auto cannotOpen = [&refuse](int error) { return refuse("cannot be opened: " + std::generic_category().message(error)); };
  // Opening does not wait (a pipe without a writer, a terminal); what was
  // opened is looked at through the descriptor, not the name, which may name
  // something else by then. Only a regular file of at most the size of a
  // document is read.
  FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return cannotOpen(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return cannotOpen(errno);
  if (S_ISDIR(st.st_mode)) return cannotOpen(EISDIR);
  if (!S_ISREG(st.st_mode))
    return refuse(std::string("cannot be read: it is ") + FileKind(st.st_mode) + ", not a regular file");
  if (st.st_size < 0 || static_cast<uintmax_t>(st.st_size) > kMaxDocumentSize) {
    return refuse("is too large: " + std::to_string(st.st_size) + " bytes; a document has at most " +
                  std::to_string(kMaxDocumentSize));
  }
  // Reading a regular file never waits; it is read as usual from here.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

  // A file that grows while it is read is read up to one byte past the limit.
  bytes.clear();
  size_t have = 0;
  try {
    bytes.resize(std::min(static_cast<size_t>(st.st_size) + 1, kMaxDocumentSize + 1));
    for (;;) {
      if (have == bytes.size()) {
        if (have > kMaxDocumentSize) break;
        bytes.resize(std::min(std::max<size_t>(2 * have, 65536), kMaxDocumentSize + 1));
      }
      const ssize_t n = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        return refuse("cannot be read: " + std::generic_category().message(errno));
      }
      have += static_cast<size_t>(n);
    }
  } catch (const std::bad_alloc&) {
    return refuse("is too large to be read");
  }
  if (have > kMaxDocumentSize)
    return refuse("is too large: a document has at most " + std::to_string(kMaxDocumentSize) + " bytes");
  bytes.resize(have);
  return true;
}

bool XmlDocument::Load(const std::string& fileName) {
  std::string bytes, reason;
  if (!detail::ReadDocumentFile(fileName, bytes, reason)) {
    Reset();
    reason_ = std::move(reason);
    return false;
  }
  return LoadBytes(bytes.data(), bytes.size());
}

bool detail::IsUtf8Document(const char* data, size_t size) {
  if (size == 0 || size > kMaxDocumentSize || !EncodingContradiction(data, size).empty()) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  const Announced a = AnnouncedEncoding(p, size);
  if (a.kind != Announced::None && a.kind != Announced::Utf8Bom) return false;
  const std::string declared = DeclaredEncoding(p, size, a);
  return declared.empty() || detail::EqualsIgnoreCase(declared, "UTF-8");
}



bool XmlDocument::Parse(const char* data, size_t size, bool forceUtf8) {
  Reset();
  if (size == 0) {
    reason_ = "The document is empty";
    return false;
  }
  if (size > kMaxDocumentSize) {
    reason_ = "The document is too large: " + std::to_string(size) + " bytes";
    return false;
  }
  if (!forceUtf8) {
    reason_ = EncodingContradiction(data, size);
    if (!reason_.empty()) {
      reason_ = LinePrefix(1) + reason_;
      return false;
    }
  }
  detail::InitLibxml();

  auto arena = std::make_unique<Arena>();
  DocumentBuilder builder(*arena, data, size);
  builder.dropSpaceBetweenElements_ = !keepSpaceBetweenElements_;
  // Messages that do not come through the parser's own handler (decoding
  // the input) go to the builder too, never to standard error.
  detail::LibxmlErrorScope errors(&DocumentBuilder::OnOtherError, &builder);
  // libxml2 reads the input from the builder, piece by piece: the builder
  // checks the parser's progress before each piece.
  xmlSAXHandler handler = DocumentBuilder::Handler();
  xmlParserCtxtPtr ctxt =
      xmlCreateIOParserCtxt(&handler, &builder, &DocumentBuilder::OnRead, nullptr, &builder, XML_CHAR_ENCODING_NONE);
  if (ctxt == nullptr) {
    reason_ = "Out of memory while creating the parser";
    return false;
  }
  builder.ctxt_ = ctxt;
  // No DTD loading, no entity substitution, no DTD attribute defaults, no
  // network; libxml2's limits stay on (no XML_PARSE_HUGE).
  int options = XML_PARSE_NONET;
  if (forceUtf8) options |= XML_PARSE_IGNORE_ENC;
  xmlCtxtUseOptions(ctxt, options);
  // The builder limits the document's distinct names and URIs itself, by
  // count and bytes, exactly (see DocumentBuilder::Slot). libxml2's own
  // limit on its dictionary (10,000,000 bytes of string pools, reached with
  // some 8,250,000 bytes of strings in the worst pattern of their sizes)
  // would refuse some documents within the builder's limits first, with a
  // reason about something else. Raised to this, libxml2 holds at least
  // 25,900,000 bytes of strings in any pattern: more than the builder lets
  // through (10,000,000) plus what may come between two of its counts (the
  // names of one start tag, at most the 10,000,000 bytes libxml2 looks
  // ahead, and of the internal subset, at most 65,536 bytes).
  if (ctxt->dict != nullptr) xmlDictSetLimit(ctxt->dict, 32000000);
  if (forceUtf8) {
    // The characters are already UTF-8: skip the byte-order-mark and
    // first-bytes encoding detection and take the text as UTF-8 (a byte
    // order mark at the start is skipped); XML_PARSE_IGNORE_ENC makes the
    // XML declaration's encoding ineffective.
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) builder.read_ = 3;
    ctxt->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
    xmlSwitchEncoding(ctxt, XML_CHAR_ENCODING_UTF8);
  }

  xmlParseDocument(ctxt);

  bool ok = !builder.failed_ && ctxt->wellFormed && builder.root_ != nullptr;
  // libxml2 ends the document at a NUL character after the document element
  // without a word, dropping whatever follows; such a document is refused.
  if (ok && ctxt->input != nullptr && (ctxt->input->cur < ctxt->input->end || builder.read_ < size)) {
    builder.Fail(LinePrefix(ctxt->input->line) + "Char 0x0 out of allowed range");
    ok = false;
  }
  // Bytes that do not decode end libxml2's input where they stand, and a
  // character cut short at the end is left over without a word; after the
  // document element either goes unnoticed, and the document is refused here.
  const xmlParserInputBufferPtr input = ctxt->input != nullptr ? ctxt->input->buf : nullptr;
  const bool undecodable = input != nullptr && input->error != 0;
  if (ok && undecodable) {
    builder.Fail(builder.decodingError_.empty() ? std::string("The document's bytes cannot be decoded")
                                                : builder.decodingError_);
    ok = false;
  }
  if (ok && input != nullptr && input->raw != nullptr && xmlBufUse(input->raw) > 0) {
    builder.Fail(LinePrefix(ctxt->input->line) + "The document ends inside a character");
    ok = false;
  }
  if (!ok) {
    if (builder.failed_) {
      reason_ = std::move(builder.reason_);
      // The parser's own complaint about input that stopped short says
      // little by itself.
      if (undecodable && !builder.decodingError_.empty() && reason_.find(builder.decodingError_) == std::string::npos)
        reason_ += " (" + builder.decodingError_ + ")";
    } else if (ctxt->lastError.message != nullptr && ctxt->lastError.level >= XML_ERR_ERROR) {
      std::string message = ctxt->lastError.message;
      while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
      reason_ = LinePrefix(ctxt->lastError.line) + message;
    } else {
      reason_ = "The document has no document element";
    }
  }
  // In SAX mode libxml2 may still create a document of its own to record
  // entity declarations.
  if (ctxt->myDoc != nullptr) {
    xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
  }
  xmlFreeParserCtxt(ctxt);
  if (!ok) return false;
  arena_ = std::move(arena);
  documentElement_ = builder.root_;
  return true;
}

}  // namespace xmlbind
