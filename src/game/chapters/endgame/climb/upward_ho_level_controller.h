#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/dialogue/barks/vp_bark_container.h"

namespace vp {

class EnemyEncounterGroup;
class EnvironmentProperties;
class MechSzaduzo;
class PlugGun;
class UpwardHoSaveManager;
class VPAudioEvent;
class VPBarkContainer;
class VPRoomManager;
class VPScriptedSequence;
class VPSpawnPoint;

namespace Curvanta {
class BezierPoint;
}

/// The climb to the upper offices: segments ridden one after another in goo tubes. Only the current
/// segment is active; the mech is handed from one segment's exit tube to the next one's entry tube
/// with no jump in travelled distance, while the sky flattens and the fog closes in around the
/// hand-over. It also starts the first interior beat after the first scrunch, barks on death,
/// respawn and hurry, reminds the player to charge the glove, and keeps the roommates at the panel.
class UpwardHoLevelController final : public Component {
 public:
  struct ClimbSegmentData {
    std::string SegmentName;  ///< For designers only.
    Ref<VPSpawnPoint> SegmentStartPoint;
    Ref<SceneObject> SegmentRoot;
    Ref<EnvironmentProperties> SegmentDefaultEnvProps;
    Ref<MechSzaduzo> EntryTube;
    /// Where the segment proper begins on the entry tube.
    Ref<Curvanta::BezierPoint> EntryPoint;
    Ref<MechSzaduzo> ExitTube;
    /// Where the mech is handed to the next segment.
    Ref<Curvanta::BezierPoint> ExitPoint;
    Ref<VPAudioEvent> music;  ///< Empty: the generic music.
    bool OverridesDeathBark = false;
    Ref<VPBarkContainer> DeathBarkOverride;
    bool OverridesRespawnBark = false;
    Ref<VPBarkContainer> RespawnBarkOverride;
    bool OverridesHurryBark = false;
    Ref<VPBarkContainer> HurryBarkOverride;
    std::vector<Ref<EnemyEncounterGroup>> resetableEnemies;
    Event<> EntryTubeEnterEvent;
    Event<> EntryTubeExitEvent;
    Event<> ExitTubeEnterEvent;

    VP_DESCRIBED(ClimbSegmentData);
  };

  static constexpr int PostProcessOrder = 99;

  std::vector<ClimbSegmentData> LevelSegments;
  Ref<VPScriptedSequence> firstInteriorSequence;
  Ref<VPAudioEvent> genericMusic;
  Ref<VPBarkContainer> DefaultDeathBark;
  Ref<VPBarkContainer> DefaultRespawnBark;
  Ref<VPBarkContainer> DefaultHurryBark;
  Ref<VPBarkContainer> ChargeReminderBark;
  /// Skips Zozivo's fourth flashback.
  bool tempSkipZozivo = false;
  float DeathBarkProbabilty = 0.0f;
  float RespawnBarkProbability = 0.0f;
  /// Blended out along the first segment's entry tube.
  Ref<EnvironmentProperties> previousLevelEnvProps;

  /// After each hand-over to a next segment.
  Event<> OnNewSegmentReached;

  /// By the save manager once the record is restored, before the first frame.
  void Initialize(UpwardHoSaveManager& manager);
  void TryStartZozivoFlashbackSequence4();
  void TryStartFirstInteriorSequence();
  void HurryBark();
  void SetSegmentDeathBarkOverridesEnabled(bool enabled);
  void SetSegmentRespawnBarkOverridesEnabled(bool enabled);
  void DeathBark();
  void RespawnBark();
  void EnvPostProcess(EnvironmentProperties& insideProps, EnvironmentProperties& outsideProps);
  void OnGlovePunched(PlugGun& glove);
  void OnGloveCharged(PlugGun& glove);

  int GetCurrSegIndex() const { return currSegIndex; }
  void SetCurrSegIndex(int index) { currSegIndex = index; }
  /// Null past the list.
  ClimbSegmentData* currentSegment();
  ClimbSegmentData* nextSegment();
  float GetLightBlend() const { return lightBlend; }
  float GetBlendProgress() const { return blendProgress; }
  float GetEntryActualStartT() const { return entryActualStartT; }
  int GetPunchCounter() const { return punchCounter; }

 private:
  VP_DESCRIBED(UpwardHoLevelController);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  void HandOver(ClimbSegmentData& current, ClimbSegmentData& next, MechSzaduzo& szaduzo);
  void PlaySegmentMusic(const ClimbSegmentData& segment) const;
  void TryBark(const Ref<VPBarkContainer>& bark);
  void SetGloveSubscribed(bool subscribed);
  int TimesSatisfiedChargeReminder() const;

  int currSegIndex = 0;
  int startSegIndex = 0;
  Ref<EnvironmentProperties> targetProps;
  float blendProgress = 0.0f;
  float lightBlendDist = 0.0f;
  float lightBlend = 0.0f;
  float entryActualStartT = 0.0f;
  VPBarkContainerInstanceGroup barkGroup;
  Ref<UpwardHoSaveManager> saveManager;
  int punchCounter = 0;
  bool subscribedToGloveEvents = false;
  Ref<VPRoomManager> rManager;
};

}  // namespace vp
