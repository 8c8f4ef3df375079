#pragma once

#include <QString>

// Trimming of controller and operator texts: the ASCII white-space characters (blank, TAB,
// CR, LF, VT, FF) at the ends go, nothing else.
class Blanks
{
public:
    static bool isBlank(QChar c);
    static QString trimmed(const QString& text);
    static QString trimmedRight(const QString& text);
};
