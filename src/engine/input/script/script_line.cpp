/*
 * Splits a line into words once, in the constructor, then hands them out through an index that
 * only moves forward. The accepting calls change nothing when the word differs, so a parser can
 * try optional keywords in turn, while the taking calls throw. Quoted words stay marked, which
 * keeps them from passing as keywords or numbers.
 */
#include "engine/input/script/script_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/scene/time.h"

namespace vp {
namespace {

constexpr std::string_view kBlanks = " \t\r";
/// Keeps a duration that is a whole number of frames from being rounded up to one more.
constexpr float kFrameTolerance = 1e-3f;

std::optional<float> ParseNumber(std::string_view text) {
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // `from_chars` stops at the first character that it cannot use, so "3x" would pass as 3 without
  // the check of `end`. It also reads "inf" and "nan", which the next line refuses.
  const bool isWhole = error == std::errc() && end == text.data() + text.size();
  return isWhole && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

ScriptLine::ScriptLine(std::string_view text) {
  size_t start = text.find_first_not_of(kBlanks);
  // A `#` opens a comment only where a word would begin: `a#b` is one word, and a quoted `#` is
  // text.
  while (start != text.npos && text[start] != '#') {
    const bool isQuoted = text[start] == '"';
    if (isQuoted) ++start;
    const size_t end = text.find_first_of(isQuoted ? "\"" : kBlanks, start);
    if (isQuoted && end == text.npos) Fail("a quotation mark is not closed");
    words.push_back({std::string(text.substr(start, end - start)), isQuoted});
    // Skips the closing quote or the blank. Text right behind a closing quote becomes a word of
    // its own.
    start = end == text.npos ? end : text.find_first_not_of(kBlanks, end + 1);
  }
}

bool ScriptLine::Accept(std::string_view keyword) {
  if (IsAtEnd() || IsNextQuoted() || words[next].text != keyword) return false;
  ++next;
  return true;
}

bool ScriptLine::AcceptLast(std::string_view keyword) {
  // The check for the end also keeps a word that was already taken from being removed.
  if (IsAtEnd() || words.back().isQuoted || words.back().text != keyword) return false;
  words.pop_back();
  return true;
}

std::string ScriptLine::TakeWord(std::string_view what) {
  if (IsAtEnd()) FailExpecting(what);
  return words[next++].text;
}

std::string ScriptLine::TakeRest(std::string_view what) {
  std::string rest = TakeWord(what);
  while (!IsAtEnd()) rest += ' ' + TakeWord(what);
  return rest;
}

bool ScriptLine::IsNextNumber() const {
  return !IsAtEnd() && !IsNextQuoted() && ParseNumber(words[next].text);
}

float ScriptLine::TakeNumber(std::string_view what) {
  if (!IsNextNumber()) FailExpecting(what);
  return *ParseNumber(words[next++].text);
}

Vec2 ScriptLine::TakeVec2() { return {TakeNumber("two numbers"), TakeNumber("two numbers")}; }

Vec3 ScriptLine::TakeVec3() {
  // Braces evaluate their items from left to right, which keeps x, y and z in the order of the
  // line.
  return {TakeNumber("three numbers"), TakeNumber("three numbers"), TakeNumber("three numbers")};
}

int ScriptLine::TakeDuration() {
  const float amount = TakeNumber("a duration");
  if (amount < 0.0f) Fail("a duration cannot be negative");
  const bool isInFrames = Accept("frames") || Accept("frame");
  // Parts of a frame round up: 2.5 frames become 3, 3 stay 3, and 0 gives the ceiling of -0.001,
  // which is 0.
  return Math::CeilToInt((isInFrames ? amount : amount / Time::kSimulatedFrame) - kFrameTolerance);
}

int64_t ScriptLine::TakeEntry(const EnumTable& table, std::string_view what) {
  for (const EnumTable::Entry& entry : table.GetEntries()) {
    if (!IsAtEnd() && EqualsIgnoringCase(entry.name, words[next].text)) {
      ++next;
      return entry.value;
    }
  }
  FailExpecting(what);
}

void ScriptLine::FailExpecting(std::string_view what) const {
  if (IsAtEnd()) Fail("expected {}, found the end of the line", what);
  Fail("expected {}, found \"{}\"", what, words[next].text);
}

}  // namespace vp
