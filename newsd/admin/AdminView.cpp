/*
 * Builds the console's HTML and redirects. Page sets the status and sends what Render produces,
 * and Message is a Page with a fixed template; Render adds the frame's values to the page's own
 * context and places the page inside the layout.
 */
#include "newsd/admin/AdminView.h"

#include "newsd/http/HttpServerRequest.h"
#include "newsd/http/HttpServerResponse.h"

#include <stdexcept>

#include "newsd/admin/AdminAssets.h"

namespace {

std::string Template(const std::string& name) {
  const auto found = AdminAssets::Find(name + ".mustache");
  if (!found) throw std::logic_error("no console template " + name);
  return std::string(*found);
}

}  // namespace

std::string AdminView::Render(const std::string& page, const PageFrame& frame, mstch::map context) {
  // These keys replace any of the same name that the page put in its context.
  context["title"] = frame.title;
  context["signedIn"] = !frame.csrf.empty();
  context["csrf"] = frame.csrf;
  context["error"] = frame.error;
  for (const char* section : {"notices", "questions", "answers", "status"}) {
    std::string flag = std::string("on") + section;
    // Upper-cases the section's first letter, so "notices" sets the flag "onNotices".
    flag[2] = static_cast<char>(flag[2] - 'a' + 'A');
    context[flag] = frame.section == section;
  }
  // The page goes in as the partial "page" and so sees the same context as the layout.
  return mstch::render(Template("layout"), context, {{"page", Template(page)}});
}

void AdminView::Page(HttpServerResponse& response, int status, const std::string& page,
                     const PageFrame& frame, mstch::map context) {
  response.status = status;
  response.set_content(Render(page, frame, std::move(context)), "text/html; charset=UTF-8");
}

void AdminView::Message(HttpServerResponse& response, int status, const PageFrame& frame,
                        const std::string& message, const std::string& back) {
  // A false node makes the template skip the section for the back link.
  Page(response, status, "message", frame,
       {{"message", message}, {"back", back.empty() ? mstch::node(false) : mstch::node(back)}});
}

void AdminView::Redirect(HttpServerResponse& response, const std::string& location) {
  response.status = 303;
  response.set_header("Location", location);
  response.set_content("", "text/plain");
}
