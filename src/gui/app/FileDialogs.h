// File dialogs behind one seam, so tests can name the file a dialog returns.
#pragma once

#include <QString>

class QWidget;

namespace FileDialogs {
// A filter written "Name|pattern|Name|pattern" (as the windows name their file types) in Qt's form.
QString qtFilter(const QString& pipeFilter);

// An existing file; empty when cancelled.
QString getOpenFileName(QWidget* parent, const QString& pipeFilter);
// A file to write; asks before an existing file is replaced; empty when cancelled.
QString getSaveFileName(QWidget* parent, const QString& pipeFilter, const QString& defaultSuffix = QString());

// ---- test seam: the next dialog returns this name (empty = cancelled) without showing ----
void setNextFileName(const QString& name);
} // namespace FileDialogs
