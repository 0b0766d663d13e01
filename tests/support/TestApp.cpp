#include "TestApp.h"

#include <QDir>

TestApp::TestApp(const QDate& today)
    : clock(today), backup(database, QDir(db.dir()).filePath(QStringLiteral("backup"))) {
    database.setPath(db.path());
    ui.setBeforeWaiting([this] { database.endIdleTransaction(); });
}

TestApp::~TestApp() {
    ui.setBeforeWaiting({});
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
