#pragma once
#include <atomic>
#include <string>

#include "engine/net/Transfer.h"

// The one place where a libcurl transfer is configured: transfer() of Transfer.h on the
// desktop.
namespace tw::network::detail {

// Runs one GET on the calling thread with the rules of Transfer.h. `cancel` becoming true
// aborts it within about a second (libcurl calls the progress hook at least that often,
// even when idle).
TransferResult runTransfer(const std::string& url, const TransferLimits& limits,
                           const std::atomic<bool>& cancel, const BodySink& sink);

} // namespace tw::network::detail
