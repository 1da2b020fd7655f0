#pragma once
// The shape of progress reports above the game's installers: long work calls a sink with a
// record of how far it has come. Plain work reports a count; the jobs whose reports leave for
// the window or the harness report their own event records through the same sink. The game
// and loader installers and the download engine report through handler objects instead
// (mossbell::InstallHandler, mossbell::DownloadHandler), since a handler also answers back (an
// install event it changes, a pause before a retry); the launch turns their events into these
// records (vexora-core/launch/install_progress.hpp).

#include <cstdint>
#include <functional>

namespace runtime {

// `current` units of `total` are done; `total` is 0 while it is not known.
struct Progress {
    std::uint64_t current = 0;
    std::uint64_t total = 0;
    friend bool operator==(const Progress&, const Progress&) = default;
};

// An empty sink is allowed wherever one is taken: nothing is reported then.
template <class Event = Progress>
using ProgressSink = std::function<void(const Event&)>;

}  // namespace runtime
