// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/noexec_mount.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace trassa::testing {

// Mounts a tmpfs limited to 4 MB over the folder and records the outcome, so that the destructor
// unmounts only what was mounted here.
NoExecMount::NoExecMount(std::string folder) : folder_(std::move(folder)) {
  mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOEXEC | MS_NOSUID | MS_NODEV, "size=4m,mode=0700") == 0;
  if (!mounted_)
    whyNot_ = std::string("no tmpfs can be mounted noexec here (") + std::strerror(errno) + "); mounting needs root";
}

NoExecMount::~NoExecMount() {
  // MNT_DETACH takes the mount out of the tree even while it is busy.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace trassa::testing
