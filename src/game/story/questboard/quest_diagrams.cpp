/*
 * Turns quest progress into pictures: for each side quest, Initialize gives the starting look and
 * Draw switches pictures according to one flag. Loading calls Initialize and then Draw once for
 * each saved id, in the order of first pushes, while a new push calls Draw alone, so the outcome
 * can depend on what earlier calls left on. Flags compare by number: a test with >= also accepts
 * later steps, while == shows a picture for that one step only.
 */
#include "game/story/questboard/quest_diagrams.h"

#include "engine/scene/prelude.h"

namespace vp {
namespace {

// The Initialize methods rely on this because a Draw such as Gazeebo's only turns pictures on;
// without it, a reload would keep pictures from the state before.
void Hide(std::initializer_list<Ref<SceneObject>> pictures) {
  for (const Ref<SceneObject> picture : pictures) picture->SetActive(false);
}

}  // namespace

VP_DESCRIBE(LarvaArenaQuestDiagram, SavedQuestboardDiagram) {
  VP_FIELDS(_metBouglasRoot, _bouglasToldAboutZodidaRoot, _playerApproachVudeRoot, _metBouncerRoot,
            _goGrabLarvaRoot, _clawGrabbedLarvaRoot, _scribblesRoot, _underScribblesRoot,
            _bushHasAnIdeaRoot, _meetBushInLabRoot, _connectTheWorminalsRoot, _vacuumLarvaRoot,
            _grabLarvaRoot, _stuffLarvaRoot, _bringPotToBouncerRoot, _strongerLarvaInTopiaryRoot,
            _lostLarvaBattleRoot);
}

// _underScribblesRoot is hidden here too, so neither scribble picture shows until a first flag is
// drawn.
void LarvaArenaQuestDiagram::Initialize() {
  Hide({_metBouglasRoot, _bouglasToldAboutZodidaRoot, _playerApproachVudeRoot, _metBouncerRoot,
        _goGrabLarvaRoot, _clawGrabbedLarvaRoot, _scribblesRoot, _underScribblesRoot,
        _bushHasAnIdeaRoot, _meetBushInLabRoot, _connectTheWorminalsRoot, _vacuumLarvaRoot,
        _grabLarvaRoot, _stuffLarvaRoot, _bringPotToBouncerRoot, _strongerLarvaInTopiaryRoot,
        _lostLarvaBattleRoot});
}

// Sets each picture on or off from this flag alone, with no memory of earlier calls. MetBouncer
// (3) shows the first five pictures and _underScribblesRoot; a push of BouglasToldAboutZodida (1)
// after that leaves only the first two and _underScribblesRoot.
void LarvaArenaQuestDiagram::Draw(const QuestboardFlag& flag) {
  _metBouglasRoot->SetActive(flag >= MetBouglas);
  _bouglasToldAboutZodidaRoot->SetActive(flag >= BouglasToldAboutZodida);
  _playerApproachVudeRoot->SetActive(flag >= PlayerApproachTinas);
  _metBouncerRoot->SetActive(flag >= MetBouncer);
  // This picture has no flag of its own and appears together with _metBouncerRoot.
  _goGrabLarvaRoot->SetActive(flag >= MetBouncer);
  _clawGrabbedLarvaRoot->SetActive(flag >= ClawGrabbedLarva);
  _scribblesRoot->SetActive(flag >= LarvaZapped);
  // The opposite of the test above, so exactly one of the two shows after a draw: ids 0 to 4 give
  // this one, 5 and up the other.
  _underScribblesRoot->SetActive(flag < LarvaZapped);
  _bushHasAnIdeaRoot->SetActive(flag >= BushHasIdea);
  _meetBushInLabRoot->SetActive(flag >= MeetBushInLab);
  _connectTheWorminalsRoot->SetActive(flag >= ConnectTheWorminals);
  _vacuumLarvaRoot->SetActive(flag >= VacuumLarva);
  _grabLarvaRoot->SetActive(flag >= GrabTheLarva);
  _stuffLarvaRoot->SetActive(flag >= StuffLarvaInCapturePot);
  _bringPotToBouncerRoot->SetActive(flag >= BringPotLarvaToBouncer);
  _strongerLarvaInTopiaryRoot->SetActive(flag >= StrongerLarvaInTopiary);
  _lostLarvaBattleRoot->SetActive(flag == LostLarvaBattle);
}

// The three bools _larvaGrown, _metCrab and _gaveCrabLarva are not listed here; Draw rebuilds them
// from the saved flags.
VP_DESCRIBE(CrabGateQuestDiagram, SavedQuestboardDiagram) {
  VP_FIELDS(_nurseryRoot, _growInstructionsRoot, _takeToTheSkiesRoot, _knowAboutTheLabRoot,
            _larvaGrownRoot, _lookLarvaeAndCrabRoot, _metCrabRoot, _gaveCrabLarvaRoot);
}

void CrabGateQuestDiagram::Initialize() {
  Hide({_nurseryRoot, _growInstructionsRoot, _takeToTheSkiesRoot, _knowAboutTheLabRoot,
        _larvaGrownRoot, _lookLarvaeAndCrabRoot, _metCrabRoot, _gaveCrabLarvaRoot});
  // A reload replays the flags on the same object, so the memory of earlier draws has to go along
  // with the pictures. A _gaveCrabLarva left true would keep _metCrabRoot hidden during the
  // replay.
  _larvaGrown = false;
  _metCrab = false;
  _gaveCrabLarva = false;
}

// Tests with == because a higher id does not imply the lower steps here: MetCrab (10) may come
// before LarvaGrown (2).
void CrabGateQuestDiagram::Draw(const QuestboardFlag& flag) {
  if (flag == FoundTheNursery) _nurseryRoot->SetActive(true);
  if (flag == StartedGrowingLarva) _growInstructionsRoot->SetActive(true);
  if (flag == TakeToTheSkies) _takeToTheSkiesRoot->SetActive(true);
  if (flag == KnowsAboutTheLab) _knowAboutTheLabRoot->SetActive(true);

  // A call brings one flag, but the pictures below depend on several steps, so the steps seen so
  // far are gathered here. With |= a step stays set until Initialize.
  _larvaGrown |= flag == LarvaGrown;
  _metCrab |= flag == MetCrab;
  _gaveCrabLarva |= flag == GaveCrabLarvae;
  _larvaGrownRoot->SetActive(_larvaGrown);
  // After LarvaGrown and MetCrab, in either order, this picture and _metCrabRoot both show.
  // GaveCrabLarvae then hides both and shows _gaveCrabLarvaRoot; if it comes first, the two stay
  // hidden whatever follows.
  _lookLarvaeAndCrabRoot->SetActive(_larvaGrown && _metCrab && !_gaveCrabLarva);
  _metCrabRoot->SetActive(_metCrab && !_gaveCrabLarva);
  _gaveCrabLarvaRoot->SetActive(_gaveCrabLarva);
}

VP_DESCRIBE(GazeeboQuestDiagram, SavedQuestboardDiagram) {
  VP_FIELDS(_snailFightRoot, _foundGazeeboRoot, _bushRanAwayRoot, _lockedUpTightRoot,
            _anotherEntranceRoot, _knowsAboutTheLabRoot);
}

void GazeeboQuestDiagram::Initialize() {
  Hide({_snailFightRoot, _foundGazeeboRoot, _bushRanAwayRoot, _lockedUpTightRoot,
        _anotherEntranceRoot, _knowsAboutTheLabRoot});
}

void GazeeboQuestDiagram::Draw(const QuestboardFlag& flag) {
  // Needs its own flag: FoundGazeebo (1) without SnailFight (0) leaves this picture off.
  if (flag == SnailFight) _snailFightRoot->SetActive(true);
  // From here on the pictures build up: AnotherEntrance (5) alone shows this one and the next
  // three, but not the lab, which waits for id 10.
  if (flag >= FoundGazeebo) _foundGazeeboRoot->SetActive(true);
  if (flag >= BushRanAway) _bushRanAwayRoot->SetActive(true);
  if (flag >= LockedUpTight) _lockedUpTightRoot->SetActive(true);
  if (flag >= AnotherEntrance) _anotherEntranceRoot->SetActive(true);
  if (flag >= KnowsAboutTheLab) _knowsAboutTheLabRoot->SetActive(true);
}

VP_DESCRIBE(ZodidaQuestDiagram, SavedQuestboardDiagram) {
  VP_FIELDS(_findZodidaImage, _bouncersImage, _jumpOverBouncersImage, _scrubZodidaImage,
            _wantsFannyPackImage, _riverHintImage);
}

void ZodidaQuestDiagram::Initialize() {
  // Shows before any flag arrives, so the call to Hide leaves it out.
  _findZodidaImage->SetActive(true);
  Hide({_bouncersImage, _jumpOverBouncersImage, _scrubZodidaImage, _wantsFannyPackImage,
        _riverHintImage});
}

// MetZodida (3) shows the first four pictures even if steps were skipped, and an earlier flag
// pushed afterwards takes nothing away.
void ZodidaQuestDiagram::Draw(const QuestboardFlag& flag) {
  if (flag >= FindZodida) _findZodidaImage->SetActive(true);
  if (flag >= MetBouncers) _bouncersImage->SetActive(true);
  if (flag >= BouncerHint) _jumpOverBouncersImage->SetActive(true);
  if (flag >= MetZodida) _scrubZodidaImage->SetActive(true);
  if (flag >= GotFannyPackQuest) _wantsFannyPackImage->SetActive(true);
  if (flag >= RiverHint) _riverHintImage->SetActive(true);
}

VP_DESCRIBE(VizaruQuestDiagram, SavedQuestboardDiagram) {
  VP_FIELDS(_metVizaru, _palladiumNoRubble, _palladiumRubble, _gotVizaru, _reward);
}

void VizaruQuestDiagram::Initialize() {
  Hide({_metVizaru, _palladiumNoRubble, _palladiumRubble, _gotVizaru, _reward});
  // Lets the replay show _palladiumNoRubble again until NearPalladium comes up.
  _nearPalladium = false;
}

void VizaruQuestDiagram::Draw(const QuestboardFlag& flag) {
  if (flag >= MetVizaru) _metVizaru->SetActive(true);
  // Has to stay above the next block: a first NearPalladium turns this picture on here and off
  // again there. GotVizaru (2) without an earlier NearPalladium shows this picture and not the one
  // with rubble.
  if (flag >= MetVizaru && !_nearPalladium) _palladiumNoRubble->SetActive(true);
  if (flag == NearPalladium) {
    // Remembered because GotVizaru and GotReward also pass the >= MetVizaru test and would bring
    // back the picture without rubble.
    _nearPalladium = true;
    _palladiumRubble->SetActive(true);
    _palladiumNoRubble->SetActive(false);
  }
  if (flag == GotVizaru) _gotVizaru->SetActive(true);
  if (flag == GotReward) _reward->SetActive(true);
}

VP_DESCRIBE(VarididQuestDiagram, SavedQuestboardDiagram) {
  VP_FIELDS(_metVarididImage, _metPawnshopOwnerImage, _needMoreTreasureImage, _gotTheOarImage);
}

void VarididQuestDiagram::Initialize() {
  Hide({_metVarididImage, _metPawnshopOwnerImage, _needMoreTreasureImage, _gotTheOarImage});
}

// GotTheOar (3) alone shows both meetings but not _needMoreTreasureImage, which needs its own flag
// (2) and, once on, stays beside the oar.
void VarididQuestDiagram::Draw(const QuestboardFlag& flag) {
  if (flag >= MetVaridid) _metVarididImage->SetActive(true);
  if (flag >= MetPawnshopOwner) _metPawnshopOwnerImage->SetActive(true);
  if (flag == NeedMoreTreasure) _needMoreTreasureImage->SetActive(true);
  if (flag == GotTheOar) _gotTheOarImage->SetActive(true);
}

VP_DESCRIBE(MuseumQuestDiagram, SavedQuestboardDiagram) {
  VP_FIELDS(_metDirectorImage, _defendArtImage, _rewardImage);
}

void MuseumQuestDiagram::Initialize() { Hide({_metDirectorImage, _defendArtImage, _rewardImage}); }

// EnterMuseum (2) and TurnedInReward (5) have no picture of their own. TurnedInReward alone shows
// the first two pictures; the third needs GetReward (4) and then stays on.
void MuseumQuestDiagram::Draw(const QuestboardFlag& flag) {
  if (flag >= TalkToDirector) _metDirectorImage->SetActive(true);
  if (flag >= DefendArt) _defendArtImage->SetActive(true);
  if (flag == GetReward) _rewardImage->SetActive(true);
}

VP_DESCRIBE(MergeHotelQuestDiagram, SavedQuestboardDiagram) {
  VP_FIELDS(_enteredHotelRoot, _completedInterviewRoot, _gotRewardRoot);
}

void MergeHotelQuestDiagram::Initialize() {
  Hide({_enteredHotelRoot, _completedInterviewRoot, _gotRewardRoot});
}

// GotReward (2) alone shows all three pictures, since each test accepts later steps.
void MergeHotelQuestDiagram::Draw(const QuestboardFlag& flag) {
  if (flag >= EnteredHotel) _enteredHotelRoot->SetActive(true);
  if (flag >= CompletedInterview) _completedInterviewRoot->SetActive(true);
  if (flag >= GotReward) _gotRewardRoot->SetActive(true);
}

VP_DESCRIBE(ZorQuestDiagram, SavedQuestboardDiagram) {
  VP_FIELDS(_metZorImage, _foundMeblaImage, _rewardImage);
}

void ZorQuestDiagram::Initialize() { Hide({_metZorImage, _foundMeblaImage, _rewardImage}); }

// FoundMelba (2) also shows _metZorImage, and GotReward (3) shows all three.
void ZorQuestDiagram::Draw(const QuestboardFlag& flag) {
  if (flag >= MetZor) _metZorImage->SetActive(true);
  if (flag >= FoundMelba) _foundMeblaImage->SetActive(true);
  if (flag == GotReward) _rewardImage->SetActive(true);
}

}  // namespace vp
