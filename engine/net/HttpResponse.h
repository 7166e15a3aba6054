#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace tw::network {

// The outcome of one request, handed to its callback on the main thread.
class HttpResponse {
public:
    explicit HttpResponse(HttpRequestPtr request) : request_(std::move(request)) {}

    HttpRequest* getHttpRequest() const { return request_.get(); }
    // The transfer completed and the server answered with a 2xx status.
    bool isSucceed() const { return succeed_; }
    // HTTP status of the last response (after redirects); 0 when none arrived.
    long getResponseCode() const { return responseCode_; }
    // The body as received; empty when the transfer failed. The callback may change it.
    std::vector<char>* getResponseData() { return &data_; }
    // Why the request failed; empty on success.
    const char* getErrorBuffer() const { return error_.c_str(); }

    void setSucceed(bool ok) { succeed_ = ok; }
    void setResponseCode(long code) { responseCode_ = code; }
    void setErrorBuffer(const std::string& e) { error_ = e; }

private:
    HttpRequestPtr request_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::string error_;
};

} // namespace tw::network
