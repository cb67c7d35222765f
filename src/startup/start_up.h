#ifndef STARTUP_START_UP_H_
#define STARTUP_START_UP_H_

struct ProgramContext;

/// Start-up, run once: opens com1 (when it is not open yet), lets the operator
/// confirm or switch the port, asks for ZEB to be started, sends the connect
/// command "1" and keeps the four reply values in ctx.status. A port that
/// cannot be opened is explained above the port question; confirming it tries
/// to open it again, and nothing is sent until a port is open. While the
/// shown port is not open, ESC or the end of the keyboard input there ends
/// the program with status 1 (ProgramExit), the reason left on the screen.
///
/// Before "1" goes out, whatever the HP-71 still sends is dropped until the
/// line has been quiet for 0.2 s. A reply whose first or last line is no
/// HP-71 file name (nor "?") is dropped too: the operator is told so above
/// "Run ZEB on HP-71." and touches a key to connect again.
void startUp(ProgramContext& ctx);

#endif  // STARTUP_START_UP_H_
