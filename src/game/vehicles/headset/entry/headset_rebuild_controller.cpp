/*
 * Hides the cabin with a shader after a full reset and later sweeps it back in.
 * DestroyHeadsetVisuals sets NeedsRebuild; OnSceneReset acts on that flag by dropping the sweep
 * height far down, and C_Rebuild clears it and animates the height, a reset pulse and a glitch.
 * Both work through one material group that Init fills with the cabin's meshes, so OnSceneReset
 * does nothing until Init has run. Entry is restricted from the start of C_Rebuild until its end.
 */
#include "game/vehicles/headset/entry/headset_rebuild_controller.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/interpolation.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/vehicles/headset/entry/enter_headset_controller.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

namespace {

constexpr float kRebuildBarkCooldown = 5.0f;  // seconds since the onboard AI's last bark
constexpr float kSweepRise = 0.2f;            // metres above the start marker
// The glitch and reset marks are points on the eased progress t, not seconds. The reset pulse from
// 0.9 to 0.94 lies inside the stretch from 0.85 to 0.95 where the glitch is at full strength, so
// moving one set means checking the other.
constexpr float kGlitchStart = 0.75f;
constexpr float kGlitchPeak = 0.85f;
constexpr float kGlitchFadeStart = 0.95f;
constexpr float kResetStart = 0.9f;
constexpr float kResetEnd = 0.94f;
// Stands in for the sweep height while the cabin counts as deleted; C_Rebuild overwrites it with
// real heights.
constexpr float kDeletedHeight = -1000.0f;

const PropertyId kRebuildVector("_RebuildVector");
const PropertyId kOverrideHeadsetVac("_OverrideHeadsetVac");
const PropertyId kRebuildLines("_RebuildLines");
const PropertyId kRebuildWidth("_RebuildWidth");
const PropertyId kLocalReset("_LocalReset");
const PropertyId kRebuildWorldHeight("_RebuildWorldHeight");
const PropertyId kLocalResetAmt("_LocalResetAmt");
const PropertyId kGlitchValue("_GlitchValue");

constexpr VPShaderFeatures kRebuildFeatures =
    VPShaderFeatures::Glitch | VPShaderFeatures::Reset | VPShaderFeatures::Rebuild;

// Ramps up, holds, then fades. It gives 0 up to t = 0.75, 0.5 at 0.8, 1 from 0.85 to 0.95, 0.5 at
// 0.975 and 0 again at 1, so the effect has died away before the features are switched off.
float Glitch(float t) {
  if (t < kGlitchPeak) return Math::Clamp01((t - kGlitchStart) / (kGlitchPeak - kGlitchStart));
  if (t < kGlitchFadeStart) return 1.0f;
  return 1.0f - Math::Clamp01((t - kGlitchFadeStart) / (1.0f - kGlitchFadeStart));
}

}  // namespace

VP_DESCRIBE(HeadsetRebuildController, Component) {
  VP_FIELDS(_headsetRoot, startingDeletePos, nonRebuildableObjs, headsetInteriorRoots,
            rebuildStartSFX, rebuildLoopSFX, rebuildFinishSFX, rebuildDialogueBark,
            fullRebuildFeatures);
  VP_OPERATIONS(StartRebuildRoutine, DestroyHeadsetVisuals);
  VP_READOUT("NeedsRebuild", self.GetNeedsRebuild());
}

void HeadsetRebuildController::WhenWoken() {
  PilotableHeadsetManager::OnHeadsetResetFinish.Add(*this, &HeadsetRebuildController::OnSceneReset);
}

void HeadsetRebuildController::WhenDestroyed() {
  PilotableHeadsetManager::OnHeadsetResetFinish.RemoveAll(*this);
  // The group came from VPMaterialManager and goes back to its pool; the member is emptied first
  // so that it cannot be returned twice.
  if (rebuildGroup) std::exchange(rebuildGroup, nullptr)->ReturnToPool();
}

void HeadsetRebuildController::Init() {
  hasInited = true;
  if (rebuildDialogueBark) rebuildBarkInstance = rebuildDialogueBark->MakeInstance();
  rebuildGroup = VPMaterialManager::GetNewMaterialGroup("HeadsetRebuild", false);
  rebuildGroup->SetVector(kRebuildVector, Vec4(0.0f, 1.0f, 0.0f, 0.0f));
  rebuildGroup->SetFloat(kOverrideHeadsetVac, 1.0f);
  rebuildGroup->SetFloat(kRebuildLines, 400.0f);
  rebuildGroup->SetFloat(kRebuildWidth, 0.025f);
  rebuildGroup->SetFloat(kLocalReset, 1.0f);
  // Meshes are gathered once, here. One that is put under a root afterwards does not join the
  // group by itself.
  for (const Ref<Transform>& root : headsetInteriorRoots) {
    for (const Ref<MeshRenderer>& mesh : root->FindAllInChildren<MeshRenderer>()) {
      rebuildGroup->AddRenderer(mesh);
    }
  }
}

