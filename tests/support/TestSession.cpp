/*
 * Starts a real session run on a temporary register, with test doubles for the clock, printers and
 * shell. start() prepares the register's settings and opens it; the constructor then binds
 * references to the parts of the session that `started` owns.
 */
#include "TestSession.h"

#include "Interaction.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

// Without a wait from the caller, the session's own `wait` fills either role.
TestSession::TestSession(Interaction& ui, bool server, const QDate& today,
                         WaitIndicator* windowWait, ServerWait* windowServerWait)
    : user(ui), db(server), clock(today),
      started(start({ui, clock, printers, rawPrinter, shell, windowWait ? *windowWait : wait,
                     windowServerWait ? *windowServerWait : wait, db.dir()},
                    db)),
      session(started->session()), boundary(started->boundary()), database(session.database()),
      options(session.settings()), mainReport(session.mainReport()), firms(session.firms()),
      banks(session.banks()), cheques(session.cheques()), specs(session.specs()),
      backup(session.backup()), specDocuments(session.specDocuments()),
      chequeLists(session.chequeLists()) {}

// Runs before any member is destroyed, so the connection is closed while the register's directory
// still exists.
TestSession::~TestSession() {
    database.disconnect();
}

std::unique_ptr<SessionRun> TestSession::start(const SessionRun::Seams& seams, const TestDb& db) {
    // A server register is named by Opcije.ini, as an office's is.
    if (db.isServer()) {
        const ConnectionSettings& s = db.settings();
        QFile ini(QDir(db.dir()).filePath(QStringLiteral("Opcije.ini")));
        const QByteArray text =
            "[Baza]\r\nServer=" + s.host.toUtf8() + "\r\nPort=" + QByteArray::number(s.port) +
            "\r\nIme=" + s.database.toUtf8() + "\r\nKorisnik=" + s.user.toUtf8() + "\r\n";
        // A short write counts as failure too. The end of this block closes the file, so its text
        // is on disk before SessionRun::start runs.
        if (!ini.open(QIODevice::WriteOnly) || ini.write(text) != text.size())
            throw std::runtime_error("Opcije.ini of the test register not written");
    }
    std::unique_ptr<SessionRun> run = SessionRun::start(seams);
    // Turns a null run into an exception, since the constructor dereferences the result at once.
    if (!run)
        throw std::runtime_error("the test register did not open");
    return run;
}
