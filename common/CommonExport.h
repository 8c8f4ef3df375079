#pragma once

#include <QtGlobal>

// libCommon.so exports only what carries this mark; everything else stays inside it.
#if defined(COMMON_LIBRARY)
#define COMMON_EXPORT Q_DECL_EXPORT
#else
#define COMMON_EXPORT Q_DECL_IMPORT
#endif
