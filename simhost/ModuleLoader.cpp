/*
 * Brings one shared library into the process and holds its handle together with its descriptor.
 * Open first drops whatever was loaded, then loads the file and looks the descriptor up; a file
 * without one is closed again, so a successful Open leaves both set. Symbol answers null and Close
 * does nothing while no file is loaded.
 */
#include "ModuleLoader.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace sim {

namespace {

#ifdef _WIN32
// The system's text for an error code, in English where the system has it, without its line end.
std::string SystemMessage(DWORD code) {
  char text[512] = {};
  // Some system messages contain placeholders such as %1; the ignore flag is needed because no
  // arguments are passed for them.
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD n = FormatMessageA(flags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text,
                           sizeof text, nullptr);
  if (n == 0)
    n = FormatMessageA(flags, nullptr, code, 0, text, sizeof text, nullptr);
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' '))
    --n;
  return std::string(text, n);
}
#endif

} // namespace

bool ModuleLoader::Open(const std::string &path) {
  Close();
#ifdef _WIN32
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) {
    // Read before anything else, since later system calls may overwrite it.
    const DWORD code = GetLastError();
    const std::string reason = SystemMessage(code);
    m_error = "cannot load " + path + ": " + (reason.empty() ? "" : reason + " ") + "(error " +
              std::to_string(code) + ")";
    return false;
  }
  m_handle = module;
  m_descriptor = reinterpret_cast<ModuleDescriptor *>(
      reinterpret_cast<void *>(GetProcAddress(module, MODULE_DESCRIPTOR_SYMBOL)));
#else
  // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL keeps
  // the file's symbols from serving libraries loaded later.
  m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    const char *reason = dlerror();
    m_error = "cannot load " + path + ": " + (reason ? reason : "unknown error");
    return false;
  }
  m_descriptor = static_cast<ModuleDescriptor *>(dlsym(m_handle, MODULE_DESCRIPTOR_SYMBOL));
#endif
  if (!m_descriptor) {
    m_error = path + " has no " MODULE_DESCRIPTOR_SYMBOL;
    Close();
    return false;
  }
  return true;
}

void *ModuleLoader::Symbol(const char *name) const {
  if (!m_handle)
    return nullptr;
#ifdef _WIN32
  return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
#else
  return dlsym(m_handle, name);
#endif
}

void ModuleLoader::Close() {
  if (!m_handle)
    return;
#ifdef _WIN32
  FreeLibrary(static_cast<HMODULE>(m_handle));
#else
  dlclose(m_handle);
#endif
  // Both point into the unloaded file; the null handle also makes a repeated Close harmless.
  m_handle = nullptr;
  m_descriptor = nullptr;
}

} // namespace sim
