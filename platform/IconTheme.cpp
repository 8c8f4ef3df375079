#include "platform/IconTheme.h"

#include <QDir>
#include <QStringList>

namespace platform {

void IconTheme::prepare()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;

    // Without a desktop Qt searches no icon folder at all: add those of the XDG base directories.
    QStringList paths = QIcon::themeSearchPaths();
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList dataDirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    dataDirs.prepend(home);
    for (const QString& dir : dataDirs) {
        const QString icons = QDir(dir).filePath(QStringLiteral("icons"));
        if (!paths.contains(icons) && QDir(icons).exists())
            paths.append(icons);
    }
    QIcon::setThemeSearchPaths(paths);
}

void IconTheme::chooseTheme()
{
    // An X session without a desktop names "hicolor", the base every theme builds on, which
    // holds no pictures of commands: that is no theme at all.
    const QString name = QIcon::themeName();
    if (name.isEmpty() || name == QLatin1String("hicolor"))
        QIcon::setThemeName(QString::fromLatin1(kDefaultTheme));
}

QIcon IconTheme::fromDefaultTheme(const QString& themeName)
{
    // The picture is taken while the default theme is chosen and kept as pixmaps: a themed
    // icon would look in the desktop's theme again at every paint.
    const QString desktop = QIcon::themeName();
    QIcon::setThemeName(QString::fromLatin1(kDefaultTheme));
    QIcon picture;
    if (QIcon::hasThemeIcon(themeName)) {
        const QIcon themed = QIcon::fromTheme(themeName);
        for (int size : {16, 22, 24, 32, 48})
            picture.addPixmap(themed.pixmap(size, size));
    }
    QIcon::setThemeName(desktop);
    return picture;
}

bool IconTheme::has(const QString& themeName)
{
    return !icon(themeName).isNull();
}

QIcon IconTheme::icon(const QString& themeName, const QString& ownPicture)
{
    prepare();
    chooseTheme();
    if (!themeName.isEmpty()) {
        if (QIcon::hasThemeIcon(themeName))
            return QIcon::fromTheme(themeName);
        // A name the desktop's theme lacks comes from the default theme.
        if (QIcon picture = fromDefaultTheme(themeName); !picture.isNull())
            return picture;
    }
    return ownPicture.isEmpty() ? QIcon() : QIcon(ownPicture);
}

} // namespace platform
