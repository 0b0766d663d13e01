#include "TestSession.h"

#include "Interaction.h"

TestSession::TestSession(Interaction& ui, bool server, const QDate& today)
    : user(ui), db(server), clock(today),
      session({ui, clock, printers, rawPrinter, shell, db.dir()}), database(session.database()),
      options(session.settings()), mainReport(session.mainReport()), firms(session.firms()),
      banks(session.banks()), cheques(session.cheques()), specs(session.specs()),
      backup(session.backup()), specDocuments(session.specDocuments()),
      chequeLists(session.chequeLists()) {
    if (server)
        db.open(database);
    else
        session.openRegister();
    session.addMissingTables();
    ui.setBeforeWaiting([this] { database.endIdleTransaction(); });
    database.setServerWait(&wait);
}

TestSession::~TestSession() {
    user.setBeforeWaiting({});
    database.setServerWait(nullptr);
    database.disconnect();
}
