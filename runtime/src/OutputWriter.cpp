/*
 * Writes XML text from calls made in document order: an optional Declaration, then StartElement,
 * Attribute, Text, SimpleElement and EndElement. As it goes it checks that names are valid names
 * without colons, that characters can be carried, that an element has text or children but not
 * both, that no attribute repeats and that there is one document element. Output is staged in a
 * small malloc'd area and flushed into a growing string; TakeText or TakeBytes ends the document
 * and resets the writer, TakeBytes also converting to UTF-16 or ISO-8859-1. Namespace prefixes are
 * bound on demand and dropped when their element ends. WriteFileAtomically saves bytes through a
 * temporary file renamed over the target.
 */
#include "xmlbind/OutputWriter.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <new>
#include <system_error>
#include <utility>

#include "Internal.hpp"
#include "xmlbind/Context.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/Text.hpp"

namespace xmlbind {

namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";


// How an ASCII character is written: as it is, as a reference, or not at all.
enum : uint8_t { kPlain = 0, kEscape = 1, kRefuse = 2 };

// Built at compile time: characters below 0x20 are refused except tab and newline, which text
// keeps as they are, and carriage return, which is escaped. Attribute values escape tab, newline
// and carriage return too, so a reader's attribute-value normalisation cannot change them, plus
// the double quote that delimits the value. Every other ASCII character is plain.
struct EscapeTable {
  uint8_t text[128];
  uint8_t attribute[128];
  constexpr EscapeTable() : text(), attribute() {
    for (int c = 0; c < 0x20; ++c) text[c] = attribute[c] = kRefuse;
    for (unsigned char c : {'\t', '\n'}) text[c] = kPlain;
    for (unsigned char c : {'\r', '&', '<', '>'}) text[c] = kEscape;
    for (unsigned char c : {'\t', '\n', '\r', '&', '<', '>', '"'}) attribute[c] = kEscape;
  }
};
constexpr EscapeTable kEscapes;

// Called only for characters the tables mark for escaping, so the default branch serves carriage
// return.
std::string_view EscapeOf(unsigned char c) noexcept {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    default: return "&#13;";
  }
}

// XML 1.0 (fifth edition) NameStartChar and NameChar, without the colon.
bool IsNameStart(char32_t c) noexcept {
  // The ASCII branch leaves out the colon, so only unprefixed names pass.
  if (c < 0x80u) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  return (c >= 0xC0u && c <= 0xD6u) || (c >= 0xD8u && c <= 0xF6u) || (c >= 0xF8u && c <= 0x2FFu) ||
         (c >= 0x370u && c <= 0x37Du) || (c >= 0x37Fu && c <= 0x1FFFu) || (c >= 0x200Cu && c <= 0x200Du) ||
         (c >= 0x2070u && c <= 0x218Fu) || (c >= 0x2C00u && c <= 0x2FEFu) || (c >= 0x3001u && c <= 0xD7FFu) ||
         (c >= 0xF900u && c <= 0xFDCFu) || (c >= 0xFDF0u && c <= 0xFFFDu) || (c >= 0x10000u && c <= 0xEFFFFu);
}

bool IsNameChar(char32_t c) noexcept {
  if (c < 0x80u)
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  // Adds the middle dot and the two combining ranges allowed after the first character.
  return IsNameStart(c) || c == 0xB7u || (c >= 0x300u && c <= 0x36Fu) || (c >= 0x203Fu && c <= 0x2040u);
}

// NotLatin1 means a valid name that holds a character above U+00FF.
enum class NameCheck { Ok, NotName, NotLatin1 };


// ASCII name characters: bit 1 for those that may start a name, bit 2 for
// those that may follow.
struct AsciiNameTable {
  uint8_t classes[128];
  constexpr AsciiNameTable() : classes() {
    // Letters and '_' get both bits, digits, '-' and '.' only bit 2, so "a1" passes but "1a" fails
    // at its first byte.
    for (int c = 'a'; c <= 'z'; ++c) classes[c] = 3;
    for (int c = 'A'; c <= 'Z'; ++c) classes[c] = 3;
    classes[static_cast<unsigned char>('_')] = 3;
    for (int c = '0'; c <= '9'; ++c) classes[c] = 2;
    classes[static_cast<unsigned char>('-')] = classes[static_cast<unsigned char>('.')] = 2;
  }
};
constexpr AsciiNameTable kAsciiName;

