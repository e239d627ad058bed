/*
 * Tests the host hooks. With no host installed, a default one answers at once, and a host
 * installed by setHost gets the calls until setHost(nullptr) removes it. A host's countWork can
 * end a calculation by throwing an engine error.
 */
#include "engine/engine_errors.h"
#include "engine/host.h"
#include "support_engine.h"

#include <gtest/gtest.h>

namespace {

struct RecordingHost : HostInterface {
    QString last;
    void showStatus(const QString& text) override { last = text; }
};

TEST(Host, DefaultAnswersWithoutBlocking) {
    bool ok = true;
    EXPECT_TRUE(host().inputBox("c", "p", "v", ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(host().messageBox("t", "c", 0), 0);
    EXPECT_EQ(host().textWidth("abc"), 24);
}

TEST(Host, InstalledHostReceivesCallsUntilRemoved) {
    RecordingHost h;
    setHost(&h);
    host().showStatus("Downloading");
    EXPECT_EQ(h.last, "Downloading");
    setHost(nullptr);
    host().showStatus("ignored");
    EXPECT_EQ(h.last, "Downloading");
}

// Raises an engine error once the calculation has done more than its budget.
struct BoundedHost : HostInterface {
    int budget = 0;
    int jumps = 0;
    // Only backward jumps are counted, but every call checks the total against the budget.
    void countWork(WorkKind kind) override {
        if (kind == WorkKind::BackwardJump) ++jumps;
        if (jumps > budget) throw FormulaException("Work budget spent");
    }
};

// The first run takes 10 backward jumps, and the counter is not reset between runs. So the endless
// loop throws after 991 more, when the total passes 1000. setHost(nullptr) keeps this host out of
// later tests.
TEST(Host, ABoundedHostStopsALoopWithItsError) {
    BoundedHost h;
    h.budget = 1000;
    setHost(&h);
    TFormulaEngine e;
    EXPECT_EQ(evaluate(e, "BLOCK(DEFINE('i', 0), LOOP($i < 10, $i++))"), "10");
    EXPECT_EQ(h.jumps, 10);
    EXPECT_EQ(evaluate(e, "LOOP(1, 0)"), "error: Work budget spent");
    EXPECT_EQ(h.jumps, 1001);
    setHost(nullptr);
}

} // namespace
