#include "game/chapters/plaza/tutorial_controller.h"

#include "engine/scene/prelude.h"
#include "game/characters/razoze/new_razoze_conversation_sequence.h"
#include "game/characters/razoze/razoze.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

VP_DESCRIBE(TutorialController, Component) {
  VP_FIELDS(razoze);
  VP_OPERATIONS(AbortAllSmallConvo);
}

void TutorialController::WhenWoken() {
  instance = this;
  // TODO(plaza): collect the waypoints and the looping conversations, and restore the plaza's
  // progress from its save.
  smallRazozeConversation.clear();
  for (const Ref<NewRazozeConversationSequence>& convo :
       FindAllInChildren<NewRazozeConversationSequence>()) {
    smallRazozeConversation.push_back(convo);
    convo->controller = this;
  }
}

void TutorialController::WhenDestroyed() {
  if (instance == this) instance = nullptr;
}

Ref<NewRazozeConversationSequence> TutorialController::currSmallConvoActive() const {
  for (const Ref<NewRazozeConversationSequence>& convo : smallRazozeConversation) {
    if (convo && convo->IsPlayingOrPaused()) return convo;
  }
  return nullptr;
}

void TutorialController::AbortAllSmallConvo() {
  for (const Ref<NewRazozeConversationSequence>& convo : smallRazozeConversation) {
    if (convo && convo->IsPlayingOrPaused()) convo->AbortSequence();
  }
  if (razoze) razoze->dialogue->StopCurrent();
}

}  // namespace vp
