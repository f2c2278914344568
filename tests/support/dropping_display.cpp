// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/dropping_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

extern char** environ;

namespace trassa::testing {
namespace {

// The relay's display numbers, far from those the test scripts use.
constexpr int kFirstNumber = 600;
constexpr int kLastNumber = 699;
constexpr int kServerStartSeconds = 20;
// The descriptor on which Xvfb writes the display number it took.
constexpr int kDisplayFd = 3;

sockaddr_un UnixAddress(const std::string& path, bool abstract, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t start = abstract ? 1 : 0;  // an abstract name starts with a zero byte
  std::memcpy(address.sun_path + start, path.data(), path.size());
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size() + (abstract ? 0 : 1));
  return address;
}

// A connection to a Unix socket, -1 when nobody listens there.
int ConnectTo(const std::string& path, bool abstract) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  socklen_t length = 0;
  const sockaddr_un address = UnixAddress(path, abstract, length);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // A peer that went away is a closed pair, not a SIGPIPE.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A lock file whose process is gone, as a killed test leaves it; X servers
// take such a number over too.
bool LockIsStale(const std::string& lock) {
  std::FILE* file = std::fopen(lock.c_str(), "re");
  if (file == nullptr) return false;
  int pid = 0;
  const bool read = std::fscanf(file, "%d", &pid) == 1;
  std::fclose(file);
  return read && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

DroppingDisplay::DroppingDisplay(int drops) : drops_(drops) {
  if (!StartServer() || !ClaimNumber()) return;
  if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    problem_ = "no pipe";
    return;
  }
  relay_ = std::thread([this] { Relay(); });
  ready_ = true;
}

DroppingDisplay::~DroppingDisplay() {
  if (relay_.joinable()) {
    const char stop = 's';
    (void)!::write(stopPipe_[1], &stop, 1);
    relay_.join();
  }
  for (const int fd : stopPipe_)
    if (fd >= 0) ::close(fd);
  if (listener_ >= 0) {
    ::close(listener_);
    ::unlink(socketPath_.c_str());
  }
  if (!lockPath_.empty()) ::unlink(lockPath_.c_str());
  if (server_ > 0) {
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
  }
}

// Xvfb picks a free display itself (-displayfd) and names it once it
// answers; it never resets, whatever its clients do.
bool DroppingDisplay::StartServer() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    problem_ = "no pipe";
    return false;
  }
  // The write end is moved above descriptor 3 first: dup2 onto itself would
  // leave it closed on exec.
  const int writeEnd = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
  ::close(ends[1]);
  ends[1] = writeEnd;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], kDisplayFd);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string fd = std::to_string(kDisplayFd);
  std::vector<std::string> words = {"Xvfb", "-displayfd", fd,  "-noreset",  "-nolisten",
                                    "tcp",  "-screen",    "0", "800x600x24"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int spawned = ::posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (spawned != 0) {
    server_ = -1;
    ::close(ends[0]);
    problem_ = "Xvfb is not installed";
    return false;
  }
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kServerStartSeconds);
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd wait{ends[0], POLLIN, 0};
    if (::poll(&wait, 1, 100) <= 0) continue;
    char c;
    if (::read(ends[0], &c, 1) != 1) break;  // Xvfb ended
    number.push_back(c);
  }
  ::close(ends[0]);
  if (number.find('\n') == std::string::npos) {
    problem_ = "Xvfb did not come up";
    return false;
  }
  number.pop_back();
  serverSocket_ = "/tmp/.X11-unix/X" + number;
  return true;
}

// A display number nobody uses: its lock file is ours (so no X server
// takes it meanwhile), nobody answers on its abstract name, and its socket
// file is the relay's.
bool DroppingDisplay::ClaimNumber() {
  for (int n = kFirstNumber; n <= kLastNumber; ++n) {
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    if (LockIsStale(lock)) ::unlink(lock.c_str());
    const int lockFd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    if (lockFd < 0) continue;
    // The lock's form as X servers write it: the pid in ten columns.
    const bool written = ::dprintf(lockFd, "%10d\n", static_cast<int>(::getpid())) == 11;
    ::close(lockFd);
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    const int someone = ConnectTo(path, true);
    struct stat existing {};
    if (!written || someone >= 0 || ::lstat(path.c_str(), &existing) == 0) {
      if (someone >= 0) ::close(someone);
      ::unlink(lock.c_str());
      continue;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t addressLength = 0;
    const sockaddr_un address = UnixAddress(path, false, addressLength);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), addressLength) != 0 ||
        ::listen(fd, 16) != 0) {
      if (fd >= 0) ::close(fd);
      ::unlink(lock.c_str());
      continue;
    }
    lockPath_ = lock;
    socketPath_ = path;
    listener_ = fd;
    name_ = ":" + std::to_string(n);
    return true;
  }
  problem_ = "no free display number";
  return false;
}

// Accepts on the relay's socket: the first `drops_` connections are closed
// at once, each later one is joined to a connection of its own to Xvfb and
// the bytes are passed both ways until either side closes.
void DroppingDisplay::Relay() {
  std::vector<std::pair<int, int>> pairs;  // the client's end, Xvfb's end
  char buffer[64 * 1024];
  for (;;) {
    std::vector<pollfd> waits = {{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const auto& [client, server] : pairs) {
      waits.push_back({client, POLLIN, 0});
      waits.push_back({server, POLLIN, 0});
    }
    if (::poll(waits.data(), waits.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (waits[0].revents != 0) break;
    // The pairs that were waited on; one accepted now joins them after.
    const std::size_t waited = pairs.size();
    if (waits[1].revents & POLLIN) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0 && dropped_.load() < drops_) {
        ::close(client);
        dropped_.fetch_add(1);
      } else if (client >= 0) {
        const int server = ConnectTo(serverSocket_, false);
        if (server >= 0)
          pairs.emplace_back(client, server);
        else
          ::close(client);
      }
    }
    std::vector<std::pair<int, int>> open;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      if (i >= waited) {
        open.push_back(pairs[i]);
        continue;
      }
      const auto [client, server] = pairs[i];
      bool alive = true;
      for (const auto& [from, to, wait] :
           {std::tuple{client, server, waits[2 + 2 * i]}, std::tuple{server, client, waits[3 + 2 * i]}}) {
        if (!alive || wait.revents == 0) continue;
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        alive = n > 0 && SendAll(to, buffer, static_cast<std::size_t>(n));
      }
      if (alive) {
        open.emplace_back(client, server);
      } else {
        ::close(client);
        ::close(server);
      }
    }
    pairs = std::move(open);
  }
  for (const auto& [client, server] : pairs) {
    ::close(client);
    ::close(server);
  }
}

}  // namespace trassa::testing
