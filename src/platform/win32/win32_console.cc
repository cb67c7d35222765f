#include "platform/win32/win32_console.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/console_keys.h"
#include "platform/serial_port.h"
#include "platform/system_clock.h"
#include "platform/win32/win32_text.h"

namespace {

/// How often a wait for a key or the port looks at the port's queue when the
/// port gives nothing to wait on (and how soon a wait for room ends).
const int kPortLookMs = 5;
/// How often a wait on the port's event looks whether the window has changed
/// size while a progress line stands (the console tells no size in raw mode).
const int kResizeLookMs = 250;
/// How often a wait on a pipe looks whether bytes have come.
const int kPipeLookMs = 10;
/// How much output is held back at most before it is written.
const size_t kOutputBlock = 4096;
/// How long after a look that found no key the next look that does not wait
/// is left out: under wine each look costs a round trip to the console's
/// host, and the stream looks after every few lines. An ESC is still seen
/// well within what the operator can tell.
const double kKeyLookGapMs = 2;

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
const DWORD ENABLE_VIRTUAL_TERMINAL_PROCESSING = 0x0004;
#endif
#ifndef ENABLE_VIRTUAL_TERMINAL_INPUT
const DWORD ENABLE_VIRTUAL_TERMINAL_INPUT = 0x0200;
#endif

double monotonicMs() { return monotonicSeconds() * 1e3; }

/// A character in the ANSI code page, "?" where the code page has none.
std::string ansiBytes(uint32_t codePoint) {
  wchar_t units[2];
  int count = 1;
  if (codePoint >= 0x10000) {
    units[0] = static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    count = 2;
  } else {
    units[0] = static_cast<wchar_t>(codePoint);
  }
  char bytes[8];
  int n = WideCharToMultiByte(CP_ACP, 0, units, count, bytes, sizeof bytes, "?", nullptr);
  return n > 0 ? std::string(bytes, static_cast<size_t>(n)) : std::string("?");
}

bool isConsole(HANDLE h, DWORD* mode) {
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, mode);
}

}  // namespace

Win32Console::Win32Console()
    : Win32Console(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE)) {}

Win32Console::Win32Console(void* in, void* out) : in_(in), out_(out), decoder_(ansiBytes) {
  DWORD mode = 0;
  inConsole_ = isConsole(in_, &mode);
  if (inConsole_) {
    saved_.input = in_;
    saved_.inputMode = mode;
  } else {
    inputIsPipe_ =
        in_ != nullptr && in_ != INVALID_HANDLE_VALUE && GetFileType(in_) == FILE_TYPE_PIPE;
  }
  outConsole_ = isConsole(out_, &mode);
  if (outConsole_) {
    saved_.output = out_;
    saved_.outputMode = mode;
    writer_ = std::make_unique<Win32ConsoleWriter>(
        [out = out_](const std::string& block) { writeToConsole(out, block); });
  }
  registerConsoleRestore(saved_);
  if (outConsole_) {
    sequences_ = SetConsoleMode(
        out_, saved_.outputMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    if (!sequences_) SetConsoleMode(out_, saved_.outputMode | ENABLE_PROCESSED_OUTPUT);
  }
  if (inConsole_) {
    // Quick Edit off as well: a selection with the mouse would stop every
    // write to the console, and with it the reading of the port.
    DWORD raw = (saved_.inputMode &
                 ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_WINDOW_INPUT |
                   ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_QUICK_EDIT_MODE)) |
                ENABLE_PROCESSED_INPUT | ENABLE_EXTENDED_FLAGS;
    if (SetConsoleMode(in_, raw)) {
      raw_ = true;
    } else {
      error_ = "cannot set the console to raw mode: " + win32ErrorText(GetLastError());
    }
  }
  if (!raw_ && !outConsole_) unregisterConsoleRestore();
  if (!error_.empty()) {
    restoreConsoleModes(saved_);
    unregisterConsoleRestore();
  }
}

Win32Console::~Win32Console() { restore(); }

void Win32Console::restore() {
  endProgress();
  flush();
  if (saved_.input == nullptr && saved_.output == nullptr) return;
  restoreConsoleModes(saved_);
  unregisterConsoleRestore();
  saved_ = ConsoleModes();
  raw_ = false;
}

void Win32Console::write(const std::string& bytes) {
  output_ += bytes;
  if (output_.size() < kOutputBlock) return;
  // A console takes the block on the writer's thread while the next one
  // gathers here.
  if (writer_ != nullptr)
    writer_->write(output_);
  else
    flush();
}

