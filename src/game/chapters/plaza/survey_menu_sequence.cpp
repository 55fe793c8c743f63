/*
 * Plays the upload survey and then hands over to Razoze's intro. SequenceBody asks the questions
 * in order, while dialogue actions start side threads for the glasses, the waiver's end, the
 * tingle and the final fade. They meet in shared flags: acceptedLastQ lets the questions begin,
 * answered and _mostRecentSelection carry a reply, and hasCompletedUploadSequence lets the body
 * end. An ambient queue of beats talks alongside the questions and is paused for reply lines. The
 * hands, the vacuum look and the outside-room override are changed along the way and put back in
 * WhenDestroyed.
 */
#include "game/chapters/plaza/survey_menu_sequence.h"

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_values.h"
#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/plaza/razoze_intro_sequence.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/math/easing.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/localization/vp_localized_string_asset.h"
#include "game/dialogue/subtitles/subtitle_display_controller.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/fish_eye_manager.h"
#include "game/objects/hands/mind_hand_animator.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/menus/context/base_context.h"
#include "game/shell/menus/pointers/in_world_menu_user.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/save/vp_game_data.h"
#include "game/story/wrist/notification_system.h"
#include "game/vehicles/wearable/cabin_headset_sequence.h"

namespace vp {

using ZoExtensions::zoTween;

namespace {

constexpr Vec3 kSubtitlesDuringSurvey{0.0f, -0.025f, 0.0f};  // metres
constexpr float kSubtitlesDownSpeed = 3.0f;
constexpr float kSubtitlesBackSpeed = 0.5f;
constexpr float kMusicFadeIn = 0.5f;        // seconds
constexpr float kEndMusicFadeIn = 0.2f;     // seconds
constexpr float kLabNoiseFade = 0.5f;       // seconds
constexpr float kVacuumRayLength = 20.0f;   // metres
constexpr float kVacuumFollowRate = 2.0f;   // share per second
constexpr float kAmbientAfterConvo = 2.0f;  // seconds after the running beat ends
constexpr float kQueueResumeDelay = 4.0f;   // seconds
constexpr float kUploadFadeSeconds = 14.0f;

// The glasses' flight onto the face.
constexpr float kLensFlickerSeconds = 0.55f;
constexpr float kLiftSeconds = 0.4f;
constexpr float kLiftShare = 0.3f;  // of the way to the glass goal
constexpr float kToFaceSeconds = 0.3f;
constexpr float kFaceForward = 0.1f;  // metres ahead of the head
constexpr float kFaceDown = 0.02f;    // metres below it
constexpr float kFishEyeSeconds = 0.45f;
constexpr float kFishEyeStart = 6.0f;
constexpr float kTingleSeconds = 1.0f;

constexpr VPRestrictableAbility kSurveyRestrictions[] = {
    VPRestrictableAbility::DataJoystickMove, VPRestrictableAbility::Speak,
    VPRestrictableAbility::DataTeleport,     VPRestrictableAbility::MindSnap,
    VPRestrictableAbility::MindHandGrabber,  VPRestrictableAbility::DataQuickTurn};
// Lifted at the upload; the intro lifts the other three as it teaches them.
constexpr VPRestrictableAbility kLiftedAtUpload[] = {VPRestrictableAbility::MindSnap,
                                                     VPRestrictableAbility::MindHandGrabber,
                                                     VPRestrictableAbility::DataQuickTurn};

// Both helpers read a null beat as not running, so they can be asked before anything has played. A
// paused beat is active but not playing, a difference the ambient queue depends on.
bool IsActive(const BeatInstancePtr& beat) { return beat && beat->IsActive(); }
bool IsPlaying(const BeatInstancePtr& beat) { return beat && beat->IsPlaying(); }

void MoveSubtitles(Vec3 offset, float speed) {
  if (const Ref<SubtitleDisplayController> subtitles = SubtitleDisplayController::I) {
    subtitles->SetRootOffset(offset, speed);
  }
}

// These are global shader values: they keep their effect until somebody writes them again, so the
// sequence has to clear them itself.
void SetVacuum(Vec3 position, float power, float range) {
  ShaderGlobals& globals = ShaderGlobals::Get();
  globals.SetVector(VPGlobalConstants::globalVacuumPositionPropId, position);
  globals.SetFloat(VPGlobalConstants::globalVacuumPowerPropId, power);
  globals.SetFloat(VPGlobalConstants::globalVacuumRangePropId, range);
}

}  // namespace

const VPCustomDialogueActionHandle SurveyMenuSequence::upload_TellUs("Upload_SurveyStartsUI",
                                                                     "Survey Starts UI");
const VPCustomDialogueActionHandle SurveyMenuSequence::upload_FadeOutHeadSet("Upload_FadeOut",
                                                                             "FadeOut Headset");
const VPCustomDialogueActionHandle SurveyMenuSequence::upload_TurnStarUpload(
    "Upload_StarUpload", "starting pre razoze intro");
const VPCustomDialogueActionHandle SurveyMenuSequence::upload_Tingle(
    "Upload_Tingle", "Tingle when dialgoue say tingle");

VP_DESCRIBE(SurveyMenuSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(duringSurvey, endSurvey, labNoise1, wooshEye, beep, plugSFX, letsBeging, humanAnswer,
            wrongAnswer, wouldNotPick, cryogenA, aquaA, flingA, glitterA, ambientQueue,
            rangeRandomSecondsAmbientQueue, endingUpload, _menuUser, _surveyContext, _waiverView,
            _blockFromEternityView, _multipleChoiceView, _waiverAcceptText, _waiverQuestionTexts,
            _blockToggleOptions, _sentienceQuestion, _larynxQuestion, _awardQuestion,
            _remainsQuestion, glassesAnim, movingGlassIntro, glassGoal, leftLensGlow, rightLensGlow,
            glasses, gazeboGO, introRazoze, controller, uploadRoom, surveyRoom, labLoud,
            loudnessScale);
  VP_OPERATIONS(GlassesOffHandsOn, CompletedUpload, ShowSurvey, GlassesOffNow, TingleHappens,
                ShowHands, SetStopQueue);
  VP_READOUT("acceptedLastQ", self.acceptedLastQ);
  VP_READOUT("hasCompletedUploadSequence", self.hasCompletedUploadSequence);
  VP_READOUT("_mostRecentSelection", self._mostRecentSelection);
}

// --- Hooks ---

void SurveyMenuSequence::WhenStarted() {
  // Both props are hidden before the base hook runs, so a start made from that hook would not have
  // its own showing of them undone. SequenceBody shows the glasses and StartIntro the gazebo.
  glasses->SetActive(false);
  gazeboGO->SetActive(false);
  VPSequenceBigCoroutine::WhenStarted();
}

Ref<VPScriptedSequence> SurveyMenuSequence::ExecuteSequenceStart() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    // Set before the base starts the sequence. GlassesMove later swaps it for the survey room, and
    // WhenDestroyed clears it.
    rooms->overrideOutsideRoom = uploadRoom;
  }
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

