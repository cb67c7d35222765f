#ifndef PLATFORM_WIN32_CONSOLE_WRITER_H_
#define PLATFORM_WIN32_CONSOLE_WRITER_H_

#include <functional>
#include <string>

/// Writes the console's blocks of output on a thread of its own, one block
/// at a time and in the order given, so that the program goes on with the
/// next block while the console takes the one before: a console write
/// returns only once the console has drawn every character (under wine that
/// costs more than the program's own work on a received point).
///
/// At most one block is in the writer's hands: a hand-over waits for the
/// block before it to be written. Where the thread cannot be made, blocks
/// are written at once by the caller's thread.
class Win32ConsoleWriter {
 public:
  /// `sink` writes one block; it runs on the writer's thread.
  explicit Win32ConsoleWriter(std::function<void(const std::string&)> sink);
  /// Writes what has been handed over, then ends the thread.
  ~Win32ConsoleWriter();
  Win32ConsoleWriter(const Win32ConsoleWriter&) = delete;
  Win32ConsoleWriter& operator=(const Win32ConsoleWriter&) = delete;

  /// Hands `block` over to be written and leaves `block` empty; waits first
  /// while the block before is being written.
  void write(std::string& block);
  /// Returns once everything handed over has been written.
  void wait();

 private:
  struct State;
  static unsigned long __stdcall run(void* state);

  State* state_;
  void* thread_ = nullptr;  ///< HANDLE; null when blocks are written at once
};

#endif  // PLATFORM_WIN32_CONSOLE_WRITER_H_
