#pragma once

#include <vector>

#include "engine/math/curve.h"
#include "engine/math/quat.h"
#include "engine/scene/layers.h"
#include "game/npc/body/vp_npc.h"

namespace vp {

class AudioSourceLoudness;
class ParticleSystem;
class VPAvatarID;
class VPObject;
class VudeNpcEmotionManager;

/// A contestant of the dating show at Vude's bar. It waits hidden until the show spins it in,
/// sparkles while it talks, and reaches for a drink near its hand.
class VPDatingGameNPC final : public VPNpc {
 public:
  static constexpr int kDrinkSearchSize = 15;

  Ref<VudeNpcEmotionManager> emotionManagerVudeNPC;
  Ref<AudioSourceLoudness> loudness;  ///< Present when the talking effect should run.
  Ref<ParticleSystem> talkingParticle;
  float secondsToGrabDrink = 1.5f;  ///< Not read.
  LayerMask layer;                  ///< Where it looks for drinks.
  Ref<VPAvatarID> myId;             ///< Its name tag, shown only while spawned in.
  float spawnTime = 1.0f;           ///< seconds
  Vec3 initialScale;
  Curve spawnCurve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  Quat originalRotation;
  /// It spawns by scaling; without it `SpawnNPC` does nothing.
  bool shouldScale = true;
  std::vector<Ref<Collider>> possibleGrabColliders;
  Ref<VPObject> currentDrinkToGrab;

  void SpawnNPC(bool spawnIn);
  void LookForDrinkNow();
  Routine DrinkToHand(float timeAnim, Ref<VPObject> vpO);
  void DrinkBeingPulled();
  Routine SpawnAnimation(float sec, bool spawnIn);

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(VPDatingGameNPC);

  void EveryFrame() override;
};

}  // namespace vp
