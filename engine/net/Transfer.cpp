/*
 * Decides which addresses may be fetched and turns a finished transfer's codes and flags into one
 * readable reason, so every transport that calls it words its failures alike.
 */
#include "engine/net/Transfer.h"

#include <cctype>

namespace tw::network::detail {

bool isWebAddress(const std::string& url) {
    auto startsWith = [&url](const std::string& prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

void describeOutcome(TransferResult& result, const TransferLimits& limits, const std::string& transportError) {
    // The first matching cause wins: a body over the limit is reported as too large even when
    // sinkFailed is set too.
    if (result.curlCode == kTooLarge) result.tooLarge = true;
    if (result.tooLarge) {
        result.error = "response larger than " + std::to_string(limits.maxBytes) + " bytes";
    } else if (result.sinkFailed) {
        result.error = "could not store the response";
    } else if (result.cancelled) {
        result.error = "cancelled";
    } else if (!result.transferOk()) {
        result.error = transportError.empty() ? "transfer failed (" + std::to_string(result.curlCode) + ")"
                                              : transportError;
    } else if (!result.ok()) {
        result.error = "HTTP status " + std::to_string(result.status);
    } else {
        result.error.clear();
    }
}

} // namespace tw::network::detail
