/*
 * Readies the vacuum room's story props and gives out the tutorial's object manager. The
 * controller hides the held goo and the forced objects at start, and AddObjectsToTumbler later
 * shows the latter and hands them to the valve. The manager is a shared instance, set by the first
 * to be enabled or by a search on demand.
 */
#include "game/tools/vacuum_room/vacuum_story_props.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "game/tools/vacuum_room/vacuum_tumbler.h"
#include "game/tools/vacuum_room/vacuum_valve.h"

namespace vp {

VP_DESCRIBE(InteriorSequenceVacuumRoomController, Component) {
  VP_FIELDS(_npcMoveTarget_VacuumRoomCenter, _npcMoveTarget_VacuumRoomAtControls,
            _npcMoveTarget_VacuumRoomAtPlayer, _npcMoveTarget_VacuumRoomDispenser,
            _npcLookTarget_VacuumRoomOverall, _npcLookTarget_VacuumRoomButton,
            _npcLookTarget_VacuumRoomLever, _npcLookTarget_VacuumRoomDispenser,
            _playerTeleportTarget_getBackInHere, _parentOfForcedModeObjectsToEnable,
            _lockAudioEvent, _unlockAudioEvent, _sfx_buildSounds, _daverudHeldGoo, _vacuumValve,
            _vacuumTumbler, _elevatorToDaverudLoft);
  VP_OPERATIONS(AddObjectsToTumbler);
}

void InteriorSequenceVacuumRoomController::WhenStarted() {
  _daverudHeldGoo->GetSceneObject()->SetActive(false);
  _parentOfForcedModeObjectsToEnable->SetActive(false);
}

void InteriorSequenceVacuumRoomController::AddObjectsToTumbler() {
  _parentOfForcedModeObjectsToEnable->SetActive(true);
  // Placement goes through VacuumValve::I, so a valve must have started before this. Passing true
  // puts the object on the valve's list of things to grind without waiting for its next refresh.
  for (Ref<VPObject> obj : _parentOfForcedModeObjectsToEnable->FindAllInChildren<VPObject>()) {
    obj->SetInitialRoom(_vacuumValve->GetTumblerRoom());
    obj->SetCurrentRoom(_vacuumValve->GetTumblerRoom());
    VacuumValve::PlaceObjectIntoTumblerImmediate(*obj, true);
  }
}

VP_DESCRIBE(VacuumTutorialObjectTag, Component) {
  VP_FIELDS(isFlamingo, DG_RoroResponse, DG_DaverudItemResponse);
}

VP_DESCRIBE(VacuumTutorialObjectManager, Component) {
  VP_FIELDS(undesirableObjects, mediumEnergyObjects, highEnergyObjects);
}

Ref<VacuumTutorialObjectManager> VacuumTutorialObjectManager::Instance() {
  if (!instance) instance = FindInScenes<VacuumTutorialObjectManager>();
  return instance;
}

void VacuumTutorialObjectManager::WhenEnabled() {
  // A manager enabled while another is held does not replace it.
  if (!instance) instance = this;
}

VP_DESCRIBE(VacuumableBarrier, VPObjectBehavior) {}

}  // namespace vp
