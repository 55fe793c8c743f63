/*
 * Holds small components for trying game systems by hand while the game runs. The largest, the
 * material tester, keeps a previous copy of the values it watches, compares them each frame and
 * passes on only what changed, so a setting left alone causes no new material calls. Its per-frame
 * steps run in a fixed order, with material instancing first because it blocks the rest while on.
 * The audio, wall and bush testers are independent of it and of each other, and mostly forward a
 * key press, timer or collision to the object they refer to.
 */
#include "game/devtools/testers/testers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/physics/collision.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/limited_audio_players.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/waltz/waltz_bush.h"
#include "game/core/math/random_helpers.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/lasers/enemy_weapons.h"
#include "game/render/materials/vp_material_manager.h"

namespace vp {

VP_DESCRIBE(MatGroupTester::ColorProp) { VP_FIELDS(name, val); }
VP_DESCRIBE(MatGroupTester::FloatProp) { VP_FIELDS(name, val); }
VP_DESCRIBE(MatGroupTester::GroupRoot) { VP_FIELDS(Enabled, RootObj); }
VP_DESCRIBE(MatGroupTester::Group) {
  VP_FIELDS(name, Enabled, Roots, ColorProps, FloatProps, ShaderFeatures);
}
VP_DESCRIBE(MatGroupTester::ShaderFeatureGroup) {
  VP_FIELDS(Roots, ShaderFeatures, EnableFeatures);
}
VP_DESCRIBE(MatGroupTester, Component) {
  VP_FIELDS(InstanceAll, TestEntities, Groups, ShaderFeatureGroups);
}
VP_DESCRIBE(AudioLimitTester, Component) {
  VP_FIELDS(oneshotData, loopData, intervalDuration, maxPerInterval, maxLoopsTotal,
            taperAsApproachMax, shouldAutoPlay, autoPlayInterval);
  VP_OPERATIONS(PlayOneshot, PlayLoop, StopALoop);
}
VP_DESCRIBE(AudioTest, Component) { VP_FIELDS(source, dialogueToPlay); }
VP_DESCRIBE(WallTest, Component) { VP_FIELDS(handCol, pos); }
VP_DESCRIBE(WaltzBushTest, Component) { VP_FIELDS(bush); }
VP_DESCRIBE(LaserTest, Component) { VP_FIELDS(testCannon); }

namespace {

// A root with no object yields an empty list, so callers can loop without a check. Inactive
// children are included, so hidden objects are handled along with visible ones.
std::vector<Ref<Renderer>> RenderersUnder(const MatGroupTester::GroupRoot& root) {
  if (!root.RootObj) return {};
  return root.RootObj->FindAllInChildren<Renderer>(Search::IncludeInactive);
}

void AddRenderersOf(const std::vector<MatGroupTester::GroupRoot>& roots, MaterialGroup& group,
                    bool enabledOnly) {
  for (const MatGroupTester::GroupRoot& root : roots) {
    if (enabledOnly && !root.Enabled) continue;
    for (const Ref<Renderer>& renderer : RenderersUnder(root)) group.AddRenderer(renderer);
  }
}

}  // namespace

// Ignores the `Enabled` flags of groups and roots. The duplicate check matters to
// `UpdateInstanceAll`: if overlapping roots returned a renderer twice, the second visit would
// record the first visit's clone as the original material. The linear search keeps the order in
// which renderers were found, at a cost that grows with the square of their number.
std::vector<Ref<Renderer>> MatGroupTester::CollectAllRenderers() const {
  std::vector<Ref<Renderer>> all;
  const auto collect = [&all](const std::vector<GroupRoot>& roots) {
    for (const GroupRoot& root : roots) {
      for (const Ref<Renderer>& renderer : RenderersUnder(root)) {
        if (std::ranges::find(all, renderer) == all.end()) all.push_back(renderer);
      }
    }
  };
  for (const Group& group : Groups) collect(group.Roots);
  for (const ShaderFeatureGroup& group : ShaderFeatureGroups) collect(group.Roots);
  return all;
}

void MatGroupTester::EveryFrame() {
  UpdateInstanceAll();
  // While instancing is on, edits to entities, groups and features wait. They are picked up on the
  // frame it is switched off, after the original materials are back.
  if (InstanceAll) return;
  UpdateEntities();
  for (Group& group : Groups) UpdateGroup(group);
  for (ShaderFeatureGroup& group : ShaderFeatureGroups) UpdateShaderFeatureGroup(group);
}

void MatGroupTester::UpdateInstanceAll() {
  if (InstanceAll == pInstanceAll) return;
  pInstanceAll = InstanceAll;
  for (const Ref<Renderer>& renderer : CollectAllRenderers()) {
    if (InstanceAll) {
      const Ref<Material> shared = VPMaterialManager::GetBaseMaterial(renderer->GetMaterial());
      // A renderer skipped here gets no entry in `preInstanceAllMats`, so switching off leaves it
      // alone too.
      if (!shared) continue;
      preInstanceAllMats[renderer] = shared;
      VPMaterialManager::SetBaseMaterial(renderer, shared->Clone());
    } else if (const auto found = preInstanceAllMats.find(renderer);
               found != preInstanceAllMats.end()) {
      // The copy was this tester's own.
      const Ref<Material> copy = VPMaterialManager::GetBaseMaterial(renderer->GetMaterial());
      // The original goes back on before the copy is destroyed, so the renderer is never left
      // pointing at a destroyed material.
      VPMaterialManager::SetBaseMaterial(renderer, found->second);
      if (copy && copy != found->second) Destroy(copy);
    }
  }
  if (!InstanceAll) preInstanceAllMats.clear();
}

// Gives each renderer a material group of its own, so that each can glitch out of step with the
// others. Groups are made or returned only when the flag flips, but the glitch value is written
// every frame while it is on.
void MatGroupTester::UpdateEntities() {
  if (TestEntities != pEntities) {
    pEntities = TestEntities;
    if (TestEntities) {
      for (const Ref<Renderer>& renderer : CollectAllRenderers()) {
        if (entityGroups.contains(renderer)) continue;
        std::shared_ptr<MaterialGroup> group = VPMaterialManager::GetNewMaterialGroup(*this, true);
        group->SetShaderFeatures(VPShaderFeatures::Glitch, true);
        group->AddRenderer(renderer);
        group->SetFloat("_GlitchFrequency", 1.0f);
        entityGroups[renderer] = std::move(group);
      }
    } else {
      for (auto& [renderer, group] : entityGroups) group->ReturnToPool();
      entityGroups.clear();
    }
  }
  if (!TestEntities) return;
  for (const auto& [renderer, group] : entityGroups) {
    // The group's `EntityID` seeds the number, so a renderer keeps the same phase offset from
    // frame to frame. The sine is mapped to 0 to 3: a sine of -1 gives 0, 0 gives 1.5 and 1 gives
    // 3.
    const float r = ZoUtil::QMShaderRand(0.35f * group->GroupKey.EntityID + 0.6235f, 0.5f);
    group->SetFloat("_GlitchValue", 3.0f * (0.5f + 0.5f * std::sin(5.0f * Time::Now() + 9.0f * r)));
  }
}

// Handles switching the whole group first, then single roots, colours and floats. A fresh group
// receives every property at once, since it knows nothing of values set on an earlier one.
void MatGroupTester::UpdateGroup(Group& group) {
  constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
  if (group.Enabled != group.pEnabled) {
    group.pEnabled = group.Enabled;
    if (!group.Enabled) {
      if (group.matGroup) group.matGroup->ReturnToPool();
      group.matGroup.reset();
    } else {
      group.matGroup = VPMaterialManager::GetNewMaterialGroup(group.name, false);
      if (!group.matGroup) return;
      AddRenderersOf(group.Roots, *group.matGroup, true);
      // Marks the roots as already applied, so the loop further down does not add the same
      // renderers again in this frame.
      for (GroupRoot& root : group.Roots) root.pEnabled = root.Enabled;
      for (ColorProp& prop : group.ColorProps) {
        group.matGroup->SetColor(prop.name, prop.val);
        prop.pVal = prop.val;
      }
      for (FloatProp& prop : group.FloatProps) {
        group.matGroup->SetFloat(prop.name, prop.val);
        prop.pVal = prop.val;
      }
    }
  }
  if (!group.Enabled || !group.matGroup) return;
  for (GroupRoot& root : group.Roots) {
    if (root.Enabled == root.pEnabled) continue;
    root.pEnabled = root.Enabled;
    for (const Ref<Renderer>& renderer : RenderersUnder(root)) {
      if (root.Enabled) {
        group.matGroup->AddRenderer(renderer);
      } else {
        group.matGroup->RemoveRenderer(renderer);
      }
    }
  }
  for (ColorProp& prop : group.ColorProps) {
    // The threshold is the smallest positive float, so practically any edit counts as a change:
    // moving from 0.5 to 0.6 is sent, an untouched value is not.
    if ((prop.val - prop.pVal).ToVec4().Length() > kSmallest) {
      group.matGroup->SetColor(prop.name, prop.val);
    }
    prop.pVal = prop.val;
  }
  for (FloatProp& prop : group.FloatProps) {
    if (std::abs(prop.val - prop.pVal) > kSmallest) group.matGroup->SetFloat(prop.name, prop.val);
    prop.pVal = prop.val;
  }
}

// Moves the renderers from the old feature group to the new one when the features or the enable
// flag change. With `None` there is no new group, so the renderers are only removed. Toggling a
// root's `Enabled` does not trigger this by itself.
void MatGroupTester::UpdateShaderFeatureGroup(ShaderFeatureGroup& group) {
  if (group.ShaderFeatures == group.pShaderFeatures &&
      group.EnableFeatures == group.pEnableFeatures) {
    return;
  }
  std::shared_ptr<MaterialGroup> next;
  if (group.ShaderFeatures != VPShaderFeatures::None) {
    next = VPMaterialManager::GetGlobalMatGroupForFeatureRequest(
        {group.ShaderFeatures, group.EnableFeatures});
  }
  for (const GroupRoot& root : group.Roots) {
    if (!root.Enabled) continue;
    for (const Ref<Renderer>& renderer : RenderersUnder(root)) {
      if (group.featureMatGroup) group.featureMatGroup->RemoveRenderer(renderer);
      if (next) next->AddRenderer(renderer);
    }
  }
  group.featureMatGroup = std::move(next);
  group.pShaderFeatures = group.ShaderFeatures;
  group.pEnableFeatures = group.EnableFeatures;
}

// Both players are built here, and the play and stop methods use them unchecked, so those must not
// be called earlier.
void AudioLimitTester::WhenWoken() {
  oneshotPlayer = std::make_shared<LimitedAudioEventPlayer>(oneshotData, intervalDuration,
                                                            maxPerInterval, "FLAE Oneshot");
  loopPlayer = std::make_shared<LimitedAudioLoopPlayer>(
      loopData, maxLoopsTotal, taperAsApproachMax, intervalDuration, maxPerInterval, "LLG Loop");
}

void AudioLimitTester::EveryFrame() {
  if (!shouldAutoPlay) return;
  autoPlayTimer += Time::Delta();
  if (autoPlayTimer <= autoPlayInterval) return;
  // Subtracting keeps the remainder, so the average rate holds. With an interval of 0.25, a timer
  // of 0.24 plus a frame of 0.02 plays at 0.26 and carries 0.01 over. A long frame still plays one
  // sound, and the surplus is worked off one per frame.
  autoPlayTimer -= autoPlayInterval;
  PlayOneshot();
}

void AudioLimitTester::PlayOneshot() { oneshotPlayer->TryPlay(GetTransform()); }

void AudioLimitTester::PlayLoop() {
  int handle = -1;
  loopPlayer->TryPlay(handle, GetTransform());
  // A handle still at -1 means no loop was handed out, so there is nothing to stop later.
  if (handle != -1) loopHandles.push_back(handle);
}

void AudioLimitTester::StopALoop() {
  if (loopHandles.empty()) return;
  loopPlayer->StopEmitter(loopHandles.front());
  loopHandles.erase(loopHandles.begin());
}

// An assigned source wins; otherwise one must be on this object, because it is used unchecked here
// and every frame. The instance may be null, and is then logged as such.
void AudioTest::WhenStarted() {
  if (!source) source = GetSceneObject()->FindComponent<VPDialogueSource>();
  dialogueInstance = source->PlayDialogueImmediately(dialogueToPlay);
  Log::Info("am I playing immediately after playing {}",
            dialogueInstance ? dialogueInstance->ToString() : "null");
  Log::Info("queue count after playing immediately = {}", source->dialogueQueue.size());
}

void AudioTest::EveryFrame() {
  Log::Info("{} {}", dialogueInstance ? dialogueInstance->ToString() : "null",
            source->dialogueQueue.size());
}

void WallTest::EveryFrame() { handCol->SetPosition(pos); }

// Only `pos` changes here; the hand itself moves in the next `EveryFrame`. A collision without
// contacts leaves it where it was.
void WallTest::WhenCollisionEntered(const Collision& collision) {
  if (collision.contactCount > 0) pos = collision.GetContact(0).point;
}

void WallTest::WhenTriggerExited(Collider&) { pos = Vec3::Zero(); }

void WaltzBushTest::EveryFrame() {
  if (Input::WasKeyPressed(Key::Space)) bush->SetState(WaltzBush::State::AttackingPlayer);
}

}  // namespace vp
