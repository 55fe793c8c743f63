/*
 * Runs the grinder panel as a state machine, in which SetState alone changes the state and then
 * redoes the lights, buttons and screens. While the panel waits, EveryFrame chooses between
 * CollectMore and Ready by the drum's count. The grinder button starts the drum, whose start and
 * stop events lead to Grinding and Dispensing. C_Dispense then pays out, rests and returns to the
 * waiting states. WhenWoken must make the screen materials before the first SetState, which tints
 * them.
 */
#include "game/tools/vacuum_room/tumbler_controls.h"

#include "engine/math/noise.h"
#include "engine/render/light.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/buttons/button_cover.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/objects/controls/knife_switch.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/tools/goo/grinder_dispensed_object_controller.h"
#include "game/tools/vacuum_room/vacuum_room_door.h"
#include "game/tools/vacuum_room/vacuum_tumbler.h"
#include "game/tools/vacuum_room/vacuum_valve.h"

namespace vp {

VP_DESCRIBE(TumblerControls, Component) {
  VP_FIELDS(readOut, mainScreenBack, smallScreenBack, lightColor, darkColor, tumblerLights,
            tumblerPointLight, dispenseLight, itemCountText, gooBunnySwitch, doorButton,
            grinderButton, dbCover, gbCover, tumbler, roomDoor, startState, gooSymbol, bunnySymbol,
            grinderSymbol, dispensingArrow, _grinderDispensedObjectController, dispenseSound,
            vendSound, dispenseBellSound, dispenseStartTarget, dispenseMoveTarget, grindingProps,
            defaultProps, dynamicProps);
  VP_OPERATIONS(TurnOnOffGrinder, SetDispenseGoo, SetSwitchToGoo, SetSwitchToBunny,
                GrinderButtonPressed, DoorButtonPressed, DeactivateAndLockDoorButton,
                DeactivateAndLockGrinderButton, ActivateAndOpenDoorButton,
                ActivateAndOpenGrinderButton, OpenDebug, CloseDebug);
  VP_READOUT("state", self.GetCurrentState());
}

namespace {

using enum TumblerControls::TumblerState;

// Seconds.
constexpr float kDoorCoverDelay = 0.3f;
constexpr float kCoverDelay = 0.5f;
constexpr float kSlowCoverDelay = 1.0f;
constexpr float kLookFadeTime = 3.0f;
constexpr float kVendTime = 2.0f;
constexpr float kRestTime = 30.0f;

constexpr float kBlinkRate = 6.0f;  // radians per second

void SetButton(ObjectButtonReal& button, ButtonCover& cover, bool active, bool animated,
               float delay) {
  button.SetButtonActive(active);
  active ? cover.Open(animated, delay) : cover.Close(animated, delay);
}

void Lock(Ref<ObjectButtonReal> button, Ref<ButtonCover> cover) {
  // Without a button this does nothing, and the cover is not touched.
  if (button) SetButton(*button, *cover, false, true, 0.0f);
}

void Unlock(Ref<ObjectButtonReal> button, Ref<ButtonCover> cover) {
  // A button that is already active is left alone, so its cover is not told to open again.
  if (button && !button->IsButtonActive()) SetButton(*button, *cover, true, true, kCoverDelay);
}

}  // namespace

void TumblerControls::WhenWoken() {
  // The first panel stays the instance; a later one logs the error and is still set up below.
  if (s_instance) {
    Log::Error("Why is there more than one TumblrControls?");
  } else {
    s_instance = this;
  }
  grinderButton->OnButtonRelease.Add(*this, &TumblerControls::GrinderButtonPressed);
  doorButton->OnButtonPress.Add(*this, &TumblerControls::DoorButtonPressed);
  tumbler->OnTumblerStart.Add(*this, &TumblerControls::OnGrinderStart);
  tumbler->OnTumblerStop.Add(*this, &TumblerControls::OnGrinderStop);
  gooBunnySwitch->SwitchDown.Add(*this, &TumblerControls::OnSwitchToBunny);
  gooBunnySwitch->SwitchUp.Add(*this, &TumblerControls::OnSwitchToGoo);

  MakeScreenMaterials();
  SetDispenseGoo(true);
  gooBunnySwitch->HardSetUp();
  _grinderDispensedObjectController->Initialize();
  // Forced, because a `startState` of Inactive equals the initial state and would otherwise return
  // before the look is set.
  SetState(startState, true);
}

void TumblerControls::MakeScreenMaterials() {
  using namespace VPMaterialManagerExtensions;
  mainScreenMat = AssignMaterialInstance(mainScreenBack);
  smallScreenMat = AssignMaterialInstance(smallScreenBack);
  bunnyGooMat = AssignMaterialInstance(bunnySymbol);
  // The goo and grinder symbols take over the bunny's material instance, so SetScreens tints all
  // three with one call.
  SetBaseMaterial(gooSymbol, bunnyGooMat);
  SetBaseMaterial(grinderSymbol, bunnyGooMat);
  for (Ref<Material> material : {mainScreenMat, smallScreenMat, bunnyGooMat}) {
    SetSharedFloat(material, VPGlobalConstants::overrideVertexColorWeightPropId, 1.0f);
  }
}

int TumblerControls::GetItemsInTumbler() const {
  return static_cast<int>(tumbler->vacuumValve->_objectsInTumbler.size());
}

void TumblerControls::SetState(TumblerState newState, bool force) {
  // EveryFrame asks for CollectMore or Ready every frame; this return keeps the look and the
  // covers from being redone each time.
  if (newState == _currentState && !force) return;
  _currentState = newState;
  // Each state starts from the default look, so the grinding look is gone as soon as Grinding is
  // left.
  dynamicProps->CopyFrom(*defaultProps);
  if (newState == Grinding) {
    // Counted as the grinding starts, because the payout is worked out later, when the drum's
    // contents may have changed.
    itemsInTumblerBeforeGrinding = GetItemsInTumbler();
    fadein = 0.0f;
    // The door only has a toggle here, so a closed one must be left alone or it would open.
    if (roomDoor->IsOpen()) roomDoor->ToggleDoor();
  }
  SetLights(newState);
  SetButtons(newState);
  SetScreens(newState);
  // Both states run the same routine, which brings the panel back to CollectMore or Ready after
  // about 2 + 30 = 32 seconds.
  if (newState == Dispensing || newState == ForbiddenItems) {
    DispensingRoutine = GlobalCoroutineContainer::AddThread(C_Dispense(), this);
  }
}

// Dispensing leaves only the dispense light on, while ForbiddenItems has all of them on.
void TumblerControls::SetLights(TumblerState state) {
  for (Ref<Light> light : tumblerLights) light->SetEnabled(state != Dispensing);
  dispenseLight->SetEnabled(state == Dispensing || state == ForbiddenItems);
  tumblerPointLight->SetEnabled(state == Ready || state == Grinding || state == ForbiddenItems);
}

void TumblerControls::SetButtons(TumblerState state) {
  // Going Inactive moves the covers without animation.
  const bool animated = state != Inactive;
  const bool doorWorks = state == CollectMore || state == Ready || state == Dispensing;
  const bool hasGround = state == Grinding || state == Dispensing;
  SetButton(*doorButton, *dbCover, doorWorks, animated, kDoorCoverDelay);
  // Only Ready opens this cover, so the slow delay of one second applies to closing it, in
  // Grinding and Dispensing.
  SetButton(*grinderButton, *gbCover, state == Ready, animated,
            hasGround ? kSlowCoverDelay : kCoverDelay);
}

void TumblerControls::SetScreens(TumblerState state) {
  // Text and symbols take the opposite of the screen's colour, so they stand out in either scheme.
  const bool inverted = state == Inactive || state == CollectMore || state == ForbiddenItems;
  const Color screen = inverted ? darkColor : lightColor;
  const Color ink = inverted ? lightColor : darkColor;
  const PropertyId tint = VPGlobalConstants::overrideVertexColorPropId;
  VPMaterialManagerExtensions::SetSharedColor(mainScreenMat, tint, screen);
  VPMaterialManagerExtensions::SetSharedColor(smallScreenMat, tint, screen);
  VPMaterialManagerExtensions::SetSharedColor(bunnyGooMat, tint, ink);

  // Off on entry to any state; BlinkArrow turns it on while Dispensing or ForbiddenItems lasts.
  dispensingArrow->SetEnabled(false);
  grinderSymbol->SetEnabled(state == Grinding);
  itemCountText->SetEnabled(state == CollectMore || state == Ready || state == Grinding);
  itemCountText->SetColor(ink);
  readOut->SetColor(ink);
  readOut->SetText(GetReadout(state));
}

std::string TumblerControls::GetReadout(TumblerState state) const {
  switch (state) {
    case Inactive:
      break;
    case CollectMore:
      // The number itself is in `itemCountText`, which EveryFrame refreshes.
      return "Please Collect More: ";
    case Ready:
      return "Ready to Grind";
    case Grinding:
      return "Processing";
    case Dispensing:
      // The goo value has two decimals: 12 items give 12 * 0.517 = 6.204, shown as 6.20.
      return setToGoo ? fmt::format("Now Dispensing\n{:.2f} Vidovid", GetGooValue())
                      : "Now Dispensing\nBunny Snack";
    case ForbiddenItems:
      return "Forbidden Items Detected";
  }
  return "";
}

void TumblerControls::EveryFrame() {
  if (_currentState == CollectMore || _currentState == Ready) {
    // Chooses again by the present count, so a drum that drops from 10 items to 9 goes from Ready
    // back to CollectMore.
    TurnOnOffGrinder(true);
    dispensingBellPlayedDuringCycle = false;
  } else if (_currentState == Grinding) {
    fadein = Math::Clamp01(fadein + Time::Delta() / kLookFadeTime);
    // The noise makes the look flicker and `fadein` limits it: 1.5 seconds into the 3, a noise
    // value of 0.6 blends in 0.3 of the grinding look.
    dynamicProps->Blend(*defaultProps, *grindingProps,
                        Noise::Perlin(0.0f, 2.0f * Time::Now()) * fadein);
  } else if (_currentState != Inactive) {
    BlinkArrow();
  }
  itemCountText->SetText(VPGlobalConstants::GetDoubleDigitStringFromInt(GetItemsInTumbler()));
}

void TumblerControls::BlinkArrow() {
  // At 6 radians a second a full blink takes about 1.05 seconds, and the arrow is lit for half of
  // it.
  const bool isLit = Math::Sin(kBlinkRate * Time::Now()) > 0.0f;
  dispensingArrow->SetEnabled(isLit);
  // Rings only on the frame when the arrow goes from dark to lit, not for as long as it is lit.
  if (isLit && !dispensingBellPlayedDuringCycle) dispenseBellSound->PlayOnSelf();
  dispensingBellPlayedDuringCycle = isLit;
}

Routine TumblerControls::C_Dispense() {
  Log::Info("Dispense routine");
  vendSound->PlayOnSelf();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kVendTime, this);
  dispenseSound->PlayOnSelf();
  // Read after the vend time, so a switch flipped during those two seconds still decides what
  // comes out.
  if (!setToGoo) {
    _grinderDispensedObjectController->DispenseBunny();
  } else if (!DispensesSpecialGooForDaverudInstead) {
    // Skipped when the story supplies its own goo; the sounds and waits run all the same.
    _grinderDispensedObjectController->DispenseGoo(GetGooValue());
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kRestTime, this);
  TurnOnOffGrinder(true);
}

