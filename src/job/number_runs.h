#ifndef JOB_NUMBER_RUNS_H_
#define JOB_NUMBER_RUNS_H_

#include <cstdint>
#include <string>
#include <vector>

/// Point numbers written as runs, in increasing order: "6, 8 to 10, 12".
/// After `most` runs the rest is counted: "..., and 7 more". A number given
/// twice counts once.
std::string numberRuns(std::vector<int32_t> numbers, size_t most = 40);

#endif  // JOB_NUMBER_RUNS_H_
