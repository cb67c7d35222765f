#ifndef PLATFORM_PRINT_NOTICE_H_
#define PLATFORM_PRINT_NOTICE_H_

#include <string>

/// The lines that tell the operator of a document that could not be printed,
/// without a line end after the last: "The printer failed: " and `reason`,
/// with a full stop unless it ends a sentence already; then "The document is kept in NAME." when
/// `kept`, else "The document could not be kept either: WHY."; then, when the print command
/// `runsOn`, "The print command goes on: the document may still come out."
std::string printFailedNotice(const std::string& reason, bool kept, const std::string& keptName,
                              const std::string& whyNotKept, bool runsOn);

/// The notices that wait for the operator to take them, one line per "\n".
class PrintNotices {
 public:
  /// Adds `lines` on a line of their own after what waits.
  void add(const std::string& lines);
  /// Hands over, once, what waits; "" when nothing does.
  std::string take();

 private:
  std::string waiting_;
};

#endif  // PLATFORM_PRINT_NOTICE_H_
