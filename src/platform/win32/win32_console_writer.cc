#include "platform/win32/win32_console_writer.h"

#include <windows.h>

namespace {

/// How often a wait for the writer looks whether its thread still runs (a
/// thread ended by the system at the program's end never signals).
const DWORD kThreadLookMs = 50;

}  // namespace

struct Win32ConsoleWriter::State {
  std::function<void(const std::string&)> sink;
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
  std::string block;  ///< the block in the writer's hands while `busy`
  bool busy = false;
  bool ending = false;
};

Win32ConsoleWriter::Win32ConsoleWriter(std::function<void(const std::string&)> sink)
    : state_(new State) {
  state_->sink = std::move(sink);
  thread_ = CreateThread(nullptr, 0, run, state_, 0, nullptr);
}

Win32ConsoleWriter::~Win32ConsoleWriter() {
  if (thread_ != nullptr) {
    wait();
    AcquireSRWLockExclusive(&state_->lock);
    state_->ending = true;
    WakeAllConditionVariable(&state_->changed);
    ReleaseSRWLockExclusive(&state_->lock);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  delete state_;
}

unsigned long __stdcall Win32ConsoleWriter::run(void* param) {
  State& s = *static_cast<State*>(param);
  AcquireSRWLockExclusive(&s.lock);
  for (;;) {
    while (!s.busy && !s.ending) SleepConditionVariableSRW(&s.changed, &s.lock, INFINITE, 0);
    if (!s.busy) break;
    // The block is the writer's alone while busy: written without the lock.
    ReleaseSRWLockExclusive(&s.lock);
    s.sink(s.block);
    AcquireSRWLockExclusive(&s.lock);
    s.block.clear();
    s.busy = false;
    WakeAllConditionVariable(&s.changed);
  }
  ReleaseSRWLockExclusive(&s.lock);
  return 0;
}

void Win32ConsoleWriter::write(std::string& block) {
  if (block.empty()) return;
  if (thread_ == nullptr) {
    state_->sink(block);
    block.clear();
    return;
  }
  wait();
  AcquireSRWLockExclusive(&state_->lock);
  // The writer's emptied buffer comes back, with its room.
  state_->block.swap(block);
  state_->busy = true;
  WakeAllConditionVariable(&state_->changed);
  ReleaseSRWLockExclusive(&state_->lock);
}

void Win32ConsoleWriter::wait() {
  if (thread_ == nullptr) return;
  AcquireSRWLockExclusive(&state_->lock);
  while (state_->busy) {
    if (!SleepConditionVariableSRW(&state_->changed, &state_->lock, kThreadLookMs, 0) &&
        WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0)
      break;  // the thread has gone: nothing will be written any more
  }
  ReleaseSRWLockExclusive(&state_->lock);
}
