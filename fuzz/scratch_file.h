#ifndef FUZZ_SCRATCH_FILE_H_
#define FUZZ_SCRATCH_FILE_H_

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

/// Puts the fuzz input into a file of its own for the file readers, and
/// removes the file again.
struct ScratchFile {
  ScratchFile(const char* name, const uint8_t* data, size_t size) {
    path = std::string("/tmp/") + name + "." + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  ~ScratchFile() { unlink(path.c_str()); }
  std::string path;
};

#endif  // FUZZ_SCRATCH_FILE_H_
