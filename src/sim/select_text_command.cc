/*
 * Prompts for a name, takes one line as the answer and is finished; the choice is kept in the
 * store.
 */
#include "sim/select_text_command.h"

#include "sim/zeb_prompts.h"

namespace {

struct SelectTextCommand : public ZebCommand {
  void start(ZebContext& zeb) override { zeb.out.sendLine(kFileNamePrompt); }
  void line(ZebContext& zeb, const std::string& name) override {
    done_ = true;
    // An unknown name also drops the earlier choice, so a failed selection never leaves the old
    // file current.
    if (zeb.store.textFile(name) == nullptr) {
      zeb.store.currentTextFile = std::string("?");  // (GCC 12 warns wrongly on a literal)
      zeb.out.sendLine("?");
      return;
    }
    zeb.store.currentTextFile = name;
    zeb.out.sendLine(name);
  }
  bool finished() const override { return done_; }

  bool done_ = false;
};

}  // namespace

std::unique_ptr<ZebCommand> makeSelectTextCommand() {
  return std::make_unique<SelectTextCommand>();
}
