/*
 * Runs a display in the mech that unfolds a shelf with two tools and a miniature of the interior,
 * on which rooms, roommates and larvae are marked. Initialize must come first: it records the rest
 * poses and hooks up the lockdown events, the wall button and the tools. A lockdown or a button
 * press leads through HologramSetup to C_Show; once neither holds the display up, EveryFrame
 * starts C_Hide. Whether it is up is read from the active flag of shelfHideRoot, and
 * hideShowRoutine holds the one animation in progress.
 */
#include "game/enemies/larvae/invasion/invader_larvae_ui.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/invasion/interior_larvae_brain.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(InvaderLarvaeUI, Component) {
  VP_FIELDS(alertText, roomReadout, uiRoot, shelfRoot, shelfFrontPanel, shelfHideRoot, holoCone,
            holoRoot, invadedMat, defaultMat, mallet, umbrellaTool, ArmoryOpenSFX, ArmoryCloseSFX,
            overrideButton, overrideButtonRoot, overrideButtonHiddenTrans, WallButton);
  VP_FIELDS(BatteryRoom, BatteryPropRoom, BushLowerRoom, BushLowerPropRoom, BushUpperRoom,
            BushUpperPropRoom, ZodidaRoom, ZodidaPropRoom, RezovudovRoom, RezovudovPropRoom,
            MainRoom, MainPropRoom, ServerRoom, ServerPropRoom, DaverudRoom, DaverudPropRoom);
  VP_FIELDS(VudavMarker, DripMarker, RezovudovMarker, BushMarker, ZodidaMarker, larvaBeacons);
  VP_OPERATIONS(UpdateReadout, SetOverrideButtonEnabled, HologramSetup);
}

namespace {

constexpr Vec3 kPanelTravel{0.0f, 0.0f, 1.3f};  // local units, out
constexpr Vec3 kShelfTravel{0.0f, 0.5f, 0.0f};  // local units, down
constexpr float kRecentPressReset = -9999.0f;

// The steps run one after another. Opening takes 0.95 + 1.2 + 0.9 = 3.05 seconds and closing 0.4 +
// 0.5 + 0.3 = 1.2, apart from the single frames waited for at the end.
constexpr float kShelfDownTime = 0.95f;
constexpr float kPanelOutTime = 1.2f;
constexpr float kHoloOnTime = 0.9f;
constexpr float kHoloOffTime = 0.4f;
constexpr float kPanelInTime = 0.5f;
constexpr float kShelfUpTime = 0.3f;
constexpr float kOverrideButtonTime = 1.0f;

// The onboard AI's bark about the killing tools: its cooldown, and when to try again.
constexpr float kBarkCooldown = 10.0f;
constexpr float kBarkAfterPlayed = 180.0f;
constexpr float kBarkRetryWhileUp = 27.0f;
constexpr float kBarkRetryOnShow = 20.0f;

constexpr float kAlertBlinkOn = 0.5f;  // of each engine second

constexpr std::string_view kRoomPrefix = "ROOM_";

// These overloads accept null, so a part that is not assigned is simply skipped.
void SetActive(const Ref<Renderer>& renderer, bool active) {
  if (renderer) renderer->GetSceneObject()->SetActive(active);
}

void SetActive(const Ref<VPObject>& object, bool active) {
  if (object) object->GetSceneObject()->SetActive(active);
}

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void PlaySound(const Ref<VPAudioEvent>& sound, const Ref<Transform>& at) {
  if (sound) sound->PlayEvent(at);
}

/// The miniature mirrors the interior one to one in its own space.
void Mirror(const Ref<Renderer>& marker, const Ref<Transform>& tracked) {
  if (!marker || !tracked) return;
  Transform& t = *marker->GetTransform();
  // World values are written as local ones, so the marker's parent does the shrinking: under a
  // parent scaled to 0.01, something 4 metres along an axis appears 4 centimetres along it.
  t.SetLocalPosition(tracked->GetPosition());
  t.SetLocalRotation(tracked->GetRotation());
}

Ref<Transform> NpcTransform(const RoommateCoordinator& roommates, Roommate which) {
  const Ref<RoommateBrain> brain = roommates.GetRoommate(which);
  return brain && brain->npc ? brain->npc->GetTransform() : nullptr;
}

// Cuts off whatever precedes the prefix: "Mech_ROOM_Main" gives "ROOM_Main". A name without the
// prefix is returned whole.
std::string RoomLabel(const MechRoomPropManager& room) {
  const std::string& name = room.GetSceneObject()->GetName();
  const size_t at = name.find(kRoomPrefix);
  return at == std::string::npos ? name : name.substr(at);
}

/// Springs `part` from where it stands to `to`, in its parent's space.
RoutineHandle SpringTo(Ref<Component> owner, Ref<Transform> part, Vec3 to, float seconds) {
  const Vec3 from = part->GetLocalPosition();
  return ZoExtensions::zoTween(
      owner,
      [part, from, to](float t) {
        // Elastic easing overshoots 1 before it settles, and a clamped lerp would cut the spring
        // off. At an eased value of 1.1, a travel of 1.3 briefly reaches 1.43.
        part->SetLocalPosition(LerpUnclamped(from, to, Easing::easeOutElastic(0.0f, 1.0f, t)));
      },
      seconds);
}

}  // namespace

