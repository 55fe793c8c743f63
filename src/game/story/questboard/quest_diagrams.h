/*
 * Gives each side quest a class that holds its flags as constants and references to its pictures.
 * The Flag type comes from QuestboardDiagramOf and carries the class, so Questboard::SetFlag can
 * find the diagram for a constant, and that diagram's Draw then sets the pictures. Quests can
 * therefore reuse the same ids, though two flags with equal ids compare as equal whatever their
 * quest. In most of the classes the ids are also an order, because Draw tests them with >=.
 */
#pragma once

#include "game/story/questboard/saved_questboard_diagram.h"

// The side quests. Save files hold the ids of their flags.

namespace vp {

/// Shows the state of the last flag pushed, even if that is an earlier step.
class LarvaArenaQuestDiagram final : public QuestboardDiagramOf<LarvaArenaQuestDiagram> {
 public:
  // The ids run from 0 to 14 without a gap, and Draw shows the pictures up to the flag's id.
  // Renumbering a step would change both that order and the meaning of ids already saved.
  static constexpr Flag MetBouglas{0};
  static constexpr Flag BouglasToldAboutZodida{1};
  // Draw uses this flag for _playerApproachVudeRoot.
  static constexpr Flag PlayerApproachTinas{2};
  // Turns on two pictures, _metBouncerRoot and _goGrabLarvaRoot.
  static constexpr Flag MetBouncer{3};
  static constexpr Flag ClawGrabbedLarva{4};
  // From this id on, _scribblesRoot takes the place of _underScribblesRoot.
  static constexpr Flag LarvaZapped{5};
  static constexpr Flag BushHasIdea{6};
  static constexpr Flag MeetBushInLab{7};
  static constexpr Flag ConnectTheWorminals{8};
  static constexpr Flag VacuumLarva{9};
  static constexpr Flag GrabTheLarva{10};
  static constexpr Flag StuffLarvaInCapturePot{11};
  static constexpr Flag BringPotLarvaToBouncer{12};
  static constexpr Flag StrongerLarvaInTopiary{13};
  static constexpr Flag LostLarvaBattle{14};

  // The collection calls this right before it loads the diagram, so that the saved flags are drawn
  // on a clean board.
  void Initialize() override;

 private:
  VP_DESCRIBED(LarvaArenaQuestDiagram);

  void Draw(const QuestboardFlag& flag) override;

  Ref<SceneObject> _metBouglasRoot;
  Ref<SceneObject> _bouglasToldAboutZodidaRoot;
  Ref<SceneObject> _playerApproachVudeRoot;
  Ref<SceneObject> _metBouncerRoot;
  Ref<SceneObject> _goGrabLarvaRoot;
  Ref<SceneObject> _clawGrabbedLarvaRoot;
  Ref<SceneObject> _scribblesRoot;
  Ref<SceneObject> _underScribblesRoot;
  Ref<SceneObject> _bushHasAnIdeaRoot;
  Ref<SceneObject> _meetBushInLabRoot;
  Ref<SceneObject> _connectTheWorminalsRoot;
  Ref<SceneObject> _vacuumLarvaRoot;
  Ref<SceneObject> _grabLarvaRoot;
  Ref<SceneObject> _stuffLarvaRoot;
  Ref<SceneObject> _bringPotToBouncerRoot;
  Ref<SceneObject> _strongerLarvaInTopiaryRoot;
  Ref<SceneObject> _lostLarvaBattleRoot;
};

/// Its steps may come in any order.
class CrabGateQuestDiagram final : public QuestboardDiagramOf<CrabGateQuestDiagram> {
 public:
  // The ids jump from 2 to 10 and from 11 to 15. Draw tests them with ==, so their order means
  // nothing here; they only have to differ and to stay the same for saves.
  static constexpr Flag FoundTheNursery{0};
  static constexpr Flag StartedGrowingLarva{1};
  static constexpr Flag LarvaGrown{2};
  static constexpr Flag MetCrab{10};
  static constexpr Flag GaveCrabLarvae{11};
  static constexpr Flag TakeToTheSkies{15};
  // Separate from the flag of the same name in GazeeboQuestDiagram, which has id 10: a push of one
  // does not reach the other diagram.
  static constexpr Flag KnowsAboutTheLab{16};

  void Initialize() override;

 private:
  VP_DESCRIBED(CrabGateQuestDiagram);

  void Draw(const QuestboardFlag& flag) override;

  Ref<SceneObject> _nurseryRoot;
  Ref<SceneObject> _growInstructionsRoot;
  Ref<SceneObject> _takeToTheSkiesRoot;
  Ref<SceneObject> _knowAboutTheLabRoot;
  Ref<SceneObject> _larvaGrownRoot;
  // Shows once the larva is grown and the crab met, until the larvae are given.
  Ref<SceneObject> _lookLarvaeAndCrabRoot;
  Ref<SceneObject> _metCrabRoot;
  Ref<SceneObject> _gaveCrabLarvaRoot;

  // These three hold which steps have been drawn since the last Initialize. They are not saved
  // themselves, because replaying the saved ids sets them again.
  bool _larvaGrown = false;
  bool _metCrab = false;
  bool _gaveCrabLarva = false;
};

// Draw never hides a picture here, so an earlier flag that arrives late takes nothing away.
class GazeeboQuestDiagram final : public QuestboardDiagramOf<GazeeboQuestDiagram> {
 public:
  static constexpr Flag SnailFight{0};
  static constexpr Flag FoundGazeebo{1};
  // No flag here uses id 2 or the ids 6 to 9. A new step in such a gap would sort between its
  // neighbours and leave the saved ids as they are.
  static constexpr Flag BushRanAway{3};
  static constexpr Flag LockedUpTight{4};
  static constexpr Flag AnotherEntrance{5};
  static constexpr Flag KnowsAboutTheLab{10};

