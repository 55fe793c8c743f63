#pragma once

#include <tiny_gltf.h>

#include <span>
#include <string_view>

#include "engine/base/log.h"
#include "engine/math/mat4.h"

/// glTF is right-handed, and this engine left-handed: everything is mirrored in x as it is read.
namespace vp::gltf {

constexpr Vec3 Mirror(Vec3 v) { return {-v.x, v.y, v.z}; }
constexpr Vec4 MirrorRotation(Vec4 q) { return {q.x, -q.y, -q.z, q.w}; }
/// From sixteen numbers, column by column.
Mat4 MirrorMatrix(std::span<const float> numbers);

/// Element `index` of one of the file's lists. Throws when there is none.
template <class List>
auto& At(List& list, int index, std::string_view what) {
  if (index < 0 || index >= std::ssize(list)) Fail("there is no {} {}", what, index);
  return list[index];
}

/// A parsed file whose data can be read safely: whatever lies outside its buffer throws.
class File {
 public:
  /// Reads it, and the files that it names, from the content. Throws when it is broken.
  explicit File(const std::string& path);

  /// The accessor's elements of `width` finite numbers each, one after the other.
  std::vector<float> ReadFloats(int accessor, int width) const;
  std::vector<int> ReadIntegers(int accessor, int width) const;
  /// How many numbers each of its elements has.
  int GetWidth(int accessor) const;
  /// Still encoded.
  std::string_view ReadImage(int image) const;

  tinygltf::Model model;

 private:
  std::span<const unsigned char> GetView(int bufferView) const;
  std::vector<double> Read(int accessor, int width) const;
};

}  // namespace vp::gltf
