/*
 * Covers the headset's set-up, its power, its stops and teleports, and its resets, along with
 * which controls can be grabbed. Init runs once and hooks the ignition key, so that turning it
 * leads to TurnOn and resetting it to TurnOff; both end by starting a flicker that settles the
 * cabin lights. HeadsetOnlyReset puts the craft at its checkpoint and leaves it on, while
 * ResetHeadsetAndPlayer also takes the player out and returns it to its dock. These paths share
 * isHeadsetOn, inFlight and the active docking controller, and the order in which the flags are
 * cleared matters.
 */
#include "game/vehicles/headset/flight/pilotable_headset.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/damage/damage_ring.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/controls/turn_key.h"
#include "game/objects/controls/yole_obj_behavior.h"
#include "game/objects/doors/object_case.h"
#include "game/objects/hands/goo_hand.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_scene_root_settings.h"
#include "game/vehicles/headset/entry/headset_rebuild_controller.h"
#include "game/vehicles/headset/entry/roro_flap_controller.h"
#include "game/vehicles/headset/flight/headset_docking_controller.h"
#include "game/vehicles/headset/flight/headset_lazer.h"
#include "game/vehicles/headset/flight/headset_ui.h"
#include "game/vehicles/headset/flight/pilotable_headset_settings_region.h"
#include "game/vehicles/headset/flight/pilotable_headset_sfx.h"
#include "game/vehicles/headset/flight/pilotable_headset_vfx.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"
#include "game/vehicles/headset/sonar/sonar_scanner.h"

