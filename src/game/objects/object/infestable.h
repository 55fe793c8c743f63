#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class LarvaeBody;

/// Larvae that one thing has room for before its list of them grows; most hold one or two.
inline constexpr size_t kInfestersReserved = 4;

/// Something that larvae can burrow into: a loose object, or one of the mech's tools.
class IInfestable {
 public:
  virtual Ref<Component> GetMb() const = 0;
  virtual const std::vector<Ref<Collider>>& GetInfestableColliders() const = 0;
  virtual bool IsInfestable() const = 0;
  virtual void AddEnemy(Ref<LarvaeBody> larva) = 0;
  virtual void RemoveEnemy(Ref<LarvaeBody> larva, bool isRudeEviction) = 0;
  virtual void RemoveAllEnemies(bool isRudeEviction) = 0;
  /// Called by each larva inside. The threshold is a share of full life.
  virtual void TickInfest(float eatDelta, float lifeRemainingDestroyPercent) = 0;

 protected:
  ~IInfestable() = default;
};

}  // namespace vp
