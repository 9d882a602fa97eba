// The socket is found by its two ports among /proc/self/fd; connecting a
// TCP socket to AF_UNSPEC aborts the connection with a RST (Linux), while
// the descriptor itself stays valid.
#include "sim/connection_reset.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>

namespace qz::sim {
namespace {

int PortOf(const sockaddr_in& address) { return ntohs(address.sin_port); }

bool IsConnection(int fd, int localPort, int remotePort) {
  sockaddr_in local{}, remote{};
  socklen_t size = sizeof local;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) return false;
  if (local.sin_family != AF_INET || PortOf(local) != localPort) return false;
  size = sizeof remote;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &size) != 0) return false;
  return PortOf(remote) == remotePort;
}

int LocalPort(int fd) {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) return -1;
  return local.sin_family == AF_INET ? PortOf(local) : -1;
}

bool IsConnected(int fd) {
  sockaddr_in remote{};
  socklen_t size = sizeof remote;
  return getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &size) == 0;
}

}  // namespace

void ShutdownConnections(int localPort) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    const int fd = std::atoi(entry->d_name);
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || fd == dirfd(dir)) continue;
    if (LocalPort(fd) == localPort && IsConnected(fd)) shutdown(fd, SHUT_RDWR);
  }
  closedir(dir);
}

bool ResetConnection(int localPort, int remotePort) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return false;
  bool done = false;
  while (dirent* entry = readdir(dir)) {
    const int fd = std::atoi(entry->d_name);
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || fd == dirfd(dir)) continue;
    if (!IsConnection(fd, localPort, remotePort)) continue;
    sockaddr unspec{};
    unspec.sa_family = AF_UNSPEC;
    done = connect(fd, &unspec, sizeof unspec) == 0;
    break;
  }
  closedir(dir);
  return done;
}

}  // namespace qz::sim
