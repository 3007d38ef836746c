#pragma once
// What the balloons and their buttons need from main: the skin's services (resources, PNG, XML,
// code page, clock) for their images and effects, the HTTP client and the answer form's target.
#include <string>

#include "services/AsyncHttpClient.h"
#include "skin/SkinServices.h"

struct BalloonServices {
  SkinServices skin;
  // The answer post runs on it, away from the user-interface thread.
  AsyncHttpClient& http;
  // The news server's feed script, where answers are posted (FeedUrls::AnswerPostUrl()).
  std::string answerPostUrl;
};
