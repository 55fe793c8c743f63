/*
 * Runs the croquet game from greeting to goodbye in one coroutine, Sequence, which picks its entry
 * point from stage and moves that stage on as it goes. Background routines toss the balls, fade
 * the barrier and wind the game up, while trigger volumes start the sequence, raise the barrier or
 * end things early when the player walks off. They meet in shared state: stage, playbackState,
 * gameStarted, hasShot and the manager's running flag. EndGame can be started by the body, by the
 * player leaving or by clean-up, so playbackState is what keeps the body from starting it again.
 */
#include "game/chapters/plaza/croquet/croquet_sequence.h"

#include "engine/base/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/plaza/croquet/croquet_ball.h"
#include "game/chapters/plaza/croquet/croquet_course.h"
#include "game/chapters/plaza/croquet/croquet_manager.h"
#include "game/chapters/plaza/croquet/croquet_npc.h"
#include "game/chapters/plaza/dating/vude_sequence.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_globals.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

using ZoExtensions::zoTween;

namespace {

using Stage = CroquetSequence::CroquetStage;
using PlaybackState = VPScriptedSequence::PlaybackState;

const PropertyId kAlphaMod("_AlphaMod");

constexpr float kBarrierSeconds = 1.0f;
// The opacity of the fully raised barrier; both fades run between 0 and this value.
constexpr float kBarrierAlpha = 0.5f;
constexpr float kWaitLimit = 30.0f;  // seconds of the mallet wait and of the first-shot wait
constexpr float kFirstMalletReminder = 3.0f;
constexpr float kMalletReminderEvery = 5.0f;
constexpr float kFirstShotReminder = 2.0f;
constexpr float kShotReminderEvery = 6.0f;
constexpr float kTossPause = 2.0f;
constexpr float kBarrierDownAfter = 30.0f;
constexpr float kBeforeBreakLine = 1.0f;
constexpr float kBeforeGoodbye = 2.0f;
constexpr float kEmoteSeconds = 2.0f;
constexpr float kAfterGameEnds = 1.0f;
constexpr float kBetweenBreaks = 0.5f;
constexpr float kMusicFade = 1.0f;
constexpr float kAboveWicket = 2.0f;  // metres
constexpr float kAboveHead = 1.0f;

void TryBark(const BarkInstancePtr& bark) {
  if (bark) bark->TryInterrupt(false, false);
}

BarkInstancePtr Make(const Ref<VPBarkContainer>& bark) {
  return bark ? bark->MakeInstance() : nullptr;
}

// Sets a destination and returns at once; nothing waits for the character to arrive.
void HeadFor(const Ref<CroquetNPC>& npc, const Ref<Transform>& target) {
  if (npc && npc->movement && target) npc->movement->desiredPosition = target->GetPosition();
}

// A missing sequence counts as not finished.
bool IsFinished(const Ref<VPScriptedSequence>& sequence) {
  return sequence && sequence->playbackState == PlaybackState::FinishedSuccess;
}

}  // namespace

const VPCustomDialogueActionHandle CroquetSequence::croquet_StartGame(
    "CROQ_StartGame", "vazer and vurara drop their balls and play");
const VPCustomDialogueActionHandle CroquetSequence::croquet_SetUp(
    "CROQ_SetupGame", "the croquet game landmarks pop in");
const VPCustomDialogueActionHandle CroquetSequence::croquet_TakeBreak(
    "CROQ_TakeBreak", "the croquet game ends, the balls take a break");
const VPCustomDialogueActionHandle CroquetSequence::croquet_sendPopup(
    "CROQ_SendPopup", "vazer and vurara's contact info appears");

