#ifndef STARTUP_START_UP_H_
#define STARTUP_START_UP_H_

struct ProgramContext;

/// Start-up, run once: opens com1 (when it is not open yet), lets the operator
/// confirm or switch the port, asks for ZEB to be started, sends the connect
/// command "1" and keeps the four reply values in ctx.status. A port that
/// cannot be opened is explained above the port question; confirming it tries
/// to open it again, and nothing is sent until a port is open.
void startUp(ProgramContext& ctx);

#endif  // STARTUP_START_UP_H_
