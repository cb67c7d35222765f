#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/machine.h"
#include "platform/win32/win32_stop_events.h"

void useBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool installStopHandling(std::string* err) { return installStopEvents(err); }
