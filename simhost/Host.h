// The simulated Layout host: loads a module file, answers its service requests and command
// lines, and records every event in its transcript.
//
// One host is current at a time (the one constructed last and not yet destroyed): the C entry
// points a module calls (the global function, the command function, every service record's
// functions) reach it through Host::Current().
//
// Defaults: every one of the module's service requests is granted; "Locale Info" answers 1041
// (Japanese); "LW Communication Ring" delivers every message before the send returns; the scene
// is empty; every command line is accepted unless a refusal rule matches
// it (the scene's selection and frame commands also refuse arguments that name nothing).
#pragma once

#include "CommRing.h"
#include "ImageServices.h"
#include "Masters.h"
#include "ModuleLoader.h"
#include "PanelHost.h"
#include "Requesters.h"
#include "Transcript.h"

#include <lwcmdfunc.h>
#include <lwgeneric.h>
#include <lwglobal.h>
#include <lwmodule.h>
#include <lwpanel.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sim {

class Scene;
class SceneServices;

// Runs the arguments of one command word; returns the host's result (non-zero accepted).
using CommandHandler = std::function<int(const std::string &args)>;

class Host {
public:
  Host();
  Host(const Host &) = delete;
  Host &operator=(const Host &) = delete;
  ~Host();

  // The current host, or null when none exists.
  static Host *Current() { return s_current; }

  Transcript &Log() { return m_log; }
  const Transcript &Log() const { return m_log; }

  // --- Module ------------------------------------------------------------------------------------
  // Loads the file, checks its descriptor and calls its start-up function. False (with a "load
  // failed" line) when the file cannot be loaded, its descriptor is wrong or start-up returns
  // null.
  bool LoadModule(const std::string &path);
  // Why the last LoadModule failed (the loader's reason), "" after one that loaded.
  const std::string &LoadError() const { return m_loadError; }
  // Calls the shutdown function and unloads the file; nothing when no module is loaded.
  void UnloadModule();
  const ModuleDescriptor *Descriptor() const { return m_module.Descriptor(); }
  // Another exported entry of the loaded module, or null.
  void *ModuleSymbol(const char *name) const { return m_module.Symbol(name); }
  // The server record of that class and name, or null.
  const ServerRecord *FindServer(const std::string &className, const std::string &name) const;
  // Activates a server with this host's global function; -1 (and an "activate ... missing" line)
  // when the module has no such server.
  int Activate(const std::string &className, const std::string &name, int version, void *local,
               void *serverData = nullptr);

  // Activates a LayoutGeneric server with a local record whose command arguments are `args`;
  // 1 when it answered AFUNC_OK, else 0 (the host's command result).
  int RunGeneric(const std::string &server, const std::string &args);

  // --- Services ----------------------------------------------------------------------------------
  static GlobalFunc *GlobalFunction();
  // What the global function answers; logs the request.
  void *Global(const char *name, int useMode);
  // Makes `record` the answer to requests for `name` (the record stays owned by the caller).
  void SetService(const std::string &name, void *record);
  void RefuseService(const std::string &name) { m_refusedServices.insert(name); }
  void GrantService(const std::string &name) { m_refusedServices.erase(name); }
  // The "Locale Info" value; 0 makes the host refuse it.
  void SetLocale(uint32_t locale) { m_locale = locale; }
  uint32_t Locale() const { return m_locale; }
  // Whether the panel record's globalFun was set when "RasterServices 4" was last requested.
  bool PanelGlobalFunSetAtRasterRequest() const { return m_panelGlobalFunAtRaster; }
  const LWPanelFuncs &PanelFuncs() const { return *m_panels->PanelFuncs(); }
  // The panel, raster, menu and XPanel services (PanelHost.h).
  PanelHost &Panels() { return *m_panels; }
  // The image list and pixmap services ("LW Image List 9", "Image Utility 6").
  ImageServices &Images() { return *m_images; }
  // File requesters and message boxes.
  Requesters &Dialogs() { return m_dialogs; }
  // The master-handler instances of the scene.
  sim::Masters &Masters() { return m_masters; }
  // The "LW Communication Ring" service.
  CommRing &Ring() { return m_ring; }

  // --- Scene -------------------------------------------------------------------------------------
  // The scene that the item, object, scene, time, interface, channel, envelope and scene-object
  // services answer from (empty until one is loaded), and those services.
  Scene &GetScene();
  SceneServices &GetSceneServices() { return *m_scene; }
  // Loads a scene file (docs/scene.md); "" on success, with a "scene <file>" line; else the
  // error, and the scene is unchanged.
  std::string LoadScene(const std::string &path);
  // Brings the services in step after a test changed the scene directly.
  void SceneChanged();

  // --- Commands ----------------------------------------------------------------------------------
  static LWCommandFunc *CommandFunction();
  // A command line from the module. Logs it, runs the handler of its first word (unknown words
  // are accepted) and returns the host's result: 0 refused, non-zero accepted.
  int Command(const std::string &line);
  // A command line the user typed: logs "user <line>" and runs it as Command does.
  int UserCommand(const std::string &line);
  // The handler for lines whose first word is `word`; replaces an earlier one.
  void SetCommandHandler(const std::string &word, CommandHandler handler);
  // Lines matching the glob (whole line, * and ?) are refused without running.
  void RefuseCommands(const std::string &glob) { m_refusals.push_back(glob); }
  void ClearRefusals() { m_refusals.clear(); }
  // Number of command lines the module sent.
  int CommandCount() const { return m_commandCount; }

  // --- System input ------------------------------------------------------------------------------
  // The left mouse button goes down or up through the system (MouseInput.h), where the module's
  // thread mouse hook sees it; logs "mouse left down|up" ("... lost" when the system lost it).
  void LeftButton(bool down);

private:
  static inline Host *s_current = nullptr;
  void InstallDefaultServices();
  void InstallCoreCommands();
  int RunLine(const std::string &line, bool fromModule);

  Transcript m_log;
  Requesters m_dialogs{m_log};
  sim::Masters m_masters{*this, m_log};
  CommRing m_ring{m_log};
  ModuleLoader m_module;
  void *m_startupValue = nullptr;
  std::string m_moduleName;
  std::string m_loadError;

  std::map<std::string, void *> m_services;
  std::map<std::string, std::vector<unsigned char>> m_placeholders;
  std::set<std::string> m_refusedServices;
  uint32_t m_locale = 1041;
  std::unique_ptr<PanelHost> m_panels = std::make_unique<PanelHost>(*this);
  bool m_panelGlobalFunAtRaster = false;
  std::unique_ptr<ImageServices> m_images;

  std::map<std::string, CommandHandler> m_commands;
  std::vector<std::string> m_refusals;
  int m_commandCount = 0;
  std::vector<std::unique_ptr<std::string>> m_genericArgs; // alive while a command runs
  std::unique_ptr<SceneServices> m_scene;
};

inline PanelHost *PanelHost::Current() {
  Host *host = Host::Current();
  return host ? &host->Panels() : nullptr;
}

} // namespace sim