void Win32Console::writeToConsole(void* out, const std::string& bytes) {
  // A failure means the console has gone: there is no one to tell.
  std::wstring text = widen(bytes);
  size_t done = 0;
  while (done < text.size()) {
    DWORD n = 0;
    DWORD chunk = static_cast<DWORD>(text.size() - done > 8192 ? 8192 : text.size() - done);
    if (!WriteConsoleW(out, text.data() + done, chunk, &n, nullptr) || n == 0) break;
    done += n;
  }
}

void Win32Console::flush() {
  if (writer_ != nullptr) {
    writer_->write(output_);
    writer_->wait();
    return;
  }
  if (output_.empty()) return;
  // A failure means the console has gone: there is no one to tell.
  if (outConsole_) {
    writeToConsole(out_, output_);
  } else {
    size_t done = 0;
    while (done < output_.size()) {
      DWORD n = 0;
      DWORD chunk =
          static_cast<DWORD>(output_.size() - done > 65536 ? 65536 : output_.size() - done);
      if (!WriteFile(out_, output_.data() + done, chunk, &n, nullptr) || n == 0) break;
      done += n;
    }
  }
  output_.clear();
}

void Win32Console::clearWithoutSequences() {
  flush();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(out_, &info)) return;
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  COORD home = {0, 0};
  DWORD n;
  FillConsoleOutputCharacterW(out_, L' ', cells, home, &n);
  FillConsoleOutputAttribute(out_, info.wAttributes, cells, home, &n);
  SetConsoleCursorPosition(out_, home);
}

void Win32Console::clearScreen() {
  if (outConsole_ && !sequences_)
    clearWithoutSequences();
  else
    write("\x1b[H\x1b[2J");
  if (progressUp_) drawProgress();
}

namespace {

/// TERM=dumb (from a Unix-like shell around the program) asks for no
/// cursor moves, as on Linux; a console without TERM has its sequences.
bool dumbTerminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::string(term) == "dumb";
}

/// What gives a window of `rows` the whole screen back (as on Linux).
std::string screenReset(int rows) {
  return "\0337\x1b[r\x1b[" + std::to_string(rows) + ";1H\x1b[2K\0338";
}

}  // namespace

bool Win32Console::windowSize(int* rows, int* columns) const {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!outConsole_ || !GetConsoleScreenBufferInfo(out_, &info)) return false;
  *rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  *columns = info.srWindow.Right - info.srWindow.Left + 1;
  return *rows > 0 && *columns > 0;
}

void Win32Console::showProgress(const std::string& text) {
  progress_ = text;
  if (!progressUp_) {
    if (!sequences_ || dumbTerminal() || !windowSize(&rows_, &columns_) || rows_ < 3) return;
    progressUp_ = true;
    std::vector<wchar_t> title(4096);
    DWORD n = GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size()));
    savedTitle_.assign(title.data(), n);
    openProgressRegion();
  }
  drawProgress();
}

void Win32Console::openProgressRegion() {
  write("\033D\0337\x1b[1;" + std::to_string(rows_ - 1) + "r\0338\x1b[1A");
  registerScreenReset(out_, screenReset(rows_), savedTitle_);
}

void Win32Console::drawProgress() {
  std::string line = progress_.substr(0, static_cast<size_t>(columns_ > 1 ? columns_ - 1 : 0));
  write("\0337\x1b[" + std::to_string(rows_) + ";1H\x1b[2K" + line + "\0338");
  // The title goes to the console at once; the line with the next write.
  SetConsoleTitleW(widen(progress_).c_str());
}

void Win32Console::redrawIfResized() {
  int rows = 0, columns = 0;
  if (!progressUp_ || !windowSize(&rows, &columns) || (rows == rows_ && columns == columns_))
    return;
  if (rows != rows_) write("\0337\x1b[" + std::to_string(rows_) + ";1H\x1b[2K\0338");
  rows_ = rows;
  columns_ = columns;
  openProgressRegion();
  drawProgress();
}

void Win32Console::endProgress() {
  if (!progressUp_) return;
  progressUp_ = false;
  write(screenReset(rows_));
  flush();
  SetConsoleTitleW(savedTitle_.c_str());
  unregisterScreenReset();
}

void Win32Console::printLine(const std::string& text) { write(text + "\n"); }

void Win32Console::print(const std::string& text) { write(text); }

void Win32Console::beep() { write("\a"); }

bool Win32Console::fill(int timeoutMs, void* portEvent) {
  if (inputClosed_) return false;
  if (timeoutMs != 0) flush();  // the operator sees everything before the wait
  return inConsole_ ? fillFromConsole(timeoutMs, portEvent) : fillFromBytes(timeoutMs, portEvent);
}

