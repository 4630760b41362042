// The pattern automaton (see PatternAutomaton.hpp). The parser below follows
// libxml2's regular-expression parser step by step (its quirks included: a
// '-' inside brackets that neither starts nor ends the group is passed over,
// '{' and '}' stand for themselves where no quantifier can be, "{n,0}" means
// "{n}"), and every character class answers as libxml2's checks answer, with
// libxml2's own tables for the classes beyond ASCII. A character that is no
// XML character matches no class there, so a value holding one never
// matches; the automaton says the same.
#include "PatternAutomaton.hpp"

#include <libxml/chvalid.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlunicode.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <string>

#include "xmlbind/Text.hpp"

namespace xmlbind::detail {

namespace {

// Kinds of character tests, named after the escapes that make them.
enum class Test : uint8_t {
  // In an atom this kind compares one code point; in a range it compares start through end, both
  // ends included.
  CharVal,     // a character or a range of them
  Ranges,      // a bracketed group (an atom only)
  AnyChar,     // .
  AnySpace,    // \s
  NotSpace,    // \S
  InitName,    // \i
  NotInitName, // \I
  NameChar,    // \c
  NotNameChar, // \C
  Decimal,     // \d
  NotDecimal,  // \D
  RealChar,    // \w
  NotRealChar, // \W
  Category,    // \p{..} with a category
  NoCategory,  // \p{Cn}: libxml2 matches nothing with it
  Block,       // \p{Is..}
};

using CategoryTest = int (*)(int);

// Each atom occurrence in the tree takes one position, and counted repeats copy their subtree, so
// "a{9000}" needs 9000 positions and Build fails.
constexpr uint32_t kMaxPositions = 8192;
// Build fails once subset construction would add a state beyond this count.
constexpr uint32_t kMaxStates = 8192;
// depth_ is raised before the check, so a '(' that brings the nesting to 50 fails the parse; 49
// nested groups still parse.
constexpr int kMaxDepth = 50;

}  // namespace

// One test inside a bracketed group. start and end are read only for CharVal, category only for
// Category, and block only for Block.
struct PatternAutomaton::Range {
  Test test = Test::CharVal;
  int neg = 0;  // 0 include, 1 exclude unless matched elsewhere, 2 subtracted
  char32_t start = 0, end = 0;
  CategoryTest category = nullptr;
  std::string block;

  // Build uses this to merge atoms that test alike; every field counts, the block name included.
  bool operator==(const Range& o) const {
    return test == o.test && neg == o.neg && start == o.start && end == o.end && category == o.category &&
           block == o.block;
  }
};

// A single-character test. For Ranges the answer comes from ranges; for CharVal from codepoint;
// for the other kinds neg, set by "\P{..}", inverts the class test.
struct PatternAutomaton::Atom {
  Test test = Test::CharVal;
  bool neg = false;
  char32_t codepoint = 0;
  CategoryTest category = nullptr;
  std::string block;
  std::vector<Range> ranges;

