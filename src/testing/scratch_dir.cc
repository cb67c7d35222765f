#include "testing/scratch_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "testing/file_bytes.h"

ScratchDir::ScratchDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "link-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) {
  writeFile(path_ + "/" + name, bytes);
}

std::string ScratchDir::read(const std::string& name) const {
  std::string bytes;
  return readFileBytes(path_ + "/" + name, &bytes) ? bytes : "<missing>";
}

bool ScratchDir::exists(const std::string& name) const {
  struct stat st;
  return lstat((path_ + "/" + name).c_str(), &st) == 0;
}

void ScratchDir::makeDir(const std::string& name) {
  std::filesystem::create_directories(path_ + "/" + name);
}
