#include "DateEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace {

// A key that types, deletes or pastes text.
bool changesText(const QKeyEvent* e) {
    const auto modifiers = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers == Qt::NoModifier && !e->text().isEmpty() && e->text().at(0).isPrint())
        return true;
    return e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete ||
           e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut);
}

// A key that moves or selects within the text, or undoes a change.
bool movesInText(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Copy) ||
               e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo);
    }
}

bool isKeyboardReason(Qt::FocusReason reason) {
    return reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::ActiveWindowFocusReason;
}

} // namespace

DateEdit::DateEdit(const QString& name, QWidget* parent) : QDateEdit(parent) {
    setObjectName(name);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
}

DateEdit::~DateEdit() = default;

std::optional<QDate> DateEdit::parseTyped(const QString& text) {
    // Day, month and year as digits alone, or the three parts apart.
    static const QRegularExpression digits(
        QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{2}|[0-9]{4})$"));
    static const QRegularExpression parts(
        QStringLiteral("^([0-9]{1,2})(?:\\s*[.,/-]\\s*|\\s+)([0-9]{1,2})(?:\\s*[.,/-]\\s*|\\s+)"
                       "([0-9]{2}|[0-9]{4})\\s*\\.?$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = digits.match(t);
    if (!m.hasMatch())
        m = parts.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QString yearText = m.captured(3);
    int year = yearText.toInt();
    if (yearText.size() == 2)
        year += 2000;
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

bool DateEdit::editing() const {
    return editing_ && lineEdit()->text() == typed_;
}

void DateEdit::sync() {
    if (editing_ && !routing_ && lineEdit()->text() != typed_)
        endEditing();
}

void DateEdit::beginEditing() {
    editing_ = true;
    typed_ = lineEdit()->text();
    // The toolkit follows every change of the text to keep its sections
    // and value; typed text is none of its business until it is read.
    lineEdit()->blockSignals(true);
}

void DateEdit::endEditing() {
    editing_ = false;
    typed_.clear();
    lineEdit()->blockSignals(false);
    lineEdit()->setPalette(QPalette());
}

void DateEdit::showReadable() {
    QPalette p = palette();
    if (!parseTyped(typed_))
        p.setColor(QPalette::Text, Qt::red);
    lineEdit()->setPalette(p);
}

void DateEdit::edit(QKeyEvent* e) {
    {
        const QScopedValueRollback routing(routing_, true);
        lineEdit()->event(e);
    }
    typed_ = lineEdit()->text();
    showReadable();
}

bool DateEdit::commitTyped() {
    sync();
    if (!editing())
        return true;
    const std::optional<QDate> date = parseTyped(typed_);
    if (!date || *date < minimumDate() || *date > maximumDate())
        return false;
    endEditing();
    setDate(*date); // the text shows the date, even the same one, in full
    return true;
}

QString DateEdit::unreadableMessage() const {
    const QString typed = lineEdit()->text().trimmed();
    if (typed.isEmpty())
        return QStringLiteral("Niste uneli datum!");
    return QStringLiteral("Neispravan datum \"%1\"! Datum se unosi kao dan.mesec.godina, "
                          "npr. 15.01.2027 ili 15.1.27.")
        .arg(typed);
}

DateEdit* DateEdit::firstUnreadable(std::initializer_list<DateEdit*> fields) {
    DateEdit* first = nullptr;
    for (DateEdit* field : fields)
        if (!field->commitTyped() && !first)
            first = field;
    return first;
}

bool DateEdit::event(QEvent* e) {
    sync();
    return QDateEdit::event(e);
}

void DateEdit::keyPressEvent(QKeyEvent* e) {
    sync();
    const int key = e->key();
    if (key == Qt::Key_Enter || key == Qt::Key_Return) {
        if (editing()) {
            const std::optional<QDate> date = parseTyped(typed_);
            if (!date || *date < minimumDate() || *date > maximumDate()) {
                e->ignore();
                emit refused();
                return;
            }
            // Enter itself tells of the date, once.
            const QSignalBlocker quiet(this);
            endEditing();
            setDate(*date);
        }
        QDateEdit::keyPressEvent(e);
        return;
    }
    if (editing()) {
        if (key == Qt::Key_Escape) {
            endEditing();
            setDate(date()); // the date as it was shown
            e->accept();
            return;
        }
        if (changesText(e) || movesInText(e)) {
            edit(e);
            return;
        }
        // Stepping or opening the calendar starts from the typed date.
        if (!commitTyped()) {
            e->accept();
            return;
        }
        QDateEdit::keyPressEvent(e);
        return;
    }
    if (changesText(e)) {
        beginEditing();
        // What is typed or pasted is a new date: it replaces the one shown,
        // whatever part of it was selected. Deleting works on the text.
        const bool deletes = e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete ||
                             e->matches(QKeySequence::Cut);
        if (!deletes)
            lineEdit()->selectAll();
        edit(e);
        return;
    }
    QDateEdit::keyPressEvent(e);
}

void DateEdit::focusInEvent(QFocusEvent* e) {
    sync();
    if (!editing()) {
        QDateEdit::focusInEvent(e);
        return;
    }
    // Back to text that is no date yet: it stays for correcting.
    lineEdit()->event(e);
    if (isKeyboardReason(e->reason()))
        lineEdit()->selectAll();
    QWidget::focusInEvent(e);
}

void DateEdit::focusOutEvent(QFocusEvent* e) {
    sync();
    if (editing() && !commitTyped()) {
        // Left with text that is no date: it stays as typed, never read as
        // the date shown before.
        lineEdit()->event(e);
        QWidget::focusOutEvent(e);
        return;
    }
    QDateEdit::focusOutEvent(e);
}

void DateEdit::mousePressEvent(QMouseEvent* e) {
    sync();
    if (editing())
        commitTyped(); // the calendar opens at the typed date
    QDateEdit::mousePressEvent(e);
}

void DateEdit::showEvent(QShowEvent* e) {
    sync();
    if (!editing()) {
        QDateEdit::showEvent(e);
        return;
    }
    // Shown again (another tab was open): the typed text is still there.
    const QString typed = typed_;
    const int cursor = lineEdit()->cursorPosition();
    QDateEdit::showEvent(e);
    const QScopedValueRollback routing(routing_, true);
    lineEdit()->setText(typed);
    lineEdit()->setCursorPosition(cursor);
}

#if QT_CONFIG(wheelevent)
void DateEdit::wheelEvent(QWheelEvent* e) {
    sync();
    if (editing() && !commitTyped()) {
        e->accept();
        return;
    }
    QDateEdit::wheelEvent(e);
}
#endif

bool DateEdit::focusNextPrevChild(bool next) {
    // Tab leaves the field: there are no sections to walk through.
    return QWidget::focusNextPrevChild(next);
}

QValidator::State DateEdit::validate(QString& text, int& pos) const {
    if (routing_ || editing())
        return QValidator::Intermediate; // read only when it is complete
    return QDateEdit::validate(text, pos);
}

void DateEdit::fixup(QString& text) const {
    if (routing_ || editing())
        return;
    QDateEdit::fixup(text);
}
