#include "platform/print_notice.h"

namespace {

/// The reason as a sentence: a full stop added unless it ends one already
/// (lp says "lp: Error - No default destination.").
std::string sentence(const std::string& text) {
  if (!text.empty() && (text.back() == '.' || text.back() == '!' || text.back() == '?'))
    return text;
  return text + ".";
}

}  // namespace

std::string printFailedNotice(const std::string& reason, bool kept, const std::string& keptName,
                              const std::string& whyNotKept, bool runsOn) {
  std::string told = "The printer failed: " + sentence(reason) + "\n" +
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
