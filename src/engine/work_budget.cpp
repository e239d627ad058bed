#include "engine/work_budget.h"

#include "engine/engine_errors.h"
#include "engine/host.h"

#include <QElapsedTimer>

const QString kCalculationStoppedText = QStringLiteral("!ERR: Calculation stopped (too long)");

namespace {

// The clock is read once every so many steps: a loop's step costs
// nanoseconds, the clock about twenty.
constexpr unsigned kStepsPerLook = 256;
constexpr qint64 kEventsEveryMs = 100;

int depth = 0;
bool stopped = false;
bool stopAsked = false;
qint64 limitMs = 0;
qint64 lastEventsMs = 0;
unsigned stepsSinceLook = 0;
QElapsedTimer runClock;
quint64 eventRounds = 0;
quint64 runs = 0;

// Looks at the clock: lets the host process its events when it is time,
// and notes when the run's time is up.
void look() {
    stepsSinceLook = 0;
    const qint64 now = runClock.elapsed();
    if (now - lastEventsMs >= kEventsEveryMs) {
        lastEventsMs = now;
        processHostEvents();
    }
    if (stopAsked || (limitMs > 0 && runClock.elapsed() > limitMs)) stopped = true;
}

} // namespace

WorkBudgetRun::WorkBudgetRun(int milliseconds) : FOutermost(depth == 0) {
    ++depth;
    if (!FOutermost) return;
    ++runs;
    stopped = false;
    stopAsked = false;
    limitMs = milliseconds > 0 ? milliseconds : 0;
    lastEventsMs = 0;
    stepsSinceLook = 0;
    runClock.start();
}

WorkBudgetRun::~WorkBudgetRun() {
    --depth;
}

bool WorkBudgetRun::spent() {
    if (depth == 0) return false;
    if (!stopped) look();
    return stopped;
}

void WorkBudgetRun::requestStop() {
    if (depth > 0) stopAsked = true;
}

bool WorkBudgetRun::stopRequested() {
    return stopAsked;
}

bool WorkBudgetRun::active() {
    return depth > 0;
}

quint64 WorkBudgetRun::runNumber() {
    return runs;
}

void WorkBudgetRun::step() {
    if (depth == 0) return;
    if (!stopped && ++stepsSinceLook >= kStepsPerLook) look();
    if (stopped) throw FormulaException(kCalculationStoppedText);
}

WorkBudgetPause::WorkBudgetPause() : FStartMs(depth > 0 ? runClock.elapsed() : -1) {
}

WorkBudgetPause::~WorkBudgetPause() {
    if (FStartMs >= 0 && depth > 0 && limitMs > 0) limitMs += runClock.elapsed() - FStartMs;
}

quint64 hostEventRounds() {
    return eventRounds;
}

void processHostEvents() {
    ++eventRounds;
    host().processEvents();
}
