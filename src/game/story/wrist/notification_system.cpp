/*
 * Plays text messages on a sphere at the player's wrist and keeps them in a list for the menu. A
 * new message is shown in the open menu, queued while another is busy, or played at once. Playing
 * uses two routines side by side: one opens or closes the sphere, the other introduces the sender
 * and then shows the words. Each has its own handle, which is cleared at the end, because other
 * methods read the handles to tell what is still running. `displayOpen` holds the state wanted,
 * not the state reached.
 */
#include "game/story/wrist/notification_system.h"

#include <ranges>

#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/aiming/billboards.h"
#include "game/core/math/easing.h"
#include "game/core/routines/tweens.h"
#include "game/devtools/cheats/various_debug_cheatos.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_globals.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/venns_menu.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;
using namespace VPMaterialManagerExtensions;
using ZoExtensions::zoTween;

// The arguments arrive in `AddNotificationFromDgAction` as `string1`, `enum1` and `bool1`.
const VPCustomDialogueActionHandle cda_SendNotification("Notifications_SendPopup",
                                                        "Sends a popup to the player's inbox",
                                                        StringCdaArg("Notification text"),
                                                        EnumCdaArg<Notification::Avatar>("Avatar"),
                                                        BoolCdaArg("Priority"));

const PropertyId kEmissive("_Emissive");
const PropertyId kOverrideColor("_OverrideVertexColor");
const PropertyId kOverrideWeight("_OverrideVertexColorWeight");

// The sender's picture makes room for the words.
constexpr Vec3 kAvatarAside(0.0f, 0.04f, 0.0f);
constexpr float kAvatarAsideScale = 0.5f;

// A message's timing, in seconds and in order.
constexpr float kNameAlone = 1.0f;
constexpr float kAvatarPop = 0.5f;
constexpr float kNameWithAvatar = 0.3f;
constexpr float kAvatarAlone = 0.7f;
constexpr float kAvatarMove = 0.25f;
constexpr float kBeforeWords = 0.25f;
constexpr float kBeforeClosing = 1.0f;
/// At a desk, the least time for which a whole message stays up.
constexpr float kWholeAtLeast = 2.0f;

// Shrinking a message until it fits, a tenth at a time.
constexpr float kFitStep = 0.9f;
// Twelve steps of 0.9 leave about 28 percent of the largest size; a text that is still too tall
// then stays at that size.
constexpr int kFitTries = 12;

constexpr float kPulseRate = 6.0f;  // radians per second
constexpr float kPulseDepth = 0.25f;

// The search starts from the parent of the first picture, so the pictures are expected to share
// one parent. Inactive objects are included because the pictures of other senders are switched
// off. An empty list makes `at` throw.
std::vector<Ref<Renderer>> GatherRenderers(const std::vector<Ref<SceneObject>>& pictures) {
  const Ref<Transform> parent = pictures.at(0)->GetTransform()->GetParent();
  return parent->FindAllInChildren<Renderer>(Search::IncludeInactive);
}

void Show(const Component& part, bool isShown) { part.GetSceneObject()->SetActive(isShown); }

// Before the globals exist this answers false, which selects the headset behaviour.
bool IsAtDesk() { return VPGlobals::I && VPGlobals::I->currentGameMode == VPGameMode::NonVr; }

/// Sets the text at the largest size up to `largest` at which it fits its rectangle whole.
void FitFontSize(Text& text, std::string_view message, float largest) {
  // The text has to be set before it is measured, as the preferred size depends on it.
  text.SetText(message);
  const Ref<UiRect> rect = text.GetSceneObject()->FindComponent<UiRect>();
  if (!rect) return;
  const float room = rect->size.y;
  float size = largest;
  // Each call starts again from `largest`, so repeated calls for a growing message do not shrink
  // it twice over.
  text.SetFontSize(size);
  for (int tries = 0; tries < kFitTries && text.GetPreferredSize().y > room; ++tries) {
    size *= kFitStep;
    text.SetFontSize(size);
  }
}

}  // namespace

VP_DESCRIBE(NotificationSystem, Component) {
  VP_FIELDS(notificationSound, messageText, avatarName, SphereRoot, closeButton, InnerSphere,
            avatarPivot, watchParent, openSphereLocalPosition, openSphereLocalScale,
            closedSphereLocalPosition, closedSphereLocalScale, braceletRenderers, sphereRenderers,
            borderRenderer, highLightsRenderer, billboarder, vennMenu, taskSystem, avatars,
            avatarColors, avatarNames, onDisplay, touchSqDist);
  VP_OPERATIONS(Display, DisplayToggle, OpenMenu, RefreshVisible, ShowBraceletRenderers,
                DebugMessage);
  VP_OPERATION_AS("AddNotification", [](NotificationSystem& self, std::string message,
                                        Notification::Avatar sender, bool priority) {
    self.AddNotification(std::move(message), sender, priority);
  });
  VP_READOUT("PlayingPop", self.IsPlayingPop());
}

