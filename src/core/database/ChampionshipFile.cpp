#include "core/database/ChampionshipFile.h"

#include "core/app/MessageBoxes.h"
#include "core/app/Registry.h"
#include "core/app/ZEVAMain.h"
#include "core/database/Schema.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <sys/stat.h>

namespace {

// The leading number of a text, as the old Val() read it: blanks skipped, 0 without digits.
long long leadingNumber(const QString& text) {
    QString digits;
    bool negative = false;
    bool started = false;
    for (QChar ch : text) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t')) continue;
        if (!started && (ch == QLatin1Char('-') || ch == QLatin1Char('+'))) {
            negative = ch == QLatin1Char('-');
            started = true;
            continue;
        }
        if (!ch.isDigit() || ch.unicode() > 127) break;
        started = true;
        digits += ch;
    }
    if (digits.isEmpty()) return 0;
    const long long n = digits.left(18).toLongLong();
    return negative ? -n : n;
}

void showVersionError() {
    MsgBox("The database is not the proper version.", MessageBoxes::OKOnly | MessageBoxes::Critical,
           "Database Error");
}

} // namespace

QString ChampionshipYearFromPath(const QString& path, int currentYear) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QString fileName = path.mid(cut + 1);
    if (fileName == QLatin1String("ZEVA.mdb")) return QString::number(currentYear);
    const long long year = leadingNumber(fileName.mid(4, 4));
    if (year < 1999) return QString::number(currentYear);
    return QString::number(year);
}

bool OpenChampionshipFile(const QString& path) {
    auto& c = Ctx();
    c.ConnectString = path;
    c.DbConn.close();
    try {
        c.DbConn.open(path);
    } catch (const db::Error&) {
        c.DbConn.close();
        return false; // a missing or locked file: no message
    }

    QString version;
    try {
        const QVariant v = c.DbConn.scalar("SELECT DISTINCT DatabaseVersion FROM VersionInfo");
        if (!v.isNull()) version = v.toString();
    } catch (const db::Error&) {
        version.clear(); // not a championship file at all: no VersionInfo to read
    }
    if (version != SchemaVersion()) {
        showVersionError();
        c.DbConn.close();
        return false;
    }

    try {
        c.ChampionshipYear = ChampionshipYearFromPath(path, QDate::currentDate().year());
        LoadChampionshipOptions();
    } catch (const db::Error& e) {
        // A file with the right version but damaged inside is not opened.
        MsgBox(QStringLiteral("The database could not be opened.\r\n\r\n%1").arg(e.message()),
               MessageBoxes::OKOnly | MessageBoxes::Critical, "Database Error");
        c.DbConn.close();
        return false;
    }
    WriteRegistryValue("Database", registry::REG_SZ, path);
    return true;
}

void CreateChampionshipFile(const QString& path) {
    const QFileInfo target(path);
    QTemporaryFile reserve(
        target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.new").arg(target.fileName())));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        throw db::Error(QStringLiteral("cannot write in the folder %1: %2")
                            .arg(QDir::toNativeSeparators(target.absolutePath()), reserve.errorString()));
    const QString temp = reserve.fileName();
    reserve.close();
    try {
        db::Connection conn;
        conn.open(temp, db::Connection::OpenMode::ExistingOnly);
        db::Transaction t(conn);
        CreateChampionshipSchema(conn);
        t.commit();
        conn.close();
        // The temporary file is private to its owner; the championship file gets the permissions
        // of the file it replaces, or those of any new file.
        if (target.exists()) {
            QFile::setPermissions(temp, QFile::permissions(path));
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::chmod(QFile::encodeName(temp).constData(), 0666 & ~mask);
        }
        // rename() replaces the old file in one step, so a failed New never leaves half a file.
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
            throw db::Error(QStringLiteral("cannot replace %1").arg(QDir::toNativeSeparators(path)));
    } catch (...) {
        QFile::remove(temp);
        QFile::remove(temp + "-journal");
        throw;
    }
}
