/*
 * Keeps the list of nearest playable points of interest and runs the conversation of each point.
 * The manager rebuilds that list every frame from the distances the points' scannables report, and
 * holds the single slot for the active point. A point must be enabled with a manager before it can
 * play; a request then starts at once, waits for the story or waits for the slot. Playing takes
 * the slot, and the end of the conversation frees it and takes the marker off the sonar.
 */
#include "game/vehicles/headset/sonar/trench_poi.h"

#include "engine/scene/prelude.h"
#include "game/chapters/endgame/trench/vp_scripted_sequence_trench.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/vehicles/headset/hazards/headset_collision_trigger.h"
#include "game/vehicles/headset/sonar/sonar_scannable.h"

namespace vp {
namespace {

constexpr float kOverrun = 3.0f;  // seconds past its length at which a conversation is stopped

}  // namespace

VP_DESCRIBE(TrenchPoiManager, Component) {
  VP_FIELDS(trenchSequence, allPois, numClosePois);
  VP_OPERATIONS(EnableAllPois, EnableClosePoi, CompletePoi, MarkPoIsComplete, StopPoiConversations);
  VP_READOUT("numPoisCompleted", self.numPoisCompleted);
  VP_READOUT("allPoisCompleted", self.allPoisCompleted);
}

// Picks the nearest qualifying point once per pass and removes it from the scratch copy, so
// `allPois` stays whole. Distances of 30, 10, 20 and 40 with three passes give 10, 20, 30. On
// equal distances the earlier entry wins.
void TrenchPoiManager::TickClosePoiList(bool includeInactive) {
  closestPois.clear();
  candidates.assign(allPois.begin(), allPois.end());
  // `includeInactive` lifts only the tests for played and playable; a point whose component is
  // inactive or disabled is left out either way.
  const auto qualifies = [includeInactive](const Ref<PoiSegment>& point) {
    return point && point->IsActiveAndEnabled() &&
           (includeInactive || (!point->HasPlayed() && point->CanPlay()));
  };
  for (int pass = 0; pass < numClosePois; ++pass) {
    auto nearest = candidates.end();
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
      if (!qualifies(*it)) continue;
      if (nearest == candidates.end() || (*it)->GetScannable()->DistanceToPlayer() <
                                             (*nearest)->GetScannable()->DistanceToPlayer()) {
        nearest = it;
      }
    }
    // With no point left that qualifies, the list simply ends up shorter than `numClosePois`, or
    // empty.
    if (nearest == candidates.end()) continue;
    // Must come before the erase, which invalidates the iterator.
    closestPois.push_back(*nearest);
    candidates.erase(nearest);
  }
}

void TrenchPoiManager::EnableAllPois() {
  for (const Ref<PoiSegment>& point : allPois) {
    if (point) point->Enable(this);
  }
}

void TrenchPoiManager::EnableClosePoi() {
  // Points not yet enabled can't play, so the usual filter would pass over the very ones to be
  // enabled here. The next frame's update replaces this wider list.
  TickClosePoiList(true);
  if (!closestPois.empty()) closestPois.front()->Enable(this);
}

// Tests the point's own state again, because the list dates from the last rebuild and the point
// may have played since.
bool TrenchPoiManager::ShouldAppearInText(const PoiSegment& point) const {
  return !point.HasPlayed() && point.CanPlay() &&
         std::ranges::count(closestPois, Ref<PoiSegment>(point)) > 0;
}

void TrenchPoiManager::CompletePoi() {
  if (trenchSequence) trenchSequence->ResetChitChatTimer();
  if (++numPoisCompleted == static_cast<int>(allPois.size())) allPoisCompleted = true;
}

void TrenchPoiManager::ClearActivePoi(const PoiSegment& point) {
  // Frees the slot only for its holder, so stopping or destroying one point can't release
  // another's.
  if (activePoiSegment == &point) activePoiSegment = nullptr;
}

void TrenchPoiManager::StopPoiConversations() {
  for (const Ref<PoiSegment>& point : allPois) {
    if (point) point->StopConversation();
  }
}

