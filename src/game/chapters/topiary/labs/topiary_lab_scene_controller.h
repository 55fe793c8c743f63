#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/save/records/topiary_save_data.h"

namespace vp {

class BushPuppetOnboardingSequence;
class EnvironmentProperties;
class TopiaryDataEaterBossController;
class TopiaryLabSaveManager;
class TurbineFan;
class VPAudioEvent;
class VPSpawnPoint;
namespace VPAudio {
class VPAudioEmitter;
}

/// The hub of the research labs. When the labs' save is restored it sets the scene up for the
/// milestone (spawn, object groups, lighting, task) and on its first frame starts the milestone's
/// opening beat. It owns the lab's dark and lit set-ups and the switch of every fan, and records
/// both.
class TopiaryLabSceneController final : public Component {
 public:
  using EnvironmentSetup = TopiaryLabSceneSaveData::EnvironmentSetup;

  /// Called by the labs' save manager with the restored record, before the first frame.
  void HandleLoad(TopiaryLabSceneSaveData& d, VPMilestone milestone);
  void SetUpEnvironment(EnvironmentSetup setup);
  void EnableFans(bool e);
  void ConfigueForLockdown() { SetUpEnvironment(EnvironmentSetup::Dark); }
  /// Applies a record's lighting and fans.
  void GeneralConfig(const TopiaryLabSceneSaveData& d);
  /// After `delay` seconds while the hub is active: the fight's roots swap and the worm rises.
  void StartDataEaterFightOnDelay(float delay);

  void ConfigureForFirstEnter();
  void ConfigureForPostMerge();
  void ConfigureForDataEaterFight();
  void PlayDestructionAmbience();
  /// The dark look, run by the room manager's post-process stack.
  void LabPost(EnvironmentProperties& inside, EnvironmentProperties& outside);

  bool IsPostProcessAdded() const { return postProcessAdded; }
  Ref<VPAudio::VPAudioEmitter> GetDestructionAmbienceEmitter() const {
    return destructionAmbienceEmitter;
  }

 private:
  VP_DESCRIBED(TopiaryLabSceneController);

  void WhenEnabled() override;
  void WhenStarted() override;
  void WhenDisabled() override;

  std::shared_ptr<TopiaryLabSceneSaveData> Record() const;
  void AddLabPost();

  Ref<TopiaryLabSaveManager> saveManager;
  Ref<VPSpawnPoint> preMergeSpawn;
  Ref<VPSpawnPoint> postMergeSpawn;
  Ref<VPSpawnPoint> dataEaterFightSpawn;
  Ref<SceneObject> preDataEaterRoot;
  std::vector<Ref<SceneObject>> preMergeOnlyObjects;
  std::vector<Ref<SceneObject>> postMergeOnlyObjects;
  Ref<SceneObject> dataEaterFightRoot;
  Ref<BushPuppetOnboardingSequence> postMergeSequence;
  Ref<TopiaryDataEaterBossController> dataEaterFightSequence;
  Ref<SceneObject> bushObj;
  Ref<EnvironmentProperties> darkProps;
  Ref<VPAudioEvent> sfx_DestructionAmbience;
  std::vector<Ref<TurbineFan>> fans;

  Ref<VPAudio::VPAudioEmitter> destructionAmbienceEmitter;
  bool postProcessAdded = false;
};

}  // namespace vp
