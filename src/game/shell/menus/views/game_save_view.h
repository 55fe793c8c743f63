#pragma once

#include "game/shell/menus/transitions/transition_args.h"
#include "game/shell/menus/views/prompt_views.h"

namespace vp {
class Camera;
}

namespace vp::Vennport::Menus {

class GameSaveSlotButton;

/// The save slots, to start, continue or delete. It starts at most one game.
class GameSaveView final : public BaseView {
 public:
  /// Marks a button as that of the active slot. An index out of range is ignored.
  void SetButtonState(int index, bool isActive);

 private:
  VP_DESCRIBED(GameSaveView);

  void Internal_Init() override;
  void OnSelect(int slotId);
  void OnDelete(int slotId);
  void Confirm(const ConfirmationView::LocalizedArgs& question, void (GameSaveView::*action)(int),
               int slotId);
  void ReturnToView();
  void ConfirmedLoad(int slotId);
  void ConfirmedDelete(int slotId);
  static Routine C_Delete(int slotId);

  Ref<Camera> _menuCamera;
  std::vector<Ref<GameSaveSlotButton>> _saveButtons;  // by slot
  std::shared_ptr<Transitions::TransitionArgs> _transitionArgs =
      std::make_shared<Transitions::TransitionArgs>();
  Ref<ConfirmationView> _confirmationView;
  // In each, button 0 goes ahead and button 1 goes back.
  ConfirmationView::LocalizedArgs _newSaveArgs;
  ConfirmationView::LocalizedArgs _loadSaveArgs;
  ConfirmationView::LocalizedArgs _deleteSaveArgs;

  int _activeSaveSlot = 0;
  bool _hasConfirmedLoad = false;
  RoutineHandle deletion;
};

}  // namespace vp::Vennport::Menus
