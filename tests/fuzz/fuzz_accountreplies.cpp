// The player-creation, synchronisation and recovery replies.
#include "tests/fuzz/FuzzReplies.h"

using namespace murkhall::data;
using namespace fuzzreplies;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view body = Text(data, size);
    const CreationReply c = ReadCreationReply(body);
    // Together these two checks tie the id to the outcome: above 0 for a created player, exactly 0
    // otherwise.
    Require(c.outcome != CreationOutcome::Created || c.playerId > 0);
    Require(c.outcome == CreationOutcome::Created || c.playerId == 0);
    Require(IsSyncAccepted(body) == (body == "UPDT"));
    std::vector<std::string> pieces{"kept"};
    // The entry placed beforehand reveals a reader that changes the list before refusing the
    // reply.
    if (ReadRecoveryReply(body, pieces) != ReplyStatus::Ok) Require(pieces.size() == 1 && pieces[0] == "kept");
    return 0;
}
