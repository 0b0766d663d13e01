#include "MainWindow.h"

#include "BanksTab.h"
#include "ChequesTab.h"
#include "Clock.h"
#include "DbError.h"
#include "FirmsTab.h"
#include "Glyphs.h"
#include "InflowTab.h"
#include "InfoTab.h"
#include "LazyTab.h"
#include "OptionsTab.h"
#include "Printers.h"
#include "RegisterView.h"
#include "ReturnRules.h"
#include "ReturnedChequesTab.h"
#include "Settings.h"
#include "Shell.h"
#include "SpecsTab.h"
#include "WaitWindow.h"
#include "WindowInteraction.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcDeadlines, "taliro.deadlines")

namespace {
constexpr int kChequesPage = 2;
}

MainWindow::MainWindow(SessionRun& run, WindowInteraction& ui, WaitWindow& wait, QWidget* parent)
    : QMainWindow(parent), run_(run), session_(run.session()), boundary_(run.boundary()), ui_(ui),
      wait_(wait) {
    setObjectName(QStringLiteral("mainWindow"));
    ui_.setParentWindow(this);
    wait_.setMainWindow(this);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(buildHeader());

    pages_ = new QTabWidget(central);
    pages_->setObjectName(QStringLiteral("pages"));
    column->addWidget(pages_, 1);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setSizeGripEnabled(true);

    buildTabs();
    pages_->addTab(firms_, QStringLiteral("Firme/poslovne jedinice"));
    pages_->addTab(banks_, QStringLiteral("Banke"));
    pages_->addTab(cheques_, QStringLiteral("Čekovi građana"));
    pages_->addTab(specs_, QStringLiteral("Specifikacije"));
    pages_->addTab(options_, QStringLiteral("Opcije"));
    const VersionRecord version = session_.version();
    pages_->addTab(new LazyTab(
                       "infoPage",
                       [this, version](QWidget* p) {
                           return new InfoTab(version, session_.registerPlace(),
                                              [this] { return session_.serverLink(); }, p);
                       },
                       pages_),
                   QStringLiteral("Info"));
    // After the six of old, so a remembered ActivePage 0 to 5 keeps its tab.
    pages_->addTab(returned_, QStringLiteral("Vraćeni čekovi"));
    pages_->addTab(inflow_, QStringLiteral("Priliv"));

    // The caption names the product, its version and the system.
    setWindowTitle(windowCaption(version, operatingSystemName()));
    setMinimumSize(840, 600);
    resize(840, 600);
    boundary_.setQuitAction([this] { close(); });
    // A change whose commit got no answer: the page it came from shows
    // its register as stored.
    boundary_.setReloadAction([this] { activateCurrentTab(); });

    // The settings the run read choose the tab, the window's size and the
    // options. The printer lists are filled right after the first paint
    // (asking the print system takes time), and each register sets its
    // filter dates from the same day when it is built.
    applySettings();

    connect(pages_, &QTabWidget::currentChanged, this,
            [this] { boundary_.run([this] { activateCurrentTab(); }); });
}

MainWindow::~MainWindow() {
    // What the next start shows: this tab, at this size.
    run_.keepWindowPlace({pages_->currentIndex(), width(), height(), isMaximized()});
    // The tabs go now, while everything they refer to is still here.
    delete takeCentralWidget();
    boundary_.setQuitAction({});
    boundary_.setReloadAction({});
    wait_.setMainWindow(nullptr);
    ui_.setParentWindow(nullptr);
}

namespace {

// The blue header band: filled and framed by painting, without a style sheet
// (one would put the whole window under the slower style-sheet style).
class HeaderPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 82, 164));
        p.setPen(QColor(0, 64, 128));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// A label that opens something when clicked, like a web link.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
        : QLabel(text, parent), onClick_(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

void whiteText(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(pal);
}

} // namespace

