// SPDX-License-Identifier: GPL-3.0-or-later
// A race program in miniature, for the race lock's test: joins the race as
// a level does, says in "joined" (in its current folder) whether it holds
// the lock, and keeps it until a file "release" appears there (at most 20 s).
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "shared/race_lock.h"

int main() {
  trassa::shared::JoinRace();
  if (std::FILE* out = std::fopen("joined.part", "w")) {
    std::fputs(trassa::shared::HoldsRaceLock() ? "held" : "free", out);
    std::fclose(out);
    std::rename("joined.part", "joined");
  }
  const timespec step{0, 10'000'000};
  for (int i = 0; i < 2000 && ::access("release", F_OK) != 0; ++i) ::nanosleep(&step, nullptr);
  return 0;
}
