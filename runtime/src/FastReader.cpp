// The reader of documents of the common shape (see FastReader.hpp). Every
// rule checked here is one libxml2 reports as an error for such a document;
// whatever this reader is not sure of ends the reading with false, and
// libxml2 reads the document instead.
#include "FastReader.hpp"

#include <libxml/uri.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Internal.hpp"
#include "xmlbind/Text.hpp"

namespace xmlbind::detail {

namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// Far below libxml2's own limits and the runtime's (256 attributes, 256
// namespace declarations in scope, a depth of 256, names of 50000 bytes).
constexpr size_t kMaxDepth = 200;
constexpr size_t kMaxAttributes = 64;
constexpr size_t kMaxBindings = 128;
constexpr size_t kMaxNameLength = 1000;
// Character data of one element, all pieces together (libxml2's tree
// builder and the runtime's refuse a text of more than 10000000 bytes).
constexpr size_t kMaxText = 1000000;

// Bytes of character data that need a closer look: markup, references,
// "]]>", line ends to normalise, control characters and every byte from 0x80.
struct ContentTable {
  bool stop[256];
  constexpr ContentTable() : stop() {
    for (int c = 0; c < 0x20; ++c) stop[c] = true;
    stop[static_cast<unsigned char>('\t')] = false;
    stop[static_cast<unsigned char>('\n')] = false;
    for (int c = 0x80; c < 0x100; ++c) stop[c] = true;
    for (unsigned char c : {'<', '&', ']', '\r'}) stop[c] = true;
  }
};
constexpr ContentTable kContent;

// Bytes of an attribute value taken as they are: no markup, no reference, no
// white space other than the space (libxml2 normalises the others), no
// quote, no control character; bytes from 0x80 are looked at closer.
struct ValueTable {
  bool stop[256];
  constexpr ValueTable() : stop() {
    for (int c = 0; c < 0x20; ++c) stop[c] = true;
    for (int c = 0x80; c < 0x100; ++c) stop[c] = true;
    for (unsigned char c : {'<', '&', '"', '\''}) stop[c] = true;
  }
};
constexpr ValueTable kValue;

// ASCII name characters: 1 may start a name, 2 may follow.
struct NameTable {
  uint8_t classes[256];
  constexpr NameTable() : classes() {
    for (int c = 'a'; c <= 'z'; ++c) classes[c] = 3;
    for (int c = 'A'; c <= 'Z'; ++c) classes[c] = 3;
    classes[static_cast<unsigned char>('_')] = 3;
    for (int c = '0'; c <= '9'; ++c) classes[c] = 2;
    classes[static_cast<unsigned char>('-')] = classes[static_cast<unsigned char>('.')] = 2;
  }
};
constexpr NameTable kName;

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Reader {
 public:
  Reader(std::string_view text, bool utf8Declared, EventSink& sink)
      : p_(text.data()), end_(text.data() + text.size()), utf8Declared_(utf8Declared), sink_(sink) {}

  bool Read() {
    if (Left() >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    if (Left() >= 6 && std::memcmp(p_, "<?xml", 5) == 0 && IsBlank(p_[5]) && !Declaration()) return false;
    if (!Misc()) return false;
    if (p_ == end_ || *p_ != '<') return false;
    if (!Elements()) return false;
    return Misc() && p_ == end_;
  }

 private:
  size_t Left() const { return static_cast<size_t>(end_ - p_); }
  bool At(std::string_view s) const { return Left() >= s.size() && std::memcmp(p_, s.data(), s.size()) == 0; }
  void SkipBlanks() {
    while (p_ < end_ && IsBlank(*p_)) ++p_;
  }

  // <?xml version="1.0" encoding="..." standalone="..."?>, in that order.
  bool Declaration() {
    p_ += 5;
    auto pseudo = [this](std::string_view name, std::string_view& value) {
      const char* start = p_;
      SkipBlanks();
      if (p_ == start || !At(name)) {
        p_ = start;
        return false;
      }
      p_ += name.size();
      SkipBlanks();
      if (p_ == end_ || *p_ != '=') return false;
      ++p_;
      SkipBlanks();
      if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) return false;
      const char quote = *p_++;
      const char* begin = p_;
      while (p_ < end_ && *p_ != quote && *p_ != '<' && *p_ != '>') ++p_;
      if (p_ == end_ || *p_ != quote) return false;
      value = std::string_view(begin, static_cast<size_t>(p_ - begin));
      ++p_;
      return true;
    };
    std::string_view version, encoding, standalone;
    if (!pseudo("version", version) || version != "1.0") return false;
    const char* mark = p_;
    if (pseudo("encoding", encoding)) {
      if (encoding.empty() || (kName.classes[static_cast<unsigned char>(encoding[0])] & 1u) == 0 ||
          encoding[0] == '_')
        return false;
      for (char c : encoding)
        if ((kName.classes[static_cast<unsigned char>(c)] & 2u) == 0) return false;
      if (utf8Declared_ && !(encoding.size() == 5 && (encoding[0] | 0x20) == 'u' && (encoding[1] | 0x20) == 't' &&
                             (encoding[2] | 0x20) == 'f' && encoding[3] == '-' && encoding[4] == '8'))
        return false;
      mark = p_;
    } else {
      p_ = mark;
    }
    if (pseudo("standalone", standalone)) {
      if (standalone != "yes" && standalone != "no") return false;
    } else {
      p_ = mark;
    }
    SkipBlanks();
    if (!At("?>")) return false;
    p_ += 2;
    return true;
  }

  // White space and comments outside the document element.
  bool Misc() {
    for (;;) {
      SkipBlanks();
      if (!At("<!--")) return true;
      if (!Comment()) return false;
    }
  }

  // Characters that XML carries, in well-formed UTF-8.
  static bool CheckChars(const char* begin, const char* end) {
    for (const char* q = begin; q < end;) {
      const auto b = static_cast<unsigned char>(*q);
      if (b < 0x80u) {
        if (b < 0x20u && b != '\t' && b != '\n' && b != '\r') return false;
        ++q;
        continue;
      }
      char32_t c = 0;
      const size_t len = Utf8SequenceAt(std::string_view(q, static_cast<size_t>(end - q)), 0, c);
      if (len == 0 || !IsXmlChar(c)) return false;
      q += len;
    }
    return true;
  }

  // <!-- ... --> with no "--" inside.
  bool Comment() {
    p_ += 4;
    const char* begin = p_;
    for (;;) {
      const void* dash = std::memchr(p_, '-', Left());
      if (dash == nullptr) return false;
      p_ = static_cast<const char*>(dash);
      if (Left() >= 2 && p_[1] == '-') {
        if (Left() < 3 || p_[2] != '>') return false;
        if (!CheckChars(begin, p_)) return false;
        p_ += 3;
        return true;
      }
      ++p_;
    }
  }

  // An NCName of ASCII characters.
  bool NcName(std::string_view& name) {
    const char* begin = p_;
    if (p_ == end_ || (kName.classes[static_cast<unsigned char>(*p_)] & 1u) == 0) return false;
    ++p_;
    while (p_ < end_ && (kName.classes[static_cast<unsigned char>(*p_)] & 2u) != 0) ++p_;
    if (p_ < end_ && static_cast<unsigned char>(*p_) >= 0x80u) return false;  // a name beyond ASCII
    name = std::string_view(begin, static_cast<size_t>(p_ - begin));
    return name.size() <= kMaxNameLength;
  }

  // prefix:local or local.
  bool QName(std::string_view& prefix, std::string_view& local, std::string_view& qname) {
    const char* begin = p_;
    std::string_view first;
    if (!NcName(first)) return false;
    if (p_ < end_ && *p_ == ':') {
      ++p_;
      if (!NcName(local)) return false;
      if (p_ < end_ && *p_ == ':') return false;
      prefix = first;
    } else {
      prefix = std::string_view();
      local = first;
    }
    qname = std::string_view(begin, static_cast<size_t>(p_ - begin));
    return true;
  }

  // Notes a string that libxml2's path counts among the document's distinct
  // names and namespace URIs and that the binder does not take from the
  // library's own names: a declared prefix, a declared namespace URI, the
  // local name of an attribute with a prefix. Each is kept once per
  // document, as a view into the text, in a hash table placed by the
  // process's keyed hash (so that a string costs a few probes however many
  // came before it, whatever strings the document chose), with whether it
  // was found a valid URI. Null once the document holds more of them than
  // this reader reads: half the runtime's limits, in count and in bytes (the
  // other half is left for the names of elements and attributes without a
  // prefix, which in a document the binder accepts are the library's own).
  // libxml2 then reads the document, and refuses it when it holds more than
  // the runtime allows.
  bool* Note(std::string_view s) {
    if (notedCount_ * 2 >= noted_.size()) GrowNoted();
    const uint64_t hash = KeyedHash(s);
    const size_t mask = noted_.size() - 1;
    for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
      Noted& n = noted_[i];
      if (n.used) {
        if (n.hash == hash && n.text == s) return &n.validUri;
        continue;
      }
      n = Noted{s, hash, false, true};
      ++notedCount_;
      notedBytes_ += s.size();
      if (notedCount_ > kMaxDistinctNames / 2 || notedBytes_ > kMaxDistinctNameBytes / 2) return nullptr;
      return &n.validUri;
    }
  }

