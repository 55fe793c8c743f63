/*
 * Runs floating labels that trail their targets and show invented data. A target creates its label
 * on waking and binds it through SetTarget; the label picks its name and address once, when it
 * starts. While the shared switch is on, EveryFrame refreshes the texts and AfterFrame then sizes,
 * turns and moves the label. The switch and the name counter are static, so they act on all labels
 * at once.
 */
#include "game/render/hack_view/hack_view.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {
namespace {

constexpr std::array<std::string_view, 17> _names{
    "m0th",   "Ilse",    "nullfern", "Tobiah", "gr1tz",   "Oona",   "lagwagtail", "Pell", "b33tle",
    "Marnie", "off_by1", "Dov",      "zzyzzy", "Ignatia", "crumbs", "Wendel",     "sp00l"};

/// Formats on the stack: these texts change in every frame.
template <class... Args>
void Show(Text& field, fmt::format_string<const Args&...> format, const Args&... args) {
  fmt::memory_buffer text;
  fmt::format_to(fmt::appender(text), format, args...);
  field.SetText({text.data(), text.size()});
}

}  // namespace

VP_DESCRIBE(HackViewInfo, Component) {
  VP_FIELDS(_lerpSpeed, _scaleCurve, _calloutLine, _pingDistribution, _fcrDistribution,
            _artDistribution, _nameField, _ipField, _fcrField, _artField, _locField, _kpiFreq);
  VP_OPERATION_AS("Appear", [](HackViewInfo&) { HackViewInfo::Appear(); });
  VP_OPERATION_AS("Disappear", [](HackViewInfo&) { HackViewInfo::Disappear(); });
}

void HackViewInfo::ResetStatics() {
  // Runs whenever a label wakes, so Appear has to be called after the last label has woken.
  _enabledFrac = 0.0f;
  _id = 0;
}

void HackViewInfo::SetTarget(Ref<Transform> target) {
  _target = target;
  GetTransform()->SetLocalScale(Vec3::Zero());
  GetTransform()->SetPosition(target->GetPosition());
}

void HackViewInfo::WhenStarted() {
  // Wraps around after 17 labels: index 17 gives "m0th" again.
  _nameField->SetText(_names[_id % _names.size()]);
  SetToRandIP(*_ipField);
  ++_id;
}

void HackViewInfo::SetToRandIP(Text& field) {
  int length = 0;
  // Each call continues where the previous one ended: "12." moves length from 0 to 3. The address
  // and " [" take at most 17 characters, and an int with "s]" at most 13, so 30 of the 32 are
  // used.
  const auto append = [&](int number, std::string_view suffix) {
    length = WriteIntToBuffer(number, _ipBuffer, length);
    for (const char character : suffix) _ipBuffer.at(length++) = character;
  };
  for (const std::string_view suffix : {".", ".", ".", " ["}) append(Random::Range(1, 255), suffix);
  append(Math::RoundToInt(_pingDistribution.Evaluate(Random::Value())), "s]");
  field.SetText({_ipBuffer.data(), static_cast<size_t>(length)});
}

int HackViewInfo::WriteIntToBuffer(int n, std::span<char> buffer, int start) {
  // Checked before indexing, so a start equal to the buffer's size fails here as well.
  if (start >= 0 && start < std::ssize(buffer)) {
    // Writes no terminating zero, which is why callers must carry the length along. Writing 201 at
    // 3 answers 6.
    const auto [end, error] = std::to_chars(&buffer[start], buffer.data() + buffer.size(), n);
    if (error == std::errc()) return static_cast<int>(end - buffer.data());
  }
  Fail("{} does not fit at {} in a buffer of {}", n, start, buffer.size());
}

void HackViewInfo::SetToPercent(Text& field, float value) { Show(field, "{:.1f}%", value); }

void HackViewInfo::EveryFrame() {
  if (_enabledFrac <= 0.0f) return;
  const Vec3 position = GetTransform()->GetPosition();
  Show(*_locField, "<{:.3f} {:.3f} {:.3f}>", position.x, position.y, position.z);
  // One draw decides for both figures, so they change together. At 0.1 and 60 frames a second that
  // is about six times a second.
  if (Random::Value() >= _kpiFreq) return;
  Show(*_fcrField, "FCR: {:.1f}%", _fcrDistribution.Evaluate(Random::Value()));
  Show(*_artField, "ART: {:.1f}s", _artDistribution.Evaluate(Random::Value()));
}

void HackViewInfo::AfterFrame() {
  Transform& label = *GetTransform();
  const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
  if (_enabledFrac <= 0.0f || !_target || !camera) {
    label.SetLocalScale(Vec3::Zero());
    return;
  }
  // Appear sets the switch to 1 and its other writers set 0, so the curve is only read at 1 here.
  label.SetLocalScale(Vec3::Splat(_scaleCurve.Evaluate(_enabledFrac)));

  const float step = Time::Delta() * _lerpSpeed;
  const Vec3 target = _target->GetPosition();
  // Flattened so that the label turns about the vertical only and stays upright. Its forward axis
  // points away from the camera.
  const Vec3 away = (target - camera->GetTransform()->GetPosition()).WithY(0.0f);
  label.SetRotation(Lerp(label.GetRotation(), Quat::LookRotation(away), step));
  // The label keeps its own height, first set by SetTarget, and follows the target only
  // horizontally.
  label.SetPosition(Lerp(label.GetPosition(), target.WithY(label.GetPosition().y), step));
  // Comes last because the conversion depends on the scale, rotation and position set above.
  _calloutLine->SetPosition(0, label.InverseTransformPoint(target));
}

VP_DESCRIBE(HackViewTarget, Component) { VP_FIELDS(labelTemplate); }

void HackViewTarget::WhenWoken() {
  const Ref<SceneObject> label = VPSceneManager::Instantiate(
      *GetSceneObject(), labelTemplate->GetSceneObject(), VPSpaces::World);
  label->FindComponent<HackViewInfo>()->SetTarget(GetTransform());
}

}  // namespace vp
