/*
 * Turns the typed rows into the table the dispatcher runs. TableRows is the visitor: it puts
 * inline and synchronous commands in the first command slot and asynchronous ones in the second,
 * leaving the other slot empty.
 */
#include "app/commands/command_table.hpp"

#include <string>
#include <utility>

#include "app/commands/command_rows.hpp"

namespace app {

namespace {

// The rows as the dispatcher runs them.
struct TableRows {
    CommandTable table;

    template <class C>
    void inline_row(std::string name, C command) {
        table.push_back({std::move(name), CommandKind::Inline, std::move(command), {}});
    }
    template <class C>
    void sync(std::string name, C command) {
        table.push_back({std::move(name), CommandKind::Synchronous, std::move(command), {}});
    }
    template <class C>
    void async(std::string name, C command) {
        table.push_back({std::move(name), CommandKind::Asynchronous, {}, std::move(command)});
    }
    template <class C>
    void cancellable(std::string name, C command) {
        // The trailing true is all that separates this from async().
        table.push_back({std::move(name), CommandKind::Asynchronous, {}, std::move(command), true});
    }
};

}  // namespace

CommandTable command_table(LaunchFlow flow) {
    TableRows rows;
    command_rows(rows, flow);
    // A member of a local object is not moved implicitly on return, so without std::move the table
    // would be copied.
    return std::move(rows.table);
}

CommandTable shipped_command_table() { return command_table(vexora::launch_flow); }

}  // namespace app