  void GrowNoted() {
    std::vector<Noted> old(std::max<size_t>(64, 2 * noted_.size()));
    old.swap(noted_);
    const size_t mask = noted_.size() - 1;
    for (const Noted& n : old) {
      if (!n.used) continue;
      size_t i = static_cast<size_t>(n.hash) & mask;
      while (noted_[i].used) i = (i + 1) & mask;
      noted_[i] = n;
    }
  }

  // A declared namespace URI: noted, and parsed once per document.
  bool NoteUri(std::string_view uri) {
    bool* valid = Note(uri);
    if (valid == nullptr) return false;
    if (*valid || uri.empty()) return true;
    uriCopy_.assign(uri);
    xmlURIPtr parsed = xmlParseURI(uriCopy_.c_str());
    if (parsed == nullptr) return false;
    xmlFreeURI(parsed);
    *valid = true;
    return true;
  }

  // The namespace a prefix is bound to; false when it is not bound.
  bool Resolve(std::string_view prefix, std::string_view& uri) const {
    for (size_t i = bindings_.size(); i-- > 0;) {
      if (bindings_[i].prefix == prefix) {
        uri = bindings_[i].uri;
        return true;
      }
    }
    if (prefix.empty()) {
      uri = std::string_view();
      return true;
    }
    return false;
  }

