// A job-control shell in miniature, for the end-to-end tests: it runs one
// program as the foreground job of its terminal, in a process group of its
// own (so that SIGTSTP stops the program as it does under an interactive
// shell), and ends with the program's status (128 + N after signal N).
//
// usage: job_shell PIDFILE PROGRAM [ARGUMENT...]
// PIDFILE receives the program's process id once the job runs.
//
// The shell does nothing when the job stops: the test continues it. A
// hang-up of the terminal reaches the job only through the terminal itself:
// the shell neither ends on SIGHUP nor passes it on.

#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: job_shell PIDFILE PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  signal(SIGTTOU, SIG_IGN);  // handing the terminal over from the shell
  pid_t pid = fork();
  if (pid < 0) return 127;
  if (pid == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    execv(argv[2], argv + 2);
    _exit(127);
  }
  signal(SIGHUP, SIG_IGN);
  setpgid(pid, pid);
  tcsetpgrp(STDIN_FILENO, pid);

  std::string pidFile = argv[1];
  std::string partial = pidFile + ".part";
  FILE* f = fopen(partial.c_str(), "w");
  if (f == nullptr) return 127;
  fprintf(f, "%d\n", static_cast<int>(pid));
  fclose(f);
  rename(partial.c_str(), pidFile.c_str());

  for (;;) {
    int status;
    if (waitpid(pid, &status, WUNTRACED) != pid) return 127;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  }
}
