/*
 * Turns one --say request into an exit status: check it, encode it, pass it to the transport, then
 * read the answer. Each way of failing prints its reason to standard error, and a request that
 * breaks the notice rules never reaches the transport.
 */
#include "main/SaySender.h"

#include <iostream>
#include <optional>

#include "text/SayWire.h"

int SaySender::Send(const SaidRequest& request, const Transport& transport) {
  // The same rules the mascot applies, so a text it could never take is a usage error here.
  if (const std::string problem = SaidNotice::Problem(request); !problem.empty()) {
    std::cerr << "rssmobbit: --say: " << problem << " (see --help)\n";
    return kUsage;
  }
  const SayDelivery delivery =
      transport(SayWire::Encode({request.text, request.link, request.category}));
  switch (delivery.status) {
    case SayDelivery::Status::kNoListener:
      std::cerr << "rssmobbit: no mascot runs for this user (--say does not start one)\n";
      return kNotTaken;
    case SayDelivery::Status::kFailed:
      std::cerr << "rssmobbit: the notice could not be handed to the mascot: " << delivery.text
                << "\n";
      return kNotTaken;
    case SayDelivery::Status::kAnswered:
      break;
  }
  // Three outcomes: no value means the answer could not be understood, an empty string means the
  // notice was taken, and other text is the mascot's reason for refusing.
  const std::optional<std::string> refusal = SayWire::Refusal(delivery.text);
  if (!refusal) {
    std::cerr << "rssmobbit: the mascot gave an answer that is not one: " << delivery.text;
    return kNotTaken;
  }
  if (!refusal->empty()) {
    std::cerr << "rssmobbit: the mascot refused the notice: " << *refusal << "\n";
    return kNotTaken;
  }
  return kTaken;
}
