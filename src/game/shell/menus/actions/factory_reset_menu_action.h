#pragma once

#include "game/shell/menus/actions/base_menu_action.h"
#include "game/shell/menus/views/prompt_views.h"
#include "game/shell/queue/executable.h"

namespace vp::Vennport::Menus {

/// Asks, and then deletes every save and setting and boots the game anew.
class FactoryResetMenuAction final : public BaseMenuAction {
 public:
  class FactoryResetExecutable final : public IExecutable {
   public:
    RoutineHandle Execute() override;
  };

  Routine DoAction() override;
  /// Back to the settings.
  void OnButton0();
  /// Resets, once.
  void OnButton1();

 private:
  VP_DESCRIBED(FactoryResetMenuAction);

  ConfirmationView::LocalizedArgs _confirmationViewArgs;
  Ref<BaseContext> _context;
  Ref<ConfirmationView> _confirmationView;
  Ref<BaseView> _settingsView;
  bool _isFactoryReseting = false;
};

}  // namespace vp::Vennport::Menus
