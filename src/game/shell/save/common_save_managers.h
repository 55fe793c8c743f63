#pragma once

#include "game/shell/save/vp_scene_save_manager.h"

// The save managers of the scenes that belong to no one chapter.

namespace vp {

class Questboard;
class RestrictionController;

struct TestingSceneSaveData final : SceneSaveData<TestingSceneSaveData> {
  static constexpr char kTypeName[] = "TestingSceneSaveData";

  VP_DESCRIBED(TestingSceneSaveData);
};

/// What a scene gets that has no save manager of its own. All such scenes share one record.
class TestingSceneSaveManager final : public VPSceneSaveManager<TestingSceneSaveData> {
 private:
  VP_DESCRIBED(TestingSceneSaveManager);

  Routine OnLoad() override;
};

struct MechSaveData final : SceneSaveData<MechSaveData> {
  static constexpr char kTypeName[] = "MechSaveData";

  VP_DESCRIBED(MechSaveData);
};

/// The player scene's manager, which also loads and saves the questboard inside the mech.
class MechSaveManager final : public VPSceneSaveManager<MechSaveData> {
 public:
  Ref<Questboard> GetQuestboard() const { return _questboard; }

 private:
  VP_DESCRIBED(MechSaveManager);

  Routine OnLoad() override;
  void OnBeforeSave() override;

  Ref<Questboard> _questboard;
};

struct UploadSaveData final : SceneSaveData<UploadSaveData> {
  static constexpr char kTypeName[] = "UploadSaveData";

  VP_DESCRIBED(UploadSaveData);
};

/// The manager of an upload stage, on which the data body stays where it is.
class UploadSceneSaveManager final : public VPSceneSaveManager<UploadSaveData> {
 private:
  VP_DESCRIBED(UploadSceneSaveManager);

  Routine OnLoad() override;

  Ref<RestrictionController> _restrictionController;
};

}  // namespace vp