void InvaderLarvaeUI::Initialize() {
  initialized = true;
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  invasionManager = larvae ? larvae->invasionManager : nullptr;
  if (invasionManager) {
    // A show still in progress is stopped first, so that two routines never move the shelf at
    // once. C_Hide then starts from wherever the parts stand.
    invasionManager->onEndLockDown.Add(*this, [this] {
      if (ZoExtensions::IsNonNullAndRunningOrPaused(hideShowRoutine)) hideShowRoutine.Stop();
      hideShowRoutine = {};
      if (HoloUp()) StartHideShow(C_Hide());
    });
    invasionManager->onStartLockDown.Add(*this, [this] {
      HologramSetup();
      // Only a lockdown turns this root on; a display opened with the wall button leaves it as it
      // is.
      SetActive(uiRoot, true);
    });
  }

  const Ref<VPMech> mech = VPGlobals::GetMech();
  // The transforms are taken once, so the roommates need their bodies before this runs. One
  // without a body gives null, which Mirror ignores.
  if (mech && mech->roommateCoordinator) {
    const RoommateCoordinator& roommates = *mech->roommateCoordinator;
    vudavT = NpcTransform(roommates, Roommate::Daverud);
    rezovudovT = NpcTransform(roommates, Roommate::Rezovudov);
    bushT = NpcTransform(roommates, Roommate::Vuzi);
    zodidaT = NpcTransform(roommates, Roommate::Zodida);
  }
  if (const Ref<VPPlayer> player = VPGlobals::GetPlayer()) dripT = player->dataBodyRoot;

  if (WallButton) WallButton->OnButtonPress.Add(*this, &InvaderLarvaeUI::OnWallButtonPressed);

  // Rest poses are read before anything moves, since C_Hide returns to them. A panel at local z 0
  // opens to 1.3, and a shelf at local y 1 opens to 0.5.
  if (shelfFrontPanel) {
    panelStartLocalPos = shelfFrontPanel->GetLocalPosition();
    panelEndLocalPos = panelStartLocalPos + kPanelTravel;
  }
  if (shelfRoot) {
    shelfStartLocalPos = shelfRoot->GetLocalPosition();
    shelfEndLocalPos = shelfStartLocalPos - kShelfTravel;
  }

  // The display starts closed. HoloUp reads the flag of shelfHideRoot, so it answers false from
  // here until C_Show runs.
  SetActive(shelfHideRoot, false);
  if (holoCone) holoCone->GetSceneObject()->SetActive(false);
  SetActive(holoRoot, false);
  SetActive(mallet, false);
  SetActive(umbrellaTool, false);
  SetActive(uiRoot, false);

  if (umbrellaTool) {
    umbrellaTool->onDropped.Add(
        *this, [this] { OnToolDropped(umbrellaTool, umbrellaStart, umbrellaStartParent); });
  }
  if (mallet) {
    mallet->onDropped.Add(*this, [this] { OnToolDropped(mallet, malletStart, malletStartParent); });
    mallet->DropMe();
    malletStart = VPTransform::FromLocalValues(*mallet->GetTransform());
    malletStartParent = mallet->GetTransform()->GetParent();
  }
  if (umbrellaTool) {
    umbrellaStart = VPTransform::FromLocalValues(*umbrellaTool->GetTransform());
    umbrellaStartParent = umbrellaTool->GetTransform()->GetParent();
  }

  // The visible pose has to be stored before the button is moved to its hidden spot, as it is the
  // end point of the later tween.
  if (overrideButtonRoot) {
    overrideButtonVisibleTrans = *overrideButtonRoot;
    if (overrideButtonHiddenTrans) {
      overrideButtonRoot->SetPosition(overrideButtonHiddenTrans->GetPosition());
      overrideButtonRoot->SetRotation(overrideButtonHiddenTrans->GetRotation());
    }
    overrideButtonRoot->GetSceneObject()->SetActive(false);
  }
}

