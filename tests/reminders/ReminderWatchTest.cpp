/*
 * Tests ReminderWatch against fakes for its clock, instance lock, popup and timer bar, plus the
 * free functions SnoozedReminder and TimerSetLine. Most tests write a TimerSet.cfg into a
 * temporary directory and start a watch through the fixture, which loads the file and then fills
 * the bar. They then set the fake clock's time of day, call Tick, AddReminder, SnoozeLastFired or
 * AcceptTimerSets, and check the popup, the bar, the file on disk and the in-memory table. The
 * fakes are fixture fields that tests set before these calls and read back afterwards.
 */
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "FakeReminderPorts.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeInstanceLock.h"
#include "fakes/TempDir.h"
#include "reminders/ReminderWatch.h"

namespace heronfarm {
namespace {

using testing::FakeBar;
using testing::FakeClock;
using testing::FakeDialogs;
using testing::FakeInstanceLock;
using testing::FakePopup;
using testing::TempDir;

// Milliseconds default to 0, so cases on exact seconds stay short while edge cases can still name
// a time such as 8:04:59.999.
TimeValue At(int h, int m, int s, int ms = 0) { return TimeFromParts(h, m, s, ms); }

// 老大，收菜啦！ in GBK, as the file holds it.
const std::string kHarvestGbk = "\xC0\xCF\xB4\xF3\xA3\xAC\xCA\xD5\xB2\xCB\xC0\xB2\xA3\xA1";

// Owns the temporary directory, the file path, the fakes and the watch, so each test gets a fresh
// set of all of them.
class ReminderWatchTest : public ::testing::Test {
  protected:
    // Starts a watch over a TimerSet.cfg holding `file`, as the main window's start-up does.
    ReminderWatch& Start(const std::string& file) {
        // Binary mode keeps the "\r\n" endings byte for byte. An empty string writes nothing, so
        // the watch starts with whatever is already at the path, or with no file.
        if (!file.empty()) std::ofstream(path, std::ios::binary) << file;
        // Replacing the unique_ptr drops any earlier watch, which lets the looping tests call
        // Start once per case.
        watch = std::make_unique<ReminderWatch>(clock, lock, popup, bar, path);
        // Loading must come before filling, or the bar would list an empty table.
        watch->LoadTimerSets();
        watch->FillTimerBar();
        return *watch;
    }
    // Returns "<no file>" when the read yields no value, so a missing file fails a comparison
    // readably instead of throwing from value().
    std::string FileText() { return ReadWholeFile(path).value_or("<no file>"); }