void SurveyMenuSequence::WhenDestroyed() {
  if (IsPlaying(currQueue)) currQueue->Stop();
  VPSequenceBigCoroutine::WhenDestroyed();
  // The shader values and the hand restriction live outside this object, so they would outlast it
  // if they were not undone here.
  VacDeactive();
  ShowHands(true);
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->overrideOutsideRoom = nullptr;
  }
}

void SurveyMenuSequence::AfterFrame() {
  if (!vacEffectOn) return;
  // Zero means that the gaze found nothing. The last position, power and range then stay as they
  // were.
  if (VacEffect() == Vec3::Zero()) return;
  // The effect trails the gaze: in a frame of 0.02 s it covers 4% of the remaining gap.
  vacEffectPos = Lerp(vacEffectPos, VacEffect(), kVacuumFollowRate * Time::Delta());
  // In silence the power is 1.5 and the range 4. When loudness times scale is 1 they rise to 1.8
  // and 4.55.
  const float power = labLoud->GetFilteredLoudness() * loudnessScale * 0.3f + 1.5f;
  const float range = labLoud->GetFilteredLoudness() * loudnessScale * 0.55f + 4.0f;
  SetVacuum(vacEffectPos, power, range);
}

// --- The body ---

Routine SurveyMenuSequence::SequenceBody() {
  MoveSubtitles(kSubtitlesDuringSurvey, kSubtitlesDownSpeed);
  vacEffectOn = true;
  // Starts at the point being looked at, so the effect does not slide in from an older position.
  vacEffectPos = VacEffect();
  glassesAnim->PlayOnSequence();
  labNoise1->PlayOnSelf(kLabNoiseFade);
  // Has to come before letsBeging plays, or an action on an early line would find no listener.
  SubscribeUploadActions();
  introRazoze->restrict->SetRestrictions(kSurveyRestrictions);
  ShowHands(false);
  glasses->SetActive(true);
  leftLensGlow->SetActive(false);
  rightLensGlow->SetActive(false);
  glassesAnim->PlayHeadsetSFX();
  letsBeginingInstance = letsBeging->Play(this);
  // The ambient queue watches currConvo and holds its beats back while that conversation is
  // playing.
  currConvo = letsBeginingInstance;
  ShaderGlobals::Get().SetFloat(VPGlobalConstants::globalVacuumPowerPropId, 0.0f);
  ShaderGlobals::Get().SetFloat(VPGlobalConstants::globalVacuumRangePropId, 0.01f);

  while (!acceptedLastQ) co_yield Wait::NextFrame();
  // Reached only after the waiver has been dealt with and WaitToAnswerLastWaiver has set
  // acceptedLastQ.
  co_yield Run(C_MultiChoiceRoutine(_sentienceQuestion));
  // Started without being awaited, so the beats run beside the questions. The handle is kept so
  // that the queue can be ended before the closing talk.
  queueRoutine = Run(StartAmbientQueue());
  SetStopQueue(false);
  co_yield Run(C_MultiChoiceRoutine(_larynxQuestion));
  // Pauses a running ambient beat so that it does not talk over the reply. Letting it go again
  // afterwards takes effect only after a delay.
  SetStopQueue(true);
  co_yield wouldNotPick->PlayAndAwait();
  SetStopQueue(false);
  co_yield Run(C_BlockingRoutine(_blockToggleOptions));
  co_yield Run(C_MultiChoiceRoutine(_awardQuestion));
  // Must happen before the next question, whose answer overwrites _mostRecentSelection.
  StoreAwardAnswer(_mostRecentSelection);
  co_yield Run(C_MultiChoiceRoutine(_remainsQuestion));
  SetStopQueue(true);
  if (const Ref<VPDialogueData> reply = RemainsReply(_mostRecentSelection)) {
    co_yield reply->PlayAndAwait();
  }

  _menuUser->DeInitialize();
  // The queue was paused a few lines above, so a beat held there is active but not playing; asking
  // IsPlaying would leave it unstopped.
  if (IsActive(currQueue)) currQueue->Stop();
  // Stopping the beat alone would let the routine see it end and move on to the next one.
  queueRoutine.StopIfActive();
  currConvo = endingUpload->Play(this);
  while (IsPlaying(currConvo)) co_yield Wait::NextFrame();
  MoveSubtitles(Vec3::Zero(), kSubtitlesBackSpeed);
  // The hands return once the ending has been spoken. The body then stays alive until StartIntro
  // sets hasCompletedUploadSequence.
  ShowHands(true);
  while (!hasCompletedUploadSequence) co_yield Wait::NextFrame();
}

