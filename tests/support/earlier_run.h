#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/base/function_ref.h"
#include "game/shell/save/vp_game_data.h"

namespace vp {

/// Plays in another process and saves, leaving this one to boot afresh on the same data folder,
/// as a game continued later would.
inline void PlayEarlierRun(FunctionRef<void()> play) {
  const pid_t child = fork();
  if (child == 0) {
    play();
    VPGameData::SaveToFile();
    std::fflush(stdout);
    std::_Exit(::testing::Test::HasFailure());
  }
  int status = -1;
  waitpid(child, &status, 0);
  ASSERT_EQ(status, 0);
}

}  // namespace vp
