#pragma once
// The push-messaging service: a registration token for this install, and the messages sent to it. Both
// arrive on the main loop, never inside the call that registered for them.

#include <functional>
#include <memory>
#include <string>

namespace qv {

struct PushMessage {
    std::string from;  // the sender
    std::string text;
};

class PushService {
  public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;

    virtual ~PushService() = default;
    // Registers the app: `tokenReceived` gets the registration token soon after, `messageReceived` every
    // message from then on. A second call replaces the handlers.
    virtual void Register(TokenHandler tokenReceived, MessageHandler messageReceived) = 0;
};

// This build's service (the local push service of platform/local/).
std::unique_ptr<PushService> MakePushService();

}  // namespace qv
