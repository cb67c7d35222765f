#include "sim/hp71_simulator.h"

Hp71Simulator::Hp71Simulator(Hp71Store& store, SimOptions options)
    : store_(store),
      options_(std::move(options)),
      out_(options_.faults),
      zeb_{store_, options_, out_} {}

Hp71Simulator::~Hp71Simulator() {}

bool Hp71Simulator::expectsDataLine() const { return command_ && command_->expectsDataLine(); }

bool Hp71Simulator::extraCr() const { return command_ && command_->extraCr(); }

void Hp71Simulator::receive(const std::string& bytes) {
  if (options_.keepTranscript) transcript_ += bytes;
  if (bytes.empty() && expectsDataLine()) dataOpen_ = true;
  for (char c : bytes) {
    if (skipCr_) {
      skipCr_ = false;
      if (c == '\r') continue;
    }
    if (expectsDataLine()) {
      if (data_.size() < kLongestLine) data_ += c;
      dataOpen_ = true;
      // The end marker needs no quiet time: a data line never starts with
      // "?" CR LF, and the PC may send its next command right behind it.
      if (data_ == "?\r\n") {
        lineQuiet();
        skipCr_ = true;
      }
      continue;
    }
    std::string text;
    if (!addLineByte(c, &text)) continue;
    bool extraBefore = extraCr();
    takeLine(text);
    skipCr_ = extraBefore || extraCr();
  }
}

bool Hp71Simulator::addLineByte(char c, std::string* text) {
  bool ends = c == '\n' && lastLineByte_ == '\r';
  lastLineByte_ = c;
  if (!ends) {
    if (line_.size() < kLongestLine)
      line_ += c;
    else
      ++lineDropped_;
    return false;
  }
  // The CR was kept unless the line was being cut, which drops every byte
  // from its start on.
  if (lineDropped_ == 0) line_.pop_back();
  text->swap(line_);
  line_.clear();
  lineDropped_ = 0;
  lastLineByte_ = 0;
  return true;
}

void Hp71Simulator::lineQuiet() {
  if (!dataOpen_ || !expectsDataLine()) return;
  std::string bytes;
  bytes.swap(data_);
  dataOpen_ = false;
  // The PC's abort is a plain "7" line, whatever ZEB was waiting for.
  if (bytes == "7\r\n" || bytes == "7\r\n\r") {
    endZeb();
    return;
  }
  command_->dataLine(zeb_, bytes);
  dropFinishedCommand();
}

void Hp71Simulator::takeLine(const std::string& text) {
  if (!running_) {
    if (text != "1") {
      if (ignored_.size() < kKeptIgnoredLines) ignored_.push_back(text);
      return;
    }
    running_ = true;
  }
  bool value = command_ && command_->wantsValue() && out_.lastLineWhole();
  if (text == "7" && !value) {
    endZeb();
    return;
  }
  if (command_) {
    command_->line(zeb_, text);
    dropFinishedCommand();
    return;
  }
  startCommand(text);
}

void Hp71Simulator::startCommand(const std::string& name) {
  command_ = makeZebCommand(name);
  if (!command_) {
    if (ignored_.size() < kKeptIgnoredLines) ignored_.push_back(name);
    return;
  }
  command_->start(zeb_);
  dropFinishedCommand();
}

void Hp71Simulator::dropFinishedCommand() {
  if (command_ && command_->finished()) command_.reset();
}

void Hp71Simulator::endZeb() {
  if (command_) command_->stop(zeb_);
  command_.reset();
  running_ = false;
  data_.clear();
  dataOpen_ = false;
}
