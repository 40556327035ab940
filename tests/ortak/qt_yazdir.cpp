/*
 * GoogleTest finds this overload by argument-dependent lookup, QString being in the global
 * namespace.
 */
#include "qt_yazdir.h"

void PrintTo(const QString& AMetin, std::ostream* AAkis)
{
    *AAkis << '"' << AMetin.toStdString() << '"';
}
