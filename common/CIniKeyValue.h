#pragma once

#include "common/CommonExport.h"

#include <QString>

// One key with its value, as an INI section holds them.
class COMMON_EXPORT CIniKeyValue
{
public:
    CIniKeyValue(QString key, QString value);

    QString GetKey() const { return m_key; }
    QString GetValue() const { return m_value; }

private:
    QString m_key;
    QString m_value;
};
