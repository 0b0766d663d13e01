/*
 * Passes files and web addresses to the desktop's default application through QDesktopServices.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopShell::openFile(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopShell::openUrl(const QString& url) {
    QDesktopServices::openUrl(QUrl(url));
}
