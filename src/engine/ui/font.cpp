/*
 * Reads glyph measures and distance-field images from scalable font files through FreeType. Each
 * weight's file is opened on first use and then kept, and all faces share one library. Measures
 * are read in the font's own units and divided by its em size; only `Rasterize` works in pixels,
 * at a fixed size, and converts its box back to ems.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_MODULE_H

#include <fstream>
#include <sstream>

#include "engine/base/immortal.h"
#include "engine/content/content.h"
#include "engine/content/describe.h"

namespace vp {
namespace {

constexpr std::string_view kInstalledFonts = "/usr/share/fonts/truetype/dejavu/";
constexpr int kPixelsPerEm = 40;
// FreeType pads the image by this much on each side, so a glyph's box is 8 pixels, or 0.2 em,
// wider and taller than its plain bitmap.
constexpr int kSpread = 4;  // pixels of distance on either side of the outline

struct FreeType {
  FreeType() {
    if (FT_Init_FreeType(&library)) Fail("FreeType could not start");
    // "bsdf" is the FreeType renderer that takes distances from a bitmap, the one `Rasterize` ends
    // up using.
    FT_Property_Set(library, "bsdf", "spread", &kSpread);
  }
  FT_Library library = nullptr;
};

std::string ReadFontFile(const std::string& name) {
  // A name with a slash is read as content even when no such file is there; only bare names go on
  // to the installed fonts.
  if (Content::HasFile(name) || name.find('/') != std::string::npos) return Content::ReadFile(name);
  std::ifstream stream(std::string(kInstalledFonts) + name, std::ios::binary);
  if (!stream)
    Fail("font \"{}\" is neither in the content folder nor in {}", name, kInstalledFonts);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return std::move(bytes).str();
}

}  // namespace

/// One open font file.
class Font::Face {
 public:
  explicit Face(const std::string& name) : bytes(ReadFontFile(name)) {
    const auto* data = reinterpret_cast<const FT_Byte*>(bytes.data());
    if (FT_New_Memory_Face(Immortal<FreeType>().library, data, FT_Long(bytes.size()), 0, &face)) {
      Fail("\"{}\" is not a font file", name);
    }
    if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, kPixelsPerEm)) {
      // The destructor does not run when a constructor throws, so the face is closed by hand here.
      FT_Done_Face(face);
      Fail("font \"{}\" has no outlines", name);
    }
  }
  ~Face() { FT_Done_Face(face); }

  FT_UInt IndexOf(char32_t character) const { return FT_Get_Char_Index(face, character); }
  float ToEms(FT_Long units) const { return float(units) / float(face->units_per_EM); }

  std::string bytes;  // FreeType reads them for as long as the face is open
  FT_Face face = nullptr;
};

VP_DESCRIBE(Font, Asset) { VP_FIELDS(file, boldFile); }

// Defined here because destroying the `unique_ptr` members needs the complete `Face`.
Font::Font() = default;
Font::~Font() = default;

Ref<Font> Font::GetDefault() {
  static Ref<Font> font;
  if (!font) {
    font = Create<Font>();
    font->SetName("Default font");
  }
  return font;
}

void Font::WhenLoaded() {
  // Opens both weights up front, so that an unreadable file shows at loading and not at the first
  // text.
  GetFace(false);
  GetFace(true);
}

Font::Face& Font::GetFace(bool bold) const {
  std::unique_ptr<Face>& face = faces[bold];
  // When opening throws, the slot stays empty and the next call tries again.
  if (!face) face = std::make_unique<Face>(bold ? boldFile : file);
  return *face;
}

float Font::GetAscent() const { return GetFace(false).ToEms(GetFace(false).face->ascender); }

float Font::GetLineHeight() const { return GetFace(false).ToEms(GetFace(false).face->height); }

float Font::GetAdvance(char32_t character, bool bold) const {
  const Face& face = GetFace(bold);
  FT_Fixed advance = 0;
  // Without scaling the advance comes in font units, as `ToEms` expects: 1229 units of 2048 give
  // about 0.6 em. Scaled, it would be in 16.16 pixels.
  FT_Get_Advance(face.face, face.IndexOf(character), FT_LOAD_NO_SCALE, &advance);
  return face.ToEms(advance);
}

float Font::GetKerning(char32_t left, char32_t right, bool bold) const {
  const Face& face = GetFace(bold);
  FT_Vector kerning{};
  FT_Get_Kerning(face.face, face.IndexOf(left), face.IndexOf(right), FT_KERNING_UNSCALED, &kerning);
  return face.ToEms(kerning.x);
}

GlyphImage Font::Rasterize(char32_t character, bool bold) const {
  const Face& face = GetFace(bold);
  const FT_GlyphSlot slot = face.face->glyph;
  // Distances taken from a bitmap are quicker than those from the outline, and survive overlaps.
  const auto flags = FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
  // The load renders an ordinary bitmap, and the second render turns that into distances. A blank
  // such as the space has no width and leaves with an empty image before that.
  if (FT_Load_Glyph(face.face, face.IndexOf(character), flags) || slot->bitmap.width == 0 ||
      FT_Render_Glyph(slot, FT_RENDER_MODE_SDF)) {
    return {};
  }

  GlyphImage image;
  image.width = static_cast<int>(slot->bitmap.width);
  image.height = static_cast<int>(slot->bitmap.rows);
  for (int row = 0; row < image.height; ++row) {
    // Rows in the slot may be padded, so the step is the pitch and not the width. The copy is
    // needed because the next load reuses the slot.
    const uint8_t* start = slot->bitmap.buffer + ptrdiff_t{row} * slot->bitmap.pitch;
    image.distances.insert(image.distances.end(), start, start + image.width);
  }
  const auto toEms = [](int pixels) { return float(pixels) / kPixelsPerEm; };
  // `bitmap_top` measures from the baseline up to the top row, so subtracting the height gives the
  // bottom edge: 30 - 38 = -8 pixels, or -0.2 em.
  image.box = {toEms(slot->bitmap_left), toEms(slot->bitmap_top - image.height), toEms(image.width),
               toEms(image.height)};
  return image;
}

}  // namespace vp
