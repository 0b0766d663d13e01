// taliro-baza: the register moved between baza.db and a PostgreSQL server.
//
//   taliro-baza kopiraj IZVOR CILJ
//
// IZVOR and CILJ are each a .db file or a server's postgresql:// address in
// libpq's form. A password not in the address comes from libpq's password
// file or PGPASSWORD. A host on the network is reached over TLS with SCRAM
// bound to it, unless the address's sslmode or channel_binding says
// otherwise.

#include "Database.h"
#include "DbError.h"
#include "RegisterCopy.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#define TALIRO_ISATTY(fd) _isatty(fd)
#define TALIRO_FILENO(f) _fileno(f)
#define TALIRO_UNLINK(p) _unlink(p)
#else
#include <unistd.h>
#define TALIRO_ISATTY(fd) isatty(fd)
#define TALIRO_FILENO(f) fileno(f)
#define TALIRO_UNLINK(p) unlink(p)
#endif

#ifdef TALIRO_WITH_POSTGRESQL
#include "PqLibrary.h"
#endif

namespace {

const char* const kUsage = "Upotreba: taliro-baza kopiraj IZVOR CILJ\n"
                           "  IZVOR i CILJ: datoteka baze (.db) ili adresa servera\n"
                           "  (postgresql://korisnik@racunar:port/baza)\n";

// The passwords of the addresses given: no message ever shows one.
QStringList secrets;

QString withoutSecrets(QString text) {
    for (const QString& secret : secrets)
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("***"));
    return text;
}