// An all-ASCII name is settled by the table loop; a byte from 0x80 sends the whole name, from its
// start, through UTF-8 decoding, where bad UTF-8 counts as not a name. In ISO-8859-1 output a
// valid name with a character above U+00FF is NotLatin1, since a name cannot be written as
// character references.
NameCheck CheckNcName(std::string_view name, bool latin1) noexcept {
  if (name.empty()) return NameCheck::NotName;
  // A name of ASCII letters, digits and punctuation, the usual case, is
  // decided by the table alone.
  const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
  if (bytes[0] < 0x80u) {
    if ((kAsciiName.classes[bytes[0]] & 1u) == 0) return NameCheck::NotName;
    size_t i = 1;
    while (i < name.size() && bytes[i] < 0x80u) {
      if ((kAsciiName.classes[bytes[i]] & 2u) == 0) return NameCheck::NotName;
      ++i;
    }
    if (i == name.size()) return NameCheck::Ok;
  }
  bool wide = false;
  size_t i = 0;
  bool first = true;
  while (i < name.size()) {
    char32_t c;
    const size_t len = Utf8SequenceAt(name, i, c);
    // A length of 0 from Utf8SequenceAt marks malformed UTF-8.
    if (len == 0) return NameCheck::NotName;
    if (first ? !IsNameStart(c) : !IsNameChar(c)) return NameCheck::NotName;
    wide |= c > 0xFFu;
    first = false;
    i += len;
  }
  return latin1 && wide ? NameCheck::NotLatin1 : NameCheck::Ok;
}

// A copy of text fit for an error message: bytes that are not UTF-8 become U+FFFD.
std::string Printable(std::string_view text) {
  // Each bad byte is replaced on its own, so two bad bytes give two replacement characters.
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t c;
    const size_t len = Utf8SequenceAt(text, i, c);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text, i, len);
      i += len;
    }
  }
  return out;
}

// At least four hex digits, more when needed: 0x7 gives "U+0007", 0x1F600 gives "U+1F600".
std::string CodePointName(char32_t c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  for (char32_t v = c; v != 0 || digits.size() < 4; v >>= 4) digits.insert(digits.begin(), kHex[v & 0xFu]);
  return "U+" + digits;
}

// The decimal digits of value, at the end of digits (10 places); returns
// where they start.
char* DecimalDigits(char (&digits)[10], uint32_t value) noexcept {
  // Ten places hold any uint32_t, whose largest value has ten digits; 8364 fills the last four
  // places and the result points at '8'. The do-while writes "0" for zero.
  char* p = digits + sizeof digits;
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return p;
}

}  // namespace

// Stricter than CheckNcName: any byte from 0x80 fails, so a name with non-ASCII letters is refused
// here.
bool IsAsciiXmlName(std::string_view name) noexcept {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80u || (kAsciiName.classes[c] & (i == 0 ? 1u : 2u)) == 0) return false;
  }
  return true;
}

namespace {

// The size of the last document written on this thread: the next one is
// sized for as much.
thread_local size_t t_lastDocumentSize = 0;

}  // namespace

// The staging area: small enough to stay in the first-level cache with the
// writer's other data.
constexpr size_t kStageSize = 16 * 1024;

void OutputWriter::Buffer::Release() noexcept {
  std::free(stage_);
  stage_ = nullptr;
  used_ = capacity_ = 0;
}

// Moves the staged bytes into text_, reserving by hand so that growth follows this policy rather
// than append's.
void OutputWriter::Buffer::Flush() {
  if (used_ == 0) return;
  if (text_.capacity() - text_.size() < used_) {
    // The first bytes of a document make room for one as long as the last
    // one; growth after that doubles.
    size_t want = text_.size() + used_;
    // On a document's first flush, room for the last document's size plus a sixteenth: after a
    // 160000-byte document, at least 170000 bytes are reserved.
    if (text_.empty()) want = std::max(want, t_lastDocumentSize + t_lastDocumentSize / 16);
    // Growth at least doubles the capacity, capped at max_size.
    want = std::max(want, std::min(2 * text_.capacity(), text_.max_size()));
    text_.reserve(want);
  }
  text_.append(stage_, used_);
  used_ = 0;
}

// Flushes first, so afterwards the stage is empty and holds at least size bytes; it is replaced
// only when too small, with at least kStageSize. The old stage is freed only after the new one is
// allocated, so a failed malloc leaves the buffer usable and raises bad_alloc.
void OutputWriter::Buffer::MakeRoom(size_t size) {
  Flush();
  if (capacity_ >= size) return;
  const size_t capacity = std::max(size, kStageSize);
  char* stage = static_cast<char*>(std::malloc(capacity));
  if (stage == nullptr) throw std::bad_alloc();
  std::free(stage_);
  stage_ = stage;
  capacity_ = capacity;
}

void OutputWriter::Buffer::PutLong(const char* data, size_t size) {
  // Pieces under kStageSize are staged; longer ones are flushed past the stage straight into
  // text_.
  if (size < kStageSize) {
    MakeRoom(size);
    Copy(stage_ + used_, data, size);
    used_ += size;
    return;
  }
  // A long piece goes to the text directly.
  Flush();
  if (text_.capacity() - text_.size() < size) {
    // A size that would take text_ past max_size is refused as bad_alloc before anything is
    // appended.
    if (size > text_.max_size() - text_.size()) throw std::bad_alloc();
    text_.reserve(std::max(text_.size() + size, std::min(2 * text_.capacity(), text_.max_size())));
  }
  text_.append(data, size);
}

