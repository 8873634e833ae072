#pragma once

// The soldier's class is only declared so far; the defeat news needs a whole one to be
// raised. Once the real soldier exists, the tests raise the news with it instead.
#if __has_include("squad/SquadMember.h")
#include "squad/SquadMember.h"
#else
#include "platform/scene/Component.h"

namespace Skyhoist {

class SquadMember : public Platform::Component {};

}  // namespace Skyhoist
#endif
