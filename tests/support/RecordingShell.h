#pragma once

#include "Shell.h"

// Remembers what it was asked to open.
class RecordingShell : public Shell {
public:
    void openFile(const QString& path) override { opened << path; }
    void openUrl(const QString& url) override { opened << url; }
    QStringList opened;
};
