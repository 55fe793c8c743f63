#pragma once

#include <memory>

#include "engine/render/shader_values.h"
#include "engine/scene/asset.h"

namespace vp {

/// Draws go in rising order of queue. Up to `kLastOpaque` they are grouped by state; beyond it they
/// go from far to near.
namespace RenderQueue {
inline constexpr int kOfShader = -1;
inline constexpr int kBackground = 1000;
inline constexpr int kOpaque = 2000;
inline constexpr int kCutout = 2450;
inline constexpr int kLastOpaque = 2500;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
}  // namespace RenderQueue

/// Texts by name, such as "RenderType". In content, an object.
struct ShaderTags {
  std::vector<std::pair<std::string, std::string>> entries;

  /// Empty when there is none.
  const std::string& Get(std::string_view name) const;
  void Set(std::string_view name, std::string_view value);
};
void ReadJson(const Json& json, ShaderTags& tags);
Json WriteJson(const ShaderTags& tags);

/// A ".glsl" file of the content: docs/engine.md has the format.
class Shader final : public Asset {
 public:
  /// `source` has its includes expanded already. Throws when its header is broken.
  static Ref<Shader> FromSource(std::string path, std::string source);
  /// "shaders/<name>.glsl".
  static Ref<Shader> Load(std::string_view name);

  const std::string& GetPath() const { return path; }
  const std::string& GetSource() const { return source; }
  int GetRenderQueue() const { return queue; }
  const std::string& GetTag(std::string_view name) const { return tags.Get(name); }
  /// The properties that its materials start with.
  const ShaderValueTable& GetDefaults() const { return defaults; }
  /// The keywords that it has variants for; it ignores all others.
  const KeywordSet& GetKeywords() const { return keywords; }

  /// The graphics device's programs.
  mutable std::shared_ptr<void> deviceCopy;

 private:
  VP_DESCRIBED(Shader);

  std::string path;
  std::string source;
  int queue = RenderQueue::kOpaque;
  ShaderTags tags;
  ShaderValueTable defaults;
  KeywordSet keywords;
};

struct ShaderVariant {
  Ref<Shader> shader;
  KeywordSet keywords;

  bool operator==(const ShaderVariant&) const = default;
  VP_DESCRIBED(ShaderVariant);
};

/// Variants to compile ahead of their first draw.
class ShaderVariantSet final : public Asset {
 public:
  int GetVariantCount() const { return static_cast<int>(variants.size()); }
  bool Contains(const ShaderVariant& variant) const;
  /// False when it was there already.
  bool Add(ShaderVariant variant);
  bool Remove(const ShaderVariant& variant);
  void Clear();

  /// Compiles them all where there is a graphics device. Either way the set is warm afterwards.
  void Warm();
  bool IsWarm() const { return isWarm; }

 private:
  VP_DESCRIBED(ShaderVariantSet);

  std::vector<ShaderVariant> variants;
  bool isWarm = false;
};

}  // namespace vp
