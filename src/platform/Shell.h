#pragma once

#include <QString>
#include <QStringList>

// Hands a file or a web address to the desktop (the "open" verb).
class Shell {
public:
    virtual ~Shell() = default;
    virtual void openFile(const QString& path) = 0;
    virtual void openUrl(const QString& url) = 0;
};

class DesktopShell : public Shell {
public:
    void openFile(const QString& path) override;
    void openUrl(const QString& url) override;
};
