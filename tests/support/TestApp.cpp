#include "TestApp.h"

#include <QDir>

TestApp::TestApp(const QDate& today) : TestApp(false, today) {}

TestApp::TestApp(bool server, const QDate& today)
    : db(server), clock(today), session({ui, clock, printers, rawPrinter, shell, db.dir()}),
      database(session.database()), options(session.settings()), mainReport(session.mainReport()),
      firms(session.firms()), banks(session.banks()), cheques(session.cheques()),
      specs(session.specs()), backup(session.backup()), specDocuments(session.specDocuments()),
      chequeLists(session.chequeLists()) {
    if (server)
        db.open(database);
    else
        session.openRegister();
    session.addMissingTables();
    ui.setBeforeWaiting([this] { database.endIdleTransaction(); });
    database.setServerWait(&wait);
}

TestApp::~TestApp() {
    ui.setBeforeWaiting({});
    database.setServerWait(nullptr);
    database.disconnect();
}

ChequesTab::Services TestApp::chequesServices() {
    return {uiServices(), session, [this](const QString& t) { statusTexts << t; }};
}

SpecsTab::Services TestApp::specsServices() {
    return {uiServices(), session};
}