VP_DESCRIBE(CroquetSequence, RazozeSequence) {
  VP_FIELDS(stage, croquet, Vazer, Vurara, gameIntro, estLestHi, gameConversation,
            gameConversation2, gameConversation3, exitConversation, cke_playerShoots, takeBreak,
            startTargetBall, startTargetVurara, startTargetVazer, startTargetRazoze, playerMallet,
            reminderRazozeGetMalletBark, reminderGetMalletBark, playerLeavingBeforeStarts,
            remindersToShootVurara, remindersToShootVazer, playerLeavesGameVazer,
            playerLeavesGameVurara, playerEntersGameVazer, playerEntersGameVurara,
            introSequenceBounds, introSequenceEndBounds, croquetStartBounds, croquetEndBounds,
            barrierRoot, barrierMesh, isCourseSetUp);
  VP_OPERATIONS(SetUpCourse, StartGame, SendContactInfo, PauseConversation,
                ResumeSequenceWithConversation, HandlePlayerLeaving, HandlePlayerEntering);
  VP_READOUT("stage", self.stage);
  VP_READOUT("courseSetUp", self.courseSetUp);
  VP_READOUT("gameStarted", self.gameStarted);
  VP_READOUT("hasShot", self.hasShot);
  VP_READOUT("playedRazozeIntro", self.playedRazozeIntro);
  VP_READOUT("barrierUp", self.barrierUp);
}

// --- Start and the areas ---

void CroquetSequence::OnSequenceStarted() {
  // The bark instances exist before the areas are listened to, as leaving an area can play one of
  // them.
  reminderRazozeGetMalletInstance = Make(reminderRazozeGetMalletBark);
  reminderGetMalletInstance = Make(reminderGetMalletBark);
  playerLeavingBeforeStartsInstance = Make(playerLeavingBeforeStarts);
  ListenToBounds();
  RazozeSequence::OnSequenceStarted();
  if (Vurara && Vurara->dialogueSource) {
    popupSubscriptions.AddSubscription(croquet_sendPopup, Vurara->dialogueSource, false,
                                       [this](const VPDialogueAction&) { SendContactInfo(); });
  }
}

// Entering an intro area tries to start the sequence, entering a croquet start area raises the
// barrier, and leaving either kind of end area goes through the same handler, which decides by
// stage what leaving means.
void CroquetSequence::ListenToBounds() {
  for (const Ref<DataBodyCollisionTrigger>& bounds : introSequenceBounds) {
    if (bounds) bounds->OnPlayerEnter.Add(*this, [this] { TryPlaySequence(false); });
  }
  for (const auto* list : {&introSequenceEndBounds, &croquetEndBounds}) {
    for (const Ref<DataBodyCollisionTrigger>& bounds : *list) {
      if (bounds) bounds->OnPlayerExit.Add(*this, &CroquetSequence::HandlePlayerLeaving);
    }
  }
  for (const Ref<DataBodyCollisionTrigger>& bounds : croquetStartBounds) {
    if (bounds) bounds->OnPlayerEnter.Add(*this, &CroquetSequence::HandlePlayerEntering);
  }
}

// Clears both events on all four lists, so it need not mirror which list listens to which event.
void CroquetSequence::StopListeningToBounds() {
  for (const auto* list :
       {&introSequenceBounds, &introSequenceEndBounds, &croquetStartBounds, &croquetEndBounds}) {
    for (const Ref<DataBodyCollisionTrigger>& bounds : *list) {
      if (!bounds) continue;
      bounds->OnPlayerEnter.RemoveAll(*this);
      bounds->OnPlayerExit.RemoveAll(*this);
    }
  }
}

// Leaving before the balls are tossed in lets the player come back and start again; leaving once
// the game is under way ends it for good. During the goodbye only the conversation is stopped.
// Nothing happens at all while canPlayerLeave is false.
void CroquetSequence::HandlePlayerLeaving() {
  if (!canPlayerLeave) return;
  if (conversationInstance) conversationInstance->Stop();
  if (playbackState != PlaybackState::FinishedSuccess) TryBark(playerLeavingBeforeStartsInstance);
  // Once the mallet is taken the balls are tossed in and the game runs, whether or not the body has
  // reached the game's stage: leaving then ends it, as leaving during the game does, where the game
  // played on without the sequence and its end never came.
  const bool isUnderWay = stage == Stage::playGame || (stage == Stage::pickMallet && gameStarted);
  // Folds a started game still in the mallet stage into the playGame case without changing stage
  // itself. Stage pickMallet with gameStarted set therefore ends the game, while pickMallet
  // without it takes the first case.
  switch (isUnderWay ? Stage::playGame : stage) {
    case Stage::intro:
    case Stage::pickMallet:
      canPlayerLeave = true;
      canPlayerReturn = true;
      TryLeaveSequence();
      break;
    case Stage::playGame:
      if (croquet) croquet->running = false;
      GlobalCoroutineContainer::AddThread(EndGame(), this);
      break;
    case Stage::goodbye:
      break;
  }
}

