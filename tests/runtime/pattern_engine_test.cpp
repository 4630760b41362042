// The runtime's pattern automaton against libxml2's regular-expression
// engine: every pattern of every library's descriptions, and a table of
// expressions that use the rest of the syntax, each run on generated values
// (values made to match, the same values changed a little, and random ones,
// with characters beyond ASCII of the classes the expressions name). Both
// engines must answer alike on every value.
#include <gtest/gtest.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlregexp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "xmlbind/Text.hpp"

namespace {

namespace fs = std::filesystem;
using xmlbind::Pattern;

// The patterns of every description file under libraries/: "pattern" runs to
// the last '"' of its line.
std::set<std::string> LibraryPatterns() {
  std::set<std::string> patterns;
  const fs::path root = fs::path(TEST_DATA_DIR) / ".." / ".." / "libraries";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".desc") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      const size_t at = line.find(" pattern \"");
      if (at == std::string::npos || line.find_first_not_of(" \t") == line.find('#')) continue;
      const size_t open = at + 9, close = line.rfind('"');
      if (close > open) patterns.insert(line.substr(open + 1, close - open - 1));
    }
  }
  return patterns;
}

void Quiet(void*, xmlErrorPtr) {}
void QuietGeneric(void*, const char*, ...) {}

// libxml2's own answer (it reports the characters XML cannot carry while
// matching; those reports go nowhere here).
class Reference {
 public:
  explicit Reference(const std::string& expression)
      : regexp_(xmlRegexpCompile(reinterpret_cast<const xmlChar*>(expression.c_str()))) {}
  ~Reference() { xmlRegFreeRegexp(regexp_); }
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;
  bool Compiled() const { return regexp_ != nullptr; }
  bool Matches(const std::string& value) const {
    const xmlStructuredErrorFunc handler = xmlStructuredError;
    void* const context = xmlStructuredErrorContext;
    const xmlGenericErrorFunc generic = xmlGenericError;
    void* const genericContext = xmlGenericErrorContext;
    xmlSetStructuredErrorFunc(nullptr, &Quiet);
    xmlSetGenericErrorFunc(nullptr, &QuietGeneric);
    const bool matches = value.find('\0') == std::string::npos &&
                         xmlRegexpExec(regexp_, reinterpret_cast<const xmlChar*>(value.c_str())) == 1;
    xmlSetStructuredErrorFunc(context, handler);
    xmlSetGenericErrorFunc(genericContext, generic);
    return matches;
  }

 private:
  xmlRegexpPtr regexp_;
};

std::string Utf8(char32_t c) {
  std::string s;
  xmlbind::AppendUtf8(s, c);
  return s;
}

// Characters the values are made of: ASCII (a few control characters among
// them), and beyond ASCII letters, digits of other scripts, separators of
// every kind, marks, a format character, private use, characters past the
// basic plane, and the two that XML cannot carry.
std::vector<std::string> CharacterPool() {
  std::vector<std::string> pool;
  for (char32_t c = 0x20; c < 0x7F; ++c) pool.push_back(Utf8(c));
  for (char32_t c : {U'\t', U'\n', U'\r', U'\x01', U'\x1F', U'\x7F'}) pool.push_back(Utf8(c));
  for (char32_t c : {U'\u00A0', U'\u00AD', U'\u00B7', U'\u00C0', U'\u00E9', U'\u00FF', U'\u0085', U'\u0300',
                     U'\u0391', U'\u0430', U'\u0660', U'\u06F5', U'\u0966', U'\u0E50', U'\u1680', U'\u180E',
                     U'\u2000', U'\u200B', U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000', U'\u3007',
                     U'\u4E00', U'\uE000', U'\uFF10', U'\uFF21', U'\uFFFD', U'\uFFFE', U'\uFFFF',
                     U'\U00010000', U'\U0001D7CE', U'\U0001F600', U'\U0010FFFD'})
    pool.push_back(Utf8(c));
  return pool;
}

// Makes values for one expression from a rough reading of it: the reading
// need not be exact, since both engines judge every value; it only steers
// the values towards the expression's edges.
class ValueMaker {
 public:
  ValueMaker(const std::string& expression, const std::vector<std::string>& pool, std::mt19937& random)
      : text_(expression), pool_(pool), random_(random) {}

  std::string Make() {
    pos_ = 0;
    std::string out;
    Alternatives(out);
    return out;
  }

