// Loads a plug-in file and finds its module descriptor (dlopen on POSIX, LoadLibrary on Windows).
#pragma once

#include <lwmodule.h>

#include <string>

namespace sim {

class ModuleLoader {
public:
  ModuleLoader() = default;
  ModuleLoader(const ModuleLoader &) = delete;
  ModuleLoader &operator=(const ModuleLoader &) = delete;
  ~ModuleLoader() { Close(); }

  // False with Error() set when the file cannot be loaded or has no "_mod_descrip".
  bool Open(const std::string &path);
  void Close();
  bool IsOpen() const { return m_handle != nullptr; }
  ModuleDescriptor *Descriptor() const { return m_descriptor; }
  const std::string &Error() const { return m_error; }
  // An exported symbol of the loaded file, or null.
  void *Symbol(const char *name) const;

private:
  void *m_handle = nullptr;
  ModuleDescriptor *m_descriptor = nullptr;
  std::string m_error;
};

} // namespace sim
