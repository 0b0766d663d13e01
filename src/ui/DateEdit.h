#pragma once

#include <QDateEdit>
#include <initializer_list>
#include <optional>

// A date field, "dd.MM.yyyy" with a drop-down calendar, that takes a date
// the way it is written: "15.01.2027", "15.1.2027", "15012027", and the same
// with the year in two digits ("15.01.27", "15.1.27", "150127"). The day
// comes first, then the month; the separator may be '.', ',', '/', '-' or a
// blank, and a final '.' is allowed ("15. 1. 2027."). A two-digit year is
// a year of this century (27 is 2027): the register holds cheques and their
// deadlines, never dates of the last century.
//
// The toolkit's own date field edits one section at a time and moves on by
// itself once a section is full, so a typed "." then skips the month. Here
// the text is typed freely instead: the first key typed into the date as
// shown replaces all of it, then the text is edited as in any text field
// until it is read, on Enter, on leaving the field, or when the dialog or
// list asks for the date (commitTyped()). Text that is no date stays as it
// was typed, shown in red, and is never read as another date: the owner
// refuses it with unreadableMessage(). Arrow keys and the wheel step the
// date shown, as before; Esc drops what was typed.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(const QString& name, QWidget* parent = nullptr);
    ~DateEdit() override;

    // The date of a typed text, or nothing when the text is no date.
    static std::optional<QDate> parseTyped(const QString& text);

    // Reads the typed text into the date (dateChanged as any change); false,
    // with the text left as typed, when it is no date.
    bool commitTyped();
    // What the user is told about text that is no date.
    QString unreadableMessage() const;
    // Reads every field's typed text that is a date; the first field whose
    // text is none, or nullptr.
    static DateEdit* firstUnreadable(std::initializer_list<DateEdit*> fields);

signals:
    // Enter was pressed on text that is no date.
    void refused();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent* e) override;
#endif
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;

private:
    bool editing() const;
    // Forgets typed text the program has replaced by a date of its own.
    void sync();
    void beginEditing();
    void endEditing();
    void edit(QKeyEvent* e);
    void showReadable();

    bool editing_ = false;
    bool routing_ = false; // a key of ours is on its way to the text
    QString typed_;        // the text as the user left it
};