// The password parts of an address as typed, parsed or not: the one after
// the user (up to the last "@" of the address's first part) and any
// "password=" parameter.
void rememberSecrets(const QString& address) {
    static const QRegularExpression userInfo(
        QStringLiteral("^[A-Za-z]+://([^@:/]*):([^@]*)@"));
    static const QRegularExpression userInfoToLastAt(
        QStringLiteral("^[A-Za-z]+://([^@:/]*):(.*)@"));
    if (const auto m = userInfoToLastAt.match(address); m.hasMatch())
        secrets << m.captured(2);
    static const QRegularExpression parameter(QStringLiteral("password=([^&\\s]*)"));
    if (const auto m = userInfo.match(address); m.hasMatch()) {
        secrets << m.captured(2);
        secrets << QString::fromUtf8(QByteArray::fromPercentEncoding(m.captured(2).toUtf8()));
    }
    for (auto it = parameter.globalMatch(address); it.hasNext();) {
        const QString value = it.next().captured(1);
        secrets << value << QString::fromUtf8(QByteArray::fromPercentEncoding(value.toUtf8()));
    }
    secrets.removeAll(QString());
    // The longest first, so a password within another is hidden whole.
    std::sort(secrets.begin(), secrets.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

void say(FILE* to, const QString& text) {
    std::fputs(withoutSecrets(text).toUtf8().constData(), to);
    std::fputc('\n', to);
}

// The copy being written, so an interrupted run leaves nothing behind.
char writing[4096];
char writingJournal[4096 + 16];

extern "C" void stopCopy(int signal) {
    if (writing[0]) {
        TALIRO_UNLINK(writing);
        TALIRO_UNLINK(writingJournal);
    }
    std::_Exit(128 + signal);
}

void noteWriting(const QString& path) {
    const QByteArray local = QFile::encodeName(path);
    if (path.isEmpty() || size_t(local.size()) >= sizeof writing) {
        writing[0] = 0;
        return;
    }
    std::memcpy(writingJournal, local.constData(), size_t(local.size()));
    std::memcpy(writingJournal + local.size(), "-journal", 9);
    std::memcpy(writing, local.constData(), size_t(local.size()) + 1);
}

// Signs of life on a terminal: the table and its rows so far, on one line.
void showProgress(const QString& table, qint64 rows) {
    const QString line = QStringLiteral("\r%1: %2 redova").arg(table).arg(rows);
    std::fputs(line.toUtf8().constData(), stderr);
    std::fputs("\x1b[K", stderr);
    std::fflush(stderr);
}

bool isServerAddress(const QString& place) {
    return place.startsWith(QLatin1String("postgresql://")) ||
           place.startsWith(QLatin1String("postgres://"));
}

#ifdef TALIRO_WITH_POSTGRESQL
// libpq, loaded when an address is first read.
const PqLibrary& pq() { return PqLibrary::require(); }
#endif

// The server of a postgresql:// address. Throws DbError.
ConnectionSettings serverOf(const QString& address) {
#ifdef TALIRO_WITH_POSTGRESQL
    char* error = nullptr;
    PQconninfoOption* options = pq().PQconninfoParse(address.toUtf8().constData(), &error);
    if (!options) {
        const QString detail = error ? QString::fromUtf8(error).trimmed() : QString();
        pq().PQfreemem(error);
        throw DbError(QStringLiteral("Adresa servera %1 nije ispravna (%2).")
                          .arg(withoutSecrets(address), withoutSecrets(detail)));
    }
    ConnectionSettings s;
    s.port = qEnvironmentVariableIntValue("PGPORT");
    if (s.port <= 0)
        s.port = 5432;
    QStringList other;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QByteArray key = o->keyword;
        const QString value = QString::fromUtf8(o->val);
        if (key == "host")
            s.host = value;
        else if (key == "port")
            s.port = value.toInt();
        else if (key == "dbname")
            s.database = value;
        else if (key == "user")
            s.user = value;
        else if (key == "password") {
            s.password = value;
            secrets.prepend(value);
        }
        // The protection of the connection: by default as the program's
        // (TLS and SCRAM bound to it for a host on the network); an address
        // may ask for another on purpose.
        else if (key == "sslmode")
            s.sslMode = value;
        else if (key == "sslrootcert")
            s.sslRootCert = value;
        else if (key == "channel_binding")
            s.channelBinding = value;
        else
            other << QString::fromLatin1(key);
    }
    pq().PQconninfoFree(options);
    if (!other.isEmpty())
        throw DbError(QStringLiteral("Adresa servera sme da sadrži računar, port, bazu, korisnika, "
                                     "lozinku, sslmode, sslrootcert i channel_binding; ostalo (%1) "
                                     "zadaje se promenljivama okruženja biblioteke libpq.")
                          .arg(other.join(QStringLiteral(", "))));
    if (s.port <= 0 || s.port > 65535)
        throw DbError(QStringLiteral("Port u adresi servera %1 nije ispravan.")
                          .arg(withoutSecrets(address)));
    return s;
#else
    throw DbError(QStringLiteral("Ovo izdanje programa ne radi sa serverom baze (%1).")
                      .arg(withoutSecrets(address)));
#endif
}

void open(Database& db, const QString& place) {
    if (isServerAddress(place))
        db.openServer(serverOf(place));
    else
        db.openFile(place);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3 || args[0] != QLatin1String("kopiraj")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    for (const QString& place : args.mid(1))
        if (isServerAddress(place))
            rememberSecrets(place);
    std::signal(SIGINT, stopCopy);
    std::signal(SIGTERM, stopCopy);
    const bool terminal = TALIRO_ISATTY(TALIRO_FILENO(stderr));
    bool shown = false;
    CopyProgress progress;
    progress.writingTo = noteWriting;
    if (terminal)
        progress.rows = [&shown](const QString& table, qint64 rows) {
            showProgress(table, rows);
            shown = true;
        };
    const auto endProgress = [&] {
        if (shown)
            std::fputs("\r\x1b[K", stderr);
    };
    try {
        Database from, to;
        open(from, args[1]);
        open(to, args[2]);
        QString summary;
        copyRegister(from, to, &summary, progress);
        endProgress();
        say(stdout, summary);
        return 0;
    } catch (const DbError& e) {
        endProgress();
        say(stderr, QStringLiteral("Kopiranje nije uspelo; ništa nije upisano. ") + e.userText());
        return 1;
    }
}