// A document that never left the stage is copied into a string of exactly its size and the stage
// is kept for the next document; otherwise the stage is flushed and text_ is moved out. Only the
// second path records t_lastDocumentSize, so small documents leave the sizing hint alone.
std::string OutputWriter::Buffer::Take() {
  if (text_.empty()) {
    // A document that the staging area held whole gets a string of its size.
    std::string text(stage_ != nullptr ? stage_ : "", used_);
    used_ = 0;
    return text;
  }
  Flush();
  if (!text_.empty()) t_lastDocumentSize = text_.size();
  std::string text = std::move(text_);
  // A fresh empty string leaves text_ empty whatever the move left behind, so the next document
  // starts with the first-flush sizing.
  text_ = std::string();
  return text;
}

OutputWriter::OutputWriter(OutputFormatting formatting, LineEnding lineEnding, OutputEncoding encoding,
                           const SerializationContext* context)
    : formatting_(formatting), encoding_(encoding), context_(context) {
  // Unknown formatting, line-ending or encoding values are refused with BadOption before any
  // derived setting is made.
  switch (formatting) {
    case OutputFormatting_Compact:
    case OutputFormatting_IndentTabs:
    case OutputFormatting_Indented: break;
    default:
      throw Error(errc::BadOption, "OutputWriter",
                  "The formatting " + std::to_string(static_cast<int32_t>(formatting)) + " is not known");
  }
  switch (lineEnding) {
    case LineEnding_CR: lineEnd_ = "\r"; break;
    case LineEnding_LF: lineEnd_ = "\n"; break;
    case LineEnding_CRLF: lineEnd_ = "\r\n"; break;
    default:
      throw Error(errc::BadOption, "OutputWriter",
                  "The line ending " + std::to_string(static_cast<int32_t>(lineEnding)) + " is not known");
  }
  switch (encoding) {
    case OutputEncoding_UTF8:
    case OutputEncoding_UTF16:
    case OutputEncoding_ISO88591: break;
    default:
      throw Error(errc::BadOption, "OutputWriter",
                  "The encoding " + std::to_string(static_cast<int32_t>(encoding)) + " is not known");
  }
  indented_ = formatting != OutputFormatting_Compact;
  // One tab or two spaces per level.
  indentStep_ = formatting == OutputFormatting_IndentTabs ? 1 : 2;
  latin1_ = encoding == OutputEncoding_ISO88591;
  // lineBreak_ starts as the line end alone; GrowLineBreak pads it with indent characters, so a
  // break at depth d is its first lineEnd_.size() + indentStep_ * d characters.
  lineBreak_.append(lineEnd_.data(), lineEnd_.size());
  Reset();
}

OutputWriter::~OutputWriter() = default;
OutputWriter::OutputWriter(OutputWriter&&) noexcept = default;
OutputWriter& OutputWriter::operator=(OutputWriter&&) noexcept = default;

// Returns the writer to the state for a new document; the constructor and TakeText both call it.
void OutputWriter::Reset() {
  out_.Clear();
  // Plans hold the descriptions of the document's classes: each document
  // makes its own.
  if (plans_) plans_->MarkStale();
  names_.clear();
  open_.clear();
  // The xml prefix is bound from the start and never declared.
  inScope_.resize(1);
  // inScope_ was cut back, so a cached index may now point at nothing.
  lastBindingValid_ = false;
  inScope_[0].first = "xml";
  inScope_[0].second = kXmlNamespace;
  startTagOpen_ = false;
  anyElement_ = false;
  declared_ = false;
  attributeCount_ = 0;
  inSimpleElement_ = false;
}

// Always throws, with the writer as the error's source.
void OutputWriter::Refuse(int32_t number, const std::string& description) const {
  throw Error(number, "OutputWriter", description);
}

std::string OutputWriter::CurrentElementName() const {
  // A simple element being written is not on open_, so its name is rebuilt from simplePrefix_ and
  // simpleName_; otherwise the innermost open element's qualified name is cut out of names_, and
  // nothing open gives an empty name.
  if (inSimpleElement_) {
    std::string name(simplePrefix_);
    if (!name.empty()) name += ':';
    name += simpleName_;
    return name;
  }
  if (open_.empty()) return std::string();
  const Scope& s = open_.back();
  return names_.substr(s.nameStart, s.nameLength);
}

void OutputWriter::Declaration() {
  // Refused after any element and on a second call.
  if (declared_ || anyElement_) Refuse(errc::BadOption, "The XML declaration must come first, and only once");
  declared_ = true;
  out_.Put("<?xml version=\"1.0\" encoding=\"");
  out_.Put(encoding_ == OutputEncoding_UTF16 ? "UTF-16" : encoding_ == OutputEncoding_ISO88591 ? "ISO-8859-1" : "UTF-8");
  out_.Put("\"?>");
  // In compact output the document element follows on the same line.
  if (indented_) out_.Put(lineEnd_);
}

