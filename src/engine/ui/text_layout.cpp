/*
 * Breaks styled characters into lines and measures them. The characters are first collected with
 * their advances; `FillLine` then sets their positions line by line and answers where each line
 * ends, and `MeasureLine` gives its width without trailing blanks. Positions run from the start of
 * their own line, and alignment is left to the caller.
 */
#include "engine/ui/text_layout.h"

#include "engine/ui/font.h"

namespace vp {
namespace {

constexpr float kSpacesPerTab = 4.0f;
// Rounding could otherwise push the last word of such a text onto another line.
constexpr float kFitTolerance = 1e-4f;  // ems; a text fits a box of its own measured width

bool IsBold(const StyledCharacter& character) { return HasAny(character.style, FontStyle::Bold); }

float GetAdvance(const Font& font, const StyledCharacter& character) {
  if (character.code == '\t') return kSpacesPerTab * font.GetAdvance(' ', IsBold(character));
  // Control characters, the new line among them, take no width.
  return character.code < ' ' ? 0.0f : font.GetAdvance(character.code, IsBold(character));
}

/// Places characters from `first` on until the line is full, and answers the last that it holds.
int FillLine(std::vector<PlacedCharacter>& characters, int first, const Font& font,
             const TextLayoutOptions& options) {
  const int count = static_cast<int>(characters.size());
  const float limit = options.maxWidth + kFitTolerance * options.fontSize;
  int lastBreak = -1;
  float pen = 0.0f;
  for (int i = first; i < count; ++i) {
    PlacedCharacter& character = characters[i];
    if (i > first) {
      pen += font.GetKerning(characters[i - 1].code, character.code, IsBold(character)) *
             options.fontSize;
    }
    // Characters after the break get a position here too, which the call for the next line
    // overwrites.
    character.x = pen;
    pen += character.advance;
    if (character.code == '\n') return i;
    // Blanks may hang over the limit, and the first character stays even if it is too wide, so
    // each line makes progress. With advances of 10 and a limit of 45, "ab cd" passes it at the d,
    // and the line ends with the space; a word with no break before it is split instead.
    if (pen > limit && i > first && !character.IsBlank()) return lastBreak >= 0 ? lastBreak : i - 1;
    if (character.IsBlank() || character.code == '-') lastBreak = i;
  }
  return count - 1;
}

float MeasureLine(const std::vector<PlacedCharacter>& characters, int first, int last) {
  while (last >= first && characters[last].IsBlank()) --last;
  // A line of nothing but blanks has no width.
  return last < first ? 0.0f : characters[last].x + characters[last].advance;
}

}  // namespace

TextLayout LayOutText(std::string_view text, const Font& font, const TextLayoutOptions& options) {
  TextLayout layout;
  LayOutText(text, font, options, layout);
  return layout;
}

void LayOutText(std::string_view text, const Font& font, const TextLayoutOptions& options,
                TextLayout& layout) {
  layout.characters.clear();
  layout.lines.clear();
  layout.lineStep = 0.0f;
  layout.size = Vec2();
  ParseRichText(text, options.style, options.readTags, [&](const StyledCharacter& character) {
    layout.characters.push_back({character, 0.0f, GetAdvance(font, character) * options.fontSize});
  });
  // An empty text has no lines and no size; the height below counts on at least one line.
  if (layout.characters.empty()) return;

  for (int first = 0; first < std::ssize(layout.characters);) {
    const int last = FillLine(layout.characters, first, font, options);
    layout.lines.push_back({first, last, MeasureLine(layout.characters, first, last)});
    layout.size.x = Math::Max(layout.size.x, layout.lines.back().width);
    first = last + 1;
  }
  const float lineHeight = font.GetLineHeight() * options.fontSize;
  layout.lineStep = lineHeight * options.lineSpacing;
  // Line spacing applies between lines and not after the last: three lines of height 10 at a
  // spacing of 1.5 take 10 + 2 * 15 = 40.
  layout.size.y = lineHeight + layout.lineStep * float(layout.lines.size() - 1);
}

}  // namespace vp
