/*
 * Directs a group of acolytes together: poses, looks, walks, singing and mouths that open when
 * aimed at. Singing and aiming take turns. While the chant plays, EveryFrame starts a phrase,
 * which turns aiming off and keeps the acolytes from eating; when its time is up, SetSing turns
 * aiming on and lets the next phrase begin. While aiming is on, each physics step casts a ray from
 * the mech's equipped tool and opens the mouth of the acolyte it hits.
 */
#include "game/characters/acolytes/acolyte_group_controller.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/derud/ice_cream.h"
#include "game/characters/acolytes/acolyte_controller.h"
#include "game/characters/acolytes/acolyte_npc.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/paths/waypoint_path.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/plug_gun/plug_collision.h"
#include "game/tools/puppet/puppet_tool.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {
namespace {

using State = AcolyteController::AcolyteState;

// Declared for the lines that raise it; nothing here answers it.
const VPCustomDialogueActionHandle cda_AllAcolyteLookAt("Acolytes_LookAt",
                                                        "All Acolytes Will Turn Around and Look at",
                                                        StringCdaArg("Look Target"));

}  // namespace

VP_DESCRIBE(AcolyteGroupController, Component) {
  VP_FIELDS(LeadAcolyte, IceCreamAcolyte, chant, holySound, slurp, startAim,
            AcolyteGotHitByIceCream, AcolyteGotHitByPlayer);
  VP_OPERATIONS(AllAcolytesStomp, AllAcolytesTungueWagStart, AllAcolytesTungueWagClose,
                AllAcoltesIdle, AllAcolytesLookAt, AllAcolytesStompAndTurn, LookAtLeadAcolyte,
                LookAtIceCreamAcolyte, LookAtPlayer, AllAcolytesMovetoFirstWayPath, SetSing);
}

void AcolyteGroupController::WhenEnabled() {
  acolytes = FindAllInChildren<AcolyteController>();
  for (const Ref<AcolyteController> acolyte : acolytes) {
    // Hits on any acolyte arrive at one handler, which passes them on as events of the group.
    acolyte->AcolyteGotHit.Add(*this, &AcolyteGroupController::AcolyteGotHit);
  }
}

void AcolyteGroupController::WhenDisabled() {
  for (const Ref<AcolyteController> acolyte : acolytes) {
    // An acolyte may have gone since the list was made, so each entry is checked first.
    if (acolyte) acolyte->AcolyteGotHit.Remove(*this, &AcolyteGroupController::AcolyteGotHit);
  }
}

void AcolyteGroupController::WhenStarted() {
  for (const Ref<AcolyteController> acolyte : acolytes) {
    notElevatedAcolytes.push_back(acolyte);
    // The group's sounds replace whatever the acolyte had of its own.
    acolyte->holySound = holySound;
    acolyte->slurpSound = slurp;
  }
  ShuffleList(notElevatedAcolytes);
}

void AcolyteGroupController::ShuffleList(std::vector<Ref<AcolyteController>>& list) {
  const int count = static_cast<int>(list.size());
  // Swaps each place with a random one from itself to the end, which gives an even shuffle. With
  // three entries, place 0 draws from 0 to 2, place 1 from 1 to 2, and place 2 stays. The upper
  // bound must be exclusive, or list[count] would be read.
  for (int i = 0; i < count; ++i) std::swap(list[i], list[Random::Range(i, count)]);
}

void AcolyteGroupController::AcolyteGotHit(AcolyteController& /*acolyte*/, Ref<VPObject> object) {
  // Ice cream counts only while it is held, so a scoop that is thrown or dropped against an
  // acolyte does not raise this event. The plug test below is independent of it.
  if (object->FindComponent<IceCream>() && object->isGrabbed) AcolyteGotHitByIceCream.Raise();
  if (object->FindComponent<PlugCollision>()) AcolyteGotHitByPlayer.Raise();
}

void AcolyteGroupController::AllAcolytesStomp() {
  for (const Ref<AcolyteController> acolyte : acolytes) acolyte->SetAnimation(State::Stomp);
}

void AcolyteGroupController::AllAcolytesTungueWagStart() {
  for (const Ref<AcolyteController> acolyte : acolytes) acolyte->SetAnimation(State::TongueWag);
}

void AcolyteGroupController::AllAcolytesTungueWagClose() {
  for (const Ref<AcolyteController> acolyte : acolytes) {
    acolyte->SetAnimation(State::TongueWagClose);
  }
}

void AcolyteGroupController::AllAcoltesIdle() {
  for (const Ref<AcolyteController> acolyte : acolytes) acolyte->SetAnimation(State::Idle);
}

// The duration passed on has no effect, since TurningToLookAt ignores it; each acolyte turns after
// its own random delay.
void AcolyteGroupController::LookAllAt(Ref<Transform> target) {
  for (const Ref<AcolyteController> acolyte : acolytes) acolyte->TurningToLookAt(target, 100.0f);
}

void AcolyteGroupController::AllAcolytesLookAt(Ref<Transform> whoToLook) { LookAllAt(whoToLook); }

