#pragma once

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/chapters/interior/zozivo/rat_vent_id.h"

namespace vp {

namespace Curvanta {
class BezierSpline;
}
class VPAudioEvent;
class VPRoom;

/// A duct opening of the mech's interior through which Zozivo comes out. He slides along its
/// spline from t = 0 to t = 1, where he stays to watch; a grate, when there is one, swings open
/// while he is there, and a puddle of his goo grows under him.
class RatVent final : public Component {
 public:
  using Id = RatVentId;

  /// Seconds that the puddle takes to grow or to shrink.
  static constexpr float kPuddleSeconds = 10.0f;

  Id id = Id::Anonymous;
  /// The room that the vent opens into.
  Ref<VPRoom> myRoom;
  Ref<Curvanta::BezierSpline> movementSpline;
  /// This vent's factor on the rat's speed.
  float moveSpeed = 1.0f;
  /// Zozivo only passes through; he never stays here.
  bool movementOnly = false;
  /// Zozivo is at this vent.
  bool occupied = false;
  Event<> OnTravel;

  /// The spline's first point: every distance between the player and a vent is measured to it.
  Vec3 EndPoint() const;
  Ref<Transform> VentOpening() const { return ventOpening; }

  /// Opens the grate and grows the puddle, unless already occupied.
  void Occupy();
  /// Closes the grate and shrinks the puddle from wherever it has got to.
  void Leave();
  /// Raised each time Zozivo starts moving along this vent.
  void Travel();
  /// Swing the grate whether or not Zozivo is here; without a grate they do nothing.
  void OpenVent();
  void CloseVent();

 private:
  VP_DESCRIBED(RatVent);

  void WhenWoken() override;
  void WhenStarted() override;
  void WhenDestroyed() override;

  void StartGrate(bool open);
  Routine C_SwingGrate(bool open);
  void StartPuddle(bool grow);
  Routine C_GrowPuddle();
  Routine C_ShrinkPuddle();
  bool HasPuddle() const;
  Routine C_TestLoop();

  // The grate. The open position is given as an offset from the closed one, and becomes a local
  // position as the vent wakes.
  Ref<Transform> ventOpening;
  Vec3 ventOpenPosition;
  /// Local Euler angles, in degrees.
  Vec3 ventOpenRotation;
  Curve openingCurve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  Curve closingCurve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  Ref<VPAudioEvent> openingSound;
  Ref<VPAudioEvent> closingSound;
  /// Seconds for one opening or closing.
  float openSpeed = 1.0f;
  Vec3 ventStartPosition;
  Vec3 ventStartRotation;
  RoutineHandle grateRoutine;

  Ref<SceneObject> zozivoPuddle;
  Vec3 puddleFullScale{0.666f, 0.666f, 0.666f};
  RoutineHandle puddleRoutine;

  /// Opens and shuts the grate whenever the player comes near: for trying a vent out only.
  bool testModeEnabled = false;
};

}  // namespace vp