void SurveyMenuSequence::SubscribeUploadActions() {
  // Global subscriptions are not tied to one dialogue source. Each handler here returns at once
  // and leaves the long work to a thread.
  dgSubscriptions.AddGlobalSubscription(upload_FadeOutHeadSet, true,
                                        [this](const VPDialogueAction&) { GlassesOffNow(); });
  dgSubscriptions.AddGlobalSubscription(
      upload_TurnStarUpload, true,
      [this](const VPDialogueAction&) { CompletedUpload(kUploadFadeSeconds); });
  dgSubscriptions.AddGlobalSubscription(upload_TellUs, true,
                                        [this](const VPDialogueAction&) { ShowSurvey(); });
  dgSubscriptions.AddGlobalSubscription(upload_Tingle, true,
                                        [this](const VPDialogueAction&) { TingleHappens(); });
}

void SurveyMenuSequence::StoreAwardAnswer(int index) {
  VPGameData::SurveySelectionSaveData& survey = *VPGameData::SURVEY;
  // Cleared first so that at most one choice is set. Index 2 leaves only DrinkChoice true, and an
  // index outside 0 to 3 leaves none.
  survey.Reset();
  switch (index) {
    case 0:
      survey.DoggoChoice = true;
      break;
    case 1:
      survey.DoughnutsChoice = true;
      break;
    case 2:
      survey.DrinkChoice = true;
      break;
    case 3:
      survey.RainChoice = true;
      break;
    default:
      break;
  }
  survey.MarkDirty();
}

