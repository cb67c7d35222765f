#include "platform/print_notice.h"

std::string printFailedNotice(const std::string& reason, bool kept, const std::string& keptName,
                              const std::string& whyNotKept, bool runsOn) {
  std::string told = "The printer failed: " + reason + "\n" +
                     (kept ? "The document is kept in " + keptName + "."
                           : "The document could not be kept either: " + whyNotKept + ".");
  if (runsOn) told += "\nThe print command goes on: the document may still come out.";
  return told;
}

void PrintNotices::add(const std::string& lines) {
  waiting_ += (waiting_.empty() ? "" : "\n") + lines;
}

std::string PrintNotices::take() {
  std::string notice;
  notice.swap(waiting_);
  return notice;
}
