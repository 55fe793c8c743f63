#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/shell/input/vp_input.h"

namespace vp {

/// What the keyboard and the gamepad inputs share: no hand moves, and the head is the camera.
class FlatScreenInput : public VPInput, public IVP2DInput {
 protected:
  /// Puts `test` to the control that `intent` is mapped to; false when there is none.
  template <class AnyIntent, class Control>
  static bool TestMapped(const std::map<AnyIntent, Control>& mappings, AnyIntent intent,
                         bool (*test)(Control)) {
    const auto mapping = mappings.find(intent);
    return mapping != mappings.end() && test(mapping->second);
  }

  /// The same for an intent that any of several controls holds.
  template <class AnyIntent, class Control>
  static bool TestMapped(const std::map<AnyIntent, std::vector<Control>>& mappings,
                         AnyIntent intent, bool (*test)(Control)) {
    const auto mapping = mappings.find(intent);
    return mapping != mappings.end() && std::ranges::any_of(mapping->second, test);
  }

  static void TurnHeadsetRenderingOff();
  static void CaptureCursor();

 private:
  VP_DESCRIBED(FlatScreenInput);

  Vec3 Internal_GetVelocity(Hand) final { return Vec3::Zero(); }
  Vec3 Internal_GetFinessedVelocity(Hand) final { return Vec3::Zero(); }
  Vec3 Internal_GetAngularVelocity(Hand) final { return Vec3::Zero(); }
  Ref<Transform> Internal_GetHandTransform(Hand hand) final;
  VPTransform Internal_GetHeadTransformInTrackingSpace() final;
};

}  // namespace vp