  // '<' was seen; reads the start tag and reports it.
  bool StartTag() {
    ++p_;
    std::string_view prefix, local, qname;
    if (!QName(prefix, local, qname)) return false;
    raw_.clear();
    bool empty = false;
    for (;;) {
      const char* beforeBlanks = p_;
      SkipBlanks();
      if (p_ == end_) return false;
      if (*p_ == '>') {
        ++p_;
        break;
      }
      if (*p_ == '/') {
        if (Left() < 2 || p_[1] != '>') return false;
        p_ += 2;
        empty = true;
        break;
      }
      if (p_ == beforeBlanks) return false;  // attributes are set apart by white space
      RawAttribute a;
      std::string_view aq;
      if (!QName(a.prefix, a.local, aq)) return false;
      SkipBlanks();
      if (p_ == end_ || *p_ != '=') return false;
      ++p_;
      SkipBlanks();
      if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) return false;
      const char quote = *p_++;
      const char* begin = p_;
      for (;;) {
        while (p_ < end_ && !kValue.stop[static_cast<unsigned char>(*p_)]) ++p_;
        if (p_ == end_) return false;
        const auto b = static_cast<unsigned char>(*p_);
        if (b == static_cast<unsigned char>(quote)) break;
        if (b == '"' || b == '\'') {
          ++p_;
          continue;
        }
        if (b < 0x80u) return false;  // '<', '&', a line end, tab or control character
        char32_t c = 0;
        const size_t len = Utf8SequenceAt(std::string_view(p_, Left()), 0, c);
        if (len == 0 || !IsXmlChar(c)) return false;
        p_ += len;
      }
      a.value = std::string_view(begin, static_cast<size_t>(p_ - begin));
      ++p_;
      if (raw_.size() >= kMaxAttributes) return false;
      raw_.push_back(a);
    }

