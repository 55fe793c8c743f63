#include "game/soak/census.h"

#include <unordered_set>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/asset.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/subtitles/subtitle_display_controller.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/render/materials/material_registry.h"

namespace vp {
namespace {

/// The pools of subtitles outlast every level, and grow to the most lines ever shown at once.
bool IsOfSubtitles(const Object& object) {
  const auto* component = dynamic_cast<const Component*>(&object);
  const auto* node =
      component ? component->GetSceneObject().Get() : dynamic_cast<const SceneObject*>(&object);
  return node && node->FindInParents<SubtitleDisplayController>(Search::IncludeInactive);
}

/// The materials that live renderers show or own as instances of their own, and those that the
/// shown copies were made from, such as a larva's own material for its segments. They are counted
/// with their renderers, because which copies exist follows the state of the game: a battery that
/// was found in a level lights a lamp in the mech, whose copy for the mech's interior is new.
std::unordered_set<const Object*> FindMaterialsInUse() {
  std::unordered_set<const Object*> inUse;
  const auto& copies = MaterialRegistry::Get().dynToStaticMat;
  for (Ref<Renderer> renderer : FindAllInScenes<Renderer>(Search::IncludeInactive)) {
    for (Ref<Material> shown : renderer->GetMaterials()) {
      for (; shown && inUse.insert(shown.Get()).second;) {
        const auto base = copies.find(shown);
        shown = base == copies.end() ? nullptr : base->second;
      }
    }
  }
  for (const auto& [instance, owner] : MaterialRegistry::Get().instanceOwners) {
    if (instance && owner) inUse.insert(instance.Get());
  }
  return inUse;
}

/// A pooled enemy subscribes when it first wakes and keeps that for the run, however often it is
/// spawned: its subscriptions follow how many of the pool have ever been out, not the play. The
/// mech's invaders are such a pool of its own, for as long as the mech lives.
bool IsOfPooledEnemy(const Object& object) {
  const auto* component = dynamic_cast<const Component*>(&object);
  const Ref<VPEnemy> enemy =
      component ? component->GetSceneObject()->FindInParents<VPEnemy>(Search::IncludeInactive)
                : nullptr;
  return enemy && (enemy->isPoolManaged ||
                   enemy->FindInParents<LarvaeInvasionManager>(Search::IncludeInactive));
}

}  // namespace

Census TakeCensus() {
  const std::unordered_set<const Object*> materialsInUse = FindMaterialsInUse();
  Census census{{"routines", RoutineHandle::CountLive()},
                {"listeners",
                 EventBase::CountAllListeners() - EventBase::CountAllListeners(&IsOfPooledEnemy)}};
  for (int slot = 1, left = CountLiveObjects(); left > 0; ++slot) {
    const Object* object = detail::objectSlots[slot].object;
    if (!object) continue;
    --left;
    if (IsOfSubtitles(*object) || materialsInUse.contains(object)) continue;
    // An asset is loaded on first use and then stays, so only its namesakes count.
    const bool isAsset = dynamic_cast<const Asset*>(object);
    const std::string kind = isAsset ? object->GetLabel() : std::string(object->GetClassName());
    ++census.try_emplace(kind, isAsset ? -1 : 0).first->second;
  }
  return census;
}

std::string DescribeGrowth(const Census& before, const Census& after) {
  std::string text;
  for (const auto& [kind, count] : after) {
    const int growth = count - (before.contains(kind) ? before.at(kind) : 0);
    if (growth > 0) text += fmt::format("{}{} +{}", text.empty() ? "" : ", ", kind, growth);
  }
  return text;
}

}  // namespace vp