    TempDir dir;
    // A plain field, so a test can point it elsewhere before calling Start, as the failed-save
    // test does.
    std::filesystem::path path = dir / "TimerSet.cfg";
    FakeClock clock;
    FakeInstanceLock lock;
    FakePopup popup;
    FakeBar bar;
    std::unique_ptr<ReminderWatch> watch;
};

TEST_F(ReminderWatchTest, DueFromItsTimeUntilJustBeforeSixtyOneSecondsLater) {
    struct Case {
        TimeValue reminder;
        TimeValue now;
        bool fires;
    };
    // For a reminder at 8:05:00, 8:04:59.999 is too early, 8:06:00.999 still fires and 8:06:01 is
    // too late. The window does not wrap: a 23:59:30 reminder is not due at 0:00:10, and a 0:00:00
    // reminder is not due at 23:59:59.999.
    const Case cases[] = {
        {At(8, 5, 0), At(8, 4, 59, 999), false}, {At(8, 5, 0), At(8, 5, 0), true},
        {At(8, 5, 0), At(8, 6, 0, 999), true},   {At(8, 5, 0), At(8, 6, 1), false},
        {At(0, 0, 0), At(0, 0, 0), true},        {At(0, 0, 0), At(0, 1, 0, 999), true},
        {At(0, 0, 0), At(0, 1, 1), false},       {At(0, 0, 0), At(23, 59, 59, 999), false},
        {At(23, 59, 30), At(0, 0, 10), false},   {At(23, 59, 30), At(23, 59, 30), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TimeText(c.reminder) + " at " + TimeText(c.now));
        // Resets the popup so that shows counts only this case's firing.
        popup = FakePopup{};
        Start(TimeText(c.reminder) + "\t0\t0\tNONE\r\n");
        clock.timeOfDay = c.now;
        watch->Tick();
        EXPECT_EQ(popup.shows, c.fires ? 1 : 0);
        // A fired one-shot record leaves the table, so the count drops from 1 to 0 exactly when
        // the popup showed.
        EXPECT_EQ(watch->TimerSets().Count, c.fires ? 0 : 1);
    }
}

TEST_F(ReminderWatchTest, FiringHandsTheTextToThePopupAndLeavesTheFile) {
    Start("8:05:00\t1\t1\t" + kHarvestGbk + "\r\n9:00:00\t0\t1\tlater\r\n21:30:00\t0\t0\tNONE\r\n");
    clock.timeOfDay = At(8, 5, 30);
    watch->Tick();

    // All three records are due or listed, but only the 8:05:00 one is inside its window at
    // 8:05:30.
    EXPECT_TRUE(popup.showing);
    EXPECT_TRUE(popup.withSound);
    // The label is the bracketed time, a CRLF, then the message converted from the file's GBK
    // bytes.
    EXPECT_EQ(popup.label, "【8:05:00】\r\n老大，收菜啦！");
    // The bar keeps the fired reminder, selected, until its next fill.
    EXPECT_EQ(bar.items.size(), 3u);
    EXPECT_EQ(bar.selected, 0);
    EXPECT_EQ(bar.barHint, "老大，收菜啦！ (8:05:00)");
    EXPECT_EQ(bar.labelHint, "老大，收菜啦！ (8:05:00)");
    // Firing moves focus off the bar once.
    EXPECT_EQ(bar.focusSinks, 1);
    EXPECT_EQ(watch->TimerSets().Count, 2);
    // The two remaining records are written back unchanged and in their order.
    EXPECT_EQ(ReadWholeFile(path).value(), "9:00:00\t0\t1\tlater\r\n21:30:00\t0\t0\tNONE\r\n");
}

TEST_F(ReminderWatchTest, MessageIsTakenAsHeldEvenWithoutText) {
    Start("");
    ReminderList table;
    AppendTimerSet(table, {0, At(8, 0, 0), false, false, "typed but unticked"});
    // AcceptTimerSets replaces the table and saves it.
    watch->AcceptTimerSets(table);
    clock.timeOfDay = At(8, 0, 0);
    watch->Tick();
    // The message shows even though the record's second flag is false.
    EXPECT_EQ(popup.label, "【8:00:00】\r\ntyped but unticked");
    EXPECT_FALSE(std::filesystem::exists(path));  // the last record gone: no file
}

TEST_F(ReminderWatchTest, SameTimeRecordsFireOnConsecutiveTicksAndOnlyRelabel) {
    // At 8:05:40 all three records are inside their windows.
    Start("8:05:00\t1\t1\tfirst\r\n8:05:00\t0\t1\tsecond\r\n8:05:30\t1\t1\tthird\r\n");
    clock.timeOfDay = At(8, 5, 40);
    watch->Tick();
    EXPECT_EQ(popup.label, "【8:05:00】\r\nfirst");
    // Only one record fires per Tick, the first in table order.
    EXPECT_EQ(watch->TimerSets().Count, 2);  // at most one per tick

    watch->Tick();
    EXPECT_EQ(popup.label, "【8:05:00】\r\nsecond");
    // While the popup is still showing, a second firing only changes its label: no new show, no
    // new sound, and the bar selection moves to the second record.
    EXPECT_EQ(popup.shows, 1);
    EXPECT_EQ(popup.soundsStarted, 1);
    EXPECT_EQ(bar.selected, 1);

    // Setting showing to false emulates the user closing the popup, so the next firing counts as a
    // new show.
    popup.showing = false;  // closed by the user
    watch->Tick();
    EXPECT_EQ(popup.label, "【8:05:30】\r\nthird");
    EXPECT_EQ(popup.shows, 2);
    EXPECT_EQ(watch->TimerSets().Count, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ReminderWatchTest, LaterInstanceFiresNothingUntilTheLockIsFree) {
    lock.heldElsewhere = true;
    FakeDialogs dialogs;
    Start("8:05:00\t0\t1\tx\r\n");
    // Start already tried the lock and found it held elsewhere.
    EXPECT_TRUE(watch->SecondInstance());
    clock.timeOfDay = At(8, 5, 0);

    watch->Tick();
    EXPECT_EQ(popup.shows, 0);
    // Settings are refused with an OK-only error box carrying the second-instance message.
    EXPECT_FALSE(watch->MayOpenSettings(dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kSecondInstanceRefusal);
    EXPECT_EQ(dialogs.shown[0].caption, "出错提示");
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::Ok);

    lock.heldElsewhere = false;  // the first instance has ended
    // Snapshots the attempt count, since Start has already made some attempts.
    const int attempts = lock.attempts;
    // Once the lock is free, the Tick retries it once, takes it and fires the due reminder in that
    // same Tick.
    watch->Tick();
    EXPECT_EQ(lock.attempts, attempts + 1);
    EXPECT_FALSE(watch->SecondInstance());
    EXPECT_EQ(popup.shows, 1);
    EXPECT_TRUE(watch->MayOpenSettings(dialogs));
    EXPECT_EQ(dialogs.shown.size(), 1u);

    watch->Tick();  // a watcher for good: no more retries
    EXPECT_EQ(lock.attempts, attempts + 1);
}

TEST_F(ReminderWatchTest, FailedSaveStillShowsTheReminderThenReports) {
    // A regular file named blocker makes any write under dir/blocker fail.
    std::ofstream(dir / "blocker") << "x";
    path = dir / "blocker" / "TimerSet.cfg";
    Start("");
    ReminderList table;
    AppendTimerSet(table, {0, At(8, 0, 0), true, true, "a"});
    AppendTimerSet(table, {0, At(9, 0, 0), true, true, "b"});
    // The save throws FileError, yet the new two-record table stays in memory.
    EXPECT_THROW(watch->AcceptTimerSets(table), FileError);
    EXPECT_EQ(watch->TimerSets().Count, 2);  // memory keeps the new table

    clock.timeOfDay = At(8, 0, 0);
    // The popup is shown and the record removed from memory before the save throws.
    EXPECT_THROW(watch->Tick(), FileError);
    EXPECT_TRUE(popup.showing);
    EXPECT_EQ(popup.label, "【8:00:00】\r\na");
    EXPECT_EQ(watch->TimerSets().Count, 1);
}

TEST_F(ReminderWatchTest, DailyReminderFiresOnceADayAndStaysInTheFile) {
    // The fifth column 1 marks the first record as daily.
    const std::string file = "8:05:00\t1\t1\tdaily\t1\r\n9:00:00\t0\t1\tonce\r\n";
    Start(file);
    // Ticks through two days; the times are the fake clock's time of day.
    struct Step {
        TimeValue now;
        int shows;  // popups shown so far
    };
    const Step steps[] = {
        {At(8, 4, 59), 0}, {At(8, 5, 0), 1},  {At(8, 5, 1), 1},  {At(8, 6, 0), 1},
        {At(8, 6, 1), 1},  {At(23, 0, 0), 1}, {At(0, 0, 0), 1},  {At(8, 4, 0), 1},
        {At(8, 5, 30), 2}, {At(8, 6, 0), 2},  {At(12, 0, 0), 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(TimeText(step.now));
        // Each step starts with the popup closed, so every firing counts as a new show.
        popup.showing = false;  // closed after each showing
        clock.timeOfDay = step.now;
        watch->Tick();
        EXPECT_EQ(popup.shows, step.shows);
        // Firing a daily record rewrites nothing: the file stays byte for byte as written.
        EXPECT_EQ(ReadWholeFile(path).value(), file);
        EXPECT_EQ(watch->TimerSets().Count, 2);
    }
    EXPECT_EQ(popup.label, "【8:05:00】\r\ndaily");
    EXPECT_EQ(bar.barHint, "daily (8:05:00) [每天]");

    // The one-shot reminder beside it fires once and leaves the file.
    clock.timeOfDay = At(9, 0, 0);
    watch->Tick();
    // The second Tick finds the one-shot already gone, so only one more show is counted.
    watch->Tick();
    EXPECT_EQ(popup.shows, 3);
    EXPECT_EQ(ReadWholeFile(path).value(), "8:05:00\t1\t1\tdaily\t1\r\n");
}

TEST_F(ReminderWatchTest, AddReminderFollowsTheSettingsDialogsRules) {
    FakeDialogs dialogs;
    Start("9:00:00\t0\t1\tlater\r\n7:00:00\t0\t1\tearlier\r\n");
    clock.timeOfDay = At(8, 10, 0);
    EXPECT_TRUE(watch->AddReminder({0, At(8, 30, 0), true, true, "new"}, dialogs));
    EXPECT_TRUE(dialogs.shown.empty());
    // Sorted by distance from now, the new one selected, the file saved.
    const std::vector<std::string> items = {"new (8:30:00)", "later (9:00:00)",
                                            "earlier (7:00:00)"};
    // At 8:10 the new 8:30 record sorts first, then 9:00, then 7:00, which has passed. The file is
    // saved in the same order.
    EXPECT_EQ(bar.items, items);
    EXPECT_EQ(bar.selected, 0);
    EXPECT_EQ(ReadWholeFile(path).value(),
              "8:30:00\t1\t1\tnew\r\n9:00:00\t0\t1\tlater\r\n7:00:00\t0\t1\tearlier\r\n");

    // A second the user has taken keeps the user's reminder; the new one goes to the next free
    // second and says so.
    const auto added = watch->AddReminder({0, At(7, 0, 0), true, true, "beside", true}, dialogs);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->asked, At(7, 0, 0));
    EXPECT_EQ(added->record.Time, At(7, 0, 1));
    const std::vector<std::string> both = {"new (8:30:00)", "later (9:00:00)",
                                           "beside (7:00:01) [每天]", "earlier (7:00:00)"};
    EXPECT_EQ(bar.items, both);
    // Index 2 is the added record's place in the sorted bar.
    EXPECT_EQ(bar.selected, 2);
    EXPECT_NE(FileText().find("7:00:00\t0\t1\tearlier\r\n"), std::string::npos);

    // Refusals leave table and file alone, each with the dialog's message.
    const std::string before = FileText();
    // An empty message is refused with an error box, and nothing is written.
    EXPECT_FALSE(watch->AddReminder({0, At(10, 0, 0), true, true, ""}, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kMessageMissingRefusal);
    EXPECT_EQ(dialogs.shown[0].caption, "提示");
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);

    ReminderList full;
    // Fills the table to kMaxTimerSets records, all with distinct times.
    for (int i = 0; i < kMaxTimerSets; ++i)
        AppendTimerSet(full, {0, At(1, i, 0), false, true, "f"});
    watch->AcceptTimerSets(full);
    EXPECT_FALSE(watch->AddReminder({0, At(10, 0, 0), true, true, "x"}, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, kTableFullRefusal);
    EXPECT_EQ(watch->TimerSets().Count, kMaxTimerSets);
    // The file changed because AcceptTimerSets saved the full table; the refused add wrote
    // nothing.
    EXPECT_NE(FileText(), before);  // the full table, not the refused one
    // FindTimerSet returns -1 when no record has the given time.
    EXPECT_EQ(FindTimerSet(watch->TimerSets(), At(10, 0, 0)), -1);
}

TEST_F(ReminderWatchTest, AnAddedReminderIsSortedIntoATableOfAnySize) {
    FakeDialogs dialogs;
    const struct {
        const char* file;
        std::vector<std::string> items;
    } cases[] = {
        {"", {"new (8:30:00)"}},
        {"9:00:00\t0\t1\tlater\r\n", {"new (8:30:00)", "later (9:00:00)"}},
        {"9:00:00\t0\t1\tlater\r\n7:00:00\t0\t1\tearlier\r\n",
         {"new (8:30:00)", "later (9:00:00)", "earlier (7:00:00)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Removing the file stops the previous case's file from leaking in, because Start("")
        // writes nothing.
        std::filesystem::remove(path);
        Start(c.file);
        clock.timeOfDay = At(8, 10, 0);
        EXPECT_TRUE(watch->AddReminder({0, At(8, 30, 0), true, true, "new"}, dialogs));
        EXPECT_EQ(bar.items, c.items);
        EXPECT_EQ(bar.selected, 0);
        EXPECT_TRUE(FileText().starts_with("8:30:00\t1\t1\tnew\r\n")) << FileText();
    }
}

TEST_F(ReminderWatchTest, AddReminderIsRefusedInALaterInstance) {
    lock.heldElsewhere = true;
    FakeDialogs dialogs;
    Start("9:00:00\t0\t1\tlater\r\n");
    // A later instance refuses an add with the same message as the settings refusal, and leaves
    // both table and file untouched.
    EXPECT_FALSE(watch->AddReminder({0, At(8, 30, 0), true, true, "new"}, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kSecondInstanceRefusal);
    EXPECT_EQ(FileText(), "9:00:00\t0\t1\tlater\r\n");
    EXPECT_EQ(watch->TimerSets().Count, 1);
}

TEST(SnoozedReminder, FiveMinutesFromNowWithTheSameMessageAndSound) {
    struct Case {
        Reminder fired;
        TimeValue now;
        std::string line;  // the snooze as a TimerSet.cfg line
    };
    // Milliseconds are dropped: 8:05:30.500 plus five minutes gives 8:10:30, and 23:55:00.999
    // gives 0:00:00. The daily and skip flags are not carried over, and an empty message is
    // written as NONE.
    const Case cases[] = {
        {{3, At(8, 5, 0), true, true, "a"}, At(8, 5, 30, 500), "8:10:30\t1\t1\ta"},
        {{0, At(8, 5, 0), false, true, "b", true}, At(8, 6, 0), "8:11:00\t0\t1\tb"},
        {{0, At(23, 56, 0), true, false, ""}, At(23, 57, 0), "0:02:00\t1\t0\tNONE"},
        {{0, At(23, 55, 0), true, true, "c"}, At(23, 55, 0, 999), "0:00:00\t1\t1\tc"},
        {{0, At(8, 5, 0), true, true, "d", true, true}, At(8, 5, 0), "8:10:00\t1\t1\td"},
    };
    for (const auto& c : cases) {
        const Reminder snoozed = SnoozedReminder(c.fired, c.now);
        EXPECT_EQ(TimerSetLine(snoozed), c.line);
        // The time stays below 1.0 even when the snooze crosses midnight, as the 23:55 case shows.
        EXPECT_LT(snoozed.Time, 1.0);
        EXPECT_FALSE(snoozed.Daily);
    }
}

TEST(SnoozedReminder, EachChoiceCountsItsMinutesFromNow) {
    const Reminder fired{0, At(23, 40, 0), true, true, "a"};
    const std::pair<int, TimeValue> cases[] = {
        {5, At(23, 45, 10)}, {10, At(23, 50, 10)}, {30, At(0, 10, 10)}};
    for (const auto& [minutes, time] : cases) {
        EXPECT_EQ(SnoozedReminder(fired, At(23, 40, 10), minutes).Time, time) << minutes;
    }
}

TEST_F(ReminderWatchTest, SnoozeOntoATakenSecondKeepsTheUsersReminder) {
    FakeDialogs dialogs;
    // The user's own reminders at the seconds that snoozes of 10:08:31 land on.
    Start("10:13:31\t0\t1\tmine\r\n10:18:31\t1\t0\tNONE\r\n10:08:31\t1\t1\tharvest\r\n");
    clock.timeOfDay = At(10, 8, 31);
    watch->Tick();
    ASSERT_EQ(popup.shows, 1);
    for (const auto& [minutes, asked, set] : {std::tuple{5, At(10, 13, 31), At(10, 13, 32)},
                                              {10, At(10, 18, 31), At(10, 18, 32)},
                                              {30, At(10, 38, 31), At(10, 38, 31)}}) {
        SCOPED_TRACE(minutes);
        // Each call snoozes the same last-fired reminder again and adds a new record. A taken
        // second moves the snooze on by one; the free 10:38:31 is kept.
        const auto added = watch->SnoozeLastFired(dialogs, minutes);
        ASSERT_TRUE(added);
        EXPECT_EQ(added->asked, asked);
        EXPECT_EQ(added->record.Time, set);
        EXPECT_EQ(added->record.Message, "harvest");
    }
    EXPECT_TRUE(dialogs.shown.empty());
    const std::string file = FileText();
    for (const char* line :
         {"10:13:31\t0\t1\tmine\r\n", "10:18:31\t1\t0\tNONE\r\n", "10:13:32\t1\t1\tharvest\r\n",
          "10:18:32\t1\t1\tharvest\r\n", "10:38:31\t1\t1\tharvest\r\n"}) {
        EXPECT_NE(file.find(line), std::string::npos) << line;
    }
    // Two user records plus three snoozes; the fired harvest record itself is gone.
    EXPECT_EQ(watch->TimerSets().Count, 5);

    // Both fire, one after the other.
    popup.showing = false;
    clock.timeOfDay = At(10, 13, 32);
    watch->Tick();
    // At 10:13:32 both "mine" (still inside its window) and the shifted snooze are due, and they
    // fire on consecutive ticks.
    EXPECT_EQ(popup.label, "【10:13:31】\r\nmine");
    watch->Tick();
    EXPECT_EQ(popup.label, "【10:13:32】\r\nharvest");
    EXPECT_EQ(popup.shows, 2);  // the second one relabels the notice that shows
}

TEST_F(ReminderWatchTest, ADailyReminderSetToSkipPassesOverOneDayOnly) {
    // The sixth column 1 sets the skip mark, which the bar shows as an extra tag.
    Start("8:05:00\t1\t1\tdaily\t1\t1\r\n");
    EXPECT_EQ(bar.items, std::vector<std::string>{"daily (8:05:00) [每天] [下次跳过]"});
    const TimeValue ticks[] = {At(8, 5, 0), At(8, 5, 30), At(8, 6, 1), At(0, 0, 0), At(8, 5, 0)};
    // The first 8:05:00 is passed over and clears the mark at once. Later ticks in that window and
    // after midnight stay silent until 8:05:00 comes again.
    const int shows[] = {0, 0, 0, 0, 1};
    for (std::size_t i = 0; i < std::size(ticks); ++i) {
        SCOPED_TRACE(TimeText(ticks[i]));
        popup.showing = false;
        clock.timeOfDay = ticks[i];
        watch->Tick();
        EXPECT_EQ(popup.shows, shows[i]);
        // The mark is gone from the file and the bar once the skipped time has come.
        EXPECT_EQ(FileText(), "8:05:00\t1\t1\tdaily\t1\r\n");
        EXPECT_EQ(bar.items, std::vector<std::string>{"daily (8:05:00) [每天]"});
    }
}

TEST_F(ReminderWatchTest, SnoozeFiresTheLastReminderAgainFiveMinutesLater) {
    FakeDialogs dialogs;
    Start("8:05:00\t1\t1\tharvest\r\n");
    // Returns false without a dialog when nothing has fired yet.
    EXPECT_FALSE(watch->SnoozeLastFired(dialogs));  // nothing has fired yet
    EXPECT_TRUE(dialogs.shown.empty());

    clock.timeOfDay = At(8, 5, 20);
    watch->Tick();
    ASSERT_EQ(popup.shows, 1);
    EXPECT_FALSE(std::filesystem::exists(path));
    popup.showing = false;
    clock.timeOfDay = At(8, 5, 40);
    EXPECT_TRUE(watch->SnoozeLastFired(dialogs));
    // The snooze counts five minutes from the time of the call, 8:05:40, not from the 8:05:20
    // firing.
    EXPECT_EQ(FileText(), "8:10:40\t1\t1\tharvest\r\n");
    EXPECT_EQ(bar.items, std::vector<std::string>{"harvest (8:10:40)"});

    clock.timeOfDay = At(8, 10, 39);
    watch->Tick();
    // One millisecond-free second early, at 8:10:39, nothing fires.
    EXPECT_EQ(popup.shows, 1);
    clock.timeOfDay = At(8, 10, 40);
    watch->Tick();
    EXPECT_EQ(popup.shows, 2);
    EXPECT_TRUE(popup.withSound);
    EXPECT_EQ(popup.label, "【8:10:40】\r\nharvest");
    // The snooze is a one-shot, so firing it removes the last record and the file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ReminderWatchTest, BarListsRecordsOrNone) {
    Start("");
    // An empty table shows a single placeholder item with no selection.
    EXPECT_EQ(bar.items, std::vector<std::string>{"(无)"});
    EXPECT_EQ(bar.selected, -1);

    ReminderList table;
    AppendTimerSet(table, {0, At(8, 5, 0), true, true, "A"});
    AppendTimerSet(table, {0, At(9, 0, 0), false, false, ""});
    watch->AcceptTimerSets(table);
    // An empty message leaves nothing before the time on the bar, and is written as NONE in the
    // file.
    EXPECT_EQ(bar.items, (std::vector<std::string>{"A (8:05:00)", " (9:00:00)"}));
    EXPECT_EQ(bar.selected, 0);
    EXPECT_EQ(ReadWholeFile(path).value(), "8:05:00\t1\t1\tA\r\n9:00:00\t0\t0\tNONE\r\n");
}

TEST_F(ReminderWatchTest, MouseCyclesThroughTheBar) {
    Start("");
    struct Case {
        std::vector<std::string> items;
        int selected;
        MouseButton button;
        int after;
    };
    const std::vector<std::string> abc{"A", "B", "C"};
    // Left steps forward and wraps from the last item to 0. Right steps back and wraps from 0 to
    // the last. From -1, Left gives 0 and Right gives the last item. Middle changes nothing, and
    // an empty bar stays at -1.
    const Case cases[] = {
        {abc, 0, MouseButton::Left, 1},        {abc, 2, MouseButton::Left, 0},
        {abc, -1, MouseButton::Left, 0},       {abc, 1, MouseButton::Right, 0},
        {abc, 0, MouseButton::Right, 2},       {abc, -1, MouseButton::Right, 2},
        {abc, 1, MouseButton::Middle, 1},      {{"(无)"}, -1, MouseButton::Left, 0},
        {{"(无)"}, -1, MouseButton::Right, 0}, {{}, -1, MouseButton::Left, -1},
    };
    for (const auto& c : cases) {
        // The bar state is set directly, so StepBarSelection works from the bar's current items
        // and selection.
        bar.items = c.items;
        bar.selected = c.selected;
        watch->StepBarSelection(c.button);
        EXPECT_EQ(bar.selected, c.after) << c.items.size() << " items, from " << c.selected;
    }
    watch->ReturnFocusFromBar();
    EXPECT_EQ(bar.focusSinks, 1);
}

TEST_F(ReminderWatchTest, FiredReminderWithoutMatchingBarItemChangesNoHint) {
    Start("8:05:00\t0\t1\tx\r\n");
    // Overwriting the items after the fill leaves the bar without an entry for the record.
    bar.items = {"something else"};
    bar.selected = 0;
    clock.timeOfDay = At(8, 5, 0);
    watch->Tick();
    EXPECT_EQ(popup.shows, 1);
    // The popup still shows, but with no matching item the hint and selection stay as they were.
    EXPECT_EQ(bar.labelHint, "");
    EXPECT_EQ(bar.selected, 0);
}

}  // namespace
}  // namespace heronfarm
