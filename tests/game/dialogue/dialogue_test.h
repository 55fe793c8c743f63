#pragma once

#include "engine/content/content.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "support/game_test.h"

namespace vp {

/// The booted game with two speakers, and the sample lines.
class DialogueTest : public GameTest {
 protected:
  using LineState = VPDialoguePlaybackInstance::PlaybackState;

  /// A line and a routine each take a frame or two to notice something.
  static constexpr float kSlack = 0.08f;

  DialogueTest() {
    BootWith(R"(
      {"name": "Razoze", "template": "@templates/dialogue/speaker", "position": [0, 1, 3]},
      {"name": "Daverud", "template": "@templates/dialogue/speaker", "position": [-3, 1, -3],
       "components": {"VPNpc": {"identity": "Daverud"}}})");
    razoze = VPDialogueSource::OfCharacter(NpcIdentity::Razoze);
    daverud = VPDialogueSource::OfCharacter(NpcIdentity::Daverud);
  }

  template <class T = VPDialogueData>
  static Ref<T> Sample(const std::string& name) {
    return *Content::Load<T>("dialogue/welcome#welcome_" + name);
  }

  static std::shared_ptr<VPDialogueAction> CustomAction(std::string name, float timestamp = 0.0f) {
    const auto action = std::make_shared<VPDialogueAction>();
    action->outputType = VPDialogueAction::OutputType::CustomString;
    action->functionName = std::move(name);
    action->timestamp = timestamp;
    return action;
  }

  Ref<VPDialogueSource> razoze;
  Ref<VPDialogueSource> daverud;
};

}  // namespace vp
