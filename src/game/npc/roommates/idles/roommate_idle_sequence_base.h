#pragma once

#include "engine/scene/transform.h"
#include "game/core/math/min_max_range.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/npc/roommates/roommate.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

class RoommateBrain;
class VPNpc;
class VPSpatialTarget;

/// Something that one roommate does alone for a few minutes. It starts without the stage manager,
/// so it neither holds up story sequences nor waits for them, and it may play any number of times.
class RoommateIdleSequenceBase : public VPScriptedSequence {
 public:
  Roommate roommateIdent = Roommate::Daverud;

  /// `force` changes nothing.
  bool TryStartSequence(bool force = false) override;
  /// That the roommate is unlocked.
  bool ArePrerequisitesMet() override;
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  /// Sends the roommate to the control panel, unless someone else has moved it since.
  void AbortSequence() override;
  void CleanUpSequence() override;

  /// Speaks only when it leaves the player's room for another. May answer null, like the next.
  InterruptDataPtr TryAnnounceExit(Vec3 destinationPos);
  /// Speaks only in the player's room.
  InterruptDataPtr TryAnnounceReturn();

 protected:
  RoommateIdleSequenceBase() = default;

  /// Pause-friendly seconds since the start.
  float GetSessionTime() const;
  RoutineHandle WaitFor(float seconds);
  /// A lasting look, which keeps the roommate from turning to speakers for a while.
  void LookAt(const VPSpatialTarget& target) const;
  /// The flag rises when the walk ends, also when it fails.
  std::shared_ptr<const bool> StartWalk(Ref<Transform> place);
  /// Also outside every room: nobody is there to hear it.
  bool IsInCulledRoom() const;
  /// Says a line and keeps a pause after it; when it cannot, waits `retryDelay` seconds instead.
  Routine C_Mumble(Ref<VPBarkContainer> barks, MinMaxRange pause, float retryDelay);
  /// Walks to the control panel and says that it is back.
  Routine C_ComeBack();

  /// Seconds between looks at whether anyone has come to listen.
  static constexpr float kUnseenPollInterval = 5.0f;

  // Looked up at each start.
  Ref<RoommateBrain> roommate;
  Ref<VPNpc> npc;
  int lastMoveTaskIdx = -1;
  int lastWaypointTaskIdx = -1;

 private:
  VP_DESCRIBED(RoommateIdleSequenceBase);

  bool IsInPlayersRoom() const;

  Ref<VPBarkContainer> bc_announceExits;  // optional, like the next
  Ref<VPBarkContainer> bc_announceReturns;

  float lastStartTimestamp = -1.0f;
  VPBarkContainerInstanceGroup barkPlayer;
};

}  // namespace vp
