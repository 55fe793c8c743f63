/*
 * Registers a set of debug cheats and carries out what they do. WhenStarted ties menu entries to
 * the static methods below, which look up the mech, player, audio manager or scenes at the moment
 * of the press, so that a missing one mostly leads to a shorter text or no effect. Toggles flip a
 * shared static flag or the mech UI and then rewrite their own label from the new state. The
 * transform report works in two steps: one cheat clears the change marks, and a later one lists
 * what has changed since and clears them again.
 */
#include "game/devtools/cheats/various_debug_cheatos.h"

#include "engine/audio/audio_clip.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/application.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_manager.h"
#include "game/audio/vp_audio_pool.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/core/scene/scene_searches.h"
#include "game/core/text/text_helpers.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/components/transform_changed_resetter.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "game/vehicles/headset/entry/enter_headset_controller.h"

namespace vp {

VP_DESCRIBE(VariousDebugCheatos, Component) {}

namespace {

// Each count is offered twice, plain and recursive, which makes ten menu entries. It is the number
// of dynamic roots; half of it goes to the static ones, so 8 stands for 8 and 4.
constexpr int kDetachCounts[] = {8, 16, 32, 64, 128};
constexpr char kReportFile[] = "TransformsChanged.txt";

template <class Visit>
void ForEachActiveSceneRoot(const Visit& visit) {
  for (const VPScene& scene : VPSceneManager::GetActiveScenes()) {
    // An active scene may have no root object, and is then passed over.
    if (const Ref<VPSceneRoot> root = VPSceneManager::GetVPSceneRoot(scene)) visit(*root);
  }
}

// Calls `visit` for transforms whose change mark is set, under the roots of the active scenes.
// Inactive objects are not searched, so their marks are neither reported nor reset. The mark is
// read just before the visit, which leaves `visit` free to reset it.
template <class Visit>
void ForEachChangedTransform(const Visit& visit) {
  ForEachActiveSceneRoot([&](VPSceneRoot& root) {
    for (const Ref<Transform> transform :
         root.GetSceneObject()->FindAllInChildren<Transform>(Search::ActiveOnly)) {
      if (transform->HasChanged()) visit(transform);
    }
  });
}

// Like the other toggle labels, this names what the next press will do, not the present state:
// while ropes are enabled it reads "Disable Spline Ropes".
std::string RopesName() {
  return DataEater::enableSplineRopes ? "Disable Spline Ropes" : "Enable Spline Ropes";
}

std::string RoarPulsesName() {
  return DataEater::enablePulseDuringRoars ? "Disable Roar Pulses" : "Enable Roar Pulses";
}

std::string MXRName() {
  return VariousDebugCheatos::MXRModeEnabled ? "Disable MXR Mode" : "Enable MXR Mode";
}

}  // namespace

// The labels of the toggles are computed here rather than written out, because the flags are
// static and may already have been changed when a component starts.
void VariousDebugCheatos::WhenStarted() {
  using Menu = VPCheatMenu;
  // A debug break pauses only a development environment, of which the game has none.
  Menu::RegisterNewCheat(this, "Ovel Player", "Pause", [] {});
  Menu::RegisterNewCheat(this, "Time", "_Normal Speed",
                         [] { VPTimeInfo::I->SetDebugTimescale(1); });
  Menu::RegisterNewCheat(this, "Time", "3x Speed", [] { VPTimeInfo::I->SetDebugTimescale(3); });
  Menu::RegisterNewCheat(this, "Time", "7x Speed", [] { VPTimeInfo::I->SetDebugTimescale(7); });
  for (const int goo : {100, 500, 1000}) {
    // `goo` is captured by value, since the callback runs long after the loop variable is gone.
    Menu::RegisterNewCheat(this, "Add Goo", fmt::format("Add {} Goo", goo),
                           [goo] { AddSomeGoo(static_cast<float>(goo)); });
  }
  // The negative count is what selects undoing; the second argument has no effect then.
  Menu::RegisterNewCheat(this, "Scene", "Undo Detach", [] { Detach(-1, false); });
  // The outer loop lists the plain entries first, "Detach 8" to "Detach 128", and then "Detach 8
  // Recursive" to "Detach 128 Recursive".
  for (const bool recursive : {false, true}) {
    for (const int n : kDetachCounts) {
      Menu::RegisterNewCheat(this, "Scene",
                             fmt::format("Detach {}{}", n, recursive ? " Recursive" : ""),
                             [n, recursive] { Detach(n, recursive); });
    }
  }
  // To be pressed before the span of interest: it clears the marks left by earlier changes, which
  // the report would otherwise list too.
  Menu::RegisterNewCheat(this, "Scene", "Prepare Transform Change Report",
                         [] { PrepareTransformChangeReport(); });
  // The returned text is dropped here, so from the menu the file is the only result.
  Menu::RegisterNewCheat(this, "Scene", "Transform Change Report", [] { TransformChangeReport(); });
  Menu::RegisterNewCheat(this, "Scene", "Sleep All", [] { SleepAll(); });
  Menu::RegisterNewCheat(this, "Mixed Reality", MXRName(), false, &ToggleMXRMode);
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // Without a mech or its UI at this point the label falls back to "Disable Mech UI", the same
  // fallback that ToggleMechUI uses.
  const bool uiDisabled = mech && mech->mechUI && mech->mechUI->IsDisabled();
  Menu::RegisterNewCheat(this, "Mixed Reality", uiDisabled ? "Enable Mech UI" : "Disable Mech UI",
                         false, &ToggleMechUI);
  Menu::RegisterNewCheat(this, "Logging", "Print Mech Locomotion Debug Information",
                         [] { Log::Info("{}", MechLocomotionDebugInformation()); });
  Menu::RegisterNewCheat(this, "Logging", "Print Active Headset Restricters", [] {
    // Only the names are gathered here; the sentence is built by a method that takes plain strings
    // and so needs no scene objects.
    std::vector<std::string> names;
    for (const Ref<SceneObject> restricter : EnterHeadsetController::GetActiveRestricters()) {
      names.push_back(ZoExtensions::GetNameSafe(restricter));
    }
    Log::Info("{}", ActiveHeadsetRestrictersMessage(names));
  });
  Menu::RegisterNewCheat(this, "Logging", "Print Vacuum Bug Debug Information",
                         [] { Log::Info("{}", VacuumBugDebugInformation()); });
  Menu::RegisterNewCheat(this, "Logging", "Print All Restricters to Log", [] {
    Log::Info("Restricter Log Dump from Cheato:\n{}",
              VPAbilityPermission::Instance().DumpDebugStatuses());
  });
  Menu::RegisterNewCheat(this, "Logging", "Print Post Processing Stack", [] {
    // The room manager is searched for at each press, and without one nothing is logged.
    if (const Ref<VPRoomManager> rooms = FindInScenes<VPRoomManager>()) {
      Log::Info("{}", rooms->GetPostProcessStackDebug());
    }
  });
  Menu::RegisterNewCheat(this, "Logging", "Log audio pool summaries",
                         [] { Log::Info("{}", AudioPoolSummaries()); });
  Menu::RegisterNewCheat(this, "Data Eater", RopesName(), false, &ToggleSplineRopes);
  Menu::RegisterNewCheat(this, "Data Eater", RoarPulsesName(), false, &ToggleRoarPulses);
}

void VariousDebugCheatos::AddSomeGoo(float amount) {
  // Adds to what has been collected so far, and does nothing while there is no instance.
  if (Duzu9000::i) Duzu9000::i->SetCollectedGoo(Duzu9000::i->GetCollectedGoo() + amount);
}

void VariousDebugCheatos::Detach(int n, bool recursive) {
  ForEachActiveSceneRoot([&](VPSceneRoot& root) {
    // Any negative count undoes the detach, not just -1, and `recursive` is then ignored. A count
    // of 0 still goes to DoDetach.
    if (n < 0) {
      root.UndoDetach();
    } else {
      root.DoDetach(n, n / 2, recursive);
    }
  });
}

void VariousDebugCheatos::PrepareTransformChangeReport() {
  ForEachChangedTransform([](Ref<Transform> transform) {
    TransformChangedResetterExtensions::ResetHasChanged(transform);
  });
}

std::string VariousDebugCheatos::TransformChangeReport() {
  std::string report = "<b>Transform Changed Report:</b>\n";
  ForEachChangedTransform([&](Ref<Transform> transform) {
    report += ZoExtensions::GetFullHierarchyAsString(*transform->GetSceneObject()) + "\n";
    // Clearing the mark once it is written down makes the next report list only what changed after
    // this one, so no new preparation is needed between two reports.
    TransformChangedResetterExtensions::ResetHasChanged(transform);
  });
  // The marks have been reset by now, so even without a data folder the call uses them up; the
  // returned text is then the only record.
  if (Application::GetSetup().dataFolder.empty()) return report;  // playing without saving
  const std::string path = Application::GetSetup().dataFolder + "/" + kReportFile;
  Files::WriteAtomically(path, report);
  Log::Info("Saved transforms changed report to {}", path);
  return report;
}

void VariousDebugCheatos::SleepAll() {
  // Covers all loaded scenes and inactive objects too, unlike the transform report, which keeps to
  // active objects under the roots of active scenes.
  for (const Ref<RigidBody> body : ZoUtil::GetAllObjectsOfType<RigidBody>()) body->Sleep();
}

void VariousDebugCheatos::ToggleMXRMode(VPCheatMenu::Cheatlet& cheat) {
  // Raised before the flip, so a listener that reads MXRModeEnabled still sees the old value while
  // its argument holds the new one. Swapping the two lines would pass listeners the wrong value.
  OnMXRModeWillChange.Raise(!MXRModeEnabled);
  MXRModeEnabled = !MXRModeEnabled;
  // Has to follow the flip, since the label is derived from the flag.
  cheat.shortName = MXRName();
}

void VariousDebugCheatos::ToggleSplineRopes(VPCheatMenu::Cheatlet& cheat) {
  // Ropes are switched through a DataEater call, whereas the roar pulses below are a plain flag.
  // The label is read back from enableSplineRopes afterwards.
  DataEater::SetGlobalRopesEnabled(!DataEater::enableSplineRopes);
  cheat.shortName = RopesName();
}

void VariousDebugCheatos::ToggleRoarPulses(VPCheatMenu::Cheatlet& cheat) {
  DataEater::enablePulseDuringRoars = !DataEater::enablePulseDuringRoars;
  cheat.shortName = RoarPulsesName();
}

void VariousDebugCheatos::ToggleMechUI(VPCheatMenu::Cheatlet& cheat) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (mech && mech->mechUI) mech->mechUI->SetDisabled(!mech->mechUI->IsDisabled());
  // Asks the UI again instead of reusing the value passed to it, so the label follows the state
  // that the UI reports. Without a mech or UI the press changes nothing and the label reads
  // "Disable Mech UI".
  cheat.shortName =
      mech && mech->mechUI && mech->mechUI->IsDisabled() ? "Enable Mech UI" : "Disable Mech UI";
}

