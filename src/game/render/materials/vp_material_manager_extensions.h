/*
 * Forwards calls made for one renderer or material to the static functions of VPMaterialManager,
 * and keeps no state of its own. A caller obtains an instance or base material through a renderer
 * and slot, then passes a material to the shared setters, which differ only in the type of value
 * they carry. The feature switches share one manager function and pass it a fixed on or off flag.
 */
#pragma once

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/render/materials/vp_material_manager.h"

/// The material manager from the side of one renderer or material; an absent one is ignored. To
/// animate a renderer, take its instance once and then call the shared setters on that: the copies
/// that the renderer's groups make of it follow.
namespace vp::VPMaterialManagerExtensions {

inline Ref<Material> AssignMaterialInstance(Ref<Renderer> renderer, int slot = 0) {
  return VPMaterialManager::AssignMaterialInstance(renderer, slot);
}

inline Ref<Material> RevertToBaseMaterial(Ref<Renderer> renderer) {
  return VPMaterialManager::RevertToBaseMaterial(renderer);
}

/// Empty for a slot that the renderer does not have.
inline Ref<Material> GetBaseMaterial(Ref<Renderer> renderer, int slot = 0) {
  // The renderer is tested here because it has to be dereferenced to reach the slot's material,
  // before the manager is called.
  return renderer ? VPMaterialManager::GetBaseMaterial(renderer->GetMaterial(slot)) : nullptr;
}

inline void SetBaseMaterial(Ref<Renderer> renderer, Ref<Material> material, int slot = 0) {
  VPMaterialManager::SetBaseMaterial(renderer, material, slot);
}

inline bool IsTransparent(Ref<Material> material) {
  return VPMaterialManager::IsMaterialTransparent(material);
}

// The queue is worked out afresh on each call before the offset is added, so offsets do not pile
// up: with a table order of 2001, two calls with offset 5 both end at 2006. A material with a
// custom render order is left as it is, offset included.
inline void UpdateRenderQueue(Ref<Material> material, int offset = 0) {
  VPMaterialManager::UpdateMaterialRenderQueue(material, offset);
}

// Takes one flag or several combined. The switch also reaches the material's copies, except for
// features that a copy's own group modifies.
inline void EnableSharedFeatures(Ref<Material> material, VPShaderFeatures features) {
  VPMaterialManager::SetBaseMaterialFeatures(material, features, true);
}

inline void DisableSharedFeatures(Ref<Material> material, VPShaderFeatures features) {
  VPMaterialManager::SetBaseMaterialFeatures(material, features, false);
}

inline void SetSharedFloat(Ref<Material> material, PropertyId id, float value) {
  VPMaterialManager::SetBaseMaterialFloat(material, id, value);
}

inline void SetSharedInt(Ref<Material> material, PropertyId id, int value) {
  VPMaterialManager::SetBaseMaterialInt(material, id, value);
}

inline void SetSharedVector(Ref<Material> material, PropertyId id, Vec4 value) {
  VPMaterialManager::SetBaseMaterialVector(material, id, value);
}

// Widens to a Vec4 and goes through the overload above, so both forms end in the same manager
// call.
inline void SetSharedVector(Ref<Material> material, PropertyId id, Vec3 value) {
  SetSharedVector(material, id, Vec4(value));
}

inline void SetSharedColor(Ref<Material> material, PropertyId id, Color value) {
  VPMaterialManager::SetBaseMaterialColor(material, id, value);
}

inline void SetSharedTexture(Ref<Material> material, PropertyId id, Ref<Texture> value) {
  VPMaterialManager::SetBaseMaterialTexture(material, id, value);
}

inline void SetSharedTextureOffset(Ref<Material> material, PropertyId id, Vec2 value) {
  VPMaterialManager::SetBaseMaterialTextureOffset(material, id, value);
}

inline void SetSharedMatrix(Ref<Material> material, PropertyId id, const Mat4& value) {
  VPMaterialManager::SetBaseMaterialMatrix(material, id, value);
}

inline void SetSharedBuffer(Ref<Material> material, PropertyId id, Ref<GpuBuffer> value) {
  VPMaterialManager::SetBaseMaterialBuffer(material, id, value);
}

inline void SetSharedVectorArray(Ref<Material> material, PropertyId id,
                                 std::span<const Vec4> value) {
  VPMaterialManager::SetBaseMaterialVectorArray(material, id, value);
}

inline void SetSharedFloatArray(Ref<Material> material, PropertyId id,
                                std::span<const float> value) {
  VPMaterialManager::SetBaseMaterialFloatArray(material, id, value);
}

}  // namespace vp::VPMaterialManagerExtensions