void InvaderLarvaeUI::WhenDestroyed() {
  // Without Initialize nothing was registered, so there is nothing to take back.
  if (!initialized) return;
  if (invasionManager) {
    invasionManager->onEndLockDown.RemoveAll(*this);
    invasionManager->onStartLockDown.RemoveAll(*this);
  }
  if (WallButton) WallButton->OnButtonPress.RemoveAll(*this);
  if (mallet) mallet->onDropped.RemoveAll(*this);
  if (umbrellaTool) umbrellaTool->onDropped.RemoveAll(*this);
}

// True while the button is held, and for kButtonShowDuration after a press that opened the
// display. A closing press sets the stamp far into the past instead, which ends that period at
// once.
bool InvaderLarvaeUI::ButtonRecentlyPressed() const {
  return (WallButton && WallButton->IsPressed()) ||
         VPTimeInfo::Now() - lastButtonPressTimeStamp < kButtonShowDuration;
}

// The flag goes on at the first step of C_Show and off near the end of C_Hide, so this is also
// true during both animations. A button press while the shelf is closing therefore takes the
// closing branch.
bool InvaderLarvaeUI::HoloUp() const { return shelfHideRoot && shelfHideRoot->IsActiveSelf(); }

bool InvaderLarvaeUI::IsHidingOrShowing() const {
  return ZoExtensions::IsNonNullAndRunningOrPaused(hideShowRoutine);
}

void InvaderLarvaeUI::OnWallButtonPressed() {
  if (!HoloUp()) {
    lastButtonPressTimeStamp = VPTimeInfo::Now();
    HologramSetup();
  } else {
    // Down again at the next frame, unless a lockdown holds it up.
    lastButtonPressTimeStamp = kRecentPressReset;
  }
}

// Fits the miniature to the story's progress and opens the display if it is down. The rooms and
// markers that depend on progress are switched here; the other rooms are left alone.
void InvaderLarvaeUI::HologramSetup() {
  const Ref<MilestoneManager> milestones = MilestoneManager::Instance;
  const auto inRange = [&](VPMilestone min, VPMilestone max) {
    return milestones && milestones->IsCurrentMilestoneInRange(min, max);
  };
  // The first match wins, so a milestone that falls in two ranges gets the lower stage. Without a
  // milestone manager no range matches and the stage is 1.
  if (inRange(VPMilestone::_070_Upload_Rezovudov, VPMilestone::_110_Upload_Bush)) {
    stage = 2;
  } else if (inRange(VPMilestone::_110_Upload_Bush, VPMilestone::_220_Upload_Zodida)) {
    stage = 3;
  } else if (inRange(VPMilestone::_220_Upload_Zodida, VPMilestone::END)) {
    stage = 4;
  } else {
    stage = 1;
  }
  SetActive(RezovudovRoom, stage > 1);
  SetActive(RezovudovMarker, stage > 1);
  SetActive(BushLowerRoom, stage > 2);
  SetActive(BushUpperRoom, stage > 2);
  SetActive(BushMarker, stage > 2);
  SetActive(ZodidaRoom, stage > 3);
  SetActive(ZodidaMarker, stage > 3);
  UpdateRoomMaterials();
  // When the display is already up, as when a lockdown starts after a button press, the refresh
  // above is all that happens.
  if (HoloUp()) return;
  // C_Hide still waits a frame after it has turned shelfHideRoot off. Left running, it would then
  // clear hideShowRoutine and lose the handle of the new show.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(hideShowRoutine)) hideShowRoutine.Stop();
  StartHideShow(C_Show());
}

// Overwrites the handle without stopping what it held, so callers first stop the running routine
// or check that there is none.
void InvaderLarvaeUI::StartHideShow(Routine routine) {
  hideShowRoutine = GlobalCoroutineContainer::AddThread(std::move(routine), this);
}

