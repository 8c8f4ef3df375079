#include "link/TheLinks.h"

// Built in this order before the program starts, destroyed in the reverse order at exit.
comm theAlarmLink;
comm theLink;