void OutputWriter::GrowLineBreak(size_t length) {
  // Indented output pads with spaces, tab output with tabs.
  if (lineBreak_.size() < length)
    lineBreak_.resize(length, formatting_ == OutputFormatting_IndentTabs ? '\t' : ' ');
}

void OutputWriter::NewLine(size_t depth) {
  // Depth 2 with CRLF and tab indent writes the first 2 + 2 = 4 characters of lineBreak_:
  // "\r\n\t\t".
  const size_t length = lineEnd_.size() + indentStep_ * depth;
  if (lineBreak_.size() < length) GrowLineBreak(length);
  out_.Put(lineBreak_.data(), length);
}

void OutputWriter::CloseStartTag() {
  if (startTagOpen_) {
    out_.Put('>');
    startTagOpen_ = false;
  }
}

void OutputWriter::CheckName(std::string_view localName, bool attribute) const {
  // Most names come again and again from the same place: a name that passed
  // and still lies there unchanged passes without being looked at again.
  const size_t size = localName.size();
  CheckedNameMemo* memo = nullptr;
  // Empty names and names longer than the memo's buffer skip the memo.
  if (size != 0 && size <= sizeof memo->text) {
    // The slot is chosen from the name's address; address and length alone are not trusted, the
    // bytes are compared too, since the same address can later hold other text.
    memo = &checkedNames_[(reinterpret_cast<uintptr_t>(localName.data()) >> 3) % kNameMemoSize];
    if (memo->data == localName.data() && memo->size == size && std::memcmp(memo->text, localName.data(), size) == 0)
      return;
  }
  switch (CheckNcName(localName, latin1_)) {
    case NameCheck::Ok:
      // Only passing names are remembered, so a failing name is checked again each time.
      if (memo != nullptr) {
        memo->data = localName.data();
        memo->size = size;
        std::memcpy(memo->text, localName.data(), size);
      }
      return;
    case NameCheck::NotName:
      Refuse(errc::InvalidName, "'" + Printable(localName) + "' is not a valid XML " +
                                    (attribute ? "attribute" : "element") + " name");
    case NameCheck::NotLatin1:
      Refuse(errc::InvalidCharacter, "The " + std::string(attribute ? "attribute" : "element") + " name '" +
                                         std::string(localName) + "' cannot be written in ISO-8859-1");
  }
}

// A linear search over all bindings in scope, innermost and outer alike.
bool OutputWriter::IsBound(std::string_view prefix) const noexcept {
  for (const auto& binding : inScope_)
    if (binding.first == prefix) return true;
  return false;
}

// Returns the index in inScope_ of a binding for namespaceUri, reusing one in scope or appending a
// new one that the caller must declare when isNew is set.
size_t OutputWriter::BindingFor(std::string_view namespaceUri, bool& isNew) {
  isNew = false;
  // The last binding found is cached; the cache is dropped whenever inScope_ shrinks or grows.
  if (lastBindingValid_ && inScope_[lastBinding_].second == namespaceUri) return lastBinding_;
  // The writer never binds a prefix that is bound already, so no binding in
  // scope hides another and the innermost one for the URI can be used.
  for (size_t i = inScope_.size(); i-- > 0;) {
    if (inScope_[i].second == namespaceUri) {
      lastBindingValid_ = true;
      lastBinding_ = i;
      return i;
    }
  }
  if (namespaceUri == kXmlnsNamespace)
    Refuse(errc::InvalidName, "The namespace '" + std::string(namespaceUri) + "' cannot be used for a name");

  std::string prefix;
  if (context_ != nullptr) {
    const std::string* registered = context_->GetNamespaceMap().PrefixOf(namespaceUri);
    // A registered prefix is used only when it is a valid name for this encoding, not "xmlns" and
    // not already bound.
    if (registered != nullptr && IsUsablePrefix(*registered)) prefix = *registered;
  }
  if (prefix.empty()) {
    prefix = "ns";
    // Otherwise the first free prefix of "ns", "ns1", "ns2" and so on: with ns and ns1 bound, ns2
    // is chosen.
    for (uint32_t n = 1; IsBound(prefix); ++n) prefix = "ns" + std::to_string(n);
  }
  inScope_.emplace_back(std::move(prefix), std::string(namespaceUri));
  lastBindingValid_ = false;
  isNew = true;
  return inScope_.size() - 1;
}

bool OutputWriter::IsUsablePrefix(std::string_view prefix) const noexcept {
  return prefix != "xmlns" && CheckNcName(prefix, latin1_) == NameCheck::Ok && !IsBound(prefix);
}

void OutputWriter::WriteDeclaration(size_t binding) {
  out_.Put(" xmlns:");
  out_.Put(inScope_[binding].first);
  out_.Put("=\"");
  // The URI is escaped like an attribute value, with "xmlns:prefix" as the attribute named in any
  // error message.
  WriteEscaped(inScope_[binding].second, "xmlns:" + inScope_[binding].first);
  out_.Put('"');
}

