#ifndef TESTING_SCRATCH_DIR_H_
#define TESTING_SCRATCH_DIR_H_

#include <string>

/// For tests: a fresh temporary directory that is the working directory for
/// the object's life; removed with everything in it afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }

  /// Writes a file (relative to the directory) with exactly these bytes.
  void write(const std::string& name, const std::string& bytes);
  /// The bytes of a file; "<missing>" when it cannot be read.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  void makeDir(const std::string& name);

 private:
  std::string path_;
  std::string previous_;
};

#endif  // TESTING_SCRATCH_DIR_H_
