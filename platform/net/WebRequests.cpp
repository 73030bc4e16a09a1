/*
 * Turns addresses and forms into requests, refuses addresses that are not allowed, and follows the
 * accepted ones until they are done. Get and PostForm resolve the address and pass through one
 * private Start, which checks it before the backend sees the request. SampleInput then polls the
 * backend and drops finished requests from the in-flight list; callers keep their own shared
 * pointer and read the outcome there. The scripted backend follows the same path but answers from
 * a map keyed by the resolved address.
 */
#include "platform/net/WebRequests.h"

#include <algorithm>
#include <charconv>

namespace platform {

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '*';
}

// The bytes are read as unsigned so that values above 127 index kHex correctly: 0xE9 gives 14 and
// 9, written %E9. The text "a b&c" becomes "a+b%26c".
void AppendEncoded(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : s) {
        if (Unreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

// The view points into the form's own storage, so it must not be kept past a change to the form.
std::string_view WebForm::Value(std::string_view name) const {
    for (const auto& [n, v] : fields_) {
        if (n == name) return v;
    }
    return {};
}

std::string WebForm::Encode() const {
    std::string out;
    for (const auto& [n, v] : fields_) {
        // Each field writes at least "=", so an empty output means the first field even when its
        // name and value are both empty.
        if (!out.empty()) out.push_back('&');
        AppendEncoded(out, n);
        out.push_back('=');
        AppendEncoded(out, v);
    }
    return out;
}

float WebRequest::progress() const {
    if (isDone()) return 1.0f;
    if (expected_ <= 0) return 0.0f;
    // With 512 of 2048 bytes this gives 0.25; the cap holds if more arrives than was announced.
    return std::min(1.0f, static_cast<float>(static_cast<double>(text_.size()) / static_cast<double>(expected_)));
}

const char* WebResultName(WebResult result) {
    switch (result) {
        case WebResult::InProgress: return "InProgress";
        case WebResult::Success: return "Success";
        case WebResult::ConnectionError: return "ConnectionError";
        case WebResult::ProtocolError: return "ProtocolError";
        case WebResult::DataProcessingError: return "DataProcessingError";
    }
    return "Unknown";
}

void ScriptedWebBackend::Start(const std::shared_ptr<WebRequest>& request, const WebSettings&) {
    started_.push_back(request);
    pending_.push_back(request);
}

void ScriptedWebBackend::Poll() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (const auto& r : pending) {
        auto it = replies_.find(r->url());
        if (it == replies_.end()) {
            r->Finish(WebResult::ConnectionError, 0, "Cannot connect to destination host");
            continue;
        }
        const Reply& reply = it->second;
        // Only results that mean the server answered carry a body.
        if (reply.result == WebResult::Success || reply.result == WebResult::ProtocolError) r->AppendReply(reply.body);
        r->Finish(reply.result, reply.code, reply.error);
    }
}

void ScriptedWebBackend::CancelAll() {
    for (const auto& r : pending_) r->Finish(WebResult::ConnectionError, 0, "Request aborted");
    pending_.clear();
}

WebRequests::WebRequests(WebSettings settings, std::unique_ptr<WebBackend> backend)
    : settings_(std::move(settings)), backend_(std::move(backend)) {}

WebRequests::~WebRequests() {
    // Ends requests that callers still hold, which would otherwise stay InProgress.
    if (backend_) backend_->CancelAll();
}

std::string WebRequests::Resolve(std::string_view address) const {
    if (StartsWith(address, "http://") || StartsWith(address, "https://")) return std::string(address);
    std::string url = settings_.baseUrl;
    // At most one of these two steps applies, leaving a single slash at the join: "api" with
    // "login" and "api/" with "/login" both give "api/login".
    if (!url.empty() && url.back() != '/' && !address.empty() && address.front() != '/') url.push_back('/');
    if (!url.empty() && url.back() == '/' && !address.empty() && address.front() == '/') address.remove_prefix(1);
    url.append(address);
    return url;
}

bool WebRequests::IsAllowedAddress(std::string_view url) {
    if (StartsWith(url, "https://")) return url.size() > 8;
    if (!StartsWith(url, "http://")) return false;
    std::string_view rest = url.substr(7);
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.find('@') != std::string_view::npos) return false;  // no user part to hide the host behind
    std::string_view host = authority;
    // An IPv6 host contains colons, so it is cut at its bracket; "[::1]:8080" leaves "[::1]".
    if (StartsWith(host, "[")) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8 in dotted decimal, four parts, nothing else.
    if (!StartsWith(host, "127.")) return false;
    int parts = 0;
    std::size_t at = 0;
    while (at <= host.size()) {
        const std::size_t dot = std::min(host.find('.', at), host.size());
        std::string_view part = host.substr(at, dot - at);
        // Three digits at most keep the value within int, and the digit test turns away names that
        // merely begin with "127.".
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        int value = 0;
        std::from_chars(part.data(), part.data() + part.size(), value);
        if (value > 255) return false;
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

std::shared_ptr<WebRequest> WebRequests::Get(std::string_view address) {
    return Start(std::make_shared<WebRequest>(WebMethod::Get, Resolve(address)));
}

std::shared_ptr<WebRequest> WebRequests::PostForm(std::string_view address, WebForm form) {
    return Start(std::make_shared<WebRequest>(WebMethod::Post, Resolve(address), std::move(form)));
}

std::shared_ptr<WebRequest> WebRequests::Start(std::shared_ptr<WebRequest> request) {
    // A refused request comes back already finished and never enters inFlight_, so callers handle
    // it like any other failure.
    if (!IsAllowedAddress(request->url())) {
        request->Finish(WebResult::ConnectionError, 0, "Insecure address refused: only https, or http to the loopback address");
        return request;
    }
    backend_->Start(request, settings_);
    inFlight_.push_back(request);
    return request;
}

void WebRequests::SampleInput() {
    if (inFlight_.empty()) return;
    backend_->Poll();
    // This also removes requests the backend finished during Start.
    std::erase_if(inFlight_, [](const std::shared_ptr<WebRequest>& r) { return r->isDone(); });
}

}  // namespace platform
