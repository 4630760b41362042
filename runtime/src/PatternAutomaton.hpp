// The runtime's own matcher for XML Schema patterns: the expression is read
// with exactly the grammar libxml2's regular-expression parser reads, turned
// into a position automaton, and made deterministic over the ASCII bytes
// once, when the facet is compiled. Matching a value is then one table look-up
// per byte; characters beyond ASCII step through the automaton's positions
// and are classified with libxml2's own character tables, so that both
// engines answer alike for every character.
//
// Compile gives null for an expression that uses anything the automaton does
// not express (an empty branch or group, a block name libxml2 does not know,
// "\P{..}" inside brackets, a reversed or zero count, more positions or states
// than the limits below); such a pattern stays with libxml2's engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace xmlbind::detail {

class PatternAutomaton {
 public:
  // Null when the expression is beyond the automaton (see above). The
  // expression is one that libxml2 compiles.
  static std::unique_ptr<PatternAutomaton> Compile(std::string_view expression);
  ~PatternAutomaton();
  PatternAutomaton(const PatternAutomaton&) = delete;
  PatternAutomaton& operator=(const PatternAutomaton&) = delete;

  enum class Result { NoMatch, Match, Undecided };
  // Undecided when text is not well-formed UTF-8: libxml2 reads such bytes
  // its own way, so its engine decides. Text holds no NUL.
  Result Matches(std::string_view text) const noexcept;

  struct Range;
  struct Atom;

 private:
  PatternAutomaton();
  bool Build(std::string_view expression);
  bool MatchesFrom(std::string_view text, size_t pos, uint32_t state) const;
  bool AtomMatches(uint32_t atom, char32_t c) const noexcept;

  // Positions: each is one character class (an atom) of the expression.
  std::vector<Atom> atoms_;
  std::vector<uint32_t> positionAtom_;             // position -> atom
  std::vector<std::vector<uint32_t>> follow_;      // position -> positions after it
  std::vector<bool> lastPosition_;                 // position may end a match

  // Deterministic states over the ASCII bytes: state 0 rejects, state 1 is
  // the start. next_[state * classCount_ + byteClass_[b]].
  uint8_t byteClass_[128] = {};
  uint32_t classCount_ = 0;
  std::vector<uint32_t> next_;
  std::vector<uint8_t> accepting_;
  // The positions each state stands for (sorted), for the characters beyond
  // ASCII, and the state of each such set.
  std::vector<std::vector<uint32_t>> statePositions_;
  std::vector<std::pair<std::vector<uint32_t>, uint32_t>> stateIndex_;  // sorted by set
};

}  // namespace xmlbind::detail
