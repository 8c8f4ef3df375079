#pragma once

namespace platform {

// Without TZ the C library looks at the system's zone file again at every conversion of a
// local time (a stat for each), which makes a date of the database cost ten times its
// reading. Naming that same file in TZ, when TZ is unset, lets it be read once. Call it first
// in main(), before any thread starts. A change of the system's zone is then seen at the next
// start of the program.
void KeepLocalZone();

} // namespace platform
