#pragma once

class QWidget;

// SIGTERM, SIGHUP and SIGINT close the window as the user would close it, so
// the document is kept as the last state when a session ends or a terminal
// stops the program. The signal is only noted in its handler; the window
// closes from the event loop.
void closeOnTerminationSignals(QWidget& window);
