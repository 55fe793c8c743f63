/*
 * Carries out the stage directions in Daverud's dialogue: rule screen, gestures, Zozivo's paths,
 * snack, voice box and cider. Handlers either change the scene at once or hand the work to a
 * routine on the global runner, because a dialogue callback cannot wait. Positions that must
 * follow a moving character are read again inside tweens, loops or target functions. The voice box
 * passes through three handlers in turn, from appearing to being scanned to vanishing. The cider
 * works differently: dialogue only opens the wait, and the player's gift to Daverud ends it.
 */
#include <array>

#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/audio/audio_source_loudness.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/interior/quietplace/scripted_sequence_tutorial_quiet_place.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/characters/daverud/daverud_cane.h"
#include "game/characters/daverud/daverud_eye.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/characters/daverud/daverud_npc_locomotion.h"
#include "game/characters/daverud/daverud_storage.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/barks/interrupt_sources.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/interior/mech_doors.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/npc_hand.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/save/vp_game_data.h"
#include "game/vehicles/headset/entry/razoze_scan_lines.h"

namespace vp {
namespace {

using Self = ScriptedSequenceTutorialQuietPlace;
using Runner = GlobalCoroutineContainer;
using Ability = VPGameData::AbilitiesSaveData::Ability;

// Constants ending in Seconds are durations; the offsets and heights are distances in world space.
constexpr float kVoiceBoxAboveHead = 0.1f;
constexpr float kVoiceBoxBeforeDaverud = 0.5f;
constexpr float kStabSeconds = 2.0f;
constexpr float kCiderBringSeconds = 0.5f;
constexpr float kCiderBeforeNeck = 0.1f;
constexpr float kSnackAfterDrawerSeconds = 1.0f;
constexpr float kSnackBringSeconds = 0.5f;
constexpr float kSnackBeforeNeck = 0.4f;
constexpr float kSnackBobHeight = 0.05f;
constexpr float kSnackTurnDegreesPerSecond = 90.0f;
constexpr float kDripStartHeight = 1.5f;
constexpr float kDripSeconds = 3.5f;
constexpr float kCockpitVentOpenSeconds = 5.0f;

/// Zozivo's animator trigger for each rat path; the body alone moves on path 2, none on path 1.
struct RatPath {
  // When empty, no animator is triggered and the path does no more than make Zozivo's mesh
  // visible.
  std::string_view trigger;
  bool bodyOnly = false;
};
constexpr std::array<RatPath, 13> kRatPaths{{
    {"UnderStairs"},
    {""},
    {"FrontVent", true},
    {"MechControls"},
    {"Pipe"},
    {"Kitchen"},
    {"SneakFrontVent"},
    {"UnderstairsVentTop"},
    {"Toilet"},
    {"Keepsake"},
    {"RoroEye"},
    {"Whiteboard"},
    {"Sink"},
}};
// Must match the position of "SneakFrontVent" in kRatPaths, counted from 0; inserting an entry
// before it means changing this number too.
constexpr int kSneakFrontVentPath = 6;

}  // namespace

// --- House rules ---

void Self::DisplayHouseRule(const VPDialogueAction& action) {
  const int rule = action.int1;
  // Zero or a negative number is the command to hide the screen. The texts and currentRulesIndex
  // are left alone, so the last rule is still known.
  if (rule <= 0) {
    rulesDisplayScreen->GetSceneObject()->SetActive(false);
    return;
  }
  // The check comes before any change, so a bad number leaves both texts, the index and the screen
  // untouched. With 12 texts, 12 is the highest rule accepted and reads entry 11.
  if (rule > static_cast<int>(rulesText.size())) {
    Log::Error("{}: there is no house rule {}; the screen has {}", GetSceneObject()->GetName(),
               rule, rulesText.size());
    return;
  }
  RuleNumberUI->SetText(fmt::format("{}/50", rule));
  currentRulesIndex = rule - 1;
  RuleUI->SetText(rulesText[static_cast<size_t>(currentRulesIndex)]);
  rulesDisplayScreen->GetSceneObject()->SetActive(true);
}

// --- Daverud's gestures ---

void Self::StartShakeHead(const VPDialogueAction& /*action*/) {
  daverud->GetDaverudLocomotion()->SetLookTarget(VPSpatialTarget(ShakeHeadSpatialTarget), false,
                                                 0.0f);
  // The old routine may still be finishing its cycle after headShaking was cleared. Setting the
  // flag again would keep it alive beside the new one, so it is stopped first.
  shakeHeadRoutine.StopIfActive();
  shakeHeadRoutine = Runner::AddThread(C_ShakeHead(), this);
}

void Self::ClearShakeHead(const VPDialogueAction& /*action*/) { headShaking = false; }

// Moves the look target instead of turning the head. The target starts at the camera, goes out to
// one side, then sweeps across and back until headShaking is found false at the top of the loop.
Routine Self::C_ShakeHead() {
  headShaking = true;
  Vec3 left, right;
  const auto computePoints = [this, &left, &right] {
    const Vec3 camera = VPCameraAccess::Get().GetPosition(true);
    Vec3 toDaverud = daverud->GetTransform()->GetPosition() - camera;
    // Dropping the height difference keeps the direction level, so the cross product with up gives
    // a horizontal axis and the sweep never tilts.
    toDaverud.y = 0.0f;
    const Vec3 axis = Cross(toDaverud.Normalized(), Vec3::Up());
    left = camera + axis * shakeHeadDist;
    right = camera - axis * shakeHeadDist;
    return camera;
  };
  ShakeHeadSpatialTarget->SetPosition(computePoints());
  const Ref<Transform> target = ShakeHeadSpatialTarget;
  const Vec3 start = target->GetPosition();
  // Half the distance in half the time: from the camera out to the left point, 0.5 metres in 0.25
  // seconds by default.
  co_yield ZoExtensions::zoTween(
      this, [target, start, &left](float t) { target->SetPosition(Lerp(start, left, t)); },
      shakeHeadTime * 0.5f);
  while (headShaking) {
    // The points are worked out afresh for each cycle, so the sweep follows a player who has
    // moved, though not in the middle of a cycle.
    computePoints();
    // The end points are turned into the parent's space so that, within a cycle, the sweep moves
    // along with the parent. Without a parent, local and world positions are the same.
    const Ref<Transform> parent = target->GetParent();
    const Vec3 localLeft = parent ? parent->InverseTransformPoint(left) : left;
    const Vec3 localRight = parent ? parent->InverseTransformPoint(right) : right;
    co_yield ZoExtensions::zoTween(
        this,
        [target, localLeft, localRight](float t) {
          target->SetLocalPosition(Lerp(localLeft, localRight, t));
        },
        shakeHeadTime);
    co_yield ZoExtensions::zoTween(
        this,
        [target, localLeft, localRight](float t) {
          target->SetLocalPosition(Lerp(localRight, localLeft, t));
        },
        shakeHeadTime);
  }
}

void Self::EnterPepTalk(const VPDialogueAction& /*action*/) {
  const Ref<DaverudNpc> him = daverud;
  // Installs a function in place of a fixed direction, so it can follow both characters. The
  // vector runs from the player's head to Daverud, which makes him look away from the player. If
  // either is gone it falls back to forward.
  daverud->locomotion->GetLookAt()->SetLookDirection([him]() {
    const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
    if (!head || !him) return Vec3::Forward();
    Vec3 away = him->GetTransform()->GetPosition() - head->GetPosition();
    away.y = 0.0f;
    return away.Normalized();
  });
}

void Self::MoveDripTarget(const VPDialogueAction& /*action*/) { StartDripDripRoutine(); }

void Self::StartDripDripRoutine() { Runner::AddThread(C_DripDrip(), this); }

// Drops the target from 1.5 above the talker onto it over 3.5 seconds with the cane pointing at it
// throughout. The start is fixed but the end is read on each step, so the drop still lands if the
// talker moves.
Routine Self::C_DripDrip() {
  const Ref<Transform> talker = ShakeCaneAtPlayerTalker->GetTransform();
  const Ref<Transform> drip = DripDripDripTarget;
  drip->SetPosition(talker->GetPosition() + Vec3::Up() * kDripStartHeight);
  daverud->cane->SetPointTarget(VPSpatialTarget(drip));
  const Vec3 start = drip->GetPosition();
  co_yield ZoExtensions::zoTween(
      this,
      [drip, talker, start](float t) { drip->SetPosition(Lerp(start, talker->GetPosition(), t)); },
      kDripSeconds);
  daverud->cane->ClearPointTarget();
}

void Self::OpenDoors(const VPDialogueAction& /*action*/) {
  for (const Ref<MechSlidingDoor>& door : mechDoors) {
    // Daverud's own room stays locked even if its door is in the list; empty entries are skipped.
    if (door && door != DaverudRoomDoor) door->SetLocked(false);
  }
}

// --- Zozivo ---

void Self::SetRatTrigger(std::string_view trigger, bool bodyOnly) {
  if (zozivoAnimator) zozivoAnimator->SetTrigger(trigger);
  if (!bodyOnly && zozivoSlime) zozivoSlime->SetTrigger(trigger);
}

void Self::ActivateRoroRatPath(const VPDialogueAction& action) {
  // Runs before the index is checked, so even an action with an index out of range makes Zozivo
  // visible.
  if (zozivoMesh && !zozivoMesh->IsActiveSelf()) zozivoMesh->SetActive(true);
  const int index = action.int1;
  if (index < 0 || index >= static_cast<int>(kRatPaths.size())) return;
  const RatPath& path = kRatPaths[static_cast<size_t>(index)];
  if (!path.trigger.empty()) SetRatTrigger(path.trigger, path.bodyOnly);
  if (index == kSneakFrontVentPath && ControlsVent) {
    ControlsVent->OpenVent();
    // The delayed call holds its own Ref and tests it again, since the vent may be gone when the
    // five seconds are up.
    const Ref<RatVent> vent = ControlsVent;
    ZoExtensions::delayedFunction(
        this,
        [vent] {
          if (vent) vent->CloseVent();
        },
        kCockpitVentOpenSeconds);
  }
}

void Self::PlayRoroRatRustleAt(const VPDialogueAction& action) {
  Ref<LookupableObject> found;
  // If the action names no object that can be found, no rustle is played.
  if (!LookupableObject::GetFromDgAction(action, 0, found)) return;
  sfx_RoroRatRustle->PlayEvent(found->GetTransform());
}

void Self::PlayRoroRatRustle(Vec3 position) {
  movingSfxTarget->SetPosition(position);
  sfx_RoroRatRustle->PlayEvent(movingSfxTarget);
}

// --- Snacks ---

void Self::ProcureSnacks(const VPDialogueAction& /*action*/) {
  Runner::AddThread(C_ProcureSnacks(), this);
}

Routine Self::C_ProcureSnacks() {
  BunnySnackRoot->GetSceneObject()->SetActive(true);
  const RoutineHandle presenting = daverud->storage->PresentObject(BunnySnackRoot, false, false);
  // The snack will hover close to Daverud's neck, so its colliders are told to ignore his.
  // Inactive ones are included so that a piece switched on later does not bump into him.
  for (const Ref<Collider>& snack :
       BunnySnackRoot->FindAllInChildren<Collider>(Search::IncludeInactive)) {
    for (const Ref<Collider>& body : daverud->GetColliders()) {
      if (snack && body) Physics::IgnoreCollision(*snack, *body);
    }
  }
  // Waits for the presentation to finish before the drawer closes, then for the drawer, then one
  // more second before the hand reaches out.
  co_yield presenting;
  co_yield daverud->storage->SetOpen(false);
  co_yield Runner::SafeWaitForSeconds(kSnackAfterDrawerSeconds, this);
  const Ref<RigidBody> neck = daverud->GetDaverudLocomotion()->owlNeckAnchor;
  const VPSpatialTarget beforeFace(std::function<VPTransform()>([neck]() {
    const Ref<Transform> joint = neck->GetTransform();
    const float t = Time::Now();
    VPTransform pose;
    // Subtracting the bob height puts the top of the bob at neck level: the offset runs from 0
    // when the sine is 1 down to -0.1 when it is -1.
    pose.position = joint->GetPosition() + joint->GetForward() * kSnackBeforeNeck +
                    Vec3::Up() * (std::sin(t) * kSnackBobHeight - kSnackBobHeight);
    // At 90 degrees per second a full turn takes four seconds; fmod keeps the angle below 360 as
    // the clock grows.
    pose.rotation = Quat::Euler({0.0f, std::fmod(t * kSnackTurnDegreesPerSecond, 360.0f), 0.0f}) *
                    joint->GetRotation();
    return pose;
  }));
  daverud->hands.at(0)->Grab(*BunnySnackRoot);
  daverud->hands.at(0)->MoveTo(beforeFace, kSnackBringSeconds, true);
}

void Self::SnackBite(const VPDialogueAction& /*action*/) {
  BunnySnackWhole->GetSceneObject()->SetActive(false);
  BunnySnackBit->GetSceneObject()->SetActive(true);
}

void Self::SnackSwallow(const VPDialogueAction& /*action*/) {
  BunnySnackRoot->GetSceneObject()->SetActive(false);
}

// --- The voice box ---

void Self::AttachVoiceStabDialogueActions() {
  if (pf_VoiceBox) {
    voiceBoxGrabbedToken = pf_VoiceBox->onBecomeGrabbed.Add(*this, &Self::OnVoiceBoxGrabbed);
  }
  SubscribeOnDaverud(cda_DestroyVoiceBox, true, &Self::DestroyVoiceBox);
  SubscribeOnDaverud(cda_InspectVoiceBox, true, &Self::InspectVoiceBox);
  SubscribeOnDaverud(cda_StoreVoiceBox, true, &Self::StoreVoiceBox);
}

void Self::OnVoiceBoxGrabbed() {
  if (hasPlayerTriedVoiceGrab) return;
  const InterruptDataPtr interrupt =
      daverud->dialogueSource->TryInterruptWith(dg_c_PlayerGrabsVoiceBox, false);
  // The interruption may be turned down, so the flag depends on its result and not on the attempt.
  if (interrupt && interrupt->IsPlayingOrScheduled()) hasPlayerTriedVoiceGrab = true;
}

void Self::DestroyVoiceBox(const VPDialogueAction& /*action*/) {
  Runner::AddThread(StabVoiceBoxSequence(), this);
}

Routine Self::StabVoiceBoxSequence() {
  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  const Ref<Transform> voiceBox = pf_VoiceBox->GetTransform();
  // The box is placed just above the player's head before it is switched on, so it does not show
  // for a moment at its old position.
  voiceBox->SetPosition(head->GetPosition() + Vec3::Up() * kVoiceBoxAboveHead);
  pf_VoiceBox->GetSceneObject()->SetActive(true);
  // From here on the player no longer has the voice box ability.
  VPGameData::ABILITIES->SetAbility(Ability::VoiceBox, false);
  const Vec3 start = voiceBox->GetPosition();
  const Ref<Transform> mouth = daverud->dialogueSource->audioTarget;
  co_yield ZoExtensions::zoTween(
      this,
      [voiceBox, start, mouth](float t) {
        const Vec3 end = mouth->GetPosition() + mouth->GetForward() * kVoiceBoxBeforeDaverud;
        // The end point follows Daverud's mouth while the easing starts fast and slows down: at t
        // = 0.5 the box has covered 0.875 of the way.
        voiceBox->SetPosition(Lerp(start, end, Easing::easeOutCubic(0.0f, 1.0f, t)));
      },
      kStabSeconds);
}

void Self::InspectVoiceBox(const VPDialogueAction& /*action*/) { StartDaverudScan(); }

void Self::StartDaverudScan() {
  if (isDaverudScanning) return;
  const Ref<Transform> voiceBox = pf_VoiceBox->GetTransform();
  daverud->GetDaverudLocomotion()->SetLookTarget(VPSpatialTarget(voiceBox), false, 0.0f);
  const Ref<Transform> lines = DaverudScanLines->GetTransform();
  // Keeping the local pose and then zeroing it puts the lines exactly at the pupil; LookAt must
  // come after that, or the reset would undo the aim.
  lines->SetParent(daverud->eye->GetPupilTransform(), Keep::LocalPose);
  lines->SetLocalPosition(Vec3::Zero());
  lines->SetLocalRotation(Quat::Identity());
  lines->LookAt(voiceBox->GetPosition());
  DaverudScanLines->SetScanTarget(voiceBox, false);
  DaverudScanLines->GetSceneObject()->SetActive(true);
  // Must be set before the routine starts, since C_ScanVoiceBox loops on this flag and would end
  // at its first test.
  isDaverudScanning = true;
  Runner::AddThread(C_ScanVoiceBox(), this);
}

Routine Self::C_ScanVoiceBox() {
  while (isDaverudScanning) {
    // Aims again every frame, because both the eye carrying the lines and the box can move.
    DaverudScanLines->GetTransform()->LookAt(pf_VoiceBox->GetTransform()->GetPosition());
    co_yield Wait::NextFrame();
  }
}

void Self::ParkScanLines() {
  // Cleared ahead of the null check, so the scanning loop ends even when there are no lines to
  // park.
  isDaverudScanning = false;
  if (!DaverudScanLines) return;
  DaverudScanLines->GetTransform()->SetParent(mechInteriorContents);
  DaverudScanLines->GetSceneObject()->SetActive(false);
}

void Self::StoreVoiceBox(const VPDialogueAction& /*action*/) { StopDaverudScan(); }

void Self::StopDaverudScan() {
  // Parking comes first so that the scan has ended by the time its target is switched off below.
  ParkScanLines();
  const Ref<Transform> voiceBox = pf_VoiceBox->GetTransform();
  VPParticleManager::PlayParticle(this, ParticleTypes::Pop, voiceBox->GetPosition(),
                                  Quat::Identity(), VPSpaces::MechInterior);
  if (PoofEffect) {
    PoofEffect->GetTransform()->SetPosition(voiceBox->GetPosition());
    PoofEffect->SetActive(true);
  }
  pf_VoiceBox->GetSceneObject()->SetActive(false);
}

// --- The apple cider ---

void Self::EnableAppleCiderInteractions(const VPDialogueAction& /*action*/) {
  isWaitingForCider = true;
  if (bc_d_PlayerBringsWrongObject) {
    wrongItemCiderBarkInstance = bc_d_PlayerBringsWrongObject->MakeInstance();
  }
  for (const Ref<VPObject>& can : appleCiderCans) can->GetSceneObject()->SetActive(true);
  // Both triggers report to one handler, so a gift counts at the head or anywhere on the body.
  // StopWaitingForCider has to remove the pair.
  daverud->headTrigger->OnVPObjectCollision.Add(*this, &Self::OnObjectReachedDaverud);
  daverud->wholeBodyTrigger->OnVPObjectCollision.Add(*this, &Self::OnObjectReachedDaverud);
}

void Self::StopWaitingForCider() {
  isWaitingForCider = false;
  daverud->headTrigger->OnVPObjectCollision.Remove(*this, &Self::OnObjectReachedDaverud);
  daverud->wholeBodyTrigger->OnVPObjectCollision.Remove(*this, &Self::OnObjectReachedDaverud);
}

void Self::OnObjectReachedDaverud(VPObject& object, ObjectTrigger::ImpactType impact) {
  // Contacts other than a deliberate gift are ignored, so a can that merely hits him is not
  // accepted.
  if (!isWaitingForCider || impact != ObjectTrigger::ImpactType::Given) return;
  const Ref<VPObject> arrived = &object;
  if (std::ranges::find(appleCiderCans, arrived) == appleCiderCans.end()) {
    if (wrongItemCiderBarkInstance) wrongItemCiderBarkInstance->TryInterrupt(false);
    return;
  }
  // The wait ends before the routine starts, so a second report of the same can from the other
  // trigger is turned away and cannot start another drink.
  StopWaitingForCider();
  Runner::AddThread(C_ReceiveCider(arrived), this);
}

Routine Self::C_ReceiveCider(Ref<VPObject> can) {
  // Frees the can from whoever holds it before Daverud's hand takes it.
  can->DropMe();
  // The result is not checked, so he takes the can even if his line is refused.
  daverud->dialogueSource->TryInterruptWith(dg_d_InterruptPlayerBringsAppleCider, false);
  const Ref<Transform> neck = daverud->GetDaverudLocomotion()->owlNeckAnchor->GetTransform();
  const VPSpatialTarget beforeNeck(std::function<Vec3()>(
      [neck]() { return neck->GetPosition() + neck->GetForward() * kCiderBeforeNeck; }));
  co_yield daverud->hands.at(0)->GrabAndBringTo(*can, beforeNeck, kCiderBringSeconds);
  if (sfx_Crunch) sfx_Crunch->PlayEvent(neck);
  // Hidden only after the hand has arrived and the crunch has been started on the neck, not on the
  // can that is about to be switched off.
  can->GetSceneObject()->SetActive(false);
}

}  // namespace vp
