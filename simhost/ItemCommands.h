// Host commands that change the selected item of the simulated scene.
#pragma once

namespace sim {

class Host;

// Installs "ItemVisibility <0..7>", "ItemActive", "SubPatchLevel <display> <render>" and
// "EditServer <class> <slot>". Each works on the most recently selected item, is refused
// without one or with malformed arguments, and logs what it changed. "ClearScene" destroys every
// master-handler instance and empties the scene.
void AddItemCommands(Host &host);

} // namespace sim
