// Diagnostics, text helpers and the naming rules shared by the generator's steps.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Model.hpp"

namespace bindgen {

// ------------------------------------------------------------------ diagnostics

namespace {
std::vector<std::string> g_errors;
}  // namespace

void Fail(const std::string& where, const std::string& message) { g_errors.push_back(where + ": " + message); }

const std::vector<std::string>& Errors() { return g_errors; }

std::string At(const std::string& file, int line) { return file + ":" + std::to_string(line); }

// ------------------------------------------------------------------ text helpers

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

std::string Capitalise(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

std::string Cut(const std::string& name, int limit) {
  if (limit <= 0 || static_cast<int>(name.size()) <= limit) return name;
  size_t half = static_cast<size_t>(limit / 2);
  return name.substr(0, half) + name.substr(name.size() - half);
}

bool IsIdentifier(const std::string& s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

const std::set<std::string>& CppKeywords() {
  static const std::set<std::string> k = {
      "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "concept",
      "const", "consteval", "constexpr", "constinit", "continue", "default", "delete", "do", "double", "else",
      "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int",
      "long", "mutable", "namespace", "new", "noexcept", "not", "nullptr", "operator", "or", "private",
      "protected", "public", "register", "requires", "return", "short", "signed", "sizeof", "static", "struct",
      "switch", "template", "this", "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned",
      "using", "virtual", "void", "volatile", "while", "xor"};
  return k;
}

const std::set<std::string>& ReservedMembers() {
  static const std::set<std::string> r = {
      "ElementName", "TargetNamespace", "IsSuitableSubstitution", "PrivateSetElementName",
      "PrivateShareElementName", "AttributesToXmlInt", "FromXmlInt", "ToXmlInt", "Init", "ClassInfo", "ToXmlFile",
      "ToXml", "ToXmlStream", "FromXml", "FromXmlFile", "Meta", "TextAt", "LetTextAt", "LetLexicalAt", "LexicalAt",
      "IntegerAt", "SetIntegerAt", "DecimalAt", "SetDecimalAt",
      "DateTimeAt", "SetDateTimeAt", "EnumAt", "LetEnumAt", "ValidAt", "LetValidAt", "ChildAt", "SetChildAt",
      "CollectionAt", "ChildAs", "CollectionAs", "SlotAt", "kMeta"};
  return r;
}

std::string CppString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '?': out += "\\?"; break;  // no trigraphs
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\%03o", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string CppStringOrNull(const std::optional<std::string>& s) { return s ? CppString(*s) : "nullptr"; }

std::vector<Token> Tokenise(const std::string& line, const std::string& where) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      size_t end = (!tokens.empty() && !tokens.back().quoted && tokens.back().text == "pattern")
                       ? line.rfind('"')
                       : line.find('"', i + 1);
      if (end == std::string::npos || end <= i) {
        Fail(where, "unterminated quoted text");
        return tokens;
      }
      tokens.push_back({line.substr(i + 1, end - i - 1), true});
      i = end + 1;
      continue;
    }
    size_t end = i;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    tokens.push_back({line.substr(i, end - i), false});
    i = end;
  }
  return tokens;
}

std::optional<int> ToInt(const std::string& s) {
  if (s.empty()) return std::nullopt;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return std::nullopt;
  for (size_t j = i; j < s.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(s[j]))) return std::nullopt;
  return std::atoi(s.c_str());
}

std::vector<std::pair<int, std::string>> ReadLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Fail(path, "cannot be read");
    return {};
  }
  std::vector<std::pair<int, std::string>> lines;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    lines.emplace_back(number, t);
  }
  return lines;
}

// ------------------------------------------------------------------ naming rules

bool IsSimple(Kind k) { return k != Kind::Child && k != Kind::Collection; }

int TypeCode(Kind k) {
  switch (k) {
    case Kind::Date: return 19;
    case Kind::DateTime: return 20;
    case Kind::Time: return 21;
    case Kind::Text: return 23;
    case Kind::Decimal: return 25;
    case Kind::Integer: return 26;
    default: return 0;
  }
}

std::string PropertyName(const std::string& element, const std::string& className) {
  std::string p = Capitalise(element);
  if (p == "Name" || p == "Type" || p == "Text" || p == "Currency") return p + "_";
  if (p == className) return p + "A";
  return p;
}

std::string FlagName(const std::string& member) {
  std::string m = member;
  if (!m.empty() && m.back() == '_') m.pop_back();
  return "IsValid" + m;
}

std::string CodeMember(const std::string& code, int limit, const std::string& where) {
  std::string s;
  for (char c : code) {
    if (c == '.') s += "FullStop";
    else if (c == '-') s += "Minus";
    else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') s += c;
    else Fail(where, "the code " + code + " holds a character that no member name can carry");
  }
  return Cut(s, limit);
}

int ContentMark(const std::vector<Entry>& entries) {
  for (const Entry& e : entries)
    if (!e.attribute && !e.optional && e.kind != Kind::Collection) return -1;
  return 0;
}

std::vector<const Entry*> MemberOrder(const std::vector<Entry>& entries) {
  std::vector<const Entry*> order;
  for (const Entry& e : entries)
    if (e.attribute) order.push_back(&e);
  for (const Entry& e : entries)
    if (!e.attribute) order.push_back(&e);
  return order;
}

std::string Banner() { return "// Generated by bindgen from the library's description files. Do not edit.\n"; }

}  // namespace bindgen