QWidget* MainWindow::buildHeader() {
    auto* panel = new HeaderPanel(this);
    panel->setObjectName(QStringLiteral("header"));
    panel->setFixedHeight(50);

    auto* title = new QLabel(QStringLiteral("EVIDENCIJA ČEKOVA GRAĐANA"), panel);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setFont(namedFont(QStringLiteral("Tahoma"), 20, true));
    whiteText(title);

    auto* help = new QToolButton(panel);
    help->setObjectName(QStringLiteral("helpButton"));
    help->setAutoRaise(true);
    help->setIcon(glyphIcon(Glyph::Help));
    help->setFixedSize(23, 22);
    help->setToolTip(QStringLiteral("Pomoć"));
    connect(help, &QToolButton::clicked, this, [this] { boundary_.run([this] { openHelp(); }); });
    // F1 opens the help too, wherever the keyboard is in the window.
    auto* helpKey = new QAction(this);
    helpKey->setObjectName(QStringLiteral("helpAction"));
    helpKey->setShortcut(QKeySequence(Qt::Key_F1));
    helpKey->setShortcutContext(Qt::WindowShortcut);
    addAction(helpKey);
    connect(helpKey, &QAction::triggered, this, [this] { boundary_.run([this] { openHelp(); }); });

    auto* maker = new QLabel(QStringLiteral("Vandrel"), panel);
    maker->setObjectName(QStringLiteral("makerLabel"));
    maker->setFont(title->font());
    whiteText(maker);

    auto* web = new LinkLabel(
        QString(InfoTab::kWeb).remove(QStringLiteral("https://")),
        [this] { boundary_.run([this] { openWebsite(); }); }, panel);
    web->setObjectName(QStringLiteral("webLink"));
    web->setFont(namedFont(QStringLiteral("Tahoma"), 12, true));
    whiteText(web);

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(help);
    top->addWidget(maker);
    right->addLayout(top);
    right->addWidget(web, 0, Qt::AlignRight);

    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 2, 6, 2);
    row->addStretch(1);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addLayout(right);
    return panel;
}

void MainWindow::buildTabs() {
    // Every tab's widgets are made when the tab is first shown (the options
    // tab at the latest right after the first paint, when the printers are
    // asked for), so a start builds only what it shows.
    options_ = new LazyTab(
        "optionsPage",
        [this](QWidget* p) { return new OptionsTab(session_.printers(), session_.settings(), p); },
        pages_);
    const QDate today = session_.clock().today();
    firms_ = new LazyTab(
        "firmsPage", [this](QWidget* p) { return new FirmsTab(uiServices(), session_.firms(), p); },
        pages_);
    banks_ = new LazyTab(
        "banksPage", [this](QWidget* p) { return new BanksTab(uiServices(), session_.banks(), p); },
        pages_);
    cheques_ = new LazyTab(
        "chequesPage",
        [this, today](QWidget* p) {
            auto* t = new ChequesTab(
                {uiServices(),
                 {session_.cheques(), session_.firms(), session_.banks(), session_.clock(),
                  session_.settings(), session_.settings().remembered},
                 session_.printers(),
                 session_.programDir(),
                 session_.chequeLists(),
                 [this](const QString& text) { statusBar()->showMessage(text); },
                 &session_.returnedCheques()},
                p);
            t->setInitialDates(today);
            return t;
        },
        pages_);
    specs_ = new LazyTab(
        "specsPage",
        [this, today](QWidget* p) {
            Session& s = session_;
            auto* t = new SpecsTab(
                {uiServices(),
                 {s.specs(), s.firms(), s.banks(), s.clock(), s.settings(), &s.backup()},
                 {s.specDocuments(), s.mainReport(), s.printers(), s.rawPrinter(), s.programDir()},
                 SpecsTab::Returns{s.returnedCheques(), s.cheques()}},
                p);
            t->setInitialDates(today);
            return t;
        },
        pages_);
    returned_ = new LazyTab(
        "returnedPage",
        [this](QWidget* p) {
            Session& s = session_;
            return new ReturnedChequesTab({uiServices(), s.returnedCheques(), s.cheques(),
                                           s.firms(), s.banks(), s.clock(), s.settings(),
                                           s.printers(), s.programDir()},
                                          p);
        },
        pages_);
    inflow_ = new LazyTab(
        "inflowPage",
        [this](QWidget* p) {
            // A bar opens the cheque register with its cheques: the register's
            // own showing (which resets its filter boxes) is left out.
            const auto showCheques = [this](const ChequeFilter& f) {
                ChequesTab* register_ = chequesTab();
                {
                    const QSignalBlocker quiet(pages_);
                    pages_->setCurrentWidget(cheques_);
                }
                register_->chequeRegister().showCheques(f);
                register_->list().setFocus();
            };
            return new InflowTab(
                {uiServices(),
                 session_.inflow(),
                 session_.firms(),
                 session_.banks(),
                 session_.clock(),
                 session_.settings(),
                 {ui_, session_.printers(), session_.clock(), session_.programDir()},
                 showCheques},
                p);
        },
        pages_);
}

OptionsTab* MainWindow::optionsTab() const {
    return static_cast<OptionsTab*>(options_->realize());
}
FirmsTab* MainWindow::firmsTab() const {
    return static_cast<FirmsTab*>(firms_->realize());
}
BanksTab* MainWindow::banksTab() const {
    return static_cast<BanksTab*>(banks_->realize());
}
ChequesTab* MainWindow::chequesTab() const {
    return static_cast<ChequesTab*>(cheques_->realize());
}
SpecsTab* MainWindow::specsTab() const {
    return static_cast<SpecsTab*>(specs_->realize());
}
ReturnedChequesTab* MainWindow::returnedTab() const {
    return static_cast<ReturnedChequesTab*>(returned_->realize());
}