void OutputWriter::StartElement(std::string_view namespaceUri, std::string_view localName) {
  if (open_.empty()) {
    // A second top-level element is refused.
    if (anyElement_) Refuse(errc::BadOption, "A document has only one document element");
  } else {
    Scope& parent = open_.back();
    if (parent.hasText)
      Refuse(errc::BadOption, "The element '" + CurrentElementName() + "' cannot have both text and child elements");
    CloseStartTag();
    parent.hasChildren = true;
  }
  CheckName(localName, false);
  // A line break goes before every element but the first one in the document.
  if (indented_ && anyElement_) NewLine(open_.size());
  anyElement_ = true;

  // The scope records where this element's qualified name starts in names_ and how many bindings
  // were in scope, so EndElement can cut both back.
  Scope scope{names_.size(), 0, inScope_.size()};
  size_t binding = 0;
  bool isNew = false;
  if (!namespaceUri.empty()) {
    binding = BindingFor(namespaceUri, isNew);
    // names_ holds the qualified names of all open elements end to end.
    names_ += inScope_[binding].first;
    names_ += ':';
  }
  names_ += localName;
  scope.nameLength = names_.size() - scope.nameStart;
  out_.Put('<');
  out_.Put(names_.data() + scope.nameStart, scope.nameLength);
  open_.push_back(scope);
  startTagOpen_ = true;
  attributeCount_ = 0;
  // A new binding is declared inside the start tag, right after the name.
  if (isNew) WriteDeclaration(binding);
}

void OutputWriter::DeclareRegisteredNamespaces() {
  // Allowed only while a start tag is still open, before any content.
  if (!startTagOpen_) Refuse(errc::BadOption, "Namespaces can be declared only on an element just opened");
  if (context_ == nullptr) return;
  for (const auto& [uri, prefix] : context_->GetNamespaceMap().Entries()) {
    // Empty URIs, the two reserved namespaces and unusable prefixes are skipped; a bound prefix is
    // unusable, so a prefix listed twice is declared once.
    if (uri.empty() || uri == kXmlNamespace || uri == kXmlnsNamespace || !IsUsablePrefix(prefix)) continue;
    inScope_.emplace_back(prefix, uri);
    lastBindingValid_ = false;
    WriteDeclaration(inScope_.size() - 1);
  }
}

void OutputWriter::Attribute(std::string_view namespaceUri, std::string_view localName, std::string_view value) {
  if (!startTagOpen_) Refuse(errc::BadOption, "An attribute must follow its element's start, before any content");
  CheckName(localName, true);
  // An unprefixed attribute named xmlns is refused.
  if (namespaceUri.empty() && localName == "xmlns")
    Refuse(errc::InvalidName, "'xmlns' is not a valid XML attribute name");

  // Each attribute of an element once: the key is "local uri" (a local name
  // holds no space).
  if (attributeCount_ == attributeKeys_.size()) attributeKeys_.emplace_back();
  std::string& key = attributeKeys_[attributeCount_];
  key.assign(localName);
  key += ' ';
  key += namespaceUri;
  // Attribute id without a namespace is keyed "id ", so a second plain id is refused, while id in
  // namespace U, keyed "id U", is accepted.
  for (size_t i = 0; i < attributeCount_; ++i)
    if (attributeKeys_[i] == key)
      Refuse(errc::BadOption, "The attribute '" + std::string(localName) + "' of element '" + CurrentElementName() +
                                  "' is written twice");
  ++attributeCount_;

  if (namespaceUri.empty()) {
    out_.Put(' ');
  } else {
    // An attribute in a namespace is always prefixed; a new prefix is
    // declared just before it.
    bool isNew = false;
    const size_t binding = BindingFor(namespaceUri, isNew);
    if (isNew) WriteDeclaration(binding);
    out_.Put(' ');
    out_.Put(inScope_[binding].first);
    out_.Put(':');
  }
  out_.Put(localName);
  out_.Put("=\"");
  WriteEscaped(value, localName);
  out_.Put('"');
}

void OutputWriter::Text(std::string_view value) {
  // Text is refused outside an element and in an element that already has children.
  if (open_.empty()) Refuse(errc::BadOption, "Text must be inside an element");
  Scope& scope = open_.back();
  if (scope.hasChildren)
    Refuse(errc::BadOption, "The element '" + CurrentElementName() + "' cannot have both text and child elements");
  scope.hasText = true;
  // An empty value still marks the element as having text, so a later child is refused, but
  // nothing is written and the start tag stays open, letting EndElement write "<a/>".
  if (value.empty()) return;
  CloseStartTag();
  WriteEscaped(value, std::string_view());
}