void CroquetSequence::HandlePlayerEntering() {
  // The barrier belongs to the introduction of a sequence that is playing, and goes up once.
  if (playbackState != PlaybackState::Playing || stage != Stage::intro || barrierUp) return;
  GlobalCoroutineContainer::AddThread(EnableBarrier(true), this);
  // Set right away and not at the end of the fade, so entering a second start area meanwhile
  // starts no second fade.
  barrierUp = true;
}

// Fades the barrier in or out over one second and does nothing without a mesh. With t at 0.25 the
// alpha is 0.125 on the way in and 0.375 on the way out.
Routine CroquetSequence::EnableBarrier(bool enable) {
  if (!barrierMesh) co_return;
  // The material instance is made on first use and kept, so later fades change the same one.
  if (!barrierMatInst)
    barrierMatInst = VPMaterialManagerExtensions::AssignMaterialInstance(barrierMesh);
  const Ref<Material> material = barrierMatInst;
  if (enable) {
    // Made transparent before the root is switched on, otherwise the barrier could show at its old
    // alpha for a moment.
    VPMaterialManagerExtensions::SetSharedFloat(material, kAlphaMod, 0.0f);
    if (barrierRoot) barrierRoot->GetSceneObject()->SetActive(true);
  }
  const float from = enable ? 0.0f : kBarrierAlpha;
  const float to = enable ? kBarrierAlpha : 0.0f;
  co_yield zoTween(
      this,
      [material, from, to](float t) {
        VPMaterialManagerExtensions::SetSharedFloat(material, kAlphaMod, from + (to - from) * t);
      },
      kBarrierSeconds);
  // Switched off only after the fade out has run, as an inactive barrier would have nothing to
  // fade.
  if (!enable && barrierRoot) barrierRoot->GetSceneObject()->SetActive(false);
}

// --- Operations ---

void CroquetSequence::SetUpCourse() {
  if (croquet) GlobalCoroutineContainer::AddThread(croquet->Initialize(), this);
  // Says that the set-up has been started, not that the mounds have finished popping in. It keeps
  // the mallet step from setting the course up again. The similarly named isCourseSetUp is a
  // content field that skips the greeting instead.
  courseSetUp = true;
}

void CroquetSequence::StartGame() {
  gameStarted = true;
  GlobalCoroutineContainer::AddThread(StartGameRoutine(), this);
}

void CroquetSequence::SendContactInfo() {
  const Ref<NotificationSystem> wrist = NotificationSystem::instance;
  if (!wrist) return;
  wrist->AddNotification("Vazer sent a friend request", Notification::Avatar::Vazer, false);
  wrist->AddNotification("Vurara wants to be friends!", Notification::Avatar::Vurara, false);
}

void CroquetSequence::PauseConversation() {
  if (conversationInstance) conversationInstance->SetPaused(true);
}

// Undoes PauseConversation and also wakes the sequence's own routine, but only if that routine is
// paused.
void CroquetSequence::ResumeSequenceWithConversation() {
  if (conversationInstance) conversationInstance->SetPaused(false);
  if (sequenceRoutine.IsPaused()) sequenceRoutine.Resume();
}

// Lets one frame pass before resuming; the finished line itself is not used.
Routine CroquetSequence::ResumeAfterDialogue(Ref<VPDialogueData> /*line*/) {
  co_yield Wait::NextFrame();
  ResumeSequenceWithConversation();
}

