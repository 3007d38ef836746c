#include "app/SettingsFile.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "app/SettingsWindow.h"
#include "behaviour/MascotBehaviour.h"
#include "behaviour/QuestionText.h"
#include "behaviour/TextSearch.h"
#include "text/Literals.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool IsSizeName(std::string_view text) { return text == "min" || text == "mid" || text == "big"; }

// A date as one line that cannot end the reader early. Dropping line breaks (rather than turning
// them into blanks) keeps the date's blank-separated tokens where they were; an empty date would
// be an empty line, and the default date is earlier than any feed date just as an empty one is.
std::string DateLine(std::string_view date) {
  std::string line;
  for (char c : date) {
    if (c != '\r' && c != '\n') line.push_back(c);
  }
  return line.empty() ? std::string(Settings::kDefaultDate) : line;
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

Settings SettingsFile::Read() const {
  std::ifstream in(path_, std::ios::binary);
  if (!in.is_open()) return Settings::Defaults();

  Settings settings;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      // The do-not-disturb line sits after an empty line, where a reader that knows nothing of
      // it stops, so such a reader keeps working with the file and takes it as switched off.
      if (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        settings.doNotDisturb = line == literals::kSettingDoNotDisturb;
      }
      break;
    }
    switch (number) {
      case 1:
        settings.lastNewsDate = line;
        break;
      case 2:
        settings.lastBlogDate = line;
        break;
      case 3:
        settings.lastTimelineDate = line;
        break;
      case 4:
        settings.topmost = !ContainsText(line, literals::kSettingNotTopmost);
        break;
      case 5:
        settings.sizeName = IsSizeName(line) ? line : std::string(Settings::kDefaultSize);
        break;
      default:
        settings.answeredQuestions.push_back(line);
        break;
    }
  }
  // A read error after the open: what the topmost line and the questions gave stays.
  if (in.bad()) {
    const Settings defaults = Settings::Defaults();
    settings.lastNewsDate = defaults.lastNewsDate;
    settings.lastBlogDate = defaults.lastBlogDate;
    settings.lastTimelineDate = defaults.lastTimelineDate;
    settings.sizeName = defaults.sizeName;
  }
  return settings;
}

std::optional<std::string> SettingsFile::Write(const Settings& settings) const {
  std::filesystem::path temporary = path_;
  temporary += ".new";

  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) return "cannot create " + temporary.string();
    auto write = [&out](std::string_view text) { out << text << kLineEnd; };

    write(DateLine(settings.lastNewsDate));
    write(DateLine(settings.lastBlogDate));
    write(DateLine(settings.lastTimelineDate));
    write(settings.topmost ? literals::kSettingTopmost : literals::kSettingNotTopmost);
    // An empty size would end the reader before the questions; with no preset the window keeps
    // the medium size, so "mid" says the same.
    write(IsSizeName(settings.sizeName) ? settings.sizeName : Settings::kDefaultSize);
    for (const std::string& question : settings.answeredQuestions) {
      // An empty line would end the reader and drop every question after it.
      const std::string line = OneLineQuestion(question);
      if (!line.empty()) write(line);
    }
    // Nothing is added while it is off: the file stays as every earlier program wrote it.
    if (settings.doNotDisturb) {
      write("");
      write(literals::kSettingDoNotDisturb);
    }
    out.close();
    if (out.fail()) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return "cannot write " + temporary.string();
    }
  }

  std::error_code error;
  std::filesystem::rename(temporary, path_, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return "cannot replace " + path_.string() + ": " + error.message();
  }
  return std::nullopt;
}

void SettingsFile::ReadSettings(RememberedState& remembered, SettingsWindow& window) const {
  Settings settings = Read();
  remembered.lastNewsDate = std::move(settings.lastNewsDate);
  remembered.lastBlogDate = std::move(settings.lastBlogDate);
  remembered.lastTimelineDate = std::move(settings.lastTimelineDate);
  remembered.answeredQuestions = std::move(settings.answeredQuestions);
  if (settings.topmost) window.SetTopmost(true);
  window.SetSizeName(settings.sizeName);
  window.SetDoNotDisturb(settings.doNotDisturb);
}

Settings SettingsFile::Collect(const RememberedState& remembered, const SettingsWindow& window) {
  return Settings{remembered.lastNewsDate, remembered.lastBlogDate, remembered.lastTimelineDate,
                  window.IsTopmost(),      window.SizeName(),       remembered.answeredQuestions,
                  window.DoNotDisturb()};
}

bool SettingsFile::WriteSettings(const RememberedState& remembered, SettingsWindow& window) const {
  if (auto failure = Write(Collect(remembered, window))) {
    window.ReportSettingsWriteFailure(*failure);
    return false;
  }
  return true;
}
