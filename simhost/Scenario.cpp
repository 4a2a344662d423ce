/*
 * Plays scenario text line by line against a host, looking up the first word of a line in a table
 * of verbs that the constructor fills. Errors travel as text, where an empty string means success,
 * from the argument readers through the verb to Play, which adds the line number and stops.
 * PlayFile wraps Play with the change of working folder and a final check for answers left in the
 * queues.
 */
#include "Scenario.h"

#include "Host.h"
#include "ParseInt.h"
#include "Requesters.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sim {

// SetVerb assigns by name, so if two groups set the same verb, the one added later wins.
Scenario::Scenario() {
  AddCoreVerbs(*this);
  AddSceneVerbs(*this);
  AddMasterVerbs(*this);
  AddPanelVerbs(*this);
  AddViewVerbs(*this);
  AddRingVerbs(*this);
}

std::string ExactNumber(double value) {
  char text[64];
  // The result has no closing zero, so its length comes from result.ptr. The longest shortest-form
  // double takes 24 characters, well within the buffer.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string NotANumber(const VerbCall &call, const std::string &word) {
  return call.verb + ": '" + EscapeText(word) + "' is not a number";
}

// Values are stored as they are read, so on an error at a later word the earlier entries of `out`
// have already changed. `out` needs room for `count` values.
std::string ReadInts(const VerbCall &call, size_t from, size_t count, int *out,
                     const std::string &usage) {
  if (call.words.size() < from + count)
    return usage;
  for (size_t i = 0; i < count; ++i)
    if (!ParseWholeInt(call.words[from + i], out[i]))
      return NotANumber(call, call.words[from + i]);
  return "";
}

std::string ReadOnlyInts(const VerbCall &call, size_t from, size_t count, int *out,
                         const std::string &usage) {
  const std::string error = ReadInts(call, from, count, out, usage);
  return error.empty() ? LeftOver(call, from + count) : error;
}

// `count` is an index into the words as well: with 3 expected and 5 given, words[3] is the one
// named.
std::string LeftOver(const VerbCall &call, size_t count) {
  return call.words.size() > count ? call.verb + ": '" + EscapeText(call.words[count]) +
                                         "' is left over after the arguments"
                                   : "";
}

std::vector<std::string> Scenario::VerbNames() const {
  std::vector<std::string> names;
  for (const auto &verb : m_verbs)
    names.push_back(verb.first);
  return names;
}

std::vector<std::string> Scenario::SplitWords(const std::string &text, bool *unterminated) {
  if (unterminated)
    *unterminated = false;
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
      ++i;
    if (i >= text.size())
      break;
    const size_t start = i;
    if (text[i] == '"') {
      // A backslash takes the next character with it, so \" does not close the word. For "a b" in
      // quotes the loop stops at index 4 and the three characters between the quotes are kept.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\' && i + 1 < text.size())
          ++i;
      if (i >= text.size() && unterminated)
        *unterminated = true;
      words.push_back(UnescapeText(std::string_view(text).substr(start + 1, i - start - 1)));
      ++i;
    } else {
      // A quote inside a word that did not start with one is an ordinary character. Unescaping
      // comes after the split, so a blank written as \x20 does not divide the word.
      while (i < text.size() && text[i] != ' ' && text[i] != '\t')
        ++i;
      words.push_back(UnescapeText(std::string_view(text).substr(start, i - start)));
    }
  }
  return words;
}

bool Scenario::Play(Host &host, const std::string &text, const std::string &baseDir,
                    int firstLine) {
  std::istringstream in(text);
  std::string line;
  int number = firstLine - 1;
  // Reads `number` by reference and so names the line being played; it returns false so that
  // callers can fail in one statement.
  const auto fail = [&](const std::string &problem) {
    m_problem = problem;
    m_error = "line " + std::to_string(number) + ": " + problem;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    // PlayFile reads in binary mode, so lines of a CRLF file arrive with their carriage return,
    // which would otherwise stick to the last word.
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
    if (it == m_verbs.end())
      return fail("unknown verb '" + EscapeText(verb) + "'");
    VerbCall call{host, {}, rest, baseDir, verb, number};
    call.words = SplitWords(rest, &call.unterminated);
    if (call.unterminated && !m_textVerbs.count(verb))
      return fail(verb + ": a double quote is not closed");
    const std::string error = it->second(call);
    // Asked after every verb, so a panel problem fails the line on which it is found. The verb's
    // own error takes precedence, then the first problem.
    const std::vector<std::string> problems = host.Panels().TakeProblems();
    if (!error.empty() || !problems.empty())
      return fail(error.empty() ? problems[0] : error);
  }
  return true;
}

namespace {

// The answers queued that nothing used, as "2 file answers, ..."; "" when there are none.
std::string UnusedAnswers(Host &host) {
  std::string text;
  const auto add = [&](size_t n, const char *what) {
    // A count of zero adds nothing; two file answers and one menu choice give "2 file-answers, 1
    // menu choice".
    if (n)
      text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + what + (n > 1 ? "s" : "");
  };
  add(host.Dialogs().PendingFileAnswers(), "file-answer");
  add(host.Dialogs().PendingMessageAnswers(), "message-answer");
  add(host.Dialogs().PendingColorAnswers(), "color-answer");
  add(host.Panels().PendingMenus(), "menu choice");
  for (const std::string &title : host.Panels().PendingScriptTitles())
    text += (text.empty() ? "" : ", ") + std::string("the dialog script for ") +
            QuoteText(title.c_str());
  return text;
}

} // namespace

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
  // Made absolute before the working folder changes, since a relative path would mean another
  // place afterwards. It also keeps baseDir valid when a verb moves the process elsewhere.
  const fs::path folder = fs::absolute(fs::path(path), error).parent_path();
  const fs::path previous = fs::current_path(error);
  if (!error)
    fs::current_path(folder, error);
  if (error) {
    m_error = "cannot work in the folder of " + path;
    return false;
  }
  bool ok = Play(host, text.str(), folder.string());
  // Goes back after a failed play as well. Unused answers are reported just when the lines
  // succeeded, because a scenario that stopped early leaves answers behind and its first error
  // matters more.
  fs::current_path(previous, error);
  if (const std::string unused = UnusedAnswers(host); ok && !unused.empty()) {
    m_problem = "the scenario ended with answers that nothing used: " + unused;
    m_error = "end: " + m_problem;
    ok = false;
  }
  return ok;
}

} // namespace sim
