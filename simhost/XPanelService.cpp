// "LWXPanel 3" of the simulated host: view panels with buttons that a test can press.
#include "Host.h"
#include "PanelHost.h"
#include "Transcript.h"

#include <cstdint>

namespace sim {

namespace {

// Returns null in two cases: without a current host nothing is recorded, while an id the host does
// not know is recorded as stale under the call's name. A non-null result therefore also means that
// PanelHost::Current() is not null, which the callers below rely on.
SimXPanel *Live(LWXPanelID id, const char *what) {
  PanelHost *host = PanelHost::Current();
  SimXPanel *panel = host ? host->XPanel(id) : nullptr;
  if (host && !panel)
    host->RecordStale(std::string("xpanel ") + what);
  return panel;
}

extern "C" LWXPanelID SimXpCreate(int type, LWXPanelControl *controls) {
  PanelHost *host = PanelHost::Current();
  return host ? host->CreateXPanel(type, controls) : nullptr;
}
extern "C" void SimXpDestroy(LWXPanelID id) {
  if (Live(id, "destroy"))
    PanelHost::Current()->DestroyXPanel(id);
}
extern "C" void SimXpDescribe(LWXPanelID id, LWXPanelDataDesc *, LWXPanelGetFunc *get,
                              LWXPanelSetFunc *set) {
  if (SimXPanel *p = Live(id, "describe")) {
    p->get = get;
    p->set = set;
    p->described = true;
  }
}
extern "C" void SimXpHint(LWXPanelID id, unsigned long cid, LWXPanelHint *hints) {
  if (SimXPanel *p = Live(id, "hint"))
    PanelHost::Current()->HintXPanel(*p, cid, hints);
}
extern "C" void *SimXpGetData(LWXPanelID id, unsigned long cid) {
  SimXPanel *p = Live(id, "getData");
  if (!p)
    return nullptr;
  // Null means a stale id, an unset cid or a stored null; the caller cannot tell them apart.
  for (auto &d : p->data)
    if (d.first == cid)
      return d.second;
  return nullptr;
}
extern "C" void SimXpSetData(LWXPanelID id, unsigned long cid, void *data) {
  SimXPanel *p = Live(id, "setData");
  if (!p)
    return;
  // Replacing an existing entry keeps one entry per cid, so SimXpGetData's first match is the
  // current one.
  for (auto &d : p->data)
    if (d.first == cid) {
      d.second = data;
      return;
    }
  p->data.emplace_back(cid, data);
}
extern "C" void SimXpViewInst(LWXPanelID id, void *inst) {
  if (SimXPanel *p = Live(id, "viewInst"))
    p->inst = inst;
}

} // namespace

void FillXPanelFuncs(LWXPanelFuncs &f) {
  // The functions are listed by position, so their order must match the members of LWXPanelFuncs.
  f = {3,         SimXpCreate,  SimXpDestroy, SimXpDescribe,
       SimXpHint, SimXpGetData, SimXpSetData, SimXpViewInst};
}

SimXPanel *PanelHost::XPanel(LWXPanelID id) {
  // The id is only compared, never dereferenced, so the id of a destroyed panel may be passed in.
  for (auto &p : m_xpanels)
    if (p.get() == id)
      return p.get();
  return nullptr;
}

LWXPanelID PanelHost::CreateXPanel(int type, LWXPanelControl *controls) {
  auto p = std::make_unique<SimXPanel>();
  p->type = type;
  std::string line = "xpanel create " + std::to_string(type);
  // A cid of 0 ends the list, and a null list gives a panel without controls. Labels and controls
  // grow together: index i means the same control in both, which HintXPanel and PressXPanelButton
  // depend on.
  for (LWXPanelControl *c = controls; c && c->cid; ++c) {
    p->labels.emplace_back(c->label ? c->label : "");
    p->controls.push_back({c->cid, nullptr, nullptr});
    line += " " + QuoteText(p->labels.back());
  }
  Log(line);
  m_xpanels.push_back(std::move(p));
  // The id is the address of the heap object, so it stays the same when the vector of owners
  // grows.
  return m_xpanels.back().get();
}

void PanelHost::DestroyXPanel(LWXPanelID id) {
  std::erase_if(m_xpanels, [&](const auto &p) { return p.get() == id; });
}

void PanelHost::HintXPanel(SimXPanel &p, unsigned long, LWXPanelHint *hints) {
  // Hints come in threes of tag, cid and value, and a null tag ends them. An unknown tag ends the
  // walk too, since the number of entries it takes is unknown and the next tag could not be found.
  for (LWXPanelHint *h = hints; h && *h;) {
    const auto tag = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(h[0]));
    const auto cid = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(h[1]));
    if (tag == XPTAG_LABEL) {
      const char *label = static_cast<const char *>(h[2]);
      // Cid 0 names the panel itself; no control can have it, because it ends the control list.
      if (cid == 0) {
        p.panelLabel = label ? label : "";
      } else {
        for (size_t i = 0; i < p.controls.size(); ++i)
          if (p.controls[i].cid == cid)
            p.labels[i] = label ? label : "";
      }
    } else if (tag == XPTAG_BUTNOTIFY) {
      p.notify.emplace_back(cid, reinterpret_cast<LWXPanelBtnClickFunc *>(h[2]));
    } else {
      Log("xpanel hint " + std::to_string(tag) + " unknown; rest ignored");
      return;
    }
    h += 3;
  }
}

SimXPanel *PanelHost::FindXPanel(const std::string &label) {
  // The newest panel wins, and an empty label accepts it outright. Other labels are compared with
  // the control labels, not with panelLabel.
  for (auto it = m_xpanels.rbegin(); it != m_xpanels.rend(); ++it) {
    if (label.empty())
      return it->get();
    for (const auto &l : (*it)->labels)
      if (l == label)
        return it->get();
  }
  return nullptr;
}

bool PanelHost::PressXPanelButton(SimXPanel &p, const std::string &label) {
  for (size_t i = 0; i < p.controls.size(); ++i) {
    // A match without a usable callback does not end the search; a later control with the same
    // label may still have one.
    if (p.labels[i] != label)
      continue;
    for (const auto &n : p.notify)
      if (n.first == p.controls[i].cid && n.second) {
        // Logged before the call, so that whatever the callback logs comes after it. The return
        // right after the call matters as well: a callback that destroys its panel also frees the
        // lists being walked here.
        Log("xpanel button " + QuoteText(label));
        n.second(&p, static_cast<int>(n.first));
        return true;
      }
  }
  Log("xpanel button " + QuoteText(label) + " has no notification");
  return false;
}

} // namespace sim