void TumblerControls::TurnOnOffGrinder(bool active) {
  SetState(!active ? Inactive : IsEnoughInTumbler() ? Ready : CollectMore);
}

void TumblerControls::SetDispenseGoo(bool gooNotBunny) {
  gooSymbol->SetEnabled(gooNotBunny);
  bunnySymbol->SetEnabled(!gooNotBunny);
  setToGoo = gooNotBunny;
}

void TumblerControls::SetSwitchToGoo() { gooBunnySwitch->ForceToPosition(false); }

void TumblerControls::SetSwitchToBunny() { gooBunnySwitch->ForceToPosition(true); }

void TumblerControls::GrinderButtonPressed() {
  // The state is not changed here: OnGrinderStart does that when the drum raises its start event.
  if (!GrinderButtonSoftDisabled && _currentState == Ready) tumbler->StartTumbler();
}

void TumblerControls::DoorButtonPressed() {
  if (!DoorButtonSoftDisabled) roomDoor->ToggleDoor();
}

// Lasts until the next state change, when SetButtons sets both buttons by state again. The same
// goes for the three methods after it.
void TumblerControls::DeactivateAndLockDoorButton() { Lock(doorButton, dbCover); }

void TumblerControls::DeactivateAndLockGrinderButton() { Lock(grinderButton, gbCover); }

void TumblerControls::ActivateAndOpenDoorButton() { Unlock(doorButton, dbCover); }

void TumblerControls::ActivateAndOpenGrinderButton() { Unlock(grinderButton, gbCover); }

// Moves the covers only; whether the buttons are active stays as it was.
void TumblerControls::OpenDebug() {
  dbCover->Open(true, 0.0f);
  gbCover->Open(true, 0.0f);
}

void TumblerControls::CloseDebug() {
  dbCover->Close(true, 0.0f);
  gbCover->Close(true, 0.0f);
}

}  // namespace vp
