#pragma once

#include <vector>

#include "engine/math/scalar.h"
#include "engine/scene/component.h"

namespace vp {

class VPAudioEvent;
namespace VPAudio {
class VPAudioEmitter;
}

/// Something that reacts to the player's voice.
class ISpeakListener {
 public:
  virtual Ref<Transform> GetListenerTransform() const = 0;
  /// The pulse has just set out, and arrives in `delay` seconds.
  virtual void OnPlayerSpeak(float delay) = 0;

 protected:
  ~ISpeakListener() = default;
};

/// The voice box. The speak button plays a sound at the data body's head, and half a second later
/// a world pulse runs out from there.
class PlayerSpeech final : public Component {
 public:
  /// From the frame after an utterance until the length of its clip has passed.
  static inline bool isPlayerTalking = false;

  Ref<VPAudioEvent> speechSound;

  /// The player has the voice box, and may use it now.
  static bool CanSpeak();

  void AddOnSpeakListener(Ref<ISpeakListener> listener);
  void RemoveOnSpeakListener(Ref<ISpeakListener> listener);
  void Pulse();
  /// Hangs the voice box at the player's data-body head, which it speaks from.
  void FollowHead();
  /// Tells those that the last pulse reaches, the newest first.
  void NotifyOnSpeakListeners();

 private:
  VP_DESCRIBED(PlayerSpeech);

  void WhenStarted() override;
  void EveryFrame() override;

  void Speak();

  std::vector<Ref<ISpeakListener>> onSpeakListeners;
  Ref<VPAudio::VPAudioEmitter> emitter;
  float _cooldownTime = 0.0f;
  float _cooldownTimer = Math::kInfinity;
};

}  // namespace vp
