// The real web backend: libcurl's multi interface, moved on by a poll each
// frame and never waited on. Certificates are checked, only http and https
// are spoken, redirects are not followed, and every exchange has time-outs.
#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/net/WebRequests.h"

namespace platform {

namespace {

// curl holds raw pointers into this object as callback data, error buffer and form body, so each
// one sits behind a unique_ptr and keeps its address when transfers_ grows. It must outlive its
// easy handle. The shared request stays alive here even if the caller lets go of it.
struct Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    std::string body;  // the form, kept alive for the transfer
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

// The limit is tested before anything is appended, so the stored reply never exceeds maxBytes:
// with a limit of 100 and 90 bytes held, a piece of 10 is taken and a piece of 11 ends the
// transfer.
std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->request->bytesReceived() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->request->AppendReply(std::string_view(data, n));
    return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // curl reports a total of 0 while the length is unknown; skipping it leaves the expected size
    // at -1, and progress() then stays at 0 until the request is done.
    if (total > 0) t->request->SetExpectedSize(total);
    return 0;
}

// Reached only for failed transfers. A reply that began but could not be taken whole is a data
// error; everything else, a time-out in mid-reply included, counts as a connection error.
WebResult Classify(CURLcode code) {
    switch (code) {
        case CURLE_PARTIAL_FILE:
        case CURLE_WRITE_ERROR:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_WEIRD_SERVER_REPLY:
            return WebResult::DataProcessingError;
        default:
            return WebResult::ConnectionError;
    }
}

// A null easy handle marks a finished transfer: Complete stores the outcome and Release nulls the
// handle, then Poll erases the entry.
class CurlWebBackend : public WebBackend {
public:
    CurlWebBackend() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
    }
    ~CurlWebBackend() override {
        CancelAll();
        if (multi_) curl_multi_cleanup(multi_);
    }

    void Start(const std::shared_ptr<WebRequest>& request, const WebSettings& settings) override {
        auto t = std::make_unique<Transfer>();
        t->request = request;
        t->maxBytes = settings.maxReplyBytes;
        t->easy = curl_easy_init();
        if (!multi_ || !t->easy) {
            if (t->easy) curl_easy_cleanup(t->easy);
            request->Finish(WebResult::ConnectionError, 0, "The web client could not start");
            return;
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, request->url().c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!settings.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings.caFile.c_str());
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutMs));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeoutMs));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Murkhall");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        // Without this curl leaves its progress meter off and never calls OnProgress.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (request->method() == WebMethod::Post) {
            // curl copies string options such as the URL but not POSTFIELDS, so the encoded form
            // has to stay in the Transfer. Setting the fields also turns the request into a POST.
            t->body = request->form().Encode();
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
        }
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            curl_easy_cleanup(e);
            request->Finish(WebResult::ConnectionError, 0, "The web client could not start");
            return;
        }
        transfers_.push_back(std::move(t));
    }

    void Poll() override {
        if (transfers_.empty()) return;
        int running = 0;
        // OnData and OnProgress run inside this call, on the polling thread, so they touch the
        // request without a lock.
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // The result is passed by value because the message does not survive the removal of
            // its handle in Release.
            if (t) Complete(*t, msg->data.result);
        }
        std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });
    }

    void CancelAll() override {
        for (auto& t : transfers_) {
            if (!t->easy) continue;
            // A cancelled request keeps no partial text.
            t->request->DropReply();
            t->request->Finish(WebResult::ConnectionError, 0, "Request aborted");
            Release(*t);
        }
        transfers_.clear();
    }

private:
    void Complete(Transfer& t, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        WebRequest& r = *t.request;
        // curl reports an error status as a completed transfer, so the status decides here: a 404
        // becomes ProtocolError and keeps its reply body.
        if (code == CURLE_OK && status >= 400) {
            r.Finish(WebResult::ProtocolError, status, "HTTP/1.1 " + std::to_string(status));
        } else if (code == CURLE_OK) {
            r.Finish(WebResult::Success, status, {});
        } else {
            // The size limit comes first because curl itself only knows of a write error. The
            // status is still passed on, so an oversized reply can end as DataProcessingError with
            // code 200.
            std::string why = t.tooLarge ? std::string("The reply is larger than allowed")
                                         : (t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code)));
            r.DropReply();
            r.Finish(t.tooLarge ? WebResult::DataProcessingError : Classify(code), status, std::move(why));
        }
        Release(t);
    }
    void Release(Transfer& t) {
        // The handle must leave the multi handle before it is cleaned up.
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<WebBackend> MakeCurlWebBackend() { return std::make_unique<CurlWebBackend>(); }

}  // namespace platform
