#pragma once

#include "engine/scene/component.h"

namespace vp {

class VPAudioEvent;

namespace VPAudio {

class VPAudioEmitter;

/// Hands out emitters, takes them back when their sound is over, and ticks those that play.
class VPAudioPool final : public Component {
 public:
  /// The target's emitter for a one-shot, or a free, a new or a stolen one. May answer nothing.
  Ref<VPAudioEmitter> GetAppropriateEmitter(const VPAudioEvent& event, Ref<Transform> target);

  void GlobalPauseAllEmitters();
  void GlobalResumeAllEmitters();
  void ClearAllPausedEmitters();

  int GetActiveCount() const { return static_cast<int>(activeEmitters.size()); }
  /// Those handed out at present.
  const std::vector<Ref<VPAudioEmitter>>& GetActiveEmitters() const { return activeEmitters; }

  /// How many emitters it makes as it wakes, if content listed none in `pool`.
  int poolSize = 8;
  /// Makes extra emitters, each for one sound, while the fixed ones are busy.
  bool stretchy = false;

 private:
  VP_DESCRIBED(VPAudioPool);
  friend class VPAudioEmitter;

  struct TargetEntry {
    Ref<Transform> target;
    Ref<VPAudioEmitter> emitter;
  };

  void WhenWoken() override;
  void EveryFrame() override;

  void Pregenerate();
  void Initialize(VPAudioEmitter& emitter, int index);
  Ref<VPAudioEmitter> FindTargetEmitter(Ref<Transform> target) const;
  Ref<VPAudioEmitter> FindFreeEmitter() const;
  Ref<VPAudioEmitter> CreateStretchyEmitter();
  Ref<VPAudioEmitter> StealEmitter(const VPAudioEvent& event);
  void Release(VPAudioEmitter& emitter);
  void ReturnFinishedEmitters();

  Ref<VPAudioEmitter> poolObj;
  std::vector<Ref<VPAudioEmitter>> pool;
  std::string shortPrefix;
  /// Idle emitters and those that play in the world sit under this.
  Ref<Transform> pregenRoot;
  std::vector<Ref<VPAudioEmitter>> stretchyPool;
  bool hasInited = false;
  bool spatializedPool = false;
  /// The emitter that plays each target's one-shots.
  std::vector<TargetEntry> transformToActiveAudioEmitterDict;
  std::vector<Ref<VPAudioEmitter>> activeEmitters;
};

}  // namespace VPAudio
}  // namespace vp