std::vector<InvaderLarvaeUI::Miniature> InvaderLarvaeUI::Miniatures() const {
  return {{BatteryRoom, BatteryPropRoom},     {BushLowerRoom, BushLowerPropRoom},
          {BushUpperRoom, BushUpperPropRoom}, {ZodidaRoom, ZodidaPropRoom},
          {RezovudovRoom, RezovudovPropRoom}, {MainRoom, MainPropRoom},
          {ServerRoom, ServerPropRoom},       {DaverudRoom, DaverudPropRoom}};
}

void InvaderLarvaeUI::UpdateRoomMaterials() {
  for (const Miniature& miniature : Miniatures()) {
    if (!miniature.renderer) continue;
    // A miniature with no prop room assigned counts as not invaded and gets the default material.
    const bool invaded = invasionManager && miniature.room &&
                         !invasionManager->GetRoomInvaders(*miniature.room).empty();
    VPMaterialManager::SetBaseMaterial(miniature.renderer, invaded ? invadedMat : defaultMat);
  }
}

// Refreshes the texts and room materials when called, not per frame; C_Show and C_Hide call it as
// their last step. Rooms without invaders are left out, so two larvae in one room and none
// elsewhere give a single line ending in ": 2".
void InvaderLarvaeUI::UpdateReadout() {
  if (!roomReadout) return;
  const bool showing =
      (invasionManager && invasionManager->isLockedDown) || ButtonRecentlyPressed();
  if (!showing || !invasionManager) {
    roomReadout->SetText("");
    roomReadout->GetSceneObject()->SetActive(false);
    return;
  }
  UpdateRoomMaterials();
  if (alertText) {
    alertText->SetText(fmt::format("SECURITY BREACH:\n{0} invaders detected",
                                   invasionManager->NumInvaderLarvae()));
  }
  std::string list;
  for (const Ref<MechRoomPropManager>& room : invasionManager->GetRooms()) {
    const size_t count = invasionManager->GetRoomInvaders(*room).size();
    if (count > 0) list += fmt::format("\n{0}: {1}", RoomLabel(*room), count);
  }
  roomReadout->SetText(list);
  roomReadout->GetSceneObject()->SetActive(true);
}

void InvaderLarvaeUI::EveryFrame() {
  if (!initialized) return;
  const bool showing =
      (invasionManager && invasionManager->isLockedDown) || ButtonRecentlyPressed();
  if (!showing) {
    // The check for a running routine keeps a new C_Hide from starting on each frame of the
    // closing, and lets an opening finish before it is undone.
    if (HoloUp() && !IsHidingOrShowing()) StartHideShow(C_Hide());
    return;
  }
  // The reminder is for tools nobody has picked up, so it stops while the umbrella is in hand.
  if (HoloUp() && umbrellaTool && !umbrellaTool->isGrabbed &&
      VPTimeInfo::Now() > NextLarvaeBarkAttempt) {
    TryLarvaeKillingToolsBark(kBarkRetryWhileUp);
  }
  if (alertText) {
    // On for the first half of each second: at 12.3 the remainder 0.3 shows the text, at 12.7 it
    // is hidden.
    alertText->GetSceneObject()->SetActive(Math::Repeat(Time::Now(), 1.0f) < kAlertBlinkOn);
  }
  if (stage > 0) UpdateMarkers();
  UpdateBeacons();
}

// The stage limits match those in HologramSetup, so a marker is moved only from the stage at which
// it is shown.
void InvaderLarvaeUI::UpdateMarkers() {
  Mirror(VudavMarker, vudavT);
  Mirror(DripMarker, dripT);
  if (stage >= 2) Mirror(RezovudovMarker, rezovudovT);
  if (stage >= 3) Mirror(BushMarker, bushT);
  if (stage >= 4) Mirror(ZodidaMarker, zodidaT);
}

// Beacons are matched to invaders by index. With five beacons and three invaders, the first three
// follow larvae and the other two go dark; invaders beyond the last beacon are not shown.
void InvaderLarvaeUI::UpdateBeacons() {
  const std::vector<Ref<InteriorLarvaeBrain>>* invaders =
      invasionManager ? &invasionManager->GetInvaderLarvae() : nullptr;
  const size_t shown = invaders ? invaders->size() : 0;
  for (size_t i = 0; i < larvaBeacons.size(); ++i) {
    const Ref<Renderer>& beacon = larvaBeacons[i];
    if (!beacon) continue;
    if (i >= shown || !(*invaders)[i] || !(*invaders)[i]->body) {
      beacon->GetSceneObject()->SetActive(false);
      continue;
    }
    const LarvaeBody& body = *(*invaders)[i]->body;
    Ref<Transform> tracked = body.GetHeadTrans();
    // A larva inside an object is shown where its host is, not at its own head.
    if (body.infestedObject) tracked = body.infestedObject->GetMb()->GetTransform();
    Transform& t = *beacon->GetTransform();
    t.SetLocalPosition(tracked->GetPosition());
    t.SetLocalRotation(tracked->GetRotation());
    beacon->GetSceneObject()->SetActive(true);
  }
}

