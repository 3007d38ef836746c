#include "platform/qt/FlockInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

std::string FlockInstanceLock::RuntimeDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/') return runtime;
  // Without a runtime directory a private folder keeps other users from taking the name.
  std::string dir = "/tmp/rssmobbit-" + std::to_string(getuid());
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
  if (fd < 0) return nullptr;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<InstanceLock>(new FlockInstanceLock(fd));
}

FlockInstanceLock::~FlockInstanceLock() {
  // The file stays: removing it would race with a copy that has just opened it.
  flock(fd_, LOCK_UN);
  close(fd_);
}
