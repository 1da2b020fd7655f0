#pragma once
// Every event the back end sends to the page, each declared once: its name on the channel and
// the record its payload is. Emitters go through emit<E> (and job_event<E> for a job's last
// event), which take only E's record and write it as compact JSON under E's name; the page's
// Events map is written from the same list by tools/record_types.
//
// The payload records live with the work that makes them; this list only names them, so that
// every emitter can include it without the others' headers.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "app/frame/events.hpp"
#include "json/codec.hpp"

namespace self_update {
struct UpdaterProgress;
}
namespace vexora {
struct ContentProgress;
struct Instance;
struct InstanceProgress;
struct PublishProgress;
struct SchematicProgressEvent;
}  // namespace vexora

namespace app {

struct LaunchExited;
struct MicrosoftSignIn;
struct ModpackDone;
struct PackDone;
struct PreflightProgress;

namespace event {

// A row: the event's name, and the record of its payload (a plain string is a JSON string).
template <class P>
struct Row {
    using Payload = P;
};

struct MicrosoftAuth : Row<MicrosoftSignIn> {
    static constexpr std::string_view name = "auth://microsoft";
};
// The instance id.
struct LaunchStarted : Row<std::string> {
    static constexpr std::string_view name = "launch://started";
};
struct LaunchProgress : Row<vexora::InstanceProgress> {
    static constexpr std::string_view name = "launch://progress";
};
struct LaunchExited : Row<app::LaunchExited> {
    static constexpr std::string_view name = "launch://exited";
};
struct UpdaterProgress : Row<self_update::UpdaterProgress> {
    static constexpr std::string_view name = "updater://progress";
};
// The command line of a later start.
struct CliCommand : Row<std::string> {
    static constexpr std::string_view name = "cli://command";
};
// A link of the application's scheme, or the path of a share file.
struct PackwizOpen : Row<std::string> {
    static constexpr std::string_view name = "packwiz://open";
};
struct ModpackProgress : Row<vexora::InstanceProgress> {
    static constexpr std::string_view name = "modpack://progress";
};
struct ModpackDone : Row<app::ModpackDone> {
    static constexpr std::string_view name = "modpack://done";
};
struct PackStarted : Row<vexora::Instance> {
    static constexpr std::string_view name = "pack://started";
};
struct PackProgress : Row<vexora::InstanceProgress> {
    static constexpr std::string_view name = "pack://progress";
};
struct PackDone : Row<app::PackDone> {
    static constexpr std::string_view name = "pack://done";
};
struct PackPreflight : Row<app::PreflightProgress> {
    static constexpr std::string_view name = "pack://preflight";
};
struct ContentProgress : Row<vexora::ContentProgress> {
    static constexpr std::string_view name = "content://progress";
};
struct PublishProgress : Row<vexora::PublishProgress> {
    static constexpr std::string_view name = "publish://progress";
};
struct SchematicProgress : Row<vexora::SchematicProgressEvent> {
    static constexpr std::string_view name = "schematic://progress";
};

}  // namespace event

// Every event, in the order the page's Events map lists them.
using PageEvents =
    std::tuple<event::MicrosoftAuth, event::LaunchStarted, event::LaunchProgress,
               event::LaunchExited, event::UpdaterProgress, event::CliCommand, event::PackwizOpen,
               event::ModpackProgress, event::ModpackDone, event::PackStarted, event::PackProgress,
               event::PackDone, event::PackPreflight, event::ContentProgress,
               event::PublishProgress, event::SchematicProgress>;

namespace event_detail {

template <class E, class... Es>
constexpr bool listed(std::tuple<Es...>*) {
    return (std::is_same_v<E, Es> || ...);
}

// Whether `name` is the name of a row whose payload is P.
template <class P, class... Es>
constexpr bool names_row_of(std::string_view name, std::tuple<Es...>*) {
    return ((std::is_same_v<typename Es::Payload, P> && Es::name == name) || ...);
}

template <class... Es>
consteval bool names_unique(std::tuple<Es...>*) {
    constexpr std::string_view names[] = {Es::name...};
    for (std::size_t i = 0; i < sizeof...(Es); ++i)
        for (std::size_t j = i + 1; j < sizeof...(Es); ++j)
            if (names[i] == names[j]) return false;
    return true;
}

}  // namespace event_detail

static_assert(event_detail::names_unique(static_cast<PageEvents*>(nullptr)),
              "two events share a name");

// A row of the list above.
template <class E>
concept PageEvent = event_detail::listed<E>(static_cast<PageEvents*>(nullptr));

// The name of an event whose payload is P, given as text: a text that names no row of that
// payload does not compile.
template <class P>
class EventName {
public:
    consteval EventName(const char* text) : text_(text) {
        if (!event_detail::names_row_of<P>(text_, static_cast<PageEvents*>(nullptr)))
            throw "no event with this payload has this name";
    }
    constexpr std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

// Sends E with its payload; a failure to deliver is handed back for the caller to drop.
template <PageEvent E>
std::expected<void, std::string> emit(EventSink& events, const typename E::Payload& payload) {
    return events.emit(E::name, json::to_text(payload, json::Layout::Compact));
}

}  // namespace app
