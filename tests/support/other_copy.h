// Another running copy of the program changing the same files while a
// command of this one waits for the user's answer.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "history/ticket_book.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace testsupport {

// Runs the change in a process of its own, as another copy runs it, and
// waits for it; true when the change was made. Where there is no fork, it
// runs in this process through objects of its own, as a second copy would.
inline bool inOtherCopy(const std::function<bool()>& change) {
#ifndef _WIN32
    const pid_t child = fork();
    if (child == 0)
        _exit(change() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
#else
    return change();
#endif
}

// The other copy adds a draw to the library in folder.
inline bool otherCopyAdds(const std::filesystem::path& folder, const std::string& key,
                          const dlt::DrawRecord& draw) {
    return inOtherCopy([=] { return dlt::HistoryStore(folder, key).appendDraw(draw); });
}

// The other copy adds tickets to the ticket book in folder.
inline bool otherCopyAddsTickets(const std::filesystem::path& folder,
                                 const std::vector<std::string>& tickets) {
    return inOtherCopy([=] {
        return dlt::addToTicketBook(folder, tickets).outcome == dlt::BookChangeOutcome::Written;
    });
}

} // namespace testsupport
