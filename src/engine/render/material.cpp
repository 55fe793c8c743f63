/*
 * Keeps a material's values complete for its shader. Loading, changing the shader and copying from
 * another material all end in `AdoptShaderDefaults`, which adds the missing defaults, stores the
 * shader's queue and raises the revision, so that the cached space index is read again when next
 * asked for.
 */
#include "engine/render/material.h"

#include "engine/content/describe.h"

namespace vp {
namespace {

const PropertyId kColor("_Color");
const PropertyId kMainTexture("_MainTex");
const PropertyId kSpaceIndex("_SpaceIndex");

}  // namespace

VP_DESCRIBE(Material, Asset) { VP_FIELDS(shader, values, keywords, tags, queue); }

Ref<Material> Material::Clone() const {
  const Ref<Material> copy = Create<Material>();
  copy->SetName(GetName());
  // Set directly, because the copying below adopts the defaults once the values are in.
  copy->shader = shader;
  copy->CopyPropertiesFrom(*this);
  return copy;
}

void Material::CopyPropertiesFrom(const Material& other) {
  // A copy is mostly made to be written to: room for a few values that the original lacks.
  constexpr size_t kRoomToWrite = 8;
  // Reserving before the assignment makes the spare room part of the one allocation.
  values.entries.reserve(other.values.entries.size() + kRoomToWrite);
  values.entries.assign(other.values.entries.begin(), other.values.entries.end());
  keywords.Reserve(other.keywords.GetAll().size() + kRoomToWrite);
  keywords = other.keywords;
  tags = other.tags;
  queue = other.queue;
  // The other material may have a different shader, so its values can lack some that this shader
  // declares.
  AdoptShaderDefaults();
}

void Material::SetShader(Ref<Shader> newShader) {
  shader = newShader;
  AdoptShaderDefaults();
}

Color Material::GetColor() const { return GetColor(kColor); }
void Material::SetColor(Color color) { SetColor(kColor, color); }
void Material::SetMainTexture(Ref<Texture> texture) { SetTexture(kMainTexture, texture); }

const std::string& Material::GetTag(std::string_view name) const {
  const std::string& own = tags.Get(name);
  return own.empty() && shader ? shader->GetTag(name) : own;
}

void Material::WhenLoaded() { AdoptShaderDefaults(); }

void Material::AdoptShaderDefaults() {
  ++revision;
  shaderQueue = shader ? shader->GetRenderQueue() : RenderQueue::kOpaque;
  if (!shader) return;
  for (const auto& entry : shader->GetDefaults().entries) {
    // Values that are already there win over the defaults, also those set under an earlier shader.
    if (!HasProperty(entry.id)) values.entries.push_back(entry);
  }
}

void Material::RefreshSpaceIndex() const {
  spaceIndex = GetInt(kSpaceIndex);
  spaceRevision = revision;
}

}  // namespace vp
