/*
 * Answers the connect in one step: start sends the whole reply and finished is true from the
 * beginning, so the command takes no further lines.
 */
#include "sim/connect_command.h"

#include "base/number_text.h"

namespace {

struct ConnectCommand : public ZebCommand {
  void start(ZebContext& zeb) override { sendFileStatus(zeb); }
  void line(ZebContext&, const std::string&) override {}
  bool finished() const override { return true; }
};

}  // namespace

std::unique_ptr<ZebCommand> makeConnectCommand() { return std::make_unique<ConnectCommand>(); }

std::string hp71Number(int64_t value) { return decimalText(value); }

void sendFileStatus(ZebContext& zeb) {
  const std::string& name = zeb.store.currentCoordFile;
  // Null when the store has no such file; the name still goes out unchanged, with 0 for both
  // numbers.
  const Hp71CoordFile* file = zeb.store.coordFile(name);
  zeb.out.sendLine(name);
  zeb.out.sendLine(hp71Number(file ? file->count : 0));
  zeb.out.sendLine(hp71Number(file ? file->descWidth : 0));
  zeb.out.sendLine(zeb.store.currentTextFile);
}
