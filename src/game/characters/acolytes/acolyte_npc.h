#pragma once

#include <functional>

#include "game/npc/body/vp_npc.h"

namespace vp {

class AudioSourceLoudness;
class WaypointPath;

/// An acolyte's body. Its talking mouth follows the loudness of its speech, or fakes talk by a
/// wave; acolytes without a movable mouth leave every mouth operation undone.
class AcolyteNPC : public VPNpc {
 public:
  /// Opens the mouth by the loudness while it speaks, and shuts it when it does not.
  virtual void Talk(float loudness);
  /// Shows the movable mouth, or the one baked into the mesh.
  virtual void MouthChange(bool isChange);
  /// Opens the mouth by a wave, at most half way.
  virtual void FakeTalking();
  /// Fakes talk for `time` scaled seconds, then tells the callback true.
  RoutineHandle FakeTalkWithTime(float time, std::function<void(bool)> callback);

  /// Index 0 is the path that its group walks.
  std::vector<Ref<WaypointPath>> _WayPointPaths;

 protected:
  void WhenStarted() override;
  void EveryFrame() override;
  bool IsSpeaking() const;
  Ref<AudioSourceLoudness> loudness;

 private:
  VP_DESCRIBED(AcolyteNPC);

  Routine FakeTalkTimer(float time, std::function<void(bool)> callback);
  void TurnMouthOpen(float share);

  bool _TalkingAnimationWithRotation = true;
  Ref<Transform> startRotation;
  Ref<Transform> maxRotation;
  Ref<Transform> mouthTalkFollower;
  Ref<Transform> mouthTalkOnMesh;
  Ref<Transform> meshToFollow;
  Vec2 _frequencyRange{4.0f, 6.0f};
  float _frequency = 0.0f;  // radians a second of the fake-talk wave
  float movementAdded = 2.0f;
  RoutineHandle fakeTalkRoutine;
};

/// The head acolyte: its wig bobs as it speaks, and it flies from point to point as it talks.
class HeadAcolyteNPC final : public AcolyteNPC {
 public:
  void MoveWig();
  /// Flies to the next of its points, wrapping after the last, and looks at the player.
  void StartFlyingTalk();

  bool lookDown = false;
  bool shouldStartFlyTalk = false;

 protected:
  void WhenStarted() override;
  void EveryFrame() override;

 private:
  VP_DESCRIBED(HeadAcolyteNPC);

  static constexpr float k_lookAgainDelay = 2.0f;  // seconds
  static constexpr float k_bodyTurnRate = 2.0f;

  Routine WaitAndLookAgain();

  bool _AnimateWig = false;
  Ref<Transform> wigToAnimate;
  Vec3 animatePosMovement;  // local offset at full loudness
  Vec3 curWigLocalPos;
  Vec3 endLocalPos;
  std::vector<Ref<Transform>> pointsToGo;
  Ref<Transform> rotationTalkGoal;
  Ref<Transform> body;
  int indexPoint = 0;
  RoutineHandle lookAgainRoutine;
};

}  // namespace vp