  bool operator==(const Atom& o) const {
    return test == o.test && neg == o.neg && codepoint == o.codepoint && category == o.category &&
           block == o.block && ranges == o.ranges;
  }
};

namespace {

using Range = PatternAutomaton::Range;
using Atom = PatternAutomaton::Atom;

// Only these four characters count as space for \s and \S.
bool IsSpaceChar(char32_t c) { return c == '\n' || c == '\r' || c == '\t' || c == ' '; }

// IS_LETTER is a libxml2 macro over unsigned values, hence the cast.
bool IsLetter(char32_t c) {
  const auto v = static_cast<unsigned int>(c);
  return IS_LETTER(v);
}

// libxml2's xmlRegCheckCharacterRange for a character that is an XML
// character.
bool CheckRange(Test test, char32_t c, bool neg, char32_t start, char32_t end, CategoryTest category,
                const std::string& block) {
  // Both forms are needed: the libxml2 macros take the unsigned value, the xmlUCSIs* functions an
  // int.
  const auto v = static_cast<unsigned int>(c);
  const int code = static_cast<int>(c);
  bool ret = false;
  switch (test) {
    // CheckAtom handles Ranges itself; the ranges built by AddRange carry the other kinds.
    case Test::Ranges:
      return false;  // not a range test
    case Test::AnyChar:
      ret = c != '\n' && c != '\r';
      break;
    case Test::CharVal:
      ret = c >= start && c <= end;
      break;
    // Each Not* case flips neg and falls through to its positive test. For \S and 'a': IsSpaceChar
    // gives false, neg is now true, so the result is true.
    case Test::NotSpace:
      neg = !neg;
      [[fallthrough]];
    case Test::AnySpace:
      ret = IsSpaceChar(c);
      break;
    case Test::NotInitName:
      neg = !neg;
      [[fallthrough]];
    case Test::InitName:
      ret = IsLetter(c) || c == '_' || c == ':';
      break;
    case Test::NotNameChar:
      neg = !neg;
      [[fallthrough]];
    case Test::NameChar:
      ret = IsLetter(c) || IS_DIGIT(v) || c == '.' || c == '-' || c == '_' || c == ':' || IS_COMBINING(v) ||
            IS_EXTENDER(v);
      break;
    case Test::NotDecimal:
      neg = !neg;
      [[fallthrough]];
    case Test::Decimal:
      ret = xmlUCSIsCatNd(code) != 0;
      break;
    // Here the pairing is reversed: \w flips neg and \W tests punctuation, separator or other
    // directly. For 'a' (category Ll) ret is false, so \w answers true.
    case Test::RealChar:
      neg = !neg;
      [[fallthrough]];
    case Test::NotRealChar:
      ret = xmlUCSIsCatP(code) != 0 || xmlUCSIsCatZ(code) != 0 || xmlUCSIsCatC(code) != 0;
      break;
    case Test::Category:
      ret = category(code) != 0;
      break;
    case Test::NoCategory:
      ret = false;
      break;
    case Test::Block:
      // Only a positive answer counts as a hit. The parser turns away block names for which
      // libxml2 answers below zero.
      ret = xmlUCSIsBlock(code, block.c_str()) > 0;
      break;
  }
  // neg is applied last, so a caller's neg and a Not* flip cancel each other.
  return neg ? !ret : ret;
}

// libxml2's xmlRegCheckCharacter for an XML character.
bool CheckAtom(const Atom& atom, char32_t c) {
  switch (atom.test) {
    case Test::CharVal:
      return c == atom.codepoint;
    // A hit in a subtracted range, or in a negated one, rejects at once, whatever comes before or
    // after it. A positive hit, or a miss of a negated range, accepts. For "[a-z-[aeiou]]", 'e'
    // hits the subtracted vowels and fails, while 'b' hits a-z. For "[^a]", 'b' misses the negated
    // 'a' and is accepted.
    case Test::Ranges: {
      bool accept = false;
      for (const Range& r : atom.ranges) {
        const bool hit = CheckRange(r.test, c, false, r.start, r.end, r.category, r.block);
        if (r.neg == 2) {
          if (hit) return false;
        } else if (r.neg) {
          if (hit) return false;
          accept = true;
        } else if (hit) {
          accept = true;
        }
      }
      return accept;
    }
    // Every escape or '.' outside brackets lands here; neg is set only by "\P{..}".
    default: {
      const bool hit = CheckRange(atom.test, c, false, 0, 0, atom.category, atom.block);
      return atom.neg ? !hit : hit;
    }
  }
}

// --- The expression as a tree ---

struct Node {
  // Nodes refer to their kids, and to their atom, by index into the vectors the parser fills, so
  // growing those vectors leaves the links valid.
  enum Kind : uint8_t { AtomNode, Concat, Alt, Repeat } kind = AtomNode;
  uint32_t atom = 0;
  std::vector<uint32_t> kids;
  int min = 1, max = 1;  // Repeat; max -1: no maximum
};

// Follows libxml2's xmlFAParse* functions; any error, or anything the
// automaton does not express, ends the parse with false.
class Parser {
 public:
  // The parser appends to the caller's vectors; text_ holds its own copy of the expression.
  Parser(std::string_view expression, std::vector<Atom>& atoms, std::vector<Node>& nodes)
      : text_(expression), atoms_(atoms), nodes_(nodes) {}

  bool Parse(uint32_t& root) {
    // Cur() answers 0 past the end, so an embedded NUL would read as the end of input. Such an
    // expression is refused, as is malformed UTF-8.
    if (text_.find('\0') != std::string::npos || !IsValidUtf8(text_)) return false;
    cur_ = 0;
    if (!ParseRegExp(root)) return false;
    // The whole input must be consumed. For "a)" the parse stops at ')', which is not 0, so it
    // fails.
    return Cur() == 0;
  }

 private:
  // Cur, Nxt and Prev all answer 0 outside the text, which every caller takes as the end.
  unsigned char Cur() const { return cur_ < text_.size() ? static_cast<unsigned char>(text_[cur_]) : 0; }
  unsigned char Nxt(size_t n) const {
    return cur_ + n < text_.size() ? static_cast<unsigned char>(text_[cur_ + n]) : 0;
  }
  // Prev lets ParseCharRange see a '-' that directly follows '[' or '^'.
  unsigned char Prev() const { return cur_ > 0 ? static_cast<unsigned char>(text_[cur_ - 1]) : 0; }
  // The character at the parse position and its length in bytes.
  char32_t CurChar(size_t& len) const {
    if (cur_ >= text_.size()) {
      len = 0;
      return 0;
    }
    char32_t c = 0;
    // A length of 0 from Utf8SequenceAt is treated as failure by every caller.
    len = Utf8SequenceAt(text_, cur_, c);
    return len == 0 ? 0 : c;
  }

  uint32_t NewNode(Node node) {
    nodes_.push_back(std::move(node));
    return static_cast<uint32_t>(nodes_.size() - 1);
  }
  uint32_t AtomNode(Atom atom) {
    Node n;
    n.kind = Node::AtomNode;
    n.atom = static_cast<uint32_t>(atoms_.size());
    atoms_.push_back(std::move(atom));
    return NewNode(std::move(n));
  }

