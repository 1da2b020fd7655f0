#include "app/commands/microsoft_login.hpp"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>

#include "app/frame/jobs.hpp"
#include "app/frame/page_events.hpp"
#include "mossbell/msa/database.hpp"
#include "mossbell/msa/device_code.hpp"
#include "mossbell/msa/sign_in_client.hpp"
#include "mossbell/msa/xbox_login.hpp"
#include "platform/endpoints.hpp"
#include "platform/http_client.hpp"
#include "vexora-core/accounts/account.hpp"
#include "vexora-core/accounts/session.hpp"
#include "vexora-core/accounts/store.hpp"
#include "vexora-core/accounts/token_database.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_lock.hpp"

namespace app {

namespace {

using vexora::CoreError;

// What one attempt takes into its thread: its own copy of the context (the locks and the
// session cache shared) and the application's channels, which outlive every worker.
struct SignIn {
    vexora::CoreContext core;
    std::string client_id;
    EventSink* events;
    MainThread* main;
    LoginWindow* window;  // null without a window shell
};

// Failures to deliver are dropped: nothing is retried.
void emit_microsoft_auth(const SignIn& s, const MicrosoftSignIn& payload) {
    (void)emit<event::MicrosoftAuth>(*s.events, payload);
}

// "authentication failed: " and the step's failure in its debug form, which names no token.
CoreError auth_failure(const mossbell::AuthError& error) { return CoreError::auth(error.debug()); }

// Steps 7 to 12, under accounts_lock: the session saved, cached, and its account added and
// selected. Nothing here makes a request.
vexora::CoreResult<vexora::Account> save_signed_in(const SignIn& s,
                                                   const vexora::MsaAccount& session) {
    return vexora::with_token_database(
        s.core, [&](const vexora::TokenDatabase& tokens) -> vexora::CoreResult<vexora::Account> {
            // Both files, across processes.
            auto folder = vexora::lock_data_folder(s.core.data_dir);
            if (!folder) return std::unexpected(folder.error());
            mossbell::DatabaseDataAccount record{session.app_id,       session.refresh_token,
                                                 session.access_token, session.uuid,
                                                 session.username,     session.xuid};
            if (auto stored = tokens.store(record); !stored)
                return std::unexpected(CoreError::auth(stored.error().to_string()));
            vexora::remember_session(s.core, session, std::chrono::steady_clock::now());

            const std::string id = session.uuid.to_string();
            vexora::Account account{id, session.username, id, vexora::AccountKind::Microsoft};
            auto store = vexora::load_account_store(s.core.data_dir);
            if (!store) return std::unexpected(store.error());
            vexora::upsert_select_account(*store, account);
            if (auto saved = vexora::save_account_store(s.core.data_dir, *store); !saved)
                return std::unexpected(saved.error());
            return account;
        });
}

vexora::CoreResult<vexora::Account> microsoft_login_flow(const SignIn& s) {
    // A build without a registration sends nothing: Microsoft would refuse it with a bare 400.
    if (s.client_id.empty())
        return std::unexpected(CoreError::auth(std::string(mossbell::kMsaNotConfigured)));
    const platform::Endpoints endpoints = platform::load_endpoints(s.core.data_dir);

    auto flow =
        mossbell::request_device_code(mossbell::MsaAuth{s.client_id, std::nullopt}, endpoints);
    if (!flow) return std::unexpected(auth_failure(flow.error()));
    const mossbell::MsDeviceAuthSuccess& reply = flow->reply;
    // The window task is posted before the code event, and not waited for.
    if (LoginWindow* window = s.window) {
        s.main->post([window, uri = reply.verification_uri, code = reply.user_code] {
            window->open(uri, code);
        });
    }
    emit_microsoft_auth(
        s, {MicrosoftSignIn::Code{reply.user_code, reply.verification_uri, reply.message}});

    auto session = mossbell::wait_device_code_auth(*flow);
    if (!session) return std::unexpected(auth_failure(session.error()));

    // The profile's current name when it can be had, else the one the polling brought.
    {
        const platform::HttpClient client = mossbell::sign_in_http_client();
        if (auto profile =
                mossbell::request_minecraft_profile(client, endpoints, session->access_token))
            session->username = profile->name;
    }
    return save_signed_in(s, *session);
}

// The attempt's last event: done with the account store, or the error.
JobEvent ms_login_worker(const SignIn& s) {
    auto account = microsoft_login_flow(s);
    // The close request goes before the final event, and after the window task of the flow.
    if (LoginWindow* window = s.window) {
        s.main->post([window] { window->close(); });
    }
    if (!account)
        return job_event<event::MicrosoftAuth>({MicrosoftSignIn::Error{account.error().message()}});
    auto store = vexora::load_account_store(s.core.data_dir);
    return job_event<event::MicrosoftAuth>(
        {MicrosoftSignIn::Done{store ? *store : vexora::AccountStore{}}});
}

}  // namespace

Answer<void> start_microsoft_login_handler(const NoArgs&, Services& services) {
    SignIn sign_in{services.state.core, services.state.msa_client_id, &services.events,
                   &services.main, services.login_window};
    JobPlan plan;
    plan.name = "microsoft-login";
    plan.what = "Microsoft sign-in";
    auto started = start_job(services, std::move(plan),
                             [sign_in = std::move(sign_in)](Job&) -> std::optional<JobEvent> {
                                 return ms_login_worker(sign_in);
                             });
    if (!started) return fail(started.error());
    return {};
}

std::expected<void, std::string> clear_ms_login_cookies(LoginWindow* window) {
    if (window != nullptr) {
        if (auto cleared = window->clear_open_window_data()) return *cleared;
    }
    auto dir = ms_login_data_dir();
    if (!dir) return {};
    std::error_code ec;
    // Metadata that cannot be read, a missing folder above all, leaves nothing to clear.
    if (std::filesystem::symlink_status(*dir, ec).type() == std::filesystem::file_type::not_found ||
        ec)
        return {};
    std::filesystem::remove_all(*dir, ec);
    if (ec)
        return std::unexpected(
            fmt::format("could not remove {}: {}", vexora::display_path(*dir), ec.message()));
    return {};
}

Answer<void> clear_ms_login_cookies_handler(const NoArgs&, Services& services) {
    return clear_ms_login_cookies(services.login_window);
}

}  // namespace app
