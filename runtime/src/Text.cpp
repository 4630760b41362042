/*
 * Provides UTF-8 checking, decoding and encoding, XML white-space trimming and collapsing, and
 * Pattern, which wraps a compiled libxml2 regular expression. Pattern first asks a faster
 * automaton when one could be built, and uses libxml2 when there is none or when the automaton is
 * undecided.
 */
#include "xmlbind/Text.hpp"

#include <libxml/xmlregexp.h>

#include <cstring>
#include <new>

#include "Internal.hpp"
#include "PatternAutomaton.hpp"
#include "xmlbind/Error.hpp"

namespace xmlbind {

namespace {


// Only space, tab, line feed and carriage return count; other Unicode spaces do not.
inline bool IsSpaceByte(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool IsValidUtf8(std::string_view text) noexcept {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // Skip ASCII eight bytes at a time.
    while (i + 8 <= n) {
      uint64_t block;
      std::memcpy(&block, text.data() + i, 8);
      // Any byte with its high bit set stops the fast path.
      if (block & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    if (static_cast<unsigned char>(text[i]) < 0x80u) {
      ++i;
      continue;
    }
    char32_t cp;
    // A length of 0 marks a malformed sequence.
    const size_t len = Utf8SequenceAt(text, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

size_t CountCodePoints(std::string_view text) noexcept {
  size_t count = 0;
  // Counts every byte that is not a continuation byte: "é" (C3 A9) counts 1. Malformed input is
  // counted by its lead bytes.
  for (char c : text) count += !IsUtf8Continuation(static_cast<unsigned char>(c));
  return count;
}

// Follows XML 1.0 Char: tab, LF and CR below 0x20, with surrogates, U+FFFE and U+FFFF excluded.
bool IsXmlChar(char32_t c) noexcept {
  if (c >= 0x20u) return c <= 0xD7FFu || (c >= 0xE000u && c <= 0xFFFDu) || (c >= 0x10000u && c <= 0x10FFFFu);
  return c == 0x9u || c == 0xAu || c == 0xDu;
}

char32_t DecodeUtf8(std::string_view text, size_t& pos) noexcept {
  // At or past the end, 0 is returned and pos is left as it is.
  if (pos >= text.size()) return 0;
  char32_t cp;
  const size_t len = Utf8SequenceAt(text, pos, cp);
  if (len == 0) {
    // Not well-formed: step over one byte so that a caller's loop still ends.
    ++pos;
    return 0xFFFDu;
  }
  pos += len;
  return cp;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFFu || (c >= 0xD800u && c <= 0xDFFFu)) c = 0xFFFDu;  // keep the output well-formed
  if (c < 0x80u) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800u) {
    // Example: U+00E9 becomes C3 A9.
    const char bytes[2] = {static_cast<char>(0xC0u | (c >> 6)), static_cast<char>(0x80u | (c & 0x3Fu))};
    out.append(bytes, 2);
  } else if (c < 0x10000u) {
    const char bytes[3] = {static_cast<char>(0xE0u | (c >> 12)), static_cast<char>(0x80u | ((c >> 6) & 0x3Fu)),
                           static_cast<char>(0x80u | (c & 0x3Fu))};
    out.append(bytes, 3);
  } else {
    const char bytes[4] = {static_cast<char>(0xF0u | (c >> 18)), static_cast<char>(0x80u | ((c >> 12) & 0x3Fu)),
                           static_cast<char>(0x80u | ((c >> 6) & 0x3Fu)), static_cast<char>(0x80u | (c & 0x3Fu))};
    out.append(bytes, 4);
  }
}

// Rule 1 returns the text unchanged.
std::string NormaliseRule1(std::string_view text) { return std::string(text); }

// Trims and collapses: "  a \t b  " becomes "a b". Leading space is dropped because out is empty,
// and trailing space stays pending and is never written.
std::string NormaliseRule2(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (char c : text) {
    if (IsSpaceByte(c)) {
      pendingSpace = !out.empty();
    } else {
      if (pendingSpace) out.push_back(' ');
      pendingSpace = false;
      out.push_back(c);
    }
  }
  return out;
}

// Only rule 2 collapses white space; any other value keeps the text.
std::string Normalise(std::string_view text, int32_t rule) {
  return rule == 2 ? NormaliseRule2(text) : NormaliseRule1(text);
}

// The result is a view into the same text.
std::string_view TrimXmlSpace(std::string_view text) noexcept {
  size_t begin = 0, end = text.size();
  while (begin < end && IsSpaceByte(text[begin])) ++begin;
  while (end > begin && IsSpaceByte(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// An empty string counts as white space.
bool IsXmlSpace(std::string_view text) noexcept {
  for (char c : text)
    if (!IsSpaceByte(c)) return false;
  return true;
}

Pattern::Pattern(std::string_view expression) : expression_(expression), compiled_(nullptr) {
  detail::InitLibxml();
  // An expression holding NUL is never compiled, so it raises the error below.
  if (expression_.find('\0') == std::string::npos) {
    // A pattern that does not compile is raised below, not printed.
    detail::LibxmlErrorScope quiet;
    compiled_ = xmlRegexpCompile(reinterpret_cast<const xmlChar*>(expression_.c_str()));
  }
  if (compiled_ == nullptr)
    throw Error(errc::InvalidPattern, "Pattern", "The pattern '" + expression_ + "' does not compile");
  // The automaton is optional: when it runs out of memory it is left empty, and libxml2 alone
  // decides matches.
  try {
    automaton_ = detail::PatternAutomaton::Compile(expression_);
  } catch (const std::bad_alloc&) {
    automaton_.reset();
  }
}

Pattern::~Pattern() { xmlRegFreeRegexp(static_cast<xmlRegexpPtr>(compiled_)); }

bool Pattern::Matches(std::string_view text) const {
  // libxml2 takes a NUL-terminated string; a value holding NUL is never XML
  // text, so it never matches.
  if (text.find('\0') != std::string_view::npos) return false;
  if (automaton_ != nullptr) {
    switch (automaton_->Matches(text)) {
      case detail::PatternAutomaton::Result::Match: return true;
      case detail::PatternAutomaton::Result::NoMatch: return false;
      // Undecided falls through to libxml2.
      case detail::PatternAutomaton::Result::Undecided: break;
    }
  }
  return MatchesWithLibxml(text);
}

bool Pattern::MatchesWithLibxml(std::string_view text) const {
  const auto exec = [this](const char* s) {
    // libxml2 reports a character outside XML's range (U+FFFE, U+FFFF) while
    // matching it; the match goes on, and the value's check says the rest.
    detail::LibxmlErrorScope quiet;
    return xmlRegexpExec(static_cast<xmlRegexpPtr>(compiled_), reinterpret_cast<const xmlChar*>(s)) == 1;
  };
  // Text shorter than 256 bytes is copied to the stack with its NUL, so 255 bytes still fit;
  // longer text is copied to a temporary string.
  char small[256];
  if (text.size() < sizeof small) {
    std::memcpy(small, text.data(), text.size());
    small[text.size()] = '\0';
    return exec(small);
  }
  return exec(std::string(text).c_str());
}

}  // namespace xmlbind
