/*
 * Builds one button for each unlocked chapter when the view opens, and starts the chapter whose
 * button is chosen. Selecting a button switches the camera, fades the music and hands StartPlay a
 * save clear, the chapter's own commands and a milestone load. The buttons share the view's load
 * flag, so once one has started a chapter the others do nothing. Closing the view destroys the
 * buttons and resets the flags, which lets the next opening build the list afresh.
 */
#include "game/shell/menus/views/chapter_select_view.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/text.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/actions/start_play.h"
#include "game/shell/menus/selectables/buttons.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/shell/queue/additional_commands.h"
#include "game/shell/save/vp_game_data.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(ChapterSelectView, BaseView) {
  VP_FIELDS(_buttonTemplate, _buttonParent, _grid, _chapterInformations);
}

// The grid ends up enabled all the same, since each opening initialises the view twice.
void ChapterSelectView::Internal_Init() {
  _grid->SetEnabled(true);
  // Only the first pass after a close builds the buttons; without this test a repeated
  // initialisation would add a second set.
  if (std::exchange(_isInitialized, true)) return;
  _hasChapterLoadStarted = false;
  // The template serves only as the source of copies, and CreateButtons activates each copy
  // itself.
  _buttonTemplate->GetSceneObject()->SetActive(false);
  CreateButtons();
  _grid->Arrange();
  _grid->SetEnabled(false);
}

void ChapterSelectView::CreateButtons() {
  // A copy, so sorting leaves the order in the shared chapter object alone.
  std::vector<ChapterInformationObject::Chapter> chapters =
      _chapterInformations->ChapterInformations;
  // Sort gives a negative number when a comes first. Chapters that compare equal keep their listed
  // order.
  std::ranges::stable_sort(chapters, [](const auto& a, const auto& b) {
    return ChapterInformationObject::Sort(a, b) < 0;
  });
  const VPMilestone current =
      MilestoneManager::Instance ? MilestoneManager::CurrentMilestone() : VPMilestone::START;

  // Ends as the last unlocked chapter, in sorted order, whose milestone is not past the current
  // one. With unlocked chapters at milestones 10, 20 and 30 and a current milestone of 25, the
  // second button is marked. If none qualifies, no button is marked.
  Ref<ChapterSelectButtonTemplate> currentButton;
  for (const ChapterInformationObject::Chapter& chapter : chapters) {
    // A null entry counts as locked and is skipped, because Populate reads through the pointer.
    const bool isUnlocked =
        chapter && (chapter->UnlockedFromStart ||
                    VPGameData::CHAPTERS->IsChapterUnlocked(chapter->ChapterTitle));
    if (!isUnlocked) continue;
    const Ref<ChapterSelectButtonTemplate> button = Instantiate(_buttonTemplate, _buttonParent);
    button->Populate(chapter, this);
    button->GetSceneObject()->SetActive(true);
    _activeChapterButtons.push_back(button->GetSceneObject());
    if (chapter->Milestone <= current) currentButton = button;
  }
  if (currentButton) currentButton->SetIsActiveChapter();
}

void ChapterSelectView::Internal_OnViewClosed() {
  _hasChapterLoadStarted = false;
  // The exchange empties the list before anything is destroyed, so a second call, as from
  // WhenDestroyed after a close, finds no buttons left.
  for (Ref<SceneObject> button : std::exchange(_activeChapterButtons, {})) Destroy(button);
  _isInitialized = false;
}

VP_DESCRIBE(ChapterSelectButtonTemplate, Component) {
  VP_FIELDS(_menuCamera, _callbackSelectable, _transitionArgs, _labelText, _indexText,
            _isActiveChapterRoot);
}

void ChapterSelectButtonTemplate::Populate(ChapterInformationObject::Chapter information,
                                           Ref<ChapterSelectView> view) {
  _information = std::move(information);
  _view = view;
  _callbackSelectable->OnSelectCallback.AddUnique(*this, &ChapterSelectButtonTemplate::OnSelect);
  _isActiveChapterRoot->SetActive(false);
  _indexText->SetText(_information->ChapterIndex);
  _labelText->SetText(_information->GetChapterTitle());
}

void ChapterSelectButtonTemplate::SetIsActiveChapter() { _isActiveChapterRoot->SetActive(true); }

void ChapterSelectButtonTemplate::OnSelect() {
  // Before the slot is emptied for a chapter that could not then be loaded.
  if (!HasSceneToLoad(_information->Milestone)) return;
  // _hasFired stops a second press of this button, and the view's flag stops the other buttons.
  // The scene check above comes first, so a chapter without a scene uses up neither of them.
  if (std::exchange(_hasFired, true) || (_view && _view->HasChapterLoadStarted())) return;
  if (_view) _view->FlagChapterLoad();
  if (_menuCamera) VPCameraAccess::Get().SetMainCameraWithDontReParent(_menuCamera);
  // Must come before StartPlay, since it may change the padding and hold in the transition
  // arguments passed there.
  FadeOutMusic();

  const auto load = std::make_shared<VPLoadMilestone>(_information->Milestone);
  if (_information->SetPreviousMilestone)
    load->SetPreviousMilestone(_information->PreviousMilestone);
  // Taken in this order, the clear precedes the commands and the load, and so cannot wipe what
  // they record.
  StartPlay(_transitionArgs,
            {std::make_shared<ChapterSelectSaveClear>(),
             AdditionalCommands::Executable(_information->AdditionalCommands), load});
}

void ChapterSelectButtonTemplate::FadeOutMusic() {
  constexpr float kFadeSeconds = 3.0f;
  constexpr float kPauseSeconds = 1.0f;  // before and after the circle closes
  const Ref<VPMusicManager> music = VPGlobals::I ? VPGlobals::I->musicManager : nullptr;
  // Without music playing, the transition keeps the padding and hold it was set up with.
  if (!music || !music->IsPlayingMusic()) return;
  music->StopMusic(kFadeSeconds);
  _transitionArgs->Padding = kPauseSeconds;
  _transitionArgs->Hold = kPauseSeconds;
}

namespace {

Routine C_ClearChapterProgress() {
  // Fetched before the clear and held here, so the records outlive it in memory and can be written
  // back.
  const auto kept = VPGameData::GetChapterAgnosticSaveData();
  const std::shared_ptr<SaveLoad::BaseSaveManager> slot = GameDataManager::ActiveSave;
  // In one step, so that the kept records are off the disk for no longer than the write takes.
  slot->ClearSave();
  // Marked after the clear, so that the save below writes them into the emptied slot.
  for (const auto& record : kept) record->MarkDirty();
  slot->TrySave();

  co_yield Wait::NextFrame();
  // Comes a frame after the save, and one more frame passes before the routine ends, so whoever
  // waits on its handle goes on only after the collections are restored.
  VPGameData::RestoreStaticCollections();
  co_yield Wait::NextFrame();
}

}  // namespace

RoutineHandle ChapterSelectSaveClear::Execute() {
  return GlobalCoroutineContainer::AddGlobalThread(C_ClearChapterProgress());
}

}  // namespace vp::Vennport::Menus
