// Builds the document tree straight from libxml2's SAX2 events into an arena
// owned by the document. libxml2 never builds a tree of its own here.
//
// Safety rules enforced while parsing:
// - any entity declaration (general, parameter, internal, external or
//   unparsed) stops the parse: the document is refused;
// - any reference to an entity other than the five predefined ones stops the
//   parse (libxml2 resolves the predefined ones before asking us);
// - no external subset or external entity is ever loaded: the handler has no
//   externalSubset or resolveEntity callback, and XML_PARSE_DTDLOAD,
//   XML_PARSE_NOENT and XML_PARSE_DTDATTR stay off, XML_PARSE_NONET on;
// - libxml2's limits (depth, name length, attribute value, comment, CDATA)
//   stay on; text content, which libxml2 hands over in chunks, is limited
//   here to the same size libxml2's own tree builder allows.
#include "xmlbind/Document.hpp"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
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

std::string_view View(const xmlChar* s) {
  return s == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(s));
}

std::string LinePrefix(int line) {
  return line > 0 ? "Line " + std::to_string(line) + ": " : std::string();
}

}  // namespace

// Receives libxml2's SAX2 events and builds the tree. Any failure is recorded
// once (the first one wins) and every later event is ignored.
struct DocumentBuilder {
  DocumentBuilder(xmlParserCtxtPtr ctxt, XmlDocument::Arena& arena) : ctxt_(ctxt), arena_(arena) {}

  xmlParserCtxtPtr ctxt_;
  XmlDocument::Arena& arena_;
  XmlNode* root_ = nullptr;
  XmlNode* current_ = nullptr;
  std::string text_;
  int32_t textLine_ = 0;
  bool textPending_ = false;
  bool dropSpaceBetweenElements_ = false;
  bool failed_ = false;
  std::string reason_;

  // Names (local names, prefixes, namespace URIs) come from the parser's
  // dictionary: a given pointer always holds the same string for the whole
  // parse, so the arena copy is found again by the pointer alone.
  struct NameSlot {
    const xmlChar* key;
    std::string_view value;
  };
  std::vector<NameSlot> names_ = std::vector<NameSlot>(256);
  size_t nameCount_ = 0;

  int32_t Line() const { return ctxt_->input != nullptr ? ctxt_->input->line : 0; }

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

  static size_t Hash(const xmlChar* p, size_t mask) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) >> 3) * 0x9E3779B97F4A7C15ull >> 20) & mask;
  }

  bool Name(const xmlChar* s, std::string_view& out) {
    if (s == nullptr) {
      out = std::string_view();
      return true;
    }
    size_t mask = names_.size() - 1;
    for (size_t i = Hash(s, mask);; i = (i + 1) & mask) {
      NameSlot& slot = names_[i];
      if (slot.key == s) {
        out = slot.value;
        return true;
      }
      if (slot.key == nullptr) {
        std::string_view v = View(s);
        const char* copy = arena_.Copy(v.data(), v.size());
        if (copy == nullptr) return false;
        slot.key = s;
        slot.value = std::string_view(copy, v.size());
        out = slot.value;
        if (++nameCount_ * 2 > names_.size()) Grow();
        return true;
      }
    }
  }

  void Grow() {
    std::vector<NameSlot> old(names_.size() * 2);
    old.swap(names_);
    size_t mask = names_.size() - 1;
    for (const NameSlot& slot : old) {
      if (slot.key == nullptr) continue;
      size_t i = Hash(slot.key, mask);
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
                             int /*nbNamespaces*/, const xmlChar** /*namespaces*/, int nbAttributes,
                             int nbDefaulted, const xmlChar** attributes) {
    DocumentBuilder& b = Of(ctx);
    if (!b.failed_) {
      try {
        b.StartElement(localname, prefix, uri, nbAttributes, nbDefaulted, attributes);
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

  // A DOCTYPE is accepted as long as it declares no entity; its external
  // subset is never loaded (there is no externalSubset callback).
  static void OnInternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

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
      b.Fail(LinePrefix(error->line) + message);
    } catch (...) {
      b.failed_ = true;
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
    h.internalSubset = OnInternalSubset;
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

bool XmlDocument::Load(const std::string& fileName) {
  auto cannotOpen = [this, &fileName](int error) {
    Reset();
    reason_ = "The file '" + fileName + "' cannot be opened: " + std::generic_category().message(error);
    return false;
  };
  int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return cannotOpen(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int error = errno;
    ::close(fd);
    return cannotOpen(error);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return cannotOpen(EISDIR);
  }
  std::string bytes;
  try {
    if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        int error = errno;
        ::close(fd);
        Reset();
        reason_ = "The file '" + fileName + "' cannot be read: " + std::generic_category().message(error);
        return false;
      }
      bytes.append(buffer, static_cast<size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    ::close(fd);
    Reset();
    reason_ = "The file '" + fileName + "' is too large to be read";
    return false;
  }
  ::close(fd);
  return LoadBytes(bytes.data(), bytes.size());
}

bool XmlDocument::Parse(const char* data, size_t size, bool forceUtf8) {
  Reset();
  if (size == 0) {
    reason_ = "The document is empty";
    return false;
  }
  if (size > static_cast<size_t>(INT_MAX)) {
    reason_ = "The document is too large: " + std::to_string(size) + " bytes";
    return false;
  }
  detail::InitLibxml();

  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(data, static_cast<int>(size));
  if (ctxt == nullptr) {
    reason_ = "Out of memory while creating the parser";
    return false;
  }
  auto arena = std::make_unique<Arena>();
  DocumentBuilder builder(ctxt, *arena);
  builder.dropSpaceBetweenElements_ = !keepSpaceBetweenElements_;
  *ctxt->sax = DocumentBuilder::Handler();
  ctxt->userData = &builder;
  // No DTD loading, no entity substitution, no DTD attribute defaults, no
  // network; libxml2's limits stay on (no XML_PARSE_HUGE).
  int options = XML_PARSE_NONET;
  if (forceUtf8) options |= XML_PARSE_IGNORE_ENC;
  xmlCtxtUseOptions(ctxt, options);
  if (forceUtf8) {
    // The characters are already UTF-8: skip the byte-order-mark and
    // first-bytes encoding detection and take the text as UTF-8 (a byte
    // order mark at the start is skipped); XML_PARSE_IGNORE_ENC makes the
    // XML declaration's encoding ineffective.
    ctxt->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
    xmlSwitchEncoding(ctxt, XML_CHAR_ENCODING_UTF8);
  }

  xmlParseDocument(ctxt);

  bool ok = !builder.failed_ && ctxt->wellFormed && builder.root_ != nullptr;
  // libxml2 ends the document at a NUL character after the document element
  // without a word, dropping whatever follows; such a document is refused.
  if (ok && ctxt->input != nullptr && ctxt->input->cur < ctxt->input->end) {
    builder.Fail(LinePrefix(ctxt->input->line) + "Char 0x0 out of allowed range");
    ok = false;
  }
  if (!ok) {
    if (builder.failed_) {
      reason_ = std::move(builder.reason_);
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
