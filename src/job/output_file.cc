/*
 * Decides whether an output path may be written and looks after the temporary file that is to take
 * that path. temporary_ holds a name as long as there may be a file to delete: temporaryName()
 * sets it, and commit() and discard() clear it. The destructor discards, so a caller may simply
 * return on an error.
 */
#include "job/output_file.h"

#include "platform/fail.h"
#include "platform/paths.h"

bool OutputFile::mayWrite(const std::string& in, const std::string& out, bool force,
                          std::string* err) {
  FileIdentity input, output;
  // This stands before the test of `force`, so --force cannot replace the input. If either
  // identity cannot be had, the tests below decide.
  if (fileIdentity(in, &input) && fileIdentity(out, &output) && input == output)
    return fail(err, out + " is the input file " + in + ": name another output file");
  PathKind kind = pathKind(out, nullptr);
  if (kind == PathKind::Folder) return fail(err, out + " is a folder: name a file");
  if (kind != PathKind::None && !force)
    return fail(err, out + " exists: give --force to replace it");
  return true;
}

OutputFile::~OutputFile() { discard(); }

std::string OutputFile::temporaryName() {
  discard();
  // Tries OUT.part, then OUT.part1, OUT.part2 and so on.
  for (int n = 0;; ++n) {
    std::string name = out_ + ".part" + (n == 0 ? "" : std::to_string(n));
    if (!pathExists(name)) return temporary_ = name;
  }
}

bool OutputFile::commit(std::string* err) {
  if (!replaceFile(temporary_, out_, err)) {
    discard();
    return fail(err, "cannot give the new file the name " + out_ + ": " + *err);
  }
  // The file now stands under OUT's name; with the name cleared, the destructor has nothing to
  // delete.
  temporary_.clear();
  return true;
}

void OutputFile::discard() {
  if (!temporary_.empty()) removeFile(temporary_, nullptr);
  temporary_.clear();
}
