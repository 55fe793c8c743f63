#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/audio/vp_audio_emitter.h"

namespace vp {

class Animator;
class KnifeSwitchObjBehavior;
class VPAudioEvent;
class VPObject;

/// The mech's soft-serve machine: its knife switch pulled down runs it, with its sound and music,
/// and pushed up stops it. It also keeps a headset that a scene event brings out.
class SoftServeMachine final : public Component {
 public:
  void OnSwitchDown();
  void OnSwitchUp();
  void PlayOrResumeMusic();
  void StopMusic();
  /// Out, or back to its place unless someone holds it.
  void HeadsetSpawn();

  bool IsPlaying() const { return playing; }

 private:
  VP_DESCRIBED(SoftServeMachine);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

  void SetSwitchDown(bool down);

  Ref<KnifeSwitchObjBehavior> softServeSwitch;
  Ref<Animator> softAnimator;
  Ref<Animator> drumAnimator;
  Ref<VPObject> headset;
  Vec3 headsetSpawnPos;
  Ref<VPAudioEvent> softServeSFX;
  Ref<VPAudioEvent> softServeMusic;
  VPAudio::HeldEmitter musicEmitter;
  bool playing = false;
};

}  // namespace vp
