/*
 * Gives a file benchmark its elapsed time, its own peak memory and a check that ends the run with
 * status 1 at the first failure.
 */
#ifndef BENCH_FILES_BENCH_UTIL_H_
#define BENCH_FILES_BENCH_UTIL_H_

#include <stdlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "platform/system_clock.h"
#include "testing/scratch_dir.h"

inline double secondsSince(double start) { return monotonicSeconds() - start; }

/// Peak resident memory of the process so far, in MB.
inline double peakRssMb() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in kilobytes, so 20480 becomes 20.0.
  return usage.ru_maxrss / 1024.0;
}

inline void check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "benchmark failed: %s\n", what.c_str());
  exit(1);
}

#endif  // BENCH_FILES_BENCH_UTIL_H_