// Acts only on a full reset, and only if a rebuild was asked for beforehand. NeedsRebuild stays
// set, since the cabin remains hidden until C_Rebuild runs.
void HeadsetRebuildController::OnSceneReset(bool headsetOnly) {
  if (headsetOnly || !NeedsRebuild || !rebuildGroup) return;
  rebuildGroup->SetShaderFeatures(VPShaderFeatures::Rebuild, true);
  rebuildGroup->SetFloat(kRebuildWorldHeight, kDeletedHeight);
  ShowNonRebuildables(false);
}

void HeadsetRebuildController::ShowNonRebuildables(bool show) {
  for (const Ref<SceneObject>& object : nonRebuildableObjs) {
    if (object) object->SetActive(show);
  }
}

void HeadsetRebuildController::StartRebuildRoutine() {
  GlobalCoroutineContainer::AddThread(C_Rebuild(), this);
}

Routine HeadsetRebuildController::C_Rebuild() {
  Log::Info("Rebuild Routine Adding Headset Restricter: {0}", GetSceneObject()->GetName());
  EnterHeadsetController::AddRestricter(GetSceneObject());
  NeedsRebuild = false;
  const Ref<Transform> interior = VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior);
  // Covers a rebuild that is started before anyone called Init; the group is used without a null
  // check from here on.
  if (!hasInited) {
    Init();
    Log::Info("Rebuild routine was called before init. initing now");
  }
  rebuildGroup->SetShaderFeatures(kRebuildFeatures, true);

  const Ref<VPAudioEvent::Emitter> loop = rebuildLoopSFX ? rebuildLoopSFX->PlayOnSelf() : nullptr;
  if (rebuildBarkInstance) rebuildBarkInstance->TryInterrupt();
  if (rebuildStartSFX) rebuildStartSFX->PlayOnSelf();
  if (Duzu9000::i && Duzu9000::i->bc_HeadsetRebuilding) {
    Duzu9000::i->TryPlayBark(Duzu9000::i->bc_HeadsetRebuilding, kRebuildBarkCooldown, 1.0f);
  }

  // The marker is carried through the interior's space when there is one, because the shader
  // compares against a world height. Only y matters, as the sweep runs straight up.
  const float startHeight = interior ? interior->TransformPoint(startingDeletePos->GetPosition()).y
                                     : startingDeletePos->GetPosition().y;
  bool shown = false;
  co_yield ZoExtensions::zoTween(
      this,
      [this, startHeight, shown](float p) mutable {
        const float t = ZoUtil::EaseExp(p, ZoUtil::EasingFunctions::EaseInOut, 1.5f);
        rebuildGroup->SetFloat(kRebuildWorldHeight, kSweepRise * t + startHeight);
        const float reset = Math::Clamp01((t - kResetStart) / (kResetEnd - kResetStart));
        // Fires once, just past the middle of the reset pulse (t above 0.92). The lambda is
        // mutable and holds its own copy of the flag, which is what remembers this between steps.
        if (!shown && reset > 0.5f) {
          shown = true;
          ShowNonRebuildables(true);
        }
        // Turns the 0 to 1 ramp into a pulse: reset 0 gives 0, 0.25 gives 0.5, 0.5 gives 1, and 1
        // gives 0 again.
        rebuildGroup->SetFloat(kLocalResetAmt, 1.0f - Math::Abs(0.5f - reset) * 2.0f);
        rebuildGroup->SetFloat(kGlitchValue, Glitch(t));
      },
      kRebuildSeconds);

  rebuildGroup->SetShaderFeatures(kRebuildFeatures, false);
  Log::Info("Rebuild Routine Removing Headset Restricter: {0}", GetSceneObject()->GetName());
  // Must name the same object that was passed to AddRestricter, or the headset stays closed to the
  // player.
  EnterHeadsetController::RemoveRestricter(GetSceneObject());
  if (rebuildFinishSFX) rebuildFinishSFX->PlayOnSelf();
  if (loop) loop->Stop();
}

// Lists inactive meshes too, so that a mesh switched on later is also covered. The group number is
// ignored: the same list answers for each one.
std::vector<Ref<Renderer>> HeadsetRebuildController::GetRenderers(int /*group*/) {
  std::vector<Ref<Renderer>> renderers;
  for (const Ref<Transform>& root : headsetInteriorRoots) {
    for (const Ref<MeshRenderer>& mesh :
         root->FindAllInChildren<MeshRenderer>(Search::IncludeInactive)) {
      renderers.push_back(mesh);
    }
  }
  return renderers;
}

// Uses the same constant that C_Rebuild switches on, which keeps the requested variant and the one
// drawn in step.
std::vector<VPFeatureCombination> HeadsetRebuildController::GetFeatureCombinations(int /*group*/) {
  return {VPShaderVariantRequestHelper::BasicVariantRequest(kRebuildFeatures)};
}

}  // namespace vp