void NotificationSystem::WhenWoken() {
  borderMat = AssignMaterialInstance(borderRenderer);
  SetSharedFloat(borderMat, kOverrideWeight, 1.0f);
  SetSharedColor(borderMat, kEmissive, Color::Black());
  // Border and highlights are given the same material instance, so the sender's colour and the
  // pulse are set in one place.
  SetBaseMaterial(highLightsRenderer, borderMat);
  avatarRenderers = GatherRenderers(avatars);
  avatarRenderersM1 = GatherRenderers(vennMenu->avatarsMSG1);
  avatarRenderersM2 = GatherRenderers(vennMenu->avatarsMSG2);
  avatarRenderersM3 = GatherRenderers(vennMenu->avatarsMSG3);
  instance = this;
  _notificationList.clear();
  _backupQueue.clear();
  _sendNotificationSub = dgSubscriptions.AddGlobalSubscription(
      cda_SendNotification, false,
      [this](const VPDialogueAction& action) { AddNotificationFromDgAction(action); });
  vennMenu->menuTransform->SetLocalScale(Vec3::Zero());
  vennMenu->ClearAllMessagesTodo();
}

void NotificationSystem::WhenStarted() {
  SetToWrist();
  // A message sent in the frame of a scene change has opened the sphere already.
  if (!IsPlayingPop()) Display(false, true);
}

// The subscribed lambda holds `this`, so it must not outlive the component.
void NotificationSystem::WhenDestroyed() { dgSubscriptions.UnsubscribeAll(); }

void NotificationSystem::AddNotificationFromDgAction(const VPDialogueAction& action) {
  // The number comes from dialogue data and later indexes the avatar lists, so it is checked
  // before the cast.
  if (action.enum1 < 0 || action.enum1 >= std::ssize(avatars)) {
    Log::Error("{}: there is no avatar {}", cda_SendNotification.name, action.enum1);
    return;
  }
  AddNotification(action.string1, static_cast<Notification::Avatar>(action.enum1), action.bool1);
}

void NotificationSystem::AddNotification(std::string message, Notification::Avatar sender,
                                         bool priority) {
  AddNotification(std::make_shared<Notification>(std::move(message), sender, priority));
}

void NotificationSystem::AddNotification(NotificationPtr n) {
  // The list gets its own copy of the pointer first, because the branches below may move `n` away.
  _notificationList.push_back(n);
  if (vennMenu->isMenuOpen) {
    // With the to-do tab in front, the message is only recorded, neither played nor queued.
    if (!vennMenu->isDisplayingTodo) vennMenu->ShowMessagesInTab();
  } else if (IsBusy()) {
    _backupQueue.push_back(std::move(n));
  } else {
    SetActiveNotificationAndDisplay(std::move(n));
  }
}

void NotificationSystem::DebugMessage() {
  AddNotification(
      "How are you doing today? this is my test notification I hope it gets through to you "
      "alright.",
      Notification::Avatar::Zor, false);
}

bool NotificationSystem::IsBusy() const {
  // A message shown at 100 and not yet seen blocks others until just after 120; once seen, it no
  // longer does so by itself.
  return (_activeNotification && !_activeNotification->IsInterruptable()) || IsPlayingPop();
}

RoutineHandle NotificationSystem::SetActiveNotificationAndDisplay(NotificationPtr n) {
  // Must be set before `Display`, which ignores an unforced call while there is no active message.
  _activeNotification = n;
  notificationSound->PlayOnSelf();
  splitMessage.clear();
  // Two spaces in a row produce an empty word, which is held as long as a real one.
  for (const auto word : std::views::split(n->GetMessage(), ' ')) {
    splitMessage.emplace_back(word.begin(), word.end());
  }
  const int sender = ToInt(n->GetIcon());
  avatarName->SetColor(avatarColors.at(sender));
  avatarName->SetText(avatarNames.at(sender));
  // Starts the period in which an unseen message may not be overwritten.
  n->becameActiveNotificationTime = Time::Now();
  for (const Ref<SceneObject> avatar : avatars) avatar->SetActive(false);
  avatars.at(sender)->SetActive(true);
  SetSharedColor(borderMat, kOverrideColor, avatarColors.at(sender));
  messageText->SetText("");
  // Does nothing if the sphere is already open; the new message then simply takes over the
  // display.
  Display(true, false);
  StartPlaying();
  return _activeUpdateCoroutine;
}

