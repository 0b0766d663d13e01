#pragma once

#include <QWidget>

// A page of the main window's tabs. Showing the page runs its loader, so the
// page always shows what is stored.
class TabPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    void activate() {
        ++activations_;
        load();
    }
    int activations() const { return activations_; }

protected:
    virtual void load() {}

private:
    int activations_ = 0;
};
