#include "game/devtools/testers/testers.h"

#include "engine/input/input.h"
#include "engine/physics/collision.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/limited_audio_players.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/waltz_bush.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/lasers/enemy_weapons.h"

namespace vp {

VP_DESCRIBE(AudioLimitTester, Component) {
  VP_FIELDS(oneshotData, loopData, intervalDuration, maxPerInterval, maxLoopsTotal,
            taperAsApproachMax, shouldAutoPlay, autoPlayInterval);
  VP_OPERATIONS(PlayOneshot, PlayLoop, StopALoop);
}
VP_DESCRIBE(AudioTest, Component) { VP_FIELDS(source, dialogueToPlay); }
VP_DESCRIBE(WallTest, Component) { VP_FIELDS(handCol, pos); }
VP_DESCRIBE(WaltzBushTest, Component) { VP_FIELDS(bush); }
VP_DESCRIBE(LaserTest, Component) { VP_FIELDS(testCannon); }

void AudioLimitTester::WhenWoken() {
  oneshotPlayer = std::make_shared<LimitedAudioEventPlayer>(oneshotData, intervalDuration,
                                                            maxPerInterval, "FLAE Oneshot");
  loopPlayer = std::make_shared<LimitedAudioLoopPlayer>(
      loopData, maxLoopsTotal, taperAsApproachMax, intervalDuration, maxPerInterval, "LLG Loop");
}

void AudioLimitTester::EveryFrame() {
  if (!shouldAutoPlay) return;
  autoPlayTimer += Time::Delta();
  if (autoPlayTimer <= autoPlayInterval) return;
  autoPlayTimer -= autoPlayInterval;
  PlayOneshot();
}

void AudioLimitTester::PlayOneshot() { oneshotPlayer->TryPlay(GetTransform()); }

void AudioLimitTester::PlayLoop() {
  int handle = -1;
  loopPlayer->TryPlay(handle, GetTransform());
  if (handle != -1) loopHandles.push_back(handle);
}

void AudioLimitTester::StopALoop() {
  if (loopHandles.empty()) return;
  loopPlayer->StopEmitter(loopHandles.front());
  loopHandles.erase(loopHandles.begin());
}

void AudioTest::WhenStarted() {
  if (!source) source = GetSceneObject()->FindComponent<VPDialogueSource>();
  dialogueInstance = source->PlayDialogueImmediately(dialogueToPlay);
  Log::Info("am I playing immediately after playing {}",
            dialogueInstance ? dialogueInstance->ToString() : "null");
  Log::Info("queue count after playing immediately = {}", source->dialogueQueue.size());
}

void AudioTest::EveryFrame() {
  Log::Info("{} {}", dialogueInstance ? dialogueInstance->ToString() : "null",
            source->dialogueQueue.size());
}

void WallTest::EveryFrame() { handCol->SetPosition(pos); }

void WallTest::WhenCollisionEntered(const Collision& collision) {
  if (collision.contactCount > 0) pos = collision.GetContact(0).point;
}

void WallTest::WhenTriggerExited(Collider&) { pos = Vec3::Zero(); }

void WaltzBushTest::EveryFrame() {
  if (Input::WasKeyPressed(Key::Space)) bush->SetState(WaltzBush::State::AttackingPlayer);
}

}  // namespace vp
