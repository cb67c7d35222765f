/*
 * Checks that error codes with a Linux counterpart give the Linux words, and that others pass the
 * system's text through.
 */
#include "platform/win32/win32_file_error.h"

#include <gtest/gtest.h>

namespace {

TEST(Win32FileErrorTest, TheLinuxWordsForTheFailuresBothSystemsHave) {
  struct Case {
    unsigned long error;
    const char* text;
  } cases[] = {
      {2, "No such file or directory"},
      {3, "No such file or directory"},
      {15, "No such file or directory"},
      {5, "Permission denied"},
      {19, "Permission denied"},
      {32, "Device or resource busy"},
      {112, "No space left on device"},
      {39, "No space left on device"},
      {80, "File exists"},
      {183, "File exists"},
      {123, "Invalid argument"},
      {206, "File name too long"},
      {21, "Input/output error"},
      {1117, "Input/output error"},
  };
  // The text "system" matches no expected words, so a code that falls to the default shows up.
  for (const Case& c : cases) EXPECT_EQ(c.text, win32FileErrorText(c.error, "system")) << c.error;
}

TEST(Win32FileErrorTest, OtherCodesKeepTheSystemsText) {
  EXPECT_EQ("The network name cannot be found",
            win32FileErrorText(67, "The network name cannot be found"));
  // Without a system text, the number itself is shown.
  EXPECT_EQ("error 9999", win32FileErrorText(9999, ""));
}

}  // namespace
