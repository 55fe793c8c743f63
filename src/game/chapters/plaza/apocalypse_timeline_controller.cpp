/*
 * Plays the limbo timeline and, at each loop signal, either rewinds it or, once playerHasEntered
 * is set, raises an event and lets it run on.
 */
#include "game/chapters/plaza/apocalypse_timeline_controller.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(ApocalypseTimelineController, Component) {
  VP_FIELDS(director, CheckingAfterPlayerEnter, playerHasEntered);
  VP_OPERATIONS(StartLimboTimeline, LimboLoopCheck, OnPlayerEnter);
}

void ApocalypseTimelineController::StartLimboTimeline() {
  if (director) director->Play();
}

void ApocalypseTimelineController::LimboLoopCheck() {
  if (!director) return;
  if (!playerHasEntered) {
    // Rewinds to 1.3 s, so whatever comes earlier is not repeated.
    director->SetTime(kLimboLoopStart);
    return;
  }
  CheckingAfterPlayerEnter.Raise();
}

}  // namespace vp
