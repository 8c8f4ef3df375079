#pragma once

#include <QChar>
#include <QString>

// False only when the text is exactly that one character: a controller shows "?" for an input
// line that no function feeds.
bool IsNotSingleChar(const QString& text, QChar character);
