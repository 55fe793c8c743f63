/*
 * Plays with the keyboard and the mouse by feeding input events, never by calling the game's own
 * actions. Act rolls once to choose an act that suits the menu, the mech or the data body, while
 * Rehearse runs a fixed series without fumbles. Acts set keys and then let time pass, so a key
 * stays down until something releases it, and Rest releases them all.
 */
#include "game/soak/desk_player.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr float kPixelsPerDegree = 16.0f;
constexpr float kEyeHeight = 1.6f;

}  // namespace

void DeskPlayer::Act() {
  fumblesPerSecond = Pick<float>({0.0f, 0.0f, 0.5f, 4.0f});
  // Three times in ten the keys of the last act stay down, so acts also run into each other.
  if (Chance(0.7f)) Rest();
  // One roll decides, and the limits add up. In a menu: 15% flail, 45% click, 40% menu button.
  // Elsewhere: 15% flail, 4% menu button, 16% swap, and 65% roam or handle something.
  const float roll = dice.Value();
  if (roll < 0.15f) return Flail();
  if (IsInMenu()) return roll < 0.6f ? ClickInMenu() : TapMenuButton();
  if (roll < 0.19f) return TapMenuButton();
  if (roll < 0.35f) return SwapBodies();
  return IsPossessing() ? Roam() : HandleSomething();
}

void DeskPlayer::Rehearse() {
  fumblesPerSecond = 0.0f;
  HandleSomething();
  Rest();
  SwapBodies();
  Roam();
  Rest();
  SwapBodies();
}

void DeskPlayer::TapMenuButton() {
  Tap(Key::Tab);
  Idle(dice.Range(0.0f, 1.5f));
}

void DeskPlayer::Rest() {
  Input::Feed::ReleaseAllKeys();
  Idle(0.05f);
}

void DeskPlayer::Fumble() {
  using enum Key;
  if (Chance(0.3f)) {
    Input::Feed::MoveMouse(dice.InUnitCircle() * 1000.0f);
    Input::Feed::TurnWheel(dice.Range(-3.0f, 3.0f));
  } else {
    const Key key = Pick<Key>({W, A, S, D, E, Space, LeftShift, Z, N, O, P, J, LeftBracket,
                               RightBracket, Semicolon, Quote, MouseLeft, MouseRight});
    Input::Feed::SetKey(key, Chance(0.5f));
  }
}

void DeskPlayer::Tap(Key key, float seconds) {
  Input::Feed::SetKey(key, true);
  Idle(seconds);
  Input::Feed::SetKey(key, false);
  Idle(0.03f);
}

float DeskPlayer::LookAt(Ref<Transform> thing) {
  const Ref<Transform> body = FindNamed("Flat body");
  const Ref<Camera> camera = Camera::GetMain();
  // Zero counts as having arrived, so HandleSomething does not walk on toward a thing that is
  // gone.
  if (!thing || !body || !camera) return 0.0f;
  const Vec3 way = thing->GetPosition() - body->GetPosition() - Vec3::Up() * kEyeHeight;
  const Vec3 goal = Quat::LookRotation(way).ToEuler();
  const float yaw = Math::DeltaAngle(body->GetRotation().ToEuler().y, goal.y);
  const float pitch = Math::DeltaAngle(camera->GetTransform()->GetRotation().ToEuler().x, goal.x);
  // Covers half of the remaining angle per call, so repeated calls close in without overshooting:
  // 10 degrees ask for 80 pixels.
  Input::Feed::MoveMouse(Vec2(yaw, -pitch) * (kPixelsPerDegree / 2.0f));
  return Distance(Vec3(way.x, 0.0f, way.z), Vec3::Zero());
}

void DeskPlayer::Flail() {
  Log::Info("Soak: flails");
  fumblesPerSecond = 20.0f;
  // Presses nothing itself; the raised fumble rate does the work while time passes.
  Idle(dice.Range(0.3f, 2.0f));
}

void DeskPlayer::HandleSomething() {
  constexpr float kNearEnough = 1.0f, kPatience = 3.0f;
  const Ref<Transform> thing = Pick(FindThings(/*inMech=*/true));
  Log::Info("Soak: handles {}", thing ? thing->GetLabel() : "nothing");
  Input::Feed::SetKey(Key::W, true);
  // Corrects the direction while walking, and gives up after three seconds if something blocks the
  // way.
  IdleUntil([&] { return LookAt(thing) < kNearEnough; }, kPatience);
  Input::Feed::SetKey(Key::W, false);
  During(0.3f, [&](float) { LookAt(thing); });
  Tap(Key::E, dice.Range(0.05f, 1.0f));
  const Vec2 sweep = dice.InUnitCircle() * 40.0f;
  During(dice.Range(0.1f, 1.0f), [&](float) { Input::Feed::MoveMouse(sweep); });
  if (Chance(0.7f)) Tap(Chance(0.5f) ? Key::E : Key::Space, dice.Range(0.05f, 1.0f));
}

void DeskPlayer::SwapBodies() {
  Log::Info("Soak: swaps bodies");
  Tap(Key::P);
  Idle(0.3f);
}

void DeskPlayer::Roam() {
  Log::Info("Soak: roams");
  Input::Feed::MoveMouse({dice.Range(-1500.0f, 1500.0f), 0.0f});
  Input::Feed::SetKey(Key::W, true);
  Idle(dice.Range(0.2f, 1.5f));
  // W is still down when this ends; the next Rest lets go of it.
  Tap(Pick<Key>({Key::Space, Key::Z, Key::LeftShift, Key::E}), dice.Range(0.05f, 1.0f));
}

void DeskPlayer::ClickInMenu() {
  for (int clicks = dice.Range(1, 5); clicks > 0; --clicks) {
    const Ref<Transform> button = Pick(FindMenuButtons());
    if (button && Camera::GetMain()) {
      Log::Info("Soak: clicks {}", button->GetLabel());
      const Vec3 seen = Camera::GetMain()->WorldToScreen(button->GetPosition());
      Input::Feed::SetMousePosition({seen.x, seen.y});
    }
    Idle(0.1f);
    // Tapped even if no button was found, so a menu without buttons gets input too.
    Tap(Key::Space);
    Idle(dice.Range(0.0f, 0.4f));
  }
}

}  // namespace vp
