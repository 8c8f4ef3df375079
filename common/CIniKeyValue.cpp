/*
 * Builds a pair by moving its by-value strings into the members.
 */
#include "common/CIniKeyValue.h"

CIniKeyValue::CIniKeyValue(QString key, QString value) : m_key(std::move(key)), m_value(std::move(value)) {}
