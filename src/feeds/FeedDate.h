#pragma once
// Feeds write their dates in many forms and zones; the program orders and shows dates as RFC 822
// texts read token by token, zone ignored (IsLaterThan, FormatDate). So every date is brought to
// that form in Japan time, where the program's users and its news server live: a plate then
// shows the user's day, and two feeds written in different zones still order by the moment.
#include <string>
#include <string_view>

// `text` as "Wed, 16 Dec 2026 08:30:00 +0900". A date already in that form with +0900 comes back
// byte for byte; RFC 822 (weekday and seconds optional, two-digit years, offsets, GMT, UT, Z and
// the US zone names) and ISO 8601 / RFC 3339 (fraction and offset optional; without an offset
// the time is taken as Japan's) are converted. A text neither can read, or an RFC 822 date
// without a zone, comes back as written.
std::string JapanFeedDate(std::string_view text);