// Takes the front line out of the caller's list, so each entry is handed out once, in order, and
// the list shrinks. An empty list gives null.
Ref<VPDialogueData> CroquetSequence::GetDialogueData(std::vector<Ref<VPDialogueData>>& list) {
  if (list.empty()) return nullptr;
  // Copied before the erase, which destroys the element in the list.
  const Ref<VPDialogueData> line = list.front();
  list.erase(list.begin());
  return line;
}

// Uses up Vazer's list before turning to Vurara's: with two lines in the first and one in the
// second, the calls give Vazer, Vazer, Vurara, then null. Null also comes back when the speaker
// has no dialogue source.
DialogueInstancePtr CroquetSequence::PlayVoiceLine(std::vector<Ref<VPDialogueData>>& first,
                                                   std::vector<Ref<VPDialogueData>>& second) {
  const bool useSecond = first.empty();
  const Ref<CroquetNPC> speaker = useSecond ? Vurara : Vazer;
  const Ref<VPDialogueData> line = GetDialogueData(useSecond ? second : first);
  if (!line || !speaker || !speaker->dialogueSource) return nullptr;
  return speaker->dialogueSource->PlayDialogueImmediately(line);
}

// --- Pausing and cleaning up ---

void CroquetSequence::SetPaused(bool isPaused) {
  const PlaybackState before = playbackState;
  playbackState = isPaused ? PlaybackState::Paused : PlaybackState::Playing;
  // The rest runs only on the change from unpaused to paused; pausing twice or unpausing just sets
  // the state.
  if (!isPaused || before == PlaybackState::Paused) return;
  // The routine is stopped, not suspended, so its position is lost and stage is what remains to
  // tell how far the game had got.
  sequenceRoutine.StopIfActive();
  const Ref<Razoze> razoze = GetRazoze();
  Log::Info("should have handle razoze leaviung {0}",
            razoze && razoze->activeSequence ? razoze->activeSequence->GetName() : "null");
  if (music) {
    if (const Ref<TutorialController> controller = TutorialController::instance) {
      controller->SetPlazaMusicOverride(nullptr);
    }
  }
  // Razoze may already be on another sequence, which must not be told that it was left.
  if (razoze && razoze->activeSequence == this) razoze->HandleSequenceLeft(this);
}

void CroquetSequence::CleanUpSequence() {
  GlobalCoroutineContainer::AddThread(EnableBarrier(false), this);
  if (barrierRoot) barrierRoot->GetSceneObject()->SetActive(false);
  StopListeningToBounds();
  const Ref<TutorialController> controller = TutorialController::instance;
  // Once the dating sequence is finished as well, the music is faded out over one second.
  if (controller && IsFinished(controller->GetDating())) {
    sequenceRoutine.StopIfActive();
    if (const Ref<VPMusicManager> manager = VPMusicManager::Find()) manager->StopMusic(kMusicFade);
  }
  // Separates the stages that may be played again from those in which the game counts as played.
  const bool beforeGame = stage == Stage::intro || stage == Stage::pickMallet;
  if (playbackState == PlaybackState::Playing) {
    if (beforeGame) {
      canPlayerLeave = true;
      canPlayerReturn = true;
      // Back to NotPlaying, which also makes the code further down listen to the areas again.
      playbackState = PlaybackState::NotPlaying;
    } else if (stage == Stage::playGame) {
      if (croquet) croquet->running = false;
      canPlayerReturn = false;
      // Marked finished here, so a routine that tests playbackState afterwards does not finish the
      // sequence a second time.
      playbackState = PlaybackState::FinishedSuccess;
    }
  } else if (playbackState == PlaybackState::Aborted) {
    // Another beat took Razoze over. Before the game it can be played again; during it, the game
    // ends as if the player had walked off, so that the plaza can still be finished.
    if (beforeGame) {
      playbackState = PlaybackState::NotPlaying;
    } else if (stage == Stage::playGame) {
      if (croquet) croquet->running = false;
      // The state is still Aborted at this point, unlike in the Playing branch above, which leaves
      // it to EndGame to mark the sequence finished.
      ZoExtensions::delayedFunction(
          this, [this] { GlobalCoroutineContainer::AddThread(EndGame(), this); }, 1);
    }
  }
  // A sequence that may be played again keeps hearing its areas.
  if (playbackState == PlaybackState::NotPlaying) ListenToBounds();
  RazozeSequence::CleanUpSequence();
  if (const Ref<Razoze> razoze = GetRazoze()) razoze->SwitchState(Razoze::State::idle);
}