  // regExp ::= branch ( '|' branch )*
  bool ParseRegExp(uint32_t& out) {
    // An Alt node is made only for two or more branches; a single branch is returned as it stands.
    Node alt;
    alt.kind = Node::Alt;
    uint32_t branch = 0;
    if (!ParseBranch(branch)) return false;
    alt.kids.push_back(branch);
    while (Cur() == '|') {
      ++cur_;
      // A branch left empty, as in "a|" or "|a", makes ParseBranch fail.
      if (!ParseBranch(branch)) return false;
      alt.kids.push_back(branch);
    }
    out = alt.kids.size() == 1 ? alt.kids[0] : NewNode(std::move(alt));
    return true;
  }

  // branch ::= piece*; an empty branch is not expressed here.
  bool ParseBranch(uint32_t& out) {
    Node concat;
    concat.kind = Node::Concat;
    for (;;) {
      uint32_t piece = 0;
      bool got = false;
      if (!ParsePiece(piece, got)) return false;
      if (!got) break;
      concat.kids.push_back(piece);
    }
    // An empty expression also fails here.
    if (concat.kids.empty()) return false;
    out = concat.kids.size() == 1 ? concat.kids[0] : NewNode(std::move(concat));
    return true;
  }

  // piece ::= atom quantifier?
  bool ParsePiece(uint32_t& out, bool& got) {
    got = false;
    if (!ParseAtom(out, got)) return false;
    if (!got) return true;
    // ParseQuantifier may replace out with the Repeat node that wraps the atom.
    return ParseQuantifier(out);
  }

  // Reads decimal digits and fails on no digits. The bound is checked after each digit, so the
  // long long cannot overflow.
  bool ParseQuantExact(int& value) {
    long long v = 0;
    bool any = false;
    while (Cur() >= '0' && Cur() <= '9') {
      v = v * 10 + (Cur() - '0');
      if (v > INT_MAX) return false;
      any = true;
      ++cur_;
    }
    value = static_cast<int>(v);
    return any;
  }

  // atom is in and out: when a quantifier follows, it becomes the index of the new Repeat node.
  bool ParseQuantifier(uint32_t& atom) {
    const unsigned char c = Cur();
    Node rep;
    rep.kind = Node::Repeat;
    rep.kids.push_back(atom);
    if (c == '?' || c == '*' || c == '+') {
      // '?' gives {0,1}, '*' gives {0,-1} and '+' gives {1,-1}.
      rep.min = c == '+' ? 1 : 0;
      rep.max = c == '?' ? 1 : -1;
      ++cur_;
      atom = NewNode(std::move(rep));
      return true;
    }
    // '{' starts a quantifier only right after an atom; elsewhere ParseAtom reads it as a plain
    // character.
    if (c != '{') return true;
    ++cur_;
    int min = 0, max = 0;
    if (!ParseQuantExact(min)) return false;
    if (Cur() == ',') {
      ++cur_;
      if (Cur() == '}') {
        // "{n,}" has no maximum; INT_MAX marks this until it becomes -1 below.
        max = INT_MAX;
      } else if (!ParseQuantExact(max)) {
        return false;
      }
    }
    if (Cur() != '}') return false;
    ++cur_;
    // Both "{3}" and "{3,0}" arrive with max 0 and become {3,3}.
    if (max == 0) max = min;
    // A count of zero, or a maximum below the minimum, is left to libxml2.
    if (max == 0 || max < min) return false;
    rep.min = min;
    // An explicit maximum of 2147483647 is taken as no maximum as well.
    rep.max = max == INT_MAX ? -1 : max;
    atom = NewNode(std::move(rep));
    return true;
  }

  // atom ::= Char | charClass | ( '(' regExp ')' )
  bool ParseAtom(uint32_t& out, bool& got) {
    const unsigned char c = Cur();
    const bool special = c == '.' || c == '\\' || c == '?' || c == '*' || c == '+' || c == '(' || c == ')' ||
                         c == '|' || c == '[' || c == ']' || c == 0;
    if (!special) {
      size_t len = 0;
      Atom atom;
      atom.test = Test::CharVal;
      atom.codepoint = CurChar(len);
      // A character that is no XML character, such as byte 0x01, fails the parse.
      if (len == 0 || !IsXmlChar(atom.codepoint)) return false;
      cur_ += len;
      out = AtomNode(std::move(atom));
      got = true;
      return true;
    }
    // This ends the branch: got stays false, so ParseBranch stops looping.
    if (c == '|' || c == 0 || c == ')') return true;
    if (c == '(') {
      ++cur_;
      // A failing parse is not unwound; depth_ only matters while the parse goes on.
      if (++depth_ >= kMaxDepth) return false;
      uint32_t inner = 0;
      if (!ParseRegExp(inner)) return false;
      --depth_;
      if (Cur() != ')') return false;
      ++cur_;
      // A group adds no node of its own, so in "(ab)*" the Repeat wraps the Concat directly.
      out = inner;
      got = true;
      return true;
    }
    if (c == '[' || c == '\\' || c == '.') {
      Atom atom;
      if (!ParseCharClass(atom)) return false;
      out = AtomNode(std::move(atom));
      got = true;
      return true;
    }
    // So "*a" leaves '*' unread, its branch stays empty, and the parse fails.
    return true;  // '?', '*', '+', ']': no atom; the caller sees what is left
  }

