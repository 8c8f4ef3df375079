#pragma once

#include <array>

// The state the Seralo window and its pages share; there is one Seralo window at most.
// The selected tab, which is also the group the pages put into the addresses they read.
extern int SeraloSelectedGroup;
// For the groups 1 to 8 (index 0 is group 1): 1 when that page must read its group again from
// the start when it is next shown.
extern std::array<int, 8> SeraloReloadFlags;
