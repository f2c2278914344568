// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/program_start.h"

#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/system/internal/trust.h"
#include "platform/system/locks.h"
#include "platform/system/paths.h"
#include "platform/system/run_error.h"
#include "platform/system/settings.h"

extern char** environ;

namespace trassa::sys {
namespace {

StartHook& ProgramHook() {
  static StartHook hook;
  return hook;
}

MailLinkHook& MailHook() {
  static MailLinkHook hook;
  return hook;
}

NoExecHook& NoExecTest() {
  static NoExecHook hook;
  return hook;
}

// Children we started and have not reaped yet. Only these are ever waited
// for, so code elsewhere that forks and waits for its own children is not
// disturbed. Slots are touched from the SIGCHLD handler, hence atomics.
constexpr std::size_t kSlots = 64;
std::array<std::atomic<pid_t>, kSlots> children{};
struct sigaction previousAction {};
std::atomic<bool> handlerInstalled{false};

void ReapChildren() {
  for (auto& slot : children) {
    const pid_t pid = slot.load();
    if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == pid) slot.store(0);
  }
}

void OnChildEnded(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  ReapChildren();
  errno = savedErrno;
  if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
    previousAction.sa_sigaction(signal, info, context);
  } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN &&
             previousAction.sa_handler != nullptr) {
    previousAction.sa_handler(signal);
  }
}

void InstallReaper() {
  if (handlerInstalled.exchange(true)) return;
  struct sigaction current {};
  ::sigaction(SIGCHLD, nullptr, &current);
  // Children are reaped by the system already when SIGCHLD is ignored.
  if (current.sa_handler == SIG_IGN && (current.sa_flags & SA_SIGINFO) == 0) return;
  struct sigaction action {};
  action.sa_sigaction = &OnChildEnded;
  action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGCHLD, &action, &previousAction);
}

void Remember(pid_t pid) {
  for (auto& slot : children) {
    pid_t expected = 0;
    if (slot.compare_exchange_strong(expected, pid)) return;
  }
  // More than kSlots live children: this one is reaped when the game ends.
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool EndsWithExe(std::string_view path) {
  if (path.size() < 4) return false;
  const std::string_view tail = path.substr(path.size() - 4);
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return tail[0] == '.' && lower(tail[1]) == 'e' && lower(tail[2]) == 'x' && lower(tail[3]) == 'e';
}

// What is wrong with the entry `info` at `path` for a program's chain, or
// "".  `what` is "program" or "folder".
std::string OwnershipFault(const char* what, const std::string& path, const struct stat& info) {
  const char* why = detail::OwnershipFault(info);
  return why != nullptr ? detail::UnsafeText(what, path, why) : std::string();
}

}  // namespace

// Walks from the file up to the root.  A folder open to all with the
// sticky bit (/tmp) may hold the next entry when that one is ours or
// root's: others cannot replace it there.
std::string ProgramUnsafeReason(std::string_view path) {
  const std::string program = ProgramPath(path);
  struct stat file {};
  const bool present = ::lstat(program.c_str(), &file) == 0;
  if (present) {
    if (S_ISLNK(file.st_mode)) return detail::UnsafeText("program", program, "it is a link");
    if (!S_ISREG(file.st_mode)) return detail::UnsafeText("program", program, "it is not a regular file");
    if (std::string fault = OwnershipFault("program", program, file); !fault.empty()) return fault;
  }
  const std::string asked = program.find('/') == std::string::npos ? "." : program.substr(0, program.rfind('/') + 1);
  std::unique_ptr<char, decltype(&std::free)> folder(::realpath(asked.c_str(), nullptr), &std::free);
  if (!folder) {
    return detail::UnsafeText("folder", asked, errno == ENOENT ? "it does not exist" : "it cannot be checked");
  }
  std::string current = folder.get();
  std::optional<struct stat> child;
  if (present) child = file;
  for (;;) {
    struct stat info {};
    if (::stat(current.c_str(), &info) != 0) return detail::UnsafeText("folder", current, "it cannot be checked");
    const bool stickyOfOurs = (info.st_mode & S_ISVTX) != 0 && (info.st_uid == ::geteuid() || info.st_uid == 0);
    const bool childOurs = !child || child->st_uid == ::geteuid() || child->st_uid == 0;
    if (!(stickyOfOurs && childOurs)) {
      if (std::string fault = OwnershipFault("folder", current, info); !fault.empty()) return fault;
    }
    if (current == "/") return {};
    child = info;
    const std::size_t slash = current.rfind('/');
    current = slash == 0 ? "/" : current.substr(0, slash);
  }
}

