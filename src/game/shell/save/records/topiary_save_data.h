/*
 * Defines the records of three scenes, each in its own file. The garden keeps its doors, its
 * progress and its finished placards; the labs keep a place to respawn and the state of their
 * surroundings; the destroyed topiary adds nothing to the level data.
 */
#pragma once

#include "engine/math/quat.h"
#include "game/shell/save/save_data_object.h"

// The records of the topiary garden, its labs and the destroyed topiary.

namespace vp {

struct TopiarySceneSaveData final : SceneSaveData<TopiarySceneSaveData> {
  static constexpr char kTypeName[] = "TopiarySceneSaveData";

  bool waltzDoorsOpen = false;
  bool crabDoorOpen = false;
  bool snailDead = false;
  // The two sides have a flag each, so either can be finished first and the other is still
  // remembered as open.
  bool preWaltzTreeSideDone = false;
  bool preWaltzSnailSideDone = false;
  int numTimesVisitedWaltz = 0;
  /// The placards' paths within the scene.
  std::vector<std::string> completedPlacards;

  VP_DESCRIBED(TopiarySceneSaveData);
};

struct TopiaryLabSceneSaveData final : SceneSaveData<TopiaryLabSceneSaveData> {
  static constexpr char kTypeName[] = "TopiaryLabSceneSaveData";

  enum class EnvironmentSetup { Dark = 0, Light = 1 };

  // This pose is saved in addition to the checkpoint indexes of the shared level data.
  Vec3 respawnPosition;
  Quat respawnRotation;
  bool musicOn = false;
  bool fansOn = false;
  EnvironmentSetup lastEnvironmentSetup = EnvironmentSetup::Dark;

  VP_DESCRIBED(TopiaryLabSceneSaveData);
};
VP_ENUM(TopiaryLabSceneSaveData::EnvironmentSetup, Dark, Light);

struct DestroyedTopiarySaveData final : SceneSaveData<DestroyedTopiarySaveData> {
  static constexpr char kTypeName[] = "DestroyedTopiarySaveData";

  VP_DESCRIBED(DestroyedTopiarySaveData);
};

}  // namespace vp
