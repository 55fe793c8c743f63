/*
 * Packs glyph images into one shared texture, left to right along shelves that stack upwards.
 * `GetGlyph` rasterises each combination of font, character and weight at its first request and
 * answers from the map afterwards. `Insert` only ever moves onward, so space once taken is not
 * reused.
 */
#include "engine/ui/glyph_atlas.h"

#include "engine/base/immortal.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace vp {
namespace {

constexpr int kSide = 1024;  // room for about 750 glyphs
constexpr int kGap = 1;
constexpr int kSolidSide = 4;

}  // namespace

GlyphAtlas::GlyphAtlas() : texture(Create<Texture>(kSide, kSide, Color::White().WithAlpha(0.0f))) {
  texture->SetName("Glyph atlas");
  texture->wrap = TextureWrap::Clamp;
  texture->filter = TextureFilter::Linear;
  const std::vector<uint8_t> inside(kSolidSide * kSolidSide, 255);
  // The centre of a patch that is all inside, so linear filtering reaches no neighbouring texels.
  solidUv = Insert({kSolidSide, kSolidSide, inside, {}}).uv.GetCenter();
}

GlyphAtlas& GlyphAtlas::Get() { return Immortal<GlyphAtlas>(); }

const GlyphAtlas::Glyph& GlyphAtlas::GetGlyph(const Font& font, char32_t character, bool bold) {
  const auto [entry, isNew] = glyphs.try_emplace({font.GetInstanceId(), character, bold});
  // A blank result from a full atlas is kept too, so that glyph is not tried again.
  if (isNew) entry->second = Insert(font.Rasterize(character, bold));
  return entry->second;
}

GlyphAtlas::Glyph GlyphAtlas::Insert(const GlyphImage& image) {
  if (shelfX + image.width > kSide) {
    shelfX = 0;
    shelfY += std::exchange(shelfHeight, 0) + kGap;
  }
  if (image.width > kSide || shelfY + image.height > kSide) {
    Log::Warning("The glyph atlas is full; a character stays blank");
    return {};
  }

  std::vector<uint8_t>& bytes = texture->EditBitmap().bytes;
  for (int row = 0; row < image.height; ++row) {
    // Images run from the top row down and the texture from the bottom up: row 0 of a 10-pixel
    // image lands at `shelfY` + 9.
    const int y = shelfY + image.height - 1 - row;
    for (int x = 0; x < image.width; ++x) {
      bytes[(y * kSide + shelfX + x) * 4 + 3] = image.distances[row * image.width + x];
    }
  }
  const auto toUv = [](int pixels) { return float(pixels) / kSide; };
  const Rect uv{toUv(shelfX), toUv(shelfY), toUv(image.width), toUv(image.height)};
  shelfX += image.width + kGap;
  shelfHeight = Math::Max(shelfHeight, image.height);
  return {image.box, uv};
}

}  // namespace vp
