#pragma once

#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "game/objects/object/vp_object.h"

namespace vp {

class Animator;
class Renderer;
class VudeSequence;

/// The show's table, which turns a seat further for each date.
class GameShowTable final : public Component {
 public:
  static constexpr float kTurnDegrees = 45.0f;

  /// Maps the turn's time, 0 to 1, to its share.
  Curve rotationCurve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

  RoutineHandle RotateTable(float time);
  /// Turns `root` a seat further about its local up axis, along `curve`, over `time` seconds.
  static Routine TurnASeat(Ref<Transform> root, Curve curve, float time);

 private:
  VP_DESCRIBED(GameShowTable);

  Routine C_Rotate(float time);
};

/// The bar's tables, which open for the show.
class TinasBarManger final : public Component {
 public:
  std::vector<Ref<Animator>> tableAnimators;

  void TableAnimations(bool shouldOpen);

 private:
  VP_DESCRIBED(TinasBarManger);
};

/// A chase of coloured lights for the show's intro.
class GameshowIntroVisuals final : public Component {
 public:
  std::vector<Ref<Renderer>> fakeLights;

  /// No handle without lights.
  RoutineHandle PlayVisuals();

 private:
  VP_DESCRIBED(GameshowIntroVisuals);

  Routine C_Chase();
};

/// A snack of the show, which tells the date when the player offers or throws it.
class VPVudeFoodObject final : public VPObject {
 public:
  Ref<VudeSequence> datingSequence;
  bool droppedByPlayer = false;

  void OnGrabbed();
  void SetDroppedRecently() { droppedByPlayer = true; }

 protected:
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(VPVudeFoodObject);
};

/// A drink of the show, which tells the date when the player takes it.
class VPVudeDrinkObject final : public VPObject {
 public:
  Ref<VudeSequence> datingSequence;
  bool droppedByPlayer = false;

  void ForwardGrabDrink();
  void SetDroppedRecently() { droppedByPlayer = true; }

 protected:
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(VPVudeDrinkObject);
};

}  // namespace vp
