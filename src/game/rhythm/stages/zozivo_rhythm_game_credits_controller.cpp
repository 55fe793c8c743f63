/*
 * Shows credits on request: text goes to the title and to a left, right or centre block, and an
 * illustration to the stand on the same side. UpdateCreditsDisplay picks the side and clears what
 * would clash; the text helpers then start a delayed write for each line, while PlaceIllustration
 * swaps the object and starts its pop. Objects are borrowed from the mesh mapper and go back to it
 * when a stand is reused. Writes and pops run on over later frames, so the call returns before the
 * credit is fully shown.
 */
#include "game/rhythm/stages/zozivo_rhythm_game_credits_controller.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/rhythm/stages/zozivo_rhythm_game_mesh_mapper.h"

namespace vp {

VP_DESCRIBE(ZozivoRhythmGameCreditsController, Component) {
  VP_FIELDS(_emphasizedTextTemplate, _secondaryTextTemplate, _titleText, _leftTextLine1,
            _leftTextLine2, _leftTextLine3, _rightTextLine1, _rightTextLine2, _rightTextLine3,
            _centerTextLine1, _centerTextLine2, _centerTextLine3, _centerSplitTextLine1,
            _centerSplitTextLine2, _centerSplitTextLine3, _meshMapper, _leftMeshHome,
            _centerMeshHome, _rightMeshHome, leftRightFlipFlop, meshDisplayScaleFactor);
}

namespace {

constexpr float kEmphasizedDelay = 0.125f;
constexpr float kSecondaryDelay = 0.25f;
constexpr float kPopSeconds = 1.875f;
// Degrees a second about the up axis while an illustration pops onto its stand.
constexpr float kPopTurnSpeed = 30.0f;

}  // namespace

void ZozivoRhythmGameCreditsController::WhenStarted() {
  if (!I) {
    I = this;
  } else {
    Log::Error("Trying to initialize another ZozivoRhythmGameCreditsController");
  }
  // The templates are hidden here and only lend their font style and size, which are read below.
  for (const Ref<Text> textTemplate : {_emphasizedTextTemplate, _secondaryTextTemplate}) {
    textTemplate->SetText("");
    textTemplate->GetSceneObject()->SetActive(false);
  }
  _emphasizedTextIsBold = _emphasizedTextTemplate->GetFontStyle() == FontStyle::Bold;
  _secondaryTextisBold = _secondaryTextTemplate->GetFontStyle() == FontStyle::Bold;
  _emphasizedTextSize = _emphasizedTextTemplate->GetFontSize();
  _secondaryTextSize = _secondaryTextTemplate->GetFontSize();
  UpdateCreditText(_titleText, "");
  EmptyLines(_leftTextLine1, _leftTextLine2, _leftTextLine3);
  EmptyLines(_centerTextLine1, _centerTextLine2, _centerTextLine3);
  EmptyLines(_rightTextLine1, _rightTextLine2, _rightTextLine3);
  EmptyLines(_centerSplitTextLine1, _centerSplitTextLine2, _centerSplitTextLine3);
}

void ZozivoRhythmGameCreditsController::WhenDestroyed() {
  if (I == this) I = nullptr;
}

void ZozivoRhythmGameCreditsController::UpdateCreditsDisplay(
    const std::string& creditHeader, const std::string& creditLine1, const std::string& creditLine2,
    const std::string& creditLine3, CreditsIllustration creditIllustration,
    CreditsPlacement creditPlacement, bool shouldShowCreditIllustrationWithText) {
  const Ref<Transform> illustration = _meshMapper->GetObjectForCredit(creditIllustration);
  const int placement = static_cast<int>(creditPlacement);
  // Checked before the switch, which has no default, so a bad value is logged and changes no text
  // or stand.
  if (placement < -1 || placement > 5) {
    Log::Error("Unsupported placement");
    return;
  }
  const auto header = [&] {
    // An empty header keeps the title that is showing, so several credits can follow under one
    // heading.
    if (!creditHeader.empty()) UpdateCreditText(_titleText, creditHeader);
  };
  const auto place = [&](CreditsPlacement side) {
    if (illustration) PlaceIllustration(illustration, side, shouldShowCreditIllustrationWithText);
  };
  const auto emptyCenter = [&] {
    EmptyLines(_centerTextLine1, _centerTextLine2, _centerTextLine3);
  };
  const auto emptyLeft = [&] { EmptyLines(_leftTextLine1, _leftTextLine2, _leftTextLine3); };
  const auto emptyRight = [&] { EmptyLines(_rightTextLine1, _rightTextLine2, _rightTextLine3); };
  const auto writeLeft = [&] {
    WriteLines(_leftTextLine1, _leftTextLine2, _leftTextLine3, creditLine1, creditLine2,
               creditLine3);
  };
  const auto writeRight = [&] {
    WriteLines(_rightTextLine1, _rightTextLine2, _rightTextLine3, creditLine1, creditLine2,
               creditLine3);
  };

  switch (creditPlacement) {
    // With the flag at its default of false, the first automatic credit goes right, the next left,
    // and so on. The other side is left standing, so two credits can be seen at once. A call with
    // no first line returns before the flip and uses up no turn.
    case CreditsPlacement::Auto: {
      header();
      if (creditLine1.empty()) return;
      const bool onLeft = leftRightFlipFlop;
      onLeft ? writeLeft() : writeRight();
      place(onLeft ? CreditsPlacement::Left : CreditsPlacement::Right);
      emptyCenter();
      leftRightFlipFlop = !leftRightFlipFlop;
      return;
    }
    case CreditsPlacement::Left:
    case CreditsPlacement::LeftClearAll:
      header();
      if (creditLine1.empty()) return;
      writeLeft();
      emptyCenter();
      // Plain Left lets the right block stand beside the new one; the ClearAll form empties its
      // text.
      if (creditPlacement == CreditsPlacement::LeftClearAll) emptyRight();
      place(CreditsPlacement::Left);
      return;
    case CreditsPlacement::Right:
    case CreditsPlacement::RightClearAll:
      header();
      if (creditLine1.empty()) return;
      writeRight();
      emptyCenter();
      if (creditPlacement == CreditsPlacement::RightClearAll) emptyLeft();
      place(CreditsPlacement::Right);
      return;
    case CreditsPlacement::Center:
      header();
      // The centre replaces both sides, and does so even when the first line is empty.
      emptyLeft();
      emptyRight();
      if (!creditLine1.empty()) {
        WriteLines(_centerTextLine1, _centerTextLine2, _centerTextLine3, creditLine1, creditLine2,
                   creditLine3);
      }
      place(CreditsPlacement::Center);
      return;
    case CreditsPlacement::ClearAll:
      UpdateCreditText(_titleText, "");
      emptyLeft();
      emptyRight();
      ReturnIllustration(RightStand());
      ReturnIllustration(LeftStand());
      return;
  }
}

void ZozivoRhythmGameCreditsController::WriteLines(Ref<Text> line1, Ref<Text> line2,
                                                   Ref<Text> line3, const std::string& text1,
                                                   const std::string& text2,
                                                   const std::string& text3) {
  UpdateCreditText(line1, text1);
  UpdateCreditText(line2, text2);
  UpdateCreditText(line3, text3);
}

void ZozivoRhythmGameCreditsController::EmptyLines(Ref<Text> line1, Ref<Text> line2,
                                                   Ref<Text> line3) {
  WriteLines(line1, line2, line3, "", "", "");
}

void ZozivoRhythmGameCreditsController::UpdateCreditText(Ref<Text> textComponent,
                                                         std::string newText) {
  if (!textComponent) return;
  if (newText.empty()) {
    textComponent->SetText("");
    return;
  }
  float delay = 0.0f;
  bool isEmphasized = false;
  // The title is tested first, so a leading # in it is kept as text. Writing the title that
  // already shows does nothing, which spares it the blink of C_WriteText's clearing.
  if (textComponent == _titleText) {
    if (newText == _titleText->GetText()) return;
  } else if (newText.front() == '#') {
    // The mark is stripped before display: "#Art" shows as "Art" after 0.125 seconds, while "Art"
    // alone waits 0.25.
    newText.erase(0, 1);
    isEmphasized = true;
    delay = kEmphasizedDelay;
  } else {
    delay = kSecondaryDelay;
  }
  StartRoutine(C_WriteText(textComponent, std::move(newText), delay, isEmphasized));
}

// The text is taken by value because the routine outlives the call that started it. The line goes
// blank first, so the old credit is gone during the delay.
Routine ZozivoRhythmGameCreditsController::C_WriteText(Ref<Text> textComponent, std::string text,
                                                       float delay, bool isEmphasized) {
  textComponent->SetText("");
  co_yield Wait::Seconds(delay);
  // The style is set on each write, since a line may be emphasized in one credit and plain in the
  // next. The title keeps its own font.
  if (textComponent != _titleText) {
    const bool bold = isEmphasized ? _emphasizedTextIsBold : _secondaryTextisBold;
    textComponent->SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
    textComponent->SetFontSize(isEmphasized ? _emphasizedTextSize : _secondaryTextSize);
  }
  textComponent->SetText(text);
}

void ZozivoRhythmGameCreditsController::ReturnIllustration(const Stand& stand) {
  if (!stand.current) return;
  stand.pop.StopIfActive();
  // Stand's members are references, so this clears the controller's own handle even though the
  // stand is const.
  stand.pop = {};
  _meshMapper->ReturnMesh(stand.current);
}

void ZozivoRhythmGameCreditsController::PlaceIllustration(
    Ref<Transform> illustrationToPlace, CreditsPlacement placement,
    bool shouldShowCreditIllustrationWithText) {
  // The stands that would clash are emptied before current is overwritten, since the old object
  // could not be found through the stand afterwards. A side also clears the centre, and the centre
  // clears both sides. A value other than plain Left or Center counts as Right.
  if (placement == CreditsPlacement::Left) {
    ReturnIllustration(LeftStand());
    ReturnIllustration(CenterStand());
  } else if (placement == CreditsPlacement::Center) {
    ReturnIllustration(LeftStand());
    ReturnIllustration(RightStand());
    ReturnIllustration(CenterStand());
  } else {
    ReturnIllustration(RightStand());
    ReturnIllustration(CenterStand());
  }
  const Stand stand = placement == CreditsPlacement::Left     ? LeftStand()
                      : placement == CreditsPlacement::Center ? CenterStand()
                                                              : RightStand();
  stand.current = illustrationToPlace;
  // The local pose is set after the new parent, so that it is relative to the stand. The scale
  // starts one above the resting factor: 6 with the default of 5, which C_Pop brings down to 5.
  illustrationToPlace->SetParent(stand.home, Keep::LocalPose);
  illustrationToPlace->SetLocalPosition(Vec3::Zero());
  illustrationToPlace->SetLocalRotation(Quat::Identity());
  illustrationToPlace->SetLocalScale(Vec3::One() * (meshDisplayScaleFactor + 1.0f));
  illustrationToPlace->GetSceneObject()->SetActive(shouldShowCreditIllustrationWithText);
  const float turn = placement == CreditsPlacement::Left ? -kPopTurnSpeed : kPopTurnSpeed;
  stand.pop = GlobalCoroutineContainer::AddThread(C_Pop(illustrationToPlace, turn), this);
}

Routine ZozivoRhythmGameCreditsController::C_Pop(Ref<Transform> illustration,
                                                 float degreesPerSecond) {
  const Vec3 from = Vec3::One() * (meshDisplayScaleFactor + 1.0f);
  const Vec3 to = Vec3::One() * meshDisplayScaleFactor;
  // The object is tested again on each frame because it may be destroyed while the pop runs. Over
  // 1.875 seconds at 30 degrees a second it turns by about 56 degrees.
  for (float t = 0.0f; t < kPopSeconds && illustration;) {
    t += Time::Delta();
    illustration->SetLocalScale(Lerp(from, to, Easing::easeOutCubic(0.0f, 1.0f, t / kPopSeconds)));
    illustration->RotateLocal(Quat::AngleAxis(degreesPerSecond * Time::Delta(), Vec3::Up()));
    co_yield Wait::NextFrame();
  }
  // The last step may run past the time, so the resting scale is set exactly here.
  if (illustration) illustration->SetLocalScale(to);
}

}  // namespace vp
