// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/time_slice.h"

#if defined(__linux__)
#include <linux/sched.h>
#include <linux/sched/types.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace trassa::game::internal {

#if defined(__linux__) && defined(SYS_sched_setattr) && defined(SYS_sched_getattr)

// Asks the Linux scheduler, by direct system calls, for a time slice for the calling thread and
// reads back the slice in force; on other systems the functions just return false and 0. Callers
// use microseconds and the kernel nanoseconds, so 500 is passed on as 500000.
bool AskForShortTimeSlices(std::int64_t sliceMicros) {
  sched_attr attr{};
  attr.size = sizeof attr;
  attr.sched_policy = SCHED_NORMAL;
  attr.sched_flags = SCHED_FLAG_RESET_ON_FORK;
  // The thread's own nice value stays.
  errno = 0;
  // -1 is also a valid nice value, so only errno, cleared beforehand, tells a failure.
  const int nice = getpriority(PRIO_PROCESS, 0);
  attr.sched_nice = errno == 0 ? nice : 0;
  attr.sched_runtime = static_cast<__u64>(sliceMicros) * 1000;
  return syscall(SYS_sched_setattr, 0, &attr, 0) == 0;
}

std::int64_t TimeSliceMicros() {
  sched_attr attr{};
  if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) return 0;
  return static_cast<std::int64_t>(attr.sched_runtime / 1000);
}

#else

bool AskForShortTimeSlices(std::int64_t) { return false; }
std::int64_t TimeSliceMicros() { return 0; }

#endif

}  // namespace trassa::game::internal
