#ifndef JOB_OUTPUT_FILE_H_
#define JOB_OUTPUT_FILE_H_

#include <string>

/// The file a command writes, made under a temporary name beside it and
/// given its name only when it is whole, so that a cut run leaves nothing
/// half written under that name.
class OutputFile {
 public:
  /// Whether `out` may be written for input `in`: never the input file
  /// itself (under any name or link), never a folder, an existing file only
  /// with `force`. False with the reason in *err.
  static bool mayWrite(const std::string& in, const std::string& out, bool force, std::string* err);

  explicit OutputFile(std::string out) : out_(std::move(out)) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Deletes the temporary file unless it was renamed into place.
  ~OutputFile();

  /// A name beside OUT that nothing stands at yet, for the writer to create.
  std::string temporaryName();
  /// Gives the written temporary file OUT's name. False with the reason in
  /// *err; the temporary file is then deleted.
  bool commit(std::string* err);
  /// Deletes the temporary file.
  void discard();

 private:
  std::string out_;
  std::string temporary_;
};

#endif  // JOB_OUTPUT_FILE_H_
