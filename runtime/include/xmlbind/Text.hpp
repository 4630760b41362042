// Text handling shared by the runtime: UTF-8 checks, XML character classes,
// the two whitespace rules and compiled XML Schema patterns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace xmlbind {

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, no
// code point above U+10FFFF).
bool IsValidUtf8(std::string_view text) noexcept;

inline bool IsUtf8Continuation(unsigned char b) noexcept { return (b & 0xC0u) == 0x80u; }

// Length of the well-formed UTF-8 sequence at text[pos] (1 to 4), or 0 when
// the bytes there are not one. The code point goes to cp.
inline size_t Utf8SequenceAt(std::string_view text, size_t pos, char32_t& cp) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + pos;
  const size_t left = text.size() - pos;
  const unsigned char b0 = p[0];
  if (b0 < 0x80u) {
    cp = b0;
    return 1;
  }
  if (b0 < 0xC2u) return 0;  // stray continuation byte or overlong two-byte form
  if (b0 < 0xE0u) {
    if (left < 2 || !IsUtf8Continuation(p[1])) return 0;
    cp = (char32_t(b0 & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    return 2;
  }
  if (b0 < 0xF0u) {
    if (left < 3) return 0;
    const unsigned char b1 = p[1];
    // E0 needs A0..BF (no overlong forms), ED needs 80..9F (no surrogates).
    const unsigned char lo = b0 == 0xE0u ? 0xA0u : 0x80u;
    const unsigned char hi = b0 == 0xEDu ? 0x9Fu : 0xBFu;
    if (b1 < lo || b1 > hi || !IsUtf8Continuation(p[2])) return 0;
    cp = (char32_t(b0 & 0x0Fu) << 12) | (char32_t(b1 & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    return 3;
  }
  if (b0 < 0xF5u) {
    if (left < 4) return 0;
    const unsigned char b1 = p[1];
    // F0 needs 90..BF (no overlong forms), F4 needs 80..8F (nothing past U+10FFFF).
    const unsigned char lo = b0 == 0xF0u ? 0x90u : 0x80u;
    const unsigned char hi = b0 == 0xF4u ? 0x8Fu : 0xBFu;
    if (b1 < lo || b1 > hi || !IsUtf8Continuation(p[2]) || !IsUtf8Continuation(p[3])) return 0;
    cp = (char32_t(b0 & 0x07u) << 18) | (char32_t(b1 & 0x3Fu) << 12) | (char32_t(p[2] & 0x3Fu) << 6) |
         (p[3] & 0x3Fu);
    return 4;
  }
  return 0;
}

// Number of code points in well-formed UTF-8 text.
size_t CountCodePoints(std::string_view text) noexcept;

// True for a character that an XML 1.0 document may carry:
// #x9 | #xA | #xD | [#x20-#xD7FF] | [#xE000-#xFFFD] | [#x10000-#x10FFFF].
bool IsXmlChar(char32_t c) noexcept;

// Decode one code point from well-formed UTF-8 at text[pos]; advances pos.
char32_t DecodeUtf8(std::string_view text, size_t& pos) noexcept;
// Append the UTF-8 form of c.
void AppendUtf8(std::string& out, char32_t c);

// Whitespace rule 1 (XML Schema "preserve"): the text as it is.
std::string NormaliseRule1(std::string_view text);
// Whitespace rule 2 (XML Schema "collapse"): tab, CR and LF become spaces,
// runs of spaces become one, leading and trailing spaces go.
std::string NormaliseRule2(std::string_view text);
// Rule 1 or 2 by number; any other number behaves as rule 1.
std::string Normalise(std::string_view text, int32_t rule);
// XML Schema whitespace collapse of the lexical form of a number or date:
// strips leading and trailing space, tab, CR and LF (inner runs are kept, the
// lexical check refuses them).
std::string_view TrimXmlSpace(std::string_view text) noexcept;
// True when text holds only space, tab, CR and LF (also for the empty text).
bool IsXmlSpace(std::string_view text) noexcept;

namespace detail {
class PatternAutomaton;
}

// An XML Schema regular expression, compiled once, matched against a whole
// value. libxml2's engine decides whether an expression compiles; values are
// matched by the runtime's own automaton, which answers as libxml2's engine
// does, and by libxml2's engine for what that automaton does not express.
class Pattern {
 public:
  // Raises errc::InvalidPattern when the expression does not compile.
  explicit Pattern(std::string_view expression);
  ~Pattern();
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  // True when the whole of text (well-formed UTF-8) matches.
  bool Matches(std::string_view text) const;
  const std::string& Expression() const noexcept { return expression_; }
  // True when the runtime's own automaton matches this expression's values
  // (libxml2's engine only for text that is not well-formed UTF-8).
  bool IsAutomaton() const noexcept { return automaton_ != nullptr; }

 private:
  bool MatchesWithLibxml(std::string_view text) const;

  std::string expression_;
  void* compiled_;  // xmlRegexpPtr
  std::unique_ptr<detail::PatternAutomaton> automaton_;
};

}  // namespace xmlbind
