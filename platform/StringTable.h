#pragma once

#include "platform/MessageFormat.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace platform {

// The program's string table: every "id<TAB>text" line of the .tsv files compiled in under
// the resource folder ":/strings". Each program links the files it needs, so each program has
// its own table. In a text, \n \r \t and \\ stand for themselves; lines starting with # are
// comments.
class StringTable
{
public:
    static const StringTable& instance();

    // Empty when the id is unknown, as LoadString leaves an empty text.
    QString text(unsigned id) const;
    bool contains(unsigned id) const;
    QString format(unsigned id, const QList<FormatArg>& args) const;

    // Lines that could not be read and ids that two files give different texts.
    QStringList problems() const { return m_problems; }
    qsizetype size() const { return m_texts.size(); }

    void loadFolder(const QString& folder);

private:
    StringTable();
    void loadFile(const QString& path);

    QHash<unsigned, QString> m_texts;
    QHash<unsigned, QString> m_origin;
    QStringList m_problems;
};

// Shorthands for the calls every screen makes.
QString LoadString(unsigned id);
QString FormatString(unsigned id, const QList<FormatArg>& args);

} // namespace platform
