#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class LaserCannon;
class LimitedAudioEventPlayer;
class LimitedAudioLoopPlayer;
class VPAudioEvent;
class VPDialogueData;
class VPDialogueSource;
class WaltzBush;

/// Tries the sound-event limiters by hand: one-shots now and then, and loops kept and stopped.
class AudioLimitTester final : public Component {
 public:
  void PlayOneshot();
  void PlayLoop();
  /// Stops the oldest loop kept.
  void StopALoop();

  Ref<VPAudioEvent> oneshotData;
  Ref<VPAudioEvent> loopData;
  float intervalDuration = 1.0f;
  int maxPerInterval = 4;
  int maxLoopsTotal = 4;
  bool taperAsApproachMax = false;
  bool shouldAutoPlay = false;
  float autoPlayInterval = 0.25f;

 private:
  VP_DESCRIBED(AudioLimitTester);

  void WhenWoken() override;
  void EveryFrame() override;

  std::shared_ptr<LimitedAudioEventPlayer> oneshotPlayer;
  std::shared_ptr<LimitedAudioLoopPlayer> loopPlayer;
  std::vector<int> loopHandles;
  float autoPlayTimer = 0.0f;
};

/// Plays a line on its dialogue source at once, and logs the source's queue every frame.
class AudioTest final : public Component {
 public:
  Ref<VPDialogueSource> source;
  DialogueInstancePtr dialogueInstance;
  Ref<VPDialogueData> dialogueToPlay;

 private:
  VP_DESCRIBED(AudioTest);

  void WhenStarted() override;
  void EveryFrame() override;
};

/// Holds a hand collider at a place, which the first contact of a collision moves to.
class WallTest final : public Component {
 public:
  Ref<Transform> handCol;
  Vec3 pos;

 private:
  VP_DESCRIBED(WallTest);

  void EveryFrame() override;
  void WhenCollisionEntered(const Collision& collision) override;
  void WhenTriggerExited(Collider& other) override;
};

/// The space key turns its waltz bush on the player.
class WaltzBushTest final : public Component {
 public:
  Ref<WaltzBush> bush;

 private:
  VP_DESCRIBED(WaltzBushTest);

  void EveryFrame() override;
};

/// Holds a laser cannon to try by hand; no behaviour.
class LaserTest final : public Component {
 public:
  Ref<LaserCannon> testCannon;

 private:
  VP_DESCRIBED(LaserTest);
};

}  // namespace vp
