/*
 * Builds a fixed pool of copies of a layered particle effect, then plays, adjusts and moves each
 * copy. Build records the template values and creates the instances, each of which clones the
 * layers in order, so one index means the same layer in the effect's lists and the instance's.
 * Play starts the layers, the multiplier and colour setters work from the recorded defaults, and
 * FollowAttachTransform carries the followed transform over to the root. Instances refer to their
 * effect weakly, so they do not keep it alive.
 */
#include "game/render/particles/particle_fx.h"

#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/core/scene/transform_helpers.h"
#include "game/shell/components/transform_changed_resetter.h"

namespace vp {
namespace {

using LayerDefaults = ParticleFX::LayerDefaults;

}  // namespace

VP_DESCRIBE(ParticleFXLayer) {
  VP_FIELDS(particleSystem, usePlayNotEmit, maxEmit, minEmit, preserveLocalPosition);
}

VP_DESCRIBE(ParticleFX) { VP_FIELDS(Layers, maxInstances); }

// Appends to the lists, so it is meant to run once per effect. A shared_ptr must already own the
// effect, because the instances take their weak reference to it while they are constructed.
void ParticleFX::Build(ParticleTypes type, Transform& parent) {
  typeId = type;
  for (const ParticleFXLayer& layer : Layers) {
    const ParticleSystem& original = *layer.particleSystem;
    // One looping layer makes the whole effect loop. Burst layers do not count, even if their
    // template is set to loop.
    IsLoopingEffect |= layer.usePlayNotEmit && original.loop;
    const float playTime = layer.usePlayNotEmit ? original.duration : 0.0f;
    // The longest layer decides. A played layer with duration 2 and a maximum lifetime of 1.5
    // needs 3.5 seconds; as a burst it would need only 1.5.
    Duration = Math::Max(Duration, original.startLifetime.GetMax() + playTime);
    layerDefaults.push_back({original.emissionRate.multiplier, original.startSpeed.multiplier,
                             original.gravity.multiplier, original.startColor});
  }
  for (int slot = 0; slot < maxInstances; ++slot) {
    instances.push_back(std::make_shared<ParticleFXInstance>(*this, slot, parent));
    availInstances.push_back(slot);
  }
  // Room for every slot, so a full pool does not make this list reallocate.
  unavailInstances.reserve(instances.size());
}

ParticleFXInstance::ParticleFXInstance(ParticleFX& ofEffect, int slot, Transform& parent)
    : typeId(ofEffect.typeId), instId(slot), effect(ofEffect.weak_from_this()) {
  instRoot = ZoExtensions::EmptyChild(parent, fmt::format("{} Inst {}", typeId, slot));
  instRoot->SetActive(false);
  for (const ParticleFXLayer& layer : ofEffect.Layers) {
    const Ref<ParticleSystem> copy = Instantiate(layer.particleSystem, instRoot->GetTransform());
    copy->GetSceneObject()->SetName(fmt::format("{} Inst {}", copy->GetName(), slot));
    if (!layer.preserveLocalPosition) {
      ZoExtensions::ZeroLocalPosRot(*copy->GetTransform());
      copy->GetTransform()->SetLocalScale(Vec3::One());
    }
    copy->ReserveParticles(layer.maxEmit);
    systems.push_back(copy);
    // Added for each layer, so that `renderers` keeps the same indices as `systems`.
    renderers.push_back(copy->FindComponent<Renderer>());
  }
}

void ParticleFXInstance::Play(float emitMult, Transform& spaceRoot) {
  // Overrides last for one play, so a position or rotation meant for this play has to be set after
  // this call. `scaleMultiplier` itself is kept.
  hasPositionOverride = hasRotationOverride = hasScaleUpdate = false;
  const bool isInterior = currentSpace == VPSpaces::MechInterior;
  // Throws std::bad_weak_ptr if the effect is gone, unlike the setters, which then do nothing.
  const std::shared_ptr<ParticleFX> played(effect);
  for (size_t i = 0; i < systems.size(); ++i) {
    ParticleSystem& system = *systems[i];
    system.GetSceneObject()->SetLayer(isInterior ? GameLayers::kInteriorDynamic
                                                 : GameLayers::kExteriorDynamic);
    // Locally simulated layers stay as they are. The others are switched on each play, since the
    // same instance may be used in the interior one time and outside the next.
    if (system.space != ParticleSpace::Local) {
      system.space = isInterior ? ParticleSpace::Custom : ParticleSpace::World;
      system.customSpace = spaceRoot;
    }
    const ParticleFXLayer& layer = played->Layers.at(i);
    if (layer.usePlayNotEmit) {
      system.Play();
    } else {
      // The multiplier applies before rounding: a draw of 14 with a multiplier of 0.5 emits 7
      // particles.
      system.Emit(Math::RoundToInt(float(Random::Range(layer.minEmit, layer.maxEmit)) * emitMult));
    }
  }
}

void ParticleFXInstance::Stop() {
  for (Ref<ParticleSystem> system : systems) {
    if (system) system->Stop();
  }
}

// Only the emission rate returns to its default here; gravity, start speed and colour keep their
// last values.
void ParticleFXInstance::Reset() {
  Stop();
  SetEmissionRateMultiplier(1.0f);
}

// Common path of the setters: runs `change` on one layer or on all of them, with the defaults
// recorded for that layer.
void ParticleFXInstance::ForLayers(
    int layer, FunctionRef<void(ParticleSystem&, const LayerDefaults&)> change) {
  const std::shared_ptr<ParticleFX> played = effect.lock();
  if (!played) return;
  // With three layers, -1 to 2 are accepted and 3 fails. This check comes after the one for a
  // missing effect, so without an effect any index is ignored.
  if (layer < kAllLayers || layer >= std::ssize(systems)) Fail("{} has no layer {}", typeId, layer);
  for (int i = 0; i < std::ssize(systems); ++i) {
    if ((layer == kAllLayers || layer == i) && systems[i]) {
      change(*systems[i], played->layerDefaults[i]);
    }
  }
}

void ParticleFXInstance::SetEmissionRateMultiplier(float rateMultiplier, int layer,
                                                   bool applyToDefault) {
  ForLayers(layer, [&](ParticleSystem& system, const LayerDefaults& defaults) {
    // Starts from the recorded default and not the current value, so repeated calls do not
    // compound. A default of 2 with a multiplier of 0.5 gives 1, or 0.5 with `applyToDefault` off.
    system.emissionRate.multiplier =
        (applyToDefault ? defaults.emissionRate : 1.0f) * rateMultiplier;
  });
}

void ParticleFXInstance::SetGravityMultiplier(float gravMult, int layer, bool applyToDefault) {
  ForLayers(layer, [&](ParticleSystem& system, const LayerDefaults& defaults) {
    system.gravity.multiplier = (applyToDefault ? defaults.gravity : 1.0f) * gravMult;
  });
}

void ParticleFXInstance::SetStartSpeedMultiplier(float speedMultiplier, int layer,
                                                 bool applyToDefault) {
  ForLayers(layer, [&](ParticleSystem& system, const LayerDefaults& defaults) {
    system.startSpeed.multiplier = (applyToDefault ? defaults.startSpeed : 1.0f) * speedMultiplier;
  });
}

void ParticleFXInstance::SetColorOverride(std::optional<Color> colorOverride, int layer) {
  ForLayers(layer, [&](ParticleSystem& system, const LayerDefaults& defaults) {
    if (colorOverride) {
      system.startColor = *colorOverride;
    } else {
      system.startColor = defaults.startColor;
    }
  });
}

Ref<ParticleSystem> ParticleFXInstance::GetParticleSystemForLayer(int layer) const {
  // An index out of range, kAllLayers included, gives an empty reference here, where the setters
  // would fail or take all layers.
  return layer >= 0 && layer < std::ssize(systems) ? systems[layer] : nullptr;
}

void ParticleFXInstance::SetPosition(Vec3 pos) {
  instRoot->GetTransform()->SetLocalPosition(pos);
  hasPositionOverride = true;
}

void ParticleFXInstance::SetRotation(Quat rot) {
  instRoot->GetTransform()->SetLocalRotation(rot);
  hasRotationOverride = true;
}

void ParticleFXInstance::SetScale(Vec3 scale) {
  scaleMultiplier = scale.x;
  // Makes the next follow pass run even if the followed transform has not moved.
  hasScaleUpdate = true;
}

void ParticleFXInstance::FollowAttachTransform() {
  // Skips the work while the target is unchanged, unless a new scale is waiting.
  if (!attachToT || !instRoot || !(attachToT->HasChanged() || hasScaleUpdate)) return;
  TransformChangedResetterExtensions::ResetHasChanged(attachToT);
  Transform& root = *instRoot->GetTransform();
  if (!hasPositionOverride) root.SetLocalPosition(attachToT->GetPosition());
  if (!hasRotationOverride) root.SetLocalRotation(attachToT->GetRotation());
  // Scale has no override: it follows the target even when position and rotation are held. A
  // target scale of 2 with a multiplier of 1.5 gives 3.
  root.SetLocalScale(attachToT->GetLossyScale() * scaleMultiplier);
  hasScaleUpdate = false;
}

}  // namespace vp