Ref<VPDialogueData> SurveyMenuSequence::RemainsReply(int index) const {
  // The index is the position of the option in the remains question, so reordering the options
  // changes which reply is heard. Any other index gives null, and the caller then says nothing.
  switch (index) {
    case 0:
      return cryogenA;
    case 1:
      return aquaA;
    case 2:
      return flingA;
    case 3:
      return glitterA;
    default:
      return nullptr;
  }
}

// --- The glasses ---

void SurveyMenuSequence::GlassesOffHandsOn() {
  glassesAnim->GetSceneObject()->SetActive(false);
  ShowHands(true);
}

void SurveyMenuSequence::GlassesOffNow() {
  // The flight spans many frames, so it runs as a thread and the dialogue callback returns at
  // once.
  GlobalCoroutineContainer::AddThread(GlassesMove(), this);
}

Routine SurveyMenuSequence::GlassesMove() {
  // Stops AfterFrame from writing the vacuum values, which would otherwise overwrite the
  // VacDeactive call further down.
  vacEffectOn = false;
  // The animator is switched off so that it does not compete with the tweens for the glasses'
  // position.
  movingGlassIntro->GetHeadsetAnimator()->SetEnabled(false);
  const Ref<Transform> glassesTransform = movingGlassIntro->GetTransform();
  const Vec3 start = glassesTransform->GetPosition();
  wooshEye->PlayOnSelf();
  const Ref<SceneObject> left = leftLensGlow;
  const Ref<SceneObject> right = rightLensGlow;
  // Every step draws a new random number for each lens, so at t = 0.25 a lens is lit about one
  // time in four.
  co_yield zoTween(
      this,
      [left, right](float t) {
        // Each lens flickers, and settles on as the progress grows.
        if (left) left->SetActive(t >= Random::Value());
        if (right) right->SetActive(t >= Random::Value());
      },
      kLensFlickerSeconds);
  // Settles both lenses on, whatever the last draw gave.
  leftLensGlow->SetActive(true);
  rightLensGlow->SetActive(true);
  const Vec3 goal = glassGoal->GetPosition();
  co_yield zoTween(
      this,
      [glassesTransform, start, goal](float t) {
        if (glassesTransform) {
          // At half time the easing gives 0.5, which is 0.15 of the way to the goal. The lift ends
          // at 0.3 of the way and never reaches the goal itself.
          glassesTransform->SetPosition(
              Lerp(start, goal, Easing::easeInOutQuad(0.0f, 1.0f, t) * kLiftShare));
        }
      },
      kLiftSeconds);

  // The second leg begins where the lift really ended, so there is no jump between the two.
  const Vec3 lifted = glassesTransform->GetPosition();
  labNoise1->Stop(kLabNoiseFade);
  isPreSurvey = false;
  VacDeactive();
  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  co_yield zoTween(
      this,
      [glassesTransform, lifted, head](float t) {
        if (!glassesTransform || !head) return;
        // Worked out at every step from the live head, so the glasses still meet the face if the
        // player moves. The slow start of the cubic leaves them only an eighth of the way there at
        // half time.
        const Vec3 face =
            head->GetPosition() + head->GetForward() * kFaceForward - head->GetUp() * kFaceDown;
        glassesTransform->SetPosition(Lerp(lifted, face, Easing::easeInCubic(0.0f, 1.0f, t)));
      },
      kToFaceSeconds);

  MoveSubtitles(Vec3::Zero(), kSubtitlesBackSpeed);
  glassesAnim->GetSceneObject()->SetActive(false);
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    // The room is swapped once the glasses have reached the face, just before the fish-eye
    // distortion begins.
    rooms->overrideOutsideRoom = surveyRoom;
  }
  co_yield zoTween(
      this,
      [](float t) {
        // Starts strongly bent and eases out quickly: at half time the contribution has already
        // fallen from 6 to 1.5.
        FishEyeManager::SetTransitionFishEyeContribution(
            Math::Lerp(kFishEyeStart, 0.0f, Easing::easeOutQuad(0.0f, 1.0f, t)));
      },
      kFishEyeSeconds);

  duringSurvey->PlayMusic(kMusicFadeIn);
  // Menu input is set up alongside the waiver and is not awaited; the waiver is, so this thread
  // lasts until its pages are done.
  GlobalCoroutineContainer::AddThread(OpenQuestions(), this);
  co_yield GlobalCoroutineContainer::AddThread(C_WaiverRoutine(), this);
}

