// Work spread over child processes, one a piece of work: the board reaches its audio players
// through class-wide single instances, so two games never share a process at once.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace balance {

// Runs work(0) ... work(count - 1), at most `parallel` at a time, each in a child process, and
// returns what each returned, in order; none for a piece whose process failed. A progress count
// goes to standard error when it is a terminal.
std::vector<std::optional<std::string>>
runInProcesses(size_t count, int parallel, const std::function<std::string(size_t)>& work);

} // namespace balance