std::string VariousDebugCheatos::MechLocomotionDebugInformation() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // Answers a text instead of failing, so the log shows that the cheat ran although there was no
  // mech to describe.
  if (!mech) return "MECH DEBUG: no mech";
  const MechLocomotion& locomotion = *mech->locomotion;
  return fmt::format(
      "MECH DEBUG: Is mech airborne? {0}\nMECH DEBUG: Is mech recovering from landing? {1}\n"
      "MECH DEBUG: Current landing recovery offset = {2}\n",
      locomotion.IsAirbone(), locomotion.RecoveringFromLanding,
      ZoExtensions::ToStringPrecise(locomotion.GetCurrentLandingOffset(), 2));
}

std::string VariousDebugCheatos::ActiveHeadsetRestrictersMessage(
    const std::vector<std::string>& names) {
  // The ending depends on the count: no names give "has 0 active restricters." with a full stop,
  // while one name gives "has 1 active restricter: a" without one.
  std::string listed = ".";
  if (!names.empty()) {
    listed = ": ";
    for (size_t i = 0; i < names.size(); ++i) listed += (i > 0 ? ", " : "") + names[i];
  }
  return fmt::format("Enter Headset Controller has {0} active restricter{1}{2}", names.size(),
                     names.size() == 1 ? "" : "s", listed);
}

