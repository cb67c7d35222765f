#ifndef BASE_LOCAL_TIME_TEXT_H_
#define BASE_LOCAL_TIME_TEXT_H_

#include <string>

#include "platform/clock.h"

/// The date, the time and the local clock's offset from UTC, as support
/// reads them in a trace: "2026-12-25 08:21:03 +0100".
std::string localTimeText(const LocalTime& t);

#endif  // BASE_LOCAL_TIME_TEXT_H_
