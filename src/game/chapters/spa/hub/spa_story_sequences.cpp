/*
 * Plays the spa's story beats as coroutines that wait on dialogue, timers and per-frame polling.
 * Each `SequenceBody` is the main line of its sequence, while the vacuum narration and the
 * shower's trigger delay run on threads of their own, started through `GlobalCoroutineContainer`.
 * Most single lines pass through `SayOn`, which answers a missing speaker or line with an empty
 * routine, so that the sequence moves on instead of stopping there. The foyer's body prepares the
 * bark instance and vacuum that its lesson then uses, and its clean-up ends the introduction if
 * that is still playing.
 */
#include "game/chapters/spa/hub/spa_story_sequences.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/core/components/visuals/play_animation.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(SpaFoyerSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(introConversation, doneVacuumConversation, vacuumHurryUp, vacuumSuccess,
            vacuumNarration);
  VP_OPERATIONS(VacuumNarrationSequence);
}

VP_DESCRIBE(LobbySequence, VPSequenceBigCoroutine) { VP_FIELDS(leaveYogaConvo, rezovudovLesson); }

VP_DESCRIBE(ShowerSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(rezovudovDialogue, daverudResponse, doorAnim, lockerRoomSequenceTrigger);
}

VP_DESCRIBE(SpaEscapeSequence, VPSequenceBigCoroutine) {}

namespace {

RoutineHandle SayOn(const Ref<VPDialogueSource>& source, const Ref<VPDialogueData>& line) {
  if (!source || !line) return GlobalCoroutineContainer::EmptyCoroutine();
  return source->PlayAndAwaitDialogue(line);
}

// Null while there is no mech, so callers test the result before using it.
Ref<ShopVacTool> MechShopVac() {
  return VPPlayerGlobals::Mech ? VPPlayerGlobals::Mech->vacuumTool : nullptr;
}

}  // namespace

// --- The foyer ---

Routine SpaFoyerSequence::SequenceBody() {
  if (vacuumSuccess) vacSuccessInstance = vacuumSuccess->MakeInstance();
  vac = MechShopVac();
  if (introConversation) {
    introInstance = introConversation->Play(this);
    co_yield introInstance->playbackCoroutine;
  }
  co_yield Run(C_VacuumLesson());
  co_yield SayOn(SpaLevelController::DaverudSource(), doneVacuumConversation);
}

Routine SpaFoyerSequence::C_VacuumLesson() {
  if (vacuumHurryUp) vacuumHurryInstance = vacuumHurryUp->MakeInstance();
  size_t recorded = 0;
  while (true) {
    const Ref<ShopVacTool> shopVac = vac;
    // The reminder's clock advances only while the vacuum is present and switched off, so a player
    // who is already vacuuming is not hurried.
    if (shopVac && !shopVac->isVacuuming && vacuumHurryInstance) {
      vacuumHurryInstance->Tick(Time::Delta(), SpaLevelController::DaverudSource());
    }
    const size_t inBag = shopVac ? shopVac->inBag.size() : 0;
    // `recorded` is the highest count seen so far, so emptying the bag and refilling it to the
    // same level earns no second bark. With counts of 2, 5 and 6, the first two may bark and the
    // sixth object ends the lesson.
    if (inBag > recorded) {
      if (inBag > k_bagObjectsToFinish) co_return;
      recorded = inBag;
      const Ref<VPDialogueSource> daverud = SpaLevelController::DaverudSource();
      // A bark that would talk over Daverud is skipped and not made up later, because `recorded`
      // has already moved on.
      if (vacSuccessInstance && !(daverud && daverud->IsPlaying())) {
        vacSuccessInstance->TryInterrupt(false, false, false);
      }
    }
    co_yield Wait::NextFrame();
  }
}

void SpaFoyerSequence::CleanUpSequence() {
  VPSequenceBigCoroutine::CleanUpSequence();
  // A lesson cut short, as the ASMR rooms' sequence does when the mech walks on, stops talking:
  // its introduction would keep the speakers that the rooms' conversations need.
  if (const BeatInstancePtr intro = std::exchange(introInstance, nullptr);
      intro && intro->IsActive()) {
    // The member was emptied by the exchange above, so a second clean-up finds nothing to stop.
    intro->Stop();
  }
}

void SpaFoyerSequence::VacuumNarrationSequence() {
  GlobalCoroutineContainer::AddThread(C_VacuumNarration(), this);
}

RoutineHandle SpaFoyerSequence::SayNarration(size_t line) {
  if (line >= vacuumNarration.size()) {
    Log::Error("{}: vacuumNarration has no line {}", GetSceneObject()->GetPath(), line);
    return GlobalCoroutineContainer::EmptyCoroutine();
  }
  return SayOn(SpaLevelController::DaverudSource(), vacuumNarration[line]);
}

Routine SpaFoyerSequence::C_VacuumNarration() {
  const auto shopVac = [] { return MechShopVac(); };
  while (!(shopVac() && shopVac()->isEquipped)) co_yield Wait::NextFrame();
  co_yield SayNarration(0);
  while (!(shopVac() && shopVac()->isVacuuming)) co_yield Wait::NextFrame();
  co_yield SayNarration(1);
  // The baseline is taken after the second line has ended, so objects sucked in during that line
  // do not count. The wait below ends on any change of the count, a fall included.
  const size_t recorded = shopVac() ? shopVac()->inBag.size() : 0;
  while (!shopVac() || shopVac()->inBag.size() == recorded) co_yield Wait::NextFrame();
  co_yield SayNarration(2);
  co_yield SayNarration(3);
  co_yield SayNarration(4);
}

// --- The lobby ---

Routine LobbySequence::SequenceBody() {
  // The conversation is not awaited, so the delay below runs from its start and not from its end.
  if (leaveYogaConvo) leaveYogaConvo->Play(this);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_lessonDelay, this);
  if (rezovudovLesson) rezovudovLesson->Play(this);
}

// --- The showers ---

Routine ShowerSequence::SequenceBody() {
  co_yield SayOn(SpaLevelController::RezovudovASMRSource(), rezovudovDialogue);
  if (doorAnim) doorAnim->Play();
  Log::Info("playing daverud response");
  co_yield SayOn(SpaLevelController::DaverudSource(), daverudResponse);
  Log::Info("activating locker room sequence");
}

void ShowerSequence::CleanUpSequence() {
  VPSequenceBigCoroutine::CleanUpSequence();
  // The delay gets its own thread because the clean-up is a plain function and cannot wait.
  GlobalCoroutineContainer::AddThread(C_EnableLockerTrigger(), this);
}

Routine ShowerSequence::C_EnableLockerTrigger() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_triggerDelay, this);
  if (lockerRoomSequenceTrigger) lockerRoomSequenceTrigger->SetEnabled(true);
}

// --- The escape ---

Routine SpaEscapeSequence::SequenceBody() { co_yield Wait::NextFrame(); }

}  // namespace vp
