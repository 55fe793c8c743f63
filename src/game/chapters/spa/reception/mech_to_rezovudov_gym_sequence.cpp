/*
 * Adds the walk's tasks, plays the roommates' conversation, then splits in two: Daverud's song
 * runs as its own routine while the body watches how far the mech has come and posts wrist
 * messages. HasReachedReception is the only thing that ends the body's loop, and the last task is
 * completed right after it. The song routine borrows the music and Daverud's look target, then
 * sends him back to the control panel and restarts the earlier music. The look target bobs on a
 * clock that starts with the song.
 */
#include "game/chapters/spa/reception/mech_to_rezovudov_gym_sequence.h"

#include <memory>
#include <numbers>

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_doors.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

VP_DESCRIBE(MechToRezovudovGymSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(toRezovudovConvo, _derudOrDontHeSong, shoulderTarget, lookKeyboardTarget, songBpm, song,
            otherSong, keyboard);
  VP_OPERATIONS(HasReachedReception);
  VP_READOUT("msgIndex", self.GetMsgIndex());
}

namespace {

constexpr float kStartPause = 2.0f;        // seconds
constexpr float kMusicStopFade = 1.0f;     // seconds
constexpr float kCombatStopFade = 4.0f;    // seconds
constexpr float kMusicResumeFade = 0.2f;   // seconds
constexpr float kBackToPanelPause = 1.0f;  // seconds
constexpr float kLookBobAmplitude = 0.2f;  // metres
constexpr float kLookBobRaise = 0.25f;     // metres

}  // namespace

// Goes through the roommate coordinator and gives null if the coordinator, the brain or the body
// is missing, so callers check the result.
Ref<VPNpc> MechToRezovudovGymSequence::daverud() {
  const Ref<RoommateCoordinator> coordinator = RoommateCoordinator::Find();
  const Ref<RoommateBrain> brain =
      coordinator ? coordinator->GetRoommate(NpcIdentity::Daverud) : nullptr;
  return brain ? brain->npc : nullptr;
}

float MechToRezovudovGymSequence::GetBpmSinT() const {
  // songStartedTs is taken from VPTimeInfo as well; mixing in Time::Now() here could shift the
  // beat.
  const float elapsed = VPTimeInfo::Now() - songStartedTs;
  // The quarter-turn offset makes the sine start at its peak. At 112 bpm there are about 1.87
  // periods a second, one every 0.54 s.
  return std::sin(songBpm / 60.0f * 2.0f * std::numbers::pi_v<float> * elapsed +
                  std::numbers::pi_v<float> / 2.0f);
}

VPSpatialTarget MechToRezovudovGymSequence::GetDaverudDuringSongLookTarget() {
  const Ref<MechToRezovudovGymSequence> self = this;
  return VPSpatialTarget(
      [self]() {
        if (!self || !self->lookKeyboardTarget) return VPTransform();
        const Ref<Transform> base = self->lookKeyboardTarget;
        // The sine spans -1 to 1, so the raise runs from 0.05 m to 0.45 m and the target stays
        // above the keyboard point.
        const float raise = self->GetBpmSinT() * kLookBobAmplitude + kLookBobRaise;
        return VPTransform(base->GetPosition() + Vec3::Up() * raise, base->GetRotation());
      },
      this);
}

