#pragma once

#include "engine/scene/component.h"
#include "game/mech/body_mode.h"

namespace vp {

class AudioMixer;
class DroneLaserPool;
class ElectroPulseFXController;
class FishEyeManager;
class GlobalDebrisPool;
class InteriorQuestManager;
class MilestoneManager;
class ResetFXController;
class TransformChangedResetter;
class VPAudioListener;
class VPCameraAccess;
class VPEnemyLightPool;
class VPEnemyManager;
class VPGlobalConstants;
class VPHeadsetManager;
class VPImpactAudioPlayer;
class VPInitializer;
class VPMech;
class VPMusicManager;
class VPParticleManager;
class VPPlayer;
class VPPlayerGlobals;
class VPStageManager;
class vaDovManager;
enum class VPSpaces;

namespace VPAudio {
class VPAudioManager;
}  // namespace VPAudio
namespace Vennport::Transitions {
class TransitionController;
}

enum class VPGameMode { VR, NonVr };
VP_ENUM(VPGameMode, VR, NonVr);

/// The way to the services of the base scene: `VPGlobals::I->musicManager`. It must wake after the
/// input and the material manager.
class VPGlobals final : public Component {
 public:
  static inline Ref<VPGlobals> I;

  VPGameMode currentGameMode = VPGameMode::VR;
  Ref<VPInitializer> initializer;
  Ref<VPAudio::VPAudioManager> audioManager;
  Ref<AudioMixer> audioMixer;
  Ref<VPImpactAudioPlayer> impactSoundPlayer;
  Ref<VPMusicManager> musicManager;
  Ref<VPAudioListener> audioListener;
  Ref<FishEyeManager> fishEyeManager;
  Ref<ResetFXController> resetFXController;
  Ref<ElectroPulseFXController> electroPulseFXController;
  Ref<VPEnemyLightPool> enemyLightPool;
  Ref<DroneLaserPool> droneLaserPool;
  Ref<vaDovManager> gooManager;
  Ref<VPEnemyManager> enemyManager;
  Ref<GlobalDebrisPool> debrisManager;
  Ref<VPHeadsetManager> headsetManager;
  Ref<VPParticleManager> particleManager;
  Ref<VPStageManager> stageManager;
  Ref<MilestoneManager> milestones;
  Ref<VPGlobalConstants> constants;
  Ref<TransformChangedResetter> transformChangedResetter;
  Ref<Vennport::Transitions::TransitionController> transitionController;
  Ref<InteriorQuestManager> interiorQuestManager;
  /// An empty sibling, made at wake-up.
  Ref<Transform> FlashbackTimelineParent;

  static VPCameraAccess& GetCameraAccess();

  // These three can be asked without a player scene: the answers are then empty, empty and `Data`.
  static Ref<VPPlayerGlobals> GetPlayerGlobals();
  static Ref<VPMech> GetMech();
  static BodyMode GetBodyMode();

  // These throw without one. See `VPPlayerGlobals`.
  static Ref<VPPlayer> GetPlayer();
  static void SetPlayer(Ref<VPPlayer> player);
  static Ref<Transform> GetPlayerRoot();
  static void SetPlayerRoot(Ref<Transform> playerRoot);
  static Ref<Transform> GetActiveRoot();
  static bool IsPlayingBodyTransition();
  static VPSpaces GetPlayerSpace();

 private:
  VP_DESCRIBED(VPGlobals);

  void WhenWoken() override;
  void WhenDestroyed() override;
  void RestartDialogueRestrictions();
};

}  // namespace vp
