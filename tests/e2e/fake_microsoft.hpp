#pragma once
// The four services of a Microsoft sign-in on one server on 127.0.0.1, each under a path of
// its own so that every endpoint name is seen to be used: the identity platform (/ms), Xbox
// Live user authentication (/xbl), XSTS (/xsts) and the game services (/game). Each device
// code starts a sign-in of its own, numbered from 1, with tokens and a player of its own; every
// token is a clear text that the tests look for where no token may be.

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "test_kit/local_server.hpp"

namespace e2e {

class FakeMicrosoft {
public:
    // What the services answer; change before the requests it concerns.
    struct Script {
        int device_code_status = 200;
        // The token endpoint's refusals before it hands out the tokens, or its final answer:
        // "authorization_pending" answers come first, then `poll_outcome` ("" for the tokens).
        int pending_polls = 1;
        std::string poll_outcome{};
        // Polls wait for this many device codes, so that sign-ins overlap.
        int wait_for_codes = 1;
        // The profile's status after the first request of each sign-in (the login's own).
        int later_profile_status = 200;
        // The player that new sign-ins are; 0: each its own, numbered like the sign-in.
        int player = 0;
    };

    FakeMicrosoft();
    // Stopped before the members its handlers use go away.
    ~FakeMicrosoft() { server_.stop(); }
    bool started() const { return started_; }
    std::string base() const { return server_.base(); }
    // endpoints.json naming all four services.
    std::string endpoints_json() const;

    void script(const Script& s);

    // Player n: its UUID in the profile's form (32 digits) and in the launcher's (hyphenated),
    // the name the login's profile request gets and the one later ones get, its Xbox user id.
    static std::string profile_id(int n);
    static std::string player_uuid(int n);
    static std::string polled_name(int n) { return "Polled" + std::to_string(n); }
    static std::string profile_name(int n) { return "Profile" + std::to_string(n); }
    static std::string user_code(int n) { return "USER-" + std::to_string(n); }
    static std::string xuid(int n) { return "25354000000000" + std::to_string(10 + n); }
    // Every token sign-in n handed out, in clear.
    std::vector<std::string> tokens(int n) const;
    static std::string refresh_token(int n) { return "ms-refresh-" + std::to_string(n) + "-clear"; }
    // The game access token of sign-in n.
    std::string game_token(int n) const;

    // The request bodies each path received, in order.
    std::map<std::string, std::vector<std::string>> bodies() const;
    int requests() const;

private:
    static std::string game_token(int n, int player);
    void answer(const httplib::Request& req, httplib::Response& res);

    test_kit::LocalServer server_;
    bool started_ = false;
    mutable std::mutex mutex_;
    Script script_;
    int codes_ = 0;
    std::map<int, int> players_;   // by sign-in
    std::map<int, int> polls_;     // by sign-in
    std::map<int, int> profiles_;  // profile requests by sign-in
    std::map<std::string, std::vector<std::string>> bodies_;
};

}  // namespace e2e
