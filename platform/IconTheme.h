#pragma once

#include <QIcon>
#include <QString>

namespace platform {

// The pictures of the programs come from the desktop's icon theme, by their freedesktop names.
// Where the desktop names no theme (the offscreen platform, a bare X session whose theme is
// only "hicolor") the theme is Adwaita, which the install script installs; a name the desktop's
// theme lacks is taken from Adwaita as well.
class IconTheme
{
public:
    static constexpr const char* kDefaultTheme = "Adwaita";

    // The icon of that name, or the picture of our own (a resource path) when no theme has it.
    static QIcon icon(const QString& themeName, const QString& ownPicture = QString());
    // True when a theme has that name.
    static bool has(const QString& themeName);

private:
    static void prepare();
    static void chooseTheme();
    static QIcon fromDefaultTheme(const QString& themeName);
};

} // namespace platform
