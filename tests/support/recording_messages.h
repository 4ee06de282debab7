// A message box that records what it was given and answers as scripted, or,
// when the script has run out, as Enter would: the box's default button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ports/message_port.h"

struct ShownMessage {
    std::string text;
    std::string caption;
    dlt::MessageIcon icon;
    dlt::MessageButtons buttons;
};

// Records every message and answers with the next scripted answer, or, when
// the script has run out, as Enter would: the box's default button.
class RecordingMessages : public dlt::MessageBoxPort {
public:
    dlt::MessageAnswer showMessage(const std::string& text, const std::string& caption,
                                   dlt::MessageIcon icon, dlt::MessageButtons buttons) override {
        shown.push_back({text, caption, icon, buttons});
        if (onShow)
            onShow();
        if (!answers.empty()) {
            const dlt::MessageAnswer answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        }
        switch (buttons) {
        case dlt::MessageButtons::YesNo:
            return dlt::MessageAnswer::No;
        case dlt::MessageButtons::YesNoDefaultYes:
            return dlt::MessageAnswer::Yes;
        case dlt::MessageButtons::OkCancel:
            return dlt::MessageAnswer::Cancel;
        case dlt::MessageButtons::MergeReplaceCancel:
            return dlt::MessageAnswer::Merge;
        case dlt::MessageButtons::Ok:
            break;
        }
        return dlt::MessageAnswer::Ok;
    }
    std::vector<ShownMessage> shown;
    std::vector<dlt::MessageAnswer> answers;
    // Runs while a message is "open" (tests look at the files meanwhile).
    std::function<void()> onShow;
};