void OutputWriter::EndElement() {
  if (open_.empty()) Refuse(errc::BadOption, "There is no open element to end");
  const Scope& scope = open_.back();
  // A start tag still open means no content, so the element is closed as empty.
  if (startTagOpen_) {
    out_.Put("/>");
    startTagOpen_ = false;
  } else {
    // The close tag gets its own line only in indented output for an element that had children.
    if (indented_ && scope.hasChildren) NewLine(open_.size() - 1);
    out_.Put("</");
    out_.Put(names_.data() + scope.nameStart, scope.nameLength);
    out_.Put('>');
  }
  // Cuts back the element's name and any bindings it added.
  names_.resize(scope.nameStart);
  if (inScope_.size() != scope.namespaceCount) {
    inScope_.resize(scope.namespaceCount);
    lastBindingValid_ = false;
  }
  open_.pop_back();
}

void OutputWriter::SimpleElement(std::string_view namespaceUri, std::string_view localName, std::string_view value) {
  WriteSimpleElement(namespaceUri, localName, value, true);
}

void OutputWriter::SimpleElement(std::string_view namespaceUri, CheckedName localName, std::string_view value) {
  // This overload skips the name check; everything else matches SimpleElement.
  WriteSimpleElement(namespaceUri, localName.name, value, false);
}

void OutputWriter::WriteSimpleElement(std::string_view namespaceUri, std::string_view localName,
                                      std::string_view value, bool checkName) {
  // Written in one go, without entering the open elements; the checks are
  // those of StartElement, Text and EndElement.
  if (open_.empty()) {
    if (anyElement_) Refuse(errc::BadOption, "A document has only one document element");
  } else {
    Scope& parent = open_.back();
    if (parent.hasText)
      Refuse(errc::BadOption, "The element '" + CurrentElementName() + "' cannot have both text and child elements");
    CloseStartTag();
    parent.hasChildren = true;
  }
  if (checkName) CheckName(localName, false);
  if (indented_ && anyElement_) NewLine(open_.size());
  anyElement_ = true;

  // Bindings added for this element are dropped again when it ends.
  const size_t namespaceCount = inScope_.size();
  size_t binding = 0;
  bool isNew = false;
  simplePrefix_ = std::string_view();
  if (!namespaceUri.empty()) {
    binding = BindingFor(namespaceUri, isNew);
    // simplePrefix_ views the binding's string and stays valid while that binding is in scope.
    simplePrefix_ = inScope_[binding].first;
  }
  simpleName_ = localName;
  inSimpleElement_ = true;
  // "prefix:name" or "name", written after '<' and after "</".
  const size_t prefixSize = simplePrefix_.size();
  const size_t nameSize = prefixSize + (prefixSize != 0 ? 1 : 0) + localName.size();
  const auto writeName = [&](char* to) {
    if (prefixSize != 0) {
      Buffer::Copy(to, simplePrefix_.data(), prefixSize);
      to[prefixSize] = ':';
      to += prefixSize + 1;
    }
    Buffer::Copy(to, localName.data(), localName.size());
  };
  // Reserve gives room for '<' and the name in one step; Advance counts the bytes written there.
  char* start = out_.Reserve(nameSize + 1);
  start[0] = '<';
  writeName(start + 1);
  out_.Advance(nameSize + 1);
  attributeCount_ = 0;
  bool inText = false;
  // If anything below throws, KeepSimpleElementOpen turns the half-written element into an
  // ordinary open element, so the writer's state matches what was written.
  try {
    if (isNew) WriteDeclaration(binding);
    if (value.empty()) {
      out_.Put("/>");
    } else {
      out_.Put('>');
      inText = true;
      WriteEscaped(value, std::string_view());
      // With prefix ns1 and name item, nameSize is 3 + 1 + 4 = 8: the start took 9 bytes for
      // "<ns1:item" and the end takes 11 for "</ns1:item>".
      char* end = out_.Reserve(nameSize + 3);
      end[0] = '<';
      end[1] = '/';
      writeName(end + 2);
      end[nameSize + 2] = '>';
      out_.Advance(nameSize + 3);
    }
  } catch (...) {
    KeepSimpleElementOpen(namespaceCount, inText);
    throw;
  }
  inSimpleElement_ = false;
  if (isNew) {
    inScope_.resize(namespaceCount);
    lastBindingValid_ = false;
  }
}

// With hasText the '>' was already written, so the start tag counts as closed; without it the
// start tag stays open. The scope keeps namespaceCount, so a binding added for the element lasts
// until its EndElement.
void OutputWriter::KeepSimpleElementOpen(size_t namespaceCount, bool hasText) {
  inSimpleElement_ = false;
  Scope scope{names_.size(), 0, namespaceCount};
  if (!simplePrefix_.empty()) {
    names_ += simplePrefix_;
    names_ += ':';
  }
  names_ += simpleName_;
  scope.nameLength = names_.size() - scope.nameStart;
  scope.hasText = hasText;
  open_.push_back(scope);
  startTagOpen_ = !hasText;
}

