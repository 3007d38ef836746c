#pragma once
// Whether the mascot starts when the user logs in, as the platform keeps that choice (an XDG
// autostart entry on Linux, the per-user Run key on Windows). Read afresh each time, so that the
// menu shows what the system will really do.
class LoginStart {
 public:
  virtual ~LoginStart() = default;
  virtual bool IsEnabled() const = 0;
  // False when the platform refused the change; the state is then what it was.
  virtual bool SetEnabled(bool enabled) = 0;
};
