#pragma once

#include <QString>

// The type/version text a controller reports, such as "QM8A-4.40-...".
class TypeAndVersion
{
public:
    // Splits it into model and firmware version; either output may be null. A controller that
    // reports "QM8D" is taken as "QM8A".
    static void SplitTypeAndVersion(const QString& text, QString* model, QString* version);
};
