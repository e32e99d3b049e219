#pragma once
// This build's push messaging. The registration token is made once per install and kept in "push_token"
// in the data folder (readable by the user alone); it is handed to the app and never written anywhere
// else. A message is a JSON file dropped into "inbox/" in the data folder, {"from": SENDER, "text": TEXT}:
// the folder is looked at once a second of real time, each "*.json" file found is delivered and removed,
// in the order of their names, and a file that is no such message is moved aside with a line on the log
// naming the file and the fault. A sender writes the file under another name and renames it, so it is
// never read half written.

#include <filesystem>
#include <iosfwd>
#include <set>
#include <string>

#include "platform/push.h"
#include "platform/routine.h"

namespace qv {

class LocalPushService : public PushService {
  public:
    static constexpr double kPollSeconds = 1.0;
    static constexpr const char* kTokenFileName = "push_token";
    static constexpr const char* kInboxName = "inbox";

    // The data folder's token and inbox, messages on stderr.
    LocalPushService();
    // `log` must outlive the service.
    LocalPushService(std::filesystem::path dataDir, std::ostream& log);
    ~LocalPushService() override;

    void Register(TokenHandler tokenReceived, MessageHandler messageReceived) override;

    // Looks at the inbox now: what a poll does.
    void CheckInbox();

  private:
    std::string Token();  // the install's token, made on first use
    Routine PlayDeliverToken();
    Routine PlayPollInbox();
    void Deliver(const std::filesystem::path& file);
    void MoveAside(const std::filesystem::path& file, const std::string& fault);

    std::filesystem::path dataDir_;
    std::ostream& log_;
    TokenHandler tokenReceived_;
    MessageHandler messageReceived_;
    // Files that could be neither removed nor moved aside: not delivered or reported again.
    std::set<std::filesystem::path> stuck_;
};

}  // namespace qv
