#include "core/database/ChampionshipFile.h"

#include "core/database/Schema.h"
#include "core/database/Upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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
using db::InUseText;

NewFileStepHook g_newFileStep = nullptr;

void stepDone(const char* step) {
    if (g_newFileStep) g_newFileStep(step);
}

} // namespace

void SetNewFileStepHook(NewFileStepHook hook) {
    g_newFileStep = hook;
}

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

QString OpenedNotice(const db::Connection& conn) {
    return conn.isOpen() && conn.isReadOnly() ? ReadOnlyOpenedText : QString();
}

QString IntegrityCheckFailure(db::Connection& conn) {
    QStringList problems;
    db::Statement q = conn.query("PRAGMA integrity_check(5)");
    while (q.next())
        problems << q.text(0);
    if (problems == QStringList{QStringLiteral("ok")}) return QString();
    return problems.join(QStringLiteral("\r\n"));
}

namespace {

QString damagedText(const QString& reason) {
    return QStringLiteral("The database could not be opened.\r\n\r\n%1").arg(reason);
}

// What the open file lacks of the schema, in the operator's words; empty when it lacks nothing.
QString schemaLacks(db::Connection& conn) {
    const SchemaGaps gaps = MissingFromSchema(conn);
    QStringList sentences;
    if (!gaps.objects.isEmpty())
        sentences
            << QStringLiteral("Missing tables or views: %1.").arg(gaps.objects.join(QStringLiteral(", ")));
    if (!gaps.columns.isEmpty())
        sentences << QStringLiteral("Missing columns: %1.").arg(gaps.columns.join(QStringLiteral(", ")));
    return sentences.join(QStringLiteral("\r\n"));
}

// What an older file would still lack once upgraded: a copy in a temporary folder is upgraded and checked,
// the file itself is only read. Empty also when the copy cannot be made or upgraded; the upgrade of the
// file then says what fails.
QString lacksOnceUpgraded(db::Connection& conn) {
    const QTemporaryDir dir;
    if (!dir.isValid()) return QString();
    try {
        const QString copyPath = dir.filePath(QStringLiteral("upgraded.mdb"));
        conn.exec("VACUUM INTO ?", {copyPath});
        db::Connection copy;
        copy.open(copyPath);
        copy.execScript("PRAGMA synchronous = OFF");
        UpgradeChampionshipFile(copy);
        return schemaLacks(copy);
    } catch (const db::Error&) {
        return QString();
    }
}

} // namespace

QString OpenRefusedText(const db::Error& e) {
    switch (e.code()) {
    case SQLITE_NOTADB:
        return VersionErrorText; // not SQLite: a text file, a file of another program
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return InUseText;
    default:
        return damagedText(e.message());
    }
}

FileOpening OpenChampionshipFile(db::Connection& conn, const QString& path,
                                 const ConfirmUpgrade& confirmUpgrade) {
    using Result = FileOpening::Result;
    conn.close();
    try {
        conn.open(path);
    } catch (const db::Error&) {
        conn.close();
        return {Result::Missing, QString()};
    }

    const auto refuse = [&conn](const QString& reason) {
        conn.close();
        return FileOpening{Result::Refused, reason};
    };
    const auto failed = [&refuse](const db::Error& e) { return refuse(OpenRefusedText(e)); };

    QString version;
    try {
        const QVariant v = conn.scalar("SELECT DISTINCT DatabaseVersion FROM VersionInfo");
        if (!v.isNull()) version = v.toString();
    } catch (const db::Error& e) {
        // A readable SQLite file without VersionInfo is some other program's database.
        if (e.code() != SQLITE_ERROR) return failed(e);
    }
    if (version != SchemaVersion() && !IsUpgradableVersion(version)) return refuse(VersionErrorText);

    // A damaged file is neither upgraded nor opened. The full check (a few milliseconds on a whole
    // championship) also finds an index that lacks rows of its table, which the quick check passes and
    // which would make standings count bouts differently by the statement that reads them.
    try {
        const QString problems = IntegrityCheckFailure(conn);
        if (!problems.isEmpty()) return refuse(damagedText(problems));
    } catch (const db::Error& e) {
        return failed(e);
    }

    // An older file is upgraded after one question; No or a failed upgrade leaves it as it was, and a file
    // the upgrade could not make complete is not asked about at all.
    if (IsUpgradableVersion(version)) {
        if (const QString lacking = lacksOnceUpgraded(conn); !lacking.isEmpty())
            return refuse(damagedText(lacking));
        const UpgradeOffer offer = OfferUpgrade(conn, version, confirmUpgrade);
        switch (offer.result) {
        case UpgradeOffer::Result::Declined:
            conn.close();
            return {Result::Declined, QString()};
        case UpgradeOffer::Result::Failed:
            return refuse(offer.reason);
        case UpgradeOffer::Result::Upgraded:
            version = SchemaVersion();
            break;
        }
    }
    if (version != SchemaVersion()) return refuse(VersionErrorText);

    // A file without some of its tables, views or columns would fail later, when a window loads.
    try {
        const QString lacking = schemaLacks(conn);
        if (!lacking.isEmpty()) return refuse(damagedText(lacking));
    } catch (const db::Error& e) {
        return failed(e);
    }
    return {Result::Opened, QString()};
}

