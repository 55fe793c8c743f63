/*
 * Holds a reward's two saved flags and plays the flight that hands it to the mech. `Load` binds
 * the shared save entry, and the setters write to it and then ask the controller to save. The
 * presentation is a routine of consecutive tweens that follow the moving eye, and it leaves the
 * object inactive at its end.
 */
#include "game/chapters/redlight/quests/rld_quest_reward_obj.h"

#include <fmt/format.h>

#include "engine/math/quat.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/core/components/motion/transform_motion_helper.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(RLDQuestRewardObj, Component) {
  VP_FIELDS(_key, _rocket, _audio, _rewardSound, OnTurnedIntoPawnShop);
  VP_READOUT("IsAquiredByPlayer", self.GetIsAquiredByPlayer());
  VP_READOUT("IsTurnedIntoPawnShop", self.GetIsTurnedIntoPawnShop());
}

void RLDQuestRewardObj::Load(std::shared_ptr<SaveData> data,
                             Ref<RLDQuestlineController> controller) {
  _data = std::move(data);
  _controller = controller;
  // Loading again reuses the helper that is already there instead of adding another.
  if (!_rocket) _rocket = GetSceneObject()->AddComponent<TransformMotionHelper>();
}

void RLDQuestRewardObj::SetIsAquiredByPlayer(bool value) {
  // Before `Load` there is no entry, so the value is dropped and the getter keeps returning false.
  if (_data) _data->IsAquiredByPlayer = value;
  SaveChanged();
}

void RLDQuestRewardObj::SetIsTurnedIntoPawnShop(bool value) {
  // Listeners run before the flag is written, so `GetIsTurnedIntoPawnShop` still gives them the
  // old value. The save request comes last and covers their changes too.
  if (value) OnTurnedIntoPawnShop.Raise();
  if (_data) _data->IsTurnedIntoPawnShop = value;
  SaveChanged();
}

void RLDQuestRewardObj::SaveChanged() {
  if (_controller) _controller->OnSaveDataUpdated();
}

Vec3 RLDQuestRewardObj::MechAttentionPosition() {
  const Ref<Transform> eye = VPPlayerGlobals::Mech->eyeCenter;
  // With the eye at (0, 10, 0) looking along (0, 0, 1), the point is (0, 10, 3.5). The mech must
  // exist.
  return eye->GetPosition() + eye->GetForward() * InFrontOfEyeDistance;
}

Vec3 RLDQuestRewardObj::OnMechPosition() {
  // The offset uses world up, so tilting the head does not shift the point sideways.
  return VPPlayerGlobals::Mech->eyeCenter->GetPosition() + Vec3::Up() * AboveHeadDistance;
}

RoutineHandle RLDQuestRewardObj::GiveToMechAndAwait(float delay, float holdInAttentionDuration) {
  GetSceneObject()->SetActive(true);
  _activeRoutine = GlobalCoroutineContainer::AddThread(
      C_GiveToMechAndAwait(delay, holdInAttentionDuration), this);
  return _activeRoutine;
}

void RLDQuestRewardObj::Spin() {
  // Scaling by frame time keeps the speed steady: a frame of 0.02 seconds turns it 0.2 degrees.
  GetTransform()->RotateLocal(Quat::AngleAxis(RotationSpeed * Time::Delta(), Vec3::Up()));
}

Routine RLDQuestRewardObj::C_GiveToMechAndAwait(float delay, float holdInAttentionDuration) {
  if (delay > 0.0f) co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
  if (_audio) _audio->PlayOnSelf(AudioFadeTime);
  const Ref<Transform> self = GetTransform();
  const Vec3 start = self->GetPosition();
  co_yield ZoExtensions::zoTween(
      this,
      [this, self, start](float t) {
        // The start is fixed but the target is read anew each step, so the reward still arrives
        // before the eye when the mech moves.
        self->SetPosition(Lerp(start, MechAttentionPosition(), t));
        Spin();
      },
      ToEyeDuration);
  // The approach follows the moving eye at a rate that depends on the frame rate, as it always has.
  co_yield ZoExtensions::zoTween(
      this,
      [this, self](float /*t*/) {
        const Vec3 here = self->GetPosition();
        // A frame of 0.02 seconds closes 20% of the gap, and one of 0.1 seconds closes all of it.
        self->SetPosition(here + (MechAttentionPosition() - here) * (10.0f * Time::Delta()));
        Spin();
      },
      holdInAttentionDuration);
  // Taken after the chase has ended, so the rise begins where the reward really is and does not
  // jump.
  const Vec3 held = self->GetPosition();
  co_yield ZoExtensions::zoTween(
      this,
      [this, self, held](float t) {
        self->SetPosition(Lerp(held, OnMechPosition(), t));
        Spin();
      },
      ToAboveHeadDuration);
  if (_rewardSound) _rewardSound->PlayOnSelf();
  if (_audio) _audio->Stop(AudioFadeTime);
  // The object stays active until the fade time has run out, and is hidden after that.
  for (float left = AudioFadeTime; left > 0.0f; left -= Time::Delta()) co_yield Wait::NextFrame();
  GetSceneObject()->SetActive(false);
}

std::string RLDQuestRewardObj::ToString() const {
  return fmt::format("RewardObj: {0} - IsAcquired: {1} - IsTurnedIn: {2}", _key,
                     GetIsAquiredByPlayer(), GetIsTurnedIntoPawnShop());
}

}  // namespace vp
