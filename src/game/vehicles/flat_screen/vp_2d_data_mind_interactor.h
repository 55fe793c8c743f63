#pragma once

#include <array>
#include <utility>

#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace vp {

class IVP2DInput;
class IVP2DInteractable;
class MeshRenderer;
class VP2DDataBodyController;
class VP2DDataMindHandControl;
class VPObjectCaster;
struct RayHit;

/// The interactor as its hands see it.
class IVP2DInteractor {
 public:
  /// A factor on the data body's next step.
  virtual void OverridePlayerSpeed(float amount) = 0;

 protected:
  ~IVP2DInteractor() = default;
};

/// Sends a free pointer hand, the right one first, to whatever the player clicks.
class VP2DDataMindInteractor final : public Component, public IVP2DInteractor {
 public:
  /// This frame's state of the grab button.
  struct HandInputs {
    /// True for the first to ask after a press.
    bool ConsumeGrabDown() { return std::exchange(_getGrabDown, false); }

    bool _getGrabDown = false;
    bool _getGrabUp = false;
    bool _getGrab = false;
    // At a desk, where no arm can swing or throw, keys do it for a hand that carries something.
    bool _getSwingDown = false;
    bool _getThrowDown = false;
    /// The grab key is a mouse button that pulls the right tool's trigger too.
    bool _grabPullsTrigger = false;
    std::array<bool, 2> _getChangeToolDown{};  ///< By hand: the next tool on that side.
    Ray _aim;                                  ///< Through the dot, from the eye.
    float _reach = 0.0f;                       ///< How far from the eye the dot takes things.
  };

  void OverridePlayerSpeed(float amount) override;
  /// Whether the dot is on a thing within reach that works only while the grab is held, as a
  /// goo pool holds the hand that dips in it.
  bool IsOnAHeldHandle() const;
  /// Whether the dot is on a thing that a hand could take or use, but from further off than the
  /// hands reach: the body must come closer first.
  bool IsOnAThingBeyondReach() const { return _isBeyondReach; }
  /// The dot is on a thing that a free hand would take or use with a click.
  bool IsOnAThingWithinReach() const { return _isShowingReach; }
  /// Whether the dot is on a thing that a swing of what is carried would not reach from here.
  bool IsOnAThingBeyondASwing() const;
  /// Whether a hand carries the extinguisher and the dot lies on a thing that its spray does not
  /// reach from here.
  bool IsOnAThingBeyondTheSpray() const;
  /// Whether a hand carries a battery and the dot lies on a free port of the grid within reach,
  /// into which a click puts it.
  bool IsOnAPortForTheBattery() const;
  /// Whether a hand carries a battery and the dot lies on a free port of the grid that is too far
  /// off to put it in from here.
  bool IsOnAPortForTheBatteryBeyondReach() const;
  /// Whether the dot lies, within reach, on a battery's lead, which a click turns on by a quarter.
  bool IsOnABatteryLead() const;
  static void SetLayer(const IVP2DInteractable& interactable, int layer);
  /// Both hands put down what they carry.
  void PutDownWhatIsCarried();

 private:
  VP_DESCRIBED(VP2DDataMindInteractor);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void Point();
  /// What cannot be taken by itself, such as an extinguisher's nozzle parked on its body.
  static bool IsUntakeablePart(const IVP2DInteractable& target);
  /// A click on such a part goes to the nearest thing beside the dot's point that can be taken:
  /// the extinguisher's body under its nozzle.
  void TakeWhatItIsPartOf(RayHit& hit);
  /// An arm ring that the hand on its side holds already, which a click there lets go of.
  bool IsARingInItsHand(const IVP2DInteractable& target) const;

  /// Whether what the dot is on, past the hands' reach, is a thing that they could take or use.
  bool LooksBeyondReach() const;
  bool CarriesABattery() const;

  static constexpr int kMaxNearParts = 8;
  /// How far past the hands' reach the dot still tells a thing to come closer to, in metres: about
  /// the length of a room.
  static constexpr float kSightBeyondReach = 12.0f;
  static constexpr float kPartReach = 0.1f;  // metres from the dot's point
  void HandleClick(IVP2DInteractable& target, const RayHit& hit);
  /// The dot grows and takes the in-reach look while what lies under it can be taken or used from
  /// where the body stands, and is a plain dot otherwise.
  void ShowReach(bool isInReach);

  Ref<VPObjectCaster> _caster;
  Ref<VP2DDataBodyController> _player;
  Ref<VP2DDataMindHandControl> _leftHandControl;
  Ref<VP2DDataMindHandControl> _rightHandControl;
  Ref<Transform> _aimDot;
  Ref<MeshRenderer> _inReachLook;  // a part of the dot, shown while what lies under it is in reach
  float _inReachScale = 2.0f;      // of the dot's own size

  Ref<IVP2DInteractable> _mostRecentTarget;
  Ref<IVP2DInteractable> _oldTarget;
  HandInputs _handInputs;
  Ref<IVP2DInput> _2dInput;
  Vec3 _plainScale;
  bool _isShowingReach = false;
  bool _isBeyondReach = false;
};

}  // namespace vp
