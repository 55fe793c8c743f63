/*
 * Runs the drum's grinding cycle and refills the drum from the save at start. StartTumbler
 * launches C_Grind, which closes the valve, brings in the teeth, spins up, removes the valve's
 * listed objects one by one, then spins down, takes the teeth out and opens the valve. The list
 * belongs to VacuumValve, so valveActive stays false while the cycle consumes it. Sound runs in
 * its own pair of routines, where starting one direction cancels the other.
 */
#include "game/tools/vacuum_room/vacuum_tumbler.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/debris/debris.h"
#include "game/core/components/motion/rotate_object.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/tools/batteries/battery.h"
#include "game/tools/vacuum_room/vacuum_valve.h"

namespace vp {

VP_DESCRIBE(VacuumTumbler, Component) {
  VP_FIELDS(_savedBatteryObjects);
  VP_FIELDS(tumblerBumpForce, vacuumValve, _tumblerRotator, finColliderRoot, largeTeethScale,
            teethScaleTime, teethObjectRoot, ClockwiseRotatingTeeth, CounterClockwiseRotatingTeeth,
            _sfx_grinderStartSound, _sfx_grinderLoopSound, _sfx_grinderEndSound, StateChangeCurve,
            StateChangeDuration, tumbleSpeed);
  VP_OPERATIONS(StartTumbler);
  VP_READOUT("isGrinding", self.IsGrinding());
}

namespace {

using Runner = GlobalCoroutineContainer;

// Seconds for each object, in an empty drum and in a full one.
constexpr float kSlowestGrind = 0.5f;
constexpr float kFastestGrind = 0.25f;
constexpr float kFullLoad = 99.0f;
constexpr float kBarkCoolDown = 5.0f;
constexpr float kLoopStartDelay = 2.0f;
constexpr float kLoopStopDelay = 0.5f;

/// True, with a warning, when the sound last went this way too.
bool IsRepeated(const RoutineHandle& direction) {
  if (direction) Log::Warning("Cannot start GrinderAudio coroutine because it is already playing");
  return static_cast<bool>(direction);
}

void ForceStop(RoutineHandle& direction, VPAudioEvent& sound, std::string_view warning) {
  if (!direction) return;
  Log::Warning("{}", warning);
  // Clearing the handle lets IsRepeated pass the next time this direction is asked for.
  std::exchange(direction, nullptr).StopIfActive();
  if (sound.IsPlaying()) sound.Stop();
}

}  // namespace

void VacuumTumbler::WhenStarted() {
  ShowTeeth(false);
  InitializeVacuumedBatteriesFromSaveState();
}

void VacuumTumbler::InitializeVacuumedBatteriesFromSaveState() {
  const std::vector<std::string>& ids = VPGameData::BATTERYSAVEDATA->GetBatteriesInVacuumIDs();
  if (_savedBatteryObjects.size() < ids.size()) {
    Log::Error("More batteries in the save than we have in the vacuum pre-serialized. This is bad");
  }
  // Putting them back takes nothing from the shared random stream, so that the game's later draws
  // do not depend on what the saved drum holds.
  const RandomStream shared = Random::GetStream();
  // Slots are filled in order: with 5 slots and 2 ids, the first two batteries are present and the
  // other three are not. Ids beyond the last slot have no battery to go to, hence the error above.
  for (size_t i = 0; i < _savedBatteryObjects.size(); ++i) {
    Battery& battery = *_savedBatteryObjects[i];
    battery.SetPresent(i < ids.size());
    if (i >= ids.size()) continue;
    battery.saveId = ids[i];
    battery.Initialize();
    battery.baseObj->SetInitialRoom(vacuumValve->GetTumblerRoom());
    battery.baseObj->SetCurrentRoom(vacuumValve->GetTumblerRoom());
    VacuumValve::PlaceObjectIntoTumblerImmediate(*battery.baseObj, true);
  }
  Random::GetStream() = shared;
}

void VacuumTumbler::ShowTeeth(bool show) {
  finColliderRoot->SetActive(show);
  teethObjectRoot->SetActive(show);
}

void VacuumTumbler::StartTumbler() {
  if (!_grinding) Runner::AddThread(C_Grind(), this);
}

Routine VacuumTumbler::C_Grind() {
  OnTumblerStart.Raise();
  TurnOnGrinderAudio();
  // Rebuilt before the load is measured and the loop below empties it, so both work from what the
  // drum room holds now.
  vacuumValve->RefreshObjectsInVacuum();
  vacuumValve->valveActive = false;
  _grinding = true;
  ShowTeeth(true);
  // The pace is fixed here from the load at the start: 50 objects give 0.5 - 0.25 * 50 / 99, about
  // 0.37 s each, and 99 give 0.25 s.
  const float timePerObject =
      Math::Lerp(kSlowestGrind, kFastestGrind, vacuumValve->_objectsInTumbler.size() / kFullLoad);
  co_yield C_ScaleTeeth(true);

  Duzu9000::i->TryPlayBark(Duzu9000::i->bc_FuelGrinding, kBarkCoolDown);
  for (auto& ring : windRings) {
    ring = VPParticleManager::PlayParticle(this, ParticleTypes::TumblerWindRing,
                                           vacuumValve->GetTransform()->GetPosition(),
                                           Quat::Identity(), VPSpaces::MechInterior);
  }
  BumpObjects();
  co_yield C_Spin(true);

  while (!vacuumValve->_objectsInTumbler.empty()) {
    co_yield Runner::SafeWaitForSeconds(timePerObject, this);
    GrindLastObject();
  }

  TurnOffGrinderAudio();
  co_yield C_Spin(false);
  // The rings are let go only now because Drive still slows them during the spin down.
  for (auto& ring : windRings) {
    if (ring) VPParticleManager::StopParticle(std::exchange(ring, nullptr));
  }
  co_yield C_ScaleTeeth(false);

  _grinding = false;
  vacuumValve->valveActive = true;
  // C_ScaleTeeth changes only the teeth on the way out, so the fins are reset here.
  finColliderRoot->GetTransform()->SetLocalScale(Vec3::Zero());
  ShowTeeth(false);
  OnTumblerStop.Raise();
}

Routine VacuumTumbler::C_ScaleTeeth(bool comingIn) {
  for (float elapsed = 0.0f; elapsed < teethScaleTime;) {
    elapsed += Time::Delta();
    // Squaring makes the change start slowly. Coming in with the defaults, 0.125 s of 0.25 s gives
    // 0.25: the fins are at a quarter of full size and the teeth at 1.375, on their way from 1.5
    // down to 1.
    const float eased = Math::Pow(elapsed / teethScaleTime, 2.0f);
    teethObjectRoot->GetTransform()->SetLocalScale(
        Vec3::Splat(Math::Lerp(1.0f, largeTeethScale, comingIn ? 1.0f - eased : eased)));
    if (comingIn) finColliderRoot->GetTransform()->SetLocalScale(Vec3::Splat(eased));
    co_yield Wait::NextFrame();
  }
}

Routine VacuumTumbler::C_Spin(bool up) {
  for (float elapsed = 0.0f; elapsed < StateChangeDuration;) {
    elapsed += Time::Delta();
    const float progress = Math::Clamp01(elapsed / StateChangeDuration);
    // Spinning down reads the same curve backwards: a quarter of the way through, up evaluates it
    // at 0.25 and down at 0.75.
    const float level = StateChangeCurve.Evaluate(up ? progress : 1.0f - progress);
    Drive(level, up ? 1.0f : 0.0f);
    if (up) vacuumValve->UpdateLeafFX(level);
    co_yield Wait::NextFrame();
  }
}

void VacuumTumbler::Drive(float level, float idleEmission) {
  float windSpeed = Math::Lerp(1.0f, 10.0f, level);
  for (const auto& ring : windRings) {
    if (ring) {
      ring->GetParticleSystemForLayer(0)->drift.speedScale.multiplier = windSpeed;
      ring->SetEmissionRateMultiplier(Math::Lerp(idleEmission, 3.0f, level));
    }
    // The sign flips even past an empty ring, so the two drift opposite ways: at level 0.5 they
    // get 5.5 and -5.5.
    windSpeed = -windSpeed;
  }
  // The curve may leave 0..1, so level is clamped to keep the drum within tumbleSpeed.
  const Vec3 rate = Vec3::Right() * Math::Clamp01(level) * tumbleSpeed;
  _tumblerRotator->rotation = rate;
  for (Ref<RotateObject> tooth : ClockwiseRotatingTeeth) tooth->rotation = -rate;
  for (Ref<RotateObject> tooth : CounterClockwiseRotatingTeeth) tooth->rotation = rate;
}

/// Away from the drum's axis, toward the fins.
void VacuumTumbler::BumpObjects() {
  const Vec3 valve = vacuumValve->GetTransform()->GetPosition();
  for (Ref<VPObject> obj : vacuumValve->_objectsInTumbler) {
    if (!obj || !obj->GetSceneObject()->IsActiveSelf()) continue;
    // Dropping X leaves the part of the offset that lies across the drum's axis: (3, 0, 2) becomes
    // (0, 0, 1).
    const Vec3 outward = (obj->GetTransform()->GetPosition() - valve).WithX(0.0f).Normalized();
    obj->rb->AddForce(outward * tumblerBumpForce);
  }
}

void VacuumTumbler::GrindLastObject() {
  auto& load = vacuumValve->_objectsInTumbler;
  if (load.empty()) return;
  // The reference is taken before pop_back removes the entry. An empty reference is popped as
  // well, so C_Grind's loop gets shorter on each call.
  const Ref<VPObject> obj = load.back();
  load.pop_back();
  std::erase(vacuumValve->_leavesInTumbler, obj);
  if (obj) {
    VPParticleManager::PlayParticle(this, ParticleTypes::FireSmoke,
                                    obj->GetTransform()->GetPosition(), Quat::Identity(),
                                    VPSpaces::MechInterior);
    // Debris goes back to its pool; other objects are only switched off and taken out of their
    // room.
    if (obj->debris) {
      GlobalDebrisPool::Find()->RecycleDebrisToPool(obj->debris);
    } else {
      obj->GetSceneObject()->SetActive(false);
      obj->SetCurrentRoom(nullptr);
    }
  }
  vacuumValve->UpdateLeafFX(1.0f);
}

void VacuumTumbler::TurnOnGrinderAudio() {
  ForceStop(_currentTurnOffGrinderAudioRoutine, *_sfx_grinderEndSound,
            "Force Killing the TurnOff audio");
  if (IsRepeated(_currentTurnOnGrinderAudioRoutine)) return;
  _currentTurnOnGrinderAudioRoutine = Runner::AddThread(C_TurnOnAudio(), this);
}

void VacuumTumbler::TurnOffGrinderAudio() {
  ForceStop(_currentTurnOnGrinderAudioRoutine, *_sfx_grinderStartSound,
            "Force killing the TurnOn Audio");
  if (IsRepeated(_currentTurnOffGrinderAudioRoutine)) return;
  _currentTurnOffGrinderAudioRoutine = Runner::AddThread(C_TurnOffAudio(), this);
}

Routine VacuumTumbler::C_TurnOnAudio() {
  _sfx_grinderStartSound->PlayOnSelf();
  // A turn-off during this wait stops the routine, so the loop sound does not start after the
  // grinder has ended.
  co_yield Runner::SafeWaitForSeconds(kLoopStartDelay, this);
  _sfx_grinderLoopSound->PlayOnSelf();
}

Routine VacuumTumbler::C_TurnOffAudio() {
  _sfx_grinderEndSound->PlayOnSelf();
  // The loop plays on under the first half second of the end sound.
  co_yield Runner::SafeWaitForSeconds(kLoopStopDelay, this);
  if (_sfx_grinderLoopSound->IsPlaying()) _sfx_grinderLoopSound->Stop();
}

}  // namespace vp
