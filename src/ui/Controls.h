#pragma once

#include "Glyphs.h"

#include <QList>
#include <QObject>
#include <QString>
#include <initializer_list>

class DateEdit;
class QDialog;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// The small controls every tab and dialog builds alike.
namespace controls {

// The square button beside a filter box that opens the lookup dialog; it
// never takes the keyboard, so the box's tab order stays as it is.
QToolButton* pickerButton(const QString& name, QWidget* parent);

// A date field with a drop-down calendar, "dd.mm.yyyy", that reads a date
// as it is typed (DateEdit).
DateEdit* datePicker(const QString& name, QWidget* parent);
// A date field of a list's filter: a typed date counts once it is complete
// (Enter, or the field left), not at every digit, since each change may
// reload a long list.
DateEdit* filterDate(const QString& name, QWidget* parent);

// A register's new / correct / delete button at the right of its list, with
// its hint in the tool tip and the status bar.
QPushButton* sideButton(const QString& name, Glyph glyph, const QString& hint, QWidget* parent);

// The two buttons at the foot of an entry dialog: "okButton" and
// "closeButton" (Close or Cancel, which also answers Esc), with the toolkit's
// stock captions ("U redu", "Zatvori", "Otkaži" in the program).
QPushButton* okButton(QWidget* parent);
QPushButton* closeButton(QWidget* parent, bool cancel = false);

// The line between a dialog's fields and its buttons, and the buttons' row
// at the right.
QFrame* bevel(QWidget* parent);
QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* close);

// A group box with a register list on the left and its side buttons down
// the right edge.
QGroupBox* listGroup(const QString& title, QWidget* list,
                     std::initializer_list<QPushButton*> buttons, QWidget* parent);

// A text field of an entry dialog: no length limit, the control's name as
// given.
QLineEdit* textField(const char* name, QWidget* parent);

// Enter in any of the watched fields moves the focus on to the dialog's next
// control that takes it (disabled ones are skipped) instead of closing the
// dialog; the key is not typed.
class EnterMovesFocus : public QObject {
public:
    EnterMovesFocus(QDialog* dialog, std::initializer_list<QWidget*> fields);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Tab walks the controls in the given order, and `keys` sees every key
// pressed in any of them (a dialog's own Enter and Esc rules).
void focusChain(const QList<QWidget*>& order, QObject* keys);

// A label in bold (and italic), as the dialogs' field captions are.
QLabel* boldLabel(const QString& text, QWidget* parent, bool italic = false);
// The red "*" right of a required field.
QLabel* requiredMark(QWidget* parent);

} // namespace controls
