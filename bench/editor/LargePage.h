#pragma once

#include "drawing/DrawingPage.h"

// A page of the editor's benchmarks: kObjects objects of eight kinds in rows, texts with a tag
// and a named field, the others filled.
constexpr int kObjects = 2000;
DrawingPage LargePage();
