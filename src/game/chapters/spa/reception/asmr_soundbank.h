#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/dialogue/moments/dialogue_moments.h"

namespace vp {

class SpaSteamHazard;
class VPDialogueData;
class VPNpc;

/// Rezovudov's whispers along the heap: each clip once, in order, from the vent that just burst.
class ASMRSoundbank final : public Component {
 public:
  /// Plays the next clip from the vent, unless none is left or Rezovudov is still speaking.
  void TryPlayASMR(SpaSteamHazard& steamHazard);

  int GetIndex() const { return index; }

 private:
  VP_DESCRIBED(ASMRSoundbank);

  Ref<VPNpc> rezovudovNPC;
  std::vector<Ref<VPDialogueData>> asmrClips;
  int index = 0;
};

/// The moment on the heap that the wellness arrow points at.
class Heap2SequenceMoment final : public DialogueSequenceMoment {
 public:
  static inline Ref<Heap2SequenceMoment> I;

 private:
  VP_DESCRIBED(Heap2SequenceMoment);

  void WhenWoken() override;
  void WhenDestroyed() override;
};

/// A pointer that turns, at a limited speed, toward the heap's moment.
class ArrowPointWellness final : public Component {
 public:
  float rotateSpeed = 1.5f;  // radians per second

 private:
  VP_DESCRIBED(ArrowPointWellness);

  void EveryFrame() override;
};

}  // namespace vp
