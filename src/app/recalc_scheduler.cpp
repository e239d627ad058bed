/*
 * Paces recalculation with one timer it owns. Edits restart the timer, and its timeout calls
 * runNow(true). runNow stops the timer, calls onRun, then restarts it if onRun asks for another
 * run.
 */
#include "app/recalc_scheduler.h"

#include <QTimer>

RecalcScheduler::RecalcScheduler(QObject* parent) : QObject(parent), FTimer(new QTimer(this)) {
    FTimer->setInterval(FDelay);
    connect(FTimer, &QTimer::timeout, this, [this] { runNow(true); });
}

void RecalcScheduler::setDelay(int ms) {
    FDelay = ms;
    FTimer->setInterval(ms);
}

int RecalcScheduler::delay() const {
    return FDelay;
}

int RecalcScheduler::currentDelay() const {
    return FTimer->interval();
}

// A delay of 0 never fires by itself, except for a pending Enter.
void RecalcScheduler::editMade() {
    FTimer->stop();
    // With a zero interval the timer starts only when Enter is pending.
    if (FTimer->interval() != 0 || FRequest == PendingRequest::Enter) FTimer->start();
}

void RecalcScheduler::backspacePressed() {
    FTimer->setInterval(BackspaceDelay);
}

void RecalcScheduler::schedule() {
    FTimer->start();
}

void RecalcScheduler::cancel() {
    FTimer->stop();
}

bool RecalcScheduler::isPending() const {
    return FTimer->isActive();
}

void RecalcScheduler::flush() {
    if (FTimer->isActive()) runNow(true);
}

void RecalcScheduler::runNow(bool byEdit) {
    // While loading, the timer is neither stopped nor run, so its next timeout tries again.
    if (FLoading) return;
    FTimer->stop();
    const bool again = onRun && onRun(byEdit);
    ++FRunCount;
    // The Backspace pause lasts one run; after it, the usual delay comes back.
    if (FTimer->interval() == BackspaceDelay) FTimer->setInterval(FDelay);
    if (again) FTimer->start();
}