Routine SurveyMenuSequence::OpenQuestions() {
  _menuUser->Initialize();
  co_yield Wait::NextFrame();
}

void SurveyMenuSequence::ShowHands(bool show) {
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->ShowBraceletRenderers(show);
  }
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  // Either hand, its animator or the whole player may be missing, for example when this is called
  // from WhenDestroyed.
  if (!player) return;
  for (const Ref<MindHandTool>& hand : {player->leftMindHand, player->rightMindHand}) {
    if (!hand || !hand->handAnimator) continue;
    if (show) {
      // The restriction is registered under this sequence, so lifting it leaves alone any that
      // other code has placed on the hands.
      hand->handAnimator->RemoveVisibilityRestricter(this);
    } else {
      hand->handAnimator->AddVisibilityRestricter(this);
    }
  }
}

void SurveyMenuSequence::TingleHappens() {
  beep->PlayOnSelf();
  GlobalCoroutineContainer::AddThread(HandsTingle(), this);
}

Routine SurveyMenuSequence::HandsTingle() {
  co_yield zoTween(
      this,
      [](float t) {
        // The progress itself is the strength, so both hands build from nothing to full over one
        // second.
        VPInput::TriggerHaptic(t, VPInput::Hand::right, HapticsPriority::BackgroundAdd);
        VPInput::TriggerHaptic(t, VPInput::Hand::left, HapticsPriority::BackgroundAdd);
      },
      kTingleSeconds);
}

// --- The vacuum look ---

void SurveyMenuSequence::VacDeactive() { SetVacuum(Vec3::Zero(), 0.0f, 0.01f); }

Vec3 SurveyMenuSequence::VacEffect() const {
  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  // Zero stands for no result: no head, or no surface within the ray's length. Callers test for it
  // before using the point.
  if (!head) return Vec3::Zero();
  const RayHit hit =
      Physics::Raycast(Ray(head->GetPosition(), head->GetForward()), kVacuumRayLength);
  return hit ? hit.point : Vec3::Zero();
}

// --- The waiver and the questions ---

void SurveyMenuSequence::ShowSurvey() {
  // The action may arrive while a waiver page is open. The thread waits for that page to close, so
  // the player is not cut off in the middle of it.
  GlobalCoroutineContainer::AddThread(WaitToAnswerLastWaiver(), this);
}

Routine SurveyMenuSequence::WaitToAnswerLastWaiver() {
  while (_waiverView->IsOpen()) co_yield Wait::NextFrame();
  // Besides releasing SequenceBody, this makes C_WaiverRoutine stop at its next check, so waiver
  // pages not yet shown can be left out.
  acceptedLastQ = true;
}

