/*
 * Checks the format of single point lines, then whole listings as the bytes that reach a string
 * printer. A fake clock fixes the time stamp, so the expected text can be written out in full.
 */
#include "coordxfer/transfer_listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/fake_clock.h"
#include "testing/string_printer.h"

// 5000.12345679 rounds to 5000.1235. In the last case 123456789.5 has nine digits for eight
// places, so the field grows and is marked with a percent sign, and -9999 is printed because the
// no-elevation value there is -999999.
TEST(ListingPointLineTest, Layouts) {
  EXPECT_EQ("    12     5000.1235     3000.5000   101.25  IRON PIN",
            listingPointLine(12, 5000.12345679, 3000.5, 101.25, "IRON PIN", -9999));
  EXPECT_EQ("    12     5000.1235     3000.5000           IRON PIN",
            listingPointLine(12, 5000.12345679, 3000.5, -9999, "IRON PIN", -9999));
  EXPECT_EQ("     1 %123456789.5000        1.0000 -9999.00  ",
            listingPointLine(1, 123456789.5, 1, -9999, "", -999999));
}

// The printer and clock are declared before the listing, which holds references to them.
struct TransferListingTest : testing::Test {
  TransferListingTest() : listing(printer, clock, -9999) { clock.local = {1991, 3, 7, 0, 5, 9}; }
  StringPrinter printer;
  FakeClock clock;
  TransferListing listing;
};

// Point 13 has zero coordinates and is left out despite its description, while point 14 stays
// because its north is 10.
TEST_F(TransferListingTest, WholeListing) {
  listing.printHeader("JOB12.DAT", false);
  listing.printPoint(12, 5000.12345679, 3000.5, 101.25, "IRON PIN");
  listing.printPoint(13, 0, 0, -9999, "EMPTY");
  listing.printPoint(14, 10, 0, -9999, "");
  listing.printEnd();
  std::string rule(61, '-');
  EXPECT_EQ(rule + "\r\n" +
                "Coordinate file: JOB12.DAT\r\n"
                "Uploaded from HP-71 field computer and Quintavellorn\r\n"
                "12:05:09 a.m.  3-07-1991\r\n" +
                rule + "\r\n\r\n" +
                "    12     5000.1235     3000.5000   101.25  IRON PIN\r\n"
                "    14       10.0000        0.0000           \r\n" +
                rule + "\r\nEnd of file\r\n\f",
            printer.out);
  // The print job is named after the file and what the listing holds.
  EXPECT_EQ(std::vector<std::string>{"JOB12.DAT - received points"}, printer.titles);
}

TEST_F(TransferListingTest, FigureHeaderHasItsExtraLine) {
  listing.printHeader("FIG.DAT", true);
  EXPECT_THAT(printer.out, testing::HasSubstr("Quintavellorn\r\n"
                                              "Halvorine plan and profile figures\r\n"
                                              "12:05:09 a.m."));
  EXPECT_EQ(std::vector<std::string>{"FIG.DAT - received figure points"}, printer.titles);
}