// --- The game ---

Routine CroquetSequence::StartGameRoutine() {
  if (Vazer) Vazer->TossBall();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTossPause, this);
  if (Vurara) Vurara->TossBall();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTossPause, this);
  // Raised only after both tosses, because WaitForGameAndFirstTurn gives Vazer her turn as soon as
  // it sees this flag.
  if (croquet) croquet->running = true;
  gameStarted = true;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBarrierDownAfter, this);
  co_yield GlobalCoroutineContainer::AddThread(EnableBarrier(false), this);
}

// Winds the game up in order: task completed, rules stopped, sequence marked finished if need be,
// then the balls and the course. The balls take their break at about 1, 1.5 and 2 seconds, and the
// course starts hiding at about 2.5. A missing ball is skipped but its pause is still kept.
Routine CroquetSequence::EndGame() {
  TaskSystem::TaskWasCompleted(AllTaksEnum::Play_croquet, TaskSystem::kRestored);
  canPlayerReturn = false;
  // Clearing the flag also stops the opponents, whose walking and shooting routines give up when
  // the game is not running.
  if (croquet) croquet->running = false;
  // The goodbye marks the sequence finished at its own end.
  if (stage != Stage::goodbye && playbackState != PlaybackState::FinishedSuccess) MarkFinished();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterGameEnds, this);
  if (croquet) {
    for (const Ref<CroquetBall>& ball :
         {croquet->vazerBall, croquet->playerBall, croquet->vuraraBall}) {
      if (ball) ball->TakeBreak();
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBetweenBreaks, this);
    }
    GlobalCoroutineContainer::AddThread(croquet->HideCourse(), croquet);
  }
  if (Vurara) HeadFor(Vurara, Vurara->startingTarget);
  if (Vazer) HeadFor(Vazer, Vazer->startingTarget);
}

// --- The body ---

Routine CroquetSequence::StopRazozeLine() {
  const Ref<Razoze> razoze = GetRazoze();
  if (!razoze || !razoze->dialogue) co_return;
  if (razoze->dialogue->IsPlaying()) razoze->dialogue->StopCurrentAtNextInterruptPoint();
  while (razoze->dialogue->IsStopOrInterruptQueued()) co_yield Wait::NextFrame();
}

// Ends when the mallet has been held once or after 30 seconds, so a player who never takes it does
// not block the game. Reminders come at roughly 3, 8, 13, 18, 23 and 28 seconds.
Routine CroquetSequence::MalletWait() {
  bool seenHeld = false;
  float waited = 0.0f;
  float reminder = kFirstMalletReminder;
  while (!seenHeld && waited < kWaitLimit) {
    if (playerMallet && playerMallet->IsHeld()) seenHeld = true;
    if (reminder < 0.0f) {
      reminder = kMalletReminderEvery;
      TryBark(reminderGetMalletInstance);
    }
    // Read once per frame so that the reminder and the time limit advance by the same amount.
    const float dt = Time::Delta();
    reminder -= dt;
    waited += dt;
    co_yield Wait::NextFrame();
  }
}

