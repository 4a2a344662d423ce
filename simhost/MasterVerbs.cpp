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

// The whole text must be a number, so "12a" fails. Empty text needs its own test, because strtol
// then stops at the terminator as if all had been read. value is written even on failure.
bool ParseNumber(const std::string &text, long &value) {
  char *end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && end && *end == 0;
}

// Binary mode keeps line ends as they are, so sizes and comparisons count the bytes on disk. ok
// tells an empty file from one that could not be opened.
std::string ReadFile(const std::string &path, bool &ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void AddDialogVerbs(Scenario &s) {
  s.SetVerb("file-answer", [](VerbCall &c) {
    if (c.words.size() != 1)
      return std::string("usage: file-answer <path>|cancel|fail");
    const std::string &w = c.words[0];
    // The words cancel and fail are reserved; anything else is taken as the path to choose,
    // without checking that it exists.
    c.host.Dialogs().QueueFile(w == "cancel" ? FileAnswer{FileAnswer::Cancel, {}}
                               : w == "fail" ? FileAnswer{FileAnswer::Fail, {}}
                                             : FileAnswer{FileAnswer::Choose, w});
    return std::string();
  });
  s.SetVerb("color-answer", [](VerbCall &c) {
    ColorAnswer answer;
    if (c.words.size() == 3) {
      // The parts are parsed in order straight into the answer, which is queued only after all
      // three succeed, so a malformed line leaves the queue as it was.
      float *parts[] = {&answer.red, &answer.green, &answer.blue};
      for (size_t i = 0; i < 3; ++i) {
        char *end = nullptr;
        *parts[i] = std::strtof(c.words[i].c_str(), &end);
        if (c.words[i].empty() || *end)
          return std::string("usage: color-answer <red> <green> <blue>|cancel");
      }
      answer.chosen = true;
    } else if (c.words.size() != 1 || c.words[0] != "cancel") {
      return std::string("usage: color-answer <red> <green> <blue>|cancel");
    }
    c.host.Dialogs().QueueColor(answer);
    return std::string();
  });
  s.SetVerb("show-clipboard", [](VerbCall &c) {
    c.host.Log().Add("clipboard " + QuoteText(GetClipboardText().c_str()));
    return std::string();
  });
  s.SetVerb("message-answer", [](VerbCall &c) {
    // A wrong number of words becomes an empty answer, which the next test refuses with the usage
    // text.
    const std::string w = c.words.size() == 1 ? c.words[0] : "";
    if (w != "ok" && w != "cancel" && w != "yes" && w != "no")
      return std::string("usage: message-answer ok|cancel|yes|no");
    // ok and yes both queue 1, cancel and no both 0, so one pair of values serves either kind of
    // box.
    c.host.Dialogs().QueueMessage(w == "ok" || w == "yes" ? 1 : 0);
    return std::string();
  });
}

void AddInstanceVerbs(Scenario &s) {
  // Clears the master-handler instances and leaves the items in place, whereas the ClearScene
  // command empties the scene as well.
  s.SetVerb("clear-scene", [](VerbCall &c) {
    c.host.Masters().Clear();
    return std::string();
  });
  s.SetVerb("remove-instance", [](VerbCall &c) {
    long id = 0;
    if (c.words.size() != 1 || !ParseNumber(c.words[0], id))
      return std::string("usage: remove-instance <id>");
    return c.host.Masters().Remove(static_cast<int>(id)) ? std::string()
                                                         : "no instance #" + c.words[0];
  });
  s.SetVerb("open-interface", [](VerbCall &c) {
    long id = 0;
    if (c.words.size() != 1 || !ParseNumber(c.words[0], id))
      return std::string("usage: open-interface <id>|0");
    // A negative result is reported as a missing instance; zero and above count as success.
    return c.host.Masters().OpenInterface(static_cast<int>(id)) < 0 ? "no instance #" + c.words[0]
                                                                    : std::string();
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
    long n = 0;
    // Counts from 1, so 0 is refused. The verb merely stores the number in the fault settings and
    // reads nothing itself.
    if (c.words.size() != 1 || !ParseNumber(c.words[0], n) || n < 1)
      return std::string("usage: state-read-fails <n>");
    c.host.Masters().Faults().failingRead = static_cast<int>(n);
    return std::string();
  });
  s.SetVerb("state-truncate", [](VerbCall &c) {
    long n = 0;
    // Unlike the count above, 0 is accepted here.
    if (c.words.size() != 1 || !ParseNumber(c.words[0], n) || n < 0)
      return std::string("usage: state-truncate <bytes>");
    c.host.Masters().Faults().truncateAt = n;
    return std::string();
  });
}

std::string g_workFolderSetting; // layout-sim's --work-dir; empty for a temporary folder
// Set only when the folder lies under the system's temporary folder, which is how RemoveWorkFolder
// knows to leave a chosen --work-dir in place.
std::filesystem::path g_temporaryWorkFolder;
std::filesystem::path g_workFolder; // made by the last work-folder line

void AddFileVerbs(Scenario &s) {
  s.SetVerb("work-folder", [](VerbCall &) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = g_workFolderSetting;
    if (folder.empty()) {
      // One folder per process: runs of other checkouts may play at the same time.
      folder = fs::temp_directory_path(error) / ("layout-sim-work-" + std::to_string(ProcessId()));
      g_temporaryWorkFolder = folder;
    }
    // Starts every run from an empty folder. This wipes a folder given by --work-dir too, so it
    // must hold nothing worth keeping.
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    fs::current_path(folder, error);
    g_workFolder = folder;
    // The error tested is that of the last step, entering the folder, which also fails when the
    // folder could not be made.
    return error ? "cannot make the work folder: " + error.message() : std::string();
  });
  s.SetVerb("copy-file", [](VerbCall &c) {
    if (c.words.size() != 2)
      return std::string("usage: copy-file <file beside the scenario> <target>");
    bool ok = false;
    // The source is found beside the scenario, while the target is relative to the current folder,
    // which is the work folder once a work-folder line has run.
    const std::string bytes =
        ReadFile((std::filesystem::path(c.baseDir) / c.words[0]).string(), ok);
    std::ofstream out(c.words[1], std::ios::binary);
    out << bytes;
    return ok && out ? std::string() : "cannot copy " + c.words[0];
  });
  s.SetVerb("compare-file", [](VerbCall &c) {
    if (c.words.size() != 2)
      return std::string("usage: compare-file <path> <file beside the scenario>");
    bool made = false, expected = false;
    const std::string bytes = ReadFile(c.words[0], made);
    const std::string golden =
        ReadFile((std::filesystem::path(c.baseDir) / c.words[1]).string(), expected);
    // Both files must open, so two missing files do not pass as equal. The comparison is byte for
    // byte, line ends included.
    if (!made || !expected || bytes != golden)
      return "file " + c.words[0] + " differs from " + c.words[1];
    c.host.Log().Add("file " + QuoteText(c.words[0].c_str()) + " equals " +
                     QuoteText(c.words[1].c_str()) + ", " + std::to_string(bytes.size()) +
                     " bytes");
    return std::string();
  });
  s.SetVerb("list-files", [](VerbCall &c) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<std::pair<std::string, uintmax_t>> files;
    for (const auto &entry : fs::directory_iterator(fs::current_path(error), error))
      if (entry.is_regular_file(error))
        files.emplace_back(entry.path().filename().string(), entry.file_size(error));
    // Directory order is unspecified; sorting by name keeps the transcript the same from run to
    // run. Subfolders are neither listed nor entered.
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
    // A missing file is logged and not returned as an error, so a scenario can show that a file is
    // absent and play on.
    if (!ok) {
      c.host.Log().Add("file " + name + " missing");
      return std::string();
    }
    c.host.Log().Add("file " + name + " " + std::to_string(bytes.size()) + " bytes");
    std::istringstream lines(bytes);
    // A final line break adds no empty line: "a", break, "b", break gives two lines.
    for (std::string line; std::getline(lines, line);)
      c.host.Log().Add("| " + QuoteText(line.c_str()));
    return std::string();
  });
}

} // namespace

// Made absolute at once because work-folder changes the current folder: a relative "out" would
// mean out/out at the second such line. Empty stays empty, which selects the temporary folder.
void SetWorkFolder(const std::string &folder) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  g_workFolderSetting = folder.empty() || error ? folder : absolute.string();
}

// Empty until a work-folder line has run.
std::string WorkFolder() {
  return g_workFolder.string();
}

void RemoveWorkFolder() {
  namespace fs = std::filesystem;
  if (g_temporaryWorkFolder.empty())
    return;
  std::error_code error;
  // Windows cannot remove the folder a process is working in.
  fs::current_path(g_temporaryWorkFolder.parent_path(), error);
  fs::remove_all(g_temporaryWorkFolder, error);
  // Forgetting the path makes a second call do nothing.
  g_temporaryWorkFolder.clear();
}

void AddMasterVerbs(Scenario &s) {
  AddDialogVerbs(s);
  AddInstanceVerbs(s);
  AddFileVerbs(s);
}

} // namespace sim
