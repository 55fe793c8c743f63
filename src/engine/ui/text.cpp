/*
 * Lays out a string and turns it into quads, one for each visible character and one for each
 * stretch of underline or strikethrough, all from the one atlas texture. The layout is cached and
 * made on demand: setters and field changes discard it by resetting `layoutWidth`, and `GetLayout`
 * makes it again when that is empty or differs from the present width. Code that reads `layout`
 * directly must therefore have called `GetLayout` first.
 */
#include "engine/ui/text.h"

#include "engine/content/content.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/prelude.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"

namespace vp {
namespace {

constexpr Bounds kGiantBounds = Bounds::FromCenterSize(Vec3::Zero(), Vec3::Splat(1e8f));
constexpr float kItalicSlant = 0.2f;
/// Characters that a text has room for as it is made, such as a counter's or a line of a display,
/// so that changing it takes nothing from the heap, also when it wakes in the middle of play.
constexpr size_t kTextRoom = 64;

// In ems; the heights are from the baseline.
constexpr float kRuleThickness = 0.06f;
constexpr std::pair<FontStyle, float> kRuleHeights[] = {{FontStyle::Underline, -0.16f},
                                                        {FontStyle::Strikethrough, 0.26f}};

}  // namespace

VP_DESCRIBE(Text, Graphic) {
  VP_FIELDS(text, font, fontSize, fontStyle, alignment, lineSpacing, wrap, richText,
            useGiantBounds);
  VP_OPERATION_AS("SetText", [](Text& self, std::string value) { self.SetText(value); });
  VP_OPERATIONS(SetFontSize);
}

template <class T>
void Text::SetLayoutField(T& field, const T& value) {
  // Setting the same value each frame costs neither a layout nor a mesh.
  if (field == value) return;
  field = value;
  layoutWidth.reset();
  MarkDirty();
}

void Text::SetText(std::string_view newText) {
  if (text == newText) return;
  // In place, so that a text that changes often keeps its room.
  text.assign(newText);
  layoutWidth.reset();
  MarkDirty();
}

void Text::SetFont(Ref<Font> newFont) { SetLayoutField(font, newFont); }
void Text::SetFontSize(float size) { SetLayoutField(fontSize, size); }
void Text::SetFontStyle(FontStyle style) { SetLayoutField(fontStyle, style); }
void Text::SetAlignment(Alignment newAlignment) { SetLayoutField(alignment, newAlignment); }
void Text::SetUseGiantBounds(bool enable) {
  // There is no early return for an unchanged value, because `WhenWoken` relies on this to apply
  // the bounds for a flag that is already set.
  useGiantBounds = enable;
  if (enable) {
    SetLocalBounds(kGiantBounds);
  } else {
    ResetLocalBounds();
  }
}

Text::Text() { text.reserve(kTextRoom); }

void Text::WhenWoken() {
  Graphic::WhenWoken();
  if (useGiantBounds) SetUseGiantBounds(true);
}

void Text::WhenFieldsChanged() {
  Graphic::WhenFieldsChanged();
  // Any of the fields may have changed, so the layout can't be kept.
  layoutWidth.reset();
}

Ref<Material> Text::GetDefaultMaterial() const {
  return Content::Load<Material>("materials/ui#text");
}

const Font& Text::GetFontOrDefault() const { return font ? *font : *Font::GetDefault(); }

TextLayoutOptions Text::GetOptions(float width) const {
  // An infinite width keeps the lines from being broken except at new lines.
  return {fontSize, lineSpacing, wrap ? width : Math::kInfinity, fontStyle, richText};
}

const TextLayout& Text::GetLayout() const {
  const float width = GetUiRect() ? GetRect().width : Math::kInfinity;
  // An empty `layoutWidth` differs from any width, and infinity equals itself, so text without a
  // `UiRect` is cached as well.
  if (layoutWidth != width) {
    // Written into the existing object, so that its vectors can keep their storage.
    LayOutText(text, GetFontOrDefault(), GetOptions(width), layout);
    layoutWidth = width;
  }
  return layout;
}

std::string_view Text::GetLineText(int line) const {
  // This call brings `layout` up to date for the lines below, and `at` throws for a bad line.
  const TextLine& range = GetLayout().lines.at(line);
  // Cut from the source by bytes, so tags between the two characters are included, while those
  // before the first or after the last are not.
  const size_t begin = layout.characters[range.firstCharacter].sourceBegin;
  return std::string_view(text).substr(begin,
                                       layout.characters[range.lastCharacter].sourceEnd - begin);
}

Vec2 Text::GetPreferredSize(std::string_view otherText, float width) const {
  // Uses a layout of its own and leaves the cached one alone.
  return LayOutText(otherText, GetFontOrDefault(), GetOptions(width)).size;
}

void Text::FillMesh(MeshData& vertices) {
  static const PropertyId kMainTex("_MainTex");
  GetOverrides().SetTexture(kMainTex, GlyphAtlas::Get().GetTexture());

  const Rect area = GetRect();
  const Vec2 spare = GetSpareShares(alignment);
  // `GetLayout` refreshes the layout that the loop reads. The spare height may be negative: with a
  // share of 0.5, a text 40 high in an area of 100 starts 30 below the top, and one 100 high in an
  // area of 40 starts 30 above it.
  const float top = area.GetMax().y - (area.height - GetLayout().size.y) * spare.y;
  float baseline = top - GetFontOrDefault().GetAscent() * fontSize;
  for (const TextLine& line : layout.lines) {
    const Vec2 lineStart(area.x + (area.width - line.width) * spare.x, baseline);
    for (int i = line.firstCharacter; i <= line.lastCharacter; ++i) {
      const PlacedCharacter& character = layout.characters[i];
      if (!character.IsBlank()) AddCharacter(vertices, character, lineStart);
      // The width of a line leaves out its trailing blanks, so rules run under the spaces between
      // words but stop at the last visible character.
      if (character.x < line.width) AddRules(vertices, character, lineStart);
    }
    baseline -= layout.lineStep;
  }
}

Color Text::GetColorOf(const PlacedCharacter& character) const {
  // A tag's colour replaces the text's, but their alphas multiply, so that fading the text also
  // fades tagged parts: 0.5 and 0.5 give 0.25.
  return character.color ? character.color->WithAlpha(character.color->a * GetAlpha()) : GetColor();
}

void Text::AddCharacter(MeshData& vertices, const PlacedCharacter& character,
                        Vec2 lineStart) const {
  const bool isBold = HasAny(character.style, FontStyle::Bold);
  const auto& [box, uv] = GlyphAtlas::Get().GetGlyph(GetFontOrDefault(), character.code, isBold);
  const float slant = HasAny(character.style, FontStyle::Italic) ? kItalicSlant : 0.0f;
  const auto corner = [&](float x, float y) {
    // The slant shifts a point in proportion to its height over the baseline: half an em up, it
    // moves right by 0.1 em, which is 2 units at a size of 20. Points below the baseline move
    // left.
    return Vec3(lineStart + Vec2(character.x, 0.0f) + Vec2(x + y * slant, y) * fontSize);
  };
  const Vec2 low = box.GetMin();
  const Vec2 high = box.GetMax();
  vertices.AddQuad(
      {corner(low.x, low.y), corner(low.x, high.y), corner(high.x, high.y), corner(high.x, low.y)},
      GetColorOf(character), uv.GetMin(), uv.GetMax());
}

void Text::AddRules(MeshData& vertices, const PlacedCharacter& character, Vec2 lineStart) const {
  for (const auto& [style, height] : kRuleHeights) {
    if (!HasAny(character.style, style)) continue;
    // The height is that of the lower edge: at a size of 50, an underline reaches from 8 to 5
    // units below the baseline.
    const Rect rule{lineStart.x + character.x, lineStart.y + height * fontSize, character.advance,
                    kRuleThickness * fontSize};
    // Both corners get the same spot, so the whole rule samples the solid part of the atlas.
    const Vec2 solid = GlyphAtlas::Get().GetSolidUv();
    AddRectangle(vertices, rule, GetColorOf(character), Rect::FromMinMax(solid, solid));
  }
}

}  // namespace vp
