#ifndef BENCH_FILES_BENCH_UTIL_H_
#define BENCH_FILES_BENCH_UTIL_H_

#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

/// A fresh directory under /tmp, removed again at the end.
struct ScratchDir {
  ScratchDir() {
    char pattern[] = "/tmp/files_bench.XXXXXX";
    if (!mkdtemp(pattern)) {
      std::perror("mkdtemp");
      exit(1);
    }
    path = pattern;
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
  std::string path;
};

inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Peak resident memory of the process so far, in MB.
inline double peakRssMb() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

inline void check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "benchmark failed: %s\n", what.c_str());
  exit(1);
}

#endif  // BENCH_FILES_BENCH_UTIL_H_
