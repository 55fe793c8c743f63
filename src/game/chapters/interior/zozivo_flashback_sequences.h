#pragma once

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class InteriorQuestManager;

/// One of Zozivo's four memories, which the player watches through the battery room's headset.
/// The interior quest manager enables at most one at a time.
class BaseZozivoFlashbackSequence : public VPSequenceBigCoroutine {
 public:
  /// Sets it up for the manager that enabled it; again for each new enabling.
  void Initialize(Ref<InteriorQuestManager> manager);
  bool IsInitialized() const { return isInitialized; }

 protected:
  Ref<InteriorQuestManager> questManager;

 private:
  VP_DESCRIBED(BaseZozivoFlashbackSequence);

  bool isInitialized = false;
};

// TODO(interior): the frame of the flashbacks and each flashback's stages, goo requirement and
// scheduler request.

class ZozivoFlashbackSequence1Survivor final : public BaseZozivoFlashbackSequence {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ZozivoFlashbackSequence1Survivor);
};

class ZozivoFlashbackSequence2ZozivoJoins final : public BaseZozivoFlashbackSequence {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ZozivoFlashbackSequence2ZozivoJoins);
};

class ZozivoFlashbackSequence3LivingLaVidaZozivo final : public BaseZozivoFlashbackSequence {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ZozivoFlashbackSequence3LivingLaVidaZozivo);
};

class ZozivoFlashbackSequence4Decimation final : public BaseZozivoFlashbackSequence {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ZozivoFlashbackSequence4Decimation);
};

}  // namespace vp
