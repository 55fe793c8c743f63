/*
 * Runs one flashback scene's timeline on a clock of its own, _currentTimelineTime, which
 * AfterFrame advances and writes to the timeline player. WhenStarted picks the flashback, moves
 * the controller out from among its scene's objects and subscribes to the headset manager; from
 * then on OnTopHeadsetChanged decides whether that clock runs. EveryFrame compares the player's
 * time with the finish time to end or loop the flashback, and mixes the glitch strength from three
 * sources. During a rewind, C_Rewind lowers the clock and the post-process callback fades the
 * world to black and white.
 */
#include "game/chapters/interior/zozivo/zozivo_flashback_timeline_controller.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/zozivo/base_zozivo_flashback_sequence.h"
#include "game/chapters/interior/zozivo/zozivo_glitch_fx.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene.h"
#include "game/vehicles/wearable/vp_headset.h"
#include "game/vehicles/wearable/vp_headset_manager.h"

namespace vp {
namespace {

// _LocalReset is set to 1 once, when the material group is made; _LocalResetAmt is rewritten each
// frame with the glitch strength.
const PropertyId kLocalResetAmt("_LocalResetAmt");
const PropertyId kLocalReset("_LocalReset");
constexpr std::string_view kPostProcessName = "ZozivoFlashbackBlackAndWhite";

}  // namespace

VP_DESCRIBE(ZozivoFlashbackTimelineController, BaseZozivoFlashbackEnabler) {
  VP_FIELDS(_playableDirector, _glitchOutDuration, _completesSequence1, _loopsSequence1,
            _timeWhenFinishedSequence1Seconds, GlitchRootsFlashback1, dgSourcesDisabledOnLoopSeq1,
            _completesSequence2, _loopsSequence2, _timeWhenFinishedSequence2Seconds,
            GlitchRootsFlashback2, dgSourcesDisabledOnLoopSeq2, _completesSequence3,
            _loopsSequence3, _timeWhenFinishedSequence3Seconds, GlitchRootsFlashback3,
            dgSourcesDisabledOnLoopSeq3, _completesSequence4, _loopsSequence4,
            _timeWhenFinishedSequence4Seconds, GlitchRootsFlashback4, dgSourcesDisabledOnLoopSeq4);
  VP_OPERATIONS(LoopSequence, CleanUp, SetGlitchFxTimelineValueFlashback1,
                SetGlitchFxTimelineValueFlashback2, SetGlitchFxTimelineValueFlashback3,
                SetGlitchFxTimelineValueFlashback4);
  VP_READOUT("currentTimelineTime", self.GetCurrentTimelineTime());
  VP_READOUT("isTopHeadset", self.IsTopHeadset());
}

// Gathers the enabled flashback's settings so that callers needn't branch on its number. The
// vectors are pointed to, not copied. For an unknown sequence both flags are false and both
// pointers null; glitchRoots has to be checked, while loopDisabledSources is set whenever loops
// can be true.
ZozivoFlashbackTimelineController::PerFlashback ZozivoFlashbackTimelineController::Current() const {
  if (_currentSequence == "1") {
    return {_completesSequence1, _loopsSequence1, _timeWhenFinishedSequence1Seconds,
            &GlitchRootsFlashback1, &dgSourcesDisabledOnLoopSeq1};
  }
  if (_currentSequence == "2") {
    return {_completesSequence2, _loopsSequence2, _timeWhenFinishedSequence2Seconds,
            &GlitchRootsFlashback2, &dgSourcesDisabledOnLoopSeq2};
  }
  if (_currentSequence == "3") {
    return {_completesSequence3, _loopsSequence3, _timeWhenFinishedSequence3Seconds,
            &GlitchRootsFlashback3, &dgSourcesDisabledOnLoopSeq3};
  }
  if (_currentSequence == "4") {
    return {_completesSequence4, _loopsSequence4, _timeWhenFinishedSequence4Seconds,
            &GlitchRootsFlashback4, &dgSourcesDisabledOnLoopSeq4};
  }
  return {};
}

// All four setters write the same field, so without this test a call for flashback 2 could
// overwrite the value while flashback 3 runs.
void ZozivoFlashbackTimelineController::SetTimelineValueFor(int flashback, float value) {
  if (CurrentFlashbackNumber() == flashback) _glitchFxTimelineValue = value;
}

float ZozivoFlashbackTimelineController::glitchFxOverallValue() const {
  // The strongest source wins; they aren't added. With proximity 0.2, timeline 0.6 and kick-out
  // 0.5 the result is 0.6. The clamp matters once time passes the finish, when the kick-out
  // exceeds 1.
  return Math::Clamp01(
      Math::Max(_glitchFxProximityValue, Math::Max(_glitchFxTimelineValue, _glitchFxKickOutValue)));
}

void ZozivoFlashbackTimelineController::SetGlitchValue(float value) {
  if (!rootRs.empty() && glitchMatGroup) glitchMatGroup->SetFloat(kLocalResetAmt, value);
}

// --- Start ---

void ZozivoFlashbackTimelineController::WhenStarted() {
  if (!IsAFlashbackEnabled()) {
    SetEnabled(false);
    return;
  }
  if (const int flashback = CurrentFlashbackNumber(); flashback != 0) {
    _currentSequence = std::to_string(flashback);
  } else {
    Log::Error("Invalid Sequence");
  }
  Log::Info("CurrentSequence: {}", _currentSequence);

  // The scene's parts stay in the scene; the controller waits among the flashback timelines.
  const Ref<Transform> self = GetTransform();
  for (const Ref<Transform>& child : self->GetChildren()) child->SetParent(self->GetParent());
  // The name is read before the move below, since the new parent may lie in another scene.
  // OnTopHeadsetChanged matches it against the target scene of the top headset.
  if (const Ref<Scene> scene = GetSceneObject()->GetScene()) {
    _originalSceneName = VPScene(*scene).GetName();
  }
  if (VPGlobals::I && VPGlobals::I->FlashbackTimelineParent) {
    self->SetParent(VPGlobals::I->FlashbackTimelineParent);
  }
  Instances.push_back(this);

  if (!_playableDirector) _playableDirector = GetSceneObject()->FindComponent<TimelinePlayer>();
  if (!_playableDirector) {
    Log::Error("No timeline player found on {} for the ZozivoFlashbackTimelineController",
               GetSceneObject()->GetName());
    return;
  }
  const Ref<VPHeadsetManager> headsets = VPGlobals::I ? VPGlobals::I->headsetManager : nullptr;
  if (!headsets) {
    Log::Error("No headset manager instance. Cannot use the ZozivoFlashbackTimelineController");
    return;
  }
  headsets->OnTopHeadsetChanged.Add(*this, &ZozivoFlashbackTimelineController::OnTopHeadsetChanged);
  _isSubscribed = true;
  // Playback has to wait for Activate, so a player set to start by itself is overruled, and the
  // manual clock leaves time to AfterFrame.
  if (_playableDirector->playOnActivation) {
    Log::Warning("The timeline player {} plays on its own; the flashback controller plays it",
                 _playableDirector->GetSceneObject()->GetName());
    _playableDirector->playOnActivation = false;
  }
  _playableDirector->clock = TimelinePlayer::Clock::Manual;
  InitializeMaterialGroup();
  // A headset put on while this scene was still loading has already been announced.
  OnTopHeadsetChanged(headsets->GetTopHeadset());
}

void ZozivoFlashbackTimelineController::InitializeMaterialGroup() {
  const PerFlashback current = Current();
  // Null when the flashback number was invalid; the group is then still made, but without
  // renderers, and SetGlitchValue does nothing.
  if (current.glitchRoots) {
    for (const Ref<SceneObject>& root : *current.glitchRoots) {
      if (!root) continue;
      for (const Ref<Renderer>& renderer : root->FindAllInChildren<Renderer>()) {
        rootRs.push_back(renderer);
      }
    }
  }
  glitchMatGroup = VPMaterialManager::GetNewMaterialGroup("GlitchResetZozivoFlashback", false);
  if (!glitchMatGroup) return;
  glitchMatGroup->SetShaderFeatures(VPShaderFeatures::Reset, true);
  glitchMatGroup->SetFloat(kLocalReset, 1.0f);
  for (const Ref<Renderer>& renderer : rootRs) glitchMatGroup->AddRenderer(renderer);
}

// Unlike InitializeMaterialGroup, this covers the roots of all four flashbacks and asks for
// inactive renderers too, so the answer doesn't depend on which flashback is enabled. The group
// number is ignored.
std::vector<Ref<Renderer>> ZozivoFlashbackTimelineController::GetRenderers(int /*group*/) {
  std::vector<Ref<Renderer>> renderers;
  for (const auto* roots : {&GlitchRootsFlashback1, &GlitchRootsFlashback2, &GlitchRootsFlashback3,
                            &GlitchRootsFlashback4}) {
    for (const Ref<SceneObject>& root : *roots) {
      if (!root) continue;
      for (const Ref<Renderer>& renderer :
           root->FindAllInChildren<Renderer>(Search::IncludeInactive)) {
        renderers.push_back(renderer);
      }
    }
  }
  return renderers;
}

std::vector<VPFeatureCombination> ZozivoFlashbackTimelineController::GetFeatureCombinations(
    int /*group*/) {
  // Names the feature that InitializeMaterialGroup turns on, so change the two together.
  return {VPShaderVariantRequestHelper::BasicVariantRequest(VPShaderFeatures::Reset)};
}

// --- The headset ---

void ZozivoFlashbackTimelineController::OnTopHeadsetChanged(Ref<VPHeadset> newTop) {
  if (!newTop) {
    Deactivate();
    return;
  }
  const VPScene& target = newTop->GetTargetScene();
  // A headset without a usable target scene changes nothing: the timeline goes on playing or stays
  // paused as it was.
  if (!target || target.GetName().empty()) {
    Log::Error("Null target scene, target scene scene, or target scene scene scene name");
    return;
  }
  if (target.GetName() == _originalSceneName) {
    Activate();
  } else {
    Deactivate();
  }
}

void ZozivoFlashbackTimelineController::Activate() {
  _isTopHeadset = true;
  if (!_hasStarted) {
    Log::Info("Headset with timeline is activated. Starting the sequence. {0}",
              _playableDirector->GetTime());
    _playableDirector->Play();
    _hasStarted = true;
    return;
  }
  // AfterFrame doesn't advance _currentTimelineTime while another headset is on top, so the
  // timeline picks up from the controller's own clock.
  _playableDirector->SetTime(_currentTimelineTime);
  _playableDirector->Resume();
  Log::Info("Headset with timeline is reactivated. Resuming the sequence. {0}",
            _playableDirector->GetTime());
}

void ZozivoFlashbackTimelineController::Deactivate() {
  _isTopHeadset = false;
  if (!_playableDirector) return;
  Log::Info("Headset with timeline is deactivated. Pausing the sequence. {0}",
            _playableDirector->GetTime());
  _playableDirector->Pause();
}

// --- Every frame ---

void ZozivoFlashbackTimelineController::AfterFrame() {
  // Time is set and evaluated by hand here. During a rewind the clock isn't advanced, because
  // C_Rewind is lowering it; the same lines then show the timeline running backwards.
  if (!_isTopHeadset || !_playableDirector) return;
  if (!_isRewinding) _currentTimelineTime += Time::Delta();
  _playableDirector->SetTime(_currentTimelineTime);
  _playableDirector->Evaluate();
}

void ZozivoFlashbackTimelineController::EveryFrame() {
  if (_currentSequence != "1" && _currentSequence != "2" && _currentSequence != "3" &&
      _currentSequence != "4") {
    Log::Error("Unhandled current sequence {}", _currentSequence);
  } else if (_playableDirector) {
    const PerFlashback current = Current();
    const float time = static_cast<float>(_playableDirector->GetTime());
    if (current.completes && time > current.finishTime) {
      // Completion wins over a loop.
      PopAllHeadsetsOrTryMarkHeadsetActivitiesCompleted();
    } else if (current.loops && time > current.finishTime) {
      // The listed sources are switched off when the flashback loops and nothing here turns them
      // on again, so this controller leaves them out of the replays.
      for (const Ref<VPDialogueSource>& source : *current.loopDisabledSources) {
        if (source) source->GetSceneObject()->SetActive(false);
      }
      LoopSequence();
    }
    // Ramps from 0 to 1 over the last _glitchOutDuration seconds. With a finish at 60 and a
    // duration of 3, time 58.5 gives 1 - 1.5 / 3 = 0.5. Flashbacks that only loop get no ramp.
    if (current.completes && time > current.finishTime - _glitchOutDuration) {
      _glitchFxKickOutValue = 1.0f - (current.finishTime - time) / _glitchOutDuration;
    }
  }
  _glitchFxProximityValue = ZozivoGlitchFxProximityController::ProximityEffectStrength();
  SetGlitchValue(glitchFxOverallValue());
}

void ZozivoFlashbackTimelineController::PopAllHeadsetsOrTryMarkHeadsetActivitiesCompleted() {
  // A current sequence is only told that its headset activities are done; without one, the
  // headsets are removed directly.
  const Ref<InteriorQuestManager> quests = VPGlobals::I->interiorQuestManager;
  if (quests && quests->GetCurrentFlashbackSequence()) {
    Log::Info("PopAllHeadsetsOrTryMarkHeadsetActivitiesCompleted");
    quests->GetCurrentFlashbackSequence()->MarkHeadsetActivitiesCompleted();
  } else {
    Log::Info("removing all headsets!");
    if (VPGlobals::I->headsetManager) VPGlobals::I->headsetManager->RemoveAllHeadsets();
  }
  // Time is past the finish and would stay so; disabling keeps this from running again on the next
  // frame.
  SetEnabled(false);
}

void ZozivoFlashbackTimelineController::LoopSequence() {
  GlobalCoroutineContainer::AddThread(C_Rewind(), this);
}

void ZozivoFlashbackTimelineController::CleanUp() { SetEnabled(false); }

// Winds the clock back to zero at kRewindSpeed: from 45 seconds that takes about 4.5. Max stops it
// at exactly 0, which ends the loop, and clearing _isRewinding lets AfterFrame count forward
// again.
Routine ZozivoFlashbackTimelineController::C_Rewind() {
  _isRewinding = true;
  while (_currentTimelineTime > 0.0f) {
    _currentTimelineTime = Math::Max(0.0f, _currentTimelineTime - kRewindSpeed * Time::Delta());
    co_yield Wait::NextFrame();
  }
  _isRewinding = false;
}

// --- Black and white ---

void ZozivoFlashbackTimelineController::WhenEnabled() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    const Ref<ZozivoFlashbackTimelineController> self = this;
    rooms->AddPostProcessToStack(
        *this, std::string(kPostProcessName),
        [self](EnvironmentProperties& inside, EnvironmentProperties& outside) {
          if (self) self->BlendBlackAndWhite(inside, outside);
        },
        0);
  }
}

