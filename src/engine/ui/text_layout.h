#pragma once

#include "engine/ui/rich_text.h"

namespace vp {

class Font;

/// A character with its place on its line.
struct PlacedCharacter : StyledCharacter {
  float x = 0.0f;  ///< Of the pen, from the start of the line.
  float advance = 0.0f;

  bool IsBlank() const { return code <= ' '; }
};

struct TextLine {
  /// Indices into the layout's characters. The last is the blank or the line break that ends the
  /// line, if one does.
  int firstCharacter = 0;
  int lastCharacter = 0;
  float width = 0.0f;  ///< Without trailing blanks.
};

/// A text broken into lines, in the unit of its font size. An empty text has no lines.
struct TextLayout {
  std::vector<PlacedCharacter> characters;  ///< Tags are not among them.
  std::vector<TextLine> lines;
  float lineStep = 0.0f;  ///< From one baseline to the next.
  Vec2 size;
};

struct TextLayoutOptions {
  float fontSize = 1.0f;  ///< The length of an em.
  float lineSpacing = 1.0f;
  float maxWidth = Math::kInfinity;
  FontStyle style = FontStyle::Normal;
  bool readTags = true;
};

/// Lines break at line feeds, after blanks and hyphens, and inside a word only when it is wider
/// than a whole line.
TextLayout LayOutText(std::string_view text, const Font& font, const TextLayoutOptions& options);
/// The same into `layout`, whose lists keep their room: a text laid out again as it changes takes
/// nothing more from the heap once it has been as long.
void LayOutText(std::string_view text, const Font& font, const TextLayoutOptions& options,
                TextLayout& layout);

}  // namespace vp
