/*
 * Turns the length of an act into whole simulated frames and finds what an act can aim at. The
 * waits all end in During, which rolls for fumbles and runs the frames, while the lookups search
 * the scenes afresh on each call.
 */
#include "game/soak/random_player.h"

#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/menus/selectables/base_selectable.h"

namespace vp {

void RandomPlayer::During(float seconds, FunctionRef<void(float)> beforeFrame) {
  // At least one frame runs, even for zero seconds, which IdleUntil relies on.
  const int frames = Math::Max(1, Math::RoundToInt(seconds / Time::kSimulatedFrame));
  for (int frame = 1; frame <= frames; ++frame) {
    // With four frames the shares are 0.25, 0.5, 0.75 and 1, so a movement reaches its goal before
    // the last frame runs.
    beforeFrame(static_cast<float>(frame) / frames);
    if (Chance(fumblesPerSecond * Time::kSimulatedFrame)) Fumble();
    runFrame();
  }
}

void RandomPlayer::Idle(float seconds) {
  During(seconds, [](float) {});
}

void RandomPlayer::IdleUntil(FunctionRef<bool()> condition, float seconds) {
  // The condition is tested before each frame, so one that already holds costs no time. Callers
  // aren't told whether it came true or time ran out.
  for (; seconds > 0.0f && !condition(); seconds -= Time::kSimulatedFrame) Idle(0.0f);
}

bool RandomPlayer::IsPossessing() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && mech->transitioner->GetBodyMode() == BodyMode::Mech;
}

bool RandomPlayer::IsInMenu() { return Vennport::Menus::VPPauseMenuController::IS_PAUSE_MENU_OPEN; }

std::vector<Ref<Transform>> RandomPlayer::FindThings(bool inMech) {
  std::vector<Ref<Transform>> things;
  const auto add = [&](Ref<Transform> thing) {
    if (static_cast<bool>(thing->FindInParents<VPMech>()) == inMech) things.push_back(thing);
  };
  for (Ref<VPObject> object : FindAllInScenes<VPObject>()) add(object->GetTransform());
  // A VPObject that also bears one of these names is listed twice, which doubles its odds in Pick.
  for (Ref<Transform> part : FindAllInScenes<Transform>()) {
    if (part->GetName() == "Cap" || part->GetName() == "Outlet") add(part);
  }
  return things;
}

std::vector<Ref<Transform>> RandomPlayer::FindMenuButtons() {
  std::vector<Ref<Transform>> buttons;
  for (const auto button : FindAllInScenes<Vennport::Menus::BaseSelectable>()) {
    if (button->GetName() != "Factory reset") buttons.push_back(button->GetTransform());
  }
  return buttons;
}

Ref<Transform> RandomPlayer::FindNamed(std::string_view path) {
  const Ref<SceneObject> object = Scenes::FindObject(path, Search::ActiveOnly);
  return object ? object->GetTransform() : nullptr;
}

}  // namespace vp
