#pragma once
// What the balloons and their buttons need from main: the skin's services (resources, PNG, XML,
// code page, clock) for their images and effects, the HTTP client and the answer form's target.
#include <string>

#include "services/HttpClient.h"
#include "skin/SkinServices.h"

struct BalloonServices {
  SkinServices skin;
  HttpClient& http;
  // The news server's feed script, where answers are posted (FeedUrls::AnswerPostUrl()).
  std::string answerPostUrl;
};
