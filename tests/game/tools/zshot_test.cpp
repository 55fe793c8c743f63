/*
 * Reuses the fixture of power_test.cpp to write screenshots of the battery room, with no checks in
 * its own body. The fixture is renamed and TEST_F replaced before the include, so that the tests
 * in there compile to bodies that are never called.
 */
#include "engine/render/graphics.h"
#define PowerTest ShotBase
#undef TEST_F
#define TEST_F(a, b) \
  struct X##b : a {  \
    void Body_();    \
  };                 \
  [[maybe_unused]] void X##b::Body_()
#include "power_test.cpp"
namespace vp {
namespace {
// GTEST_TEST_F is the macro behind TEST_F, so this test still registers.
GTEST_TEST_F(ShotBase, Room) {
  Battery& cell = VacuumTheLiveBattery();
  auto shot = [](Vec3 at, float pitch, float yaw, const char* f) {
    Root().SetPose(at, Quat::Euler(0, yaw, 0));
    Device().SetPose(TrackedPart::Head, {{0, 1.6f, 0}, Quat::Euler(pitch, 0, 0)});
    RunSeconds(0.6f);
    Graphics::WriteScreenshot(f);
  };
  EnterBatteryRoom();
  auto p = cell.GetTransform()->GetPosition();
  fmt::print("{} {} {}\n", p.x, p.y, p.z);
  shot({p.x, 0, p.z + 1.5f}, 35, 180, "/tmp/sparks_1.png");
  p = cell.GetTransform()->GetPosition();
  fmt::print("{} {} {}\n", p.x, p.y, p.z);
  EnterBatteryRoom();
  WireInAsFourth(cell);
  Grid().jumper->GetState();
  shot({2.5f, 0, -5.0f}, 15, 180, "/tmp/sparks_2.png");
}
}  // namespace
}  // namespace vp
