#include "core/publish/ResultFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>

namespace publish {

namespace {

// The code points of Windows-1252 bytes 0x80 to 0x9F; 0 marks the five bytes it leaves undefined.
constexpr char32_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<char> toCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] != 0 && Cp1252High[i] == cp) return char(0x80 + i);
    return std::nullopt;
}

bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

// Whether name is one QSaveFile gives the temporary file of target (both names without a folder): the
// target's name with its last run of six or more "X" replaced, or with ".XXXXXX" appended, and the
// placeholder filled with ASCII letters.
bool isTemporaryNameOf(const QString& target, const QString& name) {
    static const QRegularExpression placeholders(QStringLiteral("X{6,}"));
    QString pattern = target;
    qsizetype at = -1, length = 0;
    for (auto it = placeholders.globalMatch(target); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        at = m.capturedStart();
        length = m.capturedLength();
    }
    if (at < 0) {
        pattern += QStringLiteral(".XXXXXX");
        at = target.size() + 1;
        length = 6;
    }
    if (name == target || name.size() != pattern.size()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (i < at || i >= at + length) {
            if (c != pattern[i].unicode()) return false;
        } else if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) {
            return false;
        }
    }
    return true;
}

// The temporary files of earlier writes of path: on a file system without unnamed temporary files, a
// write ended before its rename leaves one for good.
void removeLeftoverTemporaryFiles(const QString& path) {
    const QFileInfo target(path);
    QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
        if (isTemporaryNameOf(target.fileName(), name)) folder.remove(name);
}

} // namespace

QByteArray EncodeResultLines(const QStringList& lines, Unencodable unencodable) {
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    // One byte per character in nearly every case: written straight into a buffer of that size, which
    // grows only for a character reference.
    QByteArray out(size, Qt::Uninitialized);
    char* o = out.data();
    auto room = [&](qsizetype more) {
        const qsizetype at = o - out.data();
        if (at + more > out.size()) {
            out.resize(std::max(out.size() * 2, at + more));
            o = out.data() + at;
        }
    };
    for (const QString& line : lines) {
        const QChar* p = line.constData();
        const QChar* const end = p + line.size();
        room(line.size() + 2);
        while (p != end) {
            const char16_t u = p->unicode();
            ++p;
            // A control character stored in a name would break a line or cut the file: the only ones
            // written are the line ends below.
            if (u < 0x80) {
                *o++ = u < 0x20 || u == 0x7F ? ' ' : char(u);
                continue;
            }
            char32_t cp = u;
            if (QChar::isHighSurrogate(u) && p != end && p->isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(u, p->unicode());
                ++p;
            }
            if (isControl(cp)) {
                *o++ = ' ';
            } else if (auto b = toCp1252(cp)) {
                *o++ = *b;
            } else if (unencodable == Unencodable::CharacterReference) {
                const QByteArray ref = "&#" + QByteArray::number(quint32(cp)) + ";";
                room(ref.size() + (end - p) + 2);
                o = std::copy(ref.begin(), ref.end(), o);
            } else {
                *o++ = '?';
            }
        }
        *o++ = '\r';
        *o++ = '\n';
    }
    out.truncate(o - out.data());
    return out;
}

std::optional<QString> ResultFilePath(const QString& databasePath, const QString& extension) {
    if (databasePath.isEmpty()) return std::nullopt;
    const QFileInfo db(databasePath);
    const QString path =
        db.path() + QLatin1Char('/') + db.completeBaseName().toUpper() + QLatin1Char('.') + extension;
    if (QFileInfo(path).absoluteFilePath() == db.absoluteFilePath()) return std::nullopt;
    const QString canonical = db.canonicalFilePath();
    if (!canonical.isEmpty() && QFileInfo(path).canonicalFilePath() == canonical) return std::nullopt;
    return path;
}

Outcome<> WriteResultFile(const QString& path, const QByteArray& bytes) {
    removeLeftoverTemporaryFiles(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Failure{file.errorString()};
    return WriteAndCommit(file, bytes);
}

Outcome<> WriteAndCommit(QFileDevice& file, const QByteArray& bytes) {
    auto* saveFile = qobject_cast<QSaveFile*>(&file);
    // A write that runs out of room stops short without an error of its own ("Unknown error"); the
    // system's reason is read right after it.
    errno = 0;
    bool ok = file.write(bytes) == bytes.size();
    int reason = errno;
    if (ok) {
        errno = 0;
        ok = saveFile ? saveFile->commit() : file.flush();
        reason = errno;
    } else if (saveFile) {
        saveFile->cancelWriting();
    }
    if (ok) return {};
    if (reason == ENOSPC || reason == EDQUOT) return Failure{ResultDiskFullText};
    if (file.error() == QFileDevice::NoError || file.errorString() == QLatin1String("Unknown error"))
        return Failure{QStringLiteral("The file could not be written completely.")};
    return Failure{file.errorString()};
}

} // namespace publish