void NotificationSystem::StartPlaying() {
  // Two of these routines would write to the same text and picture, so the old one is stopped
  // first.
  _activeUpdateCoroutine.StopIfActive();
  _activeUpdateCoroutine = Runner::AddThread(C_NotificationUpdate(), this);
}

Routine NotificationSystem::C_NotificationUpdate() {
  co_yield C_IntroduceSender();

  Show(*messageText, true);
  // A desk's screen shows the watch small and far off: there the words gather into the message,
  // which stays whole for as long again as its words took, where a headset shows one at a time.
  const bool gathers = IsAtDesk();
  // Taken before `FitFontSize` changes it; it is both the upper limit for fitting and the size put
  // back afterwards.
  const float wordSize = messageText->GetFontSize();
  std::string shown;
  for (size_t word = 0; word < splitMessage.size(); ++word) {
    if (!gathers) {
      messageText->SetText(splitMessage[word]);
    } else {
      if (word > 0) shown += ' ';
      shown += splitMessage[word];
      FitFontSize(*messageText, shown, wordSize);
    }
    // Time is added after each frame, so a word stays for at least `wordHold` and may run over by
    // part of a frame.
    for (float shownFor = 0.0f; shownFor < wordHold; shownFor += Time::Delta()) {
      co_yield Wait::NextFrame();
    }
  }
  if (gathers) {
    // If `wordHold` were 0.3, ten words would stay for 3 seconds, while four words, at 1.2, would
    // be raised to 2.
    const float reading = Math::Max(kWholeAtLeast, wordHold * float(splitMessage.size()));
    for (float shownFor = 0.0f; shownFor < reading; shownFor += Time::Delta()) {
      co_yield Wait::NextFrame();
    }
  }
  messageText->SetText("");
  messageText->SetFontSize(wordSize);
  // Marked before the closing animation, so a message counts as seen once its words are done, but
  // not if it is closed midway.
  _activeNotification->seen = true;

  avatarPivot->SetLocalScale(Vec3::Zero());
  // Undoes the move aside made in `C_IntroduceSender`, bringing the picture back to the centre at
  // full size.
  const auto popBack = [this](float t) {
    const float eased = Easing::easeOutElastic(0.0f, 1.0f, t);
    avatarPivot->SetLocalScale(Vec3::One() * eased);
    avatarPivot->SetLocalPosition(Lerp(kAvatarAside, Vec3::Zero(), eased));
  };
  co_yield zoTween(this, popBack, kAvatarPop);
  co_yield Runner::SafeWaitForSeconds(kBeforeClosing, this);
  // The player may have closed the sphere already. Closing runs in its own routine, so this one
  // ends without waiting for it.
  if (displayOpen) Display(false, false);
  co_yield Wait::NextFrame();
  _activeUpdateCoroutine = nullptr;
}

// Name, then name with picture, then picture alone, then picture aside. The waits and tweens add
// up to 1 + 0.5 + 0.3 + 0.7 + 0.25 + 0.25 = 3 seconds before the first word.
Routine NotificationSystem::C_IntroduceSender() {
  Show(*messageText, false);
  Show(*avatarPivot, false);
  Show(*avatarName, true);
  // An earlier message stopped midway can have left the picture aside.
  avatarPivot->SetLocalPosition(Vec3::Zero());
  co_yield Runner::SafeWaitForSeconds(kNameAlone, this);

  // Scaled to zero before it is shown, so that it does not flash at its old size.
  avatarPivot->SetLocalScale(Vec3::Zero());
  Show(*avatarPivot, true);
  const auto pop = [this](float t) {
    avatarPivot->SetLocalScale(Vec3::One() * Easing::easeOutElastic(0.0f, 1.0f, t));
  };
  co_yield zoTween(this, pop, kAvatarPop);
  co_yield Runner::SafeWaitForSeconds(kNameWithAvatar, this);
  Show(*avatarName, false);
  co_yield Runner::SafeWaitForSeconds(kAvatarAlone, this);

  const auto moveAside = [this](float t) {
    const float eased = Easing::easeInOutQuad(0.0f, 1.0f, t);
    avatarPivot->SetLocalScale(Vec3::One() * Math::Lerp(1.0f, kAvatarAsideScale, eased));
    avatarPivot->SetLocalPosition(kAvatarAside * eased);
  };
  co_yield zoTween(this, moveAside, kAvatarMove);
  co_yield Runner::SafeWaitForSeconds(kBeforeWords, this);
}

