/*
 * Carries out button actions as routines that a caller can wait for. A collection starts its
 * actions as global routines and waits for each before the next, so how long an action takes
 * decides when its successor begins. Some end before their effect is over: opening a view and
 * playing a sound are only started here, while a transition is waited for to its end.
 */
#include "game/shell/menus/actions/menu_actions.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/context/base_context.h"
#include "game/shell/menus/context/base_view.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/milestones/milestone_data.h"
#include "game/shell/save/vp_game_data.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(MenuActionCollection, Component) {
  VP_FIELDS(_actions, _dontDestroyOnLoad, _destroyOnComplete);
}

Routine MenuActionCollection::DoAction() {
  if (_dontDestroyOnLoad) {
    // Detached first, so that the object no longer hangs below a menu that a scene load may
    // remove.
    GetTransform()->SetParent(nullptr);
    Scenes::KeepAcrossLoads(*GetSceneObject());
  }
  for (Ref<BaseMenuAction> action : _actions) {
    // Waits for the action's routine, not for what it set going. After an OpenViewAction, the next
    // action starts while the view may still be opening.
    co_yield GlobalCoroutineContainer::AddGlobalThread(action->DoAction());
  }
  if (_destroyOnComplete) Destroy(GetSceneObject());
}

VP_DESCRIBE(OpenViewAction, Component) { VP_FIELDS(_closeOpenViews, _view); }

Routine OpenViewAction::DoAction() {
  // A view may have no context yet, since BaseContext hands itself over when it opens the view.
  // The search through the parents covers that first time.
  const Ref<BaseContext> context =
      _view->GetContext() ? _view->GetContext() : _view->FindInParents<BaseContext>();
  // The returned handle is dropped. If the context is busy, it refuses and this action still ends
  // normally.
  context->OpenView(_view, _closeOpenViews);
  co_return;
}

VP_DESCRIBE(DoTransitionMenuAction, Component) {
  VP_FIELDS(_transitionStyle, _args, _isTransitionOut, _setTransitionCamera);
}

Routine DoTransitionMenuAction::DoAction() {
  const auto transitions = FindInScenes<Transitions::TransitionController>();
  transitions->SetTransitionCamera(_setTransitionCamera);
  co_yield transitions->RunTransition(_transitionStyle, _args, _isTransitionOut);
}

VP_DESCRIBE(PlayOneShotSoundMenuAction, Component) { VP_FIELDS(_clip); }

Routine PlayOneShotSoundMenuAction::DoAction() {
  VPGlobals::I->audioManager->PlayEvent(*_clip, GetTransform(), /*reserveEmitter=*/false);
  co_yield Wait::NextFrame();
}

VP_DESCRIBE(UnlockAllChaptersMenuAction, Component) {
  VP_FIELDS(_chapterInformationObject, _checkMarkObj);
}

Routine UnlockAllChaptersMenuAction::DoAction() {
  // Without chapter data it ends here, before anything is unlocked or marked dirty.
  if (!_chapterInformationObject) co_return;
  for (const auto& chapter : _chapterInformationObject->ChapterInformations) {
    // Chapters are unlocked by title, so an empty entry or one with an empty title is passed over.
    if (chapter && !chapter->ChapterTitle.empty()) {
      VPGameData::CHAPTERS->SetChapterUnlocked(chapter->ChapterTitle);
    }
  }
  HideCheckMark();
  VPGameData::CHAPTERS->MarkDirty();
}

void UnlockAllChaptersMenuAction::HideCheckMark() {
  if (_checkMarkObj) _checkMarkObj->SetActive(false);
}

}  // namespace vp::Vennport::Menus