// Copies runs of plain bytes in one Put and writes a reference for each marked ASCII character;
// non-ASCII bytes are validated as UTF-8 and, in ISO-8859-1 output, characters above U+00FF become
// decimal references. An empty attribute means element text; otherwise it names the attribute for
// messages and picks the attribute table.
void OutputWriter::WriteEscaped(std::string_view value, std::string_view attribute) {
  const uint8_t* classes = attribute.empty() ? kEscapes.text : kEscapes.attribute;
  const char* p = value.data();
  const size_t n = value.size();
  size_t run = 0;  // start of the bytes not yet copied
  size_t i = 0;
  // Eight bytes at a time while they hold only printable ASCII characters
  // that need no reference: no byte from 0x80 up, none below 0x20, and none
  // of & < > (nor " in an attribute).
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  // Zero-byte test on the block XORed with c repeated: a byte equal to c becomes 0, and
  // subtracting 1 from it sets its high bit.
  const auto hasByte = [](uint64_t block, unsigned char c) {
    const uint64_t x = block ^ (kOnes * c);
    return ((x - kOnes) & ~x & kHighs) != 0;
  };
  const bool attributeValue = !attribute.empty();
  while (i + 8 <= n) {
    uint64_t block;
    std::memcpy(&block, p + i, 8);
    // The subtraction sets a high bit when some byte is below 0x20; a false match only ends this
    // loop early, and the byte loop below decides. The loop moves i alone, so run stays put and
    // the bytes passed over are copied with the rest.
    if ((block & kHighs) != 0 || ((block - kOnes * 0x20u) & kHighs) != 0 || hasByte(block, '&') ||
        hasByte(block, '<') || hasByte(block, '>') || (attributeValue && hasByte(block, '"')))
      break;
    i += 8;
  }
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(p[i]);
    while (b < 0x80u && classes[b] == kPlain) {
      if (++i == n) break;
      b = static_cast<unsigned char>(p[i]);
    }
    if (i == n) break;
    if (b < 0x80u) {
      // Refused control characters throw before their escape is written.
      if (classes[b] == kRefuse) RefuseCharacter(b, attribute);
      out_.Put(p + run, i - run);
      out_.Put(EscapeOf(b));
      // run moves past the escaped byte, so the next copy starts after it.
      run = ++i;
      continue;
    }
    char32_t c;
    const size_t len = Utf8SequenceAt(value, i, c);
    if (len == 0) {
      std::string where = attribute.empty() ? "The text of element '" + CurrentElementName() + "'"
                                            : "The value of attribute '" + std::string(attribute) + "' of element '" +
                                                  CurrentElementName() + "'";
      Refuse(errc::InvalidCharacter, where + " is not well-formed UTF-8");
    }
    // U+FFFE and U+FFFF are refused like control characters.
    if (c >= 0xFFFEu && c <= 0xFFFFu) RefuseCharacter(c, attribute);
    // In ISO-8859-1 output U+20AC becomes "&#8364;".
    if (latin1_ && c > 0xFFu) {
      out_.Put(p + run, i - run);
      out_.Put("&#");
      char digits[10];
      const char* first = DecimalDigits(digits, static_cast<uint32_t>(c));
      out_.Put(first, static_cast<size_t>(digits + sizeof digits - first));
      out_.Put(';');
      run = i + len;
    }
    i += len;
  }
  // Whatever plain run is left, possibly the whole value, is written in one piece.
  out_.Put(p + run, n - run);
}

void OutputWriter::RefuseCharacter(char32_t c, std::string_view attribute) const {
  std::string where = attribute.empty() ? "The text of element '" + CurrentElementName() + "'"
                                        : "The value of attribute '" + std::string(attribute) + "' of element '" +
                                              CurrentElementName() + "'";
  Refuse(errc::InvalidCharacter, where + " holds the character " + CodePointName(c) + ", which XML 1.0 cannot carry");
}

std::string OutputWriter::TakeText() {
  // The text is taken and the writer reset even when elements are still open, so after the
  // exception the writer is ready for a new document and the partial text is gone.
  const bool complete = open_.empty();
  std::string text = out_.Take();
  Reset();
  if (!complete) Refuse(errc::BadOption, "The document still has open elements");
  return text;
}

