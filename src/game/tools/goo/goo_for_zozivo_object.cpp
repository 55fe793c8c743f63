/*
 * Lets a lump of goo be fed to Zozivo by bringing it near a vent. Every frame it looks for a vent
 * within reach in the current room, and on finding one starts a routine unless one is already
 * running or a story sequence is playing. The routine brings the rat to the vent, flies the lump
 * to its eye, plays a line, hides the rat, and then credits the goo and returns the lump to its
 * dispenser. Because the dispenser owns the routine, the last steps can still restore the rat's
 * shyness afterwards.
 */
#include "game/tools/goo/goo_for_zozivo_object.h"

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/core/collections/random_choice.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/behaviors/small_behaviors.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/tools/goo/grinder_dispensed_object_controller.h"
#include "game/tools/vacuum_room/tumbler_controls.h"

namespace vp {

VP_DESCRIBE(GooForZozivoObject, Component) {
  VP_FIELDS(_vpObjectComponent, _gooVisual, _zozivoTakesGooDialogue, _noisyGrabbedObjectComponent);
  VP_READOUT("gooValue", self.GetGooValue());
}

namespace {

using Runner = GlobalCoroutineContainer;

constexpr Vec3 _gooVisualOriginalScale = Vec3::Splat(0.3f);
constexpr float kVentReach = 4.0f;
constexpr float kGulpDistance = 0.2f;

// Seconds.
constexpr float kBeat = 1.0f;
constexpr float kFlightTime = 2.0f;
constexpr float kHideTimeout = 10.0f;
constexpr float kShyAgainDelay = 5.0f;

Ref<GrinderDispensedObjectController> Dispenser() {
  return TumblerControls::Instance()->GetGrinderDispensedObjectController();
}

bool IsZozivoBusy() {
  const auto scheduler = InteriorSequenceScheduler::Find();
  // No scheduler counts as not busy, so the goo can still be given where none exists.
  const bool isBusy = scheduler && scheduler->IsZozivoSequencePlaying();
  if (isBusy) {
    Log::Info("cannot give goo to zozivo because an interior sequence is currently playing");
  }
  return isBusy;
}

}  // namespace

void GooForZozivoObject::WhenStarted() {
  if (!_noisyGrabbedObjectComponent) {
    _noisyGrabbedObjectComponent = FindComponent<NoisyGrabbedObject>();
  }
  VPDirectory::GetReference(RatVentId::Battery_LeftHandVent, _batteryRoomWallVent);
  VPDirectory::GetReference(RatVentId::Battery_CeilingVent, _batteryRoomCeilingVent);
  VPDirectory::GetReference(RatVentId::MainRoom_Cockpit, _mainRoomWallVent);
  Ref<VPNpc> zozivo;
  // Without Zozivo in the directory RatNpc stays null, and TryGiveGooToZozivo then does nothing.
  if (VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo)) {
    RatNpc = zozivo->FindComponent<RoroRat>();
  }
}

bool GooForZozivoObject::IsGrabbed() const { return _vpObjectComponent->IsGrabbedByPlayer(); }

void GooForZozivoObject::SetGooValue(float newValue) {
  _gooValue = newValue;
  // The cube root makes the volume, not the width, follow the value: 10 gives a factor of 1 and 80
  // gives 2. The clamp holds values below 1.25 at half size and those above 2160 at six times.
  _gooVisual->SetLocalScale(_gooVisualOriginalScale *
                            Math::Clamp(std::cbrt(newValue * 0.1f), 0.5f, 6.0f));
  FindInChildren<Renderer>(Search::IncludeInactive)->SetEnabled(true);
}

void GooForZozivoObject::EveryFrame() {
  if (GetNearestVent()) TryGiveGooToZozivo();
}

Ref<RatVent> GooForZozivoObject::GetNearestVent() {
  const auto distanceTo = [this](Ref<RatVent> vent) {
    // A missing vent is infinitely far away, so it loses every comparison without a check of its
    // own.
    return vent ? Distance(vent->EndPoint(), GetTransform()->GetPosition()) : Math::kInfinity;
  };
  const Ref<VPRoom> room = VPRoomManager::GetInstance()->currentInsideRoom;
  Ref<RatVent> nearest;
  if (room == VPPlayerGlobals::Mech->MainRoom) {
    nearest = _mainRoomWallVent;
  } else if (room == VPPlayerGlobals::Mech->BatteryRoom) {
    const float wall = distanceTo(_batteryRoomWallVent);
    const float ceiling = distanceTo(_batteryRoomCeilingVent);
    // When both vents are missing the two distances are equally infinite, and nothing is chosen.
    if (wall != ceiling) nearest = wall < ceiling ? _batteryRoomWallVent : _batteryRoomCeilingVent;
  }
  // A null choice also measures as infinite and fails this test, so the stored vent is either
  // within reach or null.
  _closestVent = distanceTo(nearest) < kVentReach ? nearest : nullptr;
  return _closestVent;
}

