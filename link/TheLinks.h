#pragma once

#include "link/comm.h"

// The program's two link objects: the one reserved for the direct alarm reception and the one
// of the operator's connection, which every view that talks to a controller uses. They can
// hold one line together (see comm::SharePortOf).
extern comm theAlarmLink;
extern comm theLink;
