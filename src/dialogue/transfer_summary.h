#ifndef DIALOGUE_TRANSFER_SUMMARY_H_
#define DIALOGUE_TRANSFER_SUMMARY_H_

#include <cstdint>
#include <string>
#include <vector>

struct ProgramContext;

/// The points one pass moved: how many, and the lowest and highest number.
struct PointTally {
  int64_t count = 0;
  int32_t lowest = 0;
  int32_t highest = 0;
  void add(int32_t number);
};

/// Which way a transfer went, for its summary line.
enum class SummaryWay { Stored, Sent };

/// The line that tells the operator what a coordinate or figure pass moved:
/// "12 points, 1 to 12, stored in JOB12.CRD.", "1 point, 7, stored in
/// JOB12.CRD.", "No points stored in JOB12.CRD."; a send says "sent from
/// JOB12.CRD to the HP-71." instead, a figure pass counts "figure points".
std::string pointsSummary(const PointTally& tally, SummaryWay way, bool figures,
                          const std::string& pcFileName);

/// The same for a text transfer: "14 lines stored in NOTES.TXT.", "1 line
/// sent from NOTES.TXT to the HP-71.", "No lines stored in NOTES.TXT.".
std::string linesSummary(int64_t lines, SummaryWay way, const std::string& pcFileName);

/// Makes `line` the summary that the next question or menu shows, with the
/// `notes` below it, and notes them in the trace.
void setTransferSummary(ProgramContext& ctx, const std::string& line,
                        const std::vector<std::string>& notes = {});

/// When a summary waits: prints it (with its notes and the lines a check
/// added below it, CheckReport) and an empty line, without a beep. It
/// stays set until takeTransferSummary() (a question redrawn shows it again).
void showTransferSummary(ProgramContext& ctx);

/// Empties the summary once its screen is answered.
void takeTransferSummary(ProgramContext& ctx);

#endif  // DIALOGUE_TRANSFER_SUMMARY_H_
