// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/other_account.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace trassa::testing {
namespace {

// Runs shell commands under an unprivileged account by forking and executing setpriv, opens folder
// paths to that account, and limits a test's life with the process's alarm.
constexpr const char* kSetpriv = "/usr/bin/setpriv";

}  // namespace

bool OtherAccountAvailable() { return ::geteuid() == 0 && ::access(kSetpriv, X_OK) == 0; }

int RunAsOtherAccount(const std::string& shellCommand) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const std::string account = std::to_string(kOtherAccount);
    const std::string reuid = "--reuid=" + account;
    const std::string regid = "--regid=" + account;
    ::execl(kSetpriv, kSetpriv, reuid.c_str(), regid.c_str(), "--clear-groups", "/bin/sh", "-c",
            shellCommand.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  // A child ended by a signal gives -1, like a failed fork; a failed exec shows as 127.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void OpenPathToOthers(const std::string& folder) {
  std::string path = folder;
  while (!path.empty() && path != "/") {
    struct stat info {};
    // The mask keeps the mode bits already set, and 0011 adds search for group and others: 0700
    // becomes 0711, which can be passed through but not listed.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) ::chmod(path.c_str(), (info.st_mode & 07777) | 0011);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) break;
    path = path.substr(0, slash);
  }
}

HangGuard::HangGuard(unsigned seconds) { ::alarm(seconds); }

HangGuard::~HangGuard() { ::alarm(0); }

}  // namespace trassa::testing
