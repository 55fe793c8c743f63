#include "game/chapters/endgame/trench/trench_scene_controller.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/endgame/trench/vp_scripted_sequence_trench.h"
#include "game/core/components/debris/global_debris_pool.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_controller.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/controls/turn_key.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/wrist/notification_system.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"
#include "game/vehicles/headset/sonar/sonar_scanner.h"

namespace vp {

namespace {

using Stage = TrenchSceneSaveData::SequenceState;

Ref<PilotableHeadset> Headset() {
  return VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
}

}  // namespace

// --- The scene controller ---

VP_DESCRIBE(TrenchSceneController, Component) {
  VP_FIELDS(gridController, sequence, scannableRoomies);
  VP_OPERATIONS(Init, InitMechAndHeadset, OnSceneUnload);
}

void TrenchSceneController::HandleLoad(const TrenchSceneSaveData& data) {
  PilotableHeadsetManager::ResetToHeadset = true;
  Stage state = data.trenchSequenceState;
  if (state < Stage::NotStarted || state > Stage::RunningFromBoardMech) {
    // A record of another build: the trench starts from its beginning.
    Log::Warning("The trench has no stage {}; it starts from the beginning",
                 static_cast<int>(state));
    state = Stage::NotStarted;
  }
  GlobalCoroutineContainer::AddThread(DelayHandleLoad(state), this);
}

Routine TrenchSceneController::DelayHandleLoad(Stage state) {
  while (true) {
    const bool ready = VPGlobals::I && VPPlayerGlobals::Mech;
    co_yield Wait::NextFrame();
    if (ready) break;
  }
  Init();
  if (state != Stage::NotStarted && sequence) sequence->LoadSequence(static_cast<int>(state));
  if (sequence) sequence->TryStartSequence(false);
}

void TrenchSceneController::Init() {
  InitMechAndHeadset();
  PilotableHeadsetManager::OnHeadsetResetFinish.Add(*this, &TrenchSceneController::OnDeathReset);
}

void TrenchSceneController::InitMechAndHeadset() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (mech && mech->locomotion) mech->locomotion->SetIsUnderExteriorControl(true);
  const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find();
  if (roommates) roommates->DeregisterAllRoommateIdents();
  for (const Ref<VPNpc>& roomie : scannableRoomies) {
    if (roomie) roomie->RegisterIdent(false);
  }
  if (roommates && roommates->zozivo) roommates->zozivo->GetSceneObject()->SetActive(false);
  const Ref<PilotableHeadset> headset = Headset();
  if (headset) headset->AddCoPilot(PilotableHeadset::HeadsetPassengers::Zozivo, true);
  VPAbilityPermission::Instance().AddRestricter(this);
  if (mech && mech->motionRoot) mech->motionRoot->SetPosition(kMechParking);
  if (headset) {
    headset->SetInTrenchScene(true);
    if (const Ref<TurnKeyObjBehavior> key = headset->IgnitionKey()) {
      if (const Ref<VPObject> object = key->GetBaseObjSafe()) object->ungrabbable = true;
    }
  }
  if (NotificationSystem::instance) NotificationSystem::instance->SetWorldSpace(VPSpaces::World);
}

bool TrenchSceneController::IsPermitted(VPRestrictableAbility ability) const {
  return ability != VPRestrictableAbility::TakeMechDamage;
}

void TrenchSceneController::OnDeathReset(bool headsetOnly) {
  if (!headsetOnly || !gridController) return;
  gridController->DistanceCullTiles(kResetCullDistance);
  gridController->FindAndSetActiveGridOriginCords();
}

void TrenchSceneController::OnSceneUnload() {
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (player && player->dataLocomotion) player->dataLocomotion->SetEnabled(true);
  PilotableHeadsetManager::OnHeadsetResetFinish.RemoveAll(*this);
  const Ref<PilotableHeadset> headset = Headset();
  if (headset) headset->ToggleSonar(false, false);
  VPAbilityPermission::Instance().RemoveRestricter(this);
  if (headset) headset->SetCanDie(true);
}

void TrenchSceneController::WhenDestroyed() {
  OnSceneUnload();
  // A roommate whose stretch of the trench was never reached has not woken, so it cannot let go of
  // the name that it was given here when it goes: the name would stay taken by nobody for the run.
  for (const Ref<VPNpc>& roomie : scannableRoomies) {
    if (roomie) roomie->DeregisterIdent();
  }
  const Ref<PilotableHeadset> headset = Headset();
  if (!headset) return;
  if (const Ref<SonarScanner> sonar = headset->SonarScanner()) sonar->ClearScanListeners();
  headset->SetInTrenchScene(false);
}

// --- Recentring the timeline ---

VP_DESCRIBE(TrenchAnimPositionResyncer, Component) {
  VP_FIELDS(timelineRoot, followRoot, gridController);
  VP_OPERATIONS(InitPositionSync, ResyncPosition);
}

void TrenchAnimPositionResyncer::InitPositionSync() {
  if (timelineRoot) timelineRoot->SetParent(nullptr);
}

void TrenchAnimPositionResyncer::ResyncPosition() {
  if (!followRoot) return;
  Vec3 offset = -followRoot->GetPosition();
  offset.y = 0.0f;
  if (timelineRoot) timelineRoot->SetPosition(timelineRoot->GetPosition() + offset);
  if (gridController) gridController->OffsetGrid(offset);
  if (const Ref<GlobalDebrisPool> debris = GlobalDebrisPool::Find()) {
    debris->OffsetDebris(GlobalDebrisPool::DebrisType::LargeAsteroids, offset);
    debris->OffsetDebris(GlobalDebrisPool::DebrisType::SmallAsteroids, offset);
  }
}

// --- The save manager ---

VP_DESCRIBE(TrenchSaveManager, VPSceneSaveManagerBase) { VP_FIELDS(sceneController); }

Routine TrenchSaveManager::OnLoad() {
  if (!sceneController) {
    sceneController = FindInChildren<TrenchSceneController>(Search::IncludeInactive);
  }
  if (sceneController && GetData()) sceneController->HandleLoad(*GetData());
  co_return;
}

void TrenchSaveManager::SaveStage(TrenchSceneSaveData::SequenceState state) {
  const std::shared_ptr<TrenchSceneSaveData> data = GetData();
  if (!data) return;
  data->trenchSequenceState = state;
  SaveToFile();
}

}  // namespace vp
