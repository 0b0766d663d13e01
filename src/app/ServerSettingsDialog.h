#pragma once

#include "SessionRun.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct SettingsValues;
class WindowInteraction;

// Shown at a start that cannot reach the register's server: why, where the
// setting lives (Opcije.ini, section [Baza], and the options tab), and the
// keys of [Baza] to correct. The user connects again with what the fields
// hold, opens baza.db beside the program this once (when there is one), or
// ends the program.
class ServerSettingsDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Connect, OpenFileOnce, Quit };

    // `failure`: what the server's connection said; `fileBeside`: baza.db
    // lies beside the program.
    ServerSettingsDialog(const QString& failure, const SettingsValues& settings, bool fileBeside,
                         QWidget* parent = nullptr);

    Choice choice() const { return choice_; }
    // The keys of [Baza] as the fields hold them, into `settings`.
    void applyTo(SettingsValues& settings) const;

    // What a start at a server that cannot be reached asks (SessionRun::start):
    // this dialog, run through `ui`; Connect takes the fields into the
    // settings and tries again.
    static SessionRun::ServerQuestion question(WindowInteraction& ui);

private:
    void choose(Choice c);

    Choice choice_ = Choice::Quit;
    QLineEdit* server_;
    QSpinBox* port_;
    QLineEdit* databaseName_;
    QLineEdit* user_;
    QLabel* problem_;
};
