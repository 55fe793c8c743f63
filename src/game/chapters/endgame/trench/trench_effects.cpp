/*
 * Makes the trench's sky glitch between environment sets and gathers the trench's renderers into
 * one material group. While post-processing is on, the room manager calls
 * ApplyEnviroPropsProcessing, which crossfades from one set to the next and lays the result over
 * the outdoor set; DoPropSurge only stores times and a length that this call reads to quicken and
 * strengthen the effect. The material manager makes its group on waking, and tiles add their
 * renderers on starting and take them out when destroyed.
 */
#include "game/chapters/endgame/trench/trench_effects.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/math/noise.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/materials/vp_shader_variant_lookup.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

namespace {

constexpr std::string_view kPostProcessName = "Trench glitch";
constexpr float kGlitchSoundGap = 0.05f;  // seconds
constexpr float kLeastGlitchWeight = 0.2f;

// A missing sound or clip counts as zero seconds, so a surge without one does not hold back the
// glitch sounds.
float ClipLength(const Ref<VPAudioEvent>& sound) {
  if (!sound) return 0.0f;
  const std::shared_ptr<VPAudioClip> clip = sound->GetData().GetAudioClip();
  return clip && clip->clip ? clip->clip->GetLength() : 0.0f;
}

}  // namespace

// --- The glitching environment ---

VP_DESCRIBE(TrenchFlashFxManager, Component) {
  VP_FIELDS(glitchPropSurgeCurve, glitchPropSwitchInterval, perlinSpeedMult, perlinLerpPow,
            outOfSurgeSlowFactor, surgeDurRange, glitchEnviroProps, scratchEnviroProps,
            sfx_EnviroPropGlitch, sfx_DegredationSurge);
  VP_OPERATIONS(EnablePostProcessing, DisablePostProcessing, DoPropSurge);
  VP_READOUT("enviroPropIdx", self.enviroPropIdx);
}

void TrenchFlashFxManager::EnablePostProcessing() {
  // Keeps the hook from being added twice. The flag is set only after a manager was found, so a
  // call that came too early can be repeated.
  if (isPostProcessing) return;
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (!rooms) return;
  rooms->AddPostProcessToStack(
      *this, std::string(kPostProcessName),
      [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
        ApplyEnviroPropsProcessing(inside, outside);
      },
      kPostProcessOrder);
  isPostProcessing = true;
}

void TrenchFlashFxManager::DisablePostProcessing() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kPostProcessName);
  }
  isPostProcessing = false;
}

// The hook captures this object, so it must not outlive it.
void TrenchFlashFxManager::WhenDestroyed() { DisablePostProcessing(); }

void TrenchFlashFxManager::DoPropSurge() {
  const float now = VPTimeInfo::Now();
  degredationSurgeTs = now;
  // Set in the future on purpose, to keep glitch sounds quiet under the surge's own. With a 2
  // second clip started at 10, the time stored is 12 and the next glitch sound can come at 12.05.
  lastEnviroPropSfxTs = now + ClipLength(sfx_DegredationSurge);
  degredationSurgeDur = surgeDurRange.RandomInRange();
  if (sfx_DegredationSurge) sfx_DegredationSurge->PlayEvent(GetTransform(), 0.0f, true);
}

int TrenchFlashFxManager::PickNext(int previous, int count) {
  if (count <= 0) return -1;
  int pick = Random::Index(static_cast<uint64_t>(count));
  // A repeat steps down by one and wraps at 0: of four sets, a second 2 becomes 1 and a second 0
  // becomes 3. A previous index of -1 matches nothing.
  if (pick == previous) pick = pick > 0 ? pick - 1 : count - 1;
  return count == 1 ? 0 : pick;
}

