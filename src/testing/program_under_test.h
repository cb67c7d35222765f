#ifndef TESTING_PROGRAM_UNDER_TEST_H_
#define TESTING_PROGRAM_UNDER_TEST_H_

#include <gtest/gtest.h>

#include <ostream>
#include <string>

/// One of the two built programs as the end-to-end tests drive it: its name
/// and the name prompts of its coordinate jobs.
struct ProgramUnderTest {
  const char* name;
  const char* destinationPrompt;
  const char* sourcePrompt;
  bool fixed;  ///< linkfix's fixed-record file, else linkcsv's comma-separated one
};

inline void PrintTo(const ProgramUnderTest& p, std::ostream* os) { *os << p.name; }

inline constexpr ProgramUnderTest kLinkfix = {"linkfix", "Enter Velmira destination file name > ",
                                              "Enter Velmira source file name > ", true};
inline constexpr ProgramUnderTest kLinkcsv = {"linkcsv", "Enter PC destination file name > ",
                                              "Enter PC source file name > ", false};
inline constexpr ProgramUnderTest kBothPrograms[] = {kLinkfix, kLinkcsv};

/// The test-name suffix of a parameterised test over the programs.
inline std::string programName(const testing::TestParamInfo<ProgramUnderTest>& p) {
  return p.param.name;
}

#endif  // TESTING_PROGRAM_UNDER_TEST_H_
