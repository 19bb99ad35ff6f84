// Opens a preference store file the way the game does and reports what it sees, one line each,
// so a test can watch the store as another user (one the file permissions apply to) runs it:
//
//   preference_store_probe FILE [get KEY | set KEY INTEGER | text KEY]...
//
// Prints every log line as "log <info|warning|error> <text>", then "persistent <0|1>", then for
// each request in order "int KEY VALUE" (or "missing KEY") for get and text, nothing for set.
// Exit code 0, or 2 for a bad command line.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/SqlitePreferenceStore.h"

namespace {

int Usage() {
    std::fputs("usage: preference_store_probe FILE [get KEY | set KEY INTEGER | text KEY]...\n",
               stderr);
    return 2;
}

}  // namespace

struct Request {
    std::string_view Verb;
    std::string Key;
    int32_t Value = 0;
};

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    std::vector<Request> requests;
    for (int i = 2; i < argc;) {
        Request request{argv[i], i + 1 < argc ? argv[i + 1] : ""};
        if (request.Key.empty() ||
            (request.Verb != "get" && request.Verb != "text" && request.Verb != "set")) {
            return Usage();
        }
        i += 2;
        if (request.Verb == "set") {
            const std::string_view text = i < argc ? argv[i] : "";
            if (text.empty() ||
                std::from_chars(text.data(), text.data() + text.size(), request.Value).ec !=
                    std::errc()) {
                return Usage();
            }
            ++i;
        }
        requests.push_back(std::move(request));
    }

    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture capture;
    std::unique_ptr<engine::SqlitePreferenceStore> store =
        engine::SqlitePreferenceStore::Open(argv[1]);
    const bool persistent = store->IsPersistent();
    std::vector<std::string> answers;
    for (const Request& request : requests) {
        if (request.Verb == "set") {
            store->SetInt(request.Key, request.Value);
        } else if (!store->HasKey(request.Key)) {
            answers.push_back("missing " + request.Key);
        } else if (request.Verb == "get") {
            answers.push_back("int " + request.Key + " " +
                              std::to_string(store->GetInt(request.Key, 0)));
        } else {
            answers.push_back("text " + request.Key + " " + store->GetString(request.Key, ""));
        }
    }
    store.reset();  // closing may log too

    for (const engine::LogEntry& entry : capture.Entries()) {
        std::printf("log %s %s\n", engine::LevelName(entry.Level), entry.Message.c_str());
    }
    std::printf("persistent %d\n", persistent ? 1 : 0);
    for (const std::string& answer : answers) {
        std::printf("%s\n", answer.c_str());
    }
    return 0;
}
