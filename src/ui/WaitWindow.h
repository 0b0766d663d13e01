#pragma once

#include <QWidget>

// "MOLIMO PRIČEKAJTE..." shown while a list loads. Calls may nest (filling
// the filters also loads the list); the window goes away with the outermost
// close. While it is up the whole application shows the hourglass.
class WaitWindow : public QWidget {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* mainWindow = nullptr);
    void showWait();
    void closeWait();
    int depth() const { return depth_; }
    // How often it has been put up (lets tests see that a load showed it).
    int timesShown() const { return shown_; }

private:
    void build();

    QWidget* mainWindow_;
    bool built_ = false;
    int depth_ = 0;
    int shown_ = 0;
};

// Shows the wait window for the lifetime of the object, also when the work
// inside ends with an error.
class WaitScope {
public:
    explicit WaitScope(WaitWindow& w) : w_(w) { w_.showWait(); }
    ~WaitScope() { w_.closeWait(); }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    WaitWindow& w_;
};
