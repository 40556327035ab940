// Failure messages of GoogleTest show a QString as its UTF-8 text in quotes.
#pragma once

#include <QString>

#include <ostream>

void PrintTo(const QString& AMetin, std::ostream* AAkis);