// Sets the time of the next attempt whether or not the bark was played. At 100 seconds a played
// bark puts it at 280, a refused one at 127 when asked from EveryFrame and at 120 from C_Show. A
// missing AI counts as refused.
void InvaderLarvaeUI::TryLarvaeKillingToolsBark(float retryAfter) {
  const Ref<Duzu9000> ai = Duzu9000::i;
  const bool played = ai && ai->TryPlayBark(ai->bc_LarvaeKillingTools, kBarkCooldown, 1.0f);
  NextLarvaeBarkAttempt = VPTimeInfo::Now() + (played ? kBarkAfterPlayed : retryAfter);
}

// The parent is set first, because the stored pose is local to it and would mean another place
// under any other parent.
void InvaderLarvaeUI::ReturnToolHome(VPObject& tool, const VPTransform& home,
                                     Ref<Transform> homeParent) {
  Transform& t = *tool.GetTransform();
  t.SetParent(homeParent, Keep::LocalPose);
  home.applyToLocalValuesOf(t);
}

// Also catches a tool that C_Hide left in a hand: once it is let go with the display down, it goes
// back to its home and disappears.
void InvaderLarvaeUI::OnToolDropped(Ref<VPObject> tool, const VPTransform& home,
                                    Ref<Transform> homeParent) {
  // While the display is up a dropped tool stays where it falls.
  if (!tool || HoloUp()) return;
  ReturnToolHome(*tool, home, homeParent);
  tool->GetSceneObject()->SetActive(false);
}

Routine InvaderLarvaeUI::C_Show() {
  SetActive(shelfHideRoot, true);
  const auto toolsHome = [this] {
    if (umbrellaTool) ReturnToolHome(*umbrellaTool, umbrellaStart, umbrellaStartParent);
    if (mallet) ReturnToolHome(*mallet, malletStart, malletStartParent);
  };
  toolsHome();
  SetActive(umbrellaTool, true);
  SetActive(mallet, true);
  PlaySound(ArmoryOpenSFX, GetTransform());
  if (shelfRoot) co_yield SpringTo(this, shelfRoot, shelfEndLocalPos, kShelfDownTime);

  // The tools were active while the shelf sprang down and may have shifted, so they are put back
  // once more and their bodies are set to sleep.
  toolsHome();
  for (const Ref<VPObject>& tool : {umbrellaTool, mallet}) {
    if (tool && tool->rb) tool->rb->Sleep();
  }
  PlaySound(ArmoryCloseSFX, GetTransform());
  if (shelfFrontPanel) co_yield SpringTo(this, shelfFrontPanel, panelEndLocalPos, kPanelOutTime);

  // Loose props of the interior from now on, beside the main room's own.
  Ref<Transform> looseParent;
  if (MainPropRoom && !MainPropRoom->infestableProps.empty() &&
      MainPropRoom->infestableProps.front()) {
    looseParent = MainPropRoom->infestableProps.front()->GetTransform()->GetParent();
  }
  // World poses are kept so that the tools do not jump. From here on they no longer move with
  // their home parent.
  if (looseParent) {
    for (const Ref<VPObject>& tool : {mallet, umbrellaTool}) {
      if (tool) tool->GetTransform()->SetParent(looseParent, Keep::WorldPose);
    }
  }
  TryLarvaeKillingToolsBark(kBarkRetryOnShow);
  // The hologram flickers on: the chance of being visible in a frame is about t, so a quarter of
  // the way in it shows in roughly one frame out of four. Cone and root are drawn separately and
  // need not agree.
  co_yield ZoExtensions::zoTween(
      this,
      [this](float t) {
        if (holoCone) holoCone->GetSceneObject()->SetActive(Random::Value() < t);
        SetActive(holoRoot, Random::Value() < t);
        if (holoCone) holoCone->SetLocalScale(Vec3::One() * Easing::easeOutElastic(0.0f, 1.0f, t));
      },
      kHoloOnTime);

  // The last random draw may have left either part off, so both are now switched on outright.
  if (holoCone) holoCone->GetSceneObject()->SetActive(true);
  SetActive(holoRoot, true);
  co_yield Wait::NextFrame();
  UpdateReadout();
  hideShowRoutine = {};
}