namespace {

// The temporary files of a New are ".<file name>.XXXXXX.new" beside the file, with "-journal" (SQLite's
// while the new file is built) or "-stale" (an old journal moved aside) after it.
QString newFilePattern(const QString& fileName) {
    return QStringLiteral("^\\.%1\\.[A-Za-z0-9]{6}\\.new(-journal|-stale)?$")
        .arg(QRegularExpression::escape(fileName));
}

// What an interrupted New left beside the file: plain files of exactly those names, nothing else.
void removeLeftovers(const QFileInfo& target) {
    const QRegularExpression pattern(newFilePattern(target.fileName()));
    const QDir dir = target.absoluteDir();
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (f.isSymLink() || !f.isFile() || !pattern.match(f.fileName()).hasMatch()) continue;
        QFile::remove(f.absoluteFilePath());
    }
}

// A rename is durable only once the folder that holds the names is synced.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Lets SQLite roll the journal of a crashed save back into the old file, as a reopen would, so that the
// old file stands complete without it. False when the old file cannot be read that way; throws when
// another program is writing it.
bool rollBackJournal(const QString& path) {
    try {
        db::Connection old;
        old.open(path);
        // Reading takes the shared lock that plays a hot journal back; taking the write lock proves that
        // no other program is in the middle of a save.
        old.execScript("BEGIN IMMEDIATE; ROLLBACK;");
        return true;
    } catch (const db::Error& e) {
        if (e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED) throw db::Error(InUseText, e.code());
        return false;
    }
}

} // namespace

void CreateChampionshipFile(const QString& path) {
    const QFileInfo target(path);
    // Replacing a file renames over it, which a read-only file does not prevent: its owner's
    // protection is kept by refusing here.
    if (target.exists() && !(QFile::permissions(path) & QFile::WriteOwner))
        throw db::Error(QStringLiteral("The file %1 is read-only.").arg(QDir::toNativeSeparators(path)));
    removeLeftovers(target);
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
        syncFile(temp);
        stepDone("built");
        // A journal left by a crashed save belongs to the file being replaced: beside the new file the
        // next open would roll its pages into it, and taken away from the old file it would leave the
        // half-written save in it. So SQLite first rolls it back into the old file; only a journal it
        // cannot use (the old file is no database) is moved aside, and removed once the new file stands.
        const QString journal = path + QStringLiteral("-journal");
        const QString staleJournal = temp + QStringLiteral("-stale");
        if (QFileInfo::exists(journal)) rollBackJournal(path);
        const bool movedAside = QFileInfo::exists(journal);
        if (movedAside && std::rename(QFile::encodeName(journal).constData(),
                                      QFile::encodeName(staleJournal).constData()) != 0)
            throw db::Error(QStringLiteral("cannot remove %1").arg(QDir::toNativeSeparators(journal)));
        stepDone("journal");
        // rename() replaces the old file in one step, so a failed New never leaves half a file.
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
            if (movedAside)
                std::rename(QFile::encodeName(staleJournal).constData(),
                            QFile::encodeName(journal).constData());
            throw db::Error(QStringLiteral("cannot replace %1").arg(QDir::toNativeSeparators(path)));
        }
        stepDone("renamed");
        syncFolder(target.absolutePath());
        stepDone("synced");
        if (movedAside) QFile::remove(staleJournal);
        stepDone("done");
    } catch (...) {
        QFile::remove(temp);
        QFile::remove(temp + "-journal");
        throw;
    }
}