  // charClass ::= charClassEsc | '[' charGroup ']'
  bool ParseCharClass(Atom& atom) {
    // inRanges_ makes the escape parsers add Range entries to this atom instead of setting its
    // test.
    if (Cur() == '[') {
      ++cur_;
      atom.test = Test::Ranges;
      inRanges_ = true;
      if (!ParseCharGroup(atom)) return false;
      inRanges_ = false;
      if (Cur() != ']') return false;
      ++cur_;
      return true;
    }
    return ParseCharClassEsc(atom);
  }

  // The current neg_ is stamped on every range added, so ranges read after '^', or inside a
  // subtraction, carry that mark.
  void AddRange(Atom& atom, Test test, char32_t start, char32_t end, CategoryTest category = nullptr,
                std::string block = std::string()) {
    Range r;
    r.test = test;
    r.neg = neg_;
    r.start = start;
    r.end = end;
    r.category = category;
    r.block = std::move(block);
    atom.ranges.push_back(std::move(r));
  }

  // charGroup ::= posCharGroup | negCharGroup | charClassSub
  bool ParseCharGroup(Atom& atom) {
    // The '^' part is read as one posCharGroup with neg_ flipped, then neg_ is restored for what
    // follows.
    const int neg = neg_;
    if (Cur() == '^') {
      ++cur_;
      neg_ = !neg_;
      if (!ParsePosCharGroup(atom)) return false;
      neg_ = neg;
    }
    while (Cur() != ']') {
      // "-[" starts a subtraction: the inner group's ranges get neg 2, its ']' is consumed here,
      // and the loop stops. ParseCharClass then expects the outer ']', as in "[a-z-[aeiou]]".
      if (Cur() == '-' && Nxt(1) == '[') {
        cur_ += 2;
        neg_ = 2;
        if (!ParseCharGroup(atom)) return false;
        neg_ = neg;
        if (Cur() != ']') return false;
        ++cur_;
        break;
      }
      if (!ParsePosCharGroup(atom)) return false;
    }
    return true;
  }

  // posCharGroup ::= ( charRange | charClassEsc )+
  bool ParsePosCharGroup(Atom& atom) {
    do {
      if (Cur() == '\\') {
        if (!ParseCharClassEsc(atom)) return false;
      } else if (!ParseCharRange(atom)) {
        return false;
      }
    } while (Cur() != ']' && Cur() != '-' && Cur() != 0);
    return true;
  }

  // This maps an escape letter to the character it stands for. Callers treat a false answer as a
  // parse error.
  static bool SingleEscape(unsigned char c, char32_t& value) {
    switch (c) {
      case 'n': value = 0xA; return true;
      case 'r': value = 0xD; return true;
      case 't': value = 0x9; return true;
      case '\\': case '|': case '.': case '-': case '^': case '?': case '*': case '+':
      case '{': case '}': case '(': case ')': case '[': case ']':
        value = c;
        return true;
      default:
        return false;
    }
  }

  // charRange ::= seRange | XmlCharRef | XmlCharIncDash
  bool ParseCharRange(Atom& atom) {
    if (Cur() == 0) return false;
    char32_t start = 0, end = 0;
    size_t len = 0;
    const unsigned char c = Cur();
    if (c == '\\') {
      ++cur_;
      if (!SingleEscape(Cur(), start)) return false;
      end = start;
      len = 1;
    } else if (c != '[' && c != ']') {
      start = end = CurChar(len);
      if (len == 0) return false;
    } else {
      return false;
    }
    // This is the quirk from the file's opening comment: a '-' that does not follow '[' or '^' and
    // does not precede ']' adds nothing. "[a-c-e]" holds a-c and 'e' only, and "[\d-x]" holds \d
    // and 'x'.
    if (start == '-' && Nxt(1) != ']' && Prev() != '[' && Prev() != '^') {
      cur_ += len;
      return true;
    }
    cur_ += len;
    // A single character is meant when no '-' follows, or when the '-' begins "-[" or ends the
    // group "-]"; "[a-]" holds 'a' and '-'.
    if (Cur() != '-' || Nxt(1) == '[' || Nxt(1) == ']') {
      // Only single characters are checked here. In matching, characters that are no XML character
      // are turned away before any atom is asked.
      if (!IsXmlChar(start)) return false;
      AddRange(atom, Test::CharVal, start, end);
      return true;
    }
    ++cur_;
    const unsigned char e = Cur();
    if (e == '\\') {
      ++cur_;
      if (!SingleEscape(Cur(), end)) return false;
      len = 1;
    } else if (e != 0 && e != '[' && e != ']') {
      end = CurChar(len);
      if (len == 0) return false;
    } else {
      return false;
    }
    // A reversed range such as "[z-a]" fails the parse.
    if (end < start) return false;
    cur_ += len;
    AddRange(atom, Test::CharVal, start, end);
    return true;
  }

