/*
 * Wraps a host popup menu whose entries come from callbacks, either the owner's or this class's
 * own over a stored text list. The constructor or InitFromItems fills the description, Build
 * creates the host menu from it, and Deploy shows it. An own-list menu hands its own address to
 * the host as callback data, so the object must stay in place while the host menu exists.
 */
#include "CPopupMenu.h"

#include "CallbackGuard.h"
#include "SharedCallbacks.h"
#include "lwtool2.h"

namespace lwp::lwpanel {

const char *const g_copyPasteItems[] = {"Copy", "Paste", nullptr};
int g_popupDefaultValue[2] = {0, 0};

namespace {

// Transient use takes no lock on the service, so nothing is released later. A null result makes
// Build return false and Deploy -1.
LWPanelMenuFuncs *RequestService(GlobalFunc *global) {
  return global
             ? static_cast<LWPanelMenuFuncs *>(global(LWPANELMENUSERVICES_GLOBAL, GFUSE_TRANSIENT))
             : nullptr;
}

} // namespace

CPopupMenu::CPopupMenu(CountFn count, NameFn name, TableFn table, void *owner)
    : m_owner(owner), m_global(g_global) {
  m_service = RequestService(m_global);
  m_desc.count = count;
  m_desc.name = name;
  m_desc.itemTable = table;
}

void CPopupMenu::InitFromItems(GlobalFunc *global, void *owner) {
  m_desc = {};
  m_items.clear();
  m_global = global;
  m_service = RequestService(global);
  m_menu = nullptr;
  // Build reads this flag to choose the callback data.
  m_ownList = true;
  m_desc.count = OnCount;
  m_desc.name = OnName;
  m_desc.itemTable = OnMenuTable;
  m_items.reserve(10);
  for (const char *const *item = g_copyPasteItems; *item; ++item)
    m_items.emplace_back(*item);
  m_table = g_popupDefaultValue;
  m_owner = owner;
}

CPopupMenu::~CPopupMenu() {
  if (m_service && m_menu)
    m_service->destroy(m_menu);
}

// A second call keeps the existing menu and returns true. Defaults go only into callbacks that are
// still unset.
bool CPopupMenu::Build() {
  if (!m_desc.submenu)
    m_desc.submenu = lw::ReturnZero;
  if (!m_desc.itemFlags)
    m_desc.itemFlags = lw::ReturnTwo;
  if (!m_service || m_menu)
    return m_menu != nullptr;
  // OnCount, OnName and OnMenuTable cast their data to CPopupMenu, so an own list must pass this
  // object and not m_owner.
  m_menu = m_service->create(&m_desc, m_ownList ? static_cast<void *>(this) : m_owner);
  return m_menu != nullptr;
}

int CPopupMenu::Deploy(LWPanelID panel, int item) {
  return m_service && m_menu ? m_service->deploy(m_menu, panel, item) : -1;
}

void *CPopupMenu::GetUserData() const {
  return m_service && m_menu ? m_service->userData(m_menu) : nullptr;
}

int CPopupMenu::OnCount(void *data) {
  return lw::GuardCallback(0, [&] {
    return data ? static_cast<int>(static_cast<CPopupMenu *>(data)->m_items.size()) : 0;
  });
}

const char *CPopupMenu::OnName(void *data, int index) {
  return lw::GuardCallback(static_cast<const char *>(""), [&]() -> const char * {
    const auto *menu = static_cast<CPopupMenu *>(data);
    // A bad index gives an empty text, never null. The returned pointer belongs to m_items and
    // holds only while that list is unchanged.
    if (!menu || index < 0 || index >= static_cast<int>(menu->m_items.size()))
      return "";
    return menu->m_items[index].c_str();
  });
}

int *CPopupMenu::OnMenuTable(void *data) {
  return lw::GuardCallback(static_cast<int *>(nullptr), [&] {
    return data ? static_cast<CPopupMenu *>(data)->m_table : nullptr;
  });
}

} // namespace lwp::lwpanel
