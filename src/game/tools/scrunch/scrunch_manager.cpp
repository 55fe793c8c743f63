/*
 * Runs a fold from start to end and mirrors its values in global shader properties. BeginScrunch
 * sets the end points and UpdateScrunchAmount deepens the fold; then CompleteAndReleaseScrunch,
 * CompleteScrunchCustom or UnScrunch ends it in a routine that eases the amount. IsScrunching and
 * IsUnscrunching mark the phase, and the offset getters depend on the first. GetScrunchedWorldPos
 * computes the fold from the stored members, so it works whether or not the shaders were given the
 * values.
 */
#include "game/tools/scrunch/scrunch_manager.h"

#include "engine/render/shader_values.h"
#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(ScrunchManager, Component) {
  VP_FIELDS(scrunchRadius, scrunchRadialFalloff, OnScrunchComplete);
  VP_OPERATION_AS("CompleteAndReleaseScrunch",
                  [](ScrunchManager& self) { self.CompleteAndReleaseScrunch({}, {}); });
  VP_OPERATION_AS("UnScrunch", [](ScrunchManager& self) { self.UnScrunch({}); });
  VP_READOUT("isScrunching", self.IsScrunching);
}

namespace {

const PropertyId scrunchRadiusID("scrunchRadius");
const PropertyId scrunchRadialFalloffID("scrunchRadialFalloff");
const PropertyId scrunchAmountID("scrunchAmount");
const PropertyId scrunchForwardID("scrunchForward");
const PropertyId scrunchOriginID("scrunchOrigin");
const PropertyId scrunchDirID("scrunchDir");
constexpr std::string_view kKeyword = "SCRUNCH";

constexpr float kRecentSeconds = 0.2f;
constexpr float kFinishSecondsPerMetre = 0.015f;
constexpr float kMinFinishSeconds = 0.1f;
constexpr float kReleaseSeconds = 0.7f;
constexpr float kUndoSeconds = 0.5f;
/// What lies further than this behind the origin stays where it is.
constexpr float kReachBehind = 0.5f;

// Without a Duzu9000 instance the fold is drawn. Callers of Publish store their members first, so
// offsets and timing stay the same when it is not.
bool IsFoldDrawn() { return !Duzu9000::i || !Duzu9000::i->UseBlinkTeleport(); }

void Publish(PropertyId id, float value) {
  if (IsFoldDrawn()) ShaderGlobals::Get().SetFloat(id, value);
}

void Publish(PropertyId id, Vec3 value) {
  if (IsFoldDrawn()) ShaderGlobals::Get().SetVector(id, value);
}

float EaseOut(float t) { return Easing::easeOutCubic(0.0f, 1.0f, t); }

}  // namespace

// The first instance keeps the role, and a second one logs an error and sets nothing up. The
// starting values go straight to the shaders, whatever the teleport setting is.
void ScrunchManager::WhenWoken() {
  if (instance) {
    Log::Error("Only one instance of ScrunchManager in a scene is allowed.");
    return;
  }
  instance = this;
  ShaderGlobals::Get().SetFloat(scrunchRadiusID, scrunchRadius);
  ShaderGlobals::Get().SetFloat(scrunchRadialFalloffID, scrunchRadialFalloff);
  ShaderGlobals::Get().SetFloat(scrunchDirID, 1.0f);
}

void ScrunchManager::WhenEnabled() {
  if (!instance) instance = this;
}

// Only the holder clears the reference, so disabling a duplicate does not take the role from the
// active one. WhenEnabled claims it again.
void ScrunchManager::WhenDisabled() {
  if (instance.Get() == this) instance = nullptr;
}

// Global shader values outlive this component, so a fold left half done is flattened here.
void ScrunchManager::WhenDestroyed() {
  ShaderGlobals::Get().SetFloat(scrunchAmountID, 0.0f);
  ShaderGlobals::Get().SetFloat(scrunchDirID, 1.0f);
}

Vec3 ScrunchManager::GetActiveScrunchOffset() const {
  return IsScrunching ? _scrunchForward * _scrunchAmt : Vec3::Zero();
}

Vec3 ScrunchManager::GetInteriorRelativeScrunchOffset() const {
  return VPGlobals::GetMech()->interiorRoot->InverseTransformVector(GetActiveScrunchOffset());
}

// lastScrunchTime is stamped only by C_Release, so after UnScrunch this turns false together with
// IsScrunching. Its start value of -1 keeps the first moments of play from counting as recent.
bool ScrunchManager::IsRecentlyScrunching() const {
  return IsScrunching || IsUnscrunching || Time::Now() - lastScrunchTime < kRecentSeconds;
}

void ScrunchManager::SyncInteriorAudioRoot() const {
  VPGlobals::GetMech()->InteriorAudioEmitterRoot->SetLocalPosition(
      GetInteriorRelativeScrunchOffset());
}

void ScrunchManager::SetAmount(float amount) {
  _scrunchAmt = amount;
  Publish(scrunchAmountID, amount);
}

void ScrunchManager::SetDirection(int direction) {
  _scrunchDir = direction;
  Publish(scrunchDirID, static_cast<float>(direction));
}

// The amount goes to zero before IsScrunching is set, so the active offset starts at zero and not
// at what the last fold left behind.
void ScrunchManager::BeginScrunch(Vec3 forward, Vec3 origin, float max) {
  UpdateScrunchEndPoints(forward, origin, max);
  SetAmount(0.0f);
  SetDirection(1);
  Publish(scrunchRadiusID, scrunchRadius);
  Publish(scrunchRadialFalloffID, scrunchRadialFalloff);
  IsScrunching = true;
}

