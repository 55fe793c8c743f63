/*
 * Parses the conditions of a script into closures that can be asked again and again, and builds
 * from them a check made once, a wait that asks each frame and a test for loops. Parsing takes the
 * words off the line at once, but a closure keeps names rather than objects and looks them up at
 * each asking. A condition that cannot be judged throws; waits, loops and the sides of an "or"
 * turn that into a finding that does not hold, while a bare expectation fails with it.
 */
#include "engine/content/json.h"
#include "engine/content/reflection.h"
#include "engine/input/script/script_steps.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace vp::ScriptSteps {
namespace {

constexpr float kDefaultTimeout = 30.0f;  // seconds
constexpr float kDefaultTolerance = 1e-4f;

/// Throws when it cannot be judged, as when its object is missing.
using Condition = std::function<Finding()>;

// TakeComparison recognises the orderings as the range from Less to AtLeast, so those four must
// stay together.
enum class Relation { Equal, NotEqual, Less, AtMost, Greater, AtLeast, Contains };

constexpr std::pair<std::string_view, Relation> kRelations[] = {
    {"==", Relation::Equal},          {"!=", Relation::NotEqual}, {"<", Relation::Less},
    {"<=", Relation::AtMost},         {">", Relation::Greater},   {">=", Relation::AtLeast},
    {"contains", Relation::Contains},
};

struct Comparison {
  // Numbers match within the tolerance, its edge included: 5 +- 0.5 takes 5.5 but not 5.6.
  // Anything else is compared by its text, so booleans and null need no cases of their own.
  bool Matches(const Json& actual) const {
    if (wanted.IsNumber()) return Math::Abs(actual.AsFloat() - wanted.AsFloat()) <= tolerance;
    return actual.ToText() == wanted.ToText();
  }

  // In a list one element has to match, with the tolerance for numbers, so an empty list contains
  // nothing. In anything else the wanted text is looked for as a substring.
  bool IsContainedIn(const Json& actual) const {
    if (!actual.IsList()) return actual.AsText().find(wanted.AsText()) != std::string::npos;
    for (const Json& element : actual.AsList()) {
      if (Matches(element)) return true;
    }
    return false;
  }

  bool HoldsFor(const Json& actual) const {
    switch (relation) {
      case Relation::Equal:
        return Matches(actual);
      case Relation::NotEqual:
        return !Matches(actual);
      case Relation::Less:
        return actual.AsFloat() < wanted.AsFloat();
      case Relation::AtMost:
        return actual.AsFloat() <= wanted.AsFloat();
      case Relation::Greater:
        return actual.AsFloat() > wanted.AsFloat();
      case Relation::AtLeast:
        return actual.AsFloat() >= wanted.AsFloat();
      case Relation::Contains:
        return IsContainedIn(actual);
    }
    return false;
  }

