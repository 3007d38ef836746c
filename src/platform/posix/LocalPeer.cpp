/*
 * Compares user ids with this process's real one, for the peer of a connected socket and for the
 * file that a socket path names.
 */
#include "platform/posix/LocalPeer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool LocalPeer::IsSameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) {
    return false;
  }
  return peer.uid == getuid();
}

std::string LocalPeer::SocketProblem(const std::string& path) {
  struct stat info {};
  // lstat does not follow a symbolic link, so a link at the path is reported as not a socket.
  if (lstat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? "missing" : path + ": " + std::strerror(errno);
  }
  if (!S_ISSOCK(info.st_mode)) return path + " is not a socket";
  if (info.st_uid != getuid()) return path + " belongs to another user";
  if ((info.st_mode & 077) != 0) return path + " may be opened by other users";
  return {};
}