Routine SurveyMenuSequence::C_WaiverRoutine() {
  waiverPage = 0;
  const size_t pages = _waiverQuestionTexts.size();
  waiverNextPage = true;
  const Ref<SurveyMenuSequence> self = this;
  while (true) {
    // Three pages use indexes 0 to 2 and the loop ends at 3; with no pages it ends at once without
    // opening the view.
    if (waiverPage >= pages || acceptedLastQ) {
      if (_waiverView->IsOpen()) co_yield _waiverView->CloseView();
      co_return;
    }
    // Lowered before the page is filled in, or the value left from the previous round would let
    // the wait below pass at once.
    waiverNextPage = false;
    _waiverView->Populate({_waiverQuestionTexts[waiverPage], _waiverAcceptText}, [self] {
      // The view keeps this callback and may call it after the sequence is gone, so the captured
      // reference is tested first.
      if (!self) return;
      self->waiverNextPage = true;
      ++self->waiverPage;
    });
    co_yield _surveyContext->OpenView(_waiverView, false, false);
    while (!waiverNextPage) co_yield Wait::NextFrame();
    co_yield _waiverView->CloseView();
    // The view is closed for this frame, which gives WaitToAnswerLastWaiver a chance to notice it
    // between two pages.
    co_yield Wait::NextFrame();
  }
}

Routine SurveyMenuSequence::C_MultiChoiceRoutine(MultipleChoiceView::LocalizedArgs args) {
  // Still true from the question before; without this reset the view would close again without
  // waiting for an answer.
  answered = false;
  const Ref<SurveyMenuSequence> self = this;
  _multipleChoiceView->Populate(args, [self](int index) {
    if (!self) return;
    // Holds only the latest answer, so SequenceBody has to use it before asking again.
    self->_mostRecentSelection = index;
    self->answered = true;
  });
  co_yield _surveyContext->OpenView(_multipleChoiceView, false, false);
  while (!answered) co_yield Wait::NextFrame();
  co_yield _multipleChoiceView->CloseView();
}

Routine SurveyMenuSequence::C_BlockingRoutine(ToggleChoiceView::LocalizedArgs args) {
  answered = false;
  const Ref<SurveyMenuSequence> self = this;
  // No index comes back from this view, so _mostRecentSelection still holds the answer to the
  // question before it.
  _blockFromEternityView->Populate(args, [self] {
    if (self) self->answered = true;
  });
  co_yield _surveyContext->OpenView(_blockFromEternityView, false, false);
  while (!answered) co_yield Wait::NextFrame();
  co_yield _blockFromEternityView->CloseView();
}

// --- The ambient queue ---

Routine SurveyMenuSequence::StartAmbientQueue() {
  // Every beat is played at most once, in list order. When the list runs out the routine simply
  // ends.
  for (const Ref<VPConversationBeatData>& beat : ambientQueue) {
    const float pause =
        Random::Range(rangeRandomSecondsAmbientQueue.x, rangeRandomSecondsAmbientQueue.y);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(pause, this);
    // The extra pause applies only if a conversation was under way when the random pause ran out;
    // otherwise the beat starts at once.
    if (IsPlaying(currConvo)) {
      while (IsPlaying(currConvo)) co_yield Wait::NextFrame();
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAmbientAfterConvo, this);
    }
    currQueue = beat->Play(this);
    // A paused beat still holds its speakers: the next waits for it to end, not only to pause.
    while (IsActive(currQueue)) co_yield Wait::NextFrame();
  }
}

