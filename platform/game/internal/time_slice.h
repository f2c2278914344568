// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tick loop's place on the processor.  A thread that sleeps until each
// tick's deadline is woken on time only if the scheduler lets it on at once;
// while other work keeps every processor busy, Linux's fair scheduler makes
// a woken thread wait until the running one's time slice ends (a few
// milliseconds), and a long enough wait costs ticks.  A short slice of its
// own (sched_setattr's sched_runtime for a normal thread, since Linux 6.12,
// no privilege needed) gets the thread an early deadline, so it runs soon
// after it wakes; its share of the processor stays what it was.
#include <cstdint>

namespace trassa::game::internal {

// For the calling thread; programs and threads it starts afterwards keep
// the usual slices.  Returns whether the kernel took the request (older
// kernels ignore the value, other systems have no such request).
bool AskForShortTimeSlices(std::int64_t sliceMicros);

// The calling thread's slice in microseconds as the kernel reports it, 0
// where it cannot be read.
std::int64_t TimeSliceMicros();

}  // namespace trassa::game::internal
