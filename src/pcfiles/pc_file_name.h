#ifndef PCFILES_PC_FILE_NAME_H_
#define PCFILES_PC_FILE_NAME_H_

#include <functional>
#include <string>
#include <vector>

struct ProgramContext;

/// What a PC file prompt is for.
enum class PcFileRole {
  Source,                 ///< the file must exist and be readable
  TextDestination,        ///< an existing file is replaced after askOverwrite
  CoordinateDestination,  ///< an existing file is replaced after askDelete
};

/// A name the operator gave at a PC file prompt.
struct PcFileAnswer {
  /// The operator typed nothing: the transfer is abandoned.
  bool abandoned = false;
  /// The name as typed, upper-cased: what is shown and reported.
  std::string name;
  /// Where the name leads on this system (see resolvePcPath).
  std::string path;
};

/// A caller's last word on an accepted name (creating the destination, a
/// further check of a source): true accepts it; false refuses it, and the
/// reason it gives in *refusal becomes the message above the prompt, which
/// comes again.
typedef std::function<bool(const PcFileAnswer&, std::string* refusal)> PcFileAcceptor;

/// The structural check of an upper-cased name: at most 12 characters after
/// the last backslash, at most one dot, not in the first position, at most 8
/// characters before it and 3 after it (8 without a dot). Sets
/// pendingMessage to "Bad file name" and, on a line of its own below, why,
/// when it fails. Touches no file.
bool checkPcFileName(ProgramContext& ctx, const std::string& name);

/// True when the name leads to a regular file that can be opened for
/// reading; it is closed again at once. Every failure counts as absent and
/// nothing is reported.
bool pcFileExists(const std::string& name);

/// The prompt loop of every PC file name: clears the screen, shows the
/// pending message, then `heading`, then the prompt; upper-cases the answer,
/// checks it and, by role, insists on an existing source or guards an
/// existing destination with askOverwrite or askDelete. `accept`, when given,
/// has the last word on a name that passed. Returns the accepted name, or
/// `abandoned` for an empty answer.
PcFileAnswer askPcFileName(ProgramContext& ctx, const std::string& prompt, PcFileRole role,
                           const PcFileAcceptor& accept = nullptr,
                           const std::vector<std::string>& heading = {});

/// "NAME already exists." / "Do you wish to overwrite it?", redrawn with a
/// beep until Y or N. Y deletes the file at `path` and returns true; N
/// returns false. A deletion that fails returns false with the system's
/// reason in pendingMessage, and nothing else is touched.
bool askOverwrite(ProgramContext& ctx, const std::string& name, const std::string& path);

/// The same with "Do you wish to delete it? (Y/N)", asked once; other keys
/// are passed over.
bool askDelete(ProgramContext& ctx, const std::string& name, const std::string& path);

#endif  // PCFILES_PC_FILE_NAME_H_
