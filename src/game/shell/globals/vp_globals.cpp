/*
 * Sets up the base scene's shared services once and gives static access to them and to the
 * player's state. WhenWoken elects a single instance, then initializes camera access, foveated
 * rendering, constants and dialogue restrictions in turn. The player getters hold no state of
 * their own: they forward to VPPlayerGlobals, which belongs to the player and wakes separately.
 * The dialogue restrictions last from wake-up to the destruction of the elected instance and are
 * restarted at loading screens.
 */
#include "game/shell/globals/vp_globals.h"

#include "engine/audio/audio_mixer.h"
#include "engine/scene/prelude.h"
#include "game/audio/impacts/vp_impact_audio_player.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_listener.h"
#include "game/audio/vp_audio_manager.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/core/components/debris/global_debris_pool.h"
#include "game/dialogue/actions/dialogue_action_restriction_manager.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/effects/vp_enemy_light_pool.h"
#include "game/enemies/framework/vp_enemy_manager.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/mech/transition/fish_eye_manager.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/camera/vp_ffr_controller.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/render/pulses/electro_pulse_fx_controller.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/shell/boot/vp_initializer.h"
#include "game/shell/components/transform_changed_resetter.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/tools/goo/va_dov_manager.h"
#include "game/vehicles/wearable/vp_headset_manager.h"

namespace vp {

VP_DESCRIBE(VPGlobals, Component) {
  VP_FIELDS(initializer, currentGameMode, milestones, constants, transformChangedResetter,
            transitionController);
  VP_FIELDS(audioManager, audioMixer, impactSoundPlayer, musicManager, audioListener,
            particleManager);
  VP_FIELDS(debrisManager);
  VP_FIELDS(resetFXController);
  VP_FIELDS(electroPulseFXController);
  VP_FIELDS(fishEyeManager);
  VP_FIELDS(gooManager);
  VP_FIELDS(stageManager);
  VP_FIELDS(enemyManager, droneLaserPool, enemyLightPool);
  VP_FIELDS(headsetManager);
  VP_FIELDS(interiorQuestManager);
}

VPCameraAccess& VPGlobals::GetCameraAccess() { return VPCameraAccess::Get(); }

Ref<VPPlayerGlobals> VPGlobals::GetPlayerGlobals() { return VPPlayerGlobals::I; }

// Reads the static that VPPlayerGlobals fills when it wakes, so no instance is needed to ask.
Ref<VPMech> VPGlobals::GetMech() { return VPPlayerGlobals::Mech; }

BodyMode VPGlobals::GetBodyMode() {
  // Without player globals the answer falls back to Data, so callers cannot tell that case from a
  // real data body.
  return VPPlayerGlobals::I ? VPPlayerGlobals::I->GetBodyMode() : BodyMode::Data;
}

Ref<VPPlayer> VPGlobals::GetPlayer() { return VPPlayerGlobals::I->player; }

void VPGlobals::SetPlayer(Ref<VPPlayer> player) { VPPlayerGlobals::I->player = player; }

Ref<Transform> VPGlobals::GetPlayerRoot() { return VPPlayerGlobals::I->playerRoot; }

void VPGlobals::SetPlayerRoot(Ref<Transform> playerRoot) {
  VPPlayerGlobals::I->playerRoot = playerRoot;
}

Ref<Transform> VPGlobals::GetActiveRoot() { return VPPlayerGlobals::I->GetActiveRoot(); }

// Needs both singletons, since VPPlayerGlobals in turn reads the fish-eye manager from
// VPGlobals::I.
bool VPGlobals::IsPlayingBodyTransition() { return VPPlayerGlobals::I->IsPlayingBodyTransition(); }

VPSpaces VPGlobals::GetPlayerSpace() { return VPPlayerGlobals::I->GetPlayerSpace(); }

void VPGlobals::WhenWoken() {
  // The first instance to wake wins. A later one must return here, before the steps below, or it
  // would subscribe a second time and repeat the global setup.
  if (I) {
    Destroy(this);
    return;
  }
  I = this;
  // The tracking camera comes from the input, which is why the input should be awake by now;
  // otherwise a null camera is passed on.
  GetCameraAccess().Initialize(
      VPInput::instance ? VPInput::instance->GetTrackingSpaceCamera() : nullptr, nullptr);
  // Subscribed after the duplicate check, so the elected instance alone restarts the restrictions.
  VPChangeScenes::enterLoadingScreen.Add(*this, &VPGlobals::RestartDialogueRestrictions);
  VPFFRController::Initialize(VPFFRController::FFRLevels::Medium, true);
  // Creates the electro shock group through the material manager, which therefore has to exist
  // already.
  VPGlobalConstants::Init();
  // Created under this object's parent and not under this object, which makes it a sibling, or a
  // root object if there is no parent.
  FlashbackTimelineParent =
      SceneObject::Create("FlashbackTimelineParent", GetTransform()->GetParent())->GetTransform();
  VPDialogueSource::CheckInitializeGlobalActions();
  // Paired with the Dispose in WhenDestroyed.
  VPAbilityPermission::Instance().dialogueActionRestrictionManager->Init();
}

void VPGlobals::WhenDestroyed() {
  // A duplicate must not take the restrictions with it.
  if (I == this) VPAbilityPermission::Instance().dialogueActionRestrictionManager->Dispose();
}

// Disposes before it initializes, so that the manager ends its previous setup before it begins the
// next. The same manager object is kept throughout.
void VPGlobals::RestartDialogueRestrictions() {
  const auto restrictions = VPAbilityPermission::Instance().dialogueActionRestrictionManager;
  restrictions->Dispose();
  restrictions->Init();
}

}  // namespace vp