// Waits for the player's first strike, at most 30 seconds, with reminders at roughly 2, 8, 14, 20
// and 26 seconds. It returns immediately if EveryFrame has already seen a strike.
Routine CroquetSequence::FirstShotWait() {
  float waited = 0.0f;
  float reminder = kFirstShotReminder;
  int count = 0;
  while (!hasShot && waited < kWaitLimit) {
    if (croquet && croquet->playerBall) hasShot = croquet->playerBall->hit;
    if (reminder < 0.0f) {
      // Even counts go to Vurara while he has lines left, and the others to Vazer. With two lines
      // each the order is Vurara, Vazer, Vurara, Vazer; if his list is empty, she takes his turns
      // as well. Lines are used up, so none is repeated.
      if (count % 2 == 0 && !remindersToShootVurara.empty()) {
        const Ref<VPDialogueData> line = GetDialogueData(remindersToShootVurara);
        if (Vurara && Vurara->dialogueSource) Vurara->dialogueSource->PlayDialogueImmediately(line);
      } else if (const Ref<VPDialogueData> line = GetDialogueData(remindersToShootVazer)) {
        if (Vazer && Vazer->dialogueSource) Vazer->dialogueSource->PlayDialogueImmediately(line);
      }
      // Restarted even when no line was left to play, which keeps the rhythm and the alternation
      // going.
      reminder = kShotReminderEvery;
      ++count;
    }
    const float dt = Time::Delta();
    reminder -= dt;
    waited += dt;
    co_yield Wait::NextFrame();
  }
}

// Polls because the flag is raised by StartGameRoutine on its own thread. Vazer opens, matching
// the manager's initial turn.
Routine CroquetSequence::WaitForGameAndFirstTurn() {
  while (!croquet || !croquet->running) co_yield Wait::NextFrame();
  if (Vazer) Vazer->PlayTurn();
}

// The stage chooses where to enter, and the two flags let a later step be reached either directly
// or by falling through from an earlier one. A fresh start goes through introduction, greeting,
// mallet wait, game and goodbye; a restart in the mallet stage skips the first two.
Routine CroquetSequence::Sequence() {
  const Ref<Razoze> razoze = GetRazoze();
  // Razoze's earlier line has to be over before he is switched to the sequence state and given new
  // ones.
  co_yield GlobalCoroutineContainer::AddThread(StopRazozeLine(), this);
  if (razoze) razoze->SwitchState(Razoze::State::sequence);

  bool toGreeting = false;    // step 3
  bool toMalletWait = false;  // step 4
  switch (stage) {
    case Stage::intro:
      if (isCourseSetUp) {
        if (estLestHi) co_yield estLestHi->PlayAndAwait(this);
        toMalletWait = true;
      } else if (playedRazozeIntro) {
        TryBark(reminderRazozeGetMalletInstance);
        toGreeting = true;
      } else {
        if (razoze && startTargetRazoze) razoze->GoToTransform(startTargetRazoze);
        co_yield GlobalCoroutineContainer::AddThread(StopRazozeLine(), this);
        if (gameIntro) co_yield gameIntro->PlayAndAwait(this);
        // Set only after the introduction has played through, so a player who leaves in the middle
        // hears it again next time.
        playedRazozeIntro = true;
        toGreeting = true;
      }
      break;
    case Stage::pickMallet:
      toMalletWait = true;
      break;
    case Stage::playGame:
    case Stage::goodbye:
      break;
  }

  if (toGreeting) {
    if (razoze) razoze->PlayEmote(NpcEmotion::Surprised, kEmoteSeconds, true);
    SetUpCourse();
    HeadFor(Vurara, startTargetVurara);
    HeadFor(Vazer, startTargetVazer);
    if (estLestHi) co_yield estLestHi->PlayAndAwait(this);
    toMalletWait = true;
  }

  if (toMalletWait) {
    // From here on a restart comes straight back to the mallet wait without the greeting.
    stage = Stage::pickMallet;
    // Needed for the paths that skip the greeting, where the course has not been set up yet.
    if (!courseSetUp) SetUpCourse();
    co_yield GlobalCoroutineContainer::AddThread(MalletWait(), this);
    if (croquet && croquet->playerBall && startTargetBall) {
      croquet->playerBall->WalkToPosition(startTargetBall->GetPosition());
    }
    // Set while the stage is still pickMallet; HandlePlayerLeaving relies on this pair to treat
    // leaving as the end of a running game.
    gameStarted = true;
    GlobalCoroutineContainer::AddThread(StartGameRoutine(), this);
    // The toss and this wait run side by side. A quick first strike can end the wait before the
    // game is running, which is why the next step waits for the running flag.
    co_yield GlobalCoroutineContainer::AddThread(FirstShotWait(), this);
    co_yield GlobalCoroutineContainer::AddThread(WaitForGameAndFirstTurn(), this);
    if (razoze && razoze->dialogue && cke_playerShoots) {
      co_yield razoze->dialogue->PlayAndAwaitDialogue(cke_playerShoots);
    }
    stage = Stage::playGame;
  }

  // Reached with the flag unset when the sequence begins at a stage past the mallet wait; the
  // balls are then tossed in without waiting for the player.
  if (!gameStarted) {
    canPlayerReturn = false;
    gameStarted = true;
    GlobalCoroutineContainer::AddThread(StartGameRoutine(), this);
    co_yield GlobalCoroutineContainer::AddThread(WaitForGameAndFirstTurn(), this);
  }

  if (stage == Stage::playGame) {
    co_yield GlobalCoroutineContainer::AddThread(StopRazozeLine(), this);
    for (const Ref<VPConversationBeatData>& beat :
         {gameConversation, gameConversation2, gameConversation3}) {
      if (!beat) continue;
      // Kept in the member and not in a local, so that leaving or pausing can act on whichever
      // conversation is being played.
      conversationInstance = beat->Play(this);
      while (conversationInstance && conversationInstance->IsActive()) co_yield Wait::NextFrame();
    }
    // Later calls to leave or pause then find no conversation to act on.
    conversationInstance = nullptr;
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBeforeBreakLine, this);
    if (croquet && croquet->playerBall && croquet->playerBall->dialogueSource && takeBreak) {
      croquet->playerBall->dialogueSource->PlayDialogueImmediately(takeBreak);
    }
    // Moved on before EndGame is started below, because EndGame marks the sequence finished in any
    // other stage, and the goodbye has yet to be played.
    stage = Stage::goodbye;
  }

  // Skipped when the game was already ended and marked finished by the player leaving. EndGame
  // runs alongside the goodbye, so the balls and the course are put away while Razoze says
  // farewell.
  if (playbackState != PlaybackState::FinishedSuccess) {
    GlobalCoroutineContainer::AddThread(EndGame(), this);
  }
  if (stage == Stage::goodbye) {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBeforeGoodbye, this);
    if (razoze) razoze->PlayEmote(NpcEmotion::Sad, kEmoteSeconds, true);
    if (exitConversation) co_yield exitConversation->PlayAndAwait(this);
  }
  // The body's end marks the sequence finished.
  canPlayerReturn = false;
}

