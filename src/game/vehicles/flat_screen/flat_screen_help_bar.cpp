#include "game/vehicles/flat_screen/flat_screen_help_bar.h"

#include <array>
#include <ranges>
#include <utility>

#include "engine/input/input.h"
#include "engine/input/script/script_judge.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/spa/autowalk/rezovudov_autowalk_rezovudov_sequence.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/framework/vp_enemy_manager.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/fire/fire_extinguisher.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/objects/behaviors/place_sign.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/pulses/player_speech.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/flat_screen/flat_screen_input.h"
#include "game/shell/input/flat_screen/pc_vp_input.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"
#include "game/story/wrist/venns_menu.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/framework/vp_tool.h"
#include "game/tools/goo/va_dov.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/punch_outlet.h"
#include "game/tools/puppet/puppet_tool.h"
#include "game/tools/scrunch/scrunch_bud.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "game/vehicles/autowalk/autowalk_controller.h"
#include "game/vehicles/flat_screen/vp_2d_data_body_controller.h"
#include "game/vehicles/flat_screen/vp_2d_data_mind_interactor.h"
#include "game/vehicles/flat_screen/vp_2d_mech_arm_controller.h"
#include "game/vehicles/flat_screen/vp_2d_mech_controller.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {
namespace {

using Hand = VPInput::Hand;
using Intent = VPInput::Intent;
using Ability = VPRestrictableAbility;

constexpr std::string_view kGap = "     ";
/// Seconds for which the bar says that the flying headset crashed, and where that put the player.
constexpr float kCrashNoteSeconds = 12.0f;
// Many songs' notes are plain, struck any way: the arrow is only where a note shows one.
constexpr std::string_view kStrikeHint =
    "sweep a hand through each note, along its arrow where it has one";

bool Permitted(Ability ability) { return VPAbilityPermission::Instance().Permitted(ability); }

/// A hand of the player's data body holds a thing.
bool IsCarrying() {
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  return player && std::ranges::any_of(player->AllDataHands, [](Ref<IGrabber> hand) {
           return hand && hand->GetGrabbedObject();
         });
}

/// A hand of the player's data body holds a thing other than an arm ring.
bool IsCarryingBesideTheRings() {
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  return player && std::ranges::any_of(player->AllDataHands, [](Ref<IGrabber> hand) {
           const Ref<VPObject> held = hand ? hand->GetGrabbedObject() : nullptr;
           return held && !held->FindComponent<MindMechArmLever>();
         });
}

/// Where Rezovudov counts the lifts of what the data hands hold: nowhere, of a thing held since
/// before he began, which counts only once taken again, or so many lifts so far.
struct Lifting {
  bool isCounting = false;
  bool isTracked = false;
  int lifts = 0;
};

Lifting LiftingNow() {
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  const auto lifting = FindInScenes<RezovudovAutowalkRezovudovSequence>();
  if (!player || !lifting || !lifting->IsCountingReps()) return {};
  const auto& lifters = lifting->GetLifters();
  const bool isTracked = std::ranges::any_of(player->AllDataHands, [&](Ref<IGrabber> hand) {
    return hand && hand->GetGrabbedObject() &&
           std::ranges::any_of(lifters, [&](const auto& lifter) { return lifter.grabber == hand; });
  });
  return {true, isTracked, lifting->GetNumReps()};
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

/// A glove of the mech's is held in an outlet that takes a twist, or gliding into one: the twist is
/// measured from the hand's turn as the outlet caught it, so a turn begun while the glove glides in
/// counts once it is home. An outlet that holds the glove still, or takes only a charged one,
/// refuses every twist, and a full twist pulls the glove out, as it ended a recorder's memory.
bool IsAGlovePlugged(const VPMech& mech) {
  return std::ranges::any_of(
      std::array{mech.boxingGloveTool, mech.boxingGloveToolLeft}, [](Ref<PlugGun> gun) {
        if (!gun) return false;
        const PlugGun::PlugState state = gun->GetPlugState();
        const Ref<PunchOutlet> outlet = gun->GetAttachedOutlet();
        const bool takesATwist = !outlet || (!outlet->plugOnly && !outlet->needsTazer);
        return takesATwist && (state == PlugGun::PlugState::PluggedIntoOutlet ||
                               state == PlugGun::PlugState::LockingToOutlet);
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
  /// Says what happened, under no key.
  void Say(std::string_view what) {
    if (!line.empty()) line += kGap;
    line += what;
    entries.emplace_back(what);
  }
  void Add(std::string_view keys, std::string_view what) {
    if (keys.empty()) return;
    if (!line.empty()) line += kGap;
    line += keys;
    line += ' ';
    line += what;
    named.emplace_back(keys);
    entries.push_back(fmt::format("{} {}", keys, what));
  }
  /// Says what the keys do in place of what an entry before said of the same keys, where the later
  /// word is the one that matters: the bar names each key once.
  void Replace(std::string_view keys, std::string_view what) {
    const auto earlier = std::ranges::find(named, keys);
    if (earlier == named.end()) {
      Add(keys, what);
      return;
    }
    entries[static_cast<size_t>(earlier - named.begin())] = fmt::format("{} {}", keys, what);
    line.clear();
    for (const std::string& entry : entries) {
      if (!line.empty()) line += kGap;
      line += entry;
    }
  }

  std::string line;
  std::vector<std::string> named;    // the keys of each entry, as the line names them
  std::vector<std::string> entries;  // each entry whole, its keys and what they do
};

/// How the player reads the name of a mech's tool.
std::string_view ReadableToolName(std::string_view toolName) {
  if (toolName == ClawManipulator::TOOL_NAME) return "claw";
  if (toolName == ShopVacTool::TOOL_NAME) return "vacuum";
  // The lines and signs call it so, whose fist is a glove.
  if (toolName == PlugGun::TOOL_NAME) return "plug gun";
  if (toolName == PuppetTool::TOOL_NAME) return "puppet";
  return "bare hand";
}

/// The scrunch bud has flown from the claw and lies out, glowing, where the claw may take it.
bool IsTheBudOut(const ClawManipulator& claw) {
  const Ref<ScrunchBud> bud = claw.IsScrunchBudEnabled() ? claw.scrunchBud : nullptr;
  const ScrunchBud::ScrunchBudState state = bud ? bud->GetState() : ScrunchBud::ScrunchBudState{};
  return bud && (state == ScrunchBud::ScrunchBudState::Deploying ||
                 state == ScrunchBud::ScrunchBudState::Deployed);
}

/// In place of the tool that an arm's key puts on next, where the thing at the dot wants another
/// tool: the key that brings that tool onto an arm, and how many presses it takes, where a player
/// read that one press would bring the claw, and got the plug gun.
void AddTheKeyThatPutsOn(Hints& hints, const FlatScreenInput& input, const MechHandManager& arms,
                         const VPTool& tool, std::string_view purpose) {
  if (!MechHandManager::IsToolPermitted(tool.GetToolName())) return;
  const std::string_view name = ReadableToolName(tool.GetToolName());
  for (const auto [arm, change, ability] :
       {std::tuple{Hand::left, Intent2D::ChangeToolLeft, Ability::ChangeToolLeft},
        std::tuple{Hand::right, Intent2D::ChangeToolRight, Ability::ChangeToolRight}}) {
    // An arm that changes tools now takes no other change until the new one is on.
    if (!Permitted(ability) || arms.GetToolComingOn(arm)) continue;
    const int swaps = arms.GetSwapsToTool(arm, tool);
    if (swaps < 1) continue;
    const std::string presses = swaps == 1   ? ""
                                : swaps == 2 ? "twice to "
                                             : fmt::format("{} times to ", swaps);
    hints.Replace(input.NameOf(change), fmt::format("{}put the {} on, {}", presses, name, purpose));
    return;
  }
}

/// What the claw would do with the thing under the dot, for only the claw takes things: take it,
/// under the button of the arm that wears the claw, where the claw can, or come closer where the
/// thing lies beyond its reach, or let go of what it holds, which it must before it takes another;
/// where no arm wears it, and the thing lies within the claw's reach, the key that puts it on an
/// arm. At the arm rings the arms point where the small body looks, out of the window, and the
/// claw's own aim is all that tells what it would take.
void AddTheClawsTake(Hints& hints, const FlatScreenInput& input, const VPMech& mech,
                     bool isPossessed) {
  const Ref<ClawManipulator> claw = mech.clawManipulatorTool;
  const Ref<MechHandManager> arms = mech.handManager;
  if (!claw || !arms) return;
  // The thing under the dot that the claw would take, and whether it lies within the claw's reach.
  const Ref<VP2DMechArmController> aim =
      isPossessed ? FindInScenes<VP2DMechArmController>() : nullptr;
  const Ref<VPObject> seen = aim ? aim->GetObjectAtTheDot() : nullptr;
  const Ref<VPObject> thing = seen ? seen->GetObjectBaseForLeash() : nullptr;
  const bool isTakeable = thing && thing->IsNewGrabValid(*claw);
  const bool isInReach =
      isTakeable && Distance(claw->GetTransform()->GetPosition(), aim->GetAimPoint()) <=
                        ClawManipulator::GetGrabMaxLength();
  for (const Hand arm : {Hand::left, Hand::right}) {
    if (arms->GetToolForMechHand(arm) != claw) continue;
    if (claw->IsGrabbing()) {
      hints.Add(input.NameOf(Intent::PrimaryToolAction, arm), "let go");
    } else if (claw->currentGrabbableStatus == ClawManipulator::grabbableStatus::grabbable) {
      // Taking the bud that lies out carries the mech to it, which a take does not say.
      const Ref<VPObject> hovered = claw->GetHoveredObject();
      const bool isTheBud = hovered && hovered->scrunchBud && IsTheBudOut(*claw);
      hints.Add(input.NameOf(Intent::PrimaryToolAction, arm),
                isTheBud ? "scrunch over to the bud" : "take");
    } else if (isTakeable && !isInReach) {
      hints.Add(input.NameOf(Intent::PrimaryToolAction, arm), "take: come closer");
    }
    return;
  }
  // Goo is for the vacuum, whose key the bar names there instead.
  if (!isInReach || thing->FindComponent<vaDov>()) return;
  AddTheKeyThatPutsOn(hints, input, *arms, *claw, "to take it");
}

/// Where the possessed mech's dot is on goo and neither arm wears the vacuum, the key that puts it
/// on: the goo's sign asks for the vacuum, and a player who saw only the next tool of each round
/// took the arms for ones without it.
void AddTheVacuumForGoo(Hints& hints, const FlatScreenInput& input, const VPMech& mech) {
  const Ref<ShopVacTool> vac = mech.vacuumTool;
  const Ref<MechHandManager> arms = mech.handManager;
  if (!vac || !arms || vac->isEquipped) return;
  const Ref<VP2DMechArmController> aim = FindInScenes<VP2DMechArmController>();
  const Ref<VPObject> seen = aim ? aim->GetObjectAtTheDot() : nullptr;
  if (!seen || !seen->FindComponent<vaDov>()) return;
  AddTheKeyThatPutsOn(hints, input, *arms, *vac, "to suck it up");
}

/// The claw's second use on its arm, which on the left arm is the walk's back and forth as well:
/// it reels what the claw holds in and out, or else, where the bud may fly, draws back the sling,
/// and once the bud is out, brings it back, where a player who walked back with S found a glowing
/// thing left lying that nothing named.
void AddTheClawsSecondUse(Hints& hints, const FlatScreenInput& input, Ref<ClawManipulator> claw,
                          Hand arm) {
  if (!claw) return;
  if (claw->IsGrabbing()) {
    hints.Add(input.PullAndPushControls(arm), "reel in/out");
  } else if (claw->IsScrunchBudEnabled() && Permitted(Ability::ScrunchBud)) {
    hints.Add(input.PullDownControls(arm),
              IsTheBudOut(*claw) ? "bring the scrunch bud back" : "draw the sling");
  }
}

/// Whether a hint's keys, such as "Q/R", "WASD" or "Left click", take in the key.
bool NamesKey(std::string_view keys, Key key, const PcVPInput& input) {
  const std::string name = PcVPInput::NameOfKey(key);
  for (const auto part : std::views::split(keys, '/')) {
    const std::string_view one(part.begin(), part.end());
    if (one == name) return true;
    // The walk's keys are named as one word of their letters.
    if (one == input.MoveControls() && name.size() == 1 && one.find(name) != one.npos) return true;
  }
  return false;
}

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
  VP_READOUT("atTop", self.GetTransform()->GetLocalPosition().y > 0.0f);
  VP_READOUT("lineCount", self._lineCount);
}

void FlatScreenHelpBar::WhenWoken() {
  // A script at a desk does what its screen shows: the keys that a bar names, and aims at what the
  // view draws under its dot.
  ScriptJudge::SetRules(&FlatScreenHelpBar::JudgeKey,
                        [] { return FindInScenes<FlatScreenHelpBar>() != nullptr; });
  PilotableHeadsetManager::OnHeadsetResetStart.Add(*this, &FlatScreenHelpBar::OnHeadsetResetStart);
  PilotableHeadsetManager::OnHeadsetResetFinish.Add(*this,
                                                    &FlatScreenHelpBar::OnHeadsetResetFinish);
  _topY = GetTransform()->GetLocalPosition().y;
  _fullFontSize = _text->GetFontSize();
  _oneLineHeight = FindComponent<UiRect>()->size.y;
  if (_strip) _oneLineStripHeight = _strip->GetTransform()->GetLocalScale().y;
}

void FlatScreenHelpBar::WhenDestroyed() {
  PilotableHeadsetManager::OnHeadsetResetStart.RemoveAll(*this);
  PilotableHeadsetManager::OnHeadsetResetFinish.RemoveAll(*this);
}

void FlatScreenHelpBar::OnHeadsetResetStart(bool toCheckpoint) {
  // The reset's wipe says nothing of why it came, nor where it leaves the player: a crash in
  // flight, which a full reset follows with the player standing in the hangar and the headset
  // rebuilt, or a checkpoint's with the player still inside. A docked or merged headset's reset is
  // no crash.
  const Ref<PilotableHeadset> headset = PilotableHeadsetManager::PilotableHeadset();
  if (!headset || !headset->PlayerInside() || !headset->IsHeadsetOn() || !headset->InFlight()) {
    return;
  }
  _crashing = toCheckpoint;
}

void FlatScreenHelpBar::OnHeadsetResetFinish(bool /*toCheckpoint*/) {
  // Said from when the wipe has left the player where the reset puts them.
  if (const std::optional<bool> toCheckpoint = std::exchange(_crashing, std::nullopt)) {
    _crash = Crash{.toCheckpoint = *toCheckpoint, .until = Time::Now() + kCrashNoteSeconds};
  }
}

void FlatScreenHelpBar::FitLines(const std::vector<std::string>& entries) {
  constexpr float kUnbounded = 1.0e6f;
  constexpr float kMargin = 0.97f;  // of the strip's width, so that no key touches its ends
  _text->SetFontSize(_fullFontSize);
  const float width = _text->GetRect().width * kMargin;
  const auto widthOf = [&](const std::string& text) {
    return _text->GetPreferredSize(text, kUnbounded).x;
  };
  // Whole entries fill each line in turn, up to the most lines that the bar may take.
  std::vector<std::string> lines;
  for (const std::string& entry : entries) {
    if (!lines.empty()) {
      const std::string longer = lines.back() + std::string(kGap) + entry;
      if (widthOf(longer) <= width || std::ssize(lines) == kMostLines) {
        lines.back() = longer;
        continue;
      }
    }
    lines.push_back(entry);
  }
  float widest = 0.0f;
  for (const std::string& line : lines) widest = Math::Max(widest, widthOf(line));
  if (widest > width) _text->SetFontSize(_fullFontSize * width / widest);

  // The bar grows downward from the top of the view, or upward from its bottom.
  const int lineCount = Math::Max(static_cast<int>(lines.size()), 1);
  _lineCount = lineCount;
  const Ref<UiRect> rect = FindComponent<UiRect>();
  rect->size.y = _oneLineHeight * lineCount;
  if (_strip) {
    const Ref<Transform> strip = _strip->GetTransform();
    strip->SetLocalScale(strip->GetLocalScale().WithY(_oneLineStripHeight * lineCount));
  }
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  _text->SetText(text);
}

float FlatScreenHelpBar::GetLocalYAt(float edgeY) const {
  const float grown = _oneLineHeight * (_lineCount - 1) * 0.5f * GetTransform()->GetLocalScale().y;
  return edgeY > 0.0f ? edgeY - grown : edgeY + grown;
}

struct FlatScreenHelpBar::Composed : Hints {};

std::string FlatScreenHelpBar::ComposeHints() const { return Compose().line; }

std::optional<std::string> FlatScreenHelpBar::JudgeKey(Key key) {
  if (key == Key::Tab || key == Key::Escape || VPTimeInfo::IsGlobalPaused()) return std::nullopt;
  const auto input = VPInput::instance.As<PcVPInput>();
  const Ref<FlatScreenHelpBar> bar = FindInScenes<FlatScreenHelpBar>();
  if (!input || !bar || !bar->IsEnabled()) return std::nullopt;
  const Composed hints = bar->Compose();
  if (std::ranges::any_of(hints.named,
                          [&](const std::string& keys) { return NamesKey(keys, key, *input); })) {
    return std::nullopt;
  }
  return fmt::format("the help bar does not name it: \"{}\"", hints.line);
}

FlatScreenHelpBar::Composed FlatScreenHelpBar::Compose() const {
  const auto input = VPInput::instance.As<FlatScreenInput>();
  if (!input) return {};
  Composed hints;
  if (_crash && Time::Now() < _crash->until) {
    hints.Say(_crash->toCheckpoint
                  ? "The headset crashed: it flies on from the last checkpoint"
                  : "The headset crashed and is rebuilt in the hangar: hold a click on a goo pool "
                    "to fly again");
  }
  const bool inMech = _body == BodyMode::Mech;
  const bool atLevers = !inMech && VP2DDataBodyController::IsAtTheArmLevers();
  // A song holds the mech before its lanes: it only steps aside, and does not run. Its stage
  // holds it so before the song begins, which the bar says, where a player saw the lanes and
  // nothing else for the seconds that a stage makes ready.
  const bool inSong = inMech && VP2DMechArmController::IsReachingForNotes();
  const bool awaitingSong = inMech && VP2DMechArmController::IsAwaitingASong();
  // Where the story holds the throttle, as a lesson does while it teaches the arms, the possessed
  // mech does not walk, nor run: a player held W to no effect under "WASD walk". The desk body
  // walks where a headset would teleport too.
  const bool mechWalks = inMech && Permitted(Ability::MechThrottle);
  if (inSong || awaitingSong) {
    hints.Add(input->SideStepControls(),
              awaitingSong ? "step aside: the song begins soon" : "step aside");
  } else if (!atLevers && (mechWalks || (!inMech && Permitted(Ability::DataTeleport)))) {
    // At a rest stop of a walk that carries the mech, walking off it sets the walk going again,
    // which takes the player back inside, where a player who walked on found themselves at the
    // controls again with no word.
    const Ref<AutowalkController> autowalk = inMech ? FindInScenes<AutowalkController>() : nullptr;
    hints.Add(input->MoveControls(), autowalk && autowalk->IsResting()
                                         ? "walk: off the rest stop the walk goes on, from inside"
                                         : "walk");
  }
  // In a song the mouse moves the mech's striking hand, which strikes a note by sweeping through it
  // the way its arrow points; with a puppet's mouth held wide it moves the puppet's hand, and with
  // the hands reached out it sweeps both of them; the view holds still meanwhile. In a flying
  // headset the view is where it flies.
  const Ref<PilotableHeadset> headset =
      inMech ? nullptr : VP2DDataBodyController::GetPilotedHeadset();
  std::string_view look = headset ? "steer" : "look";
  if (!Input::IsCursorLocked()) {
    look = "point";
  } else if (inSong) {
    look = kStrikeHint;
  } else if (inMech && VP2DMechArmController::IsWavingPuppet()) {
    look = "wave";
  } else if (inMech && VP2DMechArmController::IsReachingOut()) {
    look = "sweep";
  }
  // What the body carries rises and falls with the view, and Rezovudov counts its lifts.
  const Lifting lifting = inMech || atLevers || headset || !IsCarrying() ? Lifting{} : LiftingNow();
  const std::string lifts = fmt::format("look up and down to lift: {} of {}", lifting.lifts,
                                        RezovudovAutowalkRezovudovSequence::kRepsForSatisfaction);
  if (lifting.isTracked) look = lifts;
  hints.Add(input->LookControls(), look);
  if (headset) {
    // One push sets the throttle, which holds where it is left, as the lever does in a hand.
    hints.Add(input->ThrottleControls(), "throttle, stays set");
    if (headset->CanBoost()) hints.Add(input->NameOf(Intent2D::BoostButton), "boost");
    hints.Add(NameOfBothHands(*input, Intent::PrimaryToolAction), "lasers");
  }
  if (inMech) {
    hints.Add(input->NameOf(Intent2D::Jump), "jump");
  }
  if (mechWalks && !inSong && !awaitingSong) {
    // The boost speeds up only a running mech.
    const Ref<VP2DMechController> driver = FindInScenes<VP2DMechController>();
    const bool isRunning = driver && driver->IsInRunMode();
    hints.Add(input->NameOf(Intent2D::ToggleRunAndWalk), isRunning ? "walk" : "run");
    if (isRunning) hints.Add(input->NameOf(Intent2D::BoostButton), "boost");
  }
  if (inMech || atLevers) {
    // Each arm's tool by name, under the button that works it, and the key that changes it.
    const Ref<VPMech> mech = VPGlobals::GetMech();
    const Ref<MechHandManager> arms = mech ? mech->handManager : nullptr;
    for (const auto [arm, change, ability, side] :
         {std::tuple{Hand::left, Intent2D::ChangeToolLeft, Ability::ChangeToolLeft, "left"},
          std::tuple{Hand::right, Intent2D::ChangeToolRight, Ability::ChangeToolRight, "right"}}) {
      // While a swap runs, the arm holds its bare hand between stowing the old tool and mounting
      // the new one, slowly at a few frames a second: the bar names the tool on its way, where a
      // player read "bare hand" and took it for the next tool in the round. Its dots say that it is
      // still to come, in no more room than the bare hand's name, that the letters keep their size.
      const Ref<VPTool> coming = arms ? arms->GetToolComingOn(arm) : nullptr;
      if (coming) {
        hints.Add(input->NameOf(Intent::PrimaryToolAction, arm),
                  fmt::format("{}... ({})", ReadableToolName(coming->GetToolName()), side));
        if (Permitted(ability)) {
          hints.Add(input->NameOf(change), fmt::format("change {} tool", side));
        }
        continue;
      }
      const Ref<VPTool> tool = arms ? arms->GetToolForMechHand(arm) : nullptr;
      const std::string_view name = ReadableToolName(tool ? tool->GetToolName() : "");
      const Ref<PlugGun> gun = tool.As<PlugGun>();
      const bool isCharged = gun && gun->IsElectroPulseCharged() && gun->IsElectroPulseEnabled();
      // The vacuum works while its button is held, the way that its switch is turned.
      const Ref<ShopVacTool> vac = tool.As<ShopVacTool>();
      const std::string_view held = !vac                   ? ""
                                    : vac->IsVaccumingIn() ? ", hold to suck"
                                                           : ", hold to blow";
      // What its bag holds, which only the cockpit's gauge shows: a player in the mech, asked for
      // eight things in the bag, and then to blow them at drones, never saw how many there were.
      const std::string bag =
          vac && inMech ? fmt::format(", {} in the bag", vac->GetShopVacCount()) : "";
      hints.Add(input->NameOf(Intent::PrimaryToolAction, arm),
                fmt::format("{}{}{}{} ({})", name, isCharged ? ", charged" : "", held, bag, side));
      // The glove charges only while it rests, as its second use is pushed up and held there.
      if (gun && !isCharged && gun->IsElectroPulseEnabled() &&
          gun->GetPlugState() == PlugGun::PlugState::Resting) {
        hints.Add(input->PushUpControls(arm), fmt::format("charge the {}", name));
      }
      AddTheClawsSecondUse(hints, *input, tool.As<ClawManipulator>(), arm);
      if (Permitted(ability)) {
        // The key names the tool that it puts on, so that every tool of the round shows: a player
        // who saw only the plug gun come on took the arm for one without a claw. As short as the
        // plain words, that the bar's letters keep their size.
        Ref<VPTool> nextTool;
        if (arms) {
          const std::vector<Ref<VPTool>>& tools =
              arm == Hand::left ? arms->GetLeftTools() : arms->GetRightTools();
          const int next = arms->GetNextUnlockedToolInHand(arm);
          if (next >= 0 && next < std::ssize(tools)) nextTool = tools[next];
        }
        hints.Add(input->NameOf(change),
                  nextTool && nextTool != tool
                      ? fmt::format("{} on {}", ReadableToolName(nextTool->GetToolName()), side)
                      : fmt::format("change {} tool", side));
      }
    }
  }
  if (inMech || atLevers) {
    if (const Ref<VPMech> mech = VPGlobals::GetMech()) {
      AddTheClawsTake(hints, *input, *mech, inMech);
      if (inMech) AddTheVacuumForGoo(hints, *input, *mech);
    }
  }
  const Ref<VPMech> mech = inMech || atLevers ? VPGlobals::GetMech() : nullptr;
  if (mech && mech->vacuumTool && mech->vacuumTool->isEquipped) {
    // The switch shows which way it works only on the mech's arm, out of the view: the bar says
    // which way F turns it, where it turns at all and the hacked vacuum eats no goo.
    const ShopVacTool& vac = *mech->vacuumTool;
    const bool isIn = vac.IsVaccumingIn();
    const bool eatsGoo = ShopVacTool::CachedIsVacuumingGooEnabled();
    const bool turns = (!isIn || vac.canBlowOut) && !eatsGoo;
    // A switch that cannot turn is not named: "suck or blow" over it read as the key that sucks,
    // and a player held F at the towels, where the held click sucks.
    std::string use = eatsGoo ? "suck or blow"
                      : turns ? (isIn ? "switch to blow" : "switch to suck")
                              : "";
    // The hacked vacuum's goo fills Zozivo's bar, which only the cockpit's gauge shows: the bar
    // says how full it is.
    const Ref<InteriorQuestManager> quests =
        VPGlobals::I ? VPGlobals::I->interiorQuestManager : nullptr;
    const float gooShare = quests ? quests->GetNormalizedProgressToNextHeadset() : -1.0f;
    if (eatsGoo && gooShare >= 0.0f) {
      use = fmt::format("suck goo, {}% of Zozivo's", static_cast<int>(gooShare * 100.0f));
    }
    // At the arm rings the switch answers only the hand that holds the vacuum's ring, and the bar
    // names it only where it turns: the lesson there locks it until a flamingo must be blown out.
    const bool isOnTheLeft = mech->handManager && mech->handManager->GetToolForMechHand(
                                                      Hand::left) == Ref<VPTool>(mech->vacuumTool);
    if (!atLevers) {
      if (!use.empty()) hints.Add(NameOfBothHands(*input, Intent::VacDirectionToggle), use);
    } else if (turns) {
      hints.Add(input->NameOf(Intent::VacDirectionToggle, isOnTheLeft ? Hand::left : Hand::right),
                use);
    }
  }
  if (atLevers) {
    hints.Add(input->MoveControls(), "steer the tools");
    // With a hand still free and the dot on what it would take, as the other ring, the key takes
    // that: a player read "let go" there and took it to drop the ring already held. A thing that
    // the other hand carries, as the lockdown's mallet, the key puts down first.
    const Ref<VP2DDataMindInteractor> pointer = FindInScenes<VP2DDataMindInteractor>();
    const bool takes = pointer && pointer->IsOnAThingWithinReach();
    hints.Add(input->NameOfLetGo(),
              takes ? "take" : (IsCarryingBesideTheRings() ? "put down" : "let go"));
  } else if (inMech) {
    // What the claw holds may want tipping, as a can does to pour, and a plugged glove twisting.
    const std::string tipKeys =
        Pair(input->NameOf(Intent2D::TipLeft), input->NameOf(Intent2D::TipRight));
    if (mech && IsAGlovePlugged(*mech)) {
      hints.Add(tipKeys, "twist");
    } else if (mech && mech->clawManipulatorTool && mech->clawManipulatorTool->IsGrabbing()) {
      hints.Add(tipKeys, "tip");
    }
    // The hands reach out whenever the mouse is not a song's, a puppet's or a glob's: a thing may
    // want them before the claw takes it, as the torn bush's base does.
    if (!VP2DMechArmController::IsReachingForNotes() && !VP2DMechArmController::IsWavingPuppet() &&
        !VP2DMechArmController::IsDrawingAGlob()) {
      hints.Add(input->NameOf(Intent2D::ReachOut), "reach out");
    }
    if (ShopVacTool::CachedIsVacuumingGooEnabled()) {
      hints.Add(input->NameOfEitherHand(Intent::SlowMo), "slow time");
    }
  } else {
    // A goo pool holds the hand only while the grab is held, and a click does nothing there.
    const Ref<VP2DDataMindInteractor> pointer = FindInScenes<VP2DDataMindInteractor>();
    const bool wantsHold = pointer && pointer->IsOnAHeldHandle();
    // The dot may lie on a thing that the hands could take or use from nearer than they stand.
    const bool isBeyondReach = pointer && pointer->IsOnAThingBeyondReach();
    std::string_view use = wantsHold ? "hold to use" : (isBeyondReach ? "use: come closer" : "use");
    // With the dot on nothing that a free hand would take, a click puts down what the hands carry.
    if (IsCarrying() && pointer && !pointer->IsOnAThingWithinReach()) use = "put down";
    if (pointer && pointer->IsOnAPortForTheBattery()) use = "put the battery in";
    if (pointer && pointer->IsOnAPortForTheBatteryBeyondReach()) {
      use = "put the battery in: come closer";
    }
    if (pointer && pointer->IsOnABatteryLead()) use = "turn the lead";
    // A card of the inbox names only its sender: a click replays its message on the watch.
    const Ref<NotificationSystem> wrist = NotificationSystem::instance;
    const Ref<VennsMenu> inbox = wrist ? wrist->FindComponent<VennsMenu>() : nullptr;
    if (inbox && inbox->IsOnAMessageAtDesk()) use = "read the message";
    // A thing held since before the lifting began counts only once put down and a thing taken:
    // the extinguisher, put down, goes back to its shelf, where a player read that it would be
    // taken again there.
    if (lifting.isCounting && !lifting.isTracked) use = "put down, then take a thing to lift";
    hints.Add(input->NamesOf(Intent::Grab, Hand::right), use);
    if (IsCarryingExtinguisher()) {
      const bool isTooFar = pointer && pointer->IsOnAThingBeyondTheSpray();
      hints.Add(input->NameOfCarriedUse(), isTooFar ? "spray: come closer" : "spray");
    }
    if (IsCarrying()) {
      const bool isTooFar = pointer && pointer->IsOnAThingBeyondASwing();
      hints.Add(input->NameOf(Intent2D::SwingHeld), isTooFar ? "swing: come closer" : "swing");
      hints.Add(input->NameOf(Intent2D::ThrowHeld), "throw");
    }
    // A headset put on takes the body into its own place, out of which no hand pulls it here.
    if (VP2DDataBodyController::CanTakeOffTheHeadset()) {
      hints.Add(input->NameOf(Intent2D::TakeOffHeadset), "take off the headset");
    }
  }
  if (PlayerSpeech::CanSpeak()) hints.Add(input->NameOfEitherHand(Intent::Speak), "speak");
  const Ref<NotificationSystem> watch = NotificationSystem::instance;
  // The watch plays a message on the small body's wrist, which the possessed mech's view does not
  // show: there the key would seem to do nothing.
  if (watch && watch->HasMessage() && !inMech) {
    hints.Add(input->NameOf(Intent2D::NotificationMenu), "messages");
  }
  // The wrist menu, once it has a task or a message to show.
  if (watch && !inMech && !atLevers && watch->CanToggleMenuAtDesk()) {
    if (watch->IsMenuUp()) {
      hints.Add(input->NameOf(Intent2D::WristMenu), "close tasks");
      const Ref<VennsMenu> menu = watch->FindComponent<VennsMenu>();
      if (menu && menu->isDisplayingTodo && TaskSystem::I && TaskSystem::I->HasMorePages()) {
        hints.Add("wheel", "more tasks");
      }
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
  return hints;
}

void FlatScreenHelpBar::AfterFrame() {
  const Composed hints = Compose();
  if (hints.line != _shownLine) {
    _shownLine = hints.line;
    FitLines(hints.entries);
  }

  // The top of the view, or else its bottom, or else nowhere. In a song, and before it once its
  // stage holds the mech, the bottom comes first: the song's display of its level, judgement and
  // score stands above the lanes, at the top, and the bottom shows only the near ends of the
  // lanes, behind the striking hand.
  const bool inSong = _body == BodyMode::Mech && (VP2DMechArmController::IsReachingForNotes() ||
                                                  VP2DMechArmController::IsAwaitingASong());
  const float top = GetLocalYAt(_topY);
  const float bottom = GetLocalYAt(-_topY);
  // A sign, or an enemy that attacks the possessed mech, gives way only to a place where nothing
  // lies behind the bar: with them at both, the bar stays over one of them, for a bar gone from the
  // view leaves the player with no keys.
  for (const bool keepsOffSigns : {true, false}) {
    for (const float localY : {inSong ? bottom : top, inSong ? top : bottom}) {
      const std::optional<Rect> onView = OnView(localY);
      if (IsOverAPanel(onView) ||
          (keepsOffSigns && (IsOverASign(onView) || IsOverAnEnemy(onView)))) {
        continue;
      }
      GetTransform()->SetLocalPosition(GetTransform()->GetLocalPosition().WithY(localY));
      Show(true);
      return;
    }
  }
  Show(false);
}

std::optional<Rect> FlatScreenHelpBar::OnView(float localY) const {
  const Ref<UiRect> rect = FindComponent<UiRect>();
  if (!rect) return std::nullopt;
  const Transform& bar = *GetTransform();
  const Vec3 place = bar.GetLocalPosition().WithY(localY);
  return SeenFromEye(rect->GetRect(), [&](Vec3 corner) {
    return place + bar.GetLocalRotation() * Scale(bar.GetLocalScale(), corner);
  });
}

std::optional<Rect> FlatScreenHelpBar::SeenFromEye(const Rect& local,
                                                   FunctionRef<Vec3(Vec3)> toEye) const {
  // The camera sees the eye's frame as if it stood at that eye: the eye may live in an interior's
  // coordinates and the camera in the world's.
  const Ref<Camera> camera = Camera::GetMain();
  if (!camera) return std::nullopt;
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
    const std::optional<Rect> shown = SeenFromEye(rect->GetRect(), [&](Vec3 corner) {
      return eye.InverseTransformPoint(panel.TransformPoint(corner));
    });
    if (shown && shown->Overlaps(view) && shown->Overlaps(*onView)) return true;
  }
  return false;
}

bool FlatScreenHelpBar::IsOverAnEnemy(const std::optional<Rect>& onView) const {
  // The security drones of the arms' lesson hover high before the mech as they fire, where a player
  // behind the mech lost them under the bar.
  constexpr float kEnemySight = 40.0f;  // metres from the view
  const Ref<Camera> camera = Camera::GetMain();
  const Ref<VPEnemyManager> enemies = VPEnemyManager::Find();
  if (!onView || _body != BodyMode::Mech || !camera || !enemies) return false;
  const Vec3 from = camera->GetTransform()->GetPosition();
  return std::ranges::any_of(
      enemies->FindAttackingEnemiesNear(from, kEnemySight), [&](const Ref<VPEnemy>& enemy) {
        const Vec3 seen = camera->WorldToViewport(enemy->GetBodyTrans().position);
        return seen.z > 0.0f && onView->Contains(seen.XY());
      });
}

bool FlatScreenHelpBar::IsOverASign(const std::optional<Rect>& onView) const {
  if (!onView) return false;
  const Transform& eye = *GetTransform()->GetParent();
  const Rect view{0.0f, 0.0f, 1.0f, 1.0f};
  // A sign's lines read only from near enough, where its board stands tall in the view: there the
  // bar gives way to it too, where the task line of a sign above the way on stood behind the bar.
  constexpr float kReadableBoardHeight = 0.05f;  // of the view's height
  const Rect unitFace{-0.5f, -0.5f, 1.0f, 1.0f};
  // The view and a board compare in the player's space: the interior's signs stand in the mech's
  // rooms, which the chase camera does not see.
  for (const Ref<Transform>& board : PlaceSign::GetBoardsIn(VPStaticInterior::GetActiveSpace())) {
    const std::optional<Rect> shown = SeenFromEye(unitFace, [&](Vec3 corner) {
      return eye.InverseTransformPoint(board->TransformPoint(corner));
    });
    if (shown && shown->height >= kReadableBoardHeight && shown->Overlaps(view) &&
        shown->Overlaps(*onView)) {
      return true;
    }
  }
  return false;
}

void FlatScreenHelpBar::Show(bool isShown) {
  _text->SetEnabled(isShown);
  if (_strip) _strip->SetEnabled(isShown);
}

}  // namespace vp
