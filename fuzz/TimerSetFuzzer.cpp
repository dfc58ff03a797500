// Any TimerSet.cfg is read without harm, and load(save(reminders)) gives the same reminders.
#include <cstdlib>

#include "FuzzFiles.h"
#include "common/Errors.h"
#include "reminders/ReminderList.h"

using namespace heronfarm;

namespace {

// Compares reminders in order and field by field. Times are compared only as a time of day in
// milliseconds, and Message only when ShowText is set, so a differing message that is not shown
// still counts as the same.
bool Same(const ReminderList& a, const ReminderList& b) {
    if (a.Count != b.Count) return false;
    for (int i = 0; i < a.Count; ++i) {
        const Reminder& x = a.Items[i];
        const Reminder& y = b.Items[i];
        if (TimeOfDayMs(x.Time) != TimeOfDayMs(y.Time) || x.Sound != y.Sound ||
            x.ShowText != y.ShowText || (x.ShowText && x.Message != y.Message) ||
            x.Daily != y.Daily) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = fuzz::ScratchFolder() / "TimerSet.cfg";
    fuzz::Spill(path, fuzz::AsText(data, size));
    ReminderList loaded;
    LoadTimerSets(loaded, path);
    try {
        // Reminder text that the file encoding cannot hold makes saving throw EncodingError; such
        // inputs end the run without a failure.
        SaveTimerSets(loaded, path);
    } catch (const EncodingError&) {
        return 0;
    }
    ReminderList reloaded;
    LoadTimerSets(reloaded, path);
    // Aborting marks the input as a failure for the fuzzer.
    if (!Same(loaded, reloaded)) std::abort();
    return 0;
}
