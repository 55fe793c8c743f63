/*
 * Once the current flashback sequence is known, switches one headset on or off for it and gives it
 * that sequence's scene. WhenStarted launches C_Setup, which finds the headset, waits for the
 * sequence and picks the matching pair of fields by the sequence's class; SetupHeadset applies the
 * pair.
 */
#include "game/vehicles/wearable/zozivo_flashback_headset_enabler.h"

#include "engine/scene/prelude.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/zozivo/zozivo_flashbacks.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/vehicles/wearable/vp_headset.h"

namespace vp {

VP_DESCRIBE(ZozivoFlashbackHeadsetEnabler, BaseZozivoFlashbackEnabler) {
  VP_FIELDS(EnabledInSequence1, TargetSceneSequence1, EnabledInSequence2, TargetSceneSequence2,
            EnabledInSequence3, TargetSceneSequence3, EnabledInSequence4, TargetSceneSequence4,
            _targetHeadset);
}

void ZozivoFlashbackHeadsetEnabler::WhenStarted() {
  GlobalCoroutineContainer::AddThread(C_Setup(), this);
}

Routine ZozivoFlashbackHeadsetEnabler::C_Setup() {
  // A headset set in the data wins; the search is only a fallback.
  if (!_targetHeadset) _targetHeadset = GetSceneObject()->FindComponent<VPHeadset>();
  if (!_targetHeadset) {
    Log::Error(
        "Target Headset not set on {} and could not automatically detect the target headset. "
        "Please set this value",
        GetSceneObject()->GetName());
    co_return;
  }
  // The sequence is read only after this wait, since it may not be set up when this component
  // starts.
  co_yield WaitForSequenceToInitialize();
  const Ref<BaseZozivoFlashbackSequence> sequence = CurrentFlashbackSequence();
  if (!sequence) {
    Log::Info("No sequence detected");
    co_return;
  }
  Log::Info("Detected Sequence: {}", sequence->GetClassName());
  // A sequence of none of these four classes leaves the headset as it was, neither switched off
  // nor retargeted.
  if (dynamic_cast<ZozivoFlashbackSequence1Survivor*>(sequence.Get())) {
    SetupHeadset(EnabledInSequence1, TargetSceneSequence1, "Sequence 1");
  } else if (dynamic_cast<ZozivoFlashbackSequence2ZozivoJoins*>(sequence.Get())) {
    SetupHeadset(EnabledInSequence2, TargetSceneSequence2, "Sequence 2");
  } else if (dynamic_cast<ZozivoFlashbackSequence3LivingLaVidaZozivo*>(sequence.Get())) {
    SetupHeadset(EnabledInSequence3, TargetSceneSequence3, "Sequence 3");
  } else if (dynamic_cast<ZozivoFlashbackSequence4Decimation*>(sequence.Get())) {
    SetupHeadset(EnabledInSequence4, TargetSceneSequence4, "Sequence 4");
  }
}

void ZozivoFlashbackHeadsetEnabler::SetupHeadset(bool willEnable, const VPScene& targetScene,
                                                 std::string debugSequenceName) {
  // The quest manager is needed for the log line alone; without it the headset is still set up.
  if (InteriorQuestManager::Instance) {
    InteriorQuestManager::Instance->VerboseLog(
        fmt::format("Active Sequence: {}, should enable: {}", debugSequenceName, willEnable));
  }
  _targetHeadset->GetSceneObject()->SetActive(willEnable);
  // A headset that is switched off keeps its earlier target scene.
  if (willEnable) _targetHeadset->SetTargetScene(targetScene);
}

}  // namespace vp
