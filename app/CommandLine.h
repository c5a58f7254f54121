#pragma once

// Option parsing shared by every program under app/: help exits 0, and every bad option or
// argument exits 2 with one line that names it and says what it accepts.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <map>
#include <string>

class CommandLine {
  public:
    static constexpr int kBadUsage = 2;

    CommandLine(CLI::App& app, std::string program) : app(app), program(std::move(program)) {}

    /// Records what `option` accepts (for "needs a value" and "given more than once" lines) and
    /// refuses a second use of it.
    CLI::Option* Accepts(CLI::Option* option, const std::string& accepted) {
        accepts[option->get_name()] = accepted;
        return option->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    }

    /// A whole number in [lo, hi], refused with a line saying so (no exponents, no sign tricks).
    static CLI::Validator WholeNumber(long long lo, long long hi, const std::string& accepted) {
        return CLI::Validator(
            [=](std::string& text) -> std::string {
                const std::string why = "'" + text + "' is not " + accepted;
                if (text.empty()) return why;
                std::size_t i = text[0] == '-' ? 1 : 0;
                if (i == text.size()) return why;
                for (; i < text.size(); ++i)
                    if (text[i] < '0' || text[i] > '9') return why;
                errno = 0;
                char* end = nullptr;
                const long long value = std::strtoll(text.c_str(), &end, 10);
                if (errno == ERANGE || value < lo || value > hi) return why;
                return {};
            },
            "N");
    }

    /// Parses the command line. Returns -1 to go on, else the exit code: 0 after --help, 2 after
    /// a bad option or argument (one line on stderr).
    int Parse(int argc, char** argv) {
        try {
            app.parse(argc, argv);
            return -1;
        } catch (const CLI::CallForHelp& e) {
            return app.exit(e);
        } catch (const CLI::CallForAllHelp& e) {
            return app.exit(e);
        } catch (const CLI::Success& e) {
            return app.exit(e);
        } catch (const CLI::ExtrasError&) {
            const std::vector<std::string> extra = app.remaining(true);
            const std::string first = extra.empty() ? std::string() : extra.front();
            if (!first.empty() && first[0] == '-' && first.size() > 1)
                return Bad("unknown option '" + first + "' (see --help)");
            return Bad("unexpected argument '" + first + "'" + extraHint);
        } catch (const CLI::ArgumentMismatch& e) {
            const std::string what = e.what();
            const std::string name = what.substr(0, what.find(':'));
            const auto known = accepts.find(name);
            const std::string accepted =
                known != accepts.end() ? known->second : std::string("a value");
            if (what.find("At Most") != std::string::npos)
                return Bad(name + " given more than once (it takes " + accepted + ")");
            return Bad(name + " needs " + accepted);
        } catch (const CLI::ParseError& e) {
            return Bad(e.what());
        }
    }

    /// Says what positional arguments the program takes, after "unexpected argument 'X'".
    void ExtraArgumentHint(std::string hint) { extraHint = std::move(hint); }

    /// Prints "program: message" and gives the bad-usage exit code.
    int Bad(const std::string& message) const {
        std::cerr << program << ": " << message << "\n";
        return kBadUsage;
    }

  private:
    CLI::App& app;
    std::string program;
    std::string extraHint;
    std::map<std::string, std::string> accepts;
};
