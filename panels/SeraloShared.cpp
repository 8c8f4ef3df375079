/*
 * Start state: group 0 selected, no page marked for rereading.
 */
#include "panels/SeraloShared.h"

int SeraloSelectedGroup = 0;
std::array<int, 8> SeraloReloadFlags = {};
