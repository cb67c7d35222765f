#ifndef TESTING_SCRIPTED_HP71_H_
#define TESTING_SCRIPTED_HP71_H_

#include <functional>
#include <string>
#include <vector>

#include "testing/test_program.h"

/// One write of the PC and what the HP-71 answers to it.
struct Exchange {
  Exchange(std::string pcSends, std::string hp71Answers, bool paced = false,
           std::function<void()> meanwhile = nullptr)
      : pcSends(std::move(pcSends)),
        hp71Answers(std::move(hp71Answers)),
        paced(paced),
        meanwhile(std::move(meanwhile)) {}

  /// The exact bytes of the PC's write.
  std::string pcSends;
  /// The bytes the HP-71 sends back at once ("" for none).
  std::string hp71Answers;
  /// Whether the PC made the pacing pause just before this write.
  bool paced;
  /// Runs when the write arrives, before the answer (to change the world
  /// behind the PC's back).
  std::function<void()> meanwhile;
};

/// For tests: an HP-71 that expects exactly the scripted writes, in order,
/// and answers each as scripted.
class ScriptedHp71 {
 public:
  ScriptedHp71(TestProgram& t, std::vector<Exchange> script) : t_(t), script_(std::move(script)) {
    t.port.peer = [this](const std::string& bytes) { onWrite(bytes); };
  }

  /// What went differently from the script; "" when everything went as
  /// scripted and the whole script was used.
  std::string mismatches() const {
    std::string out = problems_;
    if (next_ < script_.size())
      out += "script not used up; next expected " + quoted(script_[next_].pcSends) + "\n";
    return out;
  }

 private:
  static std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
      if (c == '\r') {
        out += "\\r";
      } else if (c == '\n') {
        out += "\\n";
      } else if (c < 32 || c >= 127) {
        out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
      } else {
        out += static_cast<char>(c);
      }
    }
    return out + "\"";
  }

  void onWrite(const std::string& bytes) {
    size_t sleeps = t_.clock.sleeps.size();
    bool paced = sleeps > sleepsAtLastWrite_;
    sleepsAtLastWrite_ = sleeps;
    if (next_ >= script_.size()) {
      problems_ += "unexpected write " + quoted(bytes) + "\n";
      return;
    }
    const Exchange& e = script_[next_++];
    if (bytes != e.pcSends)
      problems_ += "write " + std::to_string(next_) + ": expected " + quoted(e.pcSends) + ", got " +
                   quoted(bytes) + "\n";
    if (paced != e.paced)
      problems_ += "write " + std::to_string(next_) + " " + quoted(bytes) +
                   (e.paced ? ": no pacing pause before it\n" : ": a pacing pause before it\n");
    if (e.meanwhile) e.meanwhile();
    t_.port.deliver(e.hp71Answers);
  }

  TestProgram& t_;
  std::vector<Exchange> script_;
  size_t next_ = 0;
  size_t sleepsAtLastWrite_ = 0;
  std::string problems_;
};

#endif  // TESTING_SCRIPTED_HP71_H_
