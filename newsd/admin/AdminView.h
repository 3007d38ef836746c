#pragma once
// Renders the console's pages: a page template from AdminAssets inside the shared layout, with
// Mustache (mstch), which escapes every value it inserts.
#include <mstch/mstch.hpp>

#include <string>

struct HttpServerResponse;

// What the layout around every page needs.
struct PageFrame {
  std::string title;
  // The session's form token; empty on the pages seen signed out, which then show no menu.
  std::string csrf;
  // "notices", "questions", "answers" or "status": the menu entry marked as the current one.
  std::string section;
  std::string error;
};

class AdminView {
 public:
  // Throws std::logic_error for a template that was not built in.
  static std::string Render(const std::string& page, const PageFrame& frame, mstch::map context);
  static void Page(HttpServerResponse& response, int status, const std::string& page,
                   const PageFrame& frame, mstch::map context);
  static void Message(HttpServerResponse& response, int status, const PageFrame& frame,
                      const std::string& message, const std::string& back = "");
  // 303: after a post, so reloading the page that follows does not post again.
  static void Redirect(HttpServerResponse& response, const std::string& location);
};