  // charClassEsc ::= SingleCharEsc | MultiCharEsc | catEsc | complEsc
  bool ParseCharClassEsc(Atom& atom) {
    if (Cur() == '.') {
      if (inRanges_)
        AddRange(atom, Test::AnyChar, 0, 0);
      else
        atom.test = Test::AnyChar;
      ++cur_;
      return true;
    }
    if (Cur() != '\\') return false;
    ++cur_;
    const unsigned char c = Cur();
    if (c == 'p' || c == 'P') {
      ++cur_;
      if (Cur() != '{') return false;
      ++cur_;
      // libxml2 marks the whole bracketed group for "\P{..}" inside
      // brackets, then never reads the mark: left to libxml2.
      if (c == 'P' && inRanges_) return false;
      if (!ParseCharProp(atom)) return false;
      // This is reached only outside brackets, since "\P{" inside brackets returns above.
      // CheckAtom's default branch then inverts the class test.
      if (c == 'P') atom.neg = true;
      if (Cur() != '}') return false;
      ++cur_;
      return true;
    }
    char32_t value = 0;
    if (c == 'n' || c == 'r' || c == 't' || c == '\\' || c == '|' || c == '.' || c == '?' || c == '*' ||
        c == '+' || c == '(' || c == ')' || c == '{' || c == '}' || c == '-' || c == '[' || c == ']' || c == '^') {
      // For example, "\n" becomes CharVal 0xA and "\^" becomes '^'.
      SingleEscape(c, value);
      if (inRanges_) {
        AddRange(atom, Test::CharVal, value, value);
      } else {
        atom.test = Test::CharVal;
        atom.codepoint = value;
      }
      ++cur_;
      return true;
    }
    Test test;
    switch (c) {
      case 's': test = Test::AnySpace; break;
      case 'S': test = Test::NotSpace; break;
      case 'i': test = Test::InitName; break;
      case 'I': test = Test::NotInitName; break;
      case 'c': test = Test::NameChar; break;
      case 'C': test = Test::NotNameChar; break;
      case 'd': test = Test::Decimal; break;
      case 'D': test = Test::NotDecimal; break;
      case 'w': test = Test::RealChar; break;
      case 'W': test = Test::NotRealChar; break;
      // Any other escape, such as "\x", fails the parse.
      default: return false;
    }
    ++cur_;
    if (inRanges_)
      AddRange(atom, test, 0, 0);
    else
      atom.test = test;
    return true;
  }

  // charProp ::= IsCategory | IsBlock
  bool ParseCharProp(Atom& atom) {
    // For each major letter, the sub-letters are tried in order; the entry with sub 0 comes last
    // and matches the major category alone without consuming. In "\p{Lu}", 'u' is consumed and
    // gives xmlUCSIsCatLu. In "\p{Lx}", L is chosen and 'x' is left, so the '}' check fails. "Cn"
    // has no test and becomes NoCategory.
    struct Category {
      char sub;
      CategoryTest test;
    };
    static const std::map<char, std::vector<Category>> kCategories = {
        {'L', {{'u', xmlUCSIsCatLu}, {'l', xmlUCSIsCatLl}, {'t', xmlUCSIsCatLt}, {'m', xmlUCSIsCatLm},
               {'o', xmlUCSIsCatLo}, {0, xmlUCSIsCatL}}},
        {'M', {{'n', xmlUCSIsCatMn}, {'c', xmlUCSIsCatMc}, {'e', xmlUCSIsCatMe}, {0, xmlUCSIsCatM}}},
        {'N', {{'d', xmlUCSIsCatNd}, {'l', xmlUCSIsCatNl}, {'o', xmlUCSIsCatNo}, {0, xmlUCSIsCatN}}},
        {'P', {{'c', xmlUCSIsCatPc}, {'d', xmlUCSIsCatPd}, {'s', xmlUCSIsCatPs}, {'e', xmlUCSIsCatPe},
               {'i', xmlUCSIsCatPi}, {'f', xmlUCSIsCatPf}, {'o', xmlUCSIsCatPo}, {0, xmlUCSIsCatP}}},
        {'Z', {{'s', xmlUCSIsCatZs}, {'l', xmlUCSIsCatZl}, {'p', xmlUCSIsCatZp}, {0, xmlUCSIsCatZ}}},
        {'S', {{'m', xmlUCSIsCatSm}, {'c', xmlUCSIsCatSc}, {'k', xmlUCSIsCatSk}, {'o', xmlUCSIsCatSo},
               {0, xmlUCSIsCatS}}},
        {'C', {{'c', xmlUCSIsCatCc}, {'f', xmlUCSIsCatCf}, {'o', xmlUCSIsCatCo}, {'n', nullptr},
               {0, xmlUCSIsCatC}}},
    };
    const unsigned char c = Cur();
    Test test = Test::Category;
    CategoryTest category = nullptr;
    std::string block;
    auto found = kCategories.find(static_cast<char>(c));
    if (found != kCategories.end()) {
      ++cur_;
      const unsigned char sub = Cur();
      for (const Category& k : found->second) {
        if (k.sub == 0 || k.sub == static_cast<char>(sub)) {
          if (k.sub != 0) ++cur_;
          category = k.test;
          if (category == nullptr) test = Test::NoCategory;
          break;
        }
      }
    } else if (c == 'I') {
      ++cur_;
      if (Cur() != 's') return false;
      ++cur_;
      // The name runs over ASCII letters, digits and '-', as in "\p{IsBasicLatin}".
      const size_t start = cur_;
      auto nameChar = [](unsigned char b) {
        return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-';
      };
      while (nameChar(Cur())) ++cur_;
      block = text_.substr(start, cur_ - start);
      // A block libxml2 does not know answers neither yes nor no there.
      if (xmlUCSIsBlock('A', block.c_str()) < 0) return false;
      test = Test::Block;
    } else {
      return false;
    }
    if (inRanges_) {
      AddRange(atom, test, 0, 0, category, std::move(block));
    } else {
      atom.test = test;
      atom.category = category;
      atom.block = std::move(block);
    }
    return true;
  }

