// httpFetch on Windows: WinHTTP, the system's own HTTP client, with its
// certificate store and proxy settings. Driven asynchronously, a step at a
// time, so that the cancel flag and the whole transfer's time-out are looked
// at every kCancelPollInterval whether data flows or the server is silent,
// as the libcurl version on other systems does.
#include "online/http_get.h"

#include <windows.h>
#include <winhttp.h>

#include <condition_variable>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <mutex>

namespace dlt {

namespace {

constexpr const wchar_t* kUserAgent = L"Mozilla/5.0 (Windows NT 10.0; Win64; x64) "
                                      L"AppleWebKit/537.36 (KHTML, like Gecko) "
                                      L"Chrome/120.0 Safari/537.36";
constexpr DWORD kMaxRedirects = 10;

// What WinHTTP's callback last reported for the request. WinHTTP may call
// back after the fetch has given the request up, so the fetch and the
// callback share it, and the callback lets go of it when the handle closes.
struct Progress {
    std::mutex mutex;
    std::condition_variable changed;
    bool reported = false;
    DWORD status = 0;   // the WINHTTP_CALLBACK_STATUS_... of the report
    DWORD value = 0;    // bytes available or read, or the error
    std::string buffer; // what WinHTTP reads into, kept for as long as it may
};

void report(Progress& progress, DWORD status, DWORD value) {
    {
        const std::lock_guard lock(progress.mutex);
        progress.reported = true;
        progress.status = status;
        progress.value = value;
    }
    progress.changed.notify_all();
}

void CALLBACK onStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD length) {
    auto* shared = reinterpret_cast<std::shared_ptr<Progress>*>(context);
    if (!shared)
        return;
    switch (status) {
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        report(**shared, status, 0);
        break;
    case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
        report(**shared, status, *static_cast<DWORD*>(info));
        break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
        report(**shared, status, length);
        break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        report(**shared, status, static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError);
        break;
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
        delete shared;
        break;
    default:
        break;
    }
}

struct HandleCloser {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

HttpFailure failureOfError(DWORD error) {
    switch (error) {
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
    case ERROR_WINHTTP_CANNOT_CONNECT:
        return HttpFailure::NoConnection;
    case ERROR_WINHTTP_TIMEOUT:
        return HttpFailure::TimedOut;
    default:
        return HttpFailure::Broken;
    }
}

std::wstring wide(const std::string& text) {
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(std::size_t(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
    return out;
}

// One request from the first step to its body.
class Transfer {
public:
    Transfer(const HttpLimits& limits, const CancelFlag* cancel)
        : limits_(limits), cancel_(cancel),
          deadline_(std::chrono::steady_clock::now() + limits.transferTimeout),
          progress_(std::make_shared<Progress>()) {}

    HttpResponse run(const HttpRequest& request) {
        if (cancelled())
            return failed(HttpFailure::Cancelled);
        const std::wstring url = wide(request.url);
        URL_COMPONENTS parts{};
        parts.dwStructSize = sizeof parts;
        parts.dwHostNameLength = DWORD(-1);
        parts.dwUrlPathLength = DWORD(-1);
        parts.dwExtraInfoLength = DWORD(-1);
        // Only http and https; anything else (file:, ftp:) is refused here.
        if (url.empty() || !WinHttpCrackUrl(url.c_str(), 0, 0, &parts) ||
            (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS))
            return failed(HttpFailure::Broken);
        const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
        std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
        path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
        if (path.empty())
            path = L"/";

        session_.reset(WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                   WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS,
                                   WINHTTP_FLAG_ASYNC));
        if (!session_)
            return failed(HttpFailure::Broken);
        const int connectMs = int(limits_.connectTimeout.count());
        const int transferMs = int(limits_.transferTimeout.count());
        WinHttpSetTimeouts(session_.get(), connectMs, connectMs, transferMs, transferMs);
        connection_.reset(WinHttpConnect(session_.get(), host.c_str(), parts.nPort, 0));
        if (!connection_)
            return failed(HttpFailure::Broken);
        // HTTP/1.0, and no cache of WinHTTP's own between us and the server.
        request_.reset(WinHttpOpenRequest(
            connection_.get(), L"GET", path.c_str(), L"HTTP/1.0", WINHTTP_NO_REFERER,
            WINHTTP_DEFAULT_ACCEPT_TYPES,
            WINHTTP_FLAG_REFRESH |
                (parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0)));
        if (!request_)
            return failed(HttpFailure::Broken);
        // Redirects to http as well as https, as many as libcurl follows;
        // no cookies kept between requests. Certificates are checked (the
        // default), against the Windows certificate store.
        DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS;
        WinHttpSetOption(request_.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
        DWORD redirects = kMaxRedirects;
        WinHttpSetOption(request_.get(), WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects,
                         sizeof redirects);
        DWORD features = WINHTTP_DISABLE_COOKIES;
        WinHttpSetOption(request_.get(), WINHTTP_OPTION_DISABLE_FEATURE, &features,
                         sizeof features);

        std::wstring headers = L"Accept: */*\r\nCache-Control: no-cache\r\nPragma: no-cache\r\n";
        for (const std::string& header : request.headers)
            headers += wide(header) + L"\r\n";

        if (WinHttpSetStatusCallback(request_.get(), onStatus,
                                     WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS |
                                         WINHTTP_CALLBACK_FLAG_HANDLES,
                                     0) == WINHTTP_INVALID_STATUS_CALLBACK)
            return failed(HttpFailure::Broken);
        // From here WinHTTP holds a share of the progress, which the callback
        // lets go of when the request's handle closes.
        auto* context = new std::shared_ptr<Progress>(progress_);
        DWORD_PTR contextValue = DWORD_PTR(context);
        if (!WinHttpSetOption(request_.get(), WINHTTP_OPTION_CONTEXT_VALUE, &contextValue,
                              sizeof contextValue)) {
            delete context;
            return failed(HttpFailure::Broken);
        }
        if (!WinHttpSendRequest(request_.get(), headers.c_str(), DWORD(headers.size()),
                                WINHTTP_NO_REQUEST_DATA, 0, 0, contextValue))
            return failed(failureOfError(GetLastError()));
        if (!step(WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE))
            return response_;
        if (!WinHttpReceiveResponse(request_.get(), nullptr))
            return failed(failureOfError(GetLastError()));
        if (!step(WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE))
            return response_;

        DWORD status = 0;
        DWORD size = sizeof status;
        WinHttpQueryHeaders(request_.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
        response_.status = int(status);
        if (status < 200 || status > 299)
            return failed(HttpFailure::Status);
        // A body announced larger than the limit is refused before it is
        // read, as libcurl does.
        if (announcedLength() > limits_.maxBodyBytes)
            return failed(HttpFailure::TooLarge);

        std::string body;
        for (;;) {
            if (!WinHttpQueryDataAvailable(request_.get(), nullptr))
                return failed(failureOfError(GetLastError()));
            if (!step(WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE))
                return response_;
            const DWORD available = progress_->value;
            if (available == 0)
                break;
            if (body.size() + available > limits_.maxBodyBytes)
                return failed(HttpFailure::TooLarge);
            progress_->buffer.resize(available);
            if (!WinHttpReadData(request_.get(), progress_->buffer.data(), available, nullptr))
                return failed(failureOfError(GetLastError()));
            if (!step(WINHTTP_CALLBACK_STATUS_READ_COMPLETE))
                return response_;
            body.append(progress_->buffer.data(), progress_->value);
        }
        response_.failure = HttpFailure::None;
        response_.body = std::move(body);
        return response_;
    }

private:
    bool cancelled() const { return cancel_ && cancel_->cancelled(); }

    // The Content-Length of the answer; 0 when there is none.
    std::uint64_t announcedLength() const {
        wchar_t digits[32];
        DWORD size = sizeof digits;
        if (!WinHttpQueryHeaders(request_.get(), WINHTTP_QUERY_CONTENT_LENGTH,
                                 WINHTTP_HEADER_NAME_BY_INDEX, digits, &size,
                                 WINHTTP_NO_HEADER_INDEX))
            return 0;
        return std::wcstoull(digits, nullptr, 10);
    }

    HttpResponse failed(HttpFailure failure) {
        response_.failure = failure;
        response_.body.clear();
        return response_;
    }

    // Waits for the report of the step, looking at the flag and the clock
    // meanwhile; false (with the failure set) when it did not come.
    bool step(DWORD expected) {
        std::unique_lock lock(progress_->mutex);
        for (;;) {
            if (progress_->reported) {
                progress_->reported = false;
                if (progress_->status == expected)
                    return true;
                failed(progress_->status == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR
                           ? failureOfError(progress_->value)
                           : HttpFailure::Broken);
                return false;
            }
            if (cancelled()) {
                failed(HttpFailure::Cancelled);
                return false;
            }
            if (std::chrono::steady_clock::now() >= deadline_) {
                failed(HttpFailure::TimedOut);
                return false;
            }
            progress_->changed.wait_for(lock, kCancelPollInterval);
        }
    }

    HttpLimits limits_;
    const CancelFlag* cancel_;
    std::chrono::steady_clock::time_point deadline_;
    std::shared_ptr<Progress> progress_;
    HttpResponse response_;
    // Closed in the reverse order: the request first.
    Handle session_;
    Handle connection_;
    Handle request_;
};

} // namespace

HttpResponse httpFetch(const HttpRequest& request, const HttpLimits& limits,
                       const CancelFlag* cancel) {
    return Transfer(limits, cancel).run(request);
}

} // namespace dlt
