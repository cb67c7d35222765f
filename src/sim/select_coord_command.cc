/*
 * Prompts for a name, takes one line as the answer and is finished.
 */
#include "sim/select_coord_command.h"

#include "sim/connect_command.h"
#include "sim/zeb_prompts.h"

namespace {

struct SelectCoordCommand : public ZebCommand {
  void start(ZebContext& zeb) override { zeb.out.sendLine(kFileNamePrompt); }
  void line(ZebContext& zeb, const std::string& name) override {
    done_ = true;
    // The choice is stored before sendFileStatus() runs, so that the reply reports the new state.
    zeb.store.currentCoordFile = zeb.store.coordFile(name) ? name : std::string("?");
    sendFileStatus(zeb);
  }
  bool finished() const override { return done_; }

  bool done_ = false;
};

}  // namespace

std::unique_ptr<ZebCommand> makeSelectCoordCommand() {
  return std::make_unique<SelectCoordCommand>();
}
