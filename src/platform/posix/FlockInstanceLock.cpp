#include "platform/posix/FlockInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// A folder only this user can enter: another user's folder of the same name (made first, on
// purpose or not) must not take this user's lock or socket.
bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & 077) == 0;
}

}  // namespace

std::string FlockInstanceLock::RuntimeDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/') return runtime;
  // Without a runtime directory (a bare X session, a cron job) a private folder in /tmp stands
  // in, and the home folder where even that is taken.
  std::string dir = "/tmp/rssmobbit-" + std::to_string(getuid());
  mkdir(dir.c_str(), 0700);
  if (IsPrivateFolder(dir)) return dir;
  const char* home = std::getenv("HOME");
  dir = std::string(home && *home == '/' ? home : "/") + "/.cache";
  mkdir(dir.c_str(), 0700);
  dir += "/RssMobbit";
  mkdir(dir.c_str(), 0700);
  return dir;
}

std::string FlockInstanceLock::PathFor(std::string_view name) {
  std::string safe;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    safe += plain ? c : '_';
  }
  if (safe.empty() || safe[0] == '.') safe.insert(0, "_");
  return RuntimeDirectory() + "/" + safe + ".lock";
}

std::unique_ptr<InstanceLock> FlockInstanceLock::TryLock(std::string_view name) {
  const std::string path = PathFor(name);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A lock that cannot be made says nothing about another copy: that is reported, not taken for
  // one running.
  if (fd < 0)
    throw std::runtime_error("cannot create the lock file " + path + ": " + std::strerror(errno));
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return nullptr;
    throw std::runtime_error("cannot lock " + path + ": " + std::strerror(error));
  }
  return std::unique_ptr<InstanceLock>(new FlockInstanceLock(fd));
}

FlockInstanceLock::~FlockInstanceLock() {
  // The file stays: removing it would race with a copy that has just opened it.
  flock(fd_, LOCK_UN);
  close(fd_);
}
