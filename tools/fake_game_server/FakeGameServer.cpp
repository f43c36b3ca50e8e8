/*
 * Serves the game's commands and a set of control endpoints over one HTTP server, with scripted
 * faults in place of the normal replies. A command request is logged, matched to a reply rule by
 * the last segment of its path, and then answered from the game world or with the rule's fault.
 * Control requests change those rules, the log and the world. The handlers run on worker threads
 * and share this state under one mutex, which a held request gives up while it sleeps. Binding
 * comes first, then run(), which blocks until stop() ends it from another thread.
 */
#include "FakeGameServer.h"

#include <cjson/cJSON.h>
#include <httplib.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace fakeserver {

namespace {

constexpr const char* kControlPrefix = "/_control/";
constexpr const char* kTextType = "text/plain";
constexpr const char* kJsonType = "application/json";
// No "=", no "&", no "error", and bytes outside the reply syntax: the game takes it as an error reply.
constexpr char kGarbage[] = "<<#garbage~reply%%\x01\x7f\xfe\xff>>";
constexpr std::size_t kMaxBodyBytes = 1u << 20;
constexpr int kWorkerThreads = 32;  // held requests each take one

// Keeps what follows the last slash, so "/base/v1/name" gives "name" and a path ending in a slash
// gives an empty command. Text without a slash comes back whole.
std::string lastSegment(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The match is exact, including case, and an unknown name leaves the caller's mode untouched. A
// new mode needs an entry here and a case in replyModeName, as the two mappings are kept
// separately.
bool parseReplyMode(const std::string& name, ReplyMode& mode)
{
    static const std::pair<const char*, ReplyMode> kNames[] = {
        {"normal", ReplyMode::Normal},   {"error", ReplyMode::Error}, {"error_nonid", ReplyMode::ErrorNonId},
        {"garbage", ReplyMode::Garbage}, {"never", ReplyMode::Never}, {"slow", ReplyMode::Slow},
        {"fail", ReplyMode::Fail},
    };
    for (const auto& [text, value] : kNames) {
        if (name == text) {
            mode = value;
            return true;
        }
    }
    return false;
}

const char* replyModeName(const ReplyMode mode)
{
    switch (mode) {
        case ReplyMode::Normal:
            return "normal";
        case ReplyMode::Error:
            return "error";
        case ReplyMode::ErrorNonId:
            return "error_nonid";
        case ReplyMode::Garbage:
            return "garbage";
        case ReplyMode::Never:
            return "never";
        case ReplyMode::Slow:
            return "slow";
        case ReplyMode::Fail:
            return "fail";
    }
    // Reached only by a value outside the enumeration, since every named mode returns above.
    return "normal";
}

FakeGameServer::FakeGameServer(const Options& options)
    : m_options(options), m_http(std::make_unique<httplib::Server>()), m_world(options.world)
{
    // The default rule keeps its remaining count of -1, so the mode given at start has no end
    // until a control request replaces it.
    m_defaultRule.mode = options.mode;
    m_defaultRule.delayMs = options.delayMs;

    // The server takes ownership of the returned queue.
    m_http->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    m_http->set_payload_max_length(kMaxBodyBytes);
    const auto control = [this](const httplib::Request& request, httplib::Response& response) {
        handleControl(request, response);
    };
    const auto command = [this](const httplib::Request& request, httplib::Response& response) {
        handleCommand(request, response);
    };
    // The control routes must be registered before the catch-all ones: httplib takes the first
    // pattern that matches, so ".*" would otherwise swallow the control paths.
    m_http->Get("/_control/.*", control);
    m_http->Post("/_control/.*", control);
    m_http->Get(".*", command);
    m_http->Post(".*", command);
}

FakeGameServer::~FakeGameServer()
{
    stop();
}

int FakeGameServer::bind(const int port)
{
    // Loopback only: nothing outside this machine can reach the fake.
    if (port == 0) {
        return m_http->bind_to_any_port("127.0.0.1");
    }
    return m_http->bind_to_port("127.0.0.1", port) ? port : -1;
}

// Since m_stopping is never reset, a stop() that came earlier makes this return true without
// listening, and a stopped server does not serve again. The lock ends before listening because the
// handlers need the same mutex.
bool FakeGameServer::run()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) {
            return true;
        }
    }
    return m_http->listen_after_bind();
}