  void Initialize() override;

 private:
  VP_DESCRIBED(GazeeboQuestDiagram);

  void Draw(const QuestboardFlag& flag) override;

  Ref<SceneObject> _snailFightRoot;
  Ref<SceneObject> _foundGazeeboRoot;
  Ref<SceneObject> _bushRanAwayRoot;
  Ref<SceneObject> _lockedUpTightRoot;
  Ref<SceneObject> _anotherEntranceRoot;
  Ref<SceneObject> _knowsAboutTheLabRoot;
};

/// Its first picture shows from the start.
class ZodidaQuestDiagram final : public QuestboardDiagramOf<ZodidaQuestDiagram> {
 public:
  static constexpr Flag FindZodida{0};
  static constexpr Flag MetBouncers{1};
  static constexpr Flag BouncerHint{2};
  static constexpr Flag MetZodida{3};
  static constexpr Flag GotFannyPackQuest{4};
  // The highest id, so this flag alone shows all six pictures.
  static constexpr Flag RiverHint{5};

  void Initialize() override;

 private:
  VP_DESCRIBED(ZodidaQuestDiagram);

  void Draw(const QuestboardFlag& flag) override;

  Ref<SceneObject> _findZodidaImage;
  Ref<SceneObject> _bouncersImage;
  Ref<SceneObject> _jumpOverBouncersImage;
  Ref<SceneObject> _scrubZodidaImage;
  Ref<SceneObject> _wantsFannyPackImage;
  Ref<SceneObject> _riverHintImage;
};

// Keeps one bit of memory besides its pictures, because a later step must not bring back a picture
// that NearPalladium has replaced.
class VizaruQuestDiagram final : public QuestboardDiagramOf<VizaruQuestDiagram> {
 public:
  static constexpr Flag MetVizaru{0};
  // Swaps _palladiumNoRubble for _palladiumRubble.
  static constexpr Flag NearPalladium{1};
  static constexpr Flag GotVizaru{2};
  static constexpr Flag GotReward{3};

  void Initialize() override;

 private:
  VP_DESCRIBED(VizaruQuestDiagram);

  void Draw(const QuestboardFlag& flag) override;

  Ref<SceneObject> _metVizaru;
  // Shows from MetVizaru on, until NearPalladium is drawn.
  Ref<SceneObject> _palladiumNoRubble;
  Ref<SceneObject> _palladiumRubble;
  Ref<SceneObject> _gotVizaru;
  Ref<SceneObject> _reward;

  // Set by Draw and cleared by Initialize. It needs no place in the save, since the replay of
  // NearPalladium's id sets it again.
  bool _nearPalladium = false;
};

// The two meetings show from their own id on, while the treasure and oar pictures each wait for
// exactly their flag. What is on stays on until the next Initialize.
class VarididQuestDiagram final : public QuestboardDiagramOf<VarididQuestDiagram> {
 public:
  static constexpr Flag MetVaridid{0};
  static constexpr Flag MetPawnshopOwner{1};
  static constexpr Flag NeedMoreTreasure{2};
  static constexpr Flag GotTheOar{3};

  void Initialize() override;

 private:
  VP_DESCRIBED(VarididQuestDiagram);

  void Draw(const QuestboardFlag& flag) override;

  Ref<SceneObject> _metVarididImage;
  Ref<SceneObject> _metPawnshopOwnerImage;
  Ref<SceneObject> _needMoreTreasureImage;
  Ref<SceneObject> _gotTheOarImage;
};

// Has five flags for three pictures, with ids that start at 1.
class MuseumQuestDiagram final : public QuestboardDiagramOf<MuseumQuestDiagram> {
 public:
  static constexpr Flag TalkToDirector{1};
  // Saved like the others, but it draws only what TalkToDirector draws.
  static constexpr Flag EnterMuseum{2};
  static constexpr Flag DefendArt{3};
  static constexpr Flag GetReward{4};
  // The highest id, yet it does not turn on _rewardImage, which waits for GetReward.
  static constexpr Flag TurnedInReward{5};

  void Initialize() override;

 private:
  VP_DESCRIBED(MuseumQuestDiagram);

  void Draw(const QuestboardFlag& flag) override;

  Ref<SceneObject> _metDirectorImage;
  Ref<SceneObject> _defendArtImage;
  Ref<SceneObject> _rewardImage;
};

// A flag shows its own picture and those of all lower ids, so skipped steps are filled in.
class MergeHotelQuestDiagram final : public QuestboardDiagramOf<MergeHotelQuestDiagram> {
 public:
  static constexpr Flag EnteredHotel{0};
  static constexpr Flag CompletedInterview{1};
  static constexpr Flag GotReward{2};

  void Initialize() override;

 private:
  VP_DESCRIBED(MergeHotelQuestDiagram);

  void Draw(const QuestboardFlag& flag) override;

  Ref<SceneObject> _enteredHotelRoot;
  Ref<SceneObject> _completedInterviewRoot;
  Ref<SceneObject> _gotRewardRoot;
};

// The ids start at 1, and Draw shows nothing for an id of 0.
class ZorQuestDiagram final : public QuestboardDiagramOf<ZorQuestDiagram> {
 public:
  static constexpr Flag MetZor{1};
  static constexpr Flag FoundMelba{2};
  static constexpr Flag GotReward{3};

  void Initialize() override;

 private:
  VP_DESCRIBED(ZorQuestDiagram);

  void Draw(const QuestboardFlag& flag) override;

  Ref<SceneObject> _metZorImage;
  // Shows from FoundMelba on, so also when GotReward comes without it.
  Ref<SceneObject> _foundMeblaImage;
  Ref<SceneObject> _rewardImage;
};

}  // namespace vp
