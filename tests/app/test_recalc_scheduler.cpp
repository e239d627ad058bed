#include "app/recalc_scheduler.h"
#include "support_window.h"

namespace {

// The scheduler alone: runs are counted instead of calculating.
class SchedulerTest : public WindowTest {
protected:
    void SetUp() override {
        scheduler.onRun = [this](bool byEdit) {
            runs.append(byEdit);
            return again-- > 0;
        };
    }
    void TearDown() override {}

    RecalcScheduler scheduler{nullptr};
    QList<bool> runs;
    int again = 0;
};

TEST_F(SchedulerTest, AnEditWaitsForThePauseAndAMoveCancelsIt) {
    scheduler.setDelay(200);
    scheduler.editMade();
    EXPECT_TRUE(scheduler.isPending());
    scheduler.cancel();
    scheduler.flush();
    EXPECT_TRUE(runs.isEmpty());
    scheduler.editMade();
    ASSERT_TRUE(waitFor([this] { return !runs.isEmpty(); }));
    EXPECT_EQ(runs, QList<bool>{true});
    EXPECT_FALSE(scheduler.isPending());
}

// With no pause only Enter (and Backspace's own pause) calculates.
TEST_F(SchedulerTest, WithoutAPauseOnlyEnterAndBackspaceCalculate) {
    scheduler.setDelay(0);
    scheduler.editMade();
    EXPECT_FALSE(scheduler.isPending());
    scheduler.setRequest(PendingRequest::Enter);
    scheduler.editMade();
    EXPECT_TRUE(scheduler.isPending());
    scheduler.flush();
    EXPECT_EQ(runs.size(), 1);
    scheduler.setRequest(PendingRequest::None);

    scheduler.backspacePressed();
    scheduler.editMade();
    EXPECT_EQ(scheduler.currentDelay(), RecalcScheduler::BackspaceDelay);
    scheduler.flush();
    EXPECT_EQ(runs.size(), 2);
    EXPECT_EQ(scheduler.currentDelay(), 0); // for one run only
}

// While text is loaded nothing runs; a run that asks for another gets it.
TEST_F(SchedulerTest, LoadingHoldsRunsBackAndARunMayAskForAnother) {
    scheduler.setLoading(true);
    scheduler.runNow(false);
    EXPECT_TRUE(runs.isEmpty());
    scheduler.setLoading(false);
    again = 1;
    scheduler.runNow(false);
    EXPECT_TRUE(scheduler.isPending());
    scheduler.flush();
    EXPECT_EQ(runs, (QList<bool>{false, true}));
    EXPECT_FALSE(scheduler.isPending());
    EXPECT_EQ(scheduler.runCount(), 2);
}

} // namespace
