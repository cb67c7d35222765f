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
      // The last quote closes the text, so the one before it is a lone quote.
      {"1,2,3,4,\"X\"\"", {"1", "2", "3", "4", "\"X\"\""}},
      {"\"1\"x,2,3,4,D", {"1x", "2", "3", "4", "D"}},
      // Blanks and tabs after a closing quote go, as those before the field.
      {"\"12\" ,\"1,5\"\t,2,3,D", {"12", "1,5", "2", "3", "D"}},
      // A quote that is not closed on the line is an ordinary character.
      {"\"12,3", {"\"12", "3", "", "", ""}},
      {"3,5000.3,3000.3,100.3,\"", {"3", "5000.3", "3000.3", "100.3", "\""}},
      {"3,5000.3,3000.3,100.3,\"IRON", {"3", "5000.3", "3000.3", "100.3", "\"IRON"}},
      {"3,\"5000.3,3000.3,100.3,D", {"3", "\"5000.3", "3000.3", "100.3", "D"}},
      {"3,1,2,\"\"\"3,D", {"3", "1", "2", "\"\"\"3", "D"}},  // doubled quotes close nothing
      {"PIN\"", {"PIN\"", "", "", "", ""}},
      // A later quote on the line closes it, commas between included.
      {"3,\"A,B\",2,3,D", {"3", "A,B", "2", "3", "D"}},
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

TEST(CsvLineTest, AReusedPointKeepsNothingOfTheLineBefore) {
  PointTexts got;
  EXPECT_TRUE(parseCsvLine("12,5000.1234,3000.5,101.25,A LONG DESCRIPTION OF THE PIN", &got));
  EXPECT_FALSE(parseCsvLine("7,100.5", &got));
  EXPECT_EQ("7", got.number);
  EXPECT_EQ("100.5", got.north);
  EXPECT_EQ("", got.east);
  EXPECT_EQ("", got.elevation);
  EXPECT_EQ("", got.description);
  EXPECT_TRUE(parseCsvLine("\"1\",2,3,4,\"X\"", &got));
  EXPECT_EQ("1", got.number);
  EXPECT_EQ("X", got.description);
}

TEST(CsvLineTest, OnlyFieldsThatNeedQuotesGetThemAndReadBackExactly) {
  struct Case {
    const char* text;
    const char* field;
  } cases[] = {
      {"IRON PIN", "IRON PIN"},
      {"", ""},
      {" lead and trail ", " lead and trail "},
      {"5000.1234", "5000.1234"},
      {"PIN, NE", "\"PIN, NE\""},
      {"6\" PIPE", "\"6\"\" PIPE\""},
      {"PIPE 2\" CAP, BENT", "\"PIPE 2\"\" CAP, BENT\""},  // the example of linkcsv(1)
      {"\"", "\"\"\"\""},
      {"\"QUOTED\"", "\"\"\"QUOTED\"\"\""},
      {"CR\rIN", "\"CR\rIN\""},
      {"LF\nIN", "\"LF\nIN\""},
      {" , ", "\" , \""},
      {"\x1b[>q", "\x1b[>q"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.field, csvField(c.text)) << c.text;
    // As every field of a line, and as the description.
    std::string f = csvField(c.text);
    bool complete = false;
    PointTexts got = parseCsvLine("1," + f + "," + f + "," + f + "," + f, &complete);
    EXPECT_TRUE(complete) << c.text;
    std::string text = c.text;
    bool blanksAround = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    // An unquoted field 2 to 4 loses blanks around it, as it always has.
    if (!blanksAround) {
      EXPECT_EQ(text, got.north) << c.text;
      EXPECT_EQ(text, got.east) << c.text;
      EXPECT_EQ(text, got.elevation) << c.text;
    }
    EXPECT_EQ(text, got.description) << c.text;
  }
}

TEST(CsvLineTest, AnotherSeparatorIsQuotedInsteadOfTheComma) {
  struct Case {
    const char* text;
    char separator;
    const char* field;
  } cases[] = {
      {"IRON PIN", '\t', "IRON PIN"},      {"IRON\tPIN", '\t', "\"IRON\tPIN\""},
      {"PIN, NE", '\t', "PIN, NE"},        {"IRON PIN", ' ', "\"IRON PIN\""},
      {"6\" PIPE", ' ', "\"6\"\" PIPE\""}, {"5000.1234", ' ', "5000.1234"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.field, csvField(c.text, c.separator)) << c.text;
}

TEST(CsvLineTest, CompleteLinesHaveFourCommas) {
  struct Case {
    const char* line;
    bool complete;
  } cases[] = {
      {"1,2,3,4,D", true}, {"1,2,3,4,", true},       {"1,2,3,4", false}, {"1", false},
      {"", false},         {"\"1,2,3,4\",x", false}, {",,,,", true},     {"1,\"2,3\",4,5", false},
  };
  for (const Case& c : cases) {
    bool complete = !c.complete;
    parseCsvLine(c.line, &complete);
    EXPECT_EQ(c.complete, complete) << c.line;
  }
}
