/*
 * Turns the command-line arguments into a JobOptions and holds the usage and help texts. Parsing
 * runs in two stages: one pass over the arguments checks each option's own value and gathers the
 * operands, then the command is taken from the first operand and the options are checked against
 * it. Options may therefore stand before, between or after the operands. The first error found
 * ends the parse with its reason in *error, and *o may then be partly filled.
 */
#include "job/job_options.h"

#include "job/job_formats.h"

namespace {

// The comparison is exact, case included: "pnezd" is not "PNEZD".
bool oneOf(const std::string& value, std::initializer_list<const char*> choices) {
  for (const char* c : choices)
    if (value == c) return true;
  return false;
}

}  // namespace

bool parseJobOptions(const std::vector<std::string>& args, JobOptions* o, std::string* error) {
  *o = JobOptions();
  std::vector<std::string> operands;
  bool optionsEnd = false;
  // These record that an option was given, which the values cannot show: "--layout PNEZD" repeats
  // the default, yet must still be refused for an output that is not csv.
  bool layoutGiven = false, unitsGiven = false, widthGiven = false, separatorGiven = false,
       labelsGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    // A lone "-" and an empty argument are too short to be options and count as operands, as does
    // everything after "--".
    if (optionsEnd || a.size() < 2 || a[0] != '-') {
      operands.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnd = true;
      continue;
    }
    // Help and version end the parse at once, without a command and without a look at later
    // arguments. "-h --bogus" succeeds, while "--bogus -h" fails at its first argument.
    if (a == "-h" || a == "--help") {
      o->action = JobOptions::Help;
      return true;
    }
    if (a == "-V" || a == "--version") {
      o->action = JobOptions::Version;
      return true;
    }
    std::string value;
    bool hasValue = false;
    size_t eq = a.find('=');
    // Splits at the first '=', so a value may hold further ones. A single-dash argument is not
    // split and ends as an unknown option.
    if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      hasValue = true;
    }
    bool takesValue = oneOf(a, {"--to", "--width", "--layout", "--units", "--labels"});
    if (takesValue && !hasValue) {
      if (i + 1 == args.size()) {
        *error = "option " + a + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like: "--width --force" makes "--force" the
      // width, which the digit check then refuses.
      value = args[++i];
    } else if (!takesValue && hasValue) {
      *error = "option " + a + " takes no value";
      return false;
    }
    if (a == "--to") {
      if (!isJobFormat(value)) {
        *error = "--to takes fixed, csv, dxf or landxml, not '" + value + "'";
        return false;
      }
      o->to = value;
    } else if (a == "--width") {
      // At most two digits reach std::stoi, so it can neither throw nor overflow. Any other text
      // becomes 0, which the range check below refuses together with numbers such as 9 or 41.
      bool digits = !value.empty() && value.size() <= 2 &&
                    value.find_first_not_of("0123456789") == std::string::npos;
      o->width = digits ? std::stoi(value) : 0;
      if (o->width < 10 || o->width > 40) {
        *error = "--width takes a description width from 10 to 40, not '" + value + "'";
        return false;
      }
      widthGiven = true;
    } else if (a == "--layout") {
      if (!oneOf(value, {"PNEZD", "PENZD", "PNEZ", "PENZ"})) {
        *error = "--layout takes PNEZD, PENZD, PNEZ or PENZ, not '" + value + "'";
        return false;
      }
      o->layout = value;
      layoutGiven = true;
    } else if (a == "--tab" || a == "--space") {
      char separator = a == "--tab" ? '\t' : ' ';
      // Giving the same separator twice is accepted; only a change from one to the other is an
      // error.
      if (separatorGiven && o->separator != separator) {
        *error = "--tab and --space exclude each other";
        return false;
      }
      o->separator = separator;
      separatorGiven = true;
    } else if (a == "--header") {
      o->header = true;
    } else if (a == "--units") {
      if (!oneOf(value, {"metre", "foot"})) {
        *error = "--units takes metre or foot, not '" + value + "'";
        return false;
      }
      o->units = value;
      unitsGiven = true;
    } else if (a == "--labels") {
      if (!oneOf(value, {"number", "description", "both"})) {
        *error = "--labels takes number, description or both, not '" + value + "'";
        return false;
      }
      o->labels = value;
      labelsGiven = true;
    } else if (a == "--force") {
      o->force = true;
    } else {
      *error = "unknown option " + args[i];
      // args[i] is still the option itself here, since only options that take a value move i on.
      return false;
    }
  }
  if (operands.empty()) {
    *error = "no command: info, convert or plot";
    return false;
  }
  std::string command = operands[0];
  // The number of file operands: info reads one file, the other commands also write one. An
  // unknown command gets 2 as well, but returns before the count is used.
  size_t files = command == "info" ? 1 : 2;
  if (command == "info") {
    o->action = JobOptions::Info;
  } else if (command == "convert") {
    o->action = JobOptions::Convert;
  } else if (command == "plot") {
    o->action = JobOptions::Plot;
  } else {
    *error = "unknown command '" + command + "': info, convert or plot";
    return false;
  }
  // The command itself is operands[0], hence the one more.
  if (operands.size() != files + 1) {
    *error = command + (files == 1 ? " takes one FILE" : " takes IN and OUT");
    return false;
  }
  o->in = operands[1];
  if (files == 2) o->out = operands[2];
  // --to and --header need no flag of their own, because they start out empty and false.
  bool convertOptions =
      !o->to.empty() || widthGiven || layoutGiven || separatorGiven || o->header || unitsGiven;
  // This can be checked only now, since an option may come before the command it belongs to.
  if (o->action != JobOptions::Convert && convertOptions) {
    *error = "--to, --width, --layout, --tab, --space, --header and --units are for convert";
    return false;
  }
  if (o->action == JobOptions::Info && o->force) {
    *error = "--force is for convert and plot";
    return false;
  }
  if (o->action != JobOptions::Plot && labelsGiven) {
    *error = "--labels is for plot";
    return false;
  }
  if (o->action == JobOptions::Convert) {
    // A format given with --to wins over the one that OUT's name suggests.
    if (o->to.empty()) o->to = formatOfName(o->out);
    if (o->to.empty()) {
      *error = "the output format does not follow from the name " + o->out +
               ": give --to fixed, csv, dxf or landxml";
      return false;
    }
    // The format checks come after o->to is settled, so they hold equally for a format taken from
    // the name: "--width 20" with an output resolved to csv is refused.
    if (widthGiven && o->to != "fixed") {
      *error = "--width is for fixed-record output";
      return false;
    }
    if ((layoutGiven || separatorGiven || o->header) && o->to != "csv") {
      *error = "--layout, --tab, --space and --header are for comma-separated output";
      return false;
    }
    if (unitsGiven && o->to != "landxml") {
      *error = "--units is for LandXML output";
      return false;
    }
  }
  return true;
}

