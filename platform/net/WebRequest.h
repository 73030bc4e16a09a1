#pragma once
// One web request: GET or form POST, answered asynchronously. A routine waits
// for it with WaitFor(request), then reads the result and the reply once.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

enum class WebResult {
    InProgress,
    Success,
    ConnectionError,      // no answer: refused, unreachable, timed out, certificate refused
    ProtocolError,        // the server answered with an HTTP error status
    DataProcessingError,  // an answer that could not be taken whole (cut off, too large)
};

enum class WebMethod { Get, Post };

// Name and value pairs in the order they are added, sent URL-encoded.
class WebForm {
public:
    void Add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    // The value of the first field of that name, empty when none.
    std::string_view Value(std::string_view name) const;
    // application/x-www-form-urlencoded: unreserved bytes as they are, the
    // space as "+", every other byte as %XX.
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

class WebRequest : public AsyncOperation {
public:
    WebRequest(WebMethod method, std::string url, WebForm form = {})
        : method_(method), url_(std::move(url)), form_(std::move(form)) {}

    bool isDone() const override { return result_ != WebResult::InProgress; }
    // Share of the reply received, 0 to 1; 1 once done.
    float progress() const override;

    WebMethod method() const { return method_; }
    const std::string& url() const { return url_; }
    const WebForm& form() const { return form_; }
    WebResult result() const { return result_; }
    // The HTTP status, 0 when no answer came.
    long responseCode() const { return responseCode_; }
    // The reply body; empty unless the server answered.
    const std::string& text() const { return text_; }
    // What went wrong, for the log; empty on success.
    const std::string& error() const { return error_; }
    std::size_t bytesReceived() const { return text_.size(); }

    // Used by the backends that carry the request.
    void AppendReply(std::string_view bytes) { text_.append(bytes); }
    void SetExpectedSize(int64_t bytes) { expected_ = bytes; }
    void Finish(WebResult result, long code, std::string error) {
        result_ = result;
        responseCode_ = code;
        error_ = std::move(error);
    }
    void DropReply() { text_.clear(); }

private:
    WebMethod method_;
    std::string url_;
    WebForm form_;
    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    int64_t expected_ = -1;  // from the reply's length when it says
    std::string text_;
    std::string error_;
};

const char* WebResultName(WebResult result);

}  // namespace platform
