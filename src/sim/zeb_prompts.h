#ifndef SIM_ZEB_PROMPTS_H_
#define SIM_ZEB_PROMPTS_H_

/// The lines ZEB shows where the PC reads a reply only to keep in step.
const char kFileNamePrompt[] = "FILE NAME?";
const char kSizePrompt[] = "FILE SIZE?";
const char kLinePrompt[] = "NEXT LINE?";

/// The HP-71's error for a name that is no file name.
const char kInvalidNameError[] = "ERR:Invalid File Name";

#endif  // SIM_ZEB_PROMPTS_H_
