/*
 * Takes points from the PC as a dialogue: `ask` sends a prompt and sets the field that the next
 * line answers, so `line` walks from number to elevation, adds a description where the file has a
 * width for one, stores the point and starts over. The file is looked up by the name taken at the
 * start, and without one the questions still run but nothing is stored. A "?" for the number and a
 * stop from outside both end in `finish`.
 */
#include "sim/point_upload_command.h"

#include <cstdio>

#include "base/number_text.h"
#include "sim/zeb_prompts.h"

namespace {

/// A value as the HP-71 prints a number it holds, with `decimals` decimals.
std::string asNumber(const std::string& text, int decimals) {
  char buffer[64];
  snprintf(buffer, sizeof buffer, "%.*f", decimals, numericValue(text));
  return buffer;
}

/// The point as the HP-71 keeps it when it stores numbers, not texts.
void keepAsNumbers(Hp71Point* point) {
  point->north = asNumber(point->north, 4);
  point->east = asNumber(point->east, 4);
  // "None" is tested before formatting, since three decimals would turn it into "-999999.000",
  // which no longer matches the marker text.
  point->elevation =
      numericValue(point->elevation) == -999999 ? "-999999" : asNumber(point->elevation, 3);
}

std::string trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

struct PointUploadCommand : public ZebCommand {
  enum Field { kNumber, kNorth, kEast, kElevation, kDescription, kDone };

  explicit PointUploadCommand(bool figures) : figures_(figures) {}

  void start(ZebContext& zeb) override {
    name_ = zeb.store.currentCoordFile;
    Hp71CoordFile* file = currentFile(zeb);
    // Cleared before the first answer, so a "?" straight away leaves the file with an empty
    // figure.
    if (figures_ && file) file->figures.clear();
    zeb.out.sendLine(kNumberPrompt);
  }

  void line(ZebContext& zeb, const std::string& text) override {
    switch (field_) {
      case kNumber:
        if (text == "?") {
          finish(zeb);
          return;
        }
        point_ = Hp71Point{};
        point_.number = int32Value(text);
        ask(zeb, kNorth, kNorthPrompt);
        break;
      case kNorth:
        point_.north = trimmed(text);
        ask(zeb, kEast, kEastPrompt);
        break;
      case kEast:
        point_.east = trimmed(text);
        ask(zeb, kElevation, kElevationPrompt);
        break;
      case kElevation:
        point_.elevation = trimmed(text);
        // Comes after trimming, so an answer of blanks alone also means no elevation.
        if (point_.elevation.empty()) point_.elevation = "-999999";
        if (!figures_ && descWidth(zeb) > 0) {
          ask(zeb, kDescription, kDescriptionPrompt);
          break;
        }
        store(zeb);
        break;
      case kDescription:
        // Unlike the other values, the description keeps its blanks: with width 16, a 20-character
        // answer keeps its first 16 characters.
        point_.description = text.substr(0, descWidth(zeb));
        store(zeb);
        break;
      case kDone:
        break;
    }
  }

  // True at the number prompt too, so a "7" after a prompt that went out whole is an answer and
  // does not end ZEB.
  bool wantsValue() const override { return field_ != kDone; }
  bool finished() const override { return field_ == kDone; }
  void stop(ZebContext& zeb) override {
    // A half-answered point is lost here, while those already stored stay; the check keeps the
    // callback from running twice.
    if (field_ != kDone) finish(zeb);
  }

  Hp71CoordFile* currentFile(ZebContext& zeb) {
    auto it = zeb.store.coordFiles.find(name_);
    return it == zeb.store.coordFiles.end() ? nullptr : &it->second;
  }

  int descWidth(ZebContext& zeb) {
    Hp71CoordFile* file = currentFile(zeb);
    return file ? file->descWidth : 0;
  }

  void ask(ZebContext& zeb, Field next, const char* prompt) {
    field_ = next;
    zeb.out.sendLine(prompt);
  }

  void store(ZebContext& zeb) {
    Hp71CoordFile* file = currentFile(zeb);
    if (zeb.options.storeNumbers) keepAsNumbers(&point_);
    if (file && point_.number >= 1) {
      if (figures_)
        file->figures[point_.number] = point_;
      else
        file->putPoint(point_);
    }
    ask(zeb, kNumber, kNumberPrompt);
  }

  void finish(ZebContext& zeb) {
    field_ = kDone;
    if (currentFile(zeb) && zeb.options.coordFileWritten) zeb.options.coordFileWritten(name_);
  }

  bool figures_;
  Field field_ = kNumber;
  std::string name_;
  Hp71Point point_;
};

}  // namespace

std::unique_ptr<ZebCommand> makePointUploadCommand() {
  return std::make_unique<PointUploadCommand>(false);
}

std::unique_ptr<ZebCommand> makeFigureUploadCommand() {
  return std::make_unique<PointUploadCommand>(true);
}
