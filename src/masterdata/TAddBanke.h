/*
 * Declares the bank form: setTexts fills it, BitBtn1Click checks it on OK, and the getters return
 * the texts as typed.
 */
#pragma once

#include <QDialog>

class Interaction;
class QLineEdit;
class QPushButton;

// Entry and correction of a bank.
class TAddBanke : public QDialog {
    Q_OBJECT
public:
    explicit TAddBanke(Interaction& ui, QWidget* parent = nullptr);

    QString naziv() const;
    QString mesto() const;
    QString brRacuna() const;
    void setTexts(const QString& naziv, const QString& mesto, const QString& brRacuna);

    void BitBtn1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool mestoKeyPress(QObject* watched, QEvent* e);

    // Held by reference, so it must outlive the dialog.
    Interaction& ui_;
    QLineEdit* naziv_;
    QLineEdit* mesto_;
    QLineEdit* brRacuna_;
    QPushButton* ok_;
    QPushButton* close_;
};
