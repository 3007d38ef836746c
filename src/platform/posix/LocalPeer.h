#pragma once
// Who is at the other end of the mascot's local socket. Only this user's programs may hand it a
// notice, and a program handing one over talks only to this user's mascot: the socket file must
// be this user's alone, and the process at either end must run as this user.
#include <string>

class LocalPeer {
 public:
  // The connected Unix socket `fd` has a process of this user at its other end (SO_PEERCRED).
  static bool IsSameUser(int fd);
  // `path` is a socket owned by this user that no other user may open. Empty when it is; else
  // why not, or "missing" when there is no such file.
  static std::string SocketProblem(const std::string& path);
};
