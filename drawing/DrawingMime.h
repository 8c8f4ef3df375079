#pragma once

// The clipboard and drag-and-drop formats of the drawing control, the project's own.
namespace DrawingMime {
// Copied objects: a page file holding them.
inline constexpr const char* kObjects = "application/x-ovelt-drawing-objects";
// A controller function dragged onto a page; the control hands the data on unread.
inline constexpr const char* kFunction = "application/x-ovelt-function";
} // namespace DrawingMime