Routine MechToRezovudovGymSequence::SequenceBody() {
  TaskSystem::AddTask(AllTaksEnum::RLD_Find_the_fanny_pack, -1.0f, 0);
  TaskSystem::AddTask(AllTaksEnum::Rescue_the_King_of_Phoenix, -1.0f, 1);
  TaskSystem::AddTask(AllTaksEnum::Heap1_into_Wellness, Time::Now(), TaskSystem::kAppend);
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // `msgIndex` stays: a second play posts the messages not yet posted.
  if (mech) lastMessagePosition = mech->GetRootPosition();
  co_yield Delay(kStartPause);

  const Ref<RoommateCoordinator> coordinator = RoommateCoordinator::Find();
  // Forced only for the length of the conversation, and released before the song routine starts
  // giving Daverud orders of its own.
  if (coordinator) coordinator->SetForceAutochoreography(true);
  if (toRezovudovConvo) co_yield toRezovudovConvo->PlayAndAwait(this);
  if (coordinator) coordinator->SetForceAutochoreography(false);

  // Not awaited: the song may still be playing when messages are posted or when the reception is
  // reached.
  Run(SendDaverudToShoulderAndStartSong());

  while (!hasReachedReception) {
    if (mech && mech->motionRoot) {
      const Vec3 here = mech->motionRoot->GetPosition();
      // Measures the straight line from the last message, not the path walked: 150 m out and back
      // posts nothing. A straight walk posts at roughly 200, 400, 600 and 800 m, after which the
      // texts are used up.
      if ((here - lastMessagePosition).Length() > k_messageDistance &&
          msgIndex < static_cast<int>(k_messageCount)) {
        if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
          wrist->AddNotification(keepMoving[static_cast<size_t>(msgIndex)],
                                 Notification::Avatar::Hedwig, false);
        }
        // Both values move on even without a wrist system; that text is then dropped and not
        // posted later.
        lastMessagePosition = here;
        ++msgIndex;
      }
    }
    co_yield Wait::NextFrame();
  }
  TaskSystem::TaskWasCompleted(AllTaksEnum::Heap1_into_Wellness, Time::Now());
}

Routine MechToRezovudovGymSequence::SendDaverudToShoulderAndStartSong() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (mech && mech->shoulderDoor) mech->shoulderDoor->SwitchOpenIfNeeded();
  const Ref<VPNpc> singer = daverud();
  if (singer && singer->locomotion && shoulderTarget) {
    // Shared with the callback because the locomotion may still hold it after this coroutine's
    // frame is gone; a plain local would then be written after its end. The flag is set whatever
    // result the callback gets, so a failed walk doesn't hold up the song.
    const auto arrived = std::make_shared<bool>(false);
    singer->locomotion->AssignMovementTask(
        VPSpatialTarget(shoulderTarget), true, [arrived](bool) { *arrived = true; }, false, false);
    while (!*arrived) co_yield Wait::NextFrame();
  }
  const Ref<VPMusicManager> music = VPMusicManager::Find();
  // Has to be read before StopMusic, or there might be no current event left to resume.
  const Ref<VPAudioEvent> resumeMusic = music ? music->GetCurrentMusicEvent() : nullptr;
  if (music) {
    music->StopMusic(kMusicStopFade);
    music->StopAllCombatMusic(kCombatStopFade, false);
  }
  // Set before the look target is handed over, since the bob is computed from this time.
  songStartedTs = VPTimeInfo::Now();
  if (singer && singer->locomotion && singer->locomotion->GetLookAt()) {
    singer->locomotion->GetLookAt()->SetTarget(GetDaverudDuringSongLookTarget(), false);
  }
  if (_derudOrDontHeSong) co_yield _derudOrDontHeSong->PlayAndAwait();
  if (const Ref<RoommateCoordinator> coordinator = RoommateCoordinator::Find()) {
    coordinator->SendRoommateToControlPanel(Roommate::Daverud, true);
  }
  co_yield Delay(kBackToPanelPause);
  // Resumes only what was playing before the song; if nothing was, the silence stays.
  if (music && resumeMusic) music->PlayMusic(resumeMusic, kMusicResumeFade);
  while (singer && singer->locomotion && singer->locomotion->HasTask()) co_yield Wait::NextFrame();
}

void MechToRezovudovGymSequence::WhenDestroyed() {
  if (ZoExtensions::IsNonNullAndRunningOrPaused(messageRoutine)) messageRoutine.Stop();
  VPSequenceBigCoroutine::WhenDestroyed();
}

}  // namespace vp
