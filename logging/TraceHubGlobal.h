/*
 * Exports the marked classes when TRACEHUB_LIBRARY is defined and imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(TRACEHUB_LIBRARY)
#define TRACEHUB_EXPORT Q_DECL_EXPORT
#else
#define TRACEHUB_EXPORT Q_DECL_IMPORT
#endif