void TrenchFlashFxManager::ApplyEnviroPropsProcessing(EnvironmentProperties& /*insideProps*/,
                                                      EnvironmentProperties& outsideProps) {
  // A set from another build without glitch environments leaves the sky alone.
  if (glitchEnviroProps.empty() || !scratchEnviroProps) return;
  const float now = VPTimeInfo::Now();
  // Progress through the surge, from 0 to 1. It stays at 1 afterwards, so the end of the curve
  // sets the strength between surges, and its start does so before the first.
  const float surge = degredationSurgeDur > 0.0f
                          ? Math::Clamp01(Math::InverseLerp(
                                degredationSurgeTs, degredationSurgeTs + degredationSurgeDur, now))
                          : 0.0f;
  const float strength = glitchPropSurgeCurve.Evaluate(surge);
  // For noise between 0 and 1, a power above 1 favours the start of the interval range: 0.5
  // squared is 0.25.
  const float noise = std::pow(Noise::Perlin(now * perlinSpeedMult, 0.0f), perlinLerpPow);
  float interval = glitchPropSwitchInterval.Lerp(noise);
  // Full strength keeps the interval and zero strength multiplies it by the whole factor. With 0.2
  // seconds and a factor of 3, strength 0 gives 0.6 and strength 0.5 gives 0.4.
  interval = Math::Lerp(interval, interval * outOfSurgeSlowFactor, 1.0f - strength);

  const int count = static_cast<int>(glitchEnviroProps.size());
  if (enviroPropIdx < 0 || now >= lastEnviroPropChangeTs + interval) {
    // The old target becomes the new start, so the picture does not jump at a switch. On the first
    // run this is -1, which the clamp below turns into the first set.
    lastEnviroPropIdx = enviroPropIdx;
    lastEnviroPropChangeTs = now;
    enviroPropIdx = PickNext(enviroPropIdx, count);
    if (now - lastEnviroPropSfxTs >= kGlitchSoundGap) {
      lastEnviroPropSfxTs = now;
      if (sfx_EnviroPropGlitch) sfx_EnviroPropGlitch->PlayEvent(GetTransform());
    }
  }
  const Ref<EnvironmentProperties> from =
      glitchEnviroProps[Math::Clamp(lastEnviroPropIdx, 0, count - 1)];
  const Ref<EnvironmentProperties> to = glitchEnviroProps[Math::Clamp(enviroPropIdx, 0, count - 1)];
  if (!from || !to) return;
  // Blended into the scratch set so that the glitch sets themselves stay unchanged.
  scratchEnviroProps->Blend(*from, *to,
                            Math::Clamp01(Math::InverseLerp(
                                lastEnviroPropChangeTs, lastEnviroPropChangeTs + interval, now)));
  // The weight never falls below 0.2 while strength is between 0 and 1; a strength of 0.5 gives
  // 0.6.
  outsideProps.Blend(outsideProps, *scratchEnviroProps,
                     Math::Lerp(kLeastGlitchWeight, 1.0f, strength));
}

// --- The trench's material group ---

VP_DESCRIBE(TrenchMaterialManager, Component) { VP_FIELDS(exemptMaterials); }

void TrenchMaterialManager::WhenWoken() {
  trenchMatGroup = VPMaterialManager::GetNewMaterialGroup("Trench Depth Group", false);
  exemptMatSet = {exemptMaterials.begin(), exemptMaterials.end()};
  allRenderers = FindAllInChildren<Renderer>(Search::IncludeInactive);
  if (!trenchMatGroup) return;
  for (const Ref<Renderer>& renderer : allRenderers) {
    const std::vector<Ref<Material>>& materials = renderer->GetMaterials();
    // Only the first material decides whether a renderer is exempt, and it is compared by its base
    // material.
    const Ref<Material> base =
        materials.empty() ? nullptr : VPMaterialManager::GetBaseMaterial(materials.front());
    if (!exemptMatSet.contains(base)) trenchMatGroup->AddRenderer(renderer);
  }
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  // The sky sphere is reached through the headset, so it is added separately from the children
  // found above.
  if (const Ref<SceneObject> skySphere = headset ? headset->GetSkySphere() : nullptr) {
    if (const auto sky = skySphere->FindComponent<Renderer>()) trenchMatGroup->AddRenderer(sky);
  }
  // Moves a material at the transparent base to just before the opaque one: with bases of 3000 and
  // 2000, say, the offset is -1001 and the result 1999.
  trenchMatGroup->SetRenderQueueOffset(VPShaderVariantLookup::OpaqueBaseOrder -
                                       VPShaderVariantLookup::TransparentBaseOrder - 1);
}

void TrenchMaterialManager::WhenDestroyed() {
  // The member is cleared as the group goes back, so a tile destroyed later finds no group and
  // RemoveRenderersToGroup returns at once.
  if (trenchMatGroup) std::exchange(trenchMatGroup, nullptr)->ReturnToPool();
}

void TrenchMaterialManager::AddRenderersToGroup(const std::vector<Ref<Renderer>>& renderers) {
  if (!trenchMatGroup) return;
  for (const Ref<Renderer>& renderer : renderers) {
    // A tile's renderers may already be in the group if they lay beneath the manager when it woke.
    if (renderer && !trenchMatGroup->ContainsRenderer(renderer))
      trenchMatGroup->AddRenderer(renderer);
  }
}

void TrenchMaterialManager::RemoveRenderersToGroup(const std::vector<Ref<Renderer>>& renderers) {
  if (!trenchMatGroup) return;
  for (const Ref<Renderer>& renderer : renderers) {
    if (renderer && trenchMatGroup->ContainsRenderer(renderer)) {
      trenchMatGroup->RemoveRenderer(renderer);
    }
  }
}

VP_DESCRIBE(TrenchTileMaterialGroupHelper, Component) { VP_FIELDS(matManager); }

// Runs at start and not on waking, because AddRenderersToGroup does nothing until the manager has
// made its group. The list is kept so that the same renderers are taken out again.
void TrenchTileMaterialGroupHelper::WhenStarted() {
  childRenderers = FindAllInChildren<Renderer>(Search::IncludeInactive);
  if (matManager) matManager->AddRenderersToGroup(childRenderers);
}

void TrenchTileMaterialGroupHelper::WhenDestroyed() {
  if (!childRenderers.empty() && matManager) matManager->RemoveRenderersToGroup(childRenderers);
}

}  // namespace vp
