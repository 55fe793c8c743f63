#pragma once

#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"

namespace vp {

class VPDialogueSource;

/// Keeps the roommates easy to hear: their voices are less positional while the player drives, and
/// carry farther within the player's room.
class RoommateDialogueManager final : public Component {
 public:
  /// From 0, flat, to 1, fully positional. Inactive sources keep what they had.
  void SetAllRoommateDialogueSpatialization(float s);
  void SetDynamicSpatializationSettings();

 private:
  VP_DESCRIBED(RoommateDialogueManager);

  // Of the authored distances, for a roommate in the player's room.
  static constexpr float minFalloffMult = 2.0f;
  static constexpr float maxFalloffMult = 1.0f;

  void WhenStarted() override;
  void EveryFrame() override;

  float ChooseSpatialization() const;

  std::vector<Ref<VPDialogueSource>> roommateDialogueSources;
  float defaultSpatialization = 1.0f;
  float controlAreaSpatialization = 0.7f;
  float posessionSpatialization = 0.0f;

  std::unordered_map<Ref<VPDialogueSource>, float> baseMinFalloffValuesDict;
  std::unordered_map<Ref<VPDialogueSource>, float> baseMaxFalloffValuesDict;
};

}  // namespace vp
