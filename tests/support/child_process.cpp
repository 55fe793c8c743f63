/*
 * Runs a program with its output captured through a pipe, and starts a virtual X server on top of
 * that. The constructor forks and executes, ReadLine gathers both streams into one string, and
 * Wait reads to the end before it collects the exit code, which is kept so that later signals and
 * waits leave the process id alone.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>

#include "engine/base/log.h"

namespace vp {

ChildProcess::ChildProcess(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0 || (id = fork()) < 0) Fail("cannot start {}", arguments.at(0));
  if (id == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(ends[1], STDOUT_FILENO);
    dup2(ends[1], STDERR_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // While this copy of the writing end stayed open, reads would never reach the end of the stream.
  close(ends[1]);
  stream = fdopen(ends[0], "r");
}

ChildProcess::~ChildProcess() {
  Signal(SIGTERM);
  Wait();
  std::fclose(stream);
}

void ChildProcess::Signal(int signal) const {
  if (!exitCode) kill(id, signal);
}

std::string ChildProcess::ReadLine() {
  std::string line;
  for (int next; !line.ends_with('\n') && (next = std::fgetc(stream)) != EOF;) line += next;
  output += line;
  return line;
}

int ChildProcess::Wait() {
  if (exitCode) return *exitCode;
  while (!ReadLine().empty()) continue;
  // Reading first keeps a child from blocking on a full pipe.
  int status = 0;
  waitpid(id, &status, 0);
  return *(exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

VirtualDisplay::VirtualDisplay(Vec2Int size)
    : server({"Xvfb", "-displayfd", "1", "-noreset", "-screen", "0",
              fmt::format("{}x{}x24", size.x, size.y)}) {
  // The server prints the number of its display once it takes connections.
  for (std::string line; !(line = server.ReadLine()).empty();) {
    // Other messages share the stream; a line of 7 gives the display :7.
    if (!std::isdigit(line.front())) continue;
    setenv("DISPLAY", fmt::format(":{}", std::stoi(line)).c_str(), /*replace=*/1);
    unsetenv("WAYLAND_DISPLAY");
    return;
  }
  Fail("Xvfb did not start: {}", server.GetOutput());
}

}  // namespace vp