TabPage* MainWindow::page(int index) const {
    return qobject_cast<TabPage*>(pages_->widget(index));
}
InflowTab* MainWindow::inflowTab() const {
    return static_cast<InflowTab*>(inflow_->realize());
}

void MainWindow::applySettings() {
    const SettingsValues& v = session_.settings();
    pages_->setCurrentIndex(v.activePage >= 0 && v.activePage < pages_->count() ? v.activePage : 0);
    resize(width(), v.height);
    resize(v.width, height());
    if (v.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        // The shown tab's controls are part of the first picture; its list
        // is filled right after it.
        if (auto* lazy = qobject_cast<LazyTab*>(pages_->currentWidget()))
            boundary_.run([lazy] { lazy->realize(); });
        // Should no paint come (a window that is never exposed), the work
        // that waits for it starts anyway.
        QTimer::singleShot(1000, this, &MainWindow::afterFirstPaint);
    }
}

bool MainWindow::event(QEvent* e) {
    const bool result = QMainWindow::event(e);
    if (e->type() == QEvent::Paint && shownOnce_ && !afterPaintQueued_) {
        afterPaintQueued_ = true;
        // The children are painted in the same pass; what is queued now runs
        // once the whole window is on the screen.
        QTimer::singleShot(0, this, &MainWindow::afterFirstPaint);
    }
    return result;
}

void MainWindow::afterFirstPaint() {
    if (afterPaintDone_)
        return;
    afterPaintDone_ = true;
    // The window is on the screen first; then the shown tab loads, with the
    // wait window over it when the list is long, and the printers are asked
    // for.
    boundary_.run([this] { activateCurrentTab(); });
    boundary_.run([this] { optionsTab()->loadPrinters(); });
    if (!startupNotices_)
        return;
    // Told before anything is typed that could not be saved.
    if (session_.isReadOnly())
        ui_.warning(session_.readOnlyNotice());
    boundary_.run([this] { noticeDeadlines(); });
}

// Once a run: the unrealised cheques of the whole register whose
// presentation period ends within two working days, with the returned
// cheques still to be collected, and the offer to show them.
void MainWindow::noticeDeadlines() {
    DeadlineNotice n;
    OpenReturns open;
    try {
        n = session_.endingDeadlines();
        open = session_.returnedCheques().openReturns();
    } catch (const DbError& e) {
        // A reminder only: a database that cannot be read has been reported
        // by the start's own load, or will be by the first that needs it.
        qCWarning(lcDeadlines).noquote() << "deposit deadlines not read:" << e.message();
        return;
    }
    // The returned cheques still to be collected are named with the
    // deadlines. Alone they ask nothing at each start (a sued cheque stays
    // open for months): the cheque register's status and their own tab
    // count them.
    if (n.count == 0)
        return;
    const QString returned = open.count > 0 ? returns::openReturnsCount(open) : QString();
    const QString deadlines =
        QStringLiteral("Broj nerealizovanih čekova kojima rok za deponovanje ističe za najviše "
                       "%1 dana: %2.")
            .arg(DepositRule::kWarnDays)
            .arg(n.count);
    const QString text =
        returned.isEmpty()
            ? deadlines + QStringLiteral("\n\nDa li želite da ih prikažete?")
            : deadlines + QStringLiteral("\n\n") + returned +
                  QStringLiteral("\n\nDa li želite da prikažete čekove kojima rok ističe?");
    if (!ui_.askYesNo(QStringLiteral("Rok za deponovanje"), text))
        return;
    // The cheque tab's filters are set first; showing the tab loads its list.
    chequesTab()->showDeadlines(n);
    if (pages_->currentIndex() == kChequesPage)
        activateCurrentTab();
    else
        pages_->setCurrentIndex(kChequesPage);
}

void MainWindow::activateCurrentTab() {
    TabPage* p = page(pages_->currentIndex());
    if (!p)
        return;
    p->activate();
    // The keys of a register (Insert, Enter, Delete) work at once: its list
    // takes the keyboard when the tab is shown.
    if (auto* list = p->findChild<RegisterView*>())
        list->setFocus();
}

void MainWindow::openHelp() {
    session_.shell().openFile(session_.helpPath());
}

void MainWindow::openWebsite() {
    session_.shell().openUrl(InfoTab::kWeb);
}
