/*
 * Takes a text file from the PC in a dialogue whose step is kept in state_: line() handles the
 * name, the overwrite answer and the size, then dataLine() stores the contents. The name kept by
 * takeName() is the key for all that follows. The store stays untouched until takeSize() accepts
 * the size, so an upload refused before that leaves the old file as it was.
 */
#include "sim/text_upload_command.h"

#include "base/number_text.h"
#include "sim/zeb_prompts.h"

namespace {

struct TextUploadCommand : public ZebCommand {
  enum State { kName, kOverwrite, kSize, kData, kDone };

  void start(ZebContext& zeb) override { zeb.out.sendLine(kFileNamePrompt); }

  void line(ZebContext& zeb, const std::string& text) override {
    switch (state_) {
      case kName:
        takeName(zeb, text);
        break;
      case kOverwrite:
        if (text == "+") {
          zeb.out.sendLine(kSizePrompt);
          state_ = kSize;
        } else {
          zeb.out.sendLine(kFileNamePrompt);
          state_ = kName;
        }
        break;
      case kSize:
        takeSize(zeb, text);
        break;
      case kData:
      case kDone:
        break;
    }
  }

  bool expectsDataLine() const override { return state_ == kData; }

  void dataLine(ZebContext& zeb, const std::string& bytes) override {
    // The end line counts only with its line end; a bare "?" is stored as text.
    if (bytes == "?\r\n\r" || bytes == "?\r\n") {
      state_ = kDone;
      if (zeb.options.textFileWritten) zeb.options.textFileWritten(name_);
      return;
    }
    zeb.store.textFiles[name_].lines.push_back(bytes);
    zeb.out.sendLine(kLinePrompt);
  }

  bool extraCr() const override { return true; }
  bool finished() const override { return state_ == kDone; }

  void stop(ZebContext& zeb) override {
    // Lines stored before the stop are still reported. Before kData no file has been created, so
    // there is nothing to report.
    if (state_ == kData && zeb.options.textFileWritten) zeb.options.textFileWritten(name_);
    state_ = kDone;
  }

  void takeName(ZebContext& zeb, const std::string& name) {
    if (name == "?") {
      state_ = kDone;
      return;
    }
    // These refusals come before the validity check, so they can turn down a valid or existing
    // name; the first match supplies the text.
    for (const NameError& refusal : zeb.options.nameErrors) {
      if (nameMatches(refusal.pattern, name)) {
        zeb.out.sendLine(refusal.text);
        zeb.out.sendLine(kFileNamePrompt);
        return;
      }
    }
    if (!validHp71FileName(name)) {
      zeb.out.sendLine(kInvalidNameError);
      zeb.out.sendLine(kFileNamePrompt);
      return;
    }
    name_ = name;
    if (zeb.store.exists(name)) {
      zeb.out.sendLine("-");
      state_ = kOverwrite;
      return;
    }
    zeb.out.sendLine("+");
    state_ = kSize;
  }

  void takeSize(ZebContext& zeb, const std::string& text) {
    // A size equal to the free memory passes: with 25000 free, "25000" goes on and "25001" gets
    // "-".
    if (int32Value(text) > zeb.options.freeMemory) {
      zeb.out.sendLine("-");
      state_ = kDone;
      return;
    }
    zeb.store.remove(name_);
    zeb.store.textFiles[name_] = Hp71TextFile{};
    zeb.store.currentTextFile = name_;
    zeb.out.sendLine(kLinePrompt);
    state_ = kData;
  }

  State state_ = kName;
  std::string name_;
};

}  // namespace

std::unique_ptr<ZebCommand> makeTextUploadCommand() {
  return std::make_unique<TextUploadCommand>();
}