void AcolyteGroupController::AllAcolytesStompAndTurn(Ref<Transform> aim, float /*secondsToLook*/) {
  for (const Ref<AcolyteController> acolyte : acolytes) {
    acolyte->SetAnimation(State::Stomp);
    acolyte->TurningToLookAt(aim, 100.0f);
  }
}

void AcolyteGroupController::LookAtLeadAcolyte(float /*seconds*/) { LookAllAt(LeadAcolyte); }

void AcolyteGroupController::LookAtIceCreamAcolyte(float /*seconds*/) {
  LookAllAt(IceCreamAcolyte);
}

void AcolyteGroupController::LookAtPlayer(float /*seconds*/) {
  // Without a mech the acolytes keep looking where they were.
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) LookAllAt(mech->motionRoot);
}

void AcolyteGroupController::AllAcolytesMovetoFirstWayPath() {
  for (const Ref<AcolyteController> acolyte : acolytes) {
    const auto& paths = acolyte->GetNpc()->_WayPointPaths;
    // Acolytes with no usable first path are passed over, so they do not walk on the spot and
    // MoveWaypoint logs no error for them.
    if (paths.empty() || !paths.front() || paths.front()->points.empty()) continue;
    // Walking has to be set before the walk is assigned, because the end of the walk sets Idle; in
    // the reverse order a walk that ended at once would leave the acolyte walking on the spot.
    acolyte->SetAnimation(State::Walking);
    acolyte->MoveWaypoint(0);
    acolyteMoving.push_back(acolyte);
  }
}

void AcolyteGroupController::AcolyteHasBeenElevated(AcolyteController& acolyte) {
  std::erase(notElevatedAcolytes, Ref<AcolyteController>(acolyte));
}

// Ends a phrase: mouths may be aimed at again, and EveryFrame may start the next phrase if the
// chant is still playing.
void AcolyteGroupController::SetSing() {
  startAim = true;
  allSing = false;
}

RoutineHandle AcolyteGroupController::WaitSeconds(float sec, std::function<void()> callback) {
  return GlobalCoroutineContainer::AddThread(C_Wait(sec, std::move(callback)), this);
}

Routine AcolyteGroupController::C_Wait(float sec, std::function<void()> callback) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(sec, this);
  // An empty callback is allowed and makes this a plain wait.
  if (callback) callback();
}

void AcolyteGroupController::EveryFrame() {
  // allSing marks a phrase in progress. Without it, a new phrase would start on every frame of the
  // chant.
  if (chant && chant->IsPlaying() && !allSing) StartPhrase();
}

void AcolyteGroupController::StartPhrase() {
  for (const Ref<AcolyteController> acolyte : acolytes) {
    acolyte->canEatIceCream = false;
    startAim = false;
    acolyte->GetNpc()->FakeTalkWithTime(k_phraseLength, [acolyte](bool) {
      // Runs when the acolyte's talk ends, by which time the acolyte may be gone.
      if (acolyte) acolyte->canEatIceCream = true;
    });
  }
  allSing = true;
  phraseRoutine = WaitSeconds(k_phraseLength, [this] { SetSing(); });
}

void AcolyteGroupController::EveryPhysicsStep() {
  if (!startAim) return;
  // The cast comes first, because it fills the list that OpenAimedMouth reads.
  CastAimRay();
  OpenAimedMouth();
}

void AcolyteGroupController::CastAimRay() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech) return;
  // The two origins are paired crosswise: the puppet aims from the shop-vac's mouth, and the
  // shop-vac from the puppet's exit.
  Ref<Transform> origin;
  if (mech->puppetTool && mech->puppetTool->isEquipped) {
    origin = mech->vacuumTool->vacMouth;
  } else if (mech->vacuumTool && mech->vacuumTool->isEquipped) {
    origin = mech->puppetTool->projectileEmergeLocator;
  } else {
    return;
  }
  // From here on the list holds only this step's hit, so it has one entry or none.
  acolytesRayAim.clear();
  const RayHit hit = Physics::Raycast({origin->GetPosition(), origin->GetForward()}, k_aimRange);
  if (!hit) return;
  if (const Ref<AcolyteController> aimed = hit.GetTransform()->FindInParents<AcolyteController>()) {
    acolytesRayAim.push_back(aimed);
  }
}

// Aiming at the second of three acolytes opens its mouth and closes the other two. When the ray
// meets no acolyte the list is empty and the loop does nothing, so a mouth opened earlier is not
// closed from here until another acolyte is aimed at. Repeating this every step is harmless, since
// OpenMouth and CloseMouth return early when there is nothing to change.
void AcolyteGroupController::OpenAimedMouth() {
  for (const Ref<AcolyteController> aimed : acolytesRayAim) {
    for (const Ref<AcolyteController> acolyte : acolytes) {
      if (acolyte == aimed) {
        acolyte->OpenMouth();
      } else {
        acolyte->CloseMouth();
      }
    }
  }
}

}  // namespace vp
