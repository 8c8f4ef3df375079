// The pictures are resources only; a static library needs one source of its own.
namespace resources {
int imagesAnchor = 0;
}
