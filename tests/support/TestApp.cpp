#include "TestApp.h"

#include <QDir>

TestApp::TestApp(const QDate& today)
    : clock(today), session({ui, clock, printers, rawPrinter, shell, db.dir()}),
      database(session.database()), options(session.settings()),
      mainReport(session.mainReport()), firms(session.firms()), banks(session.banks()),
      cheques(session.cheques()), specs(session.specs()), backup(session.backup()) {
    session.openRegister();
    ui.setBeforeWaiting([this] { database.endIdleTransaction(); });
}

TestApp::~TestApp() {
    ui.setBeforeWaiting({});
    upit.close();
    upit1.close();
    upitR.close();
    upitR1.close();
    database.disconnect();
}

ChequesTab::Services TestApp::chequesServices() {
    return {uiServices(), cheques, firms,   banks, clock, options, options.remembered,
            [this](const QString& t) { statusTexts << t; }, documents};
}

SpecsTab::Services TestApp::specsServices() {
    return {uiServices(), specs,  firms,     banks,  clock,   options, options.remembered,
            documents,    mainReport, orders, printers, &backup};
}
