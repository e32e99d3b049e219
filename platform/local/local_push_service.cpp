/*
 * Hands the app its registration token and the messages dropped into the inbox folder. Registering
 * stores the two handlers, makes the folder and starts two routines: one delivers the token a
 * frame later, the other looks at the inbox at intervals. Each look gathers the candidate files,
 * sorts them and delivers them one by one; a file that is no message is moved aside instead. Files
 * that cannot be dealt with are remembered in a set, so later looks pass over them.
 */
#include "platform/local/local_push_service.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <random>
#include <vector>

#include "platform/files.h"
#include "platform/system.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr size_t kTokenBytes = 32;

// Each of the 32 bytes is written as two hex digits, so a token is exactly 64 characters; even a
// trailing newline makes the text invalid. The cast is needed because isxdigit is undefined for
// negative char values.
bool IsToken(const std::string& text) {
    return text.size() == 2 * kTokenBytes && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

std::string NewToken() {
    // random_device reads the system's entropy source: two installs never share a token.
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (size_t i = 0; i < kTokenBytes; ++i) {
        // The high four bits give the first digit and the low four the second: 0xAF becomes "af".
        const unsigned byte = entropy() & 0xFF;
        token += kHex[byte >> 4];
        token += kHex[byte & 0xF];
    }
    return token;
}

// What keeps the file from being a message; empty when it is one.
std::string Fault(const std::string& text, PushMessage& message) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return "it is not valid JSON (at byte " + std::to_string(e.byte) + ")";
    }
    if (!json.is_object()) return "it is not a JSON object";
    // Both fields are checked before `message` is filled, since get<std::string>() throws on
    // another type. On a fault `message` stays as it was.
    for (const char* key : {"from", "text"}) {
        const auto field = json.find(key);
        if (field == json.end()) return std::string("it has no \"") + key + "\"";
        if (!field->is_string()) return std::string("its \"") + key + "\" is not a string";
    }
    message = {json["from"].get<std::string>(), json["text"].get<std::string>()};
    return {};
}

}  // namespace

std::unique_ptr<PushService> MakePushService() {
    return std::make_unique<LocalPushService>();
}

LocalPushService::LocalPushService() : LocalPushService(Files::DataDir(), std::cerr) {}

LocalPushService::LocalPushService(fs::path dataDir, std::ostream& log)
    : dataDir_(std::move(dataDir)), log_(log) {}

// The routines end with the service, which may go before its scene does.
LocalPushService::~LocalPushService() {
    StopAllRoutines(this);
}

void LocalPushService::Register(TokenHandler tokenReceived, MessageHandler messageReceived) {
    tokenReceived_ = std::move(tokenReceived);
    messageReceived_ = std::move(messageReceived);
    // Made at once, so whoever wants to send a message finds where it goes.
    Files::EnsureDir(dataDir_ / kInboxName);
    // The old routines end first, so registering again restarts token delivery and polling with
    // the new handlers instead of adding to them.
    StopAllRoutines(this);
    StartRoutine(this, "PlayDeliverToken", PlayDeliverToken());
    StartRoutine(this, "PlayPollInbox", PlayPollInbox());
}

// A missing file leads to a new token without a word, while one with the wrong shape is logged and
// overwritten. If the new token cannot be saved it is still returned and serves for this run.
std::string LocalPushService::Token() {
    const fs::path file = dataDir_ / kTokenFileName;
    const std::optional<std::string> kept = Files::ReadText(file);
    if (kept && IsToken(*kept)) return *kept;
    if (kept) log_ << "quorvel: " << file << " holds no registration token; a new one is issued\n";
    const std::string token = NewToken();
    if (!Files::WriteText(file, token, 0600))
        log_ << "quorvel: cannot keep the registration token in " << file
             << "; the next start issues another\n";
    return token;
}

Routine LocalPushService::PlayDeliverToken() {
    // The wait lets Register return before the token handler is called.
    co_await NextFrame();
    const std::string token = Token();
    if (tokenReceived_) tokenReceived_(token);
}

// Real time, so a paused game still receives; a look at a folder once a second costs the idle game nothing
// it would notice.
Routine LocalPushService::PlayPollInbox() {
    while (true) {
        co_await WaitRealtime(kPollSeconds);
        CheckInbox();
    }
}

void LocalPushService::CheckInbox() {
    std::error_code ec;
    // Paths are collected before any delivery, because delivering removes or renames files in the
    // folder being walked. The error_code overloads turn a missing or unreadable folder into an
    // early end of the loop instead of an exception.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dataDir_ / kInboxName, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file(ec) && !stuck_.contains(it->path()))
            files.push_back(it->path());
    // The order is that of text, not of numbers: "10.json" comes before "9.json".
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        Deliver(file);
}

void LocalPushService::Deliver(const fs::path& file) {
    const std::optional<std::string> text = Files::ReadText(file);
    if (!text) {
        log_ << "quorvel: cannot read the push message " << System::Printable(file.string()) << "\n";
        // Without this the same complaint would be logged at every poll.
        stuck_.insert(file);
        return;
    }
    PushMessage message;
    if (const std::string fault = Fault(*text, message); !fault.empty()) {
        MoveAside(file, fault);
        return;
    }
    std::error_code ec;
    // The file goes before the handler is called, so a handler that looks at the inbox itself does
    // not meet the same message again.
    if (!fs::remove(file, ec)) {
        // Delivered once only, even when it cannot be taken out of the inbox.
        log_ << "quorvel: cannot remove the delivered push message " << System::Printable(file.string())
             << "\n";
        stuck_.insert(file);
    }
    if (messageReceived_) messageReceived_(message);
}

void LocalPushService::MoveAside(const fs::path& file, const std::string& fault) {
    const fs::path aside = Files::DamagedName(file);
    const std::string name = System::Printable(file.string());
    if (Files::MoveAside(file, aside, {})) {
        log_ << "quorvel: push message " << name << " moved aside to "
             << System::Printable(aside.filename().string()) << ": " << fault << "\n";
    } else {
        log_ << "quorvel: push message " << name << " left alone (it cannot be moved aside): " << fault
             << "\n";
        stuck_.insert(file);
    }
}

}  // namespace qv