  std::string text_;
  std::vector<Atom>& atoms_;
  std::vector<Node>& nodes_;
  size_t cur_ = 0;
  // The same three values as Range::neg; ParseCharGroup saves and restores it around '^' and
  // subtractions.
  int neg_ = 0;
  int depth_ = 0;
  bool inRanges_ = false;
};

// --- Positions (Glushkov) ---

struct Fragment {
  // The default of true makes an empty accumulator act as the empty string when Then is first
  // applied to it.
  bool nullable = true;
  std::vector<uint32_t> first, last;
};

// Duplicates may build up here; SortUnique removes them later.
void Append(std::vector<uint32_t>& to, const std::vector<uint32_t>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Numbers every atom occurrence as a position, as in Glushkov's construction, and records in
// follow_[p] the positions that may come directly after p. positionAtom_[p] names the atom that
// tests the character at p.
class PositionBuilder {
 public:
  PositionBuilder(const std::vector<Node>& nodes, std::vector<uint32_t>& positionAtom,
                  std::vector<std::vector<uint32_t>>& follow)
      : nodes_(nodes), positionAtom_(positionAtom), follow_(follow) {}

  bool Build(uint32_t node, Fragment& out) {
    const Node& n = nodes_[node];
    switch (n.kind) {
      case Node::AtomNode: {
        if (positionAtom_.size() >= kMaxPositions) return false;
        const auto p = static_cast<uint32_t>(positionAtom_.size());
        positionAtom_.push_back(n.atom);
        follow_.emplace_back();
        out.nullable = false;
        out.first = {p};
        out.last = {p};
        return true;
      }
      case Node::Concat: {
        Fragment acc;
        for (uint32_t kid : n.kids) {
          Fragment next;
          if (!Build(kid, next)) return false;
          Then(acc, std::move(next));
        }
        out = std::move(acc);
        return true;
      }
      case Node::Alt: {
        Fragment acc;
        // An Alt starts as not nullable and becomes nullable as soon as any branch is.
        acc.nullable = false;
        for (uint32_t kid : n.kids) {
          Fragment next;
          if (!Build(kid, next)) return false;
          acc.nullable = acc.nullable || next.nullable;
          Append(acc.first, next.first);
          Append(acc.last, next.last);
        }
        out = std::move(acc);
        return true;
      }
      case Node::Repeat:
        return BuildRepeat(n.kids[0], n.min, n.max, out);
    }
    return false;
  }

 private:
  // acc followed by next.
  void Then(Fragment& acc, Fragment next) {
    // Take acc = "a?" (nullable, first {a}, last {a}) and next = "b". follow[a] gains b, first
    // becomes {a,b}, last becomes {b}, and nullable becomes false.
    for (uint32_t l : acc.last) Append(follow_[l], next.first);
    if (acc.nullable) Append(acc.first, next.first);
    if (next.nullable) {
      Append(acc.last, next.last);
    } else {
      acc.last = std::move(next.last);
    }
    acc.nullable = acc.nullable && next.nullable;
  }

  // Repeats are unrolled into copies of the subtree. "x{2,4}" gives 2 required copies and 2 nested
  // optional ones, 4 positions in all. "x{3,}" gives 2 copies and 1 looping copy. "x*" gives only
  // the looping copy, made nullable.
  bool BuildRepeat(uint32_t kid, int min, int max, Fragment& out) {
    Fragment acc;
    const int copies = max < 0 ? std::max(min - 1, 0) : min;
    for (int i = 0; i < copies; ++i) {
      Fragment next;
      if (!Build(kid, next)) return false;
      Then(acc, std::move(next));
    }
    if (max < 0) {
      // e* (no minimum) or the last of min copies as e+.
      Fragment loop;
      if (!Build(kid, loop)) return false;
      // Each last position of the looping copy leads back to its own first positions.
      for (uint32_t l : loop.last) Append(follow_[l], loop.first);
      // With min above 0 the loop copy stays non-nullable, so at least min copies are needed.
      if (min == 0) loop.nullable = true;
      Then(acc, std::move(loop));
    } else if (max > min) {
      // (e (e (e)?)?)?: each optional copy follows the one before it only.
      Fragment tail;
      // The copies are built from the innermost out: each new copy is followed by the tail built
      // so far, then made optional. A copy is reachable only through the one before it, so "{1,3}"
      // cannot skip the second copy and take the third.
      for (int i = 0; i < max - min; ++i) {
        Fragment next;
        if (!Build(kid, next)) return false;
        Then(next, std::move(tail));
        next.nullable = true;
        tail = std::move(next);
      }
      Then(acc, std::move(tail));
    }
    out = std::move(acc);
    return true;
  }

  const std::vector<Node>& nodes_;
  std::vector<uint32_t>& positionAtom_;
  std::vector<std::vector<uint32_t>>& follow_;
};

void SortUnique(std::vector<uint32_t>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

PatternAutomaton::PatternAutomaton() = default;
PatternAutomaton::~PatternAutomaton() = default;

std::unique_ptr<PatternAutomaton> PatternAutomaton::Compile(std::string_view expression) {
  // The constructor is called through new because make_unique would need public access to it.
  std::unique_ptr<PatternAutomaton> automaton(new PatternAutomaton());
  // A parse error, or either limit being exceeded, yields a null pointer.
  if (!automaton->Build(expression)) return nullptr;
  return automaton;
}

bool PatternAutomaton::AtomMatches(uint32_t atom, char32_t c) const noexcept {
  return CheckAtom(atoms_[atom], c);
}

bool PatternAutomaton::Build(std::string_view expression) {
  std::vector<Node> nodes;
  uint32_t root = 0;
  {
    Parser parser(expression, atoms_, nodes);
    if (!parser.Parse(root)) return false;
  }
  // Atoms that test alike share one number.
  std::vector<uint32_t> atomNumber(atoms_.size());
  std::vector<Atom> distinct;
  // A linear search for each atom. In "a|a" both atoms become number 0, which shrinks the
  // byte-class signatures and the answer cache in MatchesFrom.
  for (size_t i = 0; i < atoms_.size(); ++i) {
    size_t k = 0;
    while (k < distinct.size() && !(distinct[k] == atoms_[i])) ++k;
    if (k == distinct.size()) distinct.push_back(atoms_[i]);
    atomNumber[i] = static_cast<uint32_t>(k);
  }
  atoms_ = std::move(distinct);
  for (Node& n : nodes)
    if (n.kind == Node::AtomNode) n.atom = atomNumber[n.atom];

  Fragment whole;
  PositionBuilder builder(nodes, positionAtom_, follow_);
  if (!builder.Build(root, whole)) return false;
  const auto positions = static_cast<uint32_t>(positionAtom_.size());
  // Sorted, duplicate-free sets are needed so that equal sets compare equal as map keys.
  for (auto& f : follow_) SortUnique(f);
  // One slot more than the positions, for the start position added next.
  lastPosition_.assign(positions + 1, false);
  for (uint32_t l : whole.last) lastPosition_[l] = true;
  // The start is one more position, before the first character.
  const uint32_t start = positions;
  SortUnique(whole.first);
  follow_.push_back(whole.first);
  positionAtom_.push_back(0);
  // The start accepts when the whole expression can match the empty text, as "a*" can.
  lastPosition_[start] = whole.nullable;

  // Bytes that every atom answers alike share a class; class 0 holds the
  // bytes that are no XML character (and NUL), which match nothing.
  std::map<std::vector<bool>, uint8_t> classes;
  // Row 0 belongs to class 0, all false, so class k has its signature at classAtoms[k].
  std::vector<std::vector<bool>> classAtoms(1, std::vector<bool>(atoms_.size(), false));
  // Only ASCII bytes get classes; bytes from 0x80 on are handled in Matches. For "[a-c]x", 'a' to
  // 'c' share one signature, 'x' another, and the remaining XML bytes a third: 4 classes with
  // class 0.
  for (int b = 0; b < 128; ++b) {
    if (b == 0 || !IsXmlChar(static_cast<char32_t>(b))) {
      byteClass_[b] = 0;
      continue;
    }
    std::vector<bool> signature(atoms_.size());
    for (size_t a = 0; a < atoms_.size(); ++a) signature[a] = AtomMatches(static_cast<uint32_t>(a), static_cast<char32_t>(b));
    auto [it, added] = classes.emplace(signature, static_cast<uint8_t>(classAtoms.size()));
    if (added) classAtoms.push_back(signature);
    byteClass_[b] = it->second;
  }
  classCount_ = static_cast<uint32_t>(classAtoms.size());

  // Subset construction over the byte classes.
  std::map<std::vector<uint32_t>, uint32_t> ids;
  // State 0 is the empty set and rejects; state 1 holds the start position.
  statePositions_.clear();
  statePositions_.emplace_back();             // 0: rejects
  statePositions_.push_back({start});         // 1: start
  ids[statePositions_[0]] = 0;
  ids[statePositions_[1]] = 1;
  next_.assign(2 * classCount_, 0);
  // The loop runs over a list that grows as new sets appear. Class 0 is skipped, so its entries
  // stay 0 and lead to rejection.
  for (uint32_t s = 1; s < statePositions_.size(); ++s) {
    for (uint32_t k = 1; k < classCount_; ++k) {
      // Collects the positions that follow any position of s and whose atom accepts the bytes of
      // class k.
      std::vector<uint32_t> target;
      for (uint32_t q : statePositions_[s])
        for (uint32_t p : follow_[q])
          if (classAtoms[k][positionAtom_[p]]) target.push_back(p);
      SortUnique(target);
      // An empty target finds state 0 already in ids.
      auto [it, added] = ids.emplace(target, static_cast<uint32_t>(statePositions_.size()));
      if (added) {
        if (statePositions_.size() >= kMaxStates) return false;
        statePositions_.push_back(target);
        // Each new state adds one row of classCount_ entries to next_.
        next_.resize(next_.size() + classCount_, 0);
      }
      next_[s * classCount_ + k] = it->second;
    }
  }
  accepting_.assign(statePositions_.size(), 0);
  // State 0 holds no position and stays non-accepting.
  for (uint32_t s = 1; s < statePositions_.size(); ++s)
    for (uint32_t q : statePositions_[s])
      if (lastPosition_[q]) accepting_[s] = 1;
  // A std::map iterates in key order, so stateIndex_ comes out sorted for the binary search in
  // MatchesFrom.
  stateIndex_.assign(ids.begin(), ids.end());
  return true;
}

// ASCII bytes move through the tables. At the first byte from 0x80 on, the rest is checked for
// well-formed UTF-8 and handed to MatchesFrom. Malformed input, or any exception, gives Undecided,
// since this method is noexcept.
PatternAutomaton::Result PatternAutomaton::Matches(std::string_view text) const noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  uint32_t state = 1;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = p[i];
    if (b >= 0x80u) {
      // Beyond ASCII: the rest goes through the positions.
      try {
        for (size_t j = i; j < n;) {
          char32_t c = 0;
          const size_t len = Utf8SequenceAt(text, j, c);
          if (len == 0) return Result::Undecided;
          j += len;
        }
        return MatchesFrom(text, i, state) ? Result::Match : Result::NoMatch;
      } catch (...) {
        return Result::Undecided;
      }
    }
    // NUL and the bytes that are no XML character map to class 0, whose entries are 0, so they end
    // here with NoMatch.
    state = next_[state * classCount_ + byteClass_[b]];
    // No way on from here: libxml2 cannot take this prefix either, whatever
    // follows it.
    if (state == 0) return Result::NoMatch;
  }
  return accepting_[state] ? Result::Match : Result::NoMatch;
}

// From state at text[pos] on, over well-formed UTF-8: characters beyond
// ASCII move through the positions; where the positions reached are those of
// a deterministic state, the tables take over again.
bool PatternAutomaton::MatchesFrom(std::string_view text, size_t pos, uint32_t state) const {
  // current holds the position set while it matches no table state.
  std::vector<uint32_t> current;
  bool inTable = true;
  // answers caches each atom's answer for the current character: -1 unknown, 0 no, 1 yes.
  std::vector<int8_t> answers(atoms_.size());
  std::vector<uint32_t> target;
  while (pos < text.size()) {
    const auto b = static_cast<unsigned char>(text[pos]);
    // ASCII bytes use the tables only while the set in hand is a table state.
    if (inTable && b < 0x80u) {
      state = next_[state * classCount_ + byteClass_[b]];
      if (state == 0) return false;
      ++pos;
      continue;
    }
    char32_t c = 0;
    const size_t len = Utf8SequenceAt(text, pos, c);
    pos += len;
    // Matches has already checked the rest of the text as well-formed UTF-8, so len is never 0
    // here.
    if (!IsXmlChar(c)) return false;
    const std::vector<uint32_t>& from = inTable ? statePositions_[state] : current;
    std::fill(answers.begin(), answers.end(), int8_t{-1});
    target.clear();
    for (uint32_t q : from) {
      for (uint32_t p : follow_[q]) {
        const uint32_t a = positionAtom_[p];
        if (answers[a] < 0) answers[a] = AtomMatches(a, c) ? 1 : 0;
        if (answers[a] != 0) target.push_back(p);
      }
    }
    SortUnique(target);
    if (target.empty()) return false;
    // This is a binary search over stateIndex_ for the exact position set. On a hit, the ASCII
    // bytes that follow go through the tables again.
    auto found = std::lower_bound(stateIndex_.begin(), stateIndex_.end(), target,
                                  [](const auto& entry, const std::vector<uint32_t>& key) { return entry.first < key; });
    if (found != stateIndex_.end() && found->first == target) {
      inTable = true;
      state = found->second;
    } else {
      inTable = false;
      // The swap reuses both buffers instead of copying.
      current.swap(target);
    }
  }
  if (inTable) return accepting_[state] != 0;
  // Outside the tables, the text is accepted when any position reached may end the expression.
  for (uint32_t q : current)
    if (lastPosition_[q]) return true;
  return false;
}

}  // namespace xmlbind::detail
