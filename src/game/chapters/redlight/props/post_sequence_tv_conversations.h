#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/moments/wait_for_players_attention_object.h"

namespace vp {

/// A TV wall that, once its room's main sequence is over, cycles through short shows with static
/// between them; a show may wait until the player looks at the TV.
class PostSequenceTvConversations final : public Component {
 public:
  struct TVConvo {
    VP_DESCRIBED(TVConvo);

    Ref<VPConversationBeatData> Conversation;
    Ref<SceneObject> TvShowRoot;
    bool RequiresMechAttention = false;
  };

  void SetTvActive(bool isActive);

  int GetActiveConvoIndex() const { return _activeConvoIndex; }
  bool IsActive() const { return _isActive; }

 private:
  VP_DESCRIBED(PostSequenceTvConversations);

  void WhenWoken() override;
  Routine C_Shows();

  Ref<SceneObject> _mainSequenceRoot;
  Ref<SceneObject> _showsRoot;
  Ref<SceneObject> _staticRoot;
  WaitForPlayersAttentionObject _attention;
  std::vector<TVConvo> _convos;
  Vec2 _delayTimeRange{1.0f, 2.0f};
  Vec2 _staticTimeRange{0.1f, 0.3f};

  int _activeConvoIndex = 0;
  BeatInstancePtr _activeInstance;
  RoutineHandle _activeRoutine;
  bool _isActive = false;
};

class VPDialogueSource;

/// On a speaker's body: whether it is under the fish tank's water, and its voice's spatial settings
/// for each case.
class FishTankWaterDialogueSource final : public Component {
 public:
  void OnEnterWater() { _isInWater = true; }
  void OnExitWater() { _isInWater = false; }
  /// Applies the settings of the present case.
  void RefreshSource();
  bool IsInWater() const { return _isInWater; }

 private:
  VP_DESCRIBED(FishTankWaterDialogueSource);

  void WhenWoken() override;

  Ref<VPDialogueSource> _dialogueSource;
  float _inWaterDoppler = 0.5f;
  float _inWaterMaxDistance = 0.0f;

  bool _isInWater = false;
  float _inWaterMinDistance = 0.0f;
  float _originalMinDistance = 0.0f;
  float _originalMaxDistance = 0.0f;
  float _originalDopplerLevel = 0.0f;
};

class VPAudioEvent;

/// The fish tank's water: whatever enters splashes, and a speaker that enters is under water.
class FishTankWaterTrigger final : public Component {
 private:
  VP_DESCRIBED(FishTankWaterTrigger);

  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;

  Ref<VPAudioEvent> _splashSfx;
};

}  // namespace vp
