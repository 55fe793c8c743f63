#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class HeadsetCollisionTrigger;
class PoiSegment;
class SonarScannable;
class VPConversationBeatData;
class VPScriptedSequenceTrench;

/// Offers the sonar the few nearest points of interest of the trench that can still play, and
/// lets one point's conversation play at a time, never over the trench's story.
class TrenchPoiManager final : public Component {
 public:
  /// Nearest first, of those that qualify.
  void TickClosePoiList(bool includeInactive);
  void EnableAllPois();
  void EnableClosePoi();
  bool ShouldAppearInText(const PoiSegment& point) const;
  bool ShouldAppearInBar(const PoiSegment& point) const { return ShouldAppearInText(point); }
  void CompletePoi();
  void MarkPoIsComplete() { allPoisCompleted = true; }
  void SetActivePoi(Ref<PoiSegment> point) { activePoiSegment = point; }
  Ref<PoiSegment> GetActivePoi() const { return activePoiSegment; }
  void ClearActivePoi(const PoiSegment& point);
  void StopPoiConversations();

  bool AllPoisCompleted() const { return allPoisCompleted; }
  int NumPoisCompleted() const { return numPoisCompleted; }
  Ref<PoiSegment> activePoiSegment;
  Ref<VPScriptedSequenceTrench> GetTrenchSequence() const { return trenchSequence; }
  const std::vector<Ref<PoiSegment>>& GetClosestPois() const { return closestPois; }

 private:
  VP_DESCRIBED(TrenchPoiManager);

  void EveryFrame() override { TickClosePoiList(false); }

  Ref<VPScriptedSequenceTrench> trenchSequence;
  std::vector<Ref<PoiSegment>> allPois;
  int numClosePois = 3;
  std::vector<Ref<PoiSegment>> closestPois;
  bool allPoisCompleted = false;
  int numPoisCompleted = 0;
  std::vector<Ref<PoiSegment>> candidates;  // scratch, kept to spare allocations
};

/// A point of interest down the trench: a marker on the sonar, a conversation of the passengers and
/// a volume that reports the headset.
class PoiSegment final : public Component {
 public:
  enum class TranchPoi {
    CroquetBalls = 0,
    VizarulessPizzini = 1,
    VennportSign = 2,
    TinasSign = 3,
    DerudLockerRoom = 4,
    Drones = 5,
    MergeHotel = 6,
    Strawberry = 7,
  };

  void Enable(Ref<TrenchPoiManager> poiManager);
  void Disable();
  /// Plays now, or once the story's or another point's conversation has ended.
  void PlayConversation();
  void StopConversation();

  bool HasPlayed() const { return hasPlayed; }
  bool CanPlay() const { return canPlay; }
  bool IsWaitingToPlay() const { return waitingToPlay; }
  Ref<SonarScannable> GetScannable() const { return scannable; }
  const BeatInstancePtr& GetConversationInstance() const { return conversationInstance; }

 private:
  VP_DESCRIBED(PoiSegment);

  void WhenDestroyed() override;
  Routine C_WaitForStory();
  Routine C_WaitForActivePoi();
  Routine C_Play();
  void StartPlaying();
  bool IsStoryConversationActive() const;

  Ref<SonarScannable> scannable;
  Ref<VPConversationBeatData> conversation;
  Ref<HeadsetCollisionTrigger> trigger;
  BeatInstancePtr conversationInstance;
  bool hasPlayed = false;
  bool canPlay = false;
  Ref<TrenchPoiManager> manager;
  bool waitingToPlay = false;

  /// The waiter, owned by the point so that it ends with it.
  RoutineHandle waiter;
};
VP_ENUM(PoiSegment::TranchPoi, CroquetBalls, VizarulessPizzini, VennportSign, TinasSign,
        DerudLockerRoom, Drones, MergeHotel, Strawberry);

}  // namespace vp
