/*
 * Converts pictures between image files, JSON and memory, and describes textures and sprites to
 * the content system. Memory holds the bottom row first, while files and JSON start at the top, so
 * each way in or out reverses the rows. Image paths reach ImportImage, which has Bitmap::Decode
 * check and unpack the bytes and wraps the result in a Texture.
 */
#include "engine/render/texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>

#include "engine/content/content.h"
#include "engine/content/describe.h"

namespace vp {
namespace {

constexpr int kChannels = 4;
constexpr int kMaxSide = 16384;

void CheckSize(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    Fail("a picture of {} by {} pixels: each side must be 1 to {}", width, height, kMaxSide);
  }
}

size_t OffsetOf(const Bitmap& bitmap, int x, int y) {
  if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) {
    Fail("pixel ({}, {}) is outside a picture of {} by {}", x, y, bitmap.width, bitmap.height);
  }
  // In a picture 4 pixels wide, pixel (2, 1) starts at byte (1 * 4 + 2) * 4 = 24.
  return (size_t{1} * y * bitmap.width + x) * kChannels;
}

/// Files have their top row first.
std::vector<uint8_t> FlipRows(const uint8_t* pixels, int width, int height) {
  const size_t rowSize = size_t{kChannels} * width;
  std::vector<uint8_t> flipped(rowSize * height);
  for (int y = 0; y < height; ++y) {
    // With three rows, row 0 goes to row 2 and row 1 stays. Flipping twice restores the picture,
    // so decoding and encoding share this.
    std::copy_n(pixels + rowSize * y, rowSize, flipped.begin() + rowSize * (height - 1 - y));
  }
  return flipped;
}

Content::Imported ImportImage(const std::string& path) {
  const std::string file = Content::ReadFile(path);
  // A picture that cannot be decoded is logged and becomes one magenta pixel, so the load still
  // yields a texture. An error from ReadFile is outside the try and goes on to the caller.
  try {
    return {Create<Texture>(Bitmap::Decode(file))};
  } catch (const Error& error) {
    Log::Error("{}: {}", path, error.what());
    return {Create<Texture>(1, 1, Color::Magenta())};
  }
}

const Content::Importer kPng(".png", &ImportImage);
const Content::Importer kJpg(".jpg", &ImportImage);
const Content::Importer kJpeg(".jpeg", &ImportImage);

}  // namespace

VP_DESCRIBE(Texture, Asset) { VP_FIELDS(wrap, filter, bitmap); }
VP_DESCRIBE(Sprite, Asset) { VP_FIELDS(texture, region, pivot, pixelsPerUnit); }

void ReadJson(const Json& json, Bitmap& bitmap) {
  const std::vector<Json>& rows = json.AsList();
  const int height = static_cast<int>(rows.size());
  // The first row sets the width. A longer row fails in SetPixel, a shorter one leaves its
  // remaining pixels clear, and an empty list fails the size check in Filled.
  const int width = rows.empty() ? 0 : static_cast<int>(rows[0].AsList().size());
  bitmap = Bitmap::Filled(width, height, Color::Clear());
  for (int y = 0; y < height; ++y) {
    int x = 0;
    for (const Json& pixel : rows[y].AsList()) {
      Color color;
      ReadJson(pixel, color);
      bitmap.SetPixel(x++, height - 1 - y, color);
    }
  }
}

Json WriteJson(const Bitmap& bitmap) {
  Json rows = Json::List();
  for (int y = bitmap.height - 1; y >= 0; --y) {
    Json row = Json::List();
    for (int x = 0; x < bitmap.width; ++x) row.Append(WriteJson(bitmap.GetPixel(x, y)));
    rows.Append(std::move(row));
  }
  return rows;
}

Bitmap Bitmap::Filled(int width, int height, Color color) {
  CheckSize(width, height);
  Bitmap bitmap{width, height, std::vector<uint8_t>(size_t{kChannels} * width * height)};
  // Converts the colour once; the loop then repeats these four bytes, so that byte 6 is a copy of
  // byte 2.
  bitmap.SetPixel(0, 0, color);
  uint8_t* const bytes = bitmap.bytes.data();
  for (size_t i = kChannels, end = bitmap.bytes.size(); i < end; ++i)
    bytes[i] = bytes[i % kChannels];
  return bitmap;
}

Bitmap Bitmap::Decode(std::string_view file) {
  // The kind is told by the leading bytes and not by the file's extension, so a PNG named ".jpg"
  // loads too.
  const bool isPng = file.starts_with("\x89PNG");
  if (!isPng && !file.starts_with("\xff\xd8")) Fail("the picture is neither PNG nor JPEG");
  // The decoder fills a JPEG that was cut short with grey, and reports nothing.
  if (!isPng && file.rfind("\xff\xd9") == std::string_view::npos) Fail("the picture is cut short");

  const auto* data = reinterpret_cast<const stbi_uc*>(file.data());
  const int size = static_cast<int>(std::min<size_t>(file.size(), Math::kMaxInt));
  int width = 0;
  int height = 0;
  int channels = 0;
  // Reads the header alone first, so that an oversized picture is refused before memory is taken
  // for its pixels.
  if (stbi_info_from_memory(data, size, &width, &height, &channels)) CheckSize(width, height);
  // The last argument asks for four channels whatever the file has; `channels` receives the file's
  // own count. The pointer frees the decoder's buffer even if FlipRows throws.
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data, size, &width, &height, &channels, kChannels), &stbi_image_free);
  if (!pixels) Fail("the picture is broken or cut short");
  return {width, height, FlipRows(pixels.get(), width, height)};
}

std::string Bitmap::EncodePng() const {
  std::string file;
  // The encoder may deliver the file in several pieces, so each is appended. It takes a plain
  // function pointer, hence no captures and the string passed as context.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
  };
  const std::vector<uint8_t> rows = FlipRows(bytes.data(), width, height);
  // The final 0 is the stride and means that rows follow each other without padding.
  if (!stbi_write_png_to_func(append, &file, width, height, kChannels, rows.data(), 0)) {
    Fail("cannot encode a picture of {} by {} pixels", width, height);
  }
  return file;
}

Color Bitmap::GetPixel(int x, int y) const {
  const uint8_t* pixel = &bytes.at(OffsetOf(*this, x, y));
  return Color::FromBytes(pixel[0], pixel[1], pixel[2], pixel[3]);
}

void Bitmap::SetPixel(int x, int y, Color color) {
  uint8_t* pixel = &bytes.at(OffsetOf(*this, x, y));
  for (int i = 0; i < kChannels; ++i) {
    // Clamping comes first, as a value beyond 0..1 would not fit a byte: 0.2 is stored as 51, and
    // 2.0 as 255.
    pixel[i] = static_cast<uint8_t>(Math::RoundToInt(Math::Clamp01(color[i]) * 255.0f));
  }
}

Texture::Texture(int width, int height, Color fill) : bitmap(Bitmap::Filled(width, height, fill)) {}
Texture::Texture(Bitmap pixels) : bitmap(std::move(pixels)) {}

Vec2 Sprite::GetSize() const {
  if (!texture) return Vec2::One();
  const Vec2Int pixels{texture->GetWidth(), texture->GetHeight()};
  // A 200 by 100 texture with a region of size (0.5, 1) at 100 pixels per unit gives 1 by 1.
  return Scale(pixels.ToFloat(), region.GetSize()) / pixelsPerUnit;
}

}  // namespace vp
