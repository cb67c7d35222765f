#ifndef PLATFORM_FILE_HANDLE_H_
#define PLATFORM_FILE_HANDLE_H_

#include <cstddef>
#include <cstdint>
#include <string>

/// An open file: the calls that the file classes build on. Each call that
/// fails returns false with the system's reason alone in *err (when err is
/// not null), such as "No space left on device"; the caller says what it was
/// doing. The system's file is File (platform/file.h); the tests hand the
/// file classes an in-memory one.
class FileHandle {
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

  virtual ~FileHandle() = default;

  virtual bool open(const std::string& path, Mode mode, std::string* err) = 0;
  virtual bool isOpen() const = 0;

  /// Reads up to `size` bytes at the file position into `data`; *got is 0
  /// at the end of the file.
  virtual bool read(char* data, size_t size, size_t* got, std::string* err) = 0;
  /// Reads up to `size` bytes at byte `offset` (from 0); the file position
  /// stays as it is.
  virtual bool readAt(int64_t offset, char* data, size_t size, size_t* got, std::string* err) = 0;
  /// Writes all `size` bytes at the file position, going on after an
  /// interruption. When it fails part way, the bytes before the failure
  /// may stay in the file.
  virtual bool write(const char* data, size_t size, std::string* err) = 0;
  /// Writes all `size` bytes at byte `offset`; the file position stays.
  virtual bool writeAt(int64_t offset, const char* data, size_t size, std::string* err) = 0;
  /// Back to the first byte.
  virtual bool rewind(std::string* err) = 0;
  /// The length of the file in bytes, as the system holds it.
  virtual bool size(int64_t* bytes, std::string* err) const = 0;
  /// Cuts the file to `bytes` bytes.
  virtual bool truncate(int64_t bytes, std::string* err) = 0;
  /// Has the system put the data on the disk itself; a device that has no
  /// disk has nothing to do.
  virtual bool sync(std::string* err) = 0;
  /// Asks the system to start putting the `size` bytes written at `offset`
  /// on the disk, without waiting for them, so that a later sync() finds
  /// less to do. Only a hint: nothing fails, and a file may ignore it.
  virtual void startWriteBack(int64_t offset, int64_t size) {
    (void)offset;
    (void)size;
  }
  /// Closes the file; true when nothing was open.
  virtual bool close(std::string* err) = 0;
};

#endif  // PLATFORM_FILE_HANDLE_H_