bool Win32Console::fillFromConsole(int timeoutMs, void* portEvent) {
  double now = timeoutMs == 0 ? monotonicMs() : 0;
  if (timeoutMs == 0 && now < nextKeyLookMs_) return false;
  HANDLE handles[3] = {in_};
  DWORD count = 1;
  if (stopEventHandle() != nullptr) handles[count++] = stopEventHandle();
  if (portEvent != nullptr) handles[count++] = portEvent;
  DWORD woke = WaitForMultipleObjects(count, handles, FALSE,
                                      timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
  if (woke != WAIT_OBJECT_0) {
    if (woke == WAIT_FAILED) inputClosed_ = true;
    if (timeoutMs == 0 && woke == WAIT_TIMEOUT) nextKeyLookMs_ = now + kKeyLookGapMs;
    return false;
  }
  DWORD waiting = 0;
  if (!GetNumberOfConsoleInputEvents(in_, &waiting)) {
    inputClosed_ = true;
    return false;
  }
  if (waiting == 0) return false;
  std::vector<INPUT_RECORD> records(waiting);
  DWORD n = 0;
  if (!ReadConsoleInputW(in_, records.data(), waiting, &n)) {
    inputClosed_ = true;
    return false;
  }
  std::vector<Key> keys;
  for (DWORD i = 0; i < n; ++i) {
    if (records[i].EventType != KEY_EVENT) continue;  // mouse, focus, resizing
    const KEY_EVENT_RECORD& k = records[i].Event.KeyEvent;
    ConsoleKeyEvent event;
    event.keyDown = k.bKeyDown;
    event.repeatCount = k.wRepeatCount;
    event.virtualKey = k.wVirtualKeyCode;
    event.character = static_cast<char16_t>(k.uChar.UnicodeChar);
    event.controlKeys = k.dwControlKeyState;
    decoder_.decode(event, &keys);
  }
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  return !keys.empty();
}

bool Win32Console::fillFromBytes(int timeoutMs, void* portEvent) {
  if (in_ == nullptr || in_ == INVALID_HANDLE_VALUE) {
    inputClosed_ = true;
    return false;
  }
  if (inputIsPipe_) {
    // A pipe cannot be waited on together with the stop event: look at it
    // every few milliseconds.
    double until = monotonicMs() + timeoutMs;
    for (;;) {
      DWORD ready = 0;
      if (!PeekNamedPipe(in_, nullptr, 0, nullptr, &ready, nullptr)) {
        inputClosed_ = true;  // the writing end has closed
        return false;
      }
      if (ready > 0) break;
      double left = until - monotonicMs();
      if (timeoutMs == 0 || (timeoutMs > 0 && left <= 0)) return false;
      DWORD slice =
          timeoutMs < 0 || left > kPipeLookMs ? kPipeLookMs : static_cast<DWORD>(left) + 1;
      HANDLE handles[2];
      DWORD count = 0;
      if (stopEventHandle() != nullptr) handles[count++] = stopEventHandle();
      if (portEvent != nullptr) handles[count++] = portEvent;
      if (count == 0) {
        Sleep(slice);
      } else {
        DWORD woke = WaitForMultipleObjects(count, handles, FALSE, slice);
        if (woke >= WAIT_OBJECT_0 && woke < WAIT_OBJECT_0 + count) return false;
      }
    }
  }
  char buf[4096];
  DWORD n = 0;
  if (!ReadFile(in_, buf, sizeof buf, &n, nullptr) || n == 0) {
    inputClosed_ = true;
    return false;
  }
  input_.add(buf, n);
  return true;
}

bool Win32Console::keyWaiting() {
  if (inConsole_) return !keys_.empty();
  return input_.waiting(true);
}

Key Win32Console::takeKey() {
  if (!keyWaiting()) fill(0, nullptr);
  if (!keyWaiting()) return "";
  Key key;
  if (inConsole_) {
    key = keys_.front();
    keys_.pop_front();
    return key;
  }
  // The rest of a key that has begun: a lone ESC looks only at what has
  // already come; the rest of an escape sequence may take a moment.
  for (bool more = true; !input_.take(more, &key);) more = fill(input_.restMs(), nullptr);
  return key;
}

int Win32Console::stopPending() const {
  int sig = pendingStopEvent();
  return sig != 0 ? 128 + sig : 0;
}

void Win32Console::waitForInputOrPort(int timeoutMs, intptr_t portHandle, bool room,
                                      bool* portReady) {
  (void)room;  // never watched: watchesRoom()
  (void)portReady;
  void* portEvent = nullptr;
  if (portHandle != -1) {
    // The port's data wakes the wait as a key does.
    portEvent = reinterpret_cast<void*>(portHandle);
    if (progressUp_ && (timeoutMs < 0 || timeoutMs > kResizeLookMs)) timeoutMs = kResizeLookMs;
  }
  fill(timeoutMs, portEvent);
}

int Win32Console::portLookMs() const { return kPortLookMs; }
