#ifndef PLATFORM_FILE_IDENTITY_H_
#define PLATFORM_FILE_IDENTITY_H_

#include <cstdint>

/// Which file a name or a descriptor stands for, whatever it is called: the
/// device and the inode. Two names lead to the same file (hard links, "a/b"
/// and "A/../a/b") exactly when their identities are equal.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  /// False for the identity of no file.
  bool known() const { return device != 0 || inode != 0; }
  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
};

#endif  // PLATFORM_FILE_IDENTITY_H_
