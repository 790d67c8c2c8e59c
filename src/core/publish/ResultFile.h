// The result file on disk: its name beside the database, its bytes (Windows-1252, CR LF), and a
// write that never leaves a truncated file.
#pragma once

#include "core/app/Outcome.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <optional>

namespace publish {

enum class Unencodable { QuestionMark, CharacterReference };

// Windows-1252 bytes of the lines, each ended by CR LF. A character the code page cannot hold
// becomes "?" in a text file and "&#N;" in an HTML page; a control character (a tab, a line break, NUL)
// inside a line becomes a blank, so the line ends are the only control characters written.
QByteArray EncodeResultLines(const QStringList& lines, Unencodable unencodable);

// The result file beside databasePath: the folder as it is, the file name without its extension in
// capitals, and extension ("TXT" or "HTML"). Empty when that would be the database itself.
std::optional<QString> ResultFilePath(const QString& databasePath, const QString& extension);

// Writes bytes to path through a temporary file renamed into place; on failure the old file stays as
// it was. The temporary files of earlier writes of path that were never renamed (the program was
// ended in between) are removed first.
Outcome<> WriteResultFile(const QString& path, const QByteArray& bytes);

// What a write on a full disk says.
inline const QString ResultDiskFullText = QStringLiteral(
    "The disk is full: the result file was not written. Make room on the disk, then try again.");

// Writes bytes to a file opened for writing and commits it (a QSaveFile) or flushes it; on failure the
// reason is ResultDiskFullText when the disk or the quota is full. A QSaveFile that fails is cancelled,
// so the old file stays.
Outcome<> WriteAndCommit(QFileDevice& file, const QByteArray& bytes);

} // namespace publish
