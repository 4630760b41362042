// Loading a document through the class factory (bound straight from the
// reader's events, libxml2 and the node reader for the rest) against loading
// it through libxml2's nodes alone (XmlDocument and FromXmlElement, as the
// factory always did): on a document and on many documents made from it by
// small changes (bytes dropped, doubled or replaced, lines dropped or
// repeated, values, attributes, namespaces, comments, CDATA sections,
// references and markup put in), both ways must give the same: the same
// error (number, source, description), or trees that write the same text.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "xmlbind/Document.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/Factory.hpp"

namespace event_reading {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string Outcome(const std::function<std::shared_ptr<xmlbind::XmlObjectBase>()>& load) {
  try {
    auto object = std::dynamic_pointer_cast<xmlbind::ElementObject>(load());
    if (object == nullptr) return "no element object";
    return "loaded:\n" + object->ToXml();
  } catch (const xmlbind::Error& e) {
    return "error " + std::to_string(e.Number()) + " [" + e.Source() + "] " + e.Description();
  }
}

// The factory's way and the node way on one text.
inline void ExpectSameOutcome(const xmlbind::ClassFactoryBase& factory, const std::string& text,
                              const std::string& what) {
  const std::string ours = Outcome([&] { return factory.FromXml(text); });
  const std::string nodes = Outcome([&] {
    xmlbind::XmlDocument document;
    document.KeepSpaceBetweenElements(false);
    if (!document.LoadXml(text))
      throw xmlbind::Error(xmlbind::errc::ParseFailed, "XmlObjectBase",
                           "Failed to parse XML\r\n" + document.ParseErrorReason());
    return factory.FromXmlElement(*document.DocumentElement());
  });
  EXPECT_EQ(ours, nodes) << what << "\n--- document:\n" << text.substr(0, 2000);
}

// Documents made from text by one small change each.
inline std::vector<std::pair<std::string, std::string>> Changed(const std::string& text, int count,
                                                                 unsigned seed) {
  std::mt19937 random(seed);
  auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  // Places: every '<', every '>', every line start.
  std::vector<size_t> opens, closes, lines{0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') opens.push_back(i);
    if (text[i] == '>') closes.push_back(i + 1);
    if (text[i] == '\n' && i + 1 < text.size()) lines.push_back(i + 1);
  }
  const std::vector<std::string> bytes = {"<", ">", "&", "\"", "'", " ", "x", "\r", "\t", "/", ":", "=", "]",
                                          "\xC3", "\xC3\xA9", "\x01", "-", "!", "?", "#", ";"};
  const std::vector<std::string> values = {"",  " ",       "x",         "99999999999999999999", "-1",  "0",
                                           "2026-13-45",   "ABC",       "&amp;x",               "&#x41;", "&#0;",
                                           "&unknown;",    "<![CDATA[1]]>", "<!--c-->1",        "1<!--c-->", " 1 ",
                                           "\xC3\xA9t\xC3\xA9", "a]]>b", "<?pi x?>", "\xEF\xBF\xBE", "1\r\n2"};
  const std::vector<std::string> inserts = {
      " a=\"1\"", " xmlns:p=\"urn:x\"", " xmlns=\"urn:other\"", " xmlns=\"\"", " p:a=\"1\"",
      " xsi:type=\"X\"", " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"",
      " a=\"1\" a=\"2\"", " xml:lang=\"en\"", " a=\"x&amp;y\"", " a='q\"'", " a=\"line\nend\"", " xmlns:p=\"\"",
      " xmlns:p=\"urn:x\" xmlns:p=\"urn:y\"", " xmlns:p=\"%zz\"", "/", " a=\"<\""};
  const std::vector<std::string> markup = {"<!-- note -->", "<![CDATA[ ]]>", "<![CDATA[x]]>", "<?pi data?>",
                                           "<!DOCTYPE x>", "x", " ", "\n", "&#32;", "&amp;", "<x/>", "</x>",
                                           "<p:x xmlns:p=\"urn:x\"/>", "<!-- a -- b -->", "]]>", "\r\n"};
  std::vector<std::pair<std::string, std::string>> out;
  for (int n = 0; n < count; ++n) {
    std::string t = text;
    std::string what;
    switch (pick(11)) {
      case 0: {
        const size_t at = pick(t.size());
        what = "byte dropped at " + std::to_string(at);
        t.erase(at, 1);
        break;
      }
      case 1: {
        const size_t at = pick(t.size());
        const std::string& b = bytes[pick(bytes.size())];
        what = "byte at " + std::to_string(at) + " replaced by '" + b + "'";
        t.replace(at, 1, b);
        break;
      }
      case 2: {
        const size_t at = pick(t.size());
        const size_t length = 1 + pick(16);
        what = "bytes doubled at " + std::to_string(at);
        t.insert(at, t.substr(at, length));
        break;
      }
      case 3: case 4: {
        const size_t line = pick(lines.size());
        const size_t begin = lines[line];
        const size_t end = line + 1 < lines.size() ? lines[line + 1] : t.size();
        const bool drop = pick(2) == 0;
        what = std::string(drop ? "line dropped: " : "line repeated: ") + t.substr(begin, end - begin);
        if (drop)
          t.erase(begin, end - begin);
        else
          t.insert(end, t.substr(begin, end - begin));
        break;
      }
      case 5: case 6: {
        // A value: the text between a '>' and the next '<'.
        const size_t at = closes[pick(closes.size())];
        const size_t end = t.find('<', at);
        if (end == std::string::npos) continue;
        const std::string& v = values[pick(values.size())];
        what = "value at " + std::to_string(at) + " set to '" + v + "'";
        t.replace(at, end - at, v);
        break;
      }
      case 7: case 8: {
        // An attribute or declaration in a start tag.
        const size_t open = opens[pick(opens.size())];
        if (open + 1 >= t.size() || t[open + 1] == '/' || t[open + 1] == '?' || t[open + 1] == '!') continue;
        size_t end = open + 1;
        while (end < t.size() && t[end] != ' ' && t[end] != '>' && t[end] != '/') ++end;
        const std::string& a = inserts[pick(inserts.size())];
        what = "in the start tag at " + std::to_string(open) + ": '" + a + "'";
        t.insert(end, a);
        break;
      }
      case 9: {
        const size_t at = pick(2) == 0 ? closes[pick(closes.size())] : opens[pick(opens.size())];
        const std::string& m = markup[pick(markup.size())];
        what = "'" + m + "' put in at " + std::to_string(at);
        t.insert(at, m);
        break;
      }
      default: {
        // A tag renamed.
        const size_t open = opens[pick(opens.size())];
        size_t begin = open + 1;
        if (begin < t.size() && t[begin] == '/') ++begin;
        if (begin < t.size() && (t[begin] == '?' || t[begin] == '!')) continue;
        what = "tag renamed at " + std::to_string(open);
        t.insert(begin + pick(3), pick(2) == 0 ? "X" : "p:");
        break;
      }
    }
    out.emplace_back(std::move(t), std::move(what));
  }
  return out;
}

// The document itself, its line ends as CR LF, and count changed ones.
inline void ExpectSameOutcomes(const xmlbind::ClassFactoryBase& factory, const std::string& text, int count,
                               unsigned seed) {
  ExpectSameOutcome(factory, text, "the document as it is");
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  ExpectSameOutcome(factory, crlf, "the document with CR LF line ends");
  for (const auto& [changed, what] : Changed(text, count, seed)) ExpectSameOutcome(factory, changed, what);
}

}  // namespace event_reading