namespace {

// Starts `file` with `args` (args[0] included).  A started program of a
// chain gets the handed-down lock as descriptor 3.  Returns 0 once the child
// runs the program, or the error that stopped it: the C library's
// posix_spawn waits for the child's exec and reports its failure.
int Spawn(const std::string& file, std::vector<std::string> args, bool passLock) {
  InstallReaper();
  ReapChildren();
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  if (const int error = posix_spawnattr_init(&attributes); error != 0) return error;
  // The child starts with no blocked signals and default dispositions,
  // whatever the game set up for itself.
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // SIGCHLD waits until the child is in the table, so a child that ends at
  // once is still reaped.
  sigset_t childSignal;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &childSignal, &before);
  // Only the standard streams are passed on: nothing of this program (its
  // display connection, a file it forgot to close) leaks into the next one.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_t* fileActions = nullptr;
  if (posix_spawn_file_actions_init(&actions) == 0) {
    fileActions = &actions;
    const int handed = passLock ? HandedLockDescriptor() : -1;
    if (handed >= 0) {
      posix_spawn_file_actions_adddup2(&actions, handed, 3);
      posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    } else {
      posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    }
  }
  pid_t pid = 0;
  const int error = posix_spawn(&pid, file.c_str(), fileActions, &attributes, argv.data(), environ);
  if (error == 0) Remember(pid);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (fileActions != nullptr) posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return error;
}

std::string FolderOfProgram(const std::string& program) {
  const std::size_t slash = program.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : program.substr(0, slash);
}

// Whether the folder's file system refuses to run programs.
bool MountedNoExec(const std::string& folder) {
  if (NoExecTest()) return NoExecTest()(folder);
  struct statvfs info {};
  return ::statvfs(folder.c_str(), &info) == 0 && (info.f_flag & ST_NOEXEC) != 0;
}

[[noreturn]] void RaiseStartError(StartFailure failure, int error, const std::string& program) {
  std::string message;
  switch (failure) {
    case StartFailure::kNoExec: message = NoExecMessage(FolderOfProgram(program)); break;
    case StartFailure::kNotAProgram: message = NotAProgramMessage(); break;
    default: message = IoErrorMessage(error); break;
  }
  throw StartError(failure, message, error, program);
}

// What an exec's error means for the player.
[[noreturn]] void RaiseSpawnError(int error, const std::string& program) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: RaiseStartError(StartFailure::kMissing, ENOENT, program);
    case EACCES:
    case EPERM:
      RaiseStartError(MountedNoExec(FolderOfProgram(program)) ? StartFailure::kNoExec : StartFailure::kDenied, EACCES,
                      program);
    case ETXTBSY:
    case EISDIR:
    case ELOOP: RaiseStartError(StartFailure::kDenied, EACCES, program);
    case ENOEXEC: RaiseStartError(StartFailure::kNotAProgram, error, program);
    default: RaiseStartError(StartFailure::kOther, error, program);
  }
}

std::string FindInPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string list = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t pos = 0;
  while (pos <= list.size()) {
    const std::size_t end = std::min(list.find(':', pos), list.size());
    const std::string folder = list.substr(pos, end - pos);
    pos = end + 1;
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + program;
    if (IsFile(candidate) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

StartError::StartError(StartFailure failure, const std::string& message, int errnoValue, std::string program)
    : RunError(message, errnoValue), failure_(failure), program_(std::move(program)) {}

void RequireSafeProgram(std::string_view path) {
  const std::string reason = ProgramUnsafeReason(path);
  if (!reason.empty()) throw StartError(StartFailure::kDenied, reason, EACCES, ProgramPath(path));
}

std::string ProgramPath(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  if (!IsFile(resolved) && EndsWithExe(path)) {
    const std::string bare = ResolvePath(path.substr(0, path.size() - 4));
    if (IsFile(bare)) return bare;
  }
  return resolved;
}

void StartProgram(std::string_view path, IfMissing ifMissing) {
  const std::string program = ProgramPath(path);
  struct stat entry {};
  // A missing program starts nothing, whatever its folders.
  if (::lstat(program.c_str(), &entry) != 0) {
    const int error = errno;
    if (error != ENOENT && error != ENOTDIR) RaiseStartError(StartFailure::kOther, error, program);
    if (ifMissing == IfMissing::kIgnore) return;
    RaiseStartError(StartFailure::kMissing, ENOENT, program);
  }
  RequireSafeProgram(program);
  // Before the start hook, so tests see the refusal a real start would meet.
  if (NoExecTest() && NoExecTest()(FolderOfProgram(program))) RaiseStartError(StartFailure::kNoExec, EACCES, program);
  // The started program reads the settings this one changed.
  WaitForSettings();
  if (ProgramHook()) {
    StartHook hook = ProgramHook();
    hook(program);
    return;
  }
  // A bare name is started from the current folder, as the shell did; it
  // is never looked up in PATH.
  if (const int error = Spawn(program, {program}, true); error != 0) RaiseSpawnError(error, program);
}

void OpenMailLink(std::string_view link) {
  const std::string text(link);
  if (MailHook()) {
    MailLinkHook hook = MailHook();
    hook(text);
    return;
  }
  const std::string opener = FindInPath("xdg-open");
  if (opener.empty()) return;
  Spawn(opener, {opener, text}, false);
}

void SetStartHook(StartHook hook) { ProgramHook() = std::move(hook); }

void SetNoExecHook(NoExecHook hook) { NoExecTest() = std::move(hook); }

void SetMailLinkHook(MailLinkHook hook) { MailHook() = std::move(hook); }

}  // namespace trassa::sys
