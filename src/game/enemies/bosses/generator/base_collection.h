#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/scene/component.h"
#include "game/core/collections/weighted_random.h"

namespace vp {

class Material;

/// The common base by which a generator info lists its weighted collections.
class BaseCollectionBase : public Component {
 private:
  VP_DESCRIBED(BaseCollectionBase);
};

/// Values of one type, each with a whole-number weight, drawn at random by weight.
template <class T>
class BaseCollection : public BaseCollectionBase {
 public:
  struct WeightedObj final : IWeighted {
    WeightedObj(T value, int weight) : _weight(weight), _value(std::move(value)) {}
    int GetWeight() const override { return _weight; }
    const T& GetValue() const { return _value; }

    int _weight = 0;
    T _value;
  };

  const std::vector<T>& GetValues() const { return _values; }

  /// The entries are paired with their weights on the first draw; later edits are not seen. An
  /// empty collection gives the default value.
  T GetRandom() {
    if (!_isInit) {
      _weightedValues.clear();
      for (size_t i = 0; i < _values.size(); ++i) {
        _weightedValues.emplace_back(_values[i], i < _weights.size() ? _weights[i] : 0);
      }
      _isInit = true;
    }
    if (_weightedValues.empty()) return GetDefault();
    return _weightedValues[WeightedRandom::GetWeightedRandomIndex(_weightedValues)].GetValue();
  }

  /// One default value of weight 100.
  void Reset() {
    _values = {GetDefault()};
    _weights = {100};
  }

 protected:
  virtual T GetDefault() const = 0;

  std::vector<T> _values;
  std::vector<int> _weights;  ///< One per value.

 private:
  std::vector<WeightedObj> _weightedValues;
  bool _isInit = false;
};

class ColorCollection final : public BaseCollection<Color> {
 protected:
  Color GetDefault() const override { return Color::White(); }

 private:
  VP_DESCRIBED(ColorCollection);
};

class MaterialCollection final : public BaseCollection<Ref<Material>> {
 protected:
  Ref<Material> GetDefault() const override { return nullptr; }

 private:
  VP_DESCRIBED(MaterialCollection);
};

}  // namespace vp