 private:
  unsigned char Cur() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : 0; }
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

  // Characters of the pool that libxml2 takes for the class written at
  // text_[begin, end).
  const std::vector<std::string>& Members(size_t begin, size_t end) {
    const std::string cls = text_.substr(begin, end - begin);
    auto found = members_.find(cls);
    if (found != members_.end()) return found->second;
    std::vector<std::string>& members = members_[cls];
    Reference single(cls);
    if (single.Compiled())
      for (const std::string& c : pool_)
        if (single.Matches(c)) members.push_back(c);
    return members;
  }

  // Skips one expression part and returns where it ends, without writing.
  void Alternatives(std::string& out) {
    std::vector<std::string> branches(1);
    std::vector<size_t> starts{pos_};
    // Pick a branch: read them all, keep one.
    for (;;) {
      std::string branch;
      Branch(branch);
      branches.back() = branch;
      if (Cur() != '|') break;
      ++pos_;
      branches.emplace_back();
    }
    out += branches[Pick(branches.size())];
  }

  void Branch(std::string& out) {
    while (Cur() != 0 && Cur() != '|' && Cur() != ')') {
      const size_t begin = pos_;
      std::string once;
      bool group = false;
      if (Cur() == '(') {
        ++pos_;
        group = true;
        Alternatives(once);
        if (Cur() == ')') ++pos_;
      } else {
        Atom();
      }
      const size_t end = pos_;
      int min = 1, max = 1;
      Quantifier(min, max);
      int count = min;
      const int roll = static_cast<int>(Pick(20));
      if (roll == 0) count = std::max(0, min - 1);
      else if (roll == 1) count = max + 1;
      else if (roll < 6) count = max;
      else count = min + static_cast<int>(Pick(static_cast<size_t>(std::min(max, min + 40) - min + 1)));
      for (int i = 0; i < count; ++i) {
        if (group) {
          const size_t after = pos_;
          pos_ = begin + 1;
          std::string again;
          Alternatives(again);
          out += again;
          pos_ = after;
        } else {
          const std::vector<std::string>& members = Members(begin, end);
          if (members.empty() || Pick(25) == 0)
            out += pool_[Pick(pool_.size())];
          else
            out += members[Pick(members.size())];
        }
      }
      (void)once;
    }
  }

  void Atom() {
    if (Cur() == '[') {
      int depth = 0;
      do {
        if (Cur() == '\\') ++pos_;
        else if (Cur() == '[') ++depth;
        else if (Cur() == ']') --depth;
        ++pos_;
      } while (depth > 0 && Cur() != 0);
    } else if (Cur() == '\\') {
      pos_ += 2;
      if (Cur() == '{') {
        while (Cur() != 0 && Cur() != '}') ++pos_;
        ++pos_;
      }
    } else {
      ++pos_;
      while ((Cur() & 0xC0u) == 0x80u) ++pos_;
    }
  }

  void Quantifier(int& min, int& max) {
    const unsigned char c = Cur();
    if (c == '?' || c == '*' || c == '+') {
      min = c == '+' ? 1 : 0;
      max = c == '?' ? 1 : 6;
      ++pos_;
    } else if (c == '{') {
      ++pos_;
      min = 0;
      while (Cur() >= '0' && Cur() <= '9') min = min * 10 + (Cur() - '0'), ++pos_;
      max = min;
      if (Cur() == ',') {
        ++pos_;
        if (Cur() == '}') {
          max = min + 6;
        } else {
          max = 0;
          while (Cur() >= '0' && Cur() <= '9') max = max * 10 + (Cur() - '0'), ++pos_;
        }
      }
      if (Cur() == '}') ++pos_;
      if (max < min) max = min;
    }
  }

  std::string text_;
  const std::vector<std::string>& pool_;
  std::mt19937& random_;
  size_t pos_ = 0;
  std::map<std::string, std::vector<std::string>> members_;
};

// Values for an expression: made ones, the same with one character dropped,
// added, replaced or doubled, a space or line end around them, and random
// strings of the pool.
std::vector<std::string> ValuesFor(const std::string& expression, std::mt19937& random, int made) {
  static const std::vector<std::string> pool = CharacterPool();
  ValueMaker maker(expression, pool, random);
  std::vector<std::string> values{"", " ", "\n"};
  auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  for (int i = 0; i < made; ++i) {
    const std::string v = maker.Make();
    values.push_back(v);
    if (v.empty()) continue;
    // Split at character boundaries.
    std::vector<size_t> cuts;
    for (size_t k = 0; k < v.size(); ++k)
      if ((static_cast<unsigned char>(v[k]) & 0xC0u) != 0x80u) cuts.push_back(k);
    cuts.push_back(v.size());
    const size_t at = pick(cuts.size() - 1);
    const std::string before = v.substr(0, cuts[at]), one = v.substr(cuts[at], cuts[at + 1] - cuts[at]),
                      after = v.substr(cuts[at + 1]);
    const std::string& other = pool[pick(pool.size())];
    values.push_back(before + after);
    values.push_back(before + other + one + after);
    values.push_back(before + other + after);
    values.push_back(before + one + one + after);
    values.push_back(" " + v);
    values.push_back(v + pool[pick(pool.size())]);
  }
  for (int i = 0; i < made / 2; ++i) {
    std::string v;
    const size_t length = pick(12);
    for (size_t k = 0; k < length; ++k) v += pool[pick(pool.size())];
    values.push_back(v);
  }
  return values;
}

std::string Shown(const std::string& value) {
  std::string out;
  for (unsigned char c : value.substr(0, 160)) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789ABCDEF";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  if (value.size() > 160) out += "...";
  return out;
}