void FakeGameServer::stop()
{
    {
        // Setting the flag under the mutex keeps a waiter from missing it between testing its
        // condition and falling asleep. The lock is dropped before the calls below so that woken
        // requests can take it and finish.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_http->stop();
}

FakeGameServer::Rule FakeGameServer::takeRule(const std::string& command)
{
    auto found = m_commandRules.find(command);
    Rule* rule = found != m_commandRules.end() ? &found->second : &m_defaultRule;
    // Copied before the countdown, because the erase below would leave the pointer dangling.
    const Rule taken = *rule;
    // With a count of 2, the first request lowers it to 1, the second to 0, which removes the
    // rule, and the third falls to the default. A count of -1 fails the first test and is never
    // lowered.
    if (rule->remaining > 0 && --rule->remaining == 0) {
        if (found != m_commandRules.end()) {
            m_commandRules.erase(found);
        } else {
            // A used-up default turns into endless normal replies, whatever mode the server was
            // started with.
            m_defaultRule = Rule{ReplyMode::Normal, m_options.delayMs, -1};
        }
    }
    return taken;
}

bool FakeGameServer::waitHeld(std::unique_lock<std::mutex>& lock, const std::chrono::milliseconds time,
                              const bool wakeOnChange)
{
    // Remembering the generation at entry means that only changes made during this wait can end
    // it. The wait releases the mutex, so other commands and the control endpoints keep working
    // meanwhile.
    const std::uint64_t generation = m_modeGeneration;
    m_changed.wait_for(lock, time,
                       [&] { return m_stopping || (wakeOnChange && m_modeGeneration != generation); });
    return m_stopping;
}

void FakeGameServer::handleCommand(const httplib::Request& request, httplib::Response& response)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    Received received;
    received.sequence = m_nextSequence++;
    received.method = request.method;
    received.path = request.path;
    received.command = lastSegment(request.path);
    received.contentType = request.get_header_value("Content-Type");
    received.body = request.body;  // raw: never decoded
    if (request.method != "POST") {
        // A refused request is logged but returns before takeRule, so it does not use up a rule's
        // count.
        received.mode = "refused";
        m_received.push_back(std::move(received));
        response.status = 405;
        return;
    }
    const Rule rule = takeRule(received.command);
    received.mode = replyModeName(rule.mode);
    // Copied because the move into the log below empties the record. Logging comes before the
    // reply, so a held request already shows in the log while it waits.
    const std::string command = received.command;
    const std::vector<WirePair> pairs = splitWireBody(request.body);
    m_received.push_back(std::move(received));

    switch (rule.mode) {
        case ReplyMode::Normal:
            response.set_content(m_world.answer(command, pairs), kTextType);
            return;
        case ReplyMode::Error:
            response.set_content("error", kTextType);
            return;
        case ReplyMode::ErrorNonId:
            response.set_content("error&nonID", kTextType);
            return;
        case ReplyMode::Garbage:
            // The explicit length leaves out the literal's terminating zero.
            response.set_content(std::string(kGarbage, sizeof kGarbage - 1), kTextType);
            return;
        case ReplyMode::Never:
            // The result is ignored, since timeout, mode change and stop all lead to the same 503.
            waitHeld(lock, std::chrono::milliseconds(m_options.holdMs), true);
            response.status = 503;  // by now the client has long given up
            return;
        case ReplyMode::Slow:
            // A mode change does not cut this delay short. The answer is made after the wait, so
            // it reflects the world as it is then, not as it was when the request arrived.
            if (waitHeld(lock, std::chrono::milliseconds(rule.delayMs), false)) {
                response.status = 503;
                return;
            }
            response.set_content(m_world.answer(command, pairs), kTextType);
            return;
        case ReplyMode::Fail:
            response.status = 500;
            return;
    }
}

