// Scenario verbs of master handlers, scene files, requesters, message boxes and files.
#include "Clipboard.h"
#include "Host.h"
#include "ProcessId.h"
#include "Requesters.h"
#include "Scenario.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace sim {

namespace {

// The one number of a verb that takes one, at least `least`.
std::string OneNumber(const VerbCall &c, int &value, const char *usage, int least) {
  // An empty string means success here, and other text is the refusal that the verb passes on. The
  // tests run in order: "remove-instance -1 x" reads -1, fails the range test and gets the usage
  // text before the surplus word is looked at.
  if (auto e = ReadInts(c, 0, 1, &value, usage); !e.empty())
    return e;
  if (value < least)
    return std::string(usage);
  return LeftOver(c, 1);
}

// Reads in binary mode, so byte counts and comparisons see the file as it is on disk, line ends
// included.
std::string ReadFile(const std::string &path, bool &ok) {
  std::ifstream in(path, std::ios::binary);
  // Taken before the copy below, so that an empty file still counts as readable: `ok` tells
  // whether the file opened, not whether it held anything.
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void AddDialogVerbs(Scenario &s) {
  // "cancel" and "fail" are reserved words here; a file that really has such a name can be given
  // as "./cancel".
  s.SetVerb("file-answer", [](VerbCall &c) {
    if (c.words.size() != 1)
      return std::string("usage: file-answer <path>|cancel|fail");
    const std::string &w = c.words[0];
    c.host.Dialogs().QueueFile(w == "cancel" ? FileAnswer{FileAnswer::Cancel, {}}
                               : w == "fail" ? FileAnswer{FileAnswer::Fail, {}}
                                             : FileAnswer{FileAnswer::Choose, w});
    return std::string();
  });
  s.SetVerb("color-answer", [](VerbCall &c) {
    // Filled part by part and queued only at the end, so a bad number in the second or third word
    // returns without queueing a half-read colour.
    ColorAnswer answer;
    if (c.words.size() == 3) {
      float *parts[] = {&answer.red, &answer.green, &answer.blue};
      for (size_t i = 0; i < 3; ++i) {
        char *end = nullptr;
        *parts[i] = std::strtof(c.words[i].c_str(), &end);
        // strtof stops at the first character it cannot use, so "0.5x" leaves `end` on the "x" and
        // is refused. An empty word leaves `end` on the terminator and needs its own test.
        if (c.words[i].empty() || *end)
          return NotANumber(c, c.words[i]);
      }
      answer.chosen = true;
    } else if (c.words.size() != 1 || c.words[0] != "cancel") {
      return std::string("usage: color-answer <red> <green> <blue>|cancel");
    }
    c.host.Dialogs().QueueColor(answer);
    return std::string();
  });
  s.SetVerb("show-clipboard", [](VerbCall &c) {
    if (auto e = LeftOver(c, 0); !e.empty())
      return e;
    c.host.Log().Add("clipboard " + QuoteText(GetClipboardText().c_str()));
    return std::string();
  });
  s.SetVerb("message-answer", [](VerbCall &c) {
    // With no word or several, `w` becomes empty, which matches none of the four answers and so
    // gets the usage text.
    const std::string w = c.words.size() == 1 ? c.words[0] : "";
    if (w != "ok" && w != "cancel" && w != "yes" && w != "no")
      return std::string("usage: message-answer ok|cancel|yes|no");
    // The four words come down to two results: "ok" and "yes" queue 1, "cancel" and "no" queue 0.
    c.host.Dialogs().QueueMessage(w == "ok" || w == "yes" ? 1 : 0);
    return std::string();
  });
}

void AddInstanceVerbs(Scenario &s) {
  s.SetVerb("clear-scene", [](VerbCall &c) {
    if (auto e = LeftOver(c, 0); !e.empty())
      return e;
    c.host.Masters().Clear();
    return std::string();
  });
  s.SetVerb("remove-instance", [](VerbCall &c) {
    int id = 0;
    if (auto e = OneNumber(c, id, "usage: remove-instance <id>", 0); !e.empty())
      return e;
    // Remove answers false for an id that no instance has, and the refusal repeats the word as the
    // scenario wrote it.
    return c.host.Masters().Remove(id) ? std::string() : "no instance #" + c.words[0];
  });
  s.SetVerb("open-interface", [](VerbCall &c) {
    int id = 0;
    if (auto e = OneNumber(c, id, "usage: open-interface <id>|0", 0); !e.empty())
      return e;
    // Id 0 passes the range test on purpose: it opens the interface with a null instance. A result
    // of 0 or more from the activation counts as success.
    return c.host.Masters().OpenInterface(id) < 0 ? "no instance #" + c.words[0] : std::string();
  });
  s.SetVerb("save-scene", [](VerbCall &c) {
    if (c.words.size() != 1)
      return std::string("usage: save-scene <file>");
    return c.host.Masters().SaveScene(c.words[0]) ? std::string() : "cannot write " + c.words[0];
  });
  s.SetVerb("load-scene", [](VerbCall &c) {
    if (c.words.size() != 1)
      return std::string("usage: load-scene <file>");
    std::string error;
    return c.host.Masters().LoadScene(c.words[0], &error)
               ? std::string()
               : "load-scene " + c.words[0] + ": " + error;
  });
  s.SetVerb("state-read-fails", [](VerbCall &c) {
    int n = 0;
    if (auto e = OneNumber(c, n, "usage: state-read-fails <n>", 1); !e.empty())
      return e;
    // Counted from 1, which is why the verb refuses 0: in the fault record 0 stands for no failing
    // read.
    c.host.Masters().Faults().failingRead = n;
    return std::string();
  });
  s.SetVerb("state-truncate", [](VerbCall &c) {
    int n = 0;
    if (auto e = OneNumber(c, n, "usage: state-truncate <bytes>", 0); !e.empty())
      return e;
    // 0 is a real request here and leaves the state without a single byte. The value for "no
    // truncation" is -1, which the range test keeps out.
    c.host.Masters().Faults().truncateAt = n;
    return std::string();
  });
}

std::string g_workFolderSetting; // layout-sim's --work-dir; empty for a temporary folder
// Set by the first work-folder line that finds no setting. While it is not empty, later lines
// reuse this folder, and RemoveWorkFolder has something to delete.
std::filesystem::path g_temporaryWorkFolder;
std::filesystem::path g_workFolder; // made by the last work-folder line

// The file that marks a work folder as made by layout-sim: only such a folder is emptied.
const char kWorkFolderMarker[] = ".layout-sim-work-folder";

// Picks a path without making or remembering anything: the setting wins, then the temporary folder
// already in use, then an unused name. The work-folder verb is what records a new name, so asking
// for the path beforehand has no lasting effect.
std::filesystem::path WorkFolderPath() {
  namespace fs = std::filesystem;
  if (!g_workFolderSetting.empty())
    return g_workFolderSetting;
  if (!g_temporaryWorkFolder.empty())
    return g_temporaryWorkFolder;
  // One folder per process, since runs of other checkouts may play at the same time, and a fresh
  // one: a folder that an ended process with the same id left behind is not this run's to empty.
  std::error_code error;
  // For process 4711 the first candidate ends in "layout-sim-work-4711"; if that exists,
  // "layout-sim-work-4711-1" is tried, then "-2" and so on.
  const fs::path base =
      fs::temp_directory_path(error) / ("layout-sim-work-" + std::to_string(ProcessId()));
  fs::path folder = base;
  for (int n = 1; n < 1000 && fs::exists(folder, error); ++n)
    folder = base.string() + "-" + std::to_string(n);
  return folder;
}

// Makes the folder, or empties one that carries the marker; refuses, touching nothing, a folder
// without it that holds anything.
std::string PrepareWorkFolder(const std::filesystem::path &folder) {
  namespace fs = std::filesystem;
  // Has to come before the first change on disk: everything below either deletes entries or writes
  // the marker.
  if (auto refusal = CheckWorkFolder(folder.string()); !refusal.empty())
    return refusal;
  std::error_code error;
  if (fs::exists(folder / kWorkFolderMarker, error)) {
    // The entries are gathered first and deleted afterwards, because it is unspecified whether a
    // directory iterator notices entries that vanish while it runs.
    std::vector<fs::path> entries;
    for (const auto &entry : fs::directory_iterator(folder, error))
      entries.push_back(entry.path());
    for (const fs::path &entry : entries) {
      // This takes the marker along with the rest, so it is written anew below.
      fs::remove_all(entry, error);
      if (error)
        return "cannot empty the work folder " + folder.string() + ": " + error.message();
    }
  }
  // Makes missing parents too, and is no error when the folder is already there, as it is after
  // emptying.
  fs::create_directories(folder, error);
  std::ofstream marker(folder / kWorkFolderMarker, std::ios::binary);
  marker << "layout-sim empties this folder when a scenario asks for its work folder\n";
  // Both steps are judged together: if the folder could not be made, the marker cannot be written
  // either. The system's reason is added when the folder step gave one; a failed marker alone has
  // none to add.
  if (error || !marker)
    return "cannot make the work folder " + folder.string() +
           (error ? ": " + error.message() : std::string());
  return "";
}

void AddFileVerbs(Scenario &s) {
  s.SetVerb("work-folder", [](VerbCall &c) {
    namespace fs = std::filesystem;
    if (auto e = LeftOver(c, 0); !e.empty())
      return e;
    const fs::path folder = WorkFolderPath();
    // Recorded before the folder is prepared, so that the next work-folder line comes back to the
    // same path instead of picking a fresh one.
    if (g_workFolderSetting.empty() && g_temporaryWorkFolder.empty()) {
      g_temporaryWorkFolder = folder;
      // A static local is initialised once, so the exit handler is registered once, however many
      // work-folder lines are played.
      static const bool removedAtExit = std::atexit(RemoveWorkFolder) == 0;
      (void)removedAtExit; // the temporary folder goes with the process
    }
    if (auto error = PrepareWorkFolder(folder); !error.empty())
      return error;
    std::error_code error;
    // From here on, relative paths in the other file verbs mean files in the work folder, and
    // list-files lists it.
    fs::current_path(folder, error);
    g_workFolder = folder;
    return error ? "cannot work in " + folder.string() + ": " + error.message() : std::string();
  });
  s.SetVerb("make-folder", [](VerbCall &c) {
    if (c.words.size() != 1)
      return c.words.empty() ? std::string("usage: make-folder <path>") : LeftOver(c, 1);
    std::error_code error;
    std::filesystem::create_directories(c.words[0], error);
    // A folder that already exists is a success, since create_directories reports no error for it.
    return error ? "make-folder: cannot make " + c.words[0] + ": " + error.message()
                 : std::string();
  });
  s.SetVerb("copy-file", [](VerbCall &c) {
    if (c.words.size() != 2)
      return c.words.size() < 2
                 ? std::string("usage: copy-file <file beside the scenario> <target>")
                 : LeftOver(c, 2);
    namespace fs = std::filesystem;
    std::error_code error;
    // The source is looked up beside the scenario, while the target is used as written and so is
    // relative to the current folder. An absolute source path replaces the scenario's folder, as
    // operator/ does.
    const fs::path source = fs::path(c.baseDir) / c.words[0];
    // The refusal has a reason in each case: the system's error if there is one, "it is no file"
    // for something like a folder, and the standard "no such file" text for a missing path.
    if (!fs::is_regular_file(source, error))
      return "copy-file: cannot copy " + c.words[0] + ": " +
             (error ? error.message()
              : fs::exists(source, error)
                  ? std::string("it is no file")
                  : std::make_error_code(std::errc::no_such_file_or_directory).message());
    // Without this option a target left by an earlier copy would make the call fail.
    fs::copy_file(source, c.words[1], fs::copy_options::overwrite_existing, error);
    return error ? "copy-file: cannot copy " + c.words[0] + " to " + c.words[1] + ": " +
                       error.message()
                 : std::string();
  });
  // The two paths start from different places: the first from the current folder, the second from
  // the scenario's.
  s.SetVerb("compare-file", [](VerbCall &c) {
    if (c.words.size() != 2)
      return std::string("usage: compare-file <path> <file beside the scenario>");
    bool made = false, expected = false;
    const std::string bytes = ReadFile(c.words[0], made);
    const std::string golden =
        ReadFile((std::filesystem::path(c.baseDir) / c.words[1]).string(), expected);
    // The two flags are needed beside the comparison: two files that cannot be opened both read as
    // empty and would otherwise count as equal.
    if (!made || !expected || bytes != golden)
      return "file " + c.words[0] + " differs from " + c.words[1];
    c.host.Log().Add("file " + QuoteText(c.words[0].c_str()) + " equals " +
                     QuoteText(c.words[1].c_str()) + ", " + std::to_string(bytes.size()) +
                     " bytes");
    return std::string();
  });
  s.SetVerb("list-files", [](VerbCall &c) {
    namespace fs = std::filesystem;
    if (auto e = LeftOver(c, 0); !e.empty())
      return e;
    std::error_code error;
    std::vector<std::pair<std::string, uintmax_t>> files;
    // Looks at the folder's own entries without going down into subfolders. The marker is left
    // out, so a freshly prepared work folder lists nothing.
    for (const auto &entry : fs::directory_iterator(fs::current_path(error), error))
      if (entry.is_regular_file(error) && entry.path().filename() != kWorkFolderMarker)
        files.emplace_back(entry.path().filename().string(), entry.file_size(error));
    // Directory order is unspecified; sorting by name keeps the transcript the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const auto &[name, size] : files)
      c.host.Log().Add("file " + QuoteText(name.c_str()) + " " + std::to_string(size) + " bytes");
    return std::string();
  });
  s.SetVerb("show-file", [](VerbCall &c) {
    if (c.words.size() != 1)
      return std::string("usage: show-file <path>");
    bool ok = false;
    const std::string bytes = ReadFile(c.words[0], ok);
    const std::string name = QuoteText(c.words[0].c_str());
    // A missing file is a line in the transcript and not an error, so a scenario can show that a
    // file is absent and go on.
    if (!ok) {
      c.host.Log().Add("file " + name + " missing");
      return std::string();
    }
    c.host.Log().Add("file " + name + " " + std::to_string(bytes.size()) + " bytes");
    std::istringstream lines(bytes);
    // A line end at the close of the file starts no further line: "a\nb\n" logs "a" and "b". A
    // carriage return before the line end stays part of the line.
    for (std::string line; std::getline(lines, line);)
      c.host.Log().Add("| " + QuoteText(line.c_str()));
    return std::string();
  });
}

} // namespace

// Answers an empty string when the folder may be used, else the reason for refusing it, and
// changes nothing on disk. An empty name asks about the folder that a work-folder line would use
// now.
std::string CheckWorkFolder(const std::string &name) {
  namespace fs = std::filesystem;
  const fs::path folder = name.empty() ? WorkFolderPath() : fs::path(name);
  std::error_code error;
  // A missing folder is acceptable, because PrepareWorkFolder makes it.
  if (!fs::exists(folder, error))
    return "";
  if (!fs::is_directory(folder, error))
    return "the work folder " + folder.string() + " is no folder";
  if (fs::exists(folder / kWorkFolderMarker, error) || fs::is_empty(folder, error))
    return "";
  return "the work folder " + folder.string() +
         " is not empty and was not made by layout-sim (it has no " + kWorkFolderMarker +
         "): refused, nothing in it was touched";
}

// The path is made absolute at once because the work-folder verb changes the current folder. A
// relative "out" would otherwise mean "out/out" on the second such line. If that fails, the text
// is kept as given; an empty text selects the temporary folder.
void SetWorkFolder(const std::string &folder) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  g_workFolderSetting = folder.empty() || error ? folder : absolute.string();
}

// Empty until a work-folder line has prepared its folder.
std::string WorkFolder() {
  return g_workFolder.string();
}

// Removes the temporary folder alone; one named through SetWorkFolder stays. Clearing the path at
// the end makes a second call, such as the one at exit, do nothing.
void RemoveWorkFolder() {
  namespace fs = std::filesystem;
  if (g_temporaryWorkFolder.empty())
    return;
  std::error_code error;
  // Windows cannot remove the folder a process is working in.
  fs::current_path(g_temporaryWorkFolder.parent_path(), error);
  fs::remove_all(g_temporaryWorkFolder, error);
  g_temporaryWorkFolder.clear();
}

void AddMasterVerbs(Scenario &s) {
  AddDialogVerbs(s);
  AddInstanceVerbs(s);
  AddFileVerbs(s);
}

} // namespace sim
