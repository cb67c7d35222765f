#ifndef COORDXFER_TRANSFER_LISTING_H_
#define COORDXFER_TRANSFER_LISTING_H_

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/printer.h"

/// The listing line of one received point, without its line end: layout A
/// "###### ########.#### ########.#### #####.##", or layout B (the elevation
/// positions blank) when the elevation equals `noElevation`, then two blanks
/// and the description as received.
std::string listingPointLine(int32_t n, double north, double east, double elevation,
                             const std::string& description, double noElevation);

/// The printed listing of the points received by one transfer. The job
/// that asked for a listing prints its header once, a line per stored point
/// and the end once.
class TransferListing {
 public:
  /// `noElevation` is the program's no-elevation value (-9999 in linkfix,
  /// -999999 in linkcsv).
  TransferListing(Printer& printer, Clock& clock, double noElevation);

  /// Rule, file name, origin (and the figure line), time stamp, rule, empty line.
  void printHeader(const std::string& pcFileName, bool figures);
  /// One point line; nothing for a point whose north and east are both 0.
  void printPoint(int32_t n, double north, double east, double elevation,
                  const std::string& description);
  /// Rule, "End of file", form feed.
  void printEnd();

 private:
  Printer& printer_;
  Clock& clock_;
  double noElevation_;
};

#endif  // COORDXFER_TRANSFER_LISTING_H_
