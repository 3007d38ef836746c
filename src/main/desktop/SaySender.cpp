/*
 * Hands a --say notice to the running mascot through a local request and maps the result to an
 * exit status. The request is checked before anything is sent; after that, delivery and the
 * mascot's own answer are judged separately, since a delivered notice can still be refused.
 */
#include "main/desktop/SaySender.h"

#include <iostream>
#include <optional>
#include <string>

#include "app/CRssMobbitApp.h"
#include "platform/posix/LocalRequest.h"
#include "platform/posix/SayWire.h"
#include "platform/qt/ShowRequestListener.h"

int SaySender::Send(const SaidRequest& request) {
  // The same rules the mascot applies, so a text it could never take is a usage error here.
  if (const std::string problem = SaidNotice::Problem(request); !problem.empty()) {
    std::cerr << "rssmobbit: --say: " << problem << " (see --help)\n";
    return kUsage;
  }
  // The path is derived from the same name the desktop run passes to ShowRequestListener::Listen;
  // with a different name the two would not meet.
  const std::string path = ShowRequestListener::PathFor(CRssMobbitApp::kMutexName);
  const LocalRequest::Result result = LocalRequest::Send(
      path, SayWire::Encode({request.text, request.link, request.category}), kTimeoutMs);
  switch (result.status) {
    case LocalRequest::Status::kNoListener:
      std::cerr << "rssmobbit: no mascot runs for this user (--say does not start one)\n";
      return kNotTaken;
    case LocalRequest::Status::kFailed:
      std::cerr << "rssmobbit: the notice could not be handed to the mascot: " << result.text
                << "\n";
      return kNotTaken;
    case LocalRequest::Status::kAnswered:
      break;
  }
  // Only an answer that decodes to an empty refusal counts as taken; one that does not decode is
  // reported as not taken.
  const std::optional<std::string> refusal = SayWire::Refusal(result.text);
  if (!refusal) {
    std::cerr << "rssmobbit: the mascot gave an answer that is not one: " << result.text;
    return kNotTaken;
  }
  if (!refusal->empty()) {
    std::cerr << "rssmobbit: the mascot refused the notice: " << *refusal << "\n";
    return kNotTaken;
  }
  return kTaken;
}
