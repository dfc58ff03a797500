/*
 * ShowMessage appends to `shown` first, then pops the front of `answers`. Once that queue is
 * empty, each further call returns `defaultAnswer`.
 */
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/Dialogs.h"

namespace heronfarm::testing {

// Answers from a script (then a default) and records every message that was asked.
class FakeDialogs final : public Dialogs {
  public:
    struct Message {
        std::string text;
        std::string caption;
        DialogIcon icon;
        DialogButtons buttons;
    };

    DialogAnswer ShowMessage(const std::string& text, const std::string& caption, DialogIcon icon,
                             DialogButtons buttons) override {
        // Recorded before answering, so unscripted questions are listed too.
        shown.push_back({text, caption, icon, buttons});
        if (answers.empty()) return defaultAnswer;
        const DialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<DialogAnswer> answers;
    // Starts as No, so an unscripted question gets No unless the test changes this.
    DialogAnswer defaultAnswer = DialogAnswer::No;
    std::vector<Message> shown;
};

}  // namespace heronfarm::testing
