#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/transform.h"

namespace vp::SimpleNavMap {

class INavNode;
class NavNode;
class SimpleNavNode;

/// Keeps a node of either kind.
class NavNodeRef {
 public:
  NavNodeRef() = default;
  NavNodeRef(Ref<NavNode> node) : sceneNode(node) {}
  NavNodeRef(std::shared_ptr<SimpleNavNode> node) : codeNode(std::move(node)) {}

  explicit operator bool() const { return sceneNode || codeNode; }
  /// Throws when the node is absent.
  const INavNode* operator->() const;
  const INavNode& operator*() const { return *operator->(); }

 private:
  Ref<NavNode> sceneNode;
  std::shared_ptr<SimpleNavNode> codeNode;
};

/// A place in a hand-made path graph.
class INavNode {
 public:
  virtual ~INavNode() = default;

  virtual Vec3 GetPosition() const = 0;
  /// Unique within a map.
  virtual int GetAddress() const = 0;
  virtual int GetConnectionsCount() const = 0;
  virtual std::vector<NavNodeRef> GetConnectionsByClosest(const INavNode& goal) const = 0;
};

/// A node in a scene. Every link exists in both directions.
class NavNode final : public Component, public INavNode {
 public:
  /// Orders nodes by distance from a point. An absent node equals any other, with a warning.
  struct CloserTo {
    bool operator()(const NavNodeRef& a, const NavNodeRef& b) const;

    Vec3 _position;
  };

  Vec3 GetPosition() const override { return GetTransform()->GetPosition(); }
  int GetAddress() const override { return _address; }
  int GetConnectionsCount() const override { return static_cast<int>(_connections.size()); }
  std::vector<NavNodeRef> GetConnectionsByClosest(const INavNode& goal) const override;

  const std::string& GetNodeName() const { return _nodeName; }
  const std::vector<Ref<NavNode>>& GetConnections() const { return _connections; }
  /// Also names its object: after the address, if the name is empty.
  void SetName(std::string newName);
  void SetAddress(int address) { _address = address; }
  void ConnectToNode(Ref<NavNode> node);
  void DisconnectFromNode(Ref<NavNode> node);
  void DisconnectFromAllNodes();

 private:
  VP_DESCRIBED(NavNode);

  std::string _nodeName;
  int _address = 0;
  std::vector<Ref<NavNode>> _connections;
};

/// A node that exists only in code, such as the exact end of a route.
class SimpleNavNode final : public INavNode {
 public:
  Vec3 GetPosition() const override { return Position; }
  int GetAddress() const override { return Address; }
  int GetConnectionsCount() const override { return static_cast<int>(Connections.size()); }
  /// Unsorted.
  std::vector<NavNodeRef> GetConnectionsByClosest(const INavNode& /*goal*/) const override {
    return Connections;
  }

  Vec3 Position;
  int Address = -1;
  std::vector<NavNodeRef> Connections;
};

}  // namespace vp::SimpleNavMap
