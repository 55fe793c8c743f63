#pragma once

#include <array>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/core/components/contacts/object_trigger.h"

namespace vp {

class BehaviorTreeAsset;
class Collider;
class DataEater;
class DataEaterPerception;
class DataEaterPlayerEncounterSpline;
class DataEaterScale;
class DataEaterWeakSpot;
class EdibleLabChunkGroup;
class EnvironmentProperties;
class LarvaeBody;
class PuppetProjectile;
class TopiaryDataEaterBossController;
class VPAudioEvent;
class VPBehaviorTree;
class VPObject;
namespace VPAudio {
class VPAudioEmitter;
}

/// The worm's fight logic in the topiary labs. Its health is the number of intact weak spots:
/// scales eaten by charmed larvae pop them, and so do the plug gun's punches. It opens the mouth
/// when the mech comes near, kills the mech at the kill triggers, runs the fight tree, eats the lab
/// building chunks, and blends the outdoor look by the state of the fight.
class DataEaterTopiaryBossBrain final : public Component {
 public:
  /// The new health, after every lost weak spot.
  Event<int> onLoseHealth;

  Ref<DataEater> body;
  Ref<TopiaryDataEaterBossController> ownerSequence;
  Ref<VPAudioEvent> sfx_LoseHealthStage;
  Ref<VPAudioEvent> sfx_DeathScream;
  /// Played by the tree's charge while the worm threatens up close.
  Ref<VPAudioEvent> sfx_UpcloseThreatenLoop;

  int GetRemainingHealth() const { return remainingHealth; }
  bool IsDead() const { return isDead; }
  float GetBaseEnviroPropT() const { return baseEnviroPropT; }
  void SetBaseEnviroPropT(float t) { baseEnviroPropT = t; }
  float GetLoseHealthTierEnviroPropT() const { return loseHealthTierEnviroPropT; }
  int GetNumEatenScales() const { return numEatenScales; }
  /// Scales eaten per weak spot, by the onboard AI's difficulty.
  int GetScaleDamageIncrement() const;

  void EnableBTree();
  void DisableBTree();
  /// The routine, owned by the brain, that runs the worm through the group's pieces.
  RoutineHandle EatLabBuildingChunk(Ref<EdibleLabChunkGroup> chunkGroup, bool isFromDamage);
  /// Eats every infestable object in the box in front of the mouth.
  void EatHeadBlockingDetritus();
  RoutineHandle RunHealthTweenEnviropropsTween(bool inTOutF, float duration);
  void EnterDeathState();
  /// One instance per template, made on the first ask; the caller moves it for each encounter.
  Ref<DataEaterPlayerEncounterSpline> GetApproachSpline(Ref<DataEaterPlayerEncounterSpline> tmpl);
  /// Scales whose object is neither dead nor dying.
  int CountIntactScales() const;

 private:
  VP_DESCRIBED(DataEaterTopiaryBossBrain);

  static constexpr int kHitBufferSize = 64;
  static constexpr int kSkeletonSlots = 4;  // scales 0 to 3 of each segment
  static constexpr int kKillDamage = 99999;
  static constexpr float kChunkSplineMaxStartSkip = 15;  // metres

  void WhenWoken() override;
  void WhenStarted() override;
  void WhenDestroyed() override;

  void OnNearMouthEnter(ObjectTrigger& trigger, Collider& other, ObjectTrigger::ImpactType);
  void OnNearMouthExit(ObjectTrigger& trigger, Collider& other);
  void OnKillTriggerEnter(ObjectTrigger& trigger, Collider& other, ObjectTrigger::ImpactType);
  void OnProjectileAttach(PuppetProjectile& projectile);
  void OnWeakSpotPopped(DataEaterWeakSpot& spot);
  void OnScaleInfested(LarvaeBody& infester);
  void OnScaleEaten(DataEaterScale& scale);
  void OnChunkHit(EdibleLabChunkGroup& chunkGroup, VPObject& object);
  void UnsubscribeMouthAndKillTriggers();
  Ref<DataEaterWeakSpot> ChooseWeakSpotToPop(Vec3 eatenAt) const;
  void SkeletonizeScales(int segmentIndex, int count);
  void SetAllScalesGlitchable(bool glitchable);
  void ApplyEnviroPropsProcessing(EnvironmentProperties& insideProps,
                                  EnvironmentProperties& outsideProps);
  bool IsOwnObject(const VPObject& object) const;

  Routine C_ScaleEatenFlash();
  Routine C_EatLabBuildingChunk(Ref<EdibleLabChunkGroup> chunkGroup, bool isFromDamage);

  Ref<DataEaterPerception> perception;
  Ref<SceneObject> escapePortal;
  Ref<EnvironmentProperties> baseEnviroProps;
  Ref<EnvironmentProperties> loseScaleEnviroProps;
  Ref<EnvironmentProperties> loseHealthTierEnviroProps;
  Ref<EnvironmentProperties> deadEnviroProps;
  Ref<VPBehaviorTree> behaviorRunner;
  Ref<BehaviorTreeAsset> ambientBTree;
  std::vector<Ref<ObjectTrigger>> killPlayerTriggers;
  Ref<VPAudioEvent> sfx_ScaleMarked;
  Ref<VPAudioEvent> sfx_ScaleEaten;
  std::vector<Ref<VPAudioEvent>> sfx_AmbianceLoops;
  int scaleDamageIncrementNormal = 4;
  int scaleDamageIncrementEasy = 3;
  float perlinScrollSpeed = 10;  ///< Of the flicker noise of the flashes.

  std::unordered_map<Ref<DataEaterPlayerEncounterSpline>, Ref<DataEaterPlayerEncounterSpline>>
      approachSplines;
  Ref<Transform> splineInstanceParent;
  int remainingHealth = 0;
  int numEatenScales = 0;
  int mechCollidersNearMouth = 0;
  int eatPlayerOpennessHandle = -1;
  float baseEnviroPropT = 0;
  float loseHealthTierEnviroPropT = 0;
  bool isDead = false;
  float deathTimestamp = 0;
  /// One value per running flash, by key.
  std::map<int, float> scaleEatenFlashBlendValues;
  int nextScaleEatenBlendValueKey = 0;
  std::vector<Ref<VPAudio::VPAudioEmitter>> ambientLoopEmitters;
  std::array<Ref<Collider>, kHitBufferSize> hitAlloc;

  /// Counts the times the tree was switched off. A chunk routine that ends after a later chunk or
  /// the death has switched it off again leaves the tree and the scales to that one.
  int bTreeDisableCount = 0;
};

}  // namespace vp
