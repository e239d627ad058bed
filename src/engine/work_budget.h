#pragma once

#include <QString>

// The result text of a line a run of calculations did not finish: its time
// was up, or the user asked it to stop.
extern const QString kCalculationStoppedText;

// One time budget for a whole run of calculations (a document with all its
// sheets), so that no document can keep the program busy however many slow
// lines it holds. While a run is on, every unit of work (a loop's step, a
// nested evaluation) and every line asks the budget; once it is spent, what
// is left of the run fails at once with kCalculationStoppedText. While the
// run goes on, the host processes its events about every 100 ms, so that a
// window keeps drawing and can ask the run to stop.
class WorkBudgetRun {
public:
    // A run that may take milliseconds (no limit when 0 or less). A run
    // started within another one is part of it and changes nothing.
    explicit WorkBudgetRun(int milliseconds);
    ~WorkBudgetRun();
    WorkBudgetRun(const WorkBudgetRun&) = delete;
    WorkBudgetRun& operator=(const WorkBudgetRun&) = delete;

    // Whether the run now under way has stopped: time up or stop asked.
    // Outside a run, false.
    static bool spent();
    // Asks the run under way to stop at its next step (the user typed or is
    // closing the window). Outside a run, nothing.
    static void requestStop();
    // Whether the run under way (or the last one) was stopped by a request.
    static bool stopRequested();
    // Whether a run is under way, and a number that changes with every run
    // started (not within one).
    static bool active();
    static quint64 runNumber();
    // One unit of work: raises a FormulaException with
    // kCalculationStoppedText once the run is spent.
    static void step();

private:
    bool FOutermost;
};

// While one lives, the run's clock is held: waiting for a download, another
// program or the user's answer in a dialog is no work of the calculation.
class WorkBudgetPause {
public:
    WorkBudgetPause();
    ~WorkBudgetPause();
    WorkBudgetPause(const WorkBudgetPause&) = delete;
    WorkBudgetPause& operator=(const WorkBudgetPause&) = delete;

private:
    qint64 FStartMs;
};

// How many times the host was let process its events so far, by the
// download runner or a run of calculations: a caller that read the editor
// before can tell whether the user may have changed it since.
quint64 hostEventRounds();
// Lets the host process its events and counts the round.
void processHostEvents();
