#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/enum.h"
#include "engine/base/log.h"
#include "engine/math/vector.h"

namespace vp {

/// The words of one line of an input script, taken from left to right. Whatever does not find what
/// it wants throws an `Error` that says what was expected.
class ScriptLine {
 public:
  /// Splits at blanks, keeps "quoted text" whole and drops a comment.
  explicit ScriptLine(std::string_view text);

  bool IsAtEnd() const { return next == words.size(); }
  bool IsNextQuoted() const { return !IsAtEnd() && words[next].isQuoted; }
  /// Takes the next word only if it is this keyword.
  bool Accept(std::string_view keyword);
  /// The same for the last word of the line.
  bool AcceptLast(std::string_view keyword);

  /// `what` describes the word for the error.
  std::string TakeWord(std::string_view what);
  /// All words that are left, joined by blanks.
  std::string TakeRest(std::string_view what);
  bool IsNextNumber() const;
  float TakeNumber(std::string_view what);
  Vec2 TakeVec2();
  Vec3 TakeVec3();
  /// "0.5" seconds or "3 frames", as a number of frames.
  int TakeDuration();
  /// A member's name, in any case.
  template <NamedEnum E>
  E TakeEnum(std::string_view what) {
    return static_cast<E>(TakeEntry(DescribedEnum(E{}), what));
  }

  [[noreturn]] void FailExpecting(std::string_view what) const;

 private:
  struct Word {
    std::string text;
    bool isQuoted = false;
  };

  int64_t TakeEntry(const EnumTable& table, std::string_view what);

  std::vector<Word> words;
  size_t next = 0;
};

}  // namespace vp
