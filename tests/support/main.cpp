// Gives each test case a process of its own, also when a binary is run by hand.

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fnmatch.h>

#include <sstream>

namespace {

// Splits the patterns at colons and matches each as a shell wildcard. An empty list yields no
// pattern, so it matches nothing.
bool MatchesAny(const std::string& name, const std::string& patterns) {
  std::istringstream stream(patterns);
  for (std::string pattern; std::getline(stream, pattern, ':');) {
    if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
  }
  return false;
}

std::vector<std::string> ListSelectedCases() {
  const std::string filter = GTEST_FLAG_GET(filter);
  const size_t minus = filter.find('-');
  // With "A.*:B.*-A.Slow" this wants "A.*:B.*" and leaves out "A.Slow". A filter that starts with
  // the minus wants everything but what follows it.
  const std::string wanted = minus == 0 ? "*" : filter.substr(0, minus);
  const std::string unwanted = minus == filter.npos ? "" : filter.substr(minus + 1);

  std::vector<std::string> names;
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const std::string name = fmt::format("{}.{}", suite.name(), suite.GetTestInfo(t)->name());
      if (MatchesAny(name, wanted) && !MatchesAny(name, unwanted)) names.push_back(name);
    }
  }
  return names;
}

/// Prints nothing but what fails.
class FailurePrinter final : public testing::EmptyTestEventListener {
  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (!result.failed()) return;
    fmt::print("{}:{}: {}\n", result.file_name() ? result.file_name() : "", result.line_number(),
               result.message());
    std::fflush(stdout);
  }
};

bool PassesInOwnProcess(const std::string& name) {
  // Text still buffered at the fork would be copied into the child and printed twice.
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    GTEST_FLAG_SET(filter, name);
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    // Release passes ownership of the default printer to the caller, hence the delete.
    delete listeners.Release(listeners.default_result_printer());
    listeners.Append(new FailurePrinter);
    // The child exits here, so it never returns into the parent's loop over the names.
    std::exit(RUN_ALL_TESTS());
  }
  int status = -1;
  // A failed fork leaves the status at -1, which counts as a failure. Zero means that the child
  // exited with code 0.
  if (child > 0) waitpid(child, &status, 0);
  if (status != 0) fmt::print("FAILED{}: {}\n\n", WIFSIGNALED(status) ? " (crashed)" : "", name);
  return status == 0;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::vector<std::string> names = ListSelectedCases();
  // A single selected case already has this process to itself, and a listing runs no test, so
  // neither forks.
  if (names.size() <= 1 || GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  size_t passed = 0;
  for (const std::string& name : names) passed += PassesInOwnProcess(name);
  fmt::print("{} passed, {} failed\n", passed, names.size() - passed);
  return passed == names.size() ? 0 : 1;
}
