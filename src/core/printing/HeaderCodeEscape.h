// Values pasted into a print header or footer: a slash there opens a code, so it is doubled.
#pragma once

#include <QString>

inline QString escapeHeaderCode(const QString& value) {
    QString s = value;
    return s.replace(QLatin1Char('/'), QLatin1String("//"));
}
