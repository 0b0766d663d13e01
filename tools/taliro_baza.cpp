// taliro-baza: the register moved between baza.db and a PostgreSQL server.
//
//   taliro-baza kopiraj IZVOR CILJ
//
// IZVOR and CILJ are each a .db file or a server's postgresql:// address in
// libpq's form. A password not in the address comes from libpq's password
// file or PGPASSWORD.

#include "Database.h"
#include "DbError.h"
#include "RegisterCopy.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#ifdef TALIRO_WITH_POSTGRESQL
#include "PqLibrary.h"
#endif

namespace {

const char* const kUsage = "Upotreba: taliro-baza kopiraj IZVOR CILJ\n"
                           "  IZVOR i CILJ: datoteka baze (.db) ili adresa servera\n"
                           "  (postgresql://korisnik@racunar:port/baza)\n";

void say(FILE* to, const QString& text) {
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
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
        throw DbError(QStringLiteral("Adresa servera %1 nije ispravna (%2).").arg(address, detail));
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
        else if (key == "password")
            s.password = value;
        else
            other << QString::fromLatin1(key);
    }
    pq().PQconninfoFree(options);
    if (!other.isEmpty())
        throw DbError(QStringLiteral("Adresa servera sme da sadrži računar, port, bazu, korisnika "
                                     "i lozinku; ostalo (%1) zadaje se promenljivama okruženja "
                                     "biblioteke libpq (na primer PGSSLMODE).")
                          .arg(other.join(QStringLiteral(", "))));
    if (s.port <= 0 || s.port > 65535)
        throw DbError(QStringLiteral("Port u adresi servera %1 nije ispravan.").arg(address));
    return s;
#else
    throw DbError(
        QStringLiteral("Ovo izdanje programa ne radi sa serverom baze (%1).").arg(address));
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
    try {
        Database from, to;
        open(from, args[1]);
        open(to, args[2]);
        QString summary;
        copyRegister(from, to, &summary);
        say(stdout, summary);
        return 0;
    } catch (const DbError& e) {
        say(stderr, QStringLiteral("Kopiranje nije uspelo; ništa nije upisano. ") + e.userText());
        return 1;
    }
}
