#include "csvfile/csv_line.h"

#include <gtest/gtest.h>

TEST(CsvLineTest, Fields) {
  struct Case {
    const char* line;
    PointTexts fields;
  } cases[] = {
      {"12,5000.1234,3000.5,101.25,IRON PIN", {"12", "5000.1234", "3000.5", "101.25", "IRON PIN"}},
      {"12,5000.1234,3000.5,101.25,", {"12", "5000.1234", "3000.5", "101.25", ""}},
      // The description is the rest of the line, commas and blanks included.
      {"4,100.0,200.0,55.5,PIN, NE CORNER ", {"4", "100.0", "200.0", "55.5", "PIN, NE CORNER "}},
      {"4,1,2,3, lead", {"4", "1", "2", "3", " lead"}},
      // Fewer than four commas: the missing fields are empty.
      {"7,100.5,200.25", {"7", "100.5", "200.25", "", ""}},
      {"7", {"7", "", "", "", ""}},
      {"", {"", "", "", "", ""}},
      {",,,,", {"", "", "", "", ""}},
      // Blanks and tabs around fields 1 to 4.
      {"  12 ,\t5000.1 , 3000.5,  -9999 ,X", {"12", "5000.1", "3000.5", "-9999", "X"}},
      // Quoted fields, as office programs write them.
      {"\"12\",\"1,5\",\"2\",\"3\",\"PIN, NE CORNER\"", {"12", "1,5", "2", "3", "PIN, NE CORNER"}},
      {"1,2,3,4,\"SAY \"\"HI\"\"\"", {"1", "2", "3", "4", "SAY \"HI\""}},
      {"1,2,3,4, \"QUOTED\" ", {"1", "2", "3", "4", "QUOTED"}},
      // Quotes that do not enclose the whole description stay.
      {"1,2,3,4,\"A\" AND \"B\"", {"1", "2", "3", "4", "\"A\" AND \"B\""}},
      {"1,2,3,4,6\" PIPE", {"1", "2", "3", "4", "6\" PIPE"}},
      {"1,2,3,4,\"", {"1", "2", "3", "4", "\""}},
      // An unclosed quote ends with the line.
      {"\"12,3", {"12,3", "", "", "", ""}},
      {"\"1\"x,2,3,4,D", {"1x", "2", "3", "4", "D"}},
  };
  for (const Case& c : cases) {
    PointTexts got = parseCsvLine(c.line);
    EXPECT_EQ(c.fields.number, got.number) << c.line;
    EXPECT_EQ(c.fields.north, got.north) << c.line;
    EXPECT_EQ(c.fields.east, got.east) << c.line;
    EXPECT_EQ(c.fields.elevation, got.elevation) << c.line;
    EXPECT_EQ(c.fields.description, got.description) << c.line;
  }
}
