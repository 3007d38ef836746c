/*
 * Binds the feed tool's command line to a FeedcatCommand, which must outlive the parse. The source
 * is positional and required, while the reader keeps the struct's default, shown in the help,
 * unless one is named.
 */
#include "FeedcatOptions.h"

void AddFeedcatOptions(CLI::App& app, FeedcatCommand& command) {
  app.add_option("--reader", command.reader, "the mascot's reader that takes the feed")
      ->check(CLI::IsMember({"news", "timeline", "blog"}))
      ->capture_default_str();
  app.add_flag("--show-feed", command.showFeed,
               "first print the format read and the address it was read from, as one JSON line "
               "(a page's address leads to the feed the page names)");
  app.add_option("source", command.source, "a feed's http or https URL, or a file")
      ->type_name("URL-or-FILE")
      ->required();
}
