#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/enum.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/scene/asset.h"

namespace vp {

class Json;

/// Pixels of four bytes (red, green, blue, alpha), row by row from the bottom left.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;

  static Bitmap Filled(int width, int height, Color color);
  /// From a PNG or JPEG file's bytes. Throws when they are broken.
  static Bitmap Decode(std::string_view file);
  std::string EncodePng() const;

  /// Both throw outside the bitmap.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
};
/// In content, a list of rows of colours, the top row first.
void ReadJson(const Json& json, Bitmap& bitmap);
Json WriteJson(const Bitmap& bitmap);

enum class TextureWrap { Repeat, Clamp, Mirror };
VP_ENUM(TextureWrap, Repeat, Clamp, Mirror);
enum class TextureFilter { Nearest, Linear, Mipmapped };
VP_ENUM(TextureFilter, Nearest, Linear, Mipmapped);

/// A picture for shaders; (0, 0) is its bottom left. A ".png" or ".jpg" file loads as one.
class Texture final : public Asset {
 public:
  TextureWrap wrap = TextureWrap::Repeat;
  TextureFilter filter = TextureFilter::Mipmapped;

  /// One white pixel.
  Texture() : Texture(1, 1, Color::White()) {}
  Texture(int width, int height, Color fill = Color::Clear());
  explicit Texture(Bitmap pixels);

  int GetWidth() const { return bitmap.width; }
  int GetHeight() const { return bitmap.height; }
  const Bitmap& GetBitmap() const { return bitmap; }
  /// Marks it for another upload. The bytes must stay in step with the size.
  Bitmap& EditBitmap() {
    ++version;
    return bitmap;
  }
  uint32_t GetVersion() const { return version; }

  /// The graphics device's copy.
  mutable std::shared_ptr<void> deviceCopy;

 private:
  VP_DESCRIBED(Texture);

  Bitmap bitmap;
  uint32_t version = 1;
};

/// A part of a texture with a size in the world.
class Sprite final : public Asset {
 public:
  Ref<Texture> texture;
  Rect region{0.0f, 0.0f, 1.0f, 1.0f};  ///< In texture coordinates.
  Vec2 pivot{0.5f, 0.5f};               ///< Within the region, 0..1.
  float pixelsPerUnit = 100.0f;

  /// In metres.
  Vec2 GetSize() const;

 private:
  VP_DESCRIBED(Sprite);
};

}  // namespace vp