void SurveyMenuSequence::SetStopQueue(bool shouldStop) {
  if (shouldStop) {
    // A resume still pending would bring the beat back over the reply line.
    unpauseQueue.StopIfActive();
    // Only a playing beat is paused. It stays in currQueue, so the queue routine keeps waiting for
    // it and does not start the next.
    if (IsPlaying(currQueue)) currQueue->SetPaused(true);
    return;
  }
  // Nothing to do unless a beat is actually paused, so letting the queue go when it was never held
  // is harmless.
  if (currQueue && currQueue->playbackState == VPConversationBeatInstance::PlaybackState::Paused) {
    // Drops an earlier pending resume, so that the delay starts over and only one resume is
    // outstanding.
    unpauseQueue.StopIfActive();
    unpauseQueue = GlobalCoroutineContainer::AddThread(C_UnpauseQueue(), this);
  }
}

Routine SurveyMenuSequence::C_UnpauseQueue() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kQueueResumeDelay, this);
  // Resumes the beat where it was held, after the quiet that follows a reply.
  if (currQueue) currQueue->SetPaused(false);
}

// --- The upload ---

void SurveyMenuSequence::CompletedUpload(float delayStart) {
  // A further call while the fade is running is ignored; two fades at once would both write the
  // same fog and both start the intro.
  if (C_delayedStart.IsActive()) return;
  C_delayedStart = GlobalCoroutineContainer::AddThread(DelayedIntroStart(delayStart), this);
}

Routine SurveyMenuSequence::DelayedIntroStart(float delayStart) {
  endSurvey->PlayMusic(kEndMusicFadeIn);
  Log::Info("Checking How many times this is playing");
  const Ref<EnvironmentProperties> fog = surveyRoom->roomProperties;
  // The starting values are read once and captured. Blending from the live fields would build each
  // step on the last and distort the fade.
  const float distance = fog->fullOpacityDistance;
  const float blendLength = fog->horizonColorBlendLength;
  const Color nearHorizon = fog->nearHorizonColor;
  const Color nearApex = fog->nearApexColor;
  const Color farApex = fog->farApexColor;
  const Color farHorizon = fog->farHorizonColor;
  // The delay is the length of the fade itself. With 14 s, the colours are halfway to white after
  // 7 s, and a fog distance of 100 has shrunk to 50.
  co_yield zoTween(
      this,
      [fog, distance, blendLength, nearHorizon, nearApex, farApex, farHorizon](float t) {
        if (!fog) return;
        fog->nearHorizonColor = Lerp(nearHorizon, Color::White(), t);
        fog->nearApexColor = Lerp(nearApex, Color::White(), t);
        fog->farApexColor = Lerp(farApex, Color::White(), t);
        fog->farHorizonColor = Lerp(farHorizon, Color::White(), t);
        fog->fullOpacityDistance = Math::Lerp(distance, 0.0f, t);
        fog->horizonColorBlendLength = Math::Lerp(blendLength, 0.0f, t);
      },
      delayStart);
  // Held back until the fog is fully white and at distance zero, so that the props can change
  // behind it.
  StartIntro();
}

void SurveyMenuSequence::StartIntro() {
  introRazoze->restrict->RemoveRestrictions(kLiftedAtUpload);
  // Matches the distance at which the fade left the survey room's fog, so the intro also opens
  // fully fogged.
  introRazoze->environmentFog->fullOpacityDistance = 0.0f;
  controller->ChangeToUploadRoomOverride(false);
  const Ref<Razoze> razoze = Razoze::instance;
  razoze->SetEnabled(false);
  gazeboGO->SetActive(true);
  controller->wholeRazoze->SetActive(true);
  razoze->LookAtPlayer();
  razoze->HoverNearPlayer();
  // Releases the last wait in SequenceBody, which polls once a frame.
  hasCompletedUploadSequence = true;
  razoze->isPostSurvey = true;
  razoze->state = Razoze::State::sequence;
  // Comes last, so the intro starts with the gazebo showing and Razoze's state already set.
  introRazoze->ExecutePlaySequence();
}

// --- The earlier form ---

VP_DESCRIBE(SurveySequence, VPSequenceBigCoroutine) {
  VP_FIELDS(surveyIntro, introSpawnPoint, glassesAnim, introRazoze, controller, renderersToChange,
            glasses);
}

Routine SurveySequence::SequenceBody() { co_yield Wait::NextFrame(); }

}  // namespace vp
