/*
 * Fills one program-wide table from the .tsv resources and answers lookups by id. The first call
 * of instance() builds it: the constructor lists the folder, loadFile splits each file into lines,
 * and unescape decodes the text after the tab. Files load in name order and the first text of an
 * id wins; lines that do not fit are noted in m_problems and loading carries on.
 */
#include "platform/StringTable.h"

#include <QDir>
#include <QFile>

namespace platform {
namespace {

// An unknown escape keeps its backslash, so \q stays \q, and so does a lone backslash at the very
// end. Taking the escaped character with ++i keeps it from starting another escape: \\n gives a
// backslash and an n, not a line break.
QString unescape(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != '\\' || i + 1 >= raw.size()) {
            out.append(c);
            continue;
        }
        const QChar e = raw[++i];
        if (e == 'n')
            out.append(QLatin1Char('\n'));
        else if (e == 'r')
            out.append(QLatin1Char('\r'));
        else if (e == 't')
            out.append(QLatin1Char('\t'));
        else if (e == '\\')
            out.append(QLatin1Char('\\'));
        else {
            out.append(QLatin1Char('\\'));
            out.append(e);
        }
    }
    return out;
}

} // namespace

StringTable::StringTable()
{
    loadFolder(QStringLiteral(":/strings"));
}

const StringTable& StringTable::instance()
{
    static const StringTable table;
    return table;
}

void StringTable::loadFolder(const QString& folder)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString& name : files)
        loadFile(dir.filePath(name));
}

void StringTable::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_problems << QStringLiteral("%1: cannot be read").arg(path);
        return;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    int lineNumber = 0;
    for (QString line : lines) {
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        bool ok = false;
        // With no tab, or a tab in the first column, ok stays false and the line is reported. Id 0
        // is valid, since ok decides and not the number.
        const unsigned id = tab > 0 ? line.left(tab).toUInt(&ok) : 0;
        if (!ok) {
            m_problems << QStringLiteral("%1:%2: no id").arg(path).arg(lineNumber);
            continue;
        }
        const QString text = unescape(QStringView(line).mid(tab + 1));
        const auto existing = m_texts.constFind(id);
        // The same id with the same text again is no problem; m_origin then moves to the later
        // file.
        if (existing != m_texts.constEnd() && *existing != text) {
            m_problems << QStringLiteral("%1:%2: id %3 already has another text in %4")
                              .arg(path)
                              .arg(lineNumber)
                              .arg(id)
                              .arg(m_origin.value(id));
            continue;
        }
        m_texts.insert(id, text);
        m_origin.insert(id, path);
    }
}

QString StringTable::text(unsigned id) const
{
    return m_texts.value(id);
}

bool StringTable::contains(unsigned id) const
{
    return m_texts.contains(id);
}

QString StringTable::format(unsigned id, const QList<FormatArg>& args) const
{
    return formatMessage(text(id), args);
}

QString LoadString(unsigned id)
{
    return StringTable::instance().text(id);
}

QString FormatString(unsigned id, const QList<FormatArg>& args)
{
    return StringTable::instance().format(id, args);
}

} // namespace platform
