#pragma once

#include "engine/base/block_pool.h"
#include "engine/render/shader.h"

namespace vp {

/// The values of the material ints "_SrcBlend" and "_DstBlend".
namespace BlendFactor {
inline constexpr int kZero = 0;
inline constexpr int kOne = 1;
inline constexpr int kSourceAlpha = 5;
inline constexpr int kOneMinusSourceAlpha = 10;
}  // namespace BlendFactor

/// The values of "_ZTest". "_ZWrite" is 0 or 1; "_Cull" is 0 (none), 1 (front) or 2 (back).
namespace DepthTest {
inline constexpr int kLessOrEqual = 4;
inline constexpr int kAlways = 8;
}  // namespace DepthTest

/// A shader with values for it. It has every property that its shader declares, and any other that
/// was set. Nothing ever copies one implicitly. Groups copy them as objects first change their
/// looks, so they come from the block pool.
class Material final : public Asset, public ShaderValues, public PooledBlocks {
 public:
  Material() = default;
  explicit Material(Ref<Shader> withShader) { SetShader(withShader); }

  /// A new material with the same name and state, which the caller must destroy.
  Ref<Material> Clone() const;
  /// Takes the other's values, keywords, tags and queue in place of its own, and keeps its shader.
  void CopyPropertiesFrom(const Material& other);

  Ref<Shader> GetShader() const { return shader; }
  /// Keeps its values, and gains the defaults that it lacks.
  void SetShader(Ref<Shader> newShader);

  using ShaderValues::GetColor;
  using ShaderValues::SetColor;
  /// "_Color" and "_MainTex".
  Color GetColor() const;
  void SetColor(Color color);
  void SetMainTexture(Ref<Texture> texture);

  void EnableKeyword(std::string_view keyword) { SetKeyword(keyword, true); }
  void DisableKeyword(std::string_view keyword) { SetKeyword(keyword, false); }
  void SetKeyword(std::string_view keyword, bool enabled) { keywords.Set(keyword, enabled); }
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords.Contains(keyword); }
  /// Sorted.
  const std::vector<std::string>& GetKeywords() const { return keywords.GetAll(); }
  void SetKeywords(std::vector<std::string> all) { keywords.SetAll(std::move(all)); }

  /// Its own tag, or else its shader's; empty when neither has one.
  const std::string& GetTag(std::string_view name) const;
  /// An empty value takes the override away.
  void SetOverrideTag(std::string_view name, std::string_view value) { tags.Set(name, value); }

  /// `RenderQueue::kOfShader` reads back as the shader's queue.
  int GetRenderQueue() const { return queue == RenderQueue::kOfShader ? shaderQueue : queue; }
  void SetRenderQueue(int newQueue) { queue = newQueue; }

  /// The int "_SpaceIndex".
  int GetSpaceIndex() const {
    if (spaceRevision != revision) RefreshSpaceIndex();
    return spaceIndex;
  }

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(Material);

  void AdoptShaderDefaults();
  void RefreshSpaceIndex() const;

  Ref<Shader> shader;
  int queue = RenderQueue::kOfShader;
  int shaderQueue = RenderQueue::kOpaque;
  mutable int spaceIndex = 0;
  mutable uint32_t spaceRevision = 0;
  KeywordSet keywords;
  ShaderTags tags;
};

}  // namespace vp