// Runs both engines on the values; returns the number of disagreements
// (each reported).
int Compare(const std::string& expression, const std::vector<std::string>& values) {
  const Pattern ours(expression);
  const Reference theirs(expression);
  EXPECT_TRUE(theirs.Compiled()) << expression;
  int differences = 0;
  for (const std::string& v : values) {
    const bool a = ours.Matches(v), b = theirs.Matches(v);
    if (a != b && ++differences <= 5)
      ADD_FAILURE() << "pattern '" << expression << "' on '" << Shown(v) << "': automaton " << a << ", libxml2 "
                    << b;
  }
  return differences;
}

TEST(PatternEngine, EveryLibraryPatternAnswersAsLibxml2) {
  xmlInitParser();
  const std::set<std::string> patterns = LibraryPatterns();
  ASSERT_GE(patterns.size(), 100u) << "the description files were not found";
  std::mt19937 random(20240517);
  size_t values = 0;
  for (const std::string& expression : patterns) {
    SCOPED_TRACE(expression);
    // The automaton expresses every pattern the libraries use.
    EXPECT_TRUE(Pattern(expression).IsAutomaton());
    const std::vector<std::string> v = ValuesFor(expression, random, 150);
    values += v.size();
    EXPECT_EQ(Compare(expression, v), 0);
  }
  EXPECT_GT(values, 50000u);
}

// Expressions beyond the libraries' patterns, over the rest of the syntax;
// those marked false are left to libxml2's engine, which must then answer
// for them as usual.
struct Expression {
  const char* text;
  bool automaton;
};

const Expression kExpressions[] = {
    {"[a-z-[aeiou]]+", true},
    {"[^a-c]{2,}", true},
    {"[a-z-0-9]+", true},        // the '-' inside is passed over
    {"[+-]?[0-9]+", true},
    {"[-a]", true},
    {"[a-]", true},
    {"[\\-\\]\\[\\^]+", true},
    {"[.]", true},
    {"\\i\\c*", true},
    {"\\I\\C?", true},
    {"\\w+\\W?", true},
    {"\\s\\S\\d\\D", true},
    {"\\p{Lu}\\p{Ll}*\\p{Nd}?", true},
    {"\\p{L}|\\p{M}|\\p{N}|\\p{P}|\\p{S}|\\p{C}|\\p{Z}", true},
    {"\\p{Zs}\\p{Zl}?\\p{Zp}?\\p{Cc}?\\p{Cf}?\\p{Co}?", true},
    {"\\p{Pc}|\\p{Pd}|\\p{Ps}|\\p{Pe}|\\p{Pi}|\\p{Pf}|\\p{Po}", true},
    {"\\p{Sm}|\\p{Sc}|\\p{Sk}|\\p{So}|\\p{Lt}|\\p{Lm}|\\p{Lo}|\\p{Mn}|\\p{Mc}|\\p{Me}|\\p{Nl}|\\p{No}", true},
    {"\\p{Cn}|a", true},
    {"\\P{L}+", true},
    {"[\\p{L}\\d]+", true},
    {"[^\\p{Nd}]*", true},
    {"\\p{IsGreek}+|\\p{IsCJKUnifiedIdeographs}", true},
    {"[\\p{IsBasicLatin}-[a-z]]*", true},
    {"(ab|cd){1,3}", true},
    {"((a|b)c?){2,4}d", true},
    {"(a*)*b", true},
    {"(a|ab)(c|bcd)(d*)", true},
    {"a{0,3}b{2,}", true},
    {"x{1}y{1,1}z{3,0}", true},   // "{3,0}" means "{3}"
    {"\\n\\r\\t\\\\\\|\\.\\?\\*\\+\\(\\)\\{\\}\\-\\[\\]\\^", true},
    {"{a}", true},
    {"caf\xC3\xA9+", true},
    {".*\xE2\x80\xA8", true},
    {"[\\P{L}a]", false},          // "\P{..}" in brackets
    {"a|", false},                  // an empty branch
    {"()a", false},                 // an empty group
    {"a{0}", false},                // a count of zero
    {"\\p{IsNoSuchBlock}", false},  // a block libxml2 does not know
};

TEST(PatternEngine, TheRestOfTheSyntaxAnswersAsLibxml2) {
  xmlInitParser();
  std::mt19937 random(7);
  for (const Expression& e : kExpressions) {
    SCOPED_TRACE(e.text);
    EXPECT_EQ(Pattern(e.text).IsAutomaton(), e.automaton);
    EXPECT_EQ(Compare(e.text, ValuesFor(e.text, random, 200)), 0);
  }
}

TEST(PatternEngine, BytesThatAreNotUtf8GoToLibxml2) {
  // libxml2 reads an overlong form as the character it spells; the automaton
  // leaves such text to it.
  const Pattern letters("[A-Z]+");
  ASSERT_TRUE(letters.IsAutomaton());
  const std::vector<std::string> values = {"A\xC1\x81", "\xC1\x81", "AB\xC3", "A\xED\xA0\x80", "\xF4\x90\x80\x80",
                                           "\xFF", "AZ"};
  EXPECT_EQ(Compare("[A-Z]+", values), 0);
  EXPECT_EQ(Compare(".+", values), 0);
}

}  // namespace