std::string jobUsageText() {
  return "Usage: linkjob info FILE\n"
         "       linkjob convert [--to FORMAT] [--width N] [--layout LAYOUT] [--tab | --space]\n"
         "                       [--header] [--units metre|foot] [--force] IN OUT\n"
         "       linkjob plot [--labels number|description|both] [--force] IN OUT.svg\n"
         "       linkjob -h | --help | -V | --version\n";
}

// Repeats the choices, ranges and defaults that parseJobOptions and JobOptions hold, so a change
// there needs one here too.
std::string jobHelpText() {
  return jobUsageText() +
         "\n"
         "Tells what a coordinate or figure file of linkfix or linkcsv holds, converts it\n"
         "to what CAD and survey software open, and draws it. No value is changed\n"
         "without a word on standard error.\n"
         "\n"
         "  info FILE            the file's kind, its points and their range, the missing\n"
         "                       numbers, empty records, numbers stored more than once,\n"
         "                       points without elevation, the extent and every line\n"
         "                       that is not a point\n"
         "  convert IN OUT       writes IN's points to the new file OUT in the format of\n"
         "                       OUT's extension (.crd, .csv or .txt, .dxf, .xml)\n"
         "  plot IN OUT.svg      draws IN's points as an SVG picture\n"
         "  --to FORMAT          the output format: fixed, csv, dxf or landxml\n"
         "  --width N            fixed: the description width, 10 to 40 (default: the\n"
         "                       longest description's)\n"
         "  --layout LAYOUT      csv: the order of the fields, PNEZD (default), PENZD,\n"
         "                       PNEZ or PENZ (point, north, east, elevation,\n"
         "                       description)\n"
         "  --tab                csv: fields divided by tabs instead of commas\n"
         "  --space              csv: fields divided by blanks instead of commas\n"
         "  --header             csv: a header row first\n"
         "  --units UNIT         landxml: metre (default) or foot\n"
         "  --labels WHAT        plot: number (default), description or both beside\n"
         "                       each mark\n"
         "  --force              replace an existing OUT\n"
         "  -h, --help           show this text\n"
         "  -V, --version        show the version\n"
         "  --                   end of the options\n"
         "\n"
         "Exit status: 0 when every point went over unchanged, 1 when something was told\n"
         "or failed, 2 for a usage error.\n";
}
