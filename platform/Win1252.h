#pragma once

#include <QByteArray>
#include <QString>

// Controller bytes and the 8-bit files are code page 1252; text is QString inside.
namespace platform {

QString fromWin1252(const QByteArray& bytes);
QString fromWin1252(const char* data, qsizetype size);
// Characters that code page 1252 cannot hold become '?'.
QByteArray toWin1252(const QString& text);
char toWin1252(QChar c);
QChar fromWin1252(char c);

} // namespace platform
