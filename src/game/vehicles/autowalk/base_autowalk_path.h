#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/math/vp_transform.h"

namespace vp {

class AutoMechMovementController;
class BaseAutowalkPathNode;

/// The nodes that the mech walks across one autowalk segment, in order.
class BaseAutowalkPath : public Component {
 public:
  void Init(Ref<AutoMechMovementController> controller);
  /// Walks every node, then calls `onPathComplete`.
  void FollowPath(std::function<void()> onPathComplete);
  /// Starts the node at the index, or past the last one reports the path complete.
  void GoNextNode();
  VPTransform GetStartingPosition() const;

  const std::vector<Ref<BaseAutowalkPathNode>>& GetPathNodes() const { return _pathNodes; }
  int GetPathNodeIndex() const { return _pathNodeIndex; }
  void SetPathNodeIndex(int index) { _pathNodeIndex = index; }
  void SetController(Ref<AutoMechMovementController> controller) { _controller = controller; }
  void SetOnPathComplete(std::function<void()> onPathComplete) {
    _onPathComplete = std::move(onPathComplete);
  }

 private:
  VP_DESCRIBED(BaseAutowalkPath);

  void OnNodeComplete();

  std::vector<Ref<BaseAutowalkPathNode>> _pathNodes;
  Ref<AutoMechMovementController> _controller;
  int _pathNodeIndex = 0;
  std::function<void()> _onPathComplete;
};

}  // namespace vp
