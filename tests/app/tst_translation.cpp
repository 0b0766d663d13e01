#include "Controls.h"
#include "WindowInteraction.h"
#include "TestMain.h"
#include "Translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
#include <memory>

// What the user reads on the toolkit's own boxes and menus, with the
// translation installed as the program installs it at start: Serbian, not
// the toolkit's English.
class TstTranslation : public QObject {
    Q_OBJECT

    QTranslator* translator_ = nullptr;

    // A caption as read: without its mnemonic marks and, in a menu, without
    // the shortcut after the tab.
    static QString shown(const QString& text) {
        return text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    }

    static QStringList captions(const QList<QAbstractButton*>& buttons) {
        QStringList out;
        for (QAbstractButton* b : buttons)
            out << shown(b->text());
        out.sort();
        return out;
    }

private slots:
    void init() {
        translator_ = installSerbianTranslation(*QCoreApplication::instance());
        QVERIFY(translator_);
    }

    void cleanup() {
        if (translator_)
            QCoreApplication::removeTranslator(translator_);
        delete translator_;
        translator_ = nullptr;
    }

    // The question before every deletion.
    void questionAnswersDaOrNe() {
        auto box = makeYesNoQuestion(nullptr, QStringLiteral("Provera"),
                                     QStringLiteral("Da li ste sigurni?"));
        box->show();
        QCOMPARE(shown(box->button(QMessageBox::Yes)->text()), QStringLiteral("Da"));
        QCOMPARE(shown(box->button(QMessageBox::No)->text()), QStringLiteral("Ne"));
        QCOMPARE(box->buttons().size(), 2);
    }

    // Enter in the question gives the answer the caller preselected: Yes
    // where the user has just asked for the action, No for a question that
    // comes unasked (a cheque already in the register).
    void questionEnterGivesThePreselectedAnswer_data() {
        QTest::addColumn<bool>("preselectNo");
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes preselected") << false << int(QMessageBox::Yes);
        QTest::newRow("No preselected") << true << int(QMessageBox::No);
    }
    void questionEnterGivesThePreselectedAnswer() {
        QFETCH(bool, preselectNo);
        QFETCH(int, answer);
        auto box =
            preselectNo
                ? makeYesNoQuestion(nullptr, QStringLiteral("Provera"), QStringLiteral("Sigurno?"),
                                    Interaction::Preselected::No)
                : makeYesNoQuestion(nullptr, QStringLiteral("Provera"), QStringLiteral("Sigurno?"));
        box->show();
        QApplication::setActiveWindow(box.get());
        QVERIFY(QTest::qWaitForWindowActive(box.get()));
        // Where the user's Enter goes: the focused control of the box.
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(box->clickedButton());
        QCOMPARE(int(box->standardButton(box->clickedButton())), answer);
    }

    // The stock buttons of the program's boxes (messages, questions, the
    // input box) and its own dialogs' OK, Close and Cancel read the same.
    void stockButtons_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("OK") << int(QMessageBox::Ok) << QStringLiteral("U redu");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringLiteral("Otkaži");
        QTest::newRow("Close") << int(QMessageBox::Close) << QStringLiteral("Zatvori");
        QTest::newRow("Save") << int(QMessageBox::Save) << QStringLiteral("Sačuvaj");
        QTest::newRow("Open") << int(QMessageBox::Open) << QStringLiteral("Otvori");
    }
    void stockButtons() {
        QFETCH(int, button);
        QFETCH(QString, caption);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Upozorenje"), QStringLiteral("x"),
                        QMessageBox::StandardButton(button));
        box.show();
        QCOMPARE(shown(box.button(QMessageBox::StandardButton(button))->text()), caption);
    }

    void entryDialogButtons() {
        QWidget dialog;
        QCOMPARE(controls::okButton(&dialog)->text(), QStringLiteral("U redu"));
        QCOMPARE(controls::closeButton(&dialog)->text(), QStringLiteral("Zatvori"));
        QCOMPARE(controls::closeButton(&dialog, true)->text(), QStringLiteral("Otkaži"));
    }

    // The save dialog as the program opens it, in the toolkit's own form.
    void saveDialog() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile existing(dir.filePath(QStringLiteral("spisak.pdf")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        auto dialog = makeSaveFileDialog(nullptr, QStringLiteral("Sačuvaj spisak"),
                                         dir.filePath(QStringLiteral("spisak.pdf")),
                                         QStringLiteral("PDF datoteke (*.pdf)"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->show();

        const auto label = [&](const char* name) {
            auto* l = dialog->findChild<QLabel*>(QLatin1String(name));
            return l ? shown(l->text()) : QStringLiteral("(none)");
        };
        QCOMPARE(label("lookInLabel"), QStringLiteral("Pogledaj u:"));
        QCOMPARE(label("fileNameLabel"), QStringLiteral("Naziv datoteke:"));
        QCOMPARE(label("fileTypeLabel"), QStringLiteral("Vrsta datoteka:"));

        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QCOMPARE(captions(buttons->buttons()),
                 (QStringList{QStringLiteral("Otkaži"), QStringLiteral("Sačuvaj")}));

        auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(details);
        QStringList columns;
        for (int c = 0; c < details->model()->columnCount(); ++c)
            columns << details->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(columns, (QStringList{QStringLiteral("Naziv"), QStringLiteral("Veličina"),
                                       QStringLiteral("Vrsta"), QStringLiteral("Datum izmene")}));

        const auto tip = [&](const char* name) {
            auto* b = dialog->findChild<QAbstractButton*>(QLatin1String(name));
            return b ? b->toolTip() : QStringLiteral("(none)");
        };
        QCOMPARE(tip("backButton"), QStringLiteral("Nazad"));
        QCOMPARE(tip("toParentButton"), QStringLiteral("Nadređena fascikla"));
        QCOMPARE(tip("newFolderButton"), QStringLiteral("Napravi novu fasciklu"));
    }

    // The context menu of every edit field.
    void editFieldMenu() {
        QLineEdit edit(QStringLiteral("1234"));
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList items;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                items << shown(a->text());
        QCOMPARE(items, (QStringList{QStringLiteral("Poništi"), QStringLiteral("Ponovi"),
                                     QStringLiteral("Iseci"), QStringLiteral("Kopiraj"),
                                     QStringLiteral("Nalepi"), QStringLiteral("Obriši"),
                                     QStringLiteral("Izaberi sve")}));
    }
};

TALIRO_TEST(TstTranslation)
#include "tst_translation.moc"
