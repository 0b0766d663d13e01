#include "TestApp.h"

TestApp::TestApp(const QDate& today) : clock(today) {
    database.setPath(db.path());
    ui.setBeforeWaiting([this] { database.endIdleTransaction(); });
    ctx = std::make_unique<AppContext>(AppContext{
        database, upit, upit1, ui, clock, options, remembered, wait, boundary, printers, shell,
        db.dir(), [this](const QString& t) { statusTexts << t; }});
}

TestApp::~TestApp() {
    ui.setBeforeWaiting({});
    upit.close();
    upit1.close();
    database.disconnect();
}
