#include "game/vehicles/flat_screen/flat_screen_help_bar.h"

#include <array>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/mech/fire/fire_extinguisher.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/pulses/player_speech.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/flat_screen/flat_screen_input.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "game/vehicles/flat_screen/vp_2d_data_body_controller.h"
#include "game/vehicles/flat_screen/vp_2d_mech_arm_controller.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {
namespace {

using Hand = VPInput::Hand;
using Intent = VPInput::Intent;
using Ability = VPRestrictableAbility;

constexpr std::string_view kGap = "     ";

bool Permitted(Ability ability) { return VPAbilityPermission::Instance().Permitted(ability); }

/// A hand of the player's data body holds a thing.
bool IsCarrying() {
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  return player && std::ranges::any_of(player->AllDataHands, [](Ref<IGrabber> hand) {
           return hand && hand->GetGrabbedObject();
         });
}

/// A hand of the player's data body holds the extinguisher's body, which sprays.
bool IsCarryingExtinguisher() {
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  return player && std::ranges::any_of(player->AllDataHands, [](Ref<IGrabber> hand) {
           const Ref<VPObject> held = hand ? hand->GetGrabbedObject() : nullptr;
           const Ref<FireExtinguisher> extinguisher =
               held ? held->FindInParents<FireExtinguisher>() : nullptr;
           return extinguisher && extinguisher->extinguisherObject == held;
         });
}

/// A glove of the mech's is held in an outlet, to be twisted.
bool IsAGlovePlugged(const VPMech& mech) {
  return std::ranges::any_of(
      std::array{mech.boxingGloveTool, mech.boxingGloveToolLeft}, [](Ref<PlugGun> gun) {
        return gun && gun->GetPlugState() == PlugGun::PlugState::PluggedIntoOutlet;
      });
}

std::string Pair(const std::string& first, const std::string& second) {
  if (first.empty() || second.empty() || first == second) return first.empty() ? second : first;
  return first + "/" + second;
}

/// The right hand's key and the left's for an intent, as one name where they are the same.
std::string NameOfBothHands(const FlatScreenInput& input, Intent action) {
  return Pair(input.NameOf(action, Hand::right), input.NameOf(action, Hand::left));
}

class Hints {
 public:
  void Add(std::string_view keys, std::string_view what) {
    if (keys.empty()) return;
    if (!line.empty()) line += kGap;
    line += keys;
    line += ' ';
    line += what;
  }

  std::string line;
};

Rect BoundsOf(const std::vector<Vec2>& points) {
  Vec2 low = points.front();
  Vec2 high = points.front();
  for (const Vec2 point : points) {
    low = Min(low, point);
    high = Max(high, point);
  }
  return Rect::FromMinMax(low, high);
}

}  // namespace

VP_DESCRIBE(FlatScreenHelpBar, Component) {
  VP_FIELDS(_body, _text, _strip);
  VP_READOUT("hints", self._text->GetText());
  VP_READOUT("shown", self._text->IsEnabled());
  VP_READOUT("atTop", self.GetTransform()->GetLocalPosition().y == self._topY);
}

void FlatScreenHelpBar::WhenWoken() {
  _topY = GetTransform()->GetLocalPosition().y;
  _fullFontSize = _text->GetFontSize();
}

void FlatScreenHelpBar::FitOnOneLine(const std::string& line) {
  constexpr float kUnbounded = 1.0e6f;
  constexpr float kMargin = 0.97f;  // of the strip's width, so that no key touches its ends
  _text->SetFontSize(_fullFontSize);
  const float width = _text->GetRect().width * kMargin;
  const float needed = _text->GetPreferredSize(line, kUnbounded).x;
  if (needed > width) _text->SetFontSize(_fullFontSize * width / needed);
  _text->SetText(line);
}

