// File dialogs behind one seam, so tests can name the file a dialog returns.
#pragma once

#include <QString>

class QWidget;

namespace FileDialogs {
// The old dialogs' filter "Name|pattern|Name|pattern" in Qt's form.
QString qtFilter(const QString& classicFilter);

// An existing file; empty when cancelled.
QString getOpenFileName(QWidget* parent, const QString& classicFilter);
// A file to write; asks before an existing file is replaced; empty when cancelled.
QString getSaveFileName(QWidget* parent, const QString& classicFilter,
                        const QString& defaultSuffix = QString());

// ---- test seam: the next dialog returns this name (empty = cancelled) without showing ----
void setNextFileName(const QString& name);
} // namespace FileDialogs
