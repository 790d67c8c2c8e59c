#include "core/database/ChampionshipFile.h"

#include "core/app/MessageBoxes.h"
#include "core/app/Registry.h"
#include "core/app/ZEVAMain.h"
#include "core/database/Schema.h"
#include "core/database/Upgrade.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// The leading number of a text: blanks skipped, an optional sign, digits up to the first other
// character; 0 without digits.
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

const QString VersionErrorText = QStringLiteral("The database is not the proper version.");
const QString InUseText = QStringLiteral("The database is in use by another program. Close it there, then "
                                         "open it again.");

} // namespace

QString ChampionshipYearFromPath(const QString& path, int currentYear) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QString fileName = path.mid(cut + 1);
    if (fileName == QLatin1String("ZEVA.mdb")) return QString::number(currentYear);
    const long long year = leadingNumber(fileName.mid(4, 4));
    if (year < 1999) return QString::number(currentYear);
    return QString::number(year);
}

QString QuickCheckFailure(db::Connection& conn) {
    QStringList problems;
    db::Statement q = conn.query("PRAGMA quick_check(5)");
    while (q.next())
        problems << q.text(0);
    if (problems == QStringList{QStringLiteral("ok")}) return QString();
    return problems.join(QStringLiteral("\r\n"));
}

bool OpenChampionshipFile(const QString& path) {
    auto& c = Ctx();
    c.DbConn.close();
    try {
        c.DbConn.open(path);
    } catch (const db::Error&) {
        c.DbConn.close();
        return false; // a missing file: no message
    }

    const auto refuse = [&c](const QString& text) {
        MsgBox(text, MessageBoxes::OKOnly | MessageBoxes::Critical, "Database Error");
        c.DbConn.close();
        return false;
    };
    const auto damaged = [&refuse](const QString& reason) {
        return refuse(QStringLiteral("The database could not be opened.\r\n\r\n%1").arg(reason));
    };
    const auto failed = [&](const db::Error& e) {
        switch (e.code()) {
        case SQLITE_NOTADB:
            return refuse(VersionErrorText); // not SQLite: a text file, a file of another program
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return refuse(InUseText);
        default:
            return damaged(e.message());
        }
    };

    QString version;
    try {
        const QVariant v = c.DbConn.scalar("SELECT DISTINCT DatabaseVersion FROM VersionInfo");
        if (!v.isNull()) version = v.toString();
    } catch (const db::Error& e) {
        // A readable SQLite file without VersionInfo is some other program's database.
        if (e.code() != SQLITE_ERROR) return failed(e);
    }
    if (version != SchemaVersion() && !IsUpgradableVersion(version)) return refuse(VersionErrorText);

    // A damaged file is neither upgraded nor opened.
    try {
        const QString problems = QuickCheckFailure(c.DbConn);
        if (!problems.isEmpty()) return damaged(problems);
    } catch (const db::Error& e) {
        return failed(e);
    }

    // An older file is upgraded after one question; No or a failed upgrade leaves it as it was.
    if (IsUpgradableVersion(version)) {
        if (!OfferUpgrade(c.DbConn, version)) {
            c.DbConn.close();
            return false;
        }
        version = SchemaVersion();
    }
    if (version != SchemaVersion()) return refuse(VersionErrorText);

    try {
        c.ChampionshipYear = ChampionshipYearFromPath(path, QDate::currentDate().year());
        LoadChampionshipOptions();
    } catch (const db::Error& e) {
        // A file with the right version but damaged inside is not opened.
        return failed(e);
    }
    WriteRegistryValue("Database", registry::REG_SZ, path);
    return true;
}

void CreateChampionshipFile(const QString& path) {
    const QFileInfo target(path);
    // Replacing a file renames over it, which a read-only file does not prevent: its owner's
    // protection is kept by refusing here.
    if (target.exists() && !(QFile::permissions(path) & QFile::WriteOwner))
        throw db::Error(QStringLiteral("The file %1 is read-only.").arg(QDir::toNativeSeparators(path)));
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
        // A journal left by a crashed save belongs to the file being replaced; the next open would
        // roll its pages into the new file. The overwrite is confirmed, so the journal is moved
        // aside first and removed once the new file stands; a failed rename puts it back.
        const QByteArray journal = QFile::encodeName(path + QStringLiteral("-journal"));
        const QByteArray staleJournal = QFile::encodeName(temp + QStringLiteral("-stale"));
        const bool hadJournal = QFileInfo::exists(QFile::decodeName(journal));
        if (hadJournal && std::rename(journal.constData(), staleJournal.constData()) != 0)
            throw db::Error(
                QStringLiteral("cannot remove %1").arg(QDir::toNativeSeparators(path + "-journal")));
        // rename() replaces the old file in one step, so a failed New never leaves half a file.
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
            if (hadJournal) std::rename(staleJournal.constData(), journal.constData());
            throw db::Error(QStringLiteral("cannot replace %1").arg(QDir::toNativeSeparators(path)));
        }
        if (hadJournal) std::remove(staleJournal.constData());
    } catch (...) {
        QFile::remove(temp);
        QFile::remove(temp + "-journal");
        throw;
    }
}
