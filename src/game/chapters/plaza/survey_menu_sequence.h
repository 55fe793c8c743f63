#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/menus/views/prompt_views.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class AudioSourceLoudness;
class Renderer;
class CabinHeadsetSequence;
class RazozeIntroSequence;
class TutorialController;
class VPAudioEvent;
class VPCustomDialogueActionHandle;
class VPLocalizedStringAsset;
class VPMusicEvent;
class VPRoom;

namespace Vennport::Menus {
class BaseContext;
class InWorldMenuUser;
}  // namespace Vennport::Menus

/// A new game begins here: the player sits in the upload room, the lab glasses fly onto their
/// face, and they sign the waiver and answer the survey on menus in the room. The award answer is
/// kept for the epilogue. The closing conversation uploads the player, the room fades to white,
/// and Razoze's intro starts in the plaza's gazebo.
class SurveyMenuSequence final : public VPSequenceBigCoroutine {
 public:
  using SingleButtonView = Vennport::Menus::SingleButtonView;
  using ToggleChoiceView = Vennport::Menus::ToggleChoiceView;
  using MultipleChoiceView = Vennport::Menus::MultipleChoiceView;

  static const VPCustomDialogueActionHandle upload_TellUs;
  static const VPCustomDialogueActionHandle upload_FadeOutHeadSet;
  static const VPCustomDialogueActionHandle upload_TurnStarUpload;
  static const VPCustomDialogueActionHandle upload_Tingle;

  Ref<VPMusicEvent> duringSurvey;
  Ref<VPMusicEvent> endSurvey;
  /// The lab's hum, from the start until the glasses are on.
  Ref<VPAudioEvent> labNoise1;
  Ref<VPAudioEvent> wooshEye;
  Ref<VPAudioEvent> beep;
  Ref<VPAudioEvent> plugSFX;  // kept for content; not played
  Ref<VPConversationBeatData> letsBeging;
  Ref<VPDialogueData> humanAnswer;  // kept for content; not played
  Ref<VPDialogueData> wrongAnswer;  // kept for content; not played
  /// Said after the larynx question.
  Ref<VPDialogueData> wouldNotPick;
  // The replies to the four answers of the remains question.
  Ref<VPDialogueData> cryogenA;
  Ref<VPDialogueData> aquaA;
  Ref<VPDialogueData> flingA;
  Ref<VPDialogueData> glitterA;
  /// Short beats, one after another, while the player answers.
  std::vector<Ref<VPConversationBeatData>> ambientQueue;
  /// Seconds of pause before each ambient beat, drawn between x and y.
  Vec2 rangeRandomSecondsAmbientQueue{2.0f, 4.0f};
  Ref<VPConversationBeatData> endingUpload;
  Ref<Vennport::Menus::InWorldMenuUser> _menuUser;
  Ref<Vennport::Menus::BaseContext> _surveyContext;
  Ref<SingleButtonView> _waiverView;
  Ref<ToggleChoiceView> _blockFromEternityView;
  Ref<MultipleChoiceView> _multipleChoiceView;
  Ref<VPLocalizedStringAsset> _waiverAcceptText;
  /// One page of the waiver each.
  std::vector<Ref<VPLocalizedStringAsset>> _waiverQuestionTexts;
  ToggleChoiceView::LocalizedArgs _blockToggleOptions;
  MultipleChoiceView::LocalizedArgs _sentienceQuestion;
  MultipleChoiceView::LocalizedArgs _larynxQuestion;
  /// Its answers keep, in order: the dog, the doughnuts, the drink, the rain.
  MultipleChoiceView::LocalizedArgs _awardQuestion;
  /// Its answers are replied to, in order, by `cryogenA`, `aquaA`, `flingA` and `glitterA`.
  MultipleChoiceView::LocalizedArgs _remainsQuestion;
  Ref<CabinHeadsetSequence> glassesAnim;
  /// The glasses that fly to the face.
  Ref<CabinHeadsetSequence> movingGlassIntro;
  /// Where the glasses first move toward.
  Ref<Transform> glassGoal;
  Ref<SceneObject> leftLensGlow;
  Ref<SceneObject> rightLensGlow;
  Ref<SceneObject> glasses;
  /// The plaza's gazebo, where the intro begins.
  Ref<SceneObject> gazeboGO;
  Ref<RazozeIntroSequence> introRazoze;
  Ref<TutorialController> controller;
  Ref<VPRoom> uploadRoom;
  /// Its fog fades to white at the end.
  Ref<VPRoom> surveyRoom;
  /// Drives the strength of the vacuum look.
  Ref<AudioSourceLoudness> labLoud;
  float loudnessScale = 5.0f;

  // Run-time state.
  BeatInstancePtr letsBeginingInstance;
  /// The beat that the ambient queue waits for.
  BeatInstancePtr currConvo;
  BeatInstancePtr currQueue;
  int32_t _mostRecentSelection = 0;
  RoutineHandle queueRoutine;
  RoutineHandle C_delayedStart;
  bool isPreSurvey = true;  // not read
  /// The waiver is over.
  bool acceptedLastQ = false;
  /// The player's gaze pulls at the room.
  bool vacEffectOn = false;
  Vec3 vacEffectPos;
  /// Razoze's intro has been started, so the body may end.
  bool hasCompletedUploadSequence = false;

  void GlassesOffHandsOn();
  /// Starts the fade into the intro, unless it is under way.
  void CompletedUpload(float delayStart);
  void ShowSurvey();
  void GlassesOffNow();
  void TingleHappens();
  void ShowHands(bool show);
  static void VacDeactive();
  /// Where the head looks within 20 m, or zero when it looks at nothing.
  Vec3 VacEffect() const;
  /// True pauses the ambient beat now; false resumes it 4 s later.
  void SetStopQueue(bool shouldStop);

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;

 protected:
  void WhenStarted() override;
  void WhenDestroyed() override;
  void AfterFrame() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(SurveyMenuSequence);

  void SubscribeUploadActions();
  void StoreAwardAnswer(int index);
  Ref<VPDialogueData> RemainsReply(int index) const;
  Routine OpenQuestions();
  Routine GlassesMove();
  Routine C_WaiverRoutine();
  Routine WaitToAnswerLastWaiver();
  Routine C_MultiChoiceRoutine(MultipleChoiceView::LocalizedArgs args);
  Routine C_BlockingRoutine(ToggleChoiceView::LocalizedArgs args);
  Routine StartAmbientQueue();
  Routine C_UnpauseQueue();
  Routine HandsTingle();
  Routine DelayedIntroStart(float delayStart);
  void StartIntro();

  RoutineHandle unpauseQueue;
  // The open page or question: the waiver's page, and whether it or the question was answered.
  size_t waiverPage = 0;
  bool waiverNextPage = false;
  bool answered = false;
};

/// The survey's earlier form: its body waits a frame and ends, and its fields are not read.
class SurveySequence final : public VPSequenceBigCoroutine {
 public:
  Ref<VPConversationBeatData> surveyIntro;
  Ref<Transform> introSpawnPoint;
  Ref<CabinHeadsetSequence> glassesAnim;
  Ref<RazozeIntroSequence> introRazoze;
  Ref<TutorialController> controller;
  std::vector<Ref<Renderer>> renderersToChange;
  Ref<SceneObject> glasses;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(SurveySequence);
};

}  // namespace vp
