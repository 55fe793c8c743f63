/*
 * Turns ".glsl" content files into shaders, and keeps sets of variants to compile ahead of use.
 * The importer expands the includes and hands the text to `Shader::FromSource`, which takes the
 * shader's settings from the JSON header. A `ShaderVariantSet` holds each variant at most once
 * through `Add`, and `Warm` passes them to the device.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/content/content.h"
#include "engine/content/describe.h"
#include "engine/render/device.h"
#include "engine/render/shader_source.h"

namespace vp {
namespace {

const Content::Importer kImporter(".glsl", [](const std::string& path) {
  return Content::Imported{Shader::FromSource(path, ShaderSource::Read(path))};
});

}  // namespace

VP_DESCRIBE(Shader, Asset) { VP_FIELDS(path, source, queue, tags, defaults, keywords); }
VP_DESCRIBE(ShaderVariant) { VP_FIELDS(shader, keywords); }

VP_DESCRIBE(ShaderVariantSet, Asset) {
  VP_FIELDS(variants);
  VP_OPERATIONS(Warm);
}

const std::string& ShaderTags::Get(std::string_view name) const {
  static const std::string kNone;
  for (const auto& [key, value] : entries) {
    if (key == name) return value;
  }
  // A static, so that the returned reference outlives the call.
  return kNone;
}

void ShaderTags::Set(std::string_view name, std::string_view value) {
  // Copied before anything is erased, since `name` or `value` may point into an entry of this very
  // list.
  std::pair<std::string, std::string> entry(name, value);
  std::erase_if(entries, [&](const auto& old) { return old.first == entry.first; });
  // An empty value removes the tag, which `Get` cannot tell from one that is missing.
  if (!entry.second.empty()) entries.push_back(std::move(entry));
}

void ReadJson(const Json& json, ShaderTags& tags) {
  tags = {};
  for (const auto& [name, value] : json.AsObject()) tags.Set(name, value.AsText());
}

Json WriteJson(const ShaderTags& tags) {
  Json json = Json::Object();
  for (const auto& [name, value] : tags.entries) json.Append(name, value);
  return json;
}

Ref<Shader> Shader::FromSource(std::string path, std::string source) {
  // Parsed before the source is moved away, and before a shader exists, so a header that does not
  // parse leaves none behind.
  const Json header = ShaderSource::ParseHeader(source);
  const Ref<Shader> shader = Create<Shader>();
  // "shaders/rope.glsl" is called "rope" unless its header has a "name".
  shader->SetName(std::filesystem::path(path).stem());
  shader->path = std::move(path);
  shader->source = std::move(source);
  for (const auto& [key, value] : header.AsObject()) {
    if (key == "name") {
      shader->SetName(value.AsText());
    } else if (key == "queue") {
      ReadJson(value, shader->queue);
    } else if (key == "tags") {
      ReadJson(value, shader->tags);
    } else if (key == "values") {
      ReadJson(value, shader->defaults);
    } else if (key == "keywords") {
      ReadJson(value, shader->keywords);
    } else {
      // A misspelt member fails here instead of being ignored.
      Fail("a shader's header has no member \"{}\"", key);
    }
  }
  return shader;
}

Ref<Shader> Shader::Load(std::string_view name) {
  return Content::Load<Shader>(fmt::format("shaders/{}.glsl", name));
}

bool ShaderVariantSet::Contains(const ShaderVariant& variant) const {
  return std::find(variants.begin(), variants.end(), variant) != variants.end();
}

bool ShaderVariantSet::Add(ShaderVariant variant) {
  if (Contains(variant)) return false;
  variants.push_back(std::move(variant));
  // The newcomer has not been compiled, so the whole set has to be warmed again.
  isWarm = false;
  return true;
}

bool ShaderVariantSet::Remove(const ShaderVariant& variant) {
  // Compares with a copy: `variant` may be an element of the list, which erasing overwrites as it
  // goes. The set stays warm, since what remains was compiled.
  return std::erase(variants, ShaderVariant(variant)) > 0;
}

void ShaderVariantSet::Clear() {
  variants.clear();
  isWarm = false;
}

void ShaderVariantSet::Warm() {
  // Goes through the whole list each time, including variants passed on by an earlier call.
  for (const ShaderVariant& variant : variants) {
    if (variant.shader) Device::Compile(variant);
  }
  isWarm = true;
}

}  // namespace vp
