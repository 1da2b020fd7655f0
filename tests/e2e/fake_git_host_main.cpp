// The fake git host as a program of its own, for trying the publish by hand:
//   fake_git_host ROOT TOKEN [HOST/OWNER/REPO ...]
// creates the named repositories (HOST is "github" or "gitlab"), prints the launcher endpoints
// that point at it (for endpoints.json) and serves until its standard input closes.
#include <cstdio>
#include <iostream>
#include <string>

#include "e2e/fake_git_host.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROOT TOKEN [HOST/OWNER/REPO ...]\n", argv[0]);
        return 2;
    }
    e2e::FakeGitHost host(argv[1], argv[2]);
    for (int i = 3; i < argc; ++i) {
        std::string named = argv[i];
        auto first = named.find('/');
        auto second = named.find('/', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            std::fprintf(stderr, "not HOST/OWNER/REPO: %s\n", named.c_str());
            return 2;
        }
        host.create_repo(named.substr(0, first), named.substr(first + 1, second - first - 1),
                         named.substr(second + 1));
    }
    if (!host.start()) {
        std::fprintf(stderr, "no port could be bound\n");
        return 1;
    }
    for (const auto& [name, address] : host.endpoints())
        std::printf("%s %s\n", name.c_str(), address.c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    host.stop();
    return 0;
}
