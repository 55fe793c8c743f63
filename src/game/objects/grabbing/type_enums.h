#pragma once

#include "engine/base/enum.h"

namespace vp {

class IGrabber;
class VPObjectBehavior;

/// One bit for each class of grabber, under the name of its description.
enum class IGrabberTypes {
  All = -1,
  ClawManipulator = 1 << 0,
  DebugDummyGrabber = 1 << 1,
  MindHandTool = 1 << 2,
  NpcHand = 1 << 3,
  DaverudCane = 1 << 4,
  PuppetTool = 1 << 5,
  VP2DDataMindHandControl = 1 << 6,
  UmbrellaGrabTool = 1 << 7,
};
VP_ENUM(IGrabberTypes, All, ClawManipulator, DebugDummyGrabber, MindHandTool, NpcHand, DaverudCane,
        PuppetTool, VP2DDataMindHandControl, UmbrellaGrabTool);
VP_FLAGS(IGrabberTypes);

/// The same for the classes of object behaviour that content can pick among.
enum class VPObjectBehaviorTypes {
  AlligatorClip = 1 << 0,
  AnalogMechThrottle = 1 << 1,
  Battery = 1 << 2,
  BBQLighterBehaviour = 1 << 3,
  BushObjBehavior = 1 << 4,
  ControllerStateIndicator = 1 << 5,
  Razoze = 1 << 6,
  CroquetBall = 1 << 7,
  CroquetMalletBehaviour = 1 << 8,
  HookTargetObjBehavior = 1 << 9,
  KnifeSwitchObjBehavior = 1 << 10,
  KnobBehavior = 1 << 11,
  MechArmHandle = 1 << 12,
  MechPulleyObjBehavior = 1 << 13,
  MechThrottle = 1 << 14,
  MechTransitionButtonController = 1 << 15,
  MindMechArmLever = 1 << 16,
  ObjectContinuousThrottle = 1 << 17,
  PinballPlunger = 1 << 18,
  PlantObjBehavior = 1 << 19,
  PlugObjBehavior = 1 << 20,
  PotObjBehavior = 1 << 21,
  PottableObjBehavior = 1 << 22,
  VPHeadset = 1 << 23,
  ShardObjBehavior = 1 << 24,
  SnappableObjBehavior = 1 << 25,
  TurnKeyObjBehavior = 1 << 26,
  UmbrellaToolBehaviour = 1 << 27,
  WaterCanObjBehavior = 1 << 28,
  YoleObjBehavior = 1 << 29,
};
VP_ENUM(VPObjectBehaviorTypes, AlligatorClip, AnalogMechThrottle, Battery, BBQLighterBehaviour,
        BushObjBehavior, ControllerStateIndicator, Razoze, CroquetBall, CroquetMalletBehaviour,
        HookTargetObjBehavior, KnifeSwitchObjBehavior, KnobBehavior, MechArmHandle,
        MechPulleyObjBehavior, MechThrottle, MechTransitionButtonController, MindMechArmLever,
        ObjectContinuousThrottle, PinballPlunger, PlantObjBehavior, PlugObjBehavior, PotObjBehavior,
        PottableObjBehavior, VPHeadset, ShardObjBehavior, SnappableObjBehavior, TurnKeyObjBehavior,
        UmbrellaToolBehaviour, WaterCanObjBehavior, YoleObjBehavior);
VP_FLAGS(VPObjectBehaviorTypes);

/// Marks a field as a set of bits of an enumeration.
struct EnumMaskAttribute {
  const EnumTable* enumType;
};

struct IGrabberTypeMask : EnumMaskAttribute {
  IGrabberTypeMask() : EnumMaskAttribute{&DescribedEnum(IGrabberTypes{})} {}
};

struct VPObjectBehaviorTypeMask : EnumMaskAttribute {
  VPObjectBehaviorTypeMask() : EnumMaskAttribute{&DescribedEnum(VPObjectBehaviorTypes{})} {}
};

/// The bit of the exact class. Both throw for a class that has none.
namespace TypeEnumExtensions {
IGrabberTypes GetTypeEnum(const IGrabber& grabber);
VPObjectBehaviorTypes GetTypeEnum(const VPObjectBehavior& behaviour);
}  // namespace TypeEnumExtensions

}  // namespace vp
