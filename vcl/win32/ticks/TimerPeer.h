#pragma once
// The timer's peer: a timer of the schedule it is given.

#include "vcl/components/Platform.h"
#include "vcl/win32/ticks/Ticks.h"

#include <memory>

namespace Vcl {

std::unique_ptr<TTimerPeer> CreateTimerPeer(TTimerClient& client, TTicks& ticks);

} // namespace Vcl
