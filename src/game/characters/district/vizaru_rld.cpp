/*
 * Dresses the district's Vizaru by enabling one renderer out of a list, and sends it away for good
 * effect once it has a new swimsuit. That starts the spinner and a walk to the end node; the end
 * of the walk stops the spinner and starts a teleport far below. The teleport runs under a guard,
 * so that a repeated call can cut it short cleanly.
 */
#include "game/characters/district/vizaru_rld.h"

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/components/motion/rotate_object.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/locomotion/teleport_helper.h"
#include "game/npc/paths/nav_node.h"
#include "game/npc/paths/navigation_map.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {

VP_DESCRIBE(VPNpcVizaruRLD, VizaruNPC) {
  VP_FIELDS(currWearing, _vizaruMap, _endNode, _spinNow, vizarusRender, propTarget, vizaruProp);
  VP_OPERATIONS(ChangeVizaru, OnGotNewVizaru, Vanish);
}

void VPNpcVizaruRLD::WhenStarted() {
  if (vizaruProp) vizaruProp->GetSceneObject()->SetActive(false);
  ChangeVizaru(Vizarus::regular);
  VizaruNPC::WhenStarted();
}

void VPNpcVizaruRLD::ChangeVizaru(Vizarus which) {
  if (vizarusRender.empty()) return;
  const size_t index = static_cast<size_t>(which);
  // The enum value is the index, so the list has to follow the order of `Vizarus`; `sparkle` is 1
  // and needs at least two renderers. Checking before any is disabled keeps the present swimsuit
  // on when the choice has none.
  if (index >= vizarusRender.size()) {
    Log::Error("{}: VPNpcVizaruRLD.vizarusRender has no renderer for {}", GetLabel(), which);
    return;
  }
  for (const Ref<Renderer> renderer : vizarusRender) renderer->SetEnabled(false);
  vizarusRender[index]->SetEnabled(true);
  currWearing = which;
}

void VPNpcVizaruRLD::OnGotNewVizaru() {
  // Without a spinner it walks off unspun.
  if (_spinNow) _spinNow->SetEnabled(true);
  SendToNode(_endNode);
}

void VPNpcVizaruRLD::SendToNode(Ref<SimpleNavMap::NavNode> node) {
  if (!_vizaruMap) return;
  locomotion->CancelTask();
  const Ref<VPNpcVizaruRLD> self = this;
  locomotion->AssignSimpleNavPathTask(
      _vizaruMap->GetPath(locomotion->GetRoot()->GetPosition(), node), true,
      [self](bool success) { self->FinishedMoving(success); }, nullptr);
}

void VPNpcVizaruRLD::FinishedMoving(bool /*success*/) {
  if (_spinNow) _spinNow->SetEnabled(false);
  Vanish();
}

void VPNpcVizaruRLD::Vanish() {
  // Has to come before the new teleport, which would otherwise start from a pivot left shrunk or
  // hidden.
  teleport.StopRunning(*locomotion->GetMeshPivot());
  // The handle is kept in the guard so that the next call can find and stop this teleport. A root
  // at height 10 is sent to -2990.
  teleport.running = GlobalCoroutineContainer::AddThread(
      C_TeleportTo(locomotion->GetRoot()->GetPosition() + Vec3::Down() * k_vanishDepth), this);
}

Routine VPNpcVizaruRLD::C_TeleportTo(Vec3 targetPosition) {
  co_yield TeleportHelper::Teleport(locomotion->GetRoot(), locomotion->GetMeshPivot(),
                                    targetPosition, [this](Vec3 position, float) {
                                      VPParticleManager::PlayParticle(this, ParticleTypes::Poof,
                                                                      position);
                                    });
}

}  // namespace vp