void ZozivoFlashbackTimelineController::WhenDisabled() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kPostProcessName);
  }
}

void ZozivoFlashbackTimelineController::BlendBlackAndWhite(EnvironmentProperties& /*inside*/,
                                                           EnvironmentProperties& outside) {
  // Moves the weight by the frame's share of kBlackAndWhiteSeconds: 0.066 seconds shift it by 0.1.
  // It fades back out once the rewind ends. The weight is added to whatever the outside already
  // has, and the inside is left untouched.
  _rewindBandWT = Math::MoveTowards(_rewindBandWT, _isRewinding ? 1.0f : 0.0f,
                                    Time::Delta() / kBlackAndWhiteSeconds);
  outside.blackAndWhite = Math::Clamp01(outside.blackAndWhite + _rewindBandWT);
}

void ZozivoFlashbackTimelineController::WhenDestroyed() {
  // The controller can be destroyed without having subscribed, as after an early return in
  // WhenStarted; the flag records whether there is anything to remove.
  if (_isSubscribed && VPGlobals::I && VPGlobals::I->headsetManager) {
    VPGlobals::I->headsetManager->OnTopHeadsetChanged.Remove(
        *this, &ZozivoFlashbackTimelineController::OnTopHeadsetChanged);
  }
  if (glitchMatGroup) std::exchange(glitchMatGroup, nullptr)->ReturnToPool();
  std::erase(Instances, Ref<ZozivoFlashbackTimelineController>(this));
}

}  // namespace vp
