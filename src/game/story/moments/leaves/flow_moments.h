#pragma once

#include "engine/math/vector.h"
#include "game/shell/menus/transitions/base_transition.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/moments/base_sequence_moment.h"

namespace vp {

class LoadMilestoneAction;
class RestrictionController;

class DelaySequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(DelaySequenceMoment);

  Routine C_RunMoment() override;

  float _delayTime = 1.0f;
};

class RandomDelaySequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(RandomDelaySequenceMoment);

  Routine C_RunMoment() override;

  Vec2 _delayRange{1.0f, 2.0f};  // the least and the most seconds
};

/// Stops a moment anywhere in the scene. One whose turn has not come is then skipped.
class StopSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(StopSequenceMoment);

  Routine C_RunMoment() override;

  Ref<BaseSequenceMoment> _momentToStop;
};

/// Raises a wired event between two delays.
class OvelEventSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(OvelEventSequenceMoment);

  Routine C_RunMoment() override;

  float _predelay = 0.0f;
  float _postDelay = 0.0f;
  Event<> _event;
};

/// Covers the view (out) or uncovers it, and waits for that.
class TransitionSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(TransitionSequenceMoment);

  Routine C_RunMoment() override;
  using Style = Vennport::Transitions::BaseTransition::Style;
  using Args = Vennport::Transitions::TransitionArgs;

  Style _style = Style::Fade;
  std::shared_ptr<Args> _args = std::make_shared<Args>();
  bool _isTransitionOut = true;
};

/// Forbids abilities, or allows them again.
class SetRestrictionSequenceMoment final : public BaseSequenceMoment {
 public:
  void DoMoment();

 private:
  VP_DESCRIBED(SetRestrictionSequenceMoment);

  Routine C_RunMoment() override;

  Ref<RestrictionController> _controller;
  std::vector<VPRestrictableAbility> _abilities;
  bool _areRestricted = false;
};

/// Starts the load of a milestone, and does not wait for it.
class LoadMilestoneSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(LoadMilestoneSequenceMoment);

  Routine C_RunMoment() override;

  Ref<LoadMilestoneAction> _loadMilestoneAction;
  Event<> _onTransitionOut;
};

}  // namespace vp
