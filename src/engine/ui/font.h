#pragma once

#include <memory>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/scene/asset.h"

namespace vp {

/// A glyph as a signed distance field: 128 on the outline, more inside.
struct GlyphImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> distances;  ///< Row by row, from the top.
  Rect box;                        ///< What the image covers, in ems from the pen on the baseline.
};

/// A typeface in its regular and bold weights. Measures are in ems.
class Font final : public Asset {
 public:
  Font();
  ~Font() override;

  /// What a text without a font of its own uses.
  static Ref<Font> GetDefault();

  /// These throw when a font file cannot be read. A character that the font lacks shows as its
  /// placeholder box.
  float GetAscent() const;
  float GetLineHeight() const;
  float GetAdvance(char32_t character, bool bold) const;
  float GetKerning(char32_t left, char32_t right, bool bold) const;
  GlyphImage Rasterize(char32_t character, bool bold) const;

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(Font);
  class Face;

  Face& GetFace(bool bold) const;

  // Files of the content folder, or else the bare names of installed DejaVu fonts.
  std::string file = "DejaVuSans.ttf";
  std::string boldFile = "DejaVuSans-Bold.ttf";

  mutable std::unique_ptr<Face> faces[2];
};

}  // namespace vp
