/*
 * Loads a glTF file, text or binary, and gives bounds-checked access to its numbers and images.
 * The constructor checks the binary header and the JSON before the parser sees them, and routes
 * the parser's file access through Content. Reads of numbers then go from accessor to buffer view
 * to buffer: Read finds the bytes with GetView, decodes them as doubles with ReadElements, lays
 * sparse replacements on top and rejects numbers that are not finite. ReadFloats and ReadIntegers
 * narrow the result.
 */
#include "engine/render/gltf/gltf_file.h"

#include <cstring>
#include <filesystem>

#include "engine/content/content.h"
#include "engine/content/json.h"

namespace vp::gltf {
namespace {

// Limits what a single accessor can make us allocate, as one without a buffer view needs no bytes
// in the file to back its count. ReadIntegers also takes it as the largest index.
constexpr size_t kMaxElements = size_t{1} << 24;

// Works on the text alone, without touching the disk: "models/../textures/a.bin" becomes
// "textures/a.bin".
std::string Normalize(const std::string& path, void*) {
  return std::filesystem::path(path).lexically_normal().generic_string();
}

bool Exists(const std::string& path, void*) { return Content::HasFile(path); }

bool ReadWhole(std::vector<unsigned char>* bytes, std::string*, const std::string& path, void*) {
  const std::string file = Content::ReadFile(path);
  bytes->assign(file.begin(), file.end());
  return true;
}

/// The parser hands over the bytes of a buffer view unchecked: `ReadImage` fetches those itself.
bool KeepEncoded(tinygltf::Image* image, int, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
  if (image->bufferView < 0) image->image.assign(bytes, bytes + size);
  return true;
}

/// The JSON of a binary file, after checking the sizes in its header.
std::string_view GetJsonChunk(std::string_view file) {
  // The file's header has three words (magic, version, total size), and the first chunk's header
  // two (size, type).
  constexpr size_t kHeaderSize = 20;
  uint32_t header[kHeaderSize / sizeof(uint32_t)];
  if (file.size() < kHeaderSize) Fail("the file is cut short");
  std::memcpy(header, file.data(), kHeaderSize);
  const size_t total = header[2];
  const size_t jsonSize = header[3];
  if (total > file.size() || kHeaderSize + jsonSize > total) Fail("the file is cut short");

  constexpr size_t kChunkHeaderSize = 8;
  // What follows the JSON is the binary chunk with its own header. With a total of 1000 and 400
  // bytes of JSON, 580 are left, so the chunk may claim at most 572. Bytes of the file beyond the
  // total are ignored.
  const size_t rest = total - kHeaderSize - jsonSize;
  if (rest > 0) {
    uint32_t binarySize = 0;
    if (rest < kChunkHeaderSize) Fail("the file is cut short");
    std::memcpy(&binarySize, file.data() + kHeaderSize + jsonSize, sizeof binarySize);
    if (binarySize > rest - kChunkHeaderSize) Fail("the file is cut short");
  }
  return file.substr(kHeaderSize, jsonSize);
}

template <class T>
double ReadComponent(const unsigned char* bytes, bool isNormalized) {
  T value;
  // Copied because the bytes need not be aligned for T.
  std::memcpy(&value, bytes, sizeof value);
  if (!isNormalized || std::is_floating_point_v<T>) return value;
  // Signed types reach one step further below zero than above: -128 / 127 is about -1.008, and is
  // raised to -1.
  return Math::Max(static_cast<double>(value) / std::numeric_limits<T>::max(), -1.0);
}

// Where an accessor's elements lie in a buffer view, and how to decode them. `offset` counts from
// the start of the view.
struct Layout {
  size_t offset;
  size_t stride;  // 0 for packed elements
  size_t count;
  int width;
  int componentType;
  bool isNormalized;
};

template <class T>
std::vector<double> ReadAs(std::span<const unsigned char> view, const Layout& layout) {
  const size_t size = sizeof(T) * layout.width;
  const size_t stride = layout.stride > 0 ? layout.stride : size;
  // Has to come before the check below, where `count - 1` would wrap around.
  if (layout.count == 0) return {};
  // Subtracts and divides rather than adding and multiplying, so that huge values from the file
  // cannot wrap. The last element needs its own size but not a full stride. In a view of 100
  // bytes, elements of 12 bytes at offset 4 with stride 16 give (100 - 4 - 12) / 16 = 5, so 6 fit;
  // the last one ends at byte 96.
  if (layout.offset > view.size() || size > view.size() - layout.offset ||
      layout.count - 1 > (view.size() - layout.offset - size) / stride) {
    Fail("an accessor reaches outside its buffer view");
  }
  std::vector<double> numbers;
  numbers.reserve(layout.count * layout.width);
  for (size_t i = 0; i < layout.count; ++i) {
    for (size_t at = 0; at < size; at += sizeof(T)) {
      numbers.push_back(
          ReadComponent<T>(&view[layout.offset + i * stride + at], layout.isNormalized));
    }
  }
  return numbers;
}

std::vector<double> ReadElements(std::span<const unsigned char> view, const Layout& layout) {
  switch (layout.componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      return ReadAs<int8_t>(view, layout);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return ReadAs<uint8_t>(view, layout);
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return ReadAs<int16_t>(view, layout);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return ReadAs<uint16_t>(view, layout);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      return ReadAs<uint32_t>(view, layout);
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return ReadAs<float>(view, layout);
  }
  Fail("an accessor has the unknown component type {}", layout.componentType);
}

}  // namespace

// Mirrors on both sides: the right one takes a point back to the file's space, the left one
// returns the result to the engine's. This flips the sign of the first row and the first column
// except for their shared corner. Number 12, for example, is row 0 of column 3, the x of the
// translation, and is negated. `numbers` may be longer than sixteen but not shorter.
Mat4 MirrorMatrix(std::span<const float> numbers) {
  constexpr Mat4 kMirror = Mat4::Scaling(Mirror(Vec3::One()));
  Mat4 matrix;
  for (int i = 0; i < 16; ++i) matrix.At(i % 4, i / 4) = numbers[i];
  return kMirror * matrix * kMirror;
}

File::File(const std::string& path) {
  const std::string bytes = Content::ReadFile(path);
  const bool isBinary = bytes.starts_with("glTF");
  Json::Parse(isBinary ? GetJsonChunk(bytes) : bytes);  // unlike the parser, limits the nesting

  tinygltf::TinyGLTF parser;
  parser.SetFsCallbacks({&Exists, &Normalize, &ReadWhole, nullptr, nullptr});
  parser.SetImageLoader(&KeepEncoded, nullptr);
  // Relative names of buffers and images are resolved against this folder.
  const std::string folder = std::filesystem::path(path).parent_path();
  const auto size = static_cast<unsigned>(bytes.size());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::string error;
  std::string warning;
  const bool isParsed =
      isBinary ? parser.LoadBinaryFromMemory(&model, &error, &warning, data, size, folder)
               : parser.LoadASCIIFromString(&model, &error, &warning, bytes.data(), size, folder);
  if (!isParsed) Fail("{}", error.substr(0, error.find('\n')));
  // Extensions that the file merely uses, without requiring them, do not stop the import.
  for (const std::string& extension : model.extensionsRequired) {
    if (extension != "KHR_materials_unlit") Fail("it needs the extension {}", extension);
  }
}

std::vector<float> File::ReadFloats(int accessor, int width) const {
  const std::vector<double> numbers = Read(accessor, width);
  // Each number came from a float or an integer of at most 32 bits, so it is still finite as a
  // float.
  return {numbers.begin(), numbers.end()};
}

std::vector<int> File::ReadIntegers(int accessor, int width) const {
  std::vector<int> integers;
  for (double number : Read(accessor, width)) {
    // Checked before the cast, because converting a double that does not fit an int is undefined.
    if (number < 0 || number > kMaxElements) Fail("accessor {} has the index {}", accessor, number);
    integers.push_back(static_cast<int>(number));
  }
  return integers;
}

int File::GetWidth(int accessor) const {
  return tinygltf::GetNumComponentsInType(At(model.accessors, accessor, "accessor").type);
}

// The result points into `model`, so it must not outlive this File. The bytes come from a buffer
// view or from the copy that KeepEncoded made.
std::string_view File::ReadImage(int index) const {
  const tinygltf::Image& image = At(model.images, index, "image");
  const auto bytes = image.bufferView >= 0 ? GetView(image.bufferView) : std::span(image.image);
  if (bytes.empty()) Fail("the image \"{}\" is missing", image.uri);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::span<const unsigned char> File::GetView(int index) const {
  const tinygltf::BufferView& view = At(model.bufferViews, index, "buffer view");
  const std::span bytes(At(model.buffers, view.buffer, "buffer").data);
  // The offset is tested first, so that the subtraction cannot wrap.
  if (view.byteOffset > bytes.size() || view.byteLength > bytes.size() - view.byteOffset) {
    Fail("buffer view {} reaches outside its buffer", index);
  }
  return bytes.subspan(view.byteOffset, view.byteLength);
}

std::vector<double> File::Read(int index, int width) const {
  const tinygltf::Accessor& accessor = At(model.accessors, index, "accessor");
  // Callers step through the numbers by `width`, so a mismatch would misalign them or run past the
  // end.
  if (GetWidth(index) != width)
    Fail("accessor {} must have {} numbers to an element", index, width);
  if (accessor.count > kMaxElements) Fail("accessor {} has too many elements", index);

  std::vector<double> numbers;
  if (accessor.bufferView < 0) {
    // Without a buffer view the elements are zeros, which sparse values may then replace.
    numbers.resize(accessor.count * width);
  } else {
    // GetView checks the index, so the direct lookup of the same view's stride below is in range.
    const auto view = GetView(accessor.bufferView);
    numbers =
        ReadElements(view, {accessor.byteOffset, model.bufferViews[accessor.bufferView].byteStride,
                            accessor.count, width, accessor.componentType, accessor.normalized});
  }

  if (const auto& sparse = accessor.sparse; sparse.isSparse) {
    const auto count = static_cast<size_t>(sparse.count);
    const std::vector<double> places = ReadElements(
        GetView(sparse.indices.bufferView), {static_cast<size_t>(sparse.indices.byteOffset), 0,
                                             count, 1, sparse.indices.componentType});
    const std::vector<double> values = ReadElements(
        GetView(sparse.values.bufferView), {static_cast<size_t>(sparse.values.byteOffset), 0, count,
                                            width, accessor.componentType, accessor.normalized});
    for (size_t i = 0; i < count; ++i) {
      // Phrased as a negation so that NaN, which fails every comparison, is rejected too.
      if (!(places[i] >= 0 && places[i] < accessor.count)) Fail("a sparse index is out of range");
      // With a width of 3, place 5 overwrites numbers 15 to 17.
      std::copy_n(&values[i * width], width, &numbers[static_cast<size_t>(places[i]) * width]);
    }
  }

  // Comes last so that it covers the sparse values as well.
  for (double number : numbers) {
    if (!std::isfinite(number)) Fail("accessor {} has a number that is not finite", index);
  }
  return numbers;
}

}  // namespace vp::gltf
