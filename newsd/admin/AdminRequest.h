#pragma once
// One request to a signed-in page of the console, as the console hands it to the page that
// serves it: the session's form token, and for a post its fields, whose token was already checked.
#include <map>
#include <string>

struct HttpServerRequest;
struct HttpServerResponse;

struct AdminRequest {
  const HttpServerRequest& http;
  HttpServerResponse& response;
  std::string csrf;
  std::map<std::string, std::string> form;
  // The path below the page's own, such as "/12/delete" under "/admin/notices".
  std::string rest;
};
