// The host services over the simulated scene ("LW Item Info 9", "LW Object Info 14", "LW Scene
// Info 12", "LW Time Info", "LW Interface Info 8", "Channel Info 3", "Animation Envelopes 4",
// "Scene Objects 9") and the scene's command words ("SelectItem", "AddToSelection",
// "RemoveFromSelection", "GoToFrame").
#pragma once

#include "Scene.h"

#include <lwchannel.h>
#include <lwenvel.h>
#include <lwmeshes.h>
#include <lwrender.h>

#include <string>
#include <vector>

namespace sim {

class Host;

class SceneServices {
public:
  // Installs the records and the command handlers into the host.
  explicit SceneServices(Host &host);
  SceneServices(const SceneServices &) = delete;
  SceneServices &operator=(const SceneServices &) = delete;

  Scene &GetScene() { return m_scene; }
  // Brings the records' data fields (selection list, current time, frames per second, scene
  // name) in step with the scene; call after changing the scene directly.
  void Publish();
  // Loads a scene file; "" on success (with a "scene" line), else the error (and the scene is
  // unchanged).
  std::string Load(const std::string &path);

  // A channel as the transcript names it: the item's name in quotes and the path of the channel
  // below the item's own group.
  std::string ChannelLabel(const Channel &channel) const;
  Host &GetHost() { return m_host; }

private:
  void InstallCommands();
  void LogSelection();

  Host &m_host;
  Scene m_scene;
  std::vector<LWItemID> m_selItems;
  std::string m_sceneName; // what the scene-info record points at
  LWItemInfo m_itemInfo{};
  LWObjectInfo m_objectInfo{};
  LWSceneInfo m_sceneInfo{};
  LWTimeInfo m_timeInfo{};
  LWInterfaceInfo m_interfaceInfo{};
  LWChannelInfo m_channelInfo{};
  LWEnvelopeFuncs m_envelopeFuncs{};
  LWSceneObjects m_sceneObjects{};
};

} // namespace sim
