/*
 * Picks a save format from the end of a file name and supplies the filter strings of the file
 * dialogs. The functions keep no state and look only at the name, so no file is opened.
 */
#include "editor/DrawingFileTypes.h"

namespace vexdraw {

SaveFormat SaveFormatFor(const QString& path)
{
    // A name of three characters or fewer, such as "bmp", is not read as an extension.
    if (path.size() <= 3)
        return {SaveKind::Page, kPageFormatCode};
    // Upper case makes the comparisons ignore case: "photo.Png" is compared as "PNG".
    const QString last = path.right(3).toUpper();
    if (last == QLatin1String("BMP") || last == QLatin1String("DIB"))
        return {SaveKind::Bitmap, 1};
    if (last == QLatin1String("ICO"))
        return {SaveKind::Icon, 3};
    if (last == QLatin1String("JPG"))
        return {SaveKind::Jpeg, 14};
    if (last == QLatin1String("PNG"))
        return {SaveKind::Png, 20};
    if (last == QLatin1String("SVG"))
        return {SaveKind::Svg, kSvgFormatCode};
    if (last == QLatin1String("WMF") || last == QLatin1String("EMF") ||
        last == QLatin1String("DXF") || last == QLatin1String("GIF"))
        return {SaveKind::Refused, 0};
    // An ending that is not listed above is saved as a page too.
    return {SaveKind::Page, kPageFormatCode};
}

QString MapGifName(const QString& path)
{
    if (path.size() < 4 || path.right(3).toUpper() != QLatin1String("GIF"))
        return path;
    // "a.gif" has 5 characters, so the first 2 stay and the result is "a.bmp".
    return path.left(path.size() - 3) + QStringLiteral("bmp");
}

QString OpenFilter(bool withAllFiles)
{
    QString filter = QStringLiteral(
        "All supported pictures (*.mdp *.bmp *.dib *.ico *.jpg *.jpeg *.gif *.png *.svg);;"
        "Drawing page (*.mdp);;Bitmap (*.bmp *.dib);;Icon (*.ico);;JPEG format (*.jpg *.jpeg);;"
        "GIF format (*.gif);;PNG format (*.png);;SVG format (*.svg)");
    // Qt separates the filters of one string with ";;".
    if (withAllFiles)
        filter += QStringLiteral(";;All files (*)");
    return filter;
}

QString PictureFilter()
{
    return QStringLiteral(
        "All supported picture (*);;Drawing page (*.mdp);;Bitmap (*.bmp *.dib);;Icon (*.ico);;"
        "JPEG format (*.jpg *.jpeg);;GIF format (*.gif);;PNG format (*.png);;SVG format (*.svg)");
}

QString SaveFilter()
{
    return QStringLiteral(
        "All supported pictures (*.mdp *.bmp *.dib *.ico *.jpg *.png *.svg);;"
        "Drawing page (*.mdp);;Bitmap (*.bmp *.dib);;Icon (*.ico);;JPEG format (*.jpg);;"
        "PNG format (*.png);;SVG format (*.svg)");
}

} // namespace vexdraw
