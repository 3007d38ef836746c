#pragma once
// The console's signed-in sessions: random 256-bit ids that expire after a time without use,
// each with its own token that every form must send back. Kept in memory only, so a restart
// signs everyone out. Thread-safe.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

class SessionTable {
 public:
  struct Opened {
    std::string id;    // for the cookie
    std::string csrf;  // for the forms
  };

  // At most `capacity` sessions live at once; opening one more ends the one idle longest.
  explicit SessionTable(std::size_t capacity = 64) : capacity_(capacity) {}

  // `password`: the stored password hash the session is opened under. Setting the password
  // again stores a new hash (a new salt even for the same password), so a session touched with
  // another one has ended, on whichever server sharing the store it was opened.
  Opened Open(std::int64_t now, const std::string& password = "");
  // The session's form token when `id` names a session used within `idleSeconds` of `now` and
  // opened under `password`, whose idle time then starts again; empty otherwise, and an expired
  // session is forgotten.
  std::optional<std::string> Touch(const std::string& id, std::int64_t now,
                                   std::int64_t idleSeconds, const std::string& password = "");
  void Close(const std::string& id);

 private:
  struct Session {
    std::string csrf;
    std::int64_t lastSeen = 0;
    std::string password;  // Key() of the hash it was opened under
  };
  // Sessions are kept under a hash of their id: the table then holds nothing a reader of the
  // process's memory could sign in with, and looking an id up does not compare it byte by byte.
  static std::string Key(const std::string& id);

  std::size_t capacity_;
  std::mutex mutex_;
  std::map<std::string, Session> sessions_;
};
