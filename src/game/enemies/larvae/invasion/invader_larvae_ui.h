#pragma once

#include <limits>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/math/vp_transform.h"

namespace vp {

class LarvaeInvasionManager;
class Material;
class MechRoomPropManager;
class ObjectButtonReal;
class Renderer;
class Text;
class VPAudioEvent;
class VPObject;

/// The invader display of the interior: a hologram over a shelf that mirrors the rooms, the data
/// body, the roommates and a beacon for each invader, with a blinking alert and a list by room. The
/// shelf holds a mallet and an umbrella to kill invaders with, and the button that ends a lockdown
/// early. It rises by itself for a lockdown, and for a while when the wall button is pressed.
class InvaderLarvaeUI final : public Component {
 public:
  /// Seconds that a wall-button press keeps the display up.
  static constexpr float kButtonShowDuration = 25.0f;

  Ref<Text> alertText;
  Ref<Text> roomReadout;
  Ref<SceneObject> uiRoot;
  /// Moves down and back.
  Ref<Transform> shelfRoot;
  /// Slides out and back.
  Ref<Transform> shelfFrontPanel;
  /// Active while the display is up.
  Ref<SceneObject> shelfHideRoot;
  Ref<Transform> holoCone;
  Ref<SceneObject> holoRoot;
  Ref<Material> invadedMat;
  Ref<Material> defaultMat;
  Ref<VPObject> mallet;
  Ref<VPObject> umbrellaTool;
  Ref<VPAudioEvent> ArmoryOpenSFX;
  Ref<VPAudioEvent> ArmoryCloseSFX;
  Ref<ObjectButtonReal> overrideButton;
  Ref<Transform> overrideButtonRoot;
  Ref<Transform> overrideButtonHiddenTrans;
  Ref<ObjectButtonReal> WallButton;

  // Each miniature with the props of the room it shows.
  Ref<Renderer> BatteryRoom;
  Ref<MechRoomPropManager> BatteryPropRoom;
  Ref<Renderer> BushLowerRoom;
  Ref<MechRoomPropManager> BushLowerPropRoom;
  Ref<Renderer> BushUpperRoom;
  Ref<MechRoomPropManager> BushUpperPropRoom;
  Ref<Renderer> ZodidaRoom;
  Ref<MechRoomPropManager> ZodidaPropRoom;
  Ref<Renderer> RezovudovRoom;
  Ref<MechRoomPropManager> RezovudovPropRoom;
  Ref<Renderer> MainRoom;
  Ref<MechRoomPropManager> MainPropRoom;
  Ref<Renderer> ServerRoom;
  Ref<MechRoomPropManager> ServerPropRoom;
  Ref<Renderer> DaverudRoom;
  Ref<MechRoomPropManager> DaverudPropRoom;

  Ref<Renderer> VudavMarker;  ///< The Daverud.
  Ref<Renderer> DripMarker;   ///< The data body.
  Ref<Renderer> RezovudovMarker;
  Ref<Renderer> BushMarker;
  Ref<Renderer> ZodidaMarker;
  /// One for each invader shown.
  std::vector<Ref<Renderer>> larvaBeacons;

  /// Once, by the invasion manager as it wakes.
  void Initialize();
  /// The alert, the room list and the miniatures' materials.
  void UpdateReadout();
  /// Only a change of state moves it.
  void SetOverrideButtonEnabled(bool enableOverride);
  /// Shows as many roommates as the story has met, and raises the display.
  void HologramSetup();

  /// The wall button is held, or was pressed less than 25 pause-friendly seconds ago.
  bool ButtonRecentlyPressed() const;
  bool HoloUp() const;
  bool IsOverrideButtonEnabled() const { return overrideButtonIsEnabled; }
  bool IsInitialized() const { return initialized; }
  /// How many roommates the miniature shows, 1 to 4; 0 until it first rises.
  int GetStage() const { return stage; }
  bool IsHidingOrShowing() const;

 private:
  VP_DESCRIBED(InvaderLarvaeUI);

  struct Miniature {
    Ref<Renderer> renderer;
    Ref<MechRoomPropManager> room;
  };

  void EveryFrame() override;
  void WhenDestroyed() override;

  std::vector<Miniature> Miniatures() const;
  void UpdateRoomMaterials();
  void OnWallButtonPressed();
  void OnToolDropped(Ref<VPObject> tool, const VPTransform& home, Ref<Transform> homeParent);
  void ReturnToolHome(VPObject& tool, const VPTransform& home, Ref<Transform> homeParent);
  void UpdateMarkers();
  void UpdateBeacons();
  /// The next attempt is `retryAfter` seconds later when it did not play.
  void TryLarvaeKillingToolsBark(float retryAfter);
  void StartHideShow(Routine routine);
  Routine C_Show();
  Routine C_Hide();

  Ref<LarvaeInvasionManager> invasionManager;
  Ref<Transform> vudavT;
  Ref<Transform> rezovudovT;
  Ref<Transform> bushT;
  Ref<Transform> zodidaT;
  Ref<Transform> dripT;
  int stage = 0;
  float lastButtonPressTimeStamp = -999.0f;  ///< Pause-friendly seconds.
  Vec3 panelStartLocalPos;
  Vec3 panelEndLocalPos;
  Vec3 shelfStartLocalPos;
  Vec3 shelfEndLocalPos;
  VPTransform malletStart;
  VPTransform umbrellaStart;
  Ref<Transform> malletStartParent;
  Ref<Transform> umbrellaStartParent;
  RoutineHandle hideShowRoutine;
  RoutineHandle showOverrideButtonTween;
  VPTransform overrideButtonVisibleTrans;
  bool overrideButtonIsEnabled = false;
  bool initialized = false;
  /// Pause-friendly seconds; none before the display first rises.
  float NextLarvaeBarkAttempt = std::numeric_limits<float>::max();
};

}  // namespace vp