void FakeGameServer::handleControl(const httplib::Request& request, httplib::Response& response)
{
    // The routes guarantee the prefix, so "/_control/mode" leaves "mode".
    const std::string what = request.path.substr(std::string(kControlPrefix).size());
    const std::vector<WirePair> pairs = splitWireBody(request.body);
    std::unique_lock<std::mutex> lock(m_mutex);

    if (what == "log" && request.method == "GET") {
        response.set_content(logJson(), kJsonType);
    } else if (what == "state" && request.method == "GET") {
        response.set_content(m_world.describeJson(), kJsonType);
    } else if (what == "clear" && request.method == "POST") {
        m_received.clear();
        response.set_content("result=ok", kTextType);
    } else if (what == "mode" && request.method == "POST") {
        const std::string* name = firstValue(pairs, "mode");
        Rule rule;
        if (name == nullptr || !parseReplyMode(*name, rule.mode)) {
            response.status = 400;
            response.set_content("unknown mode", kTextType);
            return;
        }
        // Clamped as long long before narrowing, so a huge number becomes 600000 and a negative
        // one 0.
        rule.delayMs = static_cast<int>(
            std::clamp<long long>(readNumber(firstValue(pairs, "delay_ms"), m_options.delayMs), 0, 600'000));
        const long long count = readNumber(firstValue(pairs, "count"), -1);
        // A missing, zero or negative count means no end.
        rule.remaining = count > 0 ? count : -1;
        const std::string* command = firstValue(pairs, "command");
        if (command == nullptr || command->empty()) {
            m_defaultRule = rule;
            // A normal default also drops the rules of single commands, which takeRule would
            // otherwise still prefer.
            if (rule.mode == ReplyMode::Normal) {
                m_commandRules.clear();
            }
        } else if (rule.mode == ReplyMode::Normal && rule.remaining < 0) {
            // Endless normal removes the command's own rule, so it follows the default again.
            // Normal with a count is stored instead and overrides the default for that many
            // requests.
            m_commandRules.erase(*command);
        } else {
            m_commandRules[*command] = rule;
        }
        // Changed under the lock, as waitHeld compares it there; this releases requests held by
        // the never mode.
        ++m_modeGeneration;
        lock.unlock();
        m_changed.notify_all();
        response.set_content("result=ok", kTextType);
    } else if (what == "player" && request.method == "POST") {
        const std::string id = m_world.seedPlayer(pairs);
        if (id.empty()) {
            response.status = 400;
            response.set_content("need id or social", kTextType);
            return;
        }
        response.set_content("id=" + id, kTextType);
    } else if (what == "clock" && request.method == "POST") {
        // Without "advance" the clock moves by 0, so the request simply reads it.
        m_world.advanceClock(readNumber(firstValue(pairs, "advance"), 0));
        response.set_content("clock=" + std::to_string(m_world.clockSeconds()) +
                                 "&week=" + std::to_string(m_world.week()) +
                                 "&left_tt=" + std::to_string(m_world.leftSeconds()),
                             kTextType);
    } else if (what == "news" && request.method == "POST") {
        // A key that is left out keeps its current version, so either one can be changed alone.
        const auto version = [&](const char* key, const int current) {
            return static_cast<int>(
                std::clamp<long long>(readNumber(firstValue(pairs, key), current), INT_MIN, INT_MAX));
        };
        m_world.setNewsVersions(version("nverK", m_world.newsVersionKorean()),
                                version("nverE", m_world.newsVersionOther()));
        response.set_content("result=ok", kTextType);
    } else if (what == "quit" && request.method == "POST") {
        response.set_content("result=ok", kTextType);
        // stop() locks the same non-recursive mutex, so keeping the lock here would deadlock.
        lock.unlock();
        stop();
    } else {
        response.status = 404;
    }
}

// Takes no lock itself; the caller must hold the mutex while the log is read.
std::string FakeGameServer::logJson() const
{
    const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> root(cJSON_CreateArray(), &cJSON_Delete);
    for (const Received& received : m_received) {
        cJSON* entry = cJSON_CreateObject();
        cJSON_AddNumberToObject(entry, "seq", static_cast<double>(received.sequence));
        cJSON_AddStringToObject(entry, "method", received.method.c_str());
        cJSON_AddStringToObject(entry, "path", received.path.c_str());
        cJSON_AddStringToObject(entry, "command", received.command.c_str());
        cJSON_AddStringToObject(entry, "content_type", received.contentType.c_str());
        cJSON_AddStringToObject(entry, "body", received.body.c_str());
        cJSON_AddStringToObject(entry, "mode", received.mode.c_str());
        cJSON* pairs = cJSON_AddArrayToObject(entry, "pairs");
        for (const WirePair& pair : splitWireBody(received.body)) {
            cJSON* item = cJSON_CreateArray();
            cJSON_AddItemToArray(item, cJSON_CreateString(pair.key.c_str()));
            cJSON_AddItemToArray(item, cJSON_CreateString(pair.value.c_str()));
            cJSON_AddItemToArray(pairs, item);
        }
        // The array now owns the entry, and deleting the root frees the whole tree.
        cJSON_AddItemToArray(root.get(), entry);
    }
    char* printed = cJSON_PrintUnformatted(root.get());
    std::string text = printed != nullptr ? printed : "[]";
    // The text was copied into the string above, so cJSON's buffer can be released here.
    cJSON_free(printed);
    return text;
}

}  // namespace fakeserver
