/*
 * Decides, per view, which renderers of each enabled group are drawn, through the `isHiddenByLod`
 * flag of each renderer. `ApplyAll` hides all of a group's renderers and then shows those of the
 * level that `ChooseLevel` picks from the group's apparent height. The flags belong to the
 * renderers and outlast a choice, so a group clears them when it is disabled or its levels are
 * replaced.
 */
#include "engine/render/lod_group.h"

#include "engine/base/immortal.h"
#include "engine/render/renderer.h"
#include "engine/render/view.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

std::vector<Ref<LodGroup>>& LiveGroups() { return Immortal<std::vector<Ref<LodGroup>>>(); }

float LargestAxis(Vec3 v) { return Math::Max(Math::Abs(v.x), Math::Abs(v.y), Math::Abs(v.z)); }

}  // namespace

VP_DESCRIBE(LodLevel) { VP_FIELDS(screenHeight, renderers); }

VP_DESCRIBE(LodGroup, Component) {
  VP_FIELDS(levels, size, center);
  VP_OPERATIONS(ForceLevel);
}

void LodGroup::ApplyAll(const View& view) {
  for (Ref<LodGroup> group : LiveGroups()) {
    // Hiding everything first lets a renderer that is listed in several levels end up visible when
    // one of them is chosen.
    group->SetAllHidden(true);
    const int level = group->ChooseLevel(view);
    if (level < 0) continue;
    for (Ref<Renderer> renderer : group->levels[level].renderers) {
      if (renderer) renderer->isHiddenByLod = false;
    }
  }
}

void LodGroup::SetLevels(std::vector<LodLevel> newLevels) {
  // This must come before the old list goes: a renderer missing from the new one would otherwise
  // stay hidden.
  SetAllHidden(false);
  levels = std::move(newLevels);
}

void LodGroup::RecalculateBounds() {
  const Mat4 worldToLocal = GetTransform()->GetWorldToLocal();
  std::optional<Bounds> all;
  for (const LodLevel& level : levels) {
    for (Ref<Renderer> renderer : level.renderers) {
      if (!renderer) continue;
      // Brought into the object's own space, where `size` and `center` are kept.
      const Bounds bounds = renderer->GetBounds().Transformed(worldToLocal);
      if (!all) all = bounds;
      all->Encapsulate(bounds);
    }
  }
  if (!all) return;
  center = all->center;
  size = LargestAxis(all->GetSize());
}

int LodGroup::ChooseLevel(const View& view) const {
  // With three levels, forcing 5 gives 2. Without levels the result is -1, which shows nothing.
  if (forcedLevel >= 0) return Math::Min(forcedLevel, GetLevelCount() - 1);
  const Mat4 toWorld =
      ShaderGlobals::Get().GetSpaceTransform(GetSpaceIndex()) * GetTransform()->GetLocalToWorld();
  // This element is 0 in a perspective matrix and 1 in an orthographic one, where distance does
  // not change the size.
  const bool isPerspective = view.projection.At(3, 3) == 0.0f;
  const float divisor = isPerspective ? Distance(toWorld.TransformPoint(center), view.GetPosition())
                                      : view.viewToWorld.GetScale().y;
  // A group of size 2 at scale 1, with a projection factor of 1, gives 1. At distance 10 a level
  // with `screenHeight` 0.25 needs 2.5 and fails; one with 0.05 needs 0.5 and serves. Multiplying
  // by the divisor avoids dividing by a distance of zero.
  const float height = 0.5f * size * LargestAxis(toWorld.GetScale()) * view.projection.At(1, 1);
  // The first level that passes wins, so levels must run from the largest `screenHeight` to the
  // smallest.
  for (int level = 0; level < GetLevelCount(); ++level) {
    if (height >= levels[level].screenHeight * divisor) return level;
  }
  return -1;
}

void LodGroup::WhenEnabled() { LiveGroups().emplace_back(this); }

void LodGroup::WhenDisabled() {
  std::erase(LiveGroups(), Ref<LodGroup>(this));
  SetAllHidden(false);
}

int LodGroup::GetSpaceIndex() const {
  // The first renderer found speaks for the whole group.
  for (const LodLevel& level : levels) {
    for (Ref<Renderer> renderer : level.renderers) {
      if (renderer) return renderer->GetSpaceIndex();
    }
  }
  return 0;
}

void LodGroup::SetAllHidden(bool hidden) {
  for (const LodLevel& level : levels) {
    for (Ref<Renderer> renderer : level.renderers) {
      if (renderer) renderer->isHiddenByLod = hidden;
    }
  }
}

}  // namespace vp