  Relation relation;
  Json wanted;
  float tolerance = kDefaultTolerance;
};

Relation TakeRelation(ScriptLine& line) {
  for (const auto& [sign, relation] : kRelations) {
    if (line.Accept(sign)) return relation;
  }
  line.FailExpecting("==, !=, <, <=, >, >= or contains");
}

Json TakeValue(ScriptLine& line) {
  if (line.Accept("true")) return true;
  if (line.Accept("false")) return false;
  if (line.Accept("null")) return Json();
  if (line.IsNextNumber()) return line.TakeNumber("a value");
  return line.TakeWord("a value");
}

Comparison TakeComparison(ScriptLine& line) {
  const Relation relation = TakeRelation(line);
  const bool isOrdering = relation >= Relation::Less && relation <= Relation::AtLeast;
  Comparison comparison{relation, isOrdering ? Json(line.TakeNumber("a number")) : TakeValue(line)};
  // Only a number after ==, != or contains can have a tolerance. After an ordering a "+-" stays on
  // the line, and InputScript::Parse rejects the leftover.
  if (!isOrdering && comparison.wanted.IsNumber() && line.Accept("+-")) {
    comparison.tolerance = line.TakeNumber("a tolerance");
  }
  return comparison;
}

Finding CheckActive(const std::string& name, bool wanted) {
  const Ref<Object> found = FindNamed(name);
  // A missing object counts as inactive here, where CheckMember throws, so "inactive" holds for a
  // name that finds nothing.
  if (!found) return {!wanted, "there is no such object"};
  const Ref<Component> component = found.As<Component>();
  const bool isActive =
      component ? component->IsActiveAndEnabled() : found.As<SceneObject>()->IsActiveInHierarchy();
  return {isActive == wanted, isActive ? "it is active" : "it is inactive"};
}

/// Near when no further apart than the metres, far when further.
Finding CheckNear(const std::string& name, const std::string& other, float metres, bool wanted) {
  const float distance =
      Distance(GetNamedTransform(name)->GetPosition(), GetNamedTransform(other)->GetPosition());
  return {(distance <= metres) == wanted, fmt::format("they are {:.3f} m apart", distance)};
}

/// Seen from above, so that a body turning about the vertical can aim at something higher or lower.
Finding CheckFaces(const std::string& name, const std::string& other, float degrees) {
  const Ref<Transform> self = GetNamedTransform(name);
  const Vec3 forward = self->GetForward().WithY(0.0f);
  // With forward (0, 0, 1) and the other object at (1, 5, 1) from this one, the height is dropped
  // and the angle is 45 degrees.
  const Vec3 toOther = (GetNamedTransform(other)->GetPosition() - self->GetPosition()).WithY(0.0f);
  const float angle = Angle(forward, toOther);
  return {angle <= degrees, fmt::format("it faces {:.1f} degrees away", angle)};
}

Finding CheckMember(const std::string& name, const std::string& member, const Comparison& test) {
  const Ref<Object> found = FindNamed(name);
  if (!found) Fail("there is no object \"{}\"", name);
  const Json actual = ReadMember(*found, member);
  return {test.HoldsFor(actual), "the value is " + actual.ToText()};
}

Condition TakeOneCondition(ScriptLine& line) {
  // Takes in just the one condition after it: "not Door active and Lamp active" negates the first
  // alone.
  if (line.Accept("not")) {
    // What cannot be judged does not hold, and neither does its opposite.
    return [condition = TakeOneCondition(line)] {
      const Finding finding = condition();
      return Finding{!finding.holds, finding.actual};
    };
  }
  const std::string name = TakeObjectName(line);
  if (line.Accept("active")) return [=] { return CheckActive(name, true); };
  if (line.Accept("inactive")) return [=] { return CheckActive(name, false); };
  for (const bool isNear : {true, false}) {
    if (!line.Accept(isNear ? "near" : "far")) continue;
    const std::string other = TakeObjectName(line);
    const float metres = line.TakeNumber("a distance");
    return [=] { return CheckNear(name, other, metres, isNear); };
  }
  if (line.Accept("faces")) {
    const std::string other = TakeObjectName(line);
    const float degrees = line.TakeNumber("an angle");
    return [=] { return CheckFaces(name, other, degrees); };
  }
  const std::string member = line.TakeWord("active, inactive, near, far, faces or a field");
  const Comparison comparison = TakeComparison(line);
  return [=] { return CheckMember(name, member, comparison); };
}

/// What cannot be judged does not hold yet: its object may still be loading.
Finding Judge(const Condition& condition) {
  try {
    return condition();
  } catch (const Error& error) {
    return {false, error.what()};
  }
}

/// One or more joined by "and": they hold when each does, and the first that does not is named.
Condition TakeConjunction(ScriptLine& line) {
  Condition condition = TakeOneCondition(line);
  while (line.Accept("and")) {
    // The second is not asked when the first does not hold, so "Door active and Door near Lamp 2"
    // reports a missing door without throwing.
    condition = [first = std::move(condition), second = TakeOneCondition(line)] {
      const Finding finding = first();
      return finding.holds ? second() : finding;
    };
  }
  return condition;
}

/// Conjunctions joined by "or", which binds less tightly: they hold when one of them does, and one
/// that cannot be judged only does not hold. When none holds, each says why.
Condition TakeCondition(ScriptLine& line) {
  Condition condition = TakeConjunction(line);
  while (line.Accept("or")) {
    condition = [first = std::move(condition), second = TakeConjunction(line)] {
      const Finding finding = Judge(first);
      if (finding.holds) return finding;
      const Finding other = Judge(second);
      if (other.holds) return other;
      return Finding{false, finding.actual + "; " + other.actual};
    };
  }
  return condition;
}

// The condition is asked before the frame count is looked at, so it may still come true in the
// last frame: a timeout of 3 frames asks up to 4 times, at frames 0 to 3, and one of 0 asks once.
// It is taken by value because the coroutine outlives the call that makes it.
Routine C_Until(Condition condition, int timeoutFrames) {
  for (int frame = 0;; ++frame) {
    const Finding finding = Judge(condition);
    if (finding.holds) co_return;
    if (frame == timeoutFrames) {
      Fail("timed out after {:.4g} s: {}", frame * Time::kSimulatedFrame, finding.actual);
    }
    co_yield Wait::NextFrame();
  }
}

}  // namespace

// The condition is parsed now but asked when the step runs, and without Judge, so an error in it
// ends the step with its own message.
Routine ParseExpect(ScriptLine& line) {
  return Do([condition = TakeCondition(line)] {
    const Finding finding = condition();
    if (!finding.holds) Fail("{}", finding.actual);
  });
}

// A test that throws ends a while loop rather than failing the script, since Judge makes it a
// finding that does not hold.
std::function<Finding()> ParseCondition(ScriptLine& line) {
  return [condition = TakeCondition(line)] { return Judge(condition); };
}

Routine ParseUntil(ScriptLine& line) {
  Condition condition = TakeCondition(line);
  // The condition stops before "within", which is neither "and" nor "or". Either way the timeout
  // is a count of simulated frames.
  const int timeoutFrames = line.Accept("within")
                                ? line.TakeDuration()
                                : Math::RoundToInt(kDefaultTimeout / Time::kSimulatedFrame);
  return C_Until(std::move(condition), timeoutFrames);
}

}  // namespace vp::ScriptSteps
