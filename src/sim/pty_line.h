#ifndef SIM_PTY_LINE_H_
#define SIM_PTY_LINE_H_

#include <string>

/// A pseudo-terminal that stands for the serial cable: the simulator holds
/// the master, the PC program opens the slave device as its port. The line is
/// raw (every byte passes unchanged both ways), and a descriptor of the slave
/// stays open here so that the master never sees a hang-up while the PC
/// program closes and reopens its port.
class PtyLine {
 public:
  PtyLine() {}
  ~PtyLine();
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;

  /// Opens the pair; false with the reason in *err when it cannot.
  bool open(std::string* err);

  /// The master, non-blocking.
  int masterFd() const { return master_; }
  /// The slave device path, e.g. /dev/pts/3.
  const std::string& slavePath() const { return slavePath_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

#endif  // SIM_PTY_LINE_H_