void NotificationSystem::Display(bool show, bool force) {
  if (VariousDebugCheatos::MXRModeEnabled) return;
  // `force` skips both checks, but not the mode check above, which blocks every call.
  if (!force && (!_activeNotification || displayOpen == show)) return;
  displayOpen = show;
  StartOpenOrClose();
}

void NotificationSystem::DisplayToggle() {
  // Presses are ignored while the sphere is moving, which is why `ShowUI` and `HideUI` clear this
  // handle when they finish.
  if (!_activeNotification || messengerOpenCloseRoutine) return;
  displayOpen = !displayOpen;
  // Opening by hand replays the message from the sender's introduction.
  if (displayOpen) StartPlaying();
  StartOpenOrClose();
  if (displayOpen) onDisplay.Raise();
}

void NotificationSystem::StartOpenOrClose() {
  // Stopping a running `HideUI` also keeps its last lines from ending a message that has just
  // started. The new routine starts from its fixed end pose, not from where the sphere is.
  messengerOpenCloseRoutine.StopIfActive();
  messengerOpenCloseRoutine = Runner::AddThread(displayOpen ? ShowUI() : HideUI(), this);
}

// Rises first and grows second, so opening takes twice `displaySpeed`, which serves as the
// duration of each tween.
Routine NotificationSystem::ShowUI() {
  const auto rise = [this](float t) {
    SphereRoot->SetLocalPosition(Lerp(closedSphereLocalPosition, openSphereLocalPosition, t));
  };
  const auto grow = [this](float t) {
    SphereRoot->SetLocalScale(Lerp(closedSphereLocalScale, openSphereLocalScale, t));
    if (t > displayDotThreshold) Show(*InnerSphere, true);
    // The inner sphere grows over the rest of the tween: with a threshold of 0.2, it is halfway at
    // t = 0.6.
    InnerSphere->SetLocalScale(Lerp(closedSphereLocalScale, openSphereLocalScale,
                                    Math::InverseLerp(displayDotThreshold, 1.0f, t)));
  };
  co_yield zoTween(this, rise, displaySpeed);
  co_yield zoTween(this, grow, displaySpeed);
  messengerOpenCloseRoutine = nullptr;
}

// Mirrors `ShowUI` in reverse order: the sphere shrinks, then sinks. The inner sphere reaches its
// closed size at the threshold and is hidden just after.
Routine NotificationSystem::HideUI() {
  const auto shrink = [this](float t) {
    SphereRoot->SetLocalScale(Lerp(openSphereLocalScale, closedSphereLocalScale, t));
    InnerSphere->SetLocalScale(Lerp(openSphereLocalScale, closedSphereLocalScale,
                                    Math::InverseLerp(0.0f, displayDotThreshold, t)));
    if (t > displayDotThreshold) Show(*InnerSphere, false);
  };
  const auto sink = [this](float t) {
    SphereRoot->SetLocalPosition(Lerp(openSphereLocalPosition, closedSphereLocalPosition, t));
  };
  co_yield zoTween(this, shrink, displaySpeed);
  co_yield zoTween(this, sink, displaySpeed);
  messengerOpenCloseRoutine = nullptr;
  // Comes last, so a message closed midway keeps playing until the sphere is down.
  _activeUpdateCoroutine.StopIfActive();
  _activeUpdateCoroutine = nullptr;
}

void NotificationSystem::PulseBorder() {
  const bool hasMail = !_notificationList.empty();
  if (hasMail) {
    // The sine runs from -1 to 1, so the grey runs from 0 to 0.5, with one pulse in a little over
    // a second.
    const float grey = (Math::Sin(Time::Now() * kPulseRate) + 1.0f) * kPulseDepth;
    SetSharedColor(borderMat, kEmissive, Color(grey, grey, grey));
  }
  // The shader feature is switched only when the list turns from empty to filled or back, not on
  // each call.
  if (hasMail == unlitShaderFeatureEnabled) return;
  unlitShaderFeatureEnabled = hasMail;
  if (hasMail) {
    EnableSharedFeatures(borderMat, VPShaderFeatures::Unlit);
  } else {
    SetSharedColor(borderMat, kEmissive, Color::Black());
    DisableSharedFeatures(borderMat, VPShaderFeatures::Unlit);
  }
}

}  // namespace vp
