#ifndef SIM_ZEB_PROMPTS_H_
#define SIM_ZEB_PROMPTS_H_

/// The lines ZEB shows where the PC reads a reply only to keep in step.
const char kFileNamePrompt[] = "FILE NAME?";
const char kSizePrompt[] = "FILE SIZE?";
const char kLinePrompt[] = "NEXT LINE?";
const char kNumberPrompt[] = "PT NUMBER?";
const char kNorthPrompt[] = "NORTH?";
const char kEastPrompt[] = "EAST?";
const char kElevationPrompt[] = "ELEVATION?";
const char kDescriptionPrompt[] = "DESCRIPTION?";
const char kFirstPointPrompt[] = "FIRST POINT?";
const char kLastPointPrompt[] = "LAST POINT?";

/// The HP-71's error for a name that is no file name.
const char kInvalidNameError[] = "ERR:Invalid File Name";

#endif  // SIM_ZEB_PROMPTS_H_
