#pragma once

namespace tw::network {

// Transfers asked for and not yet answered on the main thread: HTTP requests and file
// downloads, from the moment they are sent until their callback has run (or they were
// dropped). Script sessions wait on it to let the network catch up with a fixed clock.
int transfersInFlight();

namespace detail {
// Counts one transfer for as long as it lives; the client and the downloader keep it
// with the request and then with its posted result.
class InFlightToken {
public:
    InFlightToken();
    ~InFlightToken();
    InFlightToken(const InFlightToken&) = delete;
    InFlightToken& operator=(const InFlightToken&) = delete;
};
} // namespace detail

} // namespace tw::network