VP_DESCRIBE(PoiSegment, Component) {
  VP_FIELDS(scannable, conversation, trigger);
  VP_OPERATIONS(PlayConversation, StopConversation, Disable);
  VP_READOUT("hasPlayed", self.hasPlayed);
  VP_READOUT("canPlay", self.canPlay);
}

void PoiSegment::Enable(Ref<TrenchPoiManager> poiManager) {
  manager = poiManager;
  canPlay = true;
  scannable->Register();
}

// Leaves `hasPlayed` alone: a point that is enabled again after its conversation is still refused
// by `PlayConversation`.
void PoiSegment::Disable() {
  canPlay = false;
  scannable->Deregister();
}

void PoiSegment::WhenDestroyed() {
  if (manager) manager->ClearActivePoi(*this);
}

// False when the manager, the story or its beat is missing, so a wait on it ends at once.
bool PoiSegment::IsStoryConversationActive() const {
  const Ref<VPScriptedSequenceTrench> story = manager ? manager->GetTrenchSequence() : nullptr;
  return story && story->currentStoryConversationBeatInstance &&
         story->currentStoryConversationBeatInstance->IsActive();
}

void PoiSegment::PlayConversation() {
  if (hasPlayed || !canPlay || !manager) return;
  // Repeated requests during a wait don't pile up further waiters.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(waiter)) return;
  const Ref<VPScriptedSequenceTrench> story = manager->GetTrenchSequence();
  // The story is tested first and so takes precedence over another point that holds the slot.
  if (story && story->currentStoryConversationBeatInstance &&
      story->currentStoryConversationBeatInstance->IsPlaying()) {
    waiter = GlobalCoroutineContainer::AddThread(C_WaitForStory(), this);
  } else if (manager->activePoiSegment) {
    waiter = GlobalCoroutineContainer::AddThread(C_WaitForActivePoi(), this);
  } else {
    waiter = GlobalCoroutineContainer::AddThread(C_Play(), this);
  }
}

Routine PoiSegment::C_WaitForStory() {
  manager->CompletePoi();
  waitingToPlay = true;
  while (IsStoryConversationActive()) co_yield Wait::NextFrame();
  // The headset may have left during the story. The point then stays unplayed, and a later request
  // can start it.
  if (trigger && trigger->headsetInside) StartPlaying();
  waitingToPlay = false;
}

Routine PoiSegment::C_WaitForActivePoi() {
  waitingToPlay = true;
  while (manager->activePoiSegment) co_yield Wait::NextFrame();
  StartPlaying();
}

// Plays in a coroutine of its own, so the waiter that calls this can end.
void PoiSegment::StartPlaying() { GlobalCoroutineContainer::AddThread(C_Play(), this); }

Routine PoiSegment::C_Play() {
  // Has to precede `SetActivePoi`: it stops every point, this one included, and would empty the
  // slot just taken.
  manager->StopPoiConversations();
  manager->CompletePoi();
  manager->SetActivePoi(this);
  // Set before the conversation starts, so that a request from then on is turned away.
  hasPlayed = true;
  conversationInstance = conversation->Play(this, nullptr, true, false);
  for (float timer = 0.0f;;) {
    // Also covers a `Play` that gives no instance: the slot is freed and the marker removed
    // straight away.
    if (!conversationInstance || !conversationInstance->IsPlaying()) {
      manager->ClearActivePoi(*this);
      Disable();
      co_return;
    }
    timer += Time::Delta();
    // A conversation of 12 seconds is stopped once 15 have passed. The loop then leaves through
    // the test at its top, which does the clearing up.
    if (timer > conversation->totalDuration + kOverrun) conversationInstance->Stop();
    co_yield Wait::NextFrame();
  }
}

// Harmless on a point that isn't playing, which lets the manager call it on all of them. The slot
// is freed here without waiting for `C_Play` to notice.
void PoiSegment::StopConversation() {
  if (conversationInstance && conversationInstance->IsActive()) conversationInstance->Stop();
  if (manager) manager->ClearActivePoi(*this);
}

}  // namespace vp