std::string VariousDebugCheatos::VacuumBugDebugInformation() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // A missing mech and a mech without the tool give the same answer. Past this line `vac` can be
  // used without further tests.
  if (!mech || !mech->vacuumTool) return "VAC BUG DEBUG: no shop-vac";
  const ShopVacTool& vac = *mech->vacuumTool;
  // Measures an object by the first collider found in its hierarchy. A missing object or one
  // without a collider counts as 0, so it is still listed, with "extents mag 0.00".
  const auto extents = [](const Ref<VPObject>& object) {
    const Ref<Collider> collider =
        object ? object->GetSceneObject()->FindInChildren<Collider>() : nullptr;
    return collider ? collider->GetBounds().extents.Length() : 0.0f;
  };
  std::string text = "VAC BUG DEBUG: Hose Objects:\n";
  // The hose, bag and trigger lists are printed one after the other under their own headings,
  // which appear even when a list is empty. Hose entries also show how far their lerp has come.
  for (const HoseObject& hosed : vac.hoseList) {
    text += fmt::format("  {0} (lerp {1:.3f}) (extents mag {2:.2f})\n",
                        ZoExtensions::GetNameSafe(hosed.obj), hosed.hoseLerp, extents(hosed.obj));
  }
  text += "\nVAC BUG DEBUG: Bag Objects:\n";
  for (const Ref<VPObject> object : vac.inBag) {
    text += fmt::format("  {0} (extents mag {1:.2f})\n", ZoExtensions::GetNameSafe(object),
                        extents(object));
  }
  text += "\nVAC BUG DEBUG: InTrigger Objects:\n";
  for (const Ref<VPObject> object : vac.GetObjectsInAreaOfInfluence()) {
    text += fmt::format("  {0} (extents mag {1:.2f})\n", ZoExtensions::GetNameSafe(object),
                        extents(object));
  }
  // The hands belong to the player, so without one the text ends after the three object lists. A
  // missing hand is skipped on its own.
  if (const Ref<VPPlayer> player = VPGlobals::GetPlayer()) {
    for (const Ref<MindHandTool> hand : {player->leftMindHand, player->rightMindHand}) {
      if (!hand) continue;
      text +=
          fmt::format("VAC BUG DEBUG: {0} Hand values: closestObject {1}, lastHighlighted {2}\n",
                      hand->GetName(), ZoExtensions::GetNameSafe(hand->GetClosestObject()),
                      ZoExtensions::GetNameSafe(hand->GetLastHighlightedObject()));
      text += "Last hand sphere overlap results: \n";
      std::string overlaps;
      for (const Ref<Collider> collider : hand->GetLastOverlapResults()) {
        // The results stem from the hand's last overlap query, so a collider may have been
        // destroyed since. Those for which no rigid body is found among the parents are left out
        // as well.
        if (!collider || !collider->GetSceneObject()->FindInParents<RigidBody>()) continue;
        // The separator depends on what has been written, not on the position in the results;
        // otherwise a skipped first collider would leave a leading comma.
        if (!overlaps.empty()) overlaps += ",\n";
        overlaps += fmt::format("({0}, mag {1:.2f})",
                                ZoExtensions::GetHierarchyAsString(*collider->GetSceneObject(), 1),
                                collider->GetBounds().extents.Length());
      }
      text += overlaps;
    }
  }
  return text;
}

std::string VariousDebugCheatos::AudioPoolSummaries() {
  // Globals or the manager may be missing. Both pool headings are still written then, with no
  // emitters listed.
  const Ref<VPAudio::VPAudioManager> audio = VPGlobals::I ? VPGlobals::I->audioManager : nullptr;
  std::string text = fmt::format("Audio Pool summary at t = {0:.3f}:\nFlat pool:", Time::Now());
  // Appends one line for each active emitter straight to `text`, so the calls below have to come
  // in the order of the headings. A missing pool adds nothing.
  const auto describe = [&text](const Ref<VPAudio::VPAudioPool>& pool) {
    if (!pool) return;
    for (const Ref<VPAudio::VPAudioEmitter> emitter : pool->GetActiveEmitters()) {
      text += fmt::format("{0}: Clip {1}, IsPlaying {2}, IsPaused {3}\n", emitter->GetName(),
                          ZoExtensions::GetNameSafe(emitter->GetClip()), emitter->IsPlaying(),
                          emitter->IsPaused());
    }
  };
  if (audio) describe(audio->flatPool);
  text += "Spatialized pool:\n";
  if (audio) describe(audio->spatializedPool);
  return text;
}

}  // namespace vp
