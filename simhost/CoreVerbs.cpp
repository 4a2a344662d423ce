// Scenario verbs of the core host: the module, its services and command lines.
#include "Host.h"
#include "Scenario.h"

namespace sim {

namespace {

// The one word of a verb that takes one: `usage` without it, an error for a word left over.
std::string One(const VerbCall &call, const char *usage) {
  return call.words.empty() ? std::string("usage: ") + usage : LeftOver(call, 1);
}

} // namespace

void AddCoreVerbs(Scenario &s) {
  s.SetVerb("locale", [](VerbCall &c) {
    int value = 0;
    if (auto e = ReadOnlyInts(c, 0, 1, &value, "usage: locale <number>"); !e.empty())
      return e;
    c.host.SetLocale(static_cast<uint32_t>(value));
    return std::string();
  });
  s.SetVerb("refuse-service", [](VerbCall &c) {
    if (auto e = One(c, "refuse-service \"<request name>\""); !e.empty())
      return e;
    c.host.RefuseService(c.words[0]);
    return std::string();
  });
  s.SetVerb("grant-service", [](VerbCall &c) {
    if (auto e = One(c, "grant-service \"<request name>\""); !e.empty())
      return e;
    c.host.GrantService(c.words[0]);
    return std::string();
  });
  s.SetTextVerb("refuse-command", [](VerbCall &c) {
    // A quoted glob is its word; an unquoted one runs to the end of the line.
    if (c.rest.empty() || (c.rest[0] == '"' && (c.words.size() != 1 || c.unterminated)))
      return std::string("usage: refuse-command <glob> | refuse-command \"<glob>\"");
    c.host.RefuseCommands(c.rest[0] == '"' ? c.words[0] : UnescapeText(c.rest));
    return std::string();
  });
  s.SetVerb("accept-commands", [](VerbCall &c) {
    if (auto e = LeftOver(c, 0); !e.empty())
      return e;
    c.host.ClearRefusals();
    return std::string();
  });
  s.SetTextVerb("command", [](VerbCall &c) {
    if (c.rest.empty())
      return std::string("usage: command <host command line>");
    c.host.UserCommand(UnescapeText(c.rest));
    return std::string();
  });
  s.SetVerb("activate", [](VerbCall &c) {
    int version = 0;
    if (auto e = ReadOnlyInts(c, 2, 1, &version, "usage: activate <class> <server> <version>");
        !e.empty())
      return e;
    if (c.words[0] == LWLAYOUTGENERIC_CLASS && version == LWLAYOUTGENERIC_VERSION)
      c.host.RunGeneric(c.words[1], "");
    else
      c.host.Activate(c.words[0], c.words[1], version, nullptr);
    return std::string();
  });
  s.SetTextVerb("note", [](VerbCall &c) {
    c.host.Log().Add("# " + EscapeText(UnescapeText(c.rest)));
    return std::string();
  });
  s.SetVerb("unload", [](VerbCall &c) {
    if (auto e = LeftOver(c, 0); !e.empty())
      return e;
    c.host.UnloadModule();
    return std::string();
  });
}

} // namespace sim
