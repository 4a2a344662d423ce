/*
 * Runs one module inside a simulated host and writes what passes between them into a transcript.
 * The module calls back through plain C functions, which find the host through Host::Current(), so
 * a host must exist for those calls to do anything. A load opens the file, checks its descriptor
 * and calls start-up; activations then hand servers the service lookup. Command lines from the
 * module and from the user meet in RunLine, where refusal globs come first, then registered
 * handlers, then generics of the module. Unloading reverses the load and also happens before a new
 * load and at destruction.
 */
#include "Host.h"
#include "MouseInput.h"

#include "Glob.h"
#include "ItemCommands.h"
#include "SceneServices.h"

#include <lwservices.h>

#include <cstdio>
#include <cstring>

namespace sim {

namespace {

extern "C" void *SimGlobal(const char *name, int useMode) {
  return Host::Current() ? Host::Current()->Global(name, useMode) : nullptr;
}

extern "C" int SimCommand(const char *line) {
  return Host::Current() ? Host::Current()->Command(line ? line : "") : 0;
}

// The pointer belongs to the string that RunGeneric holds for the running command, so it is good
// only until that activation returns.
extern "C" const char *SimCommandArguments(void *data) {
  return data ? static_cast<const std::string *>(data)->c_str() : nullptr;
}

// The 36 requests a module makes at every activation; each gets a record unless a test
// installs a real one.
const char *const kServiceNames[] = {
    LWBONEINFO_GLOBAL,          LWFOGINFO_GLOBAL,
    LWCAMERAINFO_GLOBAL,        LWINTERFACEINFO_GLOBAL,
    LWITEMINFO_GLOBAL,          LWOBJECTINFO_GLOBAL,
    LWSCENEINFO_GLOBAL,         LWTIMEINFO_GLOBAL,
    LWDOPETRACKPROXY_GLOBAL,    LWENVELOPEFUNCS_GLOBAL,
    LWCHANNELINFO_GLOBAL,       LWCOLORACTIVATEFUNC_GLOBAL,
    LWCONTEXTMENU_GLOBAL,       LWDIRINFOFUNC_GLOBAL,
    LWFILEREQFUNC_GLOBAL,       LWFILEACTIVATEFUNC_GLOBAL,
    LWIMAGEUTIL_GLOBAL,         LWIMAGELIST_GLOBAL,
    LWMESSAGEFUNCS_GLOBAL,      LWINSTUPDATE_GLOBAL,
    LWRASTERFUNCS_GLOBAL,       LWSCENEOBJECTS_GLOBAL,
    LWSHELFFUNCS_GLOBAL,        LWSURFACEFUNCS_GLOBAL,
    LWXPANELFUNCS_GLOBAL,       LWUNIVERSALREQUESTER_GLOBAL,
    LWCOMMRING_GLOBAL,          LWNODEINPUTFUNCS_GLOBAL,
    LWNODEOUTPUTFUNCS_GLOBAL,   LWNODEFUNCS_GLOBAL,
    LWLIGHTINFO_GLOBAL,         LWAOVFUNCS_GLOBAL,
    LWPANELMENUSERVICES_GLOBAL,
};

std::string BaseName(const std::string &path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The host becomes current first, so the C entry points already work during the rest of the setup.
// Default services and commands precede the scene and item commands because a later entry for the
// same name replaces the earlier one.
Host::Host() {
  s_current = this;
  InstallDefaultServices();
  InstallCoreCommands();
  m_scene = std::make_unique<SceneServices>(*this);
  AddItemCommands(*this);
}

// The module unloads while this host is still current, so its shutdown function can still request
// services and send commands. If a newer host has become current meanwhile, it stays so.
Host::~Host() {
  UnloadModule();
  if (s_current == this)
    s_current = nullptr;
}

Scene &Host::GetScene() {
  return m_scene->GetScene();
}

std::string Host::LoadScene(const std::string &path) {
  return m_scene->Load(path);
}

void Host::SceneChanged() {
  m_scene->Publish();
}

GlobalFunc *Host::GlobalFunction() {
  return SimGlobal;
}

LWCommandFunc *Host::CommandFunction() {
  return SimCommand;
}

// --- Module --------------------------------------------------------------------------------------

bool Host::LoadModule(const std::string &path) {
  UnloadModule();
  m_moduleName = BaseName(path);
  m_loadError.clear();
  m_log.Add("load " + EscapeText(m_moduleName));
  // Closes the file without calling shutdown, since start-up either never ran or gave no value to
  // hand back.
  const auto fail = [&](const std::string &reason) {
    m_loadError = reason;
    m_log.Add("load failed: " + EscapeText(reason));
    m_module.Close();
    return false;
  };
  if (!m_module.Open(path))
    return fail(m_module.Error());
  const ModuleDescriptor *d = m_module.Descriptor();
  if (d->sysSync != MOD_SYSSYNC || d->sysVersion != MOD_SYSVER || d->sysMachine != MOD_MACHINE ||
      !d->startup || !d->serverDefs)
    return fail("bad module descriptor");
  // A record with a null class name ends the table. A null server name is logged as empty text,
  // and FindServer skips such a record.
  for (const ServerRecord *s = d->serverDefs; s->className; ++s)
    m_log.Add(std::string("server ") + EscapeText(s->className) + " " +
              QuoteText(s->name ? s->name : ""));
  m_startupValue = d->startup();
  if (!m_startupValue)
    return fail("start-up returned null");
  m_log.Add("startup ok");
  return true;
}

void Host::UnloadModule() {
  if (!m_module.IsOpen())
    return;
  // Master instances are cleared while the module is still open and before its shutdown runs;
  // after Close no function of the module may be called.
  m_masters.Clear();
  if (m_module.Descriptor()->shutdown)
    m_module.Descriptor()->shutdown(m_startupValue);
  m_log.Add("shutdown");
  m_module.Close();
  m_startupValue = nullptr;
}

const ServerRecord *Host::FindServer(const std::string &className, const std::string &name) const {
  if (!m_module.IsOpen())
    return nullptr;
  for (const ServerRecord *s = m_module.Descriptor()->serverDefs; s->className; ++s)
    if (className == s->className && s->name && name == s->name)
      return s;
  return nullptr;
}

int Host::Activate(const std::string &className, const std::string &name, int version, void *local,
                   void *serverData) {
  // The same text opens the line before and the line after the call, so whatever the server logs
  // while it runs stands between the two.
  const std::string what =
      "activate " + EscapeText(className) + " " + QuoteText(name) + " " + std::to_string(version);
  const ServerRecord *server = FindServer(className, name);
  if (!server || !server->activate) {
    m_log.Add(what + " missing");
    return -1;
  }
  m_log.Add(what);
  const int result = server->activate(version, SimGlobal, local, serverData);
  m_log.Add(what + " -> " + std::to_string(result));
  return result;
}

// --- Services ------------------------------------------------------------------------------------

void Host::InstallDefaultServices() {
  // Each name first gets a non-null block of 4096 zero bytes, so the request is granted and a
  // function pointer read from it is null. The map keeps every block at its address, which the
  // service table relies on. The assignments below then put real records over some of these
  // entries.
  for (const char *name : kServiceNames) {
    m_placeholders[name].assign(4096, 0);
    m_services[name] = m_placeholders[name].data();
  }
  m_services[LWPANELFUNCS_GLOBAL] = m_panels->PanelFuncs();
  m_services[LWRASTERFUNCS_GLOBAL] = m_panels->RasterFuncs();
  m_services[LWPANELMENUSERVICES_GLOBAL] = m_panels->MenuFuncs();
  m_services[LWXPANELFUNCS_GLOBAL] = m_panels->XPanelFuncs();
  m_images = std::make_unique<ImageServices>(m_log);
  m_services[LWIMAGELIST_GLOBAL] = m_images->ImageList();
  m_services[LWIMAGEUTIL_GLOBAL] = m_images->ImageUtil();
  m_services[LWCOMMANDINTERFACE_GLOBAL] = reinterpret_cast<void *>(SimCommand);
  m_services[LWCOLORACTIVATEFUNC_GLOBAL] =
      reinterpret_cast<void *>(m_dialogs.ColorActivateFunction());
  m_services[LWFILEREQFUNC_GLOBAL] = reinterpret_cast<void *>(m_dialogs.FileRequestFunction());
  m_services[LWFILEACTIVATEFUNC_GLOBAL] =
      reinterpret_cast<void *>(m_dialogs.FileActivateFunction());
  m_services[LWMESSAGEFUNCS_GLOBAL] = m_dialogs.MessageFuncs();
  m_services[LWCOMMRING_GLOBAL] = m_ring.Funcs();
}

void Host::SetService(const std::string &name, void *record) {
  m_services[name] = record;
}

void *Host::Global(const char *name, int useMode) {
  const std::string request = name ? name : "";
  std::string line = "request " + QuoteText(request) + " " + std::to_string(useMode);
  void *answer = nullptr;
  // The refusal list is checked before the locale and the table, so it can withhold either.
  if (!m_refusedServices.count(request)) {
    if (request == LWLOCALEINFO_GLOBAL) {
      // The locale number itself travels in the pointer, not the address of a record: 1041 arrives
      // as 0x411. A locale of 0 thus becomes null and is logged as refused.
      answer = reinterpret_cast<void *>(static_cast<uintptr_t>(m_locale));
    } else {
      const auto it = m_services.find(request);
      if (it != m_services.end())
        answer = it->second;
    }
  }
  // Sampled at every raster request, even a refused one, so the flag tells the state at the latest
  // request.
  if (request == LWRASTERFUNCS_GLOBAL)
    m_panelGlobalFunAtRaster = m_panels->PanelFuncs()->globalFun != nullptr;
  if (!answer)
    line += " refused";
  m_log.Add(line);
  return answer;
}

// --- Commands ------------------------------------------------------------------------------------

void Host::SetCommandHandler(const std::string &word, CommandHandler handler) {
  m_commands[word] = std::move(handler);
}

void Host::InstallCoreCommands() {
  SetCommandHandler("StatusMsg", [this](const std::string &text) {
    static const std::string kError = "*** ERROR: ", kErrorEnd = " ***";
    // The size test ensures that prefix and suffix do not overlap and keeps the subtraction below
    // from wrapping. For "*** ERROR: No file ***" the 22 characters less 11 and 4 leave the 7 of
    // "No file".
    if (text.compare(0, kError.size(), kError) == 0 && text.size() >= kError.size() + 4 &&
        text.compare(text.size() - kErrorEnd.size(), kErrorEnd.size(), kErrorEnd) == 0)
      m_log.Add("error " + EscapeText(text.substr(kError.size(),
                                                  text.size() - kError.size() - kErrorEnd.size())));
    else
      m_log.Add("status " + EscapeText(text));
    return 1;
  });
  SetCommandHandler("ApplyServer", [this](const std::string &args) {
    const size_t blank = args.find(' ');
    if (blank == std::string::npos)
      return 0;
    // Only the first blank separates, so a server name may itself contain blanks.
    const std::string cls = args.substr(0, blank), name = args.substr(blank + 1);
    if (cls == LWMASTER_HCLASS)
      return m_masters.Apply(name);
    const int version = cls == LWLAYOUTGENERIC_CLASS ? LWLAYOUTGENERIC_VERSION : LWMASTER_VERSION;
    return Activate(cls, name, version, nullptr) == AFUNC_OK ? 1 : 0;
  });
}

int Host::RunGeneric(const std::string &server, const std::string &args) {
  // Commands can nest when a generic sends a line that starts another generic, so the arguments
  // form a stack. Each string has its own allocation, and growth of the vector leaves the outer
  // command's pointer valid.
  m_genericArgs.push_back(std::make_unique<std::string>(args));
  LWLayoutGeneric local{m_genericArgs.back().get(), SimCommand, SimCommandArguments};
  const int result = Activate(LWLAYOUTGENERIC_CLASS, server, LWLAYOUTGENERIC_VERSION, &local);
  m_genericArgs.pop_back();
  return result == AFUNC_OK ? 1 : 0;
}

int Host::RunLine(const std::string &line, bool fromModule) {
  const size_t blank = line.find(' ');
  const std::string word = line.substr(0, blank);
  const std::string args = blank == std::string::npos ? "" : line.substr(blank + 1);
  const bool status = word == "StatusMsg";
  // Globs see the whole line, arguments included. A match leaves only a "refused" line, whereas a
  // handler that answers 0 leaves "command" and then "refused" for a module's line.
  for (const auto &glob : m_refusals) {
    if (GlobMatch(glob, line)) {
      m_log.Add("refused " + EscapeText(line));
      return 0;
    }
  }
  // Status lines are left out because their handler logs them as "status" or "error"; user lines
  // were already logged by UserCommand.
  if (!status && fromModule)
    m_log.Add("command " + EscapeText(line));
  int result = 1;
  // The host's own commands first (a generic of its own among them), then the module's
  // generics.
  static const std::string kGeneric = "Generic_";
  // "Generic_Foo a b" runs the server "Foo" with the arguments "a b", unless a handler is
  // registered for that very word. A word matching neither case keeps the result 1 and counts as
  // accepted.
  const auto it = m_commands.find(word);
  if (it != m_commands.end())
    result = it->second(args);
  else if (word.compare(0, kGeneric.size(), kGeneric) == 0 && word.size() > kGeneric.size())
    result = RunGeneric(word.substr(kGeneric.size()), args);
  if (result == 0)
    m_log.Add("refused " + EscapeText(line));
  return result;
}

int Host::Command(const std::string &line) {
  // Counted before the line runs, so refused lines and status messages are included.
  ++m_commandCount;
  return RunLine(line, true);
}

int Host::UserCommand(const std::string &line) {
  m_log.Add("user " + EscapeText(line));
  const int result = RunLine(line, false);
  // Masters hear of the line after it has run, whatever its result.
  m_masters.CommandEvent(line);
  return result;
}

void Host::LeftButton(bool down) {
  // Sent before logging, because only the result tells whether the line ends in "lost".
  const bool taken = SendLeftButton(m_module, down);
  m_log.Add(std::string("mouse left ") + (down ? "down" : "up") + (taken ? "" : " lost"));
}

} // namespace sim
