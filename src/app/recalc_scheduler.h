#pragma once

#include "core/settings/app_options.h"

#include <QObject>
#include <functional>

class QTimer;

// What the next run of the change timer has to do besides calculating.
enum class PendingRequest {
    None,
    // Enter was pressed: its line break waits until the line is calculated.
    Enter,
};

// Paces the recalculation of the shown sheet: the pause after an edit, the
// longer pause after Backspace, the request of a pending Enter, the range of
// the next calculation and the loading guard that keeps editor events from
// reacting while text is loaded or calculated. The window asks it to
// schedule, cancel or flush; nothing else touches its timer.
class RecalcScheduler : public QObject {
public:
    // After Backspace the pause is this long, for one run.
    static constexpr int BackspaceDelay = 351;

    explicit RecalcScheduler(QObject* parent);

    // Runs the calculation; byEdit is true when the document is to be marked
    // modified. Returns true when another run is wanted right after (lines
    // that became sheets are removed by a second run).
    std::function<bool(bool byEdit)> onRun;

    // The pause after an edit; 0: only Enter and Backspace calculate.
    void setDelay(int ms);
    int delay() const;
    // The pause the timer runs with now (the Backspace delay for one run).
    int currentDelay() const;

    // An edit was made: the pause starts again.
    void editMade();
    // Backspace was pressed: the next pause is the Backspace delay.
    void backspacePressed();
    // Starts the pause whatever the delay (a calculation owed to a command).
    void schedule();
    void cancel();
    bool isPending() const;
    // Runs a pending calculation at once.
    void flush();
    // Runs the calculation at once, pending or not.
    void runNow(bool byEdit);

    PendingRequest request() const { return FRequest; }
    void setRequest(PendingRequest request) { FRequest = request; }

    TRecalcMode mode() const { return FMode; }
    void setMode(TRecalcMode mode) { FMode = mode; }

    // Set while text is loaded or calculated; runs wait until it is over.
    bool loading() const { return FLoading; }
    void setLoading(bool loading) { FLoading = loading; }

    // How many calculations ran; tests wait for it to grow.
    int runCount() const { return FRunCount; }

private:
    QTimer* FTimer;
    int FDelay = 200;
    PendingRequest FRequest = PendingRequest::None;
    TRecalcMode FMode = rmAllSheetsToCurrent;
    bool FLoading = false;
    int FRunCount = 0;
};