    // Namespace declarations of this element.
    const size_t bindingCount = bindings_.size();
    for (const RawAttribute& a : raw_) {
      const bool isDefault = a.prefix.empty() && a.local == "xmlns";
      const bool isPrefixed = a.prefix == "xmlns";
      if (!isDefault && !isPrefixed) continue;
      const std::string_view declared = isDefault ? std::string_view() : a.local;
      if (isPrefixed && (a.local == "xml" || a.local == "xmlns" || a.value.empty())) return false;
      if (a.value == kXmlNamespace || a.value == kXmlnsNamespace) return false;
      if (Note(declared) == nullptr || !NoteUri(a.value)) return false;
      for (size_t i = bindingCount; i < bindings_.size(); ++i)
        if (bindings_[i].prefix == declared) return false;  // declared twice
      if (bindings_.size() >= kMaxBindings) return false;
      bindings_.push_back({declared, a.value});
    }

    // The element's namespace and the attributes' ones.
    if (prefix == "xml" || prefix == "xmlns" || local == "xmlns") return false;
    std::string_view ns;
    if (!Resolve(prefix, ns)) return false;
    attributes_.clear();
    for (const RawAttribute& a : raw_) {
      if ((a.prefix.empty() && a.local == "xmlns") || a.prefix == "xmlns") continue;
      EventAttribute e{a.local, std::string_view(), a.value};
      if (!a.prefix.empty() && Note(a.local) == nullptr) return false;
      if (a.prefix == "xml") {
        e.ns = kXmlNamespace;
      } else if (!a.prefix.empty() && !Resolve(a.prefix, e.ns)) {
        return false;
      }
      for (size_t j = 0; j < attributes_.size(); ++j) {
        if (attributes_[j].local != a.local) continue;
        if (prefixes_[j] == a.prefix) return false;                        // written twice
        if (!e.ns.empty() && attributes_[j].ns == e.ns) return false;    // the same name twice
      }
      attributes_.push_back(e);
      prefixes_.resize(attributes_.size());
      prefixes_.back() = a.prefix;
    }

