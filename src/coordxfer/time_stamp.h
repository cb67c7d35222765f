#ifndef COORDXFER_TIME_STAMP_H_
#define COORDXFER_TIME_STAMP_H_

#include <string>

#include "platform/clock.h"

/// The listing's time stamp: the time on the 12-hour clock without a leading
/// zero, " a.m.  " or " p.m.  ", and the date as m-dd-yyyy or mm-dd-yyyy
/// (00:05:09 on 03-07-1991 gives "12:05:09 a.m.  3-07-1991").
std::string timeStamp(const LocalTime& time);

#endif  // COORDXFER_TIME_STAMP_H_
