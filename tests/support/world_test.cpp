/*
 * Runs the engine inside a test: it sets up logging, a fixed random seed, a temporary data folder
 * and the bundled content, then loads objects and steps simulated frames on request. Log lines
 * gather in one transcript, which the destructor compares with the expected errors. The allocation
 * hooks feed a counter that CountAllocations reads before and after the work.
 */
#include "support/world_test.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/immortal.h"
#include "engine/content/content.h"
#include "engine/math/random.h"
#include "engine/scene/application.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"

namespace {

// Kept per thread, so allocations on other threads do not disturb a measurement.
thread_local int allocationCount = 0;

}  // namespace

// The sanitizers bring their own allocator, with a hook for counting.
#if __has_feature(address_sanitizer)
extern "C" void __sanitizer_malloc_hook(const volatile void*, size_t) { ++allocationCount; }
#else
void* operator new(size_t size) {
  ++allocationCount;
  if (void* memory = std::malloc(size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
#endif

namespace vp {
namespace {

struct Transcript {
  std::vector<std::pair<Log::Level, std::string>> lines;
  std::vector<std::string> expectedErrors;
};

void Record(Log::Level level, std::string_view text) {
  Immortal<Transcript>().lines.emplace_back(level, text);
  if (std::getenv("VENNPORT_TEST_LOG")) fmt::print("[frame {}] {}\n", Time::FrameCount(), text);
}

void CheckErrorLines() {
  const auto& [lines, expectedErrors] = Immortal<Transcript>();
  std::vector<std::string> unmet = expectedErrors;
  std::vector<std::string> unexpected;
  for (const auto& [level, line] : lines) {
    if (level != Log::Level::Error) continue;
    const auto isInLine = [&line](const std::string& text) { return line.find(text) != line.npos; };
    std::erase_if(unmet, isInLine);
    // Searches the full list, not the unmet rest, so a second line with an expected text is still
    // accepted. A repeated unexpected line is reported once.
    if (std::ranges::none_of(expectedErrors, isInLine) && !std::ranges::count(unexpected, line)) {
      unexpected.push_back(line);
    }
  }
  for (const std::string& line : unexpected) ADD_FAILURE() << "Unexpected error line: " << line;
  for (const std::string& text : unmet) ADD_FAILURE() << "No error line had: " << text;
}

}  // namespace

WorldTest::WorldTest() {
  Log::Redirect(&Record);
  Random::Seed(1);
  std::string folder = std::filesystem::temp_directory_path() / "vennport-test-XXXXXX";
  // mkdtemp writes the real name over the six X's, so the string then holds the path that was
  // made.
  if (!mkdtemp(folder.data())) Fail("cannot make {}", folder);
  Application::SetSetup({.dataFolder = folder});
  Content::Open(Content::GetBundledFolder());
}

WorldTest::~WorldTest() {
  // Shutting down first lets error lines logged on the way out be checked too.
  Application::Shutdown();
  CheckErrorLines();
  // With an error code to fill, remove_all does not throw out of the destructor when a deletion
  // fails.
  std::error_code ignored;
  std::filesystem::remove_all(Application::GetSetup().dataFolder, ignored);
}

Ref<Scene> WorldTest::LoadObjects(std::string_view json) {
  // Gives each call its own content path: tests/Inline1, then tests/Inline2.
  static int count = 0;
  const std::string path = fmt::format("tests/Inline{}", ++count);
  Content::AddMemoryFile(path + ".json", fmt::format("{{\"objects\": [{}]}}", json));
  const Ref<Scene> scene = Scenes::LoadNow(path);
  if (!scene) Fail("the scene did not load");
  return scene;
}

Ref<SceneObject> WorldTest::Find(std::string_view path) {
  const Ref<SceneObject> object = Scenes::FindObject(path);
  if (!object) Fail("there is no object {}", path);
  return object;
}

void WorldTest::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame::Run(Time::kSimulatedFrame);
}

void WorldTest::RunSeconds(float seconds) {
  // At 1/72 s a frame, 0.3 s is 21.6 frames and runs as 22.
  RunFrames(Math::RoundToInt(seconds / Time::kSimulatedFrame));
}

bool WorldTest::RunUntil(FunctionRef<bool()> condition, float timeout) {
  // The condition is tested before the first frame and again after the last: 10 s allows 720
  // frames, and a timeout of 0 tests it once.
  for (int left = Math::RoundToInt(timeout / Time::kSimulatedFrame); !condition(); --left) {
    if (left <= 0) return false;
    RunFrames();
  }
  return true;
}

void WorldTest::ExpectError(std::string text) {
  Immortal<Transcript>().expectedErrors.push_back(std::move(text));
}

int WorldTest::CountLogged(std::string_view text) {
  // Counts lines, so a text that occurs twice in one line counts once.
  return std::ranges::count_if(Immortal<Transcript>().lines, [text](const auto& line) {
    return line.second.find(text) != std::string::npos;
  });
}

int WorldTest::CountAllocations(FunctionRef<void()> work) {
  const int before = allocationCount;
  work();
  return allocationCount - before;
}

testing::AssertionResult IsNear(Vec3 actual, Vec3 expected, float tolerance) {
  if (Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::PrintToString(actual) << " is not within "
                                     << tolerance << " of " << testing::PrintToString(expected);
}

// Compares the angle between the rotations. The Euler angles serve the message only, since
// different ones can describe the same rotation.
testing::AssertionResult IsNear(Quat actual, Quat expected, float degrees) {
  if (Angle(actual, expected) <= degrees) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "Euler " << testing::PrintToString(actual.ToEuler())
                                     << " is not " << testing::PrintToString(expected.ToEuler());
}

}  // namespace vp
