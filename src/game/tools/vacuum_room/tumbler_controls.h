/*
 * Holds the grinder panel's state and the parts it drives, and lets other code steer it. The
 * drum's events arrive at private handlers that call SetState, and those of the switch at handlers
 * that call SetDispenseGoo. The current count is read from the drum whenever it is needed; only
 * the count at the start of grinding is stored, for the goo payout.
 */
#pragma once

#include "engine/math/color.h"
#include "engine/scene/transform.h"

namespace vp {

class ButtonCover;
class EnvironmentProperties;
class GrinderDispensedObjectController;
class KnifeSwitchObjBehavior;
class Light;
class Material;
class ObjectButtonReal;
class Renderer;
class Text;
class VPAudioEvent;
class VacuumRoomDoor;
class VacuumTumbler;

/// The vacuum room's panel. It counts what lies in the drum, lets the player grind a full load,
/// and pays that out as goo or as a bunny snack.
class TumblerControls final : public Component {
 public:
  // CollectMore and Ready alternate with the count, and Grinding and Dispensing follow the drum.
  // None of the handlers here enters ForbiddenItems; it takes a caller of SetState, or
  // `startState`.
  enum class TumblerState { Inactive, CollectMore, Ready, Grinding, Dispensing, ForbiddenItems };

  // Ten is already enough; nine is not.
  static constexpr int MIN_ITEMS_IN_TUMBLER_TO_GRIND = 10;
  // Goo per item, so the smallest full load of 10 gives 5.17.
  static constexpr float ITEM_TO_GOO_MULTIPLIER = 0.517f;

  Ref<ObjectButtonReal> doorButton;
  Ref<ObjectButtonReal> grinderButton;
  Ref<Transform> dispenseStartTarget;
  Ref<Transform> dispenseMoveTarget;
  // Change it through SetDispenseGoo, which also swaps the symbols on the panel.
  bool setToGoo = true;
  // These make it ignore a button without changing its look.
  bool DoorButtonSoftDisabled = false;
  bool GrinderButtonSoftDisabled = false;
  /// The story hands over a goo of its own.
  bool DispensesSpecialGooForDaverudInstead = false;

  // Null until a panel has woken.
  static Ref<TumblerControls> Instance() { return s_instance; }
  TumblerState GetCurrentState() const { return _currentState; }
  int GetItemsInTumbler() const;
  bool IsEnoughInTumbler() const { return GetItemsInTumbler() >= MIN_ITEMS_IN_TUMBLER_TO_GRIND; }
  Ref<GrinderDispensedObjectController> GetGrinderDispensedObjectController() const {
    return _grinderDispensedObjectController;
  }

  /// Without `force`, the present state is not entered again.
  void SetState(TumblerState newState, bool force = false);
  // True picks Ready or CollectMore by the count, whatever the present state; false goes to
  // Inactive.
  void TurnOnOffGrinder(bool active);
  void SetDispenseGoo(bool gooNotBunny);
  void SetSwitchToGoo();
  void SetSwitchToBunny();
  void GrinderButtonPressed();
  void DoorButtonPressed();
  void DeactivateAndLockDoorButton();
  void DeactivateAndLockGrinderButton();
  void ActivateAndOpenDoorButton();
  void ActivateAndOpenGrinderButton();
  void OpenDebug();
  void CloseDebug();

 private:
  VP_DESCRIBED(TumblerControls);

  void WhenWoken() override;
  void EveryFrame() override;
  void OnGrinderStart() { SetState(TumblerState::Grinding); }
  // Entering Dispensing also starts the payout routine.
  void OnGrinderStop() { SetState(TumblerState::Dispensing); }
  void OnSwitchToGoo() { SetDispenseGoo(true); }
  void OnSwitchToBunny() { SetDispenseGoo(false); }
  void MakeScreenMaterials();
  float GetGooValue() const { return itemsInTumblerBeforeGrinding * ITEM_TO_GOO_MULTIPLIER; }
  void SetButtons(TumblerState state);
  void SetLights(TumblerState state);
  void SetScreens(TumblerState state);
  std::string GetReadout(TumblerState state) const;
  void BlinkArrow();
  Routine C_Dispense();

  static inline Ref<TumblerControls> s_instance;

  Ref<Text> readOut, itemCountText;
  Ref<Renderer> mainScreenBack, smallScreenBack;
  Ref<Renderer> gooSymbol, bunnySymbol, grinderSymbol, dispensingArrow;
  Color lightColor, darkColor;
  std::vector<Ref<Light>> tumblerLights;
  Ref<Light> tumblerPointLight, dispenseLight;
  Ref<KnifeSwitchObjBehavior> gooBunnySwitch;
  Ref<ButtonCover> dbCover, gbCover;
  Ref<VacuumTumbler> tumbler;
  Ref<VacuumRoomDoor> roomDoor;
  TumblerState startState = TumblerState::CollectMore;
  Ref<GrinderDispensedObjectController> _grinderDispensedObjectController;
  Ref<VPAudioEvent> dispenseSound, vendSound, dispenseBellSound;
  // `dynamicProps` is the working copy that the state changes and the grinding blend write to; the
  // other two are only read.
  Ref<EnvironmentProperties> grindingProps, defaultProps, dynamicProps;

  // Instances made in WhenWoken, the last one shared by the goo, bunny and grinder symbols.
  Ref<Material> mainScreenMat, smallScreenMat, bunnyGooMat;
  TumblerState _currentState = TumblerState::Inactive;
  int itemsInTumblerBeforeGrinding = 0;
  // Whether the arrow was lit in the last frame, so the bell rings once a blink.
  bool dispensingBellPlayedDuringCycle = false;
  RoutineHandle DispensingRoutine;
  float fadein = 0.0f;  // of the grinding look, 0..1
};
VP_ENUM(TumblerControls::TumblerState, Inactive, CollectMore, Ready, Grinding, Dispensing,
        ForbiddenItems);

}  // namespace vp
