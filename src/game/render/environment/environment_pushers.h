#pragma once

#include "game/render/environment/environment_properties.h"

namespace vp {

class KLB_Point;

/// Hands the set on its own object to the environment controller, every frame.
class EnvironmentPropertiesPusher final : public Component {
 public:
  bool inside = true;
  bool outside = false;

  /// Does nothing without a controller or a set.
  void PushProperties();

  /// Collects the room lights below it, inactive ones too.
  void PopMyLights();
  const std::vector<Ref<KLB_Point>>& GetLights() const { return myLights; }
  void SetLights(std::vector<Ref<KLB_Point>> lights) { myLights = std::move(lights); }

  /// Makes a sibling room with this set and a trigger of 100 units a side, and disables itself.
  void ConvertToVPRoom();

 private:
  VP_DESCRIBED(EnvironmentPropertiesPusher);

  void WhenEnabled() override;
  void EveryFrame() override;
  Ref<EnvironmentProperties> GetProperties();

  std::vector<Ref<KLB_Point>> myLights;
  Ref<EnvironmentProperties> cachedProperties;
};

/// Lets the mech's main room take on part of the light outside.
class MainRoomEnvironmentSetter final : public Component {
 public:
  /// Rewrites the dynamic set's colours and rim light, `share` of the way to the outside's.
  void TakeOnOutside(const EnvironmentProperties& outside, float share);

 private:
  VP_DESCRIBED(MainRoomEnvironmentSetter);

  void WhenWoken() override;
  void EveryFrame() override;

  Ref<EnvironmentProperties> staticPropertiesStore;
  Ref<EnvironmentProperties> dynamicProperties;  // the one on its own object when empty
};

}  // namespace vp
