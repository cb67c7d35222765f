/*
 * Turns zebsim's command line into a ZebsimOptions and holds the text of --help. The parser walks
 * the arguments once from left to right: flags are handled first, then an option known to
 * takesValue() consumes the argument after it, and number() checks the plain integers. What an
 * option does not set keeps the default it had in the struct. The first bad argument ends the
 * parse with a reason, and what was stored before it stays in the struct.
 */
#include "sim/zebsim_options.h"

#include "platform/fail.h"

// The defaults named in this text repeat the initial values in ZebsimOptions and SimOptions, so
// change both together.
const char kZebsimUsage[] =
    "usage: zebsim [options]\n"
    "Simulates ZEB on an HP-71 at the end of a pseudo-terminal and prints the\n"
    "terminal's device path (the program's com1) on standard output.\n"
    "\n"
    "  --store DIR           serve the HP-71 files of folder DIR (default: none)\n"
    "  --read-only           keep the files the PC sends in memory only\n"
    "  --link PATH           also make PATH a symbolic link to the device\n"
    "  --log FILE            append every byte received from the PC to FILE\n"
    "  --trace FILE          append a wire trace to FILE: the bytes of both\n"
    "                        directions with times in ms, and notes\n"
    "  --baud N              be as slow as a cable of N bit/s: N/10 characters\n"
    "                        a second each way; default: full speed\n"
    "  --free-memory N       bytes free for a text file (default 25000)\n"
    "  --name-error PAT=TEXT answer a name given to \"8\" that matches PAT (\"*\" is\n"
    "                        any run of characters) with the error TEXT\n"
    "  --silent              never answer\n"
    "  --silent-after N      fall silent after N reply lines\n"
    "  --cut-line N          stop reply line N halfway, then fall silent\n"
    "  --no-line-end N       send reply line N without its CR LF\n"
    "  --garbage-line N      send garbage bytes instead of reply line N\n"
    "  --quiet-ms N          a data line ends after N ms without a byte (30)\n"
    "  --empty-line-ms N     no byte for N ms after a reply is an empty data\n"
    "                        line (500)\n"
    "  --stop-reading-after N\n"
    "                        read nothing more from the device after N bytes\n"
    "                        from the PC: what it sends waits, its queue fills\n"
    "  --stop-reading-ms N   read again N ms after the stop (default: never)\n"
    "  --flip-to-hp71 WHERE  flip a bit in bytes the PC sends: WHERE is rate:R\n"
    "                        (each byte with chance R, 0 to 1) or byte positions\n"
    "                        P,P,... counted from 1 since the start\n"
    "  --flip-to-pc WHERE    the same in the bytes the HP-71 sends\n"
    "  --flip-seed N         which bits flip, and where a rate hits (default 1)\n"
    "  --numbers             keep point values sent with \"5\" and \"10\" as numbers\n"
    "                        and send them back with 4 decimals (north, east)\n"
    "                        and 3 (elevation)\n"
    "  -h, --help            show this text\n"
    "  -V, --version         show the version\n"
    "\n"
    "Reply lines are counted from 1 since the start. SIGTERM or SIGINT ends it.\n";

namespace {

// Reads a plain decimal number of at least `minimum`. Signs, blanks and units are refused, so a
// field's -1 can come only from its default. A number below the minimum is still written to *out,
// so the result counts only when this returns true.
bool number(const std::string& text, int minimum, int* out) {
  // Nine digits at most keep the value at 999999999 or less, which fits an int, so stoi cannot
  // throw. Leading zeros count as digits too.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  *out = std::stoi(text);
  return *out >= minimum;
}

// Tells whether the argument after `option` belongs to it. Each name listed here needs its own
// branch in parseZebsimOptions(), because the last branch there takes whatever is left as
// --empty-line-ms.
bool takesValue(const std::string& option) {
  static const char* const kValued[] = {"--store",
                                        "--link",
                                        "--log",
                                        "--trace",
                                        "--baud",
                                        "--free-memory",
                                        "--name-error",
                                        "--silent-after",
                                        "--cut-line",
                                        "--no-line-end",
                                        "--garbage-line",
                                        "--quiet-ms",
                                        "--empty-line-ms",
                                        "--flip-to-hp71",
                                        "--flip-to-pc",
                                        "--flip-seed",
                                        "--stop-reading-after",
                                        "--stop-reading-ms"};
  for (const char* valued : kValued)
    if (option == valued) return true;
  return false;
}

}  // namespace

