#pragma once
#include <functional>
#include <memory>
#include <string>

namespace tw::network {

class HttpClient;
class HttpResponse;

// What to fetch and whom to tell. Shared between the caller and the client, so either
// may let go first; the client copies the address when the request is sent.
class HttpRequest {
public:
    enum class Type { GET };
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    static std::shared_ptr<HttpRequest> create() { return std::make_shared<HttpRequest>(); }

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    // Runs on the main thread, during the frame after the transfer ended.
    void setResponseCallback(ResponseCallback cb) { callback_ = std::move(cb); }
    const ResponseCallback& getResponseCallback() const { return callback_; }

private:
    std::string url_;
    Type type_ = Type::GET;
    std::string tag_;
    ResponseCallback callback_;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

} // namespace tw::network
