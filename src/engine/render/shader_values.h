#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/scene/object.h"

namespace vp {

class GpuBuffer;
class Json;
class Texture;

/// The name of a shader value as a small number. Making one costs a hash lookup, so keep those that
/// are used every frame; that is safe during static initialisation.
class PropertyId {
 public:
  /// The empty name.
  PropertyId() = default;
  PropertyId(std::string_view name);
  PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
  PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

  const std::string& GetName() const;
  /// Dense from 0, and the same for equal names within a run.
  int GetIndex() const { return index; }

  friend bool operator==(PropertyId a, PropertyId b) { return a.index == b.index; }
  friend bool operator<(PropertyId a, PropertyId b) { return a.index < b.index; }

 private:
  int index = 0;
};

/// A shader that samples "_Name" finds the scale and the offset in the vec4 "_Name_ST".
struct TextureBinding {
  Ref<Texture> texture;
  Vec2 scale = Vec2::One();
  Vec2 offset;
};

using ShaderValue = std::variant<float, int, Vec4, Mat4, TextureBinding, Ref<GpuBuffer>,
                                 std::vector<float>, std::vector<Vec4>, std::vector<Mat4>>;

/// In content, an object by name of numbers, lists of 2 to 4 numbers, "#rrggbb[aa]" colours,
/// "@textures" and {"texture", "scale", "offset"}.
struct ShaderValueTable {
  struct Entry {
    PropertyId id;
    ShaderValue value;
  };
  std::vector<Entry> entries;  ///< In the order in which they were first set.
};
void ReadJson(const Json& json, ShaderValueTable& table);
Json WriteJson(const ShaderValueTable& table);
void ReadJson(const Json& json, PropertyId& id);
Json WriteJson(const PropertyId& id);

/// Named inputs of shaders: those of a material, of one renderer, of a compute program, or the
/// global ones. Floats and ints read as each other, and so do vectors and colours. What is not set,
/// or is of another kind, reads as zero, empty or the identity. Arrays are copied when set.
class ShaderValues {
 public:
  bool HasProperty(PropertyId id) const { return FindValue(id) != nullptr; }

  float GetFloat(PropertyId id) const;
  int GetInt(PropertyId id) const;
  Vec4 GetVector(PropertyId id) const;
  Color GetColor(PropertyId id) const { return Color(GetVector(id)); }
  Ref<Texture> GetTexture(PropertyId id) const;
  Vec2 GetTextureOffset(PropertyId id) const;
  Ref<GpuBuffer> GetBuffer(PropertyId id) const;
  /// The spans are good until the next change.
  std::span<const float> GetFloatArray(PropertyId id) const;
  std::span<const Mat4> GetMatrixArray(PropertyId id) const;

  void SetFloat(PropertyId id, float value);
  void SetInt(PropertyId id, int value);
  void SetVector(PropertyId id, Vec4 value);
  void SetVector(PropertyId id, Vec3 value) { SetVector(id, Vec4(value)); }
  void SetColor(PropertyId id, Color value) { SetVector(id, value.ToVec4()); }
  void SetMatrix(PropertyId id, const Mat4& value);
  /// Keeps the scale and the offset.
  void SetTexture(PropertyId id, Ref<Texture> texture);
  void SetTextureOffset(PropertyId id, Vec2 offset);
  void SetBuffer(PropertyId id, Ref<GpuBuffer> buffer);
  void SetFloatArray(PropertyId id, std::span<const float> array);
  void SetVectorArray(PropertyId id, std::span<const Vec4> array);
  void SetMatrixArray(PropertyId id, std::span<const Mat4> array);

  /// A value of any kind; null when it is not set. Good until the next change.
  const ShaderValue* FindValue(PropertyId id) const;
  void SetValue(PropertyId id, ShaderValue value);
  void RemoveValue(PropertyId id);
  void ClearValues();
  /// Room for `count` values, so that setting that many takes nothing more from the heap.
  void ReserveValues(size_t count) { values.entries.reserve(count); }
  std::span<const ShaderValueTable::Entry> GetValues() const { return values.entries; }

 protected:
  ShaderValueTable values;
  uint32_t revision = 1;  ///< Differs after every change.

 private:
  template <class T>
  T& Edit(PropertyId id);
};

/// Switches that reach a shader as defines. Kept sorted.
class KeywordSet {
 public:
  bool Contains(std::string_view keyword) const;
  /// Answers whether that changed anything.
  bool Set(std::string_view keyword, bool enabled);
  const std::vector<std::string>& GetAll() const { return keywords; }
  void SetAll(std::vector<std::string> newKeywords);
  /// Room for `count` keywords in all, so that enabling up to that many grows nothing.
  void Reserve(size_t count) { keywords.reserve(count); }

  bool operator==(const KeywordSet&) const = default;

 private:
  std::vector<std::string> keywords;
};
void ReadJson(const Json& json, KeywordSet& set);
Json WriteJson(const KeywordSet& set);

/// What every shader sees, unless its material or renderer sets the same name.
class ShaderGlobals final : public ShaderValues {
 public:
  static ShaderGlobals& Get();

  void EnableKeyword(std::string_view keyword) { SetKeyword(keyword, true); }
  void DisableKeyword(std::string_view keyword) { SetKeyword(keyword, false); }
  void SetKeyword(std::string_view keyword, bool enabled) { keywords.Set(keyword, enabled); }
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords.Contains(keyword); }
  const KeywordSet& GetKeywords() const { return keywords; }

  /// A ceiling on the detail of shaders, which read it as the int "vp_MaxShaderLod".
  int GetMaxShaderLod() const { return maxShaderLod; }
  void SetMaxShaderLod(int lod) { maxShaderLod = lod; }

  /// Entry `index` of the matrix array "_SpaceTransforms", through which the materials with that
  /// "_SpaceIndex" are drawn. Entry 0 and those never written are the identity.
  Mat4 GetSpaceTransform(int index) const;

 private:
  KeywordSet keywords;
  int maxShaderLod = Math::kMaxInt;
};

}  // namespace vp

template <>
struct std::hash<vp::PropertyId> {
  size_t operator()(vp::PropertyId id) const noexcept { return id.GetIndex(); }
};
