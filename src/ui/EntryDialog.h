#pragma once

#include "DbError.h"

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
    // Stores, then closes with OK; a failure leaves the dialog open. Only
    // when the save may have been stored after all (the connection went
    // while it was committed) the dialog closes, so that OK cannot store
    // it a second time: the user checks the list read anew.
    void saveAndAccept() {
        saveAndAccept([this] {
            if (save_)
                save_();
            return true;
        });
    }
    // The same with a save step that may decline (the user chose not to
    // store it): false leaves the dialog open as it is.
    bool saveAndAccept(const std::function<bool()>& save) {
        try {
            if (!save())
                return false;
        } catch (const DbError& e) {
            if (e.isCommitUnknown())
                reject();
            throw;
        }
        accept();
        return true;
    }

private:
    std::function<void()> save_;
};
