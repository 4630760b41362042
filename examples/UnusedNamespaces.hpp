// A document's text with attributes put on every element that holds no
// element (a value, or an empty element): above all namespace declarations
// that nothing uses, each for a URI of its own, which read to the same tree
// as the text they were put in. The tests read such documents both ways; the
// benchmarks time them beside the plain text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace example {

// text with perElement attributes on every element that holds no element;
// attribute(n) writes the n-th of the document (from 1), with its leading
// space.
inline std::string WithAttributesOnValues(std::string_view text, int perElement,
                                          const std::function<std::string(size_t)>& attribute) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  size_t made = 0;
  size_t copied = 0;
  for (size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
    if (open + 1 >= text.size() || text[open + 1] == '/' || text[open + 1] == '?' || text[open + 1] == '!') continue;
    // The end of the start tag, passing over quoted attribute values.
    size_t end = open + 1;
    char quote = 0;
    for (; end < text.size(); ++end) {
      const char c = text[end];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    if (end >= text.size()) break;
    const bool empty = text[end - 1] == '/';
    const size_t next = text.find('<', end);
    if (!empty && (next == std::string_view::npos || next + 1 >= text.size() || text[next + 1] != '/')) continue;
    const size_t at = empty ? end - 1 : end;
    out.append(text, copied, at - copied);
    for (int i = 0; i < perElement; ++i) out += attribute(++made);
    copied = at;
  }
  out.append(text, copied);
  return out;
}

// The n-th unused namespace declaration (from 1) where each element gets
// perElement of them: " xmlns:u<k>=\"<uri>\"" with k counting from 0 on each
// element, the URI written as it stands.
inline std::string UnusedNamespace(size_t n, size_t perElement, std::string_view uri) {
  std::string out = " xmlns:u" + std::to_string((n - 1) % perElement) + "=\"";
  out.append(uri);
  out += '"';
  return out;
}

// The same of the URI "urn:x-unused:<uri>", padded with 'x' to at least
// minLength.
inline std::string UnusedNamespace(size_t n, size_t perElement, size_t uri, size_t minLength = 0) {
  std::string value = "urn:x-unused:" + std::to_string(uri);
  if (value.size() < minLength) value.append(minLength - value.size(), 'x');
  return UnusedNamespace(n, perElement, value);
}

// perElement namespace declarations on every element that holds no element,
// under the prefixes u0, u1, ... of each, none used. The URIs are
// "urn:x-unused:1", "urn:x-unused:2", ... one for each declaration, or, with
// distinct given, that many taken in turn.
inline std::string WithUnusedNamespaces(std::string_view text, int perElement, size_t distinct = 0) {
  return WithAttributesOnValues(text, perElement, [&](size_t n) {
    return UnusedNamespace(n, static_cast<size_t>(perElement), distinct == 0 ? n : (n - 1) % distinct + 1);
  });
}

// The same with the URIs given, taken in turn (the document's n-th
// declaration is of uris[(n - 1) % uris.size()]).
inline std::string WithUnusedNamespaces(std::string_view text, int perElement, const std::vector<std::string>& uris) {
  return WithAttributesOnValues(text, perElement, [&](size_t n) {
    return UnusedNamespace(n, static_cast<size_t>(perElement), uris[(n - 1) % uris.size()]);
  });
}

}  // namespace example
