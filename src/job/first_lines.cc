/*
 * Answers from lines_, which the first lineOf() call fills through find(); later calls only look
 * the number up. A find() that failed leaves its reason in error_ and is not tried again.
 */
#include "job/first_lines.h"

#include <unordered_set>

#include "job/job_source.h"
#include "job/point_number_set.h"
#include "platform/fail.h"

bool FirstLines::lineOf(int32_t number, int64_t* line) {
  if (!found_ && !find()) return false;
  auto at = lines_.find(number);
  if (at == lines_.end())
    return fail(&error_, "point " + std::to_string(number) + " is no longer stored twice in it");
  *line = at->second;
  return true;
}

bool FirstLines::find() {
  if (!error_.empty()) return false;
  JobSource source;
  if (!source.open(path_)) return fail(&error_, source.error());
  PointNumberSet seen;
  std::unordered_set<int32_t> repeated;
  JobItem item;
  while (source.next(&item))
    if (item.type == JobItem::Point && !seen.add(item.point.number))
      repeated.insert(item.point.number);
  if (!source.error().empty() || !source.rewind()) return fail(&error_, source.error());
  while (source.next(&item))
    if (item.type == JobItem::Point && repeated.count(item.point.number) != 0)
      lines_.emplace(item.point.number, item.point.line);
  if (!source.error().empty()) return fail(&error_, source.error());
  found_ = true;
  return true;
}
