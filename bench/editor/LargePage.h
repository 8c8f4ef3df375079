#pragma once

#include "drawing/DrawingPage.h"

// A page of the editor's benchmarks: objects of eight kinds in rows, texts with a tag and a
// named field, the others filled; kObjects of them unless told.
constexpr int kObjects = 2000;
DrawingPage LargePage(int count = kObjects);
