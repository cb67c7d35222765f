#ifndef PLATFORM_FILE_H_
#define PLATFORM_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

/// An open file of the PC, through the system's handle: the calls that the
/// file classes build on. Each call that fails returns false with the
/// system's reason alone in *err (when err is not null), such as "No space
/// left on device"; the caller says what it was doing. The file is closed at
/// the end. The implementation is the system's (posix_file.cc here).
class File {
 public:
  enum class Mode {
    /// An existing file, for reading.
    Read,
    /// An existing file, for reading and writing.
    ReadWrite,
    /// An existing regular file, for reading. The open never waits (a named
    /// pipe or a device does not hold it) and refuses what is not a regular
    /// file.
    ReadRegular,
    /// A new empty file for reading and writing; fails when anything at all
    /// is already there, and never follows a link.
    CreateNew,
  };

  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool open(const std::string& path, Mode mode, std::string* err);
  bool isOpen() const { return handle_ != -1; }

  /// Reads up to `size` bytes at the file position into `data`; *got is 0
  /// at the end of the file.
  bool read(char* data, size_t size, size_t* got, std::string* err);
  /// Reads up to `size` bytes at byte `offset` (from 0); the file position
  /// stays as it is.
  bool readAt(int64_t offset, char* data, size_t size, size_t* got, std::string* err);
  /// Writes all `size` bytes at the file position, going on after an
  /// interruption.
  bool write(const char* data, size_t size, std::string* err);
  /// Writes all `size` bytes at byte `offset`; the file position stays.
  bool writeAt(int64_t offset, const char* data, size_t size, std::string* err);
  /// Back to the first byte.
  bool rewind(std::string* err);
  /// The length of the file in bytes, as the system holds it.
  bool size(int64_t* bytes, std::string* err) const;
  /// Cuts the file to `bytes` bytes.
  bool truncate(int64_t bytes, std::string* err);
  /// Has the system put the data on the disk itself; a device that has no
  /// disk has nothing to do.
  bool sync(std::string* err);
  /// Closes the file; true when nothing was open.
  bool close(std::string* err);

 private:
  intptr_t handle_ = -1;
};

#endif  // PLATFORM_FILE_H_
