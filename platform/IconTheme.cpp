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

    const QString fallback = QString::fromLatin1(kDefaultTheme);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(fallback);
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(fallback);
}

bool IconTheme::has(const QString& themeName)
{
    prepare();
    return QIcon::hasThemeIcon(themeName);
}

QIcon IconTheme::icon(const QString& themeName, const QString& ownPicture)
{
    prepare();
    if (!themeName.isEmpty() && QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    return ownPicture.isEmpty() ? QIcon() : QIcon(ownPicture);
}

} // namespace platform
