#include "platform/machine.h"
#include "platform/posix/stop_signals.h"

void useBinaryStandardStreams() {}

bool installStopHandling(std::string* err) { return installStopSignals(err); }
