/*
 * Decides which of the district's citizens are switched on. One component gathers the citizens
 * beneath it at load, hides them, and then switches them by their place as the arena admittance
 * reports progress. The other shows a pair of indoor citizens and one of two alley objects, and
 * moves on to the next pair at each cycle. That cycle depends on a flag which turning the indoor
 * citizens off raises and showing a pair lowers.
 */
#include "game/characters/district/rld_npc_manager.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/characters/district/base_rld_vpnpc.h"

namespace vp {
namespace {

using Where = BaseRLD_VPNpc::RLDNPCsIdentity;
using Progress = ArenaAdmittanceSequence::SequenceProgressState;

/// Whether `object` and each of its parents up to `top` are switched on. A scene restores its save
/// while its root is still off, so activity in the hierarchy would count every citizen as hidden.
bool IsActiveBelow(const SceneObject& object, const SceneObject& top) {
  // `top` itself is not tested: the walk ends on reaching it, or when there are no more parents.
  for (Ref<Transform> at = object.GetTransform(); at && at->GetSceneObject() != &top;
       at = at->GetParent()) {
    if (!at->GetSceneObject()->IsActiveSelf()) return false;
  }
  return true;
}

}  // namespace

VP_DESCRIBE(RLDNpcManager, Component) {
  VP_FIELDS(meetZodidaEvent, arenaAdmittanceProgress, velociBerry);
  VP_OPERATIONS(OnLoad, HideAllNpcs, CheckArenaProgress);
}

void RLDNpcManager::OnLoad(VPMilestone milestone) {
  rldNpcs.clear();
  for (const Ref<BaseRLD_VPNpc> npc : FindAllInChildren<BaseRLD_VPNpc>(Search::IncludeInactive)) {
    if (IsActiveBelow(*npc->GetSceneObject(), *GetSceneObject())) rldNpcs.push_back(npc);
  }
  // Hiding waits until the list is complete. A citizen nested under another would fail the test
  // above if its parent had already been switched off.
  for (const Ref<BaseRLD_VPNpc> npc : rldNpcs) npc->GetSceneObject()->SetActive(false);
  if (velociBerry) velociBerry->SetActive(false);
  if (meetZodidaEvent) {
    // Removing first keeps a repeated load from subscribing the handler twice.
    meetZodidaEvent->OnHasStartedQuest.Remove(*this, &RLDNpcManager::HasStartedQuest);
    meetZodidaEvent->OnHasStartedQuest.Add(*this, &RLDNpcManager::HasStartedQuest);
  }
  if (milestone == VPMilestone::_150_PlazaDestroyed_RedLightDistrict && arenaAdmittanceProgress) {
    arenaAdmittanceProgress->onProgress.Remove(*this, &RLDNpcManager::CheckArenaProgress);
    arenaAdmittanceProgress->onProgress.Add(*this, &RLDNpcManager::CheckArenaProgress);
  }
}

void RLDNpcManager::WhenDestroyed() {
  if (arenaAdmittanceProgress) {
    arenaAdmittanceProgress->onProgress.Remove(*this, &RLDNpcManager::CheckArenaProgress);
  }
}

void RLDNpcManager::HideAllNpcs() {
  for (const Ref<BaseRLD_VPNpc> npc : rldNpcs) {
    if (npc) npc->GetSceneObject()->SetActive(false);
  }
}

// Until admission the citizens waiting outside appear; on admission they go, and those outside
// afterwards and those inside before the quest take their place. Citizens with another `whereAmI`
// are left as they are.
void RLDNpcManager::CheckArenaProgress(Progress progress) {
  const bool admitted = progress == Progress::AdmittedToTucson;
  for (const Ref<BaseRLD_VPNpc> npc : rldNpcs) {
    if (!npc) continue;
    if (!admitted) {
      if (npc->whereAmI == Where::OutsidePreTucsonEnter) npc->GetSceneObject()->SetActive(true);
    } else if (npc->whereAmI == Where::OutsidePostTucson ||
               npc->whereAmI == Where::InsidePreQuest) {
      npc->GetSceneObject()->SetActive(true);
    } else if (npc->whereAmI == Where::OutsidePreTucsonEnter) {
      npc->GetSceneObject()->SetActive(false);
    }
  }
  if (!admitted && velociBerry) velociBerry->SetActive(true);
}

VP_DESCRIBE(CycleInsideNPCs, Component) {
  VP_FIELDS(InsideNPCsArray, zozivoAlleyObj, hammertoeObj, howManyOnAtOnce);
  VP_OPERATIONS(TurnOffAllInsideNPCs, CycleNPCs);
}

void CycleInsideNPCs::WhenStarted() {
  // This also raises the flag without which `CycleNPCs` returns at once, so a first pair is chosen
  // at the start.
  TurnOffAllInsideNPCs();
  CycleNPCs();
}

void CycleInsideNPCs::TurnOffAllInsideNPCs() {
  for (const Ref<SceneObject> npc : InsideNPCsArray) {
    if (npc) npc->SetActive(false);
  }
  hasLeftRLD = true;
}

void CycleInsideNPCs::CycleNPCs() {
  if (!hasLeftRLD) return;
  // One draw serves both objects, so they are given opposite states. It comes before the count
  // check and so happens even with too few citizens.
  const bool hammertoe = Random::Value() < 0.5f;
  if (hammertoeObj) hammertoeObj->SetActive(hammertoe);
  if (zozivoAlleyObj) zozivoAlleyObj->SetActive(!hammertoe);
  const int count = static_cast<int>(InsideNPCsArray.size());
  if (count < 2) {
    Log::Error("{}: CycleInsideNPCs.InsideNPCsArray needs at least two citizens", GetLabel());
  } else {
    if (npcIndex + 1 >= count) npcIndex = 0;
    InsideNPCsArray[npcIndex]->SetActive(true);
    InsideNPCsArray[npcIndex + 1]->SetActive(true);
    // With five citizens the pairs are 0 and 1, then 2 and 3; the index then reaches 4, which is
    // `count - 1`, and goes back to 0.
    npcIndex += 2;
    // With an odd count the last entry is never chosen.
    if (npcIndex >= count - 1) npcIndex = 0;
  }
  hasLeftRLD = false;
}

}  // namespace vp
