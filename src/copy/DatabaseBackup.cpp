#include "DatabaseBackup.h"

#include "DbError.h"
#include "RegisterCopy.h"

#include "Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#endif

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Puts `from` in the place of `to` in one step, replacing an older file of
// that name: the name never stands for a file only half there.
QString replaceFile(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    const std::wstring f = native(from).toStdWString(), t = native(to).toStdWString();
    if (MoveFileExW(f.c_str(), t.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return qt_error_string(int(GetLastError()));
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return qt_error_string(errno);
#endif
}

QString engineText(sqlite3* db, int rc) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

// Closes a connection when the copy is over, on every path.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

} // namespace

namespace {
// Readable by the owner alone, where the system keeps such rights (not on
// Windows, where a folder's rights pass to what it holds).
void ownerOnly(const QString& path, bool folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(folder);
#else
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (folder)
        p |= QFileDevice::ExeOwner;
    QFile::setPermissions(path, p);
#endif
}
} // namespace

QString DatabaseBackup::Result::message() const {
    QStringList parts;
    if (!error.isEmpty())
        parts << QStringLiteral("Rezervna kopija baze nije napravljena (%1).").arg(error);
    if (!notRemoved.isEmpty())
        parts << QStringLiteral("Stare rezervne kopije baze ne mogu da se obrišu: %1.")
                     .arg(notRemoved.join(QStringLiteral("; ")));
    return parts.join(QLatin1Char('\n'));
}

QString DatabaseBackup::prefix() const {
    if (!db_.isServer())
        return QStringLiteral("baza-");
    const ConnectionSettings& s = *db_.server();
    // Letters, digits, dots and the sign between the database and the
    // server stay; anything else (a socket folder's slashes, a colon of an
    // IPv6 address, blanks) becomes "_", so the name works on every system.
    QString tag = QStringLiteral("%1@%2_%3").arg(s.database, s.host).arg(s.port);
    for (QChar& c : tag)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('.') &&
            c != QLatin1Char('@'))
            c = QLatin1Char('_');
    return QStringLiteral("baza-") + tag + QLatin1Char('-');
}

QString DatabaseBackup::fileName(const QDate& day) const {
    return prefix() + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".db");
}

QString DatabaseBackup::beforeCreationName(const QDateTime& at, int number) const {
    return prefix() + at.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
           (number > 1 ? QLatin1Char('-') + QString::number(number) : QString()) +
           QStringLiteral("-pre-kreiranja.db");
}

std::vector<DatabaseBackup::Copy> DatabaseBackup::copies(Kind kind) const {
    const QString start = QLatin1Char('^') + QRegularExpression::escape(prefix());
    const QRegularExpression pattern(
        kind == Kind::Day
            ? start + QStringLiteral("(\\d{4}-\\d{2}-\\d{2})\\.db$")
            : start + QStringLiteral("(\\d{4}-\\d{2}-\\d{2}-\\d{6})(?:-(\\d{1,4}))?-pre-kreiranja\\.db$"));
    std::vector<Copy> out;
    for (const QString& name :
         QDir(folder_).entryList({prefix() + QStringLiteral("*.db")}, QDir::Files)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const QString number = m.captured(2);
        out.push_back({name, m.captured(1), number.isEmpty() ? 1 : number.toInt()});
    }
    std::sort(out.begin(), out.end(), [](const Copy& a, const Copy& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
    });
    return out;
}

namespace {
QStringList names(const auto& copies) {
    QStringList out;
    for (const auto& c : copies)
        out << c.name;
    return out;
}
} // namespace

QStringList DatabaseBackup::dayFiles() const {
    return names(copies(Kind::Day));
}

QStringList DatabaseBackup::beforeCreationFiles() const {
    return names(copies(Kind::BeforeCreation));
}

DatabaseBackup::Result DatabaseBackup::make(const QDate& day, int keep) const {
    return makeAs(fileName(day), Kind::Day, keep);
}

DatabaseBackup::Result DatabaseBackup::makeBeforeCreation(const QDateTime& at, int keep) const {
    // Never over an earlier copy: two runs in one second each keep theirs.
    QString name = beforeCreationName(at);
    const QDir dir(folder_);
    for (int n = 2; dir.exists(name); ++n)
        name = beforeCreationName(at, n);
    return makeAs(name, Kind::BeforeCreation, keep);
}

