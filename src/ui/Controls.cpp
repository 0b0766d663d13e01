/*
 * Builds the small widgets that tabs and dialogs share, and holds the event filter that turns
 * Enter into a move of the focus. Each builder creates one widget or layout, sets it up and hands
 * it back for the caller to place; a widget given a parent is owned by it. The fixed object names
 * let a button be found by name later. Key handling is kept apart from the builders: focusChain()
 * sets the Tab order and attaches any filter object, while EnterMovesFocus attaches itself to its
 * fields.
 */
#include "Controls.h"

#include "DateEdit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace controls {

namespace {

// The toolkit's stock captions, so these buttons read as the buttons of its
// boxes do (in Serbian through the program's translation).
QString stockCaption(const char* text) {
    // Qt keeps its standard button texts under this context, so the text must match Qt's English
    // source exactly; without a translation it comes back unchanged.
    return QCoreApplication::translate("QPlatformTheme", text);
}

} // namespace

QToolButton* pickerButton(const QString& name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(glyphIcon(Glyph::Find));
    b->setFixedSize(23, 22);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

DateEdit* datePicker(const QString& name, QWidget* parent) {
    return new DateEdit(name, parent);
}

DateEdit* filterDate(const QString& name, QWidget* parent) {
    auto* d = datePicker(name, parent);
    d->setKeyboardTracking(false);
    return d;
}

QPushButton* sideButton(const QString& name, Glyph glyph, const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(glyphIcon(glyph), QString(), parent);
    b->setObjectName(name);
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(40, 40);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    // The button has an icon and no caption, so the hint is also the name a screen reader reads
    // out.
    b->setAccessibleName(hint);
    return b;
}

QPushButton* okButton(QWidget* parent) {
    auto* b = new QPushButton(glyphIcon(Glyph::Ok), stockCaption("OK"), parent);
    b->setObjectName(QStringLiteral("okButton"));
    return b;
}

QPushButton* closeButton(QWidget* parent, bool cancel) {
    auto* b = new QPushButton(glyphIcon(cancel ? Glyph::Cancel : Glyph::Close),
                              stockCaption(cancel ? "Cancel" : "Close"), parent);
    b->setObjectName(QStringLiteral("closeButton"));
    // Push buttons in a dialog are auto-default, so Enter could press this one once it has the
    // focus; switched off, Enter is left to the dialog's default button.
    b->setAutoDefault(false);
    return b;
}

QFrame* bevel(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* close) {
    // Created without a parent: the row belongs to nobody until the caller adds it to a layout.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(close);
    return row;
}

QGroupBox* listGroup(const QString& title, QWidget* list,
                     std::initializer_list<QPushButton*> buttons, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* row = new QHBoxLayout(box);
    row->addWidget(list, 1);
    auto* column = new QVBoxLayout;
    for (QPushButton* b : buttons)
        column->addWidget(b);
    // The stretch keeps the buttons at the top; addLayout() then hands the column to the row and
    // makes the box the buttons' parent.
    column->addStretch();
    row->addLayout(column);
    return box;
}

QLineEdit* textField(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(std::numeric_limits<int>::max()); // no length limit
    return e;
}

void focusChain(const QList<QWidget*>& order, QObject* keys) {
    // Links neighbours in pairs, so A, B, C gives A to B and B to C; an empty or single-item list
    // links nothing.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    for (QWidget* w : order)
        w->installEventFilter(keys);
}

EnterMovesFocus::EnterMovesFocus(QDialog* dialog, std::initializer_list<QWidget*> fields)
    : QObject(dialog) {
    // The dialog is this object's parent, so the filter lives as long as the dialog and needs no
    // other owner.
    for (QWidget* w : fields)
        w->installEventFilter(this);
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    if (auto* w = qobject_cast<QWidget*>(watched); w && w->hasFocus()) {
        // What Tab does: on along the dialog's focus chain.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The Tab passes through this same filter, which lets it by because it is not Enter.
        // Delivery is synchronous, so an event on the stack is enough.
        QCoreApplication::sendEvent(w, &tab);
    }
    // Swallowed even when the focus did not move, so Enter never reaches the dialog's default
    // button from here.
    return true;
}

QLabel* boldLabel(const QString& text, QWidget* parent, bool italic) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setItalic(italic);
    l->setFont(f);
    return l;
}

QLabel* requiredMark(QWidget* parent) {
    auto* star = new QLabel(QStringLiteral("*"), parent);
    QPalette red = star->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    star->setPalette(red);
    QFont f = star->font();
    f.setBold(true);
    star->setFont(f);
    return star;
}

} // namespace controls
