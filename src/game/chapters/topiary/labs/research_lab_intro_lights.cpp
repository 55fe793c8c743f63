/*
 * Stages the lab's lights coming on as a coroutine: after a pause come the flicker, its sound and
 * the door, then a short tween switches the scene controller's environment between dark and light
 * at random until it stays light and the music starts. A latch turns away later calls. The second
 * component is separate and only sets one object's active state.
 */
#include "game/chapters/topiary/labs/research_lab_intro_lights.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/areas/area_music_managers.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/labs/topiary_lab_scene_controller.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/localization/vp_localized_string_asset.h"
#include "game/render/staging/object_flicker.h"
#include "game/render/staging/simple_moving_object.h"
#include "game/story/wrist/notification_system.h"

namespace vp {
namespace {

constexpr float kDelayBeforeFlicker = 1.25f;
constexpr float kSettleTime = 0.65f;
/// The tween's calls between two draws of the lights.
constexpr int kCallsPerDraw = 4;

}  // namespace

VP_DESCRIBE(ResearchLabIntroLights, Component) {
  VP_FIELDS(door, lightFlicker, lightFlickerSFX, musicManager, message, sceneController,
            hasBroughtUpLights);
  VP_OPERATIONS(BringUpLights);
}

void ResearchLabIntroLights::BringUpLights() {
  if (hasBroughtUpLights) return;
  // Set before the routine starts, so a second call during the pause or the flicker is turned away
  // too.
  hasBroughtUpLights = true;
  if (NotificationSystem::instance && message) {
    NotificationSystem::instance->AddNotification(message->GetLocalizedString(),
                                                  Notification::Avatar::Vuzi, true);
  }
  GlobalCoroutineContainer::AddThread(C_BringUpLights(), this);
}

Routine ResearchLabIntroLights::C_BringUpLights() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kDelayBeforeFlicker, this);
  if (lightFlicker) lightFlicker->FlickerObject(true);
  if (lightFlickerSFX) lightFlickerSFX->PlayOnSelf();
  if (door) door->MoveToTarget();
  auto calls = std::make_shared<int>(0);
  co_yield ZoExtensions::zoTween(
      this,
      [this, calls](float t) {
        ++*calls;
        // The first call only counts; calls 5, 9, 13 and so on draw. A draw gives Light when the
        // random value is below t: at t = 0.25 a value of 0.2 lights the lab and 0.6 darkens it,
        // so light grows likelier as the tween goes on.
        if (*calls == 1 || (*calls - 1) % kCallsPerDraw != 0) return;
        using enum TopiaryLabSceneController::EnvironmentSetup;
        sceneController->SetUpEnvironment(Random::Value() < t ? Light : Dark);
      },
      kSettleTime);
  // The last draw may have been Dark, so the lit state is set outright before the music starts.
  sceneController->SetUpEnvironment(TopiaryLabSceneController::EnvironmentSetup::Light);
  if (musicManager) musicManager->PlayBaseMusic();
}

VP_DESCRIBE(TopiaryELEnabler, Component) {
  VP_FIELDS(rootToEnable);
  VP_OPERATIONS(EnableEL);
}

void TopiaryELEnabler::EnableEL(bool s) {
  if (rootToEnable->IsActiveSelf() != s) rootToEnable->SetActive(s);
}

}  // namespace vp
