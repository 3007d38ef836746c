#pragma once
// The command line of mobbit-newsd: serve (the default), add-notice, add-question, answers.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class NewsdCommand {
 public:
  NewsdCommand(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  // Exit status: 0 done (--help and --version too), 1 failed, 2 a usage error, told in one line.
  int Run(const std::vector<std::string>& args);

 private:
  int Serve();
  int AddNotice();
  int AddQuestion();
  int ListAnswers();

  std::string Option(const std::string& name, const std::string& fallback = "") const;
  bool Has(const std::string& name) const { return options_.count(name) != 0; }
  // The --db value, or the file in the user's data folder (whose folders are then created).
  std::string DatabasePath() const;
  // --date in seconds since 1970, or now; throws std::invalid_argument for a malformed date.
  std::int64_t PublishedDate() const;
  int Usage(const std::string& problem);

  std::ostream& out_;
  std::ostream& err_;
  // The options given, by name without dashes; flags map to "".
  std::map<std::string, std::string> options_;
};
