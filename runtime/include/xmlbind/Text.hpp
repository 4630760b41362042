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

// An XML Schema regular expression, compiled once with libxml2's own engine,
// matched against a whole value.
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

 private:
  std::string expression_;
  void* compiled_;  // xmlRegexpPtr
};

}  // namespace xmlbind
