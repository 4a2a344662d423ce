// The id of this process, for names of files and folders that runs of other checkouts, at the
// same time, must not share.
#pragma once

namespace sim {

long ProcessId();

} // namespace sim