// While the game runs, Razoze hovers two metres above the player's next wicket and looks at
// whoever is speaking.
void CroquetSequence::EveryFrame() {
  const Ref<CroquetBall> ball = croquet ? croquet->playerBall : nullptr;
  // Checked before the running test below, so a strike made while the balls are still being tossed
  // in counts as well.
  if (ball && ball->hit) hasShot = true;
  if (!croquet || !croquet->running || playbackState != PlaybackState::Playing) return;
  const Ref<Razoze> razoze = GetRazoze();
  if (!razoze || !ball) return;
  // Once the player's ball has passed the last wicket there is no goal, and Razoze keeps the last
  // point he was sent to.
  if (const Ref<Wicket> next = croquet->GetGoal(*ball)) {
    razoze->GoToPoint(next->GetTransform()->GetPosition() + Vec3::Up() * kAboveWicket);
  }
  const auto queued = [](const Ref<CroquetNPC>& npc) {
    return npc && npc->dialogueSource && npc->dialogueSource->IsPlaying();
  };
  // Vazer comes first if both opponents are talking; Razoze turns to the player only for his own
  // lines while the other two are silent, and otherwise his gaze is left as it was.
  if (queued(Vazer)) {
    razoze->LookAtPoint(Vazer->GetTransform()->GetPosition() + Vec3::Up() * kAboveHead);
  } else if (queued(Vurara)) {
    razoze->LookAtPoint(Vurara->GetTransform()->GetPosition() + Vec3::Up() * kAboveHead);
  } else if (razoze->dialogue && razoze->dialogue->IsPlaying()) {
    razoze->LookAtPlayer();
  }
}

}  // namespace vp
