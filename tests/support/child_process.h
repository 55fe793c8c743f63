#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace vp {

/// A program that a test runs. It is ended with this object, or with the test's process.
class ChildProcess {
 public:
  explicit ChildProcess(std::vector<std::string> arguments);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  void Signal(int signal) const;
  /// Waits for the next line that it prints on either stream. Empty once it has ended.
  std::string ReadLine();
  /// Waits for its end and answers its exit code, or -1 when a signal killed it.
  int Wait();
  /// All that was read so far, which after `Wait` is everything.
  const std::string& GetOutput() const { return output; }

 private:
  int id = 0;
  std::FILE* stream = nullptr;
  std::string output;
  std::optional<int> exitCode;
};

/// An X server without a screen, which is the DISPLAY of this process and its children.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(Vec2Int size = {1400, 900});

 private:
  ChildProcess server;
};

}  // namespace vp
