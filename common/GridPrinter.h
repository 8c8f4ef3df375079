#pragma once

class CGridCtrl;
class QPrinter;

// The print-out of a whole grid: its visible columns scaled to the page width, the heading
// row on top of every page, a page number under each.
class GridPrinter
{
public:
    static bool print(const CGridCtrl& grid, QPrinter& printer);
};