Routine InvaderLarvaeUI::C_Hide() {
  co_yield ZoExtensions::zoTween(
      this,
      [this](float t) {
        if (holoCone) holoCone->GetSceneObject()->SetActive(t < Random::Value());
        SetActive(holoRoot, t < Random::Value());
        if (holoCone) holoCone->SetLocalScale(Vec3::One() * Math::Lerp(1.0f, 0.0f, t));
      },
      kHoloOffTime);

  if (holoCone) holoCone->GetSceneObject()->SetActive(false);
  SetActive(holoRoot, false);
  PlaySound(ArmoryCloseSFX, GetTransform());
  if (shelfFrontPanel) {
    // Read from the panel itself and not assumed to be the open pose, as a lockdown may end while
    // the panel is still on its way out.
    const Vec3 from = shelfFrontPanel->GetLocalPosition();
    co_yield ZoExtensions::zoTween(
        this,
        [this, from](float t) {
          shelfFrontPanel->SetLocalPosition(Lerp(from, panelStartLocalPos, t));
        },
        kPanelInTime);
  }

  const auto sendHome = [this](const Ref<VPObject>& tool, const VPTransform& home,
                               const Ref<Transform>& homeParent) {
    // A tool in someone's hand is not pulled away; OnToolDropped sends it home later.
    if (!tool || tool->isGrabbed) return;
    ReturnToolHome(*tool, home, homeParent);
    tool->GetSceneObject()->SetActive(false);
  };
  sendHome(mallet, malletStart, malletStartParent);
  sendHome(umbrellaTool, umbrellaStart, umbrellaStartParent);
  PlaySound(ArmoryOpenSFX, GetTransform());
  if (shelfRoot) {
    const Vec3 from = shelfRoot->GetLocalPosition();
    co_yield ZoExtensions::zoTween(
        this,
        [this, from](float t) { shelfRoot->SetLocalPosition(Lerp(from, shelfStartLocalPos, t)); },
        kShelfUpTime);
  }

  SetActive(shelfHideRoot, false);
  SetActive(uiRoot, false);
  co_yield Wait::NextFrame();
  UpdateReadout();
  // An empty handle tells EveryFrame that no animation is in progress.
  hideShowRoutine = {};
}

void InvaderLarvaeUI::SetOverrideButtonEnabled(bool enableOverride) {
  // Repeated calls with the same value return here, so a tween under way is not restarted.
  if (enableOverride == overrideButtonIsEnabled) return;
  overrideButtonIsEnabled = enableOverride;
  if (!overrideButtonRoot) return;
  if (ZoExtensions::IsNonNullAndRunningOrPaused(showOverrideButtonTween)) {
    showOverrideButtonTween.Stop();
  }
  overrideButtonRoot->GetSceneObject()->SetActive(true);
  // With no hidden spot assigned, both ends coincide: the button stays in place and only appears
  // or, after the tween, disappears.
  const Vec3 hidden = overrideButtonHiddenTrans ? overrideButtonHiddenTrans->GetPosition()
                                                : overrideButtonVisibleTrans.position;
  const Vec3 visible = overrideButtonVisibleTrans.position;
  if (enableOverride) {
    showOverrideButtonTween = ZoExtensions::zoTween(
        this,
        [this, hidden, visible](float t) {
          overrideButtonRoot->SetPosition(
              LerpUnclamped(hidden, visible, Easing::easeOutElastic(0.0f, 1.0f, t)));
        },
        kOverrideButtonTime);
    return;
  }
  // The easing runs from 1 down to 0, so the same lerp now goes from visible to hidden. The button
  // is switched off only when t reaches 1; if it is enabled again before that, the tween is
  // stopped and the button stays active.
  showOverrideButtonTween = ZoExtensions::zoTween(
      this,
      [this, hidden, visible](float t) {
        overrideButtonRoot->SetPosition(
            LerpUnclamped(hidden, visible, Easing::easeInOutBack(1.0f, 0.0f, t)));
        if (t >= 1.0f) overrideButtonRoot->GetSceneObject()->SetActive(false);
      },
      kOverrideButtonTime);
}

}  // namespace vp
