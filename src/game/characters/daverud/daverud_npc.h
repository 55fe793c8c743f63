#pragma once

#include "game/characters/daverud/daverud_npc_locomotion.h"
#include "game/npc/body/vp_npc.h"

namespace vp {

class DaverudCane;
class DaverudEmotionManager;
class DaverudEye;
class DaverudStorage;
class DaverudTalker;
class ObjectTrigger;

/// The first roommate: a small old body with a cane, a long neck in two sections and one big eye.
class DaverudNpc final : public VPNpc {
 public:
  Ref<DaverudNpcLocomotion> GetDaverudLocomotion() const {
    return locomotion.As<DaverudNpcLocomotion>();
  }
  Ref<DaverudEmotionManager> GetDaverudEmotionManager() const;

  Ref<DaverudCane> cane;
  Ref<DaverudEye> eye;
  Ref<DaverudStorage> storage;
  Ref<DaverudTalker> talker;
  Ref<ObjectTrigger> wholeBodyTrigger;
  Ref<ObjectTrigger> headTrigger;

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(DaverudNpc);
};

}  // namespace vp
