#include "FakeInteraction.h"
#include "FixedClock.h"
#include "ListPrinters.h"
#include "MainWindow.h"
#include "ProgramWindow.h"
#include "RecordingRawPrinter.h"
#include "RecordingShell.h"
#include "RegisterView.h"
#include "TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Every text of every tab is seen whole at the window's default size (and at
// 150 % scaling, run by ctest a second time), and the lists share their width
// by what the columns hold. Checked on the demo register, whose names and
// amounts are as long as an office's.
namespace {

struct Window {
    QTemporaryDir dir;
    FakeInteraction ui;
    FixedClock clock{QDate::currentDate()};
    ListPrinters printers;
    RecordingShell shell;
    RecordingRawPrinter rawPrinter;
    std::unique_ptr<ProgramWindow> program;
    MainWindow* window = nullptr;

    bool open() {
        if (!QFile::copy(QStringLiteral(TALIRO_DEMO_DB), QDir(dir.path()).filePath("baza.db")))
            return false;
        printers.names = {"Laser A", "Matrix B"};
        printers.papers = {{"A4", "Letter"}, {"A4"}};
        program =
            std::make_unique<ProgramWindow>(ui, clock, printers, rawPrinter, shell, dir.path());
        window = program->window.get();
        return program->started();
    }
};

// What of a text-showing widget is seen: its own rectangle cut by every
// parent's, in the window's coordinates.
QRect seenRect(const QWidget* w) {
    QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        r &= QRect(p->mapTo(p->window(), QPoint(0, 0)), p->size());
    return r & w->window()->rect();
}

struct TextWidget {
    const QWidget* widget;
    QString text;
};

// The visible labels and buttons below a page, with the text each shows.
std::vector<TextWidget> textWidgets(const QWidget* page) {
    std::vector<TextWidget> out;
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(page->window()))
            continue;
        if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
            out.push_back({w, l->text()});
        else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
            out.push_back({w, b->text()});
    }
    return out;
}

// Complaints about the page's texts: one cut short, one partly hidden, or
// two over each other.
QStringList textFaults(const QWidget* page) {
    QStringList faults;
    const auto texts = textWidgets(page);
    for (const TextWidget& t : texts) {
        const QWidget* w = t.widget;
        const auto* label = qobject_cast<const QLabel*>(w);
        const bool wraps = label && label->wordWrap();
        if (!wraps && w->width() < w->sizeHint().width())
            faults << QStringLiteral("cut: \"%1\" (%2 of %3 px)")
                          .arg(t.text)
                          .arg(w->width())
                          .arg(w->sizeHint().width());
        if (wraps && w->height() < label->heightForWidth(w->width()))
            faults << QStringLiteral("cut lines: \"%1\"").arg(t.text);
        if (seenRect(w).size() != w->size())
            faults << QStringLiteral("partly hidden: \"%1\"").arg(t.text);
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const QWidget* a = texts[i].widget;
            const QWidget* b = texts[j].widget;
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            if (seenRect(a).intersects(seenRect(b)))
                faults << QStringLiteral("over each other: \"%1\" and \"%2\"")
                              .arg(texts[i].text, texts[j].text);
        }
    return faults;
}

// Columns narrower than their header and shown rows need; the stretch
// column may give way only when `all` is false.
QStringList cutColumns(const RegisterView* view, bool all) {
    QStringList faults;
    const QAbstractItemModel* m = view->model();
    if (!m)
        return faults;
    const int stretch = view->stretchColumn();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (view->isColumnHidden(c) || (!all && c == stretch))
            continue;
        const int need = view->columnContentWidth(c);
        if (view->columnWidth(c) < need)
            faults << QStringLiteral("%1: column \"%2\" %3 of %4 px")
                          .arg(view->objectName(),
                               m->headerData(c, Qt::Horizontal).toString())
                          .arg(view->columnWidth(c))
                          .arg(need);
    }
    return faults;
}

void showTab(MainWindow& w, int index) {
    w.pages()->setCurrentIndex(index);
    QApplication::processEvents();
}

} // namespace

class TstFit : public QObject {
    Q_OBJECT
private slots:
    void everyTextShownAtTheDefaultSize() {
        Window w;
        QVERIFY(w.open());
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        QCOMPARE(w.window->size(), QSize(840, 600));
        QStringList faults;
        for (int i = 0; i < w.window->pages()->count(); ++i) {
            showTab(*w.window, i);
            QWidget* page = w.window->pages()->widget(i);
            for (const QString& f : textFaults(page))
                faults << w.window->pages()->tabText(i) + ": " + f;
            for (const RegisterView* v : page->findChildren<RegisterView*>())
                if (v->isVisible())
                    faults << cutColumns(v, false);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // On a wide screen every column shows all it holds, and the room left
    // goes to the names.
    void wideWindowShowsEveryColumnWhole() {
        Window w;
        QVERIFY(w.open());
        w.window->resize(1920, 1000);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        QStringList faults;
        int lists = 0;
        for (int i = 0; i < w.window->pages()->count(); ++i) {
            showTab(*w.window, i);
            for (const RegisterView* v :
                 w.window->pages()->widget(i)->findChildren<RegisterView*>()) {
                if (!v->isVisible() || !v->model() || v->model()->rowCount() == 0)
                    continue;
                ++lists;
                faults << cutColumns(v, true);
                int total = 0;
                for (int c = 0; c < v->model()->columnCount(); ++c)
                    total += v->isColumnHidden(c) ? 0 : v->columnWidth(c);
                // The columns fill the list's width, no more.
                if (total > v->viewport()->width() || total < v->viewport()->width() - 2)
                    faults << QStringLiteral("%1: columns %2 px in %3 px")
                                  .arg(v->objectName())
                                  .arg(total)
                                  .arg(v->viewport()->width());
            }
        }
        QVERIFY(lists >= 3);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

TALIRO_TEST(TstFit)

#include "tst_fit.moc"