namespace vp {

namespace {

constexpr float kFlickerDuration = 1.0f;  // seconds of game time
constexpr float kVisualRestHeight = -0.95f;

}  // namespace

VP_DESCRIBE(PilotableHeadset, Component) {
  VP_FIELDS(extRoot, subtitlesRoot, forwardTransform, headsetVisualRoots, returnPoint,
            _rebuildController, _inMechDockingController, skySphere, spotlight, interiorLightRoot,
            BoostLightColor, BoostShadowColor);
  VP_FIELDS(MotionScreenRoot, MotionScreenUpperEyelids, MotionScreenLowerEyelids,
            MotionScreenGridRenderers, MotionScreenMinRotationThreshold,
            MotionScreenMaxRotationThreshold, MotionScreenThresholdCurve);
  VP_FIELDS(coPilots, passengerRoot, playerPassengerRoot, zozivo, knifeSwitchObject, sidePanelRoot,
            discardHeadsetGoo, ignitionKey, keyCase, yole, throttle, damageRing, lazer, sfx, vfx,
            headsetUi, sonarScanner, hangarRoom, headsetRoom, windshieldPortal);
  VP_FIELDS(maxForwardSpeed, maxForwardRotationSpeed, maxRightRoationSpeed, maxUpRotationSpeed,
            hoverFreq, hoverMag, maxHealth, collisionMult, maxCollisionMult, damageRingMult,
            canDie);
  VP_FIELDS(playerInside, isHeadsetOn, onHeadsetDamage, OnTurnOn, OnDock, OnPlayerEnterExit);
  VP_OPERATIONS(Init, Heal, TurnOn, TurnOff, Stop, HeadsetOnlyReset, ResetHeadsetAndPlayer,
                ResetBeforeMerge, EnableYoleAndThrottleAndKey, DisableYoleAndThrottleAndKey,
                DropYoleAndThrottle, DropAndDisableYoleAndThrottleAndKey, AddPlayer, RemovePlayer,
                AddCoPilot, SwapSpacesForOn, SetInsideMech, StopAutopilot, ToggleSonar,
                SetInTrenchScene, EnableSidePanel, EnableSideGoo, EnableSkysphere,
                SetLoadingFromMutiny);
  VP_READOUT("inFlight", self.InFlight());
  VP_READOUT("currentSpeed", self.CurrentSpeed());
  VP_READOUT("currentHealth", self.GetCurrentHealth());
  VP_READOUT("isDockedOrDocking", self.IsDockedOrDocking());
  VP_READOUT("settingsRegionCount", static_cast<int>(self.currentSettingsRegions.size()));
}

void PilotableHeadset::WhenStarted() {
  Init();
  if (discardHeadsetGoo)
    gooHandRoot = discardHeadsetGoo->GetTransform()->GetParent()->GetSceneObject();
}

void PilotableHeadset::Init() {
  if (inited) return;
  if (const Ref<VPMech> mech = VPGlobals::GetMech()) flapController = mech->flapController;
  defaultR2RVis =
      headsetRoom ? headsetRoom->alwaysVisibleRooms : std::vector<RoomToRoomVisibility>{};
  // The hangar list is the default plus the hangar room. SetInFlight switches between the two, so
  // Init must have built both before the first switch.
  hangarRoomEnabledR2RVis = defaultR2RVis;
  hangarRoomEnabledR2RVis.push_back({.OtherRoom = hangarRoom,
                                     .OtherRoomMaxLOD = VPRoomLODs::RoomLevel0,
                                     .RecurseIntoOtherRoom = true});
  activeDockingController = _inMechDockingController;
  startParent = GetTransform()->GetParent();
  // Read before SetHullSpace replaces the layer; read after it, the world layer would be lost and
  // the hull would keep the interior's layer in flight.
  worldLayer = GetSceneObject()->GetLayer();
  if (_inMechDockingController) SetHullSpace(VPSpaces::MechInterior);
  currentHealth = maxHealth;
  rb = GetSceneObject()->FindComponent<RigidBody>();
  if (sfx) sfx->Init(*this);
  if (vfx) vfx->Init(*this);
  if (_rebuildController) _rebuildController->Init();
  if (ignitionKey) {
    ignitionKey->OnTurnToLock.Add(*this, &PilotableHeadset::TurnOn);
    ignitionKey->OnReset.Add(*this, [this] { TurnOff(); });
  }
  // The key's case is open while the flap is down.
  if (keyCase && flapController) {
    flapController->OnDownPositionReached.Add(*this, [this] { keyCase->OpenIfNeeded(); });
    flapController->OnTransitionStart.Add(*this, [this] { keyCase->CloseIfNeeded(); });
    flapController->OnUpPositionReached.Add(*this, [this] { keyCase->CloseIfNeeded(); });
  }
  if (spotlight) spotlight->GetSceneObject()->SetActive(false);
  // Inactive children count too, so a collider switched on later is already in the list. The list
  // is taken once: a collider added after Init is not in it.
  lazerIgnoreColliders = FindAllInChildren<Collider>(Search::IncludeInactive);
  if (lazer) lazer->Init();
  // Set before the grid part, whose early return would otherwise leave Init open to run again and
  // subscribe to the key a second time.
  inited = true;
  if (MotionScreenGridRenderers.empty() || !MotionScreenGridRenderers.front()) {
    Log::Warning("{}: MotionScreenGridRenderers is empty: the motion screen shows no grid",
                 GetLabel());
    return;
  }
  // Through the material manager, which keeps the interior's copy of it in step.
  const Ref<Material> base =
      VPMaterialManager::GetBaseMaterial(MotionScreenGridRenderers.front()->GetMaterial());
  // One copy serves all the grids, so one change to it reaches each of them. It is made from the
  // first grid's base material, which replaces whatever the others had.
  motionScreenGridMat = base->Clone();
  for (const Ref<Renderer>& grid : MotionScreenGridRenderers) {
    if (grid) VPMaterialManager::SetBaseMaterial(grid, motionScreenGridMat);
  }
}

void PilotableHeadset::WhenDestroyed() {
  // The grid's copy is this headset's alone.
  if (motionScreenGridMat) Destroy(motionScreenGridMat);
}

void PilotableHeadset::WhenEnabled() {
  VPAbilityPermission::Instance().AddRestricter(this);
  if (discardHeadsetGoo) {
    discardHeadsetGoo->OnHandInGooFullDuration.Add(*this,
                                                   [] { PilotableHeadsetManager::FisheyeReset(); });
  }
}

void PilotableHeadset::WhenDisabled() {
  VPAbilityPermission::Instance().RemoveRestricter(this);
  if (discardHeadsetGoo) discardHeadsetGoo->OnHandInGooFullDuration.RemoveAll(*this);
}

bool PilotableHeadset::IsPermitted(VPRestrictableAbility ability) const {
  if (!playerInside) return true;
  switch (ability) {
    case VPRestrictableAbility::SwapPerspective:
    case VPRestrictableAbility::DataJoystickMove:
    case VPRestrictableAbility::DataQuickTurn:
    case VPRestrictableAbility::DataTeleport:
    case VPRestrictableAbility::TakeMechDamage:
      return false;
    default:
      return true;
  }
}

// Capped above only: with a maximum of 10, healing 3 at 9 gives 10. Health may be below 0, and
// healing then counts up from there, so -1 becomes 2.
void PilotableHeadset::Heal(float amt) { currentHealth = std::min(currentHealth + amt, maxHealth); }

void PilotableHeadset::SetSpeed(float speed, Vec3 velocity) {
  currentSpeed = speed;
  currentVelocity = velocity;
}

void PilotableHeadset::SetInFlight(bool flying) {
  inFlight = flying;
  if (headsetRoom)
    headsetRoom->alwaysVisibleRooms = flying ? defaultR2RVis : hangarRoomEnabledR2RVis;
}

// The last region in the list governs alone; the settings of several regions are not blended. The
// reference points into that region or at the scene default, so read it at once and do not keep
// it.
const PilotableHeadsetSettingsWrapper& PilotableHeadset::GetEffectiveSettings() const {
  if (currentSettingsRegions.empty()) return VPSceneRootSettings::defaultHeadsetSettings;
  return currentSettingsRegions.back()->settings;
}

bool PilotableHeadset::CanBoost() const {
  return currentSettingsRegions.empty() || currentSettingsRegions.back()->settings.canBoost;
}

float PilotableHeadset::OverrideForwardSpeedModifier() const {
  return GetEffectiveSettings().forwardSpeed;
}

float PilotableHeadset::OverrideDecelerationModifier() const {
  return GetEffectiveSettings().decelerationMod;
}

void PilotableHeadset::TurnOn() {
  if (isHeadsetOn) return;
  if (discardHeadsetGoo) discardHeadsetGoo->SetEnabled(true);
  if (keyCase) keyCase->OpenIfNeeded();
  if (VPStaticInterior::GetActiveSpace() == VPSpaces::MechInterior) SwapSpacesForOn();
  if (zozivo) zozivo->dialogueSource->SetDialogueTargetSpace(VPSpaces::World);
  if (lazer) lazer->Activate();
  EnableYoleAndThrottleAndKey();
  // Set before OnTurnOn is raised, so its listeners already see the headset as on. It also makes
  // the guard above ignore a second turn of the key.
  isHeadsetOn = true;
  if (spotlight) spotlight->GetSceneObject()->SetActive(true);
  if (sfx) sfx->LaunchSequence();
  StartFlicker(true, false);
  OnTurnOn.Raise();
}

void PilotableHeadset::TurnOff(bool disableHaptics) {
  if (mergeAutoPilot || targetAutoPilot || !isHeadsetOn) return;
  if (sfx) sfx->StopSequence();
  Stop();
  // Cleared before ResetControls resets the ignition key: if that raises OnReset, the nested
  // TurnOff stops at the guard instead of shutting down again.
  isHeadsetOn = false;
  if (lazer) lazer->OnReset();
  ResetControls();
  if (spotlight) spotlight->GetSceneObject()->SetActive(false);
  StartFlicker(false, disableHaptics);
}

void PilotableHeadset::ResetControls() {
  if (yole) yole->ResetYole();
  if (throttle) {
    throttle->ResetLever();
    // Only the throttle is locked here, until EnableYoleAndThrottleAndKey, which TurnOn calls,
    // frees it. The key is left as it was, since turning it is what starts the headset.
    throttle->baseObj->ungrabbable = true;
  }
  if (ignitionKey) ignitionKey->Reset();
}

void PilotableHeadset::StartFlicker(bool isOn, bool disableHaptics) {
  // One flicker at a time. An older one would finish on its own isOn and could leave the lights
  // off after a quick off and on.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(flickerLightRoutine)) flickerLightRoutine.Stop();
  flickerLightRoutine =
      GlobalCoroutineContainer::AddThread(FlickerLight(isOn, disableHaptics), this);
}

Routine PilotableHeadset::FlickerLight(bool isOn, bool disableHaptics) {
  const float start = Time::Now();
  while (Time::Now() - start < kFlickerDuration) {
    if (!disableHaptics) {
      VPInput::TriggerHaptic(1.0f, VPInput::Hand::right, HapticsPriority::ToolAdd);
      VPInput::TriggerHaptic(1.0f, VPInput::Hand::left, HapticsPriority::ToolAdd);
    }
    // Half of the range from 1 to 3 lies above 2, so the lights are as likely on as off. With
    // waits averaging 0.06 s, a second holds some 16 draws. The last one is random too, which is
    // why the final state is set after the loop.
    SetInteriorLights(Random::Range(1.0f, 3.0f) > 2.0f);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(Random::Range(0.02f, 0.1f), this);
  }
  SetInteriorLights(isOn);
}

void PilotableHeadset::SetHullSpace(VPSpaces space) {
  // Going back to the world restores the layer that Init saved, so Init must have run.
  GetSceneObject()->SetLayer(space == VPSpaces::World ? worldLayer : GameLayers::kInteriorFixed);
}

void PilotableHeadset::SetInteriorLights(bool on) {
  if (interiorLightRoot) interiorLightRoot->GetSceneObject()->SetActive(on);
}

// Zeroes both the body's motion and the headset's own record of it, since CurrentSpeed and
// CurrentVelocity read the record. It does not end an autopilot or turn the headset off.
void PilotableHeadset::Stop() {
  if (rb) {
    rb->SetAngularVelocity(Vec3::Zero());
    rb->SetVelocity(Vec3::Zero());
    rb->Sleep();
  }
  currentVelocity = Vec3::Zero();
  currentAngularVelocity = Quat::Identity();
  currentSpeed = 0.0f;
  curHoverAmount = 0.0f;
}

void PilotableHeadset::TeleportToPos(Vec3 position, Quat rotation, bool stop) {
  if (stop) {
    if (sfx) {
      sfx->PlayReset();
      sfx->StopAll();
    }
    if (throttle) throttle->ResetLever();
    if (yole) yole->ResetToNeutral();
    Stop();
  }
  GetTransform()->SetPosition(position);
  GetTransform()->SetRotation(rotation);
  // The body gets the same pose as the transform, so that the two agree at once. Without stop,
  // speed and velocity carry over unchanged, even if the rotation differs.
  if (rb) {
    rb->SetPosition(position);
    rb->SetRotation(rotation);
  }
}

void PilotableHeadset::TeleportToTransform(Ref<Transform> target, bool stop) {
  TeleportToPos(target->GetPosition(), target->GetRotation(), stop);
}

void PilotableHeadset::HeadsetOnlyReset() {
  // With the list empty, GetEffectiveSettings falls back to the scene default, so a region the
  // headset was in no longer sets its speed.
  currentSettingsRegions.clear();
  // Put back at its checkpoint, it flies on whole: with the health it died with, the next touch
  // would reset it again.
  currentHealth = maxHealth;
  TeleportToTransform(PilotableHeadsetManager::HeadsetResetPoint(), true);
}

// Stop is called on its own because TurnOff returns early when an autopilot flies or the headset
// is already off, and the motion has to end in those cases too.
void PilotableHeadset::ResetBeforeMerge() {
  if (vfx) vfx->Reset();
  Stop();
  TurnOff(false);
}

void PilotableHeadset::ResetHeadsetAndPlayer(bool doTeleport) {
  if (sfx) {
    sfx->PlayReset();
    sfx->StopAll();
  }
  if (vfx) vfx->Reset();
  // Raised before the headset is moved or its flags are cleared, so listeners still see the old
  // parent, flight state and player.
  OnDock.Raise();
  // Needed only when the world is the active space. The headset, the windshield portal and the
  // player change over together, so that all three agree on the mech's interior.
  if (VPStaticInterior::GetActiveSpace() == VPSpaces::World) {
    VPStaticInterior::SwapTransformSpace(*GetTransform(), startParent, VPSpaces::World,
                                         VPSpaces::MechInterior);
    if (windshieldPortal) windshieldPortal->AttachedToSpace = VPSpaces::MechInterior;
    VPStaticInterior::SetPlayerSpace(VPSpaces::MechInterior, true);
  }
  // Taken out before the teleport, so the player is no longer a passenger when placed at the
  // return point.
  if (playerInside) RemovePlayer();
  if (doTeleport) {
    if (flapController) {
      flapController->HardCutToUp();
      flapController->LockedToSwitches = false;
    }
    if (returnPoint) {
      VPGlobals::GetPlayer()->SetPlayerTransform(*returnPoint->GetTransform(), true, false);
    }
  }
  // As in TurnOff, cleared before the key is reset. TurnOff itself would not do here, since it
  // refuses while an autopilot flies, and this reset must go through.
  isHeadsetOn = false;
  SetInteriorLights(false);
  currentHealth = maxHealth;
  Stop();
  // The kept local pose is overwritten just below, so the headset ends exactly at the origin of
  // startParent.
  GetTransform()->SetParent(startParent, Keep::LocalPose);
  if (_inMechDockingController) SetHullSpace(VPSpaces::MechInterior);
  GetTransform()->SetLocalPosition(Vec3::Zero());
  GetTransform()->SetLocalRotation(Quat::Identity());
  if (headsetVisualRoots) headsetVisualRoots->SetLocalPosition({0.0f, kVisualRestHeight, 0.0f});
  if (passengerRoot) passengerRoot->SetLocalPosition(Vec3::Zero());
  ResetControls();
  if (lazer) lazer->OnReset();
  if (damageRing) damageRing->Reset();
  // Has to come before SetInFlight(false), which clears the flag tested here. A headset that never
  // flew keeps its visuals.
  if (inFlight && _rebuildController) _rebuildController->DestroyHeadsetVisuals();
  SetInFlight(false);
  activeDockingController = _inMechDockingController;
  if (zozivo) zozivo->dialogueSource->SetDialogueTargetSpace(VPSpaces::MechInterior);
  mergeAutoPilot = false;
}

void PilotableHeadset::EnableYoleAndThrottleAndKey() {
  // The casts bring three control types to their common base so that one loop serves them. An
  // unassigned control stays null through the cast and is skipped.
  for (VPObjectBehavior* control :
       {static_cast<VPObjectBehavior*>(yole.Get()), static_cast<VPObjectBehavior*>(throttle.Get()),
        static_cast<VPObjectBehavior*>(ignitionKey.Get())}) {
    if (control) control->GetBaseObjSafe()->ungrabbable = false;
  }
}

void PilotableHeadset::DisableYoleAndThrottleAndKey() {
  for (VPObjectBehavior* control :
       {static_cast<VPObjectBehavior*>(yole.Get()), static_cast<VPObjectBehavior*>(throttle.Get()),
        static_cast<VPObjectBehavior*>(ignitionKey.Get())}) {
    if (control) control->GetBaseObjSafe()->ungrabbable = true;
  }
}

// With resetThrottle the lever is reset; without it, the lever is only let go of. The yoke is
// dropped either way.
void PilotableHeadset::DropYoleAndThrottle(bool resetThrottle) {
  if (throttle) {
    if (resetThrottle) {
      throttle->ResetLever();
    } else {
      throttle->GetBaseObjSafe()->DropMe();
    }
  }
  if (yole) yole->GetBaseObjSafe()->DropMe();
}

void PilotableHeadset::DropAndDisableYoleAndThrottleAndKey(bool resetThrottle) {
  // Released first and locked after, so a hand that has let go cannot take hold again.
  DropYoleAndThrottle(resetThrottle);
  DisableYoleAndThrottleAndKey();
}

}  // namespace vp