    if (open_.size() >= kMaxDepth) return false;
    open_.push_back({qname, bindingCount});
    textInElement_ = 0;
    sink_.StartElement(local, ns, attributes_.data(), attributes_.size());
    if (empty) return EndElement();
    return true;
  }

  bool EndElement() {
    textInElement_ = 0;
    sink_.EndElement();
    bindings_.resize(open_.back().bindingCount);
    open_.pop_back();
    return true;
  }

  // "</" was seen.
  bool EndTag() {
    p_ += 2;
    const std::string_view qname = open_.back().qname;
    if (Left() < qname.size() || std::memcmp(p_, qname.data(), qname.size()) != 0) return false;
    p_ += qname.size();
    if (p_ < end_ && (kName.classes[static_cast<unsigned char>(*p_)] != 0 || *p_ == ':' ||
                      static_cast<unsigned char>(*p_) >= 0x80u))
      return false;
    SkipBlanks();
    if (p_ == end_ || *p_ != '>') return false;
    ++p_;
    return EndElement();
  }

  // "<![CDATA[" was seen.
  bool CDataSection() {
    p_ += 9;
    const char* begin = p_;
    for (;;) {
      const void* close = std::memchr(p_, ']', Left());
      if (close == nullptr) return false;
      p_ = static_cast<const char*>(close);
      if (Left() >= 3 && p_[1] == ']' && p_[2] == '>') break;
      ++p_;
    }
    const char* end = p_;
    p_ += 3;
    textInElement_ += static_cast<size_t>(end - begin);
    if (textInElement_ > kMaxText || !CheckChars(begin, end)) return false;
    // Line ends: CR LF and a lone CR read as LF.
    const char* run = begin;
    for (const char* q = begin; q < end; ++q) {
      if (*q != '\r') continue;
      if (q > run) sink_.CData(std::string_view(run, static_cast<size_t>(q - run)));
      sink_.CData("\n");
      if (q + 1 < end && q[1] == '\n') ++q;
      run = q + 1;
    }
    if (end > run) sink_.CData(std::string_view(run, static_cast<size_t>(end - run)));
    return true;
  }

  // '&' was seen in character data.
  bool Reference() {
    ++p_;
    textInElement_ += 4;
    if (textInElement_ > kMaxText) return false;
    struct Entity {
      std::string_view name, text;
    };
    static constexpr Entity kEntities[] = {{"lt;", "<"}, {"gt;", ">"}, {"amp;", "&"}, {"apos;", "'"}, {"quot;", "\""}};
    for (const Entity& e : kEntities) {
      if (At(e.name)) {
        p_ += e.name.size();
        sink_.Characters(e.text);
        return true;
      }
    }
    if (p_ == end_ || *p_ != '#') return false;
    ++p_;
    const bool hex = p_ < end_ && *p_ == 'x';
    if (hex) ++p_;
    uint32_t value = 0;
    size_t digits = 0;
    while (p_ < end_ && *p_ != ';') {
      const char c = *p_;
      uint32_t d;
      if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
      else if (hex && c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
      else if (hex && c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
      else return false;
      value = value * (hex ? 16u : 10u) + d;
      if (value > 0x10FFFFu || ++digits > 16) return false;
      ++p_;
    }
    if (p_ == end_ || digits == 0 || !IsXmlChar(value)) return false;
    ++p_;
    std::string utf8;
    AppendUtf8(utf8, value);
    sink_.Characters(utf8);
    return true;
  }

  // Content of the open elements up to the end of the document element.
  bool Elements() {
    if (!StartTag()) return false;
    while (!open_.empty()) {
      const char* run = p_;
      for (;;) {
        while (p_ < end_ && !kContent.stop[static_cast<unsigned char>(*p_)]) ++p_;
        if (p_ == end_) return false;
        const auto b = static_cast<unsigned char>(*p_);
        if (b == ']') {
          if (Left() >= 3 && p_[1] == ']' && p_[2] == '>') return false;
          ++p_;
          continue;
        }
        if (b >= 0x80u) {
          char32_t c = 0;
          const size_t len = Utf8SequenceAt(std::string_view(p_, Left()), 0, c);
          if (len == 0 || !IsXmlChar(c)) return false;
          p_ += len;
          continue;
        }
        break;
      }
      textInElement_ += static_cast<size_t>(p_ - run);
      if (textInElement_ > kMaxText) return false;
      if (p_ > run) sink_.Characters(std::string_view(run, static_cast<size_t>(p_ - run)));
      const char c = *p_;
      if (c == '\r') {
        sink_.Characters("\n");
        ++p_;
        if (p_ < end_ && *p_ == '\n') ++p_;
        continue;
      }
      if (c == '&') {
        if (!Reference()) return false;
        continue;
      }
      if (c != '<') return false;  // a control character
      if (Left() < 2) return false;
      const char next = p_[1];
      if (next == '/') {
        if (!EndTag()) return false;
      } else if (next == '!') {
        if (At("<!--")) {
          if (!Comment()) return false;
        } else if (At("<![CDATA[")) {
          if (!CDataSection()) return false;
        } else {
          return false;
        }
      } else if (next == '?') {
        return false;
      } else if (!StartTag()) {
        return false;
      }
    }
    return true;
  }

  struct RawAttribute {
    std::string_view prefix, local, value;
  };
  struct Binding {
    std::string_view prefix, uri;
  };
  struct Open {
    std::string_view qname;
    size_t bindingCount;
  };

  const char* p_;
  const char* end_;
  bool utf8Declared_;
  EventSink& sink_;
  std::vector<RawAttribute> raw_;
  std::vector<EventAttribute> attributes_;
  std::vector<std::string_view> prefixes_;
  std::vector<Binding> bindings_;
  std::vector<Open> open_;
  // The strings noted (see Note): open addressing, grown at half full.
  struct Noted {
    std::string_view text;
    uint64_t hash = 0;
    bool validUri = false;
    bool used = false;
  };
  std::vector<Noted> noted_;
  size_t notedCount_ = 0;
  size_t notedBytes_ = 0;
  std::string uriCopy_;
  size_t textInElement_ = 0;
};

}  // namespace

bool ReadCommonDocument(std::string_view text, bool utf8Declared, EventSink& sink) {
  Reader reader(text, utf8Declared, sink);
  return reader.Read();
}

}  // namespace xmlbind::detail
