// The string tables are resources only; a static library needs one source of its own.
namespace resources {
int stringsAnchor = 0;
}
