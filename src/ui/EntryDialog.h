#pragma once

#include <QDialog>
#include <functional>

// An entry dialog of a register. OK runs the register's save step (set with
// setSave) once the values pass the dialog's own checks, and closes the
// dialog only when it succeeded: a cheque, firm or bank that could not be
// stored (the file locked by another program, say) stays on the screen as
// it was typed. OK must run through the error boundary.
class EntryDialog : public QDialog {
public:
    using QDialog::QDialog;
    void setSave(std::function<void()> save) { save_ = std::move(save); }

protected:
    // Stores, then closes with OK; a failure leaves the dialog open.
    void saveAndAccept() {
        if (save_)
            save_();
        accept();
    }

private:
    std::function<void()> save_;
};
