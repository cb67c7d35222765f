/*
 * Builds and prints the listing of received points. The caller prints the header, then the points,
 * then the end; the class keeps no record of that order. The line format is a free function, so it
 * can be used without a printer.
 */
#include "coordxfer/transfer_listing.h"

#include "coordxfer/listing_field.h"
#include "coordxfer/time_stamp.h"

namespace {

const std::string kRule(61, '-');

}  // namespace

std::string listingPointLine(int32_t n, double north, double east, double elevation,
                             const std::string& description, double noElevation) {
  std::string line = listingField(n, 6, 0) + " " + listingField(north, 8, 4) + " " +
                     listingField(east, 8, 4) + " ";
  // The match is exact, so -9999 prints as a number when the no-elevation value is -999999. The
  // eight blanks equal the field's width, 5 + 1 + 2, and keep descriptions aligned.
  if (elevation == noElevation)
    line += std::string(8, ' ');
  else
    line += listingField(elevation, 5, 2);
  return line + "  " + description;
}

TransferListing::TransferListing(Printer& printer, Clock& clock, double noElevation)
    : printer_(printer), clock_(clock), noElevation_(noElevation) {}

void TransferListing::printHeader(const std::string& pcFileName, bool figures) {
  printer_.setTitle(pcFileName + (figures ? " - received figure points" : " - received points"));
  printer_.printLine(kRule);
  printer_.printLine("Coordinate file: " + pcFileName);
  printer_.printLine("Uploaded from HP-71 field computer and Quintavellorn");
  if (figures) printer_.printLine("Halvorine plan and profile figures");
  printer_.printLine(timeStamp(clock_.now()));
  printer_.printLine(kRule);
  printer_.printLine("");
}

void TransferListing::printPoint(int32_t n, double north, double east, double elevation,
                                 const std::string& description) {
  // Both must be 0 to skip the point; north 10 with east 0 is printed.
  if (north == 0 && east == 0) return;
  printer_.printLine(listingPointLine(n, north, east, elevation, description, noElevation_));
}

void TransferListing::printEnd() {
  printer_.printLine(kRule);
  printer_.printLine("End of file");
  printer_.formFeed();
}
