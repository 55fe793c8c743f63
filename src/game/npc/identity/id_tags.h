#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/transform.h"

namespace vp {

class ScaleObject;
class Text;

/// The name tag that floats over a character.
class VPAvatarID final : public Component {
 public:
  std::string NPC_name = "NPC";
  Ref<ScaleObject> scaleScript;
  Ref<Transform> scaleRoot;
  Ref<Text> nameText;
  bool startHidden = true;

 private:
  VP_DESCRIBED(VPAvatarID);

  void WhenStarted() override;
};

/// Pops up the tags that the player comes near, and takes them down again.
class IDSpawnManager final : public Component {
 public:
  enum class DistanceOn { MechBody, DataBody };

  /// The last that is within the distance, which need not be the nearest.
  static Ref<VPAvatarID> GetClosestID(std::span<const Ref<VPAvatarID>> ids, float distance,
                                      const Transform& fromTrans);
  static bool IsCloseBy(Ref<VPAvatarID> id, float distance, const Transform& fromTrans);

 private:
  VP_DESCRIBED(IDSpawnManager);

  void WhenEnabled() override;
  void EveryFrame() override;
  void FindBody();

  DistanceOn whichBody = DistanceOn::MechBody;
  Ref<SceneObject> parentToCheckID;
  float distanceToPopUp = 7.0f;

  std::vector<Ref<VPAvatarID>> allIDUnderParent;
  Ref<Transform> transformToCheck;
  std::vector<Ref<VPAvatarID>> closeIdList;  // those that it has popped up
};
VP_ENUM(IDSpawnManager::DistanceOn, MechBody, DataBody);

}  // namespace vp
