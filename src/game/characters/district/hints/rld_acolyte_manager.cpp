/*
 * Decides, when the player walks into an acolyte spot, whether a hint is due and which one, and
 * hands it to that spot. Spots are hooked up on scene load, and report entry and exit back here.
 * While a spot is active the stage manager is watched, so that another sequence starting sends the
 * acolyte away just as leaving does. A finished hint raises a saved count, which doubles as the
 * index of the next hint in its chain.
 */
#include "game/characters/district/hints/rld_acolyte_manager.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/characters/acolytes/acolyte_npc.h"
#include "game/characters/district/hints/rld_acolyte.h"
#include "game/characters/district/hints/rld_acolyte_sequence.h"
#include "game/characters/district/hints/rld_acolyte_spot.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/sequences/vp_stage_manager.h"

namespace vp {
namespace {

/// The hint of `chain` at `seen`, if that is one. A count read from a file may be anything.
Ref<RLDAcolyteSequence> HintAt(const std::vector<Ref<RLDAcolyteSequence>>& chain, int seen) {
  // With three hints, counts 0 to 2 pick one and 3 gives null, which is how a chain runs out.
  return seen >= 0 && seen < std::ssize(chain) ? chain[seen] : nullptr;
}

}  // namespace

VP_DESCRIBE(RLDAcolyteManager, Component) {
  VP_FIELDS(_acolyte, _acolyteNPC, _acolyteSpots, _climbingHintSequences, _lazyRiverHintSequences,
            _questlineController);
  VP_OPERATIONS(OnSetMilestone);
  VP_READOUT("hasActiveSpot", static_cast<bool>(self._activeSpot));
  VP_READOUT("zodidaHintsSeen", self._saveData ? self._saveData->ZodidaHintsSeen : 0);
}

void RLDAcolyteManager::OnSceneLoaded(Ref<RLDQuestlineController> questlineController,
                                      std::shared_ptr<SaveData> saveData) {
  _questlineController = questlineController;
  _saveData = std::move(saveData);
  // The milestone has to be set before the scene loads: spots passed over here are not hooked up
  // by a later OnSetMilestone.
  if (!_inCorrectMilestone) return;
  for (const Ref<RLDAcolyteSpot> spot : _acolyteSpots) spot->Initialize(this);
}

void RLDAcolyteManager::OnSetMilestone(VPMilestone milestone) {
  _inCorrectMilestone = milestone == VPMilestone::_150_PlazaDestroyed_RedLightDistrict;
}

void RLDAcolyteManager::OnEnterAcolyteSpot(RLDAcolyteSpot& spot) {
  const Ref<VPStageManager> stage = VPStageManager::Find();
  // A playing sequence that ranks before Fluff keeps the acolyte away; one at Fluff or after it
  // does not.
  if (stage && stage->playingSequence &&
      stage->playingSequence->priority < VPScriptedSequence::InterruptionPriority::Fluff) {
    return;
  }
  const Ref<RLDAcolyteSequence> hint = TryGetSequence();
  if (!hint) return;
  spot.LoadIntoSequence(hint, _acolyte);
  _activeSpot = spot;
  WatchSequenceStarts(true);
}

void RLDAcolyteManager::OnExitAcolyteSpot(RLDAcolyteSpot& spot) {
  // Leaving a spot that was refused a hint, or is already cleared, must not send away the acolyte
  // standing at another.
  if (_activeSpot != Ref<RLDAcolyteSpot>(spot)) return;
  spot.ClearSequence();
  _acolyte->Vanish();
  _activeSpot = nullptr;
  WatchSequenceStarts(false);
}

void RLDAcolyteManager::WatchSequenceStarts(bool watch) {
  const Ref<VPStageManager> stage = VPStageManager::Find();
  if (!stage) return;
  stage->OnSequenceStarted.Remove(*this, &RLDAcolyteManager::OnAnySequenceStarted);
  if (watch) stage->OnSequenceStarted.Add(*this, &RLDAcolyteManager::OnAnySequenceStarted);
}

void RLDAcolyteManager::WhenDestroyed() { WatchSequenceStarts(false); }

void RLDAcolyteManager::OnAnySequenceStarted(VPScriptedSequence& sequence) {
  // The hint's own start is announced here as well, and must not end the spot it belongs to.
  if (_activeSpot && !sequence.FindComponent<RLDAcolyteSequence>()) {
    OnExitAcolyteSpot(*_activeSpot);
  }
}

Ref<RLDAcolyteSequence> RLDAcolyteManager::TryGetSequence() {
  const std::shared_ptr<RLDQuestlineControllerSaveData> quest =
      _questlineController ? _questlineController->GetData() : nullptr;
  Ref<RLDAcolyteSequence> hint;
  void (RLDAcolyteManager::*onFinished)() = nullptr;
  if (quest && quest->HasMetWithZodida) {
    if (quest->HasStartedOarQuest) return nullptr;
    Questboard::SetFlag(ZodidaQuestDiagram::RiverHint);
    hint = HintAt(_lazyRiverHintSequences, _saveData ? _saveData->VarididHintsSeen : 0);
    onFinished = &RLDAcolyteManager::OnLazyRiverHintFinished;
  } else {
    // Missing quest data also lands here: the flag is set, but no hint is given without at least
    // one bouncer sequence.
    Questboard::SetFlag(ZodidaQuestDiagram::BouncerHint);
    if (!quest || quest->NumBouncerSequences < 1) return nullptr;
    hint = HintAt(_climbingHintSequences, _saveData ? _saveData->ZodidaHintsSeen : 0);
    onFinished = &RLDAcolyteManager::OnClimbingHintFinished;
  }
  if (!hint) return nullptr;
  // An unfinished hint can be handed out on many visits. A second handler would count one playing
  // twice, moving the count from 0 to 2 and skipping a hint.
  if (std::ranges::find(withCompletionHandler, hint) == withCompletionHandler.end()) {
    hint->onFinishPlaying.Add(*this, onFinished);
    withCompletionHandler.push_back(hint);
  }
  return hint;
}

void RLDAcolyteManager::OnClimbingHintFinished() { CountHint(&SaveData::ZodidaHintsSeen); }

void RLDAcolyteManager::OnLazyRiverHintFinished() { CountHint(&SaveData::VarididHintsSeen); }

void RLDAcolyteManager::CountHint(int SaveData::* count) {
  if (_saveData) ++((*_saveData).*count);
  if (_questlineController) _questlineController->OnSaveDataUpdated();
}

}  // namespace vp
