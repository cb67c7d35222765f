/*
 * Makes a randomly named folder under the system's temporary directory and moves the whole process
 * into it, so relative paths land there. The destructor moves back before deleting the folder.
 * Because the working directory is shared by the process, objects that overlap must be destroyed
 * in reverse order of creation.
 */
#include "testing/scratch_dir.h"

#include <filesystem>
#include <random>
#include <stdexcept>

#include "testing/file_bytes.h"

ScratchDir::ScratchDir() {
  // A new name each time: create_directory is false for one that exists.
  std::random_device seed;
  std::mt19937_64 random(seed());
  std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; path_.empty(); ++attempt) {
    if (attempt == 100)
      throw std::runtime_error("cannot make a scratch folder in " + base.string());
    std::filesystem::path dir = base / ("link-test-" + std::to_string(random() % 1000000000));
    std::error_code ec;
    // A name already taken and a real error both count as a failed attempt; after 100 of them the
    // constructor throws.
    if (!std::filesystem::create_directory(dir, ec)) continue;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    path_ = dir.string();
  }
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  // The error_code overloads keep a failed cleanup from throwing out of the destructor.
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
  std::error_code ec;
  // Looks at a link itself, so a dangling one exists.
  return std::filesystem::symlink_status(path_ + "/" + name, ec).type() !=
         std::filesystem::file_type::not_found;
}

void ScratchDir::makeDir(const std::string& name) {
  std::filesystem::create_directories(path_ + "/" + name);
}