std::string FlatScreenHelpBar::ComposeHints() const {
  const auto input = VPInput::instance.As<FlatScreenInput>();
  if (!input) return {};
  Hints hints;
  const bool inMech = _body == BodyMode::Mech;
  const bool atLevers = !inMech && VP2DDataBodyController::IsAtTheArmLevers();
  // The desk body walks where a headset would teleport too.
  if (!atLevers && (inMech || Permitted(Ability::DataTeleport))) {
    hints.Add(input->MoveControls(), "walk");
  }
  // In a song the mouse moves the mech's striking hand, with a puppet's mouth held wide its hand,
  // and with the hands reached out it sweeps both of them; the view holds still meanwhile. In a
  // flying headset the view is where it flies.
  const Ref<PilotableHeadset> headset =
      inMech ? nullptr : VP2DDataBodyController::GetPilotedHeadset();
  std::string_view look = headset ? "steer" : "look";
  if (inMech && VP2DMechArmController::IsReachingForNotes()) {
    look = "strike";
  } else if (inMech && VP2DMechArmController::IsWavingPuppet()) {
    look = "wave";
  } else if (inMech && VP2DMechArmController::IsReachingOut()) {
    look = "sweep";
  }
  hints.Add(input->LookControls(), look);
  if (headset) {
    hints.Add(input->ThrottleControls(), "throttle");
    if (headset->CanBoost()) hints.Add(input->NameOf(Intent2D::BoostButton), "boost");
    hints.Add(NameOfBothHands(*input, Intent::PrimaryToolAction), "lasers");
  }
  if (inMech) {
    hints.Add(input->NameOf(Intent2D::Jump), "jump");
    hints.Add(input->NameOf(Intent2D::ToggleRunAndWalk), "run");
    hints.Add(input->NameOf(Intent2D::BoostButton), "boost");
  }
  if (inMech || atLevers) {
    hints.Add(NameOfBothHands(*input, Intent::PrimaryToolAction), "tools");
    if (Permitted(Ability::ChangeToolLeft) || Permitted(Ability::ChangeToolRight)) {
      hints.Add(
          Pair(input->NameOf(Intent2D::ChangeToolLeft), input->NameOf(Intent2D::ChangeToolRight)),
          "change tools");
    }
  }
  if (atLevers) {
    hints.Add(input->MoveControls(), "steer the tools");
    hints.Add(input->NameOfLetGo(), "let go");
  } else if (inMech) {
    const Ref<VPMech> mech = VPGlobals::GetMech();
    if (mech && mech->vacuumTool && mech->vacuumTool->isEquipped) {
      hints.Add(NameOfBothHands(*input, Intent::VacDirectionToggle), "suck or blow");
    }
    // What the claw holds may want tipping, as a can does to pour, and a plugged glove twisting.
    const std::string tipKeys =
        Pair(input->NameOf(Intent2D::TipLeft), input->NameOf(Intent2D::TipRight));
    if (mech && IsAGlovePlugged(*mech)) {
      hints.Add(tipKeys, "twist");
    } else if (mech && mech->clawManipulatorTool && mech->clawManipulatorTool->IsGrabbing()) {
      hints.Add(tipKeys, "tip");
      hints.Add(input->NameOf(Intent2D::ReachOut), "reach out");
    }
    if (ShopVacTool::CachedIsVacuumingGooEnabled()) {
      hints.Add(input->NameOfEitherHand(Intent::SlowMo), "slow time");
    }
  } else {
    hints.Add(input->NameOf(Intent::Grab, Hand::right), "use");
    if (IsCarryingExtinguisher()) hints.Add(input->NameOfCarriedUse(), "spray");
    if (IsCarrying()) {
      hints.Add(input->NameOf(Intent2D::SwingHeld), "swing");
      hints.Add(input->NameOf(Intent2D::ThrowHeld), "throw");
    }
  }
  if (PlayerSpeech::CanSpeak()) hints.Add(input->NameOfEitherHand(Intent::Speak), "speak");
  const Ref<NotificationSystem> watch = NotificationSystem::instance;
  if (watch && watch->HasMessage())
    hints.Add(input->NameOf(Intent2D::NotificationMenu), "messages");
  // The wrist menu, once it has a task or a message to show.
  if (watch && !inMech && !atLevers && watch->CanToggleMenuAtDesk()) {
    if (watch->IsMenuUp()) {
      hints.Add(input->NameOf(Intent2D::WristMenu), "close tasks");
    } else if (!watch->_notificationList.empty() ||
               (TaskSystem::I && !TaskSystem::I->GetTodoTasks().empty())) {
      hints.Add(input->NameOf(Intent2D::WristMenu), "tasks");
    }
  }
  const bool isInside = VPStaticInterior::GetActiveSpace() == VPSpaces::MechInterior;
  if (Permitted(Ability::SwapPerspective) && (inMech || isInside)) {
    hints.Add(input->NameOfEitherHand(Intent::SwapPerspective),
              inMech ? "go inside" : "take over the mech");
  }
  hints.Add(input->NameOfEitherHand(Intent::MenuButton), "menu");
  return hints.line;
}

