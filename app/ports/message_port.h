// The message box through which the windows tell the user and ask: only the
// window layer speaks to the user; the logic beneath returns outcomes.
#pragma once

#include <string>

namespace dlt {

enum class MessageIcon { None, Stop, Question, Exclamation, Information };
// A question's default button and Esc keep everything as it is: Cancel for
// OkCancel, No for YesNo, "合并" (the default; Esc "取消") for
// MergeReplaceCancel, before an import. YesNoDefaultYes is for a question
// whose Yes changes nothing of the user's (the update check).
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoDefaultYes, MergeReplaceCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Merge, Replace };

// A modal message box. Its texts are UTF-8, as every text inside the program.
class MessageBoxPort {
public:
    virtual ~MessageBoxPort() = default;
    virtual MessageAnswer showMessage(const std::string& text, const std::string& caption,
                                      MessageIcon icon, MessageButtons buttons) = 0;
};

} // namespace dlt
