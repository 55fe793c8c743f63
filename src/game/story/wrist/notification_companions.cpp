/*
 * Three helpers for the wrist display: one makes its root trail another transform at each physics
 * step, one opens the menu a single time after a short wait, and one toggles the active message
 * from a flat-screen button. The last two work through the shared `NotificationSystem` instance.
 */
#include "game/story/wrist/notification_companions.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/shell/input/vp_input.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

VP_DESCRIBE(NotificationDisplayController, Component) {
  VP_FIELDS(_notificationSystemRoot, _followRoot, _followSpeed);
}

void NotificationDisplayController::EveryPhysicsStep() {
  // With a step of 0.02 seconds and a speed of 10, each step closes 0.2 of the remaining gap, so
  // the display slows as it catches up.
  const float share = Time::GetPhysicsStep() * _followSpeed;
  Transform& root = *_notificationSystemRoot;
  root.SetPose(Lerp(root.GetPosition(), _followRoot->GetPosition(), share),
               Lerp(root.GetRotation(), _followRoot->GetRotation(), share));
}

VP_DESCRIBE(NotificationReminder, Component) { VP_OPERATIONS(OpenTaskReminder); }

void NotificationReminder::OpenTaskReminder() {
  // The flag is set only once the menu has opened, so the active routine has to block repeated
  // calls during the wait.
  if (hasDoneRemider || reminding.IsActive()) return;
  reminding = GlobalCoroutineContainer::AddThread(C_Remind(), this);
}

Routine NotificationReminder::C_Remind() {
  constexpr float kDelay = 1.0f;
  const Ref<VPMech> mech = VPGlobals::GetMech();
  inMech = VPGlobals::GetPlayerSpace() == VPSpaces::MechInterior;
  if (inMech) mech->locomotion->ForceStop();
  if (VPGlobals::GetBodyMode() == BodyMode::Mech) mech->transitioner->HardCutToData();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kDelay, this);
  NotificationSystem::instance->OpenMenu();
  hasDoneRemider = true;
}

VP_DESCRIBE(VP2DNotificationMenu, Component) { VP_FIELDS(toggleCooldown); }

void VP2DNotificationMenu::WhenStarted() { input = VPInput::instance.As<IVP2DInput>(); }

void VP2DNotificationMenu::EveryFrame() {
  if (!input) return;
  // Time is counted up from the last toggle, and from zero at the start, so the first press also
  // has to wait out the cooldown.
  toggleCountdown += Time::Delta();
  if (!input->Get2DButton(Intent2D::NotificationMenu) || toggleCountdown <= toggleCooldown) return;
  NotificationSystem::instance->DisplayToggle();
  toggleCountdown = 0.0f;
}

}  // namespace vp
