#pragma once

#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "game/shell/save/records/red_light_district_save_data.h"

namespace vp {

class RLDQuestlineController;
class TransformMotionHelper;
class VPAudioEvent;

/// What a citizen gives the mech at the end of a questline: it flies before the mech's eye, spins
/// there, rises above the head and vanishes into the mech. The pawn shop later takes it in trade.
class RLDQuestRewardObj final : public Component {
 public:
  using SaveData = RLDQuestRewardSaveData;

  static constexpr float AudioFadeTime =
      2.0f;  ///< Seconds of the hum's fades, and of the last wait.
  static constexpr float InFrontOfEyeDistance = 3.5f;
  static constexpr float AboveHeadDistance = 5.0f;
  static constexpr float ToEyeDuration = 0.7f;
  static constexpr float ToAboveHeadDuration = 0.3f;
  static constexpr float RotationSpeed = 10.0f;  ///< Degrees per second about its own up axis.

  /// Binds its save entry; the quest controller calls it at every load.
  void Load(std::shared_ptr<SaveData> data, Ref<RLDQuestlineController> controller);

  const std::string& GetKey() const { return _key; }
  Ref<TransformMotionHelper> GetRocket() const { return _rocket; }
  bool GetIsAquiredByPlayer() const { return _data && _data->IsAquiredByPlayer; }
  void SetIsAquiredByPlayer(bool value);
  bool GetIsTurnedIntoPawnShop() const { return _data && _data->IsTurnedIntoPawnShop; }
  /// A write of true first raises `OnTurnedIntoPawnShop`.
  void SetIsTurnedIntoPawnShop(bool value);

  /// Shows the object and presents it; wait on the handle. It does not mark it acquired.
  RoutineHandle GiveToMechAndAwait(float delay, float holdInAttentionDuration);

  static Vec3 MechAttentionPosition();
  static Vec3 OnMechPosition();

  std::string ToString() const;

  Event<> OnTurnedIntoPawnShop;

 private:
  VP_DESCRIBED(RLDQuestRewardObj);

  Routine C_GiveToMechAndAwait(float delay, float holdInAttentionDuration);
  void Spin();
  void SaveChanged();

  std::string _key;
  Ref<TransformMotionHelper> _rocket;
  Ref<VPAudioEvent> _audio;
  Ref<VPAudioEvent> _rewardSound;

  std::shared_ptr<SaveData> _data;
  Ref<RLDQuestlineController> _controller;
  RoutineHandle _activeRoutine;
};

}  // namespace vp
