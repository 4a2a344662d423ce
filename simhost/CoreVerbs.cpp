// Scenario verbs of the core host: the module, its services and command lines.
#include "Host.h"
#include "Scenario.h"

#include <cstdlib>

namespace sim {

namespace {

// Gives the usage text when there are fewer than n words and an empty string otherwise; extra
// words pass.
std::string Need(const VerbCall &call, size_t n, const char *usage) {
  return call.words.size() < n ? std::string("usage: ") + usage : std::string();
}

// Base 0 lets the prefix choose the radix: "0x409" gives 1033 and "010" gives 8. The whole text
// must be consumed, so "12a" and the empty string fail, though value is overwritten even then.
bool ParseInt(const std::string &text, long &value) {
  char *end = nullptr;
  value = std::strtol(text.c_str(), &end, 0);
  return !text.empty() && end && *end == 0;
}

} // namespace

// The handlers return an empty string once the verb has run and a usage text when its words do not
// fit. What the host answered is not returned; look for it in the transcript.
void AddCoreVerbs(Scenario &s) {
  s.SetVerb("locale", [](VerbCall &c) {
    long value = 0;
    if (c.words.size() != 1 || !ParseInt(c.words[0], value))
      return std::string("usage: locale <number>");
    c.host.SetLocale(static_cast<uint32_t>(value));
    return std::string();
  });
  s.SetVerb("refuse-service", [](VerbCall &c) {
    if (auto e = Need(c, 1, "refuse-service \"<request name>\""); !e.empty())
      return e;
    c.host.RefuseService(c.words[0]);
    return std::string();
  });
  s.SetVerb("grant-service", [](VerbCall &c) {
    if (auto e = Need(c, 1, "grant-service \"<request name>\""); !e.empty())
      return e;
    c.host.GrantService(c.words[0]);
    return std::string();
  });
  s.SetVerb("refuse-command", [](VerbCall &c) {
    // A quoted glob is its word; an unquoted one runs to the end of the line.
    if (c.rest.empty() || (c.rest[0] == '"' && c.words.size() != 1))
      return std::string("usage: refuse-command <glob> | refuse-command \"<glob>\"");
    c.host.RefuseCommands(c.rest[0] == '"' ? c.words[0] : UnescapeText(c.rest));
    return std::string();
  });
  s.SetVerb("accept-commands", [](VerbCall &c) {
    c.host.ClearRefusals();
    return std::string();
  });
  s.SetVerb("command", [](VerbCall &c) {
    if (c.rest.empty())
      return std::string("usage: command <host command line>");
    // Takes the rest of the line, blanks included, as one command. The result is dropped, so a
    // refused command does not make the verb fail.
    c.host.UserCommand(UnescapeText(c.rest));
    return std::string();
  });
  s.SetVerb("activate", [](VerbCall &c) {
    long version = 0;
    if (c.words.size() != 3 || !ParseInt(c.words[2], version))
      return std::string("usage: activate <class> <server> <version>");
    // A layout generic reads its arguments from a local record, which RunGeneric builds, here with
    // empty arguments. Other classes, and this class with a different version number, are
    // activated with a null local.
    if (c.words[0] == LWLAYOUTGENERIC_CLASS && version == LWLAYOUTGENERIC_VERSION)
      c.host.RunGeneric(c.words[1], "");
    else
      c.host.Activate(c.words[0], c.words[1], static_cast<int>(version), nullptr);
    return std::string();
  });
  s.SetVerb("note", [](VerbCall &c) {
    c.host.Log().Add("# " + EscapeText(UnescapeText(c.rest)));
    return std::string();
  });
  s.SetVerb("unload", [](VerbCall &c) {
    c.host.UnloadModule();
    return std::string();
  });
}

} // namespace sim
