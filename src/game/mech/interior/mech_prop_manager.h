#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/scene/component.h"
#include "game/core/logging/wren_channel_handle.h"

namespace vp {

class FireExtinguisher;
class VPObject;
class VPRoom;

/// The loose props of one room of the mech. It offers them to larvae, and puts back those that get
/// lost. It stands beside the `VPRoom`.
class MechRoomPropManager final : public Component {
 public:
  static inline std::unordered_map<Ref<VPRoom>, Ref<MechRoomPropManager>> roomsToPropManagers;
  static inline std::unordered_map<Ref<VPObject>, Ref<MechRoomPropManager>> propsToManagers;
  /// The channel of the room managers' log lines.
  static inline const WrenChannelHandle wChannel{"Mech Prop Managers", 0};

  // Found when it wakes.
  std::vector<Ref<VPObject>> props;
  Ref<VPRoom> room;
  /// Chosen when it starts.
  std::vector<Ref<VPObject>> infestableProps;

  /// Prefers a prop without larvae, and then the one with the fewest. May be empty.
  Ref<VPObject> GetRandomInfestableProp(bool allowMultipleInfestation) const;

 private:
  VP_DESCRIBED(MechRoomPropManager);

  /// A prop must exceed this half size on every axis for a larva to fit.
  static constexpr float k_tooSmallPropDimensionThreshold = 0.08f;

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  bool HasEscaped(const VPObject& prop) const;

  std::vector<Ref<Transform>> parentsToSearchForProps;
  std::vector<Ref<VPObject>> extraIndividualProps;
  float escapeCheckInterval = 2.0f;  // seconds
  Ref<VPRoom> tumblerRoom;           // props in there are left alone

  float nextEscapeCheckTimestamp = 0.0f;
};

/// The way to the props of all the mech's rooms.
class MechPropManager final : public Component {
 public:
  Ref<FireExtinguisher> fireExtinguisher;
  /// In the interior's coordinates. A prop outside it has escaped.
  Bounds propOutOfWorldBounds{{0.0f, 0.0f, -6.0f}, {14.0f, 14.0f, 14.5f}};
  Ref<MechRoomPropManager> mainRoomProps, serverProps, bushUpperProps, bushLowerProps,
      rezovudovProps, zodidaProps, batteryProps, vacuumProps;
  /// Set when it wakes. That of a room which the mech lacks is empty.
  std::array<Ref<MechRoomPropManager>, 8> roomManagers;

 private:
  VP_DESCRIBED(MechPropManager);

  void WhenWoken() override;
};

}  // namespace vp