DatabaseBackup::Result DatabaseBackup::makeAs(const QString& name, Kind kind, int keep) const {
    Result r;
    if (keep < 1)
        return r;
    if (!QFileInfo(folder_).isDir()) {
        if (!QDir().mkpath(folder_)) {
            r.error = QStringLiteral("folder %1 ne može da se napravi").arg(native(folder_));
            return r;
        }
        ownerOnly(folder_, true);
    }
    const QString target = QDir(folder_).filePath(name);
    r.error = copy(target, &r.serverDown);
    if (!r.ok())
        return r;
    r.file = target;
    r.notRemoved = rotate(kind, name, keep);
    return r;
}

// Keeps the copy just made and the newest `keep` - 1 others of its kind. A
// copy dated after the one just made was named by a clock that was wrong,
// then or now: which of them is really older cannot be told, so it is
// neither counted nor removed. It can never push out the copy just made.
QStringList DatabaseBackup::rotate(Kind kind, const QString& made, int keep) const {
    std::vector<Copy> all = copies(kind);
    const auto self =
        std::find_if(all.begin(), all.end(), [&](const Copy& c) { return c.name == made; });
    if (self == all.end())
        return {};
    // Oldest first: everything before the copy just made is older.
    const auto older = size_t(self - all.begin());
    QStringList notRemoved;
    for (size_t i = 0; i + size_t(keep - 1) < older; ++i) {
        QFile old(QDir(folder_).filePath(all[i].name));
        if (!old.remove())
            notRemoved << all[i].name + QStringLiteral(" (") + old.errorString() + QLatin1Char(')');
    }
    return notRemoved;
}

QString DatabaseBackup::copy(const QString& target, QString* serverDown) const {
    // What an earlier copy cut short may have left is cleared first; the
    // copy is made under a temporary name and renamed once complete.
    const QString temp = target + QStringLiteral(".tmp");
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
    QString error = db_.isServer() ? copyFromServer(temp, serverDown) : copyFromFile(temp);
    if (error.isEmpty())
        ownerOnly(temp, false);
    if (error.isEmpty()) {
        const QString failed = replaceFile(temp, target);
        if (!failed.isEmpty())
            error =
                QStringLiteral("kopija ne može da dobije ime %1: %2").arg(native(target), failed);
    }
    if (!error.isEmpty()) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
    }
    return error;
}

QString DatabaseBackup::copyFromFile(const QString& temp) const {
    const QString source = db_.path();
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return QStringLiteral("baza %1 ne postoji").arg(native(source));

    QString error;
    {
        // A connection of its own that only reads: it sees the committed
        // state, whatever the program's open transaction holds.
        Connection src, dst;
        int rc =
            sqlite3_open_v2(source.toUtf8().constData(), &src.db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            return QStringLiteral("baza ne može da se otvori: %1").arg(engineText(src.db, rc));
        sqlite3_busy_timeout(src.db, Database::kBusyTimeoutMs);
        sqlite3_exec(src.db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);

        rc = sqlite3_open_v2(temp.toUtf8().constData(), &dst.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const auto copyFailed = [](const QString& why) {
            return QStringLiteral("kopiranje baze nije uspelo: %1").arg(why);
        };
        if (rc != SQLITE_OK) {
            error = QStringLiteral("datoteka %1 ne može da se napravi: %2")
                        .arg(native(temp), engineText(dst.db, rc));
        } else if (sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main")) {
            // All pages in one step, under one read lock: one consistent state.
            const int step = sqlite3_backup_step(b, -1);
            const int finish = sqlite3_backup_finish(b);
            if (step != SQLITE_DONE)
                error = copyFailed(QString::fromUtf8(sqlite3_errstr(step)));
            else if (finish != SQLITE_OK)
                error = copyFailed(engineText(dst.db, finish));
        } else {
            error = copyFailed(engineText(dst.db, SQLITE_ERROR));
        }
    } // both connections closed: the copy is complete on disk
    return error;
}

// The register on a server becomes a plain baza.db: read in one snapshot over
// a connection of its own (the program's open transaction stays out of it)
// and written into a new file, checked before it is committed.
QString DatabaseBackup::copyFromServer(const QString& temp, QString* serverDown) const {
    try {
        Database source(*db_.server());
        Database copy;
        copy.openFile(temp);
        copyRegister(source, copy);
    } catch (const DbError& e) {
        if (e.isUnreachable() || e.isUnprotected() || e.isConnectionLost())
            *serverDown = e.userText();
        return QStringLiteral("kopiranje baze sa servera nije uspelo: %1").arg(e.message());
    }
    return {};
}
