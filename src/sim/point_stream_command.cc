/*
 * Streams either the points or the figure of the current coordinate file, as figures_ selects.
 * start() asks the first question, the first line() keeps its answer and asks the second, and the
 * second line() sends the whole stream at once and marks the command finished.
 */
#include "sim/point_stream_command.h"

#include "base/number_text.h"
#include "sim/zeb_prompts.h"

namespace {

struct PointStreamCommand : public ZebCommand {
  explicit PointStreamCommand(bool figures) : figures_(figures) {}

  void start(ZebContext& zeb) override { zeb.out.sendLine(kFirstPointPrompt); }

  void line(ZebContext& zeb, const std::string& text) override {
    if (!haveFirst_) {
      haveFirst_ = true;
      first_ = int32Value(text);
      zeb.out.sendLine(kLastPointPrompt);
      return;
    }
    done_ = true;
    int32_t last = int32Value(text);
    if (const Hp71CoordFile* file = zeb.store.coordFile(zeb.store.currentCoordFile)) {
      if (figures_) {
        // The sum is made in 64 bits, as both parts are int32_t. With a count of 12, figure point
        // 1 goes out as 13.
        for (const auto& [number, point] : file->figures)
          sendPoint(zeb, int64_t{file->count} + number, point, 0);
      } else {
        // Starts at the first stored number not below first_, so gaps cost nothing. With points 1
        // and 12, a range of 5 to 3 starts at 12 and sends none.
        for (auto it = file->points.lower_bound(first_);
             it != file->points.end() && it->first <= last; ++it)
          sendPoint(zeb, it->first, it->second, file->descWidth);
      }
    }
    zeb.out.sendLine("?");
  }

  bool finished() const override { return done_; }

  static void sendPoint(ZebContext& zeb, int64_t number, const Hp71Point& point, int width) {
    zeb.out.sendLine(removeBlanks(decimalText(number)));
    zeb.out.sendLine(point.north);
    zeb.out.sendLine(point.east);
    zeb.out.sendLine(point.elevation.empty() ? "-999999" : point.elevation);
    if (width > 0) zeb.out.sendLine(point.description.substr(0, width));
  }

  bool figures_;
  bool haveFirst_ = false;
  bool done_ = false;
  int32_t first_ = 0;
};

}  // namespace

std::unique_ptr<ZebCommand> makePointStreamCommand() {
  return std::make_unique<PointStreamCommand>(false);
}

std::unique_ptr<ZebCommand> makeFigureStreamCommand() {
  return std::make_unique<PointStreamCommand>(true);
}
