#include "platform/document_printer.h"

#include <algorithm>
#include <cstdio>

#include "platform/fail.h"

DocumentPrinter::DocumentPrinter(std::string destination, double commandSeconds)
    : destination_(std::move(destination)), commandSeconds_(commandSeconds) {}

void DocumentPrinter::endPrinting() {
  wantsOut_ = nullptr;  // what it asks may be gone already
  // A document whose print the ending cut short: the screen that would have
  // told of it has gone with the program.
  if (!endingNotice_.empty()) tellAtTheEnd(endingNotice_);
  if (open_) {
    // The program is ending (the terminal is already given back): a command
    // that hangs must not hold it long, and no screen is left to tell of a
    // failure, so standard error does.
    commandSeconds_ = std::min(commandSeconds_, kEndingSeconds);
    spool(format_.formFeed());
    std::string failure;
    if (!deliver(&failure)) tellAtTheEnd(failedNotice(failure, false) + "\n");
    endDocument();
  }
  reapLeftovers();
}

void DocumentPrinter::printLine(const std::string& text) { spool(format_.line(text)); }

void DocumentPrinter::print(const std::string& text) { spool(format_.text(text)); }

void DocumentPrinter::formFeed() {
  spool(format_.formFeed());
  std::string failure;
  if (!deliver(&failure)) {
    std::string told = failedNotice(failure, runsOn_);
    if (ending())
      endingNotice_ += told + "\n";  // no screen is left to show it
    else
      notices_.add(told);
  }
  endDocument();
  reapLeftovers();
}

std::string DocumentPrinter::takeNotice() { return notices_.take(); }

void DocumentPrinter::spool(const std::string& bytes) {
  if (!open_) {
    open_ = true;
    std::string reason;
    spoolOpen_ = openSpool(&reason);
    if (!spoolOpen_) spoolError_ = "no spool file: " + reason;
  }
  pending_ += bytes;
  if (pending_.size() >= kSpoolChunk) flushPending();
}

bool DocumentPrinter::flushPending() {
  if (!spoolOpen_ || !spoolError_.empty()) return false;
  std::string reason;
  if (appendToSpool(pending_, &reason)) {
    pending_.clear();
    return true;
  }
  spoolError_ = "spool file: " + reason;
  return false;
}

bool DocumentPrinter::deliver(std::string* err) {
  runsOn_ = false;
  if (!flushPending()) return fail(err, spoolError_);
  return deliverSpool(err);
}

bool DocumentPrinter::keep(std::string* name, std::string* err) {
  for (int i = 1; i <= 999; ++i) {
    char candidate[16];
    std::snprintf(candidate, sizeof candidate, "PRINT%03d.TXT", i);
    int kept = keepAs(candidate, pending_, err);
    if (kept == 0) continue;
    if (kept < 0) return false;
    *name = candidate;
    kept_.push_back(candidate);
    return true;
  }
  return fail(err, "no free name from PRINT001.TXT to PRINT999.TXT");
}

std::string DocumentPrinter::failedNotice(const std::string& failure, bool runsOn) {
  std::string kept, why;
  bool isKept = keep(&kept, &why);
  return printFailedNotice(failure, isKept, kept, why, runsOn);
}

void DocumentPrinter::endDocument() {
  closeSpool();
  spoolOpen_ = false;
  spoolError_.clear();
  pending_.clear();
  open_ = false;
}
