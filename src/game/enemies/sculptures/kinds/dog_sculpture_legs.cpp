/*
 * Moves the foot's aim point up and down on the spot for the prep time, then hands the legs back
 * to stepping.
 */
#include "game/enemies/sculptures/kinds/dog_sculpture_legs.h"

#include "engine/content/describe.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(DogSculptureLegs, SculptureLegs) {
  VP_FIELDS(heightPrep, prepSpeed, howLongToPrep);
  VP_OPERATIONS(PrepForAttack);
}

void DogSculptureLegs::PrepAttack() {
  SculptureLegs::PrepAttack();
  timer += Time::Delta();
  if (timer >= howLongToPrep) {
    timer = 0.0f;
    legState = State::Step;
    return;
  }
  if (!aim || !target) return;
  const Vec3 foot = aim->GetPosition();
  const float ground = target->GetPosition().y;
  const Vec3 goal{foot.x, _isUp ? ground : ground + heightPrep, foot.z};
  aim->SetPosition(MoveTowards(foot, goal, prepSpeed * Time::Delta()));
  // Turns round within 0.1 m of the goal: with the ground at 0 and a 0.5 m bob, the way down
  // starts above 0.4.
  if (Distance(aim->GetPosition(), goal) < kReached) _isUp = !_isUp;
}

}  // namespace vp
