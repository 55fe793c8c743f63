/*
 * Reads and writes the two value types of a particle system, numbers and colours, as JSON. Each
 * reader takes a short form, a bare value, and a long form, an object whose members are all
 * optional. It builds the result in locals and assigns it at the end, so a failure halfway leaves
 * the target as it was.
 */
#include "engine/render/particles/particle_values.h"

#include "engine/content/value_type.h"

namespace vp {
namespace {

ParticleCurve ReadRange(const Json& json) {
  if (!json.IsList()) return json.AsFloat();
  const std::vector<Json>& ends = json.AsList();
  if (ends.size() != 2) json.FailExpecting("a number or the two ends of a range");
  return ParticleCurve::Between(ends[0].AsFloat(), ends[1].AsFloat());
}

}  // namespace

// Puts the end further from zero into `multiplier`, so `otherEnd` stays within -1..1. `Between(-4,
// 2)` swaps them: the multiplier is -4 and `otherEnd` is -0.5, so a pick of 0 gives 2 and a pick
// of 1 gives -4.
ParticleCurve ParticleCurve::Between(float a, float b) {
  if (Math::Abs(a) > Math::Abs(b)) std::swap(a, b);
  ParticleCurve range(b);
  // With b at 0 both ends are 0, and dividing would give NaN.
  if (b != 0.0f) range.otherEnd = a / b;
  return range;
}

void ReadJson(const Json& json, ParticleCurve& value) {
  if (!json.IsObject()) {
    value = ReadRange(json);
    return;
  }
  // A curve without a "value" scales 1, so it is the value itself.
  ParticleCurve range(1.0f);
  Curve curve;
  for (const auto& [name, member] : json.AsObject()) {
    if (name == "value") {
      range = ReadRange(member);
    } else if (name == "curve") {
      ReadJson(member, curve);
    } else {
      Fail("a particle number has a \"value\" and a \"curve\", but no \"{}\"", name);
    }
  }
  // This also clears the curve, so the curve goes in afterwards.
  value = range;
  value.curve = std::move(curve);
}

Json WriteJson(const ParticleCurve& value) {
  Json range = Json::List();
  // The multiplier goes last: `Between` keeps that order when both ends are equally far from zero,
  // so [-2, 2] reads back with multiplier 2.
  range.Append(value.multiplier * value.otherEnd);
  range.Append(value.multiplier);
  Json json = Json::Object();
  json.Append("value", std::move(range));
  json.Append("curve", WriteJson(value.curve));
  return json;
}

void ReadJson(const Json& json, ParticleColor& value) {
  ParticleColor read;
  if (!json.IsObject()) {
    ReadJson(json, read.max);
    // Converting from one colour sets both ends and drops any earlier gradient.
    value = read.max;
    return;
  }
  for (const auto& [name, member] : json.AsObject()) {
    if (name == "min") {
      ReadJson(member, read.min);
    } else if (name == "max") {
      ReadJson(member, read.max);
    } else if (name == "gradient") {
      ReadJson(member, read.gradient);
    } else {
      Fail("a particle colour has a \"min\", a \"max\" and a \"gradient\", but no \"{}\"", name);
    }
  }
  value = std::move(read);
}

Json WriteJson(const ParticleColor& value) {
  Json json = Json::Object();
  json.Append("min", WriteJson(value.min));
  json.Append("max", WriteJson(value.max));
  json.Append("gradient", WriteJson(value.gradient));
  return json;
}

}  // namespace vp
