#pragma once

#include "game/core/components/contacts/object_trigger.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class IGrabber;
class VPNpc;

/// A character's reactions to being hit or touched by the player.
class VPBarkManager final : public Component {
 public:
  /// A label for authors.
  enum class Category {
    BodyGrabbed = 0,
    PlayerObstructing = 1,
    PlayerHitMeWithObject = 2,
    PlayerPunch = 4
  };

  struct BarkContainer {
    VP_DESCRIBED(BarkContainer);

    /// They cycle in order. Throws when there are none.
    Ref<VPDialogueData> TakeNextLine();

    Category category = Category::BodyGrabbed;
    std::vector<Ref<VPDialogueData>> dg_BarkClips;
    int barkIndex = 0;
  };

  void InitializeFromNpc(Ref<VPNpc> npc) { ownerNpc = npc; }
  /// Its last bark is over.
  bool CanBark() const;

  Ref<VPDialogueSource> source;
  /// Read whenever it is enabled.
  std::vector<Ref<ObjectTrigger>> collisionListeners;
  /// A hand that is faster, in metres a second, punches.
  float whackedByObjectVelocityFilter = 2.0f;
  BarkContainer playerHitWithObjectBarks;
  BarkContainer playerPunchBarks;

 private:
  VP_DESCRIBED(VPBarkManager);

  void WhenEnabled() override;
  void WhenDisabled() override;

  void OnVPObjectCollision(VPObject& object, ObjectTrigger::ImpactType impact);
  void OnAnyCollision(ObjectTrigger& trigger, const Collision& collision,
                      ObjectTrigger::ImpactType impact);
  bool IsStillReacting() const;
  void Complain(BarkContainer& barks);
  void GlanceAt(const IGrabber& hand);

  Ref<VPNpc> ownerNpc;
  InterruptDataPtr activeBark;
};
VP_ENUM(VPBarkManager::Category, BodyGrabbed, PlayerObstructing, PlayerHitMeWithObject,
        PlayerPunch);

}  // namespace vp
