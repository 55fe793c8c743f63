#pragma once

#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Collider;
class GooZodida;
class MaterialGroup;
class Renderer;
class RigidBody;
class SphereCollider;

/// A goo blob that falls off Zodida, settles and melts into the floor.
class GooZodida final : public Component {
 public:
  /// Drag and angular drag back to their start.
  void ResetGooZodida();

  Ref<RigidBody> rb;
  Ref<SphereCollider> hitCol;
  Ref<Renderer> gooRenderer;
  std::shared_ptr<MaterialGroup> materialGroup;

  GooZodida();

 protected:
  void WhenStarted() override;
  void WhenEnabled() override;
  void EveryPhysicsStep() override;
  void WhenCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(GooZodida);
};

/// The pool of goo blobs that a loaded brush splashes off Zodida.
class ZodidaGooSpawner final : public Component {
 public:
  /// Takes the blobs among its children and hides them.
  void InitiateGooSpawner();
  /// Shows the first free blob there; with none free, melts the oldest active one.
  void SpawnGooZodida(Vec3 position);

  const std::vector<Ref<GooZodida>>& ActiveGoo() const { return activeGoo; }
  const std::vector<Ref<GooZodida>>& Pool() const { return gooZodida; }

  std::vector<Ref<GooZodida>> gooZodida;
  float timeDoneMelting = 3.0f;  // seconds

 private:
  VP_DESCRIBED(ZodidaGooSpawner);

  Routine C_Melt(Ref<GooZodida> blob);

  /// Oldest first.
  std::vector<Ref<GooZodida>> activeGoo;
  std::vector<Ref<Collider>> gooCollider;
  /// Those melting now: each melts once.
  std::vector<Ref<GooZodida>> melting;
};

}  // namespace vp
