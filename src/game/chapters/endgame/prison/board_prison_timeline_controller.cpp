/*
 * Keeps one current timeline player and switches it between the prison's sections. StartSection
 * pauses the old player, finds the new one by its enumeration index and plays it; the prison
 * sequence then polls isPlayingCurrentSection and calls StopSection to rewind. Waking picks the
 * cell's player without playing it. The starter only forwards its jumps, and does nothing without
 * a sequence.
 */
#include "game/chapters/endgame/prison/board_prison_timeline_controller.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/endgame/prison/board_prison_zozivo_sequence.h"

namespace vp {

VP_DESCRIBE(BoardPrisonTimelineController, Component) {
  VP_FIELDS(_TimelineSections, ChanelynRoot, WysiwygRoot, ConferenceRoomCharacterRoot);
  VP_OPERATIONS(StartSection, StopSection);
  VP_READOUT("isPlayingCurrentSection", self.isPlayingCurrentSection());
}

Ref<TimelinePlayer> BoardPrisonTimelineController::SectionPlayer(
    BoardPrisonTimelineSection section) const {
  // The enumeration value is the index: ConferenceRoom is 3 and needs a list of at least four.
  // Past the end, the caller gets null and the log an error.
  const auto index = static_cast<size_t>(section);
  if (index >= _TimelineSections.size()) {
    Log::Error("{} has no timeline for the section {}", GetName(), section);
    return nullptr;
  }
  return _TimelineSections[index];
}

void BoardPrisonTimelineController::Init() {
  // The empty list is caught here, so that waking without sections logs no error.
  prisonTimelineDirector =
      _TimelineSections.empty() ? nullptr : SectionPlayer(BoardPrisonTimelineSection::PrisonCell);
}

void BoardPrisonTimelineController::StartSection(BoardPrisonTimelineSection section) {
  if (section == BoardPrisonTimelineSection::ConferenceRoom && ConferenceRoomCharacterRoot) {
    if (ChanelynRoot) ChanelynRoot->SetParent(ConferenceRoomCharacterRoot);
    if (WysiwygRoot) WysiwygRoot->SetParent(ConferenceRoomCharacterRoot);
  }
  // Without a player for the new section nothing is current afterwards, so those who wait on
  // isPlayingCurrentSection go on at once.
  if (prisonTimelineDirector) prisonTimelineDirector->Pause();
  prisonTimelineDirector = SectionPlayer(section);
  if (prisonTimelineDirector) prisonTimelineDirector->Play();
}

// A paused section still counts as playing while its time is below its duration.
bool BoardPrisonTimelineController::isPlayingCurrentSection() const {
  // A stopped section is rewound to its start: it plays no more, though its time is below its end.
  return prisonTimelineDirector &&
         prisonTimelineDirector->GetState() != TimelinePlayer::State::Stopped &&
         prisonTimelineDirector->GetTime() < prisonTimelineDirector->GetDuration();
}

void BoardPrisonTimelineController::StopSection() {
  if (prisonTimelineDirector) prisonTimelineDirector->Stop();
}

VP_DESCRIBE(ZozivoPrisonSequenceStarter, Component) {
  VP_FIELDS(ZozivoSequence);
  VP_OPERATIONS(PrisonBeginning, BreakRoom, BreakRoomChetTrigger, ConferenceRoom, InterrogationRoom,
                LazerEscape);
}

void ZozivoPrisonSequenceStarter::PrisonBeginning() {
  if (ZozivoSequence) ZozivoSequence->DebugPrisonBeginning();
}
void ZozivoPrisonSequenceStarter::BreakRoom() {
  if (ZozivoSequence) ZozivoSequence->DebugBreakRoom();
}
void ZozivoPrisonSequenceStarter::BreakRoomChetTrigger() {
  if (ZozivoSequence) ZozivoSequence->DebugBreakRoomChet();
}
void ZozivoPrisonSequenceStarter::ConferenceRoom() {
  if (ZozivoSequence) ZozivoSequence->DebugConferenceRoom();
}
void ZozivoPrisonSequenceStarter::InterrogationRoom() {
  if (ZozivoSequence) ZozivoSequence->DebugInterrogationRoom();
}
void ZozivoPrisonSequenceStarter::LazerEscape() {
  if (ZozivoSequence) ZozivoSequence->DevavIraerEscape();
}

}  // namespace vp