void GooForZozivoObject::TryGiveGooToZozivo() {
  // The busy check comes last because it writes to the log. The routine stays active through the
  // final wait, so this lump cannot start a second handover before the first has fully ended.
  if (!RatNpc || _giveToZozivoCoroutine.IsActive() || IsZozivoBusy()) return;
  // The dispenser owns it, since it goes on after the lump has been put away.
  _giveToZozivoCoroutine = Runner::AddThread(C_GiveToZozivo(_closestVent), Dispenser());
}

Routine GooForZozivoObject::C_GiveToZozivo(Ref<RatVent> vent) {
  const Ref<Component> owner = Dispenser();
  const auto scheduler = InteriorSequenceScheduler::Find();
  // Keeps story sequences from starting during the handover. It must be matched by the removal
  // below, which waits until the rat's hiding routine is done.
  if (scheduler) scheduler->AddSequenceBlocker(this);
  // Otherwise a touch could send the rat into hiding in the middle of the handover. It is set back
  // at the very end.
  RatNpc->HideOnColliderEnter = false;
  co_yield Runner::AddThread(RatNpc->AppearInVent(vent), owner);
  co_yield Runner::SafeWaitForSeconds(kBeat, owner);
  co_yield C_FlyToZozivo();
  co_yield Runner::SafeWaitForSeconds(kBeat, owner);
  if (!_zozivoTakesGooDialogue.empty()) {
    co_yield RatNpc->dialogueSource->PlayAndAwaitDialogue(
        ExtensionMethods::GetRandom(_zozivoTakesGooDialogue));
  }
  co_yield Runner::SafeWaitForSeconds(kBeat, owner);
  co_yield Runner::AddThread(RatNpc->Hide(), owner);
  if (scheduler) scheduler->RemoveSequenceBlocker(this);
  // Comes after the flight and the dialogue because it gives the lump away; the steps that follow
  // concern only the rat.
  ReturnSelf();

  co_yield C_WaitUntilZozivoHides();
  co_yield Runner::SafeWaitForSeconds(kShyAgainDelay, owner);
  RatNpc->HideOnColliderEnter = true;
}

Routine GooForZozivoObject::C_FlyToZozivo() {
  // The player's hand must let go first, or it would still hold the lump while the loop below sets
  // its position.
  _vpObjectComponent->DropMe();
  const Ref<Transform> lump = GetTransform();
  const Vec3 start = lump->GetPosition();
  bool hasGulped = false;
  for (float elapsed = 0.0f; elapsed < kFlightTime;) {
    elapsed += Time::Delta();
    const float progress = Math::Clamp01(elapsed / kFlightTime);
    // Read again each frame, so the lump still arrives if the rat moves its head.
    const Vec3 eye = RatNpc->eye->GetPosition();
    lump->SetPosition(Lerp(start, eye, Easing::easeInOutQuad(0.0f, 1.0f, progress)));
    // The shrinking lags behind the movement: halfway through, the lump has covered half the
    // distance but still has 1 - 0.125 = 0.875 of its size. It reaches zero on arrival.
    lump->SetLocalScale(Vec3::Splat(1.0f - Easing::easeInCubic(0.0f, 1.0f, progress)));
    // The flag keeps the sound to one play. It sounds at the latest on the last frame, when the
    // lump lies exactly on the eye.
    if (!hasGulped && Distance(lump->GetPosition(), eye) < kGulpDistance) {
      hasGulped = true;
      if (const auto noise = _noisyGrabbedObjectComponent) noise->PlayOnGrabInitializedAudioEvent();
    }
    co_yield Wait::NextFrame();
  }
}

Routine GooForZozivoObject::C_WaitUntilZozivoHides() {
  for (float waited = 0.0f; RatNpc->GetRatState() != RoroRat::RatState::hiding;
       waited += Time::Delta()) {
    // Gives up after ten seconds and lets the caller go on, so a rat that is stuck still gets its
    // shyness back.
    if (waited >= kHideTimeout) {
      Log::Error("Zozivo still won't hide! what's wrong with him.");
      break;
    }
    co_yield Wait::NextFrame();
  }
}

void GooForZozivoObject::ReturnSelf() {
  // Taking the value out while adding it means that a second call would credit nothing.
  Duzu9000::i->SetCollectedGoo(Duzu9000::i->GetCollectedGoo() + std::exchange(_gooValue, 0.0f));
  Dispenser()->ReturnGoo(*this);
}

}  // namespace vp
