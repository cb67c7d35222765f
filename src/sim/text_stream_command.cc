/*
 * Sends the whole current file from start() alone, so the command counts as finished before
 * another line can arrive and line() has nothing to handle.
 */
#include "sim/text_stream_command.h"

namespace {

struct TextStreamCommand : public ZebCommand {
  void start(ZebContext& zeb) override {
    if (const Hp71TextFile* file = zeb.store.textFile(zeb.store.currentTextFile))
      for (const std::string& line : file->lines) zeb.out.sendLine(line);
    zeb.out.sendLine("?");
  }
  void line(ZebContext&, const std::string&) override {}
  bool finished() const override { return true; }
};

}  // namespace

std::unique_ptr<ZebCommand> makeTextStreamCommand() {
  return std::make_unique<TextStreamCommand>();
}