void FlatScreenHelpBar::AfterFrame() {
  const std::string line = ComposeHints();
  if (line != _text->GetText()) FitOnOneLine(line);

  // The top of the view, or else its bottom, or else nowhere.
  for (const float localY : {_topY, -_topY}) {
    if (IsOverAPanel(OnView(localY))) continue;
    GetTransform()->SetLocalPosition(GetTransform()->GetLocalPosition().WithY(localY));
    Show(true);
    return;
  }
  Show(false);
}

std::optional<Rect> FlatScreenHelpBar::OnView(float localY) const {
  const Ref<UiRect> rect = FindComponent<UiRect>();
  if (!rect) return std::nullopt;
  const Transform& bar = *GetTransform();
  const Vec3 place = bar.GetLocalPosition().WithY(localY);
  return SeenFromEye(*rect, [&](Vec3 corner) {
    return place + bar.GetLocalRotation() * Scale(bar.GetLocalScale(), corner);
  });
}

std::optional<Rect> FlatScreenHelpBar::SeenFromEye(const UiRect& rect,
                                                   FunctionRef<Vec3(Vec3)> toEye) const {
  // The camera sees the eye's frame as if it stood at that eye: the eye may live in an interior's
  // coordinates and the camera in the world's.
  const Ref<Camera> camera = Camera::GetMain();
  if (!camera) return std::nullopt;
  const Rect local = rect.GetRect();
  std::vector<Vec2> corners;
  for (const Vec2 corner : {local.GetMin(), local.GetMax(), Vec2(local.x, local.GetMax().y),
                            Vec2(local.GetMax().x, local.y)}) {
    const Vec3 seen =
        camera->WorldToViewport(camera->GetTransform()->TransformPoint(toEye(Vec3(corner))));
    if (seen.z > 0.0f) corners.push_back(seen.XY());
  }
  if (corners.empty()) return std::nullopt;
  return BoundsOf(corners);
}

bool FlatScreenHelpBar::IsOverAPanel(const std::optional<Rect>& onView) const {
  if (!onView) return false;
  const Transform& eye = *GetTransform()->GetParent();
  const Rect view{0.0f, 0.0f, 1.0f, 1.0f};
  for (const Ref<Canvas> canvas : Canvas::GetEnabled()) {
    const Ref<UiRect> rect = canvas->FindComponent<UiRect>();
    if (canvas->mode != Canvas::Mode::World || !rect) continue;
    const Transform& panel = *canvas->GetTransform();
    const std::optional<Rect> shown = SeenFromEye(*rect, [&](Vec3 corner) {
      return eye.InverseTransformPoint(panel.TransformPoint(corner));
    });
    if (shown && shown->Overlaps(view) && shown->Overlaps(*onView)) return true;
  }
  return false;
}

void FlatScreenHelpBar::Show(bool isShown) {
  _text->SetEnabled(isShown);
  if (_strip) _strip->SetEnabled(isShown);
}

}  // namespace vp
