#pragma once

#include <map>
#include <tuple>

#include "engine/math/geometry.h"
#include "engine/scene/object.h"

namespace vp {

class Font;
class Texture;
struct GlyphImage;

/// The one texture that holds every glyph drawn so far, of all fonts, as distances in its alpha.
class GlyphAtlas {
 public:
  struct Glyph {
    Rect box;  ///< In ems from the pen. It has no area when there is nothing to draw.
    Rect uv;
  };

  GlyphAtlas();
  static GlyphAtlas& Get();

  Ref<Texture> GetTexture() const { return texture; }
  /// Adds the glyph on first use. When the atlas is full, it warns and leaves the glyph blank.
  const Glyph& GetGlyph(const Font& font, char32_t character, bool bold);
  /// A spot that is all inside, for lines under and through text.
  Vec2 GetSolidUv() const { return solidUv; }

 private:
  Glyph Insert(const GlyphImage& image);

  Ref<Texture> texture;
  std::map<std::tuple<int, char32_t, bool>, Glyph> glyphs;  // by the font's instance id
  Vec2 solidUv;
  int shelfX = 0;
  int shelfY = 0;
  int shelfHeight = 0;
};

}  // namespace vp
