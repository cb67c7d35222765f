// The CPU time linkfix uses while it waits 10 s for a reply that does not
// come: the built program on a pseudo-terminal against a silent zebsim.

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "process_stats.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

int main(int argc, char** argv) {
  std::string build = argc > 1 ? argv[1] : buildDir();
  ScratchDir scratch;  // outlives zebsim and linkfix
  std::string dir = scratch.path();
  BackgroundProcess sim;
  sim.start({build + "/zebsim", "--silent", "--link", dir + "/com1"}, dir + "/zebsim.out");
  if (!waitForPath(dir + "/com1")) {
    fprintf(stderr, "zebsim did not start\n");
    return 1;
  }
  PtySession program;
  program.start({build + "/linkfix", "--com1", dir + "/com1", "--printer", dir + "/printed"}, dir);
  if (!program.expect("Okay? (Y/N)")) return 1;
  program.send("y");
  if (!program.expect("Touch any key when ready.")) return 1;
  program.send(" ");
  if (!program.expect("Stand by.")) return 1;
  double before = cpuSeconds(program.pid());
  sleep(10);
  double used = cpuSeconds(program.pid()) - before;
  program.send("\x1b");
  int status = program.wait();
  printf("%-48s %9.3f s    goal < 0.05 s   %s\n", "CPU time of 10 s waiting for a reply", used,
         used < 0.05 ? "met" : "MISSED");
  return status == 0 ? 0 : 1;
}
