/*
 * Each effect type owns a fixed set of instances, tracked by slot number in a free list and a busy
 * list. Play checks the request, takes a slot, places the instance under the root of its space and
 * starts it; Release is the one way back to the free list, whether through a timer, a stop or a
 * reclaim. The attached and interior lists hold the playing instances that need following each
 * frame or freeing before the interior goes. The static calls reach all this through the first
 * manager to wake.
 */
#include "game/render/particles/vp_particle_manager.h"

#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_change_scenes.h"

namespace vp {
namespace {

std::shared_ptr<MaterialGroup> MakeParticleGroup(std::string_view name, bool isOutside) {
  const auto group = VPMaterialManager::GetNewMaterialGroup(name, false);
  if (!group) Fail("no material group is left for \"{}\"", name);
  group->SetShaderFeatures(VPShaderFeatures::Outside, isOutside);
  group->SetFloat("_IgnoreDebugMechInt", 1.0f);
  return group;
}

}  // namespace

// Both PlayParticle overloads reduce to this. An empty attachToT means that the effect stays at
// the pose it was given.
struct VPParticleManager::PlayRequest {
  Ref<Object> owner;
  ParticleTypes type;
  VPSpaces space;
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  Ref<Transform> attachToT;
  float velMult;
  float emitMult;
  std::optional<Color> colorOverride;
};

VP_DESCRIBE(VPParticleManager, Component) { VP_FIELDS(particleSystems); }

// The index in the table is the effect's type, so a gap would leave a type without an effect.
// Failing here lets WhenWoken and GetRenderers use entries and layers without testing them for
// null.
void VPParticleManager::WhenLoaded() {
  for (int i = 0; i < std::ssize(particleSystems); ++i) {
    const auto& effect = particleSystems[i];
    if (!effect || !std::ranges::all_of(effect->Layers, [](const ParticleFXLayer& layer) {
          return layer.particleSystem.WasSet();
        })) {
      Fail("give effect {} an entry, and each of its layers a particle system", ParticleTypes(i));
    }
  }
}

void VPParticleManager::WhenWoken() {
  if (!instance) instance = this;
  Transform& self = *GetTransform();
  // The children are listed before "FX Templates" is made, so that the new object is not among
  // them and is never parented to itself.
  const std::vector<Ref<Transform>> templates = self.GetChildren();
  const Ref<SceneObject> templatesRoot = ZoExtensions::EmptyChild(self, "FX Templates");
  for (auto child = templates.rbegin(); child != templates.rend(); ++child) {
    (*child)->SetParent(templatesRoot->GetTransform(), Keep::LocalPose);
  }

  OutsideMatGroup = MakeParticleGroup("OutsideParticles", true);
  InsideMatGroup = MakeParticleGroup("InsideParticles", false);
  worldRoot = ZoExtensions::EmptyChild(self, "World Space Particle Instances")->GetTransform();
  size_t instanceCount = 0;
  for (int i = 0; i < std::ssize(particleSystems); ++i) {
    particleSystems[i]->Build(ParticleTypes(i), *worldRoot);
    instanceCount += particleSystems[i]->instances.size();
  }
  // Every instance may play at once, attached or inside the mech: room for them all up front.
  attachedInstances.reserve(instanceCount);
  interiorInstances.reserve(instanceCount);
  // From here on GetRenderers finds the templates inactive and leaves them out.
  templatesRoot->SetActive(false);
}

void VPParticleManager::AfterFrame() {
  if (interiorRoot) {
    // Interior effects show only in this body mode. They are hidden through their shared root, so
    // their slots and timers carry on meanwhile.
    const bool isSeen = VPGlobals::GetBodyMode() == BodyMode::Data;
    ZoExtensions::SetActiveGentle(*interiorRoot->GetSceneObject(), isSeen);
  }
  for (const auto& attached : attachedInstances) attached->FollowAttachTransform();
}

// World and MechInterior are the only spaces with a root. The interior one is made on first use
// and kept; once it is destroyed with its interior the reference tests empty, and the next call
// builds a new one.
Ref<Transform> VPParticleManager::GetParticleRootForSpace(VPSpaces space) {
  if (space == VPSpaces::World) return instance->worldRoot;
  if (space != VPSpaces::MechInterior) return nullptr;
  if (!instance->interiorRoot) {
    const Ref<Transform> motionRoot = VPStaticInterior::GetSpaceTransform(space);
    if (!motionRoot) return nullptr;
    instance->interiorRoot =
        ZoExtensions::EmptyChild(*motionRoot, "Particle FX Instances")->GetTransform();
  }
  return instance->interiorRoot;
}

std::shared_ptr<ParticleFXInstance> VPParticleManager::PlayParticle(
    Ref<Object> owner, ParticleTypes type, Vec3 position, Quat rotation, VPSpaces space,
    float velMult, float emitMult, std::optional<Color> colorOverride) {
  return instance->Play({owner, type, space, position, rotation.Normalized(), Vec3::One(), nullptr,
                         velMult, emitMult, colorOverride});
}

std::shared_ptr<ParticleFXInstance> VPParticleManager::PlayParticle(
    Ref<Object> owner, ParticleTypes type, Ref<Transform> attachToT, VPSpaces space, float velMult,
    float emitMult, std::optional<Color> colorOverride, bool useAttachScale) {
  // Tested before attachToT is read, so an unknown type answers null without touching the
  // transform. Play looks the effect up again for itself.
  if (!instance->FindEffect(type)) return nullptr;
  const Vec3 scale = useAttachScale ? attachToT->GetLocalScale() : Vec3::One();
  return instance->Play({owner, type, space, attachToT->GetPosition(), attachToT->GetRotation(),
                         scale, attachToT, velMult, emitMult, colorOverride});
}

std::shared_ptr<ParticleFX> VPParticleManager::FindEffect(ParticleTypes type) const {
  // An enum value can lie outside the table on either side, hence both bounds.
  const int index = ToInt(type);
  return index >= 0 && index < std::ssize(particleSystems) ? particleSystems[index] : nullptr;
}

std::shared_ptr<ParticleFXInstance> VPParticleManager::Play(const PlayRequest& request) {
  const std::shared_ptr<ParticleFX> effect = FindEffect(request.type);
  const bool isInterior = request.space == VPSpaces::MechInterior;
  if (!effect || (isInterior && VPChangeScenes::InteriorLockdown)) return nullptr;
  const Ref<Transform> spaceRoot = GetParticleRootForSpace(request.space);
  if (!spaceRoot) return nullptr;
  // This comes after the checks that can refuse a play, because taking a slot may cut short an
  // effect that is still running.
  const std::shared_ptr<ParticleFXInstance> played = TakeInstance(*effect);
  if (!played) return nullptr;

  MoveToSpace(*played, request.space);
  played->attachToT = request.attachToT;
  Transform& root = *played->instRoot->GetTransform();
  root.SetParent(spaceRoot, Keep::LocalPose);
  root.SetLocalPose(request.position, request.rotation);
  root.SetLocalScale(request.scale);

  played->isInUse = true;
  played->instRoot->SetActive(true);
  played->owner = request.owner;
  played->SetColorOverride(request.colorOverride);
  // Gravity follows the scale of the space, read from x alone: under a root scaled to 0.1 the
  // effect gets a tenth of it.
  played->SetGravityMultiplier(spaceRoot->GetLossyScale().x);
  played->SetStartSpeedMultiplier(request.velMult);
  played->Play(request.emitMult, *spaceRoot);

  if (isInterior) interiorInstances.push_back(played);
  if (request.attachToT) attachedInstances.push_back(played);
  // A looping effect gets no timer. It holds its slot until it is stopped, or until TakeInstance
  // reclaims it for a newer play.
  if (!effect->IsLoopingEffect) ReleaseLater(request.type, played->instId);
  return played;
}

// Slots join the back of the busy list, so its front is the oldest play. With slots 0, 1 and 2
// busy in that order, the next play releases 0, takes it from the free list and leaves 1, 2, 0.
std::shared_ptr<ParticleFXInstance> VPParticleManager::TakeInstance(ParticleFX& effect) {
  if (effect.availInstances.empty()) {
    // Both lists are empty only for an effect that has no instances at all.
    if (effect.unavailInstances.empty()) {
      Log::Error("Couldn't find unavailable ParticleFX instance to reclaim!");
      return nullptr;
    }
    Release(effect, effect.unavailInstances.front());
  }
  const int slot = effect.availInstances.front();
  effect.availInstances.erase(effect.availInstances.begin());
  effect.unavailInstances.push_back(slot);
  return effect.instances[slot];
}

void VPParticleManager::MoveToSpace(ParticleFXInstance& played, VPSpaces space) {
  // The flag matters on the first play: currentSpace may already match by its initial value while
  // the renderers are in neither group yet.
  if (played.addedToMatGroup && played.currentSpace == space) return;
  const bool isInterior = space == VPSpaces::MechInterior;
  for (Ref<Renderer> renderer : played.renderers) {
    (isInterior ? OutsideMatGroup : InsideMatGroup)->RemoveRenderer(renderer);
    (isInterior ? InsideMatGroup : OutsideMatGroup)->AddRenderer(renderer);
  }
  played.addedToMatGroup = true;
  played.currentSpace = space;
}

void VPParticleManager::Release(ParticleFX& effect, int slot) {
  // This copy of the pointer keeps the instance alive while the lists below drop it and the slot
  // may be given a replacement.
  const std::shared_ptr<ParticleFXInstance> released = effect.instances.at(slot);
  // A slot that is not busy was freed already, for example by an immediate stop before its timer
  // ran out. Returning here keeps it from entering the free list twice and being handed to two
  // plays.
  if (std::erase(effect.unavailInstances, slot) == 0) return;
  released->Reset();
  released->isInUse = false;
  effect.availInstances.push_back(slot);
  std::erase(attachedInstances, released);
  std::erase(interiorInstances, released);

  if (!released->instRoot) {
    // It went down with an interior that was destroyed unannounced.
    effect.instances[slot] = std::make_shared<ParticleFXInstance>(effect, slot, *worldRoot);
    return;
  }
  released->instRoot->SetActive(false);
  // Interior instances go back under the world root, so that a free one is not destroyed together
  // with the interior.
  if (released->currentSpace == VPSpaces::MechInterior) {
    released->instRoot->GetTransform()->SetParent(worldRoot);
  }
}

void VPParticleManager::ReleaseLater(ParticleTypes type, int slot) {
  GlobalCoroutineContainer::AddThread(C_TimedRelease(type, slot), this);
}

// It names the slot and not the play: a newer play that reclaimed the slot is cut short too.
Routine VPParticleManager::C_TimedRelease(ParticleTypes type, int slot) {
  // The routine holds its own share of the effect across the wait.
  const std::shared_ptr<ParticleFX> effect = FindEffect(type);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(effect->Duration, this);
  Release(*effect, slot);
}

void VPParticleManager::StopParticle(std::shared_ptr<ParticleFXInstance> particleInst,
                                     bool immediately) {
  if (particleInst) StopParticle(particleInst->typeId, particleInst->instId, immediately);
}

void VPParticleManager::StopParticle(ParticleTypes type, int instIdx, bool immediately) {
  const std::shared_ptr<ParticleFX> effect = instance ? instance->FindEffect(type) : nullptr;
  if (!effect) return;
  if (immediately) return instance->Release(*effect, instIdx);
  // Emission ends now, and the slot is freed one Duration later so that live particles can fade: a
  // looping effect with a Duration of 2 that is stopped at second 5 is freed at second 7.
  effect->instances.at(instIdx)->Stop();
  instance->ReleaseLater(type, instIdx);
}

void VPParticleManager::ReleaseAllInteriorParticles() {
  if (!instance) return;
  // Release erases from interiorInstances, so the loop walks a list taken out of the member;
  // erasing from the one being walked would invalidate the iteration.
  for (const auto& played : std::exchange(instance->interiorInstances, {})) {
    StopParticle(played, true);
  }
}

std::vector<Ref<Renderer>> VPParticleManager::GetRenderers(int /*group*/) {
  std::vector<Ref<Renderer>> renderers;
  for (const auto& effect : particleSystems) {
    for (const ParticleFXLayer& layer : effect->Layers) {
      // Before waking, the templates count whether active or not.
      if (HasWoken() && !layer.particleSystem->GetSceneObject()->IsActiveInHierarchy()) continue;
      std::ranges::copy(layer.particleSystem->FindAllInChildren<Renderer>(),
                        std::back_inserter(renderers));
    }
  }
  return renderers;
}

// Both variants are needed, since the outside group sets this feature on and the inside group sets
// it off.
std::vector<VPFeatureCombination> VPParticleManager::GetFeatureCombinations(int /*group*/) {
  return {VPShaderVariantRequestHelper::BasicVariantRequest(VPShaderFeatures::Outside, true),
          VPShaderVariantRequestHelper::BasicVariantRequest(VPShaderFeatures::Outside, false)};
}

}  // namespace vp
