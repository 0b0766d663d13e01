#pragma once

#include <QString>

// What the program logs (every message box as it is shown, failures caught
// at the boundary, traces that are switched on) also goes to the file named
// by the environment variable TALIRO_LOG, in UTF-8, one line a message. On
// Windows a program without a console has nowhere else to say it: this is
// how support, and the checks of the Windows package, read it.
void installLogFile(const QString& path);
