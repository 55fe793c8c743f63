/*
 * Walks a list of nodes one at a time by callback: `GoNextNode` hands a node to the movement
 * controller, whose completion moves the index on and comes back to `GoNextNode`. `FollowPath`
 * does not reset the index, so a path already walked needs `Init` first, or it would report
 * completion at once.
 */
#include "game/vehicles/autowalk/base_autowalk_path.h"

#include "engine/scene/prelude.h"
#include "game/vehicles/autowalk/auto_mech_movement_controller.h"
#include "game/vehicles/autowalk/autowalk_path_nodes.h"

namespace vp {

VP_DESCRIBE(BaseAutowalkPath, Component) { VP_FIELDS(_pathNodes, _controller); }

void BaseAutowalkPath::Init(Ref<AutoMechMovementController> controller) {
  _controller = controller;
  _pathNodeIndex = 0;
}

void BaseAutowalkPath::FollowPath(std::function<void()> onPathComplete) {
  _onPathComplete = std::move(onPathComplete);
  GoNextNode();
}

void BaseAutowalkPath::GoNextNode() {
  // With three nodes, indices 0 to 2 start a node and 3 reports completion; an empty list reports
  // it at once.
  if (_pathNodeIndex >= 0 && _pathNodeIndex < static_cast<int>(_pathNodes.size())) {
    _controller->SetPathNode(_pathNodes[_pathNodeIndex], [self = Ref<BaseAutowalkPath>(this)] {
      if (self) self->OnNodeComplete();
    });
  } else if (_onPathComplete) {
    _onPathComplete();
  }
}

void BaseAutowalkPath::OnNodeComplete() {
  ++_pathNodeIndex;
  GoNextNode();
}

// Needs at least one node: `at` throws on an empty list.
VPTransform BaseAutowalkPath::GetStartingPosition() const {
  return _pathNodes.at(0)->GetNodeOrigin();
}

}  // namespace vp