void ScrunchManager::UpdateScrunchEndPoints(Vec3 forward, Vec3 origin, float max) {
  _scrunchForward = forward;
  _scrunchMax = max;
  Publish(scrunchForwardID, forward);
  UpdateScrunchOrigin(origin);
}

void ScrunchManager::UpdateScrunchOrigin(Vec3 origin) {
  _scrunchOrigin = origin;
  Publish(scrunchOriginID, origin);
}

void ScrunchManager::UpdateScrunchAmount(float amt) {
  SetAmount(amt);
  SyncInteriorAudioRoot();
}

void ScrunchManager::CompleteScrunchCustom(float dur, Curve animCurve) {
  // The curve is captured by value, because the routine goes on after this call has returned.
  const auto ease = [animCurve](float t) { return animCurve.Evaluate(t); };
  GlobalCoroutineContainer::AddThread(C_Release(dur, ease, {}), this);
}

void ScrunchManager::CompleteAndReleaseScrunch(Callback onReachedMax,
                                               Callback onScrunchFxComplete) {
  GlobalCoroutineContainer::AddThread(C_CompleteAndRelease(onReachedMax, onScrunchFxComplete),
                                      this);
}

void ScrunchManager::UnScrunch(Callback onUndone) {
  GlobalCoroutineContainer::AddThread(C_UnScrunch(onUndone), this);
}

// Opens the fold from _scrunchMax, whatever the amount was before. IsScrunching is cleared first,
// so the sync that follows puts the interior audio root back at zero.
Routine ScrunchManager::C_Release(float seconds, std::function<float(float)> ease,
                                  Callback onComplete) {
  IsScrunching = false;
  IsUnscrunching = true;
  SyncInteriorAudioRoot();
  // Direction 0 shifts the world ahead by the amount, as GetScrunchedWorldPos shows. With an
  // amount of 10, a point at the origin on the axis is pushed 10 m out and pulled 10 m back, so it
  // stays put, while points outside the radius start 10 m ahead and slide back as the amount
  // falls.
  SetDirection(0);
  co_yield ZoExtensions::zoTween(
      this, [this, ease](float t) { SetAmount(Math::Lerp(_scrunchMax, 0.0f, ease(t))); }, seconds);

  // Once the amount is zero the direction makes no difference, so switching it back is not
  // visible.
  SetDirection(1);
  ShaderGlobals::Get().DisableKeyword(kKeyword);
  OnScrunchComplete.Raise();
  IsUnscrunching = false;
  if (onComplete) onComplete();
  lastScrunchTime = Time::Now();
  co_yield Wait::NextFrame();
}

Routine ScrunchManager::C_CompleteAndRelease(Callback onReachedMax, Callback onComplete) {
  const float start = _scrunchAmt;
  // The time follows the distance left: 20 m takes 0.3 s, while 4 m would take 0.06 s and is
  // raised to 0.1 s.
  co_yield ZoExtensions::zoTween(
      this, [this, start](float t) { SetAmount(Math::Lerp(start, _scrunchMax, t)); },
      Math::Max(Math::Abs(_scrunchMax - start) * kFinishSecondsPerMetre, kMinFinishSeconds));
  // Called at full depth, before the release changes the direction; the active offset still holds
  // the whole distance here.
  if (onReachedMax) onReachedMax();
  co_yield GlobalCoroutineContainer::AddThread(C_Release(kReleaseSeconds, EaseOut, onComplete),
                                               this);
}

// Eases the amount back to zero with the direction unchanged. IsScrunching stays true until a
// frame after onUndone, and OnScrunchComplete is not raised.
Routine ScrunchManager::C_UnScrunch(Callback onUndone) {
  const float start = _scrunchAmt;
  co_yield ZoExtensions::zoTween(
      this, [this, start](float t) { SetAmount(Math::Lerp(start, 0.0f, EaseOut(t))); },
      kUndoSeconds);
  if (onUndone) onUndone();
  co_yield Wait::NextFrame();
  IsScrunching = false;
  SyncInteriorAudioRoot();
  ShaderGlobals::Get().DisableKeyword(kKeyword);
}

// Half a cosine wave that falls from 1 to 0 across the width of the range: for 0 to 1, a value of
// 0.5 gives 0.5. The value is not shifted by low1, so it counts from the start of the range.
float ScrunchManager::mapsine01(float val, float low1, float high1) {
  return Math::Clamp01((Math::Cos(val / (high1 - low1) * Math::kPi) + 1.0f) * 0.5f);
}

// Splits the point into a part along the fold and a part across it, and moves it only along the
// fold.
Vec3 ScrunchManager::GetScrunchedWorldPos(Vec3 worldPos) const {
  const Vec3 fromOrigin = worldPos - _scrunchOrigin;
  const Vec3 radial = fromOrigin - _scrunchForward * Dot(fromOrigin, _scrunchForward);
  const float axial =
      Dot(fromOrigin, _scrunchForward) + _scrunchAmt * static_cast<float>(1 - _scrunchDir);
  // With direction 1 and an amount of 10, a point 15 m ahead on the axis appears at 5 m. One at 3
  // m is pulled by just 3.5 m to -0.5, so nothing is drawn further back than kReachBehind, and one
  // at -1 m does not move.
  const float pull = Math::Min(Math::Abs(_scrunchAmt), Math::Max(0.0f, axial + kReachBehind));
  // The pull is full on the axis and fades to none at the radius. With the defaults of 7 and 1.7,
  // a point 3.5 m off the axis gets 0.5^1.7 = 0.31 and so a weight of about 0.78.
  const float weight = mapsine01(
      Math::Pow(Math::Clamp01(radial.Length() / scrunchRadius), scrunchRadialFalloff), 0.0f, 1.0f);
  return _scrunchOrigin + radial + _scrunchForward * (axial - pull * weight);
}

}  // namespace vp
