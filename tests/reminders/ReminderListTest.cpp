/*
 * Tests the reminder table module: loading and saving the tab-separated, CRLF-terminated,
 * GBK-encoded TimerSet.cfg file, the line format with an optional fifth (daily) and sixth
 * (skip-next) field, table edits capped at kMaxTimerSets, distances between times of day, sorting,
 * and display texts. Loaded writes bytes to a fresh temporary directory and loads them back.
 * TableOf builds a table through AppendTimerSet. Rows flattens a table into strings so order,
 * flags and Index can be compared in one check. Table-driven cases use SCOPED_TRACE so a failure
 * names its case, and each test builds its own tables and files, so tests share no state.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Errors.h"
#include "common/TextFile.h"
#include "fakes/FileFixtures.h"
#include "fakes/TempDir.h"
#include "reminders/ReminderList.h"

namespace heronfarm {
namespace {

using testing::Spill;

using testing::TempDir;

// 老大，收菜啦！ in GBK.
const std::string kHarvestGbk = "\xC0\xCF\xB4\xF3\xA3\xAC\xCA\xD5\xB2\xCB\xC0\xB2\xA3\xA1";
// The UTF-8 form of the same text: loading the GBK bytes must yield this string, and saving this
// string must yield those bytes.
const std::string kHarvest = "老大，收菜啦！";

// Builds a time of day from clock parts, with milliseconds optional, so cases read as clock times.
TimeValue At(int h, int m, int s, int ms = 0) { return TimeFromParts(h, m, s, ms); }

// Writes the given bytes as TimerSet.cfg in a new TempDir and loads them into a fresh table,
// returned by value, so each call sees only its own bytes.
ReminderList Loaded(const std::string& bytes) {
    TempDir dir;
    Spill(dir / "TimerSet.cfg", bytes);
    ReminderList table;
    LoadTimerSets(table, dir / "TimerSet.cfg");
    return table;
}

// Appends each record in order and expects every append to succeed, so passing more than
// kMaxTimerSets records fails the test. AppendTimerSet assigns Index from the position, so records
// given with Index 0 come out numbered 0, 1, 2 and so on.
ReminderList TableOf(const std::vector<Reminder>& records) {
    ReminderList table;
    for (const auto& record : records) EXPECT_TRUE(AppendTimerSet(table, record));
    return table;
}

// Only a flag field that is exactly "1" reads as true ("yes" and "2" read as false). When ShowText
// ends up false the message loads as empty even if the line carries one. With ShowText true, NONE
// stays a literal message. Blanks inside the time parts are tolerated, and an undecodable byte
// becomes '?'.
TEST(TimerSetFile, LoadsEachLineAsTheFileSaysIt) {
    struct Case {
        const char* name;
        std::string line;
        TimeValue time;
        bool sound;
        bool showText;
        std::string message;
    };
    // The "unknown text flag" case shows the message being dropped whenever text is off, and "no
    // message field" shows that a three-field line still loads.
    const Case cases[] = {
        {"with text", "8:05:00\t1\t1\t" + kHarvestGbk, At(8, 5, 0), true, true, kHarvest},
        {"no text", "21:30:00\t0\t0\tNONE", At(21, 30, 0), false, false, ""},
        {"NONE as a message", "7:00:00\t0\t1\tNONE", At(7, 0, 0), false, true, "NONE"},
        {"unknown sound flag", "7:00:00\tyes\t1\tx", At(7, 0, 0), false, true, "x"},
        {"unknown text flag", "7:00:00\t1\t2\tx", At(7, 0, 0), true, false, ""},
        {"no message field", "7:00:00\t1\t0", At(7, 0, 0), true, false, ""},
        {"empty message", "7:00:00\t1\t1\t", At(7, 0, 0), true, true, ""},
        {"blanks in the time", " 7: 5 :9\t0\t0\tNONE", At(7, 5, 9), false, false, ""},
        {"damaged byte", "7:00:00\t0\t1\ta\xFFz", At(7, 0, 0), false, true, "a?z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each line gets its own CRLF, so these cases exercise field parsing; end-of-file handling
        // is tested separately.
        const ReminderList table = Loaded(c.line + "\r\n");
        ASSERT_EQ(table.Count, 1);
        EXPECT_EQ(table.Items[0].Time, c.time);
        EXPECT_EQ(table.Items[0].Sound, c.sound);
        EXPECT_EQ(table.Items[0].ShowText, c.showText);
        EXPECT_EQ(table.Items[0].Message, c.message);
    }
}

// What a reader of four fields sees: the line cut before its fifth field.
std::string FourFields(const std::string& line) {
    // Each search starts one past the previous tab, so after four rounds tab is the fourth tab,
    // the one before field five. For "8:05:00\t1\t1\ta\t1" the tabs sit at 7, 9, 11 and 13, giving
    // "8:05:00\t1\t1\ta". With fewer than four tabs the search reaches npos and the whole line
    // comes back.
    std::size_t tab = 0;
    for (int i = 0; i < 4 && tab != std::string::npos; ++i) tab = line.find('\t', tab + 1);
    return tab == std::string::npos ? line : line.substr(0, tab);
}

// TimerSetLine adds a fifth field "1" only for daily records, so one-shot lines keep the
// four-field format. Cutting any line back to four fields parses to the same reminder with Daily
// false. With text on, an empty message is written as an empty field; with text off it is written
// as NONE.
TEST(TimerSetFile, DailyIsAFifthFieldThatFourFieldReadersSkip) {
    struct Case {
        const char* name;
        Reminder record;
        std::string line;
    };
    const Case cases[] = {
        {"one-shot line is unchanged", {0, At(8, 5, 0), true, true, "a"}, "8:05:00\t1\t1\ta"},
        {"daily with text", {0, At(8, 5, 0), true, true, "a", true}, "8:05:00\t1\t1\ta\t1"},
        {"daily without text",
         {0, At(21, 30, 0), false, false, "", true},
         "21:30:00\t0\t0\tNONE\t1"},
        {"daily with an empty message",
         {0, At(7, 0, 0), false, true, "", true},
         "7:00:00\t0\t1\t\t1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case checks both the written line and the round trip back through
        // ParseTimerSetLine.
        EXPECT_EQ(TimerSetLine(c.record), c.line);
        const auto read = ParseTimerSetLine(c.line);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Daily, c.record.Daily);
        EXPECT_EQ(read->Message, c.record.Message);
        // A reader of four fields gets the same reminder as a one-shot one.
        const auto older = ParseTimerSetLine(FourFields(c.line));
        ASSERT_TRUE(older);
        EXPECT_FALSE(older->Daily);
        EXPECT_EQ(older->Time, c.record.Time);
        EXPECT_EQ(older->Sound, c.record.Sound);
        EXPECT_EQ(older->ShowText, c.record.ShowText);
        EXPECT_EQ(older->Message, c.record.Message);
    }
}

// Only a fifth field that is exactly "1" makes a reminder daily. "0", "yes" and a missing fifth
// field all read as one-shot, and anything after the fifth field does not change Daily.
TEST(TimerSetFile, LinesWithoutAFifthFieldReadAsOneShot) {
    struct Case {
        std::string line;
        bool daily;
    };
    const Case cases[] = {
        {"8:05:00\t1\t1\ta", false},      {"8:05:00\t1\t0", false},
        {"8:05:00\t1\t1\ta\t1", true},    {"8:05:00\t1\t1\ta\t0", false},
        {"8:05:00\t1\t1\ta\tyes", false}, {"8:05:00\t1\t1\ta\t1\tmore", true},
        {"8:05:00\t0\t0\tNONE\t1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ReminderList table = Loaded(c.line + "\r\n");
        ASSERT_EQ(table.Count, 1);
        EXPECT_EQ(table.Items[0].Daily, c.daily);
    }
}

// TimerSetLine writes a sixth field "1" only when a record is both Daily and SkipNext. A one-shot
// record with SkipNext set is written with four fields, so it reads back with SkipNext false. The
// parser honours the sixth field only after a daily fifth field.
TEST(TimerSetFile, SkippingTheNextTimeIsASixthFieldThatFiveFieldReadersPassOver) {
    struct Case {
        const char* name;
        Reminder record;
        std::string line;
        bool skipRead;  // what this program reads back
    };
    const Case cases[] = {
        {"daily that skips",
         {0, At(8, 5, 0), true, true, "a", true, true},
         "8:05:00\t1\t1\ta\t1\t1",
         true},
        {"daily that does not",
         {0, At(8, 5, 0), true, true, "a", true},
         "8:05:00\t1\t1\ta\t1",
         false},
        // A one-shot reminder has no next time to skip: the line stays one of four fields.
        {"one-shot", {0, At(8, 5, 0), true, true, "a", false, true}, "8:05:00\t1\t1\ta", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimerSetLine(c.record), c.line);
        const auto read = ParseTimerSetLine(c.line);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->SkipNext, c.skipRead);
        EXPECT_EQ(read->Daily, c.record.Daily);
    }
    // A sixth field without a daily fifth one means nothing.
    EXPECT_FALSE(ParseTimerSetLine("8:05:00\t1\t1\ta\t0\t1")->SkipNext);
    // A reader that knows only the fifth field gets the daily reminder (it then fires as before).
    const auto older = ParseTimerSetLine("8:05:00\t1\t1\ta\t1\t1");
    EXPECT_TRUE(older->Daily);
    EXPECT_EQ(older->Message, "a");
}

// Lines are dropped when they are empty, are a continuation of a broken message, have an hour
// above 23 or a minute above 59, have a time that is not numeric, or have only two fields. Three
// fields are enough (see the earlier cases). A final line without a CRLF still loads.
TEST(TimerSetFile, SkipsLinesThatAreNotRecords) {
    const std::string file =
        "8:05:00\t1\t1\tfirst half\r\n"
        "second half of a message\r\n"  // a message broken across two lines
        "\r\n"
        "24:00:00\t0\t0\tNONE\r\n"
        "8:60:00\t0\t0\tNONE\r\n"
        "noon\t0\t0\tNONE\r\n"
        "9:00:00\t1\r\n"
        "21:30:00\t0\t0\tNONE";  // a last line without a break counts
    const ReminderList table = Loaded(file);
    ASSERT_EQ(table.Count, 2);
    EXPECT_EQ(table.Items[0].Message, "first half");
    EXPECT_EQ(table.Items[1].Time, At(21, 30, 0));
    // Index counts only the records that were kept, so the last line of the file, the eighth line,
    // gets Index 1.
    EXPECT_EQ(table.Items[0].Index, 0);
    EXPECT_EQ(table.Items[1].Index, 1);
}

// Minutes run 0 to 59 across the sixty lines. Loading keeps the first fifty in file order, so the
// last record kept is 1:49:00.
TEST(TimerSetFile, LoadsAtMostFiftyRecords) {
    std::string file;
    for (int i = 0; i < 60; ++i) file += "1:" + std::to_string(i % 60) + ":00\t0\t0\tNONE\r\n";
    const ReminderList table = Loaded(file);
    EXPECT_EQ(table.Count, 50);
    EXPECT_EQ(table.Items[49].Time, At(1, 49, 0));
}

// Loading from a path with no file neither throws nor adds records.
TEST(TimerSetFile, MissingFileLeavesTheTableEmpty) {
    TempDir dir;
    ReminderList table;
    LoadTimerSets(table, dir / "TimerSet.cfg");
    EXPECT_EQ(table.Count, 0);
}

// Saving converts messages to GBK, writes NONE for every record whose ShowText is false even if it
// holds a message, writes a visible message that is literally "NONE" as is, and ends every line,
// including the last, with CRLF. On reload, the hidden record's message is gone (""), while the
// literal NONE survives because its text flag is on.
TEST(TimerSetFile, SavesGbkLinesWithCrLfAndNoneForAHiddenMessage) {
    TempDir dir;
    const auto path = dir / "TimerSet.cfg";
    const ReminderList table = TableOf({
        {0, At(8, 5, 0), true, true, kHarvest},
        {0, At(21, 30, 0), false, false, ""},
        {0, At(23, 59, 59), false, false, "kept only in memory"},
        {0, At(0, 0, 0), true, true, "NONE"},
    });
    SaveTimerSets(table, path);
    EXPECT_EQ(ReadWholeFile(path).value(), "8:05:00\t1\t1\t" + kHarvestGbk +
                                               "\r\n21:30:00\t0\t0\tNONE\r\n" +
                                               "23:59:59\t0\t0\tNONE\r\n0:00:00\t1\t1\tNONE\r\n");

    // Reloads the saved file to check that what was written reads back the same way.
    ReminderList again;
    LoadTimerSets(again, path);
    ASSERT_EQ(again.Count, 4);
    EXPECT_EQ(again.Items[0].Message, kHarvest);
    EXPECT_EQ(again.Items[2].Message, "");
    EXPECT_EQ(again.Items[3].Message, "NONE");
}

// CRLF, a lone LF and a lone CR each become one space, and tabs are removed. So
// "one\r\ntwo\nthree\rfour\tfive" is written as "one two three fourfive", and each record stays on
// one line with its four fields.
TEST(TimerSetFile, KeepsLineBreaksAndTabsOutOfTheFile) {
    TempDir dir;
    const auto path = dir / "TimerSet.cfg";
    SaveTimerSets(TableOf({{0, At(8, 0, 0), false, true, "one\r\ntwo\nthree\rfour\tfive"},
                           {0, At(9, 0, 0), false, true, "next"}}),
                  path);
    EXPECT_EQ(ReadWholeFile(path).value(),
              "8:00:00\t0\t1\tone two three fourfive\r\n9:00:00\t0\t1\tnext\r\n");
}

// Saving an empty table removes an existing file, and the later load finds nothing.
TEST(TimerSetFile, EmptyTableDeletesTheFile) {
    TempDir dir;
    const auto path = dir / "TimerSet.cfg";
    Spill(path, "8:05:00\t1\t1\tx\r\n");
    SaveTimerSets(ReminderList{}, path);
    EXPECT_FALSE(std::filesystem::exists(path));
    // A second empty save with the file already gone must not throw.
    SaveTimerSets(ReminderList{}, path);  // no file: nothing to do
    ReminderList table;
    LoadTimerSets(table, path);
    EXPECT_EQ(table.Count, 0);
}

// A path whose parent is an ordinary file makes saving throw FileError. A message that GBK cannot
// hold makes it throw EncodingError.
TEST(TimerSetFile, WriteFailuresAreReportedAndLeaveTheOldFile) {
    TempDir dir;
    Spill(dir / "blocker", "a file where a folder should be");
    EXPECT_THROW(SaveTimerSets(TableOf({{0, At(8, 0, 0), false, false, ""}}),
                               dir / "blocker" / "TimerSet.cfg"),
                 FileError);

    const auto path = dir / "TimerSet.cfg";
    Spill(path, "8:05:00\t1\t1\tx\r\n");
    // The existing file must still hold its previous bytes after the encoding failure.
    EXPECT_THROW(SaveTimerSets(TableOf({{0, At(8, 0, 0), false, true, "🐦"}}), path), EncodingError);
    EXPECT_EQ(ReadWholeFile(path).value(), "8:05:00\t1\t1\tx\r\n");
}

// Deleting shifts later records up and does not renumber them, so Index stops matching position.
// After the first delete "b" sits at position 0 with Index 1. DeleteTimerSet takes a position, so
// the second call removes "c" (position 1), not "b" (Index 1).
TEST(TimerSetTable, DeleteClosesTheGap) {
    ReminderList table = TableOf({{0, At(1, 0, 0), false, true, "a"},
                                  {0, At(2, 0, 0), false, true, "b"},
                                  {0, At(3, 0, 0), false, true, "c"}});
    DeleteTimerSet(table, 0);
    ASSERT_EQ(table.Count, 2);
    EXPECT_EQ(table.Items[0].Message, "b");
    EXPECT_EQ(table.Items[1].Message, "c");
    EXPECT_EQ(table.Items[0].Index, 1);  // the index travels with its record
    DeleteTimerSet(table, 1);
    ASSERT_EQ(table.Count, 1);
    EXPECT_EQ(table.Items[0].Message, "b");
}

// Exactly kMaxTimerSets appends succeed; the next one returns false and leaves Count unchanged.
// Index still follows position for default-built records.
TEST(TimerSetTable, AppendStopsAtFifty) {
    ReminderList table;
    for (int i = 0; i < kMaxTimerSets; ++i) ASSERT_TRUE(AppendTimerSet(table, {}));
    EXPECT_FALSE(AppendTimerSet(table, {}));
    EXPECT_EQ(table.Count, kMaxTimerSets);
    EXPECT_EQ(table.Items[49].Index, 49);
}

// Each record as "time sound showText message #index", in table order.
std::vector<std::string> Rows(const ReminderList& table) {
    // Appends " daily" for daily records; SkipNext is not shown. An empty message leaves two
    // spaces before '#'. For example, Index 1 at 8:05:00 with sound, text and "b" gives "8:05:00 1
    // 1 b #1".
    std::vector<std::string> rows;
    for (int i = 0; i < table.Count; ++i) {
        const Reminder& r = table.Items[i];
        rows.push_back(TimeText(r.Time) + (r.Sound ? " 1 " : " 0 ") + (r.ShowText ? "1 " : "0 ") +
                       r.Message + " #" + std::to_string(r.Index) + (r.Daily ? " daily" : ""));
    }
    return rows;
}

// AddOrModifyReminder looks for a record with the same whole-second time. If one exists, it
// replaces every field of that record, including Daily, and keeps its position and Index, ignoring
// the Index passed in (9). If none exists, it appends the record with the next Index. Wanting text
// with an empty message is refused in both cases, and a full table refuses only new times.
TEST(TimerSetTable, AddOrModifyDecidesByTheTimeAlone) {
    ReminderList full;
    for (int i = 0; i < kMaxTimerSets; ++i)
        AppendTimerSet(full, {0, At(1, i, 0), false, true, "f"});
    const ReminderList two =
        TableOf({{0, At(7, 0, 0), true, true, "a"}, {0, At(8, 5, 0), true, true, "b"}});
    struct Case {
        const char* name;
        ReminderList table;
        Reminder record;
        ReminderChange change;
        std::vector<std::string> rows;  // empty: compare with the table as it was
    };
    const Case cases[] = {
        {"daily switch is changed with the others",
         TableOf({{0, At(8, 5, 0), true, true, "b", true}}),
         {0, At(8, 5, 0), true, true, "b"},
         ReminderChange::Modified,
         {"8:05:00 1 1 b #0"}},
        {"first record",
         {},
         {0, At(8, 5, 0), true, true, "x"},
         ReminderChange::Added,
         {"8:05:00 1 1 x #0"}},
        {"new time goes last",
         two,
         {0, At(6, 0, 0), false, true, "x"},
         ReminderChange::Added,
         {"7:00:00 1 1 a #0", "8:05:00 1 1 b #1", "6:00:00 0 1 x #2"}},
        {"a second apart is another time",
         two,
         {0, At(8, 5, 1), false, true, "x"},
         ReminderChange::Added,
         {"7:00:00 1 1 a #0", "8:05:00 1 1 b #1", "8:05:01 0 1 x #2"}},
        {"same time keeps place and index",
         two,
         {9, At(8, 5, 0), false, true, "x"},
         ReminderChange::Modified,
         {"7:00:00 1 1 a #0", "8:05:00 0 1 x #1"}},
        {"without text the message is still kept",
         two,
         {0, At(7, 0, 0), true, false, "typed"},
         ReminderChange::Modified,
         {"7:00:00 1 0 typed #0", "8:05:00 1 1 b #1"}},
        {"without text no message is needed",
         {},
         {0, At(8, 5, 0), true, false, ""},
         ReminderChange::Added,
         {"8:05:00 1 0  #0"}},
        {"text wanted, no message: new time",
         two,
         {0, At(9, 0, 0), true, true, ""},
         ReminderChange::MessageMissing,
         {}},
        {"text wanted, no message: same time",
         two,
         {0, At(8, 5, 0), true, true, ""},
         ReminderChange::MessageMissing,
         {}},
        {"full table refuses a new time",
         full,
         {0, At(9, 0, 0), true, true, "x"},
         ReminderChange::TableFull,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits its own copy, so c.table stays available as the before-state for the
        // comparison below.
        ReminderList table = c.table;
        EXPECT_EQ(AddOrModifyReminder(table, c.record), c.change);
        // An empty expected list means the call must leave the table exactly as it was given.
        EXPECT_EQ(Rows(table), c.rows.empty() ? Rows(c.table) : c.rows);
    }

    // A full table still takes a change to one of its own times.
    ReminderList table = full;
    // 1:10:00 is the eleventh record of full, so it is changed in place at row 10 and Count stays
    // at the cap.
    EXPECT_EQ(AddOrModifyReminder(table, {0, At(1, 10, 0), true, false, "g"}),
              ReminderChange::Modified);
    EXPECT_EQ(Rows(table)[10], "1:10:00 1 0 g #10");
    EXPECT_EQ(table.Count, kMaxTimerSets);
}

// The result is the absolute difference in whole seconds, with milliseconds dropped (8:05:00 to
// 8:06:00.999 gives 60), and argument order does not matter. There is no wrap at midnight:
// 23:59:00 (86340 s) and 0:00:30 (30 s) are 86310 seconds apart, not 90.
TEST(SecondsApart, WholeSecondsWithoutWrap) {
    struct Case {
        TimeValue a;
        TimeValue b;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {At(8, 5, 0), At(8, 6, 0, 999), 60},  {At(8, 5, 0), At(8, 6, 1), 61},
        {At(8, 6, 1), At(8, 5, 0), 61},       {At(8, 5, 0), At(8, 6, 0), 60},
        {At(23, 59, 0), At(0, 0, 30), 86310}, {At(12, 0, 0), At(12, 0, 0), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SecondsApart(c.a, c.b), c.seconds);
}

// Steps through the day seven seconds at a time, building one side as a fraction of a day and the
// other from milliseconds. Rounding in the fractional form must never turn 61 seconds into 60, or
// 60 into something else. The loop bound keeps the later time inside the same day.
TEST(SecondsApart, SixtyOneSecondsIsNeverSixtyAtAnyTimeOfDay) {
    for (int s = 0; s + 61 < kSecondsPerDay; s += 7) {
        // TimeValue holds a fraction of a day, so s seconds is s / kSecondsPerDay.
        const TimeValue from = static_cast<double>(s) / kSecondsPerDay;
        const TimeValue later = TimeFromParts(0, 0, 0, (s + 61) * 1000);
        ASSERT_EQ(SecondsApart(from, later), 61) << s;
        ASSERT_EQ(SecondsApart(from, TimeFromParts(0, 0, 0, (s + 60) * 1000)), 60) << s;
    }
}

// Sorting is nearest first by SecondsApart from now, in either direction: 11:59 (60 s) comes
// before 12:02 (120 s), which comes before 13:00 (3600 s).
TEST(SortTimerSets, ByDistanceFromNowInEitherDirection) {
    ReminderList table = TableOf({{0, At(12, 2, 0), false, false, ""},
                                  {0, At(11, 59, 0), false, false, ""},
                                  {0, At(13, 0, 0), false, false, ""}});
    SortTimerSets(table, At(12, 0, 0));
    EXPECT_EQ(table.Items[0].Time, At(11, 59, 0));
    EXPECT_EQ(table.Items[1].Time, At(12, 2, 0));
    EXPECT_EQ(table.Items[2].Time, At(13, 0, 0));
    // 11:59 was appended second, and its Index moves with it to the front.
    EXPECT_EQ(table.Items[0].Index, 1);
}

// At 0:00:30, 1:00:00 is 3570 s away and 23:59:00 is 86310 s away, so the late reminder sorts last
// even though it is only 90 s away across midnight.
TEST(SortTimerSets, NoWrapAcrossMidnight) {
    ReminderList table =
        TableOf({{0, At(23, 59, 0), false, false, ""}, {0, At(1, 0, 0), false, false, ""}});
    SortTimerSets(table, At(0, 0, 30));
    EXPECT_EQ(table.Items[0].Time, At(1, 0, 0));
    EXPECT_EQ(table.Items[1].Time, At(23, 59, 0));
}

// The text is the message, a space, the time in brackets, then one tag for Daily and another for
// SkipNext. An empty message leaves the text starting with the space.
TEST(TimerBarText, MessageThenTimeInBrackets) {
    EXPECT_EQ(TimerBarText({0, At(8, 5, 0), true, true, kHarvest}), kHarvest + " (8:05:00)");
    EXPECT_EQ(TimerBarText({0, At(21, 30, 0), false, false, ""}), " (21:30:00)");
    EXPECT_EQ(TimerBarText({0, At(8, 5, 0), true, true, "a", true}), "a (8:05:00) [每天]");
    EXPECT_EQ(TimerBarText({0, At(8, 5, 0), true, true, "a", true, true}),
              "a (8:05:00) [每天] [下次跳过]");
}

// AddBesideOthers never touches an existing reminder. It drops milliseconds, then steps forward
// one second at a time while the time is taken, wrapping from 23:59:59 to 0:00:00. It writes the
// chosen time back into the caller's record. With 10:13:31 and 10:13:32 taken, asking for 10:13:31
// gives 10:13:33.
TEST(TimerSetTable, AddingBesideOthersNeverReplacesAReminder) {
    ReminderList table;
    for (const auto& [time, text] : {std::pair{At(10, 13, 31), "mine"},
                                     {At(10, 13, 32), "next"},
                                     {At(23, 59, 59), "late"},
                                     {At(0, 0, 0), "midnight"}}) {
        AppendTimerSet(table, {0, time, false, true, text});
    }
    struct Case {
        TimeValue asked;
        TimeValue set;
    };
    const Case cases[] = {
        {At(9, 0, 0), At(9, 0, 0)},         // free: as asked
        {At(10, 13, 31), At(10, 13, 33)},   // two taken seconds in a row
        {At(23, 59, 59), At(0, 0, 1)},      // on past midnight
        {At(12, 0, 0, 600), At(12, 0, 0)},  // whole seconds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TimeText(c.asked));
        // Each case adds to its own copy, so every case starts from the same four records.
        ReminderList copy = table;
        Reminder record{0, c.asked, true, true, "added"};
        ASSERT_EQ(AddBesideOthers(copy, record), ReminderChange::Added);
        EXPECT_EQ(record.Time, c.set);
        ASSERT_EQ(copy.Count, table.Count + 1);
        for (int i = 0; i < table.Count; ++i) {
            // Comparing written lines checks time, flags and message of every existing record.
            EXPECT_EQ(TimerSetLine(copy.Items[i]), TimerSetLine(table.Items[i]));
        }
        // The new record goes last and matches the record as adjusted by the call.
        EXPECT_EQ(TimerSetLine(copy.Items[table.Count]), TimerSetLine(record));
    }

    // Refused as the dialog refuses, the table unchanged.
    Reminder noMessage{0, At(9, 0, 0), true, true, ""};
    // An empty message with text wanted is refused before any time is searched.
    EXPECT_EQ(AddBesideOthers(table, noMessage), ReminderChange::MessageMissing);
    ReminderList full;
    for (int i = 0; i < kMaxTimerSets; ++i)
        AppendTimerSet(full, {0, At(1, i, 0), false, true, "f"});
    Reminder oneMore{0, At(9, 0, 0), true, true, "x"};
    EXPECT_EQ(AddBesideOthers(full, oneMore), ReminderChange::TableFull);
    EXPECT_EQ(full.Count, kMaxTimerSets);
}

// The notice gives the time actually set. When that differs from the asked time, it adds the asked
// time and a note that another reminder holds it. The message follows a colon only when ShowText
// is on, with line breaks turned into spaces ("two\r\nlines" becomes "two lines").
TEST(ReminderSetNotice, SaysWhenItComesAndWhyItMoved) {
    struct Case {
        Reminder record;
        TimeValue asked;
        std::string notice;
    };
    const Case cases[] = {
        {{0, At(10, 18, 31), true, true, "收菜"}, At(10, 18, 31), "将于 10:18:31 提醒: 收菜"},
        {{0, At(10, 13, 32), true, true, "收菜"},
         At(10, 13, 31),
         "将于 10:13:32 提醒: 收菜 (10:13:31 已有其他提醒)"},
        {{0, At(8, 0, 0), true, false, "hidden"}, At(8, 0, 0), "将于 8:00:00 提醒"},
        {{0, At(8, 0, 0), true, true, "two\r\nlines"}, At(8, 0, 0), "将于 8:00:00 提醒: two lines"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReminderSetNotice(c.record, c.asked), c.notice);
}

}  // namespace
}  // namespace heronfarm
