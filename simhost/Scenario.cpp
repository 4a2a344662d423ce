/*
 * Reads scenario text line by line and runs the verb each line names. The constructor fills the
 * verb map; Play looks the first word up there, passes the split words and the raw rest to the
 * verb, and then collects the problems the panels noted meanwhile. PlayFile wraps Play with a
 * change of the process's current folder and back. The first failure ends the run and leaves its
 * text in m_error.
 */
#include "Scenario.h"

#include "Host.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sim {

// SetVerb replaces an entry of the same name, so a later group would win over an earlier one.
Scenario::Scenario() {
  AddCoreVerbs(*this);
  AddSceneVerbs(*this);
  AddMasterVerbs(*this);
  AddPanelVerbs(*this);
  AddViewVerbs(*this);
  AddRingVerbs(*this);
}

std::vector<std::string> Scenario::SplitWords(const std::string &text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
      ++i;
    if (i >= text.size())
      break;
    const size_t start = i;
    if (text[i] == '"') {
      // A backslash skips the byte after it, so an escaped quote does not end the word. The bytes
      // are only unescaped once the word is cut out.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\' && i + 1 < text.size())
          ++i;
      // For "a b" in quotes at 0, i stops at 4 and the word is the 3 bytes from 1. Two quotes side
      // by side give an empty word.
      words.push_back(UnescapeText(std::string_view(text).substr(start + 1, i - start - 1)));
      ++i;
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t')
        ++i;
      words.push_back(UnescapeText(std::string_view(text).substr(start, i - start)));
    }
  }
  return words;
}

bool Scenario::Play(Host &host, const std::string &text, const std::string &baseDir) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Skipped lines count too, so the number in an error matches the line in the file.
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#')
      continue;
    line = line.substr(start);
    const size_t blank = line.find_first_of(" \t");
    const std::string verb = line.substr(0, blank);
    std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    rest.erase(0, rest.find_first_not_of(" \t"));
    const auto it = m_verbs.find(verb);
    if (it == m_verbs.end()) {
      m_error = "line " + std::to_string(number) + ": unknown verb '" + verb + "'";
      return false;
    }
    VerbCall call{host, SplitWords(rest), rest, baseDir};
    const std::string error = it->second(call);
    // Taken after every verb, so a stale handle or similar problem is charged to the line that
    // caused it. The verb's own error has precedence, then the first problem.
    const std::vector<std::string> problems = host.Panels().TakeProblems();
    if (!error.empty() || !problems.empty()) {
      m_error = "line " + std::to_string(number) + ": " + (error.empty() ? problems[0] : error);
      return false;
    }
  }
  return true;
}

bool Scenario::PlayFile(Host &host, const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    m_error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Relative paths name files in the scenario's folder until a `work-folder` line: the host
  // plays in it, so that the module's own file names (File list paths) resolve the same way.
  namespace fs = std::filesystem;
  std::error_code error;
  // Made absolute before the folder changes, as a relative path would mean another place
  // afterwards.
  const fs::path folder = fs::absolute(fs::path(path), error).parent_path();
  const fs::path previous = fs::current_path(error);
  if (!error)
    fs::current_path(folder, error);
  if (error) {
    m_error = "cannot work in the folder of " + path;
    return false;
  }
  const bool ok = Play(host, text.str(), folder.string());
  // Restores the folder even when Play failed or a verb moved on. An error here does not alter the
  // result.
  fs::current_path(previous, error);
  return ok;
}

} // namespace sim
