#pragma once

#include <memory>
#include <vector>

#include "engine/scene/transform.h"
#include "game/core/logging/wren_channel_handle.h"
#include "game/core/math/min_max_range.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/npc/roommates/roommate.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

class Animator;
class BaseFidgetTask;
class DaverudShoulderSongIdleSequence;
class FidgetSocketIdleBase;
class RoommateCoordinator;
class RoommateIdleSequenceBase;
class RoommateReactionManager;
class VPNpc;
class VPRoom;

/// Keeps one roommate busy while the story leaves it alone: it fidgets from socket to socket, and
/// every few minutes plays one of its idle sequences. Keep a locked roommate inactive, since it has
/// no idle to play and would say so every frame.
class RoommateBrain final : public Component {
 public:
  /// Straight out through the mech's eye, in the interior's coordinates.
  static constexpr Vec3 kOutOfIris{0.0f, 0.0f, 20.0f};

  Roommate roommateId = Roommate::Daverud;
  Ref<VPNpc> npc;
  Ref<RoommateReactionManager> reactionManager;  ///< May be absent, like the animator.
  Ref<Animator> animator;
  int numFiniteFlourishAnims = 0;
  int numLoopingFlourishAnims = 0;
  bool forceAutochoreography = false;
  /// Plays its reactions.
  VPBarkContainerInstanceGroup barkPlayer;

  Ref<RoommateCoordinator> GetCoordinator() const { return coordinator; }
  bool IsMilestoneUnlocked() const;
  /// The room of the mech that holds it now. May be empty.
  Ref<VPRoom> FindRoom() const;
  void SetForceAutochoreography(bool shouldForce) { forceAutochoreography = shouldForce; }

  /// False while a story sequence, a scene change, a restricter or an interior beat needs it.
  bool CanPlayIdles() const;
  /// The interior beat that is playing names it.
  bool IsReservedByIss() const;
  bool IsPlayingIdleSequence() const;
  bool LastIdleWasSong() const;
  /// In pause-friendly seconds. The first is -1 when no idle is scheduled.
  float GetNextScheduledIdleSequenceTime() const { return nextScheduledIdleSequenceTime; }
  float GetLastPlaySongTs() const { return lastPlaySongTs; }

  /// Schedules the first idle or stops all idling, if `CanPlayIdles` has changed.
  void CheckEnableIdles();
  /// Also restarts the fidgets.
  void ScheduleIdleSequence(bool isFirstIdle);
  void AbortOrUnscheduleIdleSequence();
  /// Only while it fidgets.
  void TrySkipToNextIdleSequence();
  /// Chooses one of its idles, avoiding the last. Logs an error when none may play.
  bool PlayIdleSequence();
  /// By its place in the coordinator's pool.
  bool PlayIdleSequence(int sequenceIdx);
  /// For Daverud only. Never the song that he played last.
  bool PlayIdleSongSequence();

  void StartFidgetIdle();
  void StopFidgetIdle();
  bool IsFidgeting() const { return fidgetLoop.IsActive(); }
  /// The current one, or the last. May be null.
  const std::shared_ptr<BaseFidgetTask>& GetLastFidget() const { return lastFidget; }
  /// Logs an error when there is none.
  Ref<FidgetSocketIdleBase> GetRandomAvailableFidgetSocket();

  void PlayFiniteFlourishAnim();
  void StartLoopingFlourishAnim();
  void StopLoopingFlourishAnim();
  void DebugPlayFiniteFlourishAnim();
  void DebugStartLoopingFlourishAnim();

  /// Putting one costume on takes the other off.
  void SetOddIdeaFurHatEnabled(bool shouldBeEnabled);
  void SetOddIdeaWackyCostumeEnabled(bool shouldBeEnabled);

  /// Puts it just inside the room of `targetPos`, at the door nearest to it. False when it is in
  /// that room already, when the room has no sliding door, or when it would be seen to vanish.
  bool TeleportBehindClosestDoorToLocation(Vec3 targetPos, bool onlyIfNotVisible);

 private:
  VP_DESCRIBED(RoommateBrain);

  static constexpr float kUnscheduled = -1.0f;

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;

  bool MayPlay(RoommateIdleSequenceBase& idle) const;
  void OnIdleSequenceFinished(VPScriptedSequence& finishedSequence,
                              VPScriptedSequence::PlaybackState finishedState);
  Routine C_DoFidgetIdle();
  void TriggerFlourish(std::string_view prefix, int number);

  std::vector<Ref<SceneObject>> oddIdeaFurHatObjs;
  std::vector<Ref<SceneObject>> oddIdeaWackyCostumeObjs;
  int targetTestAnimIdx = 1;  // the flourish of the two debug operations
  // In seconds.
  MinMaxRange k_timeBeforeFirstIdles{60.0f, 240.0f};
  MinMaxRange k_timeBetweenIdles{120.0f, 360.0f};

  RoutineHandle fidgetLoop;
  std::shared_ptr<BaseFidgetTask> lastFidget;
  Ref<RoommateIdleSequenceBase> lastPlayedIdleSequence;
  float nextScheduledIdleSequenceTime = kUnscheduled;
  Ref<DaverudShoulderSongIdleSequence> lastPlayedIdleSong;
  float lastPlaySongTs = -9999.0f;
  WrenChannelHandle wChannel;
  Ref<RoommateCoordinator> coordinator;
};

}  // namespace vp