std::vector<uint8_t> OutputWriter::TakeBytes() {
  const std::string text = TakeText();
  std::vector<uint8_t> bytes;
  switch (encoding_) {
    case OutputEncoding_UTF16: {
      bytes.reserve(2 + 2 * text.size());
      // UTF-16 is written little-endian after the byte-order mark FF FE.
      bytes.push_back(0xFF);
      bytes.push_back(0xFE);
      size_t i = 0;
      while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80u) {
          bytes.push_back(b);
          bytes.push_back(0);
          ++i;
          continue;
        }
        // DecodeUtf8 moves i past the sequence it decodes.
        char32_t c = DecodeUtf8(text, i);
        // Characters above U+FFFF become surrogate pairs: U+1F600 less 0x10000 is 0xF600, giving
        // high 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 = 0xDE00.
        if (c >= 0x10000u) {
          c -= 0x10000u;
          const char32_t high = 0xD800u + (c >> 10), low = 0xDC00u + (c & 0x3FFu);
          bytes.push_back(static_cast<uint8_t>(high & 0xFFu));
          bytes.push_back(static_cast<uint8_t>(high >> 8));
          bytes.push_back(static_cast<uint8_t>(low & 0xFFu));
          bytes.push_back(static_cast<uint8_t>(low >> 8));
        } else {
          bytes.push_back(static_cast<uint8_t>(c & 0xFFu));
          bytes.push_back(static_cast<uint8_t>(c >> 8));
        }
      }
      break;
    }
    case OutputEncoding_ISO88591: {
      // Every character above U+00FF was written as a reference, so each
      // character fits one byte.
      bytes.reserve(text.size());
      size_t i = 0;
      while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80u) {
          bytes.push_back(b);
          ++i;
        } else {
          const char32_t c = DecodeUtf8(text, i);
          // A character above U+00FF that still shows up here is written as '?'.
          bytes.push_back(c <= 0xFFu ? static_cast<uint8_t>(c) : static_cast<uint8_t>('?'));
        }
      }
      break;
    }
    // UTF-8 output is the text's bytes unchanged.
    default: bytes.assign(text.begin(), text.end()); break;
  }
  return bytes;
}

namespace {

[[noreturn]] void RaiseWriteFailure(const std::string& fileName, int error) {
  // The message adds the standard description of the errno value.
  throw Error(errc::FileWrite, "ToXmlFile",
              "Failed to write the file " + fileName + ": " + std::generic_category().message(error));
}

// Opens a new file named after pattern, whose last six characters are
// replaced; the file gets the mode a file created by the process normally
// gets (the umask applies). Returns -1 with errno set on failure.
int CreateTemporary(std::string& pattern) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const size_t suffix = pattern.size() - 6;
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    // getrandom is asked not to block; when it fails or gives too few bytes, the bytes are mixed
    // from the clock, the process id and the attempt number instead.
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      uint64_t mix = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30) ^
                     (static_cast<uint64_t>(getpid()) << 20) ^ (static_cast<uint64_t>(attempt) * 0x9E3779B97F4A7C15ull);
      for (unsigned char& r : random) {
        mix = mix * 6364136223846793005ull + 1442695040888963407ull;
        r = static_cast<unsigned char>(mix >> 56);
      }
    }
    // Each random byte picks one of the 62 letters and digits by remainder.
    for (size_t k = 0; k < 6; ++k) pattern[suffix + k] = kLetters[random[k] % (sizeof kLetters - 1)];
    // O_EXCL makes the call fail when the name exists, so an existing file is never opened; mode
    // 0666 is narrowed by the umask.
    const int fd = open(pattern.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name clash is retried, up to 100 times; any other error is returned at once.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

// Readers of fileName see either the old file or the whole new one: the data goes to a temporary
// file beside the target, is flushed to disk with fsync, then renamed over the target. Any failure
// removes the temporary file and throws FileWrite.
void WriteFileAtomically(const std::string& fileName, const void* data, size_t size) {
  if (fileName.empty()) RaiseWriteFailure(fileName, ENOENT);
  // A name with an embedded NUL would be cut short by the system calls, so it is refused.
  if (fileName.find('\0') != std::string::npos) RaiseWriteFailure(fileName, EINVAL);

  struct stat existing {};
  // The target's permission bits are copied only when it is a regular file; otherwise the new file
  // keeps its umask mode.
  const bool keepMode = stat(fileName.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

  std::string temporary = fileName + ".tmpXXXXXX";
  const int fd = CreateTemporary(temporary);
  if (fd < 0) RaiseWriteFailure(fileName, errno);

  // Closes the descriptor only when it is still open, removes the temporary file and throws, so it
  // never returns.
  const auto abandon = [&](int error, bool open) {
    if (open) close(fd);
    unlink(temporary.c_str());
    RaiseWriteFailure(fileName, error);
  };

  const auto* bytes = static_cast<const char*>(data);
  size_t written = 0;
  while (written < size) {
    const ssize_t n = write(fd, bytes + written, size - written);
    if (n < 0) {
      // A write interrupted by a signal is retried.
      if (errno == EINTR) continue;
      abandon(errno, true);
    }
    // Partial writes are continued until every byte is out.
    written += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) abandon(errno, true);
  if (keepMode && fchmod(fd, existing.st_mode & 07777) != 0) abandon(errno, true);
  // After a failed close the descriptor is no longer used, so abandon does not close it again.
  if (close(fd) != 0) abandon(errno, false);
  // rename replaces the target in one step, and both names lie in the same directory.
  if (rename(temporary.c_str(), fileName.c_str()) != 0) abandon(errno, false);
}

}  // namespace xmlbind
