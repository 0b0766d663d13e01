#pragma once

class QCoreApplication;
class QTranslator;

// Qt ships no Serbian, so the program carries its own Serbian (Latin) wording
// of the Qt texts it can show: the file dialog, the buttons of message and
// input boxes, the context menus of edit fields and number fields. It is
// built into the program. Installs it on `app`, which owns the translator,
// and returns it; nullptr (logged) when it cannot be loaded. Call it before
// any window is made.
QTranslator* installSerbianTranslation(QCoreApplication& app);
