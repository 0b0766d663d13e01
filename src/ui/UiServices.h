#pragma once

class ErrorBoundary;
class WindowInteraction;
class WaitWindow;

// What every tab and dialog of the main window talks to the user through:
// the boxes and dialogs, the error boundary its handlers run in and the
// wait window of long loads. The main window owns all three and keeps them
// until its tabs are gone.
struct UiServices {
    WindowInteraction& ui;
    ErrorBoundary& boundary;
    WaitWindow& wait;
};