bool parseZebsimOptions(const std::vector<std::string>& args, ZebsimOptions* options,
                        std::string* err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // The loop goes on after --help, so a bad argument later on the line still makes the parse
    // fail.
    if (option == "--help" || option == "-h") {
      options->help = true;
      continue;
    }
    if (option == "--version" || option == "-V") {
      options->version = true;
      continue;
    }
    if (option == "--read-only") {
      options->readOnly = true;
      continue;
    }
    if (option == "--numbers") {
      options->sim.storeNumbers = true;
      continue;
    }
    // Sets the same field as --silent-after, so whichever of the two comes last on the line wins.
    if (option == "--silent") {
      options->sim.faults.silentAfter = 0;
      continue;
    }
    // Checked before looking for a value, so that an unknown option at the end of the line is
    // reported as unknown and not as lacking a value.
    if (!takesValue(option)) {
      return fail(err, "unknown option " + option);
    }
    if (i + 1 == args.size()) {
      return fail(err, option + " needs a value");
    }
    // The next argument is taken as it is, even when it looks like an option: "--store --numbers"
    // names a folder "--numbers".
    const std::string& value = args[++i];
    SimFaults& faults = options->sim.faults;
    bool ok = true;
    if (option == "--store") {
      options->storeDir = value;
    } else if (option == "--link") {
      options->linkPath = value;
    } else if (option == "--log") {
      options->logPath = value;
    } else if (option == "--trace") {
      options->tracePath = value;
    } else if (option == "--baud") {
      // Ten bits per character make 10 bit/s one character a second, the slowest accepted. Full
      // speed, 0, is had only by leaving the option out.
      ok = number(value, 10, &options->baud);
    } else if (option == "--free-memory") {
      ok = number(value, 0, &options->sim.freeMemory);
    } else if (option == "--name-error") {
      // The first "=" splits pattern from text, so "A*=ERR=1" gives the pattern "A*" and the text
      // "ERR=1". The pattern must not be empty, the text may be. Repeated options add up in the
      // order given, which is the order they are tried in.
      size_t equals = value.find('=');
      ok = equals != std::string::npos && equals > 0;
      if (ok)
        options->sim.nameErrors.push_back({value.substr(0, equals), value.substr(equals + 1)});
    } else if (option == "--silent-after") {
      ok = number(value, 0, &faults.silentAfter);
    } else if (option == "--cut-line") {
      // Reply lines count from 1 and 0 means no fault, hence the minimum of 1 for the faults tied
      // to one line.
      ok = number(value, 1, &faults.cutLine);
    } else if (option == "--no-line-end") {
      ok = number(value, 1, &faults.noLineEnd);
    } else if (option == "--garbage-line") {
      ok = number(value, 1, &faults.garbageLine);
    } else if (option == "--flip-to-hp71") {
      ok = parseFlipPlan(value, &options->flipToHp71);
    } else if (option == "--flip-to-pc") {
      ok = parseFlipPlan(value, &options->flipToPc);
    } else if (option == "--flip-seed") {
      // Eighteen digits stay below 2^64, so stoull cannot throw; number() would stop at nine.
      ok = !value.empty() && value.size() <= 18 &&
           value.find_first_not_of("0123456789") == std::string::npos;
      if (ok) options->flipSeed = std::stoull(value);
    } else if (option == "--stop-reading-after") {
      // 0 is allowed and stops the reading before the first byte.
      ok = number(value, 0, &options->stopReadingAfter);
    } else if (option == "--stop-reading-ms") {
      // 0 would mean stopped for good, which is what leaving the option out gives.
      ok = number(value, 1, &options->stopReadingMs);
    } else if (option == "--quiet-ms") {
      ok = number(value, 1, &options->quietMs);
    } else {
      ok = number(value, 1, &options->emptyLineMs);
    }
    if (!ok) {
      return fail(err, "bad value for " + option + ": " + value);
    }
  }
  return true;
}
